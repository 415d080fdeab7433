// The error domains of the modem client and the registry that maps remote
// error names onto them.
#include "private.h"

#include <cstring>

static GEnumValue const ofono_error_values[] = {
  { MODEM_OFONO_ERROR_FAILED, "MODEM_OFONO_ERROR_FAILED", "Failed" },
  { MODEM_OFONO_ERROR_INVALID_ARGUMENTS, "MODEM_OFONO_ERROR_INVALID_ARGUMENTS", "InvalidArguments" },
  { MODEM_OFONO_ERROR_INVALID_FORMAT, "MODEM_OFONO_ERROR_INVALID_FORMAT", "InvalidFormat" },
  { MODEM_OFONO_ERROR_NOT_IMPLEMENTED, "MODEM_OFONO_ERROR_NOT_IMPLEMENTED", "NotImplemented" },
  { MODEM_OFONO_ERROR_NOT_SUPPORTED, "MODEM_OFONO_ERROR_NOT_SUPPORTED", "NotSupported" },
  { MODEM_OFONO_ERROR_IN_PROGRESS, "MODEM_OFONO_ERROR_IN_PROGRESS", "InProgress" },
  { MODEM_OFONO_ERROR_NOT_FOUND, "MODEM_OFONO_ERROR_NOT_FOUND", "NotFound" },
  { MODEM_OFONO_ERROR_NOT_ACTIVE, "MODEM_OFONO_ERROR_NOT_ACTIVE", "NotActive" },
  { MODEM_OFONO_ERROR_TIMED_OUT, "MODEM_OFONO_ERROR_TIMED_OUT", "Timedout" },
  { MODEM_OFONO_ERROR_SIM_NOT_READY, "MODEM_OFONO_ERROR_SIM_NOT_READY", "SimNotReady" },
  { MODEM_OFONO_ERROR_IN_USE, "MODEM_OFONO_ERROR_IN_USE", "InUse" },
  { MODEM_OFONO_ERROR_NOT_ATTACHED, "MODEM_OFONO_ERROR_NOT_ATTACHED", "NotAttached" },
  { MODEM_OFONO_ERROR_ATTACH_IN_PROGRESS, "MODEM_OFONO_ERROR_ATTACH_IN_PROGRESS", "AttachInProgress" },
  { 0, NULL, NULL },
};

static GEnumValue const call_error_values[] = {
  { MODEM_CALL_ERROR_GENERIC, "MODEM_CALL_ERROR_GENERIC", "Generic" },
  { MODEM_CALL_ERROR_NO_ERROR, "MODEM_CALL_ERROR_NO_ERROR", "None" },
  { MODEM_CALL_ERROR_NO_CALL, "MODEM_CALL_ERROR_NO_CALL", "NoCall" },
  { MODEM_CALL_ERROR_RELEASE_BY_USER, "MODEM_CALL_ERROR_RELEASE_BY_USER", "ReleaseByUser" },
  { MODEM_CALL_ERROR_BUSY_USER_REQUEST, "MODEM_CALL_ERROR_BUSY_USER_REQUEST", "BusyUserRequest" },
  { MODEM_CALL_ERROR_ERROR_REQUEST, "MODEM_CALL_ERROR_ERROR_REQUEST", "RequestError" },
  { MODEM_CALL_ERROR_CALL_ACTIVE, "MODEM_CALL_ERROR_CALL_ACTIVE", "CallActive" },
  { MODEM_CALL_ERROR_NO_CALL_ACTIVE, "MODEM_CALL_ERROR_NO_CALL_ACTIVE", "NoCallActive" },
  { MODEM_CALL_ERROR_INVALID_CALL_MODE, "MODEM_CALL_ERROR_INVALID_CALL_MODE", "InvalidCallMode" },
  { MODEM_CALL_ERROR_TOO_LONG_ADDRESS, "MODEM_CALL_ERROR_TOO_LONG_ADDRESS", "TooLongAddress" },
  { MODEM_CALL_ERROR_INVALID_ADDRESS, "MODEM_CALL_ERROR_INVALID_ADDRESS", "InvalidAddress" },
  { MODEM_CALL_ERROR_EMERGENCY, "MODEM_CALL_ERROR_EMERGENCY", "Emergency" },
  { MODEM_CALL_ERROR_NO_SERVICE, "MODEM_CALL_ERROR_NO_SERVICE", "NoService" },
  { MODEM_CALL_ERROR_NO_COVERAGE, "MODEM_CALL_ERROR_NO_COVERAGE", "NoCoverage" },
  { MODEM_CALL_ERROR_CODE_REQUIRED, "MODEM_CALL_ERROR_CODE_REQUIRED", "CodeRequired" },
  { MODEM_CALL_ERROR_NOT_ALLOWED, "MODEM_CALL_ERROR_NOT_ALLOWED", "NotAllowed" },
  { MODEM_CALL_ERROR_DTMF_ERROR, "MODEM_CALL_ERROR_DTMF_ERROR", "DTMFError" },
  { MODEM_CALL_ERROR_CHANNEL_LOSS, "MODEM_CALL_ERROR_CHANNEL_LOSS", "ChannelLoss" },
  { MODEM_CALL_ERROR_FDN_NOT_OK, "MODEM_CALL_ERROR_FDN_NOT_OK", "FDNNotOk" },
  { MODEM_CALL_ERROR_BLACKLIST_BLOCKED, "MODEM_CALL_ERROR_BLACKLIST_BLOCKED", "BlacklistBlocked" },
  { MODEM_CALL_ERROR_BLACKLIST_DELAYED, "MODEM_CALL_ERROR_BLACKLIST_DELAYED", "BlacklistDelayed" },
  { MODEM_CALL_ERROR_EMERGENCY_FAILURE, "MODEM_CALL_ERROR_EMERGENCY_FAILURE", "EmergencyFailure" },
  { MODEM_CALL_ERROR_NO_SIM, "MODEM_CALL_ERROR_NO_SIM", "NoSIM" },
  { MODEM_CALL_ERROR_DTMF_SEND_ONGOING, "MODEM_CALL_ERROR_DTMF_SEND_ONGOING", "DTMFSendOngoing" },
  { MODEM_CALL_ERROR_CS_INACTIVE, "MODEM_CALL_ERROR_CS_INACTIVE", "CSInactive" },
  { MODEM_CALL_ERROR_NOT_READY, "MODEM_CALL_ERROR_NOT_READY", "NotReady" },
  { MODEM_CALL_ERROR_INCOMPATIBLE_DEST, "MODEM_CALL_ERROR_INCOMPATIBLE_DEST", "IncompatibleDest" },
  { 0, NULL, NULL },
};

static GEnumValue const call_net_error_values[] = {
  { MODEM_CALL_NET_ERROR_UNASSIGNED_NUMBER, "MODEM_CALL_NET_ERROR_UNASSIGNED_NUMBER", "UnassignedNumber" },
  { MODEM_CALL_NET_ERROR_NO_ROUTE, "MODEM_CALL_NET_ERROR_NO_ROUTE", "NoRouteToDestination" },
  { MODEM_CALL_NET_ERROR_CH_UNACCEPTABLE, "MODEM_CALL_NET_ERROR_CH_UNACCEPTABLE", "ChannelUnacceptable" },
  { MODEM_CALL_NET_ERROR_OPER_BARRING, "MODEM_CALL_NET_ERROR_OPER_BARRING", "OperatorDeterminedBarring" },
  { MODEM_CALL_NET_ERROR_NORMAL, "MODEM_CALL_NET_ERROR_NORMAL", "NormalCallClearing" },
  { MODEM_CALL_NET_ERROR_USER_BUSY, "MODEM_CALL_NET_ERROR_USER_BUSY", "UserBusy" },
  { MODEM_CALL_NET_ERROR_NO_USER_RESPONSE, "MODEM_CALL_NET_ERROR_NO_USER_RESPONSE", "NoUserResponse" },
  { MODEM_CALL_NET_ERROR_ALERT_NO_ANSWER, "MODEM_CALL_NET_ERROR_ALERT_NO_ANSWER", "AlertNoAnswer" },
  { MODEM_CALL_NET_ERROR_CALL_REJECTED, "MODEM_CALL_NET_ERROR_CALL_REJECTED", "CallRejected" },
  { MODEM_CALL_NET_ERROR_NUMBER_CHANGED, "MODEM_CALL_NET_ERROR_NUMBER_CHANGED", "NumberChanged" },
  { MODEM_CALL_NET_ERROR_NON_SELECT_CLEAR, "MODEM_CALL_NET_ERROR_NON_SELECT_CLEAR", "NonSelectedClearing" },
  { MODEM_CALL_NET_ERROR_DEST_OUT_OF_ORDER, "MODEM_CALL_NET_ERROR_DEST_OUT_OF_ORDER",
      "DestinationOutOfOrder" },
  { MODEM_CALL_NET_ERROR_INVALID_NUMBER, "MODEM_CALL_NET_ERROR_INVALID_NUMBER", "InvalidNumber" },
  { MODEM_CALL_NET_ERROR_FACILITY_REJECTED, "MODEM_CALL_NET_ERROR_FACILITY_REJECTED", "FacilityRejected" },
  { MODEM_CALL_NET_ERROR_RESP_TO_STATUS, "MODEM_CALL_NET_ERROR_RESP_TO_STATUS", "ResponseToStatus" },
  { MODEM_CALL_NET_ERROR_NORMAL_UNSPECIFIED, "MODEM_CALL_NET_ERROR_NORMAL_UNSPECIFIED", "UnspecifiedNormal" },
  { MODEM_CALL_NET_ERROR_NO_CHANNEL, "MODEM_CALL_NET_ERROR_NO_CHANNEL", "NoChannelAvailable" },
  { MODEM_CALL_NET_ERROR_NETW_OUT_OF_ORDER, "MODEM_CALL_NET_ERROR_NETW_OUT_OF_ORDER", "NetworkOutOfOrder" },
  { MODEM_CALL_NET_ERROR_TEMPORARY_FAILURE, "MODEM_CALL_NET_ERROR_TEMPORARY_FAILURE", "TemporaryFailure" },
  { MODEM_CALL_NET_ERROR_CONGESTION, "MODEM_CALL_NET_ERROR_CONGESTION", "Congestion" },
  { MODEM_CALL_NET_ERROR_ACCESS_INFO_DISC, "MODEM_CALL_NET_ERROR_ACCESS_INFO_DISC",
      "AccessInformationDiscarded" },
  { MODEM_CALL_NET_ERROR_CHANNEL_NA, "MODEM_CALL_NET_ERROR_CHANNEL_NA", "ChannelNotAvailable" },
  { MODEM_CALL_NET_ERROR_RESOURCES_NA, "MODEM_CALL_NET_ERROR_RESOURCES_NA", "ResourcesNotAvailable" },
  { MODEM_CALL_NET_ERROR_QOS_NA, "MODEM_CALL_NET_ERROR_QOS_NA", "QoSNotAvailable" },
  { MODEM_CALL_NET_ERROR_FACILITY_UNSUBS, "MODEM_CALL_NET_ERROR_FACILITY_UNSUBS",
      "RequestedFacilityNotSubscribed" },
  { MODEM_CALL_NET_ERROR_COMING_BARRED_CUG, "MODEM_CALL_NET_ERROR_COMING_BARRED_CUG",
      "IncomingCallsBarredWithinCUG" },
  { MODEM_CALL_NET_ERROR_BC_UNAUTHORIZED, "MODEM_CALL_NET_ERROR_BC_UNAUTHORIZED",
      "BearerCapabilityUnauthorized" },
  { MODEM_CALL_NET_ERROR_BC_NA, "MODEM_CALL_NET_ERROR_BC_NA", "BearerCapabilityNotAvailable" },
  { MODEM_CALL_NET_ERROR_SERVICE_NA, "MODEM_CALL_NET_ERROR_SERVICE_NA", "ServiceNotAvailable" },
  { MODEM_CALL_NET_ERROR_BEARER_NOT_IMPL, "MODEM_CALL_NET_ERROR_BEARER_NOT_IMPL", "BearerNotImplemented" },
  { MODEM_CALL_NET_ERROR_ACM_MAX, "MODEM_CALL_NET_ERROR_ACM_MAX", "ACMMax" },
  { MODEM_CALL_NET_ERROR_FACILITY_NOT_IMPL, "MODEM_CALL_NET_ERROR_FACILITY_NOT_IMPL",
      "FacilityNotImplemented" },
  { MODEM_CALL_NET_ERROR_ONLY_RDI_BC, "MODEM_CALL_NET_ERROR_ONLY_RDI_BC",
      "OnlyRestrictedDIBearerCapability" },
  { MODEM_CALL_NET_ERROR_SERVICE_NOT_IMPL, "MODEM_CALL_NET_ERROR_SERVICE_NOT_IMPL", "ServiceNotImplemented" },
  { MODEM_CALL_NET_ERROR_INVALID_TI, "MODEM_CALL_NET_ERROR_INVALID_TI", "InvalidTransactionIdentifier" },
  { MODEM_CALL_NET_ERROR_NOT_IN_CUG, "MODEM_CALL_NET_ERROR_NOT_IN_CUG", "NotInCUG" },
  { MODEM_CALL_NET_ERROR_INCOMPATIBLE_DEST, "MODEM_CALL_NET_ERROR_INCOMPATIBLE_DEST",
      "IncompatibleDestination" },
  { MODEM_CALL_NET_ERROR_INV_TRANS_NET_SEL, "MODEM_CALL_NET_ERROR_INV_TRANS_NET_SEL",
      "InvalidTransitNetSelected" },
  { MODEM_CALL_NET_ERROR_SEMANTICAL_ERR, "MODEM_CALL_NET_ERROR_SEMANTICAL_ERR", "SemanticalError" },
  { MODEM_CALL_NET_ERROR_INVALID_MANDATORY, "MODEM_CALL_NET_ERROR_INVALID_MANDATORY",
      "InvalidMandatoryInformation" },
  { MODEM_CALL_NET_ERROR_MSG_TYPE_INEXIST, "MODEM_CALL_NET_ERROR_MSG_TYPE_INEXIST",
      "MessageTypeNonExistent" },
  { MODEM_CALL_NET_ERROR_MSG_TYPE_INCOMPAT, "MODEM_CALL_NET_ERROR_MSG_TYPE_INCOMPAT",
      "MessageTypeIncompatible" },
  { MODEM_CALL_NET_ERROR_IE_NON_EXISTENT, "MODEM_CALL_NET_ERROR_IE_NON_EXISTENT",
      "InformationElementNonExistent" },
  { MODEM_CALL_NET_ERROR_COND_IE_ERROR, "MODEM_CALL_NET_ERROR_COND_IE_ERROR",
      "ConditionalInformationElementError" },
  { MODEM_CALL_NET_ERROR_MSG_INCOMPATIBLE, "MODEM_CALL_NET_ERROR_MSG_INCOMPATIBLE", "IncompatibleMessage" },
  { MODEM_CALL_NET_ERROR_TIMER_EXPIRY, "MODEM_CALL_NET_ERROR_TIMER_EXPIRY", "TimerExpiry" },
  { MODEM_CALL_NET_ERROR_PROTOCOL_ERROR, "MODEM_CALL_NET_ERROR_PROTOCOL_ERROR", "ProtocolError" },
  { MODEM_CALL_NET_ERROR_INTERWORKING, "MODEM_CALL_NET_ERROR_INTERWORKING", "Generic" },
  { 0, NULL, NULL },
};

static GEnumValue const sms_error_values[] = {
  { MODEM_SMS_ERROR_ROUTING_RELEASED, "MODEM_SMS_ERROR_ROUTING_RELEASED", "RoutingReleased" },
  { MODEM_SMS_ERROR_INVALID_PARAMETER, "MODEM_SMS_ERROR_INVALID_PARAMETER", "InvalidParameter" },
  { MODEM_SMS_ERROR_DEVICE_FAILURE, "MODEM_SMS_ERROR_DEVICE_FAILURE", "DeviceFailure" },
  { MODEM_SMS_ERROR_PP_RESERVED, "MODEM_SMS_ERROR_PP_RESERVED", "PointToPointReserved" },
  { MODEM_SMS_ERROR_ROUTE_NOT_AVAILABLE, "MODEM_SMS_ERROR_ROUTE_NOT_AVAILABLE", "RouteNotAvailable" },
  { MODEM_SMS_ERROR_ROUTE_NOT_ALLOWED, "MODEM_SMS_ERROR_ROUTE_NOT_ALLOWED", "RouteNotAllowed" },
  { MODEM_SMS_ERROR_SERVICE_RESERVED, "MODEM_SMS_ERROR_SERVICE_RESERVED", "ServiceReserved" },
  { MODEM_SMS_ERROR_INVALID_LOCATION, "MODEM_SMS_ERROR_INVALID_LOCATION", "InvalidLocation" },
  { MODEM_SMS_ERROR_NO_NETW_RESPONSE, "MODEM_SMS_ERROR_NO_NETW_RESPONSE", "NoNetworkResponse" },
  { MODEM_SMS_ERROR_DEST_ADDR_FDN_RESTRICTED, "MODEM_SMS_ERROR_DEST_ADDR_FDN_RESTRICTED",
      "DestinationAddressFDNRestricted" },
  { MODEM_SMS_ERROR_SMSC_ADDR_FDN_RESTRICTED, "MODEM_SMS_ERROR_SMSC_ADDR_FDN_RESTRICTED",
      "SMSCAddressFDNRestricted" },
  { MODEM_SMS_ERROR_RESEND_ALREADY_DONE, "MODEM_SMS_ERROR_RESEND_ALREADY_DONE", "ResendAlreadyDone" },
  { MODEM_SMS_ERROR_SMSC_ADDR_NOT_AVAILABLE, "MODEM_SMS_ERROR_SMSC_ADDR_NOT_AVAILABLE",
      "SMSCAddressNotAvailable" },
  { MODEM_SMS_ERROR_ROUTING_FAILED, "MODEM_SMS_ERROR_ROUTING_FAILED", "RoutingFailed" },
  { MODEM_SMS_ERROR_CS_INACTIVE, "MODEM_SMS_ERROR_CS_INACTIVE", "CSInactive" },
  { MODEM_SMS_ERROR_SENDING_ONGOING, "MODEM_SMS_ERROR_SENDING_ONGOING", "SendingOngoing" },
  { MODEM_SMS_ERROR_SERVER_NOT_READY, "MODEM_SMS_ERROR_SERVER_NOT_READY", "ServerNotReady" },
  { MODEM_SMS_ERROR_NO_TRANSACTION, "MODEM_SMS_ERROR_NO_TRANSACTION", "NoTransaction" },
  { MODEM_SMS_ERROR_INVALID_SUBSCRIPTION_NR, "MODEM_SMS_ERROR_INVALID_SUBSCRIPTION_NR",
      "InvalidSubscriptionNumber" },
  { MODEM_SMS_ERROR_RECEPTION_FAILED, "MODEM_SMS_ERROR_RECEPTION_FAILED", "ReceptionFailed" },
  { MODEM_SMS_ERROR_RC_REJECTED, "MODEM_SMS_ERROR_RC_REJECTED", "RCRejected" },
  { MODEM_SMS_ERROR_ALL_SUBSCRIPTIONS_ALLOCATED, "MODEM_SMS_ERROR_ALL_SUBSCRIPTIONS_ALLOCATED",
      "AllSubscriptionsAllocated" },
  { MODEM_SMS_ERROR_SUBJECT_COUNT_OVERFLOW, "MODEM_SMS_ERROR_SUBJECT_COUNT_OVERFLOW",
      "SubjectCountOverflow" },
  { MODEM_SMS_ERROR_DCS_COUNT_OVERFLOW, "MODEM_SMS_ERROR_DCS_COUNT_OVERFLOW", "DCSCountOverflow" },
  { 0, NULL, NULL },
};

static GEnumValue const sms_net_error_values[] = {
  { MODEM_SMS_NET_ERROR_SUCCESS, "MODEM_SMS_NET_ERROR_SUCCESS", "Success" },
  { MODEM_SMS_NET_ERROR_UNASSIGNED_NUMBER, "MODEM_SMS_NET_ERROR_UNASSIGNED_NUMBER", "UnassignedNumber" },
  { MODEM_SMS_NET_ERROR_OPER_DETERMINED_BARR, "MODEM_SMS_NET_ERROR_OPER_DETERMINED_BARR",
      "OperatorDeterminedBarring" },
  { MODEM_SMS_NET_ERROR_CALL_BARRED, "MODEM_SMS_NET_ERROR_CALL_BARRED", "CallBarred" },
  { MODEM_SMS_NET_ERROR_RESERVED, "MODEM_SMS_NET_ERROR_RESERVED", "Reserved" },
  { MODEM_SMS_NET_ERROR_MSG_TRANSFER_REJ, "MODEM_SMS_NET_ERROR_MSG_TRANSFER_REJ", "MessageTransferRejected" },
  { MODEM_SMS_NET_ERROR_MEMORY_CAPACITY_EXC, "MODEM_SMS_NET_ERROR_MEMORY_CAPACITY_EXC",
      "MemoryCapacityExceeded" },
  { MODEM_SMS_NET_ERROR_DEST_OUT_OF_ORDER, "MODEM_SMS_NET_ERROR_DEST_OUT_OF_ORDER", "DestinationOutOfOrder" },
  { MODEM_SMS_NET_ERROR_UNDEFINED_SUBSCRIBER, "MODEM_SMS_NET_ERROR_UNDEFINED_SUBSCRIBER",
      "UndefinedSubscriber" },
  { MODEM_SMS_NET_ERROR_FACILITY_REJECTED, "MODEM_SMS_NET_ERROR_FACILITY_REJECTED", "FacilityRejected" },
  { MODEM_SMS_NET_ERROR_UNKNOWN_SUBSCRIBER, "MODEM_SMS_NET_ERROR_UNKNOWN_SUBSCRIBER", "UnknownSubscriber" },
  { MODEM_SMS_NET_ERROR_NETWORK_OUT_OF_ORDER, "MODEM_SMS_NET_ERROR_NETWORK_OUT_OF_ORDER",
      "NetworkOutOfOrder" },
  { MODEM_SMS_NET_ERROR_TEMPORARY_FAILURE, "MODEM_SMS_NET_ERROR_TEMPORARY_FAILURE", "TemporaryFailure" },
  { MODEM_SMS_NET_ERROR_CONGESTION, "MODEM_SMS_NET_ERROR_CONGESTION", "Congestion" },
  { MODEM_SMS_NET_ERROR_RESOURCE_UNAVAILABLE, "MODEM_SMS_NET_ERROR_RESOURCE_UNAVAILABLE",
      "ResourceUnavailable" },
  { MODEM_SMS_NET_ERROR_REQ_FACILITY_NOT_SUB, "MODEM_SMS_NET_ERROR_REQ_FACILITY_NOT_SUB",
      "RequiredFacilityNotSubscribed" },
  { MODEM_SMS_NET_ERROR_REQ_FACILITY_NOT_IMP, "MODEM_SMS_NET_ERROR_REQ_FACILITY_NOT_IMP",
      "RequiredFacilityNotImplemented" },
  { MODEM_SMS_NET_ERROR_INVALID_REFERENCE, "MODEM_SMS_NET_ERROR_INVALID_REFERENCE", "InvalidReferenceValue" },
  { MODEM_SMS_NET_ERROR_INVALID_MSG, "MODEM_SMS_NET_ERROR_INVALID_MSG", "InvalidMessage" },
  { MODEM_SMS_NET_ERROR_INVALID_MAND_IE, "MODEM_SMS_NET_ERROR_INVALID_MAND_IE",
      "InvalidMandatoryInfoElement" },
  { MODEM_SMS_NET_ERROR_INVALID_MSG_TYPE, "MODEM_SMS_NET_ERROR_INVALID_MSG_TYPE", "InvalidMessageType" },
  { MODEM_SMS_NET_ERROR_INCOMPATIBLE_MSG_TYPE, "MODEM_SMS_NET_ERROR_INCOMPATIBLE_MSG_TYPE",
      "IncompatibleMessageType" },
  { MODEM_SMS_NET_ERROR_INVALID_IE_TYPE, "MODEM_SMS_NET_ERROR_INVALID_IE_TYPE", "InvalidInfoElementType" },
  { MODEM_SMS_NET_ERROR_PROTOCOL_ERROR, "MODEM_SMS_NET_ERROR_PROTOCOL_ERROR", "ProtocolError" },
  { MODEM_SMS_NET_ERROR_INTERWORKING, "MODEM_SMS_NET_ERROR_INTERWORKING", "InterworkingError" },
  { MODEM_SMS_NET_ERROR_LOW_LAYER_NO_CAUSE, "MODEM_SMS_NET_ERROR_LOW_LAYER_NO_CAUSE", "LowLayerUnknown" },
  { MODEM_SMS_NET_ERROR_IMSI_UNKNOWN_HLR, "MODEM_SMS_NET_ERROR_IMSI_UNKNOWN_HLR", "IMSIUnknownInHLR" },
  { MODEM_SMS_NET_ERROR_ILLEGAL_MS, "MODEM_SMS_NET_ERROR_ILLEGAL_MS", "IllegalMS" },
  { MODEM_SMS_NET_ERROR_IMSI_UNKNOWN_VLR, "MODEM_SMS_NET_ERROR_IMSI_UNKNOWN_VLR", "IMSIUnknownInVLR" },
  { MODEM_SMS_NET_ERROR_IMEI_NOT_ACCEPTED, "MODEM_SMS_NET_ERROR_IMEI_NOT_ACCEPTED", "IMEINotAccepted" },
  { MODEM_SMS_NET_ERROR_ILLEGAL_ME, "MODEM_SMS_NET_ERROR_ILLEGAL_ME", "IllegalME" },
  { MODEM_SMS_NET_ERROR_PLMN_NOT_ALLOWED, "MODEM_SMS_NET_ERROR_PLMN_NOT_ALLOWED", "PLMNNotAllowed" },
  { MODEM_SMS_NET_ERROR_LA_NOT_ALLOWED, "MODEM_SMS_NET_ERROR_LA_NOT_ALLOWED", "LocationAreaNotAllowed" },
  { MODEM_SMS_NET_ERROR_ROAM_NOT_ALLOWED_LA, "MODEM_SMS_NET_ERROR_ROAM_NOT_ALLOWED_LA",
      "RoamingNotAllowedInThisLocationArea" },
  { MODEM_SMS_NET_ERROR_NO_SUITABLE_CELLS_LA, "MODEM_SMS_NET_ERROR_NO_SUITABLE_CELLS_LA",
      "NoSuitableCellsInThisLocationArea" },
  { MODEM_SMS_NET_ERROR_NETWORK_FAILURE, "MODEM_SMS_NET_ERROR_NETWORK_FAILURE", "NetworkFailure" },
  { MODEM_SMS_NET_ERROR_MAC_FAILURE, "MODEM_SMS_NET_ERROR_MAC_FAILURE", "MacFailure" },
  { MODEM_SMS_NET_ERROR_SYNC_FAILURE, "MODEM_SMS_NET_ERROR_SYNC_FAILURE", "SyncFailure" },
  { MODEM_SMS_NET_ERROR_LOW_LAYER_CONGESTION, "MODEM_SMS_NET_ERROR_LOW_LAYER_CONGESTION",
      "LowLayerCongestion" },
  { MODEM_SMS_NET_ERROR_AUTH_UNACCEPTABLE, "MODEM_SMS_NET_ERROR_AUTH_UNACCEPTABLE", "AuthUnacceptable" },
  { MODEM_SMS_NET_ERROR_SERV_OPT_NOT_SUPPORTED, "MODEM_SMS_NET_ERROR_SERV_OPT_NOT_SUPPORTED",
      "ServiceOptionNotSupported" },
  { MODEM_SMS_NET_ERROR_SERV_OPT_NOT_SUBSCRIBED, "MODEM_SMS_NET_ERROR_SERV_OPT_NOT_SUBSCRIBED",
      "ServiceOptionNotSubscribed" },
  { MODEM_SMS_NET_ERROR_SERV_OPT_TEMP_OUT_OF_ORDER, "MODEM_SMS_NET_ERROR_SERV_OPT_TEMP_OUT_OF_ORDER",
      "ServiceOptionTemporarilyOutOfOrder" },
  { MODEM_SMS_NET_ERROR_CALL_CANNOT_BE_IDENTIFIED, "MODEM_SMS_NET_ERROR_CALL_CANNOT_BE_IDENTIFIED",
      "CallCannotBeIdentified" },
  { MODEM_SMS_NET_ERROR_LOW_LAYER_INVALID_MSG, "MODEM_SMS_NET_ERROR_LOW_LAYER_INVALID_MSG",
      "LowLayerInvalidMessage" },
  { MODEM_SMS_NET_ERROR_LOW_LAYER_INVALID_MAND_IE, "MODEM_SMS_NET_ERROR_LOW_LAYER_INVALID_MAND_IE",
      "LowLayerInvalidMandatoryInfoElement" },
  { MODEM_SMS_NET_ERROR_LOW_LAYER_INVALID_MSG_TYPE, "MODEM_SMS_NET_ERROR_LOW_LAYER_INVALID_MSG_TYPE",
      "LowLayerInvalidMessageType" },
  { MODEM_SMS_NET_ERROR_LOW_LAYER_INCOMPATIBLE_MSG_TYPE,
      "MODEM_SMS_NET_ERROR_LOW_LAYER_INCOMPATIBLE_MSG_TYPE", "LowLayerIncompatibleMessageType" },
  { MODEM_SMS_NET_ERROR_LOW_LAYER_INVALID_IE_TYPE, "MODEM_SMS_NET_ERROR_LOW_LAYER_INVALID_IE_TYPE",
      "LowLayerInvalidIEType" },
  { MODEM_SMS_NET_ERROR_LOW_LAYER_INVALID_IE, "MODEM_SMS_NET_ERROR_LOW_LAYER_INVALID_IE",
      "LowLayerInvalidIE" },
  { MODEM_SMS_NET_ERROR_LOW_LAYER_INCOMPATIBLE_MSG, "MODEM_SMS_NET_ERROR_LOW_LAYER_INCOMPATIBLE_MSG",
      "LowLayerIncompatibleMessage" },
  { MODEM_SMS_NET_ERROR_CS_BARRED, "MODEM_SMS_NET_ERROR_CS_BARRED", "CSBarred" },
  { MODEM_SMS_NET_ERROR_LOW_LAYER_PROTOCOL_ERROR, "MODEM_SMS_NET_ERROR_LOW_LAYER_PROTOCOL_ERROR",
      "LowLayerProtocolError" },
  { 0, NULL, NULL },
};
#define MODEM_ENUM_TYPE(func, name, values)                                \
  GType func (void)                                                        \
  {                                                                        \
    static gsize type_id;                                                  \
    if (g_once_init_enter (&type_id))                                      \
      g_once_init_leave (&type_id, g_enum_register_static (name, values)); \
    return type_id;                                                        \
  }

MODEM_ENUM_TYPE (modem_ofono_error_get_type, "ModemOfonoError", ofono_error_values)
MODEM_ENUM_TYPE (modem_call_error_get_type, "ModemCallError", call_error_values)
MODEM_ENUM_TYPE (modem_call_net_error_get_type, "ModemCallNetError", call_net_error_values)
MODEM_ENUM_TYPE (modem_sms_error_get_type, "ModemSmsError", sms_error_values)
MODEM_ENUM_TYPE (modem_sms_net_error_get_type, "ModemSmsNetError", sms_net_error_values)

GQuark
modem_ofono_errors_quark (void)
{
  return g_quark_from_static_string ("org.ofono.Error");
}

GQuark
modem_call_errors_quark (void)
{
  return g_quark_from_static_string ("org.ofono.Bogus.Call");
}

GQuark
modem_call_net_errors_quark (void)
{
  return g_quark_from_static_string ("org.ofono.Bogus.Call.Network");
}

GQuark
modem_sms_errors_quark (void)
{
  return g_quark_from_static_string ("org.ofono.Bogus.SMS");
}

GQuark
modem_sms_net_errors_quark (void)
{
  return g_quark_from_static_string ("org.ofono.Bogus.SMS.Network");
}

ModemErrorRegistry modem_registered_errors;

namespace {

// Adds an entry; the write lock is held.
void
append_mapping (GQuark domain, char const *prefix, GType type)
{
  for (GSList *l = modem_registered_errors.mappings; l; l = l->next)
    if (static_cast<ModemErrorMapping *> (l->data)->domain == domain)
      return;
  auto *m = g_new0 (ModemErrorMapping, 1);
  m->domain = domain;
  m->type = type;
  m->prefix = prefix;
  m->prefixlen = strlen (prefix);
  // The enum class stays for the whole process, so its values can be
  // looked up at any time.
  g_type_class_ref (type);
  dbus_g_error_domain_register (domain, prefix, type);
  modem_registered_errors.mappings = g_slist_append (modem_registered_errors.mappings, m);
}

// Builds the five entries when the list is empty; the write lock is held.
void
build_registry_locked ()
{
  if (modem_registered_errors.mappings)
    return;
  append_mapping (MODEM_OFONO_ERRORS, "org.ofono.Error", MODEM_TYPE_OFONO_ERROR);
  append_mapping (MODEM_CALL_ERRORS, "org.ofono.Bogus.Call", MODEM_TYPE_CALL_ERROR);
  append_mapping (MODEM_CALL_NET_ERRORS, "org.ofono.Bogus.Call.Network", MODEM_TYPE_CALL_NET_ERROR);
  append_mapping (MODEM_SMS_ERRORS, "org.ofono.Bogus.SMS", MODEM_TYPE_SMS_ERROR);
  append_mapping (MODEM_SMS_NET_ERRORS, "org.ofono.Bogus.SMS.Network", MODEM_TYPE_SMS_NET_ERROR);
}

void
ensure_registry ()
{
  g_rw_lock_reader_lock (&modem_registered_errors.lock);
  bool empty = modem_registered_errors.mappings == nullptr;
  g_rw_lock_reader_unlock (&modem_registered_errors.lock);
  if (!empty)
    return;
  g_rw_lock_writer_lock (&modem_registered_errors.lock);
  build_registry_locked ();
  g_rw_lock_writer_unlock (&modem_registered_errors.lock);
}

// The entry of DOMAIN, or NULL; the read lock is held.
ModemErrorMapping const *
find_domain_locked (GQuark domain)
{
  for (GSList *l = modem_registered_errors.mappings; l; l = l->next)
    {
      auto *m = static_cast<ModemErrorMapping *> (l->data);
      if (m->domain == domain)
        return m;
    }
  return nullptr;
}

// The enum value of an error of a registered domain, or NULL.
GEnumValue const *
error_enum_value (GError const *error, char const **prefix)
{
  ensure_registry ();
  GEnumValue const *value = nullptr;
  g_rw_lock_reader_lock (&modem_registered_errors.lock);
  ModemErrorMapping const *m = find_domain_locked (error->domain);
  if (m)
    {
      auto *klass = static_cast<GEnumClass *> (g_type_class_peek (m->type));
      value = klass ? g_enum_get_value (klass, error->code) : nullptr;
      if (prefix)
        *prefix = m->prefix;
    }
  g_rw_lock_reader_unlock (&modem_registered_errors.lock);
  return value;
}

char const *const dbus_error_names[] = {
  "org.freedesktop.DBus.Error.Failed",
  "org.freedesktop.DBus.Error.NoMemory",
  "org.freedesktop.DBus.Error.ServiceUnknown",
  "org.freedesktop.DBus.Error.NameHasNoOwner",
  "org.freedesktop.DBus.Error.NoReply",
  "org.freedesktop.DBus.Error.IOError",
  "org.freedesktop.DBus.Error.BadAddress",
  "org.freedesktop.DBus.Error.NotSupported",
  "org.freedesktop.DBus.Error.LimitsExceeded",
  "org.freedesktop.DBus.Error.AccessDenied",
  "org.freedesktop.DBus.Error.AuthFailed",
  "org.freedesktop.DBus.Error.NoServer",
  "org.freedesktop.DBus.Error.Timeout",
  "org.freedesktop.DBus.Error.NoNetwork",
  "org.freedesktop.DBus.Error.AddressInUse",
  "org.freedesktop.DBus.Error.Disconnected",
  "org.freedesktop.DBus.Error.InvalidArgs",
  "org.freedesktop.DBus.Error.FileNotFound",
  "org.freedesktop.DBus.Error.FileExists",
  "org.freedesktop.DBus.Error.UnknownMethod",
  "org.freedesktop.DBus.Error.TimedOut",
  "org.freedesktop.DBus.Error.MatchRuleNotFound",
  "org.freedesktop.DBus.Error.MatchRuleInvalid",
  "org.freedesktop.DBus.Error.Spawn.ExecFailed",
  "org.freedesktop.DBus.Error.Spawn.ForkFailed",
  "org.freedesktop.DBus.Error.Spawn.ChildExited",
  "org.freedesktop.DBus.Error.Spawn.ChildSignaled",
  "org.freedesktop.DBus.Error.Spawn.Failed",
  "org.freedesktop.DBus.Error.UnixProcessIdUnknown",
  "org.freedesktop.DBus.Error.InvalidSignature",
  "org.freedesktop.DBus.Error.InvalidFileContent",
  "org.freedesktop.DBus.Error.SELinuxSecurityContextUnknown",
};

} // namespace

void
modem_error_register_mapping (GQuark domain, char const *prefix, GType type)
{
  g_return_if_fail (domain != 0);
  g_return_if_fail (prefix != NULL);
  g_return_if_fail (G_TYPE_IS_ENUM (type));
  modem_debug (MODEM_LOG_DBUS, "%s: enter", G_STRFUNC);
  g_rw_lock_writer_lock (&modem_registered_errors.lock);
  build_registry_locked ();
  append_mapping (domain, prefix, type);
  g_rw_lock_writer_unlock (&modem_registered_errors.lock);
}

char const *
modem_error_domain_prefix (GQuark domain)
{
  ensure_registry ();
  char const *prefix = "";
  g_rw_lock_reader_lock (&modem_registered_errors.lock);
  if (ModemErrorMapping const *m = find_domain_locked (domain))
    prefix = m->prefix;
  g_rw_lock_reader_unlock (&modem_registered_errors.lock);
  return prefix;
}

char const *
modem_error_name (GError const *error, char *buffer, guint len)
{
  if (error == nullptr)
    {
      if (buffer && len)
        g_strlcpy (buffer, "NullError", len);
      return buffer;
    }
  if (GEnumValue const *value = error_enum_value (error, nullptr))
    return value->value_nick;
  if (buffer && len)
    g_snprintf (buffer, len, "Code%u", static_cast<unsigned> (error->code));
  return buffer;
}

char *
modem_error_fqn (GError const *error)
{
  g_return_val_if_fail (error != NULL, NULL);
  if (error->domain == DBUS_GERROR)
    {
      if (error->code >= 0 && error->code < static_cast<int> (G_N_ELEMENTS (dbus_error_names)))
        return g_strdup (dbus_error_names[error->code]);
      if (error->code == DBUS_GERROR_REMOTE_EXCEPTION)
        return g_strdup (dbus_g_error_get_name (const_cast<GError *> (error)));
      return nullptr;
    }
  char const *prefix = nullptr;
  GEnumValue const *value = error_enum_value (error, &prefix);
  if (value == nullptr)
    return nullptr;
  return g_strdup_printf ("%s.%s", prefix, value->value_nick);
}

void
modem_error_fix (GError **error)
{
  if (error == nullptr || *error == nullptr || (*error)->domain != DBUS_GERROR
      || (*error)->code != DBUS_GERROR_REMOTE_EXCEPTION)
    return;
  char const *name = dbus_g_error_get_name (*error);
  if (name == nullptr)
    return;
  ensure_registry ();
  GError *fixed = nullptr;
  bool matched = false;
  g_rw_lock_reader_lock (&modem_registered_errors.lock);
  for (GSList *l = modem_registered_errors.mappings; l; l = l->next)
    {
      auto *m = static_cast<ModemErrorMapping *> (l->data);
      if (strncmp (name, m->prefix, m->prefixlen) != 0 || name[m->prefixlen] != '.'
          || strchr (name + m->prefixlen + 1, '.'))
        continue;
      matched = true;
      auto *klass = static_cast<GEnumClass *> (g_type_class_peek (m->type));
      GEnumValue const *value = klass ? g_enum_get_value_by_nick (klass, name + m->prefixlen + 1) : nullptr;
      if (value)
        fixed = g_error_new_literal (m->domain, value->value, (*error)->message);
      break;
    }
  g_rw_lock_reader_unlock (&modem_registered_errors.lock);
  if (!matched)
    modem_debug (MODEM_LOG_DBUS, "%s: no match for %s", G_STRFUNC, name);
  else if (fixed == nullptr)
    modem_debug (MODEM_LOG_DBUS, "%s: no code point for %s", G_STRFUNC, name);
  else
    {
      g_error_free (*error);
      *error = fixed;
    }
}
