/* GtkJarnelLexer: an object type the library registers beside its
 * enumeration types; it carries no data.
 * The header compiles as C and as C++. */
#ifndef GTK_JARNEL_LEXER_H
#define GTK_JARNEL_LEXER_H

#include <glib-object.h>

G_BEGIN_DECLS

#define GTK_TYPE_JARNEL_LEXER (gtk_jarnel_lexer_get_type())
#define GTK_JARNEL_LEXER(obj) (G_TYPE_CHECK_INSTANCE_CAST((obj), GTK_TYPE_JARNEL_LEXER, GtkJarnelLexer))
#define GTK_IS_JARNEL_LEXER(obj) (G_TYPE_CHECK_INSTANCE_TYPE((obj), GTK_TYPE_JARNEL_LEXER))

/* The instance, its class and its private part. The private part is never allocated: priv is
 * always NULL. */
typedef struct _GtkJarnelLexer GtkJarnelLexer;
typedef struct _GtkJarnelLexerClass GtkJarnelLexerClass;
typedef struct _GtkJarnelLexerPrivate GtkJarnelLexerPrivate;

/* A plain GObject; add nothing to it, priv stays NULL. */
struct _GtkJarnelLexer {
  GObject parent_instance;
  GtkJarnelLexerPrivate *priv;
};

/* The class adds no virtual functions or signals to GObjectClass. */
struct _GtkJarnelLexerClass {
  GObjectClass parent_class;
};

/* The type is registered once under g_once_init_enter, so the getter may be called from any thread.
 * gtk_jarnel_lexer_new answers a new object with one reference, which the caller owns and drops
 * with g_object_unref. */
GType gtk_jarnel_lexer_get_type(void);
/**
 * gtk_jarnel_lexer_new:
 *
 * Returns: (transfer full): the new jarnel lexer
 */
GtkJarnelLexer *gtk_jarnel_lexer_new(void);

G_END_DECLS

#endif
