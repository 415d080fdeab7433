/* What the back-ends of the single-instance application share, inside the
 * library only. */
#ifndef XEFERRIN_BACKEND_PRIVATE_H
#define XEFERRIN_BACKEND_PRIVATE_H

#include <xeferrin/lorvel.h>

G_BEGIN_DECLS

/**
 * lorvel_backend_texts_are_utf8:
 * @log_domain: the log domain of the warning
 * @command: (nullable): the command's name, or NULL
 * @data: (nullable): the message data as text, or NULL
 * @startup_id: (nullable): the startup notification id, or NULL
 *
 * Whether the command, the message data and the startup id (each may be
 * NULL) are UTF-8, as the D-Bus strings that carry them must be; if not,
 * warns in @log_domain that the message is not sent.
 *
 * Returns: TRUE when all the given texts are UTF-8
 */
G_GNUC_INTERNAL gboolean lorvel_backend_texts_are_utf8 (
    const char *log_domain, const char *command, const char *data, const char *startup_id);

G_END_DECLS

#endif
