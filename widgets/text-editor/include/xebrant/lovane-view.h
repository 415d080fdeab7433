/* A source view whose default buffer is a LovaneBuffer.  */
#ifndef XEBRANT_LOVANE_VIEW_H
#define XEBRANT_LOVANE_VIEW_H

#include <gtksourceview/gtksource.h>

G_BEGIN_DECLS

#define LOVANE_TYPE_VIEW (lovane_view_get_type ())
#define LOVANE_VIEW(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOVANE_TYPE_VIEW, LovaneView))
#define LOVANE_IS_VIEW(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOVANE_TYPE_VIEW))

/* The view adds nothing public to its instance or class; the class keeps room for later methods. */
typedef struct _LovaneView LovaneView;
typedef struct _LovaneViewClass LovaneViewClass;
struct _LovaneView {
  GtkSourceView parent;
};
struct _LovaneViewClass {
  GtkSourceViewClass parent_class;
  gpointer padding[10];
};
GType lovane_view_get_type (void);
/**
 * lovane_view_new:
 *
 * A new view (floating, like any widget) whose buffer is a new
 * LovaneBuffer.  Use from the GTK main thread.
 *
 * Returns: (transfer floating): the new view
 */
GtkWidget *lovane_view_new (void);
/* Clipboard commands on the view's buffer and the CLIPBOARD selection,
 * honouring the view's "editable"; cut, paste and delete then scroll the
 * cursor on screen. */
/**
 * lovane_view_cut_clipboard:
 * @view: a #LovaneView
 *
 * Cuts the selection to the CLIPBOARD selection, honouring the view's
 * "editable", and scrolls the cursor on screen.
 */
void lovane_view_cut_clipboard (LovaneView *view);
/**
 * lovane_view_copy_clipboard:
 * @view: a #LovaneView
 *
 * Copies the selection to the CLIPBOARD selection.
 */
void lovane_view_copy_clipboard (LovaneView *view);
/**
 * lovane_view_paste_clipboard:
 * @view: a #LovaneView
 *
 * Pastes the CLIPBOARD selection at the cursor, honouring the view's
 * "editable", and scrolls the cursor on screen.
 */
void lovane_view_paste_clipboard (LovaneView *view);
/**
 * lovane_view_delete_selection:
 * @view: a #LovaneView
 *
 * Deletes the selected text, honouring the view's "editable", and scrolls
 * the cursor on screen.
 */
void lovane_view_delete_selection (LovaneView *view);
/**
 * lovane_view_select_all:
 * @view: a #LovaneView
 *
 * Selects the whole buffer.
 */
void lovane_view_select_all (LovaneView *view);
/**
 * lovane_view_scroll_to_cursor:
 * @view: a #LovaneView
 *
 * Scrolls until the cursor is on screen, a quarter of the view away from its
 * edges.
 */
void lovane_view_scroll_to_cursor (LovaneView *view);

G_END_DECLS

#endif
