/*
 * Turns a click on a button into a state change and then a finished edit. The button keeps no look
 * or state of its own: the selectors registered at the end pass titles, images, style and state on
 * to its cell, so even its own setNextState message ends up there. Radio buttons have no group
 * object; a group is found at each click among the views with the same superview.
 */
#include "platform/appkit/NSButton.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSButtonCell.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSControl.h"
#include "platform/foundation/NSString.h"

Class NSButton::cellClass(Class, SEL) {
  return NSButtonCell::classObject();
}

void NSButton::performClick(id) {
  if (!sel::isEnabled(this)) return;
  // The new state and the siblings' states are settled before the edit is finished, so whatever
  // that sets off sees the final values.
  sel::setNextState(this);
  turnOffSiblingRadios();
  finishUserEdit({"value"_ns});
}

void NSButton::turnOffSiblingRadios() {
  auto* own = rt::dynamicCast<NSButtonCell>(cell());
  if (!own || !own->isRadio() || !superview()) return;
  for (const auto& view : superview()->subviewList()) {
    auto* sibling = rt::dynamicCast<NSButton>(view.get());
    if (!sibling || sibling == this) continue;
    auto* cell = rt::dynamicCast<NSButtonCell>(sibling->cell());
    // Only the actions are compared, not the targets, so two radio buttons with no action also
    // count as one group. The state is set on the sibling's cell, which doesn't go through
    // performClick.
    if (cell && cell->isRadio() && cell->action() == own->action()) sel::setState(cell, NSOffState);
  }
}

DEFERRO_IMPLEMENT(NSButton, NSControl) {
  c.classMethod<&NSButton::cellClass>(sel::cellClass);
  c.method<&NSButton::performClick>(sel::performClick);
  appkit::forwardToCell<sel::title, sel::setTitle>(c);
  appkit::forwardToCell<sel::alternateTitle, sel::setAlternateTitle>(c);
  appkit::forwardToCell<sel::image, sel::setImage>(c);
  appkit::forwardToCell<sel::alternateImage, sel::setAlternateImage>(c);
  appkit::forwardToCell<sel::imagePosition, sel::setImagePosition>(c);
  appkit::forwardToCell<sel::bezelStyle, sel::setBezelStyle>(c);
  appkit::forwardToCell<sel::isBordered, sel::setBordered>(c);
  appkit::forwardToCell<sel::setButtonType>(c);
  appkit::forwardToCell<sel::state, sel::setState>(c);
  appkit::forwardToCell<sel::allowsMixedState, sel::setAllowsMixedState>(c);
  appkit::forwardToCell<sel::setNextState>(c);
  appkit::forwardToCell<sel::keyEquivalent, sel::setKeyEquivalent>(c);
  appkit::forwardToCell<sel::keyEquivalentModifierMask, sel::setKeyEquivalentModifierMask>(c);
}
