// Services: three ports coordinated by one arbiter, for a reader/writer
// style message loop.
#include <xepradel/lomeca.h>

#include "receiver-private.h"

#include <initializer_list>
#include <memory>
#include <mutex>
#include <new>

typedef struct {
  LomecaPort *exclusive_port;
  LomecaPort *concurrent_port;
  LomecaPort *teardown_port;
  LomecaReceiver *exclusive;
  LomecaReceiver *concurrent;
  LomecaReceiver *teardown;
  LomecaArbiter *arbiter;
  LomecaScheduler *scheduler;
  gint started;
  // Guards the group, its teardown port and stop_message against a start,
  // a stop and the teardown handler on different threads.
  std::recursive_mutex lock;
  // The teardown message of the last stop, until its handler runs or a
  // start supersedes it.
  LomecaMessage *stop_message;
} LomecaServicePrivate;

G_DEFINE_ABSTRACT_TYPE_WITH_PRIVATE (LomecaService, lomeca_service, G_TYPE_OBJECT)

#define SERVICE_PRIV(s) static_cast<LomecaServicePrivate *> (lomeca_service_get_instance_private (s))

static LomecaService *
service_of (gpointer user_data)
{
  if (!LOMECA_IS_SERVICE (user_data))
    {
      g_critical ("%s: assertion '%s' failed", G_STRFUNC, "LOMECA_IS_SERVICE (user_data)");
      return NULL;
    }
  return LOMECA_SERVICE (user_data);
}

static void
on_exclusive (LomecaMessage *message, gpointer user_data)
{
  if (LomecaService *service = service_of (user_data))
    LOMECA_SERVICE_GET_CLASS (service)->handle_exclusive (service, message);
}

static void
on_concurrent (LomecaMessage *message, gpointer user_data)
{
  if (LomecaService *service = service_of (user_data))
    LOMECA_SERVICE_GET_CLASS (service)->handle_concurrent (service, message);
}

static void
on_teardown (LomecaMessage *message, gpointer user_data)
{
  if (LomecaService *service = service_of (user_data))
    {
      LomecaServicePrivate *priv = SERVICE_PRIV (service);
      // The teardown of a group that a start has replaced since stops
      // nothing: the service runs with the new group.
      priv->lock.lock ();
      if (message == priv->stop_message)
        {
          g_clear_pointer (&priv->stop_message, lomeca_message_unref);
          LOMECA_SERVICE_GET_CLASS (service)->handle_stop (service);
          g_atomic_int_set (&priv->started, 0);
        }
      priv->lock.unlock ();
    }
}

// Under the lock.
static void
drop_group (LomecaServicePrivate *priv)
{
  // A group started again before its teardown ran may still be offered
  // messages, and its members may hold the message they were told to wait
  // with: closed, they refuse whatever comes and give that message back,
  // so their ports keep everything for the new group.  The teardown
  // member's port goes with the group, so that a teardown of the old group
  // still in flight cannot end the new one.
  struct {
    LomecaPort *port;
    LomecaReceiver *receiver;
  } members[] = { { priv->exclusive_port, priv->exclusive }, { priv->concurrent_port, priv->concurrent } };
  for (const auto &m : members)
    if (m.receiver)
      {
        // The port holds this member or, after a refusal, none.
        if (m.port)
          lomeca_port_set_receiver (m.port, NULL);
        lomeca_receiver_close (m.receiver);
      }
  if (priv->teardown)
    lomeca_receiver_close (priv->teardown);
  if (priv->arbiter)
    {
      // The arbiter and its receivers refer to each other.
      g_object_run_dispose (G_OBJECT (priv->arbiter));
      g_clear_object (&priv->arbiter);
    }
  for (LomecaReceiver **member : { &priv->exclusive, &priv->concurrent, &priv->teardown })
    if (LomecaReceiver *receiver = *member)
      {
        *member = NULL;
        lomeca_receiver_release (receiver);
      }
}

static void
service_handle_start (LomecaService *service)
{
  LomecaServicePrivate *priv = SERVICE_PRIV (service);
  g_return_if_fail (!g_atomic_int_get (&priv->started));
  priv->lock.lock ();
  if (priv->teardown)
    {
      drop_group (priv);
      g_clear_object (&priv->teardown_port);
      priv->teardown_port = lomeca_port_new ();
    }
  g_clear_pointer (&priv->stop_message, lomeca_message_unref);
  // The receivers join their ports only once the arbiter coordinates them:
  // what the ports held while the service was stopped would otherwise run
  // at once, exclusive messages beside concurrent ones.
  priv->teardown
      = lomeca_receiver_new_unattached (priv->scheduler, priv->teardown_port, on_teardown, service, NULL);
  priv->concurrent
      = lomeca_receiver_new_unattached (priv->scheduler, priv->concurrent_port, on_concurrent, service, NULL);
  priv->exclusive
      = lomeca_receiver_new_unattached (priv->scheduler, priv->exclusive_port, on_exclusive, service, NULL);
  priv->arbiter = lomeca_arbiter_coordinate (priv->exclusive, priv->concurrent, priv->teardown);
  g_atomic_int_set (&priv->started, 1);
  lomeca_port_set_receiver (priv->teardown_port, priv->teardown);
  lomeca_port_set_receiver (priv->concurrent_port, priv->concurrent);
  lomeca_port_set_receiver (priv->exclusive_port, priv->exclusive);
  priv->lock.unlock ();
}

static void
service_handle_stop (LomecaService *service)
{
  g_atomic_int_set (&SERVICE_PRIV (service)->started, 0);
}

static LomecaMessage *
service_handle_stat (LomecaService *service)
{
  LomecaMessage *message = lomeca_message_new (0);
  lomeca_message_set_boolean (message, "Service::Started", lomeca_service_is_started (service));
  return message;
}

static void
service_ignore (LomecaService *, LomecaMessage *)
{
}

static void
service_dispose (GObject *object)
{
  LomecaServicePrivate *priv = SERVICE_PRIV (LOMECA_SERVICE (object));
  for (LomecaPort *port : { priv->exclusive_port, priv->concurrent_port, priv->teardown_port })
    if (port)
      lomeca_port_set_receiver (port, NULL);
  priv->lock.lock ();
  drop_group (priv);
  g_clear_pointer (&priv->stop_message, lomeca_message_unref);
  priv->lock.unlock ();
  g_clear_object (&priv->exclusive_port);
  g_clear_object (&priv->concurrent_port);
  g_clear_object (&priv->teardown_port);
  g_clear_object (&priv->scheduler);
  G_OBJECT_CLASS (lomeca_service_parent_class)->dispose (object);
}

static void
service_finalize (GObject *object)
{
  std::destroy_at (&SERVICE_PRIV (LOMECA_SERVICE (object))->lock);
  G_OBJECT_CLASS (lomeca_service_parent_class)->finalize (object);
}

static void
lomeca_service_class_init (LomecaServiceClass *klass)
{
  G_OBJECT_CLASS (klass)->dispose = service_dispose;
  G_OBJECT_CLASS (klass)->finalize = service_finalize;
  klass->handle_start = service_handle_start;
  klass->handle_stop = service_handle_stop;
  klass->handle_stat = service_handle_stat;
  klass->handle_exclusive = service_ignore;
  klass->handle_concurrent = service_ignore;
}

static void
lomeca_service_init (LomecaService *service)
{
  LomecaServicePrivate *priv = SERVICE_PRIV (service);
  new (&priv->lock) std::recursive_mutex;
  priv->exclusive_port = lomeca_port_new ();
  priv->concurrent_port = lomeca_port_new ();
  priv->teardown_port = lomeca_port_new ();
}

gboolean
lomeca_service_is_started (LomecaService *service)
{
  g_return_val_if_fail (LOMECA_IS_SERVICE (service), FALSE);
  return g_atomic_int_get (&SERVICE_PRIV (service)->started) != 0;
}

void
lomeca_service_start (LomecaService *service)
{
  g_return_if_fail (LOMECA_IS_SERVICE (service));
  if (!lomeca_service_is_started (service))
    LOMECA_SERVICE_GET_CLASS (service)->handle_start (service);
}

void
lomeca_service_stop (LomecaService *service)
{
  g_return_if_fail (LOMECA_IS_SERVICE (service));
  if (!lomeca_service_is_started (service))
    return;
  LOMECA_SERVICE_GET_CLASS (service)->handle_stop (service);
  LomecaServicePrivate *priv = SERVICE_PRIV (service);
  LomecaMessage *message = lomeca_message_new (0);
  priv->lock.lock ();
  g_clear_pointer (&priv->stop_message, lomeca_message_unref);
  priv->stop_message = lomeca_message_ref (message);
  lomeca_port_post (priv->teardown_port, message);
  priv->lock.unlock ();
  lomeca_message_unref (message);
}

void
lomeca_service_send_exclusive (LomecaService *service, LomecaMessage *message)
{
  g_return_if_fail (LOMECA_IS_SERVICE (service));
  lomeca_port_post (SERVICE_PRIV (service)->exclusive_port, message);
}

void
lomeca_service_send_concurrent (LomecaService *service, LomecaMessage *message)
{
  g_return_if_fail (LOMECA_IS_SERVICE (service));
  lomeca_port_post (SERVICE_PRIV (service)->concurrent_port, message);
}
