/* MuvexAuthRegistry: chooses the mechanism for an authentication and
 * relays the exchange's data to it.  The calls are asynchronous (GTask):
 * their callbacks run in the thread-default main context of the caller,
 * the thread to use the registry from.  No call blocks. */
#ifndef MUVEX_AUTH_REGISTRY_H
#define MUVEX_AUTH_REGISTRY_H

#include <gio/gio.h>
#include <muvex/muvex-auth-handler.h>

G_BEGIN_DECLS

/* The registry and its class; nothing in the instance is public. */
typedef struct _MuvexAuthRegistry MuvexAuthRegistry;
typedef struct _MuvexAuthRegistryClass MuvexAuthRegistryClass;
typedef struct _MuvexAuthRegistryPrivate MuvexAuthRegistryPrivate;

/* What starting an authentication gives: the chosen mechanism's name and
 * its initial response (NULL for none); both belong to the record. */
typedef struct {
  gchar *mechanism;
  GString *initial_response;
} MuvexAuthRegistryStartData;

/* The class slots' types, one per call below (failure_func hears of a
 * failed authentication, @error borrowed); a subclass may replace the
 * mechanism handling by overriding them. */
typedef void (*MuvexAuthRegistryStartAuthAsyncFunc) (MuvexAuthRegistry *self, const GSList *mechanisms,
    gboolean allow_plain, gboolean is_secure, const gchar *username, const gchar *password,
    const gchar *server, const gchar *session_id, GAsyncReadyCallback callback, gpointer user_data);
typedef gboolean (*MuvexAuthRegistryStartAuthFinishFunc) (
    MuvexAuthRegistry *self, GAsyncResult *result, MuvexAuthRegistryStartData **start_data, GError **error);
typedef void (*MuvexAuthRegistryChallengeAsyncFunc) (
    MuvexAuthRegistry *self, const GString *challenge_data, GAsyncReadyCallback callback, gpointer user_data);
typedef gboolean (*MuvexAuthRegistryChallengeFinishFunc) (
    MuvexAuthRegistry *self, GAsyncResult *result, GString **response, GError **error);
typedef void (*MuvexAuthRegistrySuccessAsyncFunc) (
    MuvexAuthRegistry *self, GAsyncReadyCallback callback, gpointer user_data);
typedef gboolean (*MuvexAuthRegistrySuccessFinishFunc) (
    MuvexAuthRegistry *self, GAsyncResult *result, GError **error);
typedef void (*MuvexAuthRegistryFailureFunc) (MuvexAuthRegistry *self, GError *error);
struct _MuvexAuthRegistryClass {
  GObjectClass parent_class;
  MuvexAuthRegistryStartAuthAsyncFunc start_auth_async_func;
  MuvexAuthRegistryStartAuthFinishFunc start_auth_finish_func;
  MuvexAuthRegistryChallengeAsyncFunc challenge_async_func;
  MuvexAuthRegistryChallengeFinishFunc challenge_finish_func;
  MuvexAuthRegistrySuccessAsyncFunc success_async_func;
  MuvexAuthRegistrySuccessFinishFunc success_finish_func;
  MuvexAuthRegistryFailureFunc failure_func;
};
struct _MuvexAuthRegistry {
  GObject parent;
  MuvexAuthRegistryPrivate *priv;
};
GType muvex_auth_registry_get_type (void);
#define MUVEX_TYPE_AUTH_REGISTRY (muvex_auth_registry_get_type ())
#define MUVEX_AUTH_REGISTRY(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_AUTH_REGISTRY, MuvexAuthRegistry))
#define MUVEX_AUTH_REGISTRY_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), MUVEX_TYPE_AUTH_REGISTRY, MuvexAuthRegistryClass))
#define MUVEX_IS_AUTH_REGISTRY(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_AUTH_REGISTRY))
#define MUVEX_AUTH_REGISTRY_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), MUVEX_TYPE_AUTH_REGISTRY, MuvexAuthRegistryClass))

/**
 * muvex_auth_registry_new:
 *
 * Returns a new registry (unref it) with the built-in mechanisms.
 *
 * Returns: (transfer full): the new auth registry
 */
MuvexAuthRegistry *muvex_auth_registry_new (void);
/**
 * muvex_auth_registry_add_handler:
 * @self: a #MuvexAuthRegistry
 * @handler: the mechanism to add
 *
 * Adds a mechanism, taking a reference; added ones are preferred.
 */
void muvex_auth_registry_add_handler (MuvexAuthRegistry *self, MuvexAuthHandler *handler);
/**
 * muvex_auth_registry_supports_one_of:
 * @self: a #MuvexAuthRegistry
 * @mechanisms: (element-type utf8): the mechanism names
 * @allow_plain: TRUE to count mechanisms that send the password in the clear
 *
 * TRUE when a handler supports one of @mechanisms (names; PLAIN ones only
 * when @allow_plain).
 */
gboolean muvex_auth_registry_supports_one_of (
    MuvexAuthRegistry *self, const GSList *mechanisms, gboolean allow_plain);

/**
 * muvex_auth_registry_start_auth_async:
 * @self: a #MuvexAuthRegistry
 * @mechanisms: (element-type utf8): the mechanism names
 * @allow_plain: TRUE to allow mechanisms that send the password in the clear
 * @is_secure: whether the stream is encrypted; the built-in mechanisms do not look at it
 * @username: the account's user name
 * @password: the account's password
 * @server: the server's domain, for the mechanisms that hash it in
 * @session_id: the stream id, for the digest of the older authentication
 * @callback: called in the caller's thread-default main context when the step is over
 * @user_data: data passed to @callback
 *
 * Picks a mechanism among @mechanisms.  _finish stores a new start data
 * (mechanism and initial response; free with
 * muvex_auth_registry_start_data_free()) in *@start_data, or returns FALSE
 * with @error set (MUVEX_AUTH_ERROR_NO_SUPPORTED_MECHANISMS...).
 */
void muvex_auth_registry_start_auth_async (MuvexAuthRegistry *self, const GSList *mechanisms,
    gboolean allow_plain, gboolean is_secure, const gchar *username, const gchar *password,
    const gchar *server, const gchar *session_id, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_auth_registry_start_auth_finish:
 * @self: a #MuvexAuthRegistry
 * @result: the #GAsyncResult passed to the callback
 * @start_data: (out) (transfer full): where the start data is put
 * @error: return location for a #GError, or NULL
 *
 * See muvex_auth_registry_start_auth_async().
 */
gboolean muvex_auth_registry_start_auth_finish (
    MuvexAuthRegistry *self, GAsyncResult *result, MuvexAuthRegistryStartData **start_data, GError **error);
/**
 * muvex_auth_registry_challenge_async:
 * @self: a #MuvexAuthRegistry
 * @challenge_data: the decoded challenge the server sent
 * @callback: called in the caller's thread-default main context when the step is over
 * @user_data: data passed to @callback
 *
 * Hands a server challenge to the chosen mechanism.  _finish stores the
 * new response (free with muvex_g_string_free()) or returns FALSE with
 * @error set.
 */
void muvex_auth_registry_challenge_async (
    MuvexAuthRegistry *self, const GString *challenge_data, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_auth_registry_challenge_finish:
 * @self: a #MuvexAuthRegistry
 * @result: the #GAsyncResult passed to the callback
 * @response: (out) (transfer full): where the response is put
 * @error: return location for a #GError, or NULL
 *
 * See muvex_auth_registry_challenge_async().
 */
gboolean muvex_auth_registry_challenge_finish (
    MuvexAuthRegistry *self, GAsyncResult *result, GString **response, GError **error);
/**
 * muvex_auth_registry_success_async:
 * @self: a #MuvexAuthRegistry
 * @callback: called in the caller's thread-default main context when the step is over
 * @user_data: data passed to @callback
 *
 * Tells the mechanism the server reported success; it may still refuse it
 * (FALSE from _finish with @error set).
 */
void muvex_auth_registry_success_async (
    MuvexAuthRegistry *self, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_auth_registry_success_finish:
 * @self: a #MuvexAuthRegistry
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_auth_registry_success_async().
 */
gboolean muvex_auth_registry_success_finish (MuvexAuthRegistry *self, GAsyncResult *result, GError **error);
/**
 * muvex_auth_registry_failure:
 * @self: a #MuvexAuthRegistry
 * @error: why the authentication failed
 *
 * Tells the registry the authentication failed; @error stays the caller's.
 */
void muvex_auth_registry_failure (MuvexAuthRegistry *self, GError *error);

/**
 * muvex_auth_registry_start_auth_async_func:
 * @self: a #MuvexAuthRegistry
 * @mechanisms: (element-type utf8): the mechanism names
 * @allow_plain: TRUE to allow mechanisms that send the password in the clear
 * @is_secure: whether the stream is encrypted; not looked at
 * @username: the account's user name
 * @password: the account's password
 * @server: the server's domain, for the mechanisms that hash it in
 * @session_id: the stream id, for the digest of the older authentication
 * @callback: called in the caller's thread-default main context when the step is over
 * @user_data: data passed to @callback
 *
 * The default implementations of the class slots, for subclasses.
 */
void muvex_auth_registry_start_auth_async_func (MuvexAuthRegistry *self, const GSList *mechanisms,
    gboolean allow_plain, gboolean is_secure, const gchar *username, const gchar *password,
    const gchar *server, const gchar *session_id, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_auth_registry_start_auth_finish_func:
 * @self: a #MuvexAuthRegistry
 * @result: the #GAsyncResult passed to the callback
 * @start_data: (out) (optional) (transfer full): where the start data is put, or NULL
 * @error: return location for a #GError, or NULL
 *
 * See muvex_auth_registry_start_auth_async_func().
 */
gboolean muvex_auth_registry_start_auth_finish_func (
    MuvexAuthRegistry *self, GAsyncResult *result, MuvexAuthRegistryStartData **start_data, GError **error);
/**
 * muvex_auth_registry_challenge_async_func:
 * @self: a #MuvexAuthRegistry
 * @challenge_data: the decoded challenge the server sent
 * @callback: called in the caller's thread-default main context when the step is over
 * @user_data: data passed to @callback
 *
 * See muvex_auth_registry_start_auth_async_func().
 */
void muvex_auth_registry_challenge_async_func (
    MuvexAuthRegistry *self, const GString *challenge_data, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_auth_registry_challenge_finish_func:
 * @self: a #MuvexAuthRegistry
 * @result: the #GAsyncResult passed to the callback
 * @response: (out) (optional) (transfer full): where the response is put, or NULL
 * @error: return location for a #GError, or NULL
 *
 * See muvex_auth_registry_start_auth_async_func().
 */
gboolean muvex_auth_registry_challenge_finish_func (
    MuvexAuthRegistry *self, GAsyncResult *result, GString **response, GError **error);
/**
 * muvex_auth_registry_success_async_func:
 * @self: a #MuvexAuthRegistry
 * @callback: called in the caller's thread-default main context when the step is over
 * @user_data: data passed to @callback
 *
 * See muvex_auth_registry_start_auth_async_func().
 */
void muvex_auth_registry_success_async_func (
    MuvexAuthRegistry *self, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_auth_registry_success_finish_func:
 * @self: a #MuvexAuthRegistry
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_auth_registry_start_auth_async_func().
 */
gboolean muvex_auth_registry_success_finish_func (
    MuvexAuthRegistry *self, GAsyncResult *result, GError **error);

/**
 * muvex_auth_registry_start_data_new:
 * @mechanism: the mechanism's name
 * @initial_response: (nullable): the initial response, or NULL
 *
 * Start data with copies of its arguments; dup copies, free releases all.
 *
 * Returns: (transfer full): the start data
 */
MuvexAuthRegistryStartData *muvex_auth_registry_start_data_new (
    const gchar *mechanism, const GString *initial_response);
/**
 * muvex_auth_registry_start_data_dup:
 * @start_data: (nullable): the start data to copy, or NULL
 *
 * See muvex_auth_registry_start_data_new().
 *
 * Returns: (transfer full) (nullable): the copy, or NULL for a NULL @start_data
 */
MuvexAuthRegistryStartData *muvex_auth_registry_start_data_dup (MuvexAuthRegistryStartData *start_data);
/**
 * muvex_auth_registry_start_data_free: (skip)
 * @start_data: a #MuvexAuthRegistryStartData
 *
 * C only: Python frees the records it holds itself.
 */
void muvex_auth_registry_start_data_free (MuvexAuthRegistryStartData *start_data);

G_END_DECLS

#endif
