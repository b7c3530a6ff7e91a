// The pieces the standard controls are drawn from — bezels, fields, check marks, arrows, the
// selection colour and text in a control's font — so that every control shows them alike.
#pragma once

#include <vector>

#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSParagraphStyle.h"
#include "platform/foundation/NSGeometry.h"
#include "platform/runtime/Objc.h"

struct NSColor;
struct NSFont;
struct NSString;

namespace appkit {

// How a bezel shows: plain, in the selection colour (a default button, a chosen segment), or
// faded for a control that is disabled.
enum class Bezel { plain, emphasized, disabled };

void fillRoundedRect(NSRect rect, CGFloat radius, NSColor* color);
void strokeRoundedRect(NSRect rect, CGFloat radius, NSColor* color, CGFloat width = 1);
// A rounded, lightly shaded bezel with a grey border; `emphasized` fills it with the selection
// colour instead.
void drawBezel(NSRect rect, CGFloat radius, Bezel look);
// The white, grey-bordered well of an editable field; `background` nil is the text background.
void drawFieldWell(NSRect rect, NSColor* background);
// The 14-point square of a check box and the circle of a radio button, in the middle of their
// rectangles, with their marks for the on and the mixed state.
void drawCheckBox(NSRect rect, NSInteger state, bool enabled);
void drawRadioButton(NSRect rect, NSInteger state, bool enabled);
// A chevron pointing up or down, centred on `centre`, `width` wide.
void drawChevron(NSPoint centre, CGFloat width, bool up, NSColor* color);
// The two halves of a stepper, with their arrows.
void drawStepper(NSRect frame, bool enabled);

// The selection colour; and the colour of text and marks: white on the selection colour, the
// control text colour elsewhere, its disabled grey on a disabled control.
NSColor* selectionColor();
NSColor* textColorOn(bool emphasized, bool enabled);

// A cell's own font, or the system font at its standard size.
NSFont* fontOf(NSCell* cell);
// The small system font that titles of boxes, table headers and calendars use.
NSFont* smallControlFont();
// `size` centred in `frame`, on whole points so lines stay sharp.
NSRect centredRect(NSRect frame, NSSize size);
// A frame's rows counted from the top, whatever way the view's y axis points.
NSRect rowFromTop(NSRect frame, CGFloat top, CGFloat height, bool flipped);
bool isFlippedView(id view);

// Where an image of `size` goes in `frame` when fitted by `scaling` and placed by `alignment`
// (an NSImageAlignment).
NSRect imageRect(NSSize size, NSRect frame, NSImageScaling scaling, NSUInteger alignment);
// The image in `rect` at the opacity `fraction`; a template image is drawn as a shape in
// `tint` instead, which shows a disabled control's grey by itself.
void drawImage(id image, NSRect rect, NSColor* tint, CGFloat fraction = 1);

// Text in one line: measured, and drawn in a rectangle, centred in its height.
struct TextLook {
  NSFont* font = nullptr;
  NSColor* color = nullptr;
  NSTextAlignment alignment = NSNaturalTextAlignment;
  NSLineBreakMode lineBreak = NSLineBreakByClipping;
};
NSSize textSize(NSString* text, NSFont* font);
void drawText(NSString* text, NSRect rect, const TextLook& look);

// A row of segments in one rounded bezel, the selected ones in the selection colour: a
// segmented control, and the tabs of a tab view. A width of 0 takes an equal share of what the
// others leave.
struct SegmentLook {
  NSString* label = nullptr;
  id image = nullptr;
  CGFloat width = 0;
  bool selected = false;
  bool enabled = true;
};
std::vector<NSRect> segmentFrames(NSRect frame, const std::vector<SegmentLook>& segments);
void drawSegmentRow(NSRect frame, const std::vector<SegmentLook>& segments, NSFont* font);
// The width that shows a segment's label or image.
CGFloat segmentFittingWidth(const SegmentLook& segment, NSFont* font);

}  // namespace appkit
