// Bindings: a control shows the bound value when bound and whenever it changes, carries each
// edit a person makes back to the bound key path, and observers of the user-defaults
// controller hear every change of a default, whoever made it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSMatrix.h"
#include "platform/appkit/NSObject+NSKeyValueBinding.h"
#include "platform/appkit/NSPopUpButton.h"
#include "platform/appkit/NSPopUpButtonCell.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSTextFieldCell.h"
#include "platform/appkit/NSUserDefaultsController.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSObject+KeyValueObserving.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/runtime/NSObject.h"
#include "tests/support/FaultWatch.h"

namespace {

struct BoundModel : NSObject {
  DEFERRO_OBJECT(BoundModel, NSObject);
  ~BoundModel() override { ++gone; }
  rt::Ref<NSObject> minutes;
  static inline int gone = 0;
};

// Records every notification it gets, as the text of the new value at that moment.
struct DefaultsListener : NSObject {
  DEFERRO_OBJECT(DefaultsListener, NSObject);
  std::vector<std::string> heard;
  void observe(id keyPath, id object, id, void*) {
    heard.push_back(toUTF8(sel::description(sel::valueForKeyPath(object, keyPath))));
  }
};

template <class T>
rt::Ref<T> made(const char* className, const char* init = "init") {
  id object = sel::alloc(rt::lookUpClass(className));
  if (std::string(init) == "initWithFrame:")
    return rt::adopt(rt::cast<T>(sel::initWithFrame(object, NSRect{})));
  return rt::adopt(rt::cast<T>(rt::msg<id>(object, rt::selRegisterName(init))));
}

rt::Ref<NSObject> view(const char* className) { return made<NSObject>(className, "initWithFrame:"); }

void bind(id object, id binding, id to, const char* keyPath, id options = nil) {
  sel::bind_toObject_withKeyPath_options(object, binding, to, NSString::make(keyPath).get(),
                                         options);
}

std::string stringValue(id control) {
  return toUTF8(sel::stringValue(control));
}

id sharedController() {
  return sel::sharedUserDefaultsController(NSUserDefaultsController::classObject());
}

class UserDefaultsBinding : public ::testing::Test {
 protected:
  void SetUp() override { NSUserDefaults::configure("", ""); }
  void TearDown() override { NSUserDefaults::configure("", ""); }
  NSUserDefaults* defaults() { return NSUserDefaults::standardUserDefaults(); }
};

}  // namespace

DEFERRO_IMPLEMENT(BoundModel, NSObject) { c.field<&BoundModel::minutes>("_minutes"); }
DEFERRO_IMPLEMENT(DefaultsListener, NSObject) {
  c.method<&DefaultsListener::observe>(sel::observeValueForKeyPath_ofObject_change_context);
}

TEST_F(UserDefaultsBinding, FieldShowsTheDefaultWritesEachEditAndObserversHearEveryWriter) {
  rt::AutoreleasePool pool;
  defaults()->setObjectForKey(NSString::make("3"), "Counter"_ns);
  auto listener = made<DefaultsListener>("DefaultsListener");
  sel::addObserver_forKeyPath_options_context(sharedController(), listener.get(),
                                              "values.Counter"_ns, 0, static_cast<void*>(nullptr));
  auto field = view("NSTextField");
  bind(field, NSValueBinding, sharedController(), "values.Counter");
  EXPECT_EQ(stringValue(field), "3");

  // Every edit goes to the defaults at once, not only the last.
  for (const char* typed : {"12", "13"}) {
    ASSERT_TRUE(sel::_userTypeString(field.get(), NSString::make(typed).get()));
    EXPECT_EQ(toUTF8(defaults()->objectForKey("Counter"_ns)), typed);
  }
  // The controller's own write and a write straight to the defaults reach the field and the
  // observer alike, once each.
  sel::setValue_forKey(sel::values(sharedController()), NSString::make("20").get(), "Counter"_ns);
  EXPECT_EQ(stringValue(field), "20");
  defaults()->setObjectForKey(NSString::make("30"), "Counter"_ns);
  EXPECT_EQ(stringValue(field), "30");
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"12", "13", "20", "30"}));

  sel::removeObserver_forKeyPath(sharedController(), listener.get(), "values.Counter"_ns);
  sel::unbind(field.get(), NSValueBinding);
}

TEST_F(UserDefaultsBinding, SelectionsStoreTheIndexOfTheChosenEntry) {
  rt::AutoreleasePool pool;
  defaults()->setIntegerForKey(2, "Scale"_ns);
  defaults()->setIntegerForKey(1, "Mode"_ns);
  auto popUp = view("NSPopUpButton");
  for (const char* title : {"Minutes", "Hours", "Days"})
    sel::addItemWithTitle(popUp.get(), NSString::make(title).get());
  auto matrix = view("NSMatrix");
  sel::renewRows_columns(matrix.get(), 3, 1);
  bind(popUp, NSSelectedIndexBinding, sharedController(), "values.Scale");
  bind(matrix, NSSelectedIndexBinding, sharedController(), "values.Mode");
  EXPECT_EQ(sel::indexOfSelectedItem(popUp.get()), 2);
  EXPECT_EQ(sel::selectedRow(matrix.get()), 1);

  ASSERT_TRUE(sel::_userSelectItemAtIndex(popUp.get(), 0));
  ASSERT_TRUE(sel::_userSelectCellAtRow_column(matrix.get(), 2, 0));
  EXPECT_EQ(defaults()->integerForKey("Scale"_ns), 0);
  EXPECT_EQ(defaults()->integerForKey("Mode"_ns), 2);
}

TEST_F(UserDefaultsBinding, ABindingEndsWhenEitherSideGoesAndKeepsNeitherAlive) {
  rt::AutoreleasePool pool;
  // A view that goes is shown nothing more.
  {
    auto field = view("NSTextField");
    bind(field, NSValueBinding, sharedController(), "values.Counter");
  }
  defaults()->setObjectForKey(NSString::make("5"), "Counter"_ns);

  // An observed object goes with its last owner, as a dialog's controller bound to by its own
  // labels does, and its field's edits go nowhere.
  auto field = view("NSTextField");
  int goneBefore = BoundModel::gone;
  {
    auto model = made<BoundModel>("BoundModel");
    bind(field, NSValueBinding, model, "minutes");
  }
  EXPECT_EQ(BoundModel::gone, goneBefore + 1);
  EXPECT_EQ(sel::infoForBinding(field.get(), NSValueBinding), nil);
  EXPECT_TRUE(sel::_userTypeString(field.get(), "7"_ns));
}

TEST(Binding, InfoPlaceholderAndDisplayPatternFollowTheBoundValueUntilUnbound) {
  rt::AutoreleasePool pool;
  auto model = made<BoundModel>("BoundModel");
  auto field = view("NSTextField");
  auto label = view("NSTextField");
  auto options = NSDictionary::make({{NSNullPlaceholderBindingOption, "No limit"_ns}});
  auto pattern = NSDictionary::make({{NSDisplayPatternBindingOption, "%{value1}@ minutes"_ns},
                                     {NSNullPlaceholderBindingOption, "no"_ns}});
  bind(field, NSValueBinding, model, "minutes", options);
  bind(label, NSDisplayPatternValueBinding, model, "minutes", pattern);

  id info = sel::infoForBinding(field.get(), NSValueBinding);
  ASSERT_TRUE(info);
  EXPECT_EQ(sel::objectForKey(info, NSObservedObjectKey), model.get());
  EXPECT_EQ(toUTF8(sel::objectForKey(info, NSObservedKeyPathKey)), "minutes");
  EXPECT_TRUE(sel::isEqual(sel::objectForKey(info, NSOptionsKey), options.get()));
  EXPECT_EQ(sel::infoForBinding(field.get(), NSEnabledBinding), nil);

  // Nothing to show: the field shows the placeholder as a hint, not as its text.
  EXPECT_EQ(stringValue(field), "");
  EXPECT_EQ(toUTF8(sel::placeholderString(field.get())), "No limit");
  EXPECT_EQ(stringValue(label), "no minutes");

  sel::setValue_forKey(model.get(), NSNumber::make(15L).get(), "minutes"_ns);
  EXPECT_EQ(stringValue(field), "15");
  EXPECT_EQ(stringValue(label), "15 minutes");

  sel::unbind(field.get(), NSValueBinding);
  EXPECT_EQ(sel::infoForBinding(field.get(), NSValueBinding), nil);
  sel::setValue_forKey(model.get(), NSNumber::make(20L).get(), "minutes"_ns);
  EXPECT_EQ(stringValue(field), "15");
  EXPECT_EQ(stringValue(label), "20 minutes");
  sel::unbind(label.get(), NSDisplayPatternValueBinding);
}

TEST(Binding, ExposedBindingsFollowTheKindOfView) {
  rt::AutoreleasePool pool;
  auto contains = [](const char* className, id binding) {
    return sel::containsObject(sel::exposedBindings(view(className).get()), binding);
  };
  EXPECT_TRUE(contains("NSTextField", NSDisplayPatternValueBinding));
  EXPECT_TRUE(contains("NSPathControl", NSDisplayPatternValueBinding));
  EXPECT_FALSE(contains("NSButton", NSDisplayPatternValueBinding));
  EXPECT_TRUE(contains("NSButton", NSValueBinding));
  EXPECT_TRUE(contains("NSPopUpButton", NSSelectedIndexBinding));
  EXPECT_FALSE(contains("NSView", NSValueBinding));
}
