/* The editing widget: a GTK container that hosts one editor, driven by
 * numbered messages and reporting through the signals "command" and
 * "javek-notify".
 * The header compiles as C and as C++. */
#ifndef JARNEL_WIDGET_H
#define JARNEL_WIDGET_H

#include <gtk/gtk.h>

#include "ZoqNotification.h"

G_BEGIN_DECLS

#define JARNEL(obj) G_TYPE_CHECK_INSTANCE_CAST(obj, jarnel_get_type(), JarnelObject)
#define JARNEL_CLASS(klass) G_TYPE_CHECK_CLASS_CAST(klass, jarnel_get_type(), JarnelClass)
#define IS_JARNEL(obj) G_TYPE_CHECK_INSTANCE_TYPE(obj, jarnel_get_type())

typedef struct _JarnelObject JarnelObject;
typedef struct _JarnelClass JarnelClass;
typedef JarnelClass JarnelObjectClass;

struct _JarnelObject {
  GtkContainer cont;
  void *editor; /* the hosted editor; NULL when it could not be made */
};

struct _JarnelClass {
  GtkContainerClass parent_class;
  void (*command)(JarnelObject *sci, int cmd, GtkWidget *window);
  void (*notify)(JarnelObject *sci, int id, ZoqNotification *scn);
};

GType jarnel_get_type(void);
GtkWidget *jarnel_new(void);
/* Sends one message to the widget's editor and answers its result. */
glong jarnel_send_message(JarnelObject *sci, guint iMessage, gulong wParam, glong lParam);
/* Sets the control identifier that notifications report. */
void jarnel_set_id(JarnelObject *sci, guintptr id);
void jarnel_release_resources(void);

/* Closure marshaller of handlers taking (instance, int, pointer, data). */
void jarnel_marshal_VOID__INT_POINTER(GClosure *closure, GValue *return_value, guint n_param_values,
                                      const GValue *param_values, gpointer invocation_hint,
                                      gpointer marshal_data);

G_END_DECLS

#endif
