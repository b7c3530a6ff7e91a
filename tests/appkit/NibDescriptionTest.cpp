// Reading nib files: what a file holds comes through in document order, and every kind of
// broken file is refused with a reason instead of half a description.
#include <gtest/gtest.h>

#include "platform/appkit/NibDescription.h"
#include "tests/support/NibText.h"

using nib::NibDescription;
using testing_support::nibText;

namespace {

// Turns nib XML into a description through one helper and checks what comes back: a tree walked by
// index in the first test, a missing result and its reason in the others. The reader gives its
// reason through an out parameter, and the helper copies that to the caller only when a pointer is
// passed, whether or not the read succeeded. An object holds its contents as an ordered list of
// variant steps, while connections sit in one list for the whole file, wherever they were written.
std::optional<NibDescription> read(const std::string& xml, std::string* why = nullptr) {
  std::string error;
  auto description = NibDescription::read(xml, error);
  if (why) *why = error;
  return description;
}

}  // namespace

TEST(NibDescription, KeepsObjectsStepsAndConnectionsInDocumentOrder) {
  auto description =
      read(nibText(R"(
    <object class="NSWindow" id="window">
      <string key="title">Schedule</string>
      <object key="contentView" class="NSView" id="content">
        <rect key="frame" x="0" y="0" width="200" height="100.5"/>
        <children key="subviews">
          <object class="NSButton" id="ok">
            <integer key="tag" value="-3"/>
            <bool key="enabled" value="NO"/>
            <action selector="confirmDialog:" target="owner"/>
          </object>
          <object class="NSSegmentedControl" id="seg">
            <segments><segment label="A" toolTip="first" tag="7"/><segment/></segments>
          </object>
          <object class="NSMatrix" id="matrix">
            <children key="cells"><row><object class="NSButtonCell" id="c1"/></row>
              <row><object class="NSButtonCell"/></row></children>
            <cellToolTip cell="c1">Tip</cellToolTip>
          </object>
        </children>
      </object>
    </object>
    <object class="NSUserDefaultsController" id="defaults" factory="sharedUserDefaultsController"/>)",
                   R"(<outlet source="owner" property="dialogPanel" destination="window"/>
         <binding source="ok" name="value" destination="defaults" keyPath="values.Mode">
           <string key="NSNullPlaceholder">None</string></binding>)"));
  ASSERT_TRUE(description);
  ASSERT_EQ(description->topLevel.size(), 2u);
  const auto& window = *description->topLevel[0];
  EXPECT_EQ(window.className, "NSWindow");
  // Each child element of the object makes one step, here the title and then the content view; the
  // class and id attributes make none.
  ASSERT_EQ(window.steps.size(), 2u);
  EXPECT_EQ(std::get<nib::Property>(window.steps[0]).value.text, "Schedule");
  const auto& content = *std::get<nib::Property>(window.steps[1]).value.object;
  // The rectangle's numbers stand in the order x, y, width, height, so index 3 is the height,
  // 100.5.
  EXPECT_EQ(std::get<nib::Property>(content.steps[0]).value.numbers[3], 100.5);
  const auto& subviews = std::get<nib::ChildList>(content.steps[1]);
  // Children listed without row elements form a single row, so the three subviews are all in
  // rows[0]. The matrix further down has two row elements and gives two rows.
  ASSERT_EQ(subviews.rows.size(), 1u);
  ASSERT_EQ(subviews.rows[0].size(), 3u);
  const auto& ok = *subviews.rows[0][0];
  EXPECT_EQ(std::get<nib::Property>(ok.steps[0]).value.integer, -3);
  EXPECT_FALSE(std::get<nib::Property>(ok.steps[1]).value.flag);
  const auto& segments = std::get<nib::SegmentList>(subviews.rows[0][1]->steps[0]).segments;
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(*segments[0].toolTip, "first");
  EXPECT_EQ(*segments[0].tag, 7);
  // The empty second segment still counts as an entry, and its label is absent rather than an
  // empty string.
  EXPECT_FALSE(segments[1].label);
  const auto& matrix = *subviews.rows[0][2];
  EXPECT_EQ(std::get<nib::ChildList>(matrix.steps[0]).rows.size(), 2u);
  // The tip names its cell by id, and the id is kept as text.
  EXPECT_EQ(std::get<nib::CellToolTip>(matrix.steps[1]).cell, "c1");
  EXPECT_EQ(description->topLevel[1]->factory, "sharedUserDefaultsController");

  // The inline action comes first: connections keep the order of the file.
  ASSERT_EQ(description->connections.size(), 3u);
  const auto& action = std::get<nib::Action>(description->connections[0]);
  // The action element names no source, so it takes the id of the object it is written in.
  EXPECT_EQ(action.source, "ok");
  EXPECT_EQ(action.target, "owner");
  EXPECT_EQ(std::get<nib::Outlet>(description->connections[1]).property, "dialogPanel");
  const auto& binding = std::get<nib::Binding>(description->connections[2]);
  EXPECT_EQ(binding.keyPath, "values.Mode");
  ASSERT_EQ(binding.options.size(), 1u);
  EXPECT_EQ(binding.options[0].key, "NSNullPlaceholder");
}

TEST(NibDescription, RefusesBrokenFilesWithTheReason) {
  struct Case {
    const char* name;
    std::string xml;
    // A fragment that the message must contain, for instance the quoted id "b" of a missing
    // destination, so the wording around it is free to change.
    const char* reason;
  };
  const Case cases[] = {
      {"not XML", "<nib version=\"1\"><objects>", "not well-formed"},
      {"other document", "<plist/>", "must be <nib>"},
      {"unknown version", "<nib version=\"2\"/>", "unknown version"},
      {"object without class", nibText("<object id=\"a\"/>"), "\"class\""},
      {"id used twice", nibText("<object class=\"A\" id=\"a\"/><object class=\"B\" id=\"a\"/>"),
       "used twice"},
      {"owner id taken", nibText("<object class=\"A\" id=\"owner\"/>"), "reserved"},
      {"dangling outlet",
       nibText("<object class=\"A\" id=\"a\"/>",
               "<outlet source=\"a\" property=\"p\" destination=\"b\"/>"),
       "\"b\""},
      {"dangling source", nibText("", "<action source=\"x\" selector=\"go:\"/>"), "\"x\""},
      {"integer with junk",
       nibText("<object class=\"A\"><integer key=\"k\" value=\"4x\"/></object>"), "not an integer"},
      {"infinite real", nibText("<object class=\"A\"><real key=\"k\" value=\"inf\"/></object>"),
       "finite"},
      {"bad flag", nibText("<object class=\"A\"><bool key=\"k\" value=\"true\"/></object>"),
       "YES or NO"},
      {"unknown value", nibText("<object class=\"A\"><colour key=\"k\"/></object>"),
       "unknown element"},
      {"connection of an object without id",
       nibText("<object class=\"A\"><action selector=\"go:\"/></object>"), "needs its object"},
      {"empty matrix row",
       nibText("<object class=\"NSMatrix\"><children key=\"cells\"><row/></children></object>"),
       "at least one cell"},
      {"tool tip of an unknown cell",
       nibText("<object class=\"NSMatrix\"><cellToolTip cell=\"z\">t</cellToolTip></object>"),
       "\"z\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop, so that a reason left by an earlier case cannot satisfy this one.
    std::string why;
    EXPECT_FALSE(read(c.xml, &why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

TEST(NibDescription, RefusesNestingDeepEnoughToExhaustTheStack) {
  // Only the outermost array has a key, as a property of the object; the 5000 inside it are plain
  // elements. That makes 5001 levels, and each opening tag has its closing tag, so the text is
  // well-formed and depth is what the reader has to refuse.
  std::string deep = "<array key=\"k\">";
  for (int i = 0; i < 5000; ++i) deep += "<array>";
  for (int i = 0; i < 5000; ++i) deep += "</array>";
  deep += "</array>";
  std::string why;
  EXPECT_FALSE(read(nibText("<object class=\"A\">" + deep + "</object>"), &why));
  EXPECT_NE(why.find("nested too deeply"), std::string::npos) << why;
}
