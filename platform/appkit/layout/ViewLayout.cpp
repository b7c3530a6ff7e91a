/*
 * Turns a view tree and its constraints into one linear system and reads frames or a fitting size
 * back from the solution. layOut and fittingSize each make a TreeLayout, which walks the tree and
 * records what the solution depends on; unless the last clean pass on that root read the same, the
 * system is built and solved. Places are measured from the root's top left corner with y growing
 * downwards, and become superview coordinates when frames are read out. A layOut pass ends by
 * calling layout on each view.
 */
#include "platform/appkit/layout/ViewLayout.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSLayoutConstraint.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/layout/Solver.h"
#include "platform/runtime/NSObject.h"

namespace appkit::layout {

namespace {

using Expression = Solver::Expression;

// The solver weighs this at about 1.02, the least it gives, against 100 for priority 250. It
// settles places that nothing else fixes: they stay where they were instead of falling to zero.
constexpr double stayPriority = 1;

// Values within a millionth of a point are the same place; keeps frames free of the solver's
// rounding noise.
double snapped(double value) {
  double result = std::round(value * 1e6) / 1e6;
  // Rounding a tiny negative value gives a negative zero, which becomes plain zero here.
  return result == 0 ? 0 : result;
}

// Everything a pass reads from the tree, in the order it reads it: the views and constraints by
// address, and the numbers that decide the solution. Two passes that read the same give the same
// frames, since building and solving depend on nothing else.
struct PassInputs {
  std::vector<const void*> objects;
  std::vector<double> numbers;
  // Numbers are compared exactly, so the smallest change in a frame or constant counts. A NaN is
  // not equal to itself, so a pass that read one is solved again.
  bool operator==(const PassInputs&) const = default;
};

// What a pass set: the root's size and the frames of the views that constraints place (the
// frames of views held by their own are not used).
struct PassResult {
  NSSize rootSize;
  std::vector<NSRect> frames;
};

// The last clean pass of each kind over a root's tree. A pass that logged a conflict or reported
// a fault is not kept, so that the next pass says so again.
struct LastPasses {
  struct Pass {
    PassInputs inputs;
    PassResult result;
  };
  std::optional<Pass> frames, fitting;
};

// One object serves one pass, and the order of calls matters: the constructor collects the views,
// readInputs fills contents_, build needs both, and the solved values mean something after build.
// The vectors run in parallel, with index 0 for the root. Views are held by plain pointer, so they
// must stay alive during the pass.
class TreeLayout {
 public:
  enum class Mode { Frames, Fitting };

  TreeLayout(NSView* root, Mode mode) : mode_(mode) { collect(root, -1); }

  // A view that constraints place needs the solver even when no constraint is held in the tree,
  // since its content size can decide its frame.
  bool hasConstraints() const {
    for (NSView* view : views_)
      if (!view->constraintList().empty() || !view->translatesAutoresizingMaskIntoConstraints())
        return true;
    return false;
  }

  // Reads what the views' content asks and what the constraints say, after the frames that
  // collecting read.
  void readInputs() {
    contents_.resize(views_.size());
    for (std::size_t i = 0; i < views_.size(); ++i) {
      // Must pick the same views for which build calls intrinsicSize, which reads contents_; the
      // rest keep the default of no size.
      if (!asksContentSize(i)) continue;
      NSView* view = views_[i];
      Content& content = contents_[i];
      content.size = sel::intrinsicContentSize(view);
      for (NSInteger orientation :
           {NSLayoutConstraintOrientationHorizontal, NSLayoutConstraintOrientationVertical}) {
        content.hugging[orientation] = view->contentHuggingPriorityForOrientation(orientation);
        content.resistance[orientation] =
            view->contentCompressionResistancePriorityForOrientation(orientation);
      }
      inputs_.numbers.insert(inputs_.numbers.end(),
                             {content.size.width, content.size.height, content.hugging[0],
                              content.hugging[1], content.resistance[0], content.resistance[1]});
    }
    for (NSView* holder : views_) {
      // The count marks where one holder's constraints end in the flat list. Without it, two
      // holders with 2 and 0 constraints could read the same as two with 1 and 1.
      inputs_.numbers.push_back(static_cast<double>(holder->constraintList().size()));
      for (const auto& held : holder->constraintList()) {
        NSLayoutConstraint* constraint = held.get();
        inputs_.objects.insert(inputs_.objects.end(),
                               {constraint, constraint->firstItem(), constraint->secondItem()});
        inputs_.numbers.insert(
            inputs_.numbers.end(),
            {static_cast<double>(constraint->firstAttribute()),
             static_cast<double>(constraint->secondAttribute()),
             static_cast<double>(constraint->relation()), constraint->multiplier(),
             constraint->constant(), constraint->priority()});
      }
    }
  }

  const PassInputs& inputs() const { return inputs_; }

  // Whether the pass may be kept for the next one: nothing was logged or reported.
  bool clean() const { return !faulted_ && solver_.conflicted().empty(); }

  void build() {
    NSView* root = views_[0];
    const Place& top = places_[0];
    require({{{top.left, 1}}, 0}, Relation::Equal, requiredPriority, "the root's left edge");
    require({{{top.top, 1}}, 0}, Relation::Equal, requiredPriority, "the root's top edge");
    NSSize size = sel::frame(root).size;
    std::string name = rt::className(root->isa);
    // At 500 the root keeps its size unless something stronger pushes: content that resists
    // compression at 750 can make it wider, and applyFrames then writes the new size back.
    if (mode_ == Mode::Frames) {
      require({{{top.width, 1}}, -size.width}, Relation::Equal, NSLayoutPriorityWindowSizeStayPut,
              name + " (the root) width held at " + std::to_string(size.width));
      require({{{top.height, 1}}, -size.height}, Relation::Equal, NSLayoutPriorityWindowSizeStayPut,
              name + " (the root) height held at " + std::to_string(size.height));
    } else {
      // Pulls the root weakly towards zero while content and constraints hold it open; what
      // remains is the fitting size.
      require({{{top.width, 1}}, 0}, Relation::Equal, NSLayoutPriorityFittingSizeCompression,
              "fitting width");
      require({{{top.height, 1}}, 0}, Relation::Equal, NSLayoutPriorityFittingSizeCompression,
              "fitting height");
      nonNegativeSize(0);
      intrinsicSize(0);
    }
    for (std::size_t i = 1; i < views_.size(); ++i) {
      if (views_[i]->translatesAutoresizingMaskIntoConstraints())
        holdFrame(i);
      else
        placeByConstraints(i);
    }
    // These go in last. On a conflict the solver lowers the newcomer, so a required constraint
    // that contradicts a held frame is the one that gives way, not the frame.
    for (NSView* holder : views_)
      for (const auto& constraint : holder->constraintList()) add(holder, constraint.get());
  }

  NSSize solvedSize() const {
    const Place& top = places_[0];
    return {snapped(solver_.value(top.width)), snapped(solver_.value(top.height))};
  }

  PassResult solvedFrames() const {
    PassResult result{solvedSize(), std::vector<NSRect>(views_.size())};
    for (std::size_t i = 1; i < views_.size(); ++i) {
      if (views_[i]->translatesAutoresizingMaskIntoConstraints()) continue;
      const Place& place = places_[i];
      const Place& outer = places_[parents_[i]];
      double left = solver_.value(place.left) - solver_.value(outer.left);
      double width = solver_.value(place.width), height = solver_.value(place.height);
      double fromTop = solver_.value(place.top) - solver_.value(outer.top);
      // In a superview that is not flipped, y is measured up from the bottom edge: in one 100
      // high, a view 20 high whose top is 10 from the top gets 100 - 10 - 20 = 70.
      double y = flipped_[parents_[i]] ? fromTop : solver_.value(outer.height) - fromTop - height;
      result.frames[i] = NSMakeRect(snapped(left), snapped(y), snapped(width), snapped(height));
    }
    return result;
  }

  // The result may come from an earlier pass; its indices fit because equal inputs mean the same
  // views in the same order. The root keeps its origin, and its frame is set just when the size
  // differs.
  void applyFrames(const PassResult& result) {
    NSView* root = views_[0];
    NSRect frame = sel::frame(root);
    if (result.rootSize != frame.size) {
      frame.size = result.rootSize;
      sel::setFrame(root, frame);
    }
    for (std::size_t i = 1; i < views_.size(); ++i)
      if (!views_[i]->translatesAutoresizingMaskIntoConstraints())
        sel::setFrame(views_[i], result.frames[i]);
  }

  const std::vector<NSView*>& views() const { return views_; }

 private:
  struct Place {
    Solver::Variable left, top, width, height;
  };
  // What a view's content asks: its intrinsic size and how strongly it holds to it.
  struct Content {
    NSSize size{NSViewNoIntrinsicMetric, NSViewNoIntrinsicMetric};
    NSLayoutPriority hugging[2] = {0, 0};
    NSLayoutPriority resistance[2] = {0, 0};
  };

  // Visits a view before its subviews, so that the parent's entry in now_ exists when a child is
  // placed.
  void collect(NSView* view, long parent) {
    index_[static_cast<id>(view)] = views_.size();
    views_.push_back(view);
    parents_.push_back(parent);
    flipped_.push_back(sel::isFlipped(view));
    bool translates = view->translatesAutoresizingMaskIntoConstraints();
    translates_.push_back(translates);
    places_.push_back({solver_.addVariable(), solver_.addVariable(), solver_.addVariable(),
                       solver_.addVariable()});
    // Where the view is now, in the tree's space: what a view held by its frame stays at and
    // what a view placed by constraints starts from.
    NSRect frame = sel::frame(view);
    inputs_.objects.push_back(view);
    inputs_.numbers.insert(
        inputs_.numbers.end(),
        {static_cast<double>(parent), flipped_.back() ? 1.0 : 0.0, translates ? 1.0 : 0.0,
         frame.origin.x, frame.origin.y, frame.size.width, frame.size.height});
    if (parent < 0) {
      // The root's own origin is dropped, in agreement with build, which puts its left and top
      // edges at zero.
      now_.push_back({0, 0, frame.size.width, frame.size.height});
    } else {
      const NSRect& outer = now_[parent];
      // The reverse of the step in solvedFrames: y 70 and height 20 in an unflipped superview 100
      // high at the root's top give 0 + 100 - 70 - 20 = 10.
      double top = flipped_[parent]
                       ? outer.origin.y + frame.origin.y
                       : outer.origin.y + outer.size.height - frame.origin.y - frame.size.height;
      now_.push_back({outer.origin.x + frame.origin.x, top, frame.size.width, frame.size.height});
    }
    long self = static_cast<long>(views_.size() - 1);
    for (const auto& subview : view->subviewList()) collect(subview.get(), self);
  }

  // The priority may be an optional one too. The id that add returns is dropped, because the
  // solver lives for one pass and nothing is changed or removed in it.
  void require(Expression expression, Relation relation, double priority,
               const std::string& description) {
    solver_.add(std::move(expression), relation, priority, description);
  }

  // Four required equations fix the view relative to its superview, so it moves along with it. At
  // y 70 and height 20 in an unflipped superview, the top lies 10 below the superview's top when
  // that is 100 high, and 30 below when it is 120 high.
  void holdFrame(std::size_t i) {
    const Place& place = places_[i];
    const Place& outer = places_[parents_[i]];
    NSRect frame = sel::frame(views_[i]);
    std::string name = rt::className(views_[i]->isa);
    std::string held = " held by its frame (translatesAutoresizingMaskIntoConstraints)";
    require({{{place.left, 1}, {outer.left, -1}}, -frame.origin.x}, Relation::Equal,
            requiredPriority, name + " left" + held);
    require({{{place.width, 1}}, -frame.size.width}, Relation::Equal, requiredPriority,
            name + " width" + held);
    require({{{place.height, 1}}, -frame.size.height}, Relation::Equal, requiredPriority,
            name + " height" + held);
    // In a superview that is not flipped the frame keeps its distance from the bottom edge.
    if (flipped_[parents_[i]])
      require({{{place.top, 1}, {outer.top, -1}}, -frame.origin.y}, Relation::Equal,
              requiredPriority, name + " top" + held);
    else
      require({{{place.top, 1}, {place.height, 1}, {outer.top, -1}, {outer.height, -1}},
               frame.origin.y},
              Relation::Equal, requiredPriority, name + " bottom" + held);
  }

  // Solver variables may be negative, so without these two a strong pull could solve to a size
  // below zero.
  void nonNegativeSize(std::size_t i) {
    std::string name = rt::className(views_[i]->isa);
    require({{{places_[i].width, 1}}, 0}, Relation::GreaterOrEqual, requiredPriority,
            name + " width >= 0");
    require({{{places_[i].height, 1}}, 0}, Relation::GreaterOrEqual, requiredPriority,
            name + " height >= 0");
  }

  // The root asks its content's size only when its fitting size is wanted; every other view
  // when constraints place it.
  bool asksContentSize(std::size_t i) const {
    return i == 0 ? mode_ == Mode::Fitting : !translates_[i];
  }

  // Two one-sided constraints let growing and shrinking cost differently. With a content width of
  // 80, hugging at 250 and resistance at 750, a constraint at 500 for 100 stretches the view,
  // while one for 60 loses and the width stays 80.
  void intrinsicSize(std::size_t i) {
    NSView* view = views_[i];
    const Content& content = contents_[i];
    std::string name = rt::className(view->isa);
    auto dimension = [&](Solver::Variable variable, double length, NSInteger orientation,
                         const char* what) {
      if (length == NSViewNoIntrinsicMetric || !std::isfinite(length)) return;
      require({{{variable, 1}}, -length}, Relation::LessOrEqual, content.hugging[orientation],
              name + " " + what + " hugs its content");
      require({{{variable, 1}}, -length}, Relation::GreaterOrEqual, content.resistance[orientation],
              name + " " + what + " resists compression");
    };
    dimension(places_[i].width, content.size.width, NSLayoutConstraintOrientationHorizontal,
              "width");
    dimension(places_[i].height, content.size.height, NSLayoutConstraintOrientationVertical,
              "height");
  }

  void placeByConstraints(std::size_t i) {
    nonNegativeSize(i);
    intrinsicSize(i);
    const Place& place = places_[i];
    const NSRect& now = now_[i];
    require({{{place.left, 1}}, -now.origin.x}, Relation::Equal, stayPriority, "stay");
    require({{{place.top, 1}}, -now.origin.y}, Relation::Equal, stayPriority, "stay");
    require({{{place.width, 1}}, -now.size.width}, Relation::Equal, stayPriority, "stay");
    require({{{place.height, 1}}, -now.size.height}, Relation::Equal, stayPriority, "stay");
  }

  // The attribute of the view at `i` as an expression of its place, scaled.
  bool attribute(std::size_t i, NSInteger attribute, double scale, Expression& into) const {
    const Place& p = places_[i];
    auto term = [&](Solver::Variable variable, double coefficient) {
      into.terms.push_back({variable, scale * coefficient});
    };
    switch (attribute) {
      case NSLayoutAttributeLeft:
      // Leading is the same as left and trailing the same as right, so writing direction plays no
      // part here.
      case NSLayoutAttributeLeading:
        term(p.left, 1);
        return true;
      case NSLayoutAttributeRight:
      case NSLayoutAttributeTrailing:
        term(p.left, 1), term(p.width, 1);
        return true;
      case NSLayoutAttributeTop:
        term(p.top, 1);
        return true;
      case NSLayoutAttributeBottom:
      case NSLayoutAttributeBaseline:
        term(p.top, 1), term(p.height, 1);
        return true;
      case NSLayoutAttributeWidth:
        term(p.width, 1);
        return true;
      case NSLayoutAttributeHeight:
        term(p.height, 1);
        return true;
      case NSLayoutAttributeCenterX:
        term(p.left, 1), term(p.width, 0.5);
        return true;
      case NSLayoutAttributeCenterY:
        term(p.top, 1), term(p.height, 0.5);
        return true;
      // NSLayoutAttributeNotAnAttribute ends here too, and false makes add leave the constraint
      // out.
      default:
        return false;
    }
  }

  void add(NSView* holder, NSLayoutConstraint* constraint) {
    // Items are looked up by address before anything is asked of them: a constraint may
    // outlive a view it named.
    auto first = index_.find(constraint->firstItem());
    auto second = index_.find(constraint->secondItem());
    // A null second item means a constraint on the first item alone; just a non-null one that is
    // not in the index counts as missing.
    bool secondMissing = constraint->secondItem() && second == index_.end();
    std::string where = std::string("-[NSView layoutSubtreeIfNeeded]: a constraint held by ") +
                        rt::className(holder->isa);
    if (first == index_.end() || secondMissing) {
      rt::reportFault(where + " relates a view outside the tree being laid out; it is left out");
      faulted_ = true;
      return;
    }
    Expression expression;
    bool known = attribute(first->second, constraint->firstAttribute(), 1, expression);
    if (known && second != index_.end())
      known = attribute(second->second, constraint->secondAttribute(), -constraint->multiplier(),
                        expression);
    // first = m * second + c is kept as first - m * second - c compared with zero. A width equal
    // to twice another's plus 10 gives the coefficients 1 and -2 and the constant -10.
    expression.constant = -constraint->constant();
    NSInteger relation = constraint->relation();
    if (!known || relation < -1 || relation > 1 || !std::isfinite(constraint->multiplier()) ||
        !std::isfinite(constraint->constant())) {
      rt::reportFault(where + ", " + constraint->text() +
                      ", has no meaning as an attribute relation; it is left out");
      faulted_ = true;
      return;
    }
    // The cast holds because relation was checked to be -1, 0 or 1, and the platform's values
    // agree with the solver's.
    require(std::move(expression), static_cast<Relation>(relation), constraint->priority(),
            constraint->text());
  }

  Mode mode_;
  Solver solver_;
  std::vector<NSView*> views_;
  // Index of each view's superview, -1 for the root.
  std::vector<long> parents_;
  std::vector<bool> flipped_;
  std::vector<bool> translates_;
  std::vector<Content> contents_;
  PassInputs inputs_;
  bool faulted_ = false;
  std::vector<Place> places_;
  // Each view's rectangle as collected, from the root's top left corner with y downwards.
  std::vector<NSRect> now_;
  std::unordered_map<id, std::size_t> index_;
};

LastPasses& lastPasses(NSView* root) {
  std::shared_ptr<void>& kept = root->lastLayoutPass();
  // The slot is typed void, so the cast below holds just as long as nothing but LastPasses is put
  // there; the shared pointer remembers how to destroy it.
  if (!kept) kept = std::make_shared<LastPasses>();
  return *static_cast<LastPasses*>(kept.get());
}

}  // namespace

void layOut(NSView* root) {
  if (!root) return;
  TreeLayout tree(root, TreeLayout::Mode::Frames);
  if (tree.hasConstraints()) {
    tree.readInputs();
    std::optional<LastPasses::Pass>& last = lastPasses(root).frames;
    // The stored inputs hold the frames as they were before that pass. After a pass that moved a
    // view, the next one reads other frames and solves again; reuse starts once a pass leaves the
    // frames alone.
    if (last && last->inputs == tree.inputs()) {
      tree.applyFrames(last->result);
    } else {
      tree.build();
      PassResult result = tree.solvedFrames();
      tree.applyFrames(result);
      if (tree.clean())
        last = LastPasses::Pass{tree.inputs(), std::move(result)};
      else
        last.reset();
    }
  }
  // Runs for a tree without constraints too, and starts after the solved frames are in place, so
  // that a view's own layout can work from them.
  for (NSView* view : tree.views()) {
    sel::layout(view);
    view->setNeedsLayout(NO);
  }
}

NSSize fittingSize(NSView* root) {
  if (!root) return {};
  TreeLayout tree(root, TreeLayout::Mode::Fitting);
  // hasConstraints is not asked here: a root without constraints still answers from its content
  // size. No frame is changed by this pass.
  tree.readInputs();
  std::optional<LastPasses::Pass>& last = lastPasses(root).fitting;
  if (last && last->inputs == tree.inputs()) return last->result.rootSize;
  tree.build();
  NSSize size = tree.solvedSize();
  if (tree.clean())
    last = LastPasses::Pass{tree.inputs(), {size, {}}};
  else
    last.reset();
  return size;
}

}  // namespace appkit::layout
