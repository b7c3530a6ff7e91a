/*
 * Shows a mailbox as a table window. make reads the rows, sizes and titles the window by their
 * number, builds the columns and then names the object as the table's data source and delegate.
 * The table's callbacks answer from the stored rows alone, so a message's date and colour are
 * worked out once per reloadData and not each time a cell is drawn.
 */
#include "host/viewer/MessageListWindow.h"

#include <algorithm>

#include "host/bundles/HostStrings.h"
#include "host/store/MailStore.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSTextFieldCell.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"

namespace host {
namespace {

// A list shows at least this many rows' room, so a nearly empty mailbox is still a window.
constexpr NSInteger shownRows = 8;
constexpr CGFloat rowHeight = 20;
constexpr CGFloat headerHeight = 17;

// The identifier ties a column to its values: the data source and the delegate compare against the
// same strings, so renaming one here means renaming it there too.
struct ColumnSpec {
  const char* identifier;
  const char* title;  // in English; shown in the person's language
  CGFloat width;
};
// The date column is wide enough for the clock-face label in front of a date and time.
constexpr ColumnSpec columns[] = {
    {"from", "From", 220}, {"subject", "Subject", 300}, {"date", "Date Sent", 200}};

// Autoreleased because the string is made here and the caller gets a bare pointer. A message
// without the field gives an empty text.
NSString* headerText(Message* message, std::string_view name) {
  return autoreleased(NSString::make(message->headerFields()->firstValue(name).value_or("")));
}

bool isColumn(NSTableColumn* column, const char* identifier) {
  // Compares the characters, since the two strings are separate objects.
  return sel::isEqual(sel::identifier(column), NSString::make(identifier).get());
}

}  // namespace

rt::Ref<MessageListWindow> MessageListWindow::make(Mailbox* mailbox) {
  auto list = rt::make<MessageListWindow>();
  list->mailbox_ = mailbox;
  // The rows come first because the height and the title below depend on how many there are. Both
  // are worked out only here; a later reloadData replaces the rows alone.
  list->reloadData();
  CGFloat width = 0;
  for (const auto& spec : columns) width += spec.width;
  // Three messages still get eight rows' room, 17 + 20 * 8 = 177 points; ten get 17 + 20 * 10 =
  // 217. The width is the sum of the columns, 220 + 300 + 200 = 720.
  CGFloat height = headerHeight + rowHeight * std::max<NSInteger>(shownRows, list->rows_.size());
  NSRect content = NSMakeRect(0, 0, width, height);
  list->window_ = rt::make<NSWindow>(sel::initWithContentRect_styleMask_backing_defer, content,
                                     NSTitledWindowMask, NSBackingStoreBuffered, NO);
  std::size_t count = list->rows_.size();
  std::string name = toUTF8(mailbox ? mailbox->displayName() : ""_ns);
  std::string title = count == 1 ? hostFormat("%@ (1 message)", {name})
                                 : hostFormat("%@ (%@ messages)", {name, std::to_string(count)});
  sel::setTitle(list->window_, NSString::make(title));
  list->table_ = rt::make<NSTableView>(sel::initWithFrame, content);
  sel::setRowHeight(list->table_, rowHeight);
  sel::setUsesAlternatingRowBackgroundColors(list->table_, YES);
  for (const auto& spec : columns) {
    auto column = rt::make<NSTableColumn>(sel::initWithIdentifier, NSString::make(spec.identifier));
    sel::setTitle(column, hostText(spec.title));
    sel::setWidth(column, spec.width);
    // Line breaking is set on a text cell only, so a column with another kind of data cell is left
    // as it is.
    if (auto* cell = rt::dynamicCast<NSTextFieldCell>(sel::dataCell(column)))
      cell->setLineBreakMode(NSLineBreakByTruncatingTail);
    sel::addTableColumn(list->table_, column);
  }
  // An AppKit table does not retain its data source or delegate, so the caller has to hold the
  // returned object for as long as the table is in use.
  sel::setDataSource(list->table_, list.get());
  sel::setDelegate(list->table_, list.get());
  sel::setContentView(list->window_, list->table_.get());
  return list;
}

void MessageListWindow::reloadData() {
  // Emptied before the store is looked up, so without a store or a mailbox the list has no rows
  // rather than the old ones.
  rows_.clear();
  if (MailStore* store = MailStore::shared(); store && mailbox_)
    for (auto& message : store->messagesIn(mailbox_))
      rows_.push_back({message, listDateColumn(message)});
}

NSInteger MessageListWindow::numberOfRowsInTableView(NSTableView*) {
  return static_cast<NSInteger>(rows_.size());
}

id MessageListWindow::tableViewObjectValueForTableColumnRow(NSTableView*, NSTableColumn* column,
                                                            NSInteger row) {
  // A row outside the list answers nil instead of indexing past the end of rows_.
  if (row < 0 || row >= numberOfRowsInTableView(nullptr)) return nil;
  const Row& shown = rows_[row];
  if (isColumn(column, "from")) return headerText(shown.message, "From");
  if (isColumn(column, "subject")) return shown.message->subject();
  // Reached for the date column and for any identifier not matched above.
  return shown.date.text.get();
}

void MessageListWindow::tableViewWillDisplayCellForTableColumnRow(NSTableView*, id cell,
                                                                  NSTableColumn* column,
                                                                  NSInteger row) {
  if (row < 0 || row >= numberOfRowsInTableView(nullptr) || !isColumn(column, "date")) return;
  if (NSColor* color = rows_[row].date.textColor) sel::setTextColor(cell, color);
}

DEFERRO_IMPLEMENT(MessageListWindow, NSObject) {
  // The table calls these by selector, so a callback that is not registered here is never reached.
  c.method<&MessageListWindow::numberOfRowsInTableView>(sel::numberOfRowsInTableView);
  c.method<&MessageListWindow::tableViewObjectValueForTableColumnRow>(
      sel::tableView_objectValueForTableColumn_row);
  c.method<&MessageListWindow::tableViewWillDisplayCellForTableColumnRow>(
      sel::tableView_willDisplayCell_forTableColumn_row);
}

}  // namespace host
