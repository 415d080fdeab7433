/* Jobs (executables that tell whether they ran and failed) and the
   execution pool that runs executables in the background. */
#ifndef XEVOSTRA_LOSTRAVE_JOB_H
#define XEVOSTRA_LOSTRAVE_JOB_H

#include <xevostra/lostrave_query_select.h>

G_BEGIN_DECLS

/* A job is an executable (a query, a replication, ...) that can say where
   its run stands. */
#define LOSTRAVE_TYPE_JOB (lostrave_job_get_type ())
G_DECLARE_INTERFACE (LostraveJob, lostrave_job, LOSTRAVE, JOB, GObject)

struct _LostraveJobInterface {
  GTypeInterface parent;
  gboolean (*is_running) (LostraveJob *self);
  gboolean (*is_executed) (LostraveJob *self);
  gboolean (*is_failed) (LostraveJob *self);
};

/**
 * lostrave_job_is_running:
 * @self: a #LostraveJob
 *
 * Whether the job is running now, whether it has run, and whether that run failed; FALSE when the
 * implementation leaves the method out.  They do not block.
 *
 * Returns: TRUE while the job runs
 */
gboolean lostrave_job_is_running (LostraveJob *self);
/**
 * lostrave_job_is_executed:
 * @self: a #LostraveJob
 *
 * Returns: TRUE once the job has run
 */
gboolean lostrave_job_is_executed (LostraveJob *self);
/**
 * lostrave_job_is_failed:
 * @self: a #LostraveJob
 *
 * Returns: TRUE when the job's run failed
 */
gboolean lostrave_job_is_failed (LostraveJob *self);

/* A pool of resources (threads) that runs executables in the background.
   lostrave_pool_get_max_n_resources: the most resources the pool uses at
   once; lostrave_pool_get_n_resources: how many it uses now. */
#define LOSTRAVE_TYPE_POOL (lostrave_pool_get_type ())
G_DECLARE_INTERFACE (LostravePool, lostrave_pool, LOSTRAVE, POOL, GObject)

struct _LostravePoolInterface {
  GTypeInterface parent;
  guint (*get_max_n_resources) (LostravePool *self);
  LostravePool *(*set_max_n_resources) (LostravePool *self, guint number, GError **error);
  guint (*get_n_resources) (LostravePool *self);
  LostravePool *(*push) (LostravePool *self, GObject *object, GError **error);
};

/**
 * lostrave_pool_get_max_n_resources:
 * @self: a #LostravePool
 *
 * Returns: the most resources the pool uses at once
 */
guint lostrave_pool_get_max_n_resources (LostravePool *self);
/**
 * lostrave_pool_set_max_n_resources:
 * @self: a #LostravePool
 * @number: the most resources (threads) the pool may use at once
 * @error: return location for a #GError, or NULL
 *
 * Both give @self; errors of the thread pool go to @error.
 *
 * Returns: (transfer none): @self
 */
LostravePool *lostrave_pool_set_max_n_resources (LostravePool *self, guint number, GError **error);
/**
 * lostrave_pool_get_n_resources:
 * @self: a #LostravePool
 *
 * Returns: how many resources the pool uses now
 */
guint lostrave_pool_get_n_resources (LostravePool *self);
/**
 * lostrave_pool_push:
 * @self: a #LostravePool
 * @object: the executable to run; the pool holds a reference until it has run
 * @error: return location for a #GError, or NULL
 *
 * Runs @object (an executable) in the background; the pool emits its
 * "execution-end" from the default main context once the work has run.
 *
 * Returns: (transfer none): @self
 */
LostravePool *lostrave_pool_push (LostravePool *self, GObject *object, GError **error);

#define LOSTRAVE_TYPE_EXECUTION_POOL (lostrave_execution_pool_get_type ())
G_DECLARE_FINAL_TYPE (LostraveExecutionPool, lostrave_execution_pool, LOSTRAVE, EXECUTION_POOL, GObject)

/**
 * lostrave_execution_pool_new:
 * @max_n_threads: the most threads the pool runs at once
 *
 * A pool running executables on at most @max_n_threads threads. Dropping
 * its last reference waits until the queued work has run.
 *
 * Returns: (transfer full): the new execution pool
 */
LostraveExecutionPool *lostrave_execution_pool_new (guint max_n_threads);

G_END_DECLS

#endif
