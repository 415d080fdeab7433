// The spell-checking entry.
#include <xegontal/lojiva-spell-entry.h>

#include <enchant.h>
#include <libintl.h>

#include <cstring>

// State of one entry. words, word_starts and word_ends run in parallel: index i in each describes
// the same word, the positions are byte offsets into the entry's text, and the NULL that ends
// words bounds all three. dictionary_list and dictionary_table hold the same dictionaries; the
// list gives the order and is used to free them, the table finds them by tag. mark_character
// counts characters, preedit_length counts bytes.
struct _LojivaSpellEntryPrivate {
  EnchantBroker *broker;
  PangoAttrList *attributes;
  GdkColor *underline_color;
  gint mark_character;
  GHashTable *dictionary_table; // tag -> EnchantDict
  GSList *dictionary_list;      // EnchantDict, in activation order
  gchar **words;
  gint *word_starts;
  gint *word_ends;
  gboolean checked;
  gint preedit_length;
};

namespace {

// GObject reserves property id 0, so the real ids start at 1.
enum {
  PROP_0,
  PROP_CHECKED
};

enum {
  SIGNAL_WORD_CHECK,
  N_SIGNALS
};

guint entry_signals[N_SIGNALS];
// Counts the entries that are alive. The code table is shared by them: the first entry loads it
// and the last one to be finalized frees it.
guint live_entries = 0;

} // namespace

// Besides the type function this defines lojiva_spell_entry_parent_class, used to chain up, and
// the accessor for the private data. GObject fills that data with zeros, so the pointers in it
// start as NULL; ensure_broker, free_words and the finalizer rely on this.
G_DEFINE_TYPE_WITH_PRIVATE (LojivaSpellEntry, lojiva_spell_entry, GTK_TYPE_ENTRY)

GQuark
lojiva_spell_error_quark (void)
{
  return g_quark_from_static_string ("lojiva-spell-error-quark");
}

// "word_check" passes its string and wants a boolean back.
extern "C" void lojiva_marshal_BOOLEAN__STRING (GClosure *closure, GValue *return_value, guint n_param_values,
    const GValue *param_values, gpointer invocation_hint, gpointer marshal_data);

// Unpacks the two signal values, the entry and the word, into a plain C call and stores the
// handler's boolean. The word still belongs to its GValue, so a handler that wants to keep it must
// copy it.
extern "C" void
lojiva_marshal_BOOLEAN__STRING (GClosure *closure, GValue *return_value, guint n_param_values,
    const GValue *param_values, gpointer, gpointer marshal_data)
{
  typedef gboolean (*Handler) (gpointer data1, const gchar *word, gpointer data2);
  g_return_if_fail (return_value != NULL);
  g_return_if_fail (n_param_values == 2);
  gpointer data1, data2;
  // A closure connected as swapped takes the user data first and the instance last, so the two
  // change places.
  if (G_CCLOSURE_SWAP_DATA (closure))
    {
      data1 = closure->data;
      data2 = g_value_peek_pointer (param_values + 0);
    }
  else
    {
      data1 = g_value_peek_pointer (param_values + 0);
      data2 = closure->data;
    }
  // For the class's default handler GObject passes the function found in the class structure as
  // marshal_data; an ordinary connected handler has none and its closure's own callback is used.
  auto callback = reinterpret_cast<Handler> (
      marshal_data ? marshal_data : reinterpret_cast<GCClosure *> (closure)->callback);
  g_value_set_boolean (return_value, callback (data1, g_value_get_string (param_values + 1), data2));
}

namespace {

// Each handler's answer is kept; the emission goes on only while handlers
// find the word misspelt.
gboolean
word_check_accumulator (GSignalInvocationHint *, GValue *return_accu, const GValue *handler_return, gpointer)
{
  // Returning FALSE stops the emission. A handler that answers FALSE thus clears the word before
  // the dictionaries are asked, while one that answers TRUE passes it on, and the next answer
  // overwrites its own.
  gboolean misspelt = g_value_get_boolean (handler_return);
  g_value_set_boolean (return_accu, misspelt);
  return misspelt;
}

void
ensure_broker (LojivaSpellEntryPrivate *priv)
{
  // The broker is created on first need and then kept until the entry is finalized, since its
  // dictionaries depend on it.
  if (!priv->broker)
    priv->broker = enchant_broker_init ();
}

void
free_words (LojivaSpellEntryPrivate *priv)
{
  // Clearing also sets the pointers to NULL, so this may run before any split and more than once.
  g_clear_pointer (&priv->words, g_strfreev);
  g_clear_pointer (&priv->word_starts, g_free);
  g_clear_pointer (&priv->word_ends, g_free);
}

// Rebuilds the word arrays from Pango's word analysis of the layout. It has to run again after
// each text change, because the stored offsets fit just the text they were taken from.
void
split_words (LojivaSpellEntry *entry)
{
  LojivaSpellEntryPrivate *priv = entry->priv;
  free_words (priv);
  const gchar *text = gtk_entry_get_text (GTK_ENTRY (entry));
  PangoLayout *layout = gtk_entry_get_layout (GTK_ENTRY (entry));
  gint n_attrs = 0;
  // There is one more attribute than there are characters in the layout: entry i describes the
  // position before character i, and the last one the end of the text.
  const PangoLogAttr *attrs = pango_layout_get_log_attrs_readonly (layout, &n_attrs);
  glong n_chars = g_utf8_strlen (text, -1);
  GPtrArray *words = g_ptr_array_new ();
  GArray *starts = g_array_new (FALSE, FALSE, sizeof (gint));
  GArray *ends = g_array_new (FALSE, FALSE, sizeof (gint));
  for (gint i = 0; i < n_attrs && i <= n_chars; i++)
    {
      if (!(attrs[i].is_word_start && attrs[i].is_word_boundary))
        continue;
      gint j = i;
      // Runs on to the next word end. If none is found, the word reaches to the end of the text.
      while (j < n_attrs - 1 && j < n_chars && !(attrs[j].is_word_end && attrs[j].is_word_boundary))
        j++;
      // Pango's positions count characters, while the stored offsets count bytes. In "né la" the
      // words cover characters 0 to 2 and 3 to 5; as "é" takes two bytes in UTF-8, they are stored
      // as 0 to 3 and 4 to 6.
      gint start = (gint) (g_utf8_offset_to_pointer (text, i) - text);
      gint end = (gint) (g_utf8_offset_to_pointer (text, j) - text);
      g_ptr_array_add (words, g_strndup (text + start, end - start));
      g_array_append_val (starts, start);
      g_array_append_val (ends, end);
    }
  // The terminator lets g_strfreev free the words and tells the loops over all three arrays where
  // to stop; the offset arrays have no end mark of their own.
  g_ptr_array_add (words, NULL);
  priv->words = reinterpret_cast<gchar **> (g_ptr_array_free (words, FALSE));
  priv->word_starts = reinterpret_cast<gint *> (g_array_free (starts, FALSE));
  priv->word_ends = reinterpret_cast<gint *> (g_array_free (ends, FALSE));
}

// Asks through the "word_check" signal instead of calling the dictionaries directly, so that an
// application's handlers have their say both for the underlines and for the context menu. start
// and end are byte offsets into text.
gboolean
word_misspelt (LojivaSpellEntry *entry, const gchar *text, gint start, gint end)
{
  gchar *word = g_strndup (text + start, end - start);
  // Stands as the answer if no handler runs.
  gboolean misspelt = FALSE;
  g_signal_emit (entry, entry_signals[SIGNAL_WORD_CHECK], 0, word, &misspelt);
  g_free (word);
  return misspelt;
}

// Asks about each word of the last split again and builds a fresh attribute list with the misspelt
// ones underlined. It does not split the text itself; recheck does both in the right order.
void
update_underlines (LojivaSpellEntry *entry)
{
  LojivaSpellEntryPrivate *priv = entry->priv;
  // With no active dictionary the default check would find no one to accept a word and would call
  // all of them misspelt, so nothing is asked in that case.
  if (!priv->checked || !priv->dictionary_list)
    return;
  // A new list replaces the old one, which the layout may still hold; dropping this reference
  // leaves the layout's own intact.
  pango_attr_list_unref (priv->attributes);
  priv->attributes = pango_attr_list_new ();
  const gchar *text = gtk_entry_get_text (GTK_ENTRY (entry));
  for (gint i = 0; priv->words && priv->words[i]; i++)
    {
      gint start = priv->word_starts[i], end = priv->word_ends[i];
      if (end <= start || !word_misspelt (entry, text, start, end))
        continue;
      PangoAttribute *underline = pango_attr_underline_new (PANGO_UNDERLINE_ERROR);
      // Pango attribute ranges are in bytes with the end excluded, just as the word offsets are
      // stored, so no conversion is needed. Inserting an attribute hands it over to the list.
      underline->start_index = (guint) start;
      underline->end_index = (guint) end;
      pango_attr_list_insert (priv->attributes, underline);
      // The colour is NULL when the style sets none; full red is used then. Both GdkColor and
      // Pango use 16-bit channels, hence 65535.
      PangoAttribute *color = priv->underline_color
                                  ? pango_attr_underline_color_new (priv->underline_color->red,
                                      priv->underline_color->green, priv->underline_color->blue)
                                  : pango_attr_underline_color_new (65535, 0, 0);
      color->start_index = (guint) start;
      color->end_index = (guint) end;
      pango_attr_list_insert (priv->attributes, color);
    }
  pango_layout_set_attributes (gtk_entry_get_layout (GTK_ENTRY (entry)), priv->attributes);
  if (gtk_widget_get_realized (GTK_WIDGET (entry)))
    gtk_widget_queue_draw (GTK_WIDGET (entry));
}

// Brings words and underlines up to date. The split must come first, as update_underlines reads
// the arrays it fills.
void
recheck (LojivaSpellEntry *entry)
{
  split_words (entry);
  update_underlines (entry);
}

// The byte range of the word at the mark; an empty range when there is
// none.
void
word_at_mark (LojivaSpellEntry *entry, gint *start, gint *end)
{
  // Uses the arrays of the last split, so they must match the current text. Both ends of a word
  // count as inside it: a word at bytes 4 to 8 is found for a mark from 4 to 8, the position just
  // behind its last letter included. The first match wins.
  LojivaSpellEntryPrivate *priv = entry->priv;
  *start = *end = 0;
  const gchar *text = gtk_entry_get_text (GTK_ENTRY (entry));
  glong n_chars = g_utf8_strlen (text, -1);
  // The mark may date from a longer text, so it is limited to the present length before it is
  // turned into a byte offset; stepping past the terminating NUL would read outside the string.
  gint mark = (gint) (g_utf8_offset_to_pointer (text, MIN (priv->mark_character, n_chars)) - text);
  for (gint i = 0; priv->words && priv->words[i]; i++)
    if (priv->word_starts[i] <= mark && mark <= priv->word_ends[i])
      {
        *start = priv->word_starts[i];
        *end = priv->word_ends[i];
        return;
      }
}

// GtkEditable counts in characters, the word arrays in bytes; this converts from the latter to the
// former.
gint
char_position (const gchar *text, gint byte)
{
  return (gint) g_utf8_pointer_to_offset (text, text + byte);
}

// A dictionary has to go back to the broker that gave it out, and before that broker is freed.
void
free_dictionary (LojivaSpellEntryPrivate *priv, EnchantDict *dict)
{
  enchant_broker_free_dict (priv->broker, dict);
}

/* The context menu. */

// What a menu item acts on.  The menu may outlive both: the entry is
// followed through a weak pointer, and the dictionary is looked up by its
// tag when the item is activated, so that an item of a language that was
// deactivated in the meantime reaches no freed dictionary.
struct MenuTarget {
  LojivaSpellEntry *entry;
  gchar *tag; // NULL: every active dictionary
};

// The tag under which an active dictionary is listed.
const gchar *
tag_of (LojivaSpellEntryPrivate *priv, EnchantDict *dict)
{
  // Searches the table backwards, from value to key. The string returned belongs to the table and
  // goes away when the language is deactivated, so connect_dictionary_action copies it.
  GHashTableIter iter;
  gpointer key, value;
  g_hash_table_iter_init (&iter, priv->dictionary_table);
  while (g_hash_table_iter_next (&iter, &key, &value))
    if (value == dict)
      return static_cast<const gchar *> (key);
  return NULL;
}

// The dictionary of an item that is still active, or NULL.
EnchantDict *
target_dictionary (const MenuTarget *target)
{
  // A target without a tag stands for all dictionaries and gives NULL here too; ignore_all, which
  // uses such a target, walks the list itself.
  if (!target->entry || !target->tag)
    return NULL;
  return static_cast<EnchantDict *> (
      g_hash_table_lookup (target->entry->priv->dictionary_table, target->tag));
}

// Puts the activated item's label in place of the word at the mark and tells the dictionary about
// the choice. The edits emit "changed", and on_changed then splits and checks the text again, so
// no recheck is needed here.
void
replace_word (GtkMenuItem *item, gpointer data)
{
  auto target = static_cast<MenuTarget *> (data);
  LojivaSpellEntry *entry = target->entry;
  if (!entry)
    return;
  const gchar *suggestion = gtk_menu_item_get_label (item);
  gint start, end;
  word_at_mark (entry, &start, &end);
  const gchar *text = gtk_entry_get_text (GTK_ENTRY (entry));
  // The old word is copied before the edit, as the entry's text changes under the pointer.
  gchar *old_word = g_strndup (text + start, end - start);
  gint first = char_position (text, start), last = char_position (text, end);
  gint cursor = gtk_editable_get_position (GTK_EDITABLE (entry));
  gint n_chars = (gint) g_utf8_strlen (text, -1);
  // A cursor at the end of the text is to stay at the end whatever the length of the new word; a
  // cursor inside the word or right behind it goes to the word's start.
  bool at_end = cursor == n_chars;
  if (!at_end && first < cursor && cursor <= last)
    cursor = first;
  // The label's string belongs to the menu item, and the edits below run handlers, so a copy is
  // used from here on.
  gchar *copy = g_strdup (suggestion);
  gtk_editable_delete_text (GTK_EDITABLE (entry), first, last);
  gtk_editable_set_position (GTK_EDITABLE (entry), first);
  gint position = first;
  // The length is given in bytes but the position in characters; GTK moves position behind the
  // inserted text.
  gtk_editable_insert_text (GTK_EDITABLE (entry), copy, (gint) strlen (copy), &position);
  gtk_editable_set_position (GTK_EDITABLE (entry), at_end ? -1 : cursor);
  // (The entry's handlers may have let it go.)
  if (EnchantDict *dict = target_dictionary (target))
    enchant_dict_store_replacement (
        dict, old_word, (ssize_t) strlen (old_word), copy, (ssize_t) strlen (copy));
  g_free (copy);
  g_free (old_word);
}

// Adds the word at the mark to the user's word list of one dictionary. If that language has been
// deactivated since the menu was built, nothing happens.
void
add_to_dictionary (GtkMenuItem *, gpointer data)
{
  auto target = static_cast<MenuTarget *> (data);
  EnchantDict *dict = target_dictionary (target);
  if (!dict)
    return;
  gint start, end;
  word_at_mark (target->entry, &start, &end);
  const gchar *text = gtk_entry_get_text (GTK_ENTRY (target->entry));
  gchar *word = g_strndup (text + start, end - start);
  enchant_dict_add (dict, word, -1);
  g_free (word);
  // The text has not changed, so no "changed" signal will refresh the underlines; the other
  // occurrences of the word lose theirs here as well.
  recheck (target->entry);
}

// Accepts the word for the session without storing it permanently. It goes to every active
// dictionary, so it stays accepted when one of several languages is deactivated later.
void
ignore_all (GtkMenuItem *, gpointer data)
{
  LojivaSpellEntry *entry = static_cast<MenuTarget *> (data)->entry;
  if (!entry)
    return;
  gint start, end;
  word_at_mark (entry, &start, &end);
  const gchar *text = gtk_entry_get_text (GTK_ENTRY (entry));
  gchar *word = g_strndup (text + start, end - start);
  for (GSList *l = entry->priv->dictionary_list; l; l = l->next)
    enchant_dict_add_to_session (static_cast<EnchantDict *> (l->data), word, -1);
  g_free (word);
  recheck (entry);
}

// Runs when the closure of the item's handler is finalized. The weak pointer must be unregistered
// first, or GObject would later write NULL into freed memory when the entry goes away. If the
// entry went first, the field is already NULL and there is nothing to unregister.
void
free_menu_target (gpointer data, GClosure *)
{
  auto target = static_cast<MenuTarget *> (data);
  if (target->entry)
    g_object_remove_weak_pointer (G_OBJECT (target->entry), reinterpret_cast<gpointer *> (&target->entry));
  g_free (target->tag);
  g_free (target);
}

// Connects an item to an action on one dictionary (on every active one
// for NULL); the target lives as long as the item.
void
connect_dictionary_action (GtkWidget *item, LojivaSpellEntry *entry, EnchantDict *dict, GCallback action)
{
  auto target = g_new0 (MenuTarget, 1);
  target->entry = entry;
  // GObject keeps the address of this field and clears it when the entry is disposed of, so the
  // target must stay at one place in memory until free_menu_target runs.
  g_object_add_weak_pointer (G_OBJECT (entry), reinterpret_cast<gpointer *> (&target->entry));
  target->tag = dict ? g_strdup (tag_of (entry->priv, dict)) : NULL;
  g_signal_connect_data (item, "activate", action, target, free_menu_target, static_cast<GConnectFlags> (0));
}

// Fills the menu with the dictionary's suggestions for the word, or with one greyed-out line if
// there are none.
void
add_suggestions (LojivaSpellEntry *entry, GtkWidget *menu, EnchantDict *dict, const gchar *word)
{
  size_t n = 0;
  char **suggestions = enchant_dict_suggest (dict, word, -1, &n);
  if (!suggestions || n == 0)
    {
      // Created with an empty label so that the item has a label child, whose text can then be set
      // as markup.
      GtkWidget *item = gtk_menu_item_new_with_label ("");
      GtkWidget *label = gtk_bin_get_child (GTK_BIN (item));
      gtk_label_set_markup (GTK_LABEL (label), gettext ("<i>(no suggestions)</i>"));
      gtk_widget_set_sensitive (item, FALSE);
      gtk_menu_shell_prepend (GTK_MENU_SHELL (menu), item);
    }
  else
    {
      GtkWidget *target = menu;
      for (size_t i = 0; i < n; i++)
        {
          // Long lists are nested by tens. With 23 suggestions, numbers 0 to 9 stand in the first
          // menu, followed by a separator and "More..."; its submenu holds 10 to 19 and another
          // "More...", which holds the last three.
          if (i > 0 && i % 10 == 0)
            {
              gtk_menu_shell_append (GTK_MENU_SHELL (target), gtk_separator_menu_item_new ());
              GtkWidget *more = gtk_menu_item_new_with_label (gettext ("More..."));
              gtk_menu_shell_append (GTK_MENU_SHELL (target), more);
              GtkWidget *submenu = gtk_menu_new ();
              gtk_menu_item_set_submenu (GTK_MENU_ITEM (more), submenu);
              target = submenu;
            }
          // replace_word reads the replacement back from this label, so the label must be exactly
          // the suggestion, with nothing added and no mnemonic.
          GtkWidget *item = gtk_menu_item_new_with_label (suggestions[i]);
          connect_dictionary_action (item, entry, dict, G_CALLBACK (replace_word));
          gtk_menu_shell_append (GTK_MENU_SHELL (target), item);
        }
    }
  // The list came from the dictionary and is given back to it; the items have their own copies of
  // the text.
  if (suggestions)
    enchant_dict_free_string_list (dict, suggestions);
}

// A readable name for a dictionary's menu item, or its plain tag when the lookup gives no name.
// The caller frees the string.
gchar *
dictionary_label (LojivaSpellEntry *entry, EnchantDict *dict)
{
  gchar *tag = NULL;
  // Enchant calls the function before enchant_dict_describe returns, so it may write to the local
  // variable; the tag is copied because it is lent just for the call.
  enchant_dict_describe (
      dict,
      [] (const char *lang, const char *, const char *, const char *, void *data) {
        *static_cast<gchar **> (data) = g_strdup (lang);
      },
      &tag);
  gchar *name = lojiva_spell_entry_get_language_name (entry, tag);
  if (name && *name)
    {
      g_free (tag);
      return name;
    }
  g_free (name);
  return tag;
}

// Adds the spelling items to the context menu that GTK is about to show. The word is the one at
// the mark, which button_press or popup_menu has set before the menu is built.
void
populate_popup (GtkEntry *gtk_entry, GtkWidget *widget, gpointer)
{
  LojivaSpellEntry *entry = LOJIVA_SPELL_ENTRY (gtk_entry);
  LojivaSpellEntryPrivate *priv = entry->priv;
  // GTK can emit this signal with a container that is not a menu, for touch use; such a widget is
  // left alone.
  if (!GTK_IS_MENU (widget) || !priv->checked || !priv->dictionary_list)
    return;
  GtkMenuShell *menu = GTK_MENU_SHELL (widget);
  gint start, end;
  word_at_mark (entry, &start, &end);
  if (end <= start)
    return;
  const gchar *text = gtk_entry_get_text (gtk_entry);
  // The word is asked about again through the signal, so the menu agrees with the handlers'
  // present answer.
  if (!word_misspelt (entry, text, start, end))
    return;
  gchar *word = g_strndup (text + start, end - start);
  // With a single dictionary, adding acts at once and the suggestions stand directly in their
  // submenu. With several, both get one more level that names the language.
  bool one = priv->dictionary_list->next == NULL;

  // Prepended in reverse: suggestions, a separator, adding, ignoring, and
  // a separator before the entry's own items.
  gtk_menu_shell_prepend (menu, gtk_separator_menu_item_new ());
  GtkWidget *ignore = gtk_menu_item_new_with_label (gettext ("Ignore All"));
  // No dictionary is given, as ignoring concerns all of them.
  connect_dictionary_action (ignore, entry, NULL, G_CALLBACK (ignore_all));
  gtk_menu_shell_prepend (menu, ignore);

  gchar *add_label = g_strdup_printf (gettext ("Add \"%s\" to Dictionary"), word);
  GtkWidget *add = gtk_menu_item_new_with_label (add_label);
  g_free (add_label);
  if (one)
    connect_dictionary_action (
        add, entry, static_cast<EnchantDict *> (priv->dictionary_list->data), G_CALLBACK (add_to_dictionary));
  else
    {
      GtkWidget *submenu = gtk_menu_new ();
      for (GSList *l = priv->dictionary_list; l; l = l->next)
        {
          auto dict = static_cast<EnchantDict *> (l->data);
          gchar *label = dictionary_label (entry, dict);
          GtkWidget *item = gtk_menu_item_new_with_label (label);
          g_free (label);
          connect_dictionary_action (item, entry, dict, G_CALLBACK (add_to_dictionary));
          gtk_menu_shell_append (GTK_MENU_SHELL (submenu), item);
        }
      gtk_menu_item_set_submenu (GTK_MENU_ITEM (add), submenu);
    }
  gtk_menu_shell_prepend (menu, add);
  gtk_menu_shell_prepend (menu, gtk_separator_menu_item_new ());

  GtkWidget *suggestions = gtk_menu_item_new_with_label (gettext ("Spelling Suggestions"));
  GtkWidget *submenu = gtk_menu_new ();
  if (one)
    add_suggestions (entry, submenu, static_cast<EnchantDict *> (priv->dictionary_list->data), word);
  else
    for (GSList *l = priv->dictionary_list; l; l = l->next)
      {
        auto dict = static_cast<EnchantDict *> (l->data);
        gchar *label = dictionary_label (entry, dict);
        GtkWidget *item = gtk_menu_item_new_with_label (label);
        g_free (label);
        GtkWidget *dict_menu = gtk_menu_new ();
        add_suggestions (entry, dict_menu, dict, word);
        gtk_menu_item_set_submenu (GTK_MENU_ITEM (item), dict_menu);
        gtk_menu_shell_append (GTK_MENU_SHELL (submenu), item);
      }
  gtk_menu_item_set_submenu (GTK_MENU_ITEM (suggestions), submenu);
  gtk_menu_shell_prepend (menu, suggestions);
  // Widgets start hidden in GTK 3, so the new items and their submenus must be shown explicitly.
  gtk_widget_show_all (GTK_WIDGET (menu));
  g_free (word);
}

// Opening the menu from the keyboard involves no click position, so the cursor marks the word.
// FALSE lets GTK's own handler go on and open the menu.
gboolean
popup_menu (GtkWidget *widget, gpointer)
{
  LojivaSpellEntry *entry = LOJIVA_SPELL_ENTRY (widget);
  entry->priv->mark_character = gtk_editable_get_position (GTK_EDITABLE (entry));
  return FALSE;
}

void
on_changed (GtkEditable *editable, gpointer)
{
  LojivaSpellEntry *entry = LOJIVA_SPELL_ENTRY (editable);
  // While checking is off or no language is active the arrays are not kept up to date; turning
  // checking on or activating a language splits the text afresh.
  if (entry->priv->checked && entry->priv->dictionary_list)
    recheck (entry);
}

void
on_preedit_changed (GtkEntry *gtk_entry, gchar *preedit, gpointer)
{
  // Length in bytes of the text an input method is still composing. It appears in the layout but
  // not yet in the entry's text, and button_press takes it into account.
  LOJIVA_SPELL_ENTRY (gtk_entry)->priv->preedit_length = preedit ? (gint) strlen (preedit) : 0;
}

} // namespace

/* The class. */

static gboolean
lojiva_spell_entry_button_press (GtkWidget *widget, GdkEventButton *event)
{
  // Finds the character under a secondary click and stores it as the mark. This must happen before
  // the parent's handler is called, since that one opens the menu and so leads to populate_popup.
  LojivaSpellEntry *entry = LOJIVA_SPELL_ENTRY (widget);
  LojivaSpellEntryPrivate *priv = entry->priv;
  if (event->button == GDK_BUTTON_SECONDARY)
    {
      PangoLayout *layout = gtk_entry_get_layout (GTK_ENTRY (entry));
      const gchar *text = pango_layout_get_text (layout);
      gint scroll = 0;
      g_object_get (entry, "scroll-offset", &scroll, NULL);
      PangoLayoutLine *line = pango_layout_get_line_readonly (layout, 0);
      gint index = 0, trailing = 0;
      // Pango wants the position in its own units, measured from the start of the line, so the
      // scrolled-off part is added before scaling. With x 30 and an offset of 12, it asks for 42 *
      // PANGO_SCALE.
      pango_layout_line_x_to_index (line, (gint) ((event->x + scroll) * PANGO_SCALE), &index, &trailing);
      gint cursor = gtk_entry_text_index_to_layout_index (
          GTK_ENTRY (entry), (gint) (g_utf8_offset_to_pointer (gtk_entry_get_text (GTK_ENTRY (entry)),
                                         gtk_editable_get_position (GTK_EDITABLE (entry)))
                                     - gtk_entry_get_text (GTK_ENTRY (entry))));
      // The composed text sits in the layout at the cursor. A click inside it counts as a click at
      // the cursor; behind it, its length is taken off. With the cursor at byte 4 and 3 bytes
      // composed, index 5 becomes 4 and index 9 becomes 6.
      if (priv->preedit_length > 0 && index >= cursor)
        {
          if (index < cursor + priv->preedit_length)
            {
              index = cursor;
              trailing = 0;
            }
          else
            index -= priv->preedit_length;
        }
      // trailing is zero for the leading half of a character and otherwise the number of
      // characters to step over, so a click on the right half of character 4 gives mark 5.
      priv->mark_character = (gint) g_utf8_pointer_to_offset (text, text + index) + trailing;
    }
  return GTK_WIDGET_CLASS (lojiva_spell_entry_parent_class)->button_press_event (widget, event);
}

// GtkEntry may have built a new layout since the last check, and that one knows nothing of the
// underlines; they are therefore set again before each drawing.
static gboolean
lojiva_spell_entry_draw (GtkWidget *widget, cairo_t *cr)
{
  LojivaSpellEntry *entry = LOJIVA_SPELL_ENTRY (widget);
  if (entry->priv->checked)
    pango_layout_set_attributes (gtk_entry_get_layout (GTK_ENTRY (entry)), entry->priv->attributes);
  return GTK_WIDGET_CLASS (lojiva_spell_entry_parent_class)->draw (widget, cr);
}

// The default handler of "word_check". A word is misspelt when none of the active dictionaries
// accepts it, so text in mixed languages passes if each word is known to one of them.
static gboolean
lojiva_spell_entry_default_word_check (LojivaSpellEntry *entry, const gchar *word)
{
  g_return_val_if_fail (word != NULL, FALSE);
  // Words that do not begin with a letter, such as "3rd", are not checked. An empty word ends here
  // too, as its first character is NUL.
  if (!g_unichar_isalpha (g_utf8_get_char (word)))
    return FALSE;
  // Zero means found. Any other result, an error included, counts as not accepted by this
  // dictionary, and the next one is asked.
  for (GSList *l = entry->priv->dictionary_list; l; l = l->next)
    if (enchant_dict_check (static_cast<EnchantDict *> (l->data), word, -1) == 0)
      return FALSE;
  return TRUE;
}

static void
lojiva_spell_entry_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  switch (id)
    {
    case PROP_CHECKED:
      g_value_set_boolean (value, LOJIVA_SPELL_ENTRY (object)->priv->checked);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lojiva_spell_entry_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  switch (id)
    {
    case PROP_CHECKED:
      // Goes through the public setter so that the underlines follow the property.
      lojiva_spell_entry_set_checked (LOJIVA_SPELL_ENTRY (object), g_value_get_boolean (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lojiva_spell_entry_finalize (GObject *object)
{
  LojivaSpellEntry *entry = LOJIVA_SPELL_ENTRY (object);
  LojivaSpellEntryPrivate *priv = entry->priv;
  g_clear_pointer (&priv->attributes, pango_attr_list_unref);
  // The table frees its tags but not the dictionaries, which are freed through the list below.
  g_clear_pointer (&priv->dictionary_table, g_hash_table_unref);
  free_words (priv);
  for (GSList *l = priv->dictionary_list; l; l = l->next)
    free_dictionary (priv, static_cast<EnchantDict *> (l->data));
  g_clear_pointer (&priv->dictionary_list, g_slist_free);
  // Comes after the loop, because returning a dictionary needs a live broker.
  if (priv->broker)
    enchant_broker_free (priv->broker);
  if (priv->underline_color)
    g_boxed_free (GDK_TYPE_COLOR, priv->underline_color);
  if (--live_entries == 0)
    codetable_free ();
  // Must be last: the parent's finalizers take the instance apart.
  G_OBJECT_CLASS (lojiva_spell_entry_parent_class)->finalize (object);
}

static void
lojiva_spell_entry_style_updated (GtkWidget *widget)
{
  // The parent goes first so that the new style is in place when the colour is read.
  GTK_WIDGET_CLASS (lojiva_spell_entry_parent_class)->style_updated (widget);
  LojivaSpellEntryPrivate *priv = LOJIVA_SPELL_ENTRY (widget)->priv;
  if (priv->underline_color)
    g_boxed_free (GDK_TYPE_COLOR, priv->underline_color);
  priv->underline_color = NULL;
  // gtk_widget_style_get returns a copy of the colour that the entry owns, which is why the former
  // one is freed above. NULL remains when the style sets no colour.
  gtk_widget_style_get (widget, "underline-color", &priv->underline_color, NULL);
}

static void
lojiva_spell_entry_class_init (LojivaSpellEntryClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  GtkWidgetClass *widget_class = GTK_WIDGET_CLASS (klass);
  object_class->get_property = lojiva_spell_entry_get_property;
  object_class->set_property = lojiva_spell_entry_set_property;
  object_class->finalize = lojiva_spell_entry_finalize;
  widget_class->button_press_event = lojiva_spell_entry_button_press;
  widget_class->draw = lojiva_spell_entry_draw;
  widget_class->style_updated = lojiva_spell_entry_style_updated;
  klass->word_check = lojiva_spell_entry_default_word_check;

  // The default given here is not applied at construction; lojiva_spell_entry_init sets the same
  // value by hand, and the two must be kept equal.
  g_object_class_install_property (object_class, PROP_CHECKED,
      g_param_spec_boolean ("checked", "Checked", "If checking spelling is enabled", TRUE,
          static_cast<GParamFlags> (G_PARAM_READWRITE)));
  gtk_widget_class_install_style_property (
      widget_class, g_param_spec_boxed ("underline-color", "Underline Color",
                        "Underline color of misspelled words.", GDK_TYPE_COLOR, G_PARAM_READABLE));
  // With G_SIGNAL_RUN_LAST the handlers connected in the normal way come before the dictionary
  // check, which lets them stop the emission by answering FALSE.
  entry_signals[SIGNAL_WORD_CHECK] = g_signal_new ("word_check", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST,
      G_STRUCT_OFFSET (LojivaSpellEntryClass, word_check), word_check_accumulator, NULL,
      lojiva_marshal_BOOLEAN__STRING, G_TYPE_BOOLEAN, 1, G_TYPE_STRING);
}

static void
lojiva_spell_entry_init (LojivaSpellEntry *entry)
{
  entry->priv = static_cast<LojivaSpellEntryPrivate *> (lojiva_spell_entry_get_instance_private (entry));
  LojivaSpellEntryPrivate *priv = entry->priv;
  // The table and the attribute list must exist before the default languages are activated:
  // activation looks up tags in the one, and update_underlines releases the other. The table frees
  // its keys; it has no free function for the dictionaries.
  priv->dictionary_table = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, NULL);
  priv->attributes = pango_attr_list_new ();
  priv->checked = TRUE;
  lojiva_spell_entry_activate_default_languages (entry);
  if (live_entries++ == 0)
    codetable_init ();
  g_signal_connect (entry, "popup-menu", G_CALLBACK (popup_menu), NULL);
  g_signal_connect (entry, "populate-popup", G_CALLBACK (populate_popup), NULL);
  g_signal_connect (entry, "changed", G_CALLBACK (on_changed), NULL);
  g_signal_connect (entry, "preedit-changed", G_CALLBACK (on_preedit_changed), NULL);
}

GtkWidget *
lojiva_spell_entry_new (void)
{
  return GTK_WIDGET (g_object_new (LOJIVA_TYPE_SPELL_ENTRY, NULL));
}

// The checks name their conditions exactly as written here.
// clang-format off
#define CHECK_ENTRY(entry, value) \
  G_STMT_START \
  { \
    g_return_val_if_fail (entry != NULL, value); \
    g_return_val_if_fail (LOJIVA_IS_SPELL_ENTRY(entry), value); \
  } \
  G_STMT_END
// clang-format on

GSList *
lojiva_spell_entry_get_languages (const LojivaSpellEntry *entry)
{
  CHECK_ENTRY (entry, NULL);
  // No broker means no language has been asked for yet, and the result is an empty list. Otherwise
  // the caller frees both the list and its strings.
  if (!entry->priv->broker)
    return NULL;
  GSList *tags = NULL;
  enchant_broker_list_dicts (
      entry->priv->broker,
      [] (const char *tag, const char *, const char *, const char *, void *data) {
        auto list = static_cast<GSList **> (data);
        *list = g_slist_append (*list, g_strdup (tag));
      },
      &tags);
  return tags;
}

gchar *
lojiva_spell_entry_get_language_name (const LojivaSpellEntry *entry, const gchar *lang)
{
  CHECK_ENTRY (entry, NULL);
  g_return_val_if_fail (lang != NULL && *lang != '\0', NULL);
  const gchar *language = "", *country = "";
  // Without a live entry to keep the code table loaded, it is loaded for this one lookup and freed
  // again.
  bool loaded = live_entries == 0;
  if (loaded)
    codetable_init ();
  codetable_lookup (lang, &language, &country);
  // The language "French" with the country "Canada" gives "French (Canada)"; an empty country
  // leaves the language alone. The name is formatted into a new string before the table may be
  // freed, and the caller owns it.
  gchar *name = country && *country ? g_strdup_printf ("%s (%s)", language, country)
                                    : g_strdup_printf ("%s", language);
  if (loaded)
    codetable_free ();
  return name;
}

gboolean
lojiva_spell_entry_language_is_active (LojivaSpellEntry *entry, const gchar *lang)
{
  CHECK_ENTRY (entry, FALSE);
  g_return_val_if_fail (lang != NULL && *lang != '\0', FALSE);
  // The keys are the tags Enchant reports, not the spelling given at activation, so the comparison
  // is with Enchant's form.
  return g_hash_table_contains (entry->priv->dictionary_table, lang);
}

// Activates a language without refreshing the underlines, so that callers handling several
// languages can do so once at the end. A language that is already active counts as success.
static gboolean
activate_one (LojivaSpellEntry *entry, const gchar *lang, GError **error)
{
  LojivaSpellEntryPrivate *priv = entry->priv;
  ensure_broker (priv);
  if (g_hash_table_contains (priv->dictionary_table, lang))
    return TRUE;
  EnchantDict *dict = enchant_broker_request_dict (priv->broker, lang);
  if (!dict)
    {
      g_set_error (error, LOJIVA_SPELL_ERROR, 0, gettext ("enchant error for language: %s"), lang);
      return FALSE;
    }
  gchar *tag = NULL;
  enchant_dict_describe (
      dict,
      [] (const char *lang_tag, const char *, const char *, const char *, void *data) {
        *static_cast<gchar **> (data) = g_strdup (lang_tag);
      },
      &tag);
  // Another spelling of an active language ("en-US" for "en_US"): Enchant
  // hands out the active dictionary again, which must not be listed twice.
  if (!tag)
    tag = g_strdup (lang);
  // The second check uses Enchant's own tag. If "en_US" is active and "en-US" is asked for, the
  // check above misses it and this one finds it; the extra request is given back and the listed
  // dictionary stays in use.
  if (g_hash_table_contains (priv->dictionary_table, tag))
    {
      free_dictionary (priv, dict);
      g_free (tag);
      return TRUE;
    }
  priv->dictionary_list = g_slist_append (priv->dictionary_list, dict);
  // The table takes over the tag, so it is not freed here. List and table must be changed
  // together, as each is searched without the other.
  g_hash_table_insert (priv->dictionary_table, tag, dict);
  return TRUE;
}

gboolean
lojiva_spell_entry_activate_language (LojivaSpellEntry *entry, const gchar *lang, GError **error)
{
  CHECK_ENTRY (entry, FALSE);
  g_return_val_if_fail (lang != NULL && *lang != '\0', FALSE);
  // A GError that is already set must not be overwritten, so the caller has to pass a cleared one
  // or NULL.
  if (error)
    g_return_val_if_fail (*error == NULL, FALSE);
  gboolean ok = activate_one (entry, lang, error);
  if (ok)
    recheck (entry);
  return ok;
}

// Deactivates one language, or all of them when lang is NULL. An inactive language is ignored.
void
lojiva_spell_entry_deactivate_language (LojivaSpellEntry *entry, const gchar *lang)
{
  g_return_if_fail (entry != NULL);
  // clang-format off
  g_return_if_fail (LOJIVA_IS_SPELL_ENTRY(entry));
  // clang-format on
  LojivaSpellEntryPrivate *priv = entry->priv;
  if (!priv->dictionary_list)
    return;
  if (lang)
    {
      auto dict = static_cast<EnchantDict *> (g_hash_table_lookup (priv->dictionary_table, lang));
      if (!dict)
        return;
      // The dictionary leaves both the list and the table before it is freed, so neither keeps a
      // dangling pointer.
      priv->dictionary_list = g_slist_remove (priv->dictionary_list, dict);
      g_hash_table_remove (priv->dictionary_table, lang);
      free_dictionary (priv, dict);
    }
  else
    {
      for (GSList *l = priv->dictionary_list; l; l = l->next)
        free_dictionary (priv, static_cast<EnchantDict *> (l->data));
      g_clear_pointer (&priv->dictionary_list, g_slist_free);
      g_hash_table_remove_all (priv->dictionary_table);
    }
  recheck (entry);
}

gboolean
lojiva_spell_entry_set_active_languages (LojivaSpellEntry *entry, GSList *langs, GError **error)
{
  CHECK_ENTRY (entry, FALSE);
  g_return_val_if_fail (langs != NULL, FALSE);
  // A NULL element would otherwise reach activate_one as a language, so the list is refused before
  // anything is changed.
  g_return_val_if_fail (g_slist_find (langs, NULL) == NULL, FALSE);
  if (error)
    g_return_val_if_fail (*error == NULL, FALSE);
  // The former languages are dropped first, so the new list alone decides the order. The first
  // language that fails ends the loop, with error set and those before it active.
  lojiva_spell_entry_deactivate_language (entry, NULL);
  for (GSList *l = langs; l; l = l->next)
    if (!activate_one (entry, static_cast<const gchar *> (l->data), error))
      return FALSE;
  recheck (entry);
  return TRUE;
}

// Lists the tags as Enchant reports them, in activation order. The caller frees the list and its
// strings.
GSList *
lojiva_spell_entry_get_active_languages (LojivaSpellEntry *entry)
{
  CHECK_ENTRY (entry, NULL);
  GSList *tags = NULL;
  for (GSList *l = entry->priv->dictionary_list; l; l = l->next)
    {
      gchar *tag = NULL;
      enchant_dict_describe (
          static_cast<EnchantDict *> (l->data),
          [] (const char *lang, const char *, const char *, const char *, void *data) {
            *static_cast<gchar **> (data) = g_strdup (lang);
          },
          &tag);
      tags = g_slist_append (tags, tag);
    }
  return tags;
}

// Picks dictionaries from the user's locale names, which GLib lists by preference, and falls back
// to English. It adds to the languages that are already active.
void
lojiva_spell_entry_activate_default_languages (LojivaSpellEntry *entry)
{
  g_return_if_fail (entry != NULL);
  // clang-format off
  g_return_if_fail (LOJIVA_IS_SPELL_ENTRY(entry));
  // clang-format on
  LojivaSpellEntryPrivate *priv = entry->priv;
  ensure_broker (priv);
  GSList *available = lojiva_spell_entry_get_languages (entry);
  const gchar *const *names = g_get_language_names ();
  gchar *previous = NULL;
  GSList *kept = NULL;
  for (gint i = 0; names[i]; i++)
    {
      const gchar *name = names[i];
      if (name[0] == 'C' || name[0] == 'c' || strlen (name) < 2)
        continue;
      // Names with the same first two letters as the last one kept are variants of it and are
      // passed over. From "de_DE.UTF-8", "de_DE", "de" just the first is kept, and cutting at the
      // dot makes it "de_DE".
      if (previous && strncmp (name, previous, 2) == 0)
        continue;
      gchar *copy = g_strdup (name);
      gchar *dot = strchr (copy, '.');
      if (dot)
        *dot = '\0';
      kept = g_slist_append (kept, copy);
      // Points into the kept list, which owns the copy, so it stays valid until that list is
      // freed.
      previous = copy;
    }
  // Just names that Enchant lists as available are tried, and errors are dropped: a missing
  // default language is no failure for the caller.
  for (GSList *l = kept; l; l = l->next)
    if (g_slist_find_custom (available, l->data, reinterpret_cast<GCompareFunc> (strcmp)))
      activate_one (entry, static_cast<const gchar *> (l->data), NULL);
  if (!priv->dictionary_list)
    activate_one (entry, "en", NULL);
  g_slist_free_full (kept, g_free);
  g_slist_free_full (available, g_free);
  // When this is called from lojiva_spell_entry_init no words have been split yet, so the loop in
  // update_underlines finds nothing to check.
  update_underlines (entry);
}

gboolean
lojiva_spell_entry_get_checked (LojivaSpellEntry *entry)
{
  CHECK_ENTRY (entry, FALSE);
  return entry->priv->checked;
}

gboolean
lojiva_spell_entry_is_checked (LojivaSpellEntry *entry)
{
  return lojiva_spell_entry_get_checked (entry);
}

void
lojiva_spell_entry_set_checked (LojivaSpellEntry *entry, gboolean checked)
{
  g_return_if_fail (entry != NULL);
  // clang-format off
  g_return_if_fail (LOJIVA_IS_SPELL_ENTRY(entry));
  // clang-format on
  LojivaSpellEntryPrivate *priv = entry->priv;
  // A gboolean may hold any nonzero value. Turning 2 into 1 makes the comparison below see it as
  // equal to TRUE, and no needless notification is sent.
  checked = checked != FALSE;
  if (priv->checked == checked)
    return;
  priv->checked = checked;
  g_object_notify (G_OBJECT (entry), "checked");
  if (checked || !gtk_widget_get_realized (GTK_WIDGET (entry)))
    recheck (entry);
  else
    {
      // Switching off replaces the layout's underlines with an empty list. The entry's own list is
      // kept, but the draw handler does not set it again while checked is FALSE. The layout takes
      // its own reference, so the local one is released.
      PangoAttrList *empty = pango_attr_list_new ();
      pango_layout_set_attributes (gtk_entry_get_layout (GTK_ENTRY (entry)), empty);
      pango_attr_list_unref (empty);
      gtk_widget_queue_draw (GTK_WIDGET (entry));
    }
}
