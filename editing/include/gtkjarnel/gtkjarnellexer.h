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

typedef struct _GtkJarnelLexer GtkJarnelLexer;
typedef struct _GtkJarnelLexerClass GtkJarnelLexerClass;
typedef struct _GtkJarnelLexerPrivate GtkJarnelLexerPrivate;

struct _GtkJarnelLexer {
  GObject parent_instance;
  GtkJarnelLexerPrivate *priv;
};

struct _GtkJarnelLexerClass {
  GObjectClass parent_class;
};

GType gtk_jarnel_lexer_get_type(void);
GtkJarnelLexer *gtk_jarnel_lexer_new(void);

G_END_DECLS

#endif
