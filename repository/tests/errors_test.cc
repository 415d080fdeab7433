#include <gtest/gtest.h>

#include "lostrave_private.h"
#include "test-support.h"

using namespace xevostra_test;

TEST (Errors, StandardMessages)
{
  struct {
    gint code;
    const char *text;
  } cases[] = {
    { 0, "LORQ_ERR_OK" },
    { -20, "" },
    { -1, "Undefined error" },
    { 1, "Undefined error" },
    { -28, "Undefined error" },
    { -5, "Object does not exist." },
    { -7, "Object already exist." },
    { -27, "Object is locked" },
    { -10, "Not connected to the Lostrave database." },
  };
  for (auto &c : cases)
    EXPECT_STREQ (lostrave_error_string (0, c.code), c.text) << c.code;
  EXPECT_EQ (lostrave_error_generic (), g_quark_from_string ("lostrave-generic-error-quark"));
}

TEST (Errors, RecordingOnConnection)
{
  LostraveConnection *lorq = lostrave_connection_new ();
  EXPECT_EQ (lorq->error_code, 0);
  EXPECT_STREQ (lorq->error_text, "LORQ_ERR_OK");
  EXPECT_EQ (lorq->error_record, nullptr);

  lostrave_set_error (lorq, 0, LORQ_ERR_NOT_EXISTS, " No %s here.", "cat");
  EXPECT_EQ (lostrave_connection_get_error (lorq), -5);
  EXPECT_STREQ (lostrave_connection_get_error_string (lorq), "Object does not exist. No cat here.");
  ASSERT_NE (lorq->error_record, nullptr);
  EXPECT_EQ (lorq->error_record->domain, lostrave_error_generic ());
  EXPECT_EQ (lorq->error_record->code, -5);

  lostrave_set_error (lorq, 0, LORQ_ERR_INTERNAL, NULL);
  EXPECT_STREQ (lorq->error_text, "Critical internal error.");

  int emitted = 0;
  g_signal_connect_swapped (lorq, "error", G_CALLBACK (+[] (int *n) { (*n)++; }), &emitted);
  lostrave_connection_set_error (lorq, LORQ_ERR_QUOTA);
  EXPECT_EQ (emitted, 1);
  EXPECT_STREQ (lorq->error_text, "Quota limit reached.");
  g_object_unref (lorq);
}

TEST (Logging, ParseLevels)
{
  struct {
    const char *name;
    gint mask;
  } cases[] = { { "error", 4 }, { "critical", 12 }, { "WARN", 28 }, { "warning", 28 }, { "message", 60 },
    { "info", 124 }, { "debug", 252 }, { "verbose", -1 } };
  for (auto &c : cases)
    EXPECT_EQ (lostrave_error_parse_loglevel (c.name), c.mask) << c.name;
}

TEST (Logging, LevelFilterAndLogFile)
{
  std::string dir = make_temp_dir ("log");
  std::string path = dir + "/sub/repo.log";
  std::string data = "[LostraveDatabase]\nType=SQLite\nLogfile=" + path + "\n";
  LostraveConfig *config = lostrave_config_new ();
  ASSERT_TRUE (lostrave_config_read_data (config, data.c_str (), NULL));
  LostraveConnection *lorq = lostrave_connection_new ();
  lorq->priv->config = config;

  EXPECT_FALSE (lostrave_connection_set_loglevel (lorq, "verbose", NULL));
  EXPECT_EQ (lostrave_connection_get_loghandler (lorq), 0u);
  ASSERT_TRUE (lostrave_connection_set_loglevel (lorq, "warning", NULL));
  EXPECT_EQ (lostrave_connection_get_loglevel (lorq), 28u);
  EXPECT_NE (lostrave_connection_get_loghandler (lorq), 0u);

  g_log (LOSTRAVE_LOG_DOMAIN, G_LOG_LEVEL_INFO, "dropped info");
  g_log (LOSTRAVE_LOG_DOMAIN, G_LOG_LEVEL_DEBUG, "dropped debug");
  g_log (LOSTRAVE_LOG_DOMAIN, G_LOG_LEVEL_WARNING, "kept warning");
  g_log (LOSTRAVE_LOG_DOMAIN, G_LOG_LEVEL_CRITICAL, "kept critical");
  lostrave_error_default_log (
      LOSTRAVE_LOG_DOMAIN, (GLogLevelFlags) (G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL), "fatal one", lorq);
  g_object_unref (lorq);

  std::string log = read_file (path);
  std::string pid = std::to_string (getpid ());
  EXPECT_EQ (log.find ("dropped"), std::string::npos);
  EXPECT_NE (log.find ("lostrave-core (pid:" + pid + "):(WARNING):kept warning\n"), std::string::npos) << log;
  EXPECT_NE (log.find ("(CRITICAL ):kept critical\n"), std::string::npos) << log;
  EXPECT_NE (log.find ("(lostrave-unknown-log-level):fatal one\n"), std::string::npos) << log;
}

TEST (Logging, DefaultHandlerWritesToStandardError)
{
  testing::internal::CaptureStderr ();
  lostrave_error_default_log (LOSTRAVE_LOG_DOMAIN, G_LOG_LEVEL_WARNING, "to stderr", NULL);
  lostrave_error_default_log (LOSTRAVE_LOG_DOMAIN, G_LOG_LEVEL_MESSAGE, "above threshold", NULL);
  lostrave_error_default_log (NULL, G_LOG_LEVEL_CRITICAL, "no domain", NULL);
  std::string err = testing::internal::GetCapturedStderr ();
  std::string pid = std::to_string (getpid ());
  EXPECT_EQ (err, "lostrave-core (pid:" + pid + "):(WARNING):to stderr\n(null) (pid:" + pid
                      + "):(CRITICAL ):no domain\n");
}

// A long-text parameter with an invalid name is refused (NULL and the
// parameter system's own critical), not dereferenced.
TEST (Errors, LongTextParameterWithAnInvalidName)
{
  test_support::ExpectedLog invalid (G_LOG_LEVEL_CRITICAL, "");
  EXPECT_EQ (lostrave_param_spec_longtext ("", "nick", "blurb", "text", G_PARAM_READWRITE), nullptr);
  EXPECT_EQ (invalid.seen (), 1);
}
