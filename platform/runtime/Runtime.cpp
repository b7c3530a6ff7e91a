#include "platform/runtime/Runtime.h"

#include <dlfcn.h>

#include <array>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <sstream>
#include <unordered_map>

#include "platform/runtime/Layout.h"
#include "platform/runtime/StaticClass.h"

namespace rt {
namespace {

struct Registry {
  // Guards class registration, method tables and cache fills. Cached sends never take it.
  std::shared_mutex tables;
  std::unordered_map<std::string, Class> classes;
  std::vector<Class> order;
  std::vector<const CacheEntry*> retiredCaches;
  std::atomic<std::size_t> slowLookups{0};
  std::atomic<std::size_t> classLookups{0};
  std::atomic<std::size_t> tableChanges{0};

  // Guards the moves of initState and the initializingThread that goes with them. It is separate
  // from the table lock because an initialize method may itself register classes or add methods.
  std::mutex initMutex;
  std::condition_variable initDone;

  std::mutex faultMutex;
  FaultHandler faultHandler;
};

// Never destroyed: objects may still be released while other libraries' statics go away.
Registry& registry() {
  static auto* r = new Registry;
  return *r;
}

// The table of every class that has not cached anything yet.
const CacheEntry emptyTable[sendcache::capacity];

// Fills and flushes are serialized by cacheMutex; the caller holds the table lock, shared for a
// fill and exclusive for a flush, so no method changes while an entry is made from it.
std::mutex cacheMutex;
std::unordered_map<const CacheEntry*, std::size_t> cacheUse;  // keys held per live table

// The key's slot in the table, or the free slot where it would go; null when the table is full.
const CacheEntry* probe(const CacheEntry* table, const SendKey* key) {
  // probeOffset counts bytes, so dividing by the entry size gives the starting index. The search
  // then goes one entry at a time and wraps: from the last index it continues at 0. Stopping at
  // the first free entry is correct because keys are not removed one by one from a table.
  std::size_t first = key->probeOffset / sizeof(CacheEntry);
  for (std::size_t n = 0; n < sendcache::capacity; ++n) {
    const CacheEntry& entry = table[(first + n) % sendcache::capacity];
    const SendKey* found = entry.key.load(std::memory_order_acquire);
    if (found == key || !found) return &entry;
  }
  return nullptr;
}

void fillCache(Class cls, const SendKey* key, const Imp* imp) {
  std::lock_guard lock(cacheMutex);
  const CacheEntry* table = cls->cache.load(std::memory_order_relaxed);
  // The empty table is shared by all classes without entries, so the first fill gives this class a
  // table of its own.
  if (table == emptyTable) {
    table = new CacheEntry[sendcache::capacity];
    cls->cache.store(table, std::memory_order_release);
  }
  std::size_t& used = cacheUse[table];
  auto* slot = const_cast<CacheEntry*>(probe(table, key));
  // A key already in the slot means another thread cached it first. At the limit the key stays
  // out, and its sends keep taking the slow path until a flush gives the class a new table.
  if (!slot || slot->key.load(std::memory_order_relaxed) || used >= sendcache::limit) return;
  slot->fn = imp->fn;
  slot->imp = imp;
  // The key is stored last, with release order: a reader that sees it with acquire order also sees
  // the fn and imp written above.
  slot->key.store(key, std::memory_order_release);
  ++used;
}

// Called with the table lock held exclusively, after `changed` got a method, lost one to an
// exchange or got a new base: what it and the classes derived from it cached may be stale.
void flushCaches(Class changed) {
  auto& r = registry();
  r.tableChanges.fetch_add(1, std::memory_order_acq_rel);
  std::lock_guard lock(cacheMutex);
  for (Class cls : r.order) {
    Class side = changed->isMeta ? cls->meta : cls;
    if (!isKindOf(side, changed)) continue;
    const CacheEntry* old = side->cache.exchange(emptyTable, std::memory_order_acq_rel);
    if (old != emptyTable) {
      cacheUse.erase(old);
      r.retiredCaches.push_back(old);
    }
  }
}

Method* findOwn(Class cls, SEL sel) {
  for (Method* m : cls->methods)
    if (m->name == sel) return m;
  return nullptr;
}

Method* findThroughInheritance(Class cls, SEL sel) {
  // The nearest class wins, which is what makes an override hide its base's method. The caller
  // holds the table lock, since the method vectors can grow.
  for (Class c = cls; c; c = c->superclass.load(std::memory_order_acquire))
    if (Method* m = findOwn(c, sel)) return m;
  return nullptr;
}

std::string describeSend(id self, SEL sel) {
  Class cls = self->isa;
  std::ostringstream line;
  if (cls->isMeta)
    line << "+[" << cls->instanceSide->name << ' ' << selGetName(sel) << ']';
  else
    line << "-[" << cls->name << ' ' << selGetName(sel) << ']';
  return line.str();
}

void initializeClass(Class cls);

const Imp* resolve(id self, const Imp* imp, SEL sel, const Signature* expected) {
  if (!imp) {
    reportFault(describeSend(self, sel) + ": unrecognized selector sent to " +
                (self->isa->isMeta ? "class" : "instance"));
    return nullptr;
  }
  if (imp->signature != expected) {
    reportFault(describeSend(self, sel) + ": sent as " + expected->text + " but implemented as " +
                imp->signature->text);
    return nullptr;
  }
  return imp;
}

}  // namespace

bool layoutIncludes(const Layout* outer, const Layout* inner) {
  // The walk starts at the layout itself, so a layout includes itself. A derived layout includes
  // its parents, but not the reverse.
  for (const Layout* l = outer; l; l = l->parent)
    if (l == inner) return true;
  return false;
}

void StaticClassTable::add(const char* name, Class (*realize)()) {
  auto& t = instance();
  std::lock_guard lock(t.mutex);
  // emplace keeps the first function registered for a name; a later one under the same name is
  // ignored.
  t.pending.emplace(name, realize);
}

Class (*StaticClassTable::find(std::string_view name))() {
  auto& t = instance();
  std::lock_guard lock(t.mutex);
  auto it = t.pending.find(std::string(name));
  return it == t.pending.end() ? nullptr : it->second;
}

StaticClassTable& StaticClassTable::instance() {
  // Built on first use, so static initializers in other files can register classes whatever order
  // they run in.
  static auto* t = new StaticClassTable;
  return *t;
}

Class lookUpClass(std::string_view name) {
  auto& r = registry();
  r.classLookups.fetch_add(1, std::memory_order_relaxed);
  {
    std::shared_lock lock(r.tables);
    auto it = r.classes.find(std::string(name));
    if (it != r.classes.end()) return it->second;
  }
  // Runs after the shared lock is gone, because realizing a class leads to registerClass, which
  // takes the same lock exclusively.
  if (auto realize = StaticClassTable::find(name)) return realize();
  return nullptr;
}

std::vector<Class> allClasses() {
  auto& r = registry();
  std::shared_lock lock(r.tables);
  return r.order;
}

Class registerClass(std::string_view name, Class base, const Layout* layout) {
  auto& r = registry();
  // Methods of the base will run on instances of the new class, so its layout must contain the
  // base's.
  if (base && !layoutIncludes(layout, base->layout)) {
    reportFault("cannot define class " + std::string(name) + ": its layout " + layout->name +
                " does not include the layout " + base->layout->name + " of its base " +
                base->name);
    return nullptr;
  }
  std::unique_lock lock(r.tables);
  if (r.classes.count(std::string(name))) {
    reportFault("cannot define class " + std::string(name) + ": the name is taken");
    return nullptr;
  }
  auto* cls = new ClassRecord;
  auto* meta = new ClassRecord;
  cls->name = std::string(name);
  cls->layout = layout;
  cls->meta = meta;
  cls->superclass.store(base);
  cls->cache.store(emptyTable);
  meta->name = cls->name;
  meta->isMeta = true;
  meta->instanceSide = cls;
  // Class objects are class records, whatever their instances are.
  meta->layout = layoutFor<ClassRecord>();
  // The class side of a root has no base: a class method that exists only as an instance
  // method of the root does not count as a class method.
  meta->superclass.store(base ? base->meta : nullptr);
  meta->cache.store(emptyTable);
  // Initialization is tracked on the instance side; the slow lookup maps a metaclass back to it.
  meta->initState.store(ClassRecord::Initialized);
  // Walks to the top of the chain. For NSObject, then A, then B, registering B goes from A to
  // NSObject, so B's metaclass has NSObject's metaclass as its isa. A class without a base gets a
  // metaclass that is its own isa.
  Class root = base;
  while (root && root->superclass.load()) root = root->superclass.load();
  meta->isa = root ? root->meta : meta;
  cls->isa = meta;
  r.classes.emplace(cls->name, cls);
  r.order.push_back(cls);
  return cls;
}

const char* className(Class cls) {
  return cls ? cls->name.c_str() : "nil";
}
Class superclassOf(Class cls) {
  return cls ? cls->superclass.load(std::memory_order_acquire) : nullptr;
}
Class metaclassOf(Class cls) {
  return cls ? cls->meta : nullptr;
}
Class classOf(id object) {
  return object ? object->isa : nullptr;
}
bool isMetaClass(Class cls) {
  return cls && cls->isMeta;
}

bool isKindOf(Class cls, Class ofClass) {
  for (Class c = cls; c; c = c->superclass.load(std::memory_order_acquire))
    if (c == ofClass) return true;
  return false;
}

std::vector<Method*> ownMethods(Class cls) {
  if (!cls) return {};
  std::shared_lock lock(registry().tables);
  // Returns a copy, so the caller can go through the methods after the lock is released.
  return cls->methods;
}

Method* ownMethod(Class cls, SEL sel) {
  if (!cls) return nullptr;
  std::shared_lock lock(registry().tables);
  return findOwn(cls, sel);
}

Method* instanceMethod(Class cls, SEL sel) {
  if (!cls) return nullptr;
  std::shared_lock lock(registry().tables);
  return findThroughInheritance(cls, sel);
}

Method* classMethod(Class cls, SEL sel) {
  return cls ? instanceMethod(cls->meta, sel) : nullptr;
}

bool respondsTo(Class cls, SEL sel) {
  if (!cls) return false;
  // Code that sends only where the receiver answers asks the same few questions for every row it
  // draws; each thread keeps its latest answers, good until a method table changes. Classes are
  // never freed, so a class's address stands for it.
  struct Answer {
    Class cls;
    SEL sel;
    std::size_t changes;
    bool responds;
  };
  thread_local std::array<Answer, 64> answers{};
  const std::size_t changes = tableChangeCount();
  const auto bits =
      reinterpret_cast<std::uintptr_t>(cls) ^ (reinterpret_cast<std::uintptr_t>(sel) >> 3);
  Answer& answer = answers[(bits ^ (bits >> 7)) % answers.size()];
  if (answer.cls == cls && answer.sel == sel && answer.changes == changes) return answer.responds;
  const bool responds = instanceMethod(cls, sel) != nullptr;
  answer = {cls, sel, changes, responds};
  return responds;
}

const Imp* implementationOf(Method* method) {
  return method ? method->imp.load(std::memory_order_acquire) : nullptr;
}

const char* typeEncodingOf(Method* method) {
  return method ? implementationOf(method)->signature->text.c_str() : nullptr;
}

bool addMethod(Class cls, SEL sel, const Imp* imp) {
  if (!cls || !sel || !imp) return false;
  if (!layoutIncludes(cls->layout, imp->layout)) {
    reportFault(std::string("cannot add ") + selGetName(sel) + " to " + cls->name +
                ": the method needs layout " + imp->layout->name + ", the class has " +
                cls->layout->name);
    return false;
  }
  auto& r = registry();
  std::unique_lock lock(r.tables);
  // Refuses a method the class itself already has. An inherited one does not count, so adding over
  // it creates an override.
  if (findOwn(cls, sel)) return false;
  cls->methods.push_back(new Method{sel, imp, cls});
  // Subclasses may have cached the inherited implementation that this method now hides.
  flushCaches(cls);
  return true;
}

bool exchangeImplementations(Method* a, Method* b) {
  if (!a || !b) return false;
  auto& r = registry();
  std::unique_lock lock(r.tables);
  const Imp* impA = a->imp.load(std::memory_order_relaxed);
  const Imp* impB = b->imp.load(std::memory_order_relaxed);
  // The check is crosswise because each implementation will run on the other owner's objects.
  // Signatures are not compared here; a send that no longer matches is reported by resolve.
  if (!layoutIncludes(b->owner->layout, impA->layout) ||
      !layoutIncludes(a->owner->layout, impB->layout)) {
    reportFault(std::string("cannot exchange ") + selGetName(a->name) + " of " + a->owner->name +
                " with " + selGetName(b->name) + " of " + b->owner->name +
                ": their implementations need different object layouts");
    return false;
  }
  // The Method records keep their name and owner and swap what they run: a with X and b with Y
  // become a with Y and b with X. If a record belongs to a base class, its subclasses that inherit
  // it see the change too.
  a->imp.store(impB, std::memory_order_release);
  b->imp.store(impA, std::memory_order_release);
  flushCaches(a->owner);
  flushCaches(b->owner);
  return true;
}

bool setSuperclass(Class cls, Class base) {
  if (!cls || !base) return false;
  if (!layoutIncludes(cls->layout, base->layout)) {
    reportFault("cannot make " + base->name + " the base of " + cls->name + ": layout " +
                cls->layout->name + " does not include " + base->layout->name);
    return false;
  }
  auto& r = registry();
  std::unique_lock lock(r.tables);
  cls->superclass.store(base, std::memory_order_release);
  // Both sides move together, or class methods would still be inherited from the former base.
  cls->meta->superclass.store(base->meta, std::memory_order_release);
  flushCaches(cls);
  flushCaches(cls->meta);
  return true;
}

void addField(Class cls, Field field) {
  std::unique_lock lock(registry().tables);
  cls->fields.push_back(std::move(field));
  registry().tableChanges.fetch_add(1, std::memory_order_acq_rel);
}

std::size_t tableChangeCount() {
  return registry().tableChanges.load(std::memory_order_acquire);
}

const Field* fieldNamed(Class cls, std::string_view name) {
  std::shared_lock lock(registry().tables);
  // The search goes from derived to base, so a field hides one of the same name further up.
  for (Class c = cls; c; c = c->superclass.load(std::memory_order_acquire))
    for (const Field& f : c->fields)
      if (f.name == name) return &f;
  return nullptr;
}

std::string imagePathOf(Class cls) {
  if (!cls) return {};
  if (cls->isMeta) cls = cls->instanceSide;
  Dl_info info{};
  // dladdr names the loaded library that contains the address. A class without a definition
  // address, or one no library contains, gives an empty path.
  if (!cls->definitionAddress || !dladdr(cls->definitionAddress, &info) || !info.dli_fname)
    return {};
  return info.dli_fname;
}

id createInstance(Class cls) {
  if (!cls || cls->isMeta) return nullptr;
  // The layout builds the C++ object, and isa then ties it to the exact class, which may share
  // that layout with others. No message can be sent to it before isa is set.
  id object = cls->layout->make();
  object->isa = cls;
  return object;
}

FaultHandler setFaultHandler(FaultHandler handler) {
  auto& r = registry();
  std::lock_guard lock(r.faultMutex);
  // After the swap the parameter holds the previous handler, which is returned so a caller can
  // restore it. An empty handler brings back the output to stderr.
  std::swap(r.faultHandler, handler);
  return handler;
}

void reportFault(const std::string& line) {
  auto& r = registry();
  FaultHandler handler;
  {
    std::lock_guard lock(r.faultMutex);
    // Copied so that the fault lock is free during the call; a handler may then report a fault or
    // replace itself without blocking on that lock.
    handler = r.faultHandler;
  }
  if (handler)
    handler(line);
  else
    std::fprintf(stderr, "deferro runtime: %s\n", line.c_str());
}

std::size_t slowLookupCount() {
  return registry().slowLookups.load(std::memory_order_relaxed);
}
std::size_t classLookupCount() {
  return registry().classLookups.load(std::memory_order_relaxed);
}

namespace {

void initializeClass(Class cls) {
  if (cls->initState.load(std::memory_order_acquire) == ClassRecord::Initialized) return;
  // The base goes first, so a class's initialize can count on its base being ready.
  if (Class base = superclassOf(cls)) initializeClass(base);
  auto& r = registry();
  {
    std::unique_lock lock(r.initMutex);
    for (;;) {
      int state = cls->initState.load(std::memory_order_acquire);
      if (state == ClassRecord::Initialized) return;
      if (state == ClassRecord::Initializing) {
        // Messages the class sends itself while it initializes go through.
        if (cls->initializingThread == std::this_thread::get_id()) return;
        // Waiting releases initMutex. The state is read again afterwards, because the wake-up may
        // be for another class.
        r.initDone.wait(lock);
        continue;
      }
      cls->initState.store(ClassRecord::Initializing, std::memory_order_release);
      cls->initializingThread = std::this_thread::get_id();
      break;
    }
  }
  static SEL initialize = selRegisterName("initialize");
  // Runs without initMutex, as the method may send messages that initialize other classes. The
  // search includes inherited methods, so a subclass without its own initialize runs its base's
  // again, with itself as receiver. It is called directly, not by a send, and a wrong signature is
  // reported but still ends in the Initialized state.
  if (Method* m = classMethod(cls, initialize)) {
    const Imp* imp = implementationOf(m);
    if (imp->signature == signatureOf<void>())
      reinterpret_cast<void (*)(id, SEL)>(imp->fn)(cls, initialize);
    else
      reportFault(std::string("+[") + cls->name + " initialize] has signature " +
                  imp->signature->text);
  }
  // The state changes under the lock, so a waiter cannot check it, miss the notification and then
  // sleep on.
  std::lock_guard lock(r.initMutex);
  cls->initState.store(ClassRecord::Initialized, std::memory_order_release);
  r.initDone.notify_all();
}

}  // namespace

namespace detail {

void reportMissingExchange(id self, SEL donor) {
  reportFault(describeSend(self, donor) + ": the hook's original was called, but the exchange " +
              "that makes this selector run the host's implementation has not happened");
}

const Imp* lookUpSlowImp(id self, const SendKey* key) {
  auto& r = registry();
  r.slowLookups.fetch_add(1, std::memory_order_relaxed);
  Class cls = self->isa;
  Class owner = cls->isMeta ? cls->instanceSide : cls;
  // Must come before the table lock is taken: the initialize method may add methods, which needs
  // that lock exclusively. On the thread already initializing this class it returns at once.
  initializeClass(owner);
  const Imp* imp = nullptr;
  {
    std::shared_lock lock(r.tables);
    if (Method* method = findThroughInheritance(cls, key->sel))
      imp = method->imp.load(std::memory_order_acquire);
    // While a class initializes, its sends stay out of the cache so that other threads still
    // wait for the initialization to finish. A send of the wrong signature is never cached.
    if (imp && imp->signature == key->signature &&
        owner->initState.load(std::memory_order_acquire) == ClassRecord::Initialized)
      fillCache(cls, key, imp);
  }
  return resolve(self, imp, key->sel, key->signature);
}

const Imp* lookUpImp(id self, const SendKey* key) {
  // The inline send checks a single slot, while this searches the whole probe sequence. If two
  // keys start at the same index, the second sits in a later entry: its sends miss inline but are
  // found here, without the table lock. A cached entry needs no signature check, as mismatches are
  // not cached.
  const CacheEntry* slot = probe(self->isa->cache.load(std::memory_order_acquire), key);
  if (slot && slot->key.load(std::memory_order_acquire) == key) return slot->imp;
  return lookUpSlowImp(self, key);
}

Fn lookUp(id self, const SendKey* key) {
  const Imp* imp = lookUpImp(self, key);
  return imp ? imp->fn : nullptr;
}

Fn lookUpSuper(id self, Class owner, const SendKey* key) {
  auto& r = registry();
  // The search starts above the class that defines the override, not above the receiver's class.
  // With A, then B, then C, a super call from B's method on a C object must reach A; starting from
  // C would find B's method again and recurse without end. The result is not cached, so each super
  // send takes the shared lock.
  Class start = self->isa->isMeta ? owner->meta : owner;
  const Imp* imp = nullptr;
  {
    std::shared_lock lock(r.tables);
    Method* method =
        findThroughInheritance(start->superclass.load(std::memory_order_acquire), key->sel);
    if (method) imp = method->imp.load(std::memory_order_acquire);
  }
  imp = resolve(self, imp, key->sel, key->signature);
  return imp ? imp->fn : nullptr;
}

}  // namespace detail

}  // namespace rt
