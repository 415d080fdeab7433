// Shared helpers for the XMPP library's tests.
#pragma once

#include <gtest/gtest.h>
#include <muvex/muvex.h>

#include "log-capture.h"
#include "main-loop.h"

#include <clocale>
#include <functional>
#include <string>
#include <vector>

class MuvexEnvironment : public ::testing::Environment {
public:
  void
  SetUp () override
  {
    muvex_init ();
  }
  void
  TearDown () override
  {
    muvex_deinit ();
  }
};

inline ::testing::Environment *const muvex_env = ::testing::AddGlobalTestEnvironment (new MuvexEnvironment);

// Collects everything the library logs to its "muvex" domain while in
// scope.
class MuvexLog : public test_support::LogCapture {
public:
  MuvexLog ()
      : test_support::LogCapture (
          "muvex", static_cast<GLogLevelFlags> (G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION))
  {
  }
};

// Puts the UTF-8 locale @name (such as "de_DE") in force for @category
// while in scope, compiled from the system's locale sources into a folder
// of its own; "active" tells whether that worked.
class CompiledLocale {
public:
  CompiledLocale (const char *name, int category) : category_ (category)
  {
    dir_ = g_dir_make_tmp ("muvex-locale-XXXXXX", nullptr);
    std::string locale = std::string (name) + ".UTF-8";
    gchar *target = g_build_filename (dir_, locale.c_str (), nullptr);
    const gchar *argv[] = { "localedef", "-i", name, "-f", "UTF-8", target, nullptr };
    g_spawn_sync (nullptr, const_cast<gchar **> (argv), nullptr,
        static_cast<GSpawnFlags> (
            G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    g_free (target);
    g_setenv ("LOCPATH", dir_, TRUE);
    active = setlocale (category_, locale.c_str ()) != nullptr;
  }
  ~CompiledLocale ()
  {
    setlocale (category_, "C");
    g_unsetenv ("LOCPATH");
    const gchar *argv[] = { "rm", "-rf", dir_, nullptr };
    g_spawn_sync (nullptr, const_cast<gchar **> (argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr);
    g_free (dir_);
  }
  CompiledLocale (const CompiledLocale &) = delete;
  CompiledLocale &operator= (const CompiledLocale &) = delete;

  bool active = false;

private:
  int category_;
  gchar *dir_;
};

// Serialises a node as a stanza of an opened client stream (so elements in
// "jabber:client" carry no namespace declaration).
inline std::string
node_xml (MuvexNode *node)
{
  MuvexXmppWriter *writer = muvex_xmpp_writer_new ();
  const guint8 *data;
  gsize len;
  muvex_xmpp_writer_stream_open (writer, nullptr, nullptr, nullptr, nullptr, nullptr, &data, &len);
  MuvexStanza *stanza
      = MUVEX_STANZA (g_object_new (MUVEX_TYPE_STANZA, "top-node", _muvex_node_copy (node), NULL));
  muvex_xmpp_writer_write_stanza (writer, stanza, &data, &len);
  std::string out (reinterpret_cast<const char *> (data), len);
  g_object_unref (stanza);
  g_object_unref (writer);
  return out;
}
