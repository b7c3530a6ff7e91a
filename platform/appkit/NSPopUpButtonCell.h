// The cell of a pop-up button: the menu of its entries and which one is chosen. Its value is
// the index of the chosen entry, its title that entry's title.
#pragma once

#include "platform/appkit/NSButtonCell.h"

struct NSPopUpButtonCell : NSButtonCell {
  DEFERRO_OBJECT(NSPopUpButtonCell, NSButtonCell);

  id init();
  id initTextCell(id title);
  id initTextCellPullsDown(id title, BOOL pullsDown);

  id menu() const { return menu_.get(); }
  void setMenu(id menu);
  BOOL pullsDown() const { return pullsDown_; }
  void setPullsDown(BOOL pullsDown) { pullsDown_ = pullsDown; }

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

 protected:
  void copyStateFrom(const NSCell& other) override;

 private:
  rt::Ref<NSObject> menu_;
  NSInteger selectedIndex_ = -1;
  BOOL pullsDown_ = NO;
};
