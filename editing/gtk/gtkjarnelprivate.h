// The private part of the wrapper widget.
#ifndef GTK_JARNEL_PRIVATE_H
#define GTK_JARNEL_PRIVATE_H

#include "gtkjarnel.h"

struct _GtkJarnelPrivate {
  gboolean lineNumbersVisible;
  gboolean foldingEnabled;
  GtkJarnelFoldStyle foldStyle;
  gint foldMargin;
  gint foldMarginWidth;
  gchar *font;
};

#endif
