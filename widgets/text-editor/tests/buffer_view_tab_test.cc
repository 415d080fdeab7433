// The buffer's cursor-moved coalescing, title and selection type, the view's
// helpers, and the tab's stacking of info bars.
#include "test-support.h"
#include "main-loop.h"

namespace {

using namespace xebrant_testing;

// Gives each test a LovaneBuffer and counts its cursor-moved emissions. The buffer emits from an
// idle callback, so a test has to drain the main loop before the count means anything. The view
// and tab tests share this fixture but work mostly on widgets they create themselves.
class BufferTest : public Test {
protected:
  LovaneBuffer *buffer = nullptr;
  int cursor_moved = 0;

  void
  SetUp () override
  {
    Test::SetUp ();
    buffer = lovane_buffer_new ();
    // The swapped connection passes the counter's address as the handler's first argument, so the
    // lambda needs no access to the fixture.
    g_signal_connect_swapped (buffer, "cursor-moved", G_CALLBACK (+[] (int *n) { (*n)++; }), &cursor_moved);
    // Lets any emission queued by the construction happen now, then resets the count, so tests
    // start from a quiet buffer at 0.
    test_support::drain ();
    cursor_moved = 0;
  }
  void
  TearDown () override
  {
    // Also works when a test has already released the buffer, because the pointer is then NULL.
    g_clear_object (&buffer);
    Test::TearDown ();
  }
  GtkTextBuffer *
  text ()
  {
    return GTK_TEXT_BUFFER (buffer);
  }
};

// Being empty is not the same as being untouched: after an insertion and its undo the buffer has 0
// characters again but still counts as touched.
TEST_F (BufferTest, UntouchedUntilSomethingHappened)
{
  EXPECT_TRUE (lovane_buffer_is_untouched (buffer));
  GtkTextIter end;
  gtk_text_buffer_get_end_iter (text (), &end);
  // The user action groups the insertion into one step that a single undo reverts.
  gtk_text_buffer_begin_user_action (text ());
  gtk_text_buffer_insert (text (), &end, "x", 1);
  gtk_text_buffer_end_user_action (text ());
  gtk_source_buffer_undo (GTK_SOURCE_BUFFER (buffer));
  EXPECT_EQ (gtk_text_buffer_get_char_count (text ()), 0);
  EXPECT_FALSE (lovane_buffer_is_untouched (buffer));
}

// Ten insertions in one user action lead to a single signal. Draining inside the action gives
// none, ending the action merely queues the emission, and the next idle pass delivers it.
TEST_F (BufferTest, OneCursorMovedPerUserAction)
{
  gtk_text_buffer_begin_user_action (text ());
  for (int i = 0; i < 10; i++)
    {
      GtkTextIter end;
      gtk_text_buffer_get_end_iter (text (), &end);
      gtk_text_buffer_insert (text (), &end, "ab", 2);
    }
  test_support::drain ();
  EXPECT_EQ (cursor_moved, 0);
  gtk_text_buffer_end_user_action (text ());
  // Checked before draining to show that ending the action does not emit synchronously.
  EXPECT_EQ (cursor_moved, 0);
  test_support::drain ();
  EXPECT_EQ (cursor_moved, 1);
  // Cursor moves outside a user action: one per idle pass.
  GtkTextIter iter;
  gtk_text_buffer_get_iter_at_offset (text (), &iter, 3);
  gtk_text_buffer_place_cursor (text (), &iter);
  gtk_text_buffer_get_iter_at_offset (text (), &iter, 5);
  gtk_text_buffer_place_cursor (text (), &iter);
  test_support::drain ();
  // Two cursor placements without an idle pass between them add one emission, taking the count
  // from 1 to 2.
  EXPECT_EQ (cursor_moved, 2);
  // Another mark does not count.
  gtk_text_buffer_create_mark (text (), "other", &iter, TRUE);
  test_support::drain ();
  EXPECT_EQ (cursor_moved, 2);
}

TEST_F (BufferTest, UnbalancedEndUserActionIsRefused)
{
  // The text buffer refuses an unbalanced call itself; the signal alone
  // reaches the buffer's handler.
  g_signal_emit_by_name (buffer, "end-user-action");
  // The handler's precondition fails before the nesting counter is lowered. A negative counter
  // could disturb the later edits, which the next steps check.
  EXPECT_TRUE (logged ("priv->n_nested_user_actions > 0"));
  // The counter stayed at 0: edits still queue emissions.
  gtk_text_buffer_set_text (text (), "x", -1);
  test_support::drain ();
  EXPECT_EQ (cursor_moved, 1);
}

// The edit queues an idle emission, and the buffer is released before the loop runs. The counter
// belongs to the fixture and outlives the buffer, so a leftover callback that still emitted would
// be noticed.
TEST_F (BufferTest, DisposeRemovesAPendingEmission)
{
  gtk_text_buffer_set_text (text (), "x", -1);
  g_clear_object (&buffer);
  test_support::drain ();
  EXPECT_EQ (cursor_moved, 0);
}

// Follows the title through its forms: the short name of a file without a location, name and
// directory, the same with a modification mark, and a location that has no parent.
TEST_F (BufferTest, Title)
{
  gchar *title = lovane_buffer_get_title (buffer);
  EXPECT_STREQ (title, lovane_file_get_short_name (lovane_buffer_get_file (buffer)));
  g_free (title);

  // The directory lies under the home directory so that the title must show it with a tilde.
  std::string home = g_get_home_dir ();
  std::string docs = home + "/docs";
  g_mkdir_with_parents (docs.c_str (), 0700);
  write_bytes (docs + "/a.txt", "x");
  int notified = 0;
  g_signal_connect_swapped (buffer, "notify::title", G_CALLBACK (+[] (int *n) { (*n)++; }), &notified);
  GFile *location = location_of (docs + "/a.txt");
  LovaneFile *file = lovane_buffer_get_file (buffer);
  lovane_file_set_location (file, location);
  g_object_unref (location);
  // The short name is updated through the main loop after the location is set, so the test waits
  // for it before looking at the title.
  ASSERT_TRUE (test_support::run_until (
      [file] { return std::string ("a.txt") == lovane_file_get_short_name (file); }));
  // At least one notification is required; the exact number is left open.
  EXPECT_GE (notified, 1);
  title = lovane_buffer_get_title (buffer);
  EXPECT_STREQ (title, "a.txt (~/docs)");
  g_free (title);
  // Changing the text marks the buffer as modified, which puts "*" in front. Reading the property
  // this time checks that it agrees with the getter's format.
  gtk_text_buffer_set_text (text (), "changed", -1);
  gchar *property = NULL;
  g_object_get (buffer, "title", &property, NULL);
  EXPECT_STREQ (property, "*a.txt (~/docs)");
  g_free (property);

  // A location without parent gives the short name alone.
  GFile *root = g_file_new_for_path ("/");
  lovane_file_set_location (file, root);
  g_object_unref (root);
  ASSERT_TRUE (
      test_support::run_until ([file] { return std::string ("/") == lovane_file_get_short_name (file); }));
  title = lovane_buffer_get_title (buffer);
  EXPECT_STREQ (title, "*/");
  g_free (title);
}

// Covers the home directory itself, a path inside it, a sibling that merely begins with the same
// characters, and an unrelated path. The sibling case shows that the prefix must end at a slash.
TEST (TildeTest, HomeDirectoryIsReplaced)
{
  std::string home = g_get_home_dir ();
  struct Case {
    std::string in, out;
  } cases[] = {
    { home, "~" },
    { home + "/docs", "~/docs" },
    { home + "x/docs", home + "x/docs" },
    { "/elsewhere", "/elsewhere" },
  };
  for (const Case &c : cases)
    {
      gchar *out = _lovane_utils_replace_home_dir_with_tilde (c.in.c_str ());
      EXPECT_EQ (out, c.out);
      g_free (out);
    }
}

TEST_F (BufferTest, SelectionType)
{
  gtk_text_buffer_set_text (text (), "one\ntwo\nthree line\nfour", -1);
  EXPECT_EQ (lovane_buffer_get_selection_type (buffer), LOVANE_SELECTION_TYPE_NO_SELECTION);
  GtkTextIter a, b;
  gtk_text_buffer_get_iter_at_line_offset (text (), &a, 2, 1);
  gtk_text_buffer_get_iter_at_line_offset (text (), &b, 2, 5);
  gtk_text_buffer_select_range (text (), &a, &b);
  EXPECT_EQ (lovane_buffer_get_selection_type (buffer), LOVANE_SELECTION_TYPE_ON_SAME_LINE);
  gtk_text_buffer_get_iter_at_line (text (), &b, 3);
  gtk_text_buffer_select_range (text (), &a, &b);
  EXPECT_EQ (lovane_buffer_get_selection_type (buffer), LOVANE_SELECTION_TYPE_MULTIPLE_LINES);
  // A null buffer logs the failed check and falls back to "no selection".
  EXPECT_EQ (lovane_buffer_get_selection_type (NULL), LOVANE_SELECTION_TYPE_NO_SELECTION);
  EXPECT_TRUE (logged ("LOVANE_IS_BUFFER (buffer)"));
}

// Checks how ranges are marked as invalid and how the tag gets its colours. Without a scheme the
// tag has none; once a scheme with an error style is set, the same tag object picks them up.
TEST_F (BufferTest, InvalidCharacterTagFollowsTheStyleScheme)
{
  gtk_source_buffer_set_style_scheme (GTK_SOURCE_BUFFER (buffer), NULL);
  gtk_text_buffer_set_text (text (),
      "ab\xef\xbf\xbd"
      "cd",
      -1);
  // The text already holds a replacement character, yet nothing is reported: what counts is the
  // tag, not the character.
  EXPECT_FALSE (_lovane_buffer_has_invalid_chars (buffer));
  GtkTextIter s, e;
  // Offsets count characters, so the three-byte sequence after "ab" covers offsets 2 to 3.
  gtk_text_buffer_get_iter_at_offset (text (), &s, 2);
  gtk_text_buffer_get_iter_at_offset (text (), &e, 3);
  _lovane_buffer_set_as_invalid_character (buffer, &s, &e);
  EXPECT_TRUE (_lovane_buffer_has_invalid_chars (buffer));
  GSList *tags = gtk_text_iter_get_tags (&s);
  // Exactly one tag is expected, which makes the first list entry the one to examine.
  ASSERT_EQ (g_slist_length (tags), 1u);
  GtkTextTag *tag = GTK_TEXT_TAG (tags->data);
  g_slist_free (tags);
  // Both flags start as TRUE so that the expected FALSE has to come from the tag.
  gboolean background_set = TRUE, foreground_set = TRUE;
  g_object_get (tag, "background-set", &background_set, "foreground-set", &foreground_set, NULL);
  EXPECT_FALSE (background_set || foreground_set);
  GtkSourceStyleScheme *scheme = gtk_source_style_scheme_manager_get_scheme (
      gtk_source_style_scheme_manager_get_default (), "classic");
  ASSERT_NE (scheme, nullptr);
  // Without this style the scheme could not colour the tag, and the check after the switch would
  // prove nothing.
  ASSERT_NE (gtk_source_style_scheme_get_style (scheme, "def:error"), nullptr);
  gtk_source_buffer_set_style_scheme (GTK_SOURCE_BUFFER (buffer), scheme);
  g_object_get (tag, "background-set", &background_set, "foreground-set", &foreground_set, NULL);
  EXPECT_TRUE (background_set || foreground_set);
  // The tag is the highest one.
  EXPECT_EQ (gtk_text_tag_get_priority (tag),
      gtk_text_tag_table_get_size (gtk_text_buffer_get_tag_table (text ())) - 1);
  // At the very start too.
  gtk_text_buffer_set_text (text (), "xyz", -1);
  EXPECT_FALSE (_lovane_buffer_has_invalid_chars (buffer));
  // Offset 0 is a case of its own, because a forward search for tag changes does not report one at
  // its starting position.
  gtk_text_buffer_get_iter_at_offset (text (), &s, 0);
  gtk_text_buffer_get_iter_at_offset (text (), &e, 1);
  _lovane_buffer_set_as_invalid_character (buffer, &s, &e);
  EXPECT_TRUE (_lovane_buffer_has_invalid_chars (buffer));
}

// Runs the view's commands in sequence on the buffer the view created, not on the fixture's. Each
// step relies on the text and selection left by the one before.
TEST_F (BufferTest, ViewHelpers)
{
  GtkWidget *window = gtk_window_new (GTK_WINDOW_TOPLEVEL);
  GtkWidget *view = lovane_view_new ();
  gtk_container_add (GTK_CONTAINER (window), view);
  gtk_widget_show_all (window);
  GtkTextBuffer *vb = gtk_text_view_get_buffer (GTK_TEXT_VIEW (view));
  // No buffer was passed in, so this confirms that the view makes a LovaneBuffer by itself.
  EXPECT_TRUE (LOVANE_IS_BUFFER (vb));
  gtk_text_buffer_set_text (vb, "hello world", -1);
  lovane_view_select_all (LOVANE_VIEW (view));
  GtkTextIter s, e;
  ASSERT_TRUE (gtk_text_buffer_get_selection_bounds (vb, &s, &e));
  EXPECT_TRUE (gtk_text_iter_is_start (&s) && gtk_text_iter_is_end (&e));
  lovane_view_copy_clipboard (LOVANE_VIEW (view));
  // The cut needs the selection that the copy left in place; afterwards the buffer must be empty.
  lovane_view_cut_clipboard (LOVANE_VIEW (view));
  EXPECT_EQ (buffer_text (vb), "");
  lovane_view_paste_clipboard (LOVANE_VIEW (view));
  // The pasted text can arrive in a later pass of the main loop. If it never does, the comparison
  // below reports the failure.
  test_support::run_until ([&] { return !buffer_text (vb).empty (); });
  EXPECT_EQ (buffer_text (vb), "hello world");
  // Not editable: delete and cut leave the text.
  gtk_text_view_set_editable (GTK_TEXT_VIEW (view), FALSE);
  lovane_view_select_all (LOVANE_VIEW (view));
  lovane_view_delete_selection (LOVANE_VIEW (view));
  lovane_view_cut_clipboard (LOVANE_VIEW (view));
  EXPECT_EQ (buffer_text (vb), "hello world");
  gtk_text_view_set_editable (GTK_TEXT_VIEW (view), TRUE);
  // The refused calls left the whole text selected, so making the view editable again is enough
  // for the deletion to work.
  lovane_view_delete_selection (LOVANE_VIEW (view));
  EXPECT_EQ (buffer_text (vb), "");
  // No result is compared; the call just has to cope with an empty buffer.
  lovane_view_scroll_to_cursor (LOVANE_VIEW (view));
  gtk_widget_destroy (window);
}

// Bars appear in the order they were added, with the main widget pushed down a row each time:
// after two bars it sits in row 2, after a third in row 3.
TEST_F (BufferTest, TabStacksInfoBarsAboveTheMainWidget)
{
  GtkWidget *main_widget = gtk_label_new ("main");
  LovaneTab *tab = lovane_tab_new (main_widget);
  // Owning a reference keeps the tab valid through the destroy call at the end, until the final
  // unref.
  g_object_ref_sink (tab);
  LovaneInfoBar *a = lovane_info_bar_new ();
  LovaneInfoBar *b = lovane_info_bar_new ();
  lovane_tab_add_info_bar (tab, GTK_INFO_BAR (a));
  lovane_tab_add_info_bar (tab, GTK_INFO_BAR (b));
  GtkGrid *grid = GTK_GRID (tab);
  EXPECT_EQ (gtk_grid_get_child_at (grid, 0, 0), GTK_WIDGET (a));
  EXPECT_EQ (gtk_grid_get_child_at (grid, 0, 1), GTK_WIDGET (b));
  EXPECT_EQ (gtk_grid_get_child_at (grid, 0, 2), main_widget);
  EXPECT_EQ (gtk_orientable_get_orientation (GTK_ORIENTABLE (tab)), GTK_ORIENTATION_VERTICAL);
  // Any info bar fits.
  GtkWidget *plain = gtk_info_bar_new ();
  lovane_tab_add_info_bar (tab, GTK_INFO_BAR (plain));
  EXPECT_EQ (gtk_grid_get_child_at (grid, 0, 2), plain);
  EXPECT_EQ (gtk_grid_get_child_at (grid, 0, 3), main_widget);
  gtk_widget_destroy (GTK_WIDGET (tab));
  g_object_unref (tab);
}

// Checks the defaults that other info bars build on: buttons stacked vertically, and labels that
// start empty, align to the start, wrap and can be selected.
TEST_F (BufferTest, InfoBarBase)
{
  LovaneInfoBar *bar = lovane_info_bar_new ();
  g_object_ref_sink (bar);
  GtkWidget *area = gtk_info_bar_get_action_area (GTK_INFO_BAR (bar));
  EXPECT_EQ (gtk_orientable_get_orientation (GTK_ORIENTABLE (area)), GTK_ORIENTATION_VERTICAL);
  GtkLabel *label = lovane_info_bar_create_label ();
  // The label is never put in a container, so the test takes ownership and releases it itself.
  g_object_ref_sink (label);
  EXPECT_STREQ (gtk_label_get_text (label), "");
  EXPECT_EQ (gtk_widget_get_halign (GTK_WIDGET (label)), GTK_ALIGN_START);
  EXPECT_TRUE (gtk_label_get_line_wrap (label));
  // Wrapping falls back to breaking inside a word, so a long path without spaces can still wrap.
  EXPECT_EQ (gtk_label_get_line_wrap_mode (label), PANGO_WRAP_WORD_CHAR);
  EXPECT_TRUE (gtk_label_get_selectable (label));
  g_object_unref (label);
  gtk_widget_destroy (GTK_WIDGET (bar));
  g_object_unref (bar);
}

} // namespace
