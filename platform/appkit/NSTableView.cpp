#include "platform/appkit/NSTableView.h"

#include <algorithm>

#include "platform/appkit/Answers.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/foundation/Autoreleased.h"

NSTableView::~NSTableView() {
  for (const auto& column : columns_) column->setTableView(nullptr);
}

id NSTableView::tableColumns() const {
  return appkit::arrayOf(columns_);
}

void NSTableView::addTableColumn(NSTableColumn* column) {
  if (!column || std::find(columns_.begin(), columns_.end(), column) != columns_.end()) return;
  columns_.push_back(column);
  rt::msg<void>(column, "setTableView:"_sel, static_cast<id>(this));
}

void NSTableView::removeTableColumn(NSTableColumn* column) {
  auto at = std::find(columns_.begin(), columns_.end(), column);
  if (at == columns_.end()) return;
  rt::Ref<NSTableColumn> keep(column);
  columns_.erase(at);
  rt::msg<void>(column, "setTableView:"_sel, nil);
}

NSInteger NSTableView::columnWithIdentifier(id identifier) const {
  for (NSInteger i = 0; i < numberOfColumns(); ++i)
    if (rt::msg<BOOL>(rt::msg<id>(columns_[i].get(), "identifier"_sel), "isEqual:"_sel, identifier))
      return i;
  return -1;
}

id NSTableView::tableColumnWithIdentifier(id identifier) const {
  NSInteger index = columnWithIdentifier(identifier);
  return index < 0 ? nil : columns_[index].get();
}

namespace {

using appkit::answers;

}  // namespace

NSInteger NSTableView::numberOfRows() {
  SEL count = "numberOfRowsInTableView:"_sel;
  return answers(dataSource_, count) ? rt::msg<NSInteger>(dataSource_, count, static_cast<id>(this))
                                     : 0;
}

id NSTableView::preparedCellAtColumnRow(NSInteger column, NSInteger row) {
  if (column < 0 || column >= numberOfColumns() || row < 0 || row >= numberOfRows()) return nil;
  id tableColumn = columns_[column].get();
  id self = this;
  id prototype = nil;
  SEL cellForRow = "tableView:dataCellForTableColumn:row:"_sel;
  if (answers(delegate_, cellForRow))
    prototype = rt::msg<id>(delegate_, cellForRow, self, tableColumn, row);
  if (!prototype) prototype = rt::msg<id>(tableColumn, "dataCellForRow:"_sel, row);
  auto cell = rt::adopt(rt::msg<id>(prototype, "copy"_sel));
  SEL valueFor = "tableView:objectValueForTableColumn:row:"_sel;
  if (answers(dataSource_, valueFor))
    rt::msg<void>(cell.get(), "setObjectValue:"_sel,
                  rt::msg<id>(dataSource_, valueFor, self, tableColumn, row));
  SEL willDisplay = "tableView:willDisplayCell:forTableColumn:row:"_sel;
  if (answers(delegate_, willDisplay))
    rt::msg<void>(delegate_, willDisplay, self, cell.get(), tableColumn, row);
  return autoreleased(std::move(cell));
}

DEFERRO_IMPLEMENT(NSTableView, NSControl) {
  c.method<&NSTableView::tableColumns>("tableColumns")
      .method<&NSTableView::numberOfColumns>("numberOfColumns")
      .method<&NSTableView::addTableColumn>("addTableColumn:")
      .method<&NSTableView::removeTableColumn>("removeTableColumn:")
      .method<&NSTableView::tableColumnWithIdentifier>("tableColumnWithIdentifier:")
      .method<&NSTableView::columnWithIdentifier>("columnWithIdentifier:")
      .method<&NSTableView::dataSource>("dataSource")
      .method<&NSTableView::setDataSource>("setDataSource:")
      .method<&NSTableView::delegate>("delegate")
      .method<&NSTableView::setDelegate>("setDelegate:")
      .method<&NSTableView::rowHeight>("rowHeight")
      .method<&NSTableView::setRowHeight>("setRowHeight:")
      .method<&NSTableView::numberOfRows>("numberOfRows")
      .method<&NSTableView::reloadData>("reloadData")
      .method<&NSTableView::preparedCellAtColumnRow>("preparedCellAtColumn:row:");
}
