// Capability sets: set algebra, parsing of service-discovery replies, dumps
// and the named bundles.
#include <mudrak-plugins/capabilities-set.h>

#include "capabilities-test-support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// These tests build capability sets from feature names or from service-discovery nodes and compare
// the contents with plain sets of strings. The module's tables are counted by init and finalize,
// and a set can be made only while they exist; the fixture holds one reference around each of its
// tests. The lifecycle tests at the end do without the fixture, since they need to see the count
// reach zero, and so each must leave it at zero for the next. Sets that a test makes or copies are
// freed by it, whereas the named bundles belong to the module.
const char RTP_AUDIO[] = "urn:xmpp:jingle:apps:rtp:audio";
const char RTP_VIDEO[] = "urn:xmpp:jingle:apps:rtp:video";
const char JINGLE_AUDIO[] = "http://jabber.org/protocol/jingle/description/audio";
const char JINGLE_VIDEO[] = "http://jabber.org/protocol/jingle/description/video";
const char GOOGLE_VOICE[] = "http://www.google.com/xmpp/protocol/voice/v1";
const char GOOGLE_VIDEO[] = "http://www.google.com/xmpp/protocol/video/v1";

class CapsTest : public CapabilityTablesTest {};

// Adding interns each name, so the tables must be up before this is called. The caller frees the
// set.
MudrakCapabilitySet *
make (std::vector<const char *> features)
{
  MudrakCapabilitySet *s = mudrak_capability_set_new ();
  for (const char *f : features)
    mudrak_capability_set_add (s, f);
  return s;
}

// Copies the dump before freeing it, so that an expectation can use it inline without leaking. The
// argument must not be null, as std::string cannot be built from a null pointer.
std::string
take (gchar *s)
{
  std::string out = s;
  g_free (s);
  return out;
}

TEST_F (CapsTest, Algebra)
{
  MudrakCapabilitySet *a = make ({ "a", "b", "c" });
  MudrakCapabilitySet *b = make ({ "b", "c", "d" });

  MudrakCapabilitySet *u = mudrak_capability_set_copy (a);
  mudrak_capability_set_update (u, b);
  EXPECT_EQ (members (u), (std::set<std::string>{ "a", "b", "c", "d" }));

  // The operations change their first argument in place, so each works on a copy and a and b stay
  // as they are for the later checks.
  MudrakCapabilitySet *i = mudrak_capability_set_copy (a);
  mudrak_capability_set_intersect (i, b);
  EXPECT_EQ (members (i), (std::set<std::string>{ "b", "c" }));
  // Here the set is both target and operand: intersecting {b, c} with itself must keep both
  // members, and excluding {a} from itself below must leave none.
  mudrak_capability_set_intersect (i, i);
  EXPECT_EQ (mudrak_capability_set_size (i), 2);

  MudrakCapabilitySet *x = mudrak_capability_set_copy (a);
  mudrak_capability_set_exclude (x, b);
  EXPECT_EQ (members (x), (std::set<std::string>{ "a" }));
  mudrak_capability_set_exclude (x, x);
  EXPECT_EQ (mudrak_capability_set_size (x), 0);

  // The sets a and b share b and c, so one common member is enough. By now x is empty and can
  // share nothing.
  EXPECT_TRUE (mudrak_capability_set_has_one (a, b));
  EXPECT_FALSE (mudrak_capability_set_has_one (x, a));
  // The first argument is the one that must contain the second: u has all of a, but a lacks the d
  // of b.
  EXPECT_TRUE (mudrak_capability_set_at_least (u, a));
  EXPECT_FALSE (mudrak_capability_set_at_least (a, b));
  EXPECT_TRUE (mudrak_capability_set_at_least (a, x)); // empty query

  MudrakCapabilitySet *a2 = make ({ "c", "a", "b" });
  EXPECT_TRUE (mudrak_capability_set_equals (a, a2));
  EXPECT_FALSE (mudrak_capability_set_equals (a, b));

  // The result tells whether the member was there, so the second removal of the same name gives
  // FALSE. A name that the tables do not know is also plainly absent, for removal and for lookup.
  EXPECT_TRUE (mudrak_capability_set_remove (a2, "a"));
  EXPECT_FALSE (mudrak_capability_set_remove (a2, "a"));
  EXPECT_FALSE (mudrak_capability_set_remove (a2, "never-interned"));
  EXPECT_FALSE (mudrak_capability_set_has (a2, "never-interned"));
  EXPECT_FALSE (mudrak_capability_set_has (a2, "a"));
  EXPECT_TRUE (mudrak_capability_set_has (a2, "b"));
  mudrak_capability_set_clear (a2);
  EXPECT_EQ (mudrak_capability_set_size (a2), 0);

  for (MudrakCapabilitySet *s : { a, b, u, i, x, a2 })
    mudrak_capability_set_free (s);
}

struct IdentityCase {
  const char *name;
  bool quirk;
};

void
PrintTo (const IdentityCase &c, std::ostream *os)
{
  *os << c.name;
}

// Takes the tables from CapsTest and the name and expected answer from the parameter, so every
// case starts from freshly made tables.
class IdentityTest : public CapsTest, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P (IdentityTest, QuirkFromIdentityName)
{
  MuvexNode *query = muvex_node_new ("query", "http://jabber.org/protocol/disco#info");
  MuvexNode *identity = muvex_node_add_child (query, "identity");
  muvex_node_set_attribute (identity, "category", "client");
  muvex_node_set_attribute (identity, "name", GetParam ().name);
  MudrakCapabilitySet *caps = mudrak_capability_set_new_from_stanza (query);
  EXPECT_EQ (mudrak_capability_set_has (caps, MUDRAK_QUIRK_OMITS_CONTENT_CREATORS), GetParam ().quirk);
  // The size shows that an identity adds nothing but the quirk: 1 with it, 0 without.
  EXPECT_EQ (mudrak_capability_set_size (caps), GetParam ().quirk ? 1 : 0);
  mudrak_capability_set_free (caps);
  muvex_node_free (query);
}

// The quirk belongs to 0.7.16 up to 0.7.28, both ends included, so 15 and 29 lie just outside. The
// rest check the parsing: the number must be present, unsigned and followed by nothing, and the
// 0.7 before it must match.
INSTANTIATE_TEST_SUITE_P (Names, IdentityTest,
    ::testing::Values (IdentityCase{ "Telepathy Mudrak 0.7.20", true },
        IdentityCase{ "Telepathy Mudrak 0.7.16", true }, IdentityCase{ "Telepathy Mudrak 0.7.28", true },
        IdentityCase{ "Telepathy Mudrak 0.7.29", false }, IdentityCase{ "Telepathy Mudrak 0.7.15", false },
        IdentityCase{ "Telepathy Mudrak 0.7.20x", false }, IdentityCase{ "Telepathy Mudrak 0.7.", false },
        IdentityCase{ "Telepathy Mudrak 0.7.-20", false }, IdentityCase{ "Telepathy Mudrak 0.8.20", false }));

// Of four children only the first counts. The second has the leading byte 7 of an internal quirk
// name and must not be taken from a reply, the third has no var, and the fourth has a var but is
// not a feature element.
TEST_F (CapsTest, FeaturesFromStanza)
{
  MuvexNode *query = muvex_node_new ("query", "http://jabber.org/protocol/disco#info");
  muvex_node_set_attribute (muvex_node_add_child (query, "feature"), "var", "urn:xmpp:jingle:1");
  muvex_node_set_attribute (muvex_node_add_child (query, "feature"), "var", "\x07omits-content-creators");
  muvex_node_add_child (query, "feature"); // no var
  muvex_node_set_attribute (muvex_node_add_child (query, "item"), "var", "jabber:iq:last");
  MudrakCapabilitySet *caps = mudrak_capability_set_new_from_stanza (query);
  EXPECT_EQ (mudrak_capability_set_size (caps), 1);
  EXPECT_TRUE (mudrak_capability_set_has (caps, "urn:xmpp:jingle:1"));
  EXPECT_FALSE (mudrak_capability_set_has (caps, MUDRAK_QUIRK_OMITS_CONTENT_CREATORS));
  mudrak_capability_set_free (caps);
  muvex_node_free (query);
}

// The size counts a quirk that the walk leaves out. So members () cannot show one, and tests about
// quirks have to ask with has or the size.
TEST_F (CapsTest, ForeachSkipsQuirks)
{
  MudrakCapabilitySet *caps = make ({ MUDRAK_QUIRK_OMITS_CONTENT_CREATORS });
  EXPECT_TRUE (members (caps).empty ());
  EXPECT_EQ (mudrak_capability_set_size (caps), 1);
  mudrak_capability_set_free (caps);
}

TEST_F (CapsTest, Dumps)
{
  MudrakCapabilitySet *one = make ({ "urn:xmpp:jingle:1" });
  // The prefix goes before every line, the begin and end marks included, and a full dump ends in a
  // newline.
  EXPECT_EQ (
      take (mudrak_capability_set_dump (one, ">")), ">--begin--\n>Feature: urn:xmpp:jingle:1\n>--end--\n");

  MudrakCapabilitySet *quirk = make ({ MUDRAK_QUIRK_OMITS_CONTENT_CREATORS });
  EXPECT_EQ (take (mudrak_capability_set_dump (quirk, nullptr)),
      "--begin--\nQuirk:   omits-content-creators\n--end--\n");

  EXPECT_EQ (take (mudrak_capability_set_dump_diff (one, one, "  ")), "  --no change--");
  // With the prefix "-" the mark "--removed--" reads "---removed--". Unlike a full dump, a
  // difference has no newline after its last line.
  EXPECT_EQ (take (mudrak_capability_set_dump_diff (one, quirk, "-")),
      "---removed--\n-Feature: urn:xmpp:jingle:1\n---added--\n-Quirk:   omits-content-creators\n---end--");
  MudrakCapabilitySet *empty = mudrak_capability_set_new ();
  // A section with nothing in it is left out along with its heading: going from the empty set to
  // one feature prints no removed part.
  EXPECT_EQ (take (mudrak_capability_set_dump_diff (empty, one, nullptr)),
      "--added--\nFeature: urn:xmpp:jingle:1\n--end--");
  for (MudrakCapabilitySet *s : { one, quirk, empty })
    mudrak_capability_set_free (s);
}

// Features interned one after another get rising handles; a dump lists a
// set's members in that order, also when the handles lie far apart and the
// members were added in another order.
TEST_F (CapsTest, DumpsListMembersInHandleOrder)
{
  // The position in names equals the order of interning, so sorting positions later gives the
  // handle order.
  std::vector<std::string> names;
  MudrakCapabilitySet *all = mudrak_capability_set_new ();
  for (int i = 0; i < 300; i++)
    {
      names.push_back ("urn:test:feature:" + std::to_string (i));
      mudrak_capability_set_add (all, names.back ().c_str ());
    }

  struct Case {
    std::vector<int> added;
  };
  // The members are given out of order and with gaps, and the third case has neighbours on both
  // sides of 32 and of 64. For { 299, 150, 70, 5 } the expected lines are those of 5, 70, 150 and
  // 299.
  const Case cases[] = {
    { { 299, 150, 70, 5 } },
    { { 200, 100 } },
    { { 64, 63, 32, 31, 0 } },
    { { 250, 40, 180, 120, 299 } },
  };
  for (const Case &c : cases)
    {
      MudrakCapabilitySet *set = mudrak_capability_set_new ();
      for (int i : c.added)
        mudrak_capability_set_add (set, names[i].c_str ());
      // Sorts the numbers and not the names: as text, feature 150 would come before feature 5,
      // which is not the handle order.
      std::vector<int> sorted = c.added;
      std::sort (sorted.begin (), sorted.end ());
      std::string lines;
      for (int i : sorted)
        lines += "Feature: " + names[i] + "\n";

      // The same lines are expected from a full dump and from a difference in either direction.
      // With one side empty, the whole set has to appear under a single heading.
      EXPECT_EQ (take (mudrak_capability_set_dump (set, nullptr)), "--begin--\n" + lines + "--end--\n");
      MudrakCapabilitySet *empty = mudrak_capability_set_new ();
      EXPECT_EQ (
          take (mudrak_capability_set_dump_diff (empty, set, nullptr)), "--added--\n" + lines + "--end--");
      EXPECT_EQ (
          take (mudrak_capability_set_dump_diff (set, empty, nullptr)), "--removed--\n" + lines + "--end--");
      mudrak_capability_set_free (empty);
      mudrak_capability_set_free (set);
    }
  mudrak_capability_set_free (all);
}

TEST_F (CapsTest, Bundles)
{
  using S = std::set<std::string>;
  // The Jingle bundle leaves out the Google features, while the audio, video and joint bundles
  // below include them. Since members () compares whole sets, an extra feature fails the test just
  // as a missing one does.
  EXPECT_EQ (members (mudrak_capabilities_get_any_jingle_av ()),
      (S{ RTP_AUDIO, RTP_VIDEO, JINGLE_AUDIO, JINGLE_VIDEO }));
  EXPECT_EQ (members (mudrak_capabilities_get_any_audio ()), (S{ RTP_AUDIO, JINGLE_AUDIO, GOOGLE_VOICE }));
  EXPECT_EQ (members (mudrak_capabilities_get_any_video ()), (S{ RTP_VIDEO, JINGLE_VIDEO, GOOGLE_VIDEO }));
  EXPECT_EQ (members (mudrak_capabilities_get_any_audio_video ()),
      (S{ RTP_AUDIO, JINGLE_AUDIO, GOOGLE_VOICE, RTP_VIDEO, JINGLE_VIDEO, GOOGLE_VIDEO }));
  EXPECT_EQ (members (mudrak_capabilities_get_any_google_av ()), (S{ GOOGLE_VOICE, GOOGLE_VIDEO }));
  EXPECT_EQ (members (mudrak_capabilities_get_any_transport ()),
      (S{ "http://www.google.com/transport/p2p", "urn:xmpp:jingle:transports:ice-udp:1",
          "urn:xmpp:jingle:transports:raw-udp:1" }));
  EXPECT_EQ (members (mudrak_capabilities_get_bundle_share_v1 ()),
      (S{ "http://www.google.com/xmpp/protocol/share/v1" }));
  EXPECT_EQ (members (mudrak_capabilities_get_bundle_voice_v1 ()), (S{ GOOGLE_VOICE }));
  EXPECT_EQ (members (mudrak_capabilities_get_bundle_video_v1 ()), (S{ GOOGLE_VIDEO }));
  EXPECT_EQ (members (mudrak_capabilities_get_bundle_camera_v1 ()),
      (S{ "http://www.google.com/xmpp/protocol/camera/v1" }));
  EXPECT_EQ (
      members (mudrak_capabilities_get_geoloc_notify ()), (S{ "http://jabber.org/protocol/geoloc+notify" }));
  EXPECT_EQ (members (mudrak_capabilities_get_olpc_notify ()),
      (S{ "http://laptop.org/xmpp/buddy-properties+notify", "http://laptop.org/xmpp/activities+notify",
          "http://laptop.org/xmpp/current-activity+notify",
          "http://laptop.org/xmpp/activity-properties+notify" }));

  const S fixed{ "http://www.google.com/xmpp/protocol/session", "urn:xmpp:jingle:transports:raw-udp:1",
    "http://jabber.org/protocol/jingle", "urn:xmpp:jingle:1", "http://jabber.org/protocol/chatstates",
    "http://jabber.org/protocol/nick", "http://jabber.org/protocol/nick+notify",
    "http://jabber.org/protocol/si", "http://jabber.org/protocol/ibb",
    "http://telepathy.freedesktop.org/xmpp/tubes", "http://jabber.org/protocol/bytestreams",
    "jabber:iq:version", "jabber:iq:last", "urn:xmpp:receipts" };
  EXPECT_EQ (members (mudrak_capabilities_get_fixed_caps ()), fixed);

  // The legacy bundle is the whole table: fixed, optional and OLPC features.
  const MudrakCapabilitySet *legacy = mudrak_capabilities_get_legacy ();
  // This number changes whenever a feature is added to or taken from the table, and the lifecycle
  // test below expects the same one.
  EXPECT_EQ (mudrak_capability_set_size (legacy), 32);
  // The parts hold 14 + 4 + 6 + 3 + 1 + 1 + 1 = 30 names, with raw-udp both in the fixed set and
  // among the transports, so 29 differ. The other 3 of the 32 are covered by the size alone.
  for (const MudrakCapabilitySet *part : { mudrak_capabilities_get_fixed_caps (),
           mudrak_capabilities_get_olpc_notify (), mudrak_capabilities_get_any_audio_video (),
           mudrak_capabilities_get_any_transport (), mudrak_capabilities_get_geoloc_notify (),
           mudrak_capabilities_get_bundle_camera_v1 (), mudrak_capabilities_get_bundle_share_v1 () })
    EXPECT_TRUE (mudrak_capability_set_at_least (legacy, part));
}

// The fixture has brought the count to 1; this init makes it 2 and the finalize returns it to 1.
// Comparing pointers shows that the bundles are neither rebuilt nor dropped meanwhile.
TEST_F (CapsTest, SecondInitOnlyCounts)
{
  const MudrakCapabilitySet *before = mudrak_capabilities_get_legacy ();
  mudrak_capabilities_init (nullptr);
  EXPECT_EQ (mudrak_capabilities_get_legacy (), before);
  mudrak_capabilities_finalize (nullptr);
  // Still initialised: the fixture's reference holds the module.
  EXPECT_EQ (mudrak_capabilities_get_legacy (), before);
  MudrakCapabilitySet *s = mudrak_capability_set_new ();
  mudrak_capability_set_free (s);
}

// Uses no fixture, because a reference held by one would keep this finalize from being the last.
// Once the count is zero the bundle getters return null.
TEST (CapsLifecycle, FinalizeClearsBundles)
{
  mudrak_capabilities_init (nullptr);
  EXPECT_NE (mudrak_capabilities_get_fixed_caps (), nullptr);
  mudrak_capabilities_finalize (nullptr);
  EXPECT_EQ (mudrak_capabilities_get_fixed_caps (), nullptr);
  EXPECT_EQ (mudrak_capabilities_get_legacy (), nullptr);
  // And the module can be brought up again.
  mudrak_capabilities_init (nullptr);
  // The full size after a second start shows that the tables were built anew and not left half
  // filled.
  EXPECT_EQ (mudrak_capability_set_size (mudrak_capabilities_get_legacy ()), 32);
  mudrak_capabilities_finalize (nullptr);
}

TEST (CapsLifecycle, NullArgumentsAreRefused)
{
  mudrak_capabilities_init (nullptr);
  // The expectation must be set before the call that logs, and g_test_assert_expected_messages
  // aborts if the message never came. The pattern matches the text of the failed check, so
  // renaming the library's parameter caps, or cap below, breaks this test.
  g_test_expect_message ("mudrak", G_LOG_LEVEL_CRITICAL, "*assertion*caps != *");
  EXPECT_FALSE (mudrak_capability_set_has (nullptr, "x"));
  g_test_assert_expected_messages ();
  MudrakCapabilitySet *s = mudrak_capability_set_new ();
  g_test_expect_message ("mudrak", G_LOG_LEVEL_CRITICAL, "*assertion*cap != *");
  mudrak_capability_set_add (s, nullptr);
  g_test_assert_expected_messages ();
  // The refused null left the set as it was.
  EXPECT_EQ (mudrak_capability_set_size (s), 0);
  mudrak_capability_set_free (s);
  mudrak_capabilities_finalize (nullptr);
}

// Must begin with the count at zero, since the first checks rely on the tables being absent. It
// therefore depends on the tests before it having paired each init with a finalize.
TEST (CapsLifecycle, SetsBeforeInitAndAnExtraFinalizeAreRefused)
{
  g_test_expect_message ("mudrak", G_LOG_LEVEL_CRITICAL, "*assertion*feature_handles != *");
  EXPECT_EQ (mudrak_capability_set_new (), nullptr);
  g_test_assert_expected_messages ();
  // Building a node does not need the capability tables, so only the parsing call is refused.
  MuvexNode *query = muvex_node_new ("query", "http://jabber.org/protocol/disco#info");
  g_test_expect_message ("mudrak", G_LOG_LEVEL_CRITICAL, "*assertion*feature_handles != *");
  EXPECT_EQ (mudrak_capability_set_new_from_stanza (query), nullptr);
  g_test_assert_expected_messages ();
  muvex_node_free (query);
  g_test_expect_message ("mudrak", G_LOG_LEVEL_CRITICAL, "*assertion*feature_handles_refcount > 0*");
  mudrak_capabilities_finalize (nullptr);
  g_test_assert_expected_messages ();
  // The count did not go below 0: the module still comes up and down.
  mudrak_capabilities_init (nullptr);
  EXPECT_NE (mudrak_capabilities_get_fixed_caps (), nullptr);
  mudrak_capabilities_finalize (nullptr);
}

} // namespace
