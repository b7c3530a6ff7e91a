#include "platform/appkit/BoxedSends.h"

#include <cctype>
#include <vector>

#include "platform/appkit/Answers.h"
#include "platform/appkit/AppKitValues.h"

namespace appkit {
namespace {

// The encodings of a method's result, self, _cmd and arguments, one type each.
std::vector<std::string> typesOf(std::string_view text) {
  std::vector<std::string> types;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t start = i;
    if (text[i] == '^') ++i;
    if (i < text.size() && text[i] == '{') {
      int depth = 0;
      do {
        if (text[i] == '{') ++depth;
        if (text[i] == '}') --depth;
        ++i;
      } while (i < text.size() && depth > 0);
    } else {
      ++i;
    }
    types.emplace_back(text.substr(start, i - start));
  }
  return types;
}

std::vector<std::string> typesOfMethod(id receiver, SEL selector) {
  if (!receiver) return {};
  rt::Method* method = rt::instanceMethod(receiver->isa, selector);
  if (!method) return {};
  return typesOf(rt::typeEncodingOf(method));
}

using appkit::answers;

// A scalar from an object that can give one (a number or a string); nil gives zero.
template <class T>
bool unboxed(id value, T& out) {
  if (!value) {
    out = T{};
    return true;
  }
  if constexpr (std::is_same_v<T, BOOL>) {
    if (!answers(value, "boolValue"_sel)) return false;
    out = rt::msg<BOOL>(value, "boolValue"_sel);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!answers(value, "doubleValue"_sel)) return false;
    out = static_cast<T>(rt::msg<double>(value, "doubleValue"_sel));
  } else {
    if (!answers(value, "integerValue"_sel)) return false;
    out = static_cast<T>(rt::msg<NSInteger>(value, "integerValue"_sel));
  }
  return true;
}

template <class T>
bool sendScalar(id receiver, SEL setter, id value) {
  T scalar;
  if (!unboxed(value, scalar)) return false;
  rt::msg<void>(receiver, setter, scalar);
  return true;
}

}  // namespace

std::string setterName(std::string_view key) {
  std::string name = "set";
  name += key;
  if (!key.empty()) name[3] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  name += ':';
  return name;
}

std::string argumentEncoding(id receiver, SEL selector) {
  std::vector<std::string> types = typesOfMethod(receiver, selector);
  return types.size() == 4 ? types[3] : std::string();
}

bool sendBoxedSetter(id receiver, SEL setter, id value) {
  std::string type = argumentEncoding(receiver, setter);
  if (type == "@") {
    rt::msg<void>(receiver, setter, value);
    return true;
  }
  if (type == "q") return sendScalar<long>(receiver, setter, value);
  if (type == "Q") return sendScalar<unsigned long>(receiver, setter, value);
  if (type == "i") return sendScalar<int>(receiver, setter, value);
  if (type == "I") return sendScalar<unsigned int>(receiver, setter, value);
  if (type == "s") return sendScalar<short>(receiver, setter, value);
  if (type == "S") return sendScalar<unsigned short>(receiver, setter, value);
  if (type == "C") return sendScalar<unsigned char>(receiver, setter, value);
  if (type == "c") return sendScalar<signed char>(receiver, setter, value);
  if (type == "B") return sendScalar<BOOL>(receiver, setter, value);
  if (type == "d") return sendScalar<double>(receiver, setter, value);
  if (type == "f") return sendScalar<float>(receiver, setter, value);
  return false;
}

bool sendBoxedGetter(id receiver, SEL getter, rt::Ref<NSObject>& out) {
  std::vector<std::string> types = typesOfMethod(receiver, getter);
  if (types.size() != 3) return false;
  const std::string& type = types[0];
  if (type == "@") out = rt::msg<id>(receiver, getter);
  else if (type == "q") out = numberWithInteger(rt::msg<long>(receiver, getter));
  else if (type == "Q") out = numberWithInteger(static_cast<NSInteger>(rt::msg<unsigned long>(receiver, getter)));
  else if (type == "i") out = numberWithInteger(rt::msg<int>(receiver, getter));
  else if (type == "I") out = numberWithInteger(rt::msg<unsigned int>(receiver, getter));
  else if (type == "B") out = numberWithBool(rt::msg<BOOL>(receiver, getter));
  else if (type == "d") out = numberWithDouble(rt::msg<double>(receiver, getter));
  else if (type == "f") out = numberWithDouble(rt::msg<float>(receiver, getter));
  else return false;
  return true;
}

id numberWithBool(BOOL value) {
  static const Class numberClass = rt::lookUpClass("NSNumber");
  return rt::msg<id>(numberClass, "numberWithBool:"_sel, value);
}

bool isNumber(id value) {
  static const Class numberClass = rt::lookUpClass("NSNumber");
  return value && numberClass && rt::isKindOf(value->isa, numberClass);
}

bool isString(id value) {
  static const Class stringClass = rt::lookUpClass("NSString");
  return value && stringClass && rt::isKindOf(value->isa, stringClass);
}

bool isNull(id value) {
  static const Class nullClass = rt::lookUpClass("NSNull");
  return !value || (nullClass && rt::isKindOf(value->isa, nullClass));
}

}  // namespace appkit
