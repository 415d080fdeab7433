// What the reconstruction, projector and regulariser base classes each keep
// alike: the OpenCL resources with the index of the command queue to use,
// and the error set when a function gets an object of another type.
#ifndef MUTOMO_RESOURCES_H
#define MUTOMO_RESOURCES_H

#include <ufo/ufo.h>

struct MutomoQueueSlot {
  UfoResources *resources;
  guint command_queue_index;
};

// Holds a reference to @resources in place of the one held before.
static inline void
mutomo_queue_slot_set_resources (MutomoQueueSlot *slot, UfoResources *resources)
{
  g_set_object (&slot->resources, resources);
}

// The command queue the index picks out of the resources; NULL without
// resources.
static inline gpointer
mutomo_queue_slot_get_command_queue (const MutomoQueueSlot *slot)
{
  if (slot->resources == NULL)
    return NULL;
  GList *queues = ufo_resources_get_cmd_queues (slot->resources);
  gpointer queue = g_list_nth_data (queues, slot->command_queue_index);
  g_list_free (queues);
  return queue;
}

// Sets @message as the type-mismatch error; where @error already holds one,
// warns in the manner of a failed check in @func instead.
static inline void
mutomo_set_type_error (GError **error, const char *func, GQuark domain, gint code, const char *message)
{
  if (error != NULL && *error != NULL)
    g_return_if_fail_warning (G_LOG_DOMAIN, func, "*error == NULL");
  else
    g_set_error_literal (error, domain, code, message);
}

#endif
