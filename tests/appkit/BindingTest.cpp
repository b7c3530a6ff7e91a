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

// A view of the class by that name, made as a nib makes it.
rt::Ref<NSView> view(const char* className) {
  return rt::make<NSView>(rt::lookUpClass(className), sel::initWithFrame, NSRect{});
}

void bind(id object, id binding, id to, const char* keyPath, id options = nil) {
  sel::bind_toObject_withKeyPath_options(object, binding, to, NSString::make(keyPath), options);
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

DEFERRO_IMPLEMENT(BoundModel, NSObject) {
  c.field<&BoundModel::minutes>("_minutes");
}
DEFERRO_IMPLEMENT(DefaultsListener, NSObject) {
  c.method<&DefaultsListener::observe>(sel::observeValueForKeyPath_ofObject_change_context);
}

TEST_F(UserDefaultsBinding, FieldShowsTheDefaultWritesEachEditAndObserversHearEveryWriter) {
  rt::AutoreleasePool pool;
  defaults()->setObjectForKey(NSString::make("3"), "Counter"_ns);
  auto listener = rt::make<DefaultsListener>();
  sel::addObserver_forKeyPath_options_context(sharedController(), listener, "values.Counter"_ns, 0,
                                              nullptr);
  auto field = view("NSTextField");
  bind(field, NSValueBinding, sharedController(), "values.Counter");
  EXPECT_EQ(stringValue(field), "3");

  // Every edit goes to the defaults at once, not only the last.
  for (const char* typed : {"12", "13"}) {
    ASSERT_TRUE(sel::_userTypeString(field, NSString::make(typed)));
    EXPECT_EQ(toUTF8(defaults()->objectForKey("Counter"_ns)), typed);
  }
  // The controller's own write and a write straight to the defaults reach the field and the
  // observer alike, once each.
  id values = sel::values(sharedController());
  sel::setValue_forKey(values, NSString::make("20"), "Counter"_ns);
  EXPECT_EQ(stringValue(field), "20");
  defaults()->setObjectForKey(NSString::make("30"), "Counter"_ns);
  EXPECT_EQ(stringValue(field), "30");
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"12", "13", "20", "30"}));

  sel::removeObserver_forKeyPath(sharedController(), listener, "values.Counter"_ns);
  sel::unbind(field, NSValueBinding);
}

TEST_F(UserDefaultsBinding, SelectionsStoreTheIndexOfTheChosenEntry) {
  rt::AutoreleasePool pool;
  defaults()->setIntegerForKey(2, "Scale"_ns);
  defaults()->setIntegerForKey(1, "Mode"_ns);
  auto popUp = view("NSPopUpButton");
  for (const char* title : {"Minutes", "Hours", "Days"})
    sel::addItemWithTitle(popUp, NSString::make(title));
  auto matrix = view("NSMatrix");
  sel::renewRows_columns(matrix, 3, 1);
  bind(popUp, NSSelectedIndexBinding, sharedController(), "values.Scale");
  bind(matrix, NSSelectedIndexBinding, sharedController(), "values.Mode");
  EXPECT_EQ(sel::indexOfSelectedItem(popUp), 2);
  EXPECT_EQ(sel::selectedRow(matrix), 1);

  ASSERT_TRUE(sel::_userSelectItemAtIndex(popUp, 0));
  ASSERT_TRUE(sel::_userSelectCellAtRow_column(matrix, 2, 0));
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
    auto model = rt::make<BoundModel>();
    bind(field, NSValueBinding, model, "minutes");
  }
  EXPECT_EQ(BoundModel::gone, goneBefore + 1);
  EXPECT_EQ(sel::infoForBinding(field, NSValueBinding), nil);
  EXPECT_TRUE(sel::_userTypeString(field, "7"_ns));
}

TEST(Binding, InfoPlaceholderAndDisplayPatternFollowTheBoundValueUntilUnbound) {
  rt::AutoreleasePool pool;
  auto model = rt::make<BoundModel>();
  auto field = view("NSTextField");
  auto label = view("NSTextField");
  auto options = NSDictionary::make({{NSNullPlaceholderBindingOption, "No limit"_ns}});
  auto pattern = NSDictionary::make({{NSDisplayPatternBindingOption, "%{value1}@ minutes"_ns},
                                     {NSNullPlaceholderBindingOption, "no"_ns}});
  bind(field, NSValueBinding, model, "minutes", options);
  bind(label, NSDisplayPatternValueBinding, model, "minutes", pattern);

  id info = sel::infoForBinding(field, NSValueBinding);
  ASSERT_TRUE(info);
  EXPECT_EQ(sel::objectForKey(info, NSObservedObjectKey), model.get());
  EXPECT_EQ(toUTF8(sel::objectForKey(info, NSObservedKeyPathKey)), "minutes");
  id boundOptions = sel::objectForKey(info, NSOptionsKey);
  EXPECT_TRUE(sel::isEqual(boundOptions, options));
  EXPECT_EQ(sel::infoForBinding(field, NSEnabledBinding), nil);

  // Nothing to show: the field shows the placeholder as a hint, not as its text.
  EXPECT_EQ(stringValue(field), "");
  EXPECT_EQ(toUTF8(sel::placeholderString(field)), "No limit");
  EXPECT_EQ(stringValue(label), "no minutes");

  sel::setValue_forKey(model, NSNumber::make(15), "minutes"_ns);
  EXPECT_EQ(stringValue(field), "15");
  EXPECT_EQ(stringValue(label), "15 minutes");

  sel::unbind(field, NSValueBinding);
  EXPECT_EQ(sel::infoForBinding(field, NSValueBinding), nil);
  sel::setValue_forKey(model, NSNumber::make(20), "minutes"_ns);
  EXPECT_EQ(stringValue(field), "15");
  EXPECT_EQ(stringValue(label), "20 minutes");
  sel::unbind(label, NSDisplayPatternValueBinding);
}

// A view exposes the bindings of its kind: the display pattern only where there is text to
// show, a value only on controls.
TEST(Binding, ExposedBindingsFollowTheKindOfView) {
  struct Case {
    const char* className;
    NSString* binding;
    bool exposed;
  };
  const Case cases[] = {
      {"NSTextField", NSDisplayPatternValueBinding, true},
      {"NSPathControl", NSDisplayPatternValueBinding, true},
      {"NSButton", NSDisplayPatternValueBinding, false},
      {"NSButton", NSValueBinding, true},
      {"NSPopUpButton", NSSelectedIndexBinding, true},
      {"NSView", NSValueBinding, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.className) + " " + toUTF8(c.binding));
    rt::AutoreleasePool pool;
    id exposed = sel::exposedBindings(view(c.className));
    EXPECT_EQ(bool(sel::containsObject(exposed, c.binding)), c.exposed);
  }
}
