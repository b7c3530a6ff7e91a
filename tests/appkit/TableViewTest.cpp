// A table's columns and its prepared cells, which come from the data source.
#include <gtest/gtest.h>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSTableColumn.h"
#include "platform/appkit/NSTableView.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/appkit/ControlTestSupport.h"

using control_tests::makeView;

namespace {

// Rows "<column identifier> <row>", and a delegate's mark on every cell it is shown.
struct TableSource : NSObject {
  DEFERRO_OBJECT(TableSource, NSObject);
  // Both columns have two rows, so the valid row indexes are 0 and 1.
  NSInteger rows = 2;
  NSInteger numberOfRows(id) { return rows; }
  // Builds the text from the column's identifier and the row, so that a cell shows which column
  // and row were asked for: column "date" and row 1 give "date 1". The string is autoreleased
  // because the caller gets a plain id and takes no ownership.
  id value(id, id column, NSInteger row) {
    return autoreleased(
        NSString::make(toUTF8(sel::identifier(column)) + " " + std::to_string(row)));
  }
  // The tag proves that the delegate saw the cell and was told the right row: row 1 gives 101.
  void willDisplay(id, id cell, id, NSInteger row) { sel::setTag(cell, 100 + row); }
};

rt::Ref<NSTableColumn> makeColumn(id identifier, id title) {
  auto column = rt::make<NSTableColumn>(sel::initWithIdentifier, identifier);
  sel::setTitle(column, title);
  return column;
}

}  // namespace

// The table sends selectors, and the member names differ from them; this registration ties each
// selector to the function that answers it.
DEFERRO_IMPLEMENT(TableSource, NSObject) {
  c.method<&TableSource::numberOfRows>(sel::numberOfRowsInTableView)
      .method<&TableSource::value>(sel::tableView_objectValueForTableColumn_row)
      .method<&TableSource::willDisplay>(sel::tableView_willDisplayCell_forTableColumn_row);
}

TEST(TableView, ColumnHeadersAreTextFieldCellsHoldingTheTitle) {
  auto column = makeColumn("subject"_ns, "Subject"_ns);
  id header = sel::headerCell(column);
  EXPECT_TRUE(sel::isKindOfClass(header, NSTableHeaderCell::classObject()));
  EXPECT_EQ(toUTF8(sel::stringValue(header)), "Subject");
  // The header cell and the column share one title, so a text written to the cell must be read
  // back through the column.
  sel::setStringValue(header, "Betreff"_ns);
  EXPECT_EQ(toUTF8(sel::title(column)), "Betreff");
  sel::setHeaderToolTip(column, "What the message is about"_ns);
  EXPECT_EQ(toUTF8(sel::headerToolTip(column)), "What the message is about");
}

TEST(TableView, PreparedCellsAreCopiesOfTheDataCellWithTheRowsValue) {
  auto source = rt::make<TableSource>();
  auto table = makeView<NSTableView>();
  auto subject = makeColumn("subject"_ns, "Subject"_ns);
  auto date = makeColumn("date"_ns, "Date"_ns);
  sel::addTableColumn(table, subject.get());
  sel::addTableColumn(table, date.get());
  // Without a data source there is nobody to ask for rows, so the count is 0 even though columns
  // exist.
  EXPECT_EQ(sel::numberOfRows(table), 0);
  sel::setDataSource(table, static_cast<id>(source.get()));
  // One object plays both parts: as data source it supplies the value, as delegate it marks the
  // cell.
  sel::setDelegate(table, static_cast<id>(source.get()));
  EXPECT_EQ(sel::numberOfColumns(table), 2);
  EXPECT_EQ(sel::numberOfRows(table), 2);
  EXPECT_EQ(sel::columnWithIdentifier(table, "date"_ns), 1);

  // The column comes before the row. Column 1 is "date", so the source answers "date 1" and the
  // delegate then sets tag 101.
  id cell = sel::preparedCellAtColumn_row(table, 1, 1);
  EXPECT_EQ(toUTF8(sel::stringValue(cell)), "date 1");
  EXPECT_EQ(sel::tag(cell), 101);
  EXPECT_TRUE(sel::isKindOfClass(cell, NSTextFieldCell::classObject()));
  // The column's own cell is the pattern, never the one handed out.
  id dataCell = sel::dataCell(date);
  EXPECT_NE(cell, dataCell);
  EXPECT_EQ(toUTF8(sel::stringValue(dataCell)), "");
  // With two columns and two rows, index 2 is the first one outside in either direction; each is
  // tried with the other index valid.
  EXPECT_EQ(sel::preparedCellAtColumn_row(table, 2, 0), nil);
  EXPECT_EQ(sel::preparedCellAtColumn_row(table, 0, 2), nil);
}
