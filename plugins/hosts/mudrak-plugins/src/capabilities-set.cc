/* Capability sets and feature bundles.  The link-local connection manager's
 * library builds this file too, with MULPEN_PLUGINS_VARIANT defined: its
 * feature table is shorter and it has no camera bundle.  */
#ifdef MULPEN_PLUGINS_VARIANT
#include <mulpen-plugins/capabilities-set.h>
#else
#include <mudrak-plugins/capabilities-set.h>
#endif

#include <telepathy-glib/telepathy-glib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

// Keeps sets of XMPP feature strings and answers membership, subset and difference questions about
// them. Strings are interned in one shared handle repository, so a set holds integers and
// comparing sets means comparing handles. mudrak_capabilities_init makes the repository and then
// the ready-made bundles, and must run before a set can be made; the last matching
// mudrak_capabilities_finalize takes both down. Sets read from a stanza, copied or built by hand
// can be merged, narrowed and tested against the bundles. Strings whose first byte is 7 are
// quirks: local marks that share the sets but are held back from mudrak_capability_set_foreach.
struct _MudrakCapabilitySet {
  // Owned by the set and destroyed with it. The numbers in it mean something only together with
  // feature_handles, which turns them back into strings.
  TpHandleSet *handles;
};

namespace {

// Decides which bundles a table entry joins besides legacy_caps, which takes them all: FIXED
// entries also go to fixed_caps and OLPC entries to olpc_caps. OPTIONAL entries get no bundle from
// their kind; those that need one are named by hand in mudrak_capabilities_init.
enum FeatureKind {
  FEATURE_FIXED,
  FEATURE_OPTIONAL,
  FEATURE_OLPC
};

struct Feature {
  FeatureKind kind;
  const char *ns;
};

// The order matters for dumps: legacy_caps is filled from this table before anything else is
// interned, so these features get their handles in table order and append_lines prints them in
// that order.
const Feature features[] = {
  { FEATURE_FIXED, "http://www.google.com/xmpp/protocol/session" },
  { FEATURE_FIXED, "urn:xmpp:jingle:transports:raw-udp:1" },
  { FEATURE_FIXED, "http://jabber.org/protocol/jingle" },
  { FEATURE_FIXED, "urn:xmpp:jingle:1" },
  { FEATURE_FIXED, "http://jabber.org/protocol/chatstates" },
  { FEATURE_FIXED, "http://jabber.org/protocol/nick" },
  { FEATURE_FIXED, "http://jabber.org/protocol/nick+notify" },
  { FEATURE_FIXED, "http://jabber.org/protocol/si" },
#ifndef MULPEN_PLUGINS_VARIANT
  { FEATURE_FIXED, "http://jabber.org/protocol/ibb" },
#endif
  { FEATURE_FIXED, "http://telepathy.freedesktop.org/xmpp/tubes" },
  { FEATURE_FIXED, "http://jabber.org/protocol/bytestreams" },
#ifndef MULPEN_PLUGINS_VARIANT
  { FEATURE_FIXED, "jabber:iq:version" },
  { FEATURE_FIXED, "jabber:iq:last" },
  { FEATURE_FIXED, "urn:xmpp:receipts" },
#endif
  { FEATURE_OPTIONAL, "http://jabber.org/protocol/si/profile/file-transfer" },
  { FEATURE_OPTIONAL, "http://telepathy.freedesktop.org/xmpp/file-transfer-metadata" },
  { FEATURE_OPTIONAL, "http://www.google.com/transport/p2p" },
  { FEATURE_OPTIONAL, "urn:xmpp:jingle:transports:ice-udp:1" },
  { FEATURE_OPTIONAL, "http://www.google.com/xmpp/protocol/share/v1" },
  { FEATURE_OPTIONAL, "http://www.google.com/xmpp/protocol/voice/v1" },
  { FEATURE_OPTIONAL, "http://www.google.com/xmpp/protocol/video/v1" },
#ifndef MULPEN_PLUGINS_VARIANT
  { FEATURE_OPTIONAL, "http://www.google.com/xmpp/protocol/camera/v1" },
#endif
  { FEATURE_OPTIONAL, "http://jabber.org/protocol/jingle/description/audio" },
  { FEATURE_OPTIONAL, "http://jabber.org/protocol/jingle/description/video" },
  { FEATURE_OPTIONAL, "urn:xmpp:jingle:apps:rtp:1" },
  { FEATURE_OPTIONAL, "urn:xmpp:jingle:apps:rtp:audio" },
  { FEATURE_OPTIONAL, "urn:xmpp:jingle:apps:rtp:video" },
  { FEATURE_OLPC, "http://laptop.org/xmpp/buddy-properties+notify" },
  { FEATURE_OLPC, "http://laptop.org/xmpp/activities+notify" },
  { FEATURE_OLPC, "http://laptop.org/xmpp/current-activity+notify" },
  { FEATURE_OLPC, "http://laptop.org/xmpp/activity-properties+notify" },
  { FEATURE_OPTIONAL, "http://jabber.org/protocol/geoloc+notify" },
};

// These repeat strings of the table above and have to match them byte for byte. The repository has
// no normalising function, so a spelling that differed would get a handle of its own, and the
// bundle would no longer overlap with legacy_caps.
const char NS_GOOGLE_SHARE[] = "http://www.google.com/xmpp/protocol/share/v1";
const char NS_GOOGLE_VOICE[] = "http://www.google.com/xmpp/protocol/voice/v1";
const char NS_GOOGLE_VIDEO[] = "http://www.google.com/xmpp/protocol/video/v1";
#ifndef MULPEN_PLUGINS_VARIANT
const char NS_GOOGLE_CAMERA[] = "http://www.google.com/xmpp/protocol/camera/v1";
#endif
const char NS_JINGLE_AUDIO[] = "http://jabber.org/protocol/jingle/description/audio";
const char NS_JINGLE_VIDEO[] = "http://jabber.org/protocol/jingle/description/video";
const char NS_RTP_AUDIO[] = "urn:xmpp:jingle:apps:rtp:audio";
const char NS_RTP_VIDEO[] = "urn:xmpp:jingle:apps:rtp:video";
const char NS_GOOGLE_P2P[] = "http://www.google.com/transport/p2p";
const char NS_ICE_UDP[] = "urn:xmpp:jingle:transports:ice-udp:1";
const char NS_RAW_UDP[] = "urn:xmpp:jingle:transports:raw-udp:1";
const char NS_GEOLOC_NOTIFY[] = "http://jabber.org/protocol/geoloc+notify";

const char IDENTITY_PREFIX[] = "Telepathy Mudrak 0.7.";

// Shared by every set here. Handles from it are comparable across sets, which is why union,
// difference and equality can work on the integers alone.
TpHandleRepoIface *feature_handles = nullptr;
// Counts the mudrak_capabilities_init calls not yet matched by a finalize. The repository and the
// bundles exist while it is above zero.
gint feature_handles_refcount = 0;

MudrakCapabilitySet *legacy_caps = nullptr;
MudrakCapabilitySet *share_v1_caps = nullptr;
MudrakCapabilitySet *voice_v1_caps = nullptr;
MudrakCapabilitySet *video_v1_caps = nullptr;
#ifndef MULPEN_PLUGINS_VARIANT
MudrakCapabilitySet *camera_v1_caps = nullptr;
#endif
MudrakCapabilitySet *any_audio_caps = nullptr;
MudrakCapabilitySet *any_video_caps = nullptr;
MudrakCapabilitySet *any_audio_video_caps = nullptr;
MudrakCapabilitySet *any_google_av_caps = nullptr;
MudrakCapabilitySet *any_jingle_av_caps = nullptr;
MudrakCapabilitySet *any_transport_caps = nullptr;
MudrakCapabilitySet *fixed_caps = nullptr;
MudrakCapabilitySet *geoloc_caps = nullptr;
MudrakCapabilitySet *olpc_caps = nullptr;

// The list that mudrak_capabilities_finalize walks to free the bundles and null their pointers. A
// new bundle has to be entered here too, under the same condition as its variable, or it would
// leak and keep handles of a repository that is gone.
MudrakCapabilitySet **const bundles[] = {
  &legacy_caps,
  &share_v1_caps,
  &voice_v1_caps,
  &video_v1_caps,
#ifndef MULPEN_PLUGINS_VARIANT
  &camera_v1_caps,
#endif
  &any_audio_caps,
  &any_video_caps,
  &any_audio_video_caps,
  &any_google_av_caps,
  &any_jingle_av_caps,
  &any_transport_caps,
  &fixed_caps,
  &geoloc_caps,
  &olpc_caps,
};

// Needs feature_handles to exist already, so it can serve mudrak_capabilities_init only after the
// repository is made. The caller owns the result.
MudrakCapabilitySet *
set_of (std::initializer_list<const char *> members)
{
  MudrakCapabilitySet *set = mudrak_capability_set_new ();
  for (const char *m : members)
    mudrak_capability_set_add (set, m);
  return set;
}

// Byte 7 is a control character that XML 1.0 does not allow in a document, so the mark cannot
// collide with a real feature name.
bool
is_quirk (const char *feature)
{
  return feature[0] == '\x07';
}

/* An identity "Telepathy Mudrak 0.7.N" with 16 <= N <= 28.  */
bool
identity_omits_content_creators (const char *name)
{
  if (name == nullptr || !g_str_has_prefix (name, IDENTITY_PREFIX))
    return false;
  // The prefix test above guarantees that this points inside the string, at worst at its
  // terminating zero.
  const char *rest = name + strlen (IDENTITY_PREFIX);
  // g_ascii_strtoull would skip leading blanks and accept a sign, so without this test a name
  // ending in "0.7.+16" would pass as 16.
  if (!g_ascii_isdigit (rest[0]))
    return false;
  char *end = nullptr;
  // An overflow is reported through errno alone, and a successful call does not reset it, so a
  // value left over from earlier code would look like a failure.
  errno = 0;
  unsigned long long micro = g_ascii_strtoull (rest, &end, 10);
  if (errno != 0 || end == rest || *end != '\0')
    return false;
  return micro >= 16 && micro <= 28;
}

gint
compare_handles (gconstpointer a, gconstpointer b)
{
  const guint x = *static_cast<const guint *> (a);
  const guint y = *static_cast<const guint *> (b);
  // Compares instead of subtracting, because the handles are unsigned: 1 - 3000000000 wraps to
  // 1294967297, which as a gint is positive and would sort 1 after 3000000000.
  return x < y ? -1 : x > y;
}

/* The lines of a dump, one per member in handle order.  The set's own
 * iterator walks its words in hash order, so that a feature interned late
 * could come out before one interned early.  */
void
append_lines (GString *text, const TpIntset *members, const char *indent)
{
  // Sized for all members at once, so the appends below need not grow the array.
  GArray *handles = g_array_sized_new (FALSE, FALSE, sizeof (guint), tp_intset_size (members));
  TpIntsetFastIter iter;
  guint element;
  tp_intset_fast_iter_init (&iter, members);
  while (tp_intset_fast_iter_next (&iter, &element))
    g_array_append_val (handles, element);
  g_array_sort (handles, compare_handles);
  for (guint i = 0; i < handles->len; i++)
    {
      // The string belongs to the repository and is only borrowed here. For a quirk the line is
      // printed from the second byte on, which leaves out the unprintable mark.
      const char *feature = tp_handle_inspect (feature_handles, g_array_index (handles, guint, i));
      if (is_quirk (feature))
        g_string_append_printf (text, "%sQuirk:   %s\n", indent, feature + 1);
      else
        g_string_append_printf (text, "%sFeature: %s\n", indent, feature);
    }
  g_array_free (handles, TRUE);
}

} // namespace

extern "C" {

// May be called more than once: the first call builds everything and later ones just raise the
// count. Each call needs its own mudrak_capabilities_finalize.
void
mudrak_capabilities_init (gpointer)
{
  if (feature_handles_refcount++ == 0)
    {
      g_assert (feature_handles == nullptr);
      // The contact type is just a label here, as the handles stand for feature strings. With no
      // normalising function the strings are stored exactly as given, so lookups are
      // case-sensitive.
      feature_handles = tp_dynamic_handle_repo_new (TP_HANDLE_TYPE_CONTACT, nullptr, nullptr);

      // Has to stay the first set that is filled, since this gives the table's features the lowest
      // handles and thereby their place in dumps.
      legacy_caps = mudrak_capability_set_new ();
      for (const Feature &f : features)
        mudrak_capability_set_add (legacy_caps, f.ns);

      share_v1_caps = set_of ({ NS_GOOGLE_SHARE });
      voice_v1_caps = set_of ({ NS_GOOGLE_VOICE });
      video_v1_caps = set_of ({ NS_GOOGLE_VIDEO });
#ifndef MULPEN_PLUGINS_VARIANT
      camera_v1_caps = set_of ({ NS_GOOGLE_CAMERA });
#endif
      any_audio_caps = set_of ({ NS_RTP_AUDIO, NS_JINGLE_AUDIO, NS_GOOGLE_VOICE });
      any_video_caps = set_of ({ NS_RTP_VIDEO, NS_JINGLE_VIDEO, NS_GOOGLE_VIDEO });

      // Works on a copy, because mudrak_capability_set_update changes its target and
      // any_audio_caps must keep its three members. The union has six.
      any_audio_video_caps = mudrak_capability_set_copy (any_audio_caps);
      mudrak_capability_set_update (any_audio_video_caps, any_video_caps);

      any_google_av_caps = set_of ({ NS_GOOGLE_VOICE, NS_GOOGLE_VIDEO });

      // Derived by subtraction: the six audio and video features less the Google voice and video
      // ones leave four, the rtp pair and the older jingle description pair. It therefore depends
      // on both sets being complete by now.
      any_jingle_av_caps = mudrak_capability_set_copy (any_audio_video_caps);
      mudrak_capability_set_exclude (any_jingle_av_caps, any_google_av_caps);

      // Raw UDP is also a FIXED entry of the table, so a set that contains fixed_caps has at least
      // one of these transports.
      any_transport_caps = set_of ({ NS_GOOGLE_P2P, NS_ICE_UDP, NS_RAW_UDP });

      fixed_caps = mudrak_capability_set_new ();
      for (const Feature &f : features)
        if (f.kind == FEATURE_FIXED)
          mudrak_capability_set_add (fixed_caps, f.ns);

      geoloc_caps = set_of ({ NS_GEOLOC_NOTIFY });

      olpc_caps = mudrak_capability_set_new ();
      for (const Feature &f : features)
        if (f.kind == FEATURE_OLPC)
          mudrak_capability_set_add (olpc_caps, f.ns);
    }

  g_assert (feature_handles != nullptr);
}

// With two inits, the first call here only lowers the count to 1 and the bundles stay valid; the
// second frees them. Sets made by callers should be freed before that last call, since adding,
// testing and dumping all need the repository.
void
mudrak_capabilities_finalize (gpointer)
{
  // An unmatched call is reported and ignored, so the count cannot go below zero.
  g_return_if_fail (feature_handles_refcount > 0);
  if (--feature_handles_refcount == 0)
    {
      // The bundles go before the repository, because their handle sets were made from it. Nulling
      // each pointer keeps the getters from returning freed memory and leaves a clean start for a
      // later init.
      for (MudrakCapabilitySet **bundle : bundles)
        {
          mudrak_capability_set_free (*bundle);
          *bundle = nullptr;
        }
      g_object_unref (feature_handles);
      feature_handles = nullptr;
    }
}

// Like the getters that follow, lends out a shared bundle: callers must not free or change it, and
// take a copy to build on. The result is null before the first mudrak_capabilities_init and after
// the last finalize, and a pointer kept across that finalize is stale.
const MudrakCapabilitySet *
mudrak_capabilities_get_legacy (void)
{
  return legacy_caps;
}

const MudrakCapabilitySet *
mudrak_capabilities_get_bundle_share_v1 (void)
{
  return share_v1_caps;
}

const MudrakCapabilitySet *
mudrak_capabilities_get_bundle_voice_v1 (void)
{
  return voice_v1_caps;
}

const MudrakCapabilitySet *
mudrak_capabilities_get_bundle_video_v1 (void)
{
  return video_v1_caps;
}

#ifndef MULPEN_PLUGINS_VARIANT
const MudrakCapabilitySet *
mudrak_capabilities_get_bundle_camera_v1 (void)
{
  return camera_v1_caps;
}
#endif

const MudrakCapabilitySet *
mudrak_capabilities_get_any_audio (void)
{
  return any_audio_caps;
}

const MudrakCapabilitySet *
mudrak_capabilities_get_any_video (void)
{
  return any_video_caps;
}

const MudrakCapabilitySet *
mudrak_capabilities_get_any_audio_video (void)
{
  return any_audio_video_caps;
}

const MudrakCapabilitySet *
mudrak_capabilities_get_any_google_av (void)
{
  return any_google_av_caps;
}

const MudrakCapabilitySet *
mudrak_capabilities_get_any_jingle_av (void)
{
  return any_jingle_av_caps;
}

const MudrakCapabilitySet *
mudrak_capabilities_get_any_transport (void)
{
  return any_transport_caps;
}

const MudrakCapabilitySet *
mudrak_capabilities_get_fixed_caps (void)
{
  return fixed_caps;
}

const MudrakCapabilitySet *
mudrak_capabilities_get_geoloc_notify (void)
{
  return geoloc_caps;
}

const MudrakCapabilitySet *
mudrak_capabilities_get_olpc_notify (void)
{
  return olpc_caps;
}

// The caller owns the new, empty set and releases it with mudrak_capability_set_free.
MudrakCapabilitySet *
mudrak_capability_set_new (void)
{
  /* Features are interned in the table that mudrak_capabilities_init
   * makes: there is no set before it. */
  g_return_val_if_fail (feature_handles != nullptr, nullptr);
  MudrakCapabilitySet *ret = g_new0 (MudrakCapabilitySet, 1);
  ret->handles = tp_handle_set_new (feature_handles);
  return ret;
}

// Looks at the direct children of the node, by element name alone, and skips whatever is neither
// an identity nor a feature. A reply without usable children gives an empty set, not null, and a
// feature listed twice counts once. The caller owns the result.
MudrakCapabilitySet *
mudrak_capability_set_new_from_stanza (MuvexNode *query_result)
{
  g_return_val_if_fail (query_result != nullptr, nullptr);
  g_return_val_if_fail (feature_handles != nullptr, nullptr);

  MudrakCapabilitySet *ret = mudrak_capability_set_new ();
  for (GSList *l = query_result->children; l != nullptr; l = l->next)
    {
      MuvexNode *child = static_cast<MuvexNode *> (l->data);
      if (g_strcmp0 (child->name, "identity") == 0)
        {
          // The quirk is inferred from the version in the peer's identity name, as the features it
          // lists do not show it. A missing name attribute arrives as null, which the helper
          // answers with false.
          if (identity_omits_content_creators (muvex_node_get_attribute (child, "name")))
            mudrak_capability_set_add (ret, MUDRAK_QUIRK_OMITS_CONTENT_CREATORS);
        }
      else if (g_strcmp0 (child->name, "feature") == 0)
        {
          const char *var = muvex_node_get_attribute (child, "var");
          /* Quirks are ours: a peer cannot claim one.  */
          if (var != nullptr && !is_quirk (var))
            mudrak_capability_set_add (ret, var);
        }
    }
  return ret;
}

// Builds a new set and merges the old one into it, so the two can change independently afterwards.
// Quirks are copied as well.
MudrakCapabilitySet *
mudrak_capability_set_copy (const MudrakCapabilitySet *caps)
{
  g_return_val_if_fail (caps != nullptr, nullptr);
  MudrakCapabilitySet *ret = mudrak_capability_set_new ();
  mudrak_capability_set_update (ret, caps);
  return ret;
}

// Adds what source has and target lacks; source stays as it is.
void
mudrak_capability_set_update (MudrakCapabilitySet *target, const MudrakCapabilitySet *source)
{
  g_return_if_fail (target != nullptr);
  g_return_if_fail (source != nullptr);
  // The library returns a newly made set of the handles that were really added. No one needs it
  // here, but it has to be destroyed.
  TpIntset *added = tp_handle_set_update (target->handles, tp_handle_set_peek (source->handles));
  tp_intset_destroy (added);
}

// Unlike the lookups in remove and has, this interns a string not seen before, so the shared table
// grows with it. Adding a member again changes nothing.
void
mudrak_capability_set_add (MudrakCapabilitySet *caps, const gchar *cap)
{
  g_return_if_fail (caps != nullptr);
  g_return_if_fail (cap != nullptr);
  TpHandle handle = tp_handle_ensure (feature_handles, cap, nullptr, nullptr);
  tp_handle_set_add (caps->handles, handle);
}

// True only when the feature was a member. A string that was never interned cannot be in a set,
// and it is looked up without being added to the table.
gboolean
mudrak_capability_set_remove (MudrakCapabilitySet *caps, const gchar *cap)
{
  g_return_val_if_fail (caps != nullptr, FALSE);
  g_return_val_if_fail (cap != nullptr, FALSE);
  TpHandle handle = tp_handle_lookup (feature_handles, cap, nullptr, nullptr);
  if (handle == 0)
    return FALSE;
  return tp_handle_set_remove (caps->handles, handle);
}

// Keeps in target only what source has too, by way of the difference: with target {1, 2, 3} and
// source {2, 3, 4}, removed becomes {1} and target ends as {2, 3}.
void
mudrak_capability_set_intersect (MudrakCapabilitySet *target, const MudrakCapabilitySet *source)
{
  g_return_if_fail (target != nullptr);
  g_return_if_fail (source != nullptr);
  // A set intersected with itself is unchanged, so there is nothing to compute.
  if (target == source)
    return;
  TpIntset *removed
      = tp_intset_difference (tp_handle_set_peek (target->handles), tp_handle_set_peek (source->handles));
  // Both results are new sets owned by this function, whereas the peeked ones above belong to
  // their handle sets and must not be destroyed.
  TpIntset *done = tp_handle_set_difference_update (target->handles, removed);
  tp_intset_destroy (done);
  tp_intset_destroy (removed);
}

void
mudrak_capability_set_exclude (MudrakCapabilitySet *caps, const MudrakCapabilitySet *removed)
{
  g_return_if_fail (caps != nullptr);
  g_return_if_fail (removed != nullptr);
  // A set less itself is empty. Clearing it directly avoids passing the library a set to remove
  // from and a list of removals that are the same object.
  if (caps == removed)
    {
      mudrak_capability_set_clear (caps);
      return;
    }
  TpIntset *done = tp_handle_set_difference_update (caps->handles, tp_handle_set_peek (removed->handles));
  tp_intset_destroy (done);
}

void
mudrak_capability_set_clear (MudrakCapabilitySet *caps)
{
  g_return_if_fail (caps != nullptr);
  tp_handle_set_clear (caps->handles);
}

// Does not accept null quietly: the call is reported, so callers have to check first.
void
mudrak_capability_set_free (MudrakCapabilitySet *caps)
{
  g_return_if_fail (caps != nullptr);
  tp_handle_set_destroy (caps->handles);
  g_free (caps);
}

// The boxed type wants a copy function whose parameter is not const, and C++ does not convert
// between the two function pointer types.
static MudrakCapabilitySet *
capability_set_copy (MudrakCapabilitySet *caps)
{
  return mudrak_capability_set_copy (caps);
}

// Registers the set as a GLib boxed type, so that a GValue can hold one: copying the value makes a
// full copy, and unsetting it frees that copy.
G_DEFINE_BOXED_TYPE (
    MudrakCapabilitySet, mudrak_capability_set, capability_set_copy, mudrak_capability_set_free)

gint
mudrak_capability_set_size (const MudrakCapabilitySet *caps)
{
  // Quirks are counted too, so a set of two features and one quirk has size 3 although
  // mudrak_capability_set_foreach calls its function twice.
  g_return_val_if_fail (caps != nullptr, 0);
  return tp_handle_set_size (caps->handles);
}

// Looks the string up without interning it, so asking about unknown features does not enlarge the
// table.
gboolean
mudrak_capability_set_has (const MudrakCapabilitySet *caps, const gchar *cap)
{
  g_return_val_if_fail (caps != nullptr, FALSE);
  g_return_val_if_fail (cap != nullptr, FALSE);
  TpHandle handle = tp_handle_lookup (feature_handles, cap, nullptr, nullptr);
  if (handle == 0)
    return FALSE;
  return tp_handle_set_is_member (caps->handles, handle);
}

// True at the first shared member, so the bundles of alternatives, such as any_audio_caps, can be
// tested in one call. Empty alternatives give false.
gboolean
mudrak_capability_set_has_one (const MudrakCapabilitySet *caps, const MudrakCapabilitySet *alternatives)
{
  g_return_val_if_fail (caps != nullptr, FALSE);
  g_return_val_if_fail (alternatives != nullptr, FALSE);
  TpIntsetFastIter iter;
  guint element;
  tp_intset_fast_iter_init (&iter, tp_handle_set_peek (alternatives->handles));
  while (tp_intset_fast_iter_next (&iter, &element))
    if (tp_handle_set_is_member (caps->handles, element))
      return TRUE;
  return FALSE;
}

// A subset test that stops at the first feature of query missing from caps. An empty query gives
// true, the opposite of mudrak_capability_set_has_one.
gboolean
mudrak_capability_set_at_least (const MudrakCapabilitySet *caps, const MudrakCapabilitySet *query)
{
  g_return_val_if_fail (caps != nullptr, FALSE);
  g_return_val_if_fail (query != nullptr, FALSE);
  TpIntsetFastIter iter;
  guint element;
  tp_intset_fast_iter_init (&iter, tp_handle_set_peek (query->handles));
  while (tp_intset_fast_iter_next (&iter, &element))
    if (!tp_handle_set_is_member (caps->handles, element))
      return FALSE;
  return TRUE;
}

// Quirks take part in the comparison, so two sets with the same features but different quirks are
// unequal.
gboolean
mudrak_capability_set_equals (const MudrakCapabilitySet *a, const MudrakCapabilitySet *b)
{
  g_return_val_if_fail (a != nullptr, FALSE);
  g_return_val_if_fail (b != nullptr, FALSE);
  return tp_intset_is_equal (tp_handle_set_peek (a->handles), tp_handle_set_peek (b->handles));
}

// Visits the members in the iterator's own order, not in handle order as the dumps do. The
// function must not change the set meanwhile, since that would invalidate the iterator, and the
// string it gets belongs to the repository.
void
mudrak_capability_set_foreach (
    const MudrakCapabilitySet *caps, MudrakCapabilitySetForeachFunc func, gpointer user_data)
{
  g_return_if_fail (caps != nullptr);
  g_return_if_fail (func != nullptr);
  TpIntsetFastIter iter;
  guint element;
  tp_intset_fast_iter_init (&iter, tp_handle_set_peek (caps->handles));
  while (tp_intset_fast_iter_next (&iter, &element))
    {
      const char *feature = tp_handle_inspect (feature_handles, element);
      // Quirks are local knowledge, and a caller that writes out what it receives here would
      // otherwise announce them as features.
      if (!is_quirk (feature))
        func (feature, user_data);
    }
}

// The caller frees the text with g_free. With an indent of two blanks and the one feature "a", it
// reads "  --begin--", "  Feature: a", "  --end--", each followed by a newline.
gchar *
mudrak_capability_set_dump (const MudrakCapabilitySet *caps, const gchar *indent)
{
  g_return_val_if_fail (caps != nullptr, nullptr);
  if (indent == nullptr)
    indent = "";
  GString *text = g_string_new (indent);
  g_string_append (text, "--begin--\n");
  append_lines (text, tp_handle_set_peek (caps->handles), indent);
  g_string_append (text, indent);
  g_string_append (text, "--end--\n");
  return g_string_free (text, FALSE);
}

// Going from {a, b} to {b, c} lists a under removed and c under added, and leaves b out. Unlike
// mudrak_capability_set_dump, neither form of the result ends in a newline. The caller frees it
// with g_free.
gchar *
mudrak_capability_set_dump_diff (
    const MudrakCapabilitySet *old_caps, const MudrakCapabilitySet *new_caps, const gchar *indent)
{
  g_return_val_if_fail (old_caps != nullptr, nullptr);
  g_return_val_if_fail (new_caps != nullptr, nullptr);
  if (indent == nullptr)
    indent = "";
  if (mudrak_capability_set_equals (old_caps, new_caps))
    return g_strdup_printf ("%s--no change--", indent);

  TpIntset *old_set = tp_handle_set_peek (old_caps->handles);
  TpIntset *new_set = tp_handle_set_peek (new_caps->handles);
  // The two differences are new sets, destroyed at the end, while old_set and new_set are
  // borrowed. As the sets are known to differ by now, at least one of these is not empty.
  TpIntset *removed = tp_intset_difference (old_set, new_set);
  TpIntset *added = tp_intset_difference (new_set, old_set);
  GString *text = g_string_new ("");
  if (!tp_intset_is_empty (removed))
    {
      g_string_append_printf (text, "%s--removed--\n", indent);
      append_lines (text, removed, indent);
    }
  if (!tp_intset_is_empty (added))
    {
      g_string_append_printf (text, "%s--added--\n", indent);
      append_lines (text, added, indent);
    }
  g_string_append_printf (text, "%s--end--", indent);
  tp_intset_destroy (removed);
  tp_intset_destroy (added);
  return g_string_free (text, FALSE);
}

} // extern "C"
