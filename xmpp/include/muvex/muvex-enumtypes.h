/* GTypes of the library's public enumerations. */
#ifndef MUVEX_ENUMTYPES_H
#define MUVEX_ENUMTYPES_H

#include <glib-object.h>

G_BEGIN_DECLS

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

G_END_DECLS

#endif
