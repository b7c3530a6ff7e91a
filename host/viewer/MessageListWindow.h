// The message list as a window: one mailbox's messages, oldest first, in a table of sender,
// subject and date, the date column showing exactly what the running release's list shows for
// each message (listDateColumn), so a loaded bundle's hooks show in it too. The object is the
// table's data source and delegate.
#pragma once

#include <vector>

#include "host/store/Mailbox.h"
#include "host/store/Message.h"
#include "host/viewer/MessageList.h"
#include "platform/appkit/NSTableView.h"
#include "platform/appkit/NSWindow.h"
#include "platform/runtime/Messaging.h"

namespace host {

struct MessageListWindow : NSObject {
  DEFERRO_OBJECT(MessageListWindow, NSObject);

  // A window on the mailbox as the store holds it now.
  static rt::Ref<MessageListWindow> make(Mailbox* mailbox);

  NSWindow* window() const { return window_.get(); }
  NSTableView* tableView() const { return table_.get(); }
  // Reads the mailbox again and asks every row's date column afresh, as a redrawn list does.
  void reloadData();

  NSInteger numberOfRowsInTableView(NSTableView* table);
  id tableViewObjectValueForTableColumnRow(NSTableView* table, NSTableColumn* column,
                                           NSInteger row);
  // The date cell takes the colour the release gives its date field; the other cells keep the
  // table's own.
  void tableViewWillDisplayCellForTableColumnRow(NSTableView* table, id cell, NSTableColumn* column,
                                                 NSInteger row);

 private:
  struct Row {
    rt::Ref<Message> message;
    ListDateColumn date;
  };
  Mailbox* mailbox_ = nullptr;  // mailboxes live as long as their store
  rt::Ref<NSWindow> window_;
  rt::Ref<NSTableView> table_;
  std::vector<Row> rows_;
};

}  // namespace host
