#include "platform/appkit/TextDrawing.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <map>
#include <memory>
#include <optional>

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

// A font's description depends only on its size and weight (the families are fixed), so each
// thread keeps one of each it was asked for; Pango copies what it is given.
const PangoFontDescription* describe(NSFont* font) {
  struct Free {
    void operator()(PangoFontDescription* description) const {
      pango_font_description_free(description);
    }
  };
  thread_local std::map<std::pair<CGFloat, bool>, std::unique_ptr<PangoFontDescription, Free>>
      descriptions;
  // No font is the plain system font at the system size.
  std::pair<CGFloat, bool> key{font ? font->pointSize() : NSFont::defaultSystemFontSize,
                               font && font->isBold()};
  auto found = descriptions.find(key);
  if (found != descriptions.end()) return found->second.get();
  PangoFontDescription* made =
      font ? font->newPangoDescription()
           : NSFont::systemFont(NSFont::defaultSystemFontSize)->newPangoDescription();
  return descriptions.emplace(key, made).first->second.get();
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
  pango_layout_set_font_description(layout.get(), describe(style.font));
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

// Text is measured at the scale of one: a size must not depend on the scale that the thread
// drew at last (drawing sets the context's matrix), or a window laid out after a picture at 2x
// would give its texts the room they need at 2x, which at 1x can be a little less than they take.
class UnitMatrix {
 public:
  UnitMatrix() {
    if (const PangoMatrix* matrix = pango_context_get_matrix(textContext())) {
      kept_ = *matrix;
      had_ = true;
      pango_context_set_matrix(textContext(), nullptr);
    }
  }
  ~UnitMatrix() {
    if (had_) pango_context_set_matrix(textContext(), &kept_);
  }
  UnitMatrix(const UnitMatrix&) = delete;
  UnitMatrix& operator=(const UnitMatrix&) = delete;

 private:
  PangoMatrix kept_{};
  bool had_ = false;
};

// What a plain text's layout depends on, but the colour (which is the source's): the text, the
// font's size and weight, the alignment, the line break mode and the width. The font is in it by
// its properties because a font object may be freed and its address reused.
struct LayoutKey {
  std::string text;
  CGFloat pointSize;
  bool bold;
  NSTextAlignment alignment;
  NSLineBreakMode lineBreakMode;
  CGFloat width;
  auto operator<=>(const LayoutKey&) const = default;

  LayoutKey(std::string_view utf8, const TextStyle& style, CGFloat layoutWidth)
      : text(utf8),
        // No font is the plain system font at the system size.
        pointSize(style.font ? style.font->pointSize() : NSFont::defaultSystemFontSize),
        bold(style.font && style.font->isBold()),
        alignment(style.alignment),
        lineBreakMode(style.lineBreakMode),
        width(layoutWidth) {}
};

// Layout measures the same labels on every pass, and laying text out again to measure it
// costs as much as drawing it, so each thread keeps the sizes it measured.
class MeasuredSizes {
 public:
  static NSSize size(std::string_view utf8, const TextStyle& style, CGFloat width) {
    LayoutKey key(utf8, style, width);
    thread_local std::map<LayoutKey, NSSize> sizes;
    auto found = sizes.find(key);
    if (found != sizes.end()) return found->second;
    UnitMatrix unit;
    NSSize measured = logicalSize(makeLayout(key.text, nullptr, style, width).get());
    if (sizes.size() >= maxKept) sizes.clear();
    sizes.emplace(std::move(key), measured);
    return measured;
  }

 private:
  static constexpr std::size_t maxKept = 1024;
};

// Drawing lays out the same labels on every frame, so each thread keeps the layouts of the plain
// texts it drew. A kept layout shares the thread's context, and Pango lays it out again when
// that context changed (the scale drawn at, say) since it was last laid out, so it reads as a
// new one would.
PangoLayout* keptLayout(std::string_view utf8, const TextStyle& style, CGFloat width) {
  constexpr std::size_t maxKept = 256;
  thread_local std::map<LayoutKey, Layout> layouts;
  LayoutKey key(utf8, style, width);
  auto found = layouts.find(key);
  if (found != layouts.end()) return found->second.get();
  Layout made = makeLayout(key.text, nullptr, style, width);
  if (layouts.size() >= maxKept) layouts.clear();
  return layouts.emplace(std::move(key), std::move(made)).first->second.get();
}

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
    PangoAttribute* font = pango_attr_font_desc_new(describe(runStyle.font));  // copied
    font->start_index = start;
    font->end_index = end;
    pango_attr_list_insert(out.attributes, font);
    addColor(out.attributes, runStyle.color, start, end);
  }
}

thread_local TextFitRecord* currentRecord = nullptr;

// Ink may reach a little past the box that holds it where antialiasing rounds; a quarter point
// is far less than a person notices and far more than rounding.
constexpr double inkTolerance = 0.25;

// Tells the thread's record, if there is one, when the laid-out text was shortened or when its
// ink leaves the clip; the context's matrix already places the layout.
void recordFit(cairo_t* cairo, PangoLayout* layout, NSRect rect) {
  TextFitRecord* record = TextFitRecord::current();
  if (!record) return;
  auto misfit = [&](TextMisfit::Kind kind) {
    double x1 = 0, y1 = 0, x2 = rect.size.width, y2 = rect.size.height;
    cairo_user_to_device(cairo, &x1, &y1);
    cairo_user_to_device(cairo, &x2, &y2);
    NSRect onSurface =
        NSMakeRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
    record->add({pango_layout_get_text(layout), kind, onSurface});
  };
  if (pango_layout_is_ellipsized(layout)) misfit(TextMisfit::Kind::shortened);
  PangoRectangle ink;
  pango_layout_get_extents(layout, &ink, nullptr);
  if (ink.width <= 0 || ink.height <= 0) return;
  double left = 0, top = 0, right = 0, bottom = 0;
  cairo_clip_extents(cairo, &left, &top, &right, &bottom);
  double inkLeft = double(ink.x) / PANGO_SCALE, inkTop = double(ink.y) / PANGO_SCALE;
  double inkRight = inkLeft + double(ink.width) / PANGO_SCALE;
  double inkBottom = inkTop + double(ink.height) / PANGO_SCALE;
  if (inkLeft < left - inkTolerance || inkTop < top - inkTolerance ||
      inkRight > right + inkTolerance || inkBottom > bottom + inkTolerance)
    misfit(TextMisfit::Kind::clipped);
}

// Bringing the thread's context up to the drawing's matrix and surface marks it as changed even
// when nothing in it changes, and every kept layout would then be laid out again. So it is left
// as it is when nothing touched it since the last update, for the same matrix (Pango takes no
// translation from it) and a surface with the same font options: the update would set what is
// already there. The context sets its own font options, so the drawing's are not read.
void updateForDrawing(cairo_t* cairo, PangoLayout* layout) {
  struct Options {
    void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
  };
  struct Last {
    double xx, yx, xy, yy;
    std::unique_ptr<cairo_font_options_t, Options> surfaceOptions;
    guint serial;
  };
  thread_local std::optional<Last> last;
  thread_local std::unique_ptr<cairo_font_options_t, Options> surfaceOptions(
      cairo_font_options_create());
  cairo_matrix_t matrix;
  cairo_get_matrix(cairo, &matrix);
  cairo_surface_get_font_options(cairo_get_target(cairo), surfaceOptions.get());
  PangoContext* context = pango_layout_get_context(layout);
  if (context == textContext() && last && last->serial == pango_context_get_serial(context) &&
      last->xx == matrix.xx && last->yx == matrix.yx && last->xy == matrix.xy &&
      last->yy == matrix.yy &&
      cairo_font_options_equal(last->surfaceOptions.get(), surfaceOptions.get()))
    return;
  pango_cairo_update_layout(cairo, layout);
  if (context != textContext()) return;
  last = Last{matrix.xx,
              matrix.yx,
              matrix.xy,
              matrix.yy,
              {cairo_font_options_copy(surfaceOptions.get()), {}},
              pango_context_get_serial(context)};
}

void drawLayout(PangoLayout* layout, NSRect rect, const TextStyle& style, bool centred, bool clip) {
  NSGraphicsContext* context = NSGraphicsContext::current();
  if (!context) return;
  cairo_t* cairo = context->cairo();
  cairo_save(cairo);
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
  if (clip) {
    // Clipped to the rectangle; but where the text's own box fits, a glyph that reaches past
    // it (the hook of a J, an italic's slant) is drawn whole, as the text fits.
    double left = -dx, top = -dy, right = left + rect.size.width, bottom = top + rect.size.height;
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    auto points = [](int units) { return static_cast<double>(units) / PANGO_SCALE; };
    constexpr double slack = 0.01;
    if (points(logical.x) >= left - slack && points(logical.x + logical.width) <= right + slack) {
      left = std::min(left, points(ink.x));
      right = std::max(right, points(ink.x + ink.width));
    }
    if (points(logical.y) >= top - slack && points(logical.y + logical.height) <= bottom + slack) {
      top = std::min(top, points(ink.y));
      bottom = std::max(bottom, points(ink.y + ink.height));
    }
    cairo_rectangle(cairo, left, top, right - left, bottom - top);
    cairo_clip(cairo);
  }
  cairo_set_source_rgba(cairo, style.color.red, style.color.green, style.color.blue,
                        style.color.alpha);
  updateForDrawing(cairo, layout);
  recordFit(cairo, layout, NSMakeRect(-dx, -dy, rect.size.width, rect.size.height));
  pango_cairo_show_layout(cairo, layout);
  cairo_restore(cairo);
}

}  // namespace

TextFitRecord::TextFitRecord() : outer_(currentRecord) {
  currentRecord = this;
}

TextFitRecord::~TextFitRecord() {
  currentRecord = outer_;
}

TextFitRecord* TextFitRecord::current() {
  return currentRecord;
}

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
  UnitMatrix unit;
  return logicalSize(
      makeLayout(converted.utf8, converted.attributes, converted.style, width).get());
}

void drawText(std::string_view utf8, NSRect rect, const TextStyle& style, bool centred) {
  if (utf8.empty()) return;
  drawLayout(keptLayout(utf8, style, rect.size.width), rect, style, centred, true);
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
  PangoLayout* layout = keptLayout(utf8, unbroken, 0);
  drawLayout(layout, NSRect{point, logicalSize(layout)}, unbroken, false, false);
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
