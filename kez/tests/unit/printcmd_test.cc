/* The printf core: every conversion against Python's % formatting as
   the oracle, the pointer rendering, and the syntax and argument
   errors.  */
#include "test-arch.h"

#include "common/format.h"
#include "language.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

/* One argument: an integer or a double.  */
struct arg
{
  bool is_double;
  LONGEST i;
  double d;
};

arg
I (LONGEST v)
{
  return arg{ false, v, 0 };
}

arg
D (double v)
{
  return arg{ true, 0, v };
}

struct printf_case
{
  const char *format;
  std::vector<arg> args;
};

const printf_case oracle_cases[] = {
  { "plain text\\n", {} },
  { "100%% sure", {} },
  { "%d|%i|%5d|%-5d|%05d|%+d",
    { I (42), I (-42), I (7), I (7), I (7), I (7) } },
  { "%d", { I (4294967297LL) } },
  { "%ld|%lu", { I (4294967297LL), I (-1) } },
  { "%lld|%llu|%llx", { I (4294967297LL), I (-1), I (-1) } },
  /* Python writes "%#o" differently from C, so it is left out.  */
  { "%u|%x|%X|%o|%#x", { I (-1), I (255), I (255), I (8), I (255) } },
  { "%c%c%c", { I (72), I (105), I (33) } },
  { "%8.3x|%-#10x|", { I (10), I (10) } },
  { "%f|%.2f|%10.4f|%-10.1f|",
    { D (3.14159), D (2.675), D (-1.5), D (0.25) } },
  { "%e|%E|%.3e", { D (12345.678), D (0.000123), D (1.0) } },
  { "%g|%G|%.10g|%g", { D (0.0001), D (1e20), D (1.0 / 3.0), D (100000.0) } },
  { "a %d b %f c %x d", { I (1), D (2.5), I (3) } },
};

/* Run Python's % formatting for each case: one line of input per case
   (format, then the arguments as a Python tuple) and one line of output
   (the result, with backslashes and newlines escaped).  */
std::vector<std::string>
python_oracle (const std::vector<std::pair<std::string, std::string>> &rows)
{
  char path[] = "/tmp/kez-printf-oracle-XXXXXX";
  int fd = mkstemp (path);
  EXPECT_GE (fd, 0);
  std::string input;
  for (const auto &r : rows)
    input += r.first + "\t" + r.second + "\n";
  EXPECT_EQ (write (fd, input.data (), input.size ()),
	     (ssize_t) input.size ());
  close (fd);

  std::string cmd
    = std::string ("/usr/bin/python3 -c '"
		   "import sys\n"
		   "for line in open(sys.argv[1]):\n"
		   "    fmt, args = line.rstrip(\"\\n\").split(\"\\t\")\n"
		   "    fmt = fmt.encode().decode(\"unicode_escape\")\n"
		   "    out = fmt % eval(args)\n"
		   "    sys.stdout.write(out.encode(\"unicode_escape\")"
		   ".decode() + \"\\n\")\n"
		   "' ")
      + path;
  FILE *p = popen (cmd.c_str (), "r");
  std::vector<std::string> results;
  char buf[4096];
  while (p != nullptr && fgets (buf, sizeof buf, p) != nullptr)
    {
      std::string line (buf);
      line.pop_back ();
      /* Undo the escaping of backslashes and newlines.  */
      std::string text;
      for (size_t i = 0; i < line.size (); i++)
	if (line[i] == '\\' && i + 1 < line.size ())
	  {
	    char c = line[++i];
	    text += c == 'n' ? '\n' : c;
	  }
	else
	  text += line[i];
      results.push_back (text);
    }
  if (p != nullptr)
    pclose (p);
  unlink (path);
  return results;
}

class PrintfTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    arch = test_arch::get ();
    bt = builtin_type (arch);
    mark = value_chain_mark ();
    out = membuf_stream_new ();
  }

  void
  TearDown () override
  {
    stream_delete (out);
    value_free_back_to_mark (mark);
  }

  std::string
  take ()
  {
    char *text = stream_collect_text (out, nullptr);
    std::string result (text);
    free (text);
    stream_rewind (out);
    return result;
  }

  struct value *
  make (const arg &a)
  {
    if (!a.is_double)
      return value_from_integer (bt->int64_type, a.i);
    struct value *v = value_new (bt->double_type);
    memcpy (value_contents_raw_ptr (v), &a.d, 8);
    return v;
  }

  /* Print FORMAT (the text between the double quotes) with ARGS.  */
  std::string
  run (const char *format, const std::vector<arg> &args)
  {
    const char *cursor = format;
    struct format_piece *pieces = printf_format_parse (&cursor);
    std::vector<struct value *> values;
    for (const arg &a : args)
      values.push_back (make (a));
    std::string message;
    test_run_caught (
      [&] {
	printf_pieces_print (out, pieces, values.data (),
			     (int) values.size ());
      },
      &message);
    owned_pointer_free (pieces);
    return take () + message;
  }

  struct kezarch *arch;
  const struct builtin_type *bt;
  struct value *mark;
  struct ui_file *out;
};

/* The oracle's view of an argument: "int" and "long" directives see the
   low 32 bits, "long long" ones all 64, each read signed or unsigned as
   the conversion letter says; Python takes no length modifiers.  */
void
oracle_row (const printf_case &c, std::string *format, std::string *args)
{
  const char *cursor = c.format;
  struct format_piece *pieces = printf_format_parse (&cursor);
  std::string tuple = "(";
  size_t argno = 0;
  for (int i = 0; pieces[i].string != nullptr; i++)
    {
      std::string piece = pieces[i].string;
      if (pieces[i].argclass == literal_piece)
	continue;
      char conv = piece.back ();
      const arg &a = c.args[argno++];
      bool is_unsigned = strchr ("uxXo", conv) != nullptr;
      if (a.is_double)
	{
	  char hex[64];
	  snprintf (hex, sizeof hex, "%a", a.d);
	  tuple += "float.fromhex('" + std::string (hex) + "'),";
	}
      else if (pieces[i].argclass == long_long_arg)
	tuple += (is_unsigned ? std::to_string ((ULONGEST) a.i)
			      : std::to_string (a.i))
		 + ",";
      else if (is_unsigned)
	tuple += std::to_string ((uint32_t) a.i) + ",";
      else
	tuple += std::to_string ((int32_t) a.i) + ",";
    }
  owned_pointer_free (pieces);
  tuple += ")";

  /* The format without length modifiers.  */
  std::string f;
  bool in_directive = false;
  for (const char *p = c.format; *p != '\0'; p++)
    {
      if (*p == '%' && !in_directive)
	{
	  if (p[1] == '%')
	    {
	      f += "%%";
	      p++;
	      continue;
	    }
	  in_directive = true;
	}
      else if (in_directive && *p == 'l')
	continue;
      else if (in_directive && isalpha ((unsigned char) *p))
	in_directive = false;
      f += *p;
    }
  *format = f;
  *args = tuple;
}

TEST_F (PrintfTest, ConversionsMatchPythonFormatting)
{
  std::vector<std::pair<std::string, std::string>> rows;
  for (const printf_case &c : oracle_cases)
    {
      std::string f, a;
      oracle_row (c, &f, &a);
      rows.emplace_back (f, a);
    }
  std::vector<std::string> expected = python_oracle (rows);
  ASSERT_EQ (expected.size (), rows.size ());
  size_t i = 0;
  for (const printf_case &c : oracle_cases)
    {
      /* Our own format parser turns "\n" into a newline.  */
      EXPECT_EQ (run (c.format, c.args), expected[i]) << c.format;
      i++;
    }
}

TEST_F (PrintfTest, LongLongUnsignedIsTheFullPattern)
{
  EXPECT_EQ (run ("%llu", { I (-1) }), "18446744073709551615");
  EXPECT_EQ (run ("%d", { I (4294967297LL) }), "1");
  EXPECT_EQ (run ("%lld", { I (4294967297LL) }), "4294967297");
}

TEST_F (PrintfTest, Pointers)
{
  struct
  {
    const char *format;
    LONGEST value;
    const char *expected;
  } cases[] = {
    { "%p", 0, "(nil)" },
    { "%p", 4096, "0x1000" },
    { "[%19p]", 4096, "[             0x1000]" },
    { "[%-8p]", 0, "[(nil)   ]" },
    { "[%-8p]", 16, "[0x10    ]" },
    { "%%%p", 255, "%0xff" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (run (c.format, { I (c.value) }), c.expected) << c.format;
}

TEST_F (PrintfTest, ArgumentErrors)
{
  EXPECT_EQ (run ("%d %d", { I (1), I (2), I (3) }),
	     "Wrong number of arguments for specified format-string");
  EXPECT_EQ (run ("%d %d", { I (1) }),
	     "Wrong number of arguments for specified format-string");
  EXPECT_EQ (run ("x%Lf", { D (1.0) }),
	     "xlong double not supported in printf");
  /* What was printed before the failing piece stays.  */
  std::string s = run ("a%sb", { I (0) });
  EXPECT_EQ (s.substr (0, 1), "a");
  EXPECT_GT (s.size (), 1u);
  EXPECT_NE (s.substr (0, 2), "ab") << s;
}

TEST_F (PrintfTest, FieldWidthsAndPrecisionsAreBounded)
{
  /* Each is that many characters of output, held in memory: the largest
     taken is 65536.  */
  EXPECT_EQ (run ("%65536d", { I (7) }).size (), 65536u);
  EXPECT_EQ (run ("%.65536f", { D (1.5) }).size (), 65538u);
  const struct
  {
    const char *format;
    arg value;
    const char *expected;
  } too_large[] = {
    { "%65537d", I (1), "Unable to format \"%65537d\"" },
    { "%.100000000d|", I (1), "Unable to format \"%.100000000d\"" },
    { "x%-02000000x", I (1), "xUnable to format \"%-02000000x\"" },
    { "%.70000e", D (1.5), "Unable to format \"%.70000e\"" },
    { "%1.99999999999999999999e", D (1.5),
      "Unable to format \"%1.99999999999999999999e\"" },
    { "%100000p", I (16), "Unable to format \"%#100000llx\"" },
    { "%100000p", I (0), "Unable to format \"%100000s\"" },
  };
  for (const auto &c : too_large)
    EXPECT_EQ (run (c.format, { c.value }),
	       std::string (c.expected)
		 + ": field width or precision too "
		   "large")
      << c.format;

  /* A string's precision only cuts it short.  */
  EXPECT_EQ (run ("%.100000000s|", { I (0) }).find ("too large"),
	     std::string::npos);
}

TEST_F (PrintfTest, FormatStringSyntax)
{
  struct
  {
    const char *text;
    const char *expected;
  } cases[] = {
    { "\"hello %% world\\n\"", "hello % world\n" },
    { "  \"two\"  ", "two" },
    { "hello", "Bad format string, missing '\"'." },
    { "\"hello", "Bad format string, non-terminated '\"'." },
    { "\"a\" b", "Invalid argument syntax" },
    { "\"%d\\n\"", "Wrong number of arguments for specified format-string" },
  };
  for (const auto &c : cases)
    {
      std::string message;
      test_run_caught ([&] { printf_core (c.text, out); }, &message);
      EXPECT_EQ (take () + message, c.expected) << c.text;
    }
  std::string message;
  test_run_caught ([&] { printf_core (nullptr, out); }, &message);
  EXPECT_NE (message.find ("format-control string and values to print"),
	     std::string::npos)
    << message;
}

} // namespace
