/* GTypes of the library's public enumerations. */
#ifndef MUVEX_ENUMTYPES_H
#define MUVEX_ENUMTYPES_H

#include <glib-object.h>

G_BEGIN_DECLS

/* Each function returns the GType of the enumeration or flags type its name
 * gives (MUVEX_TYPE_MUC_ROLE for MuvexMucRole, ...), with the values'
 * nicknames in lower case, for properties, signals and bindings.  The first
 * call registers the type, once, from whichever thread makes it; any thread
 * may call them. */
GType muvex_xmpp_error_type_get_type (void);
#define MUVEX_TYPE_XMPP_ERROR_TYPE (muvex_xmpp_error_type_get_type ())
GType muvex_xmpp_error_get_type (void);
#define MUVEX_TYPE_XMPP_ERROR (muvex_xmpp_error_get_type ())
GType muvex_jingle_error_get_type (void);
#define MUVEX_TYPE_JINGLE_ERROR (muvex_jingle_error_get_type ())
GType muvex_si_error_get_type (void);
#define MUVEX_TYPE_SI_ERROR (muvex_si_error_get_type ())
GType muvex_xmpp_stream_error_get_type (void);
#define MUVEX_TYPE_XMPP_STREAM_ERROR (muvex_xmpp_stream_error_get_type ())
GType muvex_xmpp_reader_state_get_type (void);
#define MUVEX_TYPE_XMPP_READER_STATE (muvex_xmpp_reader_state_get_type ())
GType muvex_xmpp_reader_error_get_type (void);
#define MUVEX_TYPE_XMPP_READER_ERROR (muvex_xmpp_reader_error_get_type ())
GType muvex_auth_error_get_type (void);
#define MUVEX_TYPE_AUTH_ERROR (muvex_auth_error_get_type ())
GType muvex_connector_error_get_type (void);
#define MUVEX_TYPE_CONNECTOR_ERROR (muvex_connector_error_get_type ())
GType muvex_data_form_field_type_get_type (void);
#define MUVEX_TYPE_DATA_FORM_FIELD_TYPE (muvex_data_form_field_type_get_type ())
GType muvex_data_form_error_get_type (void);
#define MUVEX_TYPE_DATA_FORM_ERROR (muvex_data_form_error_get_type ())
GType muvex_stun_server_source_get_type (void);
#define MUVEX_TYPE_STUN_SERVER_SOURCE (muvex_stun_server_source_get_type ())
GType muvex_jingle_reason_get_type (void);
#define MUVEX_TYPE_JINGLE_REASON (muvex_jingle_reason_get_type ())
GType muvex_muc_status_code_get_type (void);
#define MUVEX_TYPE_MUC_STATUS_CODE (muvex_muc_status_code_get_type ())
GType muvex_muc_role_get_type (void);
#define MUVEX_TYPE_MUC_ROLE (muvex_muc_role_get_type ())
GType muvex_muc_affiliation_get_type (void);
#define MUVEX_TYPE_MUC_AFFILIATION (muvex_muc_affiliation_get_type ())
GType muvex_muc_feature_get_type (void);
#define MUVEX_TYPE_MUC_FEATURE (muvex_muc_feature_get_type ())
GType muvex_muc_msg_type_get_type (void);
#define MUVEX_TYPE_MUC_MSG_TYPE (muvex_muc_msg_type_get_type ())
GType muvex_muc_msg_state_get_type (void);
#define MUVEX_TYPE_MUC_MSG_STATE (muvex_muc_msg_state_get_type ())
GType muvex_muc_state_get_type (void);
#define MUVEX_TYPE_MUC_STATE (muvex_muc_state_get_type ())
GType muvex_pubsub_affiliation_state_get_type (void);
#define MUVEX_TYPE_PUBSUB_AFFILIATION_STATE (muvex_pubsub_affiliation_state_get_type ())
GType muvex_pubsub_service_error_get_type (void);
#define MUVEX_TYPE_PUBSUB_SERVICE_ERROR (muvex_pubsub_service_error_get_type ())
GType muvex_pubsub_subscription_state_get_type (void);
#define MUVEX_TYPE_PUBSUB_SUBSCRIPTION_STATE (muvex_pubsub_subscription_state_get_type ())
GType muvex_tls_verification_level_get_type (void);
#define MUVEX_TYPE_TLS_VERIFICATION_LEVEL (muvex_tls_verification_level_get_type ())
GType muvex_tls_cert_status_get_type (void);
#define MUVEX_TYPE_TLS_CERT_STATUS (muvex_tls_cert_status_get_type ())
GType muvex_tls_cert_type_get_type (void);
#define MUVEX_TYPE_TLS_CERT_TYPE (muvex_tls_cert_type_get_type ())

G_END_DECLS

#endif
