/* Command-line completion over the real command tree.  */
#include "test-support.h"
#include "completer.h"
#include "cli/cli-decode.h"
#include "main.h"
#include "init.h"
#include "top.h"
#include "utils.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// Feeds partly typed command lines to complete_line_text and checks which candidates come back for
// commands, subcommands, setting values and help classes. The debugger is started once for the
// suite, so the tests see the command tree that start-up builds, and the complete helper turns the
// returned C array into a vector of strings. The last test needs no fixture and calls the two
// quoted-word scanners directly.
class CompleterTest : public ::testing::Test
{
protected:
  static void
  SetUpTestSuite ()
  {
    test_streams_init ();
    /* Start the debugger's modules once per test program.  */
    test_debugger_init ();
  }

  std::vector<std::string>
  complete (const char *line)
  {
    /* The word is what follows the last word-break character.  */
    const char *word = line + strlen (line);
    // For "info t" this stops at the "t"; for "set confirm " it does not move, so the word is
    // empty and every value is a candidate.
    while (word > line && strchr (" \t", word[-1]) == nullptr)
      word--;
    char **list = complete_line_text (word, line, strlen (line));
    std::vector<std::string> out;
    if (list != nullptr)
      {
	for (char **p = list; *p != nullptr; p++)
	  {
	    out.push_back (*p);
	    // The caller owns the strings as well as the array, so each is copied into the vector
	    // before it is freed.
	    mem_free (*p);
	  }
	mem_free (list);
      }
    return out;
  }
};

bool
contains (const std::vector<std::string> &v, const char *s)
{
  return std::find (v.begin (), v.end (), s) != v.end ();
}

TEST_F (CompleterTest, SubcommandsOfPrefix)
{
  std::vector<std::string> got = complete ("info t");
  EXPECT_TRUE (contains (got, "terminal")) << got.size ();
  for (const std::string &s : got)
    EXPECT_EQ (s[0], 't');
  EXPECT_TRUE (complete ("info t more").empty ());
}

TEST_F (CompleterTest, CommandWordItself)
{
  std::vector<std::string> got = complete ("p");
  EXPECT_TRUE (contains (got, "pwd"));
  for (const std::string &s : got)
    EXPECT_EQ (s[0], 'p');
}

TEST_F (CompleterTest, SettingKeywords)
{
  EXPECT_EQ (complete ("set confirm "),
	     (std::vector<std::string>{ "on", "off" }));
  EXPECT_EQ (complete ("set confirm o"),
	     (std::vector<std::string>{ "on", "off" }));
  std::vector<std::string> history = complete ("set history ");
  EXPECT_TRUE (contains (history, "size"));
  EXPECT_TRUE (contains (history, "save"));
}

TEST_F (CompleterTest, HelpOffersClasses)
{
  std::vector<std::string> help = complete ("help ru");
  EXPECT_TRUE (contains (help, "running"));
  // Class names are candidates after "help" only, not where a command is expected.
  EXPECT_FALSE (contains (complete ("ru"), "running"));
}

TEST_F (CompleterTest, UnknownCommandOffersNothing)
{
  EXPECT_TRUE (complete ("frobnicate x").empty ());
}

TEST (QuotedWord, EndOfWord)
{
  const char *t = "'a b'c d";
  // The blank inside the quotes does not end the word; the scan stops right after the closing
  // quote, at the "c".
  EXPECT_EQ (quoted_word_end (t, nullptr, " "), t + 5);
  const char *u = "abc def";
  EXPECT_EQ (skip_quoted_word (u), u + 3);
}

}
