#include "platform/appkit/NSAlert.h"

#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSApplication.h"
#include "platform/foundation/NSString.h"

namespace {

constexpr CGFloat alertWidth = 420;
constexpr CGFloat buttonWidth = 96;
constexpr CGFloat buttonHeight = 32;
constexpr CGFloat margin = 20;

template <class T>
rt::Ref<T> makeWithFrame(Class cls, NSRect frame) {
  return rt::adopt(rt::msg<T*>(rt::msg<id>(cls, "alloc"_sel), "initWithFrame:"_sel, frame));
}

// A text that is shown, not edited.
rt::Ref<NSView> label(id text, NSRect frame) {
  auto field = makeWithFrame<NSView>(rt::lookUpClass("NSTextField"), frame);
  rt::msg<void>(field.get(), "setStringValue:"_sel, text);
  rt::msg<void>(field.get(), "setEditable:"_sel, NO);
  rt::msg<void>(field.get(), "setBezeled:"_sel, NO);
  return field;
}

}  // namespace

id NSAlert::alertWithMessageText(Class self, SEL, id message, id defaultButton, id alternateButton,
                                 id otherButton, id informativeText) {
  auto* alert = rt::cast<NSAlert>(rt::autoreleaseObject(rt::msg<id>(self, "new"_sel)));
  if (!alert) return nil;
  alert->setMessageText(message);
  alert->setInformativeText(informativeText);
  alert->addButton(defaultButton ? defaultButton : "OK"_ns, NSAlertDefaultReturn);
  if (alternateButton) alert->addButton(alternateButton, NSAlertAlternateReturn);
  if (otherButton) alert->addButton(otherButton, NSAlertOtherReturn);
  return alert;
}

void NSAlert::setMessageText(id text) {
  messageText_ = appkit::copied(text ? text : ""_ns);
}
void NSAlert::setInformativeText(id text) {
  informativeText_ = appkit::copied(text ? text : ""_ns);
}

NSButton* NSAlert::addButton(id title, NSInteger code) {
  auto button =
      makeWithFrame<NSButton>(NSButton::classObject(), NSMakeRect(0, 0, buttonWidth, buttonHeight));
  rt::msg<void>(button.get(), "setTitle:"_sel, title);
  rt::msg<void>(button.get(), "setTag:"_sel, code);
  rt::msg<void>(button.get(), "setTarget:"_sel, static_cast<id>(this));
  rt::msg<void>(button.get(), "setAction:"_sel, "_buttonPressed:"_sel);
  buttons_.push_back(button);
  return button.get();
}

id NSAlert::addButtonWithTitle(id title) {
  return addButton(title, NSAlertFirstButtonReturn + static_cast<NSInteger>(buttons_.size()));
}

id NSAlert::buttons() const {
  return appkit::arrayOf(buttons_);
}

NSButton* NSAlert::suppressionButton() {
  if (!suppressionButton_) {
    suppressionButton_ = makeWithFrame<NSButton>(NSButton::classObject(),
                                                 NSMakeRect(0, 0, alertWidth - 2 * margin, 18));
    suppressionButton_->setButtonType(NSSwitchButton);
    rt::msg<void>(suppressionButton_.get(), "setTitle:"_sel, "Do not show this message again"_ns);
  }
  return suppressionButton_.get();
}

NSPanel* NSAlert::window() {
  if (!window_) {
    window_ = rt::adopt(rt::msg<NSPanel*>(rt::msg<id>(NSPanel::classObject(), "alloc"_sel),
                                          "initWithContentRect:styleMask:backing:defer:"_sel,
                                          NSMakeRect(0, 0, alertWidth, 160), NSTitledWindowMask,
                                          NSBackingStoreBuffered, NO));
    rt::msg<void>(window_.get(), "setLevel:"_sel, NSModalPanelWindowLevel);
  }
  return window_.get();
}

// Top to bottom: message, informative text, check box, and the buttons in a row from the right,
// the first button rightmost, as the platform places them.
void NSAlert::layout() {
  NSPanel* panel = window();
  auto content = makeWithFrame<NSView>(NSView::classObject(), NSRect{});
  CGFloat y = margin;
  CGFloat x = alertWidth - margin;
  for (const auto& button : buttons_) {
    x -= buttonWidth;
    rt::msg<void>(button.get(), "setFrame:"_sel, NSMakeRect(x, y, buttonWidth, buttonHeight));
    content->addSubview(button.get());
  }
  y += buttonHeight + 8;
  if (showsSuppressionButton_) {
    NSButton* box = suppressionButton();
    rt::msg<void>(box, "setFrame:"_sel, NSMakeRect(margin, y, alertWidth - 2 * margin, 18));
    content->addSubview(box);
    y += 26;
  }
  NSRect informative = NSMakeRect(margin, y, alertWidth - 2 * margin, 40);
  content->addSubview(label(informativeText_.get(), informative).get());
  y += 48;
  content->addSubview(
      label(messageText_.get(), NSMakeRect(margin, y, alertWidth - 2 * margin, 20)).get());
  y += 20 + margin;
  panel->setFrameDisplay(NSMakeRect(0, 0, alertWidth, y), NO);
  panel->setContentView(content.get());
}

NSInteger NSAlert::runModal() {
  rt::Ref<NSAlert> keep(this);
  rt::msg<void>(this, "layout"_sel);
  NSPanel* panel = window();
  NSInteger code =
      rt::msg<NSInteger>(NSApplication::shared(), "runModalForWindow:"_sel, static_cast<id>(panel));
  rt::msg<void>(panel, "orderOut:"_sel, nil);
  return code;
}

void NSAlert::buttonPressed(id sender) {
  rt::msg<void>(NSApplication::shared(), "stopModalWithCode:"_sel,
                rt::msg<NSInteger>(sender, "tag"_sel));
}

DEFERRO_IMPLEMENT(NSAlert, NSObject) {
  c.classMethod<&NSAlert::alertWithMessageText>(
      "alertWithMessageText:defaultButton:alternateButton:otherButton:informativeTextWithFormat:");
  c.method<&NSAlert::messageText>("messageText")
      .method<&NSAlert::setMessageText>("setMessageText:")
      .method<&NSAlert::informativeText>("informativeText")
      .method<&NSAlert::setInformativeText>("setInformativeText:")
      .method<&NSAlert::icon>("icon")
      .method<&NSAlert::setIcon>("setIcon:")
      .method<&NSAlert::alertStyle>("alertStyle")
      .method<&NSAlert::setAlertStyle>("setAlertStyle:")
      .method<&NSAlert::addButtonWithTitle>("addButtonWithTitle:")
      .method<&NSAlert::buttons>("buttons")
      .method<&NSAlert::showsSuppressionButton>("showsSuppressionButton")
      .method<&NSAlert::setShowsSuppressionButton>("setShowsSuppressionButton:")
      .method<&NSAlert::suppressionButton>("suppressionButton")
      .method<&NSAlert::window>("window")
      .method<&NSAlert::layout>("layout")
      .method<&NSAlert::runModal>("runModal")
      .method<&NSAlert::buttonPressed>("_buttonPressed:");
}
