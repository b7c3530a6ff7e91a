#include "platform/appkit/TextDrawing.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <map>
#include <memory>

#include "platform/appkit/NSAttributedString.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSFont.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/Unicode.h"

namespace appkit {

namespace {

struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;

// One context per thread (Pango's objects are not shared between threads), at 72 dots per
// inch so that a point is a unit of the drawing.
PangoContext* textContext() {
  thread_local PangoContext* const context = [] {
    PangoContext* made = pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_cairo_context_set_resolution(made, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(made, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(made, FALSE);
    return made;
  }();
  return context;
}

PangoFontDescription* describe(NSFont* font) {
  if (font) return font->newPangoDescription();
  return NSFont::systemFont(NSFont::defaultSystemFontSize)->newPangoDescription();
}

guint16 channel(double value) {
  return static_cast<guint16>(std::lround(std::clamp(value, 0.0, 1.0) * 65535));
}

void addColor(PangoAttrList* list, NSGraphicsContext::RGBA color, guint start, guint end) {
  PangoAttribute* foreground =
      pango_attr_foreground_new(channel(color.red), channel(color.green), channel(color.blue));
  PangoAttribute* alpha = pango_attr_foreground_alpha_new(channel(color.alpha));
  for (PangoAttribute* attribute : {foreground, alpha}) {
    attribute->start_index = start;
    attribute->end_index = end;
    pango_attr_list_insert(list, attribute);
  }
}

bool wraps(NSLineBreakMode mode) {
  return mode == NSLineBreakByWordWrapping || mode == NSLineBreakByCharWrapping;
}

// Lays the text out for a box `width` wide (0: as wide as it needs). Alignment within that
// width is Pango's, except for clipped text, which is placed by hand so that it is never
// wrapped.
Layout makeLayout(const std::string& utf8, PangoAttrList* attributes, const TextStyle& style,
                  CGFloat width) {
  Layout layout(pango_layout_new(textContext()));
  pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.size()));
  PangoFontDescription* font = describe(style.font);
  pango_layout_set_font_description(layout.get(), font);
  pango_font_description_free(font);
  if (attributes) pango_layout_set_attributes(layout.get(), attributes);
  pango_layout_set_alignment(layout.get(),
                             style.alignment == NSRightTextAlignment    ? PANGO_ALIGN_RIGHT
                             : style.alignment == NSCenterTextAlignment ? PANGO_ALIGN_CENTER
                                                                        : PANGO_ALIGN_LEFT);
  pango_layout_set_justify(layout.get(), style.alignment == NSJustifiedTextAlignment);
  if (width <= 0 || style.lineBreakMode == NSLineBreakByClipping) return layout;
  pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
  switch (style.lineBreakMode) {
    case NSLineBreakByWordWrapping:
      pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
      break;
    case NSLineBreakByCharWrapping:
      pango_layout_set_wrap(layout.get(), PANGO_WRAP_CHAR);
      break;
    case NSLineBreakByTruncatingHead:
      pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_START);
      break;
    case NSLineBreakByTruncatingTail:
      pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
      break;
    case NSLineBreakByTruncatingMiddle:
      pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_MIDDLE);
      break;
    case NSLineBreakByClipping:
      break;
  }
  return layout;
}

NSSize logicalSize(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return {static_cast<CGFloat>(logical.width) / PANGO_SCALE,
          static_cast<CGFloat>(logical.height) / PANGO_SCALE};
}

// Layout measures the same labels on every pass, and laying text out again to measure it
// costs as much as drawing it, so each thread keeps the sizes it measured. A size depends on
// the text, the font's face and size, the line break mode and alignment, the width and the
// scale of the context's matrix, which drawing updates; all of them are in the key, the font
// by its properties because a font object may be freed and its address reused.
class MeasuredSizes {
 public:
  static NSSize size(std::string_view utf8, const TextStyle& style, CGFloat width) {
    // No font is the plain system font at the system size.
    CGFloat pointSize = style.font ? style.font->pointSize() : NSFont::defaultSystemFontSize;
    bool bold = style.font && style.font->isBold();
    Key key{std::string(utf8),      pointSize, bold, style.alignment, style.lineBreakMode, width,
            matrixOf(textContext())};
    thread_local std::map<Key, NSSize> sizes;
    auto found = sizes.find(key);
    if (found != sizes.end()) return found->second;
    NSSize measured = logicalSize(makeLayout(key.text, nullptr, style, width).get());
    if (sizes.size() >= maxKept) sizes.clear();
    sizes.emplace(std::move(key), measured);
    return measured;
  }

 private:
  static constexpr std::size_t maxKept = 1024;
  // The matrix's linear part: fonts are chosen and scaled by it, while where the text is
  // drawn changes nothing in its size.
  using Matrix = std::array<double, 4>;
  struct Key {
    std::string text;
    CGFloat pointSize;
    bool bold;
    NSTextAlignment alignment;
    NSLineBreakMode lineBreakMode;
    CGFloat width;
    Matrix matrix;
    auto operator<=>(const Key&) const = default;
  };

  static Matrix matrixOf(PangoContext* context) {
    const PangoMatrix* matrix = pango_context_get_matrix(context);
    if (!matrix) return {1, 0, 0, 1};
    return {matrix->xx, matrix->xy, matrix->yx, matrix->yy};
  }
};

// The attributed text as UTF-8 with Pango attributes for each run's font and colour; the
// style is the first run's.
struct Converted {
  std::string utf8;
  PangoAttrList* attributes = pango_attr_list_new();
  TextStyle style;
  ~Converted() { pango_attr_list_unref(attributes); }
};

void convert(NSAttributedString* text, Converted& out) {
  if (!text) return;
  bool first = true;
  std::size_t at = 0;
  for (const NSAttributedString::Run& run : text->runs()) {
    TextStyle runStyle = textStyle(run.attributes.get());
    if (first) out.style = runStyle;
    first = false;
    auto start = static_cast<guint>(out.utf8.size());
    out.utf8 += unicode::toUTF8(text->text().substr(at, run.length));
    at += run.length;
    auto end = static_cast<guint>(out.utf8.size());
    PangoAttribute* font = pango_attr_font_desc_new(describe(runStyle.font));
    font->start_index = start;
    font->end_index = end;
    pango_attr_list_insert(out.attributes, font);
    addColor(out.attributes, runStyle.color, start, end);
  }
}

void drawLayout(PangoLayout* layout, NSRect rect, const TextStyle& style, bool centred, bool clip) {
  NSGraphicsContext* context = NSGraphicsContext::current();
  if (!context) return;
  cairo_t* cairo = context->cairo();
  cairo_save(cairo);
  if (clip) {
    cairo_rectangle(cairo, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(cairo);
  }
  // Pango lays out downwards from the top; turn an upward y axis round at the rectangle's top.
  cairo_matrix_t matrix;
  cairo_get_matrix(cairo, &matrix);
  bool yUp = matrix.yy < 0 || (matrix.yy == 0 && matrix.yx < 0);
  if (yUp) {
    cairo_translate(cairo, rect.origin.x, NSMaxY(rect));
    cairo_scale(cairo, 1, -1);
  } else {
    cairo_translate(cairo, rect.origin.x, rect.origin.y);
  }
  NSSize size = logicalSize(layout);
  double dx = 0;
  if (pango_layout_get_width(layout) < 0 && size.width < rect.size.width) {
    if (style.alignment == NSRightTextAlignment) dx = rect.size.width - size.width;
    if (style.alignment == NSCenterTextAlignment) dx = (rect.size.width - size.width) / 2;
  }
  double dy = centred ? (rect.size.height - size.height) / 2 : 0;
  cairo_translate(cairo, dx, dy);
  cairo_set_source_rgba(cairo, style.color.red, style.color.green, style.color.blue,
                        style.color.alpha);
  pango_cairo_update_layout(cairo, layout);
  pango_cairo_show_layout(cairo, layout);
  cairo_restore(cairo);
}

}  // namespace

TextStyle textStyle(NSDictionary* attributes) {
  TextStyle style;
  if (!attributes) return style;
  style.font = rt::dynamicCast<NSFont>(attributes->objectForKey(NSFontAttributeName));
  if (auto* color =
          rt::dynamicCast<NSColor>(attributes->objectForKey(NSForegroundColorAttributeName)))
    style.color = color->deviceRGBA();
  if (auto* paragraph = rt::dynamicCast<NSParagraphStyle>(
          attributes->objectForKey(NSParagraphStyleAttributeName))) {
    style.alignment = paragraph->alignment();
    style.lineBreakMode = paragraph->lineBreakMode();
  }
  return style;
}

NSSize measureText(std::string_view utf8, const TextStyle& style, CGFloat width) {
  if (utf8.empty()) return NSZeroSize;
  if (!wraps(style.lineBreakMode)) width = 0;
  return MeasuredSizes::size(utf8, style, width);
}

NSSize measureText(NSAttributedString* text, CGFloat width) {
  Converted converted;
  convert(text, converted);
  if (converted.utf8.empty()) return NSZeroSize;
  if (!wraps(converted.style.lineBreakMode)) width = 0;
  return logicalSize(
      makeLayout(converted.utf8, converted.attributes, converted.style, width).get());
}

void drawText(std::string_view utf8, NSRect rect, const TextStyle& style, bool centred) {
  if (utf8.empty()) return;
  Layout layout = makeLayout(std::string(utf8), nullptr, style, rect.size.width);
  drawLayout(layout.get(), rect, style, centred, true);
}

void drawText(NSAttributedString* text, NSRect rect, bool centred) {
  Converted converted;
  convert(text, converted);
  if (converted.utf8.empty()) return;
  Layout layout =
      makeLayout(converted.utf8, converted.attributes, converted.style, rect.size.width);
  drawLayout(layout.get(), rect, converted.style, centred, true);
}

void drawText(std::string_view utf8, NSPoint point, const TextStyle& style) {
  if (utf8.empty()) return;
  TextStyle unbroken = style;
  unbroken.alignment = NSLeftTextAlignment;
  Layout layout = makeLayout(std::string(utf8), nullptr, unbroken, 0);
  drawLayout(layout.get(), NSRect{point, logicalSize(layout.get())}, unbroken, false, false);
}

void drawText(NSAttributedString* text, NSPoint point) {
  Converted converted;
  convert(text, converted);
  if (converted.utf8.empty()) return;
  converted.style.alignment = NSLeftTextAlignment;
  Layout layout = makeLayout(converted.utf8, converted.attributes, converted.style, 0);
  drawLayout(layout.get(), NSRect{point, logicalSize(layout.get())}, converted.style, false, false);
}

}  // namespace appkit
