/* Capability sets: sets of XMPP feature strings (service-discovery "var"
 * values) and internal quirks, interned in one process-wide repository, and
 * the process-wide named feature bundles.
 *
 * The repository and the bundles are process-wide and take no locks: make
 * every call from the connection manager's main thread.  No call blocks.
 * A NULL set or feature argument logs a critical warning and the call does
 * nothing or returns FALSE, 0 or NULL.  */
#ifndef MUDRAK_PLUGINS_CAPABILITIES_SET_H
#define MUDRAK_PLUGINS_CAPABILITIES_SET_H

#include <glib.h>
#include <muvex/muvex-node.h>

G_BEGIN_DECLS

/* A set of features and quirks (opaque): made by the _new, _copy and
 * _new_from_stanza calls, freed with mudrak_capability_set_free. */
typedef struct _MudrakCapabilitySet MudrakCapabilitySet;

/* The set as a boxed type (copied with mudrak_capability_set_copy). */
#define MUDRAK_TYPE_CAPABILITY_SET (mudrak_capability_set_get_type ())
GType mudrak_capability_set_get_type (void) G_GNUC_CONST;

/* The quirk of peers that leave out the "creator" of Jingle contents.  Its
 * first byte is a control character, which the introspection data (XML)
 * cannot hold: C only.  */
#ifndef __GI_SCANNER__
#define MUDRAK_QUIRK_OMITS_CONTENT_CREATORS "\x07omits-content-creators"
#endif

/**
 * mudrak_capabilities_init:
 * @conn: (nullable): not used
 *
 * Counted: the repository and the bundles live while the count is above 0
 * (the first init makes them, the last finalize frees them; free every set
 * before that).  The argument is not used.  finalize more often than init
 * is refused (a critical).
 */
void mudrak_capabilities_init (gpointer conn);
/**
 * mudrak_capabilities_finalize:
 * @conn: (nullable): not used
 */
void mudrak_capabilities_finalize (gpointer conn);

/**
 * mudrak_capabilities_get_legacy:
 *
 * Named bundles, owned by the module and valid while it is initialised:
 * every known feature (legacy), one Google feature each (share, voice,
 * video, camera), the audio, video or both features of every dialect, the
 * Google or the Jingle media features, the transports, the features always
 * advertised (fixed caps), and the location and OLPC "+notify" features.
 *
 * Returns: (transfer none): the set
 */
const MudrakCapabilitySet *mudrak_capabilities_get_legacy (void);
/**
 * mudrak_capabilities_get_bundle_share_v1:
 *
 * Returns: (transfer none): the set
 */
const MudrakCapabilitySet *mudrak_capabilities_get_bundle_share_v1 (void);
/**
 * mudrak_capabilities_get_bundle_voice_v1:
 *
 * Returns: (transfer none): the set
 */
const MudrakCapabilitySet *mudrak_capabilities_get_bundle_voice_v1 (void);
/**
 * mudrak_capabilities_get_bundle_video_v1:
 *
 * Returns: (transfer none): the set
 */
const MudrakCapabilitySet *mudrak_capabilities_get_bundle_video_v1 (void);
/**
 * mudrak_capabilities_get_bundle_camera_v1:
 *
 * Returns: (transfer none): the set
 */
const MudrakCapabilitySet *mudrak_capabilities_get_bundle_camera_v1 (void);
/**
 * mudrak_capabilities_get_any_audio:
 *
 * Returns: (transfer none): the set
 */
const MudrakCapabilitySet *mudrak_capabilities_get_any_audio (void);
/**
 * mudrak_capabilities_get_any_video:
 *
 * Returns: (transfer none): the set
 */
const MudrakCapabilitySet *mudrak_capabilities_get_any_video (void);
/**
 * mudrak_capabilities_get_any_audio_video:
 *
 * Returns: (transfer none): the set
 */
const MudrakCapabilitySet *mudrak_capabilities_get_any_audio_video (void);
/**
 * mudrak_capabilities_get_any_google_av:
 *
 * Returns: (transfer none): the set
 */
const MudrakCapabilitySet *mudrak_capabilities_get_any_google_av (void);
/**
 * mudrak_capabilities_get_any_jingle_av:
 *
 * Returns: (transfer none): the set
 */
const MudrakCapabilitySet *mudrak_capabilities_get_any_jingle_av (void);
/**
 * mudrak_capabilities_get_any_transport:
 *
 * Returns: (transfer none): the set
 */
const MudrakCapabilitySet *mudrak_capabilities_get_any_transport (void);
/**
 * mudrak_capabilities_get_fixed_caps:
 *
 * Returns: (transfer none): the set
 */
const MudrakCapabilitySet *mudrak_capabilities_get_fixed_caps (void);
/**
 * mudrak_capabilities_get_geoloc_notify:
 *
 * Returns: (transfer none): the set
 */
const MudrakCapabilitySet *mudrak_capabilities_get_geoloc_notify (void);
/**
 * mudrak_capabilities_get_olpc_notify:
 *
 * Returns: (transfer none): the set
 */
const MudrakCapabilitySet *mudrak_capabilities_get_olpc_notify (void);

/* Called for each feature of a set (the string is the repository's).  */
typedef void (*MudrakCapabilitySetForeachFunc) (const gchar *feature, gpointer user_data);

/**
 * mudrak_capability_set_new:
 *
 * A new empty set (the module must be initialised; before that a
 * critical and NULL).
 *
 * Returns: (transfer full) (nullable): a new capability set
 */
MudrakCapabilitySet *mudrak_capability_set_new (void);
/**
 * mudrak_capability_set_new_from_stanza:
 * @query_result: the query element of the service-discovery reply
 *
 * A new set of the "feature" vars of a service-discovery reply's query
 * element (vars that start with the quirk byte 0x07 are ignored), plus the
 * quirks its identity implies (NULL after a critical before the module
 * is initialised).
 *
 * Returns: (transfer full) (nullable): a new capability set
 */
MudrakCapabilitySet *mudrak_capability_set_new_from_stanza (MuvexNode *query_result);
/**
 * mudrak_capability_set_copy:
 * @caps: the set to copy
 *
 * A new set with the same members.
 *
 * Returns: (transfer full): a new capability set
 */
MudrakCapabilitySet *mudrak_capability_set_copy (const MudrakCapabilitySet *caps);
/**
 * mudrak_capability_set_update:
 * @target: the set to change
 * @source: the set whose members are added to @target
 *
 * Set algebra, changing the first set: union with @source, adding or
 * removing one feature (remove is FALSE when it was no member), keeping
 * only what @source also has, removing the members of @removed, emptying
 * it; free releases the set.
 */
void mudrak_capability_set_update (MudrakCapabilitySet *target, const MudrakCapabilitySet *source);
/**
 * mudrak_capability_set_add:
 * @caps: the set to change
 * @cap: the feature (a service-discovery var) to add
 */
void mudrak_capability_set_add (MudrakCapabilitySet *caps, const gchar *cap);
/**
 * mudrak_capability_set_remove:
 * @caps: the set to change
 * @cap: the feature to remove
 */
gboolean mudrak_capability_set_remove (MudrakCapabilitySet *caps, const gchar *cap);
/**
 * mudrak_capability_set_intersect:
 * @target: the set to change
 * @source: the set whose members @target keeps
 */
void mudrak_capability_set_intersect (MudrakCapabilitySet *target, const MudrakCapabilitySet *source);
/**
 * mudrak_capability_set_exclude:
 * @caps: the set to change
 * @removed: the set whose members are removed from @caps
 */
void mudrak_capability_set_exclude (MudrakCapabilitySet *caps, const MudrakCapabilitySet *removed);
/**
 * mudrak_capability_set_clear:
 * @caps: the set to empty
 *
 * Removes every member of @caps, quirks included.
 */
void mudrak_capability_set_clear (MudrakCapabilitySet *caps);
/**
 * mudrak_capability_set_free: (skip)
 * @caps: the set to free
 *
 * C only: Python releases the records it holds itself.
 */
void mudrak_capability_set_free (MudrakCapabilitySet *caps);
/**
 * mudrak_capability_set_size:
 * @caps: a #MudrakCapabilitySet
 *
 * Queries: the number of members (quirks included), membership of one feature, of at least one of
 * @alternatives, of every member of @query (an empty query gives TRUE), and equality.
 *
 * Returns: the number of members, quirks included
 */
gint mudrak_capability_set_size (const MudrakCapabilitySet *caps);
/**
 * mudrak_capability_set_has:
 * @caps: a #MudrakCapabilitySet
 * @cap: the feature looked for
 */
gboolean mudrak_capability_set_has (const MudrakCapabilitySet *caps, const gchar *cap);
/**
 * mudrak_capability_set_has_one:
 * @caps: a #MudrakCapabilitySet
 * @alternatives: the features of which one is enough
 */
gboolean mudrak_capability_set_has_one (
    const MudrakCapabilitySet *caps, const MudrakCapabilitySet *alternatives);
/**
 * mudrak_capability_set_at_least:
 * @caps: a #MudrakCapabilitySet
 * @query: the features that must all be members
 */
gboolean mudrak_capability_set_at_least (const MudrakCapabilitySet *caps, const MudrakCapabilitySet *query);
/**
 * mudrak_capability_set_equals:
 * @a: a #MudrakCapabilitySet
 * @b: the set compared with @a
 */
gboolean mudrak_capability_set_equals (const MudrakCapabilitySet *a, const MudrakCapabilitySet *b);
/**
 * mudrak_capability_set_foreach:
 * @caps: a #MudrakCapabilitySet
 * @func: (scope call): called with each member
 * @user_data: (closure): the data handed to @func
 *
 * Calls @func for each member that is not a quirk, in the calling
 * thread.
 */
void mudrak_capability_set_foreach (
    const MudrakCapabilitySet *caps, MudrakCapabilitySetForeachFunc func, gpointer user_data);
/**
 * mudrak_capability_set_dump:
 * @caps: the set to list
 * @indent: (nullable): the start of each line, or NULL for none
 *
 * Debug text listing the members ("Feature:" or "Quirk:" lines between
 * --begin-- and --end--, each line starting with @indent), or the members
 * removed and added between two sets ("--no change--" for equal ones): a
 * new string to g_free.
 *
 * Returns: (transfer full): a new string
 */
gchar *mudrak_capability_set_dump (const MudrakCapabilitySet *caps, const gchar *indent);
/**
 * mudrak_capability_set_dump_diff:
 * @old_caps: the set before the change
 * @new_caps: the set after the change
 * @indent: (nullable): the start of each line, or NULL for none
 *
 * Returns: (transfer full): a new string
 */
gchar *mudrak_capability_set_dump_diff (
    const MudrakCapabilitySet *old_caps, const MudrakCapabilitySet *new_caps, const gchar *indent);

G_END_DECLS

#endif
