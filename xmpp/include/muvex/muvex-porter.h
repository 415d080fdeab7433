/* MuvexPorter: the interface through which protocol objects send stanzas,
 * register stanza handlers and match IQ replies. */
#ifndef MUVEX_PORTER_H
#define MUVEX_PORTER_H

#include <stdarg.h>
#include <gio/gio.h>
#include <muvex/muvex-stanza.h>
#include <muvex/muvex-xmpp-error.h>

G_BEGIN_DECLS

#define MUVEX_PORTER_HANDLER_PRIORITY_NORMAL (G_MAXUINT32 / 2)
#define MUVEX_PORTER_HANDLER_PRIORITY_MAX G_MAXUINT32

typedef struct _MuvexPorter MuvexPorter;
typedef struct _MuvexPorterInterface MuvexPorterInterface;

typedef gboolean (*MuvexPorterHandlerFunc) (MuvexPorter *porter,
    MuvexStanza *stanza, gpointer user_data);

struct _MuvexPorterInterface {
  GTypeInterface parent;

  const gchar *(*get_full_jid) (MuvexPorter *self);
  const gchar *(*get_bare_jid) (MuvexPorter *self);
  const gchar *(*get_resource) (MuvexPorter *self);
  void (*start) (MuvexPorter *self);
  void (*send_async) (MuvexPorter *self, MuvexStanza *stanza,
      GCancellable *cancellable, GAsyncReadyCallback callback,
      gpointer user_data);
  gboolean (*send_finish) (MuvexPorter *self, GAsyncResult *result,
      GError **error);
  guint (*register_handler_from_by_stanza) (MuvexPorter *self,
      MuvexStanzaType type, MuvexStanzaSubType sub_type, const gchar *from,
      guint priority, MuvexPorterHandlerFunc handler, gpointer user_data,
      MuvexStanza *stanza);
  guint (*register_handler_from_anyone_by_stanza) (MuvexPorter *self,
      MuvexStanzaType type, MuvexStanzaSubType sub_type, guint priority,
      MuvexPorterHandlerFunc handler, gpointer user_data,
      MuvexStanza *stanza);
  void (*unregister_handler) (MuvexPorter *self, guint id);
  void (*close_async) (MuvexPorter *self, GCancellable *cancellable,
      GAsyncReadyCallback callback, gpointer user_data);
  gboolean (*close_finish) (MuvexPorter *self, GAsyncResult *result,
      GError **error);
  void (*send_iq_async) (MuvexPorter *self, MuvexStanza *stanza,
      GCancellable *cancellable, GAsyncReadyCallback callback,
      gpointer user_data);
  MuvexStanza *(*send_iq_finish) (MuvexPorter *self, GAsyncResult *result,
      GError **error);
  void (*force_close_async) (MuvexPorter *self, GCancellable *cancellable,
      GAsyncReadyCallback callback, gpointer user_data);
  gboolean (*force_close_finish) (MuvexPorter *self, GAsyncResult *result,
      GError **error);
};

GType muvex_porter_get_type (void);
#define MUVEX_TYPE_PORTER (muvex_porter_get_type ())
#define MUVEX_PORTER(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_PORTER, MuvexPorter))
#define MUVEX_IS_PORTER(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_PORTER))
#define MUVEX_PORTER_GET_INTERFACE(obj) \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), MUVEX_TYPE_PORTER, \
      MuvexPorterInterface))

typedef enum {
  MUVEX_PORTER_ERROR_NOT_STARTED,
  MUVEX_PORTER_ERROR_CLOSING,
  MUVEX_PORTER_ERROR_CLOSED,
  MUVEX_PORTER_ERROR_NOT_IQ,
  MUVEX_PORTER_ERROR_FORCIBLY_CLOSED
} MuvexPorterError;

GQuark muvex_porter_error_quark (void);
#define MUVEX_PORTER_ERROR (muvex_porter_error_quark ())

const gchar *muvex_porter_get_full_jid (MuvexPorter *self);
const gchar *muvex_porter_get_bare_jid (MuvexPorter *self);
const gchar *muvex_porter_get_resource (MuvexPorter *self);
void muvex_porter_start (MuvexPorter *self);

void muvex_porter_send_async (MuvexPorter *self, MuvexStanza *stanza,
    GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data);
gboolean muvex_porter_send_finish (MuvexPorter *self, GAsyncResult *result,
    GError **error);
void muvex_porter_send (MuvexPorter *self, MuvexStanza *stanza);

guint muvex_porter_register_handler_from_by_stanza (MuvexPorter *self,
    MuvexStanzaType type, MuvexStanzaSubType sub_type, const gchar *from,
    guint priority, MuvexPorterHandlerFunc handler, gpointer user_data,
    MuvexStanza *stanza);
guint muvex_porter_register_handler_from_anyone_by_stanza (MuvexPorter *self,
    MuvexStanzaType type, MuvexStanzaSubType sub_type, guint priority,
    MuvexPorterHandlerFunc handler, gpointer user_data,
    MuvexStanza *stanza);
guint muvex_porter_register_handler_from (MuvexPorter *self,
    MuvexStanzaType type, MuvexStanzaSubType sub_type, const gchar *from,
    guint priority, MuvexPorterHandlerFunc handler, gpointer user_data,
    ...);
guint muvex_porter_register_handler_from_va (MuvexPorter *self,
    MuvexStanzaType type, MuvexStanzaSubType sub_type, const gchar *from,
    guint priority, MuvexPorterHandlerFunc handler, gpointer user_data,
    va_list ap);
guint muvex_porter_register_handler_from_anyone (MuvexPorter *self,
    MuvexStanzaType type, MuvexStanzaSubType sub_type, guint priority,
    MuvexPorterHandlerFunc handler, gpointer user_data, ...);
guint muvex_porter_register_handler_from_anyone_va (MuvexPorter *self,
    MuvexStanzaType type, MuvexStanzaSubType sub_type, guint priority,
    MuvexPorterHandlerFunc handler, gpointer user_data, va_list ap);
void muvex_porter_unregister_handler (MuvexPorter *self, guint id);

void muvex_porter_close_async (MuvexPorter *self, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
gboolean muvex_porter_close_finish (MuvexPorter *self, GAsyncResult *result,
    GError **error);
void muvex_porter_send_iq_async (MuvexPorter *self, MuvexStanza *stanza,
    GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data);
MuvexStanza *muvex_porter_send_iq_finish (MuvexPorter *self,
    GAsyncResult *result, GError **error);
void muvex_porter_force_close_async (MuvexPorter *self,
    GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data);
gboolean muvex_porter_force_close_finish (MuvexPorter *self,
    GAsyncResult *result, GError **error);

void muvex_porter_acknowledge_iq (MuvexPorter *self, MuvexStanza *iq, ...);
void muvex_porter_send_iq_error (MuvexPorter *self, MuvexStanza *iq,
    MuvexXmppError error_code, const gchar *error_msg);
void muvex_porter_send_iq_gerror (MuvexPorter *self, MuvexStanza *iq,
    const GError *error);

G_END_DECLS

#endif
