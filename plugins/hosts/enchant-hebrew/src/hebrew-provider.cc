/* A Hebrew spelling provider over the hspell engine.  The broker speaks
 * UTF-8 and hspell ISO-8859-8: every word is converted on the way in and
 * every suggestion on the way out.  */
#include "provider-v1.h"

#include <glib.h>

extern "C" {
#include <hspell.h>
}

#include <cstring>

namespace {

/* hspell keeps the dictionary path it is given; the string it points at
 * lives here until the next path replaces it.  */
gchar *dictionary_path = nullptr;

void
set_dictionary_path (gchar *path)
{
  hspell_set_dictionary_path (path);
  g_free (dictionary_path);
  dictionary_path = path;
}

/* Every byte up to @len or the first NUL is a Hebrew letter, a geresh or
 * gershayim written as an apostrophe or a double quote, or one of the
 * typographic quotes 0x92 to 0x94.  */
bool
is_hebrew (const char *word, size_t len)
{
  for (size_t i = 0; i < len && word[i] != '\0'; i++)
    {
      unsigned char c = static_cast<unsigned char> (word[i]);
      if (!((c >= 0xE0 && c <= 0xFA) || c == '\'' || c == '"' || (c >= 0x92 && c <= 0x94)))
        return false;
    }
  return true;
}

/* The word in ISO-8859-8, or NULL when it has no such form.  */
gchar *
to_hebrew_charset (const char *word, size_t len, gsize *out_len)
{
  return g_convert (word, static_cast<gssize> (len), "ISO-8859-8", "UTF-8", nullptr, out_len, nullptr);
}

int
dict_check (MuhebraDictV1 *me, const char *word, size_t len)
{
  struct dict_radix *dict = static_cast<struct dict_radix *> (me->user_data);
  gsize hlen = 0;
  gchar *hword = to_hebrew_charset (word, len, &hlen);
  if (hword == nullptr)
    return 0;
  if (!is_hebrew (hword, hlen))
    {
      g_free (hword);
      return 0;
    }
  int preflen = 0;
  bool correct = hspell_check_word (dict, hword, &preflen) == 1 || hspell_is_canonic_gimatria (hword) != 0;
  g_free (hword);
  return correct ? 0 : 1;
}

char **
dict_suggest (MuhebraDictV1 *me, const char *word, size_t len, size_t *out_n_suggs)
{
  struct dict_radix *dict = static_cast<struct dict_radix *> (me->user_data);
  gsize hlen = 0;
  gchar *hword = to_hebrew_charset (word, len, &hlen);
  if (hword == nullptr)
    return nullptr;
  if (!is_hebrew (hword, hlen))
    {
      g_free (hword);
      return nullptr;
    }

  struct corlist cl;
  corlist_init (&cl);
  hspell_trycorrect (dict, hword, &cl);
  g_free (hword);

  int n = corlist_n (&cl);
  if (n <= 0)
    {
      *out_n_suggs = 0;
      corlist_free (&cl);
      return nullptr;
    }
  char **suggestions = g_new0 (char *, n + 1);
  int out = 0;
  for (int i = 0; i < n; i++)
    {
      gchar *utf8 = g_convert (corlist_str (&cl, i), -1, "UTF-8", "ISO-8859-8", nullptr, nullptr, nullptr);
      /* Every ISO-8859-8 byte that hspell writes has a UTF-8 form; a
       * suggestion without one is left out rather than sent broken.  */
      if (utf8 != nullptr)
        suggestions[out++] = utf8;
    }
  corlist_free (&cl);
  *out_n_suggs = static_cast<size_t> (out);
  if (out == 0)
    {
      g_free (suggestions);
      return nullptr;
    }
  return suggestions;
}

MuhebraDictV1 *
provider_request_dict (MuhebraProviderV1 *me, const char *tag)
{
  if (tag == nullptr || strncmp (tag, "he", 2) != 0)
    return nullptr;

  char *prefix = muhebra_broker_get_prefix_dir ();
  if (prefix != nullptr)
    {
      set_dictionary_path (g_build_filename (prefix, "share", "enchant", "hspell", "hebrew.wgz", nullptr));
      g_free (prefix);
    }

  struct dict_radix *dict = nullptr;
  if (hspell_init (&dict, HSPELL_OPT_DEFAULT) != 0 || dict == nullptr)
    {
      muhebra_provider_set_error (me, "can't create new dict.");
      return nullptr;
    }

  MuhebraDictV1 *record = g_new0 (MuhebraDictV1, 1);
  record->user_data = dict;
  record->check = dict_check;
  record->suggest = dict_suggest;
  return record;
}

void
provider_dispose_dict (MuhebraProviderV1 *, MuhebraDictV1 *dict)
{
  hspell_uninit (static_cast<struct dict_radix *> (dict->user_data));
  g_free (dict);
}

int
provider_dictionary_exists (MuhebraProviderV1 *, const char *tag)
{
  return g_strcmp0 (tag, "he") == 0 || g_strcmp0 (tag, "he_IL") == 0;
}

const char *
provider_identify (MuhebraProviderV1 *)
{
  return "hspell";
}

const char *
provider_describe (MuhebraProviderV1 *)
{
  return "Hspell Provider";
}

void
provider_free_string_list (MuhebraProviderV1 *, char **str_list)
{
  g_strfreev (str_list);
}

char **
provider_list_dicts (MuhebraProviderV1 *, size_t *out_n_dicts)
{
  const char *path = hspell_get_dictionary_path ();
  if (path == nullptr || *path == '\0' || !g_file_test (path, G_FILE_TEST_EXISTS))
    {
      *out_n_dicts = 0;
      return nullptr;
    }
  char **list = g_new0 (char *, 2);
  list[0] = g_strdup ("he");
  *out_n_dicts = 1;
  return list;
}

void
provider_dispose (MuhebraProviderV1 *me)
{
  g_free (me);
}

} // namespace

MuhebraProviderV1 *
muhebra_provider_new (void)
{
  MuhebraProviderV1 *provider = g_new0 (MuhebraProviderV1, 1);
  provider->dispose = provider_dispose;
  provider->request_dict = provider_request_dict;
  provider->dispose_dict = provider_dispose_dict;
  provider->dictionary_exists = provider_dictionary_exists;
  provider->identify = provider_identify;
  provider->describe = provider_describe;
  provider->free_string_list = provider_free_string_list;
  provider->list_dicts = provider_list_dicts;
  return provider;
}
