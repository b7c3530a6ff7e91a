// Property lists in the platform's XML format (also read in its binary format), through
// libplist: strings, numbers (boolean, integer, real), dates, data, arrays and dictionaries with
// string keys. The C++ side of NSPropertyListSerialization and of the collections'
// contents-of-file operations.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Types.h"

struct NSString;

class PropertyList {
 public:
  // The object graph in `bytes` (autoreleased), or nil when they are not a whole property list.
  // With `mutableContainers`, every array and dictionary in it can be changed.
  static id fromBytes(std::string_view bytes, bool mutableContainers = false);
  static id fromFile(const std::string& path, bool mutableContainers = false);

  // An immutable copy of the graph all the way down (autoreleased), or nil when something in it
  // has no property-list form.
  static id deepCopy(id object);

  // The XML form of an object graph, or nothing when something in it has no property-list form
  // (an object of another kind, a dictionary key that is not a string).
  static std::optional<std::string> toXML(id object);

  // Writes the XML form to `path`; false when the graph has none or the file was not written.
  static bool writeToFile(id object, const std::string& path, bool atomically);

  // The collections' `+...WithContentsOfFile:`: the file's root as an object of `cls`, made
  // through `cls`'s `rebuild` class method (such as dictionaryWithDictionary:) unless it is of
  // that class already; nil when the root is not of kind `rootKind`.
  static id contentsOfFile(Class cls, NSString* path, Class rootKind, SEL rebuild,
                           bool mutableContainers);
  // The collections' `-writeToFile:atomically:`.
  static BOOL writeToFileMethod(id self, SEL, NSString* path, BOOL atomically);
};
