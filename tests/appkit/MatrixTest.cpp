// A radio matrix: one cell on at a time, a person's pick, and a tool tip per cell.
#include <gtest/gtest.h>

#include "platform/appkit/NSButtonCell.h"
#include "platform/appkit/NSMatrix.h"
#include "platform/foundation/NSString.h"
#include "tests/appkit/ControlTestSupport.h"

using control_tests::makeRecorder;

namespace {

// Three radio cells in one column, tagged 0 to 2, as the mode choice of a dialog is made.
rt::Ref<NSMatrix> makeModeMatrix() {
  auto prototype = rt::adopt(rt::msg<NSButtonCell*>(NSButtonCell::classObject(), "new"_sel));
  rt::msg<void>(prototype, "setButtonType:"_sel, NSRadioButton);
  auto matrix = rt::adopt(
      rt::msg<NSMatrix*>(rt::msg<id>(NSMatrix::classObject(), "alloc"_sel),
                         "initWithFrame:mode:prototype:numberOfRows:numberOfColumns:"_sel,
                         NSMakeRect(0, 0, 200, 60), NSRadioModeMatrix, prototype.get(), 3L, 1L));
  for (NSInteger row = 0; row < 3; ++row)
    rt::msg<void>(rt::msg<id>(matrix, "cellAtRow:column:"_sel, row, 0L), "setTag:"_sel, row);
  return matrix;
}

std::vector<NSInteger> states(NSMatrix* matrix) {
  std::vector<NSInteger> result;
  for (NSInteger row = 0; row < 3; ++row)
    result.push_back(
        rt::msg<NSInteger>(rt::msg<id>(matrix, "cellAtRow:column:"_sel, row, 0L), "state"_sel));
  return result;
}

}  // namespace

TEST(Matrix, CellsAreCopiesOfThePrototypeAndExactlyOneIsOn) {
  auto matrix = makeModeMatrix();
  EXPECT_EQ(rt::msg<NSInteger>(matrix, "numberOfRows"_sel), 3);
  EXPECT_EQ(rt::msg<NSUInteger>(rt::msg<id>(matrix, "cells"_sel), "count"_sel), 3u);
  EXPECT_NE(rt::msg<id>(matrix, "cellAtRow:column:"_sel, 0L, 0L),
            rt::msg<id>(matrix, "cellAtRow:column:"_sel, 1L, 0L));
  EXPECT_EQ(states(matrix), (std::vector<NSInteger>{1, 0, 0}));

  EXPECT_TRUE(rt::msg<BOOL>(matrix, "selectCellWithTag:"_sel, 2L));
  EXPECT_EQ(states(matrix), (std::vector<NSInteger>{0, 0, 1}));
  EXPECT_EQ(rt::msg<NSInteger>(matrix, "selectedRow"_sel), 2);
  EXPECT_EQ(rt::msg<NSInteger>(matrix, "selectedTag"_sel), 2);
  EXPECT_FALSE(rt::msg<BOOL>(matrix, "selectCellWithTag:"_sel, 9L));
  EXPECT_EQ(rt::msg<NSInteger>(matrix, "selectedRow"_sel), 2);
}

TEST(Matrix, CellsPutInKeepExactlyOneOnAndAnOnCellTakesTheSelection) {
  auto matrix = makeModeMatrix();
  auto makeRadio = [](NSInteger state) {
    auto cell = rt::adopt(rt::msg<NSButtonCell*>(NSButtonCell::classObject(), "new"_sel));
    rt::msg<void>(cell, "setButtonType:"_sel, NSRadioButton);
    rt::msg<void>(cell, "setState:"_sel, state);
    return cell;
  };
  // As a nib fills a matrix: row by row, one of the cells saved as on.
  auto first = makeRadio(NSOffState), second = makeRadio(NSOnState), third = makeRadio(NSOffState);
  rt::msg<void>(matrix, "putCell:atRow:column:"_sel, first.get(), 0L, 0L);
  EXPECT_EQ(states(matrix), (std::vector<NSInteger>{1, 0, 0}));
  rt::msg<void>(matrix, "putCell:atRow:column:"_sel, second.get(), 1L, 0L);
  rt::msg<void>(matrix, "putCell:atRow:column:"_sel, third.get(), 2L, 0L);
  EXPECT_EQ(states(matrix), (std::vector<NSInteger>{0, 1, 0}));
  EXPECT_EQ(rt::msg<id>(matrix, "selectedCell"_sel), second.get());
}

TEST(Matrix, PickSelectsTheCellAndSendsItsActionOrElseTheMatrixs) {
  auto matrixTarget = makeRecorder();
  auto cellTarget = makeRecorder();
  auto matrix = makeModeMatrix();
  control_tests::target(matrix, matrixTarget);
  control_tests::target(rt::msg<id>(matrix, "cellAtRow:column:"_sel, 2L, 0L), cellTarget);

  EXPECT_TRUE(rt::msg<BOOL>(matrix, "_userSelectCellAtRow:column:"_sel, 1L, 0L));
  EXPECT_EQ(states(matrix), (std::vector<NSInteger>{0, 1, 0}));
  EXPECT_EQ(rt::msg<id>(matrix, "selectedCell"_sel),
            rt::msg<id>(matrix, "cellAtRow:column:"_sel, 1L, 0L));
  ASSERT_EQ(matrixTarget->senders.size(), 1u);
  EXPECT_EQ(matrixTarget->senders[0], matrix.get());

  EXPECT_TRUE(rt::msg<BOOL>(matrix, "_userSelectCellAtRow:column:"_sel, 2L, 0L));
  EXPECT_EQ(cellTarget->senders.size(), 1u);
  EXPECT_EQ(matrixTarget->senders.size(), 1u);
}

TEST(Matrix, PickIsRefusedForADisabledCellOrMatrixAndOutsideTheGrid) {
  auto recorder = makeRecorder();
  auto matrix = makeModeMatrix();
  control_tests::target(matrix, recorder);
  rt::msg<void>(rt::msg<id>(matrix, "cellAtRow:column:"_sel, 1L, 0L), "setEnabled:"_sel, NO);
  EXPECT_FALSE(rt::msg<BOOL>(matrix, "_userSelectCellAtRow:column:"_sel, 1L, 0L));
  EXPECT_FALSE(rt::msg<BOOL>(matrix, "_userSelectCellAtRow:column:"_sel, 0L, 1L));
  rt::msg<void>(matrix, "setEnabled:"_sel, NO);
  EXPECT_FALSE(rt::msg<BOOL>(matrix, "_userSelectCellAtRow:column:"_sel, 2L, 0L));
  EXPECT_EQ(states(matrix), (std::vector<NSInteger>{1, 0, 0}));
  EXPECT_TRUE(recorder->senders.empty());
}

TEST(Matrix, ToolTipsBelongToSingleCellsAndGoWithThem) {
  auto matrix = makeModeMatrix();
  id first = rt::msg<id>(matrix, "cellAtRow:column:"_sel, 0L, 0L);
  id last = rt::msg<id>(matrix, "cellAtRow:column:"_sel, 2L, 0L);
  rt::msg<void>(matrix, "setToolTip:forCell:"_sel, "A day and a time"_ns, first);
  EXPECT_EQ(toUTF8(rt::msg<id>(matrix, "toolTipForCell:"_sel, first)), "A day and a time");
  EXPECT_EQ(rt::msg<id>(matrix, "toolTipForCell:"_sel, last), nil);
  rt::msg<void>(matrix, "setToolTip:forCell:"_sel, "Gone with its row"_ns, last);
  rt::Ref<NSObject> keep(last);
  rt::msg<void>(matrix, "renewRows:columns:"_sel, 2L, 1L);
  EXPECT_EQ(rt::msg<id>(matrix, "toolTipForCell:"_sel, last), nil);
  EXPECT_EQ(toUTF8(rt::msg<id>(matrix, "toolTipForCell:"_sel, first)), "A day and a time");
}
