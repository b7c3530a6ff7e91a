// The process's home folder and the platform's standard folders inside it. A host that keeps a
// mail home makes that folder the home, so that the user's Library and the Applications folder
// that the plug-in looks for are folders of the mail home.
#pragma once

#include <string>

#include "platform/runtime/Objc.h"

struct NSArray;
struct NSString;

using NSSearchPathDirectory = NSUInteger;
inline constexpr NSSearchPathDirectory NSApplicationDirectory = 1;
inline constexpr NSSearchPathDirectory NSLibraryDirectory = 5;
inline constexpr NSSearchPathDirectory NSDocumentDirectory = 9;
inline constexpr NSSearchPathDirectory NSCachesDirectory = 13;
inline constexpr NSSearchPathDirectory NSApplicationSupportDirectory = 14;

using NSSearchPathDomainMask = NSUInteger;
inline constexpr NSSearchPathDomainMask NSUserDomainMask = 1;
inline constexpr NSSearchPathDomainMask NSLocalDomainMask = 2;
inline constexpr NSSearchPathDomainMask NSAllDomainsMask = 0xFFFF;

// The home folder: the one set with setHomeDirectoryPath, else $HOME, else the account's.
std::string homeDirectoryPath();
// An empty path returns to the system's home folder.
void setHomeDirectoryPath(std::string path);

NSString* NSHomeDirectory();

// The folders of `directory` in each domain of `domains`, the user's first. Both the user domain
// and the local domain live in the home folder. Without tilde expansion the user domain's paths
// start with "~".
NSArray* NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory,
                                             NSSearchPathDomainMask domains, BOOL expandTilde);
