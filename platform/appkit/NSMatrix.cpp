#include "platform/appkit/NSMatrix.h"

#include <algorithm>

#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSActionCell.h"
#include "platform/foundation/NSString.h"

NSMatrix::~NSMatrix() {
  for (const auto& cell : cells_)
    if (cell->controlView() == this) cell->setControlView(nil);
}

id NSMatrix::initWithFrameModeCellClass(NSRect frame, NSMatrixMode mode, Class cellClass,
                                        NSInteger rows, NSInteger columns) {
  if (!rt::msg<id>(this, "initWithFrame:"_sel, frame)) return nil;
  mode_ = mode;
  cellClass_ = cellClass;
  renewRowsColumns(rows, columns);
  return this;
}

id NSMatrix::initWithFrameModePrototype(NSRect frame, NSMatrixMode mode, NSCell* prototype,
                                        NSInteger rows, NSInteger columns) {
  if (!rt::msg<id>(this, "initWithFrame:"_sel, frame)) return nil;
  mode_ = mode;
  prototype_ = prototype;
  renewRowsColumns(rows, columns);
  return this;
}

rt::Ref<NSCell> NSMatrix::makeCell() const {
  rt::Ref<NSCell> cell =
      prototype_ ? rt::adopt(rt::msg<NSCell*>(prototype_.get(), "copy"_sel))
                 : rt::adopt(rt::msg<NSCell*>(cellClass_ ? cellClass_ : NSActionCell::classObject(),
                                              "new"_sel));
  rt::msg<void>(cell.get(), "setControlView:"_sel, static_cast<id>(const_cast<NSMatrix*>(this)));
  return cell;
}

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

id NSMatrix::cellWithTag(NSInteger tag) const {
  for (const auto& cell : cells_)
    if (rt::msg<NSInteger>(cell.get(), "tag"_sel) == tag) return cell.get();
  return nil;
}

void NSMatrix::renewRowsColumns(NSInteger rows, NSInteger columns) {
  rows = std::max<NSInteger>(rows, 0);
  columns = std::max<NSInteger>(columns, 0);
  id selected = selectedCell();
  std::vector<rt::Ref<NSCell>> renewed;
  for (NSInteger row = 0; row < rows; ++row)
    for (NSInteger column = 0; column < columns; ++column) {
      NSInteger old = indexOf(row, column);
      renewed.push_back(old >= 0 ? cells_[old] : makeCell());
    }
  for (const auto& cell : cells_)
    if (std::find(renewed.begin(), renewed.end(), cell) == renewed.end())
      toolTips_.erase(cell.get());
  cells_ = std::move(renewed);
  rows_ = rows;
  columns_ = columns;
  auto at = std::find(cells_.begin(), cells_.end(), selected);
  selectedIndex_ = at == cells_.end() ? -1 : at - cells_.begin();
  if (selectedIndex_ < 0 && mode_ == NSRadioModeMatrix && !allowsEmptySelection_ && !cells_.empty())
    selectCellAtRowColumn(0, 0);
}

void NSMatrix::addRow() {
  renewRowsColumns(rows_ + 1, std::max<NSInteger>(columns_, 1));
}

void NSMatrix::putCellAtRowColumn(NSCell* cell, NSInteger row, NSInteger column) {
  NSInteger index = indexOf(row, column);
  if (index < 0 || !cell) return;
  toolTips_.erase(cells_[index].get());
  cells_[index] = cell;
  rt::msg<void>(cell, "setControlView:"_sel, static_cast<id>(this));
  // A radio matrix keeps exactly one cell on: a cell put in that is on becomes the selected
  // one, and one put in place of the selected cell is turned on.
  if (mode_ == NSRadioModeMatrix &&
      (index == selectedIndex_ || rt::msg<NSInteger>(cell, "state"_sel) == NSOnState))
    selectCellAtRowColumn(row, column);
}

id NSMatrix::selectedCell() const {
  return selectedIndex_ < 0 ? nil : cells_[selectedIndex_].get();
}

NSInteger NSMatrix::selectedRow() const {
  return selectedIndex_ < 0 ? -1 : selectedIndex_ / columns_;
}

NSInteger NSMatrix::selectedColumn() const {
  return selectedIndex_ < 0 ? -1 : selectedIndex_ % columns_;
}

NSInteger NSMatrix::selectedTag() const {
  id cell = selectedCell();
  return cell ? rt::msg<NSInteger>(cell, "tag"_sel) : -1;
}

void NSMatrix::selectCellAtRowColumn(NSInteger row, NSInteger column) {
  selectedIndex_ = indexOf(row, column);
  if (mode_ != NSRadioModeMatrix) return;
  for (NSInteger i = 0; i < static_cast<NSInteger>(cells_.size()); ++i)
    rt::msg<void>(cells_[i].get(), "setState:"_sel, i == selectedIndex_ ? NSOnState : NSOffState);
}

BOOL NSMatrix::selectCellWithTag(NSInteger tag) {
  for (NSInteger i = 0; i < static_cast<NSInteger>(cells_.size()); ++i)
    if (rt::msg<NSInteger>(cells_[i].get(), "tag"_sel) == tag) {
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
    for (const auto& cell : cells_) rt::msg<void>(cell.get(), "setEnabled:"_sel, enabled);
  });
}

BOOL NSMatrix::userSelectCellAtRowColumn(NSInteger row, NSInteger column) {
  id cell = cellAtRowColumn(row, column);
  if (!cell || !rt::msg<BOOL>(this, "isEnabled"_sel) || !rt::msg<BOOL>(cell, "isEnabled"_sel))
    return NO;
  if (mode_ != NSRadioModeMatrix && rt::respondsTo(cell->isa, "setNextState"_sel))
    rt::msg<void>(cell, "setNextState"_sel);
  rt::msg<void>(this, "selectCellAtRow:column:"_sel, row, column);
  didEditBindings({"selectedIndex"_ns, "selectedTag"_ns, "selectedValue"_ns, "selectedObject"_ns});
  SEL cellAction = rt::msg<SEL>(cell, "action"_sel);
  if (cellAction)
    rt::msg<BOOL>(this, "sendAction:to:"_sel, cellAction, rt::msg<id>(cell, "target"_sel));
  else
    rt::msg<BOOL>(this, "sendAction:to:"_sel, rt::msg<SEL>(this, "action"_sel),
                  rt::msg<id>(this, "target"_sel));
  return YES;
}

DEFERRO_IMPLEMENT(NSMatrix, NSControl) {
  c.method<&NSMatrix::initWithFrameModeCellClass>(
       "initWithFrame:mode:cellClass:numberOfRows:numberOfColumns:")
      .method<&NSMatrix::initWithFrameModePrototype>(
          "initWithFrame:mode:prototype:numberOfRows:numberOfColumns:")
      .method<&NSMatrix::mode>("mode")
      .method<&NSMatrix::setMode>("setMode:")
      .method<&NSMatrix::matrixCellClass>("cellClass")
      .method<&NSMatrix::setCellClass>("setCellClass:")
      .method<&NSMatrix::prototype>("prototype")
      .method<&NSMatrix::setPrototype>("setPrototype:")
      .method<&NSMatrix::allowsEmptySelection>("allowsEmptySelection")
      .method<&NSMatrix::setAllowsEmptySelection>("setAllowsEmptySelection:")
      .method<&NSMatrix::numberOfRows>("numberOfRows")
      .method<&NSMatrix::numberOfColumns>("numberOfColumns")
      .method<&NSMatrix::cells>("cells")
      .method<&NSMatrix::cellAtRowColumn>("cellAtRow:column:")
      .method<&NSMatrix::cellWithTag>("cellWithTag:")
      .method<&NSMatrix::renewRowsColumns>("renewRows:columns:")
      .method<&NSMatrix::addRow>("addRow")
      .method<&NSMatrix::putCellAtRowColumn>("putCell:atRow:column:")
      .method<&NSMatrix::selectedCell>("selectedCell")
      .method<&NSMatrix::selectedRow>("selectedRow")
      .method<&NSMatrix::selectedColumn>("selectedColumn")
      .method<&NSMatrix::selectedTag>("selectedTag")
      .method<&NSMatrix::selectCellAtRowColumn>("selectCellAtRow:column:")
      .method<&NSMatrix::selectCellWithTag>("selectCellWithTag:")
      .method<&NSMatrix::deselectAllCells>("deselectAllCells")
      .method<&NSMatrix::toolTipForCell>("toolTipForCell:")
      .method<&NSMatrix::setToolTipForCell>("setToolTip:forCell:")
      .method<&NSMatrix::target>("target")
      .method<&NSMatrix::setTarget>("setTarget:")
      .method<&NSMatrix::action>("action")
      .method<&NSMatrix::setAction>("setAction:")
      .method<&NSMatrix::isEnabled>("isEnabled")
      .method<&NSMatrix::setEnabled>("setEnabled:")
      .method<&NSMatrix::userSelectCellAtRowColumn>("_userSelectCellAtRow:column:");
}
