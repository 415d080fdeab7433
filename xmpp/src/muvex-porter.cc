// MuvexPorter: the porter interface, its calling functions and the IQ
// answering helpers shared by every porter.
#include "muvex/muvex-porter.h"
#include "muvex/muvex-xmpp-connection.h"

G_DEFINE_INTERFACE (MuvexPorter, muvex_porter, G_TYPE_OBJECT)

GQuark
muvex_porter_error_quark (void)
{
  return g_quark_from_static_string ("muvex-porter-error");
}

static void
muvex_porter_default_init (MuvexPorterInterface *iface)
{
  const GParamFlags construct
      = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  const GParamFlags ro = static_cast<GParamFlags> (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS);
  g_object_interface_install_property (
      iface, g_param_spec_object ("connection", "XMPP connection", "the XMPP connection used by this porter",
                 MUVEX_TYPE_XMPP_CONNECTION, construct));
  g_object_interface_install_property (
      iface, g_param_spec_string (
                 "full-jid", "Full JID", "The user's own full JID (node@domain/resource)", NULL, construct));
  g_object_interface_install_property (
      iface, g_param_spec_string ("bare-jid", "Bare JID", "The user's own bare JID (node@domain)", NULL, ro));
  g_object_interface_install_property (
      iface, g_param_spec_string ("resource", "Resource", "The user's resource", NULL, ro));

  GType type = G_TYPE_FROM_INTERFACE (iface);
  g_signal_new (
      "remote-closed", type, G_SIGNAL_RUN_LAST, 0, NULL, NULL, g_cclosure_marshal_VOID__VOID, G_TYPE_NONE, 0);
  g_signal_new ("remote-error", type, G_SIGNAL_RUN_LAST, 0, NULL, NULL, NULL, G_TYPE_NONE, 3, G_TYPE_UINT,
      G_TYPE_INT, G_TYPE_STRING);
  g_signal_new (
      "closing", type, G_SIGNAL_RUN_LAST, 0, NULL, NULL, g_cclosure_marshal_VOID__VOID, G_TYPE_NONE, 0);
  g_signal_new ("sending", type, G_SIGNAL_RUN_LAST, 0, NULL, NULL, g_cclosure_marshal_VOID__OBJECT,
      G_TYPE_NONE, 1, MUVEX_TYPE_STANZA);
}

#define IFACE_CALL(self, slot, fail, ...)                            \
  G_STMT_START                                                       \
  {                                                                  \
    g_return_val_if_fail (MUVEX_IS_PORTER (self), fail);             \
    MuvexPorterInterface *iface = MUVEX_PORTER_GET_INTERFACE (self); \
    g_return_val_if_fail (iface->slot != NULL, fail);                \
    return iface->slot (__VA_ARGS__);                                \
  }                                                                  \
  G_STMT_END

#define IFACE_CALL_VOID(self, slot, ...)                             \
  G_STMT_START                                                       \
  {                                                                  \
    g_return_if_fail (MUVEX_IS_PORTER (self));                       \
    MuvexPorterInterface *iface = MUVEX_PORTER_GET_INTERFACE (self); \
    g_return_if_fail (iface->slot != NULL);                          \
    iface->slot (__VA_ARGS__);                                       \
  }                                                                  \
  G_STMT_END

const gchar *
muvex_porter_get_full_jid (MuvexPorter *self)
{
  IFACE_CALL (self, get_full_jid, NULL, self);
}

const gchar *
muvex_porter_get_bare_jid (MuvexPorter *self)
{
  IFACE_CALL (self, get_bare_jid, NULL, self);
}

const gchar *
muvex_porter_get_resource (MuvexPorter *self)
{
  IFACE_CALL (self, get_resource, NULL, self);
}

void
muvex_porter_start (MuvexPorter *self)
{
  IFACE_CALL_VOID (self, start, self);
}

void
muvex_porter_send_async (MuvexPorter *self, MuvexStanza *stanza, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  IFACE_CALL_VOID (self, send_async, self, stanza, cancellable, callback, user_data);
}

gboolean
muvex_porter_send_finish (MuvexPorter *self, GAsyncResult *result, GError **error)
{
  IFACE_CALL (self, send_finish, FALSE, self, result, error);
}

void
muvex_porter_send (MuvexPorter *self, MuvexStanza *stanza)
{
  muvex_porter_send_async (self, stanza, NULL, NULL, NULL);
}

guint
muvex_porter_register_handler_from_by_stanza (MuvexPorter *self, MuvexStanzaType type,
    MuvexStanzaSubType sub_type, const gchar *from, guint priority, MuvexPorterHandlerFunc handler,
    gpointer user_data, MuvexStanza *stanza)
{
  g_return_val_if_fail (MUVEX_IS_PORTER (self), 0);
  g_return_val_if_fail (from != NULL, 0);
  if (type == MUVEX_STANZA_TYPE_NONE)
    g_return_val_if_fail (stanza == NULL, 0);
  else
    g_return_val_if_fail (MUVEX_IS_STANZA (stanza), 0);
  MuvexPorterInterface *iface = MUVEX_PORTER_GET_INTERFACE (self);
  g_return_val_if_fail (iface->register_handler_from_by_stanza != NULL, 0);
  return iface->register_handler_from_by_stanza (
      self, type, sub_type, from, priority, handler, user_data, stanza);
}

guint
muvex_porter_register_handler_from_anyone_by_stanza (MuvexPorter *self, MuvexStanzaType type,
    MuvexStanzaSubType sub_type, guint priority, MuvexPorterHandlerFunc handler, gpointer user_data,
    MuvexStanza *stanza)
{
  g_return_val_if_fail (MUVEX_IS_PORTER (self), 0);
  if (type == MUVEX_STANZA_TYPE_NONE)
    g_return_val_if_fail (stanza == NULL, 0);
  else
    g_return_val_if_fail (MUVEX_IS_STANZA (stanza), 0);
  MuvexPorterInterface *iface = MUVEX_PORTER_GET_INTERFACE (self);
  g_return_val_if_fail (iface->register_handler_from_anyone_by_stanza != NULL, 0);
  return iface->register_handler_from_anyone_by_stanza (
      self, type, sub_type, priority, handler, user_data, stanza);
}

/* The pattern a node description stands for; FALSE when a description is
 * given for stanzas of any type. */
static gboolean
pattern_from_va (MuvexStanzaType type, va_list ap, MuvexStanza **pattern)
{
  *pattern = NULL;
  if (type == MUVEX_STANZA_TYPE_NONE)
    {
      va_list copy;
      va_copy (copy, ap);
      int first = va_arg (copy, int);
      va_end (copy);
      g_return_val_if_fail (first == 0
                                && "pattern matching is not "
                                   "supported when matching stanzas of any type",
          FALSE);
      return TRUE;
    }
  *pattern = muvex_stanza_build_va (type, MUVEX_STANZA_SUB_TYPE_NONE, NULL, NULL, ap);
  g_assert (*pattern != NULL);
  return TRUE;
}

guint
muvex_porter_register_handler_from_va (MuvexPorter *self, MuvexStanzaType type, MuvexStanzaSubType sub_type,
    const gchar *from, guint priority, MuvexPorterHandlerFunc handler, gpointer user_data, va_list ap)
{
  g_return_val_if_fail (MUVEX_IS_PORTER (self), 0);
  g_return_val_if_fail (from != NULL, 0);
  MuvexStanza *pattern;
  if (!pattern_from_va (type, ap, &pattern))
    return 0;
  guint id = muvex_porter_register_handler_from_by_stanza (
      self, type, sub_type, from, priority, handler, user_data, pattern);
  if (pattern != NULL)
    g_object_unref (pattern);
  return id;
}

guint
muvex_porter_register_handler_from (MuvexPorter *self, MuvexStanzaType type, MuvexStanzaSubType sub_type,
    const gchar *from, guint priority, MuvexPorterHandlerFunc handler, gpointer user_data, ...)
{
  va_list ap;
  va_start (ap, user_data);
  guint id
      = muvex_porter_register_handler_from_va (self, type, sub_type, from, priority, handler, user_data, ap);
  va_end (ap);
  return id;
}

guint
muvex_porter_register_handler_from_anyone_va (MuvexPorter *self, MuvexStanzaType type,
    MuvexStanzaSubType sub_type, guint priority, MuvexPorterHandlerFunc handler, gpointer user_data,
    va_list ap)
{
  g_return_val_if_fail (MUVEX_IS_PORTER (self), 0);
  MuvexStanza *pattern;
  if (!pattern_from_va (type, ap, &pattern))
    return 0;
  guint id = muvex_porter_register_handler_from_anyone_by_stanza (
      self, type, sub_type, priority, handler, user_data, pattern);
  if (pattern != NULL)
    g_object_unref (pattern);
  return id;
}

guint
muvex_porter_register_handler_from_anyone (MuvexPorter *self, MuvexStanzaType type,
    MuvexStanzaSubType sub_type, guint priority, MuvexPorterHandlerFunc handler, gpointer user_data, ...)
{
  va_list ap;
  va_start (ap, user_data);
  guint id
      = muvex_porter_register_handler_from_anyone_va (self, type, sub_type, priority, handler, user_data, ap);
  va_end (ap);
  return id;
}

void
muvex_porter_unregister_handler (MuvexPorter *self, guint id)
{
  IFACE_CALL_VOID (self, unregister_handler, self, id);
}

void
muvex_porter_close_async (
    MuvexPorter *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  IFACE_CALL_VOID (self, close_async, self, cancellable, callback, user_data);
}

gboolean
muvex_porter_close_finish (MuvexPorter *self, GAsyncResult *result, GError **error)
{
  IFACE_CALL (self, close_finish, FALSE, self, result, error);
}

void
muvex_porter_send_iq_async (MuvexPorter *self, MuvexStanza *stanza, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  IFACE_CALL_VOID (self, send_iq_async, self, stanza, cancellable, callback, user_data);
}

MuvexStanza *
muvex_porter_send_iq_finish (MuvexPorter *self, GAsyncResult *result, GError **error)
{
  IFACE_CALL (self, send_iq_finish, NULL, self, result, error);
}

void
muvex_porter_force_close_async (
    MuvexPorter *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  IFACE_CALL_VOID (self, force_close_async, self, cancellable, callback, user_data);
}

gboolean
muvex_porter_force_close_finish (MuvexPorter *self, GAsyncResult *result, GError **error)
{
  IFACE_CALL (self, force_close_finish, FALSE, self, result, error);
}

static gboolean
is_request (MuvexStanza *iq)
{
  MuvexStanzaType type;
  MuvexStanzaSubType sub_type;
  muvex_stanza_get_type_info (iq, &type, &sub_type);
  g_return_val_if_fail (type == MUVEX_STANZA_TYPE_IQ, FALSE);
  g_return_val_if_fail (
      sub_type == MUVEX_STANZA_SUB_TYPE_GET || sub_type == MUVEX_STANZA_SUB_TYPE_SET, FALSE);
  return TRUE;
}

void
muvex_porter_acknowledge_iq (MuvexPorter *self, MuvexStanza *iq, ...)
{
  g_return_if_fail (MUVEX_IS_PORTER (self));
  g_return_if_fail (MUVEX_IS_STANZA (iq));
  if (!is_request (iq))
    return;
  va_list ap;
  va_start (ap, iq);
  MuvexStanza *result = muvex_stanza_build_iq_result_va (iq, ap);
  va_end (ap);
  if (result == NULL)
    return;
  muvex_porter_send (self, result);
  g_object_unref (result);
}

void
muvex_porter_send_iq_error (
    MuvexPorter *self, MuvexStanza *iq, MuvexXmppError error_code, const gchar *error_msg)
{
  g_return_if_fail (MUVEX_IS_PORTER (self));
  g_return_if_fail (MUVEX_IS_STANZA (iq));
  if (!is_request (iq))
    return;
  g_return_if_fail (error_code < NUM_MUVEX_XMPP_ERRORS);
  GError *error = g_error_new_literal (MUVEX_XMPP_ERROR, error_code, error_msg != NULL ? error_msg : "");
  muvex_porter_send_iq_gerror (self, iq, error);
  g_error_free (error);
}

void
muvex_porter_send_iq_gerror (MuvexPorter *self, MuvexStanza *iq, const GError *error)
{
  g_return_if_fail (MUVEX_IS_PORTER (self));
  g_return_if_fail (MUVEX_IS_STANZA (iq));
  if (!is_request (iq))
    return;
  g_return_if_fail (error != NULL);
  MuvexStanza *reply = muvex_stanza_build_iq_error (iq, 0);
  if (reply == NULL)
    return;
  muvex_stanza_error_to_node (error, muvex_stanza_get_top_node (reply));
  muvex_porter_send (self, reply);
  g_object_unref (reply);
}
