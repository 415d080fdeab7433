// The rough readings of a waveform and the finer readings placed inside
// them.  A cursor walks the rough list as finer readings arrive in time
// order, also across calls, so that a finer list may come in pieces.
#include <xepilgar/waveform-data.h>

struct _WaveformDataPrivate {
  // A copy of the first list given; the readings are shared, not
  // referenced.
  GList *readings;
  // The rough reading that receives sub-readings; NULL at the start.
  GList *cursor;
  // The group of the cursor's rough reading being extended (as stored in
  // its sub-readings, always in time order), and its last node.
  GList *pending;
  GList *pending_tail;
};

G_DEFINE_TYPE_WITH_PRIVATE (WaveformData, waveform_data, G_TYPE_OBJECT)

static void
waveform_data_finalize (GObject *object)
{
  // Only the list nodes are the data's own.
  g_list_free (WAVEFORM_DATA (object)->priv->readings);
  G_OBJECT_CLASS (waveform_data_parent_class)->finalize (object);
}

static void
waveform_data_class_init (WaveformDataClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = waveform_data_finalize;
}

static void
waveform_data_init (WaveformData *self)
{
  self->priv = static_cast<WaveformDataPrivate *> (waveform_data_get_instance_private (self));
}

WaveformData *
waveform_data_new (void)
{
  return WAVEFORM_DATA (g_object_new (WAVEFORM_TYPE_DATA, NULL));
}

static guint64
period_of (const WaveformLevelReading *reading)
{
  return reading->end_time - reading->start_time;
}

gboolean
waveform_data_add (WaveformData *data, GList *readings)
{
  g_return_val_if_fail (WAVEFORM_IS_DATA (data), FALSE);
  g_return_val_if_fail (g_list_find (readings, NULL) == NULL, FALSE);
  WaveformDataPrivate *priv = data->priv;

  if (!readings)
    {
      g_debug ("Passed no data, no changes.");
      return TRUE;
    }
  g_debug ("Passed some data, adding.");

  const WaveformLevelReading *first = static_cast<const WaveformLevelReading *> (readings->data);
  if (!priv->readings)
    {
      priv->readings = g_list_copy (readings);
      g_debug ("Data inserted %" G_GUINT64_FORMAT " %" G_GUINT64_FORMAT, first->start_time, first->end_time);
      return TRUE;
    }

  const guint64 base_period = period_of (static_cast<const WaveformLevelReading *> (priv->readings->data));
  const guint64 new_period = period_of (first);
  g_debug ("Periods: %" G_GUINT64_FORMAT " %" G_GUINT64_FORMAT, base_period, new_period);
  // A reading of no length, or one longer than the rough ones, divides
  // nothing.
  if (new_period == 0 || base_period % new_period != 0 || base_period / new_period == 0)
    return FALSE;

  g_debug ("This is divide without modulo.\n");
  if (base_period / new_period == 1)
    {
      g_debug ("If we are here, base_period and new_period are equal.\n");
      return TRUE;
    }

  g_debug ("This is subreadings.\n");
  if (!priv->cursor)
    priv->cursor = priv->readings;
  for (GList *l = readings; l; l = l->next)
    add_each_subreading (static_cast<WaveformLevelReading *> (l->data), data);
  return TRUE;
}

GList *
waveform_data_get (WaveformData *data)
{
  g_return_val_if_fail (WAVEFORM_IS_DATA (data), NULL);
  return data->priv->readings;
}

// Links a new node holding s after tail, the last node of a group, and
// returns it.
static GList *
link_after (GList *tail, WaveformLevelReading *s)
{
  GList *node = g_list_alloc ();
  node->data = s;
  node->prev = tail;
  tail->next = node;
  return node;
}

// Appends s to the group of rough reading r that holds readings of s's
// length, starting a new group when there is none, and makes that group
// the pending one.
static void
start_group (WaveformDataPrivate *priv, WaveformLevelReading *r, WaveformLevelReading *s)
{
  if (!r->subreadings)
    r->subreadings = g_ptr_array_new ();
  for (guint i = 0; i < r->subreadings->len; i++)
    {
      GList *group = static_cast<GList *> (g_ptr_array_index (r->subreadings, i));
      if (group && period_of (static_cast<WaveformLevelReading *> (group->data)) == period_of (s))
        {
          priv->pending = group;
          priv->pending_tail = link_after (g_list_last (group), s);
          return;
        }
    }
  GList *group = g_list_prepend (NULL, s);
  g_ptr_array_add (r->subreadings, group);
  priv->pending = group;
  priv->pending_tail = group;
}

void
add_each_subreading (WaveformLevelReading *reading, WaveformData *data)
{
  g_return_if_fail (reading != NULL);
  g_return_if_fail (WAVEFORM_IS_DATA (data));
  WaveformDataPrivate *priv = data->priv;
  WaveformLevelReading *s = reading;

  g_debug ("add_each_reading");
  if (!priv->cursor)
    {
      g_debug ("End of rough reading list - discard subreading.");
      return;
    }

  for (;;)
    {
      WaveformLevelReading *r = static_cast<WaveformLevelReading *> (priv->cursor->data);
      g_debug ("Vajadzetu %" G_GUINT64_FORMAT " <= %" G_GUINT64_FORMAT " %" G_GUINT64_FORMAT
               " <= %" G_GUINT64_FORMAT,
          r->start_time, s->start_time, s->end_time, r->end_time);
      if (s->start_time >= r->start_time && s->end_time <= r->end_time)
        {
          const WaveformLevelReading *head
              = priv->pending ? static_cast<const WaveformLevelReading *> (priv->pending->data) : NULL;
          if (head && period_of (head) == period_of (s))
            priv->pending_tail = link_after (priv->pending_tail, s);
          else
            start_group (priv, r, s);
          g_debug ("finished.\n");
          return;
        }

      g_debug ("Hope to next rough");
      priv->cursor = priv->cursor->next;
      priv->pending = NULL;
      priv->pending_tail = NULL;
      if (!priv->cursor)
        {
          g_debug ("End of rough reading list - discard subreading.");
          return;
        }
    }
}
