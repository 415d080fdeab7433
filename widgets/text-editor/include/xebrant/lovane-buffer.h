/* A source buffer that owns its file and reports cursor movement.  */
#ifndef XEBRANT_LOVANE_BUFFER_H
#define XEBRANT_LOVANE_BUFFER_H

#include <gtksourceview/gtksource.h>
#include <xebrant/lovane-file.h>
#include <xebrant/lovane-types.h>

G_BEGIN_DECLS

#define LOVANE_TYPE_BUFFER (lovane_buffer_get_type ())
#define LOVANE_BUFFER(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOVANE_TYPE_BUFFER, LovaneBuffer))
#define LOVANE_IS_BUFFER(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOVANE_TYPE_BUFFER))

typedef struct _LovaneBufferClass LovaneBufferClass;
typedef struct _LovaneBufferPrivate LovaneBufferPrivate;

struct _LovaneBuffer {
  GtkSourceBuffer parent;
  LovaneBufferPrivate *priv;
};

struct _LovaneBufferClass {
  GtkSourceBufferClass parent_class;
  void (*cursor_moved) (LovaneBuffer *buffer);
  gpointer padding[12];
};

GType lovane_buffer_get_type (void);
LovaneBuffer *lovane_buffer_new (void);
LovaneFile *lovane_buffer_get_file (LovaneBuffer *buffer);
gboolean lovane_buffer_is_untouched (LovaneBuffer *buffer);
gchar *lovane_buffer_get_title (LovaneBuffer *buffer);
LovaneSelectionType lovane_buffer_get_selection_type (LovaneBuffer *buffer);

G_END_DECLS

#endif
