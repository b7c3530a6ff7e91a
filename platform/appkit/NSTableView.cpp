#include "platform/appkit/NSTableView.h"

#include <algorithm>

#include "platform/appkit/Answers.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSTableColumn.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/runtime/NSObject.h"

NSTableView::~NSTableView() {
  for (const auto& column : columns_) column->setTableView(nullptr);
}

id NSTableView::tableColumns() const {
  return appkit::arrayOf(columns_);
}

void NSTableView::addTableColumn(NSTableColumn* column) {
  if (!column || std::find(columns_.begin(), columns_.end(), column) != columns_.end()) return;
  columns_.push_back(column);
  sel::setTableView(column, static_cast<id>(this));
}

void NSTableView::removeTableColumn(NSTableColumn* column) {
  auto at = std::find(columns_.begin(), columns_.end(), column);
  if (at == columns_.end()) return;
  rt::Ref<NSTableColumn> keep(column);
  columns_.erase(at);
  sel::setTableView(column, nil);
}

NSInteger NSTableView::columnWithIdentifier(id identifier) const {
  for (NSInteger i = 0; i < numberOfColumns(); ++i)
    if (sel::isEqual(sel::identifier(columns_[i].get()), identifier)) return i;
  return -1;
}

id NSTableView::tableColumnWithIdentifier(id identifier) const {
  NSInteger index = columnWithIdentifier(identifier);
  return index < 0 ? nil : columns_[index].get();
}

NSInteger NSTableView::numberOfRows() {
  if (!sel::numberOfRowsInTableView.isAnsweredBy(dataSource_)) return 0;
  return sel::numberOfRowsInTableView(dataSource_, this);
}

id NSTableView::preparedCellAtColumnRow(NSInteger column, NSInteger row) {
  if (column < 0 || column >= numberOfColumns() || row < 0 || row >= numberOfRows()) return nil;
  id tableColumn = columns_[column].get();
  id self = this;
  id prototype = nil;
  if (sel::tableView_dataCellForTableColumn_row.isAnsweredBy(delegate_))
    prototype = sel::tableView_dataCellForTableColumn_row(delegate_, self, tableColumn, row);
  if (!prototype) prototype = sel::dataCellForRow(tableColumn, row);
  auto cell = rt::adopt(sel::copy(prototype));
  if (sel::tableView_objectValueForTableColumn_row.isAnsweredBy(dataSource_)) {
    id value = sel::tableView_objectValueForTableColumn_row(dataSource_, self, tableColumn, row);
    sel::setObjectValue(cell.get(), value);
  }
  if (sel::tableView_willDisplayCell_forTableColumn_row.isAnsweredBy(delegate_))
    sel::tableView_willDisplayCell_forTableColumn_row(delegate_, self, cell.get(), tableColumn,
                                                      row);
  return autoreleased(std::move(cell));
}

DEFERRO_IMPLEMENT(NSTableView, NSControl) {
  c.method<&NSTableView::tableColumns>(sel::tableColumns)
      .method<&NSTableView::numberOfColumns>(sel::numberOfColumns)
      .method<&NSTableView::addTableColumn>(sel::addTableColumn)
      .method<&NSTableView::removeTableColumn>(sel::removeTableColumn)
      .method<&NSTableView::tableColumnWithIdentifier>(sel::tableColumnWithIdentifier)
      .method<&NSTableView::columnWithIdentifier>(sel::columnWithIdentifier)
      .method<&NSTableView::dataSource>(sel::dataSource)
      .method<&NSTableView::setDataSource>(sel::setDataSource)
      .method<&NSTableView::delegate>(sel::delegate)
      .method<&NSTableView::setDelegate>(sel::setDelegate)
      .method<&NSTableView::rowHeight>(sel::rowHeight)
      .method<&NSTableView::setRowHeight>(sel::setRowHeight)
      .method<&NSTableView::numberOfRows>(sel::numberOfRows)
      .method<&NSTableView::reloadData>(sel::reloadData)
      .method<&NSTableView::preparedCellAtColumnRow>(sel::preparedCellAtColumn_row);
}
