// A linear constraint solver for view layout: the incremental simplex of the Cassowary
// algorithm (Badros, Borning and Stuckey, 2001), small enough to read in one sitting.
//
// How it works. Every constraint is a linear expression compared with zero (`e == 0`,
// `e <= 0`, `e >= 0`). The solver keeps a tableau: a set of rows, each giving one *basic*
// symbol as a constant plus a combination of *parametric* symbols, whose value is zero. So the
// current solution is read off the row constants. Symbols are of four kinds:
//
//   external  the caller's variables (a view's left edge, width, ...); unrestricted in sign
//   slack     s >= 0, turns an inequality into an equation: e <= 0 becomes e + s == 0
//   error     e >= 0, how far a non-required constraint is violated; the objective pays for it
//   dummy     always zero; marks a required equation so that it can be found and removed
//
// Required constraints (priority 1000) are hard rows. A non-required constraint gets error
// symbols, and the objective row, which the solver keeps at its minimum, sums them weighted by
// priority. The weight grows tenfold every 125 points of priority, so a constraint of higher
// priority outweighs any reasonable amount of violation of lower ones (750 over 250 by 10^4)
// without a separate objective per level.
//
// Adding a constraint builds its row from the current rows, picks a symbol to solve it for (an
// external one, else a new slack or error symbol with a negative coefficient) and substitutes
// it everywhere. A row with no such symbol is added through an artificial variable: the simplex
// minimises it, and when it cannot reach zero the constraint contradicts the required ones.
// Then the symbols left in the artificial objective name the required constraints that block
// it, the conflict is written to the system log, and the new constraint is kept at priority
// 999, the highest that may give way. After every change the primal simplex brings the
// objective back to its minimum, pivoting by Bland's rule (lowest symbol first) so that it
// cannot cycle. Removing a constraint takes its errors out of the objective, pivots its marker
// symbol into the basis and drops that row. Changing a constant is a removal and an addition.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace appkit::layout {

enum class Relation { LessOrEqual = -1, Equal = 0, GreaterOrEqual = 1 };

inline constexpr double requiredPriority = 1000;
// What a required constraint that conflicts with others is kept at.
inline constexpr double highestOptionalPriority = 999;

class Solver {
 public:
  using Variable = std::size_t;
  using Constraint = std::size_t;

  struct Term {
    Variable variable;
    double coefficient;
  };
  // sum of coefficient * variable, plus constant.
  struct Expression {
    std::vector<Term> terms;
    double constant = 0;
  };

  Variable addVariable();
  // The variable's value in the current solution.
  double value(Variable variable) const;

  // `expression relation 0` at `priority` (1000 is required). `description` names the
  // constraint in the system log when it conflicts.
  Constraint add(Expression expression, Relation relation, double priority,
                 std::string description);
  void remove(Constraint constraint);
  // Replaces the constant of the constraint's expression.
  void setConstant(Constraint constraint, double constant);
  // The priority the constraint is kept at: lower than asked when it conflicted.
  double priority(Constraint constraint) const;
  // The constraints that conflicted with required ones, in the order they were added.
  std::vector<Constraint> conflicted() const;

 private:
  enum class Kind { External, Slack, Error, Dummy };
  using Symbol = std::size_t;
  static constexpr Symbol none = static_cast<Symbol>(-1);

  // A row's coefficients, sorted by symbol. Rows hold a handful of symbols and are rewritten
  // on every pivot, so a sorted vector is much cheaper than a tree.
  class Cells {
   public:
    using Entry = std::pair<Symbol, double>;
    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    iterator find(Symbol symbol);
    const_iterator find(Symbol symbol) const;
    double& operator[](Symbol symbol);
    double& at(Symbol symbol);
    void erase(iterator it) { entries_.erase(it); }
    void erase(Symbol symbol);
    std::vector<Entry>& entries() { return entries_; }

   private:
    const_iterator lowerBound(Symbol symbol) const;
    std::vector<Entry> entries_;
  };

  struct Row {
    double constant = 0;
    Cells cells;

    void insert(Symbol symbol, double coefficient);
    void insert(const Row& row, double coefficient);
    double coefficientFor(Symbol symbol) const;
    void reverseSign();
    // Rewrites `0 = this` as `symbol = ...`; symbol must be in the row.
    void solveFor(Symbol symbol);
    // Rewrites `lhs = this` as `rhs = ...`.
    void solveFor(Symbol lhs, Symbol rhs);
    void substitute(Symbol symbol, const Row& row);
  };

  struct Record {
    Expression expression;
    Relation relation = Relation::Equal;
    double asked = requiredPriority;
    double priority = requiredPriority;
    std::string description;
    Symbol marker = none;
    Symbol other = none;
    bool active = false;
  };

  Symbol newSymbol(Kind kind);
  bool restricted(Symbol symbol) const { return kinds_[symbol] != Kind::External; }
  bool pivotable(Symbol symbol) const {
    return symbol != none && (kinds_[symbol] == Kind::Slack || kinds_[symbol] == Kind::Error);
  }
  static double weight(double priority);

  // Inserts the record, at 999 when it conflicts as a required one.
  void activate(Constraint id);
  // Puts the record into the tableau; NO (and nothing changed) when a required record cannot be
  // satisfied, with the records that block it in `blockers`.
  bool insert(Constraint id, std::vector<Constraint>& blockers);
  Row makeRow(Record& record);
  Symbol chooseSubject(const Row& row, const Record& record) const;
  bool addWithArtificialVariable(const Row& row, std::vector<Constraint>& blockers);
  void substitute(Symbol symbol, const Row& row);
  void optimize(Row& objective);
  void pivot(Symbol leaving, Symbol entering);
  void takeOut(Record& record);
  void reportConflict(Constraint id, const std::vector<Constraint>& blockers);

  std::vector<Kind> kinds_;
  std::vector<Symbol> variables_;          // Variable -> its external symbol
  std::map<Symbol, Row> rows_;             // basic symbol -> its row
  std::map<Symbol, Constraint> markerOf_;  // marker symbol -> its constraint
  std::vector<Record> records_;
  Row objective_;
  std::optional<Row> artificial_;
};

}  // namespace appkit::layout
