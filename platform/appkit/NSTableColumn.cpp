#include "platform/appkit/NSTableColumn.h"

#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSTableView.h"
#include "platform/foundation/NSString.h"

id NSTableColumn::init() {
  return rt::msg<id>(this, "initWithIdentifier:"_sel, ""_ns);
}

id NSTableColumn::initWithIdentifier(id identifier) {
  identifier_ = identifier;
  headerCell_ = rt::adopt(rt::msg<NSCell*>(NSTableHeaderCell::classObject(), "new"_sel));
  dataCell_ = rt::adopt(rt::msg<NSCell*>(NSTextFieldCell::classObject(), "new"_sel));
  return this;
}

id NSTableColumn::title() const {
  return rt::msg<id>(headerCell_.get(), "stringValue"_sel);
}

void NSTableColumn::setTitle(id title) {
  rt::msg<void>(headerCell_.get(), "setStringValue:"_sel, title);
}

void NSTableColumn::setHeaderToolTip(id toolTip) {
  headerToolTip_ = appkit::copied(toolTip);
}

DEFERRO_IMPLEMENT(NSTableColumn, NSObject) {
  c.method<&NSTableColumn::init>("init")
      .method<&NSTableColumn::initWithIdentifier>("initWithIdentifier:")
      .method<&NSTableColumn::identifier>("identifier")
      .method<&NSTableColumn::setIdentifier>("setIdentifier:")
      .method<&NSTableColumn::headerCell>("headerCell")
      .method<&NSTableColumn::setHeaderCell>("setHeaderCell:")
      .method<&NSTableColumn::dataCell>("dataCell")
      .method<&NSTableColumn::setDataCell>("setDataCell:")
      .method<&NSTableColumn::dataCellForRow>("dataCellForRow:")
      .method<&NSTableColumn::title>("title")
      .method<&NSTableColumn::setTitle>("setTitle:")
      .method<&NSTableColumn::headerToolTip>("headerToolTip")
      .method<&NSTableColumn::setHeaderToolTip>("setHeaderToolTip:")
      .method<&NSTableColumn::width>("width")
      .method<&NSTableColumn::setWidth>("setWidth:")
      .method<&NSTableColumn::minWidth>("minWidth")
      .method<&NSTableColumn::setMinWidth>("setMinWidth:")
      .method<&NSTableColumn::maxWidth>("maxWidth")
      .method<&NSTableColumn::setMaxWidth>("setMaxWidth:")
      .method<&NSTableColumn::isEditable>("isEditable")
      .method<&NSTableColumn::setEditable>("setEditable:")
      .method<&NSTableColumn::isHidden>("isHidden")
      .method<&NSTableColumn::setHidden>("setHidden:")
      .method<&NSTableColumn::tableView>("tableView")
      .method<&NSTableColumn::setTableView>("setTableView:");
}
