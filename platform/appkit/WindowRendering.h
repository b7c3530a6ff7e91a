// Pictures of what is on the screen, without a screen: one view and its subviews, or a whole
// window with its frame, title bar, toolbar and content, drawn into an image surface.
#pragma once

#include "platform/appkit/ImageSurface.h"

struct NSView;
struct NSWindow;

namespace appkit {

// The view's tree in a surface of its bounds' size at `scale`, as display draws it.
ImageSurface renderView(NSView* view, double scale = 1);

// The heights that a window adds to its content: the title bar of a titled window, and the
// toolbar of a window whose toolbar is visible, by its display mode.
inline constexpr CGFloat titleBarHeight = 22;
CGFloat toolbarHeight(NSWindow* window);

// The window as a person sees it: its frame, its title bar with its title, its toolbar (each
// item's image, a template tinted dark grey or grey when the item is disabled, with the label
// below it as the display mode asks, or the item's view) and its content view tree, laid out
// first when views can lay themselves out. The surface is the content's width and the
// content's height plus the title bar's and the toolbar's, times `scale`. The window takes the
// size that laying its content out gives. A sheet is drawn as it hangs from its window: no
// title bar and no toolbar, the shadow of the window's title bar along its top.
ImageSurface renderWindow(NSWindow* window, double scale = 1);

}  // namespace appkit
