/* The voice call manager of a modem, and the dial-address rules.  */
#ifndef XEFROND_CALL_SERVICE_H
#define XEFROND_CALL_SERVICE_H

#include <xefrond/call.h>

G_BEGIN_DECLS

/* The call manager object of one modem: an interface object that adds
 * nothing public to its instance or class.
 * Like every object of this library it is used from the thread that
 * iterates the default main context, where its D-Bus replies and signals
 * arrive. */
struct _ModemCallService {
  ModemOface parent;
  ModemCallServicePrivate *priv;
};
struct _ModemCallServiceClass {
  ModemOfaceClass parent_class;
};
GType modem_call_service_get_type (void);

#define MODEM_TYPE_CALL_SERVICE (modem_call_service_get_type ())
#define MODEM_CALL_SERVICE(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MODEM_TYPE_CALL_SERVICE, ModemCallService))
#define MODEM_IS_CALL_SERVICE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MODEM_TYPE_CALL_SERVICE))

/* Replies of the call manager's requests; they run in the default main
 * context.  @error (transfer none) is NULL on success and translated with
 * modem_error_fix().  @call (transfer none, owned by the service) is the
 * dialled call, NULL on failure. */
typedef void (*ModemCallServiceReply) (
    ModemCallService *service, ModemRequest *request, GError const *error, gpointer user_data);
typedef void (*ModemCallRequestDialReply) (ModemCallService *service, ModemRequest *request, ModemCall *call,
    GError const *error, gpointer user_data);

/**
 * modem_call_request_dial:
 * @self: a connected #ModemCallService
 * @destination: the number or emergency URN to dial, as modem_call_split_address() gives it
 * @clir: the caller identity choice: 1 hides the caller's identity (the restriction enabled), 2 shows
 *     it, any other value leaves the network's default
 * @callback: (scope async): called with the reply
 * @user_data: (closure): the data handed to the callback
 *
 * Dials @destination; @clir 1 asks to hide the caller's identity, 2 to
 * show it, anything else leaves the network's default.  @callback is
 * required.  Returns the pending request (transfer none, see ModemRequest);
 * NULL unless the service is connected.  Cancelling it suppresses the
 * callback and hangs up the call that the dial made.  "created" for calls
 * that appear meanwhile is held back until no dial is pending.
 *
 * Returns: (transfer none): the request
 */
ModemRequest *modem_call_request_dial (ModemCallService *self, char const *destination, int clir,
    ModemCallRequestDialReply callback, gpointer user_data);
/**
 * modem_call_request_conference:
 * @self: a connected #ModemCallService
 * @callback: (scope async) (nullable): called with the reply, or NULL
 * @user_data: (closure): the data handed to the callback
 *
 * Requests on a connected call manager (NULL otherwise): conference
 * (CreateMultiparty; the calls it joins become conference members),
 * hangup_conference (HangupMultiparty) and swap_calls (SwapCalls).  Each
 * returns the pending request (transfer none), or NULL when @callback is
 * NULL, in which case the call is sent without waiting for a reply.
 *
 * Returns: (transfer none) (nullable): the request
 */
ModemRequest *modem_call_request_conference (
    ModemCallService *self, ModemCallServiceReply callback, gpointer user_data);
/**
 * modem_call_request_hangup_conference:
 * @self: a connected #ModemCallService
 * @callback: (scope async) (nullable): called with the reply, or NULL
 * @user_data: (closure): the data handed to the callback
 *
 * Returns: (transfer none) (nullable): the request
 */
ModemRequest *modem_call_request_hangup_conference (
    ModemCallService *self, ModemCallServiceReply callback, gpointer user_data);
/**
 * modem_call_service_swap_calls:
 * @self: a connected #ModemCallService
 * @callback: (scope async) (nullable): called with the reply, or NULL
 * @user_data: (closure): the data handed to the callback
 *
 * Returns: (transfer none) (nullable): the request
 */
ModemRequest *modem_call_service_swap_calls (
    ModemCallService *self, ModemCallServiceReply callback, gpointer user_data);
/**
 * modem_call_service_resume:
 * @self: a connected #ModemCallService
 *
 * Emits "incoming" or "created" again, and each call's "state", for every
 * call that is neither invalid nor disconnected, so that a new user of a
 * connected service learns the calls already there.
 */
void modem_call_service_resume (ModemCallService *self);
/**
 * modem_call_service_get_call:
 * @self: a #ModemCallService
 * @object_path: the D-Bus object path of the call
 *
 * The call at @object_path (transfer none, owned by the service), or
 * NULL.
 *
 * Returns: (transfer none) (nullable): the call
 */
ModemCall *modem_call_service_get_call (ModemCallService *self, char const *object_path);
/**
 * modem_call_service_get_calls:
 * @self: a #ModemCallService
 *
 * The service's calls as a NULL-ended array (transfer container: g_free()
 * the array, the calls belong to the service).
 *
 * Returns: (transfer container) (array zero-terminated=1): a new NULL-terminated array of the calls
 */
ModemCall **modem_call_service_get_calls (ModemCallService *self);

/**
 * modem_call_get_emergency_numbers:
 * @service: (nullable): the service, or NULL
 *
 * The emergency numbers the service reported, or a built-in list (112,
 * 911, ...) when it reported none or @service is NULL (transfer none).
 *
 * Returns: (transfer none) (array zero-terminated=1): the emergency numbers
 */
char const *const *modem_call_get_emergency_numbers (ModemCallService *service);
/**
 * modem_call_get_valid_emergency_urn:
 * @address: (nullable): the address, or NULL
 *
 * For an emergency service URN ("urn:service:sos" and its sub-services,
 * case-insensitive): @address itself when it is well-formed, plain
 * "urn:service:sos" (static) when a sub-service is malformed; NULL for
 * anything else.
 *
 * Returns: (transfer none) (nullable): @address or its emergency service URN
 */
char const *modem_call_get_valid_emergency_urn (char const *address);
/**
 * modem_call_get_emergency_service:
 * @service: (nullable): the service, or NULL
 * @destination: (nullable): the destination, or NULL
 *
 * The emergency service URN @destination dials (transfer none): a URN
 * as above, or "urn:service:sos" for an emergency number, possibly
 * followed by a dial string (p or w); NULL for an ordinary number.
 *
 * Returns: (transfer none) (nullable): the emergency service URN
 */
char const *modem_call_get_emergency_service (ModemCallService *service, char const *destination);
/**
 * modem_call_is_valid_address:
 * @address: (nullable): the address, or NULL
 *
 * Whether @address can be dialled: a well-formed emergency URN (one that
 * modem_call_get_valid_emergency_urn() returns unchanged), or one optional
 * *31# or #31#, an optional "+", 1 to 20 digits (also a b c * #, not ending
 * in #) and an optional dial string.  validate_address returns FALSE with
 * @error set (MODEM_CALL_ERROR_INVALID_ADDRESS, saying what is wrong).
 */
gboolean modem_call_is_valid_address (char const *address);
/**
 * modem_call_validate_address:
 * @address: (nullable): the address, or NULL
 * @error: where the error is put, or NULL
 */
gboolean modem_call_validate_address (char const *address, GError **error);
/**
 * modem_call_split_address:
 * @address: the address to split; check it with modem_call_is_valid_address() first
 * @return_address: (out) (transfer full): where a copy of the address is put
 * @return_dialstring: (out) (transfer full) (nullable): where a copy of the dial string is put, NULL when there is none
 * @return_clir: (out): where the CLIR setting is put
 *
 * Splits @address into the number to dial (*@return_address, new string:
 * g_free()), the DTMF string after it (*@return_dialstring, new string, or
 * NULL when there is none) and the identity choice of a *31# (2) or #31#
 * (1) prefix in *@return_clir (0 without a prefix).  For an emergency URN
 * the URN is the address, the dial string NULL and clir 0.  The address
 * is read by the rules of modem_call_is_valid_address(), so that a valid
 * address is dialled as it was validated.  Every output is written.
 */
void modem_call_split_address (
    char const *address, char **return_address, char **return_dialstring, int *return_clir);

G_END_DECLS

#endif
