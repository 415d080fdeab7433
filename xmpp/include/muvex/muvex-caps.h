/* Entity capabilities: disco identities, the verification string, the
 * capability cache and the interface of objects that have capabilities. */
#ifndef MUVEX_CAPS_H
#define MUVEX_CAPS_H

#include <muvex/muvex-data-form.h>
#include <muvex/muvex-node.h>

G_BEGIN_DECLS

/* One disco identity; the strings are owned by the record (lang and name
 * may be NULL).  A boxed type, so it can be held in properties and signals. */
typedef struct {
  gchar *category;
  gchar *type;
  gchar *lang;
  gchar *name;
} MuvexDiscoIdentity;
GType muvex_disco_identity_get_type (void);
#define MUVEX_TYPE_DISCO_IDENTITY (muvex_disco_identity_get_type ())
/**
 * muvex_disco_identity_new:
 * @category: the identity's category, such as "client"
 * @type: its type within the category, such as "pc"
 * @lang: (nullable): the language, or NULL
 * @name: (nullable): the name, or NULL
 *
 * Returns a new identity with copies of the strings; free with
 * muvex_disco_identity_free() (copy likewise returns a new one).
 *
 * Returns: (transfer full): the identity
 */
MuvexDiscoIdentity *muvex_disco_identity_new (
    const gchar *category, const gchar *type, const gchar *lang, const gchar *name);
/**
 * muvex_disco_identity_copy:
 * @source: (nullable): the identity to copy, or NULL
 *
 * See muvex_disco_identity_new().
 *
 * Returns: (transfer full) (nullable): the copy, or NULL for a NULL @source
 */
MuvexDiscoIdentity *muvex_disco_identity_copy (const MuvexDiscoIdentity *source);
/**
 * muvex_disco_identity_free: (skip)
 * @identity: a #MuvexDiscoIdentity
 *
 * C only: Python frees the records it holds itself.
 */
void muvex_disco_identity_free (MuvexDiscoIdentity *identity);
/**
 * muvex_disco_identity_cmp:
 * @a: a #MuvexDiscoIdentity
 * @b: a #MuvexDiscoIdentity
 *
 * Orders identities by category, type, language then name.
 */
int muvex_disco_identity_cmp (const MuvexDiscoIdentity *a, const MuvexDiscoIdentity *b);
/**
 * muvex_disco_identity_array_new:
 *
 * Arrays owning their identities; free with muvex_disco_identity_array_free().
 *
 * Returns: (transfer full) (element-type MuvexDiscoIdentity): the array
 */
GPtrArray *muvex_disco_identity_array_new (void);
/**
 * muvex_disco_identity_array_copy: (skip)
 * @source: (element-type MuvexDiscoIdentity): the array to copy
 *
 * See muvex_disco_identity_array_new().  C only: the copy frees its
 * identities itself, which the data cannot say.
 *
 * Returns: (transfer full) (element-type MuvexDiscoIdentity): the copy
 */
GPtrArray *muvex_disco_identity_array_copy (const GPtrArray *source);
/**
 * muvex_disco_identity_array_free: (skip)
 * @arr: (nullable) (element-type MuvexDiscoIdentity): the array, or NULL
 *
 * See muvex_disco_identity_array_new().  C only: Python frees the records it holds itself.
 */
void muvex_disco_identity_array_free (GPtrArray *arr);

/**
 * muvex_caps_hash_compute_from_lists:
 * @features: (element-type utf8): the features
 * @identities: (element-type MuvexDiscoIdentity): the identities
 * @dataforms: (nullable) (element-type MuvexDataForm): the data forms, or NULL
 *
 * The capability verification string (base64 SHA-1), newly allocated
 * (g_free() it); NULL when a form is malformed.
 *
 * Returns: (transfer full) (nullable): the verification string, or NULL
 */
gchar *muvex_caps_hash_compute_from_lists (GPtrArray *features, GPtrArray *identities, GPtrArray *dataforms);
/**
 * muvex_caps_hash_compute_from_node:
 * @node: the disco reply's query element, holding the identities, features and forms
 *
 * See muvex_caps_hash_compute_from_lists().
 *
 * Returns: (transfer full) (nullable): the verification string, or NULL
 */
gchar *muvex_caps_hash_compute_from_node (MuvexNode *node);

/* A GObject keeping disco replies keyed by capability node in an SQLite
 * file.  Lookups and inserts touch the file synchronously, so they block
 * briefly; the cache and the shared instance are not locked: use them from
 * one thread (the main context's). */
typedef struct _MuvexCapsCache MuvexCapsCache;
typedef struct _MuvexCapsCachePrivate MuvexCapsCachePrivate;
GType muvex_caps_cache_get_type (void);
#define MUVEX_TYPE_CAPS_CACHE (muvex_caps_cache_get_type ())
#define MUVEX_CAPS_CACHE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_CAPS_CACHE, MuvexCapsCache))
#define MUVEX_IS_CAPS_CACHE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_CAPS_CACHE))

/**
 * muvex_caps_cache_new:
 * @path: the SQLite file to use, made when missing; a file that is no capability cache is left alone
 *
 * Returns a new on-disk cache of disco replies at @path (unref it).
 *
 * Returns: (transfer full): the new cache
 */
MuvexCapsCache *muvex_caps_cache_new (const gchar *path);
/**
 * muvex_caps_cache_dup_shared:
 *
 * Returns a new reference to the process-wide cache (unref it), created on
 * first use; free_shared drops the library's own reference.
 *
 * Returns: (transfer full): the shared cache
 */
MuvexCapsCache *muvex_caps_cache_dup_shared (void);
void muvex_caps_cache_free_shared (void);
/**
 * muvex_caps_cache_lookup:
 * @cache: a #MuvexCapsCache
 * @node: the capability node the reply is kept under
 *
 * Returns a new reference to the cached disco reply for @node (unref it),
 * or NULL when absent or unreadable (a corrupt cache is rebuilt).
 *
 * Returns: (transfer full) (nullable): the disco reply, or NULL
 */
MuvexNodeTree *muvex_caps_cache_lookup (MuvexCapsCache *cache, const gchar *node);
/**
 * muvex_caps_cache_insert:
 * @cache: a #MuvexCapsCache
 * @node: the capability node to keep the reply under
 * @query_node: the disco reply to keep (serialised; not referenced)
 *
 * Stores @query_node as the disco reply of @node; failures are logged.
 */
void muvex_caps_cache_insert (MuvexCapsCache *cache, const gchar *node, MuvexNodeTree *query_node);

/* Interface of objects (contacts, pubsub nodes...) that know the features
 * their entity advertises.  Both methods are optional: a missing one means
 * no data forms and no features. */
typedef struct _MuvexXep0115Capabilities MuvexXep0115Capabilities;
typedef struct _MuvexXep0115CapabilitiesInterface MuvexXep0115CapabilitiesInterface;
struct _MuvexXep0115CapabilitiesInterface {
  GTypeInterface parent;
  const GPtrArray *(*get_data_forms) (MuvexXep0115Capabilities *contact);
  gboolean (*has_feature) (MuvexXep0115Capabilities *contact, const gchar *feature);
};
GType muvex_xep_0115_capabilities_get_type (void);
#define MUVEX_TYPE_XEP_0115_CAPABILITIES (muvex_xep_0115_capabilities_get_type ())
#define MUVEX_IS_XEP_0115_CAPABILITIES(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_XEP_0115_CAPABILITIES))
#define MUVEX_XEP_0115_CAPABILITIES_GET_INTERFACE(obj) \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), MUVEX_TYPE_XEP_0115_CAPABILITIES, MuvexXep0115CapabilitiesInterface))

/**
 * muvex_xep_0115_capabilities_get_data_forms:
 * @contact: a #MuvexXep0115Capabilities
 *
 * The contact's advertised data forms, owned by it (may be NULL), and
 * whether it has @feature.
 *
 * Returns: (transfer none) (nullable) (element-type MuvexDataForm): the data forms, or NULL
 */
const GPtrArray *muvex_xep_0115_capabilities_get_data_forms (MuvexXep0115Capabilities *contact);
/**
 * muvex_xep_0115_capabilities_has_feature:
 * @contact: a #MuvexXep0115Capabilities
 * @feature: the feature's namespace
 *
 * See muvex_xep_0115_capabilities_get_data_forms().
 */
gboolean muvex_xep_0115_capabilities_has_feature (MuvexXep0115Capabilities *contact, const gchar *feature);

G_END_DECLS

#endif
