/* Parameters encode as the client sends them.  */
#include <string.h>
#include <xeoskar/xeoskar.h>

int
main (void)
{
  XeoskarParams *params = xeoskar_params_new ();
  xeoskar_params_add_string (params, "text", "a b");
  xeoskar_params_add_int64 (params, "count", 2);
  gchar *text = xeoskar_params_format (params, TRUE);
  int ok = strcmp (text, "?text=a%20b&count=2") == 0;
  g_free (text);
  xeoskar_params_free (params);
  XeoskarPost *post = xeoskar_post_new ();
  ok = ok && xeoskar_post_get_id (post) == NULL;
  g_object_unref (post);
  return ok ? 0 : 1;
}
