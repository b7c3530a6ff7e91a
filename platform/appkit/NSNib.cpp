#include "platform/appkit/NSNib.h"

#include <fstream>
#include <sstream>

#include "platform/appkit/NibLoader.h"
#include "platform/foundation/NSLog.h"
#include "platform/foundation/NSString.h"

NSString* const NSNibOwner = NSString::makeImmortal("NSNibOwner");
NSString* const NSNibTopLevelObjects = NSString::makeImmortal("NSNibTopLevelObjects");

namespace {

void logLine(const std::string& line) { NSLog("%s", line); }

}  // namespace

std::shared_ptr<const nib::NibDescription> NSNib::readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    logLine("Could not open the nib file " + path);
    return nullptr;
  }
  std::ostringstream bytes;
  bytes << file.rdbuf();
  std::string error;
  auto description = nib::NibDescription::read(bytes.str(), error);
  if (!description) {
    logLine("Could not read the nib file " + path + ": " + error);
    return nullptr;
  }
  return std::make_shared<const nib::NibDescription>(std::move(*description));
}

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
  return initWithPath(toUTF8(rt::msg<id>(url, "path"_sel)));
}

id NSNib::initWithNibNamed(id name, id bundle) {
  if (!bundle) bundle = rt::msg<id>(rt::lookUpClass("NSBundle"), "mainBundle"_sel);
  id path = rt::msg<id>(bundle, "pathForResource:ofType:"_sel, name, "nib"_ns);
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
  for (const auto& object : loader.topLevelObjects())
    rt::msg<void>(collect, "addObject:"_sel, object.get());
  return YES;
}

BOOL NSNib::instantiateNibWithOwner(id owner, id* topLevelObjects) {
  id collected = rt::msg<id>(rt::lookUpClass("NSMutableArray"), "array"_sel);
  BOOL loaded = instantiate(owner, collected);
  if (topLevelObjects) *topLevelObjects = loaded ? collected : nil;
  return loaded;
}

BOOL NSNib::instantiateNibWithExternalNameTable(id table) {
  id owner = rt::msg<id>(table, "objectForKey:"_sel, NSNibOwner);
  id collect = rt::msg<id>(table, "objectForKey:"_sel, NSNibTopLevelObjects);
  return instantiate(owner, collect);
}

DEFERRO_IMPLEMENT(NSNib, NSObject) {
  c.method<&NSNib::initWithContentsOfURL>("initWithContentsOfURL:")
      .method<&NSNib::initWithNibNamed>("initWithNibNamed:bundle:")
      .method<&NSNib::instantiateNibWithOwner>("instantiateNibWithOwner:topLevelObjects:")
      .method<&NSNib::instantiateNibWithExternalNameTable>("instantiateNibWithExternalNameTable:");
}
