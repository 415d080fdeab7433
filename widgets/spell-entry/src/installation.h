// Where the library is installed: found from the loaded library's own file.
#ifndef XEGONTAL_INSTALLATION_H
#define XEGONTAL_INSTALLATION_H

#include <glib.h>

// The installation directory (newly allocated), or NULL when the library's
// file cannot be found.
gchar *lojiva_installation_directory (void);

#endif
