/*
 * Builds a modal alert panel from two texts, a row of buttons and an optional check box, and
 * reports which button ended it. Each button carries its return code as its tag and has the alert
 * as its target. Running the alert lays out the panel, starts the application's modal loop, and a
 * press stops that loop with the sender's tag, which becomes the result. The panel and the check
 * box are made on first request and kept, while the content view is built anew by each layout.
 */
#include "platform/appkit/NSAlert.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSFont.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSTextFieldCell.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NSWindow.h"
#include "platform/appkit/TextDrawing.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/LocalizationSearch.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/runtime/NSObject.h"

namespace {

// Sizes in points. The two widths are minimums that the layout may exceed; the button height and
// the margin are fixed.
constexpr CGFloat alertWidth = 420;
constexpr CGFloat buttonWidth = 96;
constexpr CGFloat buttonHeight = 32;
constexpr CGFloat margin = 20;

// The suppression box's title is AppKit's own text, so it comes in the user's language as the
// platform's does, whatever language the alert's own texts are in.
NSString* suppressionTitle() {
  // Built once, on first use. English has to stay the first entry, because its title is the
  // starting value below.
  static const std::vector<std::pair<std::string, const char*>> titles = {
      {"en", "Do not show this message again"},         {"de", "Diese Meldung nicht mehr anzeigen"},
      {"es", "No volver a mostrar este mensaje"},       {"fr", "Ne plus afficher ce message"},
      {"it", "Non mostrare pi\u00f9 questo messaggio"},
  };
  std::vector<std::string> languages;
  for (const auto& [language, title] : titles) languages.push_back(language);
  // Only languages that have a title here are offered for matching, so the front of the result can
  // be looked up in the table.
  std::vector<std::string> order =
      LocalizationSearch::order(languages, ProcessSettings::preferredLanguages(), "en");
  // Stays English when the order comes back empty; otherwise the entry for the best language
  // replaces it.
  const char* title = titles.front().second;
  if (!order.empty())
    for (const auto& [language, text] : titles)
      if (language == order.front()) title = text;
  return autoreleased(NSString::make(title));
}

// A text that is shown, not edited.
rt::Ref<NSView> label(id text, NSRect frame) {
  // Made as an NSTextField but held as a plain view, which is all that adding it to the content
  // needs; the layout reaches its cell by message.
  auto field = rt::make<NSView>(NSTextField::classObject(), sel::initWithFrame, frame);
  sel::setStringValue(field.get(), text);
  sel::setEditable(field.get(), NO);
  sel::setBezeled(field.get(), NO);
  return field;
}

}  // namespace

id NSAlert::alertWithMessageText(Class self, SEL, id message, id defaultButton, id alternateButton,
                                 id otherButton, id informativeText) {
  // Sent to self rather than to NSAlert, so a subclass gets an instance of its own. The result is
  // autoreleased, and a caller that keeps it must retain it.
  auto* alert = rt::cast<NSAlert>(rt::autoreleaseObject(sel::new_(self)));
  if (!alert) return nil;
  alert->setMessageText(message);
  alert->setInformativeText(informativeText);
  // The default button is added even without a title, so an alert made here has at least one
  // button to end it. The other two appear only when they have titles.
  alert->addButton(defaultButton ? defaultButton : "OK"_ns, NSAlertDefaultReturn);
  if (alternateButton) alert->addButton(alternateButton, NSAlertAlternateReturn);
  if (otherButton) alert->addButton(otherButton, NSAlertOtherReturn);
  return alert;
}

void NSAlert::setMessageText(id text) {
  // The copy keeps later changes to a mutable string out of the alert, and nil is replaced first
  // so that the layout has a string to measure.
  messageText_ = appkit::copied(text ? text : ""_ns);
}
void NSAlert::setInformativeText(id text) {
  informativeText_ = appkit::copied(text ? text : ""_ns);
}

NSButton* NSAlert::addButton(id title, NSInteger code) {
  auto button = rt::make<NSButton>(sel::initWithFrame, NSMakeRect(0, 0, buttonWidth, buttonHeight));
  sel::setTitle(button.get(), title);
  // The tag is the only record of the return code: buttonPressed reads it back from the sender, so
  // changing a button's tag changes what runModal returns.
  sel::setTag(button.get(), code);
  sel::setTarget(button.get(), static_cast<id>(this));
  sel::setAction(button.get(), sel::_buttonPressed.sel());
  buttons_.push_back(button);
  // The list holds the reference; the caller gets a borrowed pointer.
  return button.get();
}

id NSAlert::addButtonWithTitle(id title) {
  // The count is taken before the new button is added, so the first gets NSAlertFirstButtonReturn,
  // the second that plus 1, and so on. Buttons from the class method count too, though their own
  // codes are the default, alternate and other returns.
  return addButton(title, NSAlertFirstButtonReturn + static_cast<NSInteger>(buttons_.size()));
}

id NSAlert::buttons() const {
  return appkit::arrayOf(buttons_);
}

NSButton* NSAlert::suppressionButton() {
  // Asking for the box does not show it: the layout adds it only when showsSuppressionButton_ is
  // set. It is kept between calls, so its state can still be read after the alert has closed.
  if (!suppressionButton_) {
    suppressionButton_ =
        rt::make<NSButton>(sel::initWithFrame, NSMakeRect(0, 0, alertWidth - 2 * margin, 18));
    sel::setButtonType(suppressionButton_.get(), NSSwitchButton);
    sel::setTitle(suppressionButton_.get(), suppressionTitle());
  }
  return suppressionButton_.get();
}

NSPanel* NSAlert::window() {
  if (!window_) {
    // The height of 160 is provisional, since the layout sets the panel's frame from its contents.
    window_ = rt::make<NSPanel>(sel::initWithContentRect_styleMask_backing_defer,
                                NSMakeRect(0, 0, alertWidth, 160), NSTitledWindowMask,
                                NSBackingStoreBuffered, NO);
    sel::setLevel(window_.get(), NSModalPanelWindowLevel);
  }
  return window_.get();
}

// Top to bottom: message, informative text, check box, and the buttons in a row from the right,
// the first button rightmost, as the platform places them.
void NSAlert::layout() {
  NSPanel* panel = window();
  // A new content view replaces the old one at the end, so texts and buttons changed since the
  // last layout are taken in.
  auto content = rt::make<NSView>(sel::initWithFrame, NSRect{});
  // Each button is as wide as its title needs, and never narrower than the standard width; the
  // alert widens when its buttons or its check box need more than the standard width.
  std::vector<CGFloat> widths;
  CGFloat buttonsWidth = 0;
  for (const auto& button : buttons_) {
    CGFloat width = std::max(buttonWidth, std::ceil(sel::intrinsicContentSize(button.get()).width));
    widths.push_back(width);
    buttonsWidth += width;
  }
  // Three standard buttons need 3 * 96 + 40 = 328 and fit in 420; a fourth makes 424, and the
  // alert widens to that.
  CGFloat width = std::max(alertWidth, buttonsWidth + 2 * margin);
  if (showsSuppressionButton_)
    width = std::max(width,
                     std::ceil(sel::intrinsicContentSize(suppressionButton()).width) + 2 * margin);
  // The y axis points up, so the pieces are stacked from the bottom and the total height is known
  // only at the end.
  CGFloat y = margin;
  CGFloat x = width - margin;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    // Moving left before placing puts the first button's right edge on the margin. At width 420
    // with standard buttons, the first starts at 400 - 96 = 304 and the second at 208, with no gap
    // between them.
    x -= widths[i];
    sel::setFrame(buttons_[i].get(), NSMakeRect(x, y, widths[i], buttonHeight));
    content->addSubview(buttons_[i].get());
  }
  y += buttonHeight + 8;
  const CGFloat textWidth = width - 2 * margin;
  if (showsSuppressionButton_) {
    NSButton* box = suppressionButton();
    sel::setFrame(box, NSMakeRect(margin, y, textWidth, 18));
    content->addSubview(box);
    // The box's 18 points and a gap of 8.
    y += 26;
  }
  // The informative text wraps at the alert's width and takes the height it needs; the message
  // above it is bold, as on the platform.
  auto informative = label(informativeText_.get(), NSZeroRect);
  auto* informativeCell = rt::cast<NSTextFieldCell>(sel::cell(informative.get()));
  informativeCell->setLineBreakMode(NSLineBreakByWordWrapping);
  appkit::TextStyle informativeStyle{.font = rt::cast<NSFont>(sel::font(informativeCell)),
                                     .lineBreakMode = NSLineBreakByWordWrapping};
  // The cell draws inside its inset: the text wraps at the width left inside it.
  NSSize inset = informativeCell->textInset();
  // The inset is taken off the width on both sides before measuring and added to the height above
  // and below afterwards. Measuring at the full width could count too few lines and cut off the
  // last one.
  CGFloat informativeHeight =
      std::ceil(appkit::measureText(toUTF8(informativeText_.get()), informativeStyle,
                                    textWidth - 2 * inset.width)
                    .height) +
      2 * inset.height;
  sel::setFrame(informative.get(), NSMakeRect(margin, y, textWidth, informativeHeight));
  content->addSubview(informative.get());
  y += informativeHeight + 8;
  auto message = label(messageText_.get(), NSZeroRect);
  sel::setFont(sel::cell(message.get()), NSFont::boldSystemFont(NSFont::defaultSystemFontSize));
  auto* messageCell = rt::cast<NSTextFieldCell>(sel::cell(message.get()));
  messageCell->setLineBreakMode(NSLineBreakByWordWrapping);
  appkit::TextStyle messageStyle{.font = rt::cast<NSFont>(sel::font(messageCell)),
                                 .lineBreakMode = NSLineBreakByWordWrapping};
  // Measured in the bold font set just above, since that order decides the wrapping. A short or
  // empty message still gets a row of 20 points.
  CGFloat messageHeight =
      std::max<CGFloat>(20, std::ceil(appkit::measureText(toUTF8(messageText_.get()), messageStyle,
                                                          textWidth - 2 * inset.width)
                                          .height) +
                                2 * inset.height);
  sel::setFrame(message.get(), NSMakeRect(margin, y, textWidth, messageHeight));
  content->addSubview(message.get());
  // The margin above the message completes the height, which the content view and the panel then
  // share.
  y += messageHeight + margin;
  sel::setFrame(content.get(), NSMakeRect(0, 0, width, y));
  panel->setFrameDisplay(NSMakeRect(0, 0, width, y), NO);
  panel->setContentView(content.get());
}

NSInteger NSAlert::runModal() {
  // Holds the alert through the modal loop, where other code may release its last outside
  // reference; the panel is still used after the loop.
  rt::Ref<NSAlert> keep(this);
  // Sent as a message so that a subclass's layout is used, and sent on each run so that the panel
  // matches the current texts and buttons.
  sel::layout(this);
  NSPanel* panel = window();
  NSInteger code = sel::runModalForWindow(NSApplication::shared(), static_cast<id>(panel));
  // The loop's end does not by itself take the panel off the screen here, so it is ordered out
  // before the code is returned.
  sel::orderOut(panel, nil);
  return code;
}

void NSAlert::buttonPressed(id sender) {
  // Only stops the loop; hiding the panel and returning the code are left to runModal, which
  // continues once the loop ends.
  sel::stopModalWithCode(NSApplication::shared(), sel::tag(sender));
}

DEFERRO_IMPLEMENT(NSAlert, NSObject) {
  c.classMethod<&NSAlert::alertWithMessageText>(
      "alertWithMessageText:defaultButton:alternateButton:otherButton:informativeTextWithFormat:");
  // The list ends with the action that addButton gives its buttons; without that entry a press
  // would find no method to call.
  c.method<&NSAlert::messageText>(sel::messageText)
      .method<&NSAlert::setMessageText>(sel::setMessageText)
      .method<&NSAlert::informativeText>(sel::informativeText)
      .method<&NSAlert::setInformativeText>(sel::setInformativeText)
      .method<&NSAlert::icon>(sel::icon)
      .method<&NSAlert::setIcon>(sel::setIcon)
      .method<&NSAlert::alertStyle>(sel::alertStyle)
      .method<&NSAlert::setAlertStyle>(sel::setAlertStyle)
      .method<&NSAlert::addButtonWithTitle>(sel::addButtonWithTitle)
      .method<&NSAlert::buttons>(sel::buttons)
      .method<&NSAlert::showsSuppressionButton>(sel::showsSuppressionButton)
      .method<&NSAlert::setShowsSuppressionButton>(sel::setShowsSuppressionButton)
      .method<&NSAlert::suppressionButton>(sel::suppressionButton)
      .method<&NSAlert::window>(sel::window)
      .method<&NSAlert::layout>(sel::layout)
      .method<&NSAlert::runModal>(sel::runModal)
      .method<&NSAlert::buttonPressed>(sel::_buttonPressed);
}
