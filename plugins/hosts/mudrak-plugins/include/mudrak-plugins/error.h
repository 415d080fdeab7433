/* Translation of the XMPP library's and GIO's errors into telepathy errors
 * and connection-status reasons.  */
#ifndef MUDRAK_PLUGINS_ERROR_H
#define MUDRAK_PLUGINS_ERROR_H

#include <glib.h>
#include <telepathy-glib/telepathy-glib.h>

G_BEGIN_DECLS
/**
 * mudrak_set_tp_conn_error_from_muvex:
 * @source: the error of the XMPP library to translate
 * @connecting: whether the connection is still being set up
 * @reason: (out) (optional): where the reason is put
 * @error: where the error is put, or NULL
 *
 * Sets *@error to a TP_ERROR for @source; @reason (may be NULL) receives the
 * connection-status reason.  @connecting tells whether the connection is
 * still being set up (it decides how a stream conflict reads).
 */

void mudrak_set_tp_conn_error_from_muvex (
    const GError *source, gboolean connecting, TpConnectionStatusReason *reason, GError **error);
/**
 * mudrak_set_tp_error_from_muvex:
 * @source: the error of the XMPP library to translate, as for a connection already set up
 * @error: where the error is put, or NULL
 */
void mudrak_set_tp_error_from_muvex (const GError *source, GError **error);

G_END_DECLS

#endif
