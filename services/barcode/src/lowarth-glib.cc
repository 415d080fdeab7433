// Disc fingerprints from a VIDEO_TS directory and the disc-identification
// service's titles for them; the library's settings and shared helpers.
#include "lowarth-private.h"
#include "json-nesting.h"

#include <json-glib/json-glib.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

// Lists the files of a disc's VIDEO_TS directory, turns their names and sizes into one sorted
// text, hashes that text into a fingerprint and asks an HTTP service for the title under it. The
// synchronous calls run these steps in a row. The asynchronous ones chain callbacks that carry a
// GTask, whose reference passes from step to step until lowarth_task_return_in_idle takes it. Both
// forms share the code that builds the text, the request and the answer's reading, so they agree
// on results. Hosts and certificate authorities come from one process-wide settings object.
G_DEFINE_QUARK (lowarth_error, lowarth_error)

LowarthSettings &
lowarth_settings (void)
{
  // Built on the first call and shared by the whole process. Callers get a reference, so a change
  // shows in the next request or session that reads it.
  static LowarthSettings settings = {
    "discident.com",
    "rl.redlaser.com",
    8008,
    "webservices.amazon.%s",
    "http://webservices.amazon.com/AWSECommerceService/2011-08-01",
    "0b9c6d0f1e2a3b4c5d6e7f8091a2b3c4d5e6f708",
    nullptr,
  };
  return settings;
}

void
lowarth_set_peers (const char *disc_host, const char *login_host, guint login_port, const char *product_host,
    GTlsDatabase *database)
{
  LowarthSettings &s = lowarth_settings ();
  s.disc_host = disc_host;
  s.login_host = login_host;
  s.login_port = login_port;
  s.product_host = product_host;
  // The new database is referenced before the old one is released, so setting the database that is
  // already in place cannot destroy it in between.
  if (database)
    g_object_ref (database);
  g_clear_object (&s.tls_database);
  s.tls_database = database;
}

SoupSession *
lowarth_session_new (void)
{
  LowarthSettings &s = lowarth_settings ();
  SoupSession *session = soup_session_new_with_options (SOUP_SESSION_SSL_STRICT, TRUE, nullptr);
  // Strict checking stays on in both branches; only the source of the authorities differs.
  if (s.tls_database)
    g_object_set (session, SOUP_SESSION_TLS_DATABASE, s.tls_database, nullptr);
  else
    g_object_set (session, SOUP_SESSION_SSL_USE_SYSTEM_CA_FILE, TRUE, nullptr);
  return session;
}

namespace {

// What the idle callback needs to finish a task. It owns the task reference and the value or error
// until complete() hands them on.
struct Completion {
  GTask *task;
  char *value;
  GError *error;
};

gboolean
complete (gpointer data)
{
  auto *c = static_cast<Completion *> (data);
  // An error wins over a value. Either one then belongs to the task, so only the task reference
  // and the struct itself are released afterwards.
  if (c->error)
    g_task_return_error (c->task, c->error);
  else
    g_task_return_pointer (c->task, c->value, g_free);
  g_object_unref (c->task);
  g_free (c);
  return G_SOURCE_REMOVE;
}

} // namespace

void
lowarth_task_return_in_idle (GTask *task, char *value, GError *error)
{
  auto *c = g_new0 (Completion, 1);
  c->task = task;
  c->value = value;
  c->error = error;
  GSource *source = g_idle_source_new ();
  g_source_set_callback (source, complete, c, nullptr);
  // The source goes to the context the task was created in, so the caller's callback runs there,
  // from a later turn of the loop and not from inside the step that finished.
  g_source_attach (source, g_task_get_context (task));
  g_source_unref (source);
}

gboolean
lowarth_check_result (GAsyncResult *result, gpointer source, gpointer tag, const char *name)
{
  // The source object alone cannot tell a fingerprint look-up from a title look-up on the same
  // directory; the tag does. g_task_is_valid() comes first because it also rejects results that
  // are not a GTask, before the cast.
  if (result && g_task_is_valid (result, source) && g_task_get_source_tag (G_TASK (result)) == tag)
    return TRUE;
  gchar *check = g_strconcat ("g_simple_async_result_get_source_tag (simple) == ", name, nullptr);
  g_return_if_fail_warning (nullptr, G_STRFUNC, check);
  g_free (check);
  return FALSE;
}

/* ---- Fingerprints ---- */

namespace {

using Entries = std::vector<std::pair<std::string, guint64>>;

char *
build_disc_text (Entries entries)
{
  // Enumeration order depends on the file system, so the entries are sorted by byte value to give
  // one disc one text. Names that become equal once upper-cased keep the order they were listed
  // in.
  std::stable_sort (entries.begin (), entries.end (),
      [] (const auto &a, const auto &b) { return strcmp (a.first.c_str (), b.first.c_str ()) < 0; });
  GString *text = g_string_new (nullptr);
  // Entries VTS_01_0.IFO of 16384 bytes and VIDEO_TS.IFO of 12288 give
  // ":/VIDEO_TS/VIDEO_TS.IFO:12288:/VIDEO_TS/VTS_01_0.IFO:16384". The prefix is fixed, so a folder
  // named video_ts yields the same text.
  for (const auto &[name, size] : entries)
    g_string_append_printf (text, ":/VIDEO_TS/%s:%" G_GUINT64_FORMAT, name.c_str (), size);
  return g_string_free (text, FALSE);
}

void
add_entries (Entries &entries, GList *infos)
{
  for (GList *l = infos; l; l = l->next)
    {
      auto *info = G_FILE_INFO (l->data);
      // Only ASCII letters change, whatever the locale, so the fingerprint does not depend on the
      // user's language or on how the disc was mounted.
      gchar *upper = g_ascii_strup (g_file_info_get_name (info), -1);
      entries.emplace_back (upper, guint64 (g_file_info_get_size (info)));
      g_free (upper);
    }
}

// The holder carries the "wants-file-list" flag: the directory itself in the synchronous form, the
// task in the asynchronous one. With the flag set the caller gets the plain text in place of its
// hash.
char *
text_or_fingerprint (GObject *holder, Entries entries)
{
  char *text = build_disc_text (std::move (entries));
  if (g_object_get_data (holder, "wants-file-list"))
    return text;
  char *hash = generate_hash (text, -1);
  g_free (text);
  return hash;
}

// The two attributes add_entries() reads; an attribute used there has to be requested here too.
constexpr const char *attributes = "standard::name,standard::size";

} // namespace

// Formats the MD5 digest as upper-case hexadecimal in groups of 4, 2, 2, 2 and 6 bytes. A length
// of -1 hashes up to the terminating zero; "abcdef" with length 3 hashes as "abc".
char *
generate_hash (const char *text, gssize length)
{
  g_return_val_if_fail (text != NULL, nullptr);
  guint8 d[FINGERPRINT_LEN];
  // Tells g_checksum_get_digest() how much room d has. MD5 yields 16 bytes, and the format below
  // reads d[0] to d[15].
  gsize size = sizeof d;
  GChecksum *checksum = g_checksum_new (G_CHECKSUM_MD5);
  g_checksum_update (checksum, reinterpret_cast<const guchar *> (text), length);
  g_checksum_get_digest (checksum, d, &size);
  g_checksum_free (checksum);
  return g_strdup_printf ("%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", d[0], d[1],
      d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9], d[10], d[11], d[12], d[13], d[14], d[15]);
}

char *
lowarth_get_gtin_file_sync (GFile *directory, GError **error)
{
  g_return_val_if_fail (G_IS_FILE (directory), nullptr);
  gchar **types = g_content_type_guess_for_tree (directory);
  // The guess may return no list at all, hence the check before the search.
  bool dvd = types && g_strv_contains (types, "x-content/video-dvd");
  g_strfreev (types);
  if (!dvd)
    {
      gchar *path = g_file_get_path (directory);
      if (!path)
        path = g_file_get_uri (directory);
      g_set_error (error, G_IO_ERROR, G_IO_ERROR_INVALID_DATA, "'%s' does not contain a DVD image", path);
      g_free (path);
      return nullptr;
    }
  GFile *video_ts = g_file_get_child (directory, "VIDEO_TS");
  // On a case-sensitive file system the folder may exist only in lower case. If neither is there,
  // the enumeration below fails and sets the error.
  if (!g_file_query_exists (video_ts, nullptr))
    {
      g_object_unref (video_ts);
      video_ts = g_file_get_child (directory, "video_ts");
    }
  GFileEnumerator *e
      = g_file_enumerate_children (video_ts, attributes, G_FILE_QUERY_INFO_NONE, nullptr, error);
  g_object_unref (video_ts);
  if (!e)
    return nullptr;
  Entries entries;
  GError *local = nullptr;
  // NULL means either the end of the listing or a failure; only the local error tells them apart.
  // Without that check a partial listing would be hashed as if it were the whole disc.
  while (GFileInfo *info = g_file_enumerator_next_file (e, nullptr, &local))
    {
      // A one-node list on the stack lets this loop share add_entries() with the batched form. The
      // node is not freed; the info is, just below.
      GList one = { info, nullptr, nullptr };
      add_entries (entries, &one);
      g_object_unref (info);
    }
  g_file_enumerator_close (e, nullptr, nullptr);
  g_object_unref (e);
  if (local)
    {
      g_propagate_error (error, local);
      return nullptr;
    }
  return text_or_fingerprint (G_OBJECT (directory), std::move (entries));
}

namespace {

// State kept between the callbacks and deleted with the task. lower_case records that the second
// folder name is being tried, which limits the look-up to two attempts.
struct GtinOp {
  Entries entries;
  bool lower_case = false;
};

void next_files_cb (GObject *source, GAsyncResult *res, gpointer data);

// Asks for at most ten entries. next_files_cb() calls this again after each non-empty batch, so 25
// files need at least three batches and then an empty one.
void
request_batch (GFileEnumerator *e, GTask *task)
{
  g_file_enumerator_next_files_async (
      e, 10, G_PRIORITY_DEFAULT, g_task_get_cancellable (task), next_files_cb, task);
}

void
next_files_cb (GObject *source, GAsyncResult *res, gpointer data)
{
  auto *task = static_cast<GTask *> (data);
  auto *e = G_FILE_ENUMERATOR (source);
  auto *op = static_cast<GtinOp *> (g_task_get_task_data (task));
  GError *error = nullptr;
  GList *infos = g_file_enumerator_next_files_finish (e, res, &error);
  if (error)
    {
      if (!g_error_matches (error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
        g_warning ("%s", error->message);
      // Entries from earlier batches are dropped, since part of a listing must not become a
      // fingerprint.
      op->entries.clear ();
      g_file_enumerator_close_async (e, G_PRIORITY_DEFAULT, nullptr, nullptr, nullptr);
      g_object_unref (e);
      lowarth_task_return_in_idle (task, nullptr, error);
      return;
    }
  // A non-empty list means there may be more; an empty one without an error is the end of the
  // directory.
  if (infos)
    {
      add_entries (op->entries, infos);
      g_list_free_full (infos, g_object_unref);
      request_batch (e, task);
      return;
    }
  g_file_enumerator_close_async (e, G_PRIORITY_DEFAULT, nullptr, nullptr, nullptr);
  g_object_unref (e);
  char *value = text_or_fingerprint (G_OBJECT (task), std::move (op->entries));
  lowarth_task_return_in_idle (task, value, nullptr);
}

void
enumerate_cb (GObject *source, GAsyncResult *res, gpointer data)
{
  auto *task = static_cast<GTask *> (data);
  auto *op = static_cast<GtinOp *> (g_task_get_task_data (task));
  GError *error = nullptr;
  GFileEnumerator *e = g_file_enumerate_children_finish (G_FILE (source), res, &error);
  if (e)
    {
      request_batch (e, task);
      return;
    }
  // Any failure on the first name, not just a missing folder, leads to one try with "video_ts".
  // The first error is discarded, so the caller sees the one from the second attempt.
  if (!op->lower_case)
    {
      g_error_free (error);
      op->lower_case = true;
      GFile *parent = g_file_get_parent (G_FILE (source));
      GFile *lower = g_file_get_child (parent, "video_ts");
      g_file_enumerate_children_async (lower, attributes, G_FILE_QUERY_INFO_NONE, G_PRIORITY_DEFAULT,
          g_task_get_cancellable (task), enumerate_cb, task);
      g_object_unref (lower);
      g_object_unref (parent);
      return;
    }
  lowarth_task_return_in_idle (task, nullptr, error);
}

void
start_gtin (GFile *directory, GTask *task)
{
  g_task_set_task_data (task, new GtinOp, [] (gpointer p) { delete static_cast<GtinOp *> (p); });
  // The flag is copied when the look-up starts, because the last callback reads it from the task.
  // Changing it on the directory later does not affect a look-up under way.
  g_object_set_data (
      G_OBJECT (task), "wants-file-list", g_object_get_data (G_OBJECT (directory), "wants-file-list"));
  GFile *video_ts = g_file_get_child (directory, "VIDEO_TS");
  g_file_enumerate_children_async (video_ts, attributes, G_FILE_QUERY_INFO_NONE, G_PRIORITY_DEFAULT,
      g_task_get_cancellable (task), enumerate_cb, task);
  g_object_unref (video_ts);
}

} // namespace

void
lowarth_get_gtin_file (
    GFile *directory, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (G_IS_FILE (directory));
  // This reference travels through the callbacks and is released in complete(). Every path out of
  // them therefore has to end in lowarth_task_return_in_idle() exactly once, or the caller is
  // never called back.
  GTask *task = g_task_new (directory, cancellable, callback, user_data);
  g_task_set_source_tag (task, reinterpret_cast<gpointer> (lowarth_get_gtin_file));
  start_gtin (directory, task);
}

char *
lowarth_get_gtin_file_finish (GFile *directory, GAsyncResult *res, GError **error)
{
  if (!lowarth_check_result (
          res, directory, reinterpret_cast<gpointer> (lowarth_get_gtin_file), "lowarth_get_gtin_file"))
    return nullptr;
  return static_cast<char *> (g_task_propagate_pointer (G_TASK (res), error));
}

/* ---- Titles ---- */

namespace {

SoupMessage *
disc_message (const char *fingerprint)
{
  // No reserved characters are let through, so the fingerprint stays a single path segment: "a/b"
  // becomes "a%2Fb".
  gchar *escaped = g_uri_escape_string (fingerprint, nullptr, FALSE);
  std::string uri = "http://" + lowarth_settings ().disc_host + "/v1/" + escaped + "/";
  g_free (escaped);
  return soup_message_new (SOUP_METHOD_GET, uri.c_str ());
}

// The title in the service's answer; none for an unknown disc.
char *
parse_disc_answer (const char *body, gsize length, GError **error)
{
  // An answer whose whole body is "404" means an unknown disc, whatever its HTTP status line said.
  // It gives NULL with no error set.
  if (length == 3 && memcmp (body, "404", 3) == 0)
    return nullptr;
  // Has to come before the parser is given the body. The error uses the parser's own domain, so
  // callers handle both kinds of unreadable answer alike.
  if (json_nesting::deeper_than (body, length, json_nesting::max_depth))
    {
      g_set_error_literal (error, JSON_PARSER_ERROR, JSON_PARSER_ERROR_PARSE, "Nesting too deep");
      return nullptr;
    }
  JsonParser *parser = json_parser_new ();
  char *title = nullptr;
  if (json_parser_load_from_data (parser, body, gssize (length), error))
    {
      JsonNode *root = json_parser_get_root (parser);
      if (root && JSON_NODE_HOLDS_OBJECT (root))
        {
          JsonNode *member = json_object_get_member (json_node_get_object (root), "title");
          // A missing title, or one that is a number, null, array or object, counts as no title
          // and not as an error. The string belongs to the parser, hence the copy.
          if (member && JSON_NODE_HOLDS_VALUE (member) && json_node_get_value_type (member) == G_TYPE_STRING)
            title = g_strdup (json_node_get_string (member));
        }
    }
  g_object_unref (parser);
  return title;
}

bool
loaded (SoupMessage *msg)
{
  return SOUP_STATUS_IS_SUCCESSFUL (msg->status_code);
}

} // namespace

// NULL does not imply an error: an unreachable service, a status outside 200 to 299, an unknown
// disc and an answer without a title all leave the error unset. Only an unreadable body sets it.
char *
lowarth_get_title_for_gtin (const char *fingerprint, GError **error)
{
  g_return_val_if_fail (fingerprint != NULL, nullptr);
  SoupMessage *msg = disc_message (fingerprint);
  if (!msg)
    return nullptr;
  SoupSession *session = lowarth_session_new ();
  soup_session_send_message (session, msg);
  char *title = nullptr;
  if (loaded (msg))
    title = parse_disc_answer (msg->response_body->data, msg->response_body->length, error);
  g_object_unref (msg);
  g_object_unref (session);
  return title;
}

char *
lowarth_get_title_sync (GFile *directory, GError **error)
{
  char *fingerprint = lowarth_get_gtin_file_sync (directory, error);
  if (!fingerprint)
    return nullptr;
  char *title = lowarth_get_title_for_gtin (fingerprint, error);
  g_free (fingerprint);
  return title;
}

namespace {

void
title_loaded_cb (SoupSession *session, SoupMessage *msg, gpointer data)
{
  auto *task = static_cast<GTask *> (data);
  GError *error = nullptr;
  char *title = nullptr;
  // The cancellable is not tied to the HTTP message, so a cancelled look-up is noticed here, once
  // the exchange has ended, and its answer is ignored.
  if (g_cancellable_set_error_if_cancelled (g_task_get_cancellable (task), &error))
    ;
  else if (loaded (msg))
    title = parse_disc_answer (msg->response_body->data, msg->response_body->length, &error);
  lowarth_task_return_in_idle (task, title, error);
  // Drops the reference fingerprint_cb() got from lowarth_session_new() and left to this callback.
  g_object_unref (session);
}

void
fingerprint_cb (GObject *source, GAsyncResult *res, gpointer data)
{
  auto *task = static_cast<GTask *> (data);
  GError *error = nullptr;
  // The result here is the inner fingerprint task, while data is the outer title task that the
  // caller is waiting for.
  char *fingerprint = static_cast<char *> (g_task_propagate_pointer (G_TASK (res), &error));
  if (!fingerprint)
    {
      if (error)
        lowarth_task_return_in_idle (task, nullptr, error);
      else
        lowarth_task_return_in_idle (task, nullptr, nullptr);
      return;
    }
  SoupMessage *msg = disc_message (fingerprint);
  g_free (fingerprint);
  if (!msg)
    {
      lowarth_task_return_in_idle (task, nullptr, nullptr);
      return;
    }
  // The queue takes over the message; the session stays alive until title_loaded_cb() releases it.
  soup_session_queue_message (lowarth_session_new (), msg, title_loaded_cb, task);
  (void) source;
}

} // namespace

void
lowarth_get_title_file (
    GFile *directory, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (G_IS_FILE (directory));
  GTask *task = g_task_new (directory, cancellable, callback, user_data);
  g_task_set_source_tag (task, reinterpret_cast<gpointer> (lowarth_get_title_file));
  // The fingerprint runs as a task of its own whose callback data is the title task. Both share
  // the cancellable, so cancelling also stops the directory listing.
  GTask *gtin = g_task_new (directory, cancellable, fingerprint_cb, task);
  g_task_set_source_tag (gtin, reinterpret_cast<gpointer> (lowarth_get_gtin_file));
  start_gtin (directory, gtin);
}

char *
lowarth_get_title_file_finish (GFile *directory, GAsyncResult *res, GError **error)
{
  if (!lowarth_check_result (
          res, directory, reinterpret_cast<gpointer> (lowarth_get_title_file), "lowarth_get_title_file"))
    return nullptr;
  return static_cast<char *> (g_task_propagate_pointer (G_TASK (res), error));
}
