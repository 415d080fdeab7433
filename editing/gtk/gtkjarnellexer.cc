// GtkJarnelLexer: registered and finalized, nothing more.
#include "gtkjarnellexer.h"

namespace {

GObjectClass *lexerParentClass = nullptr;

void gtk_jarnel_lexer_finalize(GObject *object) {
  g_return_if_fail(object != NULL);
  g_return_if_fail(GTK_IS_JARNEL_LEXER(object));
  lexerParentClass->finalize(object);
}

void gtk_jarnel_lexer_class_init(gpointer klass, gpointer) {
  lexerParentClass = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
  // The private part holds no data, and GLib registers no empty part, so
  // none is added.
  G_OBJECT_CLASS(klass)->finalize = gtk_jarnel_lexer_finalize;
}

void gtk_jarnel_lexer_init(GTypeInstance *instance, gpointer) {
  reinterpret_cast<GtkJarnelLexer *>(instance)->priv = nullptr;
}

} // namespace

extern "C" {

GType gtk_jarnel_lexer_get_type(void) {
  static gsize type = 0;
  if (g_once_init_enter(&type)) {
    const GType registered = g_type_register_static_simple(
        G_TYPE_OBJECT, g_intern_static_string("GtkJarnelLexer"), sizeof(GtkJarnelLexerClass),
        gtk_jarnel_lexer_class_init, sizeof(GtkJarnelLexer), gtk_jarnel_lexer_init, static_cast<GTypeFlags>(0));
    g_once_init_leave(&type, registered);
  }
  return static_cast<GType>(type);
}

GtkJarnelLexer *gtk_jarnel_lexer_new(void) {
  return GTK_JARNEL_LEXER(g_object_new(GTK_TYPE_JARNEL_LEXER, nullptr));
}

} // extern "C"
