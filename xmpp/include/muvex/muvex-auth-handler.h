/* MuvexAuthHandler: one authentication mechanism, driven by an exchange. */
#ifndef MUVEX_AUTH_HANDLER_H
#define MUVEX_AUTH_HANDLER_H

#include <glib-object.h>

G_BEGIN_DECLS

/* The interface a mechanism implements.  mechanism is its static name and
 * plain whether it sends the password in clear; the three functions back
 * the wrappers below (a NULL one means: no initial data, a challenge is
 * an INVALID_REPLY error, nothing to check on success).  They are called synchronously
 * from the authentication exchange, in its thread and main context. */
typedef struct _MuvexAuthHandler MuvexAuthHandler;
typedef struct _MuvexAuthHandlerIface MuvexAuthHandlerIface;
typedef gboolean (*MuvexAuthInitialResponseFunc) (
    MuvexAuthHandler *handler, GString **initial_data, GError **error);
typedef gboolean (*MuvexAuthAuthDataFunc) (
    MuvexAuthHandler *handler, const GString *data, GString **response, GError **error);
typedef gboolean (*MuvexAuthSuccessFunc) (MuvexAuthHandler *handler, GError **error);
struct _MuvexAuthHandlerIface {
  GTypeInterface parent;
  const gchar *mechanism;
  gboolean plain;
  MuvexAuthInitialResponseFunc initial_response_func;
  MuvexAuthAuthDataFunc auth_data_func;
  MuvexAuthSuccessFunc success_func;
};
GType muvex_auth_handler_get_type (void);
#define MUVEX_TYPE_AUTH_HANDLER (muvex_auth_handler_get_type ())
#define MUVEX_AUTH_HANDLER(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_AUTH_HANDLER, MuvexAuthHandler))
#define MUVEX_IS_AUTH_HANDLER(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_AUTH_HANDLER))
#define MUVEX_AUTH_HANDLER_GET_IFACE(obj) \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), MUVEX_TYPE_AUTH_HANDLER, MuvexAuthHandlerIface))

/**
 * muvex_auth_handler_get_mechanism:
 * @handler: a #MuvexAuthHandler
 *
 * The mechanism's name (static) and whether it reveals the password.
 *
 * Returns: (transfer none): the mechanism
 */
const gchar *muvex_auth_handler_get_mechanism (MuvexAuthHandler *handler);
/**
 * muvex_auth_handler_is_plain:
 * @handler: a #MuvexAuthHandler
 *
 * Whether the mechanism sends the password in the clear; see
 * muvex_auth_handler_get_mechanism().
 *
 * Returns: TRUE for a plain mechanism
 */
gboolean muvex_auth_handler_is_plain (MuvexAuthHandler *handler);
/**
 * muvex_auth_handler_get_initial_response:
 * @handler: a #MuvexAuthHandler
 * @initial_data: (out) (transfer full): where the first message, or NULL for none, is put
 * @error: return location for a #GError, or NULL
 *
 * Stores the first message to send (a new GString, free with
 * muvex_g_string_free(); NULL for none) in *@initial_data.  FALSE with
 * @error set on failure.
 */
gboolean muvex_auth_handler_get_initial_response (
    MuvexAuthHandler *handler, GString **initial_data, GError **error);
/**
 * muvex_auth_handler_handle_auth_data:
 * @handler: a #MuvexAuthHandler
 * @data: the decoded challenge the server sent
 * @response: (out) (transfer full): where the response is put
 * @error: return location for a #GError, or NULL
 *
 * Answers a server challenge with a new GString in *@response (free with
 * muvex_g_string_free()); FALSE with @error set (MUVEX_AUTH_ERROR...).
 */
gboolean muvex_auth_handler_handle_auth_data (
    MuvexAuthHandler *handler, const GString *data, GString **response, GError **error);
/**
 * muvex_auth_handler_handle_success:
 * @handler: a #MuvexAuthHandler
 * @error: return location for a #GError, or NULL
 *
 * Checks the server's success message; FALSE with @error set when the
 * server could not prove itself.
 */
gboolean muvex_auth_handler_handle_success (MuvexAuthHandler *handler, GError **error);

/* Domain of the MuvexAuthError codes. */
GQuark muvex_auth_error_quark (void);
#define MUVEX_AUTH_ERROR (muvex_auth_error_quark ())

G_END_DECLS

#endif
