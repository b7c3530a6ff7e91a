// Class initialization and object lifetime.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Objc.h"

namespace {

// The lists `initialized` and `deallocated` hold the evidence: the class-side initialize and
// Tracked's dealloc append a name to them. Each test clears its list first and later compares the
// whole of it, so both the order and the number of calls count. The first test builds its classes
// at run time, while the lifetime tests share Tracked.
std::vector<std::string> initialized;

void recordInitialize(Class self, SEL) {
  initialized.push_back(rt::className(self));
}
NSInteger answer(id, SEL) {
  return 42;
}

}  // namespace

TEST(Lifecycle, InitializeRunsOnceBaseFirstAndAnHeirWithoutItsOwnRunsTheBases) {
  initialized.clear();
  Class base = rt::ClassBuilder<NSObject>("InitBase", NSObject::classObject()).cls();
  Class withOwn = rt::ClassBuilder<NSObject>("InitWithOwn", base).cls();
  Class without = rt::ClassBuilder<NSObject>("InitWithout", base).cls();
  // initialize is sent to the class, so it goes on the metaclass, and `self` in recordInitialize
  // is the class being initialized.
  rt::addMethod(rt::metaclassOf(base), sel::initialize.sel(),
                rt::implementation<&recordInitialize>());
  rt::addMethod(rt::metaclassOf(withOwn), sel::initialize.sel(),
                rt::implementation<&recordInitialize>());
  rt::addMethod(base, "answer"_sel, rt::implementation<&answer>());
  EXPECT_TRUE(initialized.empty()) << "nothing runs before the first message";

  // The first message to an instance initializes its class, after the base.
  auto object = rt::adopt(rt::createInstance(withOwn));
  EXPECT_EQ(rt::msg<NSInteger>(object, "answer"_sel), 42);
  EXPECT_EQ(initialized, (std::vector<std::string>{"InitBase", "InitWithOwn"}));

  // The heir without its own runs the base's, with itself as receiver.
  sel::class_(without);
  // The repeated message must add nothing: a class is initialized once.
  sel::class_(without);
  rt::msg<NSInteger>(object, "answer"_sel);
  EXPECT_EQ(initialized, (std::vector<std::string>{"InitBase", "InitWithOwn", "InitWithout"}));
}

namespace {

std::vector<std::string> deallocated;

struct Tracked : NSObject {
  DEFERRO_OBJECT(Tracked, NSObject);
  std::string label;
  rt::Ref<NSObject> held;
  void dealloc() {
    deallocated.push_back(label);
    // The label is recorded before this send, after which the fields can't be relied on. `held` is
    // released when the fields are destroyed, so "outer" comes before "inner".
    sel::dealloc.super(this, Tracked::classObject());
  }
};

rt::Ref<Tracked> makeTracked(const char* label) {
  // adopt takes over the reference that alloc gives without retaining again, which is why one
  // retain below makes the count 2.
  auto object = rt::adopt(rt::cast<Tracked>(sel::init(sel::alloc(Tracked::classObject()))));
  object->label = label;
  return object;
}

}  // namespace

DEFERRO_IMPLEMENT(Tracked, NSObject) {
  c.method<&Tracked::dealloc>(sel::dealloc);
}

TEST(Lifecycle, LastReleaseSendsDeallocAndTheOverrideRuns) {
  deallocated.clear();
  {
    auto outer = makeTracked("outer");
    outer->held = makeTracked("inner");
    sel::retain(outer);
    EXPECT_EQ(sel::retainCount(outer), 2u);
    // The count is back to 1, held by `outer`, so dealloc waits for the end of the block.
    sel::release(outer);
    EXPECT_TRUE(deallocated.empty());
  }
  // The inner object goes with the outer one's fields.
  EXPECT_EQ(deallocated, (std::vector<std::string>{"outer", "inner"}));
}

TEST(Lifecycle, AutoreleasedObjectsLiveUntilTheirPoolDrains) {
  deallocated.clear();
  {
    rt::AutoreleasePool pool;
    // leak gives up the handle's reference, leaving its release to the pool. Without it the handle
    // would release the object as well.
    sel::autorelease(makeTracked("pooled").leak());
    {
      rt::AutoreleasePool inner;
      sel::autorelease(makeTracked("inner pooled").leak());
    }
    EXPECT_EQ(deallocated, (std::vector<std::string>{"inner pooled"}));
  }
  EXPECT_EQ(deallocated, (std::vector<std::string>{"inner pooled", "pooled"}));
}
