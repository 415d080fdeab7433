/* Jingle call signalling: the namespaces, enumerations and type names that
 * the factory, sessions, contents and transports share. */
#ifndef MUVEX_JINGLE_TYPES_H
#define MUVEX_JINGLE_TYPES_H

#include <glib-object.h>
#include <muvex/muvex-enums.h>
#include <muvex/muvex-enumtypes.h>

G_BEGIN_DECLS

#define MUVEX_NS_JINGLE "urn:xmpp:jingle:1"
#define MUVEX_NS_JINGLE_DRAFT "http://jabber.org/protocol/jingle"
#define MUVEX_NS_JINGLE_DRAFT_AUDIO "http://jabber.org/protocol/jingle/description/audio"
#define MUVEX_NS_JINGLE_DRAFT_VIDEO "http://jabber.org/protocol/jingle/description/video"
#define MUVEX_NS_JINGLE_RTP "urn:xmpp:jingle:apps:rtp:1"
#define MUVEX_NS_JINGLE_RTP_INFO "urn:xmpp:jingle:apps:rtp:info:1"
#define MUVEX_NS_JINGLE_RTCP_FB "urn:xmpp:jingle:apps:rtp:rtcp-fb:0"
#define MUVEX_NS_JINGLE_RTP_HDREXT "urn:xmpp:jingle:apps:rtp:rtp-hdrext:0"
#define MUVEX_NS_JINGLE_TRANSPORT_RAWUDP "urn:xmpp:jingle:transports:raw-udp:1"
#define MUVEX_NS_JINGLE_TRANSPORT_ICEUDP "urn:xmpp:jingle:transports:ice-udp:1"
#define MUVEX_NS_GOOGLE_SESSION "http://www.google.com/session"
#define MUVEX_NS_GOOGLE_SESSION_PHONE "http://www.google.com/session/phone"
#define MUVEX_NS_GOOGLE_SESSION_VIDEO "http://www.google.com/session/video"
#define MUVEX_NS_GOOGLE_TRANSPORT_P2P "http://www.google.com/transport/p2p"
#define MUVEX_NS_GOOGLE_JINGLE_INFO "google:jingleinfo"

/* The Jingle objects, described in their own headers: the factory that
 * makes sessions (muvex-jingle-factory.h), the server's relay and STUN
 * information, sessions, contents, RTP contents, transports and their
 * candidates. */
typedef struct _MuvexJingleFactory MuvexJingleFactory;
typedef struct _MuvexJingleInfo MuvexJingleInfo;
typedef struct _MuvexJingleSession MuvexJingleSession;
typedef struct _MuvexJingleContent MuvexJingleContent;
typedef struct _MuvexJingleMediaRtp MuvexJingleMediaRtp;
typedef struct _MuvexJingleTransportIface MuvexJingleTransportIface;
typedef struct _MuvexJingleCandidate MuvexJingleCandidate;

/* Which form of the protocol a session speaks: the two older Google forms,
 * the draft, or the standard; ERROR for none that fits. */
typedef enum {
  MUVEX_JINGLE_DIALECT_ERROR = 0,
  MUVEX_JINGLE_DIALECT_GTALK_LEGACY = 1,
  MUVEX_JINGLE_DIALECT_GTALK_P2P = 2,
  MUVEX_JINGLE_DIALECT_DRAFT = 3,
  MUVEX_JINGLE_DIALECT_STANDARD = 4
} MuvexJingleDialect;

#define MUVEX_JINGLE_DIALECT_IS_GOOGLE(d) \
  ((d) == MUVEX_JINGLE_DIALECT_GTALK_LEGACY || (d) == MUVEX_JINGLE_DIALECT_GTALK_P2P)

/* The action of a Jingle message (the "action" attribute). */
typedef enum {
  MUVEX_JINGLE_ACTION_UNKNOWN = 0,
  MUVEX_JINGLE_ACTION_CONTENT_ACCEPT,
  MUVEX_JINGLE_ACTION_CONTENT_ADD,
  MUVEX_JINGLE_ACTION_CONTENT_MODIFY,
  MUVEX_JINGLE_ACTION_CONTENT_REMOVE,
  MUVEX_JINGLE_ACTION_CONTENT_REPLACE,
  MUVEX_JINGLE_ACTION_CONTENT_REJECT,
  MUVEX_JINGLE_ACTION_SESSION_ACCEPT,
  MUVEX_JINGLE_ACTION_SESSION_INFO,
  MUVEX_JINGLE_ACTION_SESSION_INITIATE,
  MUVEX_JINGLE_ACTION_SESSION_TERMINATE,
  MUVEX_JINGLE_ACTION_TRANSPORT_INFO,
  MUVEX_JINGLE_ACTION_TRANSPORT_ACCEPT,
  MUVEX_JINGLE_ACTION_DESCRIPTION_INFO,
  MUVEX_JINGLE_ACTION_INFO
} MuvexJingleAction;

/* A session's progress: made, our offer sent, offered (our offer
 * acknowledged, or the peer's received), our accept sent, active, or
 * ended. */
typedef enum {
  MUVEX_JINGLE_STATE_PENDING_CREATED = 0,
  MUVEX_JINGLE_STATE_INITIATE_SENT,
  MUVEX_JINGLE_STATE_INITIATED,
  MUVEX_JINGLE_STATE_ACCEPT_SENT,
  MUVEX_JINGLE_STATE_ACTIVE,
  MUVEX_JINGLE_STATE_ENDED
} MuvexJingleState;

/* A content's progress: not yet sent, offered to us, offered by us,
 * accepted, or being removed. */
typedef enum {
  MUVEX_JINGLE_CONTENT_STATE_EMPTY = 0,
  MUVEX_JINGLE_CONTENT_STATE_NEW,
  MUVEX_JINGLE_CONTENT_STATE_SENT,
  MUVEX_JINGLE_CONTENT_STATE_ACCEPTED,
  MUVEX_JINGLE_CONTENT_STATE_REMOVING
} MuvexJingleContentState;

/* Who sends media on a content: nobody, the session's initiator, its
 * responder, or both. */
typedef enum {
  MUVEX_JINGLE_CONTENT_SENDERS_NONE = 0,
  MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR,
  MUVEX_JINGLE_CONTENT_SENDERS_RESPONDER,
  MUVEX_JINGLE_CONTENT_SENDERS_BOTH
} MuvexJingleContentSenders;

/* The media of an RTP content. */
typedef enum {
  MUVEX_JINGLE_MEDIA_TYPE_NONE = 0,
  MUVEX_JINGLE_MEDIA_TYPE_AUDIO,
  MUVEX_JINGLE_MEDIA_TYPE_VIDEO
} MuvexJingleMediaType;

/* The kind of transport of a content. */
typedef enum {
  MUVEX_JINGLE_TRANSPORT_UNKNOWN = 0,
  MUVEX_JINGLE_TRANSPORT_GOOGLE_P2P,
  MUVEX_JINGLE_TRANSPORT_RAW_UDP,
  MUVEX_JINGLE_TRANSPORT_ICE_UDP
} MuvexJingleTransportType;

/* The state of a content's network connection. */
typedef enum {
  MUVEX_JINGLE_TRANSPORT_STATE_DISCONNECTED = 0,
  MUVEX_JINGLE_TRANSPORT_STATE_CONNECTING,
  MUVEX_JINGLE_TRANSPORT_STATE_CONNECTED
} MuvexJingleTransportState;

/* The protocol of a candidate. */
typedef enum {
  MUVEX_JINGLE_TRANSPORT_PROTOCOL_UDP = 0,
  MUVEX_JINGLE_TRANSPORT_PROTOCOL_TCP
} MuvexJingleTransportProtocol;

/* Where a candidate's address comes from: a local interface, a STUN
 * server's reflection, or a relay. */
typedef enum {
  MUVEX_JINGLE_CANDIDATE_TYPE_LOCAL = 0,
  MUVEX_JINGLE_CANDIDATE_TYPE_STUN,
  MUVEX_JINGLE_CANDIDATE_TYPE_RELAY
} MuvexJingleCandidateType;

G_END_DECLS

#endif
