/*
 * Formats a message's date for the viewer's header and passes it through whichever header class
 * the running release has. viewerDateText builds the attributed text with one formatter shared by
 * the process, behind a lock. viewerHeaderDate then goes through the header view, the header
 * controller or neither, and reads the answer back from the object it used.
 */
#include "host/viewer/MessageViewer.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "host/classes/MailSelectors.h"
#include "host/viewer/HeaderViewController.h"
#include "host/viewer/MessageHeaderView.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSFont.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSTextFieldCell.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/TimeZoneRules.h"

namespace host {
namespace {

// Every header shown formats one date; the formatter is made again only when the locale or the
// zone it was made in is no longer the current one.
class ViewerDateFormat {
 public:
  rt::Ref<NSString> format(NSDate* date) {
    std::string locale = ProcessSettings::currentLocaleIdentifier();
    // Zones are compared by pointer, not by their rules. Holding the shared pointer in zone_ keeps
    // the old zone alive, so a new one cannot turn up at the same address and pass for it.
    std::shared_ptr<const TimeZoneRules> zone = ProcessSettings::defaultTimeZone();
    // Held through the formatting as well as the check, so no other thread can replace the
    // formatter while it is in use.
    std::lock_guard lock(mutex_);
    if (!formatter_ || locale != locale_ || zone != zone_) {
      formatter_ = NSDateFormatter::make();
      // The template only says which parts to show; the locale decides their order and
      // punctuation, such as the day before the month's name in British English and after it in
      // American English.
      auto pattern = NSString::make(
          NSDateFormatter::patternFromTemplate(viewerDateTemplate, NSLocale::make(locale).get()));
      sel::setDateFormat(formatter_, pattern.get());
      locale_ = std::move(locale);
      zone_ = std::move(zone);
    }
    return rt::Ref<NSString>(sel::stringFromDate(formatter_, date));
  }

 private:
  std::mutex mutex_;
  rt::Ref<NSDateFormatter> formatter_;
  std::string locale_;
  std::shared_ptr<const TimeZoneRules> zone_;
};

ViewerDateFormat& viewerDateFormat() {
  static auto* const shared = new ViewerDateFormat;  // never destroyed: viewers show until exit
  return *shared;
}

}  // namespace

rt::Ref<NSAttributedString> viewerDateText(id message) {
  auto sent =
      NSDate::make(sel::dateSentAsTimeIntervalSince1970(message) - Clock::referenceDateFrom1970);
  auto attributes = NSDictionary::make(
      {{NSFontAttributeName, NSFont::systemFont(viewerDateFontSize).get()},
       {NSForegroundColorAttributeName, sel::textColor(NSColor::classObject())}});
  return NSAttributedString::make(viewerDateFormat().format(sent), attributes);
}

rt::Ref<NSAttributedString> viewerHeaderDate(id message) {
  auto text = viewerDateText(message);
  if (Class viewClass = MessageHeaderView::classObject()) {
    auto view = rt::make<MessageHeaderView>(viewClass, sel::initWithFrame, messageHeaderFrame);
    // Set and read back through selectors, so that a bundle's replacement for either method has
    // its effect on the answer.
    sel::setDateAttributedString(view, text);
    return rt::Ref<NSAttributedString>(sel::dateAttributedString(view));
  }
  if (Class controllerClass = HeaderViewController::classObject()) {
    auto controller = rt::make<HeaderViewController>(controllerClass);
    // The controller is given the message and not the text: it makes its own with viewerDateText,
    // and the one made above goes unused on this path.
    sel::setRepresentedObject(controller, message);
    return rt::Ref<NSAttributedString>(
        sel::attributedStringValue(sel::dateReceivedField(controller)));
  }
  return text;
}

}  // namespace host
