/*
 * Converts between Foundation objects and property lists, with libplist's node tree as the middle
 * form. Writing goes from toNode through libplist's XML to withFarDates; reading checks the bytes,
 * rewrites far dates in XML, lets libplist parse and then builds objects with toObject. A deep
 * copy runs toNode and toObject back to back without any text. Conversion is all or nothing: one
 * value that cannot be converted makes the whole result null, and the unique_ptr around the root
 * frees what was built.
 */
#include "platform/foundation/PropertyList.h"

#include <plist/plist.h>

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>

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

// Freeing a node frees its whole subtree, so a Node may own only a root or an item not yet
// attached to a parent.
struct PlistFree {
  void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, PlistFree>;

// Dates in libplist 2.2 are whole seconds since 2001 in 32 bits plus microseconds, 1933 to 2069,
// while the list's form itself, <date>YYYY-MM-DDTHH:MM:SSZ</date>, reaches from year 1 to 9999.
// A date outside libplist's range travels through it as a string that holds a per-process token
// and the seconds, and becomes a <date> again in the text written; in a text read, such a <date>
// becomes that string before libplist sees it. A date outside years 1 to 9999 has no form: the
// write fails rather than store another date.
constexpr double firstDate = -63113904000.0;      // 0001-01-01T00:00:00Z, from 2001
constexpr double afterLastDate = 252423993600.0;  // 10000-01-01T00:00:00Z, from 2001
// Seconds from 1970-01-01 to 2001-01-01 UTC: added to go from list time to Unix time, subtracted
// to come back.
constexpr long long referenceDateToUnix = 978307200;

bool libplistKeeps(double seconds) {
  return seconds >= INT32_MIN && seconds <= INT32_MAX;
}

const std::string& farDateToken() {
  static const std::string token = [] {
    // The token is drawn once per process, so that a string in a user's list is not mistaken for a
    // far date. Writing and reading must use the same token, which is why both go through this
    // function.
    std::random_device random;
    char text[64];
    std::snprintf(text, sizeof text, "deferro-far-date-%08x%08x%08x:", random(), random(),
                  random());
    return std::string(text);
  }();
  return token;
}

std::optional<double> farDateIn(std::string_view text) {
  const std::string& token = farDateToken();
  if (!text.starts_with(token)) return std::nullopt;
  text.remove_prefix(token.size());
  long long seconds = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The digits must run to the end of the text; a token followed by anything else stays an
  // ordinary string.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return static_cast<double>(seconds);
}

std::string isoDate(long long secondsSince2001) {
  using namespace std::chrono;
  sys_seconds instant{seconds(secondsSince2001 + referenceDateToUnix)};
  // Rounding down rather than toward zero keeps the time of day from going negative before 1970:
  // one second before the Unix epoch is day -1 at 23:59:59, giving 1969-12-31T23:59:59Z.
  sys_days day = floor<days>(instant);
  year_month_day date{day};
  hh_mm_ss time{instant - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lldZ", int(date.year()),
                unsigned(date.month()), unsigned(date.day()),
                static_cast<long long>(time.hours().count()),
                static_cast<long long>(time.minutes().count()),
                static_cast<long long>(time.seconds().count()));
  return text;
}

// The seconds since 2001 of a <date>'s text; nothing when it is not a real date and time.
std::optional<long long> secondsOfIsoDate(std::string_view text) {
  int y = 0;
  unsigned mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  char z = 0;
  std::string copy(text);
  int n = 0;
  // %n is not counted in the result, so a full match returns 7. Comparing n with the size refuses
  // text after the Z.
  if (std::sscanf(copy.c_str(), "%4d-%2u-%2uT%2u:%2u:%2u%c%n", &y, &mo, &d, &h, &mi, &sec, &z,
                  &n) != 7 ||
      z != 'Z' || static_cast<std::size_t>(n) != copy.size())
    return std::nullopt;
  using namespace std::chrono;
  year_month_day date{year(y), month(mo), day(d)};
  // date.ok() refuses days the calendar lacks, such as 30 February; a leap second written as 60 is
  // refused too.
  if (y < 1 || !date.ok() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
  long long unix = duration_cast<seconds>(sys_days(date).time_since_epoch()).count() + h * 3600LL +
                   mi * 60LL + sec;
  return unix - referenceDateToUnix;
}

plist_t newDate(NSTimeInterval interval) {
  // Floor keeps the microseconds from being negative: -0.5 becomes second -1 plus 500000
  // microseconds, which toObject adds up to -0.5 again.
  double seconds = std::floor(interval);
  // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
  if (!(seconds >= firstDate && seconds < afterLastDate)) return nullptr;
  if (!libplistKeeps(seconds)) {
    // The form keeps whole seconds, as it does for the dates libplist writes.
    std::string text = farDateToken() + std::to_string(static_cast<long long>(seconds));
    return plist_new_string(text.c_str());
  }
  auto micro = static_cast<int32_t>(std::lround((interval - seconds) * 1e6));
  // Rounding can reach a full second, as 0.9999999 does; it is held at 999999 because the seconds
  // are already fixed.
  if (micro >= 1000000) micro = 999999;
  return plist_new_date(static_cast<int32_t>(seconds), micro);
}

// The text libplist wrote, with each far date's string made a <date> again.
std::string withFarDates(std::string xml) {
  const std::string open = "<string>" + farDateToken();
  for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at)) {
    std::size_t close = xml.find("</string>", at);
    if (close == std::string::npos) break;
    // 8 is the length of "<string>", and the 9 below is that of "</string>".
    std::string_view inner(xml.data() + at + 8, close - at - 8);
    auto seconds = farDateIn(inner);
    if (!seconds) {
      at = close;
      continue;
    }
    std::string date = "<date>" + isoDate(static_cast<long long>(*seconds)) + "</date>";
    xml.replace(at, close + 9 - at, date);
    // The search goes on after the replacement, whose length differs from that of the text it
    // replaced.
    at += date.size();
  }
  return xml;
}

// A text to read, with each <date> that libplist cannot hold made a far date's string.
std::string withoutFarDates(std::string_view bytes) {
  std::string xml(bytes);
  constexpr std::string_view open = "<date>", close = "</date>";
  for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at)) {
    std::size_t end = xml.find(close, at);
    if (end == std::string::npos) break;
    std::string_view inner(xml.data() + at + open.size(), end - at - open.size());
    auto seconds = secondsOfIsoDate(inner);
    // A date libplist can hold, or one that does not parse, is left for libplist to deal with.
    // 2100-01-01T00:00:00Z is 3124137600 seconds after 2001, above the 32-bit limit of 2147483647,
    // so it is replaced.
    if (!seconds || libplistKeeps(static_cast<double>(*seconds))) {
      at = end;
      continue;
    }
    std::string text = "<string>" + farDateToken() + std::to_string(*seconds) + "</string>";
    xml.replace(at, end + close.size() - at, text);
    at += text.size();
  }
  return xml;
}

plist_t newNumber(NSNumber* number) {
  switch (number->kind()) {
    case NSNumber::Kind::Bool:
      return plist_new_bool(number->boolValue());
    case NSNumber::Kind::Floating:
      return plist_new_real(number->doubleValue());
    case NSNumber::Kind::Unsigned:
      return plist_new_uint(static_cast<uint64_t>(number->unsignedIntegerValue()));
    // A negative value goes in as its 64-bit two's complement, so -1 becomes the largest uint64_t;
    // the cast to long long in toObject turns that back into -1.
    case NSNumber::Kind::Integer:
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
      // Returning here drops node, which frees the elements already appended to it.
      if (!item) return nullptr;
      // The parent takes ownership of the item, so it must be released from its Node or it would
      // be freed twice.
      plist_array_append_item(node.get(), item.release());
    }
    return node;
  }
  if (auto* dictionary = rt::dynamicCast<NSDictionary>(object)) {
    Node node(plist_new_dict());
    for (const auto& entry : *dictionary) {
      auto* key = rt::dynamicCast<NSString>(entry.key);
      Node item = toNode(entry.value);
      // Keys have to be strings; any other key fails the whole dictionary rather than being
      // dropped.
      if (!key || !item) return nullptr;
      plist_dict_set_item(node.get(), key->UTF8String(), item.release());
    }
    return node;
  }
  return nullptr;
}

rt::Ref<NSObject> toObject(plist_t node, bool mutableContainers);

// Fills a mutable array and, unless mutable containers were asked for, returns an immutable copy.
// The flag is passed down, so nested containers follow the same choice. The nodes from
// plist_array_get_item still belong to the parent and are not freed here.
rt::Ref<NSObject> arrayOf(plist_t node, bool mutableContainers) {
  auto array = NSMutableArray::make();
  uint32_t size = plist_array_get_size(node);
  for (uint32_t i = 0; i < size; ++i) {
    auto element = toObject(plist_array_get_item(node, i), mutableContainers);
    if (!element) return nullptr;
    array->addObject(element);
  }
  if (mutableContainers) return array;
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
    // libplist allocates each key for the caller, while the value still belongs to the dictionary.
    // A null value marks the end of the iteration.
    std::unique_ptr<char, decltype(&std::free)> heldKey(key, &std::free);
    if (!value) break;
    auto object = toObject(value, mutableContainers);
    if (!key || !object) {
      // Leaves the loop instead of returning, so that the iterator is freed below on this path
      // too.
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
      std::string_view value(text ? text : "", text ? length : 0);
      // A far date arrives as a tokened string, either from withoutFarDates or straight from
      // newDate during a deep copy, and becomes a date again here.
      if (auto far = farDateIn(value)) return NSDate::make(*far);
      return NSString::make(value);
    }
    case PLIST_DATE: {
      int32_t seconds = 0, micro = 0;
      plist_get_date_val(node, &seconds, &micro);
      return NSDate::make(seconds + micro / 1e6);
    }
    case PLIST_DATA: {
      uint64_t length = 0;
      auto* bytes = reinterpret_cast<const std::uint8_t*>(plist_get_data_ptr(node, &length));
      // A null pointer is paired with length 0, so it gives empty data rather than a span over
      // nothing.
      return NSData::make(std::span<const std::uint8_t>(bytes, bytes ? length : 0));
    }
    case PLIST_ARRAY:
      return arrayOf(node, mutableContainers);
    case PLIST_DICT:
      return dictionaryOf(node, mutableContainers);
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
  // For a text ending in "</plist>" and a newline, last is the index of the ">", so the eight
  // characters compared are exactly the closing tag. The size test comes first because the
  // subtraction would wrap on a shorter text.
  return last != std::string_view::npos && last + 1 >= closing.size() &&
         bytes.substr(last + 1 - closing.size(), closing.size()) == closing;
}

}  // namespace

id PropertyList::fromBytes(std::string_view bytes, bool mutableContainers) {
  // The order matters: the size is checked before endsWhole narrows it to 32 bits, and the nesting
  // before libplist and the recursive toObject see the bytes.
  if (bytes.empty() || bytes.size() > UINT32_MAX || !endsWhole(bytes) ||
      !propertyListNestingWithin(bytes))
    return nullptr;
  plist_t raw = nullptr;
  if (plist_is_binary(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &raw);
  } else {
    // Only XML is rewritten; a binary list goes to libplist untouched, since the search for <date>
    // tags makes sense in text alone.
    std::string xml = withoutFarDates(bytes);
    plist_from_memory(xml.data(), static_cast<uint32_t>(xml.size()), &raw);
  }
  Node root(raw);
  if (!root) return nullptr;
  auto object = toObject(root.get(), mutableContainers);
  return object ? autoreleased(std::move(object)) : nullptr;
}

id PropertyList::fromFile(const std::string& path, bool mutableContainers) {
  auto bytes = FileContents::read(path);
  return bytes ? fromBytes(*bytes, mutableContainers) : nullptr;
}

// Builds a node tree and reads it back with immutable containers, so the copy's containers are
// immutable at every level even when the source's were mutable. An object that is not a property
// list gives null.
id PropertyList::deepCopy(id object) {
  Node node = toNode(object);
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
  // The text is copied out first, because the buffer belongs to libplist and goes back through its
  // own free function.
  std::string text(xml, length);
  plist_to_xml_free(xml);
  return withFarDates(std::move(text));
}

bool PropertyList::writeToFile(id object, const std::string& path, bool atomically) {
  auto xml = toXML(object);
  // When the object has no XML form, write is never called, so a file already at the path is left
  // alone.
  return xml && FileContents::write(path, *xml, atomically);
}

// Shared body for class methods that load a file. The root must be of rootKind, so a file holding
// a dictionary gives null where an array is wanted. A root whose class is exactly cls is returned
// as it is; otherwise cls is sent rebuild with the root to make its own object.
id PropertyList::contentsOfFile(Class cls, NSString* path, Class rootKind, SEL rebuild,
                                bool mutableContainers) {
  if (!path) return nullptr;
  id root = fromFile(path->utf8(), mutableContainers);
  if (!root || !rt::isKindOf(rt::classOf(root), rootKind)) return nullptr;
  return rt::classOf(root) == cls ? root : rt::msg<id>(cls, rebuild, root);
}

// Has the receiver and selector parameters of a method implementation, so classes can register it
// directly; a null path answers NO.
BOOL PropertyList::writeToFileMethod(id self, SEL, NSString* path, BOOL atomically) {
  return path && writeToFile(self, path->utf8(), atomically);
}
