/* Capability sets: sets of XMPP feature strings (service-discovery "var"
 * values) and internal quirks, interned in one process-wide repository, and
 * the process-wide named feature bundles.  */
#ifndef MULPEN_PLUGINS_CAPABILITIES_SET_H
#define MULPEN_PLUGINS_CAPABILITIES_SET_H

#include <glib.h>
#include <muvex/muvex-node.h>

/* Declares an opaque set of feature strings, the operations on it and the accessors for the shared
   bundles. Code includes it, calls init before using sets or bundles, and works on sets only
   through these functions, since the structure is not visible here. The declarations get C
   linkage, so C and C++ callers link to the same symbols. */
G_BEGIN_DECLS

typedef struct _MudrakCapabilitySet MudrakCapabilitySet;

/* The quirk of peers that leave out the "creator" of Jingle contents.  */
#define MUDRAK_QUIRK_OMITS_CONTENT_CREATORS "\x07omits-content-creators"

/* Counted: the repository and the bundles live while the count is above 0.
 * The argument is not used.  */
void mudrak_capabilities_init (gpointer conn);
/* Pairs with one init call: after two inits, one finalize leaves the count at 1 and the bundles
   valid, and a second brings it to 0, after which no bundle pointer may be used. */
void mudrak_capabilities_finalize (gpointer conn);

/* Named bundles, owned by the module.  */
const MudrakCapabilitySet *mudrak_capabilities_get_legacy (void);
/* The const result is shared and not the caller's to free or change; make a copy to get a set that
   can be modified. */
const MudrakCapabilitySet *mudrak_capabilities_get_bundle_share_v1 (void);
const MudrakCapabilitySet *mudrak_capabilities_get_bundle_voice_v1 (void);
const MudrakCapabilitySet *mudrak_capabilities_get_bundle_video_v1 (void);
const MudrakCapabilitySet *mudrak_capabilities_get_any_audio (void);
const MudrakCapabilitySet *mudrak_capabilities_get_any_video (void);
const MudrakCapabilitySet *mudrak_capabilities_get_any_audio_video (void);
const MudrakCapabilitySet *mudrak_capabilities_get_any_google_av (void);
const MudrakCapabilitySet *mudrak_capabilities_get_any_jingle_av (void);
const MudrakCapabilitySet *mudrak_capabilities_get_any_transport (void);
const MudrakCapabilitySet *mudrak_capabilities_get_fixed_caps (void);
const MudrakCapabilitySet *mudrak_capabilities_get_geoloc_notify (void);
const MudrakCapabilitySet *mudrak_capabilities_get_olpc_notify (void);

/* The feature string is const, so a callback may read it but not alter it; user_data is the
   pointer given to the foreach call. */
typedef void (*MudrakCapabilitySetForeachFunc) (const gchar *feature, gpointer user_data);

MudrakCapabilitySet *mudrak_capability_set_new (void);
MudrakCapabilitySet *mudrak_capability_set_new_from_stanza (MuvexNode *query_result);
MudrakCapabilitySet *mudrak_capability_set_copy (const MudrakCapabilitySet *caps);
/* Here and in the operations below, the set that is modified comes first and is not const, while a
   second set is const and only read. */
void mudrak_capability_set_update (MudrakCapabilitySet *target, const MudrakCapabilitySet *source);
void mudrak_capability_set_add (MudrakCapabilitySet *caps, const gchar *cap);
gboolean mudrak_capability_set_remove (MudrakCapabilitySet *caps, const gchar *cap);
void mudrak_capability_set_intersect (MudrakCapabilitySet *target, const MudrakCapabilitySet *source);
void mudrak_capability_set_exclude (MudrakCapabilitySet *caps, const MudrakCapabilitySet *removed);
void mudrak_capability_set_clear (MudrakCapabilitySet *caps);
void mudrak_capability_set_free (MudrakCapabilitySet *caps);
gint mudrak_capability_set_size (const MudrakCapabilitySet *caps);
gboolean mudrak_capability_set_has (const MudrakCapabilitySet *caps, const gchar *cap);
gboolean mudrak_capability_set_has_one (
    const MudrakCapabilitySet *caps, const MudrakCapabilitySet *alternatives);
gboolean mudrak_capability_set_at_least (const MudrakCapabilitySet *caps, const MudrakCapabilitySet *query);
gboolean mudrak_capability_set_equals (const MudrakCapabilitySet *a, const MudrakCapabilitySet *b);
void mudrak_capability_set_foreach (
    const MudrakCapabilitySet *caps, MudrakCapabilitySetForeachFunc func, gpointer user_data);
gchar *mudrak_capability_set_dump (const MudrakCapabilitySet *caps, const gchar *indent);
gchar *mudrak_capability_set_dump_diff (
    const MudrakCapabilitySet *old_caps, const MudrakCapabilitySet *new_caps, const gchar *indent);

/* Closes the C linkage block; new declarations belong above it. */
G_END_DECLS

#endif
