// Contact classes and the factory that hands out one contact per JID.
#include "muvex/muvex-contact.h"
#include "muvex-internal.h"
#include "muvex/muvex-utils.h"

#include <cstring>

/* ---- MuvexContact ---- */

struct _MuvexContactPrivate {
  gboolean dispose_has_run;
};

G_DEFINE_TYPE_WITH_PRIVATE (MuvexContact, muvex_contact, G_TYPE_OBJECT)

static void
muvex_contact_init (MuvexContact *self)
{
  self->priv = static_cast<MuvexContactPrivate *> (muvex_contact_get_instance_private (self));
}

static void
muvex_contact_dispose (GObject *object)
{
  MuvexContact *self = MUVEX_CONTACT (object);

  if (self->priv->dispose_has_run)
    return;
  self->priv->dispose_has_run = TRUE;

  G_OBJECT_CLASS (muvex_contact_parent_class)->dispose (object);
}

static void
muvex_contact_class_init (MuvexContactClass *klass)
{
  G_OBJECT_CLASS (klass)->dispose = muvex_contact_dispose;
}

extern "C" gchar *
muvex_contact_dup_jid (MuvexContact *self)
{
  g_return_val_if_fail (MUVEX_IS_CONTACT (self), NULL);

  MuvexContactClass *cls = MUVEX_CONTACT_GET_CLASS (self);
  if (cls->dup_jid == NULL)
    return NULL;
  return cls->dup_jid (self);
}

/* ---- group vectors ---- */

namespace {

gint
compare_strings (gconstpointer a, gconstpointer b)
{
  return strcmp (*static_cast<const gchar *const *> (a), *static_cast<const gchar *const *> (b));
}

gboolean
groups_equal (const gchar *const *a, const gchar *const *b)
{
  if (a == NULL && b == NULL)
    return TRUE;
  if (a == NULL || b == NULL)
    return FALSE;

  guint len = g_strv_length (const_cast<gchar **> (a));
  if (len != g_strv_length (const_cast<gchar **> (b)))
    return FALSE;

  const gchar **sa = g_new (const gchar *, len + 1);
  const gchar **sb = g_new (const gchar *, len + 1);
  memcpy (sa, a, sizeof (gchar *) * len);
  memcpy (sb, b, sizeof (gchar *) * len);
  qsort (sa, len, sizeof (gchar *), compare_strings);
  qsort (sb, len, sizeof (gchar *), compare_strings);

  gboolean equal = TRUE;
  for (guint i = 0; i < len && equal; i++)
    equal = !muvex_strdiff (sa[i], sb[i]);

  g_free (sa);
  g_free (sb);
  return equal;
}

} // namespace

/* ---- MuvexBareContact ---- */

struct _MuvexBareContactPrivate {
  gboolean dispose_has_run;
  gchar *jid;
  gchar *name;
  guint subscription;
  gchar **groups;
  GSList *resources;
};

enum {
  PROP_BARE_JID = 1,
  PROP_BARE_NAME,
  PROP_BARE_SUBSCRIPTION,
  PROP_BARE_GROUPS,
};

G_DEFINE_TYPE_WITH_PRIVATE (MuvexBareContact, muvex_bare_contact, MUVEX_TYPE_CONTACT)

static void
muvex_bare_contact_init (MuvexBareContact *self)
{
  self->priv = static_cast<MuvexBareContactPrivate *> (muvex_bare_contact_get_instance_private (self));
}

static void
muvex_bare_contact_constructed (GObject *object)
{
  MuvexBareContact *self = MUVEX_BARE_CONTACT (object);

  if (G_OBJECT_CLASS (muvex_bare_contact_parent_class)->constructed)
    G_OBJECT_CLASS (muvex_bare_contact_parent_class)->constructed (object);

  _muvex_require_property (object, self->priv->jid, "jid");
}

static void
muvex_bare_contact_set_property (GObject *object, guint property_id, const GValue *value, GParamSpec *pspec)
{
  MuvexBareContact *self = MUVEX_BARE_CONTACT (object);
  MuvexBareContactPrivate *priv = self->priv;

  switch (property_id)
    {
    case PROP_BARE_JID:
      g_free (priv->jid);
      priv->jid = g_value_dup_string (value);
      break;
    case PROP_BARE_NAME:
      muvex_bare_contact_set_name (self, g_value_get_string (value));
      break;
    case PROP_BARE_SUBSCRIPTION:
      priv->subscription = g_value_get_uint (value);
      break;
    case PROP_BARE_GROUPS:
      g_strfreev (priv->groups);
      priv->groups = static_cast<gchar **> (g_value_dup_boxed (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
      break;
    }
}

static void
muvex_bare_contact_get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  MuvexBareContactPrivate *priv = MUVEX_BARE_CONTACT (object)->priv;

  switch (property_id)
    {
    case PROP_BARE_JID:
      g_value_set_string (value, priv->jid);
      break;
    case PROP_BARE_NAME:
      g_value_set_string (value, priv->name);
      break;
    case PROP_BARE_SUBSCRIPTION:
      g_value_set_uint (value, priv->subscription);
      break;
    case PROP_BARE_GROUPS:
      g_value_set_boxed (value, priv->groups);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
      break;
    }
}

static void
resource_finalized_cb (gpointer user_data, GObject *where_the_object_was)
{
  MuvexBareContact *self = static_cast<MuvexBareContact *> (user_data);
  self->priv->resources = g_slist_remove (self->priv->resources, where_the_object_was);
}

static void
muvex_bare_contact_dispose (GObject *object)
{
  MuvexBareContact *self = MUVEX_BARE_CONTACT (object);

  if (self->priv->dispose_has_run)
    return;
  self->priv->dispose_has_run = TRUE;

  for (GSList *l = self->priv->resources; l != NULL; l = l->next)
    g_object_weak_unref (G_OBJECT (l->data), resource_finalized_cb, self);
  g_slist_free (self->priv->resources);
  self->priv->resources = NULL;

  G_OBJECT_CLASS (muvex_bare_contact_parent_class)->dispose (object);
}

static void
muvex_bare_contact_finalize (GObject *object)
{
  MuvexBareContactPrivate *priv = MUVEX_BARE_CONTACT (object)->priv;

  g_free (priv->jid);
  g_free (priv->name);
  g_strfreev (priv->groups);

  G_OBJECT_CLASS (muvex_bare_contact_parent_class)->finalize (object);
}

static gchar *
bare_contact_dup_jid (MuvexContact *contact)
{
  return g_strdup (muvex_bare_contact_get_jid (MUVEX_BARE_CONTACT (contact)));
}

static void
muvex_bare_contact_class_init (MuvexBareContactClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  MuvexContactClass *contact_class = MUVEX_CONTACT_CLASS (klass);

  object_class->constructed = muvex_bare_contact_constructed;
  object_class->set_property = muvex_bare_contact_set_property;
  object_class->get_property = muvex_bare_contact_get_property;
  object_class->dispose = muvex_bare_contact_dispose;
  object_class->finalize = muvex_bare_contact_finalize;
  contact_class->dup_jid = bare_contact_dup_jid;

  g_object_class_install_property (object_class, PROP_BARE_JID,
      g_param_spec_string ("jid", "Contact JID", "Contact JID", "",
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (object_class, PROP_BARE_NAME,
      g_param_spec_string ("name", "Contact Name", "Contact Name", "",
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (object_class, PROP_BARE_SUBSCRIPTION,
      g_param_spec_uint ("subscription", "Contact Subscription", "Contact Subscription", 0, 3, 0,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (object_class, PROP_BARE_GROUPS,
      g_param_spec_boxed ("groups", "Contact Groups", "Contact Groups", G_TYPE_STRV,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS)));
}

extern "C" {

MuvexBareContact *
muvex_bare_contact_new (const gchar *jid)
{
  return MUVEX_BARE_CONTACT (g_object_new (MUVEX_TYPE_BARE_CONTACT, "jid", jid, NULL));
}

const gchar *
muvex_bare_contact_get_jid (MuvexBareContact *contact)
{
  g_return_val_if_fail (MUVEX_IS_BARE_CONTACT (contact), NULL);
  return contact->priv->jid;
}

const gchar *
muvex_bare_contact_get_name (MuvexBareContact *contact)
{
  g_return_val_if_fail (MUVEX_IS_BARE_CONTACT (contact), NULL);
  return contact->priv->name;
}

void
muvex_bare_contact_set_name (MuvexBareContact *contact, const gchar *name)
{
  g_return_if_fail (MUVEX_IS_BARE_CONTACT (contact));

  if (!muvex_strdiff (contact->priv->name, name))
    return;

  g_free (contact->priv->name);
  contact->priv->name = g_strdup (name);
  g_object_notify (G_OBJECT (contact), "name");
}

MuvexRosterSubscriptionFlags
muvex_bare_contact_get_subscription (MuvexBareContact *contact)
{
  g_return_val_if_fail (MUVEX_IS_BARE_CONTACT (contact), MUVEX_ROSTER_SUBSCRIPTION_TYPE_NONE);
  return static_cast<MuvexRosterSubscriptionFlags> (contact->priv->subscription);
}

void
muvex_bare_contact_set_subscription (MuvexBareContact *contact, MuvexRosterSubscriptionFlags subscription)
{
  g_return_if_fail (MUVEX_IS_BARE_CONTACT (contact));

  if (contact->priv->subscription == static_cast<guint> (subscription))
    return;

  contact->priv->subscription = subscription;
  g_object_notify (G_OBJECT (contact), "subscription");
}

const gchar *const *
muvex_bare_contact_get_groups (MuvexBareContact *contact)
{
  g_return_val_if_fail (MUVEX_IS_BARE_CONTACT (contact), NULL);
  return contact->priv->groups;
}

void
muvex_bare_contact_set_groups (MuvexBareContact *contact, gchar **groups)
{
  g_return_if_fail (MUVEX_IS_BARE_CONTACT (contact));

  if (groups_equal (contact->priv->groups, groups))
    return;

  g_strfreev (contact->priv->groups);
  contact->priv->groups = g_strdupv (groups);
  g_object_notify (G_OBJECT (contact), "groups");
}

void
muvex_bare_contact_add_group (MuvexBareContact *contact, const gchar *group)
{
  MuvexBareContactPrivate *priv = contact->priv;
  GPtrArray *arr = g_ptr_array_new ();
  gboolean present = FALSE;

  if (priv->groups != NULL)
    for (guint i = 0; priv->groups[i] != NULL; i++)
      {
        g_ptr_array_add (arr, g_strdup (priv->groups[i]));
        if (!muvex_strdiff (priv->groups[i], group))
          present = TRUE;
      }

  if (!present)
    g_ptr_array_add (arr, g_strdup (group));
  g_ptr_array_add (arr, NULL);

  g_strfreev (priv->groups);
  priv->groups = reinterpret_cast<gchar **> (g_ptr_array_free (arr, FALSE));
}

void
muvex_bare_contact_remove_group (MuvexBareContact *contact, const gchar *group)
{
  MuvexBareContactPrivate *priv = contact->priv;

  if (priv->groups == NULL)
    return;

  GPtrArray *arr = g_ptr_array_new ();
  for (guint i = 0; priv->groups[i] != NULL; i++)
    if (muvex_strdiff (priv->groups[i], group))
      g_ptr_array_add (arr, g_strdup (priv->groups[i]));
  g_ptr_array_add (arr, NULL);

  g_strfreev (priv->groups);
  priv->groups = reinterpret_cast<gchar **> (g_ptr_array_free (arr, FALSE));
}

gboolean
muvex_bare_contact_in_group (MuvexBareContact *contact, const gchar *group)
{
  g_return_val_if_fail (MUVEX_IS_BARE_CONTACT (contact), FALSE);

  if (contact->priv->groups == NULL)
    return FALSE;
  for (guint i = 0; contact->priv->groups[i] != NULL; i++)
    if (!muvex_strdiff (contact->priv->groups[i], group))
      return TRUE;
  return FALSE;
}

gboolean
muvex_bare_contact_equal (MuvexBareContact *a, MuvexBareContact *b)
{
  if (a == NULL || b == NULL)
    return FALSE;

  return !muvex_strdiff (muvex_bare_contact_get_jid (a), muvex_bare_contact_get_jid (b))
         && !muvex_strdiff (muvex_bare_contact_get_name (a), muvex_bare_contact_get_name (b))
         && a->priv->subscription == b->priv->subscription && groups_equal (a->priv->groups, b->priv->groups);
}

MuvexBareContact *
muvex_bare_contact_copy (MuvexBareContact *contact)
{
  g_return_val_if_fail (MUVEX_IS_BARE_CONTACT (contact), NULL);

  return MUVEX_BARE_CONTACT (
      g_object_new (MUVEX_TYPE_BARE_CONTACT, "jid", contact->priv->jid, "name", contact->priv->name,
          "subscription", contact->priv->subscription, "groups", contact->priv->groups, NULL));
}

void
muvex_bare_contact_debug_print (MuvexBareContact *contact)
{
  (void) contact;
}

void
muvex_bare_contact_add_resource (MuvexBareContact *contact, MuvexResourceContact *resource)
{
  g_return_if_fail (MUVEX_IS_BARE_CONTACT (contact));
  g_return_if_fail (MUVEX_IS_RESOURCE_CONTACT (resource));

  g_object_weak_ref (G_OBJECT (resource), resource_finalized_cb, contact);
  contact->priv->resources = g_slist_append (contact->priv->resources, resource);
}

GSList *
muvex_bare_contact_get_resources (MuvexBareContact *contact)
{
  g_return_val_if_fail (MUVEX_IS_BARE_CONTACT (contact), NULL);
  return g_slist_copy (contact->priv->resources);
}

} // extern "C"

/* ---- MuvexResourceContact ---- */

struct _MuvexResourceContactPrivate {
  gboolean dispose_has_run;
  gchar *resource;
  MuvexBareContact *bare_contact;
};

enum {
  PROP_RESOURCE = 1,
  PROP_BARE_CONTACT,
};

G_DEFINE_TYPE_WITH_PRIVATE (MuvexResourceContact, muvex_resource_contact, MUVEX_TYPE_CONTACT)

static void
muvex_resource_contact_init (MuvexResourceContact *self)
{
  self->priv
      = static_cast<MuvexResourceContactPrivate *> (muvex_resource_contact_get_instance_private (self));
}

static void
muvex_resource_contact_constructed (GObject *object)
{
  MuvexResourceContactPrivate *priv = MUVEX_RESOURCE_CONTACT (object)->priv;

  if (G_OBJECT_CLASS (muvex_resource_contact_parent_class)->constructed)
    G_OBJECT_CLASS (muvex_resource_contact_parent_class)->constructed (object);

  if (!_muvex_require_property (object, priv->resource, "resource"))
    return;
  _muvex_require_property (object, priv->bare_contact, "bare-contact");
}

static void
muvex_resource_contact_set_property (
    GObject *object, guint property_id, const GValue *value, GParamSpec *pspec)
{
  MuvexResourceContactPrivate *priv = MUVEX_RESOURCE_CONTACT (object)->priv;

  switch (property_id)
    {
    case PROP_RESOURCE:
      g_free (priv->resource);
      priv->resource = g_value_dup_string (value);
      break;
    case PROP_BARE_CONTACT:
      g_clear_object (&priv->bare_contact);
      priv->bare_contact = MUVEX_BARE_CONTACT (g_value_dup_object (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
      break;
    }
}

static void
muvex_resource_contact_get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  MuvexResourceContactPrivate *priv = MUVEX_RESOURCE_CONTACT (object)->priv;

  switch (property_id)
    {
    case PROP_RESOURCE:
      g_value_set_string (value, priv->resource);
      break;
    case PROP_BARE_CONTACT:
      g_value_set_object (value, priv->bare_contact);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
      break;
    }
}

static void
muvex_resource_contact_dispose (GObject *object)
{
  MuvexResourceContactPrivate *priv = MUVEX_RESOURCE_CONTACT (object)->priv;

  if (priv->dispose_has_run)
    return;
  priv->dispose_has_run = TRUE;

  g_clear_object (&priv->bare_contact);

  G_OBJECT_CLASS (muvex_resource_contact_parent_class)->dispose (object);
}

static void
muvex_resource_contact_finalize (GObject *object)
{
  MuvexResourceContactPrivate *priv = MUVEX_RESOURCE_CONTACT (object)->priv;

  g_free (priv->resource);

  G_OBJECT_CLASS (muvex_resource_contact_parent_class)->finalize (object);
}

static gchar *
resource_contact_dup_jid (MuvexContact *contact)
{
  MuvexResourceContactPrivate *priv = MUVEX_RESOURCE_CONTACT (contact)->priv;

  if (priv->bare_contact == NULL)
    return NULL;
  return g_strdup_printf ("%s/%s", muvex_bare_contact_get_jid (priv->bare_contact), priv->resource);
}

static void
muvex_resource_contact_class_init (MuvexResourceContactClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  MuvexContactClass *contact_class = MUVEX_CONTACT_CLASS (klass);

  object_class->constructed = muvex_resource_contact_constructed;
  object_class->set_property = muvex_resource_contact_set_property;
  object_class->get_property = muvex_resource_contact_get_property;
  object_class->dispose = muvex_resource_contact_dispose;
  object_class->finalize = muvex_resource_contact_finalize;
  contact_class->dup_jid = resource_contact_dup_jid;

  g_object_class_install_property (object_class, PROP_RESOURCE,
      g_param_spec_string ("resource", "Contact resource", "Contact resource", NULL,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (object_class, PROP_BARE_CONTACT,
      g_param_spec_object ("bare-contact", "Bare contact",
          "the MuvexBareContact associated with this MuvexResourceContact", MUVEX_TYPE_BARE_CONTACT,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
}

extern "C" {

MuvexResourceContact *
muvex_resource_contact_new (MuvexBareContact *bare, const gchar *resource)
{
  return MUVEX_RESOURCE_CONTACT (
      g_object_new (MUVEX_TYPE_RESOURCE_CONTACT, "bare-contact", bare, "resource", resource, NULL));
}

const gchar *
muvex_resource_contact_get_resource (MuvexResourceContact *contact)
{
  g_return_val_if_fail (MUVEX_IS_RESOURCE_CONTACT (contact), NULL);
  return contact->priv->resource;
}

MuvexBareContact *
muvex_resource_contact_get_bare_contact (MuvexResourceContact *contact)
{
  g_return_val_if_fail (MUVEX_IS_RESOURCE_CONTACT (contact), NULL);
  return contact->priv->bare_contact;
}

gboolean
muvex_resource_contact_equal (MuvexResourceContact *a, MuvexResourceContact *b)
{
  if (a == NULL || b == NULL)
    return FALSE;

  return !muvex_strdiff (a->priv->resource, b->priv->resource)
         && muvex_bare_contact_equal (a->priv->bare_contact, b->priv->bare_contact);
}

} // extern "C"

/* ---- MuvexLLContact ---- */

struct _MuvexLLContactPrivate {
  gchar *jid;
};

enum {
  PROP_LL_JID = 1,
};

G_DEFINE_TYPE_WITH_PRIVATE (MuvexLLContact, muvex_ll_contact, MUVEX_TYPE_CONTACT)

static void
muvex_ll_contact_init (MuvexLLContact *self)
{
  self->priv = static_cast<MuvexLLContactPrivate *> (muvex_ll_contact_get_instance_private (self));
}

static void
muvex_ll_contact_constructed (GObject *object)
{
  MuvexLLContact *self = MUVEX_LL_CONTACT (object);

  if (G_OBJECT_CLASS (muvex_ll_contact_parent_class)->constructed)
    G_OBJECT_CLASS (muvex_ll_contact_parent_class)->constructed (object);

  _muvex_require_property (object, self->priv->jid, "jid");
}

static void
muvex_ll_contact_set_property (GObject *object, guint property_id, const GValue *value, GParamSpec *pspec)
{
  MuvexLLContactPrivate *priv = MUVEX_LL_CONTACT (object)->priv;

  switch (property_id)
    {
    case PROP_LL_JID:
      g_free (priv->jid);
      priv->jid = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
      break;
    }
}

static void
muvex_ll_contact_get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  MuvexLLContactPrivate *priv = MUVEX_LL_CONTACT (object)->priv;

  switch (property_id)
    {
    case PROP_LL_JID:
      g_value_set_string (value, priv->jid);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
      break;
    }
}

static void
muvex_ll_contact_finalize (GObject *object)
{
  g_free (MUVEX_LL_CONTACT (object)->priv->jid);
  G_OBJECT_CLASS (muvex_ll_contact_parent_class)->finalize (object);
}

static gchar *
ll_contact_dup_jid (MuvexContact *contact)
{
  return g_strdup (MUVEX_LL_CONTACT (contact)->priv->jid);
}

static void
muvex_ll_contact_class_init (MuvexLLContactClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  MuvexContactClass *contact_class = MUVEX_CONTACT_CLASS (klass);

  object_class->constructed = muvex_ll_contact_constructed;
  object_class->set_property = muvex_ll_contact_set_property;
  object_class->get_property = muvex_ll_contact_get_property;
  object_class->finalize = muvex_ll_contact_finalize;
  contact_class->dup_jid = ll_contact_dup_jid;

  g_object_class_install_property (object_class, PROP_LL_JID,
      g_param_spec_string ("jid", "Contact JID", "Contact JID", "",
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
}

extern "C" {

MuvexLLContact *
muvex_ll_contact_new (const gchar *jid)
{
  return MUVEX_LL_CONTACT (g_object_new (MUVEX_TYPE_LL_CONTACT, "jid", jid, NULL));
}

const gchar *
muvex_ll_contact_get_jid (MuvexLLContact *contact)
{
  g_return_val_if_fail (MUVEX_IS_LL_CONTACT (contact), NULL);
  return contact->priv->jid;
}

gboolean
muvex_ll_contact_equal (MuvexLLContact *a, MuvexLLContact *b)
{
  if (a == NULL || b == NULL)
    return FALSE;
  return !muvex_strdiff (muvex_ll_contact_get_jid (a), muvex_ll_contact_get_jid (b));
}

GList *
muvex_ll_contact_get_addresses (MuvexLLContact *self)
{
  g_return_val_if_fail (MUVEX_IS_LL_CONTACT (self), NULL);

  MuvexLLContactClass *cls = MUVEX_LL_CONTACT_GET_CLASS (self);
  if (cls->get_addresses == NULL)
    return NULL;
  return cls->get_addresses (self);
}

gboolean
muvex_ll_contact_has_address (MuvexLLContact *self, GInetAddress *address)
{
  g_return_val_if_fail (MUVEX_IS_LL_CONTACT (self), FALSE);

  gchar *wanted = g_inet_address_to_string (address);
  GList *addresses = muvex_ll_contact_get_addresses (self);
  gboolean found = FALSE;

  for (GList *l = addresses; l != NULL && !found; l = l->next)
    {
      GInetAddress *a = g_inet_socket_address_get_address (G_INET_SOCKET_ADDRESS (l->data));
      gchar *text = g_inet_address_to_string (a);
      found = !muvex_strdiff (text, wanted);
      g_free (text);
    }

  g_list_free_full (addresses, g_object_unref);
  g_free (wanted);
  return found;
}

} // extern "C"

/* ---- MuvexContactFactory ---- */

struct _MuvexContactFactoryPrivate {
  GHashTable *bare_contacts;
  GHashTable *resource_contacts;
  GHashTable *ll_contacts;
  gboolean dispose_has_run;
};

enum {
  BARE_CONTACT_ADDED,
  RESOURCE_CONTACT_ADDED,
  LL_CONTACT_ADDED,
  LAST_SIGNAL
};

static guint factory_signals[LAST_SIGNAL] = { 0 };

G_DEFINE_TYPE_WITH_PRIVATE (MuvexContactFactory, muvex_contact_factory, G_TYPE_OBJECT)

static gboolean
value_is_object (gpointer key, gpointer value, gpointer user_data)
{
  (void) key;
  return value == user_data;
}

static void
bare_contact_gone_cb (gpointer data, GObject *where_the_object_was)
{
  MuvexContactFactory *self = static_cast<MuvexContactFactory *> (data);
  g_hash_table_foreach_remove (self->priv->bare_contacts, value_is_object, where_the_object_was);
}

static void
resource_contact_gone_cb (gpointer data, GObject *where_the_object_was)
{
  MuvexContactFactory *self = static_cast<MuvexContactFactory *> (data);
  g_hash_table_foreach_remove (self->priv->resource_contacts, value_is_object, where_the_object_was);
}

static void
ll_contact_gone_cb (gpointer data, GObject *where_the_object_was)
{
  MuvexContactFactory *self = static_cast<MuvexContactFactory *> (data);
  g_hash_table_foreach_remove (self->priv->ll_contacts, value_is_object, where_the_object_was);
}

static void
muvex_contact_factory_init (MuvexContactFactory *self)
{
  self->priv = static_cast<MuvexContactFactoryPrivate *> (muvex_contact_factory_get_instance_private (self));
  self->priv->bare_contacts = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, NULL);
  self->priv->resource_contacts = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, NULL);
  self->priv->ll_contacts = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, NULL);
}

static void
drop_weak_refs (MuvexContactFactory *self, GHashTable *table, GWeakNotify cb)
{
  GHashTableIter iter;
  gpointer value;

  g_hash_table_iter_init (&iter, table);
  while (g_hash_table_iter_next (&iter, NULL, &value))
    g_object_weak_unref (G_OBJECT (value), cb, self);
}

static void
muvex_contact_factory_dispose (GObject *object)
{
  MuvexContactFactory *self = MUVEX_CONTACT_FACTORY (object);

  if (self->priv->dispose_has_run)
    return;
  self->priv->dispose_has_run = TRUE;

  drop_weak_refs (self, self->priv->bare_contacts, bare_contact_gone_cb);
  drop_weak_refs (self, self->priv->resource_contacts, resource_contact_gone_cb);
  drop_weak_refs (self, self->priv->ll_contacts, ll_contact_gone_cb);

  G_OBJECT_CLASS (muvex_contact_factory_parent_class)->dispose (object);
}

static void
muvex_contact_factory_finalize (GObject *object)
{
  MuvexContactFactory *self = MUVEX_CONTACT_FACTORY (object);

  g_hash_table_unref (self->priv->bare_contacts);
  g_hash_table_unref (self->priv->resource_contacts);
  g_hash_table_unref (self->priv->ll_contacts);

  G_OBJECT_CLASS (muvex_contact_factory_parent_class)->finalize (object);
}

static void
muvex_contact_factory_class_init (MuvexContactFactoryClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  GType type = G_OBJECT_CLASS_TYPE (klass);

  object_class->dispose = muvex_contact_factory_dispose;
  object_class->finalize = muvex_contact_factory_finalize;

  factory_signals[BARE_CONTACT_ADDED] = g_signal_new ("bare-contact-added", type, G_SIGNAL_RUN_LAST, 0, NULL,
      NULL, g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, G_TYPE_OBJECT);
  factory_signals[RESOURCE_CONTACT_ADDED] = g_signal_new ("resource-contact-added", type, G_SIGNAL_RUN_LAST,
      0, NULL, NULL, g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, G_TYPE_OBJECT);
  factory_signals[LL_CONTACT_ADDED] = g_signal_new ("ll-contact-added", type, G_SIGNAL_RUN_LAST, 0, NULL,
      NULL, g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, G_TYPE_OBJECT);
}

extern "C" {

MuvexContactFactory *
muvex_contact_factory_new (void)
{
  return MUVEX_CONTACT_FACTORY (g_object_new (MUVEX_TYPE_CONTACT_FACTORY, NULL));
}

MuvexBareContact *
muvex_contact_factory_ensure_bare_contact (MuvexContactFactory *factory, const gchar *bare_jid)
{
  g_return_val_if_fail (MUVEX_IS_CONTACT_FACTORY (factory), NULL);
  g_return_val_if_fail (bare_jid != NULL, NULL);

  MuvexBareContact *contact
      = static_cast<MuvexBareContact *> (g_hash_table_lookup (factory->priv->bare_contacts, bare_jid));
  if (contact != NULL)
    return MUVEX_BARE_CONTACT (g_object_ref (contact));

  contact = muvex_bare_contact_new (bare_jid);
  g_object_weak_ref (G_OBJECT (contact), bare_contact_gone_cb, factory);
  g_hash_table_insert (factory->priv->bare_contacts, g_strdup (bare_jid), contact);
  g_signal_emit (factory, factory_signals[BARE_CONTACT_ADDED], 0, contact);
  return contact;
}

MuvexBareContact *
muvex_contact_factory_lookup_bare_contact (MuvexContactFactory *factory, const gchar *bare_jid)
{
  g_return_val_if_fail (MUVEX_IS_CONTACT_FACTORY (factory), NULL);
  g_return_val_if_fail (bare_jid != NULL, NULL);
  return static_cast<MuvexBareContact *> (g_hash_table_lookup (factory->priv->bare_contacts, bare_jid));
}

MuvexResourceContact *
muvex_contact_factory_ensure_resource_contact (MuvexContactFactory *factory, const gchar *full_jid)
{
  g_return_val_if_fail (MUVEX_IS_CONTACT_FACTORY (factory), NULL);
  g_return_val_if_fail (full_jid != NULL, NULL);

  MuvexResourceContact *contact = static_cast<MuvexResourceContact *> (
      g_hash_table_lookup (factory->priv->resource_contacts, full_jid));
  if (contact != NULL)
    return MUVEX_RESOURCE_CONTACT (g_object_ref (contact));

  gchar *node = NULL, *domain = NULL, *resource = NULL;
  /* The bare JID is the node (where there is one) at the domain; a JID that
   * does not split is its own bare JID, without a resource. */
  gchar *bare_jid = muvex_decode_jid (full_jid, &node, &domain, &resource)
                        ? muvex_compose_jid (node, domain, NULL)
                        : g_strdup (full_jid);

  MuvexBareContact *bare = muvex_contact_factory_ensure_bare_contact (factory, bare_jid);
  contact = muvex_resource_contact_new (bare, resource != NULL ? resource : "");
  g_object_weak_ref (G_OBJECT (contact), resource_contact_gone_cb, factory);
  g_hash_table_insert (factory->priv->resource_contacts, g_strdup (full_jid), contact);
  muvex_bare_contact_add_resource (bare, contact);

  g_free (node);
  g_free (domain);
  g_free (resource);
  g_free (bare_jid);
  g_object_unref (bare);

  g_signal_emit (factory, factory_signals[RESOURCE_CONTACT_ADDED], 0, contact);
  return contact;
}

MuvexResourceContact *
muvex_contact_factory_lookup_resource_contact (MuvexContactFactory *factory, const gchar *full_jid)
{
  g_return_val_if_fail (MUVEX_IS_CONTACT_FACTORY (factory), NULL);
  g_return_val_if_fail (full_jid != NULL, NULL);
  return static_cast<MuvexResourceContact *> (
      g_hash_table_lookup (factory->priv->resource_contacts, full_jid));
}

MuvexLLContact *
muvex_contact_factory_ensure_ll_contact (MuvexContactFactory *factory, const gchar *jid)
{
  g_return_val_if_fail (MUVEX_IS_CONTACT_FACTORY (factory), NULL);
  g_return_val_if_fail (jid != NULL, NULL);

  MuvexLLContact *contact
      = static_cast<MuvexLLContact *> (g_hash_table_lookup (factory->priv->ll_contacts, jid));
  if (contact != NULL)
    return MUVEX_LL_CONTACT (g_object_ref (contact));

  contact = muvex_ll_contact_new (jid);
  g_object_weak_ref (G_OBJECT (contact), ll_contact_gone_cb, factory);
  g_hash_table_insert (factory->priv->ll_contacts, g_strdup (jid), contact);
  g_signal_emit (factory, factory_signals[LL_CONTACT_ADDED], 0, contact);
  return contact;
}

MuvexLLContact *
muvex_contact_factory_lookup_ll_contact (MuvexContactFactory *factory, const gchar *jid)
{
  g_return_val_if_fail (MUVEX_IS_CONTACT_FACTORY (factory), NULL);
  g_return_val_if_fail (jid != NULL, NULL);
  return static_cast<MuvexLLContact *> (g_hash_table_lookup (factory->priv->ll_contacts, jid));
}

void
muvex_contact_factory_add_ll_contact (MuvexContactFactory *factory, MuvexLLContact *contact)
{
  g_return_if_fail (MUVEX_IS_CONTACT_FACTORY (factory));
  g_return_if_fail (MUVEX_IS_LL_CONTACT (contact));

  gchar *jid = muvex_contact_dup_jid (MUVEX_CONTACT (contact));
  g_return_if_fail (jid != NULL);

  MuvexLLContact *old = static_cast<MuvexLLContact *> (g_hash_table_lookup (factory->priv->ll_contacts, jid));

  if (old == contact)
    {
      g_free (jid);
      return;
    }

  if (old != NULL)
    g_object_weak_unref (G_OBJECT (old), ll_contact_gone_cb, factory);

  g_object_weak_ref (G_OBJECT (contact), ll_contact_gone_cb, factory);
  g_hash_table_insert (factory->priv->ll_contacts, jid, contact);
  g_signal_emit (factory, factory_signals[LL_CONTACT_ADDED], 0, contact);
}

GList *
muvex_contact_factory_get_ll_contacts (MuvexContactFactory *factory)
{
  g_return_val_if_fail (MUVEX_IS_CONTACT_FACTORY (factory), NULL);
  return g_hash_table_get_values (factory->priv->ll_contacts);
}

} // extern "C"
