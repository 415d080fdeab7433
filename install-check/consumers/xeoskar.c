/* Parameters encode as the client sends them, and a post is read from a
   JSON object the program makes with jansson, whose json_t the header
   takes: the package's flags bring jansson's.  */
#include <jansson.h>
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

  json_error_t error;
  json_t *object = json_loads ("{\"id\": \"7\", \"text\": \"hello\", "
                               "\"user\": {\"username\": \"ada\", \"name\": \"Ada\"}}",
      0, &error);
  ok = ok && object != NULL;
  post = object != NULL ? _xeoskar_post_from_json (object) : NULL;
  ok = ok && post != NULL && g_strcmp0 (xeoskar_post_get_id (post), "7") == 0
       && g_strcmp0 (xeoskar_post_get_text (post), "hello") == 0
       && g_strcmp0 (xeoskar_post_get_author (post), "ada") == 0
       && g_strcmp0 (xeoskar_post_get_author_name (post), "Ada") == 0;
  if (post != NULL)
    g_object_unref (post);
  json_decref (object);
  return ok ? 0 : 1;
}
