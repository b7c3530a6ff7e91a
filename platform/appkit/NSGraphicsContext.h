// Where drawing goes: a Cairo context and the graphics state that AppKit keeps beside it (the
// fill and stroke colours, whether the coordinates are flipped). Each thread has a current
// context; views, paths, gradients, images and text draw into it.
#pragma once

#include <vector>

#include "platform/appkit/ImageSurface.h"
#include "platform/foundation/NSGeometry.h"
#include "platform/runtime/Messaging.h"
#include "platform/runtime/Objc.h"

struct NSGraphicsContext : NSObject {
  DEFERRO_OBJECT(NSGraphicsContext, NSObject);
  ~NSGraphicsContext() override;

  // Colours as device RGB with straight (not premultiplied) alpha.
  struct RGBA {
    double red = 0, green = 0, blue = 0, alpha = 1;
    friend bool operator==(const RGBA&, const RGBA&) = default;
  };

  // A context over `cairo`, which it references for its own lifetime.
  static rt::Ref<NSGraphicsContext> make(cairo_t* cairo, BOOL flipped);
  // A context on the surface in points, origin at the bottom left and y up.
  static rt::Ref<NSGraphicsContext> make(const appkit::ImageSurface& surface);

  static NSGraphicsContext* current();
  static void setCurrent(NSGraphicsContext* context);

  cairo_t* cairo() const { return cairo_; }
  BOOL isFlipped() const { return state().flipped; }
  void setFlipped(BOOL flipped) { state().flipped = flipped; }
  RGBA fillColor() const { return state().fill; }
  RGBA strokeColor() const { return state().stroke; }
  void setFillColor(RGBA color) { state().fill = color; }
  void setStrokeColor(RGBA color) { state().stroke = color; }

  // A stack over cairo_save/cairo_restore that carries AppKit's state with Cairo's. A restore
  // without a save is a fault and changes nothing.
  void saveGraphicsState();
  void restoreGraphicsState();
  std::size_t savedStateCount() const { return states_.size() - 1; }

 private:
  struct State {
    RGBA fill;
    RGBA stroke;
    BOOL flipped = NO;
  };
  State& state() { return states_.back(); }
  const State& state() const { return states_.back(); }

  cairo_t* cairo_ = nullptr;
  std::vector<State> states_{State{}};
};

namespace appkit {

// Makes `context` the thread's current context for the scope, and the one before it current
// again at the end, whatever the drawing in between did with the current context.
class CurrentContext {
 public:
  explicit CurrentContext(NSGraphicsContext* context);
  ~CurrentContext();
  CurrentContext(const CurrentContext&) = delete;
  CurrentContext& operator=(const CurrentContext&) = delete;

 private:
  rt::Ref<NSGraphicsContext> previous_;
};

}  // namespace appkit

namespace sel {
inline constexpr rt::Selector<"currentContext", NSGraphicsContext*()> currentContext;
inline constexpr rt::Selector<"restoreGraphicsState", void()> restoreGraphicsState;
inline constexpr rt::Selector<"saveGraphicsState", void()> saveGraphicsState;
inline constexpr rt::Selector<"setCurrentContext:", void(NSGraphicsContext*)> setCurrentContext;
}  // namespace sel
