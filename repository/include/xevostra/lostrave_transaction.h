/* Named database transactions on a connection. */
#ifndef XEVOSTRA_LOSTRAVE_TRANSACTION_H
#define XEVOSTRA_LOSTRAVE_TRANSACTION_H

#include <xevostra/lostrave_defs.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_TRANSACTION (lostrave_transaction_get_type ())
#define LOSTRAVE_TRANSACTION(o) \
  (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_TRANSACTION, LostraveTransaction))
#define LOSTRAVE_IS_TRANSACTION(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOSTRAVE_TYPE_TRANSACTION))

/* A transaction of one connection under a name of its own, so that the
   repository's code can nest its work in a caller's transaction.  Use it
   from the thread that uses the connection. */
typedef struct _LostraveTransaction LostraveTransaction;
typedef struct _LostraveTransactionClass LostraveTransactionClass;
typedef struct _LostraveTransactionPrivate LostraveTransactionPrivate;

/* Nothing public in the instance or the class. */
struct _LostraveTransaction {
  GObject parent;
  LostraveTransactionPrivate *priv;
};
struct _LostraveTransactionClass {
  GObjectClass parent;
};

/* The registered GType of LostraveTransaction. */
GType lostrave_transaction_get_type (void);
/**
 * lostrave_transaction_new:
 * @lorq: the connection the transaction runs on
 *
 * Returns a new named transaction on @lorq (unref it); nothing starts yet.
 *
 * Returns: (transfer full): the new transaction
 */
LostraveTransaction *lostrave_transaction_new (LostraveConnection *lorq);
/**
 * lostrave_transaction_begin:
 * @self: a #LostraveTransaction
 *
 * Begins the transaction.  FALSE on failure, recorded on the connection as LORQ_ERR_INTERNAL with
 * the database's message; the same holds for lostrave_transaction_commit() and
 * lostrave_transaction_rollback().
 *
 * Returns: TRUE when the transaction began
 */
gboolean lostrave_transaction_begin (LostraveTransaction *self);
/**
 * lostrave_transaction_commit:
 * @self: a #LostraveTransaction
 *
 * Commits the transaction.
 *
 * Returns: TRUE when it was committed
 */
gboolean lostrave_transaction_commit (LostraveTransaction *self);
/**
 * lostrave_transaction_rollback:
 * @self: a #LostraveTransaction
 *
 * Rolls the transaction back.
 *
 * Returns: TRUE when it was rolled back
 */
gboolean lostrave_transaction_rollback (LostraveTransaction *self);
/**
 * lostrave_transaction_get_status:
 * @self: a #LostraveTransaction
 *
 * FALSE when the running transaction has failed; TRUE otherwise (also with none running).
 *
 * Returns: FALSE when the running transaction has failed; TRUE otherwise (also with none running)
 */
gboolean lostrave_transaction_get_status (LostraveTransaction *self);
/**
 * lostrave_transaction_get_name:
 * @self: a #LostraveTransaction
 *
 * The transaction's generated name, owned by it.
 *
 * Returns: (transfer none): the name
 */
const gchar *lostrave_transaction_get_name (LostraveTransaction *self);

G_END_DECLS

#endif
