/*
 * Implements immutable strings over one UTF-16 buffer, text_, plus a lazily built UTF-8 copy,
 * utf8_. The helpers at the top work on plain views, where a nil string becomes an empty view; the
 * methods call them and wrap each new result in an autoreleased string. Index and range access
 * goes through inBounds, which reports a fault instead of reading past the text. Code that edits
 * the text in place must get the buffer from mutableText, since that call discards the cached
 * UTF-8 form. The block at the end binds the methods to their selectors.
 */
#include "platform/foundation/NSString.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <charconv>
#include <climits>
#include <limits>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSMutableArray.h"
#include "platform/foundation/NSMutableString.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/Unicode.h"
#include "platform/runtime/NSObject.h"

namespace {

using View = std::u16string_view;

NSString* newString(std::u16string text) {
  return autoreleased(NSString::make(std::move(text)));
}

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool isAsciiSpace(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Folds one UTF-16 unit to one unit, so lengths never change and a match covers as many units as
// the needle. The price is that "ß" does not match "ss", and halves of a surrogate pair are left
// as they are.
char16_t folded(char16_t c) {
  return static_cast<char16_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT));
}

// The caller must ensure that at + needle.size() does not exceed haystack.size(); there is no
// check here. Folding runs only for units that differ and only when case is ignored.
bool matchesAt(View haystack, std::size_t at, View needle, bool caseInsensitive) {
  for (std::size_t k = 0; k < needle.size(); ++k) {
    char16_t a = haystack[at + k], b = needle[k];
    if (a != b && (!caseInsensitive || folded(a) != folded(b))) return false;
  }
  return true;
}

// An empty or nil needle is never found, so containsString: with an empty string answers NO. The
// size test must come before last is computed, because the unsigned subtraction would wrap for a
// needle longer than the text.
NSRange find(View haystack, View needle, NSStringCompareOptions options) {
  if (needle.empty() || needle.size() > haystack.size()) return NSNotFoundRange;
  bool caseInsensitive = options & NSCaseInsensitiveSearch;
  bool backwards = options & NSBackwardsSearch;
  bool anchored = options & NSAnchoredSearch;
  std::size_t last = haystack.size() - needle.size();
  // Anchored means at the start, or at the end when searching backwards.
  if (anchored) {
    std::size_t at = backwards ? last : 0;
    return matchesAt(haystack, at, needle, caseInsensitive) ? NSRange{at, needle.size()}
                                                            : NSNotFoundRange;
  }
  // Counts steps upwards in both directions, so the unsigned position never has to go below zero.
  // For "ab" in "abcab", last is 3: forwards the first try matches at 0, backwards the first try
  // matches at 3.
  for (std::size_t step = 0; step <= last; ++step) {
    std::size_t at = backwards ? last - step : step;
    if (matchesAt(haystack, at, needle, caseInsensitive)) return {at, needle.size()};
  }
  return NSNotFoundRange;
}

// The view points into the string's own buffer, so it is valid only while that string lives and is
// not changed.
View textOf(NSString* string) {
  return string ? string->utf16() : View();
}

// Leading whitespace, a sign and decimal digits, saturating as the platform does.
template <class T>
T leadingInteger(View text) {
  std::size_t i = 0;
  while (i < text.size() && isAsciiSpace(text[i])) ++i;
  bool negative = false;
  // At most one sign is consumed; a second one ends the number before any digit, giving 0.
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  long long value = 0;
  bool saturated = false;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    int digit = text[i] - u'0';
    // Tests before multiplying, so value never exceeds the maximum of T. For a 32-bit int,
    // 214748364 followed by 7 passes, since (2147483647 - 7) / 10 is 214748364; followed by 8 the
    // limit is 214748363 and the result saturates.
    if (value > (std::numeric_limits<T>::max() - digit) / 10) {
      saturated = true;
      break;
    }
    value = value * 10 + digit;
  }
  // The lowest value also arrives here: the digits of -2147483648 saturate, and the minimum
  // returned is exactly that number.
  if (saturated) return negative ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
  return static_cast<T>(negative ? -value : value);
}

// Stops at one character so that the root survives: "///" becomes "/", and "a//" becomes "a". The
// result is a view into the argument, so the argument must outlive it.
View withoutTrailingSlashes(View path) {
  while (path.size() > 1 && path.back() == u'/') path.remove_suffix(1);
  return path;
}

// Where the last component of a path without trailing slashes starts.
std::size_t lastComponentStart(View path) {
  std::size_t slash = path.rfind(u'/');
  // Without a slash the whole path is the last component, so it starts at 0.
  return slash == View::npos ? 0 : slash + 1;
}

// The index of the extension's dot in a path without trailing slashes, or npos. A leading dot
// names a hidden file, not an extension.
std::size_t extensionDot(View path) {
  std::size_t start = lastComponentStart(path);
  std::size_t dot = path.rfind(u'.');
  // A dot before the last component belongs to a directory: in "/a.b/c" the dot is at 2 and the
  // component starts at 5, so there is no extension. In ".profile" both are 0, which the equality
  // rules out.
  return dot == View::npos || dot <= start ? View::npos : dot;
}

// Case mapping can lengthen text, as "ß" becomes "SS" in upper case, so the buffer starts with 8
// spare units and is enlarged once if that is too little. Nine "ß" get 17 units but need 18: the
// first attempt overflows and reports 18, and the second fits exactly. If ICU fails, the text
// comes back unchanged.
std::u16string caseMapped(View text, bool upper) {
  std::u16string out(text.size() + 8, u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Must be reset for each attempt, because ICU functions do nothing when handed a status that
    // already holds an error.
    UErrorCode status = U_ZERO_ERROR;
    auto* dest = reinterpret_cast<UChar*>(out.data());
    auto* src = reinterpret_cast<const UChar*>(text.data());
    int32_t n = upper ? u_strToUpper(dest, out.size(), src, text.size(), "", &status)
                      : u_strToLower(dest, out.size(), src, text.size(), "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(n, u'\0');
      continue;
    }
    if (U_FAILURE(status)) return std::u16string(text);
    // Cuts off the unused spare units, which would otherwise stay in the string as trailing NULs.
    out.resize(n);
    return out;
  }
  return std::u16string(text);
}

}  // namespace

// Class methods create an instance of the class that received the message rather than always
// NSString, so a subclass gets strings of its own kind.
struct NSStringClassSide {
  static NSString* newOfClass(Class cls, View text) {
    auto string = rt::adopt(rt::cast<NSString>(rt::createInstance(cls)));
    if (string) string->text_ = std::u16string(text);
    return autoreleased(std::move(string));
  }
  // A nil argument gives an empty string, whereas withUTF8String answers nil for a null pointer.
  static id withString(Class self, SEL, NSString* other) { return newOfClass(self, textOf(other)); }
  static id withUTF8String(Class self, SEL, const char* utf8) {
    if (!utf8) return nullptr;
    return newOfClass(self, unicode::fromUTF8(utf8));
  }
};

NSString::~NSString() {
  // Relaxed order is enough because nothing else may be using the object once it is being
  // destroyed.
  delete utf8_.load(std::memory_order_relaxed);
}

rt::Ref<NSString> NSString::make(std::string_view utf8) {
  return make(unicode::fromUTF8(utf8));
}

// Always makes a plain NSString, whatever the caller's class; copy relies on this to turn a
// mutable string into an immutable one. The UTF-8 overload ends up here too.
rt::Ref<NSString> NSString::make(std::u16string utf16) {
  auto string = rt::adopt(static_cast<NSString*>(rt::createInstance(classObject())));
  string->text_ = std::move(utf16);
  return string;
}

// Gives up the owning reference, so the caller gets a plain pointer it need not release.
NSString* NSString::makeImmortal(std::string_view utf8) {
  NSString* string = make(utf8).leak();
  // Far from zero in both directions, so no balance of retains and releases ever frees it.
  string->retainCount.store(std::numeric_limits<long>::max() / 2, std::memory_order_relaxed);
  return string;
}

// Converts anew on each call and returns an independent copy; only UTF8String uses the cache.
std::string NSString::utf8() const {
  return unicode::toUTF8(text_);
}

bool NSString::isMutable() const {
  // Asks the runtime class in isa, not the C++ type, since mutable instances are also handled
  // through NSString pointers.
  return rt::isKindOf(isa, NSMutableString::classObject());
}

// Call this for each change and finish writing before anyone asks for UTF8String: a call in
// between would cache half-edited text, and writing through an old reference would leave the cache
// stale. Pointers handed out earlier by UTF8String dangle afterwards.
std::u16string& NSString::mutableText() {
  delete utf8_.exchange(nullptr, std::memory_order_acq_rel);
  return text_;
}

NSUInteger NSString::length() const {
  return text_.size();
}

unichar NSString::characterAtIndex(NSUInteger index) const {
  // Asking for a length of 1 makes an index equal to the length fail, although an empty range
  // there is valid.
  if (!inBounds({index, 1}, "characterAtIndex:")) return 0;
  return text_[index];
}

// The returned pointer belongs to the string and lasts until the text is changed or the string is
// destroyed.
const char* NSString::UTF8String() const {
  std::string* cached = utf8_.load(std::memory_order_acquire);
  if (cached) return cached->c_str();
  auto* made = new std::string(utf8());
  // Two threads may both build the form, but only one can install it. The loser's failed exchange
  // loads the winner's pointer into cached, so it deletes its own copy and both return the same
  // text.
  if (utf8_.compare_exchange_strong(cached, made, std::memory_order_acq_rel)) return made->c_str();
  delete made;
  return cached->c_str();
}

BOOL NSString::isEqual(id other) const {
  auto* string = rt::dynamicCast<NSString>(other);
  // Compares unit by unit without normalizing, so a precomposed "é" differs from "e" with a
  // combining accent.
  return string && string->text_ == text_;
}

BOOL NSString::isEqualToString(NSString* other) const {
  return other && other->text_ == text_;
}

NSUInteger NSString::hash() const {
  // Depends on the text alone, so strings that isEqual calls equal hash alike. The multiplication
  // wraps, as unsigned arithmetic may. Changing a mutable string changes its hash.
  NSUInteger h = 1469598103934665603ul;
  for (char16_t c : text_) h = (h ^ c) * 1099511628211ul;
  return h;
}

NSString* NSString::description() {
  return this;
}

id NSString::copy() {
  // An immutable string can share itself, so only a mutable one is duplicated. Either way the
  // caller owns one reference.
  if (!isMutable()) return rt::retainObject(this);
  return make(text_).leak();
}

id NSString::mutableCopy() const {
  auto copy = rt::adopt(static_cast<NSString*>(rt::createInstance(NSMutableString::classObject())));
  copy->text_ = text_;
  return copy.leak();
}

NSString* NSString::substringFromIndex(NSUInteger from) const {
  // An index past the end must not reach the subtraction, which would wrap; it passes length 0 and
  // is then rejected for its location. An index equal to the length gives an empty string.
  return substringWithRange({from, from <= text_.size() ? text_.size() - from : 0});
}

NSString* NSString::substringToIndex(NSUInteger to) const {
  return substringWithRange({0, to});
}

bool NSString::inBounds(NSRange range, const char* selector) const {
  // Subtracts instead of adding location and length, since that sum could wrap and look valid.
  // With 5 units, {3, 2} and {5, 0} pass, while {3, 3} fails because only 2 units remain.
  if (range.location <= text_.size() && range.length <= text_.size() - range.location) return true;
  rt::reportFault(std::string("-[") + isa->name + ' ' + selector + "]: range {" +
                  std::to_string(range.location) + ", " + std::to_string(range.length) +
                  "} beyond length " + std::to_string(text_.size()));
  return false;
}

NSString* NSString::substringWithRange(NSRange range) const {
  if (!inBounds(range, "substringWithRange:")) return nullptr;
  return newString(text_.substr(range.location, range.length));
}

NSString* NSString::stringByAppendingString(NSString* other) const {
  return newString(text_ + std::u16string(textOf(other)));
}

NSRange NSString::rangeOfString(NSString* needle) const {
  return find(text_, textOf(needle), 0);
}

NSRange NSString::rangeOfStringWithOptions(NSString* needle, NSStringCompareOptions options) const {
  return find(text_, textOf(needle), options);
}

BOOL NSString::hasPrefix(NSString* prefix) const {
  // An empty prefix answers NO, in line with find; hasSuffix does the same.
  return prefix && !prefix->text_.empty() && View(text_).starts_with(prefix->text_);
}

BOOL NSString::hasSuffix(NSString* suffix) const {
  return suffix && !suffix->text_.empty() && View(text_).ends_with(suffix->text_);
}

NSComparisonResult NSString::compare(NSString* other) const {
  // Orders by the numeric value of the units, not by language: "a" (0x61) sorts after "B" (0x42).
  // A nil argument counts as empty text.
  int order = View(text_).compare(textOf(other));
  return order < 0 ? NSOrderedAscending : order > 0 ? NSOrderedDescending : NSOrderedSame;
}

NSComparisonResult NSString::caseInsensitiveCompare(NSString* other) const {
  View a = text_, b = textOf(other);
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    char16_t x = folded(a[i]), y = folded(b[i]);
    if (x != y) return x < y ? NSOrderedAscending : NSOrderedDescending;
  }
  // Reached when one text is a folded prefix of the other; the shorter then sorts first.
  if (a.size() == b.size()) return NSOrderedSame;
  return a.size() < b.size() ? NSOrderedAscending : NSOrderedDescending;
}

int NSString::intValue() const {
  return leadingInteger<int>(text_);
}

NSInteger NSString::integerValue() const {
  return leadingInteger<NSInteger>(text_);
}

double NSString::doubleValue() const {
  std::string text = utf8();
  std::size_t i = 0;
  while (i < text.size() && isAsciiSpace(text[i])) ++i;
  // from_chars accepts neither leading whitespace nor a plus sign, so both are skipped by hand. It
  // ignores the locale and stops at the first unit that does not fit, and text without a number
  // leaves value at 0.
  if (i < text.size() && text[i] == '+') ++i;
  double value = 0;
  std::from_chars(text.data() + i, text.data() + text.size(), value);
  return value;
}

float NSString::floatValue() const {
  return static_cast<float>(doubleValue());
}

// YES when the text starts, after whitespace, a sign and zeros, with Y, y, T, t or a digit 1-9.
BOOL NSString::boolValue() const {
  std::size_t i = 0;
  while (i < text_.size() && isAsciiSpace(text_[i])) ++i;
  if (i < text_.size() && (text_[i] == u'+' || text_[i] == u'-')) ++i;
  while (i < text_.size() && text_[i] == u'0') ++i;
  // Text that ends within the zeros, such as "000", is NO, while "-007" reaches the 7 and is YES.
  if (i == text_.size()) return NO;
  char16_t c = text_[i];
  return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

NSString* NSString::lowercaseString() const {
  return newString(caseMapped(text_, false));
}

NSString* NSString::uppercaseString() const {
  return newString(caseMapped(text_, true));
}

NSString* NSString::stringByReplacingOccurrencesOfString(NSString* target,
                                                         NSString* replacement) const {
  View from = textOf(target), to = textOf(replacement);
  // An empty target would match at every position without start ever advancing, so the text is
  // returned unchanged.
  if (from.empty()) return newString(text_);
  std::u16string out;
  std::size_t start = 0;
  // Searches the original text and resumes after each match, so inserted text is never searched
  // again: replacing "aa" with "a" in "aaa" gives "aa". A nil replacement deletes the matches.
  for (std::size_t at; (at = View(text_).find(from, start)) != View::npos;
       start = at + from.size()) {
    out.append(text_, start, at - start);
    out.append(to);
  }
  out.append(text_, start);
  return newString(std::move(out));
}

BOOL NSString::containsString(NSString* other) const {
  return find(text_, textOf(other), 0).location != static_cast<NSUInteger>(NSNotFound);
}

NSArray* NSString::componentsSeparatedByString(NSString* separator) const {
  auto parts = NSMutableArray::make();
  View text = text_, sep = textOf(separator);
  if (sep.empty()) {
    parts->add(NSString::make(text_));
    return autoreleased<NSArray>(std::move(parts));
  }
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(sep, start);
    // At the last part at is npos, and substr clamps the huge length to what is left. There is
    // always one part more than separators: ",a," gives "", "a" and "".
    parts->add(NSString::make(std::u16string(text.substr(start, at - start))));
    if (at == View::npos) break;
    start = at + sep.size();
  }
  return autoreleased<NSArray>(std::move(parts));
}

NSString* NSString::lastPathComponent() const {
  View path = withoutTrailingSlashes(text_);
  // The root has nothing after its slash, so it is returned as its own last component.
  if (path == u"/") return newString(u"/");
  return newString(std::u16string(path.substr(lastComponentStart(path))));
}

NSString* NSString::pathExtension() const {
  View path = withoutTrailingSlashes(text_);
  std::size_t dot = extensionDot(path);
  return newString(dot == View::npos ? u"" : std::u16string(path.substr(dot + 1)));
}

NSString* NSString::stringByDeletingPathExtension() const {
  View path = withoutTrailingSlashes(text_);
  std::size_t dot = extensionDot(path);
  // Trailing slashes go even when there is no extension: "a.txt/" gives "a" and "dir/" gives
  // "dir".
  return newString(std::u16string(dot == View::npos ? path : path.substr(0, dot)));
}

NSString* NSString::stringByDeletingLastPathComponent() const {
  View path = withoutTrailingSlashes(text_);
  std::size_t slash = path.rfind(u'/');
  if (slash == View::npos) return newString(u"");
  if (slash == 0) return newString(u"/");
  // Repeated slashes before the removed component are dropped as well: "/a//b" is cut to "/a/" and
  // then to "/a".
  return newString(std::u16string(withoutTrailingSlashes(path.substr(0, slash))));
}

NSString* NSString::stringByAppendingPathComponent(NSString* component) const {
  View base = withoutTrailingSlashes(text_);
  View tail = textOf(component);
  while (!tail.empty() && tail.front() == u'/') tail.remove_prefix(1);
  std::u16string path(base);
  // Adds a slash only between two non-empty parts and not after the root: "/" with "b" gives "/b",
  // "a/" with "/b/" gives "a/b", and an empty base gives just the component.
  if (!path.empty() && path != u"/" && !tail.empty()) path += u'/';
  path += tail;
  return newString(std::u16string(withoutTrailingSlashes(path)));
}

NSString* NSString::stringByAppendingPathExtension(NSString* extension) const {
  std::u16string path(withoutTrailingSlashes(text_));
  path += u'.';
  path += textOf(extension);
  return newString(std::move(path));
}

std::string toUTF8(id string) {
  auto* s = rt::dynamicCast<NSString>(string);
  return s ? s->utf8() : std::string();
}

// The members must match the signatures their selectors declare in the header; a new method needs
// an entry here to be reachable by message.
DEFERRO_IMPLEMENT(NSString, NSObject) {
  c.method<&NSString::length>(sel::length)
      .method<&NSString::characterAtIndex>(sel::characterAtIndex)
      .method<&NSString::UTF8String>(sel::UTF8String)
      .method<&NSString::isEqual>(sel::isEqual)
      .method<&NSString::isEqualToString>(sel::isEqualToString)
      .method<&NSString::hash>(sel::hash)
      .method<&NSString::description>(sel::description)
      .method<&NSString::copy>(sel::copy)
      .method<&NSString::mutableCopy>(sel::mutableCopy)
      .method<&NSString::substringFromIndex>(sel::substringFromIndex)
      .method<&NSString::substringToIndex>(sel::substringToIndex)
      .method<&NSString::substringWithRange>(sel::substringWithRange)
      .method<&NSString::stringByAppendingString>(sel::stringByAppendingString)
      .method<&NSString::rangeOfString>(sel::rangeOfString)
      .method<&NSString::rangeOfStringWithOptions>(sel::rangeOfString_options)
      .method<&NSString::hasPrefix>(sel::hasPrefix)
      .method<&NSString::hasSuffix>(sel::hasSuffix)
      .method<&NSString::compare>(sel::compare)
      .method<&NSString::caseInsensitiveCompare>(sel::caseInsensitiveCompare)
      .method<&NSString::intValue>(sel::intValue)
      .method<&NSString::integerValue>(sel::integerValue)
      .method<&NSString::doubleValue>(sel::doubleValue)
      .method<&NSString::floatValue>(sel::floatValue)
      .method<&NSString::boolValue>(sel::boolValue)
      .method<&NSString::lowercaseString>(sel::lowercaseString)
      .method<&NSString::uppercaseString>(sel::uppercaseString)
      .method<&NSString::stringByReplacingOccurrencesOfString>(
          "stringByReplacingOccurrencesOfString:withString:")
      .method<&NSString::containsString>(sel::containsString)
      .method<&NSString::componentsSeparatedByString>(sel::componentsSeparatedByString)
      .method<&NSString::lastPathComponent>(sel::lastPathComponent)
      .method<&NSString::pathExtension>(sel::pathExtension)
      .method<&NSString::stringByDeletingPathExtension>(sel::stringByDeletingPathExtension)
      .method<&NSString::stringByDeletingLastPathComponent>(sel::stringByDeletingLastPathComponent)
      .method<&NSString::stringByAppendingPathComponent>(sel::stringByAppendingPathComponent)
      .method<&NSString::stringByAppendingPathExtension>(sel::stringByAppendingPathExtension);
  c.classMethod<&emptyInstance<>>(sel::string)
      .classMethod<&NSStringClassSide::withString>(sel::stringWithString)
      .classMethod<&NSStringClassSide::withUTF8String>(sel::stringWithUTF8String);
}
