// A source view with a LovaneBuffer by default and clipboard helpers.
#include "lovane-private.h"

// Provides a source view that makes its own LovaneBuffer when none has been set, plus editing
// commands for menus or shortcuts to call. The commands fetch the view's current buffer at each
// call, so they keep working after the buffer is replaced. Those that may change the text pass on
// the view's editable state and then scroll the cursor into sight.
G_DEFINE_TYPE (LovaneView, lovane_view, GTK_SOURCE_TYPE_VIEW)

static GtkTextBuffer *
lovane_view_create_buffer (GtkTextView *view)
{
  (void) view;
  // GtkTextView calls this when it first needs a buffer, and takes over the returned reference.
  return GTK_TEXT_BUFFER (lovane_buffer_new ());
}

static void
lovane_view_class_init (LovaneViewClass *klass)
{
  GTK_TEXT_VIEW_CLASS (klass)->create_buffer = lovane_view_create_buffer;
}

static void
lovane_view_init (LovaneView *view)
{
  (void) view;
}

namespace {

// Scrolls as little as possible to bring the cursor inside the margin, a fraction of the visible
// area on each side. With alignment off, the two trailing 0.0 values have no effect.
void
scroll_insert_on_screen (LovaneView *view, gdouble within_margin)
{
  GtkTextView *text_view = GTK_TEXT_VIEW (view);
  GtkTextBuffer *buffer = gtk_text_view_get_buffer (text_view);
  gtk_text_view_scroll_to_mark (
      text_view, gtk_text_buffer_get_insert (buffer), within_margin, FALSE, 0.0, 0.0);
}

GtkClipboard *
clipboard_of (LovaneView *view)
{
  return gtk_widget_get_clipboard (GTK_WIDGET (view), GDK_SELECTION_CLIPBOARD);
}

} // namespace

GtkWidget *
lovane_view_new (void)
{
  return GTK_WIDGET (g_object_new (LOVANE_TYPE_VIEW, NULL));
}

void
lovane_view_cut_clipboard (LovaneView *view)
{
  g_return_if_fail (LOVANE_IS_VIEW (view));
  GtkTextView *text_view = GTK_TEXT_VIEW (view);
  // The editable flag decides whether the selection is removed; in a read-only view the text
  // stays.
  gtk_text_buffer_cut_clipboard (
      gtk_text_view_get_buffer (text_view), clipboard_of (view), gtk_text_view_get_editable (text_view));
  scroll_insert_on_screen (view, 0.02);
}

// Neither text nor cursor changes, so no scrolling follows.
void
lovane_view_copy_clipboard (LovaneView *view)
{
  g_return_if_fail (LOVANE_IS_VIEW (view));
  gtk_text_buffer_copy_clipboard (gtk_text_view_get_buffer (GTK_TEXT_VIEW (view)), clipboard_of (view));
}

void
lovane_view_paste_clipboard (LovaneView *view)
{
  g_return_if_fail (LOVANE_IS_VIEW (view));
  GtkTextView *text_view = GTK_TEXT_VIEW (view);
  // NULL pastes at the cursor. The clipboard delivers its contents through the main loop, so the
  // text may arrive after this method returns.
  gtk_text_buffer_paste_clipboard (gtk_text_view_get_buffer (text_view), clipboard_of (view), NULL,
      gtk_text_view_get_editable (text_view));
  scroll_insert_on_screen (view, 0.02);
}

void
lovane_view_delete_selection (LovaneView *view)
{
  g_return_if_fail (LOVANE_IS_VIEW (view));
  GtkTextView *text_view = GTK_TEXT_VIEW (view);
  // TRUE marks this as a user's deletion, which makes GTK respect the editable state.
  gtk_text_buffer_delete_selection (
      gtk_text_view_get_buffer (text_view), TRUE, gtk_text_view_get_editable (text_view));
  scroll_insert_on_screen (view, 0.02);
}

void
lovane_view_select_all (LovaneView *view)
{
  g_return_if_fail (LOVANE_IS_VIEW (view));
  GtkTextBuffer *buffer = gtk_text_view_get_buffer (GTK_TEXT_VIEW (view));
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds (buffer, &start, &end);
  // The first iterator places the cursor, so it ends up at the start of the text, with the
  // selection bound at the end.
  gtk_text_buffer_select_range (buffer, &start, &end);
}

void
lovane_view_scroll_to_cursor (LovaneView *view)
{
  g_return_if_fail (LOVANE_IS_VIEW (view));
  // A quarter on each side keeps the cursor within the middle half of the view, giving more
  // context than the 0.02 used after edits.
  scroll_insert_on_screen (view, 0.25);
}
