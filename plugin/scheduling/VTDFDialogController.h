// The schedule dialog's controller: one per question, made over the compose window, asked once
// and released. Its two panels come from the nib "DeferroDialog"; the choices live in the user
// defaults, which the panels' controls edit through their bindings.
#pragma once

#include "platform/appkit/NSWindowController.h"  // initWithWindow:, which the controller answers
#include "platform/runtime/Messaging.h"

struct NSDate;
struct NSString;

// What ends a panel's modal run.
inline constexpr int VTDFDialogConfirmed = 0;
inline constexpr int VTDFDialogCancelled = 1;
inline constexpr int VTDFDialogIgnored = 2;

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
inline constexpr rt::Selector<"pluginVersion", NSString*()> pluginVersion;
inline constexpr rt::Selector<"_updateDialog", void()> _updateDialog;
inline constexpr rt::Selector<"_dateForDialog", NSDate*()> _dateForDialog;
}  // namespace sel
