// The file system as the platform's file manager presents it: existence, folders, removal,
// listing, moving and copying, with failures reported through an optional `error:` slot.
// Folders it makes are private to the user (0700) unless the attributes ask otherwise.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/runtime/Objc.h"

struct NSArray;
struct NSData;
struct NSDictionary;
struct NSString;

NSString* NSFilePosixPermissions();

struct NSFileManager : NSObject {
  DEFERRO_OBJECT(NSFileManager, NSObject);

  static NSFileManager* defaultManager();

  // For C++ callers: makes the folder (and, with `intermediate`, the missing folders above it)
  // with `mode`. An existing folder counts as made only with `intermediate`, as on the platform.
  // On failure returns the errno value, else 0.
  static int makeFolders(const std::string& path, bool intermediate, mode_t mode = 0700);

  BOOL fileExistsAtPath(NSString* path);
  BOOL fileExistsAtPathIsDirectory(NSString* path, BOOL* isDirectory);
  BOOL createDirectoryAtPath(NSString* path, BOOL intermediate, NSDictionary* attributes,
                             id* error);
  BOOL createFileAtPath(NSString* path, NSData* contents, NSDictionary* attributes);
  NSData* contentsAtPath(NSString* path);
  BOOL removeItemAtPath(NSString* path, id* error);
  NSArray* contentsOfDirectoryAtPath(NSString* path, id* error);
  BOOL moveItemAtPath(NSString* from, NSString* to, id* error);
  BOOL copyItemAtPath(NSString* from, NSString* to, id* error);
};

struct NSArray;
struct NSData;
struct NSDictionary;
struct NSString;

namespace sel {
inline constexpr rt::Selector<"contentsAtPath:", NSData*(NSString*)> contentsAtPath;
inline constexpr rt::Selector<"contentsOfDirectoryAtPath:error:", NSArray*(NSString*, id*)>
    contentsOfDirectoryAtPath_error;
inline constexpr rt::Selector<"copyItemAtPath:toPath:error:", BOOL(NSString*, NSString*, id*)>
    copyItemAtPath_toPath_error;
inline constexpr rt::Selector<"createDirectoryAtPath:withIntermediateDirectories:attributes:error:",
                              BOOL(NSString*, BOOL, NSDictionary*, id*)>
    createDirectoryAtPath_withIntermediateDirectories_attributes_error;
inline constexpr rt::Selector<"createFileAtPath:contents:attributes:",
                              BOOL(NSString*, NSData*, NSDictionary*)>
    createFileAtPath_contents_attributes;
inline constexpr rt::Selector<"defaultManager", id()> defaultManager;
inline constexpr rt::Selector<"fileExistsAtPath:", BOOL(NSString*)> fileExistsAtPath;
inline constexpr rt::Selector<"fileExistsAtPath:isDirectory:", BOOL(NSString*, BOOL*)>
    fileExistsAtPath_isDirectory;
inline constexpr rt::Selector<"moveItemAtPath:toPath:error:", BOOL(NSString*, NSString*, id*)>
    moveItemAtPath_toPath_error;
inline constexpr rt::Selector<"removeItemAtPath:error:", BOOL(NSString*, id*)>
    removeItemAtPath_error;
}  // namespace sel
