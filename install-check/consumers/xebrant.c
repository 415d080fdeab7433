/* The text-editor framework's types, error domains and metadata store; no
 * widget is made, since that needs a display.  */
#include <string.h>
#include <xebrant/xebrant.h>

int
main (void)
{
  int ok = strcmp (g_quark_to_string (LOVANE_FILE_LOADER_ERROR), "lovane-file-loader-error") == 0;
  ok = ok && strcmp (g_quark_to_string (LOVANE_FILE_SAVER_ERROR), "gtk-source-file-saver-error") == 0;
  ok = ok && g_type_is_a (LOVANE_TYPE_BUFFER, GTK_SOURCE_TYPE_BUFFER);
  ok = ok && g_type_is_a (LOVANE_TYPE_VIEW, GTK_SOURCE_TYPE_VIEW);
  /* The enum value found by nick belongs to the class, so the class reference is held until crlf
     has been compared. */
  GEnumClass *newline = g_type_class_ref (LOVANE_TYPE_NEWLINE_TYPE);
  GEnumValue *crlf = g_enum_get_value_by_nick (newline, "cr-lf");
  ok = ok && crlf && crlf->value == LOVANE_NEWLINE_TYPE_CR_LF;
  g_type_class_unref (newline);

  LovaneFile *file = lovane_file_new ();
  /* The file was given no location, so its short name is a numbered placeholder. */
  ok = ok && strcmp (lovane_file_get_short_name (file), "Untitled File 1") == 0;
  ok = ok && lovane_file_get_location (file) == NULL;
  LovaneFileMetadata *metadata = lovane_file_get_file_metadata (file);
  lovane_file_metadata_set (metadata, "position", "42");
  /* The returned string is the caller's to free. The metadata object is not released here, and it
     is used before the file is unreferenced. */
  gchar *value = lovane_file_metadata_get (metadata, "position");
  ok = ok && value && strcmp (value, "42") == 0;
  g_free (value);
  g_object_unref (file);

  /* Init and shutdown are paired even with nothing stored between them. */
  lovane_metadata_manager_init (NULL);
  lovane_metadata_manager_shutdown ();
  return ok ? 0 : 1;
}
