/*
 * Reads and writes an object's properties by name. A key resolves, for a class, to an accessor
 * method or else a stored field, together with a ValueKind chosen by type encoding that knows how
 * to call or copy that type and how to box it. Resolutions are cached per thread and in a shared
 * table, and a cached one counts only while the runtime's table change count stays the same. Key
 * paths are walked one key at a time by message, so a class with its own valueForKey, such as a
 * dictionary, takes part.
 */
#include "platform/foundation/NSObject+KeyValueCoding.h"

#include <array>
#include <cstdint>
#include <functional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSObject+KeyValueObserving.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSValue.h"

namespace {

// The types that travel inside an NSValue; the other types except id travel as an NSNumber.
template <class T>
constexpr bool isStructure = std::is_same_v<T, NSPoint> || std::is_same_v<T, NSSize> ||
                             std::is_same_v<T, NSRect> || std::is_same_v<T, NSRange>;

// An object passes through as it is, while structures and scalars come back in a new autoreleased
// box.
template <class T>
id box(T value) {
  if constexpr (std::is_same_v<T, id>)
    return value;
  else if constexpr (isStructure<T>)
    return autoreleased(NSValue::make(value));
  else
    return autoreleased(NSNumber::make(value));
}

// A boxed value as T; numbers and numeric strings serve scalars, as on the platform.
template <class T>
bool unbox(id value, T& out) {
  if constexpr (std::is_same_v<T, id>) {
    out = value;
    return true;
  } else if constexpr (isStructure<T>) {
    auto* boxed = rt::dynamicCast<NSValue>(value);
    // The box must hold exactly this structure; a size is not accepted for a point, though both
    // are pairs of numbers.
    if (!boxed || !std::holds_alternative<T>(boxed->contents())) return false;
    out = std::get<T>(boxed->contents());
    return true;
  } else if (auto* number = rt::dynamicCast<NSNumber>(value)) {
    if constexpr (std::is_same_v<T, bool>)
      out = number->boolValue();
    else if constexpr (std::is_floating_point_v<T>)
      out = static_cast<T>(number->doubleValue());
    else if constexpr (std::is_unsigned_v<T>)
      out = static_cast<T>(number->unsignedIntegerValue());
    else
      out = static_cast<T>(number->longLongValue());
    return true;
  } else if (auto* string = rt::dynamicCast<NSString>(value)) {
    if constexpr (std::is_same_v<T, bool>)
      out = string->boolValue();
    else if constexpr (std::is_floating_point_v<T>)
      out = static_cast<T>(string->doubleValue());
    else
      out = static_cast<T>(string->integerValue());
    return true;
  }
  // Nothing was written to `out`; callers must then neither call the setter nor touch the field.
  return false;
}

// What key-value access can do with a value of one encoding: call a getter or setter whose
// signature is known only at run time, and read or write a stored field.
struct ValueKind {
  std::string_view encoding;
  id (*get)(id object, SEL getter);
  bool (*set)(id object, SEL setter, id value);
  id (*read)(const rt::Field& field, id object);
  bool (*write)(const rt::Field& field, id object, id value);
};

// Builds the entry for one C++ type. The lambdas capture nothing, so they become plain function
// pointers with T fixed inside them, and callers can choose a type at run time by its encoding
// alone.
template <class T>
ValueKind kindOf() {
  return {
      rt::Encoding<T>::text,
      [](id object, SEL getter) { return box<T>(rt::msg<T>(object, getter)); },
      [](id object, SEL setter, id value) {
        T unboxed{};
        // Unboxing comes before the call, so an unusable value never reaches the setter.
        if (!unbox(value, unboxed)) return false;
        rt::msg<void>(object, setter, unboxed);
        return true;
      },
      [](const rt::Field& field, id object) {
        T stored{};
        field.get(object, &stored);
        return box<T>(stored);
      },
      [](const rt::Field& field, id object, id value) {
        T unboxed{};
        if (!unbox(value, unboxed)) return false;
        field.set(object, &unboxed);
        return true;
      },
  };
}

// The table is built on first use and searched in order. An encoding that is not in it gives null,
// and methods or fields of that type are treated as unusable for key-value access.
const ValueKind* kindWithEncoding(std::string_view encoding) {
  static const ValueKind kinds[] = {
      kindOf<id>(),      kindOf<bool>(),           kindOf<char>(),   kindOf<unsigned char>(),
      kindOf<short>(),   kindOf<unsigned short>(), kindOf<int>(),    kindOf<unsigned int>(),
      kindOf<long>(),    kindOf<unsigned long>(),  kindOf<double>(), kindOf<float>(),
      kindOf<NSPoint>(), kindOf<NSSize>(),         kindOf<NSRect>(), kindOf<NSRange>(),
  };
  for (const ValueKind& kind : kinds)
    if (kind.encoding == encoding) return &kind;
  return nullptr;
}

constexpr std::string_view selfAndCommand = "@:";

// The value type of a getter's signature ("q@:" gives "q"), or empty when it takes arguments.
std::string_view getterResult(std::string_view signature) {
  // A signature with an argument, such as "v@:q", does not end this way. A void method gives "v",
  // which matches no kind, so it is not taken for a getter either.
  if (!signature.ends_with(selfAndCommand)) return {};
  return signature.substr(0, signature.size() - selfAndCommand.size());
}

// The argument type of a setter's signature ("v@:q" gives "q").
std::string_view setterArgument(std::string_view signature) {
  constexpr std::string_view prefix = "v@:";
  return signature.starts_with(prefix) ? signature.substr(prefix.size()) : std::string_view();
}

// Null when the class has no such method, when it takes arguments, or when its result type is not
// supported.
const ValueKind* getterKind(Class cls, SEL getter) {
  rt::Method* method = rt::instanceMethod(cls, getter);
  return method ? kindWithEncoding(getterResult(rt::typeEncodingOf(method))) : nullptr;
}

// The whole tail counts as the argument type, so a method with two arguments, "v@:qq", looks up
// "qq" and is refused.
const ValueKind* setterKind(Class cls, SEL setter) {
  rt::Method* method = rt::instanceMethod(cls, setter);
  return method ? kindWithEncoding(setterArgument(rt::typeEncodingOf(method))) : nullptr;
}

// Changes only a first letter from a to z: "title" becomes "Title", while "URL" and an empty key
// stay as they are.
std::string capitalized(std::string key) {
  if (!key.empty() && key[0] >= 'a' && key[0] <= 'z')
    key[0] = static_cast<char>(key[0] - 'a' + 'A');
  return key;
}

// For "hidden" this tries _hidden, _isHidden, hidden and isHidden, and the first field found wins.
const rt::Field* storedField(Class cls, const std::string& key) {
  std::string isKey = "is" + capitalized(key);
  for (const std::string& name : {"_" + key, "_" + isKey, key, isKey})
    if (const rt::Field* field = rt::fieldNamed(cls, name)) return field;
  return nullptr;
}

void undefinedKey(id object, const char* selector, const std::string& key) {
  rt::reportFault(std::string("-[") + object->isa->name + ' ' + selector +
                  "]: not key value coding-compliant for the key \"" + key + "\"");
}

void unusableValue(id object, const std::string& key, std::string_view encoding) {
  rt::reportFault(std::string("-[") + object->isa->name +
                  " setValue:forKey:]: a value that cannot be stored as " + std::string(encoding) +
                  " for the key \"" + key + "\"");
}

// How a key resolves for a class: the getter or setter and the kind of its value, or the stored
// field and its kind, or nothing (an undefined key).
struct Resolution {
  // At most one of accessor and field is set. A field may come from resolveSetter with a null
  // kind, so writers must test kind before using either.
  SEL accessor = nullptr;
  const rt::Field* field = nullptr;
  const ValueKind* kind = nullptr;
};

// For "hidden" this tries the methods hidden and isHidden, then the stored fields. A method with
// an unsuitable signature is passed over and does not end the search.
Resolution resolveGetter(Class cls, const std::string& name) {
  for (const std::string& getter : {name, "is" + capitalized(name)}) {
    SEL selector = rt::selRegisterName(getter);
    if (const ValueKind* kind = getterKind(cls, selector)) return {selector, nullptr, kind};
  }
  if (const rt::Field* field = storedField(cls, name))
    if (const ValueKind* kind = kindWithEncoding(getterResult(field->type->text)))
      return {nullptr, field, kind};
  return {};
}

// For "title" this looks for setTitle: and then a stored field. An unsupported field type leaves
// the kind null, which the caller treats as an undefined key.
Resolution resolveSetter(Class cls, const std::string& name) {
  SEL setter = rt::selRegisterName("set" + capitalized(name) + ":");
  if (const ValueKind* kind = setterKind(cls, setter)) return {setter, nullptr, kind};
  if (const rt::Field* field = storedField(cls, name))
    return {nullptr, field, kindWithEncoding(getterResult(field->type->text))};
  return {};
}

// Working out a key takes its UTF-8 form, selector registrations and walks of the method tables,
// and the same few keys are asked of the same classes over and over (every row a list draws
// reads its cell's fields by name); so each class keeps what its keys resolved to, for as long
// as no method table, base or field changed since.
class Resolutions {
 public:
  using Resolver = Resolution (*)(Class, const std::string&);

  Resolution find(Class cls, NSString* key, Resolver resolve) {
    auto* string = rt::dynamicCast<NSString>(key);
    const std::u16string_view text = string ? string->utf16() : std::u16string_view();
    // Read before resolving: if a table changes meanwhile, the result is filed under the old count
    // and is resolved again next time, not taken as current.
    const std::size_t changes = rt::tableChangeCount();
    // Each thread keeps its latest resolutions in front of the shared table, which then needs
    // neither its lock nor a hash of the key: the same literal keys come back for every row.
    // A key is known by its object, which the entry keeps alive so that no other string can
    // take its place; only plain strings are kept, since a mutable one may change.
    if (!string || string->isa != NSString::classObject())
      return shared(cls, key, resolve, text, changes);
    Recent& recent = recentFor(cls, string, resolve);
    // Different keys can share a slot, so every part must match, including the change count.
    if (recent.cls == cls && recent.resolve == resolve && recent.key.get() == string &&
        recent.changes == changes)
      return recent.resolution;
    const Resolution resolution = shared(cls, key, resolve, text, changes);
    recent.cls = cls;
    recent.resolve = resolve;
    recent.key = string;
    recent.changes = changes;
    recent.resolution = resolution;
    return resolution;
  }

 private:
  struct Recent {
    Class cls = nullptr;
    Resolver resolve = nullptr;
    rt::Ref<NSString> key;
    std::size_t changes = 0;
    Resolution resolution;
  };

  // Mixes the three pointers into one of 32 slots; the shift drops low address bits that alignment
  // tends to leave equal. Keys that land on the same slot replace each other, which costs a lookup
  // in the shared table but cannot give a wrong answer, because find compares every part.
  static Recent& recentFor(Class cls, const NSString* key, Resolver resolve) {
    thread_local std::array<Recent, 32> recent;
    const auto bits = reinterpret_cast<std::uintptr_t>(cls) ^
                      (reinterpret_cast<std::uintptr_t>(key) >> 4) ^
                      reinterpret_cast<std::uintptr_t>(resolve);
    return recent[(bits ^ (bits >> 9)) % recent.size()];
  }

  // Hits need only the shared lock. The resolver runs with no lock held, so two threads may work
  // out the same key at once, and the later one overwrites an equal entry.
  Resolution shared(Class cls, NSString* key, Resolver resolve, std::u16string_view text,
                    std::size_t changes) {
    {
      std::shared_lock lock(mutex_);
      auto found = entries_.find(Probe{cls, resolve, text});
      // An entry stored at count 7 is ignored once the count is 8, and the insertion below then
      // replaces it.
      if (found != entries_.end() && found->second.changes == changes)
        return found->second.resolution;
    }
    Resolution resolution = resolve(cls, toUTF8(key));
    std::unique_lock lock(mutex_);
    entries_.insert_or_assign(Entry{cls, resolve, std::u16string(text)},
                              Known{resolution, changes});
    return resolution;
  }

  // The table's own key, which owns its text. Probe is the same key with a borrowed view, so that
  // a lookup need not allocate a string.
  struct Entry {
    Class cls;
    Resolver resolve;
    std::u16string key;
  };
  struct Probe {
    Class cls;
    Resolver resolve;
    std::u16string_view key;
  };
  struct Known {
    Resolution resolution;
    std::size_t changes;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(const Probe& p) const {
      return std::hash<std::u16string_view>()(p.key) ^
             (std::hash<const void*>()(p.cls) * 31 +
              std::hash<const void*>()(reinterpret_cast<const void*>(p.resolve)));
    }
    // Hashes through a Probe, since a stored entry and a lookup for the same key must give the
    // same hash.
    std::size_t operator()(const Entry& e) const { return (*this)(Probe{e.cls, e.resolve, e.key}); }
  };
  // Turns either form into a Probe before comparing, so stored keys and lookups mix freely.
  struct Equal {
    using is_transparent = void;
    static Probe probe(const Entry& e) { return {e.cls, e.resolve, e.key}; }
    static Probe probe(const Probe& p) { return p; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      Probe x = probe(a), y = probe(b);
      return x.cls == y.cls && x.resolve == y.resolve && x.key == y.key;
    }
  };

  std::shared_mutex mutex_;
  std::unordered_map<Entry, Known, Hash, Equal> entries_;
};

Resolutions& resolutions() {
  static auto* const shared = new Resolutions;  // never destroyed: objects outlive statics
  return *shared;
}

// Splits at each dot: "address.city" gives "address" and "city". Empty parts are kept, so an empty
// path gives one empty key.
std::vector<std::string> components(const std::string& keyPath) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = keyPath.find('.', start);
    // For the last part `dot` is npos, which makes the length huge, and substr cuts it at the end
    // of the path.
    parts.push_back(keyPath.substr(start, dot - start));
    if (dot == std::string::npos) return parts;
    start = dot + 1;
  }
}

id valueForKeySend(id self, SEL, NSString* key) {
  return kvc::valueForKey(self, key);
}
void setValueForKeySend(id self, SEL, id value, NSString* key) {
  kvc::setValueForKey(self, value, key);
}
id valueForKeyPathSend(id self, SEL, NSString* keyPath) {
  return kvc::valueForKeyPath(self, keyPath);
}
void setValueForKeyPathSend(id self, SEL, id value, NSString* keyPath) {
  kvc::setValueForKeyPath(self, value, keyPath);
}

// Looks the key up among the entries, so a missing key does not raise the undefined-key fault.
id dictionaryValueForKey(NSDictionary* self, SEL, NSString* key) {
  return self->objectForKey(key);
}

}  // namespace

namespace kvc {

id valueForKey(id object, NSString* key) {
  if (!object) return nullptr;
  // The resolution is held by value, so a getter that itself uses key-value access may refill the
  // cache slot without disturbing this call.
  const Resolution found = resolutions().find(object->isa, key, resolveGetter);
  if (found.accessor) return found.kind->get(object, found.accessor);
  if (found.field) return found.kind->read(*found.field, object);
  undefinedKey(object, "valueForUndefinedKey:", toUTF8(key));
  return nullptr;
}

void setValueForKey(id object, id value, NSString* key) {
  if (!object) return;
  const Resolution found = resolutions().find(object->isa, key, resolveSetter);
  if (!found.kind) {
    undefinedKey(object, "setValue:forUndefinedKey:", toUTF8(key));
    return;
  }
  // The two change messages surround the attempt whether or not it succeeds, so they stay paired;
  // an unusable value is reported only after the second.
  sel::willChangeValueForKey(object, key);
  bool stored = found.field ? found.kind->write(*found.field, object, value)
                            : found.kind->set(object, found.accessor, value);
  sel::didChangeValueForKey(object, key);
  if (!stored) unusableValue(object, toUTF8(key), found.kind->encoding);
}

// A nil along the way ends the walk with nil and no fault. Each temporary key lives until its send
// returns.
id valueForKeyPath(id object, NSString* keyPath) {
  id current = object;
  for (const std::string& key : components(toUTF8(keyPath))) {
    if (!current) return nullptr;
    current = sel::valueForKey(current, NSString::make(key).get());
  }
  return current;
}

// Splits at the last dot: "owner.address.city" reads "owner.address" and sets "city" on the
// result. A path without dots is set on the object itself.
void setValueForKeyPath(id object, id value, NSString* keyPath) {
  std::string path = toUTF8(keyPath);
  std::size_t lastDot = path.rfind('.');
  if (lastDot == std::string::npos) {
    sel::setValue_forKey(object, value, keyPath);
    return;
  }
  id target = sel::valueForKeyPath(object, NSString::make(path.substr(0, lastDot)).get());
  sel::setValue_forKey(target, value, NSString::make(path.substr(lastDot + 1)).get());
}

// An empty optional means that the getter cannot be used, which differs from a getter that ran and
// answered nil. Nothing is reported as a fault here.
std::optional<id> sendGetter(id object, SEL getter) {
  const ValueKind* kind = object ? getterKind(object->isa, getter) : nullptr;
  if (!kind) return std::nullopt;
  return kind->get(object, getter);
}

// False means that the setter was not called: the object is nil, the setter is unusable or the
// value does not fit. Unlike setValueForKey, this sends no change messages itself.
bool sendSetter(id object, SEL setter, id value) {
  const ValueKind* kind = object ? setterKind(object->isa, setter) : nullptr;
  return kind && kind->set(object, setter, value);
}

}  // namespace kvc

DEFERRO_CATEGORY(NSObject, KeyValueCoding) {
  c.method<&valueForKeySend>(sel::valueForKey)
      .method<&setValueForKeySend>(sel::setValue_forKey)
      .method<&valueForKeyPathSend>(sel::valueForKeyPath)
      .method<&setValueForKeyPathSend>(sel::setValue_forKeyPath);
}

// Replaces only valueForKey for dictionaries; key paths still use the NSObject methods, which
// reach this one by message.
DEFERRO_CATEGORY(NSDictionary, KeyValueCoding) {
  c.method<&dictionaryValueForKey>(sel::valueForKey);
}
