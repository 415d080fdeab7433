// Named database transactions on a repository connection.
#include "lostrave_private.h"

// Wraps a named libgda transaction in a GObject that is bound to one connection. Instance init
// gives the object a fresh name, and the construct-only property stores the connection. Begin,
// commit and rollback all go through run(), which hands that same name to libgda, so the three
// calls address one transaction and begin has to come first. A failed call is recorded in the
// connection's error state and returned as FALSE. The connection reference is dropped in dispose,
// while the name lives until finalize.
struct _LostraveTransactionPrivate {
  LostraveConnection *lorq;
  gchar *name;
};

namespace {
enum {
  PROP_0,
  PROP_CONNECTION
};

gpointer parent_class = NULL;

void
transaction_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LostraveTransaction *self = LOSTRAVE_TRANSACTION (object);
  switch (id)
    {
      case PROP_CONNECTION: {
        GObject *obj = (GObject *) g_value_get_object (value);
        // GObject also calls this with NULL when the property is not given at construction. The
        // field then stays NULL and run() refuses to work.
        if (obj != NULL && LOSTRAVE_IS_CONNECTION (obj))
          {
            g_clear_object (&self->priv->lorq);
            self->priv->lorq = LOSTRAVE_CONNECTION (g_object_ref (obj));
          }
        break;
      }
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      break;
    }
}

// Drops the connection reference but neither commits nor rolls back, so the caller has to end an
// open transaction first.
void
transaction_dispose (GObject *object)
{
  LostraveTransaction *self = LOSTRAVE_TRANSACTION (object);
  // Dispose can run more than once; g_clear_object leaves NULL behind, which makes a second run
  // harmless.
  g_clear_object (&self->priv->lorq);
  G_OBJECT_CLASS (parent_class)->dispose (object);
}

void
transaction_finalize (GObject *object)
{
  LostraveTransaction *self = LOSTRAVE_TRANSACTION (object);
  g_free (self->priv->name);
  g_free (self->priv);
  G_OBJECT_CLASS (parent_class)->finalize (object);
}

void
transaction_class_init (gpointer klass, gpointer)
{
  parent_class = g_type_class_peek_parent (klass);
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = transaction_set_property;
  oc->dispose = transaction_dispose;
  oc->finalize = transaction_finalize;
  g_object_class_install_property (oc, PROP_CONNECTION,
      g_param_spec_object ("connection", "", "", LOSTRAVE_TYPE_CONNECTION,
          (GParamFlags) (G_PARAM_WRITABLE | G_PARAM_CONSTRUCT_ONLY)));
}

void
transaction_instance_init (GTypeInstance *instance, gpointer)
{
  LostraveTransaction *self = LOSTRAVE_TRANSACTION (instance);
  self->priv = g_new0 (LostraveTransactionPrivate, 1);
  gchar *uuid = lostrave_uuid_new ();
  // Dashes are not allowed in a plain SQL identifier, so they are replaced in place: a uuid of the
  // form 12ab-34cd gives the name lorq12ab_34cd.
  g_strdelimit (uuid, "-", '_');
  self->priv->name = g_strconcat ("lorq", uuid, NULL);
  g_free (uuid);
}

enum class Action {
  BEGIN,
  COMMIT,
  ROLLBACK
};

gboolean
run (LostraveTransaction *self, Action action)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (self->priv->lorq != NULL, FALSE);
  g_return_val_if_fail (self->priv->lorq->priv->connection != NULL, FALSE);
  GdaConnection *cnc = self->priv->lorq->priv->connection;
  const gchar *name = self->priv->name;
  GError *error = NULL;
  gboolean ok = FALSE;
  switch (action)
    {
    case Action::BEGIN:
      g_debug ("Begin named transaction '%s'", name);
      ok = gda_connection_begin_transaction (cnc, name, GDA_TRANSACTION_ISOLATION_UNKNOWN, &error);
      break;
    case Action::COMMIT:
      g_debug ("Commit named transaction '%s'", name);
      ok = gda_connection_commit_transaction (cnc, name, &error);
      break;
    case Action::ROLLBACK:
      g_debug ("Rollback named transaction '%s'", name);
      ok = gda_connection_rollback_transaction (cnc, name, &error);
      break;
    }
  if (ok && error == NULL)
    return TRUE;
  LostraveConnection *lorq = self->priv->lorq;
  lorq->error_code = LORQ_ERR_INTERNAL;
  // The message goes in as an argument of "%s", so percent signs in a database message are not
  // read as formats. It belongs to error, which may therefore be cleared only afterwards.
  lostrave_set_error (lorq, lostrave_error_generic (), LORQ_ERR_INTERNAL, "%s",
      error != NULL && error->message != NULL ? error->message : " Unknown error.");
  g_clear_error (&error);
  return FALSE;
}
} // namespace

GType
lostrave_transaction_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info = { sizeof (LostraveTransactionClass), NULL, NULL, transaction_class_init, NULL,
        NULL, sizeof (LostraveTransaction), 0, transaction_instance_init, NULL };
      GType t = g_type_register_static (G_TYPE_OBJECT, "LostraveTransaction", &info, (GTypeFlags) 0);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

// The caller owns the returned reference; the new object takes its own reference on the
// connection.
LostraveTransaction *
lostrave_transaction_new (LostraveConnection *lorq)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  return LOSTRAVE_TRANSACTION (g_object_new (LOSTRAVE_TYPE_TRANSACTION, "connection", lorq, NULL));
}

gboolean
lostrave_transaction_begin (LostraveTransaction *self)
{
  return run (self, Action::BEGIN);
}

gboolean
lostrave_transaction_commit (LostraveTransaction *self)
{
  return run (self, Action::COMMIT);
}

gboolean
lostrave_transaction_rollback (LostraveTransaction *self)
{
  return run (self, Action::ROLLBACK);
}

gboolean
lostrave_transaction_get_status (LostraveTransaction *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (self->priv->lorq != NULL, FALSE);
  g_return_val_if_fail (self->priv->lorq->priv->connection != NULL, FALSE);
  // The status is that of the connection's current transaction; it is not looked up by this
  // object's name.
  GdaTransactionStatus *status = gda_connection_get_transaction_status (self->priv->lorq->priv->connection);
  // With no transaction in progress there is nothing that failed.
  if (status == NULL)
    return TRUE;
  return status->state == GDA_TRANSACTION_STATUS_STATE_OK;
}

// The string stays owned by the object and must not be freed or used after the object is gone.
const gchar *
lostrave_transaction_get_name (LostraveTransaction *self)
{
  g_assert (self != NULL);
  return self->priv->name;
}
