/*
 * Keeps one process-wide table of live bindings and moves values between the two objects of each.
 * Binding records a binder, registers it as observer of the key path and pushes the current value
 * once; later change notices make it read the path again and send the result through a setter
 * chosen by binding name. The reverse trip reads the matching getter and writes to the key path.
 * Unbinding, or the death of either object, takes the binder out of the table under its lock and
 * ends the observation only after the lock is released.
 */
#include "platform/appkit/NSBinder.h"

#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/appkit/Answers.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/BoxedSends.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSMatrix.h"
#include "platform/appkit/NSObject+NSKeyValueBinding.h"
#include "platform/appkit/NSPopUpButtonCell.h"
#include "platform/appkit/NSSegmentedCell.h"
#include "platform/appkit/NSTextFieldCell.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSObject+KeyValueObserving.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace {

// Every binder, by bound object, with the objects that take part in one (bound or observed)
// counted, so that the dealloc hook of every object in the process answers at once for the
// others. Objects go on any thread, so the table takes a lock.
class BinderTable {
 public:
  static BinderTable& shared() {
    static auto* table = new BinderTable;  // never destroyed: objects go until the very end
    return *table;
  }

  // Counts both ends, so an object bound to itself counts twice, and `take` must drop both counts
  // again.
  void add(rt::Ref<NSBinder> binder) {
    std::lock_guard lock(mutex_);
    ++involved_[binder->bound()];
    ++involved_[binder->observed()];
    binders_.push_back(std::move(binder));
  }

  // Takes out the binders that `pick` chooses; the caller detaches them outside the lock.
  template <class Pick>
  std::vector<rt::Ref<NSBinder>> take(Pick pick) {
    // Declared before the lock and handed to the caller, so no binder is released while the lock
    // is held: its own dealloc would run the hook, which takes this same non-recursive mutex.
    std::vector<rt::Ref<NSBinder>> taken;
    std::lock_guard lock(mutex_);
    for (auto it = binders_.begin(); it != binders_.end();) {
      if (!pick(**it)) {
        ++it;
        continue;
      }
      forget((*it)->bound());
      forget((*it)->observed());
      taken.push_back(std::move(*it));
      it = binders_.erase(it);
    }
    return taken;
  }

  bool involves(id object) {
    std::lock_guard lock(mutex_);
    return involved_.count(object) != 0;
  }

  // Runs `visit` with the lock held, so it must not call back into the table or do anything that
  // could release an object.
  template <class Visit>
  void each(Visit visit) {
    std::lock_guard lock(mutex_);
    for (const auto& binder : binders_) visit(binder.get());
  }

 private:
  void forget(id object) {
    auto found = involved_.find(object);
    if (found != involved_.end() && --found->second == 0) involved_.erase(found);
  }

  std::mutex mutex_;
  std::vector<rt::Ref<NSBinder>> binders_;
  // How many bound or observed roles each object has in `binders_`. An object leaves the map at
  // zero, which keeps `involves` a plain lookup.
  std::unordered_map<id, int> involved_;
};

void endBindingsOf(id object) {
  BinderTable& table = BinderTable::shared();
  if (!table.involves(object)) return;
  auto taken = table.take([object](const NSBinder& binder) {
    return binder.bound() == object || binder.observed() == object;
  });
  // Observations of an object that goes end with it.
  for (const auto& binder : taken)
    if (binder->observed() != object) binder->detach();
}

// Initialised for its side effect: the hook is registered during static initialisation.
const bool deallocHookAdded = (rt::addDeallocHook(&endBindingsOf), true);

using appkit::answers;

// The selectors that read and write one attribute; `accessorOf` accepts a pair only when the
// object answers both.
struct Accessor {
  SEL getter;
  SEL setter;
};

// Where each binding's attribute lives on the bound object: the first pair the object answers.
std::vector<Accessor> accessorsFor(const std::string& binding) {
  if (binding == "value") return {{sel::objectValue.sel(), sel::setObjectValue.sel()}};
  if (binding == "enabled") return {{sel::isEnabled.sel(), sel::setEnabled.sel()}};
  if (binding == "hidden") return {{sel::isHidden.sel(), sel::setHidden.sel()}};
  if (binding == "toolTip") return {{sel::toolTip.sel(), sel::setToolTip.sel()}};
  if (binding == "title") return {{sel::title.sel(), sel::setTitle.sel()}};
  if (binding == "selectedIndex")
    return {{sel::indexOfSelectedItem.sel(), sel::selectItemAtIndex.sel()},
            {sel::selectedSegment.sel(), sel::setSelectedSegment.sel()},
            {sel::selectedRow.sel(), sel::selectCellAtRow_column.sel()}};
  if (binding == "selectedTag")
    return {{sel::selectedTag.sel(), sel::selectItemWithTag.sel()},
            {sel::selectedTag.sel(), sel::selectCellWithTag.sel()}};
  if (binding == "displayPatternValue1")
    return {{sel::stringValue.sel(), sel::setStringValue.sel()}};
  // A name not listed has no accessor: its binder is still recorded and observes, but `refresh`
  // and `takeValueFromBoundObject` do nothing.
  return {};
}

std::optional<Accessor> accessorOf(id object, const std::string& binding) {
  for (const Accessor& accessor : accessorsFor(binding))
    if (answers(object, accessor.getter) && answers(object, accessor.setter)) return accessor;
  return std::nullopt;
}

// A matrix selects by row and column; its cells of a one-column radio group are its rows.
void sendSetter(id object, SEL setter, id value) {
  // This setter takes a row and a column, which a single boxed value can't fill. Nil becomes row
  // -1, distinct from the first row, 0.
  if (setter == sel::selectCellAtRow_column.sel()) {
    NSInteger row = value ? sel::integerValue(value) : -1;
    rt::msg<void>(object, setter, row, NSInteger{0});
    return;
  }
  appkit::sendBoxedSetter(object, setter, value);
}

// The search resumes after the inserted text, so a value that itself contains the marker isn't
// expanded again. With "3", "%{value1}@ of %{value1}@" becomes "3 of 3". The marker must not be
// empty, as that would match at every position.
std::string replaced(std::string text, std::string_view marker, const std::string& with) {
  for (std::size_t at = text.find(marker); at != std::string::npos;
       at = text.find(marker, at + with.size()))
    text.replace(at, marker.size(), with);
  return text;
}

}  // namespace

void NSBinder::bind(id object, id binding, id observed, id keyPath, id options) {
  // A missing argument leaves an existing binding of that name in place, since this comes before
  // the unbind.
  if (!object || !binding || !observed || !keyPath) return;
  unbind(object, binding);
  auto binder = rt::make<NSBinder>();
  binder->bound_ = object;
  binder->name_ = toUTF8(binding);
  binder->observed_ = observed;
  // A private copy, because `detach` must later name the same path the observation was added with.
  binder->keyPath_ = rt::adopt(sel::copy(keyPath));
  binder->options_ =
      options ? rt::adopt(sel::copy(options)) : rt::Ref<NSObject>(NSDictionary::make());
  BinderTable::shared().add(binder);
  // Options of 0 ask for no initial notice, hence the explicit refresh below.
  sel::addObserver_forKeyPath_options_context(observed, binder.get(), binder->keyPath_.get(), 0,
                                              static_cast<void*>(nullptr));
  binder->refresh();
}

void NSBinder::unbind(id object, id binding) {
  std::string name = toUTF8(binding);
  auto taken = BinderTable::shared().take(
      [&](const NSBinder& binder) { return binder.bound() == object && binder.name() == name; });
  for (const auto& binder : taken) binder->detach();
}

// Leaves the table alone; callers have already taken the binder out of it.
void NSBinder::detach() {
  sel::removeObserver_forKeyPath(observed_, this, keyPath_.get());
}

// The result isn't retained: it is good only while the binding lasts. Null when there is none.
NSBinder* NSBinder::find(id object, id binding) {
  std::string name = toUTF8(binding);
  NSBinder* found = nullptr;
  BinderTable::shared().each([&](NSBinder* binder) {
    if (binder->bound() == object && binder->name() == name) found = binder;
  });
  return found;
}

std::vector<std::string> NSBinder::bindingsOf(id object) {
  std::vector<std::string> names;
  BinderTable::shared().each([&](NSBinder* binder) {
    if (binder->bound() == object) names.push_back(binder->name());
  });
  return names;
}

id NSBinder::info() const {
  return autoreleased(NSDictionary::make({{NSObservedObjectKey, observed_},
                                          {NSObservedKeyPathKey, keyPath_.get()},
                                          {NSOptionsKey, options_.get()}}));
}

id NSBinder::option(id key) const {
  return sel::objectForKey(options_.get(), key);
}

// Nothing to show and no placeholder for it: no text at all, rather than the pattern's frame.
id NSBinder::displayPatternText(id value) const {
  id pattern = option(NSDisplayPatternBindingOption);
  id placeholder = option(NSNullPlaceholderBindingOption);
  if (appkit::isNull(value) && !placeholder) return ""_ns;
  // The placeholder goes through the pattern like a real value: "Size: %{value1}@" with the
  // placeholder "none" shows "Size: none".
  std::string shown = appkit::isNull(value) ? toUTF8(placeholder) : toUTF8(sel::description(value));
  if (!pattern) return autoreleased(NSString::make(shown));
  return autoreleased(NSString::make(replaced(toUTF8(pattern), "%{value1}@", shown)));
}

void NSBinder::refresh() {
  std::optional<Accessor> accessor = accessorOf(bound_, name_);
  if (!accessor) return;
  id value = sel::valueForKeyPath(observed_, keyPath_.get());
  // Handled before the placeholder code below, because `displayPatternText` deals with null values
  // itself.
  if (name_ == "displayPatternValue1") {
    rt::msg<void>(bound_, accessor->setter, displayPatternText(value));
    return;
  }
  id placeholder = option(NSNullPlaceholderBindingOption);
  if (appkit::isNull(value) && placeholder) {
    // A field shows the placeholder greyed, as a hint rather than as its text.
    if (name_ == "value" && answers(bound_, sel::setPlaceholderString.sel())) {
      sel::setPlaceholderString(bound_, placeholder);
      // Clears the field's own value, so that the placeholder can show.
      value = nil;
    } else {
      // Other attributes get the placeholder as their value, such as a title.
      value = placeholder;
    }
  } else if (appkit::isNull(value)) {
    value = nil;
  }
  sendSetter(bound_, accessor->setter, value);
}

void NSBinder::takeValueFromBoundObject() {
  std::optional<Accessor> accessor = accessorOf(bound_, name_);
  // Text made from a pattern can't be turned back into the value, so that binding only goes one
  // way.
  if (!accessor || name_ == "displayPatternValue1") return;
  rt::Ref<NSObject> value;
  // A getter whose result can't be boxed writes nothing to the observed object.
  if (!appkit::sendBoxedGetter(bound_, accessor->getter, value)) return;
  sel::setValue_forKeyPath(observed_, value.get(), keyPath_.get());
}

// The arguments can be ignored: a binder observes one key path, and `refresh` reads its current
// value afresh.
void NSBinder::observeValueForKeyPath(id, id, id, void*) {
  refresh();
}

// The callback is registered by selector because the change notice arrives as a message.
DEFERRO_IMPLEMENT(NSBinder, NSObject) {
  c.method<&NSBinder::observeValueForKeyPath>(sel::observeValueForKeyPath_ofObject_change_context);
}
