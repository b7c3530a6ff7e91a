// The runtime's reflective interface: classes by name, method tables, adding and exchanging
// methods, re-basing, stored fields, and the report of faults (unknown selectors, signature
// mismatches) that sends never turn into undefined behaviour.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/ClassRecord.h"

namespace rt {

// Classes by name. A class defined statically is realized on its first lookup.
Class lookUpClass(std::string_view name);
std::vector<Class> allClasses();

// Makes and registers a class. `base` may be null only for a root class. Refuses (null, with a
// fault) when the name is taken or `layout` does not include the base's layout.
Class registerClass(std::string_view name, Class base, const Layout* layout);

const char* className(Class cls);
Class superclassOf(Class cls);
Class metaclassOf(Class cls);
Class classOf(id object);  // the object's class; for a class, its class side
bool isMetaClass(Class cls);
bool isKindOf(Class cls, Class ofClass);  // cls is ofClass or derives from it

// Method tables. "Own" means defined by the class itself, not inherited.
std::vector<Method*> ownMethods(Class cls);
Method* ownMethod(Class cls, SEL sel);
Method* instanceMethod(Class cls, SEL sel);  // through inheritance
Method* classMethod(Class cls, SEL sel);     // through inheritance on the class side
bool respondsTo(Class cls, SEL sel);         // instances of cls answer sel

const Imp* implementationOf(Method* method);
const char* typeEncodingOf(Method* method);

// Adds `imp` under `sel` unless the class itself already defines `sel`; then it returns false and
// changes nothing. An inherited method gets the new one as an override in `cls`.
bool addMethod(Class cls, SEL sel, const Imp* imp);

// Exchanges the two methods' implementations; every class that reaches either method sees the
// change at once, and every cache is flushed, since cache entries hold copies of implementations.
// Refuses (false, with a fault) when an implementation would then run on objects of a layout it was
// not written for.
bool exchangeImplementations(Method* a, Method* b);

// Makes `base` the superclass of `cls`, on both sides. Refuses (false, with a fault) when the
// base's layout is not part of the class's layout.
bool setSuperclass(Class cls, Class base);

// Stored fields, found through inheritance.
void addField(Class cls, Field field);
const Field* fieldNamed(Class cls, std::string_view name);

// Counts the changes that can alter what a class reaches (a method added or exchanged, a base
// changed, a field added), for caches kept outside the runtime: what was worked out from the
// tables holds for as long as the count is the one read before working it out.
std::size_t tableChangeCount();

// The file of the shared object (or program) whose code defined the class: how a bundle is
// found for a class. Empty when unknown.
std::string imagePathOf(Class cls);

// Makes an object of `cls` with one reference; the caller owns it.
id createInstance(Class cls);

// Side tables keyed by object (key-value observers, for one) forget an object through hooks
// that the root's dealloc runs just before the memory goes. Added at load, never removed.
using DeallocHook = void (*)(id object);
void addDeallocHook(DeallocHook hook);

// Faults: a line each, to the installed handler (by default standard error).
using FaultHandler = std::function<void(const std::string& line)>;
FaultHandler setFaultHandler(FaultHandler handler);
void reportFault(const std::string& line);

// For benchmarks and tests: how many sends took the slow path, how many classes were asked for
// by name.
std::size_t slowLookupCount();
std::size_t classLookupCount();

namespace detail {
using Fn = void (*)();

// The hot path of every send: the receiver's class, its cache table, the key's first slot. When
// that slot holds another key, lookUp probes on out of line.
[[gnu::always_inline]] inline const CacheEntry& firstSlot(id self, const SendKey* key) {
  return sendcache::slotAt(self->isa->cache.load(std::memory_order_acquire), key->probeOffset);
}

// The rest of the cache, then the method tables (filling the cache). Null after a fault: an
// unknown selector, or an implementation of another signature.
Fn lookUp(id self, const SendKey* key);
Fn lookUpSuper(id self, Class owner, const SendKey* key);
// The checked implementation record, for callers that look at more than the function (a hook's
// call of the original).
const Imp* lookUpImp(id self, const SendKey* key);
}  // namespace detail

}  // namespace rt
