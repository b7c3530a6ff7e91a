#include "plugin/display/VTDFHeaderDate.h"

#include <mutex>
#include <string>

#include "platform/appkit/NSAttributedString.h"
#include "platform/appkit/NSColor.h"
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

NSDictionary* scheduleAttributes() {
  static NSDictionary* const attributes =
      NSDictionary::make({{NSForegroundColorAttributeName, VTDFScheduleColor()}}).leak();
  return attributes;
}

// Making a formatter and a pattern costs far more than reading one date, and every header shown
// reads one; so one formatter serves for as long as the current locale and the default time
// zone stay what they were when it was made, which is all that it depends on.
//
// The last text read is remembered with its date and its decorated form, since a viewer shows
// one message again and again (a window coming to the front, a redisplay). Only whether the date
// is still to come is asked afresh each time: the decorated form is made of the host's characters
// and the label of the date, whose hour and minute depend on nothing but the locale and the zone,
// and the host's own attributes are all replaced by the schedule colour.
class HeaderDateLabels {
 public:
  rt::Ref<NSAttributedString> decorated(NSAttributedString* hostText) {
    id locale = NSLocale::currentLocale();
    NSTimeZone* zone = NSTimeZone::defaultTimeZone();
    // The characters as they stand, rather than a string object made of them for each header.
    const std::u16string_view text = hostText->text();
    std::lock_guard lock(mutex_);
    if (locale != locale_.get() || zone != zone_.get()) settle(locale, zone);
    if (!remembered_ || text != lastText_) {
      lastText_ = text;
      remembered_ = true;
      lastDecorated_ = nullptr;
      lastDate_ = sel::dateFromString(formatter_, NSString::make(lastText_).get());
    }
    if (!VTDFIsStillToCome(lastDate_)) return nullptr;
    if (!lastDecorated_) {
      rt::Ref<NSString> label = clockStringForDate(lastDate_);
      std::u16string characters(label ? label->utf16() : u"");
      characters += lastText_;
      lastDecorated_ = NSAttributedString::make(std::move(characters), scheduleAttributes());
    }
    return lastDecorated_;
  }

 private:
  // Equal settings keep the formatter (the platform hands out new objects for the same locale
  // when the settings are set again); any change forgets the last text, whose label was made
  // with the calendar of the objects before.
  void settle(id locale, NSTimeZone* zone) {
    if (!formatter_ || !sel::isEqual(locale, locale_) || !sel::isEqualToTimeZone(zone, zone_)) {
      formatter_ = rt::make<NSDateFormatter>();
      sel::setDateFormat(formatter_, sel::dateFormatFromTemplate_options_locale(
                                         NSDateFormatter::classObject(),
                                         NSString::make(VTDFHeaderDateTemplate).get(), 0, locale));
    }
    locale_ = locale;
    zone_ = zone;
    remembered_ = false;
    lastText_.clear();
    lastDate_ = nullptr;
    lastDecorated_ = nullptr;
  }

  std::mutex mutex_;
  rt::Ref<NSDateFormatter> formatter_;
  rt::Ref<NSObject> locale_;
  rt::Ref<NSTimeZone> zone_;
  bool remembered_ = false;
  std::u16string lastText_;
  rt::Ref<NSDate> lastDate_;
  rt::Ref<NSAttributedString> lastDecorated_;
};

HeaderDateLabels& labels() {
  static auto* const shared = new HeaderDateLabels;  // never destroyed: headers show until exit
  return *shared;
}

}  // namespace

rt::Ref<NSAttributedString> VTDFDecoratedHeaderDate(NSAttributedString* hostText) {
  if (!rt::cast<NSAttributedString>(hostText)) return nullptr;
  return labels().decorated(hostText);
}
