// The message list's date column: the host's own text for a message's date, and what the list
// of the release the host acts as shows for a message — through its list object's dateString
// from 10.10 on, through a row cell's date field up to 10.9 — with whatever the loaded bundles'
// hooks make of it.
#pragma once

#include "platform/appkit/NSColor.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"

namespace host {

struct MessageListObjectProxy;
struct RichTableCellView;

// The column's two formatters, in the current locale and default zone of the moment: a short
// date and a short time for other days, a short time alone for today.
rt::Ref<NSDateFormatter> makeOtherDaysDateFormatter();
rt::Ref<NSDateFormatter> makeTodayDateFormatter();

// The host's text for the message's date sent: with the today formatter when it falls on today
// in the current calendar, else with the other one.
NSString* listDateText(id message, NSDateFormatter* today, NSDateFormatter* otherDays);

struct ListDateColumn {
  rt::Ref<NSString> text;
  // The date field's text colour on releases whose rows have one (up to 10.9); nil from 10.10
  // on, where the column's text carries no colour of its own.
  rt::Ref<NSColor> textColor;
};

// The date column for the message as the running release's list shows it in an unselected row;
// nothing when the release has neither list class.
ListDateColumn listDateColumn(id message);

// The date column of many messages, as one list shows its rows: made once, in the locale and
// zone of that moment, and asked per row. A list of 10.10 and later asks one list object whose
// message is each row's in turn, a list up to 10.9 reuses one row cell, as a table reuses its
// cell views; so the formatters are made once for the list, not twice per row. Use it from one
// thread at a time.
class ListDateColumns {
 public:
  ListDateColumns();
  ~ListDateColumns();
  ListDateColumns(const ListDateColumns&) = delete;
  ListDateColumns& operator=(const ListDateColumns&) = delete;

  // What listDateColumn(message) answers.
  ListDateColumn operator()(id message);

 private:
  rt::Ref<MessageListObjectProxy> proxy_;  // from 10.10 on
  rt::Ref<RichTableCellView> cell_;        // up to 10.9
};

}  // namespace host
