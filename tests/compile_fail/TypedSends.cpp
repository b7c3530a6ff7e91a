// Each case below must not compile; without a case selected the file must compile, which shows
// that each failure comes from the one line that the case adds.
#include "platform/runtime/Objc.h"

namespace {

struct Counter : NSObject {
  DEFERRO_OBJECT(Counter, NSObject);
  NSInteger value = 0;
  void add(NSInteger n) { value += n; }
  NSInteger current() const { return value; }
};

// A class unrelated to Counter.
struct Other : NSObject {
  DEFERRO_OBJECT(Other, NSObject);
};

}  // namespace

namespace sel {
inline constexpr rt::Selector<"add:", void(NSInteger)> add;
inline constexpr rt::Selector<"current", NSInteger()> current;
inline constexpr rt::Selector<"setCounter:", void(Counter*)> setCounter;
}  // namespace sel

DEFERRO_IMPLEMENT(Counter, NSObject) {
  c.method<&Counter::add>(sel::add);
#if defined(CASE_REGISTER_MISMATCH)
  // The function answers a number where the declaration answers nothing.
  c.method<&Counter::current>(sel::add);
#endif
}

void sends(id counter, NSObject* plain, Other* other) {
  sel::add(counter, 1);             // an integer literal converts to the declared NSInteger
  sel::setCounter(counter, plain);  // a plain object passes, as on the platform
  sel::setCounter(counter, nullptr);
#if defined(CASE_TOO_FEW_ARGUMENTS)
  sel::add(counter);
#elif defined(CASE_TOO_MANY_ARGUMENTS)
  sel::add(counter, 1, 2);
#elif defined(CASE_UNCONVERTIBLE_ARGUMENT)
  sel::add(counter, "one");
#elif defined(CASE_OBJECT_OF_ANOTHER_CLASS)
  sel::setCounter(counter, other);
#elif defined(CASE_RESULT_OF_ANOTHER_TYPE)
  Counter* result = sel::current(counter);
#elif defined(CASE_IMPLICIT_DOWNCAST)
  rt::Ref<NSObject> object;
  rt::Ref<Counter> downcast = object;
#endif
}
