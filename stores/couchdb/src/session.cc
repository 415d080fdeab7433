// Sessions, credentials, database information and library helpers.
#include "private.h"

#include <libsoup/soup.h>
#include <oauth.h>
#include <uuid/uuid.h>

#include <cstring>

// Runs the client's HTTP exchanges with a CouchDB server and holds what they need: sessions,
// credentials, database information records and encoding helpers. Database calls build a URL, pass
// it to couchdb_session_send_message and map the parsed root with a *_from_reply function. That
// central call signs or authenticates the request, waits on the main loop, and bounds the reply's
// size, nesting and value count before parsing it. Credentials enter in two ways: OAuth signs each
// request up front, while a user name and password answer the server's challenge through a libsoup
// signal.
G_DEFINE_QUARK (loquabe, couchdb_error)

namespace {

constexpr const char *default_uri = "http://127.0.0.1:5984";

// The variable is looked up for each message, so debug output follows the environment while the
// program runs.
void
debug_handler (const gchar *domain, GLogLevelFlags, const gchar *message, gpointer)
{
  if (g_getenv ("COUCHDB_DEBUG_MESSAGES"))
    g_print ("%s-DEBUG: %s\n", domain, message);
}

} // namespace

// Escapes the listed characters on top of those libsoup escapes itself, so "a&b" becomes "a%26b".
// The caller frees the result.
char *
couchdb_uri_encode (const char *text)
{
  g_return_val_if_fail (text != NULL, NULL);
  return soup_uri_encode (text, "&;_$()+-");
}

// "a/b+c" becomes "a%2Fb%2Bc". The "+" is listed because query parsers commonly read a bare one as
// a space. Dots are not escaped, which is why has_dot_segment checks the finished URL.
char *
couchdb_encode_id (const char *text)
{
  return soup_uri_encode (text, "&;+=");
}

char *
generate_uuid (void)
{
  uuid_t uuid;
  // The text form of a UUID takes 36 characters, plus the terminating NUL.
  char text[37];
  uuid_generate_random (uuid);
  uuid_unparse_lower (uuid, text);
  return g_strdup (text);
}

// Calls a handler that takes a string and then either an object or a string. The parameter values
// are the emitting instance followed by the two arguments, hence exactly three.
static void
marshal_two_strings_or_object (
    GClosure *closure, guint n_param_values, const GValue *param_values, gpointer marshal_data, bool object)
{
  g_return_if_fail (n_param_values == 3);
  typedef void (*Func) (gpointer, gpointer, gpointer, gpointer);
  gpointer instance, data;
  // A swapped connection passes the user data as the first argument and the emitting instance as
  // the last.
  if (G_CCLOSURE_SWAP_DATA (closure))
    {
      instance = closure->data;
      data = g_value_peek_pointer (param_values);
    }
  else
    {
      instance = g_value_peek_pointer (param_values);
      data = closure->data;
    }
  // GObject supplies marshal_data for a class's default handler, whose address is looked up per
  // instance; otherwise the function stored in the closure is called.
  auto callback = reinterpret_cast<Func> (
      marshal_data ? marshal_data : reinterpret_cast<GCClosure *> (closure)->callback);
  callback (instance, const_cast<char *> (g_value_get_string (param_values + 1)),
      object ? g_value_get_object (param_values + 2)
             : const_cast<char *> (g_value_get_string (param_values + 2)),
      data);
}

void
_couchdb_marshal_VOID__STRING_OBJECT (GClosure *closure, GValue *, guint n_param_values,
    const GValue *param_values, gpointer, gpointer marshal_data)
{
  marshal_two_strings_or_object (closure, n_param_values, param_values, marshal_data, true);
}

void
_couchdb_marshal_VOID__STRING_STRING (GClosure *closure, GValue *, guint n_param_values,
    const GValue *param_values, gpointer, gpointer marshal_data)
{
  marshal_two_strings_or_object (closure, n_param_values, param_values, marshal_data, false);
}

/* Credentials */

struct _CouchdbCredentialsPrivate {
  gint type;
  // Item names and values are both heap copies freed by the table. Which names are present depends
  // on the type above.
  GHashTable *items;
};

G_DEFINE_TYPE_WITH_PRIVATE (CouchdbCredentials, couchdb_credentials, G_TYPE_OBJECT)

static void
couchdb_credentials_init (CouchdbCredentials *self)
{
  self->priv = static_cast<CouchdbCredentialsPrivate *> (couchdb_credentials_get_instance_private (self));
  self->priv->type = COUCHDB_CREDENTIALS_TYPE_UNKNOWN;
  self->priv->items = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_free);
}

static void
couchdb_credentials_finalize (GObject *object)
{
  g_hash_table_destroy (COUCHDB_CREDENTIALS (object)->priv->items);
  G_OBJECT_CLASS (couchdb_credentials_parent_class)->finalize (object);
}

static void
couchdb_credentials_class_init (CouchdbCredentialsClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = couchdb_credentials_finalize;
}

// The item names must match those sign_with_oauth looks up; a misspelled one would read as NULL
// there.
CouchdbCredentials *
couchdb_credentials_new_with_oauth (
    const char *consumer_key, const char *consumer_secret, const char *token_key, const char *token_secret)
{
  auto *c = COUCHDB_CREDENTIALS (g_object_new (COUCHDB_TYPE_CREDENTIALS, NULL));
  c->priv->type = COUCHDB_CREDENTIALS_TYPE_OAUTH;
  couchdb_credentials_set_item (c, "oauth_consumer_key", consumer_key);
  couchdb_credentials_set_item (c, "oauth_consumer_secret", consumer_secret);
  couchdb_credentials_set_item (c, "oauth_token_key", token_key);
  couchdb_credentials_set_item (c, "oauth_token_secret", token_secret);
  return c;
}

// session_authenticate reads these two items back by the same names when the server asks for a
// login.
CouchdbCredentials *
couchdb_credentials_new_with_username_and_password (const char *username, const char *password)
{
  auto *c = COUCHDB_CREDENTIALS (g_object_new (COUCHDB_TYPE_CREDENTIALS, NULL));
  c->priv->type = COUCHDB_CREDENTIALS_TYPE_USERNAME_AND_PASSWORD;
  couchdb_credentials_set_item (c, "username", username);
  couchdb_credentials_set_item (c, "password", password);
  return c;
}

gint
couchdb_credentials_get_auth_type (CouchdbCredentials *credentials)
{
  g_return_val_if_fail (COUCHDB_IS_CREDENTIALS (credentials), COUCHDB_CREDENTIALS_TYPE_UNKNOWN);
  return credentials->priv->type;
}

// The text is borrowed and goes away when the item is set again. NULL means that the item is
// absent or was stored as NULL.
const char *
couchdb_credentials_get_item (CouchdbCredentials *credentials, const char *item)
{
  g_return_val_if_fail (COUCHDB_IS_CREDENTIALS (credentials), NULL);
  g_return_val_if_fail (item != NULL, NULL);
  return static_cast<const char *> (g_hash_table_lookup (credentials->priv->items, item));
}

// Replacing an item frees the old name and value. The type is not touched, so adding a "username"
// to OAuth credentials does not change how requests are authenticated.
void
couchdb_credentials_set_item (CouchdbCredentials *credentials, const char *item, const char *value)
{
  g_return_if_fail (COUCHDB_IS_CREDENTIALS (credentials));
  g_return_if_fail (item != NULL);
  g_hash_table_replace (credentials->priv->items, g_strdup (item), g_strdup (value));
}

/* Database information */

struct _CouchdbDatabaseInfo {
  // The record is a plain counted struct and no GObject. Nothing here changes its other fields
  // after construction, so holders can share it.
  gint ref_count;
  char *dbname;
  gint doc_count;
  gint doc_del_count;
  gint update_seq;
  gboolean compact_running;
  gint disk_size;
  gint disk_format_version;
  gint purge_seq;
  gint instance_start_time;
};

G_DEFINE_BOXED_TYPE (
    CouchdbDatabaseInfo, couchdb_database_info, couchdb_database_info_ref, couchdb_database_info_unref)

CouchdbDatabaseInfo *
couchdb_database_info_new (const char *dbname, gint doc_count, gint doc_del_count, gint update_seq,
    gint purge_seq, gboolean compact_running, gint disk_size, gint disk_format_version,
    gint instance_start_time)
{
  // The parameters follow a different order from the struct: purge_seq comes before
  // compact_running. As they are plain integers, the compiler would not notice two of them swapped
  // at a call.
  auto *info = g_new0 (CouchdbDatabaseInfo, 1);
  info->ref_count = 1;
  info->dbname = g_strdup (dbname);
  info->doc_count = doc_count;
  info->doc_del_count = doc_del_count;
  info->update_seq = update_seq;
  info->compact_running = compact_running;
  info->disk_size = disk_size;
  info->disk_format_version = disk_format_version;
  info->purge_seq = purge_seq;
  info->instance_start_time = instance_start_time;
  return info;
}

// Also serves as the copy function of the boxed type, so copying a GValue that holds a record adds
// a reference and duplicates nothing.
CouchdbDatabaseInfo *
couchdb_database_info_ref (CouchdbDatabaseInfo *dbinfo)
{
  g_return_val_if_fail (dbinfo != NULL, NULL);
  g_return_val_if_fail (dbinfo->ref_count > 0, NULL);
  g_atomic_int_inc (&dbinfo->ref_count);
  return dbinfo;
}

// The holder whose decrement reaches zero frees the record. The test and the decrement are one
// atomic step, so two threads cannot both see the last reference go.
void
couchdb_database_info_unref (CouchdbDatabaseInfo *dbinfo)
{
  g_return_if_fail (dbinfo != NULL);
  g_return_if_fail (dbinfo->ref_count > 0);
  if (g_atomic_int_dec_and_test (&dbinfo->ref_count))
    {
      g_free (dbinfo->dbname);
      g_free (dbinfo);
    }
}

// Defines one public getter per use: the name get_disk_size with the field disk_size yields
// couchdb_database_info_get_disk_size. A NULL record gives the neutral value, and the database
// name is borrowed from the record.
#define INFO_GETTER(type, name, field, neutral)                   \
  type couchdb_database_info_##name (CouchdbDatabaseInfo *dbinfo) \
  {                                                               \
    g_return_val_if_fail (dbinfo != NULL, neutral);               \
    return dbinfo->field;                                         \
  }
INFO_GETTER (const char *, get_dbname, dbname, NULL)
INFO_GETTER (gint, get_documents_count, doc_count, 0)
INFO_GETTER (gint, get_deleted_documents_count, doc_del_count, 0)
INFO_GETTER (gint, get_update_sequence, update_seq, 0)
INFO_GETTER (gboolean, is_compact_running, compact_running, FALSE)
INFO_GETTER (gint, get_disk_size, disk_size, 0)
INFO_GETTER (gint, get_disk_format_version, disk_format_version, 0)
INFO_GETTER (gint, get_purge_sequence, purge_seq, 0)
INFO_GETTER (gint, get_instance_start_time, instance_start_time, 0)

/* Session */

struct _CouchdbSessionPrivate {
  // Prefix of the request URLs built here. The paths are appended with their own leading "/".
  char *uri;
  SoupSession *http_session;
  // NULL while authentication is disabled; this pointer is the session's record of that state.
  CouchdbCredentials *credentials;
  guint64 max_body_size;
};

// N_SIGNALS has to stay last, as it sizes the array of signal ids.
enum {
  SIGNAL_AUTHENTICATION_FAILED,
  SIGNAL_DATABASE_CREATED,
  SIGNAL_DATABASE_DELETED,
  N_SIGNALS
};

// Filled by class_init, which GObject runs before the first session is created.
static guint session_signals[N_SIGNALS];

enum {
  PROP_0,
  PROP_URI,
  PROP_MAX_BODY_SIZE
};

/* The default bound of a reply body: a reply past it fails the call instead
 * of growing without end. */
#define DEFAULT_MAX_BODY_SIZE (G_GUINT64_CONSTANT (64) * 1024 * 1024)

/* Nesting deeper than this fails a reply before it is parsed, whose parser
 * recurses once per level. */
#define MAX_REPLY_DEPTH 512

/* A reply may hold at most one JSON value for every this many bytes of the
 * largest body: each value costs the parsed tree far more than its text. */
#define BODY_BYTES_PER_VALUE 16

G_DEFINE_TYPE_WITH_PRIVATE (CouchdbSession, couchdb_session, G_TYPE_OBJECT)

static void
couchdb_session_init (CouchdbSession *self)
{
  self->priv = static_cast<CouchdbSessionPrivate *> (couchdb_session_get_instance_private (self));
  // Requests may carry credentials: the server's certificate is checked
  // against the system's trusted authorities.
  self->priv->http_session = soup_session_new_with_options (
      SOUP_SESSION_SSL_USE_SYSTEM_CA_FILE, TRUE, SOUP_SESSION_SSL_STRICT, TRUE, NULL);
  static gsize handler_installed;
  // The log handler belongs to the process, not to a session. g_once_init_enter lets one thread
  // install it while others wait, so creating several sessions does not install it again.
  if (g_once_init_enter (&handler_installed))
    {
      g_log_set_handler (G_LOG_DOMAIN, G_LOG_LEVEL_DEBUG, debug_handler, NULL);
      g_once_init_leave (&handler_installed, 1);
    }
}

static void
couchdb_session_finalize (GObject *object)
{
  CouchdbSessionPrivate *priv = COUCHDB_SESSION (object)->priv;
  g_free (priv->uri);
  g_clear_object (&priv->http_session);
  g_clear_object (&priv->credentials);
  G_OBJECT_CLASS (couchdb_session_parent_class)->finalize (object);
}

static void
couchdb_session_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  CouchdbSessionPrivate *priv = COUCHDB_SESSION (object)->priv;
  if (id == PROP_URI)
    {
      g_free (priv->uri);
      priv->uri = g_value_dup_string (value);
    }
  else if (id == PROP_MAX_BODY_SIZE)
    priv->max_body_size = g_value_get_uint64 (value);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

// The string is copied into the GValue, so the reader does not depend on the session's own text.
static void
couchdb_session_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  if (id == PROP_URI)
    g_value_set_string (value, COUCHDB_SESSION (object)->priv->uri);
  else if (id == PROP_MAX_BODY_SIZE)
    g_value_set_uint64 (value, COUCHDB_SESSION (object)->priv->max_body_size);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
couchdb_session_class_init (CouchdbSessionClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = couchdb_session_finalize;
  object_class->set_property = couchdb_session_set_property;
  object_class->get_property = couchdb_session_get_property;
  // As a construct property it is set for new sessions even when left out, and then it is NULL.
  // The default address is supplied by couchdb_session_new, so an object made directly with
  // g_object_new needs an explicit "uri".
  g_object_class_install_property (object_class, PROP_URI,
      g_param_spec_string ("uri", "Uri", "Uri pointing to the host to connect to", NULL,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS)));
  // The minimum of 1 keeps the bound above zero, and construction applies the default of 67108864
  // bytes. A later change affects requests started after it.
  g_object_class_install_property (object_class, PROP_MAX_BODY_SIZE,
      g_param_spec_uint64 ("max-body-size", "Maximum body size",
          "Largest reply body, in bytes, that a request accepts", 1, G_MAXUINT64, DEFAULT_MAX_BODY_SIZE,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS)));
  // The ids are stored for g_signal_emit. The two database signals carry the database name; this
  // one carries no argument.
  session_signals[SIGNAL_AUTHENTICATION_FAILED]
      = g_signal_new ("authentication-failed", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST,
          G_STRUCT_OFFSET (CouchdbSessionClass, authentication_failed), NULL, NULL, NULL, G_TYPE_NONE, 0);
  session_signals[SIGNAL_DATABASE_CREATED] = g_signal_new ("database_created", G_TYPE_FROM_CLASS (klass),
      G_SIGNAL_RUN_LAST, G_STRUCT_OFFSET (CouchdbSessionClass, database_created), NULL, NULL, NULL,
      G_TYPE_NONE, 1, G_TYPE_STRING);
  session_signals[SIGNAL_DATABASE_DELETED] = g_signal_new ("database_deleted", G_TYPE_FROM_CLASS (klass),
      G_SIGNAL_RUN_LAST, G_STRUCT_OFFSET (CouchdbSessionClass, database_deleted), NULL, NULL, NULL,
      G_TYPE_NONE, 1, G_TYPE_STRING);
}

CouchdbSession *
couchdb_session_new (const char *uri)
{
  return COUCHDB_SESSION (g_object_new (COUCHDB_TYPE_SESSION, "uri", uri ? uri : default_uri, NULL));
}

const char *
couchdb_session_get_uri (CouchdbSession *session)
{
  g_return_val_if_fail (COUCHDB_IS_SESSION (session), NULL);
  return session->priv->uri;
}

// Handles libsoup's "authenticate" signal with the credentials the session holds at that moment.
static void
session_authenticate (SoupSession *, SoupMessage *, SoupAuth *auth, gboolean retrying, gpointer callback_data)
{
  g_return_if_fail (COUCHDB_IS_SESSION (callback_data));
  auto *session = COUCHDB_SESSION (callback_data);
  // Retrying means that the credentials already sent were refused. Returning without answering
  // lets the request end with the server's error; answering again with the same password would
  // repeat the refusal.
  if (retrying)
    {
      g_signal_emit (session, session_signals[SIGNAL_AUTHENTICATION_FAILED], 0);
      g_debug ("Authentication failed!");
      return;
    }
  CouchdbCredentials *c = session->priv->credentials;
  if (c && couchdb_credentials_get_auth_type (c) == COUCHDB_CREDENTIALS_TYPE_USERNAME_AND_PASSWORD)
    soup_auth_authenticate (
        auth, couchdb_credentials_get_item (c, "username"), couchdb_credentials_get_item (c, "password"));
}

// The session keeps its own reference, so the caller may release the credentials afterwards.
void
couchdb_session_enable_authentication (CouchdbSession *session, CouchdbCredentials *credentials)
{
  g_return_if_fail (COUCHDB_IS_SESSION (session));
  g_return_if_fail (COUCHDB_IS_CREDENTIALS (credentials));
  // Taken before the old reference is cleared, in case the same credentials object is passed
  // again.
  g_object_ref (credentials);
  g_clear_object (&session->priv->credentials);
  session->priv->credentials = credentials;
  // OAuth credentials need no handler, because couchdb_session_send_message signs each request
  // before it is queued.
  if (couchdb_credentials_get_auth_type (credentials) == COUCHDB_CREDENTIALS_TYPE_USERNAME_AND_PASSWORD)
    g_signal_connect (
        session->priv->http_session, "authenticate", G_CALLBACK (session_authenticate), session);
}

// Calling this with no credentials set does nothing.
void
couchdb_session_disable_authentication (CouchdbSession *session)
{
  g_return_if_fail (COUCHDB_IS_SESSION (session));
  // The type has to be read before the credentials are cleared, since it decides whether there is
  // a signal handler to remove.
  CouchdbCredentials *c = session->priv->credentials;
  if (c && couchdb_credentials_get_auth_type (c) == COUCHDB_CREDENTIALS_TYPE_USERNAME_AND_PASSWORD)
    g_signal_handlers_disconnect_by_func (
        session->priv->http_session, reinterpret_cast<gpointer> (session_authenticate), session);
  g_clear_object (&session->priv->credentials);
}

gboolean
couchdb_session_is_authentication_enabled (CouchdbSession *session)
{
  g_return_val_if_fail (COUCHDB_IS_SESSION (session), FALSE);
  return session->priv->credentials != NULL;
}

/* What the debug output shows of secrets: the password of a URL's user
 * information, the signature of an OAuth query and the value of an
 * Authorization header are replaced, so that the log holds nothing that
 * logs in or can be replayed. */
constexpr const char *hidden = "(hidden)";

// Hides the password between the first ":" and the last "@" of the authority: "user:pw@host" is
// shown as "user:(hidden)@host". A URL without a scheme, user information or password is copied
// unchanged. The caller frees the result.
static char *
loggable_url (const char *url)
{
  const char *scheme_end = strstr (url, "://");
  if (!scheme_end)
    return g_strdup (url);
  const char *authority = scheme_end + 3;
  // The search stops where the authority ends, so an "@" or ":" in the path or query is not
  // mistaken for a login.
  const char *authority_end = authority + strcspn (authority, "/?#");
  const char *at = NULL;
  // The last "@" counts, since a password written unescaped may contain one itself; stopping at
  // the first would show the rest of it.
  for (const char *p = authority; p < authority_end; p++)
    if (*p == '@')
      at = p;
  const char *colon = at ? static_cast<const char *> (memchr (authority, ':', at - authority)) : NULL;
  if (!colon)
    return g_strdup (url);
  // The precision keeps everything up to and including the colon, and the text from "@" onwards
  // follows the placeholder.
  return g_strdup_printf ("%.*s%s%s", static_cast<int> (colon + 1 - url), url, hidden, at);
}

static char *
loggable_oauth_query (const char *query)
{
  char **pieces = g_strsplit (query, "&", -1);
  // The "=" is part of the prefix so that "oauth_signature_method=", which is no secret, stays
  // readable.
  for (char **p = pieces; *p; p++)
    if (g_str_has_prefix (*p, "oauth_signature="))
      {
        // The piece is freed before its slot is reused, as g_strfreev later frees whatever the
        // array then holds.
        g_free (*p);
        *p = g_strconcat ("oauth_signature=", hidden, NULL);
      }
  char *text = g_strjoinv ("&", pieces);
  g_strfreev (pieces);
  return text;
}

static char *
loggable_header (const char *name, const char *value)
{
  // Header names are case-insensitive in HTTP, so "authorization" has to be caught as well.
  if (g_ascii_strcasecmp (name, "Authorization") != 0)
    return g_strdup (value);
  // The scheme alone, e.g. "OAuth (hidden)".
  const size_t scheme = strcspn (value, " ");
  return g_strdup_printf ("%.*s%s%s", static_cast<int> (scheme), value, scheme ? " " : "", hidden);
}

/* Puts the OAuth protocol parameters of the signed form of the request's
 * URL into its Authorization header. */
static void
sign_with_oauth (CouchdbCredentials *c, SoupMessage *msg, const char *method, const char *url)
{
  // The method and the full URL, query included, go into the signature, so both must be those the
  // request is sent with.
  char *signed_url
      = oauth_sign_url2 (url, NULL, OA_HMAC, method, couchdb_credentials_get_item (c, "oauth_consumer_key"),
          couchdb_credentials_get_item (c, "oauth_consumer_secret"),
          couchdb_credentials_get_item (c, "oauth_token_key"),
          couchdb_credentials_get_item (c, "oauth_token_secret"));
  if (!signed_url)
    return;
  const char *query = strchr (signed_url, '?');
  if (query)
    {
      query++;
      char *shown = loggable_oauth_query (query);
      g_debug ("Parsing %s", shown);
      g_free (shown);
      char **pieces = g_strsplit (query, "&", -1);
      GString *header = g_string_new (NULL);
      bool any = false;
      for (char **p = pieces; *p; p++)
        {
          // Ordinary query parameters are covered by the signature but stay in the request's URL.
          // From "limit=5&oauth_nonce=abc&oauth_version=1.0" the header becomes OAuth
          // oauth_nonce="abc", oauth_version="1.0".
          if (!g_str_has_prefix (*p, "oauth_"))
            continue;
          // Splitting into at most two parts leaves a further "=" inside the value.
          char **nv = g_strsplit (*p, "=", 2);
          g_string_append_printf (header, "%s%s=\"%s\"", any ? ", " : "OAuth ", nv[0], nv[1] ? nv[1] : "");
          g_strfreev (nv);
          any = true;
        }
      // A URL with no protocol parameters would otherwise add an empty Authorization header.
      if (any)
        soup_message_headers_append (msg->request_headers, "Authorization", header->str);
      g_string_free (header, TRUE);
      g_strfreev (pieces);
    }
  // liboauth allocates with malloc, so the C library's free matches it, not g_free.
  free (signed_url);
}

/* Whether the path of URL has a "." or ".." segment, also written with
 * %2E: the HTTP layer resolves those, so a database name or document id of
 * dots alone would send the request to the enclosing resource instead. */
static bool
has_dot_segment (const char *url)
{
  const char *scheme_end = strstr (url, "://");
  // The search for the path starts after "://", so the slashes of the scheme are not taken for it.
  // A URL with nothing after its host has no path and passes.
  const char *path = scheme_end ? strchr (scheme_end + 3, '/') : url;
  if (!path)
    return false;
  // Dots in a query or fragment are not path segments, so the scan ends before them.
  const char *end = path + strcspn (path, "?#");
  for (const char *segment = path; segment < end;)
    {
      const char *segment_end = segment + strcspn (segment, "/?#");
      if (segment_end > end)
        segment_end = end;
      int dots = 0;
      // An empty segment, as before the leading "/" or within "//", starts out as false and so
      // does not count as dots.
      bool only_dots = segment_end > segment;
      for (const char *p = segment; p < segment_end && only_dots;)
        {
          if (*p == '.')
            p++;
          else if (g_ascii_strncasecmp (p, "%2e", 3) == 0)
            p += 3;
          else
            only_dots = false;
          dots++;
        }
      // One or two dots have a special meaning in a path; three or more are an ordinary name.
      if (only_dots && dots <= 2)
        return true;
      segment = segment_end + 1;
    }
  return false;
}

namespace {

/* One request in flight: whether it finished, and whether its reply body
 * went past the session's bound. */
struct Exchange {
  // Borrowed from the session; the signal callbacks need it to cancel the message.
  SoupSession *http_session;
  guint64 max_body_size;
  // Sum of the chunk lengths so far, for replies that declare no length or a wrong one.
  guint64 received = 0;
  bool done = false;
  bool too_large = false;
};

// libsoup calls this for a cancelled or failed message too, so the wait in
// couchdb_session_send_message ends in those cases as well.
void
message_finished (SoupSession *, SoupMessage *, gpointer data)
{
  static_cast<Exchange *> (data)->done = true;
}

void
refuse_body (SoupMessage *msg, Exchange *exchange)
{
  // Set before cancelling, because the cancellation may finish the message at once, and the sender
  // tells an oversized reply from other failures by this flag.
  exchange->too_large = true;
  soup_session_cancel_message (exchange->http_session, msg, SOUP_STATUS_CANCELLED);
}

// Refuses a reply by its declared length before any of the body is read. A length equal to the
// bound passes. Replies with another encoding, such as chunked, declare none and are left to
// chunk_arrived.
void
headers_arrived (SoupMessage *msg, gpointer data)
{
  auto *exchange = static_cast<Exchange *> (data);
  if (soup_message_headers_get_encoding (msg->response_headers) == SOUP_ENCODING_CONTENT_LENGTH
      && static_cast<guint64> (soup_message_headers_get_content_length (msg->response_headers))
             > exchange->max_body_size)
    refuse_body (msg, exchange);
}

void
chunk_arrived (SoupMessage *msg, SoupBuffer *chunk, gpointer data)
{
  auto *exchange = static_cast<Exchange *> (data);
  exchange->received += chunk->length;
  // With a bound of 10, chunks of 6 and 5 bytes are refused at the second, when the sum is 11.
  // Testing too_large avoids cancelling the message twice.
  if (exchange->received > exchange->max_body_size && !exchange->too_large)
    refuse_body (msg, exchange);
}

/* What bounds a JSON reply keeps to. */
enum class ReplyShape {
  WITHIN_BOUNDS,
  TOO_DEEP,
  TOO_MANY_VALUES
};

/* Whether the JSON text nests at most MAX_REPLY_DEPTH levels and holds at
 * most MAX_VALUES values.  A member of an object counts twice, for its
 * value and for its name and place in the object's table, which together
 * cost the parsed tree about as much again as an array's value.  Only
 * brackets, commas and colons outside strings count; whether the text is
 * JSON at all is left to the parser. */
ReplyShape
reply_shape (const char *data, gsize length, guint64 max_values)
{
  guint depth = 0;
  // Starts at 1 for the root. "[1,2]" then counts 3, the array and its two values; {"a":1} counts
  // 3 too, the object plus two for its member. An empty "[]" counts 2, one more than it holds.
  guint64 values = 1;
  bool in_string = false;
  for (gsize i = 0; i < length; i++)
    {
      char c = data[i];
      if (in_string)
        {
          // Skipping the character after a backslash keeps an escaped quote from ending the
          // string, which would make the scan read string content as structure. If the text ends
          // on the backslash, the loop condition ends the scan.
          if (c == '\\')
            i++;
          else if (c == '"')
            in_string = false;
          continue;
        }
      switch (c)
        {
        case '"':
          in_string = true;
          break;
        case '[':
        case '{':
          // The depth is raised before the test, so 512 nested levels pass and the 513th is
          // refused.
          if (++depth > MAX_REPLY_DEPTH)
            return ReplyShape::TOO_DEEP;
          values++;
          break;
        case ']':
        case '}':
          // A stray closing bracket must not take the unsigned depth below zero, where it would
          // wrap to a huge value and make the next opening one look too deep.
          if (depth > 0)
            depth--;
          break;
        case ',':
        case ':':
          values++;
          break;
        default:
          break;
        }
      // Tested while scanning, so an oversized reply is refused without reading the rest of it.
      if (values > max_values)
        return ReplyShape::TOO_MANY_VALUES;
    }
  return ReplyShape::WITHIN_BOUNDS;
}

} // namespace

// Sends one request and blocks until it ends. TRUE means a 2xx status and, when a parser is given,
// a body that was empty or parsed. With a NULL parser the body is not examined. After an empty
// body the parser has no root from this reply, so callers must be ready for a NULL root. Once the
// arguments are accepted, each failure sets error: its code is the HTTP or libsoup status, or -1
// for a reply refused here.
gboolean
couchdb_session_send_message (CouchdbSession *session, const char *method, const char *url, const char *body,
    JsonParser *parser, GError **error)
{
  g_return_val_if_fail (COUCHDB_IS_SESSION (session), FALSE);
  g_return_val_if_fail (method != NULL, FALSE);
  g_return_val_if_fail (url != NULL, FALSE);

  // The dots have to be looked for in the text of the URL, before libsoup parses and resolves it.
  // soup_message_new returns NULL for a URL it cannot parse, so both cases end in the same error.
  SoupMessage *msg = has_dot_segment (url) ? NULL : soup_message_new (method, url);
  if (!msg)
    {
      g_set_error (error, COUCHDB_ERROR, SOUP_STATUS_MALFORMED, "%s", "Invalid URL");
      return FALSE;
    }
  // libsoup copies the body, so the caller may free it after the call. An empty string differs
  // from NULL: it still sets the JSON content type.
  if (body)
    soup_message_set_request (msg, "application/json", SOUP_MEMORY_COPY, body, strlen (body));

  // Signing comes before the headers are listed below, so the debug output includes the
  // Authorization header, with its value hidden.
  CouchdbCredentials *c = session->priv->credentials;
  if (c)
    {
      switch (couchdb_credentials_get_auth_type (c))
        {
        case COUCHDB_CREDENTIALS_TYPE_OAUTH:
          sign_with_oauth (c, msg, method, url);
          break;
        // Nothing to add yet: session_authenticate supplies the login when the server challenges
        // the request.
        case COUCHDB_CREDENTIALS_TYPE_USERNAME_AND_PASSWORD:
          break;
        default:
          g_warning ("Got unknown credentials object, not authenticating message");
        }
    }

  GString *headers = g_string_new (NULL);
  SoupMessageHeadersIter iter;
  const char *name, *value;
  soup_message_headers_iter_init (&iter, msg->request_headers);
  while (soup_message_headers_iter_next (&iter, &name, &value))
    {
      char *shown = loggable_header (name, value);
      g_string_append_printf (headers, "\t%s: %s\n", name, shown);
      g_free (shown);
    }
  char *shown_url = loggable_url (url);
  g_debug ("Sending %s to %s... with headers: \n%s", method, shown_url, headers->str);
  g_free (shown_url);
  g_string_free (headers, TRUE);

  // Wait by iterating the calling thread's main context, so sources such
  // as change watchers keep running meanwhile.
  Exchange exchange;
  // The bound is copied, so a change of "max-body-size" by a callback during the wait does not
  // affect this request or its error text.
  exchange.http_session = session->priv->http_session;
  exchange.max_body_size = session->priv->max_body_size;
  // Connected before the message is queued, so that no header or chunk goes by uncounted.
  g_signal_connect (msg, "got-headers", G_CALLBACK (headers_arrived), &exchange);
  g_signal_connect (msg, "got-chunk", G_CALLBACK (chunk_arrived), &exchange);
  // soup_session_queue_message takes over one reference and releases it when the message finishes.
  // This second one keeps status and body readable after the wait.
  g_object_ref (msg);
  soup_session_queue_message (session->priv->http_session, msg, message_finished, &exchange);
  // TRUE blocks until a source is ready instead of spinning. Callbacks dispatched here can send
  // requests of their own; each call waits on its own Exchange, and an outer call resumes after
  // the inner one returns.
  while (!exchange.done)
    g_main_context_iteration (NULL, TRUE);
  // The handlers point at a local variable, so they must be gone before this function returns.
  g_signal_handlers_disconnect_by_data (msg, &exchange);

  gboolean ok = TRUE;
  // Tested before the status, because cancelling gives the message a status that is not successful
  // either, and the error would then not name the size.
  if (exchange.too_large)
    {
      g_set_error (error, COUCHDB_ERROR, -1, "Response body larger than %" G_GUINT64_FORMAT " bytes",
          exchange.max_body_size);
      ok = FALSE;
    }
  else if (!SOUP_STATUS_IS_SUCCESSFUL (msg->status_code))
    {
      // The code can also be one of libsoup's own below 100, which stand for transport failures
      // such as a refused connection.
      g_set_error (
          error, COUCHDB_ERROR, msg->status_code, "%s", msg->reason_phrase ? msg->reason_phrase : "");
      ok = FALSE;
    }
  else if (parser)
    {
      SoupBuffer *buffer = soup_message_body_flatten (msg->response_body);
      // An empty body is no error here; handed to the parser it would not count as a JSON
      // document.
      if (buffer->length > 0)
        {
          g_debug ("Response body: %.*s", static_cast<int> (buffer->length), buffer->data);
          // The default bound allows 67108864 / 16 = 4194304 values. MAX matters for tiny bounds:
          // 10 / 16 is 0 in integer division, which would refuse even a single number.
          ReplyShape shape = reply_shape (
              buffer->data, buffer->length, MAX (exchange.max_body_size / BODY_BYTES_PER_VALUE, 1));
          if (shape == ReplyShape::TOO_DEEP)
            {
              g_set_error (
                  error, COUCHDB_ERROR, -1, "JSON response nested deeper than %d levels", MAX_REPLY_DEPTH);
              ok = FALSE;
            }
          else if (shape == ReplyShape::TOO_MANY_VALUES)
            {
              g_set_error_literal (error, COUCHDB_ERROR, -1, "JSON response holds too many values");
              // The text was not parsed in this case or the one before, so the parser holds
              // nothing of this reply.
              ok = FALSE;
            }
          else if (!json_parser_load_from_data (parser, buffer->data, buffer->length, NULL))
            {
              g_set_error (error, COUCHDB_ERROR, -1, "%s", "Invalid JSON response");
              ok = FALSE;
            }
        }
      // Flattening returned a buffer of its own, released here on success and failure alike.
      soup_buffer_free (buffer);
    }
  g_object_unref (msg);
  return ok;
}

/* A successful reply whose root is not what the call reads fails it. */
static void
unexpected_reply (GError **error)
{
  g_set_error (error, COUCHDB_ERROR, -1, "%s", "Unexpected JSON response");
}

// Entries that are not strings are skipped. The names are copied because the array belongs to the
// parser, which the caller releases before the list is used.
GSList *
couchdb_database_names_from_reply (JsonNode *root)
{
  if (!root || !JSON_NODE_HOLDS_ARRAY (root))
    return NULL;
  JsonArray *array = json_node_get_array (root);
  GSList *list = NULL;
  for (guint i = 0; i < json_array_get_length (array); i++)
    {
      const char *name = couchdb_node_string (json_array_get_element (array, i));
      if (name)
        list = g_slist_prepend (list, g_strdup (name));
    }
  return g_slist_reverse (list);
}

// NULL can mean an empty server as well as a failure, so callers tell them apart by error. A list
// is released with couchdb_session_free_database_list.
GSList *
couchdb_session_list_databases (CouchdbSession *session, GError **error)
{
  g_return_val_if_fail (COUCHDB_IS_SESSION (session), NULL);
  char *url = g_strdup_printf ("%s/_all_dbs", session->priv->uri);
  JsonParser *parser = json_parser_new ();
  GSList *list = NULL;
  if (couchdb_session_send_message (session, "GET", url, NULL, parser, error))
    {
      JsonNode *root = json_parser_get_root (parser);
      // The shape is tested here too, because couchdb_database_names_from_reply gives NULL both
      // for a wrong root and for an empty array, and only the former is an error.
      if (root && JSON_NODE_HOLDS_ARRAY (root))
        list = couchdb_database_names_from_reply (root);
      else
        unexpected_reply (error);
    }
  g_object_unref (parser);
  g_free (url);
  return list;
}

void
couchdb_session_free_database_list (GSList *dblist)
{
  // NULL is the empty list couchdb_session_list_databases returns.
  g_slist_free_full (dblist, g_free);
}

static gint
member_int (JsonObject *object, const char *name)
{
  return static_cast<gint> (couchdb_member_int (object, name, 0));
}

// Missing members do not fail the mapping: {"db_name":"a"} gives a record with zero counts and no
// compaction running, and {} one whose name is NULL. NULL is returned when the root is not an
// object.
CouchdbDatabaseInfo *
couchdb_database_info_from_reply (JsonNode *root)
{
  if (!root || !JSON_NODE_HOLDS_OBJECT (root))
    return NULL;
  JsonObject *object = json_node_get_object (root);
  return couchdb_database_info_new (couchdb_member_string (object, "db_name"),
      member_int (object, "doc_count"), member_int (object, "doc_del_count"),
      member_int (object, "update_seq"), member_int (object, "purge_seq"),
      couchdb_member_boolean (object, "compact_running", FALSE), member_int (object, "disk_size"),
      member_int (object, "disk_format_version"), member_int (object, "instance_start_time"));
}

/* The URL of the database DBNAME followed by TAIL; the name is one path
 * segment, so a "/" in it reaches the server as %2F. */
static char *
database_url (CouchdbSession *session, const char *dbname, const char *tail)
{
  // Only the name is encoded. The tail is appended as it stands, so "a/b" with "/_compact" ends in
  // "/a%2Fb/_compact".
  char *encoded = couchdb_encode_id (dbname);
  char *url = g_strconcat (session->priv->uri, "/", encoded, tail, NULL);
  g_free (encoded);
  return url;
}

// The caller releases the record with couchdb_database_info_unref. The record copies the name, so
// it does not depend on the parser freed here.
CouchdbDatabaseInfo *
couchdb_session_get_database_info (CouchdbSession *session, const char *dbname, GError **error)
{
  g_return_val_if_fail (COUCHDB_IS_SESSION (session), NULL);
  g_return_val_if_fail (dbname != NULL, NULL);
  char *url = database_url (session, dbname, "/");
  JsonParser *parser = json_parser_new ();
  CouchdbDatabaseInfo *info = NULL;
  if (couchdb_session_send_message (session, "GET", url, NULL, parser, error))
    {
      info = couchdb_database_info_from_reply (json_parser_get_root (parser));
      if (!info)
        unexpected_reply (error);
    }
  g_object_unref (parser);
  g_free (url);
  return info;
}

// A reply without an "ok" member, or with a null one, counts as not ok.
gboolean
couchdb_reply_is_ok (JsonNode *root)
{
  if (!root || !JSON_NODE_HOLDS_OBJECT (root))
    return FALSE;
  JsonObject *object = json_node_get_object (root);
  return couchdb_member_boolean (object, "ok", FALSE);
}

static gboolean
ok_request (CouchdbSession *session, const char *method, const char *url, const char *body, GError **error)
{
  JsonParser *parser = json_parser_new ();
  // The order of the operands matters: the parser is examined after the send succeeded, so a
  // failed request is not judged by the parser's content.
  gboolean ok = couchdb_session_send_message (session, method, url, body, parser, error)
                && couchdb_reply_is_ok (json_parser_get_root (parser));
  g_object_unref (parser);
  return ok;
}

// The handlers of "database_created" run before this call returns and receive the name as the
// caller wrote it, not its encoded form. A failed request emits nothing.
gboolean
couchdb_session_create_database (CouchdbSession *session, const char *dbname, GError **error)
{
  g_return_val_if_fail (COUCHDB_IS_SESSION (session), FALSE);
  g_return_val_if_fail (dbname != NULL, FALSE);
  char *url = database_url (session, dbname, "/");
  gboolean ok = ok_request (session, "PUT", url, NULL, error);
  g_free (url);
  if (ok)
    g_signal_emit (session, session_signals[SIGNAL_DATABASE_CREATED], 0, dbname);
  return ok;
}

// Mirrors the creation call: "database_deleted" is emitted after the server confirmed the
// deletion, so a handler can drop what it holds for that name.
gboolean
couchdb_session_delete_database (CouchdbSession *session, const char *dbname, GError **error)
{
  g_return_val_if_fail (COUCHDB_IS_SESSION (session), FALSE);
  g_return_val_if_fail (dbname != NULL, FALSE);
  char *url = database_url (session, dbname, "/");
  gboolean ok = ok_request (session, "DELETE", url, NULL, error);
  g_free (url);
  if (ok)
    g_signal_emit (session, session_signals[SIGNAL_DATABASE_DELETED], 0, dbname);
  return ok;
}

// TRUE means that the server accepted the request. CouchDB compacts in the background;
// couchdb_database_info_is_compact_running on a fresh record tells whether it is still at work.
gboolean
couchdb_session_compact_database (CouchdbSession *session, const char *dbname, GError **error)
{
  g_return_val_if_fail (COUCHDB_IS_SESSION (session), FALSE);
  g_return_val_if_fail (dbname != NULL, FALSE);
  char *url = database_url (session, dbname, "/_compact");
  // The body is "" and not NULL so that the request carries the JSON content type, which CouchDB
  // demands for this call.
  gboolean ok = ok_request (session, "POST", url, "", error);
  g_free (url);
  return ok;
}

// Source and target go to the server as given, as database names or URLs. The builder escapes
// them, so quotes in a name cannot break the JSON.
gboolean
couchdb_session_replicate (
    CouchdbSession *session, const char *source, const char *target, gboolean continuous, GError **error)
{
  g_return_val_if_fail (COUCHDB_IS_SESSION (session), FALSE);
  g_return_val_if_fail (source != NULL, FALSE);
  g_return_val_if_fail (target != NULL, FALSE);
  JsonBuilder *builder = json_builder_new ();
  json_builder_begin_object (builder);
  json_builder_set_member_name (builder, "source");
  json_builder_add_string_value (builder, source);
  json_builder_set_member_name (builder, "target");
  json_builder_add_string_value (builder, target);
  // The member is left out for a one-time replication, which is what the server does without it.
  if (continuous)
    {
      json_builder_set_member_name (builder, "continuous");
      json_builder_add_boolean_value (builder, TRUE);
    }
  json_builder_end_object (builder);
  JsonNode *root = json_builder_get_root (builder);
  char *body = json_to_string (root, FALSE);
  char *url = g_strdup_printf ("%s/_replicate", session->priv->uri);
  // No parser is passed, so a successful status is enough and the reply's content is not examined,
  // unlike the calls that go through ok_request.
  gboolean ok = couchdb_session_send_message (session, "POST", url, body, NULL, error);
  g_free (url);
  g_free (body);
  json_node_unref (root);
  g_object_unref (builder);
  return ok;
}
