/*
 * Edits attributed text held as UTF-16 text plus a list of runs, each a length with its
 * attributes. An edit first checks its arguments, then splits runs so that its edges fall on run
 * boundaries, changes whole runs, and finishes with mergeRuns. The run lengths must add up to the
 * text's length, so an insertion changes both.
 */
#include "platform/appkit/NSMutableAttributedString.h"

#include <string>

#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace {

// The fault names the receiver's actual class, so a subclass shows up under its own name.
bool present(id argument, id receiver, const char* selector) {
  if (argument) return true;
  rt::reportFault(std::string("-[") + receiver->isa->name + ' ' + selector + "]: nil argument");
  return false;
}

}  // namespace

rt::Ref<NSMutableAttributedString> NSMutableAttributedString::make() {
  return rt::adopt(static_cast<NSMutableAttributedString*>(rt::createInstance(classObject())));
}

void NSMutableAttributedString::insertAttributedStringAtIndex(NSAttributedString* string,
                                                              NSUInteger index) {
  constexpr const char* selector = "insertAttributedString:atIndex:";
  if (!present(string, this, selector) || !inBounds({index, 0}, selector)) return;
  // Copied first: the string may be this one.
  const std::u16string text(string->text());
  const std::vector<Run> runs = string->runs();
  // The result is a position in runs_, not in the text: splitting a single run of 5 at index 2
  // leaves runs of 2 and 3 and gives 1.
  const std::size_t at = splitAt(index);
  runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(at), runs.begin(), runs.end());
  text_.insert(index, text);
  mergeRuns();
}

// Nil is checked here as well so that the fault names this selector and not the insertion's.
void NSMutableAttributedString::appendAttributedString(NSAttributedString* string) {
  if (present(string, this, "appendAttributedString:"))
    insertAttributedStringAtIndex(string, text_.size());
}

void NSMutableAttributedString::setAttributesRange(NSDictionary* attributes, NSRange range) {
  // An empty range stops here, since it would otherwise insert a run of length 0.
  if (!inBounds(range, "setAttributes:range:") || range.length == 0) return;
  // The start is split before the end, as a split at the start shifts later run positions. For one
  // run of 10 and the range {2, 3}, the runs become 2, 3 and 5, with first 1 and end 2.
  const std::size_t first = splitAt(range.location);
  const std::size_t end = splitAt(range.location + range.length);
  runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(first),
              runs_.begin() + static_cast<std::ptrdiff_t>(end));
  runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(first),
               Run{range.length, keptAttributes(attributes)});
  mergeRuns();
}

void NSMutableAttributedString::addAttributeValueRange(NSString* name, id value, NSRange range) {
  constexpr const char* selector = "addAttribute:value:range:";
  if (!present(name, this, selector) || !present(value, this, selector) ||
      !inBounds(range, selector) || range.length == 0)
    return;
  const std::size_t first = splitAt(range.location);
  const std::size_t end = splitAt(range.location + range.length);
  for (std::size_t i = first; i < end; ++i) {
    // Runs in the range can differ in their other attributes, so each gets its own new dictionary.
    // The value is set after the old entries are added, so it replaces an earlier one of the same
    // name.
    auto changed = NSMutableDictionary::make();
    changed->addEntriesFromDictionary(runs_[i].attributes);
    changed->setObjectForKey(value, name);
    runs_[i].attributes = keptAttributes(changed);
  }
  mergeRuns();
}

// The caller receives ownership: leak gives up the reference without releasing it.
id NSMutableAttributedString::copy() {
  return rt::make<NSAttributedString>(sel::initWithAttributedString, this).leak();
}

DEFERRO_IMPLEMENT(NSMutableAttributedString, NSAttributedString) {
  c.method<&NSMutableAttributedString::insertAttributedStringAtIndex>(
       sel::insertAttributedString_atIndex)
      .method<&NSMutableAttributedString::appendAttributedString>(sel::appendAttributedString)
      .method<&NSMutableAttributedString::setAttributesRange>(sel::setAttributes_range)
      .method<&NSMutableAttributedString::addAttributeValueRange>(sel::addAttribute_value_range)
      .method<&NSMutableAttributedString::copy>(sel::copy);
}
