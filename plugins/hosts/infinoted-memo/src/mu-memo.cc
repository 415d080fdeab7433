/* Chat documents for the collaboration server: a note plug-in that lets
 * the server's document directory create, load and store sessions of the
 * note type "InfChat" in its file-system storage.  */
#include <infinoted/infinoted-plugin-manager.h>
#include <libinfinity/common/inf-chat-buffer.h>
#include <libinfinity/common/inf-chat-session.h>
#include <libinfinity/server/infd-chat-filesystem-format.h>
#include <libinfinity/server/infd-directory.h>
#include <libinfinity/server/infd-filesystem-storage.h>
#include <libinfinity/server/infd-note-plugin.h>

#include <glib/gi18n.h>
#include <gmodule.h>

/* The messages a chat buffer keeps.  */
#define CHAT_BUFFER_SIZE 256

/* libinfinity's message catalogue.  */
#define LIBINFINITY_GETTEXT_DOMAIN "libinfinity-0.7"

G_BEGIN_DECLS
G_MODULE_EXPORT extern const InfdNotePlugin INFINOTED_PLUGIN_MU_MEMO_PLUGIN;
G_MODULE_EXPORT extern const InfinotedPlugin INFINOTED_PLUGIN;
G_END_DECLS

namespace {

struct MuMemoInfo {
  InfinotedPluginManager *manager;
  const InfdNotePlugin *plugin;
};

enum {
  MU_MEMO_ERROR_TYPE_ALREADY_HANDLED = 1
};

GQuark
mu_memo_error_quark ()
{
  return g_quark_from_static_string ("INFINOTED_PLUGIN_MU_MEMO_ERROR");
}

InfSession *
session_new (InfIo *, InfCommunicationManager *manager, InfSessionStatus status,
    InfCommunicationGroup *sync_group, InfXmlConnection *sync_connection, const char *, gpointer)
{
  InfChatBuffer *buffer = inf_chat_buffer_new (CHAT_BUFFER_SIZE);
  InfChatSession *session = inf_chat_session_new (manager, buffer, status, sync_group, sync_connection);
  g_object_unref (buffer);
  return INF_SESSION (session);
}

InfSession *
session_read (InfdStorage *storage, InfIo *, InfCommunicationManager *manager, const gchar *path, gpointer,
    GError **error)
{
  g_return_val_if_fail (INFD_IS_FILESYSTEM_STORAGE (storage), nullptr);

  InfChatBuffer *buffer = inf_chat_buffer_new (CHAT_BUFFER_SIZE);
  if (!infd_chat_filesystem_format_read (INFD_FILESYSTEM_STORAGE (storage), path, buffer, error))
    {
      g_object_unref (buffer);
      return nullptr;
    }
  InfChatSession *session = inf_chat_session_new (manager, buffer, INF_SESSION_RUNNING, nullptr, nullptr);
  g_object_unref (buffer);
  return INF_SESSION (session);
}

gboolean
session_write (InfdStorage *storage, InfSession *session, const gchar *path, gpointer, GError **error)
{
  g_return_val_if_fail (INFD_IS_FILESYSTEM_STORAGE (storage), FALSE);
  return infd_chat_filesystem_format_write (
      INFD_FILESYSTEM_STORAGE (storage), path, INF_CHAT_BUFFER (inf_session_get_buffer (session)), error);
}

void
info_initialize (gpointer plugin_info)
{
  MuMemoInfo *info = static_cast<MuMemoInfo *> (plugin_info);
  info->manager = nullptr;
  info->plugin = nullptr;
}

gboolean
initialize (InfinotedPluginManager *manager, gpointer plugin_info, GError **error)
{
  MuMemoInfo *info = static_cast<MuMemoInfo *> (plugin_info);
  info->manager = manager;

  InfdDirectory *directory = infinoted_plugin_manager_get_directory (manager);
  if (!infd_directory_add_plugin (directory, &INFINOTED_PLUGIN_MU_MEMO_PLUGIN))
    {
      g_set_error (error, mu_memo_error_quark (), MU_MEMO_ERROR_TYPE_ALREADY_HANDLED,
          g_dgettext (LIBINFINITY_GETTEXT_DOMAIN,
              "There is a already a plugin which handles sessions of type \"%s\""),
          INFINOTED_PLUGIN_MU_MEMO_PLUGIN.note_type);
      return FALSE;
    }
  info->plugin = &INFINOTED_PLUGIN_MU_MEMO_PLUGIN;
  return TRUE;
}

void
deinitialize (gpointer plugin_info)
{
  MuMemoInfo *info = static_cast<MuMemoInfo *> (plugin_info);
  if (info->plugin != nullptr)
    {
      infd_directory_remove_plugin (infinoted_plugin_manager_get_directory (info->manager), info->plugin);
      info->plugin = nullptr;
    }
}

const InfinotedParameterInfo no_options[] = { { nullptr, INFINOTED_PARAMETER_BOOLEAN,
    static_cast<InfinotedParameterFlags> (0), 0, nullptr, 0, nullptr, nullptr } };

} // namespace

const InfdNotePlugin INFINOTED_PLUGIN_MU_MEMO_PLUGIN = {
  nullptr,
  "InfdFilesystemStorage",
  "InfChat",
  session_new,
  session_read,
  session_write,
};

const InfinotedPlugin INFINOTED_PLUGIN = {
  "mu-memo",
  "Adds support to handle chat documents.",
  no_options,
  sizeof (MuMemoInfo),
  0,
  0,
  nullptr,
  info_initialize,
  initialize,
  deinitialize,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
};
