/*
 * Reads a nib file once into a description and makes objects from it on request. A URL, or a name
 * looked up in a bundle, is reduced to a path, and readFile turns that path into the description
 * or logs why it could not. Both public instantiate methods end in one private step that runs a
 * new loader over the kept description. Initialisation must have succeeded first, since that step
 * dereferences the description.
 */
#include "platform/appkit/NSNib.h"

#include <fstream>
#include <sstream>

#include "platform/appkit/NibLoader.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSLog.h"
#include "platform/foundation/NSMutableArray.h"
#include "platform/foundation/NSString.h"

NSString* const NSNibOwner = NSString::makeImmortal("NSNibOwner");
NSString* const NSNibTopLevelObjects = NSString::makeImmortal("NSNibTopLevelObjects");

namespace {

void logLine(const std::string& line) {
  NSLog("%s", line);
}

}  // namespace

std::shared_ptr<const nib::NibDescription> NSNib::readFile(const std::string& path) {
  auto bytes = FileContents::read(path);
  if (!bytes) {
    logLine("Could not open the nib file " + path);
    return nullptr;
  }
  std::string error;
  auto description = nib::NibDescription::read(*bytes, error);
  if (!description) {
    logLine("Could not read the nib file " + path + ": " + error);
    return nullptr;
  }
  return std::make_shared<const nib::NibDescription>(std::move(*description));
}

// A failed read releases this object before answering nil, because the caller is then left with no
// pointer to release it through. The path is kept for the message of a later failed instantiation.
id NSNib::initWithPath(const std::string& path) {
  description_ = readFile(path);
  if (!description_) {
    rt::releaseObject(this);
    return nil;
  }
  path_ = path;
  return this;
}

id NSNib::initWithContentsOfURL(id url) {
  return initWithPath(toUTF8(sel::path(url)));
}

id NSNib::initWithNibNamed(id name, id bundle) {
  if (!bundle) bundle = sel::mainBundle(NSBundle::classObject());
  id path = sel::pathForResource_ofType(bundle, name, "nib"_ns);
  if (!path) {
    logLine("There is no nib named " + toUTF8(name));
    rt::releaseObject(this);
    return nil;
  }
  return initWithPath(toUTF8(path));
}

BOOL NSNib::instantiate(id owner, id collect) {
  nib::NibLoader loader(*description_, owner);
  if (!loader.load()) {
    logLine("Could not instantiate the nib file " + path_ + ": " + loader.error());
    return NO;
  }
  // Objects are handed over only once the whole load has succeeded, so a failure leaves the
  // collecting array as it was.
  for (const auto& object : loader.topLevelObjects()) sel::addObject(collect, object.get());
  return YES;
}

BOOL NSNib::instantiateNibWithOwner(id owner, id* topLevelObjects) {
  id collected = sel::array(NSMutableArray::classObject());
  BOOL loaded = instantiate(owner, collected);
  // On failure the caller's pointer is set to nil, not left with its old value.
  if (topLevelObjects) *topLevelObjects = loaded ? collected : nil;
  return loaded;
}

BOOL NSNib::instantiateNibWithExternalNameTable(id table) {
  id owner = sel::objectForKey(table, NSNibOwner);
  id collect = sel::objectForKey(table, NSNibTopLevelObjects);
  return instantiate(owner, collect);
}

DEFERRO_IMPLEMENT(NSNib, NSObject) {
  c.method<&NSNib::initWithContentsOfURL>(sel::initWithContentsOfURL)
      .method<&NSNib::initWithNibNamed>(sel::initWithNibNamed_bundle)
      .method<&NSNib::instantiateNibWithOwner>(sel::instantiateNibWithOwner_topLevelObjects)
      .method<&NSNib::instantiateNibWithExternalNameTable>(
          sel::instantiateNibWithExternalNameTable);
}
