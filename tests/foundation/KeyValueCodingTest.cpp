// Key-value coding through getters and setters, stored fields, boxed scalars and key paths.
#include <gtest/gtest.h>

#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSMutableString.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSValue.h"
#include "tests/support/FaultWatch.h"
#include "tests/support/RuntimeTesting.h"

namespace {
namespace fixture {
// Mailbox has keys that differ in what backs them: a getter with a setter, a getter alone, or just
// a registered field. The tests read and write these keys by name through the helpers `get` and
// `set`, then look at the C++ members directly to learn which route a value took. The selectors
// declared here are tied to the accessors in the DEFERRO_IMPLEMENT block, which also gives the
// fields the names that the lookup falls back on.
inline constexpr rt::Selector<"isEnabled", BOOL()> isEnabled;
inline constexpr rt::Selector<"ratio", double()> ratio;
inline constexpr rt::Selector<"setEnabled:", void(BOOL)> setEnabled;
inline constexpr rt::Selector<"setName:", void(NSString*)> setName;
}  // namespace fixture
}  // namespace

using testing_support::ExpectFaults;

namespace {

struct Mailbox : NSObject {
  DEFERRO_OBJECT(Mailbox, NSObject);

  NSString* name() const { return name_; }
  void setName(NSString* name) {
    // Lets a test tell a call of this setter from a direct write to name_.
    ++nameSets;
    name_ = name;
  }
  BOOL isEnabled() const { return enabled_; }
  void setEnabled(BOOL enabled) { enabled_ = enabled; }
  double ratio() const { return ratio_; }

  rt::Ref<NSString> name_;
  bool enabled_ = false;
  double ratio_ = 0.5;
  long count_ = 0;  // reachable only as a stored field
  NSRect frame_{};  // a structure field
  rt::Ref<Mailbox> parent_;
  int nameSets = 0;
};

id get(id object, const char* key) {
  return sel::valueForKey(object, NSString::make(key).get());
}

void set(id object, id value, const char* key) {
  sel::setValue_forKey(object, value, NSString::make(key).get());
}

}  // namespace

DEFERRO_IMPLEMENT(Mailbox, NSObject) {
  c.method<&Mailbox::name>(sel::name)
      .method<&Mailbox::setName>(fixture::setName)
      .method<&Mailbox::isEnabled>(fixture::isEnabled)
      .method<&Mailbox::setEnabled>(fixture::setEnabled)
      .method<&Mailbox::ratio>(fixture::ratio);
  // The names carry an underscore that the keys lack: the key "count" finds "_count". `enabled_`
  // is not registered, so its key works through the accessors alone.
  c.field<&Mailbox::name_>("_name")
      .field<&Mailbox::ratio_>("_ratio")
      .field<&Mailbox::count_>("_count")
      .field<&Mailbox::frame_>("_frame")
      .field<&Mailbox::parent_>("_parent");
}

TEST(KeyValueCoding, GoesThroughGetterAndSetterWhenThereAreSome) {
  auto box = rt::make<Mailbox>();
  set(box, "Outbox"_ns, "name");
  EXPECT_EQ(box->nameSets, 1) << "the setter ran, not a write of the field";
  EXPECT_EQ(get(box, "name"), "Outbox"_ns);

  // `isKey` serves as the getter of `key`; BOOL comes boxed and is unboxed for the setter.
  set(box, NSNumber::make(true), "enabled");
  EXPECT_TRUE(box->enabled_);
  // The cast gives null if the value was boxed as some other class, hence the ASSERT before it is
  // used.
  auto* enabled = rt::dynamicCast<NSNumber>(get(box, "enabled"));
  ASSERT_TRUE(enabled);
  EXPECT_TRUE(enabled->boolValue());
}

TEST(KeyValueCoding, FallsBackToStoredFieldsAndBoxesScalars) {
  auto box = rt::make<Mailbox>();
  // `ratio` has a getter but no setter: reading uses the getter, writing the field _ratio.
  EXPECT_EQ(sel::doubleValue(get(box, "ratio")), 0.5);
  set(box, NSNumber::make(2), "ratio");
  // The integer 2 arrives as 2.0, since the value is converted to the type of the field.
  EXPECT_EQ(box->ratio_, 2.0);
  // A numeric string serves a scalar as a number does.
  set(box, "41"_ns, "count");
  // With no accessors for "count", both the write and the read below go through the stored field.
  EXPECT_EQ(box->count_, 41);
  EXPECT_EQ(sel::integerValue(get(box, "count")), 41);

  set(box, NSValue::make(NSMakeRect(1, 2, 3, 4)), "frame");
  // A structure travels boxed in an NSValue in both directions.
  EXPECT_EQ(box->frame_, NSMakeRect(1, 2, 3, 4));
  EXPECT_EQ(sel::rectValue(get(box, "frame")), NSMakeRect(1, 2, 3, 4));
}

TEST(KeyValueCoding, KeyPathsWalkObjectsAndDictionaries) {
  auto child = rt::make<Mailbox>();
  auto parent = rt::make<Mailbox>();
  set(child, parent.get(), "parent");
  // The leading keys are read and only the last is set: the child's parent is fetched, then "name"
  // is set on that parent.
  sel::setValue_forKeyPath(child, "Inbox"_ns, "parent.name"_ns);
  EXPECT_EQ(toUTF8(parent->name()), "Inbox");
  EXPECT_EQ(sel::valueForKeyPath(child, "parent.name"_ns), "Inbox"_ns);
  // The parent has no parent of its own, so the walk reaches nil at the second key and the answer
  // is nil.
  EXPECT_EQ(sel::valueForKeyPath(child, "parent.parent.name"_ns), nil);

  auto settings = NSDictionary::make(
      {{"values"_ns, NSDictionary::make({{"VTDFDeferroMode"_ns, NSNumber::make(2)}})}});
  // The path steps through two nested dictionaries, first "values", then "VTDFDeferroMode", and
  // ends at the number 2.
  EXPECT_EQ(sel::integerValue(sel::valueForKeyPath(settings, "values.VTDFDeferroMode"_ns)), 2);
  EXPECT_EQ(get(settings, "missing"), nil) << "a dictionary has no undefined keys";
}

TEST(KeyValueCoding, UnknownKeysAndUnusableValuesAreFaults) {
  auto box = rt::make<Mailbox>();
  // Must exist before the four statements that follow, whose faults it collects: reading an
  // unknown key, writing one, nil for a scalar, and a number for a structure.
  ExpectFaults faults;
  EXPECT_EQ(get(box, "noSuchKey"), nil);
  set(box, "x"_ns, "noSuchKey");
  set(box, nil, "count");
  set(box, NSNumber::make(1), "frame");
  // An ASSERT, because the next check indexes the first line.
  ASSERT_EQ(faults.count(), 4u);
  EXPECT_EQ(faults.lines()[0],
            "-[Mailbox valueForUndefinedKey:]: not key value coding-compliant for the key "
            "\"noSuchKey\"");
  // The refused values must leave the fields as they were initialised.
  EXPECT_EQ(box->count_, 0);
  EXPECT_EQ(box->frame_, NSRect{});
}

// What a key resolved to is kept per class; a method added or exchanged later is what the next
// access reaches, as it would be without the keeping.
TEST(KeyValueCoding, KeysFollowMethodsAddedOrExchangedAfterTheirFirstUse) {
  using testing_support::constant;
  Class cls = rt::ClassBuilder<Mailbox>("KVCLateGetterMailbox", Mailbox::classObject()).cls();
  rt::Ref<NSObject> box = testing_support::instanceOf(cls);
  EXPECT_EQ(sel::integerValue(get(box, "count")), 0) << "the stored field, before any getter";
  ASSERT_TRUE(rt::addMethod(cls, "count"_sel, rt::implementation<&constant<7>>()));
  EXPECT_EQ(sel::integerValue(get(box, "count")), 7);
  ASSERT_TRUE(rt::addMethod(cls, "otherCount"_sel, rt::implementation<&constant<9>>()));
  rt::exchangeImplementations(rt::instanceMethod(cls, "count"_sel),
                              rt::instanceMethod(cls, "otherCount"_sel));
  EXPECT_EQ(sel::integerValue(get(box, "count")), 9);
  // The base keeps its own resolution: the subclass's getter is not the base's.
  EXPECT_EQ(sel::integerValue(get(rt::make<Mailbox>(), "count")), 0);
}

// The same key object asked again resolves as it did; a mutable key that has changed resolves as
// what it now says.
TEST(KeyValueCoding, AKeyReadsAsWhatItSaysWhenAsked) {
  auto box = rt::make<Mailbox>();
  box->count_ = 7;
  box->ratio_ = 0.25;
  NSString* literal = "count"_ns;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(sel::integerValue(sel::valueForKey(box, literal)), 7);
  auto key = NSMutableString::make("count");
  EXPECT_EQ(sel::integerValue(sel::valueForKey(box, key.get())), 7);
  key->setString("ratio"_ns);
  EXPECT_EQ(sel::doubleValue(sel::valueForKey(box, key.get())), 0.25);
}
