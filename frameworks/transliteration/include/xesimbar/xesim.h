/* Transliteration framework: transliterators by back-end and name. */
#ifndef XESIM_H
#define XESIM_H

#include <glib-object.h>

G_BEGIN_DECLS

#define XESIM_ERROR (xesim_error_quark ())
GQuark xesim_error_quark (void);

typedef enum {
  XESIM_ERROR_NO_BACKEND = 0,
  XESIM_ERROR_OPEN = 1,
  XESIM_ERROR_INVALID_UTF8 = 2,
  XESIM_ERROR_TRANSLITERATE = 3
} XesimError;

#define XESIM_TYPE_TRANSLITERATOR (xesim_transliterator_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    XesimTransliterator, xesim_transliterator, XESIM, TRANSLITERATOR, GObject)

struct _XesimTransliteratorClass {
  GObjectClass parent_class;
  char *(*transliterate) (XesimTransliterator *self, const char *input,
      guint *end, GError **error);
};

XesimTransliterator *xesim_transliterator_get (
    const char *backend, const char *name, GError **error);
char *xesim_transliterator_transliterate (XesimTransliterator *transliterator,
    const char *input, guint *end, GError **error);
void xesim_implement_transliterator (const char *backend, GType type);

/* Entry points every back-end module exports. */
typedef void (*XesimModuleFunc) (GTypeModule *module);

G_END_DECLS

#endif
