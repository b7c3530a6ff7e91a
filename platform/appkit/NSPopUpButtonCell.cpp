/*
 * Keeps a menu of entries with one of them chosen, and draws the result as a pop-up or pull-down
 * button. The entries live in menu_, while own_ holds the index of the choice, -1 for none, and
 * the pull-down flag. The index has to agree with the check marks on the entries, so the choosing
 * methods all go through selectItemAtIndex, which sets both. Adding or removing entries shifts the
 * index to stay on the same entry. The title, tag and object value are worked out from the choice
 * when asked for.
 */
#include "platform/appkit/NSPopUpButtonCell.h"

#include <algorithm>
#include <cmath>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSMenu.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

// The shorter initialisers send the longer ones as messages, so init, initTextCell: and
// initTextCell:pullsDown: all arrive at the last, where the menu is made.
id NSPopUpButtonCell::init() {
  return sel::initTextCell(this, ""_ns);
}

id NSPopUpButtonCell::initTextCell(id title) {
  return sel::initTextCell_pullsDown(this, title, NO);
}

id NSPopUpButtonCell::initTextCellPullsDown(id title, BOOL pullsDown) {
  // The superclass gets an empty title; the real one becomes an entry below, once there is a menu
  // to hold it.
  if (!sel::initTextCell.super(this, NSPopUpButtonCell::classObject(), ""_ns)) return nil;
  own_.pullsDown = pullsDown;
  menu_ = rt::make<NSMenu>(sel::initWithTitle, ""_ns);
  // A nil or empty title leaves the menu without entries.
  if (title && sel::length(title) > 0) addItemWithTitle(title);
  return this;
}

void NSPopUpButtonCell::setMenu(id menu) {
  menu_ = menu;
  // The old index means nothing in another menu, so the choice starts again at the first entry, or
  // at none if the menu is empty.
  selectItemAtIndex(numberOfItems() > 0 ? 0 : -1);
}

void NSPopUpButtonCell::addItemWithTitle(id title) {
  // A title that is already present moves to the end, since the insertion takes out the old entry
  // first.
  insertItemWithTitle(title, numberOfItems());
}

void NSPopUpButtonCell::addItemsWithTitles(id titles) {
  for (id title : appkit::elementsOf(titles)) addItemWithTitle(title);
}

void NSPopUpButtonCell::insertItemWithTitle(id title, NSInteger index) {
  // A title that is already there moves, as on the platform: entries are told apart by title.
  NSInteger existing = indexOfItemWithTitle(title);
  if (existing >= 0) {
    removeItemAtIndex(existing);
    // The index was given for the list before the removal, so it drops by one when the removed
    // entry stood ahead of it. With A, B, C, inserting A at 2 removes it from 0 and puts it at 1,
    // giving B, A, C.
    if (existing < index) --index;
  }
  // An index past the end appends and a negative one inserts at the front.
  index = std::clamp<NSInteger>(index, 0, numberOfItems());
  sel::insertItemWithTitle_action_keyEquivalent_atIndex(menu_.get(), title,
                                                        static_cast<SEL>(nullptr), ""_ns, index);
  // An entry placed at or before the chosen one pushes it along: with 1 chosen, an insertion at 1
  // makes the choice 2. The check mark belongs to the entry and needs no change.
  if (own_.selectedIndex >= index) ++own_.selectedIndex;
  // With nothing chosen, adding an entry chooses the first one, which need not be the one just
  // added.
  if (own_.selectedIndex < 0) selectItemAtIndex(0);
}

void NSPopUpButtonCell::removeItemAtIndex(NSInteger index) {
  if (index < 0 || index >= numberOfItems()) return;
  sel::removeItemAtIndex(menu_.get(), index);
  // Losing the chosen entry falls back to the first one left. Losing an earlier entry only lowers
  // the index: with 2 chosen, removing 0 makes it 1, still the same entry.
  if (index == own_.selectedIndex)
    selectItemAtIndex(numberOfItems() > 0 ? 0 : -1);
  else if (index < own_.selectedIndex)
    --own_.selectedIndex;
}

void NSPopUpButtonCell::removeAllItems() {
  sel::removeAllItems(menu_.get());
  // Set directly, as no entries remain whose check marks would need clearing.
  own_.selectedIndex = -1;
}

id NSPopUpButtonCell::itemArray() {
  return sel::itemArray(menu_.get());
}

NSInteger NSPopUpButtonCell::numberOfItems() {
  return sel::numberOfItems(menu_.get());
}

id NSPopUpButtonCell::itemAtIndex(NSInteger index) {
  return sel::itemAtIndex(menu_.get(), index);
}

id NSPopUpButtonCell::itemTitles() {
  std::vector<id> titles;
  for (id item : appkit::elementsOf(itemArray())) titles.push_back(sel::title(item));
  return appkit::arrayOf(titles);
}

id NSPopUpButtonCell::itemTitleAtIndex(NSInteger index) {
  return sel::title(itemAtIndex(index));
}

id NSPopUpButtonCell::itemWithTitle(id title) {
  return sel::itemWithTitle(menu_.get(), title);
}

NSInteger NSPopUpButtonCell::indexOfItem(id item) {
  return sel::indexOfItem(menu_.get(), item);
}

// A negative result means there is no such title; insertItemWithTitle and setTitle both depend on
// that.
NSInteger NSPopUpButtonCell::indexOfItemWithTitle(id title) {
  return sel::indexOfItemWithTitle(menu_.get(), title);
}

NSInteger NSPopUpButtonCell::indexOfItemWithTag(NSInteger tag) {
  return sel::indexOfItemWithTag(menu_.get(), tag);
}

void NSPopUpButtonCell::selectItemAtIndex(NSInteger index) {
  NSInteger count = numberOfItems();
  // An index out of range clears the choice: with three entries, 3 becomes -1 and the loop below
  // turns every mark off.
  if (index < 0 || index >= count) index = -1;
  // The chosen entry is the one that shows a check mark when the menu opens.
  for (NSInteger i = 0; i < count; ++i)
    sel::setState(itemAtIndex(i), i == index ? NSOnState : NSOffState);
  own_.selectedIndex = index;
}

void NSPopUpButtonCell::selectItem(id item) {
  selectItemAtIndex(item ? indexOfItem(item) : -1);
}

void NSPopUpButtonCell::selectItemWithTitle(id title) {
  // An unknown title clears the choice, whereas selectItemWithTag leaves it as it was when no
  // entry has the tag.
  selectItemAtIndex(indexOfItemWithTitle(title));
}

BOOL NSPopUpButtonCell::selectItemWithTag(NSInteger tag) {
  NSInteger index = indexOfItemWithTag(tag);
  if (index < 0) return NO;
  selectItemAtIndex(index);
  return YES;
}

NSInteger NSPopUpButtonCell::indexOfSelectedItem() {
  // The menu can lose entries without this cell being told, so a stored index past its end counts
  // as no choice.
  return own_.selectedIndex < numberOfItems() ? own_.selectedIndex : -1;
}

id NSPopUpButtonCell::selectedItem() {
  NSInteger index = indexOfSelectedItem();
  return index < 0 ? nil : itemAtIndex(index);
}

NSInteger NSPopUpButtonCell::selectedTag() {
  id item = selectedItem();
  // An entry may itself have the tag -1, so only indexOfSelectedItem tells for certain that
  // nothing is chosen.
  return item ? sel::tag(item) : -1;
}

id NSPopUpButtonCell::titleOfSelectedItem() {
  id item = selectedItem();
  return item ? sel::title(item) : ""_ns;
}

id NSPopUpButtonCell::title() {
  return titleOfSelectedItem();
}

void NSPopUpButtonCell::setTitle(id title) {
  if (!menu_) return;  // the button cell's own initialisation, before the menu exists
  // Setting a title means choosing the entry that bears it, and an entry is added first when there
  // is none.
  if (indexOfItemWithTitle(title) < 0) addItemWithTitle(title);
  selectItemWithTitle(title);
}

id NSPopUpButtonCell::objectValue() {
  // The value of the cell is the index of the choice as a number, -1 for none, and setObjectValue
  // reads the same form back.
  return appkit::numberWithInteger(indexOfSelectedItem());
}

void NSPopUpButtonCell::setObjectValue(id value) {
  selectItemAtIndex(appkit::numberIn(value, sel::integerValue, -1));
}

namespace {

// The platform's regular pop-up: a 21-point bezel in a 26-point frame, 3 points in from each
// side, the title 8 points in, the arrows in the last 18 points.
constexpr CGFloat bezelHeight = 21;
constexpr CGFloat bezelInset = 3;
constexpr CGFloat titlePadding = 8;
constexpr CGFloat arrowColumn = 18;
constexpr CGFloat arrowWidth = 7;
constexpr CGFloat frameHeight = 26;

}  // namespace

void NSPopUpButtonCell::drawWithFrameInView(NSRect frame, id view) {
  // A frame of 100 by 26 gives a bezel of 94 by 21 in its centre. The limits keep the width from
  // going negative in a frame narrower than 6 points and the height within a lower frame.
  NSRect bezel =
      appkit::centredRect(frame, {std::max<CGFloat>(0, frame.size.width - 2 * bezelInset),
                                  std::min(bezelHeight, frame.size.height)});
  if (isBordered())
    appkit::drawBezel(bezel, 4, isEnabled() ? appkit::Bezel::plain : appkit::Bezel::disabled);
  // The interior is laid out inside the bezel, not the frame, and is drawn even when there is no
  // border.
  sel::drawInteriorWithFrame_inView(this, bezel, view);
}

void NSPopUpButtonCell::drawInteriorWithFrameInView(NSRect frame, id) {
  NSColor* ink = appkit::textColorOn(false, isEnabled());
  NSRect arrows =
      NSMakeRect(NSMaxX(frame) - arrowColumn, frame.origin.y, arrowColumn, frame.size.height);
  NSPoint centre = NSMakePoint(NSMidX(arrows), NSMidY(arrows));
  // A pull-down has one chevron in the centre of the column; a pop-up has a pair, 3 points to
  // either side of it.
  if (own_.pullsDown) {
    appkit::drawChevron(centre, arrowWidth, false, ink);
  } else {
    appkit::drawChevron(NSMakePoint(centre.x, centre.y + 3), arrowWidth, true, ink);
    appkit::drawChevron(NSMakePoint(centre.x, centre.y - 3), arrowWidth, false, ink);
  }
  // A pull-down shows its first entry as a fixed heading, whichever entry is chosen; a pop-up
  // shows the choice.
  id shown =
      own_.pullsDown ? (numberOfItems() > 0 ? itemTitleAtIndex(0) : nil) : titleOfSelectedItem();
  auto* text = rt::dynamicCast<NSString>(shown);
  // The arrows are already drawn by now, so a button without a title still has them.
  if (!text || sel::length(text) == 0) return;
  appkit::TextLook look;
  look.font = appkit::fontOf(this);
  look.color = ink;
  look.alignment = NSLeftTextAlignment;
  look.lineBreak = NSLineBreakByTruncatingTail;
  // The title gets what the padding and the arrows leave: 94 - 8 - 18 = 68 points of a 94-point
  // bezel, and never less than 0.
  NSRect titleRect = NSMakeRect(frame.origin.x + titlePadding, frame.origin.y,
                                std::max<CGFloat>(0, frame.size.width - titlePadding - arrowColumn),
                                frame.size.height);
  appkit::drawText(text, titleRect, look);
}

NSSize NSPopUpButtonCell::cellSize() {
  CGFloat widest = 0;
  NSFont* font = appkit::fontOf(this);
  // Measures every entry, not just the chosen one, so the size holds whichever is chosen. Rounding
  // up keeps a fraction of a point from cutting the title short.
  for (id title : appkit::elementsOf(itemTitles()))
    widest = std::max(widest, std::ceil(appkit::textSize(rt::cast<NSString>(title), font).width));
  // Adds back what drawing takes away: a widest title of 50 gives 50 + 8 + 18 + 6 = 82, and
  // drawing at that width leaves exactly 50 for the title.
  return {widest + titlePadding + arrowColumn + 2 * bezelInset, frameHeight};
}

void NSPopUpButtonCell::copyStateFrom(const NSCell& other) {
  NSButtonCell::copyStateFrom(other);
  // The cast is unchecked, so other must be a pop-up cell.
  const auto& cell = static_cast<const NSPopUpButtonCell&>(other);
  // Takes all of own_ at once, so a field added there is copied too, while state kept outside it
  // needs its own line here.
  own_ = cell.own_;
  // Entries of its own, so that choosing in the copy leaves the original's check marks alone.
  menu_ = appkit::copied(cell.menu_.get());
}

// A method answers messages only when it is listed here, including those that NSPopUpButton
// forwards to its cell.
DEFERRO_IMPLEMENT(NSPopUpButtonCell, NSButtonCell) {
  c.method<&NSPopUpButtonCell::drawWithFrameInView>(sel::drawWithFrame_inView)
      .method<&NSPopUpButtonCell::drawInteriorWithFrameInView>(sel::drawInteriorWithFrame_inView)
      .method<&NSPopUpButtonCell::cellSize>(sel::cellSize);
  c.method<&NSPopUpButtonCell::init>(sel::init)
      .method<&NSPopUpButtonCell::initTextCell>(sel::initTextCell)
      .method<&NSPopUpButtonCell::initTextCellPullsDown>(sel::initTextCell_pullsDown)
      .method<&NSPopUpButtonCell::menu>(sel::menu)
      .method<&NSPopUpButtonCell::setMenu>(sel::setMenu)
      .method<&NSPopUpButtonCell::pullsDown>(sel::pullsDown)
      .method<&NSPopUpButtonCell::setPullsDown>(sel::setPullsDown)
      .method<&NSPopUpButtonCell::addItemWithTitle>(sel::addItemWithTitle)
      .method<&NSPopUpButtonCell::addItemsWithTitles>(sel::addItemsWithTitles)
      .method<&NSPopUpButtonCell::insertItemWithTitle>(sel::insertItemWithTitle_atIndex)
      .method<&NSPopUpButtonCell::removeItemAtIndex>(sel::removeItemAtIndex)
      .method<&NSPopUpButtonCell::removeAllItems>(sel::removeAllItems)
      .method<&NSPopUpButtonCell::itemArray>(sel::itemArray)
      .method<&NSPopUpButtonCell::numberOfItems>(sel::numberOfItems)
      .method<&NSPopUpButtonCell::itemAtIndex>(sel::itemAtIndex)
      .method<&NSPopUpButtonCell::itemTitles>(sel::itemTitles)
      .method<&NSPopUpButtonCell::itemTitleAtIndex>(sel::itemTitleAtIndex)
      .method<&NSPopUpButtonCell::itemWithTitle>(sel::itemWithTitle)
      .method<&NSPopUpButtonCell::indexOfItem>(sel::indexOfItem)
      .method<&NSPopUpButtonCell::indexOfItemWithTitle>(sel::indexOfItemWithTitle)
      .method<&NSPopUpButtonCell::indexOfItemWithTag>(sel::indexOfItemWithTag)
      .method<&NSPopUpButtonCell::selectItemAtIndex>(sel::selectItemAtIndex)
      .method<&NSPopUpButtonCell::selectItem>(sel::selectItem)
      .method<&NSPopUpButtonCell::selectItemWithTitle>(sel::selectItemWithTitle)
      .method<&NSPopUpButtonCell::selectItemWithTag>(sel::selectItemWithTag)
      .method<&NSPopUpButtonCell::selectedItem>(sel::selectedItem)
      .method<&NSPopUpButtonCell::indexOfSelectedItem>(sel::indexOfSelectedItem)
      .method<&NSPopUpButtonCell::selectedTag>(sel::selectedTag)
      .method<&NSPopUpButtonCell::titleOfSelectedItem>(sel::titleOfSelectedItem)
      .method<&NSPopUpButtonCell::title>(sel::title)
      .method<&NSPopUpButtonCell::setTitle>(sel::setTitle)
      .method<&NSPopUpButtonCell::objectValue>(sel::objectValue)
      .method<&NSPopUpButtonCell::setObjectValue>(sel::setObjectValue);
}
