// Measuring and drawing text with Pango, for cells and for the string drawing methods: a
// string in a font and colour, aligned, wrapped, clipped or truncated with an ellipsis in a
// rectangle. Layout never depends on the scale or the machine: the font families are fixed,
// glyphs are placed without hinting and without rounding to device pixels, and antialiasing
// is grey.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/appkit/NSGraphicsContext.h"
#include "platform/appkit/NSParagraphStyle.h"
#include "platform/foundation/NSGeometry.h"

struct NSAttributedString;
struct NSDictionary;
struct NSFont;

namespace appkit {

struct TextStyle {
  NSFont* font = nullptr;  // nil is the system font at the system font size
  NSGraphicsContext::RGBA color{0, 0, 0, 1};
  NSTextAlignment alignment = NSNaturalTextAlignment;
  NSLineBreakMode lineBreakMode = NSLineBreakByWordWrapping;
};

// The style that text attributes give (NSFontAttributeName, NSForegroundColorAttributeName,
// NSParagraphStyleAttributeName); what they leave out is the default.
TextStyle textStyle(NSDictionary* attributes);

// The size the text takes: each paragraph on one line, or wrapped at `width` when the style
// wraps and a width is given.
NSSize measureText(std::string_view utf8, const TextStyle& style, CGFloat width = 0);
NSSize measureText(NSAttributedString* text, CGFloat width = 0);

// Draws the text from the top of `rect` (or centred in its height) in the current context,
// which may be flipped or not; wrapped, truncated or clipped at the rectangle's width as the
// style's line break mode says, and clipped to the rectangle.
void drawText(std::string_view utf8, NSRect rect, const TextStyle& style,
              bool centredVertically = false);
void drawText(NSAttributedString* text, NSRect rect, bool centredVertically = false);
// Draws the text on unbroken lines with its measured size's top left (bottom left when the
// context is not flipped) at `point`.
void drawText(std::string_view utf8, NSPoint point, const TextStyle& style);
void drawText(NSAttributedString* text, NSPoint point);

// A text that did not fit where it was drawn: shortened (truncated with an ellipsis) or clipped
// (some of its ink fell outside the rectangle it was given or the clip around it). The
// rectangle is the one the text was drawn in, in the coordinates of the drawing's surface.
struct TextMisfit {
  enum class Kind { shortened, clipped };
  std::string text;
  Kind kind;
  NSRect rect;
};

// While one lives, every text drawn on its thread that does not fit is recorded in it (the
// innermost, when they nest). Drawing does not change for it: it only tells, so a test can ask
// the drawing itself rather than guess from pixels whether a text lost a part.
class TextFitRecord {
 public:
  TextFitRecord();
  ~TextFitRecord();
  TextFitRecord(const TextFitRecord&) = delete;
  TextFitRecord& operator=(const TextFitRecord&) = delete;

  const std::vector<TextMisfit>& misfits() const { return misfits_; }
  void clear() { misfits_.clear(); }

  // The record that texts drawn on this thread go to now, or none.
  static TextFitRecord* current();
  void add(TextMisfit misfit) { misfits_.push_back(std::move(misfit)); }

 private:
  TextFitRecord* outer_;
  std::vector<TextMisfit> misfits_;
};

}  // namespace appkit
