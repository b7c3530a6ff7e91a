// A modal question with a message, an informative text, buttons and an optional "do not show
// again" check box. runModal runs its panel modally, so the UI driver answers it by pressing
// one of the panel's buttons; each button ends the run with its own code.
//
// The classic constructor alertWithMessageText:…informativeTextWithFormat: takes the informative
// text as it is to be shown: the caller formats it first, since a text from outside must never
// be used as a format.
#pragma once

#include <vector>

#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSPanel.h"
#include "platform/runtime/Messaging.h"

// The codes of buttons added with addButtonWithTitle:, in the order they were added.
inline constexpr NSInteger NSAlertFirstButtonReturn = 1000;
inline constexpr NSInteger NSAlertSecondButtonReturn = 1001;
inline constexpr NSInteger NSAlertThirdButtonReturn = 1002;
// The codes of the classic constructor's buttons.
inline constexpr NSInteger NSAlertDefaultReturn = 1;
inline constexpr NSInteger NSAlertAlternateReturn = 0;
inline constexpr NSInteger NSAlertOtherReturn = -1;

enum NSAlertStyle : NSUInteger {
  NSWarningAlertStyle = 0,
  NSInformationalAlertStyle = 1,
  NSCriticalAlertStyle = 2,
};

struct NSAlert : NSObject {
  DEFERRO_OBJECT(NSAlert, NSObject);

  static id alertWithMessageText(Class self, SEL, id message, id defaultButton, id alternateButton,
                                 id otherButton, id informativeText);

  id messageText() const { return messageText_.get(); }
  void setMessageText(id text);
  id informativeText() const { return informativeText_.get(); }
  void setInformativeText(id text);
  id icon() const { return icon_.get(); }
  void setIcon(id icon) { icon_ = icon; }
  NSAlertStyle alertStyle() const { return style_; }
  void setAlertStyle(NSAlertStyle style) { style_ = style; }

  // Adds a button whose code is NSAlertFirstButtonReturn plus the number of buttons before it.
  id addButtonWithTitle(id title);
  id buttons() const;

  BOOL showsSuppressionButton() const { return showsSuppressionButton_; }
  void setShowsSuppressionButton(BOOL shows) { showsSuppressionButton_ = shows; }
  // The check box, with the platform's standard label; made on first demand.
  NSButton* suppressionButton();

  // The panel that shows the alert, with its texts, buttons and (when shown) check box.
  NSPanel* window();
  void layout();
  NSInteger runModal();

  void buttonPressed(id sender);

 private:
  NSButton* addButton(id title, NSInteger code);

  rt::Ref<NSObject> messageText_;
  rt::Ref<NSObject> informativeText_;
  rt::Ref<NSObject> icon_;
  std::vector<rt::Ref<NSButton>> buttons_;
  rt::Ref<NSButton> suppressionButton_;
  rt::Ref<NSPanel> window_;
  NSAlertStyle style_ = NSWarningAlertStyle;
  BOOL showsSuppressionButton_ = NO;
};

struct NSButton;

namespace sel {
inline constexpr rt::Selector<"_buttonPressed:", void(id)> _buttonPressed;
inline constexpr rt::Selector<"addButtonWithTitle:", id(id)> addButtonWithTitle;
inline constexpr rt::Selector<"alertStyle", NSAlertStyle()> alertStyle;
inline constexpr rt::Selector<
    "alertWithMessageText:defaultButton:alternateButton:otherButton:informativeTextWithFormat:",
    id(id, id, id, id, id)>
    alertWithMessageText_defaultButton_alternateButton_otherButton_informativeTextWithFormat;
inline constexpr rt::Selector<"buttons", id()> buttons;
inline constexpr rt::Selector<"icon", id()> icon;
inline constexpr rt::Selector<"informativeText", id()> informativeText;
inline constexpr rt::Selector<"messageText", id()> messageText;
inline constexpr rt::Selector<"runModal", NSInteger()> runModal;
inline constexpr rt::Selector<"setAlertStyle:", void(NSAlertStyle)> setAlertStyle;
inline constexpr rt::Selector<"setIcon:", void(id)> setIcon;
inline constexpr rt::Selector<"setInformativeText:", void(id)> setInformativeText;
inline constexpr rt::Selector<"setMessageText:", void(id)> setMessageText;
inline constexpr rt::Selector<"setShowsSuppressionButton:", void(BOOL)> setShowsSuppressionButton;
inline constexpr rt::Selector<"showsSuppressionButton", BOOL()> showsSuppressionButton;
inline constexpr rt::Selector<"suppressionButton", NSButton*()> suppressionButton;
}  // namespace sel
