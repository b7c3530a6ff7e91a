// The root class: life cycle, identity and introspection that every object answers.
#include "platform/runtime/NSObject.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/runtime/ClassBuilder.h"

namespace {

constexpr int maxDeallocHooks = 8;
// A slot, once filled, keeps its hook. The atomics let a dealloc on another thread read the table
// without a lock.
std::atomic<rt::DeallocHook> deallocHooks[maxDeallocHooks];
std::atomic<int> deallocHookCount{0};

}  // namespace

namespace rt {

void addDeallocHook(DeallocHook hook) {
  // Reserves the slot before filling it, so two threads adding at once get different slots. A
  // dealloc in between can see the raised count with the slot still null, and skips it. The count
  // is not taken back on failure: the ninth call gets slot 8, reports a fault and leaves the count
  // at 9.
  int slot = deallocHookCount.fetch_add(1, std::memory_order_acq_rel);
  if (slot >= maxDeallocHooks) {
    reportFault("too many dealloc hooks");
    return;
  }
  deallocHooks[slot].store(hook, std::memory_order_release);
}

}  // namespace rt

namespace root {

id init(id self, SEL) {
  return self;
}
id self_(id self, SEL) {
  return self;
}

id retain(id self, SEL) {
  self->retainCount.fetch_add(1, std::memory_order_relaxed);
  return self;
}

void release(id self, SEL) {
  if (self->retainCount.fetch_sub(1, std::memory_order_acq_rel) == 1) sel::dealloc(self);
}

id autorelease(id self, SEL) {
  return rt::autoreleaseObject(self);
}
NSUInteger retainCount(id self, SEL) {
  return self->retainCount.load(std::memory_order_relaxed);
}
void dealloc(id self, SEL) {
  int hooks = std::min(deallocHookCount.load(std::memory_order_acquire), maxDeallocHooks);
  for (int i = 0; i < hooks; ++i)
    if (rt::DeallocHook hook = deallocHooks[i].load(std::memory_order_acquire)) hook(self);
  delete self;
}
Class instanceClass(id self, SEL) {
  return self->isa;
}
Class instanceSuperclass(id self, SEL) {
  return rt::superclassOf(self->isa);
}
BOOL isKindOfClass(id self, SEL, Class cls) {
  return rt::isKindOf(self->isa, cls);
}
BOOL isMemberOfClass(id self, SEL, Class cls) {
  return self->isa == cls;
}
BOOL respondsToSelector(id self, SEL, SEL sel) {
  return rt::respondsTo(self->isa, sel);
}
BOOL isEqual(id self, SEL, id other) {
  return self == other;
}
NSUInteger hash(id self, SEL) {
  return reinterpret_cast<NSUInteger>(self);
}

id alloc(Class self, SEL) {
  return rt::createInstance(self);
}
id new_(Class self, SEL) {
  return sel::init(sel::alloc(self));
}
id classRetain(Class self, SEL) {
  return self;
}
void classRelease(Class, SEL) {}
Class classClass(Class self, SEL) {
  return self;
}
id classSelf(Class self, SEL) {
  return self;
}
Class classSuperclass(Class self, SEL) {
  return rt::superclassOf(self);
}
void classInitialize(Class, SEL) {}
BOOL classRespondsToSelector(Class self, SEL, SEL sel) {
  return rt::respondsTo(self->isa, sel);
}
BOOL instancesRespondToSelector(Class self, SEL, SEL sel) {
  return rt::respondsTo(self, sel);
}
BOOL isSubclassOfClass(Class self, SEL, Class cls) {
  return rt::isKindOf(self, cls);
}
BOOL classIsKindOfClass(Class self, SEL, Class cls) {
  return rt::isKindOf(self->isa, cls);
}
BOOL classIsEqual(Class self, SEL, id other) {
  return self == other;
}
NSUInteger classHash(Class self, SEL) {
  return reinterpret_cast<NSUInteger>(self);
}

}  // namespace root

Class NSObject::classObject() {
  static const Class cls =
      rt::ClassBuilder<NSObject>::realize("NSObject", nullptr, [](rt::ClassBuilder<NSObject>& c) {
        c.method<&root::init>(sel::init)
            .method<&root::self_>(sel::self)
            .method<&root::retain>(sel::retain)
            .method<&root::release>(sel::release)
            .method<&root::autorelease>(sel::autorelease)
            .method<&root::retainCount>(sel::retainCount)
            .method<&root::dealloc>(sel::dealloc)
            .method<&root::instanceClass>(sel::class_)
            .method<&root::instanceSuperclass>(sel::superclass)
            .method<&root::isKindOfClass>(sel::isKindOfClass)
            .method<&root::isMemberOfClass>(sel::isMemberOfClass)
            .method<&root::respondsToSelector>(sel::respondsToSelector)
            .method<&root::isEqual>(sel::isEqual)
            .method<&root::hash>(sel::hash);
        c.classMethod<&root::alloc>(sel::alloc)
            .classMethod<&root::new_>(sel::new_)
            .classMethod<&root::classRetain>(sel::retain)
            .classMethod<&root::classRelease>(sel::release)
            .classMethod<&root::classRetain>(sel::autorelease)
            .classMethod<&root::classClass>(sel::class_)
            .classMethod<&root::classSelf>(sel::self)
            .classMethod<&root::classSuperclass>(sel::superclass)
            .classMethod<&root::classInitialize>(sel::initialize)
            .classMethod<&root::classRespondsToSelector>(sel::respondsToSelector)
            .classMethod<&root::instancesRespondToSelector>(sel::instancesRespondToSelector)
            .classMethod<&root::isSubclassOfClass>(sel::isSubclassOfClass)
            .classMethod<&root::classIsKindOfClass>(sel::isKindOfClass)
            .classMethod<&root::classIsEqual>(sel::isEqual)
            .classMethod<&root::classHash>(sel::hash);
      });
  return cls;
}

static const rt::StaticClassRegistration rootRegistration("NSObject", &NSObject::classObject);

namespace rt {

id retainObject(id object) {
  return sel::retain(object);
}
void releaseObject(id object) {
  sel::release(object);
}

namespace {

// The objects waiting for a drain, innermost pool last. Draining the base pool at thread end
// releases what was autoreleased outside any pool.
struct PendingReleases {
  std::vector<id> objects;
  void drainTo(std::size_t mark) {
    // The object is popped before its release, because a dealloc may autorelease more objects and
    // grow the vector. The size is read again on each turn, so those late arrivals are released in
    // the same drain.
    while (objects.size() > mark) {
      id object = objects.back();
      objects.pop_back();
      releaseObject(object);
    }
  }
  ~PendingReleases() { drainTo(0); }
};

PendingReleases& pending() {
  thread_local PendingReleases releases;
  return releases;
}

}  // namespace

id autoreleaseObject(id object) {
  if (object) pending().objects.push_back(object);
  return object;
}

AutoreleasePool::AutoreleasePool() : mark_(pending().objects.size()) {}
AutoreleasePool::~AutoreleasePool() {
  pending().drainTo(mark_);
}

}  // namespace rt
