/*
 * Makes and copies mutable sets of date fields. Both make overloads and copy go through the one
 * that takes Fields, and the table at the end binds the getters and setters to their selectors.
 */
#include "platform/foundation/NSDateComponents.h"

#include "platform/foundation/FoundationSelectors.h"

rt::Ref<NSDateComponents> NSDateComponents::make() {
  return make(Fields());
}

rt::Ref<NSDateComponents> NSDateComponents::make(const Fields& fields) {
  auto components = rt::adopt(static_cast<NSDateComponents*>(rt::createInstance(classObject())));
  components->fields_ = fields;
  return components;
}

// The setters can change this object, so a copy has to be a new instance, unlike for NSDate. leak
// gives up the reference without releasing it, so the caller owns the result. A subclass instance
// also copies to a plain NSDateComponents.
id NSDateComponents::copy() const {
  return make(fields_).leak();
}

DEFERRO_IMPLEMENT(NSDateComponents, NSObject) {
  c.method<&NSDateComponents::year>(sel::year)
      .method<&NSDateComponents::month>(sel::month)
      .method<&NSDateComponents::day>(sel::day)
      .method<&NSDateComponents::hour>(sel::hour)
      .method<&NSDateComponents::minute>(sel::minute)
      .method<&NSDateComponents::second>(sel::second)
      .method<&NSDateComponents::weekday>(sel::weekday)
      .method<&NSDateComponents::setYear>(sel::setYear)
      .method<&NSDateComponents::setMonth>(sel::setMonth)
      .method<&NSDateComponents::setDay>(sel::setDay)
      .method<&NSDateComponents::setHour>(sel::setHour)
      .method<&NSDateComponents::setMinute>(sel::setMinute)
      .method<&NSDateComponents::setSecond>(sel::setSecond)
      .method<&NSDateComponents::setWeekday>(sel::setWeekday)
      .method<&NSDateComponents::copy>(sel::copy);
}
