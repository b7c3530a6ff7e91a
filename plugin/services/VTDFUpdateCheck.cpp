/*
 * Asks Mail Plugin Manager to update the plug-in by leaving a property-list request in a folder
 * under the user's Library, or tells the user that the manager is missing. VTDFCheckForUpdate
 * needs the localization bundle before anything else, because the Info.plist keys, the bundle path
 * and the alert's texts are read from it; it then looks for the helper tool on disk and takes one
 * of the two ways. The user defaults supply the beta choice and remember a silenced alert.
 * Failures are logged and end the run, and the caller gets no result.
 */
#include "plugin/services/VTDFUpdateCheck.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSAlert.h"
#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSImage.h"
#include "platform/appkit/NSWorkspace.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSLog.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSProcessInfo.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/NSUserDefaults.h"
#include "plugin/services/VTDFLocalizedText.h"
#include "plugin/ui/NSBundle+VTDFLocalization.h"

NSString* const VTMailPluginManagerIdentifierPrefixKey =
    NSString::makeImmortal("VTMailPluginManagerIdentifierPrefix");
NSString* const VTMailPluginManagerDownloadURLKey =
    NSString::makeImmortal("VTMailPluginManagerDownloadURL");
NSString* const VTDownloadBetaUpdatesKey = NSString::makeImmortal("VTDownloadBetaUpdates");
NSString* const MPTSuppressMissingMPMAlertKey =
    NSString::makeImmortal("MPTSuppressMissingMPMAlert");

namespace {

// The steps of the hand-off, as the manager's convention names them in its log lines.
NSString* launchStep() {
  return "MPTLaunchCommandForBundle"_ns;
}
NSString* dialogStep() {
  return "MPTPresentDialogForMissingPluginManager"_ns;
}

// The class and selector come from the running method, so a line reads like "[Class selector]
// Macro(step): message". The message is an argument and not the format, so a percent sign in it is
// printed as it stands.
void report(id self, SEL cmd, NSString* step, NSString* message) {
  NSLog("[%@ %@] Macro(%@): %@", NSString::make(rt::className(rt::classOf(self))).get(),
        NSString::make(rt::selGetName(cmd)).get(), step, message);
}

// Gives nil when the search finds no directory, since lastObject of an empty array is nil.
NSString* lastSearchPath(NSSearchPathDirectory directory, NSSearchPathDomainMask domain) {
  return rt::dynamicCast<NSString>(
      sel::lastObject(NSSearchPathForDirectoriesInDomains(directory, domain, YES)));
}

BOOL fileExists(NSString* path) {
  return path && sel::fileExistsAtPath(NSFileManager::defaultManager(), path);
}

// The application with the maker's prefix and `name` as its identifier; nil without a prefix.
NSString* applicationNamed(id workspace, NSString* prefix, NSString* name) {
  if (!prefix) return nil;
  return sel::absolutePathForAppBundleWithIdentifier(workspace,
                                                     sel::stringByAppendingString(prefix, name));
}

// Installed on its own, or inside the manager, where the manager keeps it.
bool mailPluginToolIsInstalled(id bundle) {
  id workspace = sel::sharedWorkspace(NSWorkspace::classObject());
  NSString* prefix = rt::dynamicCast<NSString>(
      sel::objectForInfoDictionaryKey(bundle, VTMailPluginManagerIdentifierPrefixKey));
  // With a prefix of "com.example." this asks for "com.example.MailPluginTool". A hit ends the
  // search, whether or not the manager itself is present.
  if (applicationNamed(workspace, prefix, "MailPluginTool"_ns)) return true;
  NSString* manager = sel::stringByAppendingPathComponent(
      lastSearchPath(NSApplicationDirectory, NSLocalDomainMask), "Mail Plugin Manager.app"_ns);
  // The fixed place in the Applications folder is tried first; the identifier lookup then finds a
  // manager that was put elsewhere. Without a prefix that lookup gives nil, so just the fixed
  // place counts.
  if (!fileExists(manager)) manager = applicationNamed(workspace, prefix, "MailPluginManager"_ns);
  if (!manager) return false;
  // A manager that lacks the tool inside its Resources folder counts as not installed, and the
  // caller then goes the alert's way.
  NSString* tool = sel::stringByAppendingPathComponent(
      sel::stringByAppendingPathComponent(manager, "Contents/Resources"_ns),
      NSString::format("%@.app", "MailPluginTool"_ns));
  return fileExists(tool);
}

void presentDialogForMissingPluginManager(id self, SEL cmd, id bundle, NSUserDefaults* defaults) {
  NSString* name =
      rt::dynamicCast<NSString>(sel::objectForKey(sel::infoDictionary(bundle), "CFBundleName"_ns));
  // The name is passed twice because the text has two placeholders, and each value fills one of
  // them.
  NSString* message = VTDFFormatLocalized(
      bundle,
      "The Plugin \u2018%@\u2019 is trying to update, however the \u2018Mail Plugin Manager\u2019 "
      "app is missing.\n\nIt is required by '%@' to look for updates.\n"_ns,
      ""_ns, {name, name});
  NSString* informative = sel::localizedStringForKey_value_table(
      bundle,
      "Click \u2018Download\u2019 to download the latest version, then put it into your "
      "Applications folder."_ns,
      ""_ns, nil);
  id alert =
      sel::alertWithMessageText_defaultButton_alternateButton_otherButton_informativeTextWithFormat(
          NSAlert::classObject(), message,
          sel::localizedStringForKey_value_table(bundle, "Download"_ns, ""_ns, nil),
          sel::localizedStringForKey_value_table(bundle, "Cancel"_ns, ""_ns, nil), nil,
          NSString::format("%@", informative).get());
  id workspace = sel::sharedWorkspace(NSWorkspace::classObject());
  sel::setIcon(alert, sel::iconForFile(workspace, sel::bundlePath(bundle)));
  sel::setShowsSuppressionButton(alert, YES);
  NSString* page = rt::dynamicCast<NSString>(
      sel::objectForInfoDictionaryKey(bundle, VTMailPluginManagerDownloadURLKey));
  rt::Ref<NSObject> downloadPage = page ? sel::URLWithString(NSURL::classObject(), page) : nil;
  report(self, cmd, dialogStep(),
         "Mail Plugin Manager or the tool are not available during update."_ns);
  // The block runs after this function has returned, so it captures counted references that keep
  // the alert, the defaults and the address alive until then.
  rt::Ref<NSObject> heldAlert = alert;
  rt::Ref<NSUserDefaults> heldDefaults = defaults;
  dispatch_async(dispatch_get_main_queue(), [heldAlert, heldDefaults, downloadPage] {
    // The modal run does not return until the user has answered, so the box read below is in its
    // final state.
    if (sel::runModal(heldAlert.get()) == NSAlertDefaultReturn)
      sel::openURL(sel::sharedWorkspace(NSWorkspace::classObject()), downloadPage.get());
    // The box counts whichever button was pressed, Cancel included. An unticked box leaves the
    // default untouched.
    if (sel::state(sel::suppressionButton(heldAlert.get())) == NSOnState)
      sel::setBool_forKey(heldDefaults.get(), YES, MPTSuppressMissingMPMAlertKey);
  });
}

// The request goes into the folder that the manager watches; the folder above it belongs to the
// mail client, so only the last folder is ever made.
void launchCommandForBundle(id self, SEL cmd, id bundle, NSDictionary* beta) {
  id request = sel::dictionaryWithCapacity(NSMutableDictionary::classObject(), 3);
  // The strings and the nested dictionary are property-list types, which writing the request to a
  // file depends on.
  sel::setObject_forKey(request, "-update"_ns, "action"_ns);
  sel::setObject_forKey(request, sel::bundlePath(bundle), "plugin-path"_ns);
  sel::setObject_forKey(request, beta, "-sparkle-value"_ns);
  NSString* folder = sel::stringByAppendingPathComponent(
      lastSearchPath(NSLibraryDirectory, NSUserDomainMask), "Mail/MPT"_ns);
  NSFileManager* files = NSFileManager::defaultManager();
  BOOL isFolder = NO;
  // The flag is read only once the path is known to exist. A plain file with the folder's name
  // leaves it NO; creating the folder then fails as well, and the run ends with the log line.
  if (!(sel::fileExistsAtPath_isDirectory(files, folder, &isFolder) && isFolder) &&
      !sel::createDirectoryAtPath_withIntermediateDirectories_attributes_error(files, folder, NO,
                                                                               nil, nullptr)) {
    report(self, cmd, launchStep(),
           "Unable to create the action file, since the required folder doesn't exist and I "
           "can't create it"_ns);
    return;
  }
  // A globally unique name keeps a new request from overwriting one that still waits in the
  // folder.
  NSString* name = sel::stringByAppendingPathExtension(
      sel::globallyUniqueString(NSProcessInfo::processInfo()), "mtperform"_ns);
  // Written straight to its final name, so no auxiliary file appears in the watched folder.
  if (!sel::writeToFile_atomically(request, sel::stringByAppendingPathComponent(folder, name), NO))
    report(self, cmd, launchStep(), "Unable to write the contents of the action file"_ns);
}

}  // namespace

void VTDFCheckForUpdate(id self, SEL cmd) {
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  // The choice travels as the string "1" or "0" and not as a number. A default that was never set
  // reads as NO and so gives "0".
  auto beta = NSDictionary::make(
      {{"beta"_ns, sel::boolForKey(defaults, VTDownloadBetaUpdatesKey) ? "1"_ns : "0"_ns}});
  id bundle = VTDFLocalizationBundle();
  if (!bundle) {
    report(self, cmd, launchStep(),
           "ERROR in MPTLaunchCommandForBundle() Macro: Cannot pass a nil bundle"_ns);
    return;
  }
  if (!mailPluginToolIsInstalled(bundle)) {
    report(self, cmd, launchStep(),
           "ERROR in MPTLaunchCommandForBundle() Macro: MailPluginTool application wasn't found "
           "anywhere"_ns);
    // The log line comes before this test, so a silenced alert still leaves its trace in the log.
    if (sel::boolForKey(defaults, MPTSuppressMissingMPMAlertKey)) return;
    presentDialogForMissingPluginManager(self, cmd, bundle, defaults);
    return;
  }
  launchCommandForBundle(self, cmd, bundle, beta.get());
}
