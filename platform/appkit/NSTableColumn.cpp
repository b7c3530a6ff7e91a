/*
 * Sets up a table column with its identifier and two cells, one for the header and one for the
 * data. The title is not stored apart: it is read from and written to the header cell as its
 * string value, so the column has to be initialised before its title is set.
 */
#include "platform/appkit/NSTableColumn.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSTableView.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

id NSTableColumn::init() {
  // Goes through the message, so a subclass that overrides initWithIdentifier has its version run
  // for plain init too.
  return sel::initWithIdentifier(this, ""_ns);
}

id NSTableColumn::initWithIdentifier(id identifier) {
  identifier_ = identifier;
  // Each column makes its own pair of cells, so changing one column's cell leaves the others
  // alone. Initialising again would replace both cells, and the title with them.
  headerCell_ = rt::make<NSCell>(NSTableHeaderCell::classObject());
  dataCell_ = rt::make<NSCell>(NSTextFieldCell::classObject());
  return this;
}

// Reads whatever header cell is current, so a title set on that cell directly shows up here as
// well.
id NSTableColumn::title() const {
  return sel::stringValue(headerCell_.get());
}

void NSTableColumn::setTitle(id title) {
  sel::setStringValue(headerCell_.get(), title);
}

void NSTableColumn::setHeaderToolTip(id toolTip) {
  headerToolTip_ = appkit::copied(toolTip);
}

DEFERRO_IMPLEMENT(NSTableColumn, NSObject) {
  // Both initialisers are registered, so either one, sent through the runtime, leads to the same
  // setup.
  c.method<&NSTableColumn::init>(sel::init)
      .method<&NSTableColumn::initWithIdentifier>(sel::initWithIdentifier)
      .method<&NSTableColumn::identifier>(sel::identifier)
      .method<&NSTableColumn::setIdentifier>(sel::setIdentifier)
      .method<&NSTableColumn::headerCell>(sel::headerCell)
      .method<&NSTableColumn::setHeaderCell>(sel::setHeaderCell)
      .method<&NSTableColumn::dataCell>(sel::dataCell)
      .method<&NSTableColumn::setDataCell>(sel::setDataCell)
      .method<&NSTableColumn::dataCellForRow>(sel::dataCellForRow)
      .method<&NSTableColumn::title>(sel::title)
      .method<&NSTableColumn::setTitle>(sel::setTitle)
      .method<&NSTableColumn::headerToolTip>(sel::headerToolTip)
      .method<&NSTableColumn::setHeaderToolTip>(sel::setHeaderToolTip)
      .method<&NSTableColumn::width>(sel::width)
      .method<&NSTableColumn::setWidth>(sel::setWidth)
      .method<&NSTableColumn::minWidth>(sel::minWidth)
      .method<&NSTableColumn::setMinWidth>(sel::setMinWidth)
      .method<&NSTableColumn::maxWidth>(sel::maxWidth)
      .method<&NSTableColumn::setMaxWidth>(sel::setMaxWidth)
      .method<&NSTableColumn::isEditable>(sel::isEditable)
      .method<&NSTableColumn::setEditable>(sel::setEditable)
      .method<&NSTableColumn::isHidden>(sel::isHidden)
      .method<&NSTableColumn::setHidden>(sel::setHidden)
      .method<&NSTableColumn::tableView>(sel::tableView)
      .method<&NSTableColumn::setTableView>(sel::setTableView);
}
