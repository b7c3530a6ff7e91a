// The schedule dialog's controller: one per question, made over the compose window, asked once
// and released. Its two panels come from the nib "DeferroDialog"; the choices live in the user
// defaults, which the panels' controls edit through their bindings.
#pragma once

#include "platform/appkit/NSDatePicker.h"
#include "platform/appkit/NSPanel.h"
#include "platform/appkit/NSPopUpButton.h"
#include "platform/appkit/NSStepper.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSWindow.h"
#include "platform/appkit/NSWindowController.h"  // initWithWindow:, which the controller answers
#include "platform/runtime/Messaging.h"
#include "platform/runtime/Objc.h"

struct NSDate;
struct NSDictionary;
struct NSString;

// What ends a panel's modal run.
inline constexpr int VTDFDialogConfirmed = 0;
inline constexpr int VTDFDialogCancelled = 1;
inline constexpr int VTDFDialogIgnored = 2;

// Whether a panel's run ended through one of its buttons; a run aborted from outside ends with
// another code, and the commands take it as no answer at all: nothing is sent.
constexpr bool VTDFDialogAnswered(int code) {
  return code == VTDFDialogConfirmed || code == VTDFDialogCancelled || code == VTDFDialogIgnored;
}

// The stored choices, in the host's user defaults.
extern NSString* const VTDFModeKey;             // "VTDFDeferroMode"
extern NSString* const VTDFSpecialDateKey;      // "VTDFDeferroSpecialDate"
extern NSString* const VTDFSpecialTimeKey;      // "VTDFDeferroSpecialTime"
extern NSString* const VTDFDistanceCounterKey;  // "VTDFDeferroDistanceCounter"
extern NSString* const VTDFDistanceScaleKey;    // "VTDFDeferroDistanceScale"
extern NSString* const VTDFExactDateKey;        // "VTDFDeferroDate"

// The values of VTDFModeKey.
inline constexpr NSInteger VTDFSpecialDateMode = 0;
inline constexpr NSInteger VTDFDistanceMode = 1;
inline constexpr NSInteger VTDFExactDateMode = 2;

struct VTDFDialogController : NSObject {
  DEFERRO_OBJECT(VTDFDialogController, NSObject);

  // The nib's outlets.
  rt::Ref<NSPopUpButton> specialDateSelector;
  rt::Ref<NSDatePicker> specialDateTimePicker;
  rt::Ref<NSTextField> distantDateField;
  rt::Ref<NSStepper> distantDateStepper;
  rt::Ref<NSPopUpButton> distantDateScaleSelector;
  rt::Ref<NSDatePicker> exactDatePicker;
  rt::Ref<NSPanel> dialogPanel;
  rt::Ref<NSPanel> dialogUpdatePanel;
  // The compose window the panels are shown over; given at construction.
  rt::Ref<NSWindow> mailWindow;

  id initWithWindow(NSWindow* window);
  void dealloc();
  void observeValueForKeyPath(NSString* keyPath, id object, NSDictionary* change, void* context);

  int askUserWhenToSendEmail(id* date);
  int askUserWhenToSendUpdatedEmailWithDate(NSDate* date);
  void confirmDialog(id sender);
  void cancelDialog(id sender);
  void ignoreDialog(id sender);
  NSString* pluginVersion();
  void _updateDialog();
  NSDate* _dateForDialog();

 private:
  NSInteger runAsSheet(NSPanel* panel);
};

namespace sel {
// The main question. On entry `*date` is the message's existing schedule or nil; on return the
// date computed from the choices, or nil. Answers the code that ended the run.
inline constexpr rt::Selector<"askUserWhenToSendEmail:", int(id*)> askUserWhenToSendEmail;
// The question for a message that already carries a schedule (keep it, send now, or cancel).
inline constexpr rt::Selector<"askUserWhenToSendUpdatedEmailWithDate:", int(NSDate*)>
    askUserWhenToSendUpdatedEmailWithDate;
inline constexpr rt::Selector<"confirmDialog:", void(id)> confirmDialog;
inline constexpr rt::Selector<"cancelDialog:", void(id)> cancelDialog;
inline constexpr rt::Selector<"ignoreDialog:", void(id)> ignoreDialog;
// "short version (build)" of the plug-in bundle.
inline constexpr rt::Selector<"pluginVersion", NSString*()> pluginVersion;
// Enables exactly the controls of the stored mode.
inline constexpr rt::Selector<"_updateDialog", void()> _updateDialog;
// The sending time the stored choices give, or nil; reads the user defaults, never the controls.
inline constexpr rt::Selector<"_dateForDialog", NSDate*()> _dateForDialog;

// The properties: the outlets, and the window the panels are shown over.
inline constexpr rt::Selector<"specialDateSelector", NSPopUpButton*()> specialDateSelector;
inline constexpr rt::Selector<"setSpecialDateSelector:", void(NSPopUpButton*)>
    setSpecialDateSelector;
inline constexpr rt::Selector<"specialDateTimePicker", NSDatePicker*()> specialDateTimePicker;
inline constexpr rt::Selector<"setSpecialDateTimePicker:", void(NSDatePicker*)>
    setSpecialDateTimePicker;
inline constexpr rt::Selector<"distantDateField", NSTextField*()> distantDateField;
inline constexpr rt::Selector<"setDistantDateField:", void(NSTextField*)> setDistantDateField;
inline constexpr rt::Selector<"distantDateStepper", NSStepper*()> distantDateStepper;
inline constexpr rt::Selector<"setDistantDateStepper:", void(NSStepper*)> setDistantDateStepper;
inline constexpr rt::Selector<"distantDateScaleSelector", NSPopUpButton*()>
    distantDateScaleSelector;
inline constexpr rt::Selector<"setDistantDateScaleSelector:", void(NSPopUpButton*)>
    setDistantDateScaleSelector;
inline constexpr rt::Selector<"exactDatePicker", NSDatePicker*()> exactDatePicker;
inline constexpr rt::Selector<"setExactDatePicker:", void(NSDatePicker*)> setExactDatePicker;
inline constexpr rt::Selector<"dialogPanel", NSPanel*()> dialogPanel;
inline constexpr rt::Selector<"setDialogPanel:", void(NSPanel*)> setDialogPanel;
inline constexpr rt::Selector<"dialogUpdatePanel", NSPanel*()> dialogUpdatePanel;
inline constexpr rt::Selector<"setDialogUpdatePanel:", void(NSPanel*)> setDialogUpdatePanel;
inline constexpr rt::Selector<"mailWindow", NSWindow*()> mailWindow;
inline constexpr rt::Selector<"setMailWindow:", void(NSWindow*)> setMailWindow;
}  // namespace sel
