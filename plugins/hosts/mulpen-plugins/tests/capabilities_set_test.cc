// The link-local build of the capability-set module: its shorter feature
// table and its bundles.  (The set algebra is the same code as the
// server-based library's and is tested there.)
#include <mulpen-plugins/capabilities-set.h>

#include "capabilities-test-support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Pins down what the link-local build's capability tables hold and how long they live. The fixture
// tests compare whole sets, sizes or single entries with literal values. The lifecycle test stands
// outside the fixture because it makes its own init and finalize calls.
class MulpenCapsTest : public CapabilityTablesTest {};

TEST_F (MulpenCapsTest, FeatureTableLacksServerOnlyEntries)
{
  const MudrakCapabilitySet *legacy = mudrak_capabilities_get_legacy ();
  // The exact size catches an added or dropped entry that the short list of absent names below
  // would not show.
  EXPECT_EQ (mudrak_capability_set_size (legacy), 27);
  for (const char *absent : { "http://jabber.org/protocol/ibb", "jabber:iq:version", "jabber:iq:last",
           "urn:xmpp:receipts", "http://www.google.com/xmpp/protocol/camera/v1" })
    EXPECT_FALSE (mudrak_capability_set_has (legacy, absent)) << absent;

  // Compared as a whole set, so an extra feature fails the test just as a missing one does.
  const std::set<std::string> fixed{ "http://www.google.com/xmpp/protocol/session",
    "urn:xmpp:jingle:transports:raw-udp:1", "http://jabber.org/protocol/jingle", "urn:xmpp:jingle:1",
    "http://jabber.org/protocol/chatstates", "http://jabber.org/protocol/nick",
    "http://jabber.org/protocol/nick+notify", "http://jabber.org/protocol/si",
    "http://telepathy.freedesktop.org/xmpp/tubes", "http://jabber.org/protocol/bytestreams" };
  EXPECT_EQ (members (mudrak_capabilities_get_fixed_caps ()), fixed);
  EXPECT_EQ (mudrak_capability_set_size (mudrak_capabilities_get_olpc_notify ()), 4);
  EXPECT_EQ (members (mudrak_capabilities_get_any_jingle_av ()),
      (std::set<std::string>{ "urn:xmpp:jingle:apps:rtp:audio", "urn:xmpp:jingle:apps:rtp:video",
          "http://jabber.org/protocol/jingle/description/audio",
          "http://jabber.org/protocol/jingle/description/video" }));
  EXPECT_TRUE (mudrak_capability_set_has (
      mudrak_capabilities_get_geoloc_notify (), "http://jabber.org/protocol/geoloc+notify"));
}

// Init calls are counted: after two inits the first finalize must leave the bundles alone and the
// second must clear them. This holds only if no other init is outstanding when the test starts.
TEST (MulpenCapsLifecycle, FinalizeClearsBundles)
{
  mudrak_capabilities_init (nullptr);
  mudrak_capabilities_init (nullptr);
  const MudrakCapabilitySet *share = mudrak_capabilities_get_bundle_share_v1 ();
  mudrak_capabilities_finalize (nullptr);
  // The same pointer, not just an equal set: callers may keep a bundle while an init is still
  // outstanding.
  EXPECT_EQ (mudrak_capabilities_get_bundle_share_v1 (), share);
  mudrak_capabilities_finalize (nullptr);
  EXPECT_EQ (mudrak_capabilities_get_bundle_share_v1 (), nullptr);
  EXPECT_EQ (mudrak_capabilities_get_any_transport (), nullptr);
}

} // namespace
