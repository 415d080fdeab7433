// Text value types: the long text fundamental, its parameter specification
// and the identifier text type.
#include "lostrave_private.h"

#include <gobject/gvaluecollector.h>
#include <string.h>

namespace {
// data[1] flag: the text is borrowed (filled without copying).
const guint NOCOPY = G_VALUE_NOCOPY_CONTENTS;

// data[0] holds the text pointer and data[1] the ownership flags. With flags of 0 the value owns
// its text and longtext_free releases it.
void
longtext_init (GValue *value)
{
  value->data[0].v_pointer = NULL;
  value->data[1].v_uint = 0;
}

void
longtext_free (GValue *value)
{
  if (!(value->data[1].v_uint & NOCOPY))
    g_free (value->data[0].v_pointer);
}

// The copy owns its text whatever the source did, so the flag is reset and not taken over; a
// copied NOCOPY flag would leak the duplicate. Old contents of dst are not freed here.
void
longtext_copy (const GValue *src, GValue *dst)
{
  dst->data[0].v_pointer = g_strdup ((const gchar *) src->data[0].v_pointer);
  dst->data[1].v_uint = 0;
}

// Takes the text from a variable argument list, as g_object_set does. Returning NULL means
// success; a string would be an error message.
gchar *
longtext_collect (GValue *value, guint, GTypeCValue *collect_values, guint collect_flags)
{
  const gchar *text = (const gchar *) collect_values[0].v_pointer;
  if (text == NULL)
    value->data[0].v_pointer = NULL;
  else if (collect_flags & G_VALUE_NOCOPY_CONTENTS)
    {
      // The caller's text is used as it is and must outlive the value. The flag keeps
      // longtext_free from freeing it.
      value->data[0].v_pointer = (gpointer) text;
      value->data[1].v_uint = NOCOPY;
    }
  else
    value->data[0].v_pointer = g_strdup (text);
  return NULL;
}

// Counterpart of longtext_collect for reading a value out, as g_object_get does. Without the
// NOCOPY flag the caller gets a copy to free; with it, a pointer that still belongs to the value.
gchar *
longtext_lcopy (const GValue *value, guint, GTypeCValue *collect_values, guint collect_flags)
{
  gchar **location = (gchar **) collect_values[0].v_pointer;
  if (location == NULL)
    return g_strdup_printf ("value location for `%s' passed as NULL", G_VALUE_TYPE_NAME (value));
  if (value->data[0].v_pointer == NULL)
    *location = NULL;
  else if (collect_flags & G_VALUE_NOCOPY_CONTENTS)
    *location = (gchar *) value->data[0].v_pointer;
  else
    *location = g_strdup ((const gchar *) value->data[0].v_pointer);
  return NULL;
}

gpointer
longtext_peek (const GValue *value)
{
  return value->data[0].v_pointer;
}

void
transform_longtext_to_string (const GValue *src, GValue *dst)
{
  g_value_set_string (dst, (const gchar *) src->data[0].v_pointer);
}

void
transform_string_to_longtext (const GValue *src, GValue *dst)
{
  // The target may already hold a text. It has to be released while its flag still tells who owns
  // it, before both slots are overwritten.
  longtext_free (dst);
  dst->data[0].v_pointer = g_value_dup_string (src);
  dst->data[1].v_uint = 0;
}

// A NULL character set means that position is not checked, so a new specification accepts every
// text unchanged.
void
param_longtext_init (GParamSpec *pspec)
{
  LostraveParamSpecLongtext *spec = (LostraveParamSpecLongtext *) pspec;
  spec->default_value = NULL;
  spec->cset_first = NULL;
  spec->cset_nth = NULL;
  spec->substitutor = '_';
  spec->null_fold_if_empty = FALSE;
  spec->ensure_non_null = FALSE;
}

void
param_longtext_finalize (GParamSpec *pspec)
{
  LostraveParamSpecLongtext *spec = (LostraveParamSpecLongtext *) pspec;
  g_free (spec->default_value);
  g_free (spec->cset_first);
  g_free (spec->cset_nth);
  spec->default_value = spec->cset_first = spec->cset_nth = NULL;
  // The parent's finalize releases the specification itself, so it has to come last, after the
  // texts are freed.
  GParamSpecClass *parent = (GParamSpecClass *) g_type_class_peek (G_TYPE_PARAM);
  parent->finalize (pspec);
}

void
param_longtext_set_default (GParamSpec *pspec, GValue *value)
{
  LostraveParamSpecLongtext *spec = (LostraveParamSpecLongtext *) pspec;
  value->data[0].v_pointer = g_strdup (spec->default_value);
  value->data[1].v_uint = 0;
}

// Corrects the value in place and returns TRUE if something was changed. With cset_first "ab",
// cset_nth "ab1" and substitutor '_', the text "1a-" becomes "_a_": the first and third characters
// are replaced.
gboolean
param_longtext_validate (GParamSpec *pspec, GValue *value)
{
  LostraveParamSpecLongtext *spec = (LostraveParamSpecLongtext *) pspec;
  gchar *text = (gchar *) value->data[0].v_pointer;
  guint changed = 0;
  if (text != NULL && text[0] != '\0')
    {
      // Borrowed text belongs to someone else, so a private copy is made before characters are
      // overwritten.
      if (value->data[1].v_uint & NOCOPY)
        {
          text = g_strdup (text);
          value->data[0].v_pointer = text;
          value->data[1].v_uint = 0;
        }
      if (spec->cset_first != NULL && !strchr (spec->cset_first, text[0]))
        {
          text[0] = spec->substitutor;
          changed++;
        }
      if (spec->cset_nth != NULL)
        for (gchar *p = text + 1; *p != '\0'; p++)
          if (!strchr (spec->cset_nth, *p))
            {
              *p = spec->substitutor;
              changed++;
            }
    }
  if (spec->null_fold_if_empty && text != NULL && text[0] == '\0')
    {
      if (!(value->data[1].v_uint & NOCOPY))
        g_free (text);
      value->data[0].v_pointer = NULL;
      value->data[1].v_uint = 0;
      // Lets the next check see the folded result. With both flags set, "" is folded to NULL and
      // then replaced by a new "", and the function reports a change.
      text = NULL;
      changed++;
    }
  if (spec->ensure_non_null && text == NULL)
    {
      value->data[0].v_pointer = g_strdup ("");
      value->data[1].v_uint = 0;
      changed++;
    }
  return changed != 0;
}

// NULL sorts before any text, including "", and two NULLs are equal. Other texts compare by bytes,
// not by locale.
gint
param_longtext_values_cmp (GParamSpec *, const GValue *value1, const GValue *value2)
{
  const gchar *a = (const gchar *) value1->data[0].v_pointer;
  const gchar *b = (const gchar *) value2->data[0].v_pointer;
  if (a == NULL)
    return b != NULL ? -1 : 0;
  if (b == NULL)
    return 1;
  return strcmp (a, b);
}
} // namespace

GType
lostrave_longtext_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      // The format "p" stands for one pointer argument: the text itself when collecting, the
      // address of a gchar pointer when copying out.
      static const GTypeValueTable table = {
        longtext_init,
        longtext_free,
        longtext_copy,
        longtext_peek,
        "p",
        longtext_collect,
        "p",
        longtext_lcopy,
      };
      // The sizes are 0 because the type has neither class nor instances; it exists only as the
      // contents of a GValue.
      const GTypeInfo info = { 0, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL, &table };
      const GTypeFundamentalInfo finfo = { G_TYPE_FLAG_DERIVABLE };
      GType t = g_type_register_fundamental (
          g_type_fundamental_next (), "LostraveLongtext", &info, &finfo, (GTypeFlags) 0);
      // Registered in both directions so that g_value_transform can move text between this type
      // and plain strings.
      g_value_register_transform_func (t, G_TYPE_STRING, transform_longtext_to_string);
      g_value_register_transform_func (G_TYPE_STRING, t, transform_string_to_longtext);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

GType
lostrave_param_longtext_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      // Asking for the value type here registers the long text type first if that has not happened
      // yet.
      const GParamSpecTypeInfo info = {
        sizeof (LostraveParamSpecLongtext),
        16,
        param_longtext_init,
        lostrave_longtext_get_type (),
        param_longtext_finalize,
        param_longtext_set_default,
        param_longtext_validate,
        param_longtext_values_cmp,
      };
      GType t = g_param_type_register_static ("LostraveParamLongtext", &info);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

GParamSpec *
lostrave_param_spec_longtext (
    const gchar *name, const gchar *nick, const gchar *blurb, const gchar *default_value, GParamFlags flags)
{
  LostraveParamSpecLongtext *spec = (LostraveParamSpecLongtext *) g_param_spec_internal (
      LOSTRAVE_TYPE_PARAM_LONGTEXT, name, nick, blurb, flags);
  // An invalid name gives no parameter (and a critical of its own).
  if (spec == NULL)
    return NULL;
  g_free (spec->default_value);
  spec->default_value = g_strdup (default_value);
  // The result carries a floating reference, which g_object_class_install_property takes over.
  return G_PARAM_SPEC (spec);
}

GType
lostrave_guid_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      // A text type of its own so that identifier properties can be told
      // from other texts; it behaves as a plain text.
      const GTypeInfo info = { 0, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL, NULL };
      // Deriving from G_TYPE_STRING keeps G_VALUE_HOLDS_STRING and g_value_get_string working on
      // these values; with no value table of its own the type uses the string one.
      GType t = g_type_register_static (G_TYPE_STRING, "LostraveGuid", &info, (GTypeFlags) 0);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}
