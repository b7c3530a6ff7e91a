// The desktop's side of applications and documents: finding an installed application by its
// bundle identifier, the icon a file shows, and opening an address in the user's browser.
//
// Applications are the `*.app` folders directly inside the Applications folders of the search
// domains; an application's identifier is the CFBundleIdentifier of its Contents/Info.plist.
//
// Opening an address always leaves a line in the system log ("NSWorkspace openURL: <address>")
// and is recorded; it reaches a browser (through xdg-open) only when the process has turned that
// on with setOpensURLsExternally, so tests and runs without a desktop never start one.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Objc.h"

struct NSImage;
struct NSString;
struct NSURL;

struct NSWorkspace : NSObject {
  DEFERRO_OBJECT(NSWorkspace, NSObject);

  static NSWorkspace* sharedWorkspace(Class self, SEL);

  // Off until a program that runs on a desktop turns it on.
  static void setOpensURLsExternally(bool opens);
  static bool opensURLsExternally();
  // The addresses opened so far in this process, oldest first; forgetOpenedURLs empties the list.
  static std::vector<std::string> openedURLs();
  static void forgetOpenedURLs();

  // The path of the first application with that identifier (compared without regard to case,
  // as identifiers are), the user's Applications folder first; nil when there is none.
  NSString* absolutePathForAppBundleWithIdentifier(NSString* identifier);
  // The icon of a file or folder: the platform's generic 32 by 32 point document icon.
  NSImage* iconForFile(NSString* path);
  // NO for nil, or when the address was to go to a browser and xdg-open could not be started.
  BOOL openURL(NSURL* url);
};

struct NSImage;
struct NSString;
struct NSURL;

namespace sel {
inline constexpr rt::Selector<"absolutePathForAppBundleWithIdentifier:", NSString*(NSString*)>
    absolutePathForAppBundleWithIdentifier;
inline constexpr rt::Selector<"iconForFile:", NSImage*(NSString*)> iconForFile;
inline constexpr rt::Selector<"openURL:", BOOL(NSURL*)> openURL;
inline constexpr rt::Selector<"sharedWorkspace", NSWorkspace*()> sharedWorkspace;
}  // namespace sel
