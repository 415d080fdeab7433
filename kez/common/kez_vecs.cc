/* String vectors.  */
#include "kez_vecs.h"

// Cuts a text at a delimiter into freshly allocated strings and appends them to a vector, which
// the caller releases together with its strings. Neighbouring delimiters give empty strings:
// "a;;b" yields "a", "" and "b", and an empty text yields one empty string.
static void
split_append (VEC (char_ptr) * *vecp, const char *text, char delimiter)
{
  for (;;)
    {
      const char *end = strchr (text, delimiter);
      size_t n = end != nullptr ? (size_t) (end - text) : strlen (text);
      char *piece = (char *) common_xmalloc (n + 1);
      memcpy (piece, text, n);
      piece[n] = '\0';
      VEC_safe_push (char_ptr, *vecp, piece);
      if (end == nullptr)
	break;
      text = end + 1;
    }
}

VEC (char_ptr) * string_split_by_char (const char *text, char delimiter)
{
  VEC (char_ptr) *result = nullptr;
  split_append (&result, text, delimiter);
  return result;
}

VEC (char_ptr) * path_list_split (const char *text)
{
  return string_split_by_char (text, ';');
}

// Keeps the entries already in *VECP and adds the new ones after them.
void
path_list_split_append (VEC (char_ptr) * *vecp, const char *text)
{
  split_append (vecp, text, ';');
}

void
char_ptr_vector_free (VEC (char_ptr) * vec)
{
  char_ptr s;
  for (unsigned ix = 0; VEC_iterate (char_ptr, vec, ix, s); ix++)
    free (s);
  VEC_free (char_ptr, vec);
}
