// A table of rows and columns whose contents come from a data source: the table keeps its
// columns, asks the data source for the number of rows and each row's values, and shows each
// value through a copy of its column's data cell.
#pragma once

#include <vector>

#include "platform/appkit/AppKitSelectors.h"  // selectedRow
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSTableColumn.h"
#include "platform/runtime/Messaging.h"

struct NSTableView : NSControl {
  DEFERRO_OBJECT(NSTableView, NSControl);
  ~NSTableView() override;

  id tableColumns() const;
  NSInteger numberOfColumns() const { return static_cast<NSInteger>(columns_.size()); }
  void addTableColumn(NSTableColumn* column);
  void removeTableColumn(NSTableColumn* column);
  id tableColumnWithIdentifier(id identifier) const;
  // -1 when no column has the identifier.
  NSInteger columnWithIdentifier(id identifier) const;

  id dataSource() const { return dataSource_; }
  void setDataSource(id dataSource) { dataSource_ = dataSource; }
  id delegate() const { return delegate_; }
  void setDelegate(id delegate) { delegate_ = delegate; }
  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double height) { rowHeight_ = height; }

  // The data source's numberOfRowsInTableView:, or 0 without one.
  NSInteger numberOfRows();
  // The rows are asked for whenever they are shown, so there is nothing to forget.
  void reloadData() {}
  // The cell that shows (column, row): a copy of the column's data cell (or of the one the
  // delegate gives for the row) holding the data source's value, after the delegate's
  // tableView:willDisplayCell:forTableColumn:row:. Nil outside the table.
  id preparedCellAtColumnRow(NSInteger column, NSInteger row);

  // One selected row at most; -1 for none.
  NSInteger selectedRow() const { return selectedRow_; }
  // Rows out of range clear the selection; the extending form keeps one row all the same.
  void selectRowByExtendingSelection(NSInteger row, BOOL extend);
  void deselectAll(id sender) { selectedRow_ = -1; }
  BOOL usesAlternatingRowBackgroundColors() const { return alternatingRows_; }
  void setUsesAlternatingRowBackgroundColors(BOOL uses) { alternatingRows_ = uses; }

  // Where things are drawn: the header across the top, then the rows, columns side by side
  // in their widths (hidden ones take no room). Empty outside the table.
  NSRect rectOfRow(NSInteger row);
  NSRect rectOfColumn(NSInteger column);
  NSRect frameOfCellAtColumnRow(NSInteger column, NSInteger row);
  NSRect headerRect();
  // The header, then each row in its background (every other one shaded when the table
  // alternates, the selected one in the selection colour) with its columns' text — from the
  // data source through the column's cell, or from the delegate's cell view.
  void drawRect(NSRect dirty);

 private:
  void drawCellView(id view, NSRect frame, bool selected);

  std::vector<rt::Ref<NSTableColumn>> columns_;
  id dataSource_ = nullptr;  // not retained
  id delegate_ = nullptr;    // not retained
  double rowHeight_ = 17;
  NSInteger selectedRow_ = -1;
  BOOL alternatingRows_ = NO;
};

struct NSTableColumn;

namespace sel {
inline constexpr rt::Selector<"addTableColumn:", void(NSTableColumn*)> addTableColumn;
inline constexpr rt::Selector<"columnWithIdentifier:", NSInteger(id)> columnWithIdentifier;
inline constexpr rt::Selector<"dataSource", id()> dataSource;
inline constexpr rt::Selector<"deselectAll:", void(id)> deselectAll;
inline constexpr rt::Selector<"frameOfCellAtColumn:row:", NSRect(NSInteger, NSInteger)>
    frameOfCellAtColumn_row;
inline constexpr rt::Selector<"numberOfRowsInTableView:", NSInteger(NSTableView*)>
    numberOfRowsInTableView;
inline constexpr rt::Selector<"preparedCellAtColumn:row:", id(NSInteger, NSInteger)>
    preparedCellAtColumn_row;
inline constexpr rt::Selector<"rectOfColumn:", NSRect(NSInteger)> rectOfColumn;
inline constexpr rt::Selector<"rectOfRow:", NSRect(NSInteger)> rectOfRow;
inline constexpr rt::Selector<"reloadData", void()> reloadData;
inline constexpr rt::Selector<"removeTableColumn:", void(NSTableColumn*)> removeTableColumn;
inline constexpr rt::Selector<"rowHeight", double()> rowHeight;
inline constexpr rt::Selector<"selectRow:byExtendingSelection:", void(NSInteger, BOOL)>
    selectRow_byExtendingSelection;
inline constexpr rt::Selector<"setUsesAlternatingRowBackgroundColors:", void(BOOL)>
    setUsesAlternatingRowBackgroundColors;
inline constexpr rt::Selector<"setDataSource:", void(id)> setDataSource;
inline constexpr rt::Selector<"setRowHeight:", void(double)> setRowHeight;
inline constexpr rt::Selector<"tableColumns", id()> tableColumns;
inline constexpr rt::Selector<"textField", id()> textField;
inline constexpr rt::Selector<"usesAlternatingRowBackgroundColors", BOOL()>
    usesAlternatingRowBackgroundColors;
inline constexpr rt::Selector<"tableColumnWithIdentifier:", id(id)> tableColumnWithIdentifier;
inline constexpr rt::Selector<"tableView:dataCellForTableColumn:row:",
                              id(NSTableView*, NSTableColumn*, NSInteger)>
    tableView_dataCellForTableColumn_row;
inline constexpr rt::Selector<"tableView:objectValueForTableColumn:row:",
                              id(NSTableView*, NSTableColumn*, NSInteger)>
    tableView_objectValueForTableColumn_row;
inline constexpr rt::Selector<"tableView:viewForTableColumn:row:",
                              NSView*(NSTableView*, NSTableColumn*, NSInteger)>
    tableView_viewForTableColumn_row;
inline constexpr rt::Selector<"tableView:willDisplayCell:forTableColumn:row:",
                              void(NSTableView*, id, NSTableColumn*, NSInteger)>
    tableView_willDisplayCell_forTableColumn_row;
}  // namespace sel
