// Settings and helpers shared inside the look-up library (not installed,
// not exported).
#ifndef XEDOMIRE_LOWARTH_PRIVATE_H
#define XEDOMIRE_LOWARTH_PRIVATE_H

#include <xedomire/lowarth-ean.h>

#include <libsoup/soup.h>

#include <string>

G_BEGIN_DECLS

struct LowarthSettings {
  std::string disc_host;    // the disc-identification service
  std::string login_host;   // the barcode service's login host
  guint login_port;         // and its port
  std::string product_host; // the product service's host, "%s" for the domain suffix
  std::string product_namespace;
  std::string device_id;      // 40 lower-case hexadecimal digits
  GTlsDatabase *tls_database; // none: the system's authorities
};

G_GNUC_INTERNAL LowarthSettings &lowarth_settings (void);

/**
 * lowarth_session_new:
 *
 * A new HTTP session for one look-up, checking certificates against the
 * settings' authorities (the system's when none are set).
 *
 * Returns: (transfer full): the session
 */
G_GNUC_INTERNAL SoupSession *lowarth_session_new (void);

/**
 * lowarth_task_return_in_idle:
 * @task: (transfer full): the task to complete, in its own main context; its reference is taken
 * @value: (transfer full) (nullable): the result, freed with g_free() when unclaimed
 * @error: (transfer full) (nullable): the error to complete with instead, or NULL
 *
 * Completes @task from an idle callback: with @error when given, else with
 * @value.
 */
G_GNUC_INTERNAL void lowarth_task_return_in_idle (GTask *task, char *value, GError *error);

/**
 * lowarth_check_result:
 * @result: (nullable): the result handed to a finish function
 * @source: the object the look-up was started on
 * @tag: the start function, the task's source tag
 * @name: the start function's name, for the warning
 *
 * Whether @result was made by the start function @tag of @source; warns
 * "g_simple_async_result_get_source_tag (simple) == @name" otherwise.
 *
 * Returns: TRUE when @result is one of @tag's
 */
G_GNUC_INTERNAL gboolean lowarth_check_result (
    GAsyncResult *result, gpointer source, gpointer tag, const char *name);

/**
 * lowarth_set_peers:
 * @disc_host: the disc-identification service's host, with an optional ":port"
 * @login_host: the barcode service's login host
 * @login_port: the login host's port
 * @product_host: the product service's host, "%s" standing for the domain suffix
 * @database: (nullable): the authorities to check certificates against (referenced), or NULL for
 *     the system's
 *
 * Points the look-ups at the tests' peers.
 */
G_GNUC_INTERNAL void lowarth_set_peers (const char *disc_host, const char *login_host, guint login_port,
    const char *product_host, GTlsDatabase *database);

// The parts of a look-up, shared by its synchronous and asynchronous forms.
struct _LowarthEanPrivate {
  char *service;
  char *search_server;
  gboolean logged_in;
  char *access_key;
  char *private_key;
  char *associate_tag;
};

/**
 * lowarth_check_answer:
 * @msg: the exchanged message
 * @what: the error's message
 * @reason: true to follow @what with the answer's reason phrase
 * @error: return location for a #GError, or NULL
 *
 * Fails with libsoup's HTTP error and @what unless @msg succeeded with a
 * body.
 *
 * Returns: TRUE when @msg succeeded with a body
 */
G_GNUC_INTERNAL gboolean lowarth_check_answer (
    SoupMessage *msg, const char *what, bool reason, GError **error);

/**
 * lowarth_rl_login_message:
 *
 * The barcode service's login request, for the settings' login host and
 * device id.
 *
 * Returns: (transfer full): the message
 */
G_GNUC_INTERNAL SoupMessage *lowarth_rl_login_message (void);
/**
 * lowarth_rl_read_login:
 * @ean: the look-up object, which keeps the search server the answer names
 * @msg: the answered login request
 * @error: return location for a #GError, or NULL
 *
 * Reads the login answer; nothing is read once a search server is known.
 *
 * Returns: TRUE when the look-up has its search server
 */
G_GNUC_INTERNAL gboolean lowarth_rl_read_login (LowarthEan *ean, SoupMessage *msg, GError **error);
/**
 * lowarth_rl_search_message:
 * @ean: a look-up object that has logged in
 * @barcode: the barcode to look up
 *
 * The barcode service's search request for @barcode.
 *
 * Returns: (transfer full): the message
 */
G_GNUC_INTERNAL SoupMessage *lowarth_rl_search_message (LowarthEan *ean, const char *barcode);
/**
 * lowarth_rl_read_search:
 * @msg: the answered search request, its body plain or gzipped
 * @title: (out) (transfer full): where the title is put
 * @image_url: (out) (optional) (transfer full) (nullable): where the picture's address is put
 * @error: return location for a #GError, or NULL
 *
 * Reads the search answer as _rl_parse_lookup_response() does.
 *
 * Returns: TRUE with the title
 */
G_GNUC_INTERNAL gboolean lowarth_rl_read_search (
    SoupMessage *msg, char **title, char **image_url, GError **error);

/**
 * lowarth_amz_check_parameters:
 * @ean: a look-up object of a product service
 * @error: return location for a #GError, or NULL
 *
 * Fails with LOWARTH_ERROR_MISSING_PARAMETERS unless @ean has the access
 * key, the private key and the associate tag.
 *
 * Returns: TRUE when the credentials are all there
 */
G_GNUC_INTERNAL gboolean lowarth_amz_check_parameters (LowarthEan *ean, GError **error);
/**
 * lowarth_amz_message:
 * @ean: a look-up object of a product service, with its credentials
 * @barcode: the barcode to look up
 *
 * The product service's signed look-up request for @barcode, stamped with
 * the current time.
 *
 * Returns: (transfer full): the message
 */
G_GNUC_INTERNAL SoupMessage *lowarth_amz_message (LowarthEan *ean, const char *barcode);
/**
 * lowarth_amz_read:
 * @msg: the answered look-up request
 * @title: (out) (transfer full) (nullable): where the title is put
 * @image_url: (out) (optional) (transfer full) (nullable): where the picture's address is put
 * @error: return location for a #GError, or NULL
 *
 * Reads the look-up answer as _amz_parse_lookup_response() does;
 * LOWARTH_ERROR_PARSE when it is no look-up answer.
 *
 * Returns: TRUE for a look-up answer
 */
G_GNUC_INTERNAL gboolean lowarth_amz_read (SoupMessage *msg, char **title, char **image_url, GError **error);

/**
 * lowarth_read_xml:
 * @text: the bytes to read
 * @length: the number of bytes of @text
 *
 * Reads @text as XML, strictly and then in recovery mode, without network
 * access.
 *
 * Returns: (transfer full) (nullable): the document (an xmlDocPtr), or NULL
 */
G_GNUC_INTERNAL void *lowarth_read_xml (const char *text, gsize length);

G_END_DECLS

#endif
