// A radio matrix: one cell on at a time, a person's pick, and a tool tip per cell.
#include <gtest/gtest.h>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSButtonCell.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSMatrix.h"
#include "platform/appkit/NSPopUpButtonCell.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/appkit/ControlTestSupport.h"

using control_tests::makeRecorder;

namespace {

// Three radio cells in one column, tagged 0 to 2, as the mode choice of a dialog is made.
rt::Ref<NSMatrix> makeModeMatrix() {
  // The matrix fills its grid with copies of this cell, so its radio type has to be set before the
  // matrix is made.
  auto prototype = rt::make<NSButtonCell>();
  sel::setButtonType(prototype, NSRadioButton);
  auto matrix =
      rt::make<NSMatrix>(sel::initWithFrame_mode_prototype_numberOfRows_numberOfColumns,
                         NSMakeRect(0, 0, 200, 60), NSRadioModeMatrix, prototype.get(), 3, 1);
  // The tag is set per cell after the copies exist, because they all start with the tag of the
  // prototype.
  for (NSInteger row = 0; row < 3; ++row) sel::setTag(sel::cellAtRow_column(matrix, row, 0), row);
  return matrix;
}

// Reads the first column from top to bottom, which lets a test compare the whole matrix at once
// and catch a second cell left on.
std::vector<NSInteger> states(NSMatrix* matrix) {
  std::vector<NSInteger> result;
  for (NSInteger row = 0; row < 3; ++row)
    result.push_back(sel::state(sel::cellAtRow_column(matrix, row, 0)));
  return result;
}

}  // namespace

TEST(Matrix, CellsAreCopiesOfThePrototypeAndExactlyOneIsOn) {
  auto matrix = makeModeMatrix();
  EXPECT_EQ(sel::numberOfRows(matrix), 3);
  EXPECT_EQ(sel::count(sel::cells(matrix)), 3u);
  // The cells are separate objects; were one shared between rows, its state would show in both.
  EXPECT_NE(sel::cellAtRow_column(matrix, 0, 0), sel::cellAtRow_column(matrix, 1, 0));
  // The first cell is on although nothing has been selected yet.
  EXPECT_EQ(states(matrix), (std::vector<NSInteger>{NSOnState, NSOffState, NSOffState}));

  EXPECT_TRUE(sel::selectCellWithTag(matrix, 2));
  EXPECT_EQ(states(matrix), (std::vector<NSInteger>{NSOffState, NSOffState, NSOnState}));
  EXPECT_EQ(sel::selectedRow(matrix), 2);
  EXPECT_EQ(sel::selectedTag(matrix), 2);
  // No cell has the tag 9, so the call reports failure and leaves row 2 selected instead of
  // clearing the selection.
  EXPECT_FALSE(sel::selectCellWithTag(matrix, 9));
  EXPECT_EQ(sel::selectedRow(matrix), 2);
}

TEST(Matrix, CellsPutInKeepExactlyOneOnAndAnOnCellTakesTheSelection) {
  auto matrix = makeModeMatrix();
  // The state is set before the cell goes into the matrix, since it is the incoming state that
  // decides the selection.
  auto makeRadio = [](NSInteger state) {
    auto cell = rt::make<NSButtonCell>();
    sel::setButtonType(cell, NSRadioButton);
    sel::setState(cell, state);
    return cell;
  };
  // As a nib fills a matrix: row by row, one of the cells saved as on.
  auto first = makeRadio(NSOffState), second = makeRadio(NSOnState), third = makeRadio(NSOffState);
  sel::putCell_atRow_column(matrix, first.get(), 0, 0);
  // The cell replaced was the one that was on. The new one arrives off, and the matrix turns it on
  // so that the group is not left without a choice.
  EXPECT_EQ(states(matrix), (std::vector<NSInteger>{NSOnState, NSOffState, NSOffState}));
  // This cell arrives on, so it takes the selection and the first one is turned off.
  sel::putCell_atRow_column(matrix, second.get(), 1, 0);
  sel::putCell_atRow_column(matrix, third.get(), 2, 0);
  EXPECT_EQ(states(matrix), (std::vector<NSInteger>{NSOffState, NSOnState, NSOffState}));
  // Compares pointers: the matrix holds the very cell it was given, not a copy as with the
  // prototype.
  EXPECT_EQ(sel::selectedCell(matrix), second.get());
}

TEST(Matrix, PickSelectsTheCellAndSendsItsActionOrElseTheMatrixs) {
  auto matrixTarget = makeRecorder();
  auto cellTarget = makeRecorder();
  auto matrix = makeModeMatrix();
  control_tests::target(matrix, matrixTarget);
  // Only the cell in row 2 gets a target and action of its own, so rows 1 and 2 show the two
  // routes.
  control_tests::target(sel::cellAtRow_column(matrix, 2, 0), cellTarget);

  EXPECT_TRUE(sel::_userSelectCellAtRow_column(matrix, 1, 0));
  EXPECT_EQ(states(matrix), (std::vector<NSInteger>{NSOffState, NSOnState, NSOffState}));
  EXPECT_EQ(sel::selectedCell(matrix), sel::cellAtRow_column(matrix, 1, 0));
  ASSERT_EQ(matrixTarget->senders.size(), 1u);
  // The cell in row 1 has no action, so the matrix sends its own and passes itself as the sender.
  EXPECT_EQ(matrixTarget->senders[0], matrix.get());

  EXPECT_TRUE(sel::_userSelectCellAtRow_column(matrix, 2, 0));
  EXPECT_EQ(cellTarget->senders.size(), 1u);
  // Still 1 from the earlier pick: a cell with its own action replaces the matrix's action rather
  // than adding to it.
  EXPECT_EQ(matrixTarget->senders.size(), 1u);
}

TEST(Matrix, PickIsRefusedForADisabledCellOrMatrixAndOutsideTheGrid) {
  auto recorder = makeRecorder();
  auto matrix = makeModeMatrix();
  control_tests::target(matrix, recorder);
  sel::setEnabled(sel::cellAtRow_column(matrix, 1, 0), NO);
  EXPECT_FALSE(sel::_userSelectCellAtRow_column(matrix, 1, 0));
  // The grid has one column, so column 1 lies outside it.
  EXPECT_FALSE(sel::_userSelectCellAtRow_column(matrix, 0, 1));
  sel::setEnabled(matrix, NO);
  // The cell in row 2 is itself enabled, so this refusal comes from the matrix being disabled.
  EXPECT_FALSE(sel::_userSelectCellAtRow_column(matrix, 2, 0));
  EXPECT_EQ(states(matrix), (std::vector<NSInteger>{NSOnState, NSOffState, NSOffState}));
  // A refused pick neither moves the selection nor sends an action.
  EXPECT_TRUE(recorder->senders.empty());
}

TEST(Matrix, ToolTipsBelongToSingleCellsAndGoWithThem) {
  auto matrix = makeModeMatrix();
  id first = sel::cellAtRow_column(matrix, 0, 0);
  id last = sel::cellAtRow_column(matrix, 2, 0);
  sel::setToolTip_forCell(matrix, "A day and a time"_ns, first);
  EXPECT_EQ(toUTF8(sel::toolTipForCell(matrix, first)), "A day and a time");
  EXPECT_EQ(sel::toolTipForCell(matrix, last), nil);
  sel::setToolTip_forCell(matrix, "Gone with its row"_ns, last);
  // Shrinking the matrix drops this cell. The extra reference keeps it alive, so that the pointer
  // can still be asked about afterwards.
  rt::Ref<NSObject> keep(last);
  // Goes from three rows to two, which removes the last cell and its tool tip while the first cell
  // keeps its own.
  sel::renewRows_columns(matrix, 2, 1);
  EXPECT_EQ(sel::toolTipForCell(matrix, last), nil);
  EXPECT_EQ(toUTF8(sel::toolTipForCell(matrix, first)), "A day and a time");
}
