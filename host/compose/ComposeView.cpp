/*
 * Builds the compose window's content in code and moves a message between its controls and
 * ComposeFields. ComposeView::make creates the controls once and ends in layOut, which places
 * them. showBccField and showAttachments flip a flag and run layOut again, so what is visible
 * follows from showsBcc_ and showsAttachments_ alone. fill writes the message into the controls
 * and read collects it from them, both matching the pop-up's rows to senders_ by position. An edit
 * arrives at fieldChanged, which refreshes the window that holds the content.
 */
#include "host/compose/ComposeView.h"

#include <algorithm>

#include "host/bundles/HostStrings.h"
#include "host/compose/ComposeDocument.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSBox.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSLayoutConstraint.h"
#include "platform/appkit/NSTextFieldCell.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"

namespace host {
namespace {

constexpr CGFloat margin = 20;
constexpr CGFloat rowGap = 8;
constexpr CGFloat labelGap = 8;
// Used above the first row, between Subject and the separator, and above and below the text inside
// its page.
constexpr CGFloat top = 12;
constexpr CGFloat leastPopUpWidth = 240;

// With the autoresizing mask still translated, AppKit would add constraints made from the view's
// starting frame, and these would conflict with the ones layOut adds.
void place(NSView* content, NSView* view) {
  sel::setTranslatesAutoresizingMaskIntoConstraints(view, NO);
  sel::addSubview(content, view);
}

rt::Ref<NSTextField> makeLabel(const char* english) {
  auto label = rt::make<NSTextField>(sel::initWithFrame, NSMakeRect(0, 0, 60, 20));
  sel::setEditable(label, NO);
  sel::setBezeled(label, NO);
  sel::setDrawsBackground(label, NO);
  sel::setAlignment(label, NSRightTextAlignment);
  sel::setTextColor(label, sel::grayColor(NSColor::classObject()));
  sel::setStringValue(label, hostText(english));
  return label;
}

// The frame is only a starting size, since layOut's constraints decide the real one. AppKit
// controls do not retain their target, so whoever uses the fields has to keep the ComposeView
// alive.
rt::Ref<NSTextField> makeField(id target) {
  auto field = rt::make<NSTextField>(sel::initWithFrame, NSMakeRect(0, 0, 400, 22));
  sel::setTarget(field, target);
  sel::setAction(field, sel::fieldChanged.sel());
  // A long address or subject is cut at the window's edge, never widens the window.
  sel::setContentCompressionResistancePriority_forOrientation(
      field, NSLayoutPriorityDefaultLow, NSLayoutConstraintOrientationHorizontal);
  return field;
}

// Header rows keep their one line's height; the text takes whatever height is left.
void keepHeight(NSView* view) {
  sel::setContentHuggingPriority_forOrientation(view, NSLayoutPriorityDefaultHigh,
                                                NSLayoutConstraintOrientationVertical);
}

// States first.attribute = second.attribute + constant, or the given inequality. Insets from a
// trailing or bottom edge are therefore negative: -20 ends a view 20 points before the edge. With
// nil and NSLayoutAttributeNotAnAttribute as the second side, the constant is itself the size. The
// holder must be an ancestor of both views or one of them, which is why layOut passes the content
// view throughout.
void constrain(NSView* holder, id first, NSLayoutAttribute attribute, id second,
               NSLayoutAttribute secondAttribute, CGFloat constant = 0,
               NSLayoutRelation relation = NSLayoutRelationEqual) {
  sel::addConstraint(holder, NSLayoutConstraint::make(first, attribute, relation, second,
                                                      secondAttribute, 1, constant)
                                 .get());
}

// A nil field reads as empty text, which lets read pass bccField() without asking whether Bcc is
// shown.
std::string text(NSTextField* field) {
  return field ? toUTF8(sel::stringValue(field)) : std::string();
}

}  // namespace

rt::Ref<ComposeView> ComposeView::make(NSRect frame, const std::vector<std::string>& senders) {
  auto view = rt::make<ComposeView>();
  // Kept in the order the pop-up lists them, because read and fill use a pop-up index as an index
  // into this vector. The addresses need to be distinct: AppKit's addItemWithTitle replaces an
  // item of the same title, which would shift the positions.
  view->senders_ = senders;
  view->content_ =
      rt::make<NSView>(sel::initWithFrame, NSMakeRect(0, 0, frame.size.width, frame.size.height));
  view->from_ =
      rt::make<NSPopUpButton>(sel::initWithFrame_pullsDown, NSMakeRect(0, 0, 240, 22), NO);
  for (const std::string& sender : senders)
    sel::addItemWithTitle(view->from_, NSString::make(sender));
  if (!senders.empty()) sel::selectItemAtIndex(view->from_, 0);
  sel::setTarget(view->from_, view.get());
  sel::setAction(view->from_, sel::fieldChanged.sel());
  view->to_ = makeField(view.get());
  view->cc_ = makeField(view.get());
  view->bcc_ = makeField(view.get());
  view->subject_ = makeField(view.get());
  view->fromLabel_ = makeLabel("From:");
  view->toLabel_ = makeLabel("To:");
  view->ccLabel_ = makeLabel("Cc:");
  view->bccLabel_ = makeLabel("Bcc:");
  view->subjectLabel_ = makeLabel("Subject:");

  auto separator = rt::make<NSBox>(sel::initWithFrame, NSMakeRect(0, 0, frame.size.width, 1));
  sel::setBoxType(separator, NSBoxSeparator);
  view->separator_ = separator;

  // The text, on a white page below the header, wrapped at the window's width; however long,
  // it neither widens nor heightens the window.
  auto page = rt::make<NSBox>(sel::initWithFrame, NSMakeRect(0, 0, frame.size.width, 100));
  sel::setBoxType(page, NSBoxCustom);
  sel::setBorderType(page, NSNoBorder);
  sel::setTitlePosition(page, NSNoTitle);
  sel::setFillColor(page, sel::whiteColor(NSColor::classObject()));
  view->page_ = page;
  view->body_ = makeField(view.get());
  sel::setBezeled(view->body_, NO);
  sel::setDrawsBackground(view->body_, NO);
  // Wrapping is a property of the cell, not of the field.
  rt::cast<NSTextFieldCell>(sel::cell(view->body_))->setLineBreakMode(NSLineBreakByWordWrapping);
  // Low resistance lets a long text be clipped vertically instead of pushing the window taller.
  sel::setContentCompressionResistancePriority_forOrientation(
      view->body_, NSLayoutPriorityDefaultLow, NSLayoutConstraintOrientationVertical);
  // The weakest hugging makes the text the view that stretches, while the header rows, set to high
  // by keepHeight, hold their size.
  sel::setContentHuggingPriority_forOrientation(view->body_, 1,
                                                NSLayoutConstraintOrientationVertical);
  sel::setContentHuggingPriority_forOrientation(view->body_, 1,
                                                NSLayoutConstraintOrientationHorizontal);

  // Starts empty and outside the view tree; layOut places it once showAttachments has set the
  // flag.
  view->attachments_ = makeLabel("");
  sel::setAlignment(view->attachments_, NSLeftTextAlignment);
  view->layOut();
  return view;
}

// Rebuilds the whole arrangement instead of patching it: everything is taken out, then the rows
// the flags call for are chained from top to bottom. The members' references keep the controls,
// and what was typed into them, alive while they have no superview. On the first call, from make,
// the removals find nothing to remove.
void ComposeView::layOut() {
  NSView* content = content_;
  sel::removeConstraints(content, sel::constraints(content));
  for (NSView* subview : {static_cast<NSView*>(fromLabel_), static_cast<NSView*>(from_)})
    sel::removeFromSuperview(subview);
  for (NSTextField* field :
       {to_.get(), cc_.get(), bcc_.get(), subject_.get(), body_.get(), attachments_.get(),
        fromLabel_.get(), toLabel_.get(), ccLabel_.get(), bccLabel_.get(), subjectLabel_.get()})
    sel::removeFromSuperview(field);
  sel::removeFromSuperview(separator_);
  sel::removeFromSuperview(page_);

  struct Row {
    NSTextField* label;
    NSView* control;
  };
  std::vector<Row> rows = {{fromLabel_, from_}, {toLabel_, to_}, {ccLabel_, cc_}};
  if (showsBcc_) rows.push_back({bccLabel_, bcc_});
  rows.push_back({subjectLabel_, subject_});

  // The control the next row hangs from; null only for the first row, which hangs from the
  // content's top edge instead. From thus starts 12 points down, and each later row 8 points below
  // the control before it.
  NSView* above = nullptr;
  for (const Row& row : rows) {
    place(content, row.label);
    place(content, row.control);
    keepHeight(row.label);
    keepHeight(row.control);
    constrain(content, row.label, NSLayoutAttributeLeading, content, NSLayoutAttributeLeading,
              margin);
    // One column of labels, as wide as the widest in the person's language.
    if (row.label != fromLabel_.get())
      constrain(content, row.label, NSLayoutAttributeWidth, fromLabel_, NSLayoutAttributeWidth);
    constrain(content, row.control, NSLayoutAttributeLeading, row.label, NSLayoutAttributeTrailing,
              labelGap);
    constrain(content, row.label, NSLayoutAttributeCenterY, row.control, NSLayoutAttributeCenterY);
    // The pop-up is at least 240 points wide and may end anywhere before the right margin, while
    // the text fields always reach that margin.
    if (row.control == from_.get()) {
      constrain(content, row.control, NSLayoutAttributeWidth, nil, NSLayoutAttributeNotAnAttribute,
                leastPopUpWidth, NSLayoutRelationGreaterThanOrEqual);
      constrain(content, row.control, NSLayoutAttributeTrailing, content, NSLayoutAttributeTrailing,
                -margin, NSLayoutRelationLessThanOrEqual);
    } else {
      constrain(content, row.control, NSLayoutAttributeTrailing, content, NSLayoutAttributeTrailing,
                -margin);
    }
    if (above)
      constrain(content, row.control, NSLayoutAttributeTop, above, NSLayoutAttributeBottom, rowGap);
    else
      constrain(content, row.control, NSLayoutAttributeTop, content, NSLayoutAttributeTop, top);
    above = row.control;
  }

  place(content, separator_);
  // There is always a last row to hang from, since From, To, Cc and Subject are added whatever the
  // flags say.
  constrain(content, separator_, NSLayoutAttributeTop, above, NSLayoutAttributeBottom, top);
  constrain(content, separator_, NSLayoutAttributeLeading, content, NSLayoutAttributeLeading);
  constrain(content, separator_, NSLayoutAttributeTrailing, content, NSLayoutAttributeTrailing);
  constrain(content, separator_, NSLayoutAttributeHeight, nil, NSLayoutAttributeNotAnAttribute, 1);

  // Placed before the text because later siblings are drawn on top: the text is a subview of the
  // content, not of the page, and would otherwise be covered by the white fill.
  place(content, page_);
  constrain(content, page_, NSLayoutAttributeTop, separator_, NSLayoutAttributeBottom);
  constrain(content, page_, NSLayoutAttributeLeading, content, NSLayoutAttributeLeading);
  constrain(content, page_, NSLayoutAttributeTrailing, content, NSLayoutAttributeTrailing);
  place(content, body_);
  constrain(content, body_, NSLayoutAttributeTop, page_, NSLayoutAttributeTop, top);
  constrain(content, body_, NSLayoutAttributeLeading, page_, NSLayoutAttributeLeading, margin);
  constrain(content, body_, NSLayoutAttributeTrailing, page_, NSLayoutAttributeTrailing, -margin);
  // The text is pinned to the page on all four sides, so the page is 24 points taller than the
  // text and 40 points wider.
  constrain(content, body_, NSLayoutAttributeBottom, page_, NSLayoutAttributeBottom, -top);
  NSView* last = page_;
  if (showsAttachments_) {
    place(content, attachments_);
    keepHeight(attachments_);
    constrain(content, attachments_, NSLayoutAttributeTop, page_, NSLayoutAttributeBottom, rowGap);
    constrain(content, attachments_, NSLayoutAttributeLeading, content, NSLayoutAttributeLeading,
              margin);
    constrain(content, attachments_, NSLayoutAttributeTrailing, content, NSLayoutAttributeTrailing,
              -margin);
    last = attachments_;
  }
  // Closes the vertical chain, so that the height left over has to go to the text. The page meets
  // the window's bottom edge by itself; an attachments line stays 8 points above it.
  constrain(content, last, NSLayoutAttributeBottom, content, NSLayoutAttributeBottom,
            showsAttachments_ ? -rowGap : 0);
  sel::setNeedsLayout(content, YES);
}

ComposeFields ComposeView::read() const {
  ComposeFields fields;
  // The index is -1 when nothing is chosen, for instance with no senders; From then stays empty.
  NSInteger chosen = sel::indexOfSelectedItem(from_);
  if (chosen >= 0 && static_cast<std::size_t>(chosen) < senders_.size())
    fields.from = senders_[chosen];
  fields.to = text(to_);
  fields.cc = text(cc_);
  // Empty while the Bcc field is hidden, whatever the control itself holds.
  fields.bcc = text(bccField());
  fields.subject = text(subject_);
  fields.body = text(body_);
  return fields;
}

// An empty Bcc clears the field's text but does not hide a field already shown. Setting a value
// from code does not send a control's action, so fieldChanged does not run and the window's title
// is left to the caller.
void ComposeView::fill(const ComposeFields& fields) {
  auto found = std::find(senders_.begin(), senders_.end(), fields.from);
  if (found != senders_.end()) sel::selectItemAtIndex(from_, found - senders_.begin());
  if (!fields.bcc.empty()) showBccField();
  const std::pair<NSTextField*, const std::string*> values[] = {{to_, &fields.to},
                                                                {cc_, &fields.cc},
                                                                {bcc_, &fields.bcc},
                                                                {subject_, &fields.subject},
                                                                {body_, &fields.body}};
  for (const auto& [field, value] : values) sel::setStringValue(field, NSString::make(*value));
}

// The early return spares a second layout pass when the field is already there, as when fill is
// called twice with a Bcc.
void ComposeView::showBccField() {
  if (showsBcc_) return;
  showsBcc_ = true;
  layOut();
}

void ComposeView::showAttachments(const std::vector<std::string>& names) {
  std::string line;
  // The separator goes before every name but the first: "a.pdf" and "b.txt" give "a.pdf, b.txt".
  for (const std::string& name : names) line += (line.empty() ? "" : ", ") + name;
  // A paper clip before the names, as the attachments' line of a mail.
  sel::setStringValue(attachments_, NSString::make(line.empty() ? "" : "\U0001F4CE " + line));
  bool shows = !names.empty();
  // The text has been replaced by now, so going from one name to two needs no new layout; only the
  // line's appearing or disappearing does.
  if (shows == showsAttachments_) return;
  showsAttachments_ = shows;
  layOut();
}

void ComposeView::fieldChanged(id) {
  id window = sel::window(content_);
  // The content may not be in a window yet, and then there is no title or toolbar to refresh.
  if (!window) return;
  sel::setTitle(window, ComposeDocument::windowTitle(text(subject_)));
  sel::update(window);
}

// Registers the method under the selector that make sets as the controls' action; without it their
// messages would find no implementation.
DEFERRO_IMPLEMENT(ComposeView, NSObject) {
  c.method<&ComposeView::fieldChanged>(sel::fieldChanged);
}

}  // namespace host
