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
