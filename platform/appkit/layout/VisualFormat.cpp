/*
 * Reads a visual format string from left to right into constraints between named items.
 * parseVisualFormat runs a one-shot Reader over the text and turns a thrown Failure into an error
 * result. Everything in the Reader shares one cursor, at_, which is also the position reported
 * when parsing fails. The spacing after an item can't become a constraint until the next item is
 * known, so readConnection parks it and connect uses it up; each readConnection must therefore be
 * followed by a connect or by the end of the text. Size constraints are emitted as each view is
 * read, alignment constraints after the whole text has been accepted.
 */
#include "platform/appkit/layout/VisualFormat.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace appkit::layout {

namespace {

// One term of a predicate list: "(>=70@750)", "==other", "metric".
struct Predicate {
  NSLayoutRelation relation = NSLayoutRelationEqual;
  // readObject fills either this or view; readView tests this one to choose between a fixed size
  // and a size relative to another view.
  std::optional<double> constant;
  std::string view;  // set when the predicate relates to another view instead
  float priority = NSLayoutPriorityRequired;
};

// Thrown by Reader::fail to leave any depth of parsing at once, and caught in parseVisualFormat.
struct Failure {
  FormatError error;
};

class Reader {
 public:
  // The text and names are referred to, not copied, so both must outlive the Reader.
  Reader(std::string_view text, NSLayoutFormatOptions options, const FormatNames& names)
      : text_(text), options_(options), names_(names) {}

  std::vector<FormatConstraint> read() {
    bool vertical = false;
    // Without a prefix the format is horizontal. substr clamps its length, so a text shorter than
    // two characters simply doesn't match.
    if (text_.substr(0, 2) == "H:") {
      at_ = 2;
    } else if (text_.substr(0, 2) == "V:") {
      vertical = true;
      at_ = 2;
    }
    bool leftToRight =
        (options_ & NSLayoutFormatDirectionMask) == NSLayoutFormatDirectionLeftToRight;
    bool rightToLeft =
        (options_ & NSLayoutFormatDirectionMask) == NSLayoutFormatDirectionRightToLeft;
    // Vertical is tested first, so the direction options have no effect on a "V:" format.
    leading_ = vertical      ? NSLayoutAttributeTop
               : leftToRight ? NSLayoutAttributeLeft
               : rightToLeft ? NSLayoutAttributeRight
                             : NSLayoutAttributeLeading;
    trailing_ = vertical      ? NSLayoutAttributeBottom
                : leftToRight ? NSLayoutAttributeRight
                : rightToLeft ? NSLayoutAttributeLeft
                              : NSLayoutAttributeTrailing;
    dimension_ = vertical ? NSLayoutAttributeHeight : NSLayoutAttributeWidth;
    vertical_ = vertical;

    // Stays empty when the format doesn't open with '|'; the first view then gets no constraint on
    // its leading side.
    std::optional<FormatItem> previous;
    skipSpaces();
    if (peek('|')) {
      ++at_;
      previous = FormatItem{};
      readConnection();
    }
    std::vector<std::string> views;
    for (;;) {
      skipSpaces();
      if (!peek('['))
        fail(views.empty() ? "a view in brackets is expected" : "'[' or '|' is expected");
      std::string name = readView();
      // readView has already emitted the view's sizes, so they precede its spacing.
      // "|-[a(16)]-(3)-|" gives a.width == 16, then a.leading == superview.leading + 20, then
      // superview.trailing == a.trailing + 3.
      if (previous) connect(*previous, FormatItem{name});
      views.push_back(name);
      previous = FormatItem{name};
      readConnection();
      skipSpaces();
      if (at_ == text_.size()) {
        // At the end of the text flush_ tells "[a]", which is complete, from "[a]-", whose
        // connection leads nowhere.
        if (!flush_) fail("a connection must end in a view or '|'");
        break;
      }
      if (peek('|')) {
        ++at_;
        connect(*previous, FormatItem{});
        skipSpaces();
        if (at_ != text_.size()) fail("nothing may follow the superview's '|'");
        break;
      }
    }
    align(views);
    // The move empties the member, so read() can be called only once per Reader.
    return std::move(out_);
  }

 private:
  // The error position is wherever at_ stands, so callers that have already read past the
  // offending token set at_ back to its start first.
  [[noreturn]] void fail(std::string message) { throw Failure{{at_, std::move(message)}}; }

  bool peek(char c) const { return at_ < text_.size() && text_[at_] == c; }
  // Only the space character is skipped; a tab or newline ends up as a syntax error.
  void skipSpaces() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }
  void expect(char c, const char* what) {
    skipSpaces();
    if (!peek(c)) fail(what);
    ++at_;
  }

  // The cast is needed because passing a negative char to the cctype functions is undefined. A
  // name can't start with a digit, which lets readObject try a number first.
  static bool nameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
  static bool nameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

  std::string readName() {
    std::size_t start = at_;
    while (at_ < text_.size() && nameChar(text_[at_])) ++at_;
    return std::string(text_.substr(start, at_ - start));
  }

  // Returns nothing, with the cursor restored, when no number starts here, so the caller can try a
  // name instead. Text that starts like a number but isn't one fails outright.
  std::optional<double> readNumber() {
    std::size_t start = at_;
    if (peek('-') || peek('+')) ++at_;
    bool digits = false;
    while (at_ < text_.size() &&
           (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.')) {
      digits = true;
      ++at_;
    }
    if (!digits) {
      at_ = start;
      return std::nullopt;
    }
    std::string_view number = text_.substr(start, at_ - start);
    // from_chars accepts a leading '-' but not a leading '+'.
    if (number.front() == '+') number.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The scan takes any run of digits and dots, so the whole run must be consumed: for "1.2.3"
    // from_chars stops after "1.2" and the number is rejected.
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
      at_ = start;
      fail("a malformed number");
    }
    return value;
  }

  double metricValue(const std::string& name, std::size_t start) {
    Metric metric = names_.metric ? names_.metric(name) : Metric{};
    if (metric.status == Metric::Found && std::isfinite(metric.value)) return metric.value;
    // Points the error at the start of the name rather than behind it.
    at_ = start;
    fail(metric.status == Metric::NotANumber ? "the metric \"" + name + "\" is not a number"
                                             : "no metric or view is named \"" + name + "\"");
  }

  bool isView(const std::string& name) const { return names_.isView && names_.isView(name); }

  // A constant, a metric or (where views may be named) a view.
  Predicate readObject(Predicate predicate, bool viewsAllowed) {
    skipSpaces();
    if (auto number = readNumber()) {
      predicate.constant = number;
      return predicate;
    }
    std::size_t start = at_;
    if (at_ >= text_.size() || !nameStart(text_[at_]))
      fail("a number, metric or view name is expected");
    std::string name = readName();
    Metric metric = names_.metric ? names_.metric(name) : Metric{};
    // A metric wins over a view of the same name. A metric that exists but isn't a number also
    // stops here and is reported by metricValue, even if a view has that name.
    if (metric.status == Metric::Missing && viewsAllowed && isView(name)) {
      predicate.view = name;
      return predicate;
    }
    predicate.constant = metricValue(name, start);
    return predicate;
  }

  Predicate readPredicate(bool viewsAllowed) {
    Predicate predicate;
    skipSpaces();
    std::string_view rest = text_.substr(at_);
    // With no operator the relation stays equal, so "(70)" and "(==70)" mean the same.
    if (rest.substr(0, 2) == "==") {
      at_ += 2;
    } else if (rest.substr(0, 2) == "<=") {
      predicate.relation = NSLayoutRelationLessThanOrEqual;
      at_ += 2;
    } else if (rest.substr(0, 2) == ">=") {
      predicate.relation = NSLayoutRelationGreaterThanOrEqual;
      at_ += 2;
    }
    predicate = readObject(predicate, viewsAllowed);
    skipSpaces();
    if (peek('@')) {
      ++at_;
      skipSpaces();
      std::size_t start = at_;
      double priority = 0;
      if (auto number = readNumber()) {
        priority = *number;
      } else if (at_ < text_.size() && nameStart(text_[at_])) {
        std::string name = readName();
        priority = metricValue(name, start);
      } else {
        fail("a priority is expected after '@'");
      }
      // Zero is refused and 1000 accepted.
      if (!(priority > 0 && priority <= NSLayoutPriorityRequired)) {
        at_ = start;
        fail("a priority must be more than 0 and at most 1000");
      }
      predicate.priority = static_cast<float>(priority);
    }
    return predicate;
  }

  std::vector<Predicate> readPredicateList(bool viewsAllowed) {
    std::vector<Predicate> list;
    expect('(', "'(' is expected");
    for (;;) {
      list.push_back(readPredicate(viewsAllowed));
      skipSpaces();
      if (peek(',')) {
        ++at_;
        continue;
      }
      expect(')', "',' or ')' is expected");
      return list;
    }
  }

  std::string readView() {
    ++at_;  // '['
    skipSpaces();
    std::size_t start = at_;
    if (at_ >= text_.size() || !nameStart(text_[at_])) fail("a view name is expected");
    std::string name = readName();
    if (!isView(name)) {
      at_ = start;
      fail("no view is named \"" + name + "\"");
    }
    skipSpaces();
    if (peek('(')) {
      // "[a(>=70,b)]" gives two constraints, a.width >= 70 and a.width == b.width; in a vertical
      // format they are on the height.
      for (const Predicate& predicate : readPredicateList(true)) {
        FormatConstraint constraint;
        constraint.first = FormatItem{name};
        constraint.firstAttribute = dimension_;
        constraint.relation = predicate.relation;
        constraint.priority = predicate.priority;
        if (predicate.constant) {
          constraint.constant = *predicate.constant;
        } else {
          constraint.second = FormatItem{predicate.view};
          constraint.secondAttribute = dimension_;
        }
        out_.push_back(std::move(constraint));
      }
    }
    expect(']', "']' is expected");
    return name;
  }

  // What follows an item: nothing (the next item is flush against it), "-" (standard spacing),
  // "-N-", "-metric-" or "-(predicates)-". Kept until the next item is known.
  void readConnection() {
    skipSpaces();
    pending_.reset();
    if (!peek('-')) {
      // No '-' means a required distance of 0, so "[a][b]" makes the two views touch.
      pending_ = std::vector<Predicate>{
          Predicate{NSLayoutRelationEqual, 0.0, {}, NSLayoutPriorityRequired}};
      flush_ = true;
      return;
    }
    ++at_;
    flush_ = false;
    skipSpaces();
    if (peek('[') || peek('|') || at_ == text_.size()) {
      standard_ = true;
      // The list is empty but set, since connect returns early on an unset one. The standard
      // distance is added there, because it depends on whether the next item is the superview.
      pending_ = std::vector<Predicate>{};
      return;
    }
    standard_ = false;
    if (peek('(')) {
      // Views are not allowed in a spacing: it is a distance, not a size to compare with.
      pending_ = readPredicateList(false);
    } else {
      pending_ = std::vector<Predicate>{readObject(Predicate{}, false)};
    }
    expect('-', "'-' is expected after a spacing");
  }

  void connect(const FormatItem& before, const FormatItem& next) {
    if (!pending_) return;
    std::vector<Predicate> predicates = std::move(*pending_);
    pending_.reset();
    if (standard_ && !flush_) {
      // A superview on either side selects 20 points, two views 8.
      bool edge = before.isSuperview() || next.isSuperview();
      predicates.push_back(Predicate{NSLayoutRelationEqual,
                                     edge ? standardSuperviewSpacing : standardSiblingSpacing,
                                     {},
                                     NSLayoutPriorityRequired});
    }
    for (const Predicate& predicate : predicates) {
      // The later item comes first, as the platform writes it: next.leading == before.trailing + N.
      FormatConstraint constraint;
      constraint.first = next;
      // A superview in second place is the closing '|', so its trailing edge is meant; as the
      // first item its leading edge is. "[a]-|" therefore gives superview.trailing == a.trailing +
      // 20.
      constraint.firstAttribute = next.isSuperview() ? trailing_ : leading_;
      constraint.relation = predicate.relation;
      constraint.second = before;
      constraint.secondAttribute = before.isSuperview() ? leading_ : trailing_;
      constraint.constant = predicate.constant.value_or(0);
      constraint.priority = predicate.priority;
      out_.push_back(std::move(constraint));
    }
    standard_ = false;
  }

  void align(const std::vector<std::string>& views) {
    NSLayoutFormatOptions alignment = options_ & NSLayoutFormatAlignmentMask;
    if (!alignment) return;
    // Each alignment option is the bit whose number is the attribute's value, so the loop recovers
    // attributes from bits.
    for (NSInteger attribute = 1; attribute < 16; ++attribute) {
      if (!(alignment & (1ul << attribute))) continue;
      bool horizontalEdge =
          attribute == NSLayoutAttributeLeft || attribute == NSLayoutAttributeRight ||
          attribute == NSLayoutAttributeLeading || attribute == NSLayoutAttributeTrailing ||
          attribute == NSLayoutAttributeCenterX;
      bool verticalEdge =
          attribute == NSLayoutAttributeTop || attribute == NSLayoutAttributeBottom ||
          attribute == NSLayoutAttributeCenterY || attribute == NSLayoutAttributeBaseline;
      // A horizontal format may align only tops, bottoms, vertical centers or baselines, and a
      // vertical one only the horizontal attributes.
      if (vertical_ ? !horizontalEdge : !verticalEdge) {
        // The fault lies in the options and not at a place in the text, so the start is reported.
        at_ = 0;
        fail("an align-all option must be across the format's direction");
      }
      // Neighbours are tied in a chain: [a][b][c] aligned by top gives a.top == b.top and b.top ==
      // c.top. A single view gives nothing, and the superview takes no part.
      for (std::size_t i = 1; i < views.size(); ++i) {
        FormatConstraint constraint;
        constraint.first = FormatItem{views[i - 1]};
        constraint.firstAttribute = static_cast<NSLayoutAttribute>(attribute);
        constraint.second = FormatItem{views[i]};
        constraint.secondAttribute = static_cast<NSLayoutAttribute>(attribute);
        out_.push_back(std::move(constraint));
      }
    }
  }

  std::string_view text_;
  NSLayoutFormatOptions options_;
  const FormatNames& names_;
  std::size_t at_ = 0;
  bool vertical_ = false;
  NSLayoutAttribute leading_ = NSLayoutAttributeLeading;
  NSLayoutAttribute trailing_ = NSLayoutAttributeTrailing;
  NSLayoutAttribute dimension_ = NSLayoutAttributeWidth;
  // The spacing read after the latest item, waiting for connect to take it.
  std::optional<std::vector<Predicate>> pending_;
  bool standard_ = false;
  // Set when no '-' followed the latest item; read() also uses it to detect a dangling connection.
  bool flush_ = false;
  std::vector<FormatConstraint> out_;
};

}  // namespace

ParsedFormat parseVisualFormat(std::string_view format, NSLayoutFormatOptions options,
                               const FormatNames& names) {
  ParsedFormat parsed;
  try {
    // When read() throws, the assignment never happens, so constraints stays empty and nothing
    // parsed before the error leaks out. Exceptions other than Failure pass through to the caller.
    parsed.constraints = Reader(format, options, names).read();
  } catch (const Failure& failure) {
    parsed.error = failure.error;
  }
  return parsed;
}

}  // namespace appkit::layout
