/* Error domains of the modem client and the registry that turns remote
   error names into them.  */
#ifndef XEFROND_ERRORS_H
#define XEFROND_ERRORS_H

#include <glib-object.h>

G_BEGIN_DECLS

/* Codes of MODEM_OFONO_ERRORS: the telephony service's own error names
   ("Failed", "InvalidArguments", ...), one each.  */
typedef enum {
  MODEM_OFONO_ERROR_FAILED = 0,
  MODEM_OFONO_ERROR_INVALID_ARGUMENTS = 1,
  MODEM_OFONO_ERROR_INVALID_FORMAT = 2,
  MODEM_OFONO_ERROR_NOT_IMPLEMENTED = 3,
  MODEM_OFONO_ERROR_NOT_SUPPORTED = 4,
  MODEM_OFONO_ERROR_IN_PROGRESS = 5,
  MODEM_OFONO_ERROR_NOT_FOUND = 6,
  MODEM_OFONO_ERROR_NOT_ACTIVE = 7,
  MODEM_OFONO_ERROR_TIMED_OUT = 8,
  MODEM_OFONO_ERROR_SIM_NOT_READY = 9,
  MODEM_OFONO_ERROR_IN_USE = 10,
  MODEM_OFONO_ERROR_NOT_ATTACHED = 11,
  MODEM_OFONO_ERROR_ATTACH_IN_PROGRESS = 12,
} ModemOfonoError;

/* Codes of MODEM_CALL_ERRORS: why the modem refused or ended a call
   (GENERIC for a reason without a code of its own).  */
typedef enum {
  MODEM_CALL_ERROR_GENERIC = 26,
  MODEM_CALL_ERROR_NO_ERROR = 0,
  MODEM_CALL_ERROR_NO_CALL = 1,
  MODEM_CALL_ERROR_RELEASE_BY_USER = 2,
  MODEM_CALL_ERROR_BUSY_USER_REQUEST = 3,
  MODEM_CALL_ERROR_ERROR_REQUEST = 4,
  MODEM_CALL_ERROR_CALL_ACTIVE = 5,
  MODEM_CALL_ERROR_NO_CALL_ACTIVE = 6,
  MODEM_CALL_ERROR_INVALID_CALL_MODE = 7,
  MODEM_CALL_ERROR_TOO_LONG_ADDRESS = 8,
  MODEM_CALL_ERROR_INVALID_ADDRESS = 9,
  MODEM_CALL_ERROR_EMERGENCY = 10,
  MODEM_CALL_ERROR_NO_SERVICE = 11,
  MODEM_CALL_ERROR_NO_COVERAGE = 12,
  MODEM_CALL_ERROR_CODE_REQUIRED = 13,
  MODEM_CALL_ERROR_NOT_ALLOWED = 14,
  MODEM_CALL_ERROR_DTMF_ERROR = 15,
  MODEM_CALL_ERROR_CHANNEL_LOSS = 16,
  MODEM_CALL_ERROR_FDN_NOT_OK = 17,
  MODEM_CALL_ERROR_BLACKLIST_BLOCKED = 18,
  MODEM_CALL_ERROR_BLACKLIST_DELAYED = 19,
  MODEM_CALL_ERROR_EMERGENCY_FAILURE = 20,
  MODEM_CALL_ERROR_NO_SIM = 21,
  MODEM_CALL_ERROR_DTMF_SEND_ONGOING = 22,
  MODEM_CALL_ERROR_CS_INACTIVE = 23,
  MODEM_CALL_ERROR_NOT_READY = 24,
  MODEM_CALL_ERROR_INCOMPATIBLE_DEST = 25,
} ModemCallError;

/* Codes of MODEM_CALL_NET_ERRORS: the network's call release causes, with
   their numbers from the mobile-network signalling.  */
typedef enum {
  MODEM_CALL_NET_ERROR_UNASSIGNED_NUMBER = 1,
  MODEM_CALL_NET_ERROR_NO_ROUTE = 3,
  MODEM_CALL_NET_ERROR_CH_UNACCEPTABLE = 6,
  MODEM_CALL_NET_ERROR_OPER_BARRING = 8,
  MODEM_CALL_NET_ERROR_NORMAL = 16,
  MODEM_CALL_NET_ERROR_USER_BUSY = 17,
  MODEM_CALL_NET_ERROR_NO_USER_RESPONSE = 18,
  MODEM_CALL_NET_ERROR_ALERT_NO_ANSWER = 19,
  MODEM_CALL_NET_ERROR_CALL_REJECTED = 21,
  MODEM_CALL_NET_ERROR_NUMBER_CHANGED = 22,
  MODEM_CALL_NET_ERROR_NON_SELECT_CLEAR = 26,
  MODEM_CALL_NET_ERROR_DEST_OUT_OF_ORDER = 27,
  MODEM_CALL_NET_ERROR_INVALID_NUMBER = 28,
  MODEM_CALL_NET_ERROR_FACILITY_REJECTED = 29,
  MODEM_CALL_NET_ERROR_RESP_TO_STATUS = 30,
  MODEM_CALL_NET_ERROR_NORMAL_UNSPECIFIED = 31,
  MODEM_CALL_NET_ERROR_NO_CHANNEL = 34,
  MODEM_CALL_NET_ERROR_NETW_OUT_OF_ORDER = 38,
  MODEM_CALL_NET_ERROR_TEMPORARY_FAILURE = 41,
  MODEM_CALL_NET_ERROR_CONGESTION = 42,
  MODEM_CALL_NET_ERROR_ACCESS_INFO_DISC = 43,
  MODEM_CALL_NET_ERROR_CHANNEL_NA = 44,
  MODEM_CALL_NET_ERROR_RESOURCES_NA = 47,
  MODEM_CALL_NET_ERROR_QOS_NA = 49,
  MODEM_CALL_NET_ERROR_FACILITY_UNSUBS = 50,
  MODEM_CALL_NET_ERROR_COMING_BARRED_CUG = 55,
  MODEM_CALL_NET_ERROR_BC_UNAUTHORIZED = 57,
  MODEM_CALL_NET_ERROR_BC_NA = 58,
  MODEM_CALL_NET_ERROR_SERVICE_NA = 63,
  MODEM_CALL_NET_ERROR_BEARER_NOT_IMPL = 65,
  MODEM_CALL_NET_ERROR_ACM_MAX = 68,
  MODEM_CALL_NET_ERROR_FACILITY_NOT_IMPL = 69,
  MODEM_CALL_NET_ERROR_ONLY_RDI_BC = 70,
  MODEM_CALL_NET_ERROR_SERVICE_NOT_IMPL = 79,
  MODEM_CALL_NET_ERROR_INVALID_TI = 81,
  MODEM_CALL_NET_ERROR_NOT_IN_CUG = 87,
  MODEM_CALL_NET_ERROR_INCOMPATIBLE_DEST = 88,
  MODEM_CALL_NET_ERROR_INV_TRANS_NET_SEL = 91,
  MODEM_CALL_NET_ERROR_SEMANTICAL_ERR = 95,
  MODEM_CALL_NET_ERROR_INVALID_MANDATORY = 96,
  MODEM_CALL_NET_ERROR_MSG_TYPE_INEXIST = 97,
  MODEM_CALL_NET_ERROR_MSG_TYPE_INCOMPAT = 98,
  MODEM_CALL_NET_ERROR_IE_NON_EXISTENT = 99,
  MODEM_CALL_NET_ERROR_COND_IE_ERROR = 100,
  MODEM_CALL_NET_ERROR_MSG_INCOMPATIBLE = 101,
  MODEM_CALL_NET_ERROR_TIMER_EXPIRY = 102,
  MODEM_CALL_NET_ERROR_PROTOCOL_ERROR = 111,
  MODEM_CALL_NET_ERROR_INTERWORKING = 127,
} ModemCallNetError;

/* Codes of MODEM_SMS_ERRORS: why the modem could not send a message.  */
typedef enum {
  MODEM_SMS_ERROR_ROUTING_RELEASED = 1,
  MODEM_SMS_ERROR_INVALID_PARAMETER = 2,
  MODEM_SMS_ERROR_DEVICE_FAILURE = 3,
  MODEM_SMS_ERROR_PP_RESERVED = 4,
  MODEM_SMS_ERROR_ROUTE_NOT_AVAILABLE = 5,
  MODEM_SMS_ERROR_ROUTE_NOT_ALLOWED = 6,
  MODEM_SMS_ERROR_SERVICE_RESERVED = 7,
  MODEM_SMS_ERROR_INVALID_LOCATION = 8,
  MODEM_SMS_ERROR_NO_NETW_RESPONSE = 11,
  MODEM_SMS_ERROR_DEST_ADDR_FDN_RESTRICTED = 12,
  MODEM_SMS_ERROR_SMSC_ADDR_FDN_RESTRICTED = 13,
  MODEM_SMS_ERROR_RESEND_ALREADY_DONE = 14,
  MODEM_SMS_ERROR_SMSC_ADDR_NOT_AVAILABLE = 15,
  MODEM_SMS_ERROR_ROUTING_FAILED = 16,
  MODEM_SMS_ERROR_CS_INACTIVE = 17,
  MODEM_SMS_ERROR_SENDING_ONGOING = 21,
  MODEM_SMS_ERROR_SERVER_NOT_READY = 22,
  MODEM_SMS_ERROR_NO_TRANSACTION = 23,
  MODEM_SMS_ERROR_INVALID_SUBSCRIPTION_NR = 25,
  MODEM_SMS_ERROR_RECEPTION_FAILED = 26,
  MODEM_SMS_ERROR_RC_REJECTED = 27,
  MODEM_SMS_ERROR_ALL_SUBSCRIPTIONS_ALLOCATED = 28,
  MODEM_SMS_ERROR_SUBJECT_COUNT_OVERFLOW = 29,
  MODEM_SMS_ERROR_DCS_COUNT_OVERFLOW = 30,
} ModemSmsError;

/* Codes of MODEM_SMS_NET_ERRORS: the network's message failure causes,
   with their numbers from the mobile-network signalling.  */
typedef enum {
  MODEM_SMS_NET_ERROR_SUCCESS = 0,
  MODEM_SMS_NET_ERROR_UNASSIGNED_NUMBER = 1,
  MODEM_SMS_NET_ERROR_OPER_DETERMINED_BARR = 8,
  MODEM_SMS_NET_ERROR_CALL_BARRED = 10,
  MODEM_SMS_NET_ERROR_RESERVED = 11,
  MODEM_SMS_NET_ERROR_MSG_TRANSFER_REJ = 21,
  MODEM_SMS_NET_ERROR_MEMORY_CAPACITY_EXC = 22,
  MODEM_SMS_NET_ERROR_DEST_OUT_OF_ORDER = 27,
  MODEM_SMS_NET_ERROR_UNDEFINED_SUBSCRIBER = 28,
  MODEM_SMS_NET_ERROR_FACILITY_REJECTED = 29,
  MODEM_SMS_NET_ERROR_UNKNOWN_SUBSCRIBER = 30,
  MODEM_SMS_NET_ERROR_NETWORK_OUT_OF_ORDER = 38,
  MODEM_SMS_NET_ERROR_TEMPORARY_FAILURE = 41,
  MODEM_SMS_NET_ERROR_CONGESTION = 42,
  MODEM_SMS_NET_ERROR_RESOURCE_UNAVAILABLE = 47,
  MODEM_SMS_NET_ERROR_REQ_FACILITY_NOT_SUB = 50,
  MODEM_SMS_NET_ERROR_REQ_FACILITY_NOT_IMP = 69,
  MODEM_SMS_NET_ERROR_INVALID_REFERENCE = 81,
  MODEM_SMS_NET_ERROR_INVALID_MSG = 95,
  MODEM_SMS_NET_ERROR_INVALID_MAND_IE = 96,
  MODEM_SMS_NET_ERROR_INVALID_MSG_TYPE = 97,
  MODEM_SMS_NET_ERROR_INCOMPATIBLE_MSG_TYPE = 98,
  MODEM_SMS_NET_ERROR_INVALID_IE_TYPE = 99,
  MODEM_SMS_NET_ERROR_PROTOCOL_ERROR = 111,
  MODEM_SMS_NET_ERROR_INTERWORKING = 127,
  MODEM_SMS_NET_ERROR_LOW_LAYER_NO_CAUSE = 128,
  MODEM_SMS_NET_ERROR_IMSI_UNKNOWN_HLR = 130,
  MODEM_SMS_NET_ERROR_ILLEGAL_MS = 131,
  MODEM_SMS_NET_ERROR_IMSI_UNKNOWN_VLR = 132,
  MODEM_SMS_NET_ERROR_IMEI_NOT_ACCEPTED = 133,
  MODEM_SMS_NET_ERROR_ILLEGAL_ME = 134,
  MODEM_SMS_NET_ERROR_PLMN_NOT_ALLOWED = 139,
  MODEM_SMS_NET_ERROR_LA_NOT_ALLOWED = 140,
  MODEM_SMS_NET_ERROR_ROAM_NOT_ALLOWED_LA = 141,
  MODEM_SMS_NET_ERROR_NO_SUITABLE_CELLS_LA = 143,
  MODEM_SMS_NET_ERROR_NETWORK_FAILURE = 145,
  MODEM_SMS_NET_ERROR_MAC_FAILURE = 148,
  MODEM_SMS_NET_ERROR_SYNC_FAILURE = 149,
  MODEM_SMS_NET_ERROR_LOW_LAYER_CONGESTION = 150,
  MODEM_SMS_NET_ERROR_AUTH_UNACCEPTABLE = 151,
  MODEM_SMS_NET_ERROR_SERV_OPT_NOT_SUPPORTED = 160,
  MODEM_SMS_NET_ERROR_SERV_OPT_NOT_SUBSCRIBED = 161,
  MODEM_SMS_NET_ERROR_SERV_OPT_TEMP_OUT_OF_ORDER = 162,
  MODEM_SMS_NET_ERROR_CALL_CANNOT_BE_IDENTIFIED = 166,
  MODEM_SMS_NET_ERROR_LOW_LAYER_INVALID_MSG = 223,
  MODEM_SMS_NET_ERROR_LOW_LAYER_INVALID_MAND_IE = 224,
  MODEM_SMS_NET_ERROR_LOW_LAYER_INVALID_MSG_TYPE = 225,
  MODEM_SMS_NET_ERROR_LOW_LAYER_INCOMPATIBLE_MSG_TYPE = 226,
  MODEM_SMS_NET_ERROR_LOW_LAYER_INVALID_IE_TYPE = 227,
  MODEM_SMS_NET_ERROR_LOW_LAYER_INVALID_IE = 228,
  MODEM_SMS_NET_ERROR_LOW_LAYER_INCOMPATIBLE_MSG = 229,
  MODEM_SMS_NET_ERROR_CS_BARRED = 232,
  MODEM_SMS_NET_ERROR_LOW_LAYER_PROTOCOL_ERROR = 239,
} ModemSmsNetError;

/* The error domains: errors of the telephony service ("org.ofono.Error"),
 * of calls and of the network while calling, of messages and of the
 * network while messaging.  Each domain's quark is its D-Bus error prefix;
 * its codes are the enum above, the D-Bus error name being
 * "<prefix>.<nick of the code>". */
GQuark modem_ofono_errors_quark (void);
GQuark modem_call_errors_quark (void);
GQuark modem_call_net_errors_quark (void);
GQuark modem_sms_errors_quark (void);
GQuark modem_sms_net_errors_quark (void);

#define MODEM_OFONO_ERRORS (modem_ofono_errors_quark ())
#define MODEM_CALL_ERRORS (modem_call_errors_quark ())
#define MODEM_CALL_NET_ERRORS (modem_call_net_errors_quark ())
#define MODEM_SMS_ERRORS (modem_sms_errors_quark ())
#define MODEM_SMS_NET_ERRORS (modem_sms_net_errors_quark ())

/* The GEnum types of the five domains' codes (nicknames are the short
   error names).  */
GType modem_ofono_error_get_type (void);
GType modem_call_error_get_type (void);
GType modem_call_net_error_get_type (void);
GType modem_sms_error_get_type (void);
GType modem_sms_net_error_get_type (void);

#define MODEM_TYPE_OFONO_ERROR (modem_ofono_error_get_type ())
#define MODEM_TYPE_CALL_ERROR (modem_call_error_get_type ())
#define MODEM_TYPE_CALL_NET_ERROR (modem_call_net_error_get_type ())
#define MODEM_TYPE_SMS_ERROR (modem_sms_error_get_type ())
#define MODEM_TYPE_SMS_NET_ERROR (modem_sms_net_error_get_type ())

/* One entry of the error registry.  */
typedef struct _ModemErrorMapping {
  guint32 domain;
  GType type;
  char const *prefix;
  size_t prefixlen;
} ModemErrorMapping;

/* The registry: a list of ModemErrorMapping entries and its lock.  */
typedef struct _ModemErrorRegistry {
  GRWLock lock;
  GSList *mappings;
} ModemErrorRegistry;

/* The process's registry; it starts with the five domains above.  Read it
 * only under its lock. */
extern ModemErrorRegistry modem_registered_errors;

/* Adds a domain to the registry (thread-safe): remote errors named
 * "@prefix.<nick>" become errors of @domain with the code of that nick in
 * the enum @type.  A domain already registered is kept as it was.
 * @prefix must stay valid for the whole process. */
void modem_error_register_mapping (GQuark domain, char const *prefix, GType type);
/* The D-Bus prefix of a registered @domain, "" for others (static).
 * Calling it also fills the registry, and 0 is accepted for just that. */
char const *modem_error_domain_prefix (GQuark domain);
/* The short name of @error: the nick of its code in a registered domain
 * (static), otherwise "Code<n>" written into @buffer of @len bytes, or
 * "NullError" there for a NULL @error; then @buffer is returned. */
char const *modem_error_name (GError const *error, char *buffer, guint len);
/* The full D-Bus error name of @error, as a new string (g_free()): for a
 * D-Bus error its standard name (or the remote name of a remote
 * exception), for a registered domain "<prefix>.<nick>"; NULL when it has
 * none. */
char *modem_error_fqn (GError const *error);
/* Replaces a remote-exception error in *@error whose name is
 * "<prefix>.<nick>" of a registered domain by the error of that domain
 * and code, with the same message (the old one is freed).  Any other
 * error, and NULL, is left alone.  Thread-safe. */
void modem_error_fix (GError **error);

G_END_DECLS

#endif
