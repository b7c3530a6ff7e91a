/*
 * Converts between the platform's object graphs and libplist node trees, and from there to XML
 * text and files. toNode builds a tree from objects; toObject, with arrayOf and dictionaryOf,
 * recurses the other way. The public methods chain the two: bytes to tree to objects for reading,
 * objects to tree to XML for writing, and objects to tree to objects for a deep copy. Both
 * directions are all or nothing: one element without a counterpart fails the whole graph.
 */
#include "platform/foundation/PropertyList.h"

#include <plist/plist.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSMutableArray.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyListNesting.h"

namespace {

// A plist_t is a plain void pointer, so this gives it an owner. plist_free takes the children
// along, so a Node may hold only a node that has no parent yet.
struct PlistFree {
  void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, PlistFree>;

// Dates in libplist are whole seconds since 2001 in 32 bits plus microseconds (1933 to 2069). An
// instant outside that has no form here: the write fails rather than store another date.
plist_t newDate(NSTimeInterval interval) {
  // Rounding down keeps the microseconds from being negative: -0.25 becomes second -1 plus 750000,
  // which toObject adds up to -0.25 again.
  double seconds = std::floor(interval);
  // Written as a negated range test so that NaN, which fails both comparisons, is turned away as
  // well.
  if (!(seconds >= INT32_MIN && seconds <= INT32_MAX)) return nullptr;
  auto micro = static_cast<int32_t>(std::lround((interval - seconds) * 1e6));
  // A fraction such as 0.9999997 rounds to 1000000, a full second; it is held at the last
  // microsecond instead.
  if (micro >= 1000000) micro = 999999;
  return plist_new_date(static_cast<int32_t>(seconds), micro);
}

plist_t newNumber(NSNumber* number) {
  switch (number->kind()) {
    case NSNumber::Kind::Bool:
      return plist_new_bool(number->boolValue());
    case NSNumber::Kind::Floating:
      return plist_new_real(number->doubleValue());
    case NSNumber::Kind::Unsigned:
      return plist_new_uint(static_cast<uint64_t>(number->unsignedIntegerValue()));
    case NSNumber::Kind::Integer:
      // A negative value travels as its 64-bit pattern: -1 is stored as 2^64-1, and the cast in
      // toObject makes it -1 again.
      return plist_new_uint(static_cast<uint64_t>(number->longLongValue()));
  }
  return nullptr;
}

Node toNode(id object) {
  // A class is an object too, but never a value of a property list.
  if (!object || rt::isMetaClass(rt::classOf(object))) return nullptr;
  if (auto* string = rt::dynamicCast<NSString>(object))
    return Node(plist_new_string(string->UTF8String()));
  if (auto* number = rt::dynamicCast<NSNumber>(object)) return Node(newNumber(number));
  if (auto* data = rt::dynamicCast<NSData>(object)) {
    auto bytes = data->span();
    return Node(plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  if (auto* date = rt::dynamicCast<NSDate>(object))
    return Node(newDate(date->timeIntervalSinceReferenceDate()));
  if (auto* array = rt::dynamicCast<NSArray>(object)) {
    Node node(plist_new_array());
    for (id element : *array) {
      Node item = toNode(element);
      if (!item) return nullptr;
      // The array takes over the item, hence release(). On the early return above, node frees what
      // was appended so far.
      plist_array_append_item(node.get(), item.release());
    }
    return node;
  }
  if (auto* dictionary = rt::dynamicCast<NSDictionary>(object)) {
    Node node(plist_new_dict());
    for (const auto& entry : *dictionary) {
      auto* key = rt::dynamicCast<NSString>(entry.key);
      Node item = toNode(entry.value);
      if (!key || !item) return nullptr;
      plist_dict_set_item(node.get(), key->UTF8String(), item.release());
    }
    return node;
  }
  return nullptr;
}

rt::Ref<NSObject> toObject(plist_t node, bool mutableContainers);

rt::Ref<NSObject> arrayOf(plist_t node, bool mutableContainers) {
  auto array = NSMutableArray::make();
  uint32_t size = plist_array_get_size(node);
  for (uint32_t i = 0; i < size; ++i) {
    auto element = toObject(plist_array_get_item(node, i), mutableContainers);
    if (!element) return nullptr;
    array->addObject(element);
  }
  if (mutableContainers) return array;
  // The elements were built with the same flag and are immutable already, so copying the outer
  // array is enough. adopt takes over the reference that copy returns.
  return rt::adopt(sel::copy(array));
}

rt::Ref<NSObject> dictionaryOf(plist_t node, bool mutableContainers) {
  auto dictionary = NSMutableDictionary::make();
  plist_dict_iter it = nullptr;
  plist_dict_new_iter(node, &it);
  bool whole = true;
  for (;;) {
    char* key = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(node, it, &key, &value);
    // libplist allocates each key for the caller; holding it here frees it on both breaks as well
    // as at the end of a round.
    std::unique_ptr<char, decltype(&std::free)> heldKey(key, &std::free);
    if (!value) break;
    auto object = toObject(value, mutableContainers);
    if (!key || !object) {
      whole = false;
      break;
    }
    dictionary->setObjectForKey(object, NSString::make(key));
  }
  std::free(it);
  if (!whole) return nullptr;
  if (mutableContainers) return dictionary;
  return rt::adopt(sel::copy(dictionary));
}

rt::Ref<NSObject> toObject(plist_t node, bool mutableContainers) {
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t value = 0;
      plist_get_bool_val(node, &value);
      return NSNumber::make(value != 0);
    }
    case PLIST_UINT: {
      uint64_t value = 0;
      plist_get_uint_val(node, &value);
      return NSNumber::make(static_cast<long long>(value));
    }
    case PLIST_REAL: {
      double value = 0;
      plist_get_real_val(node, &value);
      return NSNumber::make(value);
    }
    case PLIST_STRING: {
      uint64_t length = 0;
      const char* text = plist_get_string_ptr(node, &length);
      return NSString::make(std::string_view(text ? text : "", text ? length : 0));
    }
    case PLIST_DATE: {
      int32_t seconds = 0, micro = 0;
      plist_get_date_val(node, &seconds, &micro);
      return NSDate::make(seconds + micro / 1e6);
    }
    case PLIST_DATA: {
      uint64_t length = 0;
      auto* bytes = reinterpret_cast<const std::uint8_t*>(plist_get_data_ptr(node, &length));
      return NSData::make(std::span<const std::uint8_t>(bytes, bytes ? length : 0));
    }
    case PLIST_ARRAY:
      return arrayOf(node, mutableContainers);
    case PLIST_DICT:
      return dictionaryOf(node, mutableContainers);
    // Node types without an object here, such as a UID from a binary list, give nil and so fail
    // the whole read.
    default:
      return nullptr;
  }
}

// libplist reads an XML list whose end is missing as far as it goes; a file cut short by a crash
// or a full disk must read as nothing instead.
bool endsWhole(std::string_view bytes) {
  if (plist_is_binary(bytes.data(), static_cast<uint32_t>(bytes.size()))) return true;
  std::size_t last = bytes.find_last_not_of(" \t\r\n");
  constexpr std::string_view closing = "</plist>";
  // For the closing tag and a newline, last is 7, so 8 characters are there to compare, starting
  // at 0. The length test keeps the subtraction from wrapping on shorter text.
  return last != std::string_view::npos && last + 1 >= closing.size() &&
         bytes.substr(last + 1 - closing.size(), closing.size()) == closing;
}

}  // namespace

id PropertyList::fromBytes(std::string_view bytes, bool mutableContainers) {
  // The size test comes before the calls that narrow the size to 32 bits, and the nesting test has
  // to precede parsing, since even freeing a deep tree recurses.
  if (bytes.empty() || bytes.size() > UINT32_MAX || !endsWhole(bytes) ||
      !propertyListNestingWithin(bytes))
    return nullptr;
  plist_t raw = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &raw);
  Node root(raw);
  if (!root) return nullptr;
  auto object = toObject(root.get(), mutableContainers);
  return object ? autoreleased(std::move(object)) : nullptr;
}

id PropertyList::fromFile(const std::string& path, bool mutableContainers) {
  auto bytes = FileContents::read(path);
  return bytes ? fromBytes(*bytes, mutableContainers) : nullptr;
}

id PropertyList::deepCopy(id object) {
  Node node = toNode(object);
  // Passing false makes the containers immutable at every level, whatever the originals were.
  // Dates come back at microsecond resolution, as the tree stores them.
  auto copy = node ? toObject(node.get(), false) : nullptr;
  return copy ? autoreleased(std::move(copy)) : nullptr;
}

std::optional<std::string> PropertyList::toXML(id object) {
  Node node = toNode(object);
  if (!node) return std::nullopt;
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(node.get(), &xml, &length);
  if (!xml) return std::nullopt;
  std::string text(xml, length);
  plist_to_xml_free(xml);
  return text;
}

bool PropertyList::writeToFile(id object, const std::string& path, bool atomically) {
  // The text is complete before the file is touched: a graph with no XML form leaves an existing
  // file as it was.
  auto xml = toXML(object);
  return xml && FileContents::write(path, *xml, atomically);
}

id PropertyList::contentsOfFile(Class cls, NSString* path, Class rootKind, SEL rebuild,
                                bool mutableContainers) {
  if (!path) return nullptr;
  id root = fromFile(path->utf8(), mutableContainers);
  if (!root || !rt::isKindOf(rt::classOf(root), rootKind)) return nullptr;
  // The class has to match exactly: a root of a subclass, or of another class of the same kind, is
  // passed to rebuild, whose result is returned.
  return rt::classOf(root) == cls ? root : rt::msg<id>(cls, rebuild, root);
}

BOOL PropertyList::writeToFileMethod(id self, SEL, NSString* path, BOOL atomically) {
  return path && writeToFile(self, path->utf8(), atomically);
}
