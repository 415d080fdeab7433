/* Executables, and selects of whole objects built from query elements. */
#ifndef XEVOSTRA_LOSTRAVE_QUERY_SELECT_H
#define XEVOSTRA_LOSTRAVE_QUERY_SELECT_H

#include <xevostra/lostrave_query.h>

G_BEGIN_DECLS

/* The error domain of executions: code 1 and 2 for content jobs whose
   object is invalid or could not be stored, 3 for an executable that
   lacks the operation, has no open connection or cannot build its
   statement. */
#define LOSTRAVE_EXECUTION_ERROR (lostrave_execution_error_quark ())
GQuark lostrave_execution_error_quark (void);

/* Work that can be run: execute runs it in the calling thread between
   "execution-start" and "execution-end"; execute_async is the form a pool
   runs on its worker thread, without the signals (the pool emits
   "execution-end" itself in its main context).  Both block until the
   work is done. */
#define LOSTRAVE_TYPE_EXECUTABLE (lostrave_executable_get_type ())
G_DECLARE_INTERFACE (LostraveExecutable, lostrave_executable, LOSTRAVE, EXECUTABLE, GObject)

struct _LostraveExecutableInterface {
  GTypeInterface parent;
  gboolean (*execute) (LostraveExecutable *self, GError **error);
  gboolean (*execute_async) (LostraveExecutable *self, GError **error);
  void (*execution_start) (LostraveExecutable *self);
  void (*execution_end) (LostraveExecutable *self);
};

/**
 * lostrave_executable_execute:
 * @self: a #LostraveExecutable
 * @error: return location for a #GError, or NULL
 *
 * Run the work; FALSE with @error set (LOSTRAVE_EXECUTION_ERROR code 3 when
 * the implementation lacks the operation).
 */
gboolean lostrave_executable_execute (LostraveExecutable *self, GError **error);
/**
 * lostrave_executable_execute_async:
 * @self: a #LostraveExecutable
 * @error: return location for a #GError, or NULL
 *
 * Runs the work as a pool's worker thread does, without the signals; FALSE with @error set as for
 * lostrave_executable_execute().
 */
gboolean lostrave_executable_execute_async (LostraveExecutable *self, GError **error);
/**
 * lostrave_executable_execution_start:
 * @self: a #LostraveExecutable
 *
 * Emits "execution-start".
 */
void lostrave_executable_execution_start (LostraveExecutable *self);
/**
 * lostrave_executable_execution_end:
 * @self: a #LostraveExecutable
 *
 * Emits "execution-end".
 */
void lostrave_executable_execution_end (LostraveExecutable *self);

/* The abstract base of queries built from query elements; the calls below
   dispatch to the class slots.  Use it from the thread that uses its
   connection. */
#define LOSTRAVE_TYPE_QUERY_EXECUTOR (lostrave_query_executor_get_type ())
G_DECLARE_DERIVABLE_TYPE (LostraveQueryExecutor, lostrave_query_executor, LOSTRAVE, QUERY_EXECUTOR, GObject)

struct _LostraveQueryExecutorClass {
  GObjectClass parent;
  gboolean (*set_constraint) (LostraveQueryExecutor *self, LostraveQueryConstraintSimple *constraint);
  gboolean (*set_limit) (LostraveQueryExecutor *self, gint limit);
  gboolean (*set_offset) (LostraveQueryExecutor *self, gint offset);
  gboolean (*add_order) (LostraveQueryExecutor *self, LostraveQueryHolder *holder, const gchar *type);
  gboolean (*add_join) (LostraveQueryExecutor *self, const gchar *join_type, LostraveQueryHolder *left_holder,
      LostraveQueryHolder *right_holder);
  guint (*get_results_count) (LostraveQueryExecutor *self);
};

/**
 * lostrave_query_executor_new:
 *
 * The executor is abstract: this returns NULL.
 *
 * Returns: (transfer full) (nullable): NULL
 */
LostraveQueryExecutor *lostrave_query_executor_new (void);
/**
 * lostrave_query_executor_set_constraint:
 * @self: a #LostraveQueryExecutor
 * @constraint: the constraint of the query, a simple constraint or a group
 *
 * Setters take a reference to what they store; TRUE when stored.
 */
gboolean lostrave_query_executor_set_constraint (
    LostraveQueryExecutor *self, LostraveQueryConstraintSimple *constraint);
/**
 * lostrave_query_executor_set_limit:
 * @self: a #LostraveQueryExecutor
 * @limit: the largest number of rows; 0 or less for no limit (0 fails the validation)
 *
 * Returns: TRUE when stored
 */
gboolean lostrave_query_executor_set_limit (LostraveQueryExecutor *self, gint limit);
/**
 * lostrave_query_executor_set_offset:
 * @self: a #LostraveQueryExecutor
 * @offset: the number of rows skipped; negative for none
 *
 * Returns: TRUE when stored
 */
gboolean lostrave_query_executor_set_offset (LostraveQueryExecutor *self, gint offset);
/**
 * lostrave_query_executor_add_order:
 * @self: a #LostraveQueryExecutor
 * @holder: the query property to order by
 * @type: the direction
 *
 * @type is "ASC" or "DESC" in any case; checked when the query is validated.
 */
gboolean lostrave_query_executor_add_order (
    LostraveQueryExecutor *self, LostraveQueryHolder *holder, const gchar *type);
/**
 * lostrave_query_executor_add_join:
 * @self: a #LostraveQueryExecutor
 * @join_type: "cross", "natural", "inner", "left", "right" or "full" (any
 *   case); both holders are query properties, the right one with a storage.
 * @left_holder: the query property of the left side
 * @right_holder: the query property of the right side, with a storage
 */
gboolean lostrave_query_executor_add_join (LostraveQueryExecutor *self, const gchar *join_type,
    LostraveQueryHolder *left_holder, LostraveQueryHolder *right_holder);
/**
 * lostrave_query_executor_get_results_count:
 * @self: a #LostraveQueryExecutor
 *
 * Returns: the number of rows of the last result, 0 without one
 */
guint lostrave_query_executor_get_results_count (LostraveQueryExecutor *self);

/* A select of whole objects of one storage's class; the three calls
   below dispatch to its class slots. */
#define LOSTRAVE_TYPE_QUERY_SELECT (lostrave_query_select_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    LostraveQuerySelect, lostrave_query_select, LOSTRAVE, QUERY_SELECT, LostraveQueryExecutor)

struct _LostraveQuerySelectClass {
  LostraveQueryExecutorClass parent;
  LostraveDBObject **(*list_objects) (LostraveQuerySelect *self, guint *n_objects);
  void (*toggle_read_only) (LostraveQuerySelect *self, gboolean toggle);
  void (*include_deleted) (LostraveQuerySelect *self, gboolean include);
};

/**
 * lostrave_query_select_new:
 * @lorq: the connection the select runs on
 * @storage: the storage whose class's objects are selected
 *
 * Returns a new select (unref it) of the objects of @storage's class.
 *
 * Returns: (transfer full): the new query select
 */
LostraveQuerySelect *lostrave_query_select_new (LostraveConnection *lorq, LostraveQueryStorage *storage);
/**
 * lostrave_query_select_list_objects:
 * @self: a #LostraveQuerySelect
 * @n_objects: (out) (optional): where the count is put, or NULL
 *
 * The objects of the last result in a new NULL-terminated array (free each
 * with g_object_unref() and the array with g_free()); NULL and a count of 0
 * when there is no result or it has no rows.
 *
 * Returns: (transfer full) (nullable) (array zero-terminated=1): the objects
 */
LostraveDBObject **lostrave_query_select_list_objects (LostraveQuerySelect *self, guint *n_objects);
/**
 * lostrave_query_select_toggle_read_only:
 * @self: a #LostraveQuerySelect
 * @toggle: TRUE (the default) to give objects that read their properties from their row when asked;
 *   FALSE to fill each object from its row at once
 *
 * Sets how lostrave_query_select_list_objects() fills the objects it lists.
 */
void lostrave_query_select_toggle_read_only (LostraveQuerySelect *self, gboolean toggle);
/**
 * lostrave_query_select_include_deleted:
 * @self: a #LostraveQuerySelect
 * @include: whether deleted objects are selected too
 *
 * Sets whether the select includes deleted objects.
 */
void lostrave_query_select_include_deleted (LostraveQuerySelect *self, gboolean include);

G_END_DECLS

#endif
