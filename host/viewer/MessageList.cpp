/*
 * Works out a message's date as list text, and gets the same text by asking the list classes that
 * the running release has. listDateText does the formatting; listDateColumn and ListDateColumns
 * reach a list object or a row cell through selectors and read back what it answers. The first
 * builds a fresh object for one message, the second keeps one and hands it message after message.
 * The list object is tried first, then the cell, and with neither class the column is empty.
 */
#include "host/viewer/MessageList.h"

#include "host/classes/MailSelectors.h"
#include "host/viewer/MessageListObjectProxy.h"
#include "host/viewer/RichTableCellView.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSTextField.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDate.h"

namespace host {
namespace {

rt::Ref<NSDateFormatter> styledFormatter(NSDateFormatterStyle dateStyle,
                                         NSDateFormatterStyle timeStyle) {
  auto formatter = rt::make<NSDateFormatter>();
  sel::setDateStyle(formatter, dateStyle);
  sel::setTimeStyle(formatter, timeStyle);
  return formatter;
}

}  // namespace

rt::Ref<NSDateFormatter> makeOtherDaysDateFormatter() {
  return styledFormatter(NSDateFormatterShortStyle, NSDateFormatterShortStyle);
}

rt::Ref<NSDateFormatter> makeTodayDateFormatter() {
  return styledFormatter(NSDateFormatterNoStyle, NSDateFormatterShortStyle);
}

NSString* listDateText(id message, NSDateFormatter* today, NSDateFormatter* otherDays) {
  // The message counts seconds from 1970, NSDate from the start of 2001, so the distance between
  // the two is taken off: a message sent one minute into 2001 (UTC) becomes 60.
  auto sent =
      NSDate::make(sel::dateSentAsTimeIntervalSince1970(message) - Clock::referenceDateFrom1970);
  NSCalendar* calendar = sel::currentCalendar(NSCalendar::classObject());
  return sel::stringFromDate(sel::isDateInToday(calendar, sent) ? today : otherDays, sent);
}

ListDateColumn listDateColumn(id message) {
  if (Class proxyClass = MessageListObjectProxy::classObject()) {
    auto proxy = rt::make<MessageListObjectProxy>(proxyClass, sel::initWithMessage, message);
    return {rt::Ref<NSString>(sel::dateString(proxy)), nullptr};
  }
  if (Class cellClass = RichTableCellView::classObject()) {
    auto cell = rt::make<RichTableCellView>(cellClass, sel::initWithFrame, richTableCellFrame);
    sel::setObjectValue(cell, message);
    NSTextField* field = cell->dateTextField;
    // Both values are taken into references of their own before the cell goes out of scope with
    // its field.
    return {rt::Ref<NSString>(rt::cast<NSString>(sel::stringValue(field))),
            rt::Ref<NSColor>(sel::textColor(field))};
  }
  return {};
}

ListDateColumns::ListDateColumns() {
  // At most one of the two members is set, and operator() goes by which one it is. The list object
  // starts without a message because each call gives it one.
  if (Class proxyClass = MessageListObjectProxy::classObject())
    proxy_ = rt::make<MessageListObjectProxy>(proxyClass, sel::initWithMessage, nil);
  else if (Class cellClass = RichTableCellView::classObject())
    cell_ = rt::make<RichTableCellView>(cellClass, sel::initWithFrame, richTableCellFrame);
}

// Defined here because the header only declares the two list classes, while releasing the
// references is compiled where the classes are complete.
ListDateColumns::~ListDateColumns() = default;

ListDateColumn ListDateColumns::operator()(id message) {
  // What a row's text is worked out from (dates, calendar components, the strings it is built
  // of) goes with the row, rather than piling up in the caller's pool over a long list.
  rt::AutoreleasePool pool;
  if (MessageListObjectProxy* proxy = proxy_) {
    proxy->message = message;
    // The reference keeps the text alive when the pool above drains on return.
    ListDateColumn column{rt::Ref<NSString>(sel::dateString(proxy)), nullptr};
    // Cleared so that the shared list object does not keep a row's message alive between calls.
    proxy->message = nullptr;
    return column;
  }
  if (RichTableCellView* cell = cell_) {
    sel::setObjectValue(cell, message);
    NSTextField* field = cell->dateTextField;
    ListDateColumn column{rt::Ref<NSString>(rt::cast<NSString>(sel::stringValue(field))),
                          rt::Ref<NSColor>(sel::textColor(field))};
    return column;
  }
  return {};
}

}  // namespace host
