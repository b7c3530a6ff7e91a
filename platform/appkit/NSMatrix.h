// A grid of cells that act as one control, most often a group of radio buttons of which
// exactly one is on. Its value is its selected cell's.
#pragma once

#include <map>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"  // selectedRow
#include "platform/appkit/NSControl.h"
#include "platform/runtime/Messaging.h"

enum NSMatrixMode : NSUInteger {
  NSRadioModeMatrix = 0,
  NSHighlightModeMatrix = 1,
  NSListModeMatrix = 2,
  NSTrackModeMatrix = 3,
};

struct NSMatrix : NSControl {
  DEFERRO_OBJECT(NSMatrix, NSControl);
  ~NSMatrix() override;

  // A matrix of `rows` × `columns` cells, each a new cell of `cellClass`.
  id initWithFrameModeCellClass(NSRect frame, NSMatrixMode mode, Class cellClass, NSInteger rows,
                                NSInteger columns);
  // The same with each cell a copy of `prototype`.
  id initWithFrameModePrototype(NSRect frame, NSMatrixMode mode, NSCell* prototype, NSInteger rows,
                                NSInteger columns);

  NSMatrixMode mode() const { return mode_; }
  void setMode(NSMatrixMode mode) { mode_ = mode; }
  Class matrixCellClass() const { return cellClass_; }
  void setCellClass(Class cls) { cellClass_ = cls; }
  id prototype() const { return prototype_.get(); }
  void setPrototype(NSCell* cell) { prototype_ = cell; }
  BOOL allowsEmptySelection() const { return allowsEmptySelection_; }
  void setAllowsEmptySelection(BOOL allows) { allowsEmptySelection_ = allows; }

  NSInteger numberOfRows() const { return rows_; }
  NSInteger numberOfColumns() const { return columns_; }
  // The cells row by row.
  // Layout's size: as many times the largest cell's size as there are rows and columns.
  NSSize intrinsicContentSize();
  id cells() const;
  id cellAtRowColumn(NSInteger row, NSInteger column) const;
  id cellWithTag(NSInteger tag) const;
  // Fills the grid anew with `rows` × `columns` cells, keeping the cells that still fit.
  void renewRowsColumns(NSInteger rows, NSInteger columns);
  void addRow();
  // In a radio matrix, a cell that is on when it is put in becomes the selected one.
  void putCellAtRowColumn(NSCell* cell, NSInteger row, NSInteger column);

  id selectedCell() const;
  NSInteger selectedRow() const;
  NSInteger selectedColumn() const;
  NSInteger selectedTag() const;
  // Out of range (or -1) clears the selection.
  void selectCellAtRowColumn(NSInteger row, NSInteger column);
  BOOL selectCellWithTag(NSInteger tag);
  void deselectAllCells();

  id toolTipForCell(NSCell* cell) const;
  void setToolTipForCell(id toolTip, NSCell* cell);

  // A matrix has its own target and action, used for cells without their own.
  id target() const { return target_; }
  void setTarget(id target) { target_ = target; }
  SEL action() const { return action_; }
  void setAction(SEL action) { action_ = action; }
  BOOL isEnabled() const { return enabled_; }
  void setEnabled(BOOL enabled);

  // A person clicks the cell at (row, column): it becomes the selected one (in a radio
  // matrix the only one on), the bindings hear of it, and the cell's action — or, for a cell
  // without one, the matrix's — goes out. NO when the matrix or the cell is disabled, or there
  // is no such cell.
  BOOL userSelectCellAtRowColumn(NSInteger row, NSInteger column);

  // The grid shares the bounds out evenly, row 0 at the top; each cell draws itself in its
  // place.
  NSRect cellFrameAtRowColumn(NSInteger row, NSInteger column);
  void drawRect(NSRect dirty);

 private:
  rt::Ref<NSCell> makeCell() const;
  NSInteger indexOf(NSInteger row, NSInteger column) const;

  std::vector<rt::Ref<NSCell>> cells_;  // row by row
  std::map<NSCell*, rt::Ref<NSObject>> toolTips_;
  rt::Ref<NSCell> prototype_;
  Class cellClass_ = nullptr;
  NSInteger rows_ = 0;
  NSInteger columns_ = 0;
  NSInteger selectedIndex_ = -1;
  NSMatrixMode mode_ = NSRadioModeMatrix;
  id target_ = nullptr;  // not retained
  SEL action_ = nullptr;
  BOOL enabled_ = YES;
  BOOL allowsEmptySelection_ = NO;
};

struct NSCell;

namespace sel {
inline constexpr rt::Selector<"_userSelectCellAtRow:column:", BOOL(NSInteger, NSInteger)>
    _userSelectCellAtRow_column;
inline constexpr rt::Selector<"addRow", void()> addRow;
inline constexpr rt::Selector<"allowsEmptySelection", BOOL()> allowsEmptySelection;
inline constexpr rt::Selector<"cellAtRow:column:", id(NSInteger, NSInteger)> cellAtRow_column;
inline constexpr rt::Selector<"cellFrameAtRow:column:", NSRect(NSInteger, NSInteger)>
    cellFrameAtRow_column;
inline constexpr rt::Selector<"cells", id()> cells;
inline constexpr rt::Selector<"cellWithTag:", id(NSInteger)> cellWithTag;
inline constexpr rt::Selector<"deselectAllCells", void()> deselectAllCells;
inline constexpr rt::Selector<"initWithFrame:mode:cellClass:numberOfRows:numberOfColumns:",
                              id(NSRect, NSMatrixMode, Class, NSInteger, NSInteger)>
    initWithFrame_mode_cellClass_numberOfRows_numberOfColumns;
inline constexpr rt::Selector<"initWithFrame:mode:prototype:numberOfRows:numberOfColumns:",
                              id(NSRect, NSMatrixMode, NSCell*, NSInteger, NSInteger)>
    initWithFrame_mode_prototype_numberOfRows_numberOfColumns;
inline constexpr rt::Selector<"mode", NSMatrixMode()> mode;
inline constexpr rt::Selector<"prototype", id()> prototype;
inline constexpr rt::Selector<"putCell:atRow:column:", void(NSCell*, NSInteger, NSInteger)>
    putCell_atRow_column;
inline constexpr rt::Selector<"renewRows:columns:", void(NSInteger, NSInteger)> renewRows_columns;
inline constexpr rt::Selector<"selectCellAtRow:column:", void(NSInteger, NSInteger)>
    selectCellAtRow_column;
inline constexpr rt::Selector<"selectCellWithTag:", BOOL(NSInteger)> selectCellWithTag;
inline constexpr rt::Selector<"selectedColumn", NSInteger()> selectedColumn;
inline constexpr rt::Selector<"setAllowsEmptySelection:", void(BOOL)> setAllowsEmptySelection;
inline constexpr rt::Selector<"setCellClass:", void(Class)> setCellClass;
inline constexpr rt::Selector<"setMode:", void(NSMatrixMode)> setMode;
inline constexpr rt::Selector<"setPrototype:", void(NSCell*)> setPrototype;
inline constexpr rt::Selector<"setToolTip:forCell:", void(id, NSCell*)> setToolTip_forCell;
inline constexpr rt::Selector<"toolTipForCell:", id(NSCell*)> toolTipForCell;
}  // namespace sel
