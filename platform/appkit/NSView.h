// A rectangle in a window's tree of views: its frame in the superview, its subviews, and what a
// person learns by pointing at it (the tool tip), and what it draws.
#pragma once

#include <memory>
#include <vector>

#include "platform/appkit/NSLayoutConstraint.h"
#include "platform/appkit/NSResponder.h"
#include "platform/foundation/NSGeometry.h"
#include "platform/runtime/Messaging.h"

struct NSGraphicsContext;

struct NSView : NSResponder {
  DEFERRO_OBJECT(NSView, NSResponder);
  ~NSView() override;

  id init();
  id initWithFrame(NSRect frame);

  NSRect frame() const { return frame_; }
  void setFrame(NSRect frame) { frame_ = frame; }
  NSRect bounds() const { return NSMakeRect(0, 0, frame_.size.width, frame_.size.height); }

  id subviews() const;
  void addSubview(NSView* view);
  void removeFromSuperview();
  NSView* superview() const { return superview_; }
  id window() const { return window_; }
  // Called by the window on its content view, and by a view on each of its subviews, so that a
  // whole tree learns which window it is in; sends viewDidMoveToWindow when that changes.
  void setWindow(id window);
  void viewDidMoveToWindow() {}

  id toolTip() const { return toolTip_.get(); }
  void setToolTip(id toolTip);
  // Kept for the layout that comes later; frames change only through setFrame: for now.
  NSUInteger autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(NSUInteger mask) { autoresizingMask_ = mask; }
  // Drawing. A view draws in its bounds, origin at the bottom left and y up unless it is
  // flipped; display draws it, then its subviews in order, each moved to its frame and clipped
  // to it. A hidden view draws nothing, nor do its subviews.
  BOOL isFlipped() const { return NO; }
  BOOL isOpaque() const { return NO; }
  // What a subclass draws; nothing here. The rectangle is the part that needs drawing.
  void drawRect(NSRect) {}
  BOOL needsDisplay() const { return needsDisplay_; }
  void setNeedsDisplay(BOOL needs) { needsDisplay_ = needs; }
  void setNeedsDisplayInRect(NSRect) { needsDisplay_ = YES; }
  // Into the current graphics context, whose origin must be this view's bottom left corner;
  // without one, into a picture of the view's own that nothing shows, as for a window off
  // the screen.
  void display();
  // display, when this view or one of its descendants asked to be drawn.
  void displayIfNeeded();
  // Makes current a context that draws in this view's coordinates, until unlockFocus.
  void lockFocus();
  void unlockFocus();
  // Draws the tree into `context` as display does; for code that renders a window or a view.
  void drawTree(NSGraphicsContext* context);
  BOOL isHidden() const { return hidden_; }
  void setHidden(BOOL hidden);
  NSInteger tag() const { return tag_; }
  void setTag(NSInteger tag) { tag_ = tag; }
  id identifier() const { return identifier_.get(); }
  void setIdentifier(id identifier);
  // This view or the first of its descendants, depth first, whose tag is `tag`.
  NSView* viewWithTag(NSInteger tag);

  // For subclasses that keep one of their subviews in a slot of their own (a box's content
  // view, a tab view's selected view): puts `view` in place of `old`, or adds it.
  void replaceSubview(NSView* old, NSView* view);

  const std::vector<rt::Ref<NSView>>& subviewList() const { return subviews_; }

  // Layout. A view holds constraints on itself and its descendants; a view that does not
  // translate its frame into constraints is placed by the constraints of the tree it is in when
  // layoutSubtreeIfNeeded solves them (platform/appkit/layout/ViewLayout.h).
  id constraints() const;
  void addConstraint(NSLayoutConstraint* constraint);
  void addConstraints(id constraints);
  void removeConstraint(NSLayoutConstraint* constraint);
  void removeConstraints(id constraints);
  const std::vector<rt::Ref<NSLayoutConstraint>>& constraintList() const { return constraints_; }
  // YES, the default: the frame stays where it is set. NO: constraints place the view.
  BOOL translatesAutoresizingMaskIntoConstraints() const { return translatesFrame_; }
  void setTranslatesAutoresizingMaskIntoConstraints(BOOL translates);
  // The size the content needs, NSViewNoIntrinsicMetric in a dimension where it has none.
  NSSize intrinsicContentSize() const { return {NSViewNoIntrinsicMetric, NSViewNoIntrinsicMetric}; }
  void invalidateIntrinsicContentSize() { needsLayout_ = YES; }
  // How strongly the view keeps from growing beyond, or shrinking below, its intrinsic size.
  NSLayoutPriority contentHuggingPriorityForOrientation(NSInteger orientation) const;
  void setContentHuggingPriority(NSLayoutPriority priority, NSInteger orientation);
  NSLayoutPriority contentCompressionResistancePriorityForOrientation(NSInteger orientation) const;
  void setContentCompressionResistancePriority(NSLayoutPriority priority, NSInteger orientation);
  // The smallest size that the constraints of this view's tree allow it.
  NSSize fittingSize();
  BOOL needsLayout() const { return needsLayout_; }
  void setNeedsLayout(BOOL needs) { needsLayout_ = needs; }
  // Sent to each view of a tree after its frames were solved, parents first.
  void layout() {}
  // Solves the constraints of this view's tree and sets the frames they place; this view keeps
  // its origin, and its size unless required constraints say otherwise.
  void layoutSubtreeIfNeeded();
  // What the last layout pass rooted at this view read and set, so that a pass over an unchanged
  // tree need not solve it again (platform/appkit/layout/ViewLayout.cpp owns what it holds).
  std::shared_ptr<void>& lastLayoutPass() { return lastLayoutPass_; }

 private:
  std::shared_ptr<void> lastLayoutPass_;
  std::vector<rt::Ref<NSLayoutConstraint>> constraints_;
  NSLayoutPriority hugging_[2] = {NSLayoutPriorityDefaultLow, NSLayoutPriorityDefaultLow};
  NSLayoutPriority compression_[2] = {NSLayoutPriorityDefaultHigh, NSLayoutPriorityDefaultHigh};
  BOOL translatesFrame_ = YES;
  BOOL needsLayout_ = NO;

 private:
  void detach(NSView* view);

  NSRect frame_{};
  std::vector<rt::Ref<NSView>> subviews_;
  NSView* superview_ = nullptr;  // not retained: the superview owns this view
  id window_ = nullptr;          // not retained: the window owns the tree
  rt::Ref<NSObject> toolTip_;
  rt::Ref<NSObject> identifier_;
  NSInteger tag_ = -1;  // the platform's answer for a view that was given no tag
  NSUInteger autoresizingMask_ = 0;
  BOOL hidden_ = NO;
  BOOL needsDisplay_ = NO;
};

namespace sel {
inline constexpr rt::Selector<"addConstraint:", void(NSLayoutConstraint*)> addConstraint;
inline constexpr rt::Selector<"addConstraints:", void(id)> addConstraints;
inline constexpr rt::Selector<"constraints", id()> constraints;
inline constexpr rt::Selector<"contentCompressionResistancePriorityForOrientation:",
                              NSLayoutPriority(NSInteger)>
    contentCompressionResistancePriorityForOrientation;
inline constexpr rt::Selector<"contentHuggingPriorityForOrientation:", NSLayoutPriority(NSInteger)>
    contentHuggingPriorityForOrientation;
inline constexpr rt::Selector<"fittingSize", NSSize()> fittingSize;
inline constexpr rt::Selector<"intrinsicContentSize", NSSize()> intrinsicContentSize;
inline constexpr rt::Selector<"invalidateIntrinsicContentSize", void()>
    invalidateIntrinsicContentSize;
inline constexpr rt::Selector<"layoutSubtreeIfNeeded", void()> layoutSubtreeIfNeeded;
inline constexpr rt::Selector<"needsLayout", BOOL()> needsLayout;
inline constexpr rt::Selector<"removeConstraint:", void(NSLayoutConstraint*)> removeConstraint;
inline constexpr rt::Selector<"removeConstraints:", void(id)> removeConstraints;
inline constexpr rt::Selector<"setContentCompressionResistancePriority:forOrientation:",
                              void(NSLayoutPriority, NSInteger)>
    setContentCompressionResistancePriority_forOrientation;
inline constexpr rt::Selector<"setContentHuggingPriority:forOrientation:",
                              void(NSLayoutPriority, NSInteger)>
    setContentHuggingPriority_forOrientation;
inline constexpr rt::Selector<"setNeedsLayout:", void(BOOL)> setNeedsLayout;
inline constexpr rt::Selector<"setTranslatesAutoresizingMaskIntoConstraints:", void(BOOL)>
    setTranslatesAutoresizingMaskIntoConstraints;
inline constexpr rt::Selector<"translatesAutoresizingMaskIntoConstraints", BOOL()>
    translatesAutoresizingMaskIntoConstraints;
}  // namespace sel

namespace sel {
inline constexpr rt::Selector<"addSubview:", void(NSView*)> addSubview;
inline constexpr rt::Selector<"autoresizingMask", NSUInteger()> autoresizingMask;
inline constexpr rt::Selector<"bounds", NSRect()> bounds;
inline constexpr rt::Selector<"display", void()> display;
inline constexpr rt::Selector<"initWithFrame:", id(NSRect)> initWithFrame;
inline constexpr rt::Selector<"isFlipped", BOOL()> isFlipped;
inline constexpr rt::Selector<"needsDisplay", BOOL()> needsDisplay;
inline constexpr rt::Selector<"removeFromSuperview", void()> removeFromSuperview;
inline constexpr rt::Selector<"replaceSubview:with:", void(NSView*, NSView*)> replaceSubview_with;
inline constexpr rt::Selector<"setAutoresizingMask:", void(NSUInteger)> setAutoresizingMask;
inline constexpr rt::Selector<"setFrame:", void(NSRect)> setFrame;
inline constexpr rt::Selector<"setNeedsDisplay:", void(BOOL)> setNeedsDisplay;
inline constexpr rt::Selector<"subviews", id()> subviews;
inline constexpr rt::Selector<"superview", NSView*()> superview;
inline constexpr rt::Selector<"viewDidMoveToWindow", void()> viewDidMoveToWindow;
inline constexpr rt::Selector<"viewWithTag:", NSView*(NSInteger)> viewWithTag;
}  // namespace sel

// Drawing
namespace sel {
inline constexpr rt::Selector<"displayIfNeeded", void()> displayIfNeeded;
inline constexpr rt::Selector<"drawRect:", void(NSRect)> drawRect;
inline constexpr rt::Selector<"isOpaque", BOOL()> isOpaque;
inline constexpr rt::Selector<"lockFocus", void()> lockFocus;
inline constexpr rt::Selector<"setNeedsDisplayInRect:", void(NSRect)> setNeedsDisplayInRect;
inline constexpr rt::Selector<"unlockFocus", void()> unlockFocus;
}  // namespace sel
