/* Queryables: databases and transactions that statements run against. */
#ifndef JASKEL_QUERYABLE_H
#define JASKEL_QUERYABLE_H

#include <gio/gio.h>
#include <jaskel/jaskel-types.h>

G_BEGIN_DECLS

/* What statements run on: a database or a transaction.  The calls below
 * dispatch to the interface. */
#define JASKEL_TYPE_QUERYABLE (jaskel_queryable_get_type ())
GType jaskel_queryable_get_type (void);
JASKEL_DECLARE_INTERFACE (JaskelQueryable, jaskel_queryable, JASKEL, QUERYABLE, GObject)

struct _JaskelQueryableInterface {
  GTypeInterface parent_iface;
  void (*lock) (JaskelQueryable *self);
  void (*unlock) (JaskelQueryable *self);
  void (*queue) (JaskelQueryable *self, JaskelQuery *query);
  JaskelTransaction *(*begin_transaction) (JaskelQueryable *self, GError **error);
  JaskelQuery *(*prepare) (JaskelQueryable *self, const gchar *sql, GError **error);
  void (*run_script) (JaskelQueryable *self, const gchar *filename, GError **error);
  void (*print_table) (JaskelQueryable *self, const gchar *sql, GError **error);
  JaskelDatabase *(*get_database) (JaskelQueryable *self);
};

/**
 * jaskel_queryable_lock: (skip)
 * @self: the queryable
 *
 * Takes the queryable's recursive lock; unlocking runs the queries queued
 * meanwhile.  (C only: a queryable released while its lock is held ends
 * the process.)
 */
void jaskel_queryable_lock (JaskelQueryable *self);
/**
 * jaskel_queryable_unlock: (skip)
 * @self: the queryable
 *
 * See jaskel_queryable_lock().
 */
void jaskel_queryable_unlock (JaskelQueryable *self);
/**
 * jaskel_queryable_queue:
 * @self: a #JaskelQueryable
 * @query: (transfer none): the query, referenced
 *
 * Queues @query (a reference is taken) to run when the lock is next released.
 */
void jaskel_queryable_queue (JaskelQueryable *self, JaskelQuery *query);
/**
 * jaskel_queryable_begin_transaction:
 * @self: a #JaskelQueryable, a database or a transaction
 * @error: where the error is put, or NULL
 *
 * Opens a savepoint on @self.  Returns a new reference, or NULL with @error set.
 *
 * Returns: (transfer full) (nullable): the transaction, or NULL with @error set
 */
JaskelTransaction *jaskel_queryable_begin_transaction (JaskelQueryable *self, GError **error);
/**
 * jaskel_queryable_prepare:
 * @self: a #JaskelQueryable
 * @sql: the SQL text; only its first statement is prepared
 * @error: where the error is put, or NULL
 *
 * Prepares @sql on @self.  Returns a new reference, or NULL with @error set.
 *
 * Returns: (transfer full) (nullable): the query, or NULL with @error set
 */
JaskelQuery *jaskel_queryable_prepare (JaskelQueryable *self, const gchar *sql, GError **error);
/**
 * jaskel_queryable_run_script:
 * @self: a #JaskelQueryable
 * @filename: the path of the SQL script
 * @error: where the error is put, or NULL
 *
 * Runs every statement in the file @filename inside one transaction; the
 * first failure rolls it back and comes back through @error.
 */
void jaskel_queryable_run_script (JaskelQueryable *self, const gchar *filename, GError **error);
/**
 * jaskel_queryable_print_table:
 * @self: a #JaskelQueryable
 * @sql: the SQL statement to run
 * @error: where the error is put, or NULL
 *
 * Runs @sql and prints its rows to stderr; errors through @error.
 */
void jaskel_queryable_print_table (JaskelQueryable *self, const gchar *sql, GError **error);
/**
 * jaskel_queryable_get_database:
 * @self: a #JaskelQueryable
 *
 * Returns a new reference to the database under @self (unref it).
 *
 * Returns: (transfer full): the database
 */
JaskelDatabase *jaskel_queryable_get_database (JaskelQueryable *self);

/**
 * jaskel_queryable_execute: (skip)
 * @self: a #JaskelQueryable
 * @sql: the SQL text, one or more statements
 * @error: where the error is put, or NULL
 * @...: the type and value of the first parameter named in the list, then further name, type, value
 *   triples, ending with NULL
 *
 * Runs each statement of @sql, binding named parameters from the
 * NULL-terminated list of name, GType, value triples that follows @error
 * (G_TYPE_POINTER takes no value and binds NULL).  Returns a new reference
 * to the last statement's result, NULL when none, or NULL with @error set.
 *
 * Returns: (transfer full) (nullable): the last result, or NULL
 */
JaskelQueryResult *jaskel_queryable_execute (JaskelQueryable *self, const gchar *sql, GError **error, ...);
/**
 * jaskel_queryable_run: (skip)
 * @self: a #JaskelQueryable
 * @sql: the SQL text, one or more statements
 * @error: where the error is put, or NULL
 * @...: the type and value of the first parameter named in the list, then further name, type, value
 *   triples, ending with NULL
 *
 * Like jaskel_queryable_execute(), inside one transaction and dropping every
 * result.  Errors roll back and come back through @error.
 */
void jaskel_queryable_run (JaskelQueryable *self, const gchar *sql, GError **error, ...);
/**
 * jaskel_queryable_execute_insert: (skip)
 * @self: a #JaskelQueryable
 * @sql: the SQL statement
 * @error: where the error is put, or NULL
 * @...: the type and value of the first parameter named in the list, then further name, type, value
 *   triples, ending with NULL
 *
 * Runs the single statement @sql with the NULL-terminated name, GType, value
 * list and returns the last inserted row id; 0 with @error set on failure.
 */
gint64 jaskel_queryable_execute_insert (JaskelQueryable *self, const gchar *sql, GError **error, ...);

G_END_DECLS

#endif
