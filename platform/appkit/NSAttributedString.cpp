/*
 * Stores text as UTF-16 units beside a list of runs that hold lengths but no start positions, so a
 * position is found by adding lengths from the front. The run lengths must add up to the text's
 * length, and an empty text has no runs. Attribute dictionaries are copied on the way in and then
 * shared between strings, which is sound because a kept dictionary does not change. Code that
 * edits a range cuts the runs at its ends with splitAt and afterwards restores the joined form
 * with mergeRuns, on which equality relies.
 */
#include "platform/appkit/NSAttributedString.h"

#include <string>

#include "platform/appkit/NSMutableAttributedString.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ObjectEquality.h"
#include "platform/runtime/NSObject.h"

NSString* const NSForegroundColorAttributeName = NSString::makeImmortal("NSColor");
NSString* const NSFontAttributeName = NSString::makeImmortal("NSFont");
NSString* const NSParagraphStyleAttributeName = NSString::makeImmortal("NSParagraphStyle");

namespace {

// One empty dictionary serves all runs without attributes; its reference is given up on purpose so
// that it lasts as long as the process.
NSDictionary* noAttributes() {
  static NSDictionary* const empty = NSDictionary::make().leak();
  return empty;
}

}  // namespace

rt::Ref<NSDictionary> NSAttributedString::keptAttributes(NSDictionary* attributes) {
  if (!attributes) return noAttributes();
  // The copy message returns a reference the caller owns, so it is adopted; retaining it again
  // would leak the dictionary.
  return rt::Ref<NSDictionary>::adopt(rt::cast<NSDictionary>(sel::copy(attributes)));
}

rt::Ref<NSAttributedString> NSAttributedString::make(NSString* string, NSDictionary* attributes) {
  auto made = rt::adopt(static_cast<NSAttributedString*>(rt::createInstance(classObject())));
  // A null string gives an empty text here, while the init methods treat it as a fault.
  made->takeContents(std::u16string(string ? string->utf16() : u""), attributes);
  return made;
}

rt::Ref<NSAttributedString> NSAttributedString::make(std::u16string text,
                                                     NSDictionary* attributes) {
  auto made = rt::adopt(static_cast<NSAttributedString*>(rt::createInstance(classObject())));
  made->takeContents(std::move(text), attributes);
  return made;
}

void NSAttributedString::takeContents(std::u16string text, NSDictionary* attributes) {
  text_ = std::move(text);
  runs_.clear();
  // Attributes given with an empty text are dropped, since a run of length zero would break the
  // comparison of runs.
  if (!text_.empty()) runs_.push_back({text_.size(), keptAttributes(attributes)});
}

id NSAttributedString::initWithString(NSString* string) {
  return initWithStringAttributes(string, nullptr);
}

id NSAttributedString::initWithStringAttributes(NSString* string, NSDictionary* attributes) {
  if (!string) {
    // The fault is reported first because it reads the class name from this object. The release
    // then gives up the allocated object, as the caller gets nil in its place.
    rt::reportFault(std::string("-[") + isa->name + " initWithString:]: nil string");
    rt::releaseObject(this);
    return nil;
  }
  takeContents(std::u16string(string->utf16()), attributes);
  return this;
}

id NSAttributedString::initWithAttributedString(NSAttributedString* other) {
  if (!other) {
    rt::reportFault(std::string("-[") + isa->name + " initWithAttributedString:]: nil string");
    rt::releaseObject(this);
    return nil;
  }
  text_ = other->text_;
  // Copies the list but shares the dictionaries, which were made immutable when the other string
  // took them.
  runs_ = other->runs_;
  return this;
}

id NSAttributedString::string() const {
  return autoreleased(NSString::make(text_));
}

// With runs of 3 and 4 units, index 5 passes the first run, falls below 3 + 4 and gives the range
// {3, 4}. Index 7 fails the bounds check, and effectiveRange is then left unwritten.
NSDictionary* NSAttributedString::attributesAtIndex(NSUInteger index,
                                                    NSRange* effectiveRange) const {
  if (!inBounds({index, 1}, "attributesAtIndex:effectiveRange:")) return nil;
  NSUInteger start = 0;
  for (const Run& run : runs_) {
    if (index < start + run.length) {
      if (effectiveRange) *effectiveRange = {start, run.length};
      return run.attributes;
    }
    start += run.length;
  }
  return nil;
}

BOOL NSAttributedString::isEqual(id other) const {
  auto* string = rt::dynamicCast<NSAttributedString>(other);
  return string && isEqualToAttributedString(string);
}

// Comparing run by run needs joined runs on both sides: runs of 2 and 3 with equal attributes
// would differ from a single run of 5.
BOOL NSAttributedString::isEqualToAttributedString(NSAttributedString* other) const {
  if (!other || other->text_ != text_ || other->runs_.size() != runs_.size()) return NO;
  for (std::size_t i = 0; i < runs_.size(); ++i)
    if (runs_[i].length != other->runs_[i].length ||
        !objectsEqual(runs_[i].attributes, other->runs_[i].attributes))
      return NO;
  return YES;
}

// Covers the characters alone. Equal strings have equal characters and so equal hashes; strings
// that differ just in attributes share a hash and are told apart by isEqual.
NSUInteger NSAttributedString::hash() const {
  NSUInteger h = 1469598103934665603ul;
  for (char16_t c : text_) h = (h ^ c) * 1099511628211ul;
  return h;
}

NSString* NSAttributedString::description() const {
  std::u16string text;
  NSUInteger start = 0;
  for (const Run& run : runs_) {
    text += text_.substr(start, run.length);
    text += u"{";
    text += sel::description(run.attributes.get())->utf16();
    text += u"}";
    start += run.length;
  }
  return autoreleased(NSString::make(std::move(text)));
}

// Returns this object with one more reference, which works while the text cannot change. A
// subclass with changeable text needs its own copy.
id NSAttributedString::copy() {
  return rt::retainObject(this);
}

id NSAttributedString::mutableCopy() const {
  auto copy = NSMutableAttributedString::make();
  copy->text_ = text_;
  copy->runs_ = runs_;
  // Hands the new object's reference to the caller, who must release it.
  return copy.leak();
}

bool NSAttributedString::inBounds(NSRange range, const char* selector) const {
  // Compares with the space left instead of adding location and length, since that sum could wrap
  // around. For length 5, {5, 0} is accepted, and {2, largest value} is refused because 3 units
  // are left.
  if (range.location <= text_.size() && range.length <= text_.size() - range.location) return true;
  rt::reportFault(std::string("-[") + isa->name + ' ' + selector + "]: range {" +
                  std::to_string(range.location) + ", " + std::to_string(range.length) +
                  "} beyond length " + std::to_string(text_.size()));
  return false;
}

// For runs of 5 and 3, index 2 gives runs 2, 3, 3 and answers 1; index 5 is a boundary already and
// answers 1 unchanged; index 8, the end, answers 2, one past the last run. Both halves of a cut
// keep the same dictionary, so mergeRuns must follow once the edit is done.
std::size_t NSAttributedString::splitAt(NSUInteger index) {
  NSUInteger start = 0;
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    if (index == start) return i;
    if (index < start + runs_[i].length) {
      const NSUInteger before = index - start;
      Run tail{runs_[i].length - before, runs_[i].attributes};
      runs_[i].length = before;
      runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
      return i + 1;
    }
    start += runs_[i].length;
  }
  return runs_.size();
}

void NSAttributedString::mergeRuns() {
  std::vector<Run> merged;
  for (Run& run : runs_) {
    // Empty runs go first, so that they do not keep equal neighbours apart: lengths 2, 0, 4 with
    // attributes A, B, A become one run of 6.
    if (run.length == 0) continue;
    if (!merged.empty() && objectsEqual(merged.back().attributes, run.attributes))
      merged.back().length += run.length;
    else
      merged.push_back(std::move(run));
  }
  runs_ = std::move(merged);
}

// Binds the selectors to the methods; the make functions and the run helpers are not in this table
// and are called from C++.
DEFERRO_IMPLEMENT(NSAttributedString, NSObject) {
  c.method<&NSAttributedString::initWithString>(sel::initWithString)
      .method<&NSAttributedString::initWithStringAttributes>(sel::initWithString_attributes)
      .method<&NSAttributedString::initWithAttributedString>(sel::initWithAttributedString)
      .method<&NSAttributedString::string>(sel::string)
      .method<&NSAttributedString::length>(sel::length)
      .method<&NSAttributedString::attributesAtIndex>(sel::attributesAtIndex_effectiveRange)
      .method<&NSAttributedString::isEqual>(sel::isEqual)
      .method<&NSAttributedString::isEqualToAttributedString>(sel::isEqualToAttributedString)
      .method<&NSAttributedString::hash>(sel::hash)
      .method<&NSAttributedString::description>(sel::description)
      .method<&NSAttributedString::copy>(sel::copy)
      .method<&NSAttributedString::mutableCopy>(sel::mutableCopy);
}
