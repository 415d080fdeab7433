/* Savepoint transactions. */
#ifndef JASKEL_TRANSACTION_H
#define JASKEL_TRANSACTION_H

#include <gio/gio.h>
#include <jaskel/jaskel-types.h>
#include <jaskel/jaskel-error.h>

G_BEGIN_DECLS

#define JASKEL_TYPE_TRANSACTION (jaskel_transaction_get_type ())
G_DECLARE_FINAL_TYPE (JaskelTransaction, jaskel_transaction, JASKEL, TRANSACTION, GObject)

/**
 * jaskel_transaction_new:
 * @parent: a database or another transaction
 * @error: where the error is put, or NULL
 *
 * Opens a savepoint on @parent (a database or another transaction).
 * Returns a new reference, or NULL with @error set.  Dropping the last
 * reference of an unresolved transaction rolls it back.
 *
 * Returns: (transfer full) (nullable): the transaction, or NULL with @error set
 */
JaskelTransaction *jaskel_transaction_new (JaskelQueryable *parent, GError **error);
/* Releases (commit) or rolls back the savepoint; errors through @error. */
/**
 * jaskel_transaction_commit:
 * @self: a #JaskelTransaction
 * @error: where the error is put, or NULL
 *
 * Releases the savepoint, keeping its changes; errors through @error.
 */
void jaskel_transaction_commit (JaskelTransaction *self, GError **error);
/**
 * jaskel_transaction_rollback:
 * @self: a #JaskelTransaction
 * @error: where the error is put, or NULL
 *
 * Rolls back the savepoint, dropping its changes; errors through @error.
 */
void jaskel_transaction_rollback (JaskelTransaction *self, GError **error);
/* Asynchronous forms; errors come back through the _finish @error. */
/**
 * jaskel_transaction_commit_async:
 * @self: a #JaskelTransaction
 * @callback: (scope async) (closure user_data) (nullable): the callback
 * @user_data: (nullable): data for the callback
 */
void jaskel_transaction_commit_async (
    JaskelTransaction *self, GAsyncReadyCallback callback, gpointer user_data);
/**
 * jaskel_transaction_commit_finish:
 * @self: a #JaskelTransaction
 * @result: the #GAsyncResult given to the callback of jaskel_transaction_commit_async()
 * @error: where the error is put, or NULL
 *
 * Completes the call begun with jaskel_transaction_commit_async().
 */
void jaskel_transaction_commit_finish (JaskelTransaction *self, GAsyncResult *result, GError **error);
/**
 * jaskel_transaction_rollback_async:
 * @self: a #JaskelTransaction
 * @callback: (scope async) (closure user_data) (nullable): the callback
 * @user_data: (nullable): data for the callback
 */
void jaskel_transaction_rollback_async (
    JaskelTransaction *self, GAsyncReadyCallback callback, gpointer user_data);
/**
 * jaskel_transaction_rollback_finish:
 * @self: a #JaskelTransaction
 * @result: the #GAsyncResult given to the callback of jaskel_transaction_rollback_async()
 * @error: where the error is put, or NULL
 *
 * Completes the call begun with jaskel_transaction_rollback_async().
 */
void jaskel_transaction_rollback_finish (JaskelTransaction *self, GAsyncResult *result, GError **error);
/* Accessors; the parent is owned by the transaction. */
/**
 * jaskel_transaction_get_status:
 * @self: a #JaskelTransaction
 *
 * Whether the transaction is unresolved, committed or rolled back.
 */
JaskelTransactionStatus jaskel_transaction_get_status (JaskelTransaction *self);
/**
 * jaskel_transaction_get_parent:
 * @self: a #JaskelTransaction
 *
 * The transaction's parent.
 *
 * Returns: (transfer none): the parent
 */
JaskelQueryable *jaskel_transaction_get_parent (JaskelTransaction *self);

G_END_DECLS

#endif
