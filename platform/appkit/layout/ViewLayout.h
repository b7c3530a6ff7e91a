// Where constraints become frames: one pass over a view's tree builds a solver from the
// constraints the tree's views hold, what their frames and content sizes ask, solves it and sets
// the frames of the views that constraints place.
//
// The solver works in the tree's own space with y growing downwards, as constraints read ("top"
// is a view's upper edge and "V:[a]-8-[b]" puts b 8 points below a), whatever the views'
// flippedness; each view has a left, top, width and height there. Frames are converted on the
// way in and out, so a view's frame keeps the superview's coordinates (origin bottom left
// unless the superview is flipped).
//
// What each view contributes, in this order (a later required constraint that conflicts with
// earlier ones is the one that gives way):
//   - the root: its left and top edges fixed, its size held where it is at the priority with
//     which a window keeps its size (500), so required constraints may still resize it;
//   - a view that translates its frame into constraints: its frame, required;
//   - a view placed by constraints: a width and height of at least zero, its intrinsic size
//     with its hugging and compression-resistance priorities, and, weakest of all, its current
//     frame, so that what the constraints leave open stays where it was;
//   - the constraints each view holds, parents before children, each in the order added.
// For fittingSize the root's size is not held but pulled towards zero at priority 50, and its
// own intrinsic size counts.
#pragma once

#include "platform/foundation/NSGeometry.h"

struct NSView;

namespace appkit::layout {

// Solves `root`'s tree and sets frames (the root's size, and the views placed by constraints),
// then sends `layout` to every view of the tree, parents first.
void layOut(NSView* root);

// The smallest size the constraints of `root`'s tree allow `root`; changes no frame.
NSSize fittingSize(NSView* root);

}  // namespace appkit::layout
