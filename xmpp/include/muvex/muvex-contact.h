/* Contacts: bare JIDs, their resources and link-local peers.  The objects
 * take no locks: use them from the thread of the session that owns them.
 * No call blocks or reports errors. */
#ifndef MUVEX_CONTACT_H
#define MUVEX_CONTACT_H

#include <glib-object.h>
#include <gio/gio.h>

G_BEGIN_DECLS

/* A roster item's presence subscription: none, we see theirs (TO), they
 * see ours (FROM), or both. */
typedef enum {
  MUVEX_ROSTER_SUBSCRIPTION_TYPE_NONE = 0,
  MUVEX_ROSTER_SUBSCRIPTION_TYPE_TO = 1,
  MUVEX_ROSTER_SUBSCRIPTION_TYPE_FROM = 2,
  MUVEX_ROSTER_SUBSCRIPTION_TYPE_BOTH = 3
} MuvexRosterSubscriptionFlags;

/* MuvexContact: the abstract base; dup_jid is the class's way to give the
 * JID (a new string). */
typedef struct _MuvexContact MuvexContact;
typedef struct _MuvexContactClass MuvexContactClass;
typedef struct _MuvexContactPrivate MuvexContactPrivate;
typedef gchar *(*MuvexContactDupJidImpl) (MuvexContact *self);
struct _MuvexContactClass {
  GObjectClass parent_class;
  MuvexContactDupJidImpl dup_jid;
};
struct _MuvexContact {
  GObject parent;
  MuvexContactPrivate *priv;
};
GType muvex_contact_get_type (void);
#define MUVEX_TYPE_CONTACT (muvex_contact_get_type ())
#define MUVEX_CONTACT(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_CONTACT, MuvexContact))
#define MUVEX_CONTACT_CLASS(klass) (G_TYPE_CHECK_CLASS_CAST ((klass), MUVEX_TYPE_CONTACT, MuvexContactClass))
#define MUVEX_IS_CONTACT(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_CONTACT))
#define MUVEX_IS_CONTACT_CLASS(klass) (G_TYPE_CHECK_CLASS_TYPE ((klass), MUVEX_TYPE_CONTACT))
#define MUVEX_CONTACT_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), MUVEX_TYPE_CONTACT, MuvexContactClass))

/**
 * muvex_contact_dup_jid:
 * @self: a #MuvexContact
 *
 * The contact's JID, newly allocated (g_free() it); NULL when the class has none.
 *
 * Returns: (transfer full) (nullable): the JID, or NULL
 */
gchar *muvex_contact_dup_jid (MuvexContact *self);

/* MuvexBareContact: a bare JID with its roster name, subscription and
 * groups, and the resources seen for it. */
typedef struct _MuvexBareContact MuvexBareContact;
typedef struct _MuvexBareContactClass MuvexBareContactClass;
typedef struct _MuvexBareContactPrivate MuvexBareContactPrivate;
struct _MuvexBareContactClass {
  MuvexContactClass parent_class;
};
struct _MuvexBareContact {
  MuvexContact parent;
  MuvexBareContactPrivate *priv;
};
GType muvex_bare_contact_get_type (void);
#define MUVEX_TYPE_BARE_CONTACT (muvex_bare_contact_get_type ())
#define MUVEX_BARE_CONTACT(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_BARE_CONTACT, MuvexBareContact))
#define MUVEX_BARE_CONTACT_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), MUVEX_TYPE_BARE_CONTACT, MuvexBareContactClass))
#define MUVEX_IS_BARE_CONTACT(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_BARE_CONTACT))
#define MUVEX_IS_BARE_CONTACT_CLASS(klass) (G_TYPE_CHECK_CLASS_TYPE ((klass), MUVEX_TYPE_BARE_CONTACT))
#define MUVEX_BARE_CONTACT_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), MUVEX_TYPE_BARE_CONTACT, MuvexBareContactClass))

typedef struct _MuvexResourceContact MuvexResourceContact;

/**
 * muvex_bare_contact_new:
 * @jid: the contact's bare JID (copied)
 *
 * Returns a new contact for bare @jid (unref it); use the factory to share them.
 *
 * Returns: (transfer full): the contact
 */
MuvexBareContact *muvex_bare_contact_new (const gchar *jid);
/**
 * muvex_bare_contact_get_jid:
 * @contact: a #MuvexBareContact
 *
 * Accessors; strings returned are owned by the contact and setters copy.
 *
 * Returns: (transfer none): the JID
 */
const gchar *muvex_bare_contact_get_jid (MuvexBareContact *contact);
/**
 * muvex_bare_contact_get_name:
 * @contact: a #MuvexBareContact
 *
 * See muvex_bare_contact_get_jid().
 *
 * Returns: (transfer none) (nullable): the name, or NULL
 */
const gchar *muvex_bare_contact_get_name (MuvexBareContact *contact);
/**
 * muvex_bare_contact_set_name:
 * @contact: a #MuvexBareContact
 * @name: (nullable): the name, or NULL for none
 *
 * See muvex_bare_contact_get_jid().
 */
void muvex_bare_contact_set_name (MuvexBareContact *contact, const gchar *name);
/**
 * muvex_bare_contact_get_subscription:
 * @contact: a #MuvexBareContact
 *
 * The contact's presence subscription.
 *
 * Returns: the subscription state
 */
MuvexRosterSubscriptionFlags muvex_bare_contact_get_subscription (MuvexBareContact *contact);
/**
 * muvex_bare_contact_set_subscription:
 * @contact: a #MuvexBareContact
 * @subscription: the new subscription state
 *
 * Sets the contact's presence subscription.
 */
void muvex_bare_contact_set_subscription (
    MuvexBareContact *contact, MuvexRosterSubscriptionFlags subscription);
/**
 * muvex_bare_contact_get_groups:
 * @contact: a #MuvexBareContact
 *
 * NULL-terminated roster groups, owned by the contact (may be NULL).
 *
 * Returns: (transfer none) (nullable) (array zero-terminated=1): the groups, or NULL
 */
const gchar *const *muvex_bare_contact_get_groups (MuvexBareContact *contact);
/**
 * muvex_bare_contact_set_groups:
 * @contact: a #MuvexBareContact
 * @groups: (nullable) (array zero-terminated=1): the groups, or NULL for none
 *
 * Replaces, extends or shrinks the groups; the strings are copied.
 */
void muvex_bare_contact_set_groups (MuvexBareContact *contact, gchar **groups);
/**
 * muvex_bare_contact_add_group:
 * @contact: a #MuvexBareContact
 * @group: the group's name; nothing changes when the contact is in it already
 *
 * See muvex_bare_contact_set_groups().
 */
void muvex_bare_contact_add_group (MuvexBareContact *contact, const gchar *group);
/**
 * muvex_bare_contact_remove_group:
 * @contact: a #MuvexBareContact
 * @group: the group's name; nothing changes when the contact is not in it
 *
 * See muvex_bare_contact_set_groups().
 */
void muvex_bare_contact_remove_group (MuvexBareContact *contact, const gchar *group);
/**
 * muvex_bare_contact_in_group:
 * @contact: a #MuvexBareContact
 * @group: the group's name
 *
 * See muvex_bare_contact_set_groups().
 */
gboolean muvex_bare_contact_in_group (MuvexBareContact *contact, const gchar *group);
/**
 * muvex_bare_contact_equal:
 * @a: a #MuvexBareContact
 * @b: (nullable): the other contact, or NULL
 *
 * TRUE when both contacts have the same JID, name, subscription and groups.
 */
gboolean muvex_bare_contact_equal (MuvexBareContact *a, MuvexBareContact *b);
/**
 * muvex_bare_contact_copy:
 * @contact: a #MuvexBareContact
 *
 * Returns a new contact (unref it) with the same fields and no resources.
 *
 * Returns: (transfer full): the copy
 */
MuvexBareContact *muvex_bare_contact_copy (MuvexBareContact *contact);
/**
 * muvex_bare_contact_debug_print:
 * @contact: a #MuvexBareContact
 *
 * Writes the contact's fields to the debug log.
 */
void muvex_bare_contact_debug_print (MuvexBareContact *contact);
/**
 * muvex_bare_contact_add_resource:
 * @contact: a #MuvexBareContact
 * @resource: a resource of this contact
 *
 * Remembers @resource without taking a reference; it drops out when finalised.
 */
void muvex_bare_contact_add_resource (MuvexBareContact *contact, MuvexResourceContact *resource);
/**
 * muvex_bare_contact_get_resources:
 * @contact: a #MuvexBareContact
 *
 * The known resources in a new list; free the list (not the contacts) with
 * g_slist_free().
 *
 * Returns: (transfer container) (element-type MuvexResourceContact): the resources
 */
GSList *muvex_bare_contact_get_resources (MuvexBareContact *contact);

/* MuvexResourceContact: one resource (full JID) of a bare contact, which it
 * references. */
typedef struct _MuvexResourceContactClass MuvexResourceContactClass;
typedef struct _MuvexResourceContactPrivate MuvexResourceContactPrivate;
struct _MuvexResourceContactClass {
  MuvexContactClass parent_class;
};
struct _MuvexResourceContact {
  MuvexContact parent;
  MuvexResourceContactPrivate *priv;
};
GType muvex_resource_contact_get_type (void);
#define MUVEX_TYPE_RESOURCE_CONTACT (muvex_resource_contact_get_type ())
#define MUVEX_RESOURCE_CONTACT(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_RESOURCE_CONTACT, MuvexResourceContact))
#define MUVEX_RESOURCE_CONTACT_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), MUVEX_TYPE_RESOURCE_CONTACT, MuvexResourceContactClass))
#define MUVEX_IS_RESOURCE_CONTACT(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_RESOURCE_CONTACT))
#define MUVEX_IS_RESOURCE_CONTACT_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_TYPE ((klass), MUVEX_TYPE_RESOURCE_CONTACT))
#define MUVEX_RESOURCE_CONTACT_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), MUVEX_TYPE_RESOURCE_CONTACT, MuvexResourceContactClass))

/**
 * muvex_resource_contact_new:
 * @bare: the bare contact the resource belongs to (referenced)
 * @resource: the resource part of the full JID (copied)
 *
 * Returns a new contact for @resource of @bare (unref it).
 *
 * Returns: (transfer full): the contact
 */
MuvexResourceContact *muvex_resource_contact_new (MuvexBareContact *bare, const gchar *resource);
/**
 * muvex_resource_contact_get_resource:
 * @contact: a #MuvexResourceContact
 *
 * Accessors; the resource string and bare contact are owned by the contact.
 *
 * Returns: (transfer none): the resource
 */
const gchar *muvex_resource_contact_get_resource (MuvexResourceContact *contact);
/**
 * muvex_resource_contact_get_bare_contact:
 * @contact: a #MuvexResourceContact
 *
 * See muvex_resource_contact_get_resource().
 *
 * Returns: (transfer none): the bare contact
 */
MuvexBareContact *muvex_resource_contact_get_bare_contact (MuvexResourceContact *contact);
/**
 * muvex_resource_contact_equal:
 * @a: a #MuvexResourceContact
 * @b: (nullable): the other contact, or NULL
 *
 * See muvex_resource_contact_get_resource().
 */
gboolean muvex_resource_contact_equal (MuvexResourceContact *a, MuvexResourceContact *b);

/* MuvexLLContact: a link-local peer; a subclass's get_addresses gives its
 * network addresses (a new list of new GInetSocketAddresses). */
typedef struct _MuvexLLContact MuvexLLContact;
typedef struct _MuvexLLContactClass MuvexLLContactClass;
typedef struct _MuvexLLContactPrivate MuvexLLContactPrivate;
typedef GList *(*MuvexLLContactGetAddressesImpl) (MuvexLLContact *self);
struct _MuvexLLContactClass {
  MuvexContactClass parent_class;
  MuvexLLContactGetAddressesImpl get_addresses;
};
struct _MuvexLLContact {
  MuvexContact parent;
  MuvexLLContactPrivate *priv;
};
GType muvex_ll_contact_get_type (void);
#define MUVEX_TYPE_LL_CONTACT (muvex_ll_contact_get_type ())
#define MUVEX_LL_CONTACT(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_LL_CONTACT, MuvexLLContact))
#define MUVEX_LL_CONTACT_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), MUVEX_TYPE_LL_CONTACT, MuvexLLContactClass))
#define MUVEX_IS_LL_CONTACT(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_LL_CONTACT))
#define MUVEX_IS_LL_CONTACT_CLASS(klass) (G_TYPE_CHECK_CLASS_TYPE ((klass), MUVEX_TYPE_LL_CONTACT))
#define MUVEX_LL_CONTACT_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), MUVEX_TYPE_LL_CONTACT, MuvexLLContactClass))

/**
 * muvex_ll_contact_new:
 * @jid: the peer's JID (copied)
 *
 * Returns a new link-local contact for @jid (unref it).
 *
 * Returns: (transfer full): the contact
 */
MuvexLLContact *muvex_ll_contact_new (const gchar *jid);
/**
 * muvex_ll_contact_get_jid:
 * @contact: a #MuvexLLContact
 *
 * The JID, owned by the contact.
 *
 * Returns: (transfer none): the JID
 */
const gchar *muvex_ll_contact_get_jid (MuvexLLContact *contact);
/**
 * muvex_ll_contact_equal:
 * @a: a #MuvexLLContact
 * @b: (nullable): the other contact, or NULL
 *
 * See muvex_ll_contact_get_jid().
 */
gboolean muvex_ll_contact_equal (MuvexLLContact *a, MuvexLLContact *b);
/**
 * muvex_ll_contact_get_addresses:
 * @self: a #MuvexLLContact
 *
 * The contact's GInetSocketAddresses in a new list; free with
 * g_list_free_full (list, g_object_unref).  NULL when the class has none.
 *
 * Returns: (transfer full) (element-type GInetSocketAddress) (nullable): the addresses, or NULL
 */
GList *muvex_ll_contact_get_addresses (MuvexLLContact *self);
/**
 * muvex_ll_contact_has_address:
 * @self: a #MuvexLLContact
 * @address: the address to look for, compared as text
 *
 * TRUE when one of the contact's addresses is @address.
 */
gboolean muvex_ll_contact_has_address (MuvexLLContact *self, GInetAddress *address);

/* MuvexContactFactory: shares one contact object per JID. */
typedef struct _MuvexContactFactory MuvexContactFactory;
typedef struct _MuvexContactFactoryClass MuvexContactFactoryClass;
typedef struct _MuvexContactFactoryPrivate MuvexContactFactoryPrivate;
struct _MuvexContactFactoryClass {
  GObjectClass parent_class;
};
struct _MuvexContactFactory {
  GObject parent;
  MuvexContactFactoryPrivate *priv;
};
GType muvex_contact_factory_get_type (void);
#define MUVEX_TYPE_CONTACT_FACTORY (muvex_contact_factory_get_type ())
#define MUVEX_CONTACT_FACTORY(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_CONTACT_FACTORY, MuvexContactFactory))
#define MUVEX_CONTACT_FACTORY_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), MUVEX_TYPE_CONTACT_FACTORY, MuvexContactFactoryClass))
#define MUVEX_IS_CONTACT_FACTORY(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_CONTACT_FACTORY))
#define MUVEX_IS_CONTACT_FACTORY_CLASS(klass) (G_TYPE_CHECK_CLASS_TYPE ((klass), MUVEX_TYPE_CONTACT_FACTORY))
#define MUVEX_CONTACT_FACTORY_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), MUVEX_TYPE_CONTACT_FACTORY, MuvexContactFactoryClass))

/**
 * muvex_contact_factory_new:
 *
 * Returns a new factory (unref it) sharing one contact object per JID.
 *
 * Returns: (transfer full): the factory
 */
MuvexContactFactory *muvex_contact_factory_new (void);
/**
 * muvex_contact_factory_ensure_bare_contact:
 * @factory: a #MuvexContactFactory
 * @bare_jid: the bare JID
 *
 * Returns a new reference to the contact for the JID, creating it when
 * needed (unref it).  The factory keeps only weak references.
 *
 * Returns: (transfer full): the contact
 */
MuvexBareContact *muvex_contact_factory_ensure_bare_contact (
    MuvexContactFactory *factory, const gchar *bare_jid);
/**
 * muvex_contact_factory_lookup_bare_contact:
 * @factory: a #MuvexContactFactory
 * @bare_jid: the bare JID
 *
 * Returns the existing contact for the JID without a new reference, or NULL.
 *
 * Returns: (transfer none) (nullable): the contact, or NULL
 */
MuvexBareContact *muvex_contact_factory_lookup_bare_contact (
    MuvexContactFactory *factory, const gchar *bare_jid);
/**
 * muvex_contact_factory_ensure_resource_contact:
 * @factory: a #MuvexContactFactory
 * @full_jid: the full JID, "node@domain/resource"; its bare contact is made as well
 *
 * See muvex_contact_factory_ensure_bare_contact().
 *
 * Returns: (transfer full): the contact
 */
MuvexResourceContact *muvex_contact_factory_ensure_resource_contact (
    MuvexContactFactory *factory, const gchar *full_jid);
/**
 * muvex_contact_factory_lookup_resource_contact:
 * @factory: a #MuvexContactFactory
 * @full_jid: the full JID
 *
 * See muvex_contact_factory_lookup_bare_contact().
 *
 * Returns: (transfer none) (nullable): the contact, or NULL
 */
MuvexResourceContact *muvex_contact_factory_lookup_resource_contact (
    MuvexContactFactory *factory, const gchar *full_jid);
/**
 * muvex_contact_factory_ensure_ll_contact:
 * @factory: a #MuvexContactFactory
 * @jid: the link-local peer's JID
 *
 * See muvex_contact_factory_ensure_bare_contact().
 *
 * Returns: (transfer full): the contact
 */
MuvexLLContact *muvex_contact_factory_ensure_ll_contact (MuvexContactFactory *factory, const gchar *jid);
/**
 * muvex_contact_factory_lookup_ll_contact:
 * @factory: a #MuvexContactFactory
 * @jid: the link-local peer's JID
 *
 * See muvex_contact_factory_lookup_bare_contact().
 *
 * Returns: (transfer none) (nullable): the contact, or NULL
 */
MuvexLLContact *muvex_contact_factory_lookup_ll_contact (MuvexContactFactory *factory, const gchar *jid);
/**
 * muvex_contact_factory_add_ll_contact:
 * @factory: a #MuvexContactFactory
 * @contact: the contact to share for its JID, replacing any other; its entry goes when it is finalised
 *
 * Makes @contact the shared one for its JID (no reference taken) and emits
 * "ll-contact-added".
 */
void muvex_contact_factory_add_ll_contact (MuvexContactFactory *factory, MuvexLLContact *contact);
/**
 * muvex_contact_factory_get_ll_contacts:
 * @factory: a #MuvexContactFactory
 *
 * The link-local contacts in a new list; free it (not the contacts) with
 * g_list_free().
 *
 * Returns: (transfer container) (element-type MuvexLLContact): the contacts
 */
GList *muvex_contact_factory_get_ll_contacts (MuvexContactFactory *factory);

G_END_DECLS

#endif
