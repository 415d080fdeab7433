/* The "http" proxy of GIO's socket client: tunnels through an HTTP proxy
 * with the CONNECT method. */
#ifndef MUVEX_HTTP_PROXY_H
#define MUVEX_HTTP_PROXY_H

#include <gio/gio.h>

G_BEGIN_DECLS

/* Registers the proxy type (and GIO's proxy extension point) once. */
GType _muvex_http_proxy_get_type (void);

G_END_DECLS

#endif
