// Completion of the clients' asynchronous results from idle callbacks.
#include "push-private.h"

namespace {

struct Completion {
  GTask *task;
  GError *error;
};

gboolean
complete (gpointer data)
{
  auto *c = static_cast<Completion *> (data);
  // g_task_return_error takes over the error, so nothing here frees it.
  if (c->error)
    g_task_return_error (c->task, c->error);
  else
    g_task_return_boolean (c->task, TRUE);
  g_object_unref (c->task);
  g_free (c);
  return G_SOURCE_REMOVE;
}

} // namespace

void
push_task_return_in_idle (GTask *task, GError *error)
{
  auto *c = g_new0 (Completion, 1);
  c->task = task;
  c->error = error;
  GSource *source = g_idle_source_new ();
  g_source_set_callback (source, complete, c, nullptr);
  // Attaching to the task's own context makes the callback run where the task was created,
  // whichever thread called this function.
  g_source_attach (source, g_task_get_context (task));
  g_source_unref (source);
}
