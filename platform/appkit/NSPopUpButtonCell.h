// The cell of a pop-up button: the menu of its entries and which one is chosen. Its value is
// the index of the chosen entry, its title that entry's title.
#pragma once

#include "platform/appkit/NSButtonCell.h"
#include "platform/runtime/Messaging.h"

struct NSPopUpButtonCell : NSButtonCell {
  DEFERRO_OBJECT(NSPopUpButtonCell, NSButtonCell);

  id init();
  id initTextCell(id title);
  id initTextCellPullsDown(id title, BOOL pullsDown);

  id menu() const { return menu_.get(); }
  void setMenu(id menu);
  BOOL pullsDown() const { return own_.pullsDown; }
  void setPullsDown(BOOL pullsDown) { own_.pullsDown = pullsDown; }

  void addItemWithTitle(id title);
  void addItemsWithTitles(id titles);
  void insertItemWithTitle(id title, NSInteger index);
  void removeItemAtIndex(NSInteger index);
  void removeAllItems();
  id itemArray();
  NSInteger numberOfItems();
  id itemAtIndex(NSInteger index);
  id itemTitles();
  id itemTitleAtIndex(NSInteger index);
  id itemWithTitle(id title);
  NSInteger indexOfItem(id item);
  NSInteger indexOfItemWithTitle(id title);
  NSInteger indexOfItemWithTag(NSInteger tag);

  // -1, or an index out of range, chooses nothing.
  void selectItemAtIndex(NSInteger index);
  void selectItem(id item);
  void selectItemWithTitle(id title);
  BOOL selectItemWithTag(NSInteger tag);
  id selectedItem();
  NSInteger indexOfSelectedItem();
  NSInteger selectedTag();
  id titleOfSelectedItem();

  id title();
  // Chooses the entry of that title, adding one when there is none.
  void setTitle(id title);
  id objectValue();
  void setObjectValue(id value);

  // A rounded bezel with the chosen entry's title (a pull-down's first entry) and, at the
  // right, the double arrow (a pull-down's single one).
  void drawWithFrameInView(NSRect frame, id view);
  void drawInteriorWithFrameInView(NSRect frame, id view);
  // Wide enough for the longest entry's title beside the arrows.
  NSSize cellSize();

 protected:
  void copyStateFrom(const NSCell& other) override;

 private:
  rt::Ref<NSObject> menu_;
  struct State {
    NSInteger selectedIndex = -1;
    BOOL pullsDown = NO;
  };
  State own_;
};

namespace sel {
inline constexpr rt::Selector<"addItemsWithTitles:", void(id)> addItemsWithTitles;
inline constexpr rt::Selector<"addItemWithTitle:", void(id)> addItemWithTitle;
inline constexpr rt::Selector<"indexOfSelectedItem", NSInteger()> indexOfSelectedItem;
inline constexpr rt::Selector<"initTextCell:pullsDown:", id(id, BOOL)> initTextCell_pullsDown;
inline constexpr rt::Selector<"insertItemWithTitle:atIndex:", void(id, NSInteger)>
    insertItemWithTitle_atIndex;
inline constexpr rt::Selector<"itemTitleAtIndex:", id(NSInteger)> itemTitleAtIndex;
inline constexpr rt::Selector<"itemTitles", id()> itemTitles;
inline constexpr rt::Selector<"pullsDown", BOOL()> pullsDown;
inline constexpr rt::Selector<"selectedItem", id()> selectedItem;
inline constexpr rt::Selector<"selectedTag", NSInteger()> selectedTag;
inline constexpr rt::Selector<"selectItem:", void(id)> selectItem;
inline constexpr rt::Selector<"selectItemAtIndex:", void(NSInteger)> selectItemAtIndex;
inline constexpr rt::Selector<"selectItemWithTag:", BOOL(NSInteger)> selectItemWithTag;
inline constexpr rt::Selector<"selectItemWithTitle:", void(id)> selectItemWithTitle;
inline constexpr rt::Selector<"setPullsDown:", void(BOOL)> setPullsDown;
inline constexpr rt::Selector<"titleOfSelectedItem", id()> titleOfSelectedItem;
}  // namespace sel
