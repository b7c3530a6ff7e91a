// The constraint solver against cases worked by hand: required and weaker constraints,
// inequalities, conflicts between required ones, removal and a changed constant.
#include <gtest/gtest.h>

#include "platform/appkit/layout/Solver.h"
#include "platform/foundation/SystemLog.h"

using appkit::layout::Relation;
using appkit::layout::Solver;

namespace {

// Adds small linear systems to a solver, one constraint at a time, and reads the variables back
// straight after, with no separate solve step. A constraint is an expression compared with zero,
// so the right-hand side goes in with its sign turned: x == 10 is x with the constant -10. Where
// required constraints clash, the order of adding decides which one gives way. What the solver
// reports goes to the shared system log, whose lines are checked along with the values.
constexpr double required = appkit::layout::requiredPriority;

// `coefficient * variable + constant` terms, compared with zero.
Solver::Expression expr(std::initializer_list<Solver::Term> terms, double constant = 0) {
  return {terms, constant};
}

class LayoutSolver : public testing::Test {
 protected:
  // The log is shared between tests, and some checks count its lines or expect none, so it has to
  // be empty at the start.
  void SetUp() override { SystemLog::shared().clear(); }
  // Must stay above x and y: members are initialised in the order of their declaration, and both
  // variables come from this solver.
  Solver solver;
  Solver::Variable x = solver.addVariable();
  Solver::Variable y = solver.addVariable();
};

}  // namespace

TEST_F(LayoutSolver, RequiredConstraintsHoldAndHigherPrioritiesWin) {
  solver.add(expr({{x, 1}, {y, 1}}, -10), Relation::Equal, required, "x + y == 10");
  solver.add(expr({{y, 1}}, -3), Relation::Equal, 250, "y == 3");
  // Added last but stronger than y == 3, so x takes 3 and the required sum leaves 10 - 3 = 7 for
  // y.
  solver.add(expr({{x, 1}}, -3), Relation::Equal, 750, "x == 3");
  EXPECT_DOUBLE_EQ(solver.value(x), 3);
  EXPECT_DOUBLE_EQ(solver.value(y), 7);
}

TEST_F(LayoutSolver, InequalitiesBoundWhatWeakerConstraintsAsk) {
  struct Case {
    Relation relation;
    double bound, wish, expected;
  } cases[] = {
      {Relation::GreaterOrEqual, 5, 2, 5},  // x >= 5, wished 2
      {Relation::GreaterOrEqual, 5, 9, 9},  // within the bound: the wish holds
      {Relation::LessOrEqual, 20, 30, 20},  // x <= 20, wished 30
      {Relation::LessOrEqual, 20, -4, -4},
  };
  for (const Case& c : cases) {
    // A solver of its own keeps one case's required bound from limiting the next case.
    Solver s;
    Solver::Variable v = s.addVariable();
    s.add(expr({{v, 1}}, -c.bound), c.relation, required, "bound");
    s.add(expr({{v, 1}}, -c.wish), Relation::Equal, 500, "wish");
    EXPECT_DOUBLE_EQ(s.value(v), c.expected) << c.bound << " " << c.wish;
  }
  // Two weak wishes pull apart; the stronger one gets its way within x + 10 <= y.
  solver.add(expr({{x, 1}, {y, -1}}, 10), Relation::LessOrEqual, required, "x + 10 <= y");
  solver.add(expr({{x, 1}}, -50), Relation::Equal, 750, "x == 50");
  // With x at 50 the required inequality asks y >= 60, so this wish loses and y stops at 60, the
  // allowed value nearest to 40.
  solver.add(expr({{y, 1}}, -40), Relation::Equal, 250, "y == 40");
  EXPECT_DOUBLE_EQ(solver.value(x), 50);
  EXPECT_DOUBLE_EQ(solver.value(y), 60);
}

TEST_F(LayoutSolver, ALaterConflictingRequiredConstraintGivesWayAndIsLogged) {
  auto first = solver.add(expr({{x, 1}, {y, 1}}, -10), Relation::Equal, required, "x + y == 10");
  solver.add(expr({{x, 1}}, -4), Relation::GreaterOrEqual, required, "x >= 4");
  // With x >= 4 the sum leaves y at most 6, so this cannot hold. At its lowered priority it still
  // pulls y up as far as it can, which gives y = 6 and x = 4.
  auto third = solver.add(expr({{y, 1}}, -8), Relation::GreaterOrEqual, required, "y >= 8");
  EXPECT_DOUBLE_EQ(solver.value(x), 4);
  EXPECT_DOUBLE_EQ(solver.value(y), 6);
  EXPECT_EQ(solver.priority(third), appkit::layout::highestOptionalPriority);
  EXPECT_EQ(solver.priority(first), required);
  EXPECT_EQ(solver.conflicted(), std::vector<Solver::Constraint>{third});
  ASSERT_EQ(SystemLog::shared().lines().size(), 1u);
  EXPECT_EQ(SystemLog::shared().lines()[0],
            "Unable to simultaneously satisfy constraints: y >= 8 conflicts with x + y == 10, "
            "x >= 4; it is kept at priority 999 instead");

  // Two required equations of one variable: the second names the first.
  Solver s;
  Solver::Variable v = s.addVariable();
  s.add(expr({{v, 1}}, -10), Relation::Equal, required, "v == 10");
  s.add(expr({{v, 1}}, -20), Relation::Equal, required, "v == 20");
  EXPECT_DOUBLE_EQ(s.value(v), 10);
  // Only the last line is looked at, because the log still holds the report from the first half of
  // the test.
  EXPECT_NE(SystemLog::shared().lines().back().find("v == 20 conflicts with v == 10"),
            std::string::npos);
}

TEST_F(LayoutSolver, RemovingAConstraintLetsTheOthersTakeOver) {
  auto holds = solver.add(expr({{x, 1}}, -10), Relation::Equal, required, "x == 10");
  auto weak = solver.add(expr({{x, 1}}, -20), Relation::Equal, 300, "x == 20");
  solver.add(expr({{y, 1}, {x, -1}}, -5), Relation::Equal, required, "y == x + 5");
  EXPECT_DOUBLE_EQ(solver.value(y), 15);
  solver.remove(holds);
  EXPECT_DOUBLE_EQ(solver.value(x), 20);
  EXPECT_DOUBLE_EQ(solver.value(y), 25);
  solver.remove(weak);
  solver.add(expr({{x, 1}}, 3), Relation::LessOrEqual, required, "x <= -3");
  // Nothing pins x to a single number now, so the checks ask only for what the two required
  // constraints promise.
  EXPECT_DOUBLE_EQ(solver.value(y), solver.value(x) + 5);
  EXPECT_LE(solver.value(x), -3);

  // A conflict goes away with the constraint it conflicted with.
  Solver s;
  Solver::Variable v = s.addVariable();
  auto first = s.add(expr({{v, 1}}, -10), Relation::Equal, required, "v == 10");
  s.add(expr({{v, 1}}, -20), Relation::Equal, required, "v == 20");
  s.remove(first);
  EXPECT_DOUBLE_EQ(s.value(v), 20);
}

TEST_F(LayoutSolver, AChangedConstantMovesWhatDependsOnIt) {
  auto width = solver.add(expr({{x, 1}}, -10), Relation::Equal, required, "x == 10");
  solver.add(expr({{y, 1}, {x, -2}}), Relation::GreaterOrEqual, required, "y >= 2x");
  solver.add(expr({{y, 1}}), Relation::Equal, 250, "y == 0");
  EXPECT_DOUBLE_EQ(solver.value(y), 20);
  // The new constant is that of the expression, not the right-hand side: x - 35 == 0 gives x = 35,
  // and y, pulled towards 0, stops at 2 * 35 = 70.
  solver.setConstant(width, -35);
  EXPECT_DOUBLE_EQ(solver.value(x), 35);
  EXPECT_DOUBLE_EQ(solver.value(y), 70);
  // Now x is -5 and the bound is only y >= -10, so the wish y == 0 holds in full.
  solver.setConstant(width, 5);
  EXPECT_DOUBLE_EQ(solver.value(x), -5);
  EXPECT_DOUBLE_EQ(solver.value(y), 0);
  EXPECT_TRUE(SystemLog::shared().lines().empty());
}
