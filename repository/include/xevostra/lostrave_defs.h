/* Forward declarations shared by the public headers. */
#ifndef XEVOSTRA_LOSTRAVE_DEFS_H
#define XEVOSTRA_LOSTRAVE_DEFS_H

#include <glib-object.h>

G_BEGIN_DECLS

#define LOSTRAVE_LOG_DOMAIN "lostrave-core"

/* The connection to a repository (lostrave_connection.h) and its
   configuration (lostrave_config.h), declared here so that every header
   can name them. */
typedef struct _LostraveConnection LostraveConnection;
typedef struct _LostraveConnectionClass LostraveConnectionClass;
typedef struct _LostraveConnectionPrivate LostraveConnectionPrivate;
typedef struct _LostraveConfig LostraveConfig;
typedef struct _LostraveConfigClass LostraveConfigClass;
typedef struct _LostraveConfigPrivate LostraveConfigPrivate;

G_END_DECLS

#endif
