// How deferro-mail answers the schedule dialog as a person would: on the panel's own controls,
// found by the user-defaults key each is bound to (what a person finds by its label), so that
// every choice reaches the defaults through its binding and the dialog computes the date.
#pragma once

#include <string>

#include "app/WhenAnswer.h"
#include "platform/appkit/UIDriver.h"

struct NSView;
struct NSWindow;

namespace app {

// Presses the Message menu's schedule command's shortcut, Shift-Option-Command-D, as a person
// does; whether an item took it (NO while validation disables the item).
bool pressScheduleCommand();

// What a person answers the panel for a message that already carries a schedule.
enum class UpdateAnswer { keep, sendNow, cancel };

// The steps that answer the main panel with `when`; a fault when the panel lacks a control
// that the answer needs.
UIDriver::Step answeringMainPanel(const WhenAnswer& when);
UIDriver::Step answeringUpdatePanel(UpdateAnswer answer);

// The panel's button whose action is `action`; a fault when it has none.
NSView* buttonSending(NSWindow* panel, const char* action);

// Chooses the exact date in the schedule dialog and clicks the calendar button of its date
// field, as a person opens the calendar; whether a popover opened.
bool openExactDateCalendar(NSWindow* panel);

}  // namespace app
