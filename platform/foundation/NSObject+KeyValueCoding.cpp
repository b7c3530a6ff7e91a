#include "platform/foundation/NSObject+KeyValueCoding.h"

#include <string>
#include <string_view>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSObject+KeyValueObserving.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSValue.h"

namespace {

template <class T>
constexpr bool isStructure = std::is_same_v<T, NSPoint> || std::is_same_v<T, NSSize> ||
                             std::is_same_v<T, NSRect> || std::is_same_v<T, NSRange>;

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

template <class T>
ValueKind kindOf() {
  return {
      rt::Encoding<T>::text,
      [](id object, SEL getter) { return box<T>(rt::msg<T>(object, getter)); },
      [](id object, SEL setter, id value) {
        T unboxed{};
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
  if (!signature.ends_with(selfAndCommand)) return {};
  return signature.substr(0, signature.size() - selfAndCommand.size());
}

// The argument type of a setter's signature ("v@:q" gives "q").
std::string_view setterArgument(std::string_view signature) {
  constexpr std::string_view prefix = "v@:";
  return signature.starts_with(prefix) ? signature.substr(prefix.size()) : std::string_view();
}

const ValueKind* getterKind(Class cls, SEL getter) {
  rt::Method* method = rt::instanceMethod(cls, getter);
  return method ? kindWithEncoding(getterResult(rt::typeEncodingOf(method))) : nullptr;
}

const ValueKind* setterKind(Class cls, SEL setter) {
  rt::Method* method = rt::instanceMethod(cls, setter);
  return method ? kindWithEncoding(setterArgument(rt::typeEncodingOf(method))) : nullptr;
}

std::string capitalized(std::string key) {
  if (!key.empty() && key[0] >= 'a' && key[0] <= 'z')
    key[0] = static_cast<char>(key[0] - 'a' + 'A');
  return key;
}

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

std::vector<std::string> components(const std::string& keyPath) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = keyPath.find('.', start);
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

id dictionaryValueForKey(NSDictionary* self, SEL, NSString* key) {
  return self->objectForKey(key);
}

}  // namespace

namespace kvc {

id valueForKey(id object, NSString* key) {
  if (!object) return nullptr;
  std::string name = toUTF8(key);
  Class cls = object->isa;
  for (const std::string& getter : {name, "is" + capitalized(name)})
    if (std::optional<id> value = sendGetter(object, rt::selRegisterName(getter))) return *value;
  if (const rt::Field* field = storedField(cls, name)) {
    if (const ValueKind* kind = kindWithEncoding(getterResult(field->type->text)))
      return kind->read(*field, object);
  }
  undefinedKey(object, "valueForUndefinedKey:", name);
  return nullptr;
}

void setValueForKey(id object, id value, NSString* key) {
  if (!object) return;
  std::string name = toUTF8(key);
  Class cls = object->isa;
  SEL setter = rt::selRegisterName("set" + capitalized(name) + ":");
  const ValueKind* kind = setterKind(cls, setter);
  const rt::Field* field = nullptr;
  if (!kind && (field = storedField(cls, name)))
    kind = kindWithEncoding(getterResult(field->type->text));
  if (!kind) {
    undefinedKey(object, "setValue:forUndefinedKey:", name);
    return;
  }
  sel::willChangeValueForKey(object, key);
  bool stored = field ? kind->write(*field, object, value) : kind->set(object, setter, value);
  sel::didChangeValueForKey(object, key);
  if (!stored) unusableValue(object, name, kind->encoding);
}

id valueForKeyPath(id object, NSString* keyPath) {
  id current = object;
  for (const std::string& key : components(toUTF8(keyPath))) {
    if (!current) return nullptr;
    current = sel::valueForKey(current, NSString::make(key).get());
  }
  return current;
}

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

std::optional<id> sendGetter(id object, SEL getter) {
  const ValueKind* kind = object ? getterKind(object->isa, getter) : nullptr;
  if (!kind) return std::nullopt;
  return kind->get(object, getter);
}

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

DEFERRO_CATEGORY(NSDictionary, KeyValueCoding) {
  c.method<&dictionaryValueForKey>(sel::valueForKey);
}
