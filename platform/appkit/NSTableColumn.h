// One column of a table: its header (title and tool tip), the cell its rows are shown with,
// and the identifier that the data source tells columns apart by.
#pragma once

#include "platform/appkit/NSTableHeaderCell.h"
#include "platform/runtime/Messaging.h"

struct NSTableView;

struct NSTableColumn : NSObject {
  DEFERRO_OBJECT(NSTableColumn, NSObject);

  id init();
  id initWithIdentifier(id identifier);

  id identifier() const { return identifier_.get(); }
  void setIdentifier(id identifier) { identifier_ = identifier; }
  NSCell* headerCell() const { return headerCell_.get(); }
  void setHeaderCell(NSCell* cell) { headerCell_ = cell; }
  // Every row's cell is a copy of this one.
  NSCell* dataCell() const { return dataCell_.get(); }
  void setDataCell(NSCell* cell) { dataCell_ = cell; }
  // The cell for one row; a subclass may answer a different one per row.
  id dataCellForRow(NSInteger row) const { return dataCell_.get(); }
  // The header cell's text.
  id title() const;
  void setTitle(id title);
  id headerToolTip() const { return headerToolTip_.get(); }
  void setHeaderToolTip(id toolTip);
  double width() const { return width_; }
  void setWidth(double width) { width_ = width; }
  double minWidth() const { return minWidth_; }
  void setMinWidth(double width) { minWidth_ = width; }
  double maxWidth() const { return maxWidth_; }
  void setMaxWidth(double width) { maxWidth_ = width; }
  BOOL isEditable() const { return editable_; }
  void setEditable(BOOL editable) { editable_ = editable; }
  BOOL isHidden() const { return hidden_; }
  void setHidden(BOOL hidden) { hidden_ = hidden; }
  NSTableView* tableView() const { return tableView_; }
  void setTableView(NSTableView* tableView) { tableView_ = tableView; }

 private:
  rt::Ref<NSObject> identifier_;
  rt::Ref<NSCell> headerCell_;
  rt::Ref<NSCell> dataCell_;
  rt::Ref<NSObject> headerToolTip_;
  NSTableView* tableView_ = nullptr;  // not retained: the table owns its columns
  double width_ = 100;
  double minWidth_ = 10;
  double maxWidth_ = 1000000;
  BOOL editable_ = YES;
  BOOL hidden_ = NO;
};

struct NSCell;
struct NSTableView;

namespace sel {
inline constexpr rt::Selector<"dataCell", NSCell*()> dataCell;
inline constexpr rt::Selector<"dataCellForRow:", id(NSInteger)> dataCellForRow;
inline constexpr rt::Selector<"headerCell", NSCell*()> headerCell;
inline constexpr rt::Selector<"headerToolTip", id()> headerToolTip;
inline constexpr rt::Selector<"maxWidth", double()> maxWidth;
inline constexpr rt::Selector<"minWidth", double()> minWidth;
inline constexpr rt::Selector<"setDataCell:", void(NSCell*)> setDataCell;
inline constexpr rt::Selector<"setHeaderCell:", void(NSCell*)> setHeaderCell;
inline constexpr rt::Selector<"setHeaderToolTip:", void(id)> setHeaderToolTip;
inline constexpr rt::Selector<"setMaxWidth:", void(double)> setMaxWidth;
inline constexpr rt::Selector<"setMinWidth:", void(double)> setMinWidth;
inline constexpr rt::Selector<"setTableView:", void(NSTableView*)> setTableView;
inline constexpr rt::Selector<"setWidth:", void(double)> setWidth;
inline constexpr rt::Selector<"tableView", NSTableView*()> tableView;
inline constexpr rt::Selector<"width", double()> width;
}  // namespace sel
