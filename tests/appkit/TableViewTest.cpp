// A table's columns and its prepared cells, which come from the data source.
#include <gtest/gtest.h>

#include "platform/appkit/NSTableView.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/NSString.h"
#include "tests/appkit/ControlTestSupport.h"

using control_tests::makeView;

namespace {

// Rows "<column identifier> <row>", and a delegate's mark on every cell it is shown.
struct TableSource : NSObject {
  DEFERRO_OBJECT(TableSource, NSObject);
  NSInteger rows = 2;
  NSInteger numberOfRows(id) { return rows; }
  id value(id, id column, NSInteger row) {
    return autoreleased(
        NSString::make(toUTF8(rt::msg<id>(column, "identifier"_sel)) + " " + std::to_string(row)));
  }
  void willDisplay(id, id cell, id, NSInteger row) {
    rt::msg<void>(cell, "setTag:"_sel, 100 + row);
  }
};

rt::Ref<NSTableColumn> makeColumn(id identifier, id title) {
  auto column =
      rt::adopt(rt::msg<NSTableColumn*>(rt::msg<id>(NSTableColumn::classObject(), "alloc"_sel),
                                        "initWithIdentifier:"_sel, identifier));
  rt::msg<void>(column, "setTitle:"_sel, title);
  return column;
}

}  // namespace

DEFERRO_IMPLEMENT(TableSource, NSObject) {
  c.method<&TableSource::numberOfRows>("numberOfRowsInTableView:")
      .method<&TableSource::value>("tableView:objectValueForTableColumn:row:")
      .method<&TableSource::willDisplay>("tableView:willDisplayCell:forTableColumn:row:");
}

TEST(TableView, ColumnHeadersAreTextFieldCellsHoldingTheTitle) {
  auto column = makeColumn("subject"_ns, "Subject"_ns);
  id header = rt::msg<id>(column, "headerCell"_sel);
  EXPECT_TRUE(rt::msg<BOOL>(header, "isKindOfClass:"_sel, NSTableHeaderCell::classObject()));
  EXPECT_EQ(toUTF8(rt::msg<id>(header, "stringValue"_sel)), "Subject");
  rt::msg<void>(header, "setStringValue:"_sel, "Betreff"_ns);
  EXPECT_EQ(toUTF8(rt::msg<id>(column, "title"_sel)), "Betreff");
  rt::msg<void>(column, "setHeaderToolTip:"_sel, "What the message is about"_ns);
  EXPECT_EQ(toUTF8(rt::msg<id>(column, "headerToolTip"_sel)), "What the message is about");
}

TEST(TableView, PreparedCellsAreCopiesOfTheDataCellWithTheRowsValue) {
  auto source = rt::adopt(rt::msg<TableSource*>(TableSource::classObject(), "new"_sel));
  auto table = makeView<NSTableView>();
  auto subject = makeColumn("subject"_ns, "Subject"_ns);
  auto date = makeColumn("date"_ns, "Date"_ns);
  rt::msg<void>(table, "addTableColumn:"_sel, subject.get());
  rt::msg<void>(table, "addTableColumn:"_sel, date.get());
  EXPECT_EQ(rt::msg<NSInteger>(table, "numberOfRows"_sel), 0);
  rt::msg<void>(table, "setDataSource:"_sel, static_cast<id>(source.get()));
  rt::msg<void>(table, "setDelegate:"_sel, static_cast<id>(source.get()));
  EXPECT_EQ(rt::msg<NSInteger>(table, "numberOfColumns"_sel), 2);
  EXPECT_EQ(rt::msg<NSInteger>(table, "numberOfRows"_sel), 2);
  EXPECT_EQ(rt::msg<NSInteger>(table, "columnWithIdentifier:"_sel, "date"_ns), 1);

  id cell = rt::msg<id>(table, "preparedCellAtColumn:row:"_sel, 1L, 1L);
  EXPECT_EQ(toUTF8(rt::msg<id>(cell, "stringValue"_sel)), "date 1");
  EXPECT_EQ(rt::msg<NSInteger>(cell, "tag"_sel), 101);
  EXPECT_TRUE(rt::msg<BOOL>(cell, "isKindOfClass:"_sel, NSTextFieldCell::classObject()));
  // The column's own cell is the pattern, never the one handed out.
  id dataCell = rt::msg<id>(date, "dataCell"_sel);
  EXPECT_NE(cell, dataCell);
  EXPECT_EQ(toUTF8(rt::msg<id>(dataCell, "stringValue"_sel)), "");
  EXPECT_EQ(rt::msg<id>(table, "preparedCellAtColumn:row:"_sel, 2L, 0L), nil);
  EXPECT_EQ(rt::msg<id>(table, "preparedCellAtColumn:row:"_sel, 0L, 2L), nil);
}
