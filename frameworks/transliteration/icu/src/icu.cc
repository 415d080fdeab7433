// The ICU back-end: transliterators over ICU's transform service.
#include <xesimbar/xesim.h>

#include <gio/gio.h>
#include <unicode/ustring.h>
#include <unicode/utrans.h>

#include <cstring>

extern "C" {
// The host looks these two entry points up by plain name with g_module_symbol, so they need C
// linkage; a C++-mangled name would make the module fail to load.
G_MODULE_EXPORT void xesim_module_load (GTypeModule *module);
G_MODULE_EXPORT void xesim_module_unload (GTypeModule *module);
}

// The parent instance has to stay the first member, because the methods below cast between the
// GObject pointer and this struct. GObject zero-fills new instances, so trans is NULL until
// icu_initable_init opens it, and the object owns it until icu_finalize.
typedef struct {
  XesimTransliterator parent_instance;
  UTransliterator *trans;
} TransliteratorIcu;
typedef XesimTransliteratorClass TransliteratorIcuClass;

GType transliterator_icu_get_type (void);
static void transliterator_icu_initable_init (GInitableIface *iface);
// The type is dynamic because it is registered through a GTypeModule. Implementing GInitable is
// what makes xesim_transliterator_get build it with g_initable_new, so that an identifier ICU
// rejects comes back as a GError.
G_DEFINE_DYNAMIC_TYPE_EXTENDED (TransliteratorIcu, transliterator_icu, XESIM_TYPE_TRANSLITERATOR, 0,
    G_IMPLEMENT_INTERFACE_DYNAMIC (G_TYPE_INITABLE, transliterator_icu_initable_init))

// UTF-8 to UTF-16; none (with the warning) when ICU refuses.
static UChar *
to_utf16 (const char *input, int32_t *length, UErrorCode *failure)
{
  UErrorCode status = U_ZERO_ERROR;
  // The first pass has no buffer and only measures: ICU reports overflow and stores the number of
  // UTF-16 units, without the terminator, in length. Empty input has nothing to overflow, so it
  // takes the failure branch below.
  u_strFromUTF8 (NULL, 0, length, input, -1, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR)
    {
      g_warning ("can't get the number of chars in UTF-8 string: %s", u_errorName (status));
      *failure = status;
      return NULL;
    }
  // One extra unit holds the terminator: seven Han characters give length 7 and a buffer of 8. The
  // caller frees the result with g_free.
  UChar *text = g_new0 (UChar, *length + 1);
  status = U_ZERO_ERROR;
  u_strFromUTF8 (text, *length + 1, NULL, input, -1, &status);
  if (U_FAILURE (status))
    {
      g_warning ("can't convert UTF-8 string to ustring: %s", u_errorName (status));
      *failure = status;
      g_free (text);
      return NULL;
    }
  return text;
}

static char *
to_utf8 (const UChar *text, int32_t length)
{
  UErrorCode status = U_ZERO_ERROR;
  int32_t bytes = 0;
  // Measures first and converts second, like to_utf16, but takes an explicit length instead of
  // relying on a terminator. The result comes from GLib's allocator because it is handed to the
  // API's caller, who releases it with g_free.
  u_strToUTF8 (NULL, 0, &bytes, text, length, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR)
    {
      g_warning ("can't get the number of byte required to convert ustring: %s", u_errorName (status));
      return NULL;
    }
  char *out = static_cast<char *> (g_malloc0 (static_cast<gsize> (bytes) + 1));
  status = U_ZERO_ERROR;
  u_strToUTF8 (out, bytes + 1, NULL, text, length, &status);
  if (U_FAILURE (status))
    {
      g_warning ("can't convert ustring to UTF-8 string: %s", u_errorName (status));
      g_free (out);
      return NULL;
    }
  return out;
}

// Input arrives non-NULL and valid, since xesim_transliterator_transliterate checks both before
// dispatching here.
static char *
icu_transliterate (XesimTransliterator *base, const char *input, guint *end, GError **error)
{
  TransliteratorIcu *self = reinterpret_cast<TransliteratorIcu *> (base);
  int32_t length = 0;
  UErrorCode failure = U_ZERO_ERROR;
  UChar *source = to_utf16 (input, &length, &failure);
  if (!source)
    {
      g_set_error (error, XESIM_ERROR, XESIM_ERROR_TRANSLITERATE, "failed to transliterate: %s",
          u_errorName (failure));
      return NULL;
    }
  int32_t capacity = length + 1;
  UChar *text = NULL;
  int32_t text_length = 0;
  for (;;)
    {
      // Each attempt works on a fresh copy of the unchanged input.
      g_free (text);
      text = g_new0 (UChar, capacity);
      memcpy (text, source, sizeof (UChar) * static_cast<gsize> (length));
      text_length = length;
      // ICU reads the limit as the end of the range to transform and overwrites it with the new
      // end, so it is set again on every attempt, as are text_length and status.
      int32_t limit = length;
      UErrorCode status = U_ZERO_ERROR;
      utrans_transUChars (self->trans, text, &text_length, capacity, 0, &limit, &status);
      if (status == U_BUFFER_OVERFLOW_ERROR)
        {
          // On overflow ICU leaves the needed length in text_length. If 7 units grow to 20, the
          // first try with capacity 8 overflows and the next one runs with 21.
          capacity = text_length + 1;
          continue;
        }
      if (U_FAILURE (status))
        {
          g_set_error (error, XESIM_ERROR, XESIM_ERROR_TRANSLITERATE, "failed to transliterate: %s",
              u_errorName (status));
          g_free (text);
          g_free (source);
          return NULL;
        }
      break;
    }
  char *out = to_utf8 (text, text_length);
  // The whole input is consumed on success, so the offset is its length in UTF-16 units, not
  // bytes: one character outside the BMP counts as 2. On failure *end is left untouched.
  if (out && end)
    *end = static_cast<guint> (length);
  g_free (text);
  g_free (source);
  return out;
}

static gboolean
icu_initable_init (GInitable *initable, GCancellable *, GError **error)
{
  TransliteratorIcu *self = reinterpret_cast<TransliteratorIcu *> (initable);
  char *name = NULL;
  // The name is construct-only and therefore already set when GInitable runs. g_object_get hands
  // out a copy, freed once it is converted.
  g_object_get (initable, "name", &name, NULL);
  int32_t length = 0;
  UErrorCode failure = U_ZERO_ERROR;
  UChar *id = name ? to_utf16 (name, &length, &failure) : NULL;
  g_free (name);
  UErrorCode status = U_ZERO_ERROR;
  if (id)
    self->trans = utrans_openU (id, length, UTRANS_FORWARD, NULL, 0, NULL, &status);
  g_free (id);
  // A missing name, a failed conversion and an identifier ICU refuses all end here with the same
  // error code.
  if (!self->trans || U_FAILURE (status))
    {
      g_set_error_literal (error, XESIM_ERROR, XESIM_ERROR_OPEN, "can't open ICU utrans");
      return FALSE;
    }
  return TRUE;
}

static void
transliterator_icu_initable_init (GInitableIface *iface)
{
  iface->init = icu_initable_init;
}

static void
icu_finalize (GObject *object)
{
  TransliteratorIcu *self = reinterpret_cast<TransliteratorIcu *> (object);
  // An object whose init failed is finalized too, with trans still NULL.
  if (self->trans)
    utrans_close (self->trans);
  G_OBJECT_CLASS (transliterator_icu_parent_class)->finalize (object);
}

static void
transliterator_icu_class_init (TransliteratorIcuClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = icu_finalize;
  klass->transliterate = icu_transliterate;
}

static void
transliterator_icu_class_finalize (TransliteratorIcuClass *)
{
}

static void
transliterator_icu_init (TransliteratorIcu *)
{
}

void
xesim_module_load (GTypeModule *module)
{
  // Registration has to come first: the get_type function only returns the id that this call
  // stores.
  transliterator_icu_register_type (module);
  xesim_implement_transliterator ("icu", transliterator_icu_get_type ());
}

void
xesim_module_unload (GTypeModule *)
{
}
