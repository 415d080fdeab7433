// The signal bus: carries signals of a source object, emitted in any
// thread, to the thread that runs the bus.
#include <xenupra/lotrem.h>

struct Emission {
  guint signal_id;
  guint n_values;
  GValue *values;
};

typedef struct {
  GObject *source;
  LotremContext *context;
  GAsyncQueue *queue;
  int capacity;
  GArray *handlers; // forwarding handlers on the source
} LotremSignalBusPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LotremSignalBus, lotrem_signal_bus, LOTREM_TYPE_RUNNABLE)

static GMutex bus_lock;

enum {
  BUS_PROP_0,
  BUS_PROP_CONTEXT,
  BUS_PROP_OBJECT
};

struct ForwardClosure {
  GClosure closure;
  LotremSignalBus *bus;
  guint signal_id;
};

static LotremSignalBusPrivate *
bus_priv (LotremSignalBus *self)
{
  return static_cast<LotremSignalBusPrivate *> (lotrem_signal_bus_get_instance_private (self));
}

static void
emission_free (gpointer data)
{
  auto *emission = static_cast<Emission *> (data);
  for (guint i = 0; i < emission->n_values; i++)
    if (G_IS_VALUE (&emission->values[i]))
      g_value_unset (&emission->values[i]);
  g_free (emission->values);
  g_free (emission);
}

void
_lotrem_signal_bus_marshal (GClosure *closure, GValue *return_value, guint n_param_values,
    const GValue *param_values, gpointer, gpointer marshal_data)
{
  g_return_if_fail (return_value == nullptr && marshal_data == nullptr);
  auto *forward = reinterpret_cast<ForwardClosure *> (closure);
  LotremSignalBus *self = forward->bus;
  auto *priv = bus_priv (self);
  if (g_async_queue_length (priv->queue) > priv->capacity)
    {
      g_warning ("LotremSignalBus full");
      return;
    }
  g_mutex_lock (&bus_lock);
  LotremContext *context = priv->context ? LOTREM_CONTEXT (g_object_ref (priv->context)) : nullptr;
  g_mutex_unlock (&bus_lock);
  if (!context)
    return;
  auto *emission = g_new0 (Emission, 1);
  emission->signal_id = forward->signal_id;
  emission->n_values = n_param_values;
  emission->values = g_new0 (GValue, n_param_values);
  // Value 0, the bus itself, is filled in when the bus runs: a reference
  // held here would keep a bus with pending emissions alive for ever.
  for (guint i = 1; i < n_param_values; i++)
    {
      g_value_init (&emission->values[i], G_VALUE_TYPE (&param_values[i]));
      g_value_copy (&param_values[i], &emission->values[i]);
    }
  g_async_queue_push (priv->queue, emission);
  lotrem_context_async_run (context, LOTREM_RUNNABLE (self));
  g_object_unref (context);
}

void
_lotrem_signal_bus_reset (LotremContext *context, LotremSignalBus *self)
{
  g_return_if_fail (LOTREM_IS_SIGNAL_BUS (self));
  auto *priv = bus_priv (self);
  g_mutex_lock (&bus_lock);
  bool ours = priv->context == context;
  if (ours)
    priv->context = nullptr;
  g_mutex_unlock (&bus_lock);
  g_return_if_fail (ours);
  // A context destroyed twice must not reach a bus that has gone since.
  g_signal_handlers_disconnect_matched (context, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, self);
  g_object_unref (context);
}

static void
connect_source (LotremSignalBus *self, GObject *source)
{
  guint n_ids = 0;
  guint *ids = g_signal_list_ids (G_OBJECT_TYPE (self), &n_ids);
  for (guint i = 0; i < n_ids; i++)
    {
      GSignalQuery query;
      g_signal_query (ids[i], &query);
      guint source_id = g_signal_lookup (query.signal_name, G_OBJECT_TYPE (source));
      if (!source_id)
        {
          g_warning (
              "LotremSignalBus: %s has no signal \"%s\"", G_OBJECT_TYPE_NAME (source), query.signal_name);
          continue;
        }
      GClosure *closure = g_closure_new_simple (sizeof (ForwardClosure), nullptr);
      auto *forward = reinterpret_cast<ForwardClosure *> (closure);
      forward->bus = self;
      forward->signal_id = ids[i];
      g_closure_set_marshal (closure, _lotrem_signal_bus_marshal);
      gulong handler = g_signal_connect_closure_by_id (source, source_id, 0, closure, TRUE);
      g_array_append_val (bus_priv (self)->handlers, handler);
    }
  g_free (ids);
}

static void
source_gone (gpointer data, GObject *)
{
  bus_priv (static_cast<LotremSignalBus *> (data))->source = nullptr;
}

static void
bus_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  auto *self = LOTREM_SIGNAL_BUS (object);
  auto *priv = bus_priv (self);
  switch (id)
    {
      case BUS_PROP_CONTEXT: {
        auto *context = static_cast<LotremContext *> (g_value_dup_object (value));
        g_mutex_lock (&bus_lock);
        priv->context = context;
        g_mutex_unlock (&bus_lock);
        if (context)
          g_signal_connect (context, "destroy", G_CALLBACK (_lotrem_signal_bus_reset), self);
        break;
      }
    case BUS_PROP_OBJECT:
      priv->source = static_cast<GObject *> (g_value_get_object (value));
      if (priv->source)
        {
          // Forget a source that goes first, so that finalisation does not
          // touch it.
          g_object_weak_ref (priv->source, source_gone, self);
          connect_source (self, priv->source);
        }
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
bus_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  auto *priv = bus_priv (LOTREM_SIGNAL_BUS (object));
  switch (id)
    {
    case BUS_PROP_CONTEXT:
      g_mutex_lock (&bus_lock);
      g_value_set_object (value, priv->context);
      g_mutex_unlock (&bus_lock);
      break;
    case BUS_PROP_OBJECT:
      g_value_set_object (value, priv->source);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
bus_run (LotremRunnable *runnable)
{
  auto *self = LOTREM_SIGNAL_BUS (runnable);
  auto *priv = bus_priv (self);
  while (g_async_queue_length (priv->queue) > 0)
    {
      auto *emission = static_cast<Emission *> (g_async_queue_try_pop (priv->queue));
      if (!emission)
        break;
      g_value_init (&emission->values[0], G_OBJECT_TYPE (self));
      g_value_set_object (&emission->values[0], self);
      g_signal_emitv (emission->values, emission->signal_id, 0, nullptr);
      emission_free (emission);
    }
}

static void
bus_finalize (GObject *object)
{
  auto *self = LOTREM_SIGNAL_BUS (object);
  auto *priv = bus_priv (self);
  g_mutex_lock (&bus_lock);
  LotremContext *context = priv->context;
  priv->context = nullptr;
  g_mutex_unlock (&bus_lock);
  if (context)
    {
      g_signal_handlers_disconnect_matched (context, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, self);
      g_object_unref (context);
    }
  if (priv->source)
    {
      // The source may outlive its bus: its forwarding handlers go now.
      for (guint i = 0; i < priv->handlers->len; i++)
        g_signal_handler_disconnect (priv->source, g_array_index (priv->handlers, gulong, i));
      g_object_weak_unref (priv->source, source_gone, self);
      priv->source = nullptr;
    }
  g_array_unref (priv->handlers);
  g_async_queue_unref (priv->queue);
  G_OBJECT_CLASS (lotrem_signal_bus_parent_class)->finalize (object);
}

static void
lotrem_signal_bus_class_init (LotremSignalBusClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = bus_set_property;
  oc->get_property = bus_get_property;
  oc->finalize = bus_finalize;
  LOTREM_RUNNABLE_CLASS (klass)->run = bus_run;
  const GParamFlags flags
      = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (oc, BUS_PROP_CONTEXT,
      g_param_spec_object ("context", "Context", "Context that runs the bus", LOTREM_TYPE_CONTEXT, flags));
  g_object_class_install_property (oc, BUS_PROP_OBJECT,
      g_param_spec_object ("object", "Object", "Source of the signals", G_TYPE_OBJECT, flags));
}

static void
lotrem_signal_bus_init (LotremSignalBus *self)
{
  auto *priv = bus_priv (self);
  priv->queue = g_async_queue_new_full (emission_free);
  priv->capacity = 2048;
  priv->handlers = g_array_new (FALSE, FALSE, sizeof (gulong));
}

void
lotrem_signal_bus_set_capacity (LotremSignalBus *self, int capacity)
{
  g_return_if_fail (LOTREM_IS_SIGNAL_BUS (self));
  bus_priv (self)->capacity = capacity;
}
