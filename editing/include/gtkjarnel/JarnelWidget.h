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

/* The widget instance and its class; JarnelObjectClass is another name for the class. */
typedef struct _JarnelObject JarnelObject;
typedef struct _JarnelClass JarnelClass;
typedef JarnelClass JarnelObjectClass;

/* The widget owns its editor and frees it when it is finalized. */
struct _JarnelObject {
  GtkContainer cont;
  void *editor; /* the hosted editor; NULL when it could not be made */
};

/* Class handlers of the two signals, both NULL by default. "command" (command, then the widget
 * itself) passes a command code to the parent window; "javek-notify" (control identifier, then the
 * ZoqNotification, valid only during the emission) reports every editor notification. */
struct _JarnelClass {
  GtkContainerClass parent_class;
  void (*command)(JarnelObject *sci, int cmd, GtkWidget *window);
  void (*notify)(JarnelObject *sci, int id, ZoqNotification *scn);
};

/* The type is registered under the name "Jarnel" on the first call, or taken over when a type of
 * that name exists already; the cache is not guarded, so call it from the GTK main thread (as every
 * function here). It answers 0 when registration failed. The class initialiser also links the
 * built-in lexers. */
GType jarnel_get_type(void);
/**
 * jarnel_new:
 *
 * Makes a new widget with a floating reference, as for any GtkWidget; it is destroyed with its
 * container or with gtk_widget_destroy.
 *
 * Returns: (transfer floating): the new widget
 */
GtkWidget *jarnel_new(void);
/**
 * jarnel_send_message:
 * @sci: the widget
 * @iMessage: the message's number, a GtkJarnelMessages value
 * @wParam: the message's first argument, a machine word whose meaning is the message's
 * @lParam: the message's second argument, a machine word (often a pointer, which the caller keeps)
 *   whose meaning is the message's
 *
 * Sends one message to the widget's editor and answers its result.
 */
glong jarnel_send_message(JarnelObject *sci, guint iMessage, gulong wParam, glong lParam);
/**
 * jarnel_set_id:
 * @sci: the widget
 * @id: the control identifier, passed to "javek-notify" handlers and put in each notification
 *
 * Sets the control identifier that notifications report.
 */
void jarnel_set_id(JarnelObject *sci, guintptr id);
/* Drops the font factory, surface allocator and window operations the platform layer installed;
 * call it once after the last widget is gone, as no editor can draw afterwards. */
void jarnel_release_resources(void);

/**
 * jarnel_marshal_VOID__INT_POINTER:
 * @closure: the closure to invoke, a #GCClosure
 * @return_value: (nullable): where the return value goes, or NULL
 * @n_param_values: the number of values in @param_values, always 3
 * @param_values: the three values: the instance, then the int and the pointer
 *   arguments
 * @invocation_hint: the emission's hint, unused
 * @marshal_data: the callback to call instead of the closure's own, or NULL
 *
 * Closure marshaller of handlers taking (instance, int, pointer, data).
 */
void jarnel_marshal_VOID__INT_POINTER(GClosure *closure, GValue *return_value, guint n_param_values,
                                      const GValue *param_values, gpointer invocation_hint, gpointer marshal_data);

G_END_DECLS

#endif
