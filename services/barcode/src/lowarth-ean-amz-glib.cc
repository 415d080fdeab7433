// The product service: item look-ups by EAN with signed queries, and their
// XML answers.
#include "lowarth-private.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

void
replace_all (std::string &text, const std::string &from, const std::string &to, size_t start = 0)
{
  for (size_t at = text.find (from, start); at != std::string::npos; at = text.find (from, at + to.size ()))
    text.replace (at, from.size (), to);
}

// Pairs compare over the length of the shorter one, so that a pair that
// begins another compares equal to it; the sort keeps equal pairs in order.
void
sort_pairs (std::vector<std::string> &pairs)
{
  std::stable_sort (pairs.begin (), pairs.end (), [] (const std::string &a, const std::string &b) {
    return memcmp (a.data (), b.data (), std::min (a.size (), b.size ())) < 0;
  });
}

std::string
join (const std::vector<std::string> &pairs)
{
  std::string out;
  for (const auto &p : pairs)
    {
      if (!out.empty ())
        out += "&";
      out += p;
    }
  return out;
}

std::string
uri_encode (const std::string &text)
{
  char *encoded = soup_uri_encode (text.c_str (), nullptr);
  std::string out = encoded;
  g_free (encoded);
  return out;
}

std::string
escape (const char *value)
{
  char *e = g_uri_escape_string (value, nullptr, FALSE);
  std::string out = e;
  g_free (e);
  return out;
}

std::string
product_host (const char *service)
{
  std::string host = lowarth_settings ().product_host;
  replace_all (host, "%s", service + strlen ("amz-"));
  return host;
}

} // namespace

char *
_sign_query (const char *url, const char *timestamp, const char *private_key, const char **steps)
{
  g_return_val_if_fail (url != NULL, nullptr);
  g_return_val_if_fail (timestamp != NULL, nullptr);
  g_return_val_if_fail (private_key != NULL, nullptr);

  std::string with_time = std::string (url) + "&Timestamp=" + timestamp;
  if (steps && steps[1 - 1])
    g_assert (with_time == steps[1 - 1]);
  replace_all (with_time, ",", "%2C");
  size_t query_start = with_time.find ('?');
  if (query_start != std::string::npos)
    replace_all (with_time, ":", "%3A", query_start);
  if (steps && steps[2 - 1])
    g_assert (with_time == steps[2 - 1]);

  SoupURI *uri = soup_uri_new (with_time.c_str ());
  if (!uri || !uri->host)
    {
      if (uri)
        soup_uri_free (uri);
      return nullptr;
    }
  std::vector<std::string> pairs;
  gchar **parts = g_strsplit (uri->query ? uri->query : "", "&", -1);
  for (gchar **p = parts; *p; p++)
    pairs.insert (pairs.begin (), *p);
  g_strfreev (parts);
  sort_pairs (pairs);
  std::string sorted = join (pairs);
  if (steps && steps[5 - 1])
    g_assert (sorted == steps[5 - 1]);

  std::string to_sign = std::string ("GET\n") + uri->host + "\n/onca/xml\n" + sorted;
  if (steps && steps[7 - 1])
    g_assert (to_sign == steps[7 - 1]);

  guint8 digest[32];
  gsize digest_length = sizeof digest;
  GHmac *hmac
      = g_hmac_new (G_CHECKSUM_SHA256, reinterpret_cast<const guchar *> (private_key), strlen (private_key));
  g_hmac_update (hmac, reinterpret_cast<const guchar *> (to_sign.data ()), gssize (to_sign.size ()));
  g_hmac_get_digest (hmac, digest, &digest_length);
  g_hmac_unref (hmac);
  gchar *b64 = g_base64_encode (digest, digest_length);
  std::string sig = b64;
  g_free (b64);
  if (steps && steps[8 - 1])
    g_assert (sig == steps[8 - 1]);

  // Of the Base64 alphabet only "+" needs escaping in a query ("/" and "="
  // stay as they are).
  std::string encoded_sig = sig;
  replace_all (encoded_sig, "+", "%2B");
  if (steps && steps[9 - 1])
    g_assert (encoded_sig == steps[9 - 1]);

  pairs.insert (pairs.begin (), "Signature=" + encoded_sig);
  sort_pairs (pairs);
  // A port other than the scheme's own stays part of the address.
  std::string authority = uri->host;
  if (!soup_uri_uses_default_port (uri))
    authority += ":" + std::to_string (uri->port);
  std::string final = std::string (uri->scheme) + "://" + authority + uri->path + "?" + join (pairs);
  soup_uri_free (uri);
  if (steps && steps[10 - 1])
    g_assert (final == steps[10 - 1]);
  return g_strdup (final.c_str ());
}

gboolean
lowarth_amz_check_parameters (LowarthEan *ean, GError **error)
{
  LowarthEanPrivate *priv = ean->priv;
  if (priv->access_key && priv->private_key && priv->associate_tag)
    return TRUE;
  g_set_error_literal (error, LOWARTH_ERROR, LOWARTH_ERROR_MISSING_PARAMETERS,
      "Parameters are missing to access this web service");
  return FALSE;
}

SoupMessage *
lowarth_amz_message (LowarthEan *ean, const char *barcode)
{
  LowarthEanPrivate *priv = ean->priv;
  std::string url
      = "https://" + product_host (priv->service) + "/onca/xml?AWSAccessKeyId=" + escape (priv->access_key)
        + "&AssociateTag=" + escape (priv->associate_tag) + "&IdType=EAN&ItemId=" + escape (barcode)
        + "&Operation=ItemLookup&ResponseGroup=ItemAttributes,Images&SearchIndex=DVD"
          "&Service=AWSECommerceService";
  GDateTime *now = g_date_time_new_now_utc ();
  gchar *stamp = g_date_time_format (now, "%Y-%m-%dT%H:%M:%SZ");
  g_date_time_unref (now);
  std::string timestamp = uri_encode (stamp);
  g_free (stamp);
  char *signed_url = _sign_query (url.c_str (), timestamp.c_str (), priv->private_key, nullptr);
  SoupMessage *msg = soup_message_new (SOUP_METHOD_GET, signed_url ? signed_url : "https://invalid./");
  g_free (signed_url);
  return msg;
}

gboolean
lowarth_amz_read (SoupMessage *msg, char **title, char **image_url, GError **error)
{
  std::string text (msg->response_body->data, msg->response_body->length);
  if (_amz_parse_lookup_response (text.c_str (), title, image_url))
    return TRUE;
  g_set_error_literal (
      error, LOWARTH_ERROR, LOWARTH_ERROR_PARSE, "Failed to parse response from EAN service");
  return FALSE;
}

namespace {

char *
first_text (xmlXPathContextPtr context, const char *path)
{
  xmlXPathObjectPtr found = xmlXPathEvalExpression (BAD_CAST path, context);
  char *text = nullptr;
  if (found && found->nodesetval && found->nodesetval->nodeNr > 0)
    {
      xmlChar *content = xmlNodeGetContent (found->nodesetval->nodeTab[0]);
      text = g_strdup (content ? reinterpret_cast<const char *> (content) : "");
      xmlFree (content);
    }
  if (found)
    xmlXPathFreeObject (found);
  return text;
}

} // namespace

gboolean
_amz_parse_lookup_response (const char *response, char **title, char **image_url)
{
  g_return_val_if_fail (response != NULL, FALSE);
  g_return_val_if_fail (title != NULL, FALSE);
  auto doc = static_cast<xmlDocPtr> (lowarth_read_xml (response, strlen (response)));
  if (!doc)
    return FALSE;
  xmlNodePtr root = xmlDocGetRootElement (doc);
  if (!root || g_ascii_strcasecmp (reinterpret_cast<const char *> (root->name), "ItemLookupResponse") != 0)
    {
      xmlFreeDoc (doc);
      return FALSE;
    }
  xmlXPathContextPtr context = xmlXPathNewContext (doc);
  xmlXPathRegisterNs (context, BAD_CAST "ns", BAD_CAST lowarth_settings ().product_namespace.c_str ());
  *title = first_text (context, "//ns:Title");
  if (image_url)
    *image_url = *title ? first_text (context, "//ns:Item/ns:LargeImage/ns:URL") : nullptr;
  xmlXPathFreeContext (context);
  xmlFreeDoc (doc);
  return TRUE;
}
