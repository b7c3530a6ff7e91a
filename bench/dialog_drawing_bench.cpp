// What the drawing and layout layer costs for a real window: laying out and drawing the schedule
// dialog's main panel from its nib, against drawing as many shapes and text runs as that drawing
// hands to Cairo, straight with Cairo and Pango, into a surface of the same size (what a
// hand-written renderer of the same picture would at least do).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/ImageSurface.h"
#include "platform/appkit/NSGraphicsContext.h"
#include "platform/appkit/NSMatrix.h"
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

// What the panel's drawing asks of Cairo, counted by an observer surface: every fill, stroke,
// paint and mask is a shape, every glyph run a text run. The baseline draws exactly as many.
struct Picture {
  int shapes = 0;
  int textRuns = 0;
  std::vector<std::string> texts;  // what a person reads, for the baseline's runs
};

void addText(Picture& picture, id text) {
  if (text && !toUTF8(text).empty()) picture.texts.push_back(toUTF8(text));
}

void collectTexts(NSView* view, Picture& picture) {
  if (sel::title.isAnsweredBy(view))
    addText(picture, sel::title(view));
  else if (sel::stringValue.isAnsweredBy(view))
    addText(picture, sel::stringValue(view));
  if (auto* matrix = rt::dynamicCast<NSMatrix>(view))
    for (id cell : appkit::elementsOf(matrix->cells())) addText(picture, sel::title(cell));
  for (const auto& subview : view->subviewList()) collectTexts(subview.get(), picture);
}

Picture pictureOf(NSView* content) {
  sel::layoutSubtreeIfNeeded(content);
  Picture picture;
  collectTexts(content, picture);
  appkit::ImageSurface target(sel::frame(content).size, 1);
  cairo_surface_t* observer =
      cairo_surface_create_observer(target.get(), CAIRO_SURFACE_OBSERVER_NORMAL);
  auto shape = [](cairo_surface_t*, cairo_surface_t*, void* count) { ++*static_cast<int*>(count); };
  for (auto add :
       {cairo_surface_observer_add_fill_callback, cairo_surface_observer_add_stroke_callback,
        cairo_surface_observer_add_paint_callback, cairo_surface_observer_add_mask_callback})
    add(observer, shape, &picture.shapes);
  cairo_surface_observer_add_glyphs_callback(observer, shape, &picture.textRuns);
  cairo_t* cairo = cairo_create(observer);
  cairo_translate(cairo, 0, sel::frame(content).size.height);
  cairo_scale(cairo, 1, -1);
  {
    auto context = NSGraphicsContext::make(cairo, NO);
    appkit::CurrentContext current(context.get());
    content->drawTree(context.get());
  }
  cairo_destroy(cairo);
  cairo_surface_destroy(observer);
  return picture;
}

void report(benchmark::State& state, const Picture& picture) {
  state.counters["shapes"] = picture.shapes;
  state.counters["text_runs"] = picture.textRuns;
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

// Baseline: as many filled rectangles and text runs, in the system font, straight into a surface
// of the panel's size; nothing laid out, nothing looked up, nothing formatted.
void BM_DirectCairoPango(benchmark::State& state) {
  rt::AutoreleasePool pool;
  auto dialog = openDialog();
  auto* content = rt::cast<NSView>(sel::contentView(dialog->dialogPanel.get()));
  Picture picture = pictureOf(content);
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 13px");
  for (auto _ : state) {
    appkit::ImageSurface surface(sel::frame(content).size, 1);
    cairo_t* cairo = surface.createCairo();
    for (int i = 0; i < picture.shapes; ++i) {
      cairo_rectangle(cairo, 10 + i % 20, 10 + i % 30, 120, 24);
      cairo_set_source_rgb(cairo, 0.9, 0.9, 0.9);
      cairo_fill(cairo);
    }
    for (int i = 0; i < picture.textRuns; ++i) {
      PangoLayout* layout = pango_cairo_create_layout(cairo);
      pango_layout_set_font_description(layout, font);
      pango_layout_set_text(layout, picture.texts[i % picture.texts.size()].c_str(), -1);
      cairo_move_to(cairo, 20, 20 + 16.0 * (i % 15));
      cairo_set_source_rgb(cairo, 0, 0, 0);
      pango_cairo_show_layout(cairo, layout);
      g_object_unref(layout);
    }
    cairo_destroy(cairo);
    benchmark::DoNotOptimize(surface.get());
  }
  pango_font_description_free(font);
  report(state, picture);
}
BENCHMARK(BM_DirectCairoPango)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
