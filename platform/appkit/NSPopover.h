// A piece of content shown beside a view of a window, pointing at it, until it is closed: by its
// owner, or — for the transient behaviours — by a person acting elsewhere. The popovers that
// are shown are kept, and found from the window they point into, by the UI driver (which
// closes them as a person's clicks do) and by whatever draws the window.
#pragma once

#include <vector>

#include "platform/appkit/NSResponder.h"
#include "platform/appkit/NSWindow.h"  // setContentSize:, which windows answer too
#include "platform/foundation/NSGeometry.h"
#include "platform/runtime/Messaging.h"

struct NSNotification;
struct NSString;
struct NSView;

enum NSPopoverBehavior : NSInteger {
  NSPopoverBehaviorApplicationDefined = 0,
  NSPopoverBehaviorTransient = 1,
  NSPopoverBehaviorSemitransient = 2,
};

extern NSString* const NSPopoverWillShowNotification;
extern NSString* const NSPopoverDidShowNotification;
extern NSString* const NSPopoverWillCloseNotification;
extern NSString* const NSPopoverDidCloseNotification;
// In the user info of the closing notifications: why the popover closes.
extern NSString* const NSPopoverCloseReasonKey;
extern NSString* const NSPopoverCloseReasonStandard;
extern NSString* const NSPopoverCloseReasonDetachToWindow;

struct NSPopover : NSResponder {
  DEFERRO_OBJECT(NSPopover, NSResponder);

  id init();

  NSPopoverBehavior behavior() const { return behavior_; }
  void setBehavior(NSPopoverBehavior behavior) { behavior_ = behavior; }
  id delegate() const { return delegate_; }
  void setDelegate(id delegate) { delegate_ = delegate; }
  BOOL animates() const { return animates_; }
  void setAnimates(BOOL animates) { animates_ = animates; }
  id contentViewController() const { return contentViewController_.get(); }
  void setContentViewController(id controller) { contentViewController_ = controller; }
  // The size given, or else the size of the content view controller's view once it is loaded.
  NSSize contentSize() const;
  void setContentSize(NSSize size);
  BOOL isShown() const { return shown_; }

  // Shows the content view controller's view beside `rect` (in `view`'s coordinates), on
  // `edge` of it. The view is sized to what its constraints need, when they say, and laid out.
  // A popover that is shown already only moves. Without a view in a window, or without
  // content, it is a fault and nothing is shown, as the platform refuses it.
  void showRelativeToRectOfViewPreferredEdge(NSRect rect, NSView* view, NSRectEdge edge);
  // Closes unless the delegate's popoverShouldClose: answers NO.
  void performClose(id sender);
  // Closes without asking.
  void close();

  // Where the popover is shown: its view and rectangle, and the edge it was asked for.
  NSView* positioningView() const { return positioningView_.get(); }
  NSRect positioningRect() const { return positioningRect_; }
  NSRectEdge preferredEdge() const { return preferredEdge_; }
  // The window of the positioning view, and the positioning rectangle and the popover's own
  // frame in that window's coordinates (the frame sits beside the edge, centred on the
  // rectangle, the width of an arrow away).
  NSWindow* window() const;
  NSRect positioningRectInWindow() const;
  NSRect frameInWindow() const;
  // The content view while shown.
  NSView* contentView() const;

  // The popovers shown now, in the order they were shown: all of them, those pointing into
  // `window`, or the one whose content holds `view` (null when none does).
  static std::vector<NSPopover*> shown();
  static std::vector<NSPopover*> shownIn(NSWindow* window);
  static NSPopover* containing(NSView* view);
  // A person clicked in `window` (outside any popover, or inside `inside`): closes every other
  // transient popover, and the semitransient ones that point into that window, each as
  // performClose: does. Application-defined popovers stay.
  static void closeForClick(NSWindow* window, NSPopover* inside = nullptr);
  // The same for an act on `view`, a control of a window or of a popover's content.
  static void closeForActionOn(NSView* view);

 private:
  void announce(id name, SEL delegateSelector, id userInfo);

  NSPopoverBehavior behavior_ = NSPopoverBehaviorApplicationDefined;
  id delegate_ = nullptr;  // not retained
  rt::Ref<NSObject> contentViewController_;
  NSSize contentSize_{};
  rt::Ref<NSView> positioningView_;  // kept while shown
  NSRect positioningRect_{};
  NSRectEdge preferredEdge_ = NSMinXEdge;
  BOOL shown_ = NO;
  BOOL animates_ = YES;
};

namespace sel {
inline constexpr rt::Selector<"animates", BOOL()> animates;
inline constexpr rt::Selector<"behavior", NSPopoverBehavior()> behavior;
inline constexpr rt::Selector<"contentSize", NSSize()> contentSize;
inline constexpr rt::Selector<"isShown", BOOL()> isShown;
inline constexpr rt::Selector<"popoverDidClose:", void(NSNotification*)> popoverDidClose;
inline constexpr rt::Selector<"popoverDidShow:", void(NSNotification*)> popoverDidShow;
inline constexpr rt::Selector<"popoverShouldClose:", BOOL(NSPopover*)> popoverShouldClose;
inline constexpr rt::Selector<"popoverWillClose:", void(NSNotification*)> popoverWillClose;
inline constexpr rt::Selector<"popoverWillShow:", void(NSNotification*)> popoverWillShow;
inline constexpr rt::Selector<"positioningRect", NSRect()> positioningRect;
inline constexpr rt::Selector<"setAnimates:", void(BOOL)> setAnimates;
inline constexpr rt::Selector<"setBehavior:", void(NSPopoverBehavior)> setBehavior;
inline constexpr rt::Selector<"showRelativeToRect:ofView:preferredEdge:",
                              void(NSRect, NSView*, NSRectEdge)>
    showRelativeToRect_ofView_preferredEdge;
}  // namespace sel
