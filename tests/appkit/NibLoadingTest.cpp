// Nib loading: objects made by class name (the application's own classes too), their
// properties set through setters of whatever type, trees built, connections made before
// anything wakes, and every failure refused as a whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSBundle+NSNibLoading.h"
#include "platform/appkit/NSButtonCell.h"
#include "platform/appkit/NSNib.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSMutableArray.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/SystemLog.h"
#include "platform/runtime/NSObject.h"
#include "tests/support/FaultWatch.h"
#include "tests/support/NibText.h"

namespace {
namespace fixture {
// Writes nib XML to temporary files, makes NSNib objects from them, instantiates those for an
// owner and compares the live objects with the text. Failure has two stages: a file that does not
// read gives no nib at all, while one that reads can still fail when its classes, keys and outlets
// are looked up at instantiation. The two fixture classes count their awakenings, which shows that
// connecting comes before waking and that a refused nib does not wake its owner.
inline constexpr rt::Selector<"confirm:", void(id)> confirm;
inline constexpr rt::Selector<"setPanel:", void(id)> setPanel;
}  // namespace fixture
}  // namespace

using testing_support::nibText;

namespace {

// The application's own view class, as a plug-in would put one in a nib.
struct NibWakingView : NSView {
  DEFERRO_OBJECT(NibWakingView, NSView);
  int awakenings = 0;
  // Sampled inside awakeFromNib, since a look at partner after loading could not tell whether the
  // outlet was connected before the waking or after it.
  bool outletSetWhenAwoken = false;
  rt::Ref<NSObject> partner;
  void awakeFromNib() {
    ++awakenings;
    outletSetWhenAwoken = partner != nullptr;
  }
};

struct NibOwner : NSObject {
  DEFERRO_OBJECT(NibOwner, NSObject);
  rt::Ref<NSObject> panel;
  int awakenings = 0;
  id panelOutlet() const { return panel.get(); }
  void setPanel(id value) { panel = value; }
  void awakeFromNib() { ++awakenings; }
  // Empty because no test sends the action; the button's target and selector are only compared.
  void confirm(id) {}
};

std::string writeNib(const std::string& name, const std::string& xml) {
  // In a folder of the process's own: the cases run at the same time, each in a process.
  auto folder =
      std::filesystem::temp_directory_path() / ("deferro-nib-tests-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  auto path = folder / ("deferro-nib-test-" + name + ".nib");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before its path is handed out. A file already there under the same name is overwritten.
  std::ofstream(path) << xml;
  return path.string();
}

// The file is read in the initialiser, so the result is null when the XML does not read, and a nib
// in hand means that its text passed the reader.
rt::Ref<NSNib> nibFrom(const std::string& name, const std::string& xml) {
  return rt::make<NSNib>(sel::initWithContentsOfURL, NSURL::fileURL(writeNib(name, xml)));
}

// Two top-level objects, the window and the menu, with the rest nested inside them. The custom
// view's outlet leaves out its source and so starts from the view itself. The last outlet starts
// from the owner, which is not in the file but is supplied at instantiation.
const std::string panelNib =
    nibText(R"(
  <object class="NSWindow" id="panel">
    <string key="title">Schedule</string>
    <object key="contentView" class="NSView">
      <rect key="frame" x="0" y="0" width="300" height="200"/>
      <children key="subviews">
        <object class="NSButton" id="ok">
          <rect key="frame" x="10" y="10" width="80" height="24"/>
          <string key="title">OK</string>
          <integer key="tag" value="7"/>
          <integer key="imagePosition" value="2"/>
          <bool key="enabled" value="NO"/>
          <action selector="confirm:" target="owner"/>
        </object>
        <object class="NibWakingView" id="custom">
          <outlet property="partner" destination="ok"/>
        </object>
      </children>
    </object>
  </object>
  <object class="NSMenu" id="menu">
    <children key="items"><object class="NSMenuItem"><string key="title">Later</string></object></children>
  </object>)",
            R"(<outlet source="owner" property="panel" destination="panel"/>)");

}  // namespace

DEFERRO_IMPLEMENT(NibWakingView, NSView) {
  c.method<&NibWakingView::awakeFromNib>(sel::awakeFromNib);
  // Registered as a field, with no setter method, under the name the nib's outlet uses. The
  // owner's panel goes the other way and is set through setPanel:.
  c.field<&NibWakingView::partner>("partner");
}

DEFERRO_IMPLEMENT(NibOwner, NSObject) {
  c.method<&NibOwner::setPanel>(fixture::setPanel)
      .method<&NibOwner::awakeFromNib>(sel::awakeFromNib)
      .method<&NibOwner::confirm>(fixture::confirm);
}

TEST(NibLoading, MakesTheTreeSetsPropertiesAndConnectsBeforeWaking) {
  rt::AutoreleasePool pool;
  auto nib = nibFrom("panel", panelNib);
  ASSERT_TRUE(nib);
  auto owner = rt::make<NibOwner>();
  id topLevel = nil;
  ASSERT_TRUE(sel::instantiateNibWithOwner_topLevelObjects(nib, owner, &topLevel));
  // The window and the menu only: nested views, the menu item and the owner are not counted.
  ASSERT_EQ(sel::count(topLevel), 2u);
  id panel = sel::objectAtIndex(topLevel, 0);
  EXPECT_EQ(owner->panel.get(), panel);
  EXPECT_EQ(toUTF8(sel::title(panel)), "Schedule");

  id content = sel::contentView(panel);
  id subviews = sel::subviews(content);
  ASSERT_EQ(sel::count(subviews), 2u);
  id ok = sel::objectAtIndex(subviews, 0);
  // Each value reaches its setter in the setter's own type: an object, an integer, an unsigned
  // enumeration, a flag and a rectangle.
  EXPECT_EQ(toUTF8(sel::title(ok)), "OK");
  EXPECT_EQ(sel::tag(ok), 7);
  // The nib gives the plain integer 2, which is the value of NSImageLeft.
  EXPECT_EQ(sel::imagePosition(ok), NSImageLeft);
  EXPECT_FALSE(sel::isEnabled(ok));
  EXPECT_EQ(sel::frame(ok), NSMakeRect(10, 10, 80, 24));
  EXPECT_EQ(sel::target(ok), owner.get());
  EXPECT_EQ(sel::action(ok), fixture::confirm.sel());

  auto* custom = rt::cast<NibWakingView>(sel::objectAtIndex(subviews, 1));
  ASSERT_TRUE(custom);
  EXPECT_EQ(custom->partner.get(), ok);
  EXPECT_EQ(custom->awakenings, 1);
  EXPECT_TRUE(custom->outletSetWhenAwoken);
  // The owner is woken as well, although the nib did not create it.
  EXPECT_EQ(owner->awakenings, 1);

  id menu = sel::objectAtIndex(topLevel, 1);
  EXPECT_EQ(sel::numberOfItems(menu), 1);

  // A second instantiation makes a fresh set of objects.
  id again = nil;
  // The owner is the same, so its panel outlet now holds the second window; the comparison below
  // therefore uses the local panel kept from the first round.
  ASSERT_TRUE(sel::instantiateNibWithOwner_topLevelObjects(nib, owner, &again));
  EXPECT_NE(sel::objectAtIndex(again, 0), panel);
}

TEST(NibLoading, ExternalNameTableGivesTheOwnerAndReceivesTheTopLevelObjects) {
  rt::AutoreleasePool pool;
  auto nib = nibFrom("panel", panelNib);
  auto owner = rt::make<NibOwner>();
  // The caller supplies this array and loading fills it, in place of the out parameter used in the
  // test above.
  auto collected = NSMutableArray::make();
  auto table = NSMutableDictionary::make(
      {{NSNibOwner, owner.get()}, {NSNibTopLevelObjects, collected.get()}});
  ASSERT_TRUE(sel::instantiateNibWithExternalNameTable(nib, table));
  EXPECT_EQ(sel::count(collected), 2u);
  EXPECT_EQ(owner->panel.get(), sel::objectAtIndex(collected, 0));
}

TEST(NibLoading, BundleLoadsANibFileWithAnExternalNameTable) {
  rt::AutoreleasePool pool;
  auto owner = rt::make<NibOwner>();
  // The table has no entry for the top-level objects; loading succeeds without it.
  auto table = NSMutableDictionary::make({{NSNibOwner, owner.get()}});
  auto path = NSString::make(writeNib("panel", panelNib));
  Class bundle = NSBundle::classObject();
  ASSERT_TRUE(sel::loadNibFile_externalNameTable_withZone(bundle, path, table, nullptr));
  EXPECT_TRUE(owner->panel);
  auto missing = NSString::make("/nonexistent/Nothing.nib");
  EXPECT_FALSE(sel::loadNibFile_externalNameTable_withZone(bundle, missing, table, nullptr));
}

TEST(NibLoading, ANibByNameComesFromTheGivenBundle) {
  rt::AutoreleasePool pool;
  auto folder = std::filesystem::temp_directory_path() / "deferro-nib-test-bundle";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Panel.nib") << panelNib;
  NSBundle* bundle = NSBundle::bundleWithPath(folder.string());
  auto named = [&](const char* name) {
    return rt::make<NSNib>(sel::initWithNibNamed_bundle, NSString::make(name), bundle);
  };
  auto nib = named("Panel");
  ASSERT_TRUE(nib);
  id topLevel = nil;
  // With a nil owner, the panel outlet has no source and the button's action no target, yet the
  // instantiation succeeds.
  EXPECT_TRUE(sel::instantiateNibWithOwner_topLevelObjects(nib, nil, &topLevel));
  EXPECT_EQ(sel::count(topLevel), 2u);
  // Cleared just before the miss, because the check below compares the whole log and expects
  // exactly one line.
  SystemLog::shared().clear();
  EXPECT_FALSE(named("Missing"));
  EXPECT_EQ(SystemLog::shared().lines(), std::vector<std::string>{"There is no nib named Missing"});
}

TEST(NibLoading, ANibThatDoesNotReadGivesNoNibAndAFailedInstantiationKeepsNothing) {
  rt::AutoreleasePool pool;
  SystemLog::shared().clear();
  EXPECT_FALSE(nibFrom("broken", "<nib version=\"1\"><objects><object class=\"NSView\">"));
  ASSERT_EQ(SystemLog::shared().lines().size(), 1u);
  EXPECT_NE(SystemLog::shared().lines()[0].find("deferro-nib-test-broken.nib"), std::string::npos);
  // An id that is defined nowhere is caught while reading, so this too gives no nib rather than a
  // failed instantiation.
  EXPECT_FALSE(
      nibFrom("dangling",
              nibText("", R"(<outlet source="owner" property="panel" destination="nowhere"/>)")));

  struct Case {
    const char* name;
    std::string xml;
  };
  // Each of these is well-formed with consistent ids, so it passes the reader and fails only at
  // instantiation. The owner, for example, has a setter for panel but nothing that answers to the
  // outlet named nothing.
  const Case cases[] = {
      {"unknown class", nibText(R"(<object class="NoSuchClass"/>)")},
      {"key without setter",
       nibText(R"(<object class="NSView"><string key="noSuchKey">x</string></object>)")},
      {"value of the wrong form",
       nibText(
           R"(<object class="NSButton"><rect key="title" x="0" y="0" width="1" height="1"/></object>)")},
      {"outlet the owner lacks",
       nibText(R"(<object class="NSView" id="v"/>)",
               R"(<outlet source="owner" property="nothing" destination="v"/>)")},
      {"unknown factory", nibText(R"(<object class="NSView" factory="sharedView"/>)")},
  };
  // One owner serves all the cases, so its count would add up across them; zero at the end means
  // that none of the five woke it.
  auto owner = rt::make<NibOwner>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto nib = nibFrom("refused", c.xml);
    ASSERT_TRUE(nib);
    id topLevel = nil;
    EXPECT_FALSE(sel::instantiateNibWithOwner_topLevelObjects(nib, owner, &topLevel));
    EXPECT_EQ(topLevel, nil);
  }
  EXPECT_EQ(owner->awakenings, 0);
}
