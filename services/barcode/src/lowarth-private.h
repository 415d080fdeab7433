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

// A new HTTP session for one look-up.
G_GNUC_INTERNAL SoupSession *lowarth_session_new (void);

// Completes TASK from an idle callback: with ERROR (taken) when given,
// else with VALUE (taken, freed with g_free when unclaimed).
G_GNUC_INTERNAL void lowarth_task_return_in_idle (GTask *task, char *value, GError *error);

// Whether RESULT was made by the start function TAG of SOURCE; warns
// "g_simple_async_result_get_source_tag (simple) == NAME" otherwise.
G_GNUC_INTERNAL gboolean lowarth_check_result (
    GAsyncResult *result, gpointer source, gpointer tag, const char *name);

// Points the look-ups at the tests' peers (host names may carry a port).
G_GNUC_INTERNAL void lowarth_set_peers (const char *disc_host, const char *login_host, guint login_port,
    const char *product_host, GTlsDatabase *database);

G_END_DECLS

#endif

// The parts of a look-up, shared by its synchronous and asynchronous forms.
struct _LowarthEanPrivate {
  char *service;
  char *search_server;
  gboolean logged_in;
  char *access_key;
  char *private_key;
  char *associate_tag;
};

// Fails with libsoup's HTTP error and WHAT (followed by the reason phrase
// where REASON is set) unless MSG succeeded with a body.
G_GNUC_INTERNAL gboolean lowarth_check_answer (
    SoupMessage *msg, const char *what, bool reason, GError **error);

G_GNUC_INTERNAL SoupMessage *lowarth_rl_login_message (void);
G_GNUC_INTERNAL gboolean lowarth_rl_read_login (LowarthEan *ean, SoupMessage *msg, GError **error);
G_GNUC_INTERNAL SoupMessage *lowarth_rl_search_message (LowarthEan *ean, const char *barcode);
G_GNUC_INTERNAL gboolean lowarth_rl_read_search (
    SoupMessage *msg, char **title, char **image_url, GError **error);

G_GNUC_INTERNAL gboolean lowarth_amz_check_parameters (LowarthEan *ean, GError **error);
G_GNUC_INTERNAL SoupMessage *lowarth_amz_message (LowarthEan *ean, const char *barcode);
G_GNUC_INTERNAL gboolean lowarth_amz_read (SoupMessage *msg, char **title, char **image_url, GError **error);

// Reads TEXT as XML, strictly and then in recovery mode.
G_GNUC_INTERNAL void *lowarth_read_xml (const char *text, gsize length);
