/* The machine interface's command table.  */
#include "mi-parse-fixture.h"
#include "mi/mi-cmds.h"

#include <gtest/gtest.h>

namespace
{

// Looks names up in the table that the fixture's SetUp builds anew before the test body runs,
// expecting an entry for a known name and a null pointer otherwise.
TEST_F (MiParseTest, CommandTableFindsEveryCommandAndNothingElse)
{
  for (const char *name :
       { "ada-task-info", "var-update", "break-list", "kez-version",
	 "data-read-memory-bytes", "thread-select" })
    EXPECT_NE (mi_command_lookup (name), nullptr) << name;
  // Names must match whole and without the leading dash: "var-updat" lacks one letter of
  // "var-update", and "-var-update" still has its dash.
  for (const char *name : { "", "foo", "var-updat", "-var-update" })
    EXPECT_EQ (mi_command_lookup (name), nullptr) << name;
  const struct mi_command_entry *e = mi_command_lookup ("break-list");
  EXPECT_STREQ (e->cli_command, "info break");
  EXPECT_EQ (e->cli_takes_args, 0);
  EXPECT_EQ (e->handler, nullptr);
  EXPECT_EQ (mi_command_lookup ("break-insert")->suppress_flag,
	     &mi_suppress_notification.breakpoint);
}

} // namespace
