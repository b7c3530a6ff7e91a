// Makes the objects of a read nib through the runtime, by class name, sets their properties
// through their setters, builds their trees, makes the connections and wakes them. Either every
// step works, or the load is refused with the reason and the objects made so far are let go.
#pragma once

#include <string>
#include <vector>

#include "platform/appkit/NibDescription.h"
#include "platform/runtime/Objc.h"

namespace nib {

class NibLoader {
 public:
  // `owner` stands for the id "owner" (may be nil: connections to it are then skipped).
  NibLoader(const NibDescription& description, id owner);

  // Makes everything; on success `topLevelObjects()` holds the top-level objects in order.
  bool load();
  const std::string& error() const { return error_; }
  const std::vector<rt::Ref<NSObject>>& topLevelObjects() const { return topLevel_; }

 private:
  id make(const ObjectDescription& description);
  bool apply(id object, const ObjectDescription& description, const Step& step);
  bool setProperty(id object, const Property& property);
  bool addChildren(id object, const ChildList& list);
  bool putCells(id matrix, const ChildList& list);
  bool setSegments(id object, const SegmentList& list);
  bool addConstraints(id holder, const ConstraintList& list);
  bool connect(const Connection& connection);
  bool connectOutlet(const Outlet& outlet);
  bool connectAction(const Action& action);
  bool connectBinding(const Binding& binding);
  // The object form of a value: strings, numbers, images, arrays and made objects.
  bool objectOf(const Value& value, rt::Ref<NSObject>& out);
  id resolve(const std::string& id) const;
  bool refuse(std::string why);
  id refuseObject(std::string why);

  const NibDescription& description_;
  id owner_;
  std::vector<std::pair<std::string, id>> ids_;
  std::vector<rt::Ref<NSObject>> made_;  // in creation order, for the awake pass
  std::vector<rt::Ref<NSObject>> topLevel_;
  // Constraints wait until every object exists, since their items may come later in the file.
  std::vector<std::pair<id, const ConstraintList*>> constraintLists_;
  std::string error_;
};

}  // namespace nib
