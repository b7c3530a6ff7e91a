// How the standard controls look, read back from their pixels, and the sizes that fit them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/ImageSurface.h"
#include "platform/appkit/NSAttributedString.h"
#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSButtonCell.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSDatePicker.h"
#include "platform/appkit/NSDatePickerCell.h"
#include "platform/appkit/NSGraphics.h"
#include "platform/appkit/NSImage.h"
#include "platform/appkit/NSPopUpButton.h"
#include "platform/appkit/NSPopUpButtonCell.h"
#include "platform/appkit/NSTableColumn.h"
#include "platform/appkit/NSTableView.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSTextFieldCell.h"
#include "platform/appkit/WindowRendering.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/runtime/NSObject.h"
#include "tests/appkit/ControlTestSupport.h"

using appkit::RGBA8;
using control_tests::makeView;

namespace {

RGBA8 asPixel(NSColor* color) {
  auto rgba = color->deviceRGBA();
  auto byte = [](double c) { return static_cast<std::uint8_t>(c * 255 + 0.5); };
  return {byte(rgba.red), byte(rgba.green), byte(rgba.blue), byte(rgba.alpha)};
}

// Near enough for antialiasing and a gentle gradient.
bool near(RGBA8 pixel, RGBA8 expected, int tolerance = 24) {
  auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
  return close(pixel.red, expected.red) && close(pixel.green, expected.green) &&
         close(pixel.blue, expected.blue) && close(pixel.alpha, expected.alpha);
}

RGBA8 selection() {
  return asPixel(appkit::selectionColor());
}

bool isLight(RGBA8 pixel) {
  return pixel.alpha > 200 && std::min({pixel.red, pixel.green, pixel.blue}) > 200;
}

// The most opaque pixel that drawing left in the surface: text and marks on a transparent
// background show their colour there.
RGBA8 mostOpaque(const appkit::ImageSurface& surface) {
  RGBA8 most{};
  for (int y = 0; y < surface.pixelHeight(); ++y)
    for (int x = 0; x < surface.pixelWidth(); ++x)
      if (surface.pixel(x, y).alpha > most.alpha) most = surface.pixel(x, y);
  return most;
}

rt::Ref<NSButton> makeButton(NSButtonType type, NSInteger state, BOOL enabled) {
  auto button = makeView<NSButton>(NSMakeRect(0, 0, 120, 18));
  sel::setButtonType(button, type);
  sel::setTitle(button, "Choice"_ns);
  sel::setState(button, state);
  sel::setEnabled(button, enabled);
  return button;
}

}  // namespace

// The mark of a check box or radio button is at the left, 18 points wide and centred in the
// height; the ring sits between its centre and its edge.
TEST(ControlDrawing, CheckBoxesAndRadioButtonsShowTheirStateInTheirMark) {
  struct Case {
    const char* name;
    NSButtonType type;
    NSInteger state;
    BOOL enabled;
    bool ringInSelectionColour;
    bool centreLight;
  };
  const Case cases[] = {
      {"a checked radio shows its white dot on the selection colour", NSRadioButton, NSOnState, YES,
       true, true},
      {"an unchecked radio has no dot and no colour", NSRadioButton, NSOffState, YES, false, true},
      {"a disabled checked radio keeps a grey dot", NSRadioButton, NSOnState, NO, false, false},
      {"a checked box is filled", NSSwitchButton, NSOnState, YES, true, true},
      {"an unchecked box is not", NSSwitchButton, NSOffState, YES, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto button = makeButton(c.type, c.state, c.enabled);
    auto surface = appkit::renderView(button.get());
    RGBA8 ring = surface.pixelAtPoint({13.5, 9.5});
    RGBA8 centre = surface.pixelAtPoint({9.5, 9.5});
    EXPECT_EQ(near(ring, selection()), c.ringInSelectionColour);
    if (c.type == NSRadioButton) {
      EXPECT_EQ(isLight(centre), c.centreLight);
    }
  }
}

// The default button — Return is its key — is the one in the selection colour, and only while
// it can be pressed.
TEST(ControlDrawing, OnlyTheEnabledDefaultPushButtonIsInTheSelectionColour) {
  struct Case {
    const char* key;
    BOOL enabled;
    bool inSelectionColour;
  };
  for (const Case& c : {Case{"\r", YES, true}, Case{"", YES, false}, Case{"\r", NO, false}}) {
    SCOPED_TRACE(std::string("key ") + (c.key[0] ? "Return" : "none") +
                 (c.enabled ? ", enabled" : ", disabled"));
    auto button = makeView<NSButton>(NSMakeRect(0, 0, 100, 32));
    sel::setTitle(button, "OK"_ns);
    sel::setKeyEquivalent(button, NSString::make(c.key).get());
    sel::setEnabled(button, c.enabled);
    auto surface = appkit::renderView(button.get());
    // Inside the bezel, left of the title.
    RGBA8 bezel = surface.pixelAtPoint({12.5, 16.5});
    EXPECT_EQ(near(bezel, selection(), 32), c.inSelectionColour);
    if (!c.inSelectionColour) {
      EXPECT_TRUE(isLight(bezel));
    }
  }
}

// A label has neither bezel nor background, though a new text field draws its background;
// disabled, its text is the disabled text colour, black at a quarter.
TEST(ControlDrawing, LabelsShowOnlyTheirTextAndTurnGreyWhenDisabled) {
  struct Case {
    const char* name;
    BOOL bezeled;
    BOOL enabled;
    bool whiteWell;
    int textAlpha;
  };
  const Case cases[] = {
      {"label", NO, YES, false, 255},
      {"disabled label", NO, NO, false, 64},
      {"bezeled field", YES, YES, true, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto field = makeView<NSTextField>(NSMakeRect(0, 0, 120, 22));
    sel::setBezeled(field, c.bezeled);
    sel::setEditable(field, c.bezeled);
    sel::setEnabled(field, c.enabled);
    sel::setStringValue(field, "MWMW"_ns);
    auto surface = appkit::renderView(field.get());
    // Right of the text, away from the border.
    RGBA8 inside = surface.pixelAtPoint({110.5, 11.5});
    if (c.whiteWell) {
      EXPECT_TRUE(near(inside, {255, 255, 255, 255}, 2));
      EXPECT_FALSE(isLight(surface.pixelAtPoint({0.5, 11.5}))) << "the grey border";
    } else {
      EXPECT_EQ(inside.alpha, 0);
      EXPECT_NEAR(mostOpaque(surface).alpha, c.textAlpha, 8);
    }
  }
}

// A borderless button shows its image alone; a template image is a shape in the text colour
// (the disabled text colour, black at a quarter, while disabled), and any other image keeps
// its own colours, at half opacity while disabled.
TEST(ControlDrawing, ImageButtonsTintTheirTemplateImages) {
  struct Case {
    const char* name;
    BOOL isTemplate;
    BOOL enabled;
    RGBA8 expected;
  };
  const Case cases[] = {
      {"template", YES, YES, {0, 0, 0, 255}},
      {"disabled template", YES, NO, {0, 0, 0, 64}},
      {"disabled picture", NO, NO, {255, 0, 0, 128}},
      {"picture", NO, YES, {255, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = rt::make<NSImage>(sel::initWithSize, NSMakeSize(16, 16));
    sel::lockFocus(image);
    sel::setFill(sel::redColor(NSColor::classObject()));
    NSRectFill(NSMakeRect(0, 0, 16, 16));
    sel::unlockFocus(image);
    sel::setTemplate(image, c.isTemplate);
    auto button = makeView<NSButton>(NSMakeRect(0, 0, 32, 32));
    sel::setBordered(button, NO);
    sel::setImagePosition(button, NSImageOnly);
    sel::setImage(button, image.get());
    sel::setEnabled(button, c.enabled);
    auto surface = appkit::renderView(button.get());
    EXPECT_TRUE(near(surface.pixelAtPoint({16.5, 16.5}), c.expected, 3));
    EXPECT_EQ(surface.pixelAtPoint({2.5, 2.5}).alpha, 0) << "no bezel";
  }
}

// Plain text is drawn in the field's text colour; an attributed value in its own colours.
TEST(ControlDrawing, TextIsDrawnInTheFieldsColourUnlessItsAttributesGiveOne) {
  auto red = sel::redColor(NSColor::classObject());
  auto blue = sel::colorWithCalibratedRed_green_blue_alpha(NSColor::classObject(), 0, 0, 1, 1);
  for (bool attributed : {false, true}) {
    SCOPED_TRACE(attributed ? "attributed" : "plain");
    auto field = makeView<NSTextField>(NSMakeRect(0, 0, 120, 22));
    sel::setBezeled(field, NO);
    sel::setTextColor(field, red);
    if (attributed) {
      auto attributes = NSDictionary::make({{NSForegroundColorAttributeName, blue}});
      sel::setAttributedStringValue(field, NSAttributedString::make("MWMW"_ns, attributes).get());
    } else {
      sel::setStringValue(field, "MWMW"_ns);
    }
    auto surface = appkit::renderView(field.get());
    EXPECT_TRUE(near(mostOpaque(surface), asPixel(attributed ? blue : red), 8));
  }
}

namespace {

rt::Ref<NSDatePicker> makeGraphicalPicker(const char* locale) {
  auto picker = makeView<NSDatePicker>(NSMakeRect(0, 0, 139, 148));
  sel::setDatePickerStyle(picker, NSClockAndCalendarDatePickerStyle);
  sel::setDatePickerElements(picker, NSYearMonthDayDatePickerElementFlag);
  sel::setTimeZone(picker, NSTimeZone::named("UTC").get());
  sel::setLocale(picker, NSLocale::make(locale).get());
  // Thursday 14 March 2024, 12:00 UTC; the month begins on a Friday.
  sel::setDateValue(picker, NSDate::make(732110400).get());
  return picker;
}

NSRect dayFrame(NSDatePicker* picker, NSInteger day) {
  auto* cell = rt::cast<NSDatePickerCell>(picker->cell());
  return cell->frameOfDay(day, sel::bounds(picker), false);
}

}  // namespace

TEST(ControlDrawing, GraphicalDatePickerMarksTheChosenDayOnly) {
  auto picker = makeGraphicalPicker("en_US");
  auto surface = appkit::renderView(picker.get());
  for (NSInteger day : {13, 14, 15}) {
    SCOPED_TRACE(day);
    NSRect frame = dayFrame(picker.get(), day);
    ASSERT_FALSE(NSIsEmptyRect(frame));
    // Beside the number, inside the mark.
    RGBA8 pixel = surface.pixelAtPoint({frame.origin.x + 2.5, NSMidY(frame)});
    EXPECT_EQ(near(pixel, selection()), day == 14);
  }
  EXPECT_TRUE(NSIsEmptyRect(dayFrame(picker.get(), 32))) << "March has 31 days";
  // Numbers are drawn in the text face: emoji digits would not fit a day's place.
  EXPECT_LT(appkit::textSize("30"_ns, appkit::smallControlFont()).width,
            dayFrame(picker.get(), 30).size.width - 4);
}

// Weeks start on the locale's first weekday: Sunday in the United States, Monday in Germany.
TEST(ControlDrawing, GraphicalDatePickerPutsEachDayUnderItsWeekday) {
  struct Case {
    const char* locale;
    NSInteger day;
    int column;
    int week;
  };
  const Case cases[] = {
      {"en_US", 1, 5, 0}, {"en_US", 3, 0, 1}, {"en_US", 31, 0, 5},
      {"de_DE", 1, 4, 0}, {"de_DE", 4, 0, 1}, {"de_DE", 31, 6, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " day " + std::to_string(c.day));
    auto picker = makeGraphicalPicker(c.locale);
    // The first seven days fill every column once, so the leftmost of them is the grid's edge.
    CGFloat left = dayFrame(picker.get(), 1).origin.x;
    for (NSInteger day = 2; day <= 7; ++day)
      left = std::min(left, dayFrame(picker.get(), day).origin.x);
    CGFloat top = NSMaxY(dayFrame(picker.get(), 1));
    NSRect frame = dayFrame(picker.get(), c.day);
    EXPECT_NEAR((frame.origin.x - left) / frame.size.width, c.column, 0.01);
    EXPECT_NEAR((top - NSMaxY(frame)) / frame.size.height, c.week, 0.01);
  }
}

// The text styles show the date in the picker's own locale and time zone.
TEST(ControlDrawing, TextDatePickerWritesTheDateInItsLocaleAndZone) {
  struct Case {
    const char* locale;
    const char* zone;
    const char* date;
    const char* time;
  };
  const Case cases[] = {
      {"en_US", "UTC", "3/14/2024", "12:00"},
      {"en_US", "Asia/Tokyo", "3/14/2024", "9:00"},
      {"de_DE", "Europe/Berlin", "14.3.2024", "13:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.zone);
    auto picker = makeView<NSDatePicker>(NSMakeRect(0, 0, 200, 24));
    sel::setDatePickerElements(
        picker, NSYearMonthDayDatePickerElementFlag | NSHourMinuteDatePickerElementFlag);
    sel::setTimeZone(picker, NSTimeZone::named(c.zone).get());
    sel::setLocale(picker, NSLocale::make(c.locale).get());
    sel::setDateValue(picker, NSDate::make(732110400).get());
    std::string text = toUTF8(rt::cast<NSDatePickerCell>(picker->cell())->dateText());
    EXPECT_NE(text.find(c.date), std::string::npos) << text;
    EXPECT_NE(text.find(c.time), std::string::npos) << text;
  }
}

namespace {

// Three rows of one word each.
struct ThreeRows : NSObject {
  DEFERRO_OBJECT(ThreeRows, NSObject);
  NSInteger numberOfRows(NSTableView*) { return 3; }
  id value(NSTableView*, NSTableColumn*, NSInteger) { return "Mail"_ns; }
};

}  // namespace

DEFERRO_IMPLEMENT(ThreeRows, NSObject) {
  c.method<&ThreeRows::numberOfRows>(sel::numberOfRowsInTableView)
      .method<&ThreeRows::value>(sel::tableView_objectValueForTableColumn_row);
}

namespace {

// A table of one column as wide as the table, whose rows come from `rows`.
rt::Ref<NSTableView> makeTable(NSRect frame, id rows) {
  auto table = makeView<NSTableView>(frame);
  auto column = rt::make<NSTableColumn>(sel::initWithIdentifier, "name"_ns);
  sel::setWidth(column, frame.size.width);
  sel::addTableColumn(table, column.get());
  sel::setDataSource(table, rows);
  sel::setDelegate(table, rows);
  return table;
}

}  // namespace

// Under the header, the selected row is in the selection colour, every other row is shaded
// when the table alternates, and the rest are white.
TEST(ControlDrawing, TableRowsShowTheSelectionAndTheAlternatingShade) {
  auto source = rt::make<ThreeRows>();
  auto table = makeTable(NSMakeRect(0, 0, 120, 80), source.get());
  sel::setUsesAlternatingRowBackgroundColors(table, YES);
  sel::selectRow_byExtendingSelection(table, 2, NO);
  auto surface = appkit::renderView(table.get());
  RGBA8 white{255, 255, 255, 255};
  RGBA8 shade{245, 245, 245, 255};
  const RGBA8 expected[] = {white, shade, selection()};
  for (NSInteger row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    NSRect rect = sel::rectOfRow(table, row);
    // Right of the text.
    EXPECT_TRUE(near(surface.pixelAtPoint({NSMaxX(rect) - 4.5, NSMidY(rect)}), expected[row], 4));
  }
  EXPECT_GT(NSMinY(sel::rectOfRow(table, 0)), NSMinY(sel::rectOfRow(table, 1)))
      << "row 0 is at the top";
  EXPECT_LE(NSMaxY(sel::rectOfRow(table, 0)), 80 - 17) << "below the header";
}

namespace {

// Rows whose cells are views: a text field per row, "Mail" in the first one only.
struct CellViewRows : NSObject {
  DEFERRO_OBJECT(CellViewRows, NSObject);
  std::vector<rt::Ref<NSTextField>> fields;
  NSInteger numberOfRows(NSTableView*) { return 2; }
  NSView* view(NSTableView*, NSTableColumn*, NSInteger row) {
    auto field = makeView<NSTextField>();
    sel::setBezeled(field, NO);
    sel::setStringValue(field, row == 0 ? "MMMM"_ns : ""_ns);
    fields.push_back(field);
    return field.get();
  }
};

}  // namespace

DEFERRO_IMPLEMENT(CellViewRows, NSObject) {
  c.method<&CellViewRows::numberOfRows>(sel::numberOfRowsInTableView)
      .method<&CellViewRows::view>(sel::tableView_viewForTableColumn_row);
}

TEST(ControlDrawing, TableShowsTheTextOfItsCellViews) {
  auto rows = rt::make<CellViewRows>();
  auto table = makeTable(NSMakeRect(0, 0, 120, 60), rows.get());
  auto surface = appkit::renderView(table.get());
  auto darkest = [&](NSInteger row) {
    NSRect rect = sel::frameOfCellAtColumn_row(table, 0, row);
    int least = 255;
    for (CGFloat x = rect.origin.x + 0.5; x < NSMaxX(rect); x += 1)
      for (CGFloat y = rect.origin.y + 0.5; y < NSMaxY(rect); y += 1)
        least = std::min<int>(least, surface.pixelAtPoint({x, y}).green);
    return least;
  };
  EXPECT_LT(darkest(0), 64) << "the first row's text";
  EXPECT_GT(darkest(1), 200) << "an empty row";
}

// A longer title needs a wider control; the height is the style's own.
TEST(ControlDrawing, CellSizeGrowsWithTheTitle) {
  struct Case {
    const char* name;
    rt::Ref<NSControl> (*make)(const char* title);
    CGFloat height;
  };
  auto push = +[](const char* title) -> rt::Ref<NSControl> {
    auto button = makeView<NSButton>();
    sel::setTitle(button, NSString::make(title).get());
    return button;
  };
  auto checkBox = +[](const char* title) -> rt::Ref<NSControl> {
    auto button = makeView<NSButton>();
    sel::setButtonType(button, NSSwitchButton);
    sel::setTitle(button, NSString::make(title).get());
    return button;
  };
  auto popUp = +[](const char* title) -> rt::Ref<NSControl> {
    auto button = makeView<NSPopUpButton>();
    sel::addItemWithTitle(button, "A"_ns);
    sel::addItemWithTitle(button, NSString::make(title).get());
    return button;
  };
  auto label = +[](const char* title) -> rt::Ref<NSControl> {
    auto field = makeView<NSTextField>();
    sel::setBezeled(field, NO);
    sel::setStringValue(field, NSString::make(title).get());
    return field;
  };
  const Case cases[] = {
      {"push button", push, 32},
      {"check box", checkBox, 18},
      {"pop-up", popUp, 26},
      {"label", label, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto shorter = c.make("Send");
    auto longer = c.make("Send at a later time");
    NSSize small = sel::cellSize(sel::cell(shorter.get()));
    NSSize large = sel::cellSize(sel::cell(longer.get()));
    EXPECT_GT(large.width, small.width + 50);
    EXPECT_EQ(large.height, small.height);
    if (c.height > 0) {
      EXPECT_EQ(small.height, c.height);
    }
    sel::setFrame(longer, NSMakeRect(7, 9, 1, 1));
    sel::sizeToFit(longer);
    EXPECT_EQ(sel::frame(longer.get()).origin.x, 7);
    EXPECT_EQ(sel::frame(longer.get()).size.width, large.width);
  }
}
