// The barcode service: a login that names the search server, then form
// searches whose answers may come gzip-compressed, in XML.
#include "lowarth-private.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>

namespace {

// The search server the login names is put into the search URL: only a
// host name with an optional port is taken.
bool
is_host (const char *value)
{
  if (!*value)
    return false;
  for (const char *p = value; *p; p++)
    if (!g_ascii_isalnum (*p) && !strchr (".-:[]", *p))
      return false;
  return true;
}

char *
escape (const char *value)
{
  return g_uri_escape_string (value, nullptr, FALSE);
}

} // namespace

SoupMessage *
lowarth_rl_login_message (void)
{
  LowarthSettings &s = lowarth_settings ();
  std::string uri = "http://" + s.login_host + ":" + std::to_string (s.login_port)
                    + "/getinfo.ashx?v=2.7.0&app=rl&responseId=20100708&udid=" + s.device_id;
  return soup_message_new (SOUP_METHOD_GET, uri.c_str ());
}

gboolean
lowarth_rl_read_login (LowarthEan *ean, SoupMessage *msg, GError **error)
{
  LowarthEanPrivate *priv = ean->priv;
  if (!priv->search_server)
    {
      std::string body (msg->response_body->data, msg->response_body->length);
      if (!body.empty () && body.back () == '|')
        body.pop_back ();
      GHashTable *items = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_free);
      gchar **parts = g_strsplit (body.c_str (), ",", -1);
      for (gchar **p = parts; *p; p++)
        {
          gchar **pair = g_strsplit (*p, "=", 2);
          if (pair[0] && pair[1])
            g_hash_table_replace (items, g_ascii_strdown (pair[0], -1), g_strdup (pair[1]));
          g_strfreev (pair);
        }
      g_strfreev (parts);
      auto *server = static_cast<const char *> (g_hash_table_lookup (items, "ssvr"));
      if (server && is_host (server))
        priv->search_server = g_strdup (server);
      g_hash_table_unref (items);
      if (!priv->search_server)
        {
          g_set_error_literal (
              error, LOWARTH_ERROR, LOWARTH_ERROR_PARSE, "Failed to parse login response from EAN service");
          return FALSE;
        }
    }
  priv->logged_in = TRUE;
  return TRUE;
}

SoupMessage *
lowarth_rl_search_message (LowarthEan *ean, const char *barcode)
{
  LowarthEanPrivate *priv = ean->priv;
  std::string uri = std::string ("http://") + priv->search_server + "/searchresults.ashx";
  SoupMessage *msg = soup_message_new (SOUP_METHOD_POST, uri.c_str ());
  gchar *code = escape (barcode);
  gchar *body = g_strdup_printf ("barcode=%s&btype=EAN13&cachedimages=ebay_small,googlelogo_24,thefindlogo"
                                 "&currency=GBP&locale=%s&udid=%s&v=2.7.0",
      code, priv->service + strlen ("rl-"), lowarth_settings ().device_id.c_str ());
  g_free (code);
  soup_message_set_request (msg, "application/x-www-form-urlencoded", SOUP_MEMORY_TAKE, body, strlen (body));
  return msg;
}

namespace {

// The most an answer may inflate to: a search answer is a line of XML, and
// a few compressed bytes could otherwise inflate to gigabytes.
constexpr gsize MAX_INFLATED_SIZE = 8 * 1024 * 1024;

// The answer: the body decompressed, or the body itself when it is not
// gzip data; none when decompressing gives nothing or more than
// MAX_INFLATED_SIZE bytes.
GBytes *
gunzip_or_raw (const char *data, gsize length)
{
  GConverter *decompressor = G_CONVERTER (g_zlib_decompressor_new (G_ZLIB_COMPRESSOR_FORMAT_GZIP));
  GInputStream *raw = g_memory_input_stream_new_from_data (data, gssize (length), nullptr);
  GInputStream *in = g_converter_input_stream_new (raw, decompressor);
  GByteArray *produced = g_byte_array_new ();
  GError *error = nullptr;
  bool too_large = false;
  guint8 chunk[64 * 1024];
  for (;;)
    {
      gssize n = g_input_stream_read (in, chunk, sizeof chunk, nullptr, &error);
      if (n <= 0)
        break;
      if (produced->len + gsize (n) > MAX_INFLATED_SIZE)
        {
          too_large = true;
          break;
        }
      g_byte_array_append (produced, chunk, guint (n));
    }
  GBytes *answer = nullptr;
  if (too_large)
    answer = nullptr;
  else if (produced->len > 0)
    answer = g_byte_array_free_to_bytes (g_steal_pointer (&produced));
  else if (error)
    answer = g_bytes_new (data, length);
  if (produced)
    g_byte_array_unref (produced);
  g_clear_error (&error);
  g_object_unref (in);
  g_object_unref (raw);
  g_object_unref (decompressor);
  return answer;
}

} // namespace

gboolean
lowarth_rl_read_search (SoupMessage *msg, char **title, char **image_url, GError **error)
{
  GBytes *answer = gunzip_or_raw (msg->response_body->data, msg->response_body->length);
  gboolean ok = FALSE;
  if (answer)
    {
      std::string text (
          static_cast<const char *> (g_bytes_get_data (answer, nullptr)), g_bytes_get_size (answer));
      ok = _rl_parse_lookup_response (text.c_str (), title, image_url);
      g_bytes_unref (answer);
    }
  if (!ok)
    g_set_error_literal (
        error, LOWARTH_ERROR, LOWARTH_ERROR_PARSE, "Failed to parse response from EAN service");
  return ok;
}

gboolean
_rl_parse_lookup_response (const char *response, char **title, char **image_url)
{
  g_return_val_if_fail (response != NULL, FALSE);
  g_return_val_if_fail (title != NULL, FALSE);
  auto doc = static_cast<xmlDocPtr> (lowarth_read_xml (response, strlen (response)));
  if (!doc)
    return FALSE;
  gboolean ok = FALSE;
  xmlNodePtr root = xmlDocGetRootElement (doc);
  if (root && g_ascii_strcasecmp (reinterpret_cast<const char *> (root->name), "response") == 0)
    {
      xmlChar *t = xmlGetProp (root, BAD_CAST "title");
      if (t)
        {
          ok = TRUE;
          *title = g_strdup (reinterpret_cast<const char *> (t));
          xmlFree (t);
          xmlChar *image = xmlGetProp (root, BAD_CAST "imageUrl");
          if (image_url)
            *image_url = image ? g_strdup (reinterpret_cast<const char *> (image)) : nullptr;
          if (image)
            xmlFree (image);
        }
    }
  xmlFreeDoc (doc);
  return ok;
}
