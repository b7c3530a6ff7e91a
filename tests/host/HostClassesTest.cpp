// The classes of the release the host acts as, registered under that release's spellings. A
// process acts as one release, so one test holds the whole of 10.7's set.
#include <gtest/gtest.h>

#include "host/bundles/MVMailBundle.h"
#include "host/classes/HostClasses.h"
#include "host/compose/MailboxesOutlineViewStateStorage.h"
#include "host/delivery/DeliveryQueue.h"
#include "platform/appkit/NSApplication.h"
#include "platform/runtime/Objc.h"

TEST(HostClasses, ARelease10_7RegistersItsClassesUnderItsSpellingsWithTheirBehaviour) {
  host::defineHostClasses(*host::hostProfile(7));

  // Spellings: plain, only with the framework's prefix, and the lookup of each.
  EXPECT_TRUE(rt::lookUpClass("MailApp"));
  EXPECT_TRUE(rt::lookUpClass("MFMessageHeaders"));
  EXPECT_FALSE(rt::lookUpClass("MessageHeaders"));
  EXPECT_EQ(host::hostClass("MessageHeaders"), rt::lookUpClass("MFMessageHeaders"));
  EXPECT_FALSE(rt::lookUpClass("MessageListObjectProxy"));  // a 10.10 class

  // Derivation: the compose editor of 10.7 is a DocumentEditor, the application an application.
  EXPECT_EQ(rt::superclassOf(host::hostClass("MailDocumentEditor")),
            host::hostClass("DocumentEditor"));
  EXPECT_TRUE(rt::isKindOf(host::hostClass("MailApp"), NSApplication::classObject()));
  EXPECT_EQ(rt::superclassOf(host::hostClass("MutableMessageHeaders")),
            host::hostClass("MessageHeaders"));

  // Behaviour: one shared queue and storage, a plug-in base that registers what asks.
  Class queueClass = host::hostClass("DeliveryQueue");
  id queue = sel::sharedDeliveryQueue(queueClass);
  EXPECT_EQ(queue, sel::sharedDeliveryQueue(queueClass));
  sel::resetStateAndReprocessQueue(queue);
  rt::cast<host::DeliveryQueue>(queue)->waitForPass(1);
  EXPECT_EQ(rt::cast<host::DeliveryQueue>(queue)->finishedPasses(), 1u);
  id storage = sel::sharedInstance(host::hostClass("MailboxesOutlineViewStateStorage"));
  sel::setShouldShowOutbox(storage, YES);
  EXPECT_TRUE(sel::shouldShowOutbox(storage));
  Class plugin =
      rt::ClassBuilder<NSObject>("HostClassesTestPlugin", host::hostClass("MVMailBundle")).cls();
  sel::registerBundle(plugin);
  EXPECT_FALSE(sel::hasPreferencesPanel(plugin));
  EXPECT_EQ(host::registeredBundles(), std::vector<Class>{plugin});
}
