// What the drawing and layout layer costs for a real window: laying out and drawing the schedule
// dialog's main panel from its nib, against drawing as many rectangles and text runs straight
// with Cairo and Pango into a surface of the same size (what a hand-written renderer of the same
// picture would at least do).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/ImageSurface.h"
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

// What the panel draws, counted as a direct renderer would draw it: a rectangle for every view
// and a run for every text a person reads in it.
struct Picture {
  int rectangles = 0;
  std::vector<std::string> texts;
};

void addText(Picture& picture, id text) {
  if (text && !toUTF8(text).empty()) picture.texts.push_back(toUTF8(text));
}

void count(NSView* view, Picture& picture) {
  ++picture.rectangles;
  if (sel::title.isAnsweredBy(view))
    addText(picture, sel::title(view));
  else if (sel::stringValue.isAnsweredBy(view))
    addText(picture, sel::stringValue(view));
  if (auto* matrix = rt::dynamicCast<NSMatrix>(view))
    for (id cell : appkit::elementsOf(matrix->cells())) addText(picture, sel::title(cell));
  for (const auto& subview : view->subviewList()) count(subview.get(), picture);
}

void BM_LayOutAndDrawDialogPanel(benchmark::State& state) {
  rt::AutoreleasePool pool;
  auto dialog = openDialog();
  NSWindow* panel = dialog->dialogPanel.get();
  auto* content = rt::cast<NSView>(sel::contentView(panel));
  for (auto _ : state) {
    sel::setNeedsLayout(content, YES);
    appkit::ImageSurface picture = appkit::renderWindow(panel, 1);
    benchmark::DoNotOptimize(picture.get());
  }
  Picture picture;
  count(content, picture);
  state.counters["rectangles"] = picture.rectangles;
  state.counters["texts"] = static_cast<double>(picture.texts.size());
}
BENCHMARK(BM_LayOutAndDrawDialogPanel)->Unit(benchmark::kMicrosecond);

// Baseline: the same number of filled and outlined rectangles and of text runs, in the same
// font, straight into a surface of the panel's size; nothing laid out, nothing looked up.
void BM_DirectCairoPango(benchmark::State& state) {
  rt::AutoreleasePool pool;
  auto dialog = openDialog();
  NSWindow* panel = dialog->dialogPanel.get();
  auto* content = rt::cast<NSView>(sel::contentView(panel));
  Picture picture;
  count(content, picture);
  NSSize size = sel::frame(content).size;
  size.height += appkit::titleBarHeight;
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 13px");
  for (auto _ : state) {
    appkit::ImageSurface surface(size, 1);
    cairo_t* cr = surface.createCairo();
    for (int i = 0; i < picture.rectangles; ++i) {
      cairo_rectangle(cr, 10 + i % 20, 10 + i % 30, 120, 24);
      cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
      cairo_stroke(cr);
    }
    for (std::size_t i = 0; i < picture.texts.size(); ++i) {
      PangoLayout* layout = pango_cairo_create_layout(cr);
      pango_layout_set_font_description(layout, font);
      pango_layout_set_text(layout, picture.texts[i].c_str(), -1);
      cairo_move_to(cr, 20, 20 + 16.0 * static_cast<double>(i % 15));
      cairo_set_source_rgb(cr, 0, 0, 0);
      pango_cairo_show_layout(cr, layout);
      g_object_unref(layout);
    }
    cairo_destroy(cr);
    benchmark::DoNotOptimize(surface.get());
  }
  pango_font_description_free(font);
  state.counters["rectangles"] = picture.rectangles;
  state.counters["texts"] = static_cast<double>(picture.texts.size());
}
BENCHMARK(BM_DirectCairoPango)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
