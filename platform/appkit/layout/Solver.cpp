/*
 * Keeps a system of linear constraints solved while they are added, changed and removed one at a
 * time. A new constraint goes through activate to insert, which writes it in the current
 * parametric symbols, solves it for one symbol and substitutes the result into the other rows. The
 * rows, the objective and, while it exists, the artificial objective are rewritten together, so
 * that no basic symbol is left on a right side. optimize then pivots until the weighted violation
 * cannot fall further. takeOut undoes one constraint and leaves the optimizing to its caller.
 */
#include "platform/appkit/layout/Solver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/foundation/SystemLog.h"

namespace appkit::layout {

namespace {

// One tolerance serves for terms that cancel, for constants that count as zero and for the signs
// that optimize tests, so that rounding left by earlier pivots is not taken for a real term.
constexpr double epsilon = 1e-9;

bool nearZero(double value) {
  return std::fabs(value) < epsilon;
}

}  // namespace

Solver::Cells::const_iterator Solver::Cells::lowerBound(Symbol symbol) const {
  return std::lower_bound(entries_.begin(), entries_.end(), symbol,
                          [](const Entry& entry, Symbol wanted) { return entry.first < wanted; });
}

Solver::Cells::const_iterator Solver::Cells::find(Symbol symbol) const {
  auto it = lowerBound(symbol);
  return it != entries_.end() && it->first == symbol ? it : entries_.end();
}

Solver::Cells::iterator Solver::Cells::find(Symbol symbol) {
  return entries_.begin() + (std::as_const(*this).find(symbol) - entries_.cbegin());
}

double& Solver::Cells::operator[](Symbol symbol) {
  auto at = entries_.begin() + (lowerBound(symbol) - entries_.cbegin());
  if (at == entries_.end() || at->first != symbol) at = entries_.insert(at, {symbol, 0.0});
  return at->second;
}

double& Solver::Cells::at(Symbol symbol) {
  auto it = find(symbol);
  if (it == end()) throw std::out_of_range("symbol not in row");
  return it->second;
}

void Solver::Cells::erase(Symbol symbol) {
  auto it = find(symbol);
  if (it != end()) erase(it);
}

void Solver::Row::insert(Symbol symbol, double coefficient) {
  double& cell = cells[symbol];
  cell += coefficient;
  // A cancelled symbol must leave the row: chooseSubject and insert go by which symbols are
  // present, and solveFor would divide by a coefficient that is mere rounding.
  if (nearZero(cell)) cells.erase(symbol);
}

void Solver::Row::insert(const Row& row, double coefficient) {
  constant += coefficient * row.constant;
  // One merge of the two sorted rows, with the sums that cancel left out.
  thread_local std::vector<Cells::Entry> merged;
  // The swap at the end hands the row's old storage to this buffer, so later merges on the thread
  // reuse memory. With {2: 1, 5: 3} here and {2: -0.5, 7: 1} added at coefficient 2, symbol 2
  // cancels and {5: 3, 7: 2} is left.
  merged.clear();
  merged.reserve(cells.size() + row.cells.size());
  auto mine = cells.begin();
  for (const auto& [symbol, value] : row.cells) {
    for (; mine != cells.end() && mine->first < symbol; ++mine) merged.push_back(*mine);
    double sum = coefficient * value;
    if (mine != cells.end() && mine->first == symbol) sum = (mine++)->second + sum;
    if (!nearZero(sum)) merged.emplace_back(symbol, sum);
  }
  merged.insert(merged.end(), mine, cells.end());
  cells.entries().swap(merged);
}

double Solver::Row::coefficientFor(Symbol symbol) const {
  auto it = cells.find(symbol);
  return it == cells.end() ? 0 : it->second;
}

void Solver::Row::reverseSign() {
  constant = -constant;
  for (auto& [symbol, value] : cells) value = -value;
}

void Solver::Row::solveFor(Symbol symbol) {
  // 0 = 6 + 2x - 4y solved for x has the factor -0.5, so the constant becomes -3 and y gets 2: x =
  // -3 + 2y.
  double factor = -1.0 / cells.at(symbol);
  cells.erase(symbol);
  constant *= factor;
  for (auto& [other, value] : cells) value *= factor;
}

void Solver::Row::solveFor(Symbol lhs, Symbol rhs) {
  insert(lhs, -1.0);
  solveFor(rhs);
}

void Solver::Row::substitute(Symbol symbol, const Row& row) {
  auto it = cells.find(symbol);
  if (it == cells.end()) return;
  double coefficient = it->second;
  cells.erase(it);
  insert(row, coefficient);
}

Solver::Symbol Solver::newSymbol(Kind kind) {
  kinds_.push_back(kind);
  return kinds_.size() - 1;
}

double Solver::weight(double priority) {
  // 250 weighs 100, 500 weighs 10,000 and 750 weighs 1,000,000; anything below 1 counts as 1,
  // about 1.02.
  double clamped = std::fmin(std::fmax(priority, 1.0), highestOptionalPriority);
  return std::pow(10.0, clamped / 125.0);
}

Solver::Variable Solver::addVariable() {
  variables_.push_back(newSymbol(Kind::External));
  return variables_.size() - 1;
}

double Solver::value(Variable variable) const {
  auto it = rows_.find(variables_.at(variable));
  return it == rows_.end() ? 0 : it->second.constant;
}

Solver::Constraint Solver::add(Expression expression, Relation relation, double priority,
                               std::string description) {
  Record record;
  record.expression = std::move(expression);
  record.relation = relation;
  // A priority above 1000 counts as 1000. asked keeps what was wanted, because priority drops when
  // the constraint conflicts.
  record.asked = record.priority = std::fmin(priority, requiredPriority);
  record.description = std::move(description);
  records_.push_back(std::move(record));
  Constraint id = records_.size() - 1;
  activate(id);
  return id;
}

void Solver::activate(Constraint id) {
  std::vector<Constraint> blockers;
  if (insert(id, blockers)) return;
  reportConflict(id, blockers);
  // Below 1000 makeRow adds two new symbols of opposite sign, so chooseSubject finds one to solve
  // for and the second insert succeeds.
  records_[id].priority = highestOptionalPriority;
  insert(id, blockers);
}

void Solver::remove(Constraint constraint) {
  Record& record = records_.at(constraint);
  if (!record.active) return;
  takeOut(record);
  optimize(objective_);
}

void Solver::setConstant(Constraint constraint, double constant) {
  Record& record = records_.at(constraint);
  // takeOut comes first because it subtracts the weight of the priority in force, which is reset
  // below. Going back to asked gives a constraint that was lowered another chance to be required
  // with the new constant.
  if (record.active) takeOut(record);
  record.expression.constant = constant;
  record.priority = record.asked;
  activate(constraint);
}

double Solver::priority(Constraint constraint) const {
  return records_.at(constraint).priority;
}

std::vector<Solver::Constraint> Solver::conflicted() const {
  std::vector<Constraint> ids;
  for (Constraint id = 0; id < records_.size(); ++id)
    if (records_[id].priority < records_[id].asked) ids.push_back(id);
  return ids;
}

Solver::Row Solver::makeRow(Record& record) {
  Row row;
  row.constant = record.expression.constant;
  for (const Term& term : record.expression.terms) {
    if (nearZero(term.coefficient)) continue;
    Symbol symbol = variables_.at(term.variable);
    // A basic variable is replaced by its row, so that the new row mentions parametric symbols
    // alone.
    auto basic = rows_.find(symbol);
    if (basic != rows_.end())
      row.insert(basic->second, term.coefficient);
    else
      row.insert(symbol, term.coefficient);
  }
  bool required = record.priority >= requiredPriority;
  record.marker = record.other = none;
  if (record.relation == Relation::Equal) {
    if (required) {
      record.marker = newSymbol(Kind::Dummy);
      row.insert(record.marker, 1.0);
    } else {
      // e == 0 becomes e == plus - minus; both errors cost.
      record.marker = newSymbol(Kind::Error);
      record.other = newSymbol(Kind::Error);
      row.insert(record.marker, -1.0);
      row.insert(record.other, 1.0);
      // The weights go on while the symbols are parametric; when one becomes basic, substitute
      // carries its cost over to its row. With x fixed at 4 and asked to be 10 at 750, the row is
      // 0 = -6 - plus + minus, reversed to 0 = 6 + plus - minus. So minus = 6 + plus, and the
      // objective pays 6 times 1,000,000.
      objective_.insert(record.marker, weight(record.priority));
      objective_.insert(record.other, weight(record.priority));
    }
  } else {
    // e <= 0 becomes e + s == 0, e >= 0 becomes e - s == 0; an error lets a weak one give way.
    double sign = record.relation == Relation::LessOrEqual ? 1.0 : -1.0;
    record.marker = newSymbol(Kind::Slack);
    row.insert(record.marker, sign);
    if (!required) {
      record.other = newSymbol(Kind::Error);
      row.insert(record.other, -sign);
      objective_.insert(record.other, weight(record.priority));
    }
  }
  // With a constant of zero or more, solving for a symbol with a negative coefficient gives it a
  // value of zero or more, as slack and error symbols need.
  if (row.constant < 0) row.reverseSign();
  return row;
}

// An external symbol can take either sign, so the first one found will do. Failing that, just the
// constraint's own new symbols are tried: they occur in no other row, so solving for one cannot
// push another restricted symbol below zero.
Solver::Symbol Solver::chooseSubject(const Row& row, const Record& record) const {
  for (const auto& [symbol, value] : row.cells)
    if (kinds_[symbol] == Kind::External) return symbol;
  if (pivotable(record.marker) && row.coefficientFor(record.marker) < 0) return record.marker;
  if (pivotable(record.other) && row.coefficientFor(record.other) < 0) return record.other;
  return none;
}

bool Solver::insert(Constraint id, std::vector<Constraint>& blockers) {
  Record& record = records_[id];
  Row row = makeRow(record);
  Symbol subject = chooseSubject(row, record);
  if (subject == none) {
    // Dummies stand for zero, so a row of nothing else claims that its constant is zero. If x is
    // required to be 5, asking for 5 again leaves 0 and is accepted as redundant, while asking for
    // 7 leaves 2 and fails.
    bool onlyDummies = true;
    for (const auto& [symbol, value] : row.cells) onlyDummies &= kinds_[symbol] == Kind::Dummy;
    if (onlyDummies) {
      if (!nearZero(row.constant)) {
        // Required equations alone already fix this expression to another value.
        for (const auto& [symbol, value] : row.cells) {
          auto owner = markerOf_.find(symbol);
          if (owner != markerOf_.end()) blockers.push_back(owner->second);
        }
        return false;
      }
      subject = record.marker;
    }
  }
  if (subject == none) {
    if (!addWithArtificialVariable(row, blockers)) return false;
  } else {
    row.solveFor(subject);
    substitute(subject, row);
    rows_[subject] = std::move(row);
  }
  // Entered after success alone, so the marker of a failed attempt cannot be named as a blocker.
  markerOf_[record.marker] = id;
  record.active = true;
  optimize(objective_);
  return true;
}

// The row's constant is zero or more, so the artificial variable can start as the basic symbol of
// the new row. A copy of the row serves as the objective, and substitute keeps it in step with
// each pivot.
bool Solver::addWithArtificialVariable(const Row& row, std::vector<Constraint>& blockers) {
  Symbol artificial = newSymbol(Kind::Slack);
  rows_[artificial] = row;
  artificial_ = row;
  optimize(*artificial_);
  bool satisfied = nearZero(artificial_->constant);
  if (!satisfied) {
    // What keeps the artificial variable above zero: the markers of required constraints that
    // are tight in its row.
    for (const auto& [symbol, value] : artificial_->cells) {
      auto owner = markerOf_.find(symbol);
      if (owner != markerOf_.end() && records_[owner->second].priority >= requiredPriority)
        blockers.push_back(owner->second);
    }
  }
  artificial_.reset();
  auto basic = rows_.find(artificial);
  if (basic != rows_.end()) {
    // The variable appears in no other row, so dropping its row leaves the tableau as it was
    // without the new constraint; when satisfied, the row is kept solved for another symbol.
    Row kept = std::move(basic->second);
    rows_.erase(basic);
    if (!satisfied || kept.cells.empty()) return satisfied;
    Symbol entering = none;
    for (const auto& [symbol, value] : kept.cells)
      if (pivotable(symbol)) {
        entering = symbol;
        break;
      }
    if (entering == none) return false;
    kept.solveFor(artificial, entering);
    substitute(entering, kept);
    rows_[entering] = std::move(kept);
  }
  // When the artificial variable left the basis its value became zero; striking it from the rows
  // keeps later pivots from raising it again.
  for (auto& [symbol, other] : rows_) other.cells.erase(artificial);
  objective_.cells.erase(artificial);
  return satisfied;
}

void Solver::substitute(Symbol symbol, const Row& row) {
  for (auto& [basic, other] : rows_) other.substitute(symbol, row);
  objective_.substitute(symbol, row);
  if (artificial_) artificial_->substitute(symbol, row);
}

void Solver::pivot(Symbol leaving, Symbol entering) {
  auto node = rows_.extract(leaving);
  Row row = std::move(node.mapped());
  row.solveFor(leaving, entering);
  substitute(entering, row);
  rows_[entering] = std::move(row);
}

// The argument must be objective_ or the artificial objective: pivot rewrites those two through
// substitute, and the loop sees the change through the reference.
void Solver::optimize(Row& objective) {
  for (;;) {
    Symbol entering = none;
    // A symbol with a negative coefficient lowers the objective when it rises from zero. Dummies
    // are passed over because they must stay at zero.
    for (const auto& [symbol, value] : objective.cells)
      if (kinds_[symbol] != Kind::Dummy && value < -epsilon) {
        entering = symbol;
        break;
      }
    if (entering == none) return;
    Symbol leaving = none;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& [basic, row] : rows_) {
      if (!restricted(basic)) continue;
      double coefficient = row.coefficientFor(entering);
      if (coefficient >= -epsilon) continue;
      // The ratio is how far entering can rise before basic falls to zero, and the smallest one is
      // the limit. For s = 6 - 2e and t = 4 - e the ratios are 3 and 4, so s leaves, e becomes 3
      // and t becomes 1. On a tie the lower symbol stays chosen, as Bland's rule asks.
      double ratio = -row.constant / coefficient;
      if (ratio < best) {
        best = ratio;
        leaving = basic;
      }
    }
    // Every error is bounded below and weighted positively, so the objective is bounded.
    if (leaving == none) return;
    pivot(leaving, entering);
  }
}

void Solver::takeOut(Record& record) {
  // The cost was added on the error symbol, but where that symbol is basic the objective holds its
  // row instead, so the row is what must be subtracted. A slack marker carries no cost.
  for (Symbol error : {record.marker, record.other}) {
    if (error == none || kinds_[error] != Kind::Error) continue;
    auto basic = rows_.find(error);
    if (basic != rows_.end())
      objective_.insert(basic->second, -weight(record.priority));
    else
      objective_.insert(error, -weight(record.priority));
  }
  auto basic = rows_.find(record.marker);
  if (basic != rows_.end()) {
    rows_.erase(basic);
  } else {
    // Pivot the marker into the basis through the row that keeps the tableau feasible: a
    // restricted row where it has a negative coefficient (smallest ratio), else one where it is
    // positive, else an external row.
    Symbol first = none, second = none, third = none;
    double firstRatio = std::numeric_limits<double>::infinity(), secondRatio = firstRatio;
    for (const auto& [symbol, row] : rows_) {
      double coefficient = row.coefficientFor(record.marker);
      if (coefficient == 0) continue;
      if (!restricted(symbol)) {
        if (third == none) third = symbol;
      } else if (coefficient < 0) {
        double ratio = -row.constant / coefficient;
        if (ratio < firstRatio) firstRatio = ratio, first = symbol;
      } else {
        double ratio = row.constant / coefficient;
        if (ratio < secondRatio) secondRatio = ratio, second = symbol;
      }
    }
    Symbol leaving = first != none ? first : second != none ? second : third;
    if (leaving != none) {
      auto node = rows_.extract(leaving);
      Row row = std::move(node.mapped());
      row.solveFor(leaving, record.marker);
      // The solved row is substituted but not stored, and with that the equation is gone.
      substitute(record.marker, row);
    }
  }
  markerOf_.erase(record.marker);
  record.active = false;
}

void Solver::reportConflict(Constraint id, const std::vector<Constraint>& blockers) {
  std::string line = "Unable to simultaneously satisfy constraints: " + records_[id].description +
                     " conflicts with";
  // A required expression with no variables and a constant of 5 comes here: its row holds just its
  // own dummy, which is not in markerOf_.
  if (blockers.empty()) line += " the required constraints";
  for (std::size_t i = 0; i < blockers.size(); ++i)
    line += (i ? ", " : " ") + records_[blockers[i]].description;
  line += "; it is kept at priority 999 instead";
  SystemLog::shared().write(std::move(line));
}

}  // namespace appkit::layout
