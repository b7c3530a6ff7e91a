/*
 * Offers one of the maker's sibling plug-ins in a modal alert and acts on the answer. The class
 * method runs the offer under a dispatch_once token; the offer itself filters the bundle's
 * property list down to siblings whose class is not loaded, picks one with the given random source
 * and shows it. One user default carries the user's refusal across launches: it is read before the
 * alert and rewritten after it.
 */
#include "plugin/services/VTMailPluginHelper.h"

#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/CGWindowLevel.h"
#include "platform/appkit/NSAlert.h"
#include "platform/appkit/NSImage.h"
#include "platform/appkit/NSWindow.h"
#include "platform/appkit/NSWorkspace.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDictionary+PropertyList.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/Random.h"
#include "plugin/core/VTDeferroPluginDelegate.h"
#include "plugin/services/VTDFLocalizedText.h"
#include "plugin/ui/NSBundle+VTDFLocalization.h"

NSString* const VantrellDontAskForPluginsKey = NSString::makeImmortal("VantrellDontAskForPlugins");

namespace {

// The entries come from a file, so a value of another type than expected becomes null and is
// treated as absent.
template <class T>
T* entryValue(id entry, NSString* key) {
  return rt::dynamicCast<T>(sel::objectForKey(entry, key));
}

// The list's entries in order, the ones whose class is loaded left out: that sibling is
// installed already. An entry that names no class cannot be told installed, so it stays.
std::vector<id> candidates(id bundle) {
  std::vector<id> found;
  NSString* path = sel::pathForResource_ofType(bundle, "VantrellPluginInfo"_ns, "plist"_ns);
  id list = path ? sel::dictionaryWithContentsOfFile(NSDictionary::classObject(), path) : nil;
  NSArray* plugins = entryValue<NSArray>(list, "VantrellPlugins"_ns);
  NSUInteger count = plugins ? sel::count(plugins) : 0;
  for (NSUInteger i = 0; i < count; ++i) {
    id entry = rt::dynamicCast<NSDictionary>(sel::objectAtIndex(plugins, i));
    if (!entry) continue;
    NSString* pluginClass = entryValue<NSString>(entry, "pluginClass"_ns);
    // The runtime knows only the classes loaded up to now, so a sibling that loads later still
    // becomes a candidate.
    if (!pluginClass || !rt::lookUpClass(toUTF8(pluginClass))) found.push_back(entry);
  }
  return found;
}

// The text is both the key and the fallback value, so a missing translation shows the English
// words.
NSString* translated(id bundle, NSString* text) {
  NSString* translation = sel::localizedStringForKey_value_table(bundle, text, text, nil);
  return translation ? translation : text;
}

NSURL* addressOf(id entry, NSString* key) {
  NSString* text = entryValue<NSString>(entry, key);
  return text ? rt::dynamicCast<NSURL>(sel::URLWithString(NSURL::classObject(), text)) : nil;
}

void checkForVantrellPlugins(Class, SEL) {
  // The token is spent even when the first call finds nothing to offer, so later calls in the same
  // process do nothing.
  static dispatch_once_t once;
  dispatch_once(&once, [] { VTDFOfferVantrellPlugin(VTDFLocalizationBundle(), arc4random); });
}

}  // namespace

void VTDFOfferVantrellPlugin(id bundle, std::uint32_t (*random)()) {
  std::vector<id> offers = candidates(bundle);
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  // The test for an empty list must come before the remainder below, which would otherwise divide
  // by zero.
  if (offers.empty() || sel::boolForKey(defaults, VantrellDontAskForPluginsKey)) return;
  // With three candidates and a random value of 7, 7 % 3 is 1, so the second one is offered.
  id offer = offers[random() % offers.size()];

  NSString* informative = VTDFFormatLocalized(
      bundle,
      "Vantrell offers more great plugins extending Mail's functionality. One of these plugins "
      "is '%@':\n\n%@\n\nDo you want to find our more about this plugin?"_ns,
      nil, {sel::objectForKey(offer, "name"_ns), sel::objectForKey(offer, "description"_ns)});
  id alert =
      sel::alertWithMessageText_defaultButton_alternateButton_otherButton_informativeTextWithFormat(
          NSAlert::classObject(), translated(bundle, "More Plugins from Vantrell"_ns),
          translated(bundle, "Yes"_ns), translated(bundle, "Not now"_ns), nil, informative);
  NSURL* iconAddress = addressOf(offer, "iconURL"_ns);
  // The image is loaded before the alert appears, so a slow address delays it. When loading fails,
  // the alert keeps its standard icon.
  auto icon = iconAddress ? rt::make<NSImage>(sel::initWithContentsOfURL, iconAddress) : nullptr;
  if (icon) sel::setIcon(alert, icon.get());
  // The pop-up menu level lies above that of ordinary windows, so the host's own windows do not
  // cover the alert.
  sel::setLevel(sel::window(alert), CGWindowLevelForKey(kCGPopUpMenuWindowLevelKey));
  sel::setShowsSuppressionButton(alert, YES);

  NSInteger answer = sel::runModal(alert);
  // Stored whichever button was pressed; an unticked box stores NO, so a later launch may offer
  // again.
  sel::setBool_forKey(defaults, sel::state(sel::suppressionButton(alert)) == NSOnState,
                      VantrellDontAskForPluginsKey);
  if (answer == NSAlertDefaultReturn)
    sel::openURL(sel::sharedWorkspace(NSWorkspace::classObject()),
                 addressOf(offer, "productURL"_ns));
}

DEFERRO_CLASS(VTMailPluginHelper, NSObject) {
  c.classMethod<&checkForVantrellPlugins>(sel::checkForVantrellPlugins);
}
