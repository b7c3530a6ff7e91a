// What the drawing and layout layer costs for a real window: laying out and drawing the schedule
// dialog's main panel from its nib, against drawing the same shapes (paths, strokes, gradients)
// and the same text runs that drawing hands to Cairo and Pango, straight with Cairo and Pango,
// into a surface of the same size (what a hand-written renderer of the same picture would at
// least do).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <dlfcn.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/ImageSurface.h"
#include "platform/appkit/NSGraphicsContext.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NSWindow.h"
#include "platform/appkit/WindowRendering.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDictionary+PropertyList.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/runtime/NSObject.h"
#include "plugin/scheduling/VTDFDialogController.h"
#include "plugin/ui/NSBundle+VTDFLocalization.h"

namespace {

// The dialog from the built bundle, as the plug-in loads it, with the bundle's defaults.
rt::Ref<VTDFDialogController> openDialog() {
  ProcessSettings::setPreferredLanguages({"en"});
  ProcessSettings::setDefaultTimeZoneName("UTC");
  NSUserDefaults::configure("", "");
  NSBundle* bundle = NSBundle::bundleWithPath(DEFERRO_BUNDLE_DIR);
  NSBundle::setMainBundlePath(DEFERRO_BUNDLE_DIR);
  VTDFSetLocalizationBundle(bundle);
  id defaults = sel::dictionaryWithContentsOfFile(
      NSDictionary::classObject(), bundle->pathForResource("DeferroDefaults"_ns, "plist"_ns));
  sel::registerDefaults(NSUserDefaults::standardUserDefaults(), defaults);
  return rt::make<VTDFDialogController>(sel::initWithWindow, nil);
}

// What the panel's drawing asks of Cairo and Pango, taken down once by wrappers around the calls
// that put ink on the surface (this program's definitions come before the libraries' for the
// drawing layer, and hand each call on). Every fill, stroke, paint and mask is a shape, kept with
// its path, matrix, line width and source; every layout shown is a text run, kept with its text,
// font, width, wrapping and place. The baseline draws exactly these.
struct Shape {
  enum class Kind { fill, stroke, paint, paintWithAlpha, mask } kind;
  cairo_matrix_t matrix;
  cairo_path_t* path = nullptr;  // in the shape's user space; none for paints and masks
  cairo_rectangle_t clip{};      // for paints and masks, in the shape's user space
  double lineWidth = 1, alpha = 1;
  cairo_pattern_t* source = nullptr;  // solid colours and gradients are made again on each draw
  cairo_pattern_t* mask = nullptr;
};

struct TextRun {
  std::string text;
  std::string font;
  int width = -1;
  PangoWrapMode wrap = PANGO_WRAP_WORD;
  PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
  PangoAlignment alignment = PANGO_ALIGN_LEFT;
  cairo_matrix_t matrix;
  double x = 0, y = 0;
  double red = 0, green = 0, blue = 0, alpha = 1;
};

struct Picture {
  Picture() = default;
  Picture(Picture&&) = default;
  ~Picture() {
    for (Shape& shape : shapes) {
      if (shape.path) cairo_path_destroy(shape.path);
      cairo_pattern_destroy(shape.source);
      if (shape.mask) cairo_pattern_destroy(shape.mask);
    }
  }
  std::vector<Shape> shapes;
  std::vector<TextRun> texts;
  int gradients = 0;
  int observedShapes = 0, observedGlyphRuns = 0;  // what Cairo itself saw, to check the tally
};

Picture* taking = nullptr;

template <class F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void takeShape(cairo_t* cairo, Shape::Kind kind, bool withPath, double alpha = 1,
               cairo_pattern_t* mask = nullptr) {
  Shape shape{};
  shape.kind = kind;
  cairo_get_matrix(cairo, &shape.matrix);
  if (withPath) {
    shape.path = cairo_copy_path(cairo);
  } else {
    // A paint or mask covers what its clip leaves; the baseline, which clips nothing, is given
    // that rectangle to cover.
    cairo_clip_extents(cairo, &shape.clip.x, &shape.clip.y, &shape.clip.width, &shape.clip.height);
    shape.clip.width -= shape.clip.x;
    shape.clip.height -= shape.clip.y;
  }
  shape.lineWidth = cairo_get_line_width(cairo);
  shape.alpha = alpha;
  shape.source = cairo_pattern_reference(cairo_get_source(cairo));
  if (mask) shape.mask = cairo_pattern_reference(mask);
  taking->shapes.push_back(shape);
}

// A pattern as a hand-written renderer would set it: colours and gradients made afresh (with the
// same stops), pictures kept.
cairo_pattern_t* sourceLike(cairo_pattern_t* taken) {
  double x0, y0, x1, y1, r0, r1;
  cairo_pattern_t* made = nullptr;
  switch (cairo_pattern_get_type(taken)) {
    case CAIRO_PATTERN_TYPE_SOLID: {
      double red, green, blue, alpha;
      cairo_pattern_get_rgba(taken, &red, &green, &blue, &alpha);
      return cairo_pattern_create_rgba(red, green, blue, alpha);
    }
    case CAIRO_PATTERN_TYPE_LINEAR:
      cairo_pattern_get_linear_points(taken, &x0, &y0, &x1, &y1);
      made = cairo_pattern_create_linear(x0, y0, x1, y1);
      break;
    case CAIRO_PATTERN_TYPE_RADIAL:
      cairo_pattern_get_radial_circles(taken, &x0, &y0, &r0, &x1, &y1, &r1);
      made = cairo_pattern_create_radial(x0, y0, r0, x1, y1, r1);
      break;
    default:
      return cairo_pattern_reference(taken);
  }
  int stops = 0;
  cairo_pattern_get_color_stop_count(taken, &stops);
  for (int i = 0; i < stops; ++i) {
    double offset, red, green, blue, alpha;
    cairo_pattern_get_color_stop_rgba(taken, i, &offset, &red, &green, &blue, &alpha);
    cairo_pattern_add_color_stop_rgba(made, offset, red, green, blue, alpha);
  }
  cairo_matrix_t matrix;
  cairo_pattern_get_matrix(taken, &matrix);
  cairo_pattern_set_matrix(made, &matrix);
  cairo_pattern_set_extend(made, cairo_pattern_get_extend(taken));
  return made;
}

bool isGradient(cairo_pattern_t* pattern) {
  auto type = cairo_pattern_get_type(pattern);
  return type == CAIRO_PATTERN_TYPE_LINEAR || type == CAIRO_PATTERN_TYPE_RADIAL;
}

}  // namespace

extern "C" {

void cairo_fill(cairo_t* cairo) {
  static auto real = next<void (*)(cairo_t*)>("cairo_fill");
  if (taking) takeShape(cairo, Shape::Kind::fill, true);
  real(cairo);
}

void cairo_stroke(cairo_t* cairo) {
  static auto real = next<void (*)(cairo_t*)>("cairo_stroke");
  if (taking) takeShape(cairo, Shape::Kind::stroke, true);
  real(cairo);
}

void cairo_paint(cairo_t* cairo) {
  static auto real = next<void (*)(cairo_t*)>("cairo_paint");
  if (taking) takeShape(cairo, Shape::Kind::paint, false);
  real(cairo);
}

void cairo_paint_with_alpha(cairo_t* cairo, double alpha) {
  static auto real = next<void (*)(cairo_t*, double)>("cairo_paint_with_alpha");
  if (taking) takeShape(cairo, Shape::Kind::paintWithAlpha, false, alpha);
  real(cairo, alpha);
}

void cairo_mask(cairo_t* cairo, cairo_pattern_t* mask) {
  static auto real = next<void (*)(cairo_t*, cairo_pattern_t*)>("cairo_mask");
  if (taking) takeShape(cairo, Shape::Kind::mask, false, 1, mask);
  real(cairo, mask);
}

void pango_cairo_show_layout(cairo_t* cairo, PangoLayout* layout) {
  static auto real = next<void (*)(cairo_t*, PangoLayout*)>("pango_cairo_show_layout");
  if (taking) {
    TextRun run;
    run.text = pango_layout_get_text(layout);
    const PangoFontDescription* font = pango_layout_get_font_description(layout);
    if (!font) font = pango_context_get_font_description(pango_layout_get_context(layout));
    char* name = pango_font_description_to_string(font);
    run.font = name;
    g_free(name);
    run.width = pango_layout_get_width(layout);
    run.wrap = pango_layout_get_wrap(layout);
    run.ellipsize = pango_layout_get_ellipsize(layout);
    run.alignment = pango_layout_get_alignment(layout);
    cairo_get_matrix(cairo, &run.matrix);
    cairo_get_current_point(cairo, &run.x, &run.y);
    cairo_pattern_t* source = cairo_get_source(cairo);
    if (cairo_pattern_get_type(source) == CAIRO_PATTERN_TYPE_SOLID)
      cairo_pattern_get_rgba(source, &run.red, &run.green, &run.blue, &run.alpha);
    taking->texts.push_back(run);
  }
  real(cairo, layout);
}

}  // extern "C"

namespace {

void draw(NSView* content, cairo_surface_t* target) {
  cairo_t* cairo = cairo_create(target);
  cairo_translate(cairo, 0, sel::frame(content).size.height);
  cairo_scale(cairo, 1, -1);
  {
    auto context = NSGraphicsContext::make(cairo, NO);
    appkit::CurrentContext current(context.get());
    content->drawTree(context.get());
  }
  cairo_destroy(cairo);
}

Picture pictureOf(NSView* content) {
  sel::layoutSubtreeIfNeeded(content);
  Picture picture;
  appkit::ImageSurface target(sel::frame(content).size, 1);
  taking = &picture;
  draw(content, target.get());
  taking = nullptr;
  for (const Shape& shape : picture.shapes) picture.gradients += isGradient(shape.source);

  cairo_surface_t* observer =
      cairo_surface_create_observer(target.get(), CAIRO_SURFACE_OBSERVER_NORMAL);
  auto count = [](cairo_surface_t*, cairo_surface_t*, void* n) { ++*static_cast<int*>(n); };
  for (auto add :
       {cairo_surface_observer_add_fill_callback, cairo_surface_observer_add_stroke_callback,
        cairo_surface_observer_add_paint_callback, cairo_surface_observer_add_mask_callback})
    add(observer, count, &picture.observedShapes);
  cairo_surface_observer_add_glyphs_callback(observer, count, &picture.observedGlyphRuns);
  draw(content, observer);
  cairo_surface_destroy(observer);
  return picture;
}

void report(benchmark::State& state, const Picture& picture) {
  state.counters["shapes"] = static_cast<double>(picture.shapes.size());
  state.counters["gradients"] = picture.gradients;
  state.counters["text_runs"] = static_cast<double>(picture.texts.size());
  state.counters["cairo_shapes"] = picture.observedShapes;
  state.counters["cairo_glyph_runs"] = picture.observedGlyphRuns;
}

void BM_LayOutAndDrawDialogPanel(benchmark::State& state) {
  rt::AutoreleasePool pool;
  auto dialog = openDialog();
  auto* content = rt::cast<NSView>(sel::contentView(dialog->dialogPanel.get()));
  for (auto _ : state) {
    sel::setNeedsLayout(content, YES);
    sel::layoutSubtreeIfNeeded(content);
    appkit::ImageSurface picture = appkit::renderView(content, 1);
    benchmark::DoNotOptimize(picture.get());
  }
  report(state, pictureOf(content));
}
BENCHMARK(BM_LayOutAndDrawDialogPanel)->Unit(benchmark::kMicrosecond);

// Baseline: the same shapes with the same paths, line widths and sources (gradients made again
// from their stops, as colours are), and the same texts laid out afresh in their fonts, widths
// and wrapping, straight into a surface of the panel's size; nothing laid out, nothing looked up,
// nothing formatted, nothing clipped but the area a paint or mask covers.
void BM_DirectCairoPango(benchmark::State& state) {
  rt::AutoreleasePool pool;
  auto dialog = openDialog();
  auto* content = rt::cast<NSView>(sel::contentView(dialog->dialogPanel.get()));
  Picture picture = pictureOf(content);
  std::vector<PangoFontDescription*> fonts;
  for (const TextRun& run : picture.texts)
    fonts.push_back(pango_font_description_from_string(run.font.c_str()));
  cairo_font_options_t* fontOptions = cairo_font_options_create();
  cairo_font_options_set_antialias(fontOptions, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(fontOptions, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(fontOptions, CAIRO_HINT_METRICS_OFF);
  for (auto _ : state) {
    appkit::ImageSurface surface(sel::frame(content).size, 1);
    cairo_t* cairo = surface.createCairo();
    for (const Shape& shape : picture.shapes) {
      cairo_set_matrix(cairo, &shape.matrix);
      cairo_pattern_t* source = sourceLike(shape.source);
      cairo_set_source(cairo, source);
      cairo_pattern_destroy(source);
      cairo_new_path(cairo);
      if (shape.path) {
        cairo_append_path(cairo, shape.path);
      } else {
        cairo_save(cairo);
        cairo_rectangle(cairo, shape.clip.x, shape.clip.y, shape.clip.width, shape.clip.height);
        cairo_clip(cairo);
      }
      switch (shape.kind) {
        case Shape::Kind::fill:
          cairo_fill(cairo);
          break;
        case Shape::Kind::stroke:
          cairo_set_line_width(cairo, shape.lineWidth);
          cairo_stroke(cairo);
          break;
        case Shape::Kind::paint:
          cairo_paint(cairo);
          break;
        case Shape::Kind::paintWithAlpha:
          cairo_paint_with_alpha(cairo, shape.alpha);
          break;
        case Shape::Kind::mask:
          cairo_mask(cairo, shape.mask);
          break;
      }
      if (!shape.path) cairo_restore(cairo);
    }
    for (std::size_t i = 0; i < picture.texts.size(); ++i) {
      const TextRun& run = picture.texts[i];
      cairo_set_matrix(cairo, &run.matrix);
      PangoLayout* layout = pango_cairo_create_layout(cairo);
      // At a point to the unit, and as unhinted, as the panel's text.
      PangoContext* context = pango_layout_get_context(layout);
      pango_cairo_context_set_resolution(context, 72);
      pango_cairo_context_set_font_options(context, fontOptions);
      pango_context_set_round_glyph_positions(context, FALSE);
      pango_layout_context_changed(layout);
      pango_layout_set_font_description(layout, fonts[i]);
      pango_layout_set_text(layout, run.text.c_str(), -1);
      pango_layout_set_width(layout, run.width);
      pango_layout_set_wrap(layout, run.wrap);
      pango_layout_set_ellipsize(layout, run.ellipsize);
      pango_layout_set_alignment(layout, run.alignment);
      cairo_move_to(cairo, run.x, run.y);
      cairo_set_source_rgba(cairo, run.red, run.green, run.blue, run.alpha);
      pango_cairo_show_layout(cairo, layout);
      g_object_unref(layout);
    }
    cairo_destroy(cairo);
    benchmark::DoNotOptimize(surface.get());
  }
  for (PangoFontDescription* font : fonts) pango_font_description_free(font);
  cairo_font_options_destroy(fontOptions);
  report(state, picture);
}
BENCHMARK(BM_DirectCairoPango)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
