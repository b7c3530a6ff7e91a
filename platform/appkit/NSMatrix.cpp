/*
 * Lays cells out in a grid kept as one row-major vector, and tracks the selection as a single
 * index into it, -1 for none. Both initialisers set the mode and the source of cells, then let
 * renewRowsColumns build the grid; later resizing takes the same path. Selection changes come
 * together in selectCellAtRowColumn, which in radio mode also rewrites the cells' states. A click
 * enters through userSelectCellAtRowColumn, which selects, tells the bindings and then sends an
 * action. Cell positions for drawing are computed from the current bounds on demand, not stored.
 */
#include "platform/appkit/NSMatrix.h"

#include <algorithm>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/NSActionCell.h"
#include "platform/appkit/NSButtonCell.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSPopUpButtonCell.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

// Cells are reference-counted and may outlive the matrix, so their back pointers to it are
// cleared. A cell that has since been given another control view keeps that one.
NSMatrix::~NSMatrix() {
  for (const auto& cell : cells_)
    if (cell->controlView() == this) cell->setControlView(nil);
}

// Mode and cell class are set before the grid is built, because renewRowsColumns reads mode_ to
// decide on a first selection and makeCell reads cellClass_. With the default flags, a non-empty
// radio matrix therefore starts with cell (0, 0) selected.
id NSMatrix::initWithFrameModeCellClass(NSRect frame, NSMatrixMode mode, Class cellClass,
                                        NSInteger rows, NSInteger columns) {
  if (!sel::initWithFrame(this, frame)) return nil;
  mode_ = mode;
  cellClass_ = cellClass;
  renewRowsColumns(rows, columns);
  return this;
}

// The prototype is kept, not just used once: cells added by later resizing are copied from it too.
// If it is null, makeCell falls back to a class.
id NSMatrix::initWithFrameModePrototype(NSRect frame, NSMatrixMode mode, NSCell* prototype,
                                        NSInteger rows, NSInteger columns) {
  if (!sel::initWithFrame(this, frame)) return nil;
  mode_ = mode;
  prototype_ = prototype;
  renewRowsColumns(rows, columns);
  return this;
}

// The prototype wins over the cell class, and with neither set the cell is an NSActionCell.
rt::Ref<NSCell> NSMatrix::makeCell() const {
  // A copy comes back already owned by the caller, so adopt takes that reference over without
  // adding another.
  rt::Ref<NSCell> cell =
      prototype_ ? rt::adopt(rt::cast<NSCell>(sel::copy(prototype_.get())))
                 : rt::make<NSCell>(cellClass_ ? cellClass_ : NSActionCell::classObject());
  sel::setControlView(cell.get(), static_cast<id>(const_cast<NSMatrix*>(this)));
  return cell;
}

// Both coordinates are checked, since a column past the end would otherwise land in the next row:
// with 3 columns, (0, 3) would give 3, the index of (1, 0). In a 2 × 3 grid (1, 2) gives 1 * 3 + 2
// = 5.
NSInteger NSMatrix::indexOf(NSInteger row, NSInteger column) const {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return -1;
  return row * columns_ + column;
}

id NSMatrix::cells() const {
  return appkit::arrayOf(cells_);
}

id NSMatrix::cellAtRowColumn(NSInteger row, NSInteger column) const {
  NSInteger index = indexOf(row, column);
  return index < 0 ? nil : cells_[index].get();
}

// Tags need not be unique; the first match in row order is returned.
id NSMatrix::cellWithTag(NSInteger tag) const {
  for (const auto& cell : cells_)
    if (sel::tag(cell.get()) == tag) return cell.get();
  return nil;
}

// Negative counts are taken as 0, which empties the grid. Kept cells stay at the same row and
// column, though their index may change.
void NSMatrix::renewRowsColumns(NSInteger rows, NSInteger columns) {
  rows = std::max<NSInteger>(rows, 0);
  columns = std::max<NSInteger>(columns, 0);
  id selected = selectedCell();
  std::vector<rt::Ref<NSCell>> renewed;
  for (NSInteger row = 0; row < rows; ++row)
    for (NSInteger column = 0; column < columns; ++column) {
      // indexOf must still see the old dimensions here, which is why rows_ and columns_ are
      // assigned only after this loop.
      NSInteger old = indexOf(row, column);
      renewed.push_back(old >= 0 ? cells_[old] : makeCell());
    }
  // Tooltips are keyed by bare cell pointers, so those of dropped cells are erased while cells_
  // still holds the cells; a stale key could later match a new cell at the same address.
  for (const auto& cell : cells_)
    if (std::find(renewed.begin(), renewed.end(), cell) == renewed.end())
      toolTips_.erase(cell.get());
  cells_ = std::move(renewed);
  rows_ = rows;
  columns_ = columns;
  // The selection follows the cell, not the index: going from 2 × 2 to 2 × 3, a selected cell at
  // (1, 0) moves from index 2 to 3. If it was dropped, a radio matrix that forbids an empty
  // selection falls back to the first cell.
  auto at = std::find(cells_.begin(), cells_.end(), selected);
  selectedIndex_ = at == cells_.end() ? -1 : at - cells_.begin();
  if (selectedIndex_ < 0 && mode_ == NSRadioModeMatrix && !allowsEmptySelection_ && !cells_.empty())
    selectCellAtRowColumn(0, 0);
}

// At least one column is requested, so adding a row to a 0 × 0 matrix gives 1 × 1 and not a row
// without cells.
void NSMatrix::addRow() {
  renewRowsColumns(rows_ + 1, std::max<NSInteger>(columns_, 1));
}

void NSMatrix::putCellAtRowColumn(NSCell* cell, NSInteger row, NSInteger column) {
  NSInteger index = indexOf(row, column);
  if (index < 0 || !cell) return;
  toolTips_.erase(cells_[index].get());
  cells_[index] = cell;
  sel::setControlView(cell, static_cast<id>(this));
  // A radio matrix keeps exactly one cell on: a cell put in that is on becomes the selected
  // one, and one put in place of the selected cell is turned on.
  if (mode_ == NSRadioModeMatrix && (index == selectedIndex_ || sel::state(cell) == NSOnState))
    selectCellAtRowColumn(row, column);
}

id NSMatrix::selectedCell() const {
  return selectedIndex_ < 0 ? nil : cells_[selectedIndex_].get();
}

// A selected index implies at least one column, so the division never sees zero.
NSInteger NSMatrix::selectedRow() const {
  return selectedIndex_ < 0 ? -1 : selectedIndex_ / columns_;
}

NSInteger NSMatrix::selectedColumn() const {
  return selectedIndex_ < 0 ? -1 : selectedIndex_ % columns_;
}

// The result -1 means no selection, but a selected cell whose own tag is -1 gives the same answer.
NSInteger NSMatrix::selectedTag() const {
  id cell = selectedCell();
  return cell ? sel::tag(cell) : -1;
}

// Outside radio mode only the index moves and cell states stay as they are. In radio mode every
// state is rewritten, so an index of -1 turns all cells off, whatever allowsEmptySelection_ says;
// deselectAllCells makes that check itself.
void NSMatrix::selectCellAtRowColumn(NSInteger row, NSInteger column) {
  selectedIndex_ = indexOf(row, column);
  if (mode_ != NSRadioModeMatrix) return;
  for (NSInteger i = 0; i < static_cast<NSInteger>(cells_.size()); ++i)
    sel::setState(cells_[i].get(), i == selectedIndex_ ? NSOnState : NSOffState);
}

BOOL NSMatrix::selectCellWithTag(NSInteger tag) {
  for (NSInteger i = 0; i < static_cast<NSInteger>(cells_.size()); ++i)
    if (sel::tag(cells_[i].get()) == tag) {
      // Turns the index back into coordinates: with 3 columns, index 5 is row 1, column 2.
      selectCellAtRowColumn(i / columns_, i % columns_);
      return YES;
    }
  return NO;
}

void NSMatrix::deselectAllCells() {
  if (mode_ == NSRadioModeMatrix && !allowsEmptySelection_) return;
  selectCellAtRowColumn(-1, -1);
}

id NSMatrix::toolTipForCell(NSCell* cell) const {
  auto at = toolTips_.find(cell);
  return at == toolTips_.end() ? nil : at->second.get();
}

// Cells outside the grid are ignored, as nothing would remove their entries later. A nil tooltip
// removes the entry.
void NSMatrix::setToolTipForCell(id toolTip, NSCell* cell) {
  if (std::find(cells_.begin(), cells_.end(), cell) == cells_.end()) return;
  if (toolTip)
    toolTips_[cell] = appkit::copied(toolTip);
  else
    toolTips_.erase(cell);
}

void NSMatrix::setEnabled(BOOL enabled) {
  appkit::announcedChange(this, "enabled"_ns, [&] {
    enabled_ = enabled;
    // This overwrites each cell's own flag, so a cell disabled individually is enabled again along
    // with the matrix.
    for (const auto& cell : cells_) sel::setEnabled(cell.get(), enabled);
  });
}

BOOL NSMatrix::userSelectCellAtRowColumn(NSInteger row, NSInteger column) {
  id cell = cellAtRowColumn(row, column);
  if (!cell || !sel::isEnabled(this) || !sel::isEnabled(cell)) return NO;
  // Radio cells are skipped because the selection below sets their states; in other modes a click
  // advances the cell's own state, if it has that method.
  if (mode_ != NSRadioModeMatrix && rt::respondsTo(cell->isa, sel::setNextState.sel()))
    sel::setNextState(cell);
  // Sent as a message so that a subclass's override takes part. It precedes the bindings and the
  // action so that both find the new selection in place.
  sel::selectCellAtRow_column(this, row, column);
  didEditBindings({"selectedIndex"_ns, "selectedTag"_ns, "selectedValue"_ns, "selectedObject"_ns});
  // A cell with an action uses its own target as well, even a nil one; the matrix's target goes
  // only with the matrix's action.
  SEL cellAction = sel::action(cell);
  if (cellAction)
    sel::sendAction_to(this, cellAction, sel::target(cell));
  else
    sel::sendAction_to(this, sel::action(this), sel::target(this));
  return YES;
}

NSRect NSMatrix::cellFrameAtRowColumn(NSInteger row, NSInteger column) {
  // This check also rules out zero rows or columns before the divisions below. Bounds of 300 × 90
  // with 3 columns and 3 rows give cells of 100 × 30, row 1 starting 30 from the top.
  if (indexOf(row, column) < 0) return {};
  NSRect bounds = sel::bounds(this);
  CGFloat width = bounds.size.width / static_cast<CGFloat>(columns_);
  CGFloat height = bounds.size.height / static_cast<CGFloat>(rows_);
  NSRect rowRect = appkit::rowFromTop(bounds, row * height, height, sel::isFlipped(this));
  return NSMakeRect(column * width, rowRect.origin.y, width, height);
}

// Every cell has the room of the largest, as the drawing shares the bounds out evenly.
NSSize NSMatrix::intrinsicContentSize() {
  // An empty grid has no cell to measure, so the inherited size is used.
  if (rows_ == 0 || columns_ == 0) return sel::intrinsicContentSize.super(this, classObject());
  NSSize largest{0, 0};
  for (const auto& cell : cells_) {
    if (!cell || !sel::cellSize.isAnsweredBy(cell.get())) continue;
    NSSize size = sel::cellSize(cell.get());
    largest = {std::max(largest.width, size.width), std::max(largest.height, size.height)};
  }
  // Width and height may come from different cells: 40 × 10 and 20 × 18 side by side give 40 × 18
  // each, 80 × 18 in all.
  return {largest.width * static_cast<CGFloat>(columns_),
          largest.height * static_cast<CGFloat>(rows_)};
}

// The dirty rectangle is not consulted, so each call draws the whole grid.
void NSMatrix::drawRect(NSRect) {
  for (NSInteger row = 0; row < rows_; ++row)
    for (NSInteger column = 0; column < columns_; ++column)
      sel::drawWithFrame_inView(cells_[indexOf(row, column)].get(),
                                cellFrameAtRowColumn(row, column), static_cast<id>(this));
}

// Binds selectors to the methods above. Direct C++ calls between them, such as putCellAtRowColumn
// calling selectCellAtRowColumn, do not go through these bindings, so an override registered by a
// subclass is not consulted there.
DEFERRO_IMPLEMENT(NSMatrix, NSControl) {
  c.method<&NSMatrix::cellFrameAtRowColumn>(sel::cellFrameAtRow_column)
      .method<&NSMatrix::drawRect>(sel::drawRect)
      .method<&NSMatrix::intrinsicContentSize>(sel::intrinsicContentSize);
  c.method<&NSMatrix::initWithFrameModeCellClass>(
       "initWithFrame:mode:cellClass:numberOfRows:numberOfColumns:")
      .method<&NSMatrix::initWithFrameModePrototype>(
          "initWithFrame:mode:prototype:numberOfRows:numberOfColumns:")
      .method<&NSMatrix::mode>(sel::mode)
      .method<&NSMatrix::setMode>(sel::setMode)
      .method<&NSMatrix::matrixCellClass>(sel::cellClass)
      .method<&NSMatrix::setCellClass>(sel::setCellClass)
      .method<&NSMatrix::prototype>(sel::prototype)
      .method<&NSMatrix::setPrototype>(sel::setPrototype)
      .method<&NSMatrix::allowsEmptySelection>(sel::allowsEmptySelection)
      .method<&NSMatrix::setAllowsEmptySelection>(sel::setAllowsEmptySelection)
      .method<&NSMatrix::numberOfRows>(sel::numberOfRows)
      .method<&NSMatrix::numberOfColumns>(sel::numberOfColumns)
      .method<&NSMatrix::cells>(sel::cells)
      .method<&NSMatrix::cellAtRowColumn>(sel::cellAtRow_column)
      .method<&NSMatrix::cellWithTag>(sel::cellWithTag)
      .method<&NSMatrix::renewRowsColumns>(sel::renewRows_columns)
      .method<&NSMatrix::addRow>(sel::addRow)
      .method<&NSMatrix::putCellAtRowColumn>(sel::putCell_atRow_column)
      .method<&NSMatrix::selectedCell>(sel::selectedCell)
      .method<&NSMatrix::selectedRow>(sel::selectedRow)
      .method<&NSMatrix::selectedColumn>(sel::selectedColumn)
      .method<&NSMatrix::selectedTag>(sel::selectedTag)
      .method<&NSMatrix::selectCellAtRowColumn>(sel::selectCellAtRow_column)
      .method<&NSMatrix::selectCellWithTag>(sel::selectCellWithTag)
      .method<&NSMatrix::deselectAllCells>(sel::deselectAllCells)
      .method<&NSMatrix::toolTipForCell>(sel::toolTipForCell)
      .method<&NSMatrix::setToolTipForCell>(sel::setToolTip_forCell)
      .method<&NSMatrix::target>(sel::target)
      .method<&NSMatrix::setTarget>(sel::setTarget)
      .method<&NSMatrix::action>(sel::action)
      .method<&NSMatrix::setAction>(sel::setAction)
      .method<&NSMatrix::isEnabled>(sel::isEnabled)
      .method<&NSMatrix::setEnabled>(sel::setEnabled)
      .method<&NSMatrix::userSelectCellAtRowColumn>(sel::_userSelectCellAtRow_column);
}
