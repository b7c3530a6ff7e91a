#include "platform/foundation/NSDateComponents.h"

rt::Ref<NSDateComponents> NSDateComponents::make() { return make(Fields()); }

rt::Ref<NSDateComponents> NSDateComponents::make(const Fields& fields) {
  auto components =
      rt::adopt(static_cast<NSDateComponents*>(rt::createInstance(classObject())));
  components->fields_ = fields;
  return components;
}

id NSDateComponents::copy() const { return make(fields_).leak(); }

DEFERRO_IMPLEMENT(NSDateComponents, NSObject) {
  c.method<&NSDateComponents::year>("year")
      .method<&NSDateComponents::month>("month")
      .method<&NSDateComponents::day>("day")
      .method<&NSDateComponents::hour>("hour")
      .method<&NSDateComponents::minute>("minute")
      .method<&NSDateComponents::second>("second")
      .method<&NSDateComponents::weekday>("weekday")
      .method<&NSDateComponents::setYear>("setYear:")
      .method<&NSDateComponents::setMonth>("setMonth:")
      .method<&NSDateComponents::setDay>("setDay:")
      .method<&NSDateComponents::setHour>("setHour:")
      .method<&NSDateComponents::setMinute>("setMinute:")
      .method<&NSDateComponents::setSecond>("setSecond:")
      .method<&NSDateComponents::setWeekday>("setWeekday:")
      .method<&NSDateComponents::copy>("copy");
}
