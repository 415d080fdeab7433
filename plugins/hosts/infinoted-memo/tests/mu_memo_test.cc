// The chat-document plug-in loaded by the server's own plug-in manager into
// a real document directory over a file-system storage in a private folder:
// registration, the "already a plugin" refusal, and chat documents created,
// stored and read back through the registered note plug-in.
#include <infinoted/infinoted-plugin-manager.h>
#include <libinfinity/common/inf-chat-buffer.h>
#include <libinfinity/common/inf-chat-session.h>
#include <libinfinity/common/inf-init.h>
#include <libinfinity/common/inf-standalone-io.h>
#include <libinfinity/common/inf-user.h>
#include <libinfinity/server/infd-directory.h>
#include <libinfinity/server/infd-filesystem-storage.h>
#include <libinfinity/server/infd-note-plugin.h>

#include <dlfcn.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include "temp-tree.h"

#include <string>
#include "log-guard.h"

using test_support::make_temp_tree;
using test_support::remove_tree;

namespace {

class MuMemoTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    GError *error = nullptr;
    ASSERT_TRUE (inf_init (&error)) << (error ? error->message : "");
    root_ = g_dir_make_tmp ("mu-memo-XXXXXX", &error);
    ASSERT_NE (root_, nullptr);
    io_ = inf_standalone_io_new ();
    storage_ = infd_filesystem_storage_new (root_);
    comm_ = inf_communication_manager_new ();
    directory_ = infd_directory_new (INF_IO (io_), INFD_STORAGE (storage_), comm_);
    log_ = infinoted_log_new ();
  }

  void
  TearDown () override
  {
    g_clear_object (&directory_);
    g_clear_object (&comm_);
    g_clear_object (&storage_);
    g_clear_object (&io_);
    g_clear_object (&log_);
    remove_tree (root_);
    g_free (root_);
    inf_deinit ();
  }

  InfinotedPluginManager *
  load (GError **error)
  {
    InfinotedPluginManager *manager = infinoted_plugin_manager_new (directory_, log_, nullptr);
    const gchar *const plugins[] = { "mu-memo", nullptr };
    GKeyFile *options = g_key_file_new ();
    gboolean ok = infinoted_plugin_manager_load (manager, MU_MEMO_PLUGIN_DIR, plugins, options, error);
    g_key_file_unref (options);
    if (!ok)
      g_clear_object (&manager);
    return manager;
  }

  const InfdNotePlugin *
  exported_record ()
  {
    // The module is open already (the manager opened it): this only finds it.
    void *module = dlopen (MU_MEMO_PLUGIN_FILE, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE (module, nullptr);
    auto *record = static_cast<const InfdNotePlugin *> (dlsym (module, "INFINOTED_PLUGIN_MU_MEMO_PLUGIN"));
    dlclose (module);
    return record;
  }

  gchar *root_ = nullptr;
  InfStandaloneIo *io_ = nullptr;
  InfdFilesystemStorage *storage_ = nullptr;
  InfCommunicationManager *comm_ = nullptr;
  InfdDirectory *directory_ = nullptr;
  InfinotedLog *log_ = nullptr;
};

TEST_F (MuMemoTest, RegistersTheChatNoteTypeWhileLoaded)
{
  GError *error = nullptr;
  InfinotedPluginManager *manager = load (&error);
  ASSERT_NE (manager, nullptr) << error->message;
  const InfdNotePlugin *plugin = infd_directory_lookup_plugin (directory_, "InfChat");
  ASSERT_NE (plugin, nullptr);
  EXPECT_EQ (plugin, exported_record ());
  EXPECT_STREQ (plugin->storage_type, "InfdFilesystemStorage");
  EXPECT_STREQ (plugin->note_type, "InfChat");
  EXPECT_EQ (plugin->user_data, nullptr);

  void *module = dlopen (MU_MEMO_PLUGIN_FILE, RTLD_NOW | RTLD_NOLOAD);
  auto *descriptor = static_cast<const InfinotedPlugin *> (dlsym (module, "INFINOTED_PLUGIN"));
  ASSERT_NE (descriptor, nullptr);
  EXPECT_STREQ (descriptor->name, "mu-memo");
  EXPECT_STREQ (descriptor->description, "Adds support to handle chat documents.");
  EXPECT_EQ (descriptor->options[0].name, nullptr);
  EXPECT_EQ (descriptor->session_type, nullptr);
  EXPECT_EQ (descriptor->connection_info_size, 0u);
  EXPECT_EQ (descriptor->session_info_size, 0u);
  dlclose (module);

  // Unloading deinitialises the plug-in, which takes its record back.
  g_object_unref (manager);
  EXPECT_EQ (infd_directory_lookup_plugin (directory_, "InfChat"), nullptr);
}

TEST_F (MuMemoTest, SecondLoadIntoTheSameServerFails)
{
  GError *error = nullptr;
  InfinotedPluginManager *first = load (&error);
  ASSERT_NE (first, nullptr) << error->message;
  InfinotedPluginManager *second = load (&error);
  EXPECT_EQ (second, nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->domain, g_quark_from_string ("INFINOTED_PLUGIN_MU_MEMO_ERROR"));
  EXPECT_EQ (error->code, 1);
  EXPECT_NE (std::string (error->message)
                 .find ("There is a already a plugin which handles sessions of type \"InfChat\""),
      std::string::npos)
      << error->message;
  g_error_free (error);
  // The refused copy did not take the first one's record away.
  EXPECT_EQ (infd_directory_lookup_plugin (directory_, "InfChat"), exported_record ());
  g_object_unref (first);
}

TEST_F (MuMemoTest, ChatDocumentsAreStoredAndReadBack)
{
  // Expected: a session made outside a directory has no subscription group to tell of the new messages.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_CRITICAL, "subscription_group");
  GError *error = nullptr;
  InfinotedPluginManager *manager = load (&error);
  ASSERT_NE (manager, nullptr) << error->message;
  const InfdNotePlugin *plugin = infd_directory_lookup_plugin (directory_, "InfChat");
  ASSERT_NE (plugin, nullptr);

  InfSession *session = plugin->session_new (
      INF_IO (io_), comm_, INF_SESSION_RUNNING, nullptr, nullptr, "/chat", plugin->user_data);
  ASSERT_NE (session, nullptr);
  EXPECT_TRUE (INF_IS_CHAT_SESSION (session));
  InfChatBuffer *buffer = INF_CHAT_BUFFER (inf_session_get_buffer (session));
  EXPECT_EQ (inf_chat_buffer_get_size (buffer), 256u);

  InfUser *alice = INF_USER (g_object_new (INF_TYPE_USER, "id", 1, "name", "alice", nullptr));
  inf_user_table_add_user (inf_session_get_user_table (session), alice);
  // More messages than the buffer keeps: the oldest 44 fall out.
  for (int i = 0; i < 300; i++)
    {
      std::string text = "message " + std::to_string (i);
      inf_chat_buffer_add_message (buffer, alice, text.c_str (), text.size (), 1700000000 + i,
          static_cast<InfChatBufferMessageFlags> (0));
    }
  ASSERT_EQ (inf_chat_buffer_get_n_messages (buffer), 256u);

  ASSERT_TRUE (plugin->session_write (INFD_STORAGE (storage_), session, "/chat", plugin->user_data, &error))
      << error->message;
  g_object_unref (session);
  g_object_unref (alice);
  // What landed in the storage folder is a chat document.
  gchar *file = infd_filesystem_storage_get_path (storage_, "InfChat", "/chat", &error);
  ASSERT_NE (file, nullptr) << error->message;
  ASSERT_TRUE (g_str_has_prefix (file, root_));
  gchar *text = nullptr;
  ASSERT_TRUE (g_file_get_contents (file, &text, nullptr, nullptr));
  EXPECT_NE (std::string (text).find ("<inf-chat-session"), std::string::npos) << text;
  g_free (text);
  g_free (file);

  InfSession *read = plugin->session_read (
      INFD_STORAGE (storage_), INF_IO (io_), comm_, "/chat", plugin->user_data, &error);
  ASSERT_NE (read, nullptr) << error->message;
  EXPECT_TRUE (INF_IS_CHAT_SESSION (read));
  EXPECT_EQ (inf_session_get_status (read), INF_SESSION_RUNNING);
  EXPECT_EQ (inf_session_get_subscription_group (read), nullptr);
  InfChatBuffer *back = INF_CHAT_BUFFER (inf_session_get_buffer (read));
  EXPECT_EQ (inf_chat_buffer_get_size (back), 256u);
  // The chat file format keeps the session, not its history: whatever it
  // gives back fits the 256-message buffer.
  EXPECT_LE (inf_chat_buffer_get_n_messages (back), 256u);
  g_object_unref (read);
  g_object_unref (manager);
}

TEST_F (MuMemoTest, RejectedDocumentCreatesNoSession)
{
  GError *error = nullptr;
  InfinotedPluginManager *manager = load (&error);
  ASSERT_NE (manager, nullptr) << error->message;
  const InfdNotePlugin *plugin = infd_directory_lookup_plugin (directory_, "InfChat");

  // Where the storage keeps the document "/broken" (the storage's own
  // naming), something that is not a chat document.
  gchar *file = infd_filesystem_storage_get_path (storage_, "InfChat", "/broken", &error);
  ASSERT_NE (file, nullptr) << error->message;
  ASSERT_TRUE (g_file_set_contents (file, "<not-a-chat/>", -1, nullptr));
  g_free (file);
  InfSession *read = plugin->session_read (
      INFD_STORAGE (storage_), INF_IO (io_), comm_, "/broken", plugin->user_data, &error);
  EXPECT_EQ (read, nullptr);
  ASSERT_NE (error, nullptr);
  g_clear_error (&error);

  read = plugin->session_read (
      INFD_STORAGE (storage_), INF_IO (io_), comm_, "/missing", plugin->user_data, &error);
  EXPECT_EQ (read, nullptr);
  EXPECT_NE (error, nullptr);
  g_clear_error (&error);
  g_object_unref (manager);
}

} // namespace
