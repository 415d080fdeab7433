/* Error domains of the modem client and the registry that turns remote
   error names into them.  */
#ifndef XEFROND_ERRORS_H
#define XEFROND_ERRORS_H

#include <glib-object.h>

G_BEGIN_DECLS

/* Codes of MODEM_OFONO_ERRORS: the telephony service's own error names
   ("Failed", "InvalidArguments", ...), one each.  */
typedef enum {
  MODEM_OFONO_ERROR_FAILED = 0,              /*< nick=Failed >*/
  MODEM_OFONO_ERROR_INVALID_ARGUMENTS = 1,   /*< nick=InvalidArguments >*/
  MODEM_OFONO_ERROR_INVALID_FORMAT = 2,      /*< nick=InvalidFormat >*/
  MODEM_OFONO_ERROR_NOT_IMPLEMENTED = 3,     /*< nick=NotImplemented >*/
  MODEM_OFONO_ERROR_NOT_SUPPORTED = 4,       /*< nick=NotSupported >*/
  MODEM_OFONO_ERROR_IN_PROGRESS = 5,         /*< nick=InProgress >*/
  MODEM_OFONO_ERROR_NOT_FOUND = 6,           /*< nick=NotFound >*/
  MODEM_OFONO_ERROR_NOT_ACTIVE = 7,          /*< nick=NotActive >*/
  MODEM_OFONO_ERROR_TIMED_OUT = 8,           /*< nick=Timedout >*/
  MODEM_OFONO_ERROR_SIM_NOT_READY = 9,       /*< nick=SimNotReady >*/
  MODEM_OFONO_ERROR_IN_USE = 10,             /*< nick=InUse >*/
  MODEM_OFONO_ERROR_NOT_ATTACHED = 11,       /*< nick=NotAttached >*/
  MODEM_OFONO_ERROR_ATTACH_IN_PROGRESS = 12, /*< nick=AttachInProgress >*/
} ModemOfonoError;

/* Codes of MODEM_CALL_ERRORS: why the modem refused or ended a call
   (GENERIC for a reason without a code of its own).  */
typedef enum {
  MODEM_CALL_ERROR_GENERIC = 26,           /*< nick=Generic >*/
  MODEM_CALL_ERROR_NO_ERROR = 0,           /*< nick=None >*/
  MODEM_CALL_ERROR_NO_CALL = 1,            /*< nick=NoCall >*/
  MODEM_CALL_ERROR_RELEASE_BY_USER = 2,    /*< nick=ReleaseByUser >*/
  MODEM_CALL_ERROR_BUSY_USER_REQUEST = 3,  /*< nick=BusyUserRequest >*/
  MODEM_CALL_ERROR_ERROR_REQUEST = 4,      /*< nick=RequestError >*/
  MODEM_CALL_ERROR_CALL_ACTIVE = 5,        /*< nick=CallActive >*/
  MODEM_CALL_ERROR_NO_CALL_ACTIVE = 6,     /*< nick=NoCallActive >*/
  MODEM_CALL_ERROR_INVALID_CALL_MODE = 7,  /*< nick=InvalidCallMode >*/
  MODEM_CALL_ERROR_TOO_LONG_ADDRESS = 8,   /*< nick=TooLongAddress >*/
  MODEM_CALL_ERROR_INVALID_ADDRESS = 9,    /*< nick=InvalidAddress >*/
  MODEM_CALL_ERROR_EMERGENCY = 10,         /*< nick=Emergency >*/
  MODEM_CALL_ERROR_NO_SERVICE = 11,        /*< nick=NoService >*/
  MODEM_CALL_ERROR_NO_COVERAGE = 12,       /*< nick=NoCoverage >*/
  MODEM_CALL_ERROR_CODE_REQUIRED = 13,     /*< nick=CodeRequired >*/
  MODEM_CALL_ERROR_NOT_ALLOWED = 14,       /*< nick=NotAllowed >*/
  MODEM_CALL_ERROR_DTMF_ERROR = 15,        /*< nick=DTMFError >*/
  MODEM_CALL_ERROR_CHANNEL_LOSS = 16,      /*< nick=ChannelLoss >*/
  MODEM_CALL_ERROR_FDN_NOT_OK = 17,        /*< nick=FDNNotOk >*/
  MODEM_CALL_ERROR_BLACKLIST_BLOCKED = 18, /*< nick=BlacklistBlocked >*/
  MODEM_CALL_ERROR_BLACKLIST_DELAYED = 19, /*< nick=BlacklistDelayed >*/
  MODEM_CALL_ERROR_EMERGENCY_FAILURE = 20, /*< nick=EmergencyFailure >*/
  MODEM_CALL_ERROR_NO_SIM = 21,            /*< nick=NoSIM >*/
  MODEM_CALL_ERROR_DTMF_SEND_ONGOING = 22, /*< nick=DTMFSendOngoing >*/
  MODEM_CALL_ERROR_CS_INACTIVE = 23,       /*< nick=CSInactive >*/
  MODEM_CALL_ERROR_NOT_READY = 24,         /*< nick=NotReady >*/
  MODEM_CALL_ERROR_INCOMPATIBLE_DEST = 25, /*< nick=IncompatibleDest >*/
} ModemCallError;

/* Codes of MODEM_CALL_NET_ERRORS: the network's call release causes, with
   their numbers from the mobile-network signalling.  */
typedef enum {
  MODEM_CALL_NET_ERROR_UNASSIGNED_NUMBER = 1,   /*< nick=UnassignedNumber >*/
  MODEM_CALL_NET_ERROR_NO_ROUTE = 3,            /*< nick=NoRouteToDestination >*/
  MODEM_CALL_NET_ERROR_CH_UNACCEPTABLE = 6,     /*< nick=ChannelUnacceptable >*/
  MODEM_CALL_NET_ERROR_OPER_BARRING = 8,        /*< nick=OperatorDeterminedBarring >*/
  MODEM_CALL_NET_ERROR_NORMAL = 16,             /*< nick=NormalCallClearing >*/
  MODEM_CALL_NET_ERROR_USER_BUSY = 17,          /*< nick=UserBusy >*/
  MODEM_CALL_NET_ERROR_NO_USER_RESPONSE = 18,   /*< nick=NoUserResponse >*/
  MODEM_CALL_NET_ERROR_ALERT_NO_ANSWER = 19,    /*< nick=AlertNoAnswer >*/
  MODEM_CALL_NET_ERROR_CALL_REJECTED = 21,      /*< nick=CallRejected >*/
  MODEM_CALL_NET_ERROR_NUMBER_CHANGED = 22,     /*< nick=NumberChanged >*/
  MODEM_CALL_NET_ERROR_NON_SELECT_CLEAR = 26,   /*< nick=NonSelectedClearing >*/
  MODEM_CALL_NET_ERROR_DEST_OUT_OF_ORDER = 27,  /*< nick=DestinationOutOfOrder >*/
  MODEM_CALL_NET_ERROR_INVALID_NUMBER = 28,     /*< nick=InvalidNumber >*/
  MODEM_CALL_NET_ERROR_FACILITY_REJECTED = 29,  /*< nick=FacilityRejected >*/
  MODEM_CALL_NET_ERROR_RESP_TO_STATUS = 30,     /*< nick=ResponseToStatus >*/
  MODEM_CALL_NET_ERROR_NORMAL_UNSPECIFIED = 31, /*< nick=UnspecifiedNormal >*/
  MODEM_CALL_NET_ERROR_NO_CHANNEL = 34,         /*< nick=NoChannelAvailable >*/
  MODEM_CALL_NET_ERROR_NETW_OUT_OF_ORDER = 38,  /*< nick=NetworkOutOfOrder >*/
  MODEM_CALL_NET_ERROR_TEMPORARY_FAILURE = 41,  /*< nick=TemporaryFailure >*/
  MODEM_CALL_NET_ERROR_CONGESTION = 42,         /*< nick=Congestion >*/
  MODEM_CALL_NET_ERROR_ACCESS_INFO_DISC = 43,   /*< nick=AccessInformationDiscarded >*/
  MODEM_CALL_NET_ERROR_CHANNEL_NA = 44,         /*< nick=ChannelNotAvailable >*/
  MODEM_CALL_NET_ERROR_RESOURCES_NA = 47,       /*< nick=ResourcesNotAvailable >*/
  MODEM_CALL_NET_ERROR_QOS_NA = 49,             /*< nick=QoSNotAvailable >*/
  MODEM_CALL_NET_ERROR_FACILITY_UNSUBS = 50,    /*< nick=RequestedFacilityNotSubscribed >*/
  MODEM_CALL_NET_ERROR_COMING_BARRED_CUG = 55,  /*< nick=IncomingCallsBarredWithinCUG >*/
  MODEM_CALL_NET_ERROR_BC_UNAUTHORIZED = 57,    /*< nick=BearerCapabilityUnauthorized >*/
  MODEM_CALL_NET_ERROR_BC_NA = 58,              /*< nick=BearerCapabilityNotAvailable >*/
  MODEM_CALL_NET_ERROR_SERVICE_NA = 63,         /*< nick=ServiceNotAvailable >*/
  MODEM_CALL_NET_ERROR_BEARER_NOT_IMPL = 65,    /*< nick=BearerNotImplemented >*/
  MODEM_CALL_NET_ERROR_ACM_MAX = 68,            /*< nick=ACMMax >*/
  MODEM_CALL_NET_ERROR_FACILITY_NOT_IMPL = 69,  /*< nick=FacilityNotImplemented >*/
  MODEM_CALL_NET_ERROR_ONLY_RDI_BC = 70,        /*< nick=OnlyRestrictedDIBearerCapability >*/
  MODEM_CALL_NET_ERROR_SERVICE_NOT_IMPL = 79,   /*< nick=ServiceNotImplemented >*/
  MODEM_CALL_NET_ERROR_INVALID_TI = 81,         /*< nick=InvalidTransactionIdentifier >*/
  MODEM_CALL_NET_ERROR_NOT_IN_CUG = 87,         /*< nick=NotInCUG >*/
  MODEM_CALL_NET_ERROR_INCOMPATIBLE_DEST = 88,  /*< nick=IncompatibleDestination >*/
  MODEM_CALL_NET_ERROR_INV_TRANS_NET_SEL = 91,  /*< nick=InvalidTransitNetSelected >*/
  MODEM_CALL_NET_ERROR_SEMANTICAL_ERR = 95,     /*< nick=SemanticalError >*/
  MODEM_CALL_NET_ERROR_INVALID_MANDATORY = 96,  /*< nick=InvalidMandatoryInformation >*/
  MODEM_CALL_NET_ERROR_MSG_TYPE_INEXIST = 97,   /*< nick=MessageTypeNonExistent >*/
  MODEM_CALL_NET_ERROR_MSG_TYPE_INCOMPAT = 98,  /*< nick=MessageTypeIncompatible >*/
  MODEM_CALL_NET_ERROR_IE_NON_EXISTENT = 99,    /*< nick=InformationElementNonExistent >*/
  MODEM_CALL_NET_ERROR_COND_IE_ERROR = 100,     /*< nick=ConditionalInformationElementError >*/
  MODEM_CALL_NET_ERROR_MSG_INCOMPATIBLE = 101,  /*< nick=IncompatibleMessage >*/
  MODEM_CALL_NET_ERROR_TIMER_EXPIRY = 102,      /*< nick=TimerExpiry >*/
  MODEM_CALL_NET_ERROR_PROTOCOL_ERROR = 111,    /*< nick=ProtocolError >*/
  MODEM_CALL_NET_ERROR_INTERWORKING = 127,      /*< nick=Generic >*/
} ModemCallNetError;

/* Codes of MODEM_SMS_ERRORS: why the modem could not send a message.  */
typedef enum {
  MODEM_SMS_ERROR_ROUTING_RELEASED = 1,             /*< nick=RoutingReleased >*/
  MODEM_SMS_ERROR_INVALID_PARAMETER = 2,            /*< nick=InvalidParameter >*/
  MODEM_SMS_ERROR_DEVICE_FAILURE = 3,               /*< nick=DeviceFailure >*/
  MODEM_SMS_ERROR_PP_RESERVED = 4,                  /*< nick=PointToPointReserved >*/
  MODEM_SMS_ERROR_ROUTE_NOT_AVAILABLE = 5,          /*< nick=RouteNotAvailable >*/
  MODEM_SMS_ERROR_ROUTE_NOT_ALLOWED = 6,            /*< nick=RouteNotAllowed >*/
  MODEM_SMS_ERROR_SERVICE_RESERVED = 7,             /*< nick=ServiceReserved >*/
  MODEM_SMS_ERROR_INVALID_LOCATION = 8,             /*< nick=InvalidLocation >*/
  MODEM_SMS_ERROR_NO_NETW_RESPONSE = 11,            /*< nick=NoNetworkResponse >*/
  MODEM_SMS_ERROR_DEST_ADDR_FDN_RESTRICTED = 12,    /*< nick=DestinationAddressFDNRestricted >*/
  MODEM_SMS_ERROR_SMSC_ADDR_FDN_RESTRICTED = 13,    /*< nick=SMSCAddressFDNRestricted >*/
  MODEM_SMS_ERROR_RESEND_ALREADY_DONE = 14,         /*< nick=ResendAlreadyDone >*/
  MODEM_SMS_ERROR_SMSC_ADDR_NOT_AVAILABLE = 15,     /*< nick=SMSCAddressNotAvailable >*/
  MODEM_SMS_ERROR_ROUTING_FAILED = 16,              /*< nick=RoutingFailed >*/
  MODEM_SMS_ERROR_CS_INACTIVE = 17,                 /*< nick=CSInactive >*/
  MODEM_SMS_ERROR_SENDING_ONGOING = 21,             /*< nick=SendingOngoing >*/
  MODEM_SMS_ERROR_SERVER_NOT_READY = 22,            /*< nick=ServerNotReady >*/
  MODEM_SMS_ERROR_NO_TRANSACTION = 23,              /*< nick=NoTransaction >*/
  MODEM_SMS_ERROR_INVALID_SUBSCRIPTION_NR = 25,     /*< nick=InvalidSubscriptionNumber >*/
  MODEM_SMS_ERROR_RECEPTION_FAILED = 26,            /*< nick=ReceptionFailed >*/
  MODEM_SMS_ERROR_RC_REJECTED = 27,                 /*< nick=RCRejected >*/
  MODEM_SMS_ERROR_ALL_SUBSCRIPTIONS_ALLOCATED = 28, /*< nick=AllSubscriptionsAllocated >*/
  MODEM_SMS_ERROR_SUBJECT_COUNT_OVERFLOW = 29,      /*< nick=SubjectCountOverflow >*/
  MODEM_SMS_ERROR_DCS_COUNT_OVERFLOW = 30,          /*< nick=DCSCountOverflow >*/
} ModemSmsError;

/* Codes of MODEM_SMS_NET_ERRORS: the network's message failure causes,
   with their numbers from the mobile-network signalling.  */
typedef enum {
  MODEM_SMS_NET_ERROR_SUCCESS = 0,                           /*< nick=Success >*/
  MODEM_SMS_NET_ERROR_UNASSIGNED_NUMBER = 1,                 /*< nick=UnassignedNumber >*/
  MODEM_SMS_NET_ERROR_OPER_DETERMINED_BARR = 8,              /*< nick=OperatorDeterminedBarring >*/
  MODEM_SMS_NET_ERROR_CALL_BARRED = 10,                      /*< nick=CallBarred >*/
  MODEM_SMS_NET_ERROR_RESERVED = 11,                         /*< nick=Reserved >*/
  MODEM_SMS_NET_ERROR_MSG_TRANSFER_REJ = 21,                 /*< nick=MessageTransferRejected >*/
  MODEM_SMS_NET_ERROR_MEMORY_CAPACITY_EXC = 22,              /*< nick=MemoryCapacityExceeded >*/
  MODEM_SMS_NET_ERROR_DEST_OUT_OF_ORDER = 27,                /*< nick=DestinationOutOfOrder >*/
  MODEM_SMS_NET_ERROR_UNDEFINED_SUBSCRIBER = 28,             /*< nick=UndefinedSubscriber >*/
  MODEM_SMS_NET_ERROR_FACILITY_REJECTED = 29,                /*< nick=FacilityRejected >*/
  MODEM_SMS_NET_ERROR_UNKNOWN_SUBSCRIBER = 30,               /*< nick=UnknownSubscriber >*/
  MODEM_SMS_NET_ERROR_NETWORK_OUT_OF_ORDER = 38,             /*< nick=NetworkOutOfOrder >*/
  MODEM_SMS_NET_ERROR_TEMPORARY_FAILURE = 41,                /*< nick=TemporaryFailure >*/
  MODEM_SMS_NET_ERROR_CONGESTION = 42,                       /*< nick=Congestion >*/
  MODEM_SMS_NET_ERROR_RESOURCE_UNAVAILABLE = 47,             /*< nick=ResourceUnavailable >*/
  MODEM_SMS_NET_ERROR_REQ_FACILITY_NOT_SUB = 50,             /*< nick=RequiredFacilityNotSubscribed >*/
  MODEM_SMS_NET_ERROR_REQ_FACILITY_NOT_IMP = 69,             /*< nick=RequiredFacilityNotImplemented >*/
  MODEM_SMS_NET_ERROR_INVALID_REFERENCE = 81,                /*< nick=InvalidReferenceValue >*/
  MODEM_SMS_NET_ERROR_INVALID_MSG = 95,                      /*< nick=InvalidMessage >*/
  MODEM_SMS_NET_ERROR_INVALID_MAND_IE = 96,                  /*< nick=InvalidMandatoryInfoElement >*/
  MODEM_SMS_NET_ERROR_INVALID_MSG_TYPE = 97,                 /*< nick=InvalidMessageType >*/
  MODEM_SMS_NET_ERROR_INCOMPATIBLE_MSG_TYPE = 98,            /*< nick=IncompatibleMessageType >*/
  MODEM_SMS_NET_ERROR_INVALID_IE_TYPE = 99,                  /*< nick=InvalidInfoElementType >*/
  MODEM_SMS_NET_ERROR_PROTOCOL_ERROR = 111,                  /*< nick=ProtocolError >*/
  MODEM_SMS_NET_ERROR_INTERWORKING = 127,                    /*< nick=InterworkingError >*/
  MODEM_SMS_NET_ERROR_LOW_LAYER_NO_CAUSE = 128,              /*< nick=LowLayerUnknown >*/
  MODEM_SMS_NET_ERROR_IMSI_UNKNOWN_HLR = 130,                /*< nick=IMSIUnknownInHLR >*/
  MODEM_SMS_NET_ERROR_ILLEGAL_MS = 131,                      /*< nick=IllegalMS >*/
  MODEM_SMS_NET_ERROR_IMSI_UNKNOWN_VLR = 132,                /*< nick=IMSIUnknownInVLR >*/
  MODEM_SMS_NET_ERROR_IMEI_NOT_ACCEPTED = 133,               /*< nick=IMEINotAccepted >*/
  MODEM_SMS_NET_ERROR_ILLEGAL_ME = 134,                      /*< nick=IllegalME >*/
  MODEM_SMS_NET_ERROR_PLMN_NOT_ALLOWED = 139,                /*< nick=PLMNNotAllowed >*/
  MODEM_SMS_NET_ERROR_LA_NOT_ALLOWED = 140,                  /*< nick=LocationAreaNotAllowed >*/
  MODEM_SMS_NET_ERROR_ROAM_NOT_ALLOWED_LA = 141,             /*< nick=RoamingNotAllowedInThisLocationArea >*/
  MODEM_SMS_NET_ERROR_NO_SUITABLE_CELLS_LA = 143,            /*< nick=NoSuitableCellsInThisLocationArea >*/
  MODEM_SMS_NET_ERROR_NETWORK_FAILURE = 145,                 /*< nick=NetworkFailure >*/
  MODEM_SMS_NET_ERROR_MAC_FAILURE = 148,                     /*< nick=MacFailure >*/
  MODEM_SMS_NET_ERROR_SYNC_FAILURE = 149,                    /*< nick=SyncFailure >*/
  MODEM_SMS_NET_ERROR_LOW_LAYER_CONGESTION = 150,            /*< nick=LowLayerCongestion >*/
  MODEM_SMS_NET_ERROR_AUTH_UNACCEPTABLE = 151,               /*< nick=AuthUnacceptable >*/
  MODEM_SMS_NET_ERROR_SERV_OPT_NOT_SUPPORTED = 160,          /*< nick=ServiceOptionNotSupported >*/
  MODEM_SMS_NET_ERROR_SERV_OPT_NOT_SUBSCRIBED = 161,         /*< nick=ServiceOptionNotSubscribed >*/
  MODEM_SMS_NET_ERROR_SERV_OPT_TEMP_OUT_OF_ORDER = 162,      /*< nick=ServiceOptionTemporarilyOutOfOrder >*/
  MODEM_SMS_NET_ERROR_CALL_CANNOT_BE_IDENTIFIED = 166,       /*< nick=CallCannotBeIdentified >*/
  MODEM_SMS_NET_ERROR_LOW_LAYER_INVALID_MSG = 223,           /*< nick=LowLayerInvalidMessage >*/
  MODEM_SMS_NET_ERROR_LOW_LAYER_INVALID_MAND_IE = 224,       /*< nick=LowLayerInvalidMandatoryInfoElement >*/
  MODEM_SMS_NET_ERROR_LOW_LAYER_INVALID_MSG_TYPE = 225,      /*< nick=LowLayerInvalidMessageType >*/
  MODEM_SMS_NET_ERROR_LOW_LAYER_INCOMPATIBLE_MSG_TYPE = 226, /*< nick=LowLayerIncompatibleMessageType >*/
  MODEM_SMS_NET_ERROR_LOW_LAYER_INVALID_IE_TYPE = 227,       /*< nick=LowLayerInvalidIEType >*/
  MODEM_SMS_NET_ERROR_LOW_LAYER_INVALID_IE = 228,            /*< nick=LowLayerInvalidIE >*/
  MODEM_SMS_NET_ERROR_LOW_LAYER_INCOMPATIBLE_MSG = 229,      /*< nick=LowLayerIncompatibleMessage >*/
  MODEM_SMS_NET_ERROR_CS_BARRED = 232,                       /*< nick=CSBarred >*/
  MODEM_SMS_NET_ERROR_LOW_LAYER_PROTOCOL_ERROR = 239,        /*< nick=LowLayerProtocolError >*/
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

/**
 * modem_error_register_mapping:
 * @domain: the error domain to register
 * @prefix: the D-Bus error prefix of @domain (not copied)
 * @type: the #GEnum type whose nicks are the short error names of @domain's codes
 *
 * Adds a domain to the registry (thread-safe): remote errors named
 * "@prefix.<nick>" become errors of @domain with the code of that nick in
 * the enum @type.  A domain already registered is kept as it was.
 * @prefix must stay valid for the whole process.
 */
void modem_error_register_mapping (GQuark domain, char const *prefix, GType type);
/**
 * modem_error_domain_prefix:
 * @domain: an error domain, or 0 only to fill the registry
 *
 * The D-Bus prefix of a registered @domain, "" for others (static).
 * Calling it also fills the registry, and 0 is accepted for just that.
 *
 * Returns: (transfer none): the prefix, "" for a domain never registered
 */
char const *modem_error_domain_prefix (GQuark domain);
/**
 * modem_error_name:
 * @error: (nullable): the error, or NULL
 * @buffer: (nullable) (array length=len): where a name is written when there is no nick, or NULL
 * @len: the size of @buffer in bytes; 0 leaves @buffer unwritten
 *
 * The short name of @error: the nick of its code in a registered domain
 * (static), otherwise "Code<n>" written into @buffer of @len bytes, or
 * "NullError" there for a NULL @error; then @buffer is returned.
 *
 * Returns: (transfer none) (nullable): the name
 */
char const *modem_error_name (GError const *error, char *buffer, guint len);
/**
 * modem_error_fqn:
 * @error: the error, not NULL
 *
 * The full D-Bus error name of @error, as a new string (g_free()): for a
 * D-Bus error its standard name (or the remote name of a remote
 * exception), for a registered domain "<prefix>.<nick>"; NULL when it has
 * none.
 *
 * Returns: (transfer full) (nullable): the string
 */
char *modem_error_fqn (GError const *error);
/**
 * modem_error_fix:
 * @error: (inout) (optional) (transfer full): the error to fix in place, or NULL
 *
 * Replaces a remote-exception error in *@error whose name is
 * "<prefix>.<nick>" of a registered domain by the error of that domain
 * and code, with the same message (the old one is freed).  Any other
 * error, and NULL, is left alone.  Thread-safe.
 */
void modem_error_fix (GError **error);

G_END_DECLS

#endif
