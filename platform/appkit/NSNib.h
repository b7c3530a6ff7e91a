// A nib file read once and instantiated any number of times, each time making a fresh set of
// its objects for an owner. A file that does not read gives no nib object (nil), with a line in
// the system log; an instantiation that fails gives NO and keeps none of the objects.
#pragma once

#include <memory>
#include <string>

#include "platform/appkit/AppKitSelectors.h"  // initWithContentsOfURL:, which images share
#include "platform/appkit/NibDescription.h"
#include "platform/runtime/Objc.h"

struct NSString;

// Keys of the external-name table: the owner, and a mutable array that receives the top-level
// objects.
extern NSString* const NSNibOwner;
extern NSString* const NSNibTopLevelObjects;

struct NSNib : NSObject {
  DEFERRO_OBJECT(NSNib, NSObject);

  id initWithContentsOfURL(id url);
  id initWithNibNamed(id name, id bundle);  // nil bundle: the main bundle

  // `topLevelObjects` (may be null) receives an autoreleased array of the top-level objects.
  BOOL instantiateNibWithOwner(id owner, id* topLevelObjects);
  BOOL instantiateNibWithExternalNameTable(id table);

  // The nib of the file at `path`, for callers that have a path rather than a URL.
  id initWithPath(const std::string& path);

 private:
  static std::shared_ptr<const nib::NibDescription> readFile(const std::string& path);
  // Makes the objects; on success hands the top-level ones to `collect` (an NSMutableArray,
  // may be nil).
  BOOL instantiate(id owner, id collect);

  std::shared_ptr<const nib::NibDescription> description_;
  std::string path_;
};

struct NSURL;

namespace sel {
inline constexpr rt::Selector<"awakeFromNib", void()> awakeFromNib;
inline constexpr rt::Selector<"initWithNibNamed:bundle:", id(id, id)> initWithNibNamed_bundle;
inline constexpr rt::Selector<"instantiateNibWithExternalNameTable:", BOOL(id)>
    instantiateNibWithExternalNameTable;
inline constexpr rt::Selector<"instantiateNibWithOwner:topLevelObjects:", BOOL(id, id*)>
    instantiateNibWithOwner_topLevelObjects;
}  // namespace sel
