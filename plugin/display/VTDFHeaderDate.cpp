#include "plugin/display/VTDFHeaderDate.h"

#include <mutex>

#include "platform/appkit/NSAttributedString.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSMutableAttributedString.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/runtime/NSObject.h"
#include "plugin/display/VTDFClockString.h"
#include "plugin/display/VTDFScheduleColor.h"
#include "plugin/scheduling/VTDFSchedule.h"

namespace {

// Making a formatter and a pattern costs far more than reading one date, and every header shown
// reads one; so one formatter serves for as long as the current locale and the default time
// zone stay what they were when it was made, which is all that it depends on.
class HeaderDateReader {
 public:
  NSDate* read(id text) {
    id locale = sel::currentLocale(NSLocale::classObject());
    NSTimeZone* zone = sel::defaultTimeZone(NSTimeZone::classObject());
    std::lock_guard lock(mutex_);
    if (!formatter_ || !sel::isEqual(locale, locale_) || !sel::isEqualToTimeZone(zone, zone_)) {
      formatter_ = rt::make<NSDateFormatter>();
      sel::setDateFormat(formatter_, sel::dateFormatFromTemplate_options_locale(
                                         NSDateFormatter::classObject(),
                                         NSString::make(VTDFHeaderDateTemplate).get(), 0, locale));
      locale_ = locale;
      zone_ = zone;
    }
    return sel::dateFromString(formatter_, text);
  }

 private:
  std::mutex mutex_;
  rt::Ref<NSDateFormatter> formatter_;
  rt::Ref<NSObject> locale_;
  rt::Ref<NSTimeZone> zone_;
};

HeaderDateReader& reader() {
  static auto* const shared = new HeaderDateReader;  // never destroyed: headers show until exit
  return *shared;
}

NSDictionary* scheduleAttributes() {
  static NSDictionary* const attributes =
      NSDictionary::make({{NSForegroundColorAttributeName, VTDFScheduleColor()}}).leak();
  return attributes;
}

}  // namespace

rt::Ref<NSAttributedString> VTDFDecoratedHeaderDate(NSAttributedString* hostText) {
  if (!hostText) return nullptr;
  NSDate* date = reader().read(sel::string(hostText));
  if (!VTDFIsStillToCome(date)) return nullptr;
  auto decorated = rt::make<NSMutableAttributedString>(sel::initWithAttributedString, hostText);
  auto label = rt::make<NSAttributedString>(sel::initWithString, clockStringForDate(date).get());
  sel::insertAttributedString_atIndex(decorated, label, 0);
  sel::setAttributes_range(decorated, scheduleAttributes(), NSMakeRange(0, sel::length(decorated)));
  return decorated;
}
