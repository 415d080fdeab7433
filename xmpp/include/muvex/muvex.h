/* The XMPP client library: everything in one include. */
#ifndef MUVEX_H
#define MUVEX_H

#include <muvex/muvex-utils.h>
#include <muvex/muvex-node.h>
#include <muvex/muvex-enums.h>
#include <muvex/muvex-enumtypes.h>
#include <muvex/muvex-xmpp-error.h>
#include <muvex/muvex-contact.h>
#include <muvex/muvex-stanza.h>
#include <muvex/muvex-xmpp-reader.h>
#include <muvex/muvex-xmpp-writer.h>
#include <muvex/muvex-xmpp-connection.h>
#include <muvex/muvex-loopback-stream.h>
#include <muvex/muvex-auth-handler.h>
#include <muvex/muvex-auth-registry.h>
#include <muvex/muvex-sasl-mechanisms.h>
#include <muvex/muvex-sasl-auth.h>
#include <muvex/muvex-jabber-auth.h>
#include <muvex/muvex-http-proxy.h>
#include <muvex/muvex-tls-session.h>
#include <muvex/muvex-tls-connector.h>
#include <muvex/muvex-connector.h>
#include <muvex/muvex-porter.h>
#include <muvex/muvex-c2s-porter.h>
#include <muvex/muvex-session.h>
#include <muvex/muvex-roster.h>
#include <muvex/muvex-data-form.h>
#include <muvex/muvex-caps.h>
#include <muvex/muvex-muc.h>
#include <muvex/muvex-pubsub.h>
#include <muvex/muvex-ll-connector.h>
#include <muvex/muvex-meta-porter.h>
#ifndef MUVEX_VARIANT_MULPEN
#include <muvex/muvex-jingle.h>
#endif

#endif
