/*
 * Parses absolute URL text into scheme, host and decoded path, and answers questions from those
 * parts. Text enters through NSURL::make, which rejects what is malformed instead of repairing it;
 * fileURL escapes a disk path first and then takes the same route. Nothing here changes a URL
 * after make has filled it in, and copying, equality and hashing rely on that.
 */
#include "platform/foundation/NSURL.h"

#include <cctype>
#include <filesystem>
#include <functional>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace {

bool isSchemeCharacter(char c, bool first) {
  // Digits and the signs + - . are refused in first place, so "h2:" is a scheme and "2h:" is not.
  return std::isalpha(static_cast<unsigned char>(c)) ||
         (!first &&
          (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'));
}

// Characters that may appear in a URL as they are; everything else must come percent-escaped.
bool isURLCharacter(unsigned char c) {
  // Space, control bytes and bytes from 0x7F up fail, so UTF-8 text must be escaped. '%' passes
  // without a look at the digits after it.
  return c > 0x20 && c < 0x7F && c != '"' && c != '<' && c != '>' && c != '\\' && c != '^' &&
         c != '`' && c != '{' && c != '|' && c != '}';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int high, low;
    // An incomplete or non-hex escape is copied as it stands: "a%2" and "%zz" come out unchanged.
    // Output is not scanned again, so "%2541" gives "%41".
    if (text[i] == '%' && i + 2 < text.size() && (high = hexValue(text[i + 1])) >= 0 &&
        (low = hexValue(text[i + 2])) >= 0) {
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string percentEncodedPath(std::string_view path) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    // These three are legal in a URL but would change the meaning of a file name: make would cut
    // "a?b" at the '?', and a literal '%' could be read as an escape. A slash stays, as the
    // separator.
    if (isURLCharacter(c) && c != '%' && c != '?' && c != '#') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 0xF];
    }
  }
  return out;
}

NSString* newString(const std::string& text) {
  return autoreleased(NSString::make(text));
}

}  // namespace

struct NSURLClassSide {
  static id withString(Class, SEL, NSString* text) {
    return text ? autoreleased(NSURL::make(text->utf8())) : nullptr;
  }
  static id fileURLWithPath(Class, SEL, NSString* path) {
    return path ? autoreleased(NSURL::fileURL(path->utf8())) : nullptr;
  }
};

rt::Ref<NSURL> NSURL::make(std::string_view text) {
  std::size_t colon = text.find(':');
  // Without a colon, or with nothing before it, there is no scheme and the text is not absolute.
  if (colon == std::string_view::npos || colon == 0) return nullptr;
  for (std::size_t i = 0; i < colon; ++i)
    if (!isSchemeCharacter(text[i], i == 0)) return nullptr;
  for (unsigned char c : text)
    if (!isURLCharacter(c)) return nullptr;

  auto url = rt::adopt(static_cast<NSURL*>(rt::createInstance(classObject())));
  url->absolute_ = std::string(text);
  url->scheme_ = std::string(text.substr(0, colon));
  std::string_view rest = text.substr(colon + 1);
  rest = rest.substr(0, rest.find_first_of("?#"));
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    std::size_t at = authority.rfind('@');
    // User info goes first, since its colon would otherwise end the host: "u:p@host:80" becomes
    // "host:80", then "host".
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    url->host_ = std::string(authority.substr(0, authority.find(':')));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  }
  url->path_ = percentDecoded(rest);
  return url;
}

rt::Ref<NSURL> NSURL::fileURL(std::string_view path) {
  // A relative path is taken from the working directory, as the platform does.
  std::string absolute(path);
  if (!absolute.starts_with('/')) {
    std::error_code error;
    absolute = (std::filesystem::current_path(error) / absolute).string();
  }
  return make("file://" + percentEncodedPath(absolute));
}

NSString* NSURL::absoluteString() const {
  return newString(absolute_);
}

NSString* NSURL::path() const {
  // Trimmed on a copy, so absoluteString keeps its slashes: "/a/b//" reads as "/a/b", while the
  // root stays "/".
  std::string path = path_;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return newString(path);
}

NSString* NSURL::scheme() const {
  return newString(scheme_);
}

NSString* NSURL::host() const {
  return host_.empty() ? nullptr : newString(host_);
}

NSString* NSURL::lastPathComponent() const {
  return sel::lastPathComponent(path());
}

BOOL NSURL::isFileURL() const {
  // Lowered on a copy, so "FILE:" counts as a file URL while scheme() still answers as written.
  std::string lower = scheme_;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "file";
}

BOOL NSURL::isEqual(id other) const {
  auto* url = rt::dynamicCast<NSURL>(other);
  return url && url->absolute_ == absolute_;
}

NSUInteger NSURL::hash() const {
  return std::hash<std::string>()(absolute_);
}

NSString* NSURL::description() const {
  return absoluteString();
}

id NSURL::copy() {
  // An immutable object can serve as its own copy; the caller gets one more reference to it.
  return rt::retainObject(this);
}

DEFERRO_IMPLEMENT(NSURL, NSObject) {
  c.method<&NSURL::absoluteString>(sel::absoluteString)
      .method<&NSURL::path>(sel::path)
      .method<&NSURL::scheme>(sel::scheme)
      .method<&NSURL::host>(sel::host)
      .method<&NSURL::lastPathComponent>(sel::lastPathComponent)
      .method<&NSURL::isFileURL>(sel::isFileURL)
      .method<&NSURL::isEqual>(sel::isEqual)
      .method<&NSURL::hash>(sel::hash)
      .method<&NSURL::description>(sel::description)
      .method<&NSURL::copy>(sel::copy);
  c.classMethod<&NSURLClassSide::withString>(sel::URLWithString)
      .classMethod<&NSURLClassSide::fileURLWithPath>(sel::fileURLWithPath);
}
