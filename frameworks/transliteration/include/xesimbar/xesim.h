/* Transliteration framework: transliterators by back-end and name. */
#ifndef XESIM_H
#define XESIM_H

#include <glib-object.h>

G_BEGIN_DECLS

/* The framework's error domain and its codes: no module for the back-end,
 * the module or the transliterator could not be opened, input that is not
 * UTF-8, and a failure of the back-end itself. */
#define XESIM_ERROR (xesim_error_quark ())
GQuark xesim_error_quark (void);
typedef enum {
  XESIM_ERROR_NO_BACKEND = 0,
  XESIM_ERROR_OPEN = 1,
  XESIM_ERROR_INVALID_UTF8 = 2,
  XESIM_ERROR_TRANSLITERATE = 3
} XesimError;

/* A back-end's transliterator class implements transliterate, which the
 * call below dispatches to once the input is checked.  The module and
 * transliterator caches are not locked: use the framework from one
 * thread. */
#define XESIM_TYPE_TRANSLITERATOR (xesim_transliterator_get_type ())
G_DECLARE_DERIVABLE_TYPE (XesimTransliterator, xesim_transliterator, XESIM, TRANSLITERATOR, GObject)

struct _XesimTransliteratorClass {
  GObjectClass parent_class;
  char *(*transliterate) (XesimTransliterator *transliterator, const char *input, guint *end, GError **error);
};

/**
 * xesim_transliterator_get:
 * @backend: the back-end's name, as in its module libxesimBACKEND
 * @name: the name of the transliterator the back-end makes, passed to it as
 *   its "name" property
 * @error: return location for a #GError, or NULL
 *
 * Returns transliterator @name of @backend, loading the back-end module on
 * first use.  The object is cached and owned by the library (do not unref);
 * NULL with @error set (XESIM_ERROR_NO_BACKEND, XESIM_ERROR_OPEN...).
 *
 * Returns: (transfer none) (nullable): the transliterator
 */
XesimTransliterator *xesim_transliterator_get (const char *backend, const char *name, GError **error);
/**
 * xesim_transliterator_transliterate:
 * @transliterator: a #XesimTransliterator
 * @input: (nullable): the UTF-8 text; NULL fails as invalid input
 * @end: (out) (optional): where the offset the transliteration stopped at is put, or NULL
 * @error: return location for a #GError, or NULL
 *
 * Returns the transliteration of UTF-8 @input, newly allocated (g_free()
 * it); the optional *@end receives where in the input it stopped.  NULL with
 * @error set (XESIM_ERROR_INVALID_UTF8, XESIM_ERROR_TRANSLITERATE).
 *
 * Returns: (transfer full) (nullable): the transliteration
 */
char *xesim_transliterator_transliterate (
    XesimTransliterator *transliterator, const char *input, guint *end, GError **error);
/**
 * xesim_implement_transliterator:
 * @backend: the back-end's name, copied; a later call for the same name
 *   replaces the type
 * @type: the transliterator type, derived from #XesimTransliterator
 *
 * Called by back-end modules to register @type as @backend's transliterator.
 */
void xesim_implement_transliterator (const char *backend, GType type);

/* Entry points every back-end module exports. */
typedef void (*XesimModuleFunc) (GTypeModule *module);

G_END_DECLS

#endif
