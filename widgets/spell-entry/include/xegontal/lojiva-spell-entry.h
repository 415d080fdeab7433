/* A single-line text entry that checks its words against Enchant
 * dictionaries, underlines the misspelt ones and offers suggestions, adding
 * a word to the personal dictionary and ignoring it in its context menu. */
#ifndef XEGONTAL_LOJIVA_SPELL_ENTRY_H
#define XEGONTAL_LOJIVA_SPELL_ENTRY_H

#include <gtk/gtk.h>

G_BEGIN_DECLS

#define LOJIVA_TYPE_SPELL_ENTRY (lojiva_spell_entry_get_type ())
#define LOJIVA_SPELL_ENTRY(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOJIVA_TYPE_SPELL_ENTRY, LojivaSpellEntry))
#define LOJIVA_SPELL_ENTRY_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), LOJIVA_TYPE_SPELL_ENTRY, LojivaSpellEntryClass))
#define LOJIVA_IS_SPELL_ENTRY(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOJIVA_TYPE_SPELL_ENTRY))
#define LOJIVA_IS_SPELL_ENTRY_CLASS(klass) (G_TYPE_CHECK_CLASS_TYPE ((klass), LOJIVA_TYPE_SPELL_ENTRY))
#define LOJIVA_SPELL_ENTRY_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), LOJIVA_TYPE_SPELL_ENTRY, LojivaSpellEntryClass))

/* The entry is a GTK widget: use it from the GTK main thread only.  Its
 * instance and class add nothing public but the class handler below. */
typedef struct _LojivaSpellEntry LojivaSpellEntry;
typedef struct _LojivaSpellEntryClass LojivaSpellEntryClass;
typedef struct _LojivaSpellEntryPrivate LojivaSpellEntryPrivate;
struct _LojivaSpellEntry {
  GtkEntry parent_instance;
  LojivaSpellEntryPrivate *priv;
};

struct _LojivaSpellEntryClass {
  GtkEntryClass parent_class;

  /* The default handler of "word_check": TRUE when @word is misspelt. */
  gboolean (*word_check) (LojivaSpellEntry *entry, const gchar *word);
};

#define LOJIVA_SPELL_ERROR (lojiva_spell_error_quark ())

/* The handle of the loaded library, which locates its installation. */
extern void *lojiva_dll;

/* The entry's GType, and the error domain of the language calls (code 0:
 * Enchant has no dictionary for the language asked for). */
GType lojiva_spell_entry_get_type (void) G_GNUC_CONST;
GQuark lojiva_spell_error_quark (void);

/**
 * lojiva_spell_entry_new:
 *
 * A new entry (floating, as every widget) with checking on and the
 * dictionaries of the user's locale languages active.
 *
 * Returns: (transfer floating): the entry
 */
GtkWidget *lojiva_spell_entry_new (void);
/**
 * lojiva_spell_entry_get_languages:
 * @entry: a #LojivaSpellEntry
 *
 * Newly allocated tags of every dictionary Enchant offers (free the list
 * and its strings).
 *
 * Returns: (transfer full) (element-type utf8) (nullable): the tags, NULL
 *   when there are none
 */
GSList *lojiva_spell_entry_get_languages (const LojivaSpellEntry *entry);
/**
 * lojiva_spell_entry_get_language_name:
 * @entry: a #LojivaSpellEntry
 * @lang: a language tag such as "pt_BR"
 *
 * A newly allocated display name of a language tag such as "pt_BR".
 *
 * Returns: (transfer full): the display name
 */
gchar *lojiva_spell_entry_get_language_name (const LojivaSpellEntry *entry, const gchar *lang);
/**
 * lojiva_spell_entry_language_is_active:
 * @entry: a #LojivaSpellEntry
 * @lang: a language tag
 *
 * Returns: %TRUE when the dictionary of @lang is active
 *
 * Whether the dictionary of @lang is active.
 */
gboolean lojiva_spell_entry_language_is_active (LojivaSpellEntry *entry, const gchar *lang);
/**
 * lojiva_spell_entry_activate_language:
 * @entry: a #LojivaSpellEntry
 * @lang: a language tag
 * @error: where the error is put, or NULL
 *
 * Activates the dictionary of @lang; FALSE with the error when there is
 * none.
 */
gboolean lojiva_spell_entry_activate_language (LojivaSpellEntry *entry, const gchar *lang, GError **error);
/**
 * lojiva_spell_entry_deactivate_language:
 * @entry: a #LojivaSpellEntry
 * @lang: (nullable): a language tag, or NULL
 *
 * Deactivates @lang, or every language when @lang is NULL.
 */
void lojiva_spell_entry_deactivate_language (LojivaSpellEntry *entry, const gchar *lang);
/**
 * lojiva_spell_entry_set_active_languages:
 * @entry: a #LojivaSpellEntry
 * @langs: (element-type utf8): the language tags
 * @error: where the error is put, or NULL
 *
 * Makes @langs the active languages, in that order; FALSE with the error
 * at the first one that has no dictionary.
 */
gboolean lojiva_spell_entry_set_active_languages (LojivaSpellEntry *entry, GSList *langs, GError **error);
/**
 * lojiva_spell_entry_get_active_languages:
 * @entry: a #LojivaSpellEntry
 *
 * Newly allocated tags of the active dictionaries, in activation order.
 *
 * Returns: (transfer full) (element-type utf8) (nullable): the tags, NULL
 *   when none is active
 */
GSList *lojiva_spell_entry_get_active_languages (LojivaSpellEntry *entry);
/**
 * lojiva_spell_entry_activate_default_languages:
 * @entry: a #LojivaSpellEntry
 *
 * Activates the dictionaries of the user's locale languages that Enchant
 * offers, or "en" when none of them is available.
 */
void lojiva_spell_entry_activate_default_languages (LojivaSpellEntry *entry);
/**
 * lojiva_spell_entry_get_checked:
 * @entry: a #LojivaSpellEntry
 *
 * Whether the entry checks its text.
 *
 * Returns: %TRUE when checking is on
 */
gboolean lojiva_spell_entry_get_checked (LojivaSpellEntry *entry);
/**
 * lojiva_spell_entry_is_checked:
 * @entry: a #LojivaSpellEntry
 *
 * The same as lojiva_spell_entry_get_checked().
 *
 * Returns: %TRUE when checking is on
 */
gboolean lojiva_spell_entry_is_checked (LojivaSpellEntry *entry);
/**
 * lojiva_spell_entry_set_checked:
 * @entry: a #LojivaSpellEntry
 * @checked: %TRUE to check the text and underline misspelt words, %FALSE to
 *   stop and remove the underlines
 *
 * Turns checking on or off.
 */
void lojiva_spell_entry_set_checked (LojivaSpellEntry *entry, gboolean checked);

/* The language and country names of the iso-codes tables below the
 * installation directory.  Lookup gives the names of a tag's language and
 * country parts (a code the tables do not know is its own name); the names
 * are owned by the tables. */
void codetable_init (void);
void codetable_free (void);
/**
 * codetable_lookup:
 * @language_code: a tag such as "pt_BR"
 * @language_name: (out) (optional) (transfer none): the language name
 * @country_name: (out) (optional) (transfer none): the country name, left
 *   as it is when the tag has no country part
 *
 * The names of the language and country parts of @language_code, owned by
 * the tables.
 */
void codetable_lookup (const gchar *language_code, const gchar **language_name, const gchar **country_name);

G_END_DECLS

#endif
