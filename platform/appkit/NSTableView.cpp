/*
 * Keeps a table's columns and selected row, and paints the table from a data source and a
 * delegate. Row counts and values are not cached but asked for again as they are needed, so one
 * draw calls back into those objects many times. drawRect goes row by row and column by column,
 * gets the place of a cell from the rect methods, and fills it from the delegate's cell view or
 * from a freshly prepared copy of a cell. The rect methods and preparedCellAtColumnRow answer an
 * index outside the table with an empty rect or nil.
 */
#include "platform/appkit/NSTableView.h"

#include <algorithm>

#include "platform/appkit/Answers.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSGraphics.h"
#include "platform/appkit/NSGraphicsContext.h"
#include "platform/appkit/NSTableColumn.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSTextFieldCell.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/runtime/NSObject.h"

NSTableView::~NSTableView() {
  // A column held elsewhere outlives the table, and its pointer back is not retained, so it is
  // cleared here before it can dangle.
  for (const auto& column : columns_) column->setTableView(nullptr);
}

id NSTableView::tableColumns() const {
  return appkit::arrayOf(columns_);
}

void NSTableView::addTableColumn(NSTableColumn* column) {
  // Null and a column already present are ignored: a second entry would be drawn twice, while
  // removal erases a single one.
  if (!column || std::find(columns_.begin(), columns_.end(), column) != columns_.end()) return;
  columns_.push_back(column);
  sel::setTableView(column, static_cast<id>(this));
}

void NSTableView::removeTableColumn(NSTableColumn* column) {
  auto at = std::find(columns_.begin(), columns_.end(), column);
  if (at == columns_.end()) return;
  // The vector may hold the last reference, so this one keeps the column alive through the erase
  // until it has been told that it has no table.
  rt::Ref<NSTableColumn> keep(column);
  columns_.erase(at);
  sel::setTableView(column, nil);
}

NSInteger NSTableView::columnWithIdentifier(id identifier) const {
  // Identifiers are compared with isEqual:, not by pointer, and the leftmost column wins when two
  // share one.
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
  // A delegate that answers nil for this row leaves the choice to the column.
  if (!prototype) prototype = sel::dataCellForRow(tableColumn, row);
  // The prototype serves many rows, so the value and the delegate's changes go into a copy; adopt
  // takes over the reference that copy returns.
  auto cell = rt::adopt(sel::copy(prototype));
  if (sel::tableView_objectValueForTableColumn_row.isAnsweredBy(dataSource_)) {
    id value = sel::tableView_objectValueForTableColumn_row(dataSource_, self, tableColumn, row);
    sel::setObjectValue(cell.get(), value);
  }
  // This comes after the value is set, so that the delegate sees the final contents and whatever
  // it changes is what gets drawn.
  if (sel::tableView_willDisplayCell_forTableColumn_row.isAnsweredBy(delegate_))
    sel::tableView_willDisplayCell_forTableColumn_row(delegate_, self, cell.get(), tableColumn,
                                                      row);
  return autoreleased(std::move(cell));
}

namespace {

constexpr CGFloat headerHeight = 17;
constexpr CGFloat cellInset = 2;
// The shade of every other row, as the platform's alternating rows have it.
constexpr CGFloat alternateRowWhite = 0.96;

// The text field that shows a cell view's text: its own `textField`, or the first text field
// among its subviews.
NSTextField* textFieldOf(id view) {
  if (!view) return nullptr;
  if (sel::textField.isAnsweredBy(view))
    if (auto* field = rt::dynamicCast<NSTextField>(sel::textField(view))) return field;
  // The delegate may hand back a bare text field as its cell view. Failing that, the direct
  // subviews are searched in order, but nothing deeper.
  if (auto* field = rt::dynamicCast<NSTextField>(view)) return field;
  for (const auto& subview : rt::cast<NSView>(view)->subviewList())
    if (auto* field = rt::dynamicCast<NSTextField>(subview.get())) return field;
  return nullptr;
}

// A text cell drawn on the selection shows white text, and goes back to how it was after.
void drawOn(NSCell* cell, NSRect frame, id view, bool selected) {
  auto* text = rt::dynamicCast<NSTextFieldCell>(cell);
  // The cell may belong to a field the delegate keeps and reuses, so a style left dark would show
  // white text on an unselected row later. Cells of other kinds are drawn unchanged.
  NSBackgroundStyle before = text ? text->backgroundStyle() : NSBackgroundStyleLight;
  if (text && selected) text->setBackgroundStyle(NSBackgroundStyleDark);
  sel::drawWithFrame_inView(cell, frame, view);
  if (text) text->setBackgroundStyle(before);
}

}  // namespace

void NSTableView::selectRowByExtendingSelection(NSInteger row, BOOL) {
  selectedRow_ = row >= 0 && row < numberOfRows() ? row : -1;
}

NSRect NSTableView::headerRect() {
  return appkit::rowFromTop(sel::bounds(this), 0, headerHeight, sel::isFlipped(this));
}

NSRect NSTableView::rectOfRow(NSInteger row) {
  if (row < 0 || row >= numberOfRows()) return {};
  // Rows start right under the header: with the default height of 17, row 2 begins 17 + 2 * 17 =
  // 51 below the top.
  return appkit::rowFromTop(sel::bounds(this), headerHeight + row * rowHeight_, rowHeight_,
                            sel::isFlipped(this));
}

NSRect NSTableView::rectOfColumn(NSInteger column) {
  if (column < 0 || column >= numberOfColumns() || columns_[column]->isHidden()) return {};
  CGFloat x = 0;
  // Hidden columns add nothing: after widths of 100 and a hidden 50, the third column starts at x
  // = 100. The rect returned spans the full height, header included.
  for (NSInteger i = 0; i < column; ++i)
    if (!columns_[i]->isHidden()) x += columns_[i]->width();
  NSRect bounds = sel::bounds(this);
  return NSMakeRect(x, bounds.origin.y, columns_[column]->width(), bounds.size.height);
}

NSRect NSTableView::frameOfCellAtColumnRow(NSInteger column, NSInteger row) {
  NSRect rowRect = rectOfRow(row);
  NSRect columnRect = rectOfColumn(column);
  if (NSIsEmptyRect(rowRect) || NSIsEmptyRect(columnRect)) return {};
  // A column 100 wide leaves 96 for its cell. One 3 wide would come to -1, so the width stops at 0
  // and drawRect skips the cell as empty.
  return NSMakeRect(columnRect.origin.x + cellInset, rowRect.origin.y,
                    std::max<CGFloat>(0, columnRect.size.width - 2 * cellInset),
                    rowRect.size.height);
}

void NSTableView::drawCellView(id view, NSRect frame, bool selected) {
  // The delegate's view is a carrier for its text: the field's cell is drawn straight into the
  // table's own cell frame, and the view's frame and its other subviews play no part.
  NSTextField* field = textFieldOf(view);
  if (!field || !field->cell()) return;
  drawOn(field->cell(), frame, this, selected);
}

void NSTableView::drawRect(NSRect) {
  NSRect bounds = sel::bounds(this);
  NSInteger rows = numberOfRows();
  sel::setFill(sel::controlBackgroundColor(NSColor::classObject()));
  NSRectFill(bounds);
  // Asked once for the whole draw: a delegate that supplies views replaces the data cells
  // entirely, so a nil view leaves its place blank and does not fall back to a prepared cell.
  bool cellViews = sel::tableView_viewForTableColumn_row.isAnsweredBy(delegate_);
  for (NSInteger row = 0; row < rows; ++row) {
    NSRect rowRect = rectOfRow(row);
    bool selected = row == selectedRow_;
    // Selection wins over shading. Rows count from 0, so the shaded ones are 1, 3, 5 and so on.
    if (selected || (alternatingRows_ && row % 2 == 1)) {
      sel::setFill(selected ? appkit::selectionColor()
                            : sel::colorWithCalibratedWhite_alpha(NSColor::classObject(),
                                                                  alternateRowWhite, 1));
      NSRectFill(rowRect);
    }
    for (NSInteger column = 0; column < numberOfColumns(); ++column) {
      NSRect frame = frameOfCellAtColumnRow(column, row);
      if (NSIsEmptyRect(frame)) continue;
      if (cellViews) {
        drawCellView(
            sel::tableView_viewForTableColumn_row(delegate_, this, columns_[column].get(), row),
            frame, selected);
      } else if (auto* cell = rt::dynamicCast<NSCell>(preparedCellAtColumnRow(column, row))) {
        drawOn(cell, frame, this, selected);
      }
    }
  }
  NSRect header = headerRect();
  for (NSInteger column = 0; column < numberOfColumns(); ++column) {
    // Only the x and width are taken from this rect; the header strip supplies the y and height.
    NSRect columnRect = rectOfColumn(column);
    if (NSIsEmptyRect(columnRect)) continue;
    sel::drawWithFrame_inView(
        columns_[column]->headerCell(),
        NSMakeRect(columnRect.origin.x, header.origin.y, columnRect.size.width, header.size.height),
        static_cast<id>(this));
  }
}

DEFERRO_IMPLEMENT(NSTableView, NSControl) {
  c.method<&NSTableView::selectedRow>(sel::selectedRow)
      .method<&NSTableView::selectRowByExtendingSelection>(sel::selectRow_byExtendingSelection)
      .method<&NSTableView::deselectAll>(sel::deselectAll)
      .method<&NSTableView::usesAlternatingRowBackgroundColors>(
          sel::usesAlternatingRowBackgroundColors)
      .method<&NSTableView::setUsesAlternatingRowBackgroundColors>(
          sel::setUsesAlternatingRowBackgroundColors)
      .method<&NSTableView::rectOfRow>(sel::rectOfRow)
      .method<&NSTableView::rectOfColumn>(sel::rectOfColumn)
      .method<&NSTableView::frameOfCellAtColumnRow>(sel::frameOfCellAtColumn_row)
      .method<&NSTableView::drawRect>(sel::drawRect);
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
