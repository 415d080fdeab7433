/* The XML layer, and the documents read through it: target descriptions,
   memory maps and OS data; memory regions and their commands.  */
#include "test-arch.h"
#include "test-support.h"
#include "utils.h"
#include "test-target.h"
#include "cli-out.h"
#include "kezarch.h"
#include "ui-file.h"
#include "ui-out.h"
#include "arch-utils.h"
#include "breakpoint.h"
#include "memattr.h"
#include "memory-map.h"
#include "memrange.h"
#include "osdata.h"
#include "target-descriptions.h"
#include "target-memory.h"
#include "xml-support.h"
#include "xml-syscall.h"
#include "main.h"
#include "xml-tdesc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

/* What BODY writes through the debugger's streams and, once a warning
   handed the terminal back, straight to the process's standard output
   and error.  */
std::string
output_of (function_view<void ()> body)
{
  // The body has to run before the captured streams are emptied below. The result is grouped by
  // stream, not by time: captured output, captured errors, then what went straight to the
  // process's descriptors.
  std::string text = test_process_output_of (body);
  return test_stdout_take () + test_stderr_take () + text;
}

/* A small document kind: <doc> holds exactly one <a num=N> and any
   number of <b kind=K>text</b>; the handlers log what they see.  */
std::vector<std::string> seen;

// Reads each value as a ULONGEST, which holds because both attributes of <a> are parsed by
// xml_attr_number. An attribute with another parser would need its own case here.
void
a_start (struct xml_parser_state *, const struct xml_element_rule *, void *,
	 xml_value_vector &attributes)
{
  std::string line = "a";
  for (const kez_xml_value_s &v : attributes)
    line += std::string (" ") + v.name + "="
	    + std::to_string (*(ULONGEST *) v.value);
  seen.push_back (line);
}

// Logs names without values: the label has no parser in its rule, so its value can't be read as a
// number the way a_start does.
void
b_start (struct xml_parser_state *, const struct xml_element_rule *, void *,
	 xml_value_vector &attributes)
{
  std::string line = "b";
  for (const kez_xml_value_s &v : attributes)
    line += std::string (" ") + v.name;
  seen.push_back (line);
}

// The brackets make blanks at either end of the body visible in the log.
void
b_end (struct xml_parser_state *, const struct xml_element_rule *, void *,
       const char *body)
{
  seen.push_back (std::string ("body[") + body + "]");
}

// The entry with the null name ends the table. The first field is the text accepted in a document,
// the second the number it stands for.
const struct xml_enum_entry kinds[] = {
  { "ram", 1 },
  { "rom", 2 },
  { nullptr, 0 },
};

// The order of the rows is the order in which the handler receives the attributes, whatever order
// the document uses. Flags of 0 make an attribute required; the null name ends the table.
const struct xml_attribute_rule a_attributes[] = {
  { "num", 0, xml_attr_number, nullptr },
  { "opt", XML_ATTRIBUTE_OPTIONAL, xml_attr_number, nullptr },
  { nullptr, 0, nullptr, nullptr },
};

// The label has neither a parser nor parser data, so any text is accepted for it, while the kind
// must be one of the names in kinds.
const struct xml_attribute_rule b_attributes[] = {
  { "kind", 0, xml_attr_enumerated, kinds },
  { "label", XML_ATTRIBUTE_OPTIONAL, nullptr, nullptr },
  { nullptr, 0, nullptr, nullptr },
};

// Flags of 0 mean required and at most once, so <a> carries none. The table restricts how often an
// element occurs, not the order of siblings: a <b> may come before the <a>.
const struct xml_element_rule doc_children[] = {
  { "a", a_attributes, nullptr, 0, a_start, nullptr },
  { "b", b_attributes, nullptr, XML_ELEMENT_OPTIONAL | XML_ELEMENT_REPEATABLE,
    b_start, b_end },
  { nullptr, nullptr, nullptr, 0, nullptr, nullptr },
};

// The table for the top of the document, with <doc> as its one known element. It has no handlers,
// so it leaves no line in the log.
const struct xml_element_rule doc_elements[] = {
  { "doc", nullptr, doc_children, 0, nullptr, nullptr },
  { nullptr, nullptr, nullptr, 0, nullptr, nullptr },
};

// Base of the fixtures below as well, whose SetUp calls this one first. It provides the
// architecture and starts each test with an empty log and empty captured streams.
class XmlTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    // The log is a global that the handlers append to, so lines of an earlier test would otherwise
    // show up in this one.
    seen.clear ();
    test_stdout_take ();
    test_stderr_take ();
  }

  /* Parse TEXT as a <doc>; the result, with what was warned.  */
  int
  parse (const std::string &text, std::string *warned,
	 const char *dtd = nullptr)
  {
    int result = 0;
    *warned = output_of ([&] {
      // The catch sits inside the capture, so an error raised by the parser ends within output_of
      // and its text can be collected with the warnings.
      test_run_caught ([&] {
	result = xml_parse_document ("test doc", dtd, doc_elements,
				     text.c_str (), nullptr);
      });
    });
    return result;
  }
};

TEST_F (XmlTest, AcceptedDocuments)
{
  struct good
  {
    std::string text;
    std::vector<std::string> seen;
  };
  // In the first row the document gives opt before num, yet the log has num first, as in
  // a_attributes, and 0x10 is logged as 16. The skipped <zz> holds an <a> that doesn't count
  // towards the single one allowed.
  const good cases[] = {
    /* Attributes reach the handler in table order; enumerations ignore
       case; bodies are trimmed.  */
    { "<?xml version=\"1.0\"?>\n<doc><b label=\"x\" kind=\"RaM\">  "
      "some text \n</b><a opt=\"0x10\" num=\"7\"/></doc>",
      { "b kind label", "body[some text]", "a num=7 opt=16" } },
    /* An unknown element is skipped with everything inside it, however
       it looks.  */
    { "<doc><zz><a num=\"1\"/><b/></zz><a num=\"2\"/></doc>", { "a num=2" } },
    /* Unknown attributes are ignored.  */
    { "<doc><a num=\"3\" other=\"y\"/></doc>", { "a num=3" } },
    /* Character references and the predefined entities are fine.  */
    { "<doc><a num=\"1\"/><b kind=\"rom\">&lt;&#65;&gt;</b></doc>",
      { "a num=1", "b kind", "body[<A>]" } },
  };
  for (const good &c : cases)
    {
      SCOPED_TRACE (c.text);
      // Handlers append, so the lines of the previous row must go before the comparison.
      seen.clear ();
      std::string warned;
      EXPECT_EQ (parse (c.text, &warned), 0);
      EXPECT_EQ (warned, "");
      EXPECT_EQ (seen, c.seen);
    }
}

TEST_F (XmlTest, RefusedDocumentsWarnWithTheLine)
{
  struct bad
  {
    std::string text;
    std::string warning;
  };
  const bad cases[] = {
    { "<doc>\n</doc>",
      "while parsing test doc (at line 2): Required element <a> is "
      "missing" },
    { "<doc><a num=\"1\"/>\n<a num=\"2\"/></doc>",
      "while parsing test doc (at line 2): Element <a> only expected "
      "once" },
    { "<doc><a/></doc>",
      "while parsing test doc (at line 1): Required attribute \"num\" of "
      "<a> not specified" },
    { "<doc><a num=\"12x\"/></doc>",
      "while parsing test doc (at line 1): Can't convert num=\"12x\" to an "
      "integer" },
    { "<doc><a num=\"\"/></doc>", "Can't convert num=\"\" to an integer" },
    { "<doc><a num=\"99999999999999999999999\"/></doc>",
      "Can't convert num=\"99999999999999999999999\" to an integer" },
    { "<doc><a num=\"1\"/><b kind=\"flash\"/></doc>",
      "Unknown attribute value kind=\"flash\"" },
    { "<doc><a num=\"1\"/>\n\n<b kind=\"ram\"></doc>",
      "while parsing test doc (at line 3): mismatched tag" },
    { "<doc><a num=\"1\"/>", "no element found" },
    { "", "no element found" },
    { "<doc><a num=\"1\"/></doc><doc/>", "junk after document element" },
    /* Nothing may bring its own document type, entities or external
       references.  */
    { "<!DOCTYPE doc SYSTEM \"/etc/passwd\">\n<doc><a num=\"1\"/></doc>",
      "Document type declarations are not allowed" },
    { "<!DOCTYPE doc [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n"
      "<doc><a num=\"1\"/><b kind=\"ram\">&e;</b></doc>",
      "Document type declarations are not allowed" },
    { "<!DOCTYPE doc [\n<!ENTITY a \"aaaaaaaaaa\">\n"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
      "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
      "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
      "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n"
      "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">\n"
      "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">\n"
      "]>\n<doc><a num=\"1\"/><b kind=\"ram\">&h;&h;&h;&h;</b></doc>",
      "Document type declarations are not allowed" },
    /* An entity nobody defined.  */
    { "<doc><a num=\"1\"/><b kind=\"ram\">&e;</b></doc>", "undefined entity" },
  };
  for (const bad &c : cases)
    {
      // Shortened because the documents with entity declarations are long.
      SCOPED_TRACE (c.text.substr (0, 80));
      std::string warned;
      EXPECT_EQ (parse (c.text, &warned), -1);
      // The refusal must arrive as a warning and a result of -1. The expected text is searched
      // for, not compared, as the warning may carry more around it.
      EXPECT_NE (warned.find ("warning: "), std::string::npos) << warned;
      EXPECT_NE (warned.find (c.warning), std::string::npos) << warned;
    }
}

TEST_F (XmlTest, HugeAndDeepDocumentsStayBounded)
{
  std::string warned;
  /* Deep nesting of unknown elements.  */
  std::string deep = "<doc><a num=\"1\"/>";
  // Unknown elements are skipped, but the parser still has to open and close 100000 levels of
  // them. The document is well formed and has its <a>, so it must be accepted without a warning.
  for (int i = 0; i < 100000; i++)
    deep += "<x>";
  for (int i = 0; i < 100000; i++)
    deep += "</x>";
  deep += "</doc>";
  EXPECT_EQ (parse (deep, &warned), 0);
  EXPECT_EQ (warned, "");

  /* A megabyte of attribute text.  */
  std::string label (1 << 20, 'q');
  // The deep document above logged its own <a>, which would precede the two elements expected
  // here.
  seen.clear ();
  EXPECT_EQ (parse ("<doc><a num=\"5\"/><b kind=\"rom\" label=\"" + label
		      + "\">t</b></doc>",
		    &warned),
	     0);
  EXPECT_EQ (
    seen, (std::vector<std::string>{ "a num=5", "b kind label", "body[t]" }));

  /* Deep nesting that is never closed.  */
  std::string open = "<doc>";
  // <a> has no table of children, so the second and later levels are unknown elements inside the
  // first. The text ends with all of them open, which makes the document malformed.
  for (int i = 0; i < 100000; i++)
    open += "<a num=\"1\">";
  EXPECT_EQ (parse (open, &warned), -1);
}

TEST_F (XmlTest, DebugLinesNameTheDocumentAndLine)
{
  std::string warned;
  EXPECT_EQ (test_command ("set debug xml on"), "");
  parse ("<doc>\n<zz/>\n<a num=\"1\" stray=\"2\"/></doc>", &warned);
  EXPECT_EQ (test_command ("show debug xml"), "XML debugging is on.\n");
  // The setting is global and would add debug lines to the output of later tests. It is put back
  // before the output is examined.
  EXPECT_EQ (test_command ("set debug xml off"), "");
  EXPECT_NE (warned.find ("test doc (line 2): Element <zz> unknown\n"),
	     std::string::npos)
    << warned;
  EXPECT_NE (warned.find ("test doc (line 3): Ignoring unknown attribute "
			  "stray\n"),
	     std::string::npos)
    << warned;
  EXPECT_NE (warned.find ("test doc (line 3): Parsing attribute num=\"1\""),
	     std::string::npos)
    << warned;
}

/* Includes come from this table.  */
std::map<std::string, std::string> documents;

// Looks NAME up in the global table and returns a copy that the receiver has to free with
// mem_free; null reports that there is no such document. The table must be filled before the
// expansion starts.
char *
fetch_document (const char *name, void *)
{
  auto it = documents.find (name);
  return it == documents.end () ? nullptr : mem_strdup (it->second.c_str ());
}

TEST_F (XmlTest, IncludesAreExpandedInPlace)
{
  // The second document includes the first, so the expansion has to work inside an included text
  // too. It uses the xi prefix without declaring it.
  documents = {
    { "one.xml", "<?xml version=\"1.0\"?>\n<b kind=\"ram\">1</b>" },
    { "two.xml", "<two><xi:include href=\"one.xml\"/><!-- c --></two>" },
  };
  std::string out;
  std::string warned = output_of ([&] {
    // The XML declarations are dropped but the newline after each stays, which is where the line
    // breaks in the expected text come from. The comment and the &amp; reference are copied as
    // written, not interpreted.
    char *text = xml_expand_includes (
      "top",
      "<?xml version=\"1.0\"?>\n<doc a=\"&amp;\">"
      "<xi:include href=\"two.xml\"/>"
      "<x xmlns:xi=\"http://www.w3.org/2001/XInclude\">"
      "<xi:include href=\"one.xml\"></xi:include></x></doc>",
      fetch_document, nullptr, 0);
    // A failed ASSERT leaves just the lambda, not the test. The string outside then stays empty
    // and the comparison below fails as well.
    ASSERT_NE (text, nullptr);
    out = text;
    mem_free (text);
  });
  EXPECT_EQ (warned, "");
  EXPECT_EQ (out, "\n<doc a=\"&amp;\"><two>\n<b kind=\"ram\">1</b><!-- c -->"
		  "</two><x xmlns:xi=\"http://www.w3.org/2001/XInclude\">\n"
		  "<b kind=\"ram\">1</b></x></doc>");
}

TEST_F (XmlTest, BadIncludesFailTheExpansion)
{
  /* Each document includes the next one, up to level 40.  */
  documents.clear ();
  // A chain from l0 to l40, longer than the limit of 30, in which each document is valid by
  // itself.
  for (int i = 0; i < 40; i++)
    documents["l" + std::to_string (i)]
      = "<l><xi:include href=\"l" + std::to_string (i + 1) + "\"/></l>";
  documents["l40"] = "<end/>";
  /* Each level includes the next twice: 2^26 copies.  */
  for (int i = 0; i < 26; i++)
    documents["x" + std::to_string (i)]
      = "<x><xi:include href=\"x" + std::to_string (i + 1)
	+ "\"/><xi:include href=\"x" + std::to_string (i + 1) + "\"/></x>";
  // The chain from x0 to x26 stays under the depth limit, so it is the size that stops it: 2^26
  // copies of these 21 characters are about 1.4 billion bytes, against a limit of 16777216.
  documents["x26"] = "<end>0123456789</end>";
  documents["dtd"] = "<!DOCTYPE x [<!ENTITY e \"e\">]><x>&e;</x>";
  documents["bad"] = "<x>";

  struct bad
  {
    const char *text;
    const char *warning;
  };
  // The name of the include element in the second warning is its namespace and its local name
  // joined by an exclamation mark. The rows using l0 and x0 reach different limits, one of depth
  // and one of size.
  const bad cases[] = {
    { "<d><xi:include href=\"missing\"/></d>",
      "Could not load XML document \"missing\"" },
    { "<d><xi:include/></d>",
      "Required attribute \"href\" of <http://www.w3.org/2001/XInclude!"
      "include> not specified" },
    { "<d><xi:include href=\"l0\"/></d>",
      "Maximum XInclude depth (30) exceeded" },
    { "<d><xi:include href=\"x0\"/></d>",
      "Expanded document exceeds 16777216 bytes" },
    { "<d><xi:include href=\"dtd\"/></d>",
      "Document type declarations are not allowed" },
    { "<d><xi:include href=\"bad\"/></d>", "Parsing \"bad\" failed" },
  };
  for (const bad &c : cases)
    {
      SCOPED_TRACE (c.text);
      // Starts null, so the pointer has a defined value even if the call does not return normally.
      char *text = nullptr;
      std::string warned = output_of ([&] {
	text = xml_expand_includes ("top", c.text, fetch_document, nullptr, 0);
      });
      EXPECT_EQ (text, nullptr);
      // A failed EXPECT does not end the test, so a text returned against expectation is still
      // freed.
      mem_free (text);
      EXPECT_NE (warned.find (c.warning), std::string::npos) << warned;
    }

  /* Thirty levels below the top are fine.  */
  documents["l30"] = "<end/>";
  // With l30 redefined as a leaf the chain ends before the limit is exceeded. The documents after
  // it are still in the table but no longer reached.
  char *text = xml_expand_includes ("top", "<d><xi:include href=\"l0\"/></d>",
				    fetch_document, nullptr, 0);
  ASSERT_NE (text, nullptr);
  EXPECT_NE (strstr (text, "<end/>"), nullptr);
  mem_free (text);
}

TEST_F (XmlTest, BuiltInDocumentsAndFiles)
{
  kez_byte buf[16];
  // An unknown document gives -1, which callers can tell from the 0 that marks the end of a known
  // one.
  EXPECT_EQ (xml_builtin_xfer_partial ("nope.dtd", buf, nullptr, 0, 16), -1);
  const char *osdata = xml_builtin_dtd ("osdata.dtd");
  ASSERT_NE (osdata, nullptr);
  size_t length = strlen (osdata);
  // Transfers are cut to what remains: 16 bytes from the start, 3 when the offset is 3 before the
  // end, and 0 at the end itself. The terminating null is not part of the document.
  EXPECT_EQ (xml_builtin_xfer_partial ("osdata.dtd", buf, nullptr, 0, 16), 16);
  EXPECT_EQ (memcmp (buf, osdata, 16), 0);
  EXPECT_EQ (
    xml_builtin_xfer_partial ("osdata.dtd", buf, nullptr, length - 3, 16), 3);
  EXPECT_EQ (xml_builtin_xfer_partial ("osdata.dtd", buf, nullptr, length, 16),
	     0);
  for (const char *name :
       { "kez-target.dtd", "xinclude.dtd", "library-list.dtd",
	 "library-list-aix.dtd", "library-list-svr4.dtd", "threads.dtd",
	 "traceframe-info.dtd", "btrace.dtd" })
    EXPECT_NE (xml_builtin_dtd (name), nullptr) << name;

  /* A file larger than the first buffer, read whole.  */
  char dir[] = "/tmp/kez-xml-file-XXXXXX";
  ASSERT_NE (mkdtemp (dir), nullptr);
  std::string big (10000, 'z');
  std::string path = std::string (dir) + "/big.xml";
  FILE *f = fopen (path.c_str (), "w");
  fputs (big.c_str (), f);
  fclose (f);
  char *text = xml_file_read ("big.xml", dir);
  // The text read is null terminated and belongs to the caller, who frees it with mem_free.
  ASSERT_NE (text, nullptr);
  EXPECT_EQ (std::string (text), big);
  mem_free (text);
  EXPECT_EQ (xml_file_read ("absent.xml", dir), nullptr);
  unlink (path.c_str ());
  // A directory can be removed only when it is empty, so the file has to go first.
  rmdir (dir);
}

TEST_F (XmlTest, SystemCallTables)
{
  char dir[] = "/tmp/kez-xml-syscalls-XXXXXX";
  ASSERT_NE (mkdtemp (dir), nullptr);
  // A copy of the text, because the setting is about to be replaced, and with a guard because a
  // std::string can't be built from a null pointer.
  std::string saved_dir = data_directory != nullptr ? data_directory : "";
  std::string good = std::string (dir) + "/good.xml";
  std::string bad = std::string (dir) + "/bad.xml";
  FILE *f = fopen (good.c_str (), "w");
  // The number 1 appears twice on purpose of the lookups below: by number the first entry, write,
  // is found, while again can still be found by its name. The 0x3c of exit is 60.
  fputs ("<?xml version=\"1.0\"?>\n<syscalls_info>\n"
	 "  <syscall name=\"read\" number=\"0\"/>\n"
	 "  <syscall name=\"write\" number=\"1\"/>\n"
	 "  <syscall name=\"again\" number=\"1\"/>\n"
	 "  <syscall name=\"exit\" number=\"0x3c\"/>\n"
	 "</syscalls_info>\n",
	 f);
  fclose (f);
  f = fopen (bad.c_str (), "w");
  fputs ("<syscalls_info><syscall name=\"x\"/></syscalls_info>", f);
  fclose (f);
  data_directory_set (dir);

  struct syscall s;
  // Both calls are inside the capture, so a warning from setting the name or from the first lookup
  // would be seen.
  std::string warned = output_of ([&] {
    syscall_xml_file_set ("good.xml");
    syscall_by_number (1, &s);
  });
  EXPECT_EQ (warned, "");
  EXPECT_STREQ (s.name, "write");
  syscall_by_number (60, &s);
  EXPECT_STREQ (s.name, "exit");
  // A negative number has no name, and neither has a number absent from the table. In the second
  // case the number asked for is still returned, so a caller can display it.
  syscall_by_number (-1, &s);
  EXPECT_EQ (s.name, nullptr);
  syscall_by_number (7, &s);
  EXPECT_EQ (s.name, nullptr);
  EXPECT_EQ (s.number, 7);
  syscall_by_name ("again", &s);
  EXPECT_EQ (s.number, 1);
  // An unknown name is reported by the number -1.
  syscall_by_name ("nope", &s);
  EXPECT_EQ (s.number, -1);
  // A null pointer ends the array. Just the array is freed here, not the strings in it, and the
  // names keep the order of the file, including both entries with the number 1.
  const char **names = syscall_names ();
  ASSERT_NE (names, nullptr);
  std::vector<std::string> listed;
  for (const char **p = names; *p != nullptr; p++)
    listed.push_back (*p);
  mem_free (names);
  EXPECT_EQ (listed,
	     (std::vector<std::string>{ "read", "write", "again", "exit" }));

  /* A refused table, a missing file and no file: each warns once.  */
  struct failing
  {
    const char *file;
    std::vector<std::string> warnings;
  };
  // The refused table produces a chain of warnings, from the missing attribute to the note that
  // names won't be available. Without a file name there is nothing to look up in the directory,
  // hence a message without a path.
  const failing cases[] = {
    { "bad.xml",
      { "Required attribute \"number\" of <syscall> not "
	"specified",
	"Could not load XML syscalls info; ignoring",
	"Could not load the syscall XML file `" + std::string (dir)
	  + "/bad.xml'.",
	"KEZ will not be able to display syscall "
	"names nor to verify if\nany provided syscall numbers are "
	"valid." } },
    { "absent.xml",
      { "Could not load the syscall XML file `" + std::string (dir)
	+ "/absent.xml'." } },
    { nullptr, { "There is no XML file to open." } },
  };
  for (const failing &c : cases)
    {
      SCOPED_TRACE (c.file != nullptr ? c.file : "(none)");
      warned = output_of ([&] {
	// Setting the name discards the table loaded before: the lookup of number 1 succeeded for
	// good.xml and must find no name now.
	syscall_xml_file_set (c.file);
	syscall_by_number (1, &s);
      });
      EXPECT_EQ (s.name, nullptr);
      for (const std::string &w : c.warnings)
	EXPECT_NE (warned.find (w), std::string::npos) << warned;
      EXPECT_EQ (syscall_names (), nullptr);
      // The failed load is remembered, so a second lookup under the same name neither tries nor
      // warns again.
      warned = output_of ([&] { syscall_by_name ("write", &s); });
      EXPECT_EQ (warned, "");
    }

  /* Another data directory loads again.  */
  syscall_xml_file_set ("good.xml");
  // A good table can be loaded after failures, so the failed state belongs to the file name set at
  // the time.
  syscall_by_number (0, &s);
  EXPECT_STREQ (s.name, "read");
  // The file is deleted while its table is loaded. The new directory must cause another load,
  // which then fails; a lookup still answered from the old table would return a name.
  unlink (good.c_str ());
  data_directory_set ("/");
  warned = output_of ([&] { syscall_by_number (0, &s); });
  EXPECT_EQ (s.name, nullptr);
  // The path is the directory, a slash and the file name, so the directory "/" gives two slashes.
  EXPECT_NE (warned.find ("Could not load the syscall XML file `//good.xml'"),
	     std::string::npos)
    << warned;

  // The file name and the data directory are global settings, so both are put back before the
  // temporary files disappear.
  syscall_xml_file_set (nullptr);
  data_directory_set (saved_dir.c_str ());
  unlink (bad.c_str ());
  rmdir (dir);
}

/* ------------------------------------------------------------------ */
/* Target descriptions.  */

const struct target_desc *
read_tdesc (const std::string &text, std::string *warned)
{
  // Stays null when the parser raises an error, so a refusal looks the same to the caller whether
  // it was returned or raised. Includes are served from the documents table, and the result is not
  // the caller's to free.
  const struct target_desc *desc = nullptr;
  *warned = output_of ([&] {
    test_run_caught ([&] {
      desc = tdesc_parse_xml (text.c_str (), fetch_document, nullptr);
    });
  });
  return desc;
}

// Wraps BODY in the smallest description that can hold it, so that a case shows just the element
// it is about.
std::string
feature_doc (const std::string &body)
{
  return "<target><feature name=\"f\">" + body + "</feature></target>";
}

TEST_F (XmlTest, TargetDescriptionsFromXml)
{
  /* Each document's description is kept for good: a process that read
     none of them before.  */
  test_in_fresh_process ([&] () {
    // Types are declared before the elements that refer to them: the union needs v4, and the
    // registers need fl and u. The first register has an explicit number, 40, and the ones after
    // it none.
    documents = {
      { "regs.xml",
	"<feature name=\"org.test.regs\">\n"
	"  <vector id=\"v4\" type=\"uint32\" count=\"4\"/>\n"
	"  <struct id=\"s\" size=\"4\"><field name=\"lo\" start=\"0\" "
	"end=\"31\"/></struct>\n"
	"  <flags id=\"fl\" size=\"4\"><field name=\"Z\" start=\"6\" "
	"end=\"6\"/></flags>\n"
	"  <union id=\"u\"><field name=\"v\" type=\"v4\"/><field name=\"i\" "
	"type=\"int128\"/></union>\n"
	"  <reg name=\"r0\" bitsize=\"64\" regnum=\"40\"/>\n"
	"  <reg name=\"r1\" bitsize=\"32\" type=\"fl\" group=\"general\" "
	"save-restore=\"No\"/>\n"
	"  <reg name=\"f0\" bitsize=\"128\" type=\"u\"/>\n"
	"</feature>\n" },
    };
    std::string warned;
    // Not all unknown names are treated alike. An unknown osabi is warned about, an unknown
    // compatible architecture is left out silently, and an unknown main architecture, tested
    // further down, refuses the whole description.
    const struct target_desc *desc
      = read_tdesc ("<?xml version=\"1.0\"?>\n<target>\n"
		    "<architecture>i386:x86-64</architecture>\n"
		    "<osabi>nonesuch</osabi>\n"
		    "<compatible>i386</compatible>\n"
		    "<compatible>nonesuch</compatible>\n"
		    "<xi:include href=\"regs.xml\"/>\n"
		    "<feature name=\"second\"><reg name=\"r2\" "
		    "bitsize=\"8\"/></feature>\n"
		    "</target>\n",
		    &warned);
    ASSERT_NE (desc, nullptr) << warned;
    EXPECT_EQ (warned, "\nwarning: Target description specified unknown "
		       "osabi \"nonesuch\"\n");
    EXPECT_STREQ (tdesc_architecture_of (desc)->printable_name, "i386:x86-64");
    // Two were named, but one of them is no known architecture.
    EXPECT_EQ (desc->compatible.size (), 1u);
    const struct tdesc_feature *f
      = tdesc_feature_by_name (desc, "org.test.regs");
    ASSERT_NE (f, nullptr);
    ASSERT_EQ (f->registers.size (), 3u);
    EXPECT_EQ (f->registers[0]->target_regnum, 40);
    // The defaults: a register without a type is an "int", and one without save-restore is saved
    // and restored.
    EXPECT_EQ (f->registers[0]->type, "int");
    EXPECT_EQ (f->registers[0]->save_restore, 1);
    // A register without a number takes the one after its predecessor: 40 is followed by 41 and
    // then 42.
    EXPECT_EQ (f->registers[1]->target_regnum, 41);
    // The document says "No"; as for other enumerations, case doesn't matter.
    EXPECT_EQ (f->registers[1]->save_restore, 0);
    EXPECT_EQ (f->registers[1]->group, "general");
    EXPECT_EQ (f->registers[2]->target_regnum, 42);
    // The type named in the document must have been resolved to the union declared in the same
    // feature, not just kept as a name.
    ASSERT_NE (f->registers[2]->tdesc_type, nullptr);
    EXPECT_EQ (f->registers[2]->tdesc_type->kind, TDESC_TYPE_UNION);
    struct tdesc_type *s = tdesc_named_type (f, "s");
    ASSERT_NE (s, nullptr);
    ASSERT_EQ (s->fields.size (), 1u);
    // Ends are inclusive: bits 0 to 31 fill the four bytes exactly. An end of 32 is refused in the
    // next test.
    EXPECT_EQ (s->fields[0].end, 31);
    struct tdesc_type *fl = tdesc_named_type (f, "fl");
    ASSERT_NE (fl, nullptr);
    ASSERT_EQ (fl->flags.size (), 1u);
    EXPECT_EQ (fl->flags[0].start, 6);
    /* Register numbers go on across features.  */
    const struct tdesc_feature *second
      = tdesc_feature_by_name (desc, "second");
    ASSERT_NE (second, nullptr);
    // The numbering carries on from the 42 of f0 in the feature before.
    EXPECT_EQ (second->registers[0]->target_regnum, 43);

    /* The same expanded text is the same description; one more character
       makes another.  */
    EXPECT_EQ (
      read_tdesc ("<target><xi:include href=\"regs.xml\"/></target>", &warned),
      read_tdesc ("<target><xi:include href=\"regs.xml\"/></target>",
		  &warned));
    // The two texts differ by a single blank inside the feature, which changes nothing in their
    // meaning and still gives two descriptions.
    const struct target_desc *a = read_tdesc (feature_doc (""), &warned);
    const struct target_desc *b = read_tdesc (feature_doc (" "), &warned);
    EXPECT_NE (a, nullptr);
    EXPECT_NE (a, b);
    /* Without a version the document type supplies "1.0".  */
    EXPECT_NE (read_tdesc ("<target/>", &warned), nullptr);

    /* Stubs name the built-in document type in the document and in each
       included feature; the declarations are dropped from the expansion.  */
    documents["core.xml"]
      = "<?xml version=\"1.0\"?>\n<!DOCTYPE feature SYSTEM "
	"\"kez-target.dtd\">\n<feature name=\"org.test.core\">"
	"<reg name=\"r0\" bitsize=\"64\"/></feature>";
    warned.clear ();
    // A document type is accepted here because it is a SYSTEM reference to kez-target.dtd. The
    // next test shows that another file name, or a PUBLIC reference naming the same file, is
    // refused.
    const struct target_desc *named
      = read_tdesc ("<?xml version=\"1.0\"?>\n<!DOCTYPE target SYSTEM "
		    "\"kez-target.dtd\">\n<target xmlns:xi="
		    "\"http://www.w3.org/2001/XInclude\">"
		    "<architecture>i386:x86-64</architecture>"
		    "<xi:include href=\"core.xml\"/></target>",
		    &warned);
    ASSERT_NE (named, nullptr) << warned;
    EXPECT_EQ (warned, "");
    EXPECT_NE (tdesc_feature_by_name (named, "org.test.core"), nullptr);
  });
}

TEST_F (XmlTest, RefusedTargetDescriptions)
{
  struct bad
  {
    std::string text;
    const char *message;
  };
  // The sizes are chosen at the edges. Bits 0 to 32 are 33 bits, one too many for 4 bytes, while
  // bits 0 to 64 fit into 16 bytes and break just the limit of 64. The number 4294967304 is 2^32 +
  // 8, which would look like a valid 8 if cut to 32 bits, and 3000000000 is more than a signed
  // 32-bit integer holds.
  const bad cases[] = {
    { "<target version=\"2.0\"/>",
      "Target description has unsupported version \"2.0\"" },
    { "<feature name=\"f\"/>", "Required element <target> is missing" },
    { "<target><architecture>nonesuch</architecture></target>",
      "Target description specified unknown architecture \"nonesuch\"" },
    { feature_doc ("<reg name=\"r\" bitsize=\"8\" type=\"t\"/>"),
      "Register \"r\" has unknown type \"t\"" },
    { feature_doc ("<reg name=\"r\"/>"),
      "Required attribute \"bitsize\" of <reg> not specified" },
    { feature_doc ("<reg name=\"r\" bitsize=\"8\" save-restore=\"maybe\"/>"),
      "Unknown attribute value save-restore=\"maybe\"" },
    { feature_doc ("<vector id=\"v\" type=\"t\" count=\"2\"/>"),
      "Vector \"v\" references undefined type \"t\"" },
    { feature_doc ("<struct id=\"s\" size=\"4\"><field name=\"b\" start=\"0\" "
		   "end=\"32\"/></struct>"),
      "Bitfield \"b\" does not fit in struct" },
    { feature_doc ("<struct id=\"s\" size=\"16\"><field name=\"b\" "
		   "start=\"0\" end=\"64\"/></struct>"),
      "Bitfield \"b\" goes past 64 bits (unsupported)" },
    { feature_doc ("<struct id=\"s\" size=\"4\"><field name=\"b\" start=\"5\" "
		   "end=\"4\"/></struct>"),
      "Bitfield \"b\" has start after end" },
    { feature_doc ("<struct id=\"s\"><field name=\"b\" start=\"0\" "
		   "end=\"1\"/></struct>"),
      "Implicitly sized type can not contain bitfield \"b\"" },
    { feature_doc ("<struct id=\"s\" size=\"4\"><field name=\"b\" "
		   "type=\"int8\"/></struct>"),
      "Explicitly sized type can not contain non-bitfield \"b\"" },
    { feature_doc ("<flags id=\"s\" size=\"4\"><field name=\"b\" "
		   "type=\"int8\"/></flags>"),
      "Cannot add typed field \"b\" to flags" },
    /* A flag needs both ends even though only the start is used.  */
    { feature_doc ("<flags id=\"s\" size=\"4\"><field name=\"b\" "
		   "start=\"1\"/></flags>"),
      "Field \"b\" has neither type nor bit position" },
    { feature_doc ("<union id=\"u\"><field name=\"b\" type=\"t\"/></union>"),
      "Field \"b\" references undefined type \"t\"" },
    { feature_doc ("<struct id=\"s\"/>"),
      "Required element <field> is missing" },
    /* Numbers from outside never wrap.  */
    { feature_doc ("<reg name=\"r\" bitsize=\"4294967304\"/>"),
      "bitsize=\"4294967304\" is out of range" },
    { feature_doc ("<reg name=\"r\" bitsize=\"8\" "
		   "regnum=\"0xffffffffffffffff\"/>"),
      "regnum=\"18446744073709551615\" is out of range" },
    { feature_doc ("<struct id=\"s\" size=\"4\"><field name=\"b\" "
		   "start=\"0x8000000000000000\" end=\"4\"/></struct>"),
      "start=\"9223372036854775808\" is out of range" },
    { feature_doc ("<vector id=\"v\" type=\"int8\" count=\"3000000000\"/>"),
      "count=\"3000000000\" is out of range" },
    { "<!DOCTYPE target SYSTEM \"no-such.dtd\"><target/>",
      "Document type declarations are not allowed" },
    { "<!DOCTYPE target PUBLIC \"x\" \"kez-target.dtd\"><target/>",
      "Document type declarations are not allowed" },
    { "<target><xi:include href=\"nope.xml\"/></target>",
      "Could not load XML document \"nope.xml\"" },
    /* A stub's document that names an architecture twice is refused; it
       must not stop the debugger as an internal error would.  */
    { "<target><compatible>i386</compatible>"
      "<compatible>i386</compatible></target>",
      "Attempted to add duplicate compatible architecture \"i386\"" },
  };
  // Documents left by earlier tests must not be found: one of the rows depends on its include
  // being absent.
  documents.clear ();
  for (const bad &c : cases)
    {
      SCOPED_TRACE (c.text);
      std::string warned;
      EXPECT_EQ (read_tdesc (c.text, &warned), nullptr);
      EXPECT_NE (warned.find (c.message), std::string::npos) << warned;
      // The specific message is followed by this general one, so each refusal must produce both.
      EXPECT_NE (warned.find ("Could not load XML target description; "
			      "ignoring"),
		 std::string::npos)
	<< warned;
    }
}

/* ------------------------------------------------------------------ */
/* Memory maps and ranges.  */

TEST_F (XmlTest, MemoryMaps)
{
  std::string warned;
  // Starts null, so the assertion below catches a parser that raised an error before returning a
  // map.
  struct mem_region_vector *map = nullptr;
  warned = output_of ([&] {
    // The regions are deliberately not in address order. The type in capitals and the blanks
    // around the block size must be accepted, and the property with an unknown name must be
    // ignored.
    map = memory_map_parse (
      "<memory-map>\n"
      "  <memory type=\"RAM\" start=\"0x1000\" length=\"0x100\"/>\n"
      "  <memory type=\"flash\" start=\"0\" length=\"0x1000\">\n"
      "    <property name=\"blocksize\"> 0x400 </property>\n"
      "    <property name=\"other\">x</property>\n"
      "  </memory>\n"
      "  <memory type=\"rom\" start=\"0x2000\" length=\"16\"/>\n"
      "</memory-map>");
  });
  ASSERT_NE (map, nullptr) << warned;
  // The map keeps the order of the document and isn't sorted: the flash at address 0 is second.
  ASSERT_EQ (map->count, 3);
  EXPECT_EQ (map->regions[0].lo, 0x1000u);
  // The upper bound is exclusive, start plus length: 0x1000 + 0x100 = 0x1100.
  EXPECT_EQ (map->regions[0].hi, 0x1100u);
  EXPECT_EQ (map->regions[0].attrib.mode, MEM_RW);
  EXPECT_EQ (map->regions[1].attrib.mode, MEM_FLASH);
  EXPECT_EQ (map->regions[1].attrib.blocksize, 0x400);
  EXPECT_EQ (map->regions[2].attrib.mode, MEM_RO);
  // A region without a block size holds -1, which is how flash lacking the property can be
  // recognized and refused below.
  EXPECT_EQ (map->regions[2].attrib.blocksize, -1);
  // The map belongs to the caller and has its own function to free it.
  mem_region_vector_free (map);

  struct bad
  {
    const char *text;
    const char *message;
  };
  // Flash must have a block size, since erasing works on whole blocks; the other types need none.
  // In the last row a region has been opened before the text ends, and no partial map may be
  // returned for it.
  const bad cases[] = {
    { "<memory-map><memory type=\"flash\" start=\"0\" length=\"1\"/>"
      "</memory-map>",
      "Flash block size is not set" },
    { "<memory-map/>", "Required element <memory> is missing" },
    { "<memory-map><memory type=\"io\" start=\"0\" length=\"1\"/>"
      "</memory-map>",
      "Unknown attribute value type=\"io\"" },
    { "<memory-map><memory type=\"flash\" start=\"0\" length=\"1\">"
      "<property name=\"blocksize\">big</property></memory></memory-map>",
      "Can't convert \"big\" to an integer" },
    { "<memory-map><memory type=\"ram\" start=\"0\"/></memory-map>",
      "Required attribute \"length\" of <memory> not specified" },
    { "<!DOCTYPE memory-map [<!ENTITY l \"0x100\">]><memory-map>"
      "<memory type=\"ram\" start=\"0\" length=\"&l;\"/></memory-map>",
      "Document type declarations are not allowed" },
    { "<memory-map><memory type=\"ram\" start=\"0\" length=\"1\">"
      "<memory-map/>",
      "no element found" },
  };
  for (const bad &c : cases)
    {
      SCOPED_TRACE (c.text);
      warned = output_of ([&] { map = memory_map_parse (c.text); });
      // Errors come back as a null map with a warning that names the kind of document being read.
      EXPECT_EQ (map, nullptr);
      EXPECT_NE (warned.find ("while parsing target memory map"),
		 std::string::npos)
	<< warned;
      EXPECT_NE (warned.find (c.message), std::string::npos) << warned;
    }
}

TEST_F (XmlTest, AddressRanges)
{
  // Unsorted, with one pair that touches and one that overlaps. The ranges {0, 4} and {4, 4}
  // become 0 to 8, and {20, 5} and {22, 10} cover 20 to 32, a length of 12; the single byte at 40
  // stays alone.
  std::vector<struct mem_range> ranges
    = { { 20, 5 }, { 4, 4 }, { 0, 4 }, { 22, 10 }, { 40, 1 } };
  mem_ranges_normalize (&ranges);
  ASSERT_EQ (ranges.size (), 3u);
  EXPECT_EQ (ranges[0].start, 0u);
  EXPECT_EQ (ranges[0].length, 8);
  EXPECT_EQ (ranges[1].start, 20u);
  EXPECT_EQ (ranges[1].length, 12);
  EXPECT_EQ (ranges[2].start, 40u);
  // The arguments are a start and a length for each range. The ranges 0 to 4 and 3 to 4 share
  // address 3, while 0 to 4 and 4 to 8 merely touch, which is no intersection even though
  // normalizing would join them.
  EXPECT_TRUE (mem_ranges_intersect (0, 4, 3, 1));
  EXPECT_FALSE (mem_ranges_intersect (0, 4, 4, 4));
  EXPECT_FALSE (mem_ranges_intersect (4, 4, 0, 4));
}

/* ------------------------------------------------------------------ */
/* OS data.  */

class OsdataTest : public XmlTest
{
protected:
  void
  SetUp () override
  {
    // The base goes first, so the architecture and empty streams are there before the target is
    // pushed.
    XmlTest::SetUp ();
    test_target::spaces_setup ();
    test_target::push ();
    // The tables of "info os" are printed through the current output object. One that writes to
    // stdout_stream puts them where test_command collects its text.
    saved_uiout = current_uiout;
    current_uiout = cli_out_new (stdout_stream);
  }
  void
  TearDown () override
  {
    // Undone in reverse order: the output object first, then the target.
    current_uiout = saved_uiout;
    test_target::pop ();
  }
  struct ui_out *saved_uiout = nullptr;
};

TEST_F (OsdataTest, ParsedTables)
{
  // The first item has two pid columns and the second has none at all; both are accepted, since
  // columns are free-form.
  struct osdata *o = osdata_parse (
    "<osdata type=\"processes\">\n"
    "<item><column name=\"pid\"> 1 </column><column name=\"user\">root"
    "</column><column name=\"pid\">9</column></item>\n"
    "<item/>\n"
    "</osdata>");
  ASSERT_NE (o, nullptr);
  EXPECT_EQ (o->type, "processes");
  ASSERT_EQ (o->items.size (), 2u);
  // The first column of a name wins, so the later 9 is not seen, and the blanks around the value
  // are gone.
  EXPECT_STREQ (osdata_column_value (&o->items[0], "pid"), "1");
  EXPECT_STREQ (osdata_column_value (&o->items[0], "user"), "root");
  // Null tells a missing column from one that is present.
  EXPECT_EQ (osdata_column_value (&o->items[1], "pid"), nullptr);
  osdata_free (o);

  // The refusals share one capture, so the searches below show that each left its own warning but
  // not in which order.
  std::string warned = output_of ([&] {
    EXPECT_EQ (osdata_parse ("<osdata type=\"a\"/><osdata type=\"b\"/>"),
	       nullptr);
    EXPECT_EQ (osdata_parse ("<osdata/>"), nullptr);
    EXPECT_EQ (osdata_parse ("<!DOCTYPE osdata SYSTEM \"/dev/zero\">"
			     "<osdata type=\"a\"/>"),
	       nullptr);
  });
  EXPECT_NE (warned.find ("junk after document element"), std::string::npos)
    << warned;
  EXPECT_NE (warned.find ("Required attribute \"type\" of <osdata> not "
			  "specified"),
	     std::string::npos)
    << warned;
  EXPECT_NE (warned.find ("Document type declarations are not allowed"),
	     std::string::npos)
    << warned;
}

TEST_F (OsdataTest, InfoOsShowsTheTargetsTable)
{
  // The test target hands this text out when asked for OS data, and it stays in place until the
  // next assignment.
  test_target::get ().object
    = "<osdata type=\"types\">"
      "<item><column name=\"Type\">processes</column>"
      "<column name=\"Description\">Listing of all processes</column>"
      "<column name=\"Title\">Processes</column></item>"
      "<item><column name=\"Type\">threads</column>"
      "<column name=\"Description\">Threads</column>"
      "<column name=\"Title\">Threads</column></item>"
      "</osdata>";
  /* Without a type the "Title" column is left out.  */
  EXPECT_EQ (test_command ("info os"), "Type       Description \n"
				       "processes  Listing of all processes \n"
				       "threads    Threads    \n");

  /* Headings come from the last item.  */
  test_target::get ().object
    = "<osdata type=\"processes\">"
      "<item><column name=\"pid\">1</column></item>"
      "<item><column name=\"pid\">22</column><column name=\"command\">sh"
      "</column><column name=\"Title\">t</column></item>"
      "</osdata>";
  // With a type given, the Title column is kept. The first item lacks two of the columns named by
  // the last one, so its row simply ends after the pid.
  EXPECT_EQ (test_command ("info os processes"),
	     "pid        command    Title      \n"
	     "1          \n"
	     "22         sh         t          \n");

  test_target::get ().object = "";
  std::string out;
  std::string warned = output_of ([&] { out = test_command ("info os x"); });
  EXPECT_NE (warned.find ("Empty data returned by target.  Wrong osdata "
			  "type?"),
	     std::string::npos)
    << warned;
  EXPECT_EQ (out, "Can not fetch data now.");
  // Well formed but with no items, which is a different answer from data that couldn't be fetched:
  // the command has its own message for it and needs no warning.
  test_target::get ().object = "<osdata type=\"types\"/>";
  EXPECT_EQ (test_command ("info os"),
	     "Available types of OS data not reported.");
  // Malformed data gives two messages, a parser warning saying what was being read and the
  // command's own error.
  test_target::get ().object = "<osdata>";
  warned = output_of ([&] { out = test_command ("info os"); });
  EXPECT_EQ (out, "Can not fetch data now.");
  EXPECT_NE (warned.find ("while parsing osdata"), std::string::npos)
    << warned;
}

/* ------------------------------------------------------------------ */
/* Memory regions.  */

class MemattrTest : public XmlTest
{
protected:
  void
  SetUp () override
  {
    XmlTest::SetUp ();
    // The listing's sixteen-digit addresses and regions above 4 GiB need a 64-bit architecture.
    set_target_kezarch (test_find_arch ("i386:x86-64", KEZ_OSABI_CYGWIN));
    test_command ("set language c");
    // Regions are global and outlast a test. This drops those made by the user, and the next call
    // drops what was learned from a target, so that it is asked again.
    test_command ("mem auto");
    memory_regions_target_forget ();
  }
  void
  TearDown () override
  {
    // The same resets as in SetUp, so that tests of other fixtures don't meet these regions or the
    // C language setting.
    test_command ("mem auto");
    memory_regions_target_forget ();
    test_command ("set language auto");
  }
};

TEST_F (MemattrTest, UserRegionsAndTheGapsBetweenThem)
{
  /* Without regions every address is read/write.  */
  EXPECT_EQ (memory_region_at (0x1234)->attrib.mode, MEM_RW);

  // Bounds are half open, so this region ends before 0x2000 and the next command can start there.
  EXPECT_EQ (test_command ("mem 0x1000 0x2000 ro"), "");
  EXPECT_EQ (test_command ("mem 0x2000 0x3000 wo 64 cache"), "");
  /* Ends that touch do not overlap; a region inside an open-ended one
     does.  */
  EXPECT_EQ (test_command ("mem 0x8000 0"), "");
  // An upper bound of 0 means up to the end of the address space, so the region starting at 0x8000
  // contains this one.
  EXPECT_EQ (test_command ("mem 0x9000 0x9100"),
	     "overlapping memory region\n");
  // Overlap is found in other shapes too: this one straddles the border of two regions, and the
  // next encloses both.
  EXPECT_EQ (test_command ("mem 0x1800 0x2800"),
	     "overlapping memory region\n");
  EXPECT_EQ (test_command ("mem 0x800 0x4000"), "overlapping memory region\n");
  // With an exclusive upper bound, equal bounds would describe an empty region.
  EXPECT_EQ (test_command ("mem 0x3000 0x3000"),
	     "invalid memory region: low >= high\n");
  // Both bounds have to be multiples of the width in bytes: 0x1003 is neither one of 4 nor one of
  // 2, and 0x4004 is a multiple of 4 but not of 8.
  EXPECT_EQ (test_command ("mem 0x1000 0x1003 32"),
	     "region bounds not 32 bit aligned");
  EXPECT_EQ (test_command ("mem 0x1000 0x1003 16"),
	     "region bounds not 16 bit aligned");
  EXPECT_EQ (test_command ("mem 0x4000 0x4004 64"),
	     "region bounds not 64 bit aligned");
  EXPECT_EQ (test_command ("mem 0x4000 0x4004 fast"),
	     "unknown attribute: fast");
  EXPECT_EQ (test_command ("mem 0x4000"), "no hi address");
  EXPECT_EQ (test_command ("mem"), "Argument required (No mem).");

  // 0x1fff is the last address of the read-only region, and 0x2000 already belongs to its
  // neighbour.
  struct mem_region *r = memory_region_at (0x1fff);
  EXPECT_EQ (r->attrib.mode, MEM_RO);
  r = memory_region_at (0x2000);
  EXPECT_EQ (r->attrib.mode, MEM_WO);
  // The field holds a code, not a number of bits: the 64 given in the command reads back as 4.
  EXPECT_EQ (r->attrib.width, 4);
  EXPECT_EQ (r->attrib.cache, 1);
  // The open end is kept as 0, so code comparing an address with the upper bound has to treat 0
  // separately.
  EXPECT_EQ (memory_region_at (0xffffffffffull)->hi, 0u);

  /* A gap: bounded by its neighbours, inaccessible while the setting is
     on, read/write when it is off.  */
  r = memory_region_at (0x5000);
  EXPECT_EQ (r->lo, 0x3000u);
  EXPECT_EQ (r->hi, 0x8000u);
  EXPECT_EQ (r->attrib.mode, MEM_NONE);
  EXPECT_EQ (test_command ("set mem inaccessible-by-default off"), "");
  EXPECT_EQ (test_command ("show mem inaccessible-by-default"),
	     "Unknown memory addresses will be treated as RAM.\n");
  // The setting applies to the next lookup, with no need to define the regions again. It is
  // global, so it is turned back on right after.
  EXPECT_EQ (memory_region_at (0x5000)->attrib.mode, MEM_RW);
  EXPECT_EQ (test_command ("set mem inaccessible-by-default on"), "");

  /* Disabled regions are ignored.  Numbers go on from the regions of
     earlier tests: the first region's is its own.  */
  const std::string disable_first
    = "disable mem " + std::to_string (memory_region_at (0x1000)->number);
  EXPECT_EQ (test_command (disable_first.c_str ()), "");
  r = memory_region_at (0x1800);
  EXPECT_EQ (r->attrib.mode, MEM_NONE);
  // A disabled region no longer bounds a gap either. The gap around 0x1800 now runs from 0 to the
  // start of the next enabled region at 0x2000.
  EXPECT_EQ (r->lo, 0u);
  EXPECT_EQ (r->hi, 0x2000u);
  // Without a number the command applies to all regions.
  EXPECT_EQ (test_command ("enable mem"), "");
  EXPECT_EQ (memory_region_at (0x1800)->attrib.mode, MEM_RO);
  EXPECT_EQ (test_command ("enable mem 77"), "No memory region number 77.\n");
}

TEST_F (MemattrTest, InfoMemAndDeletion)
{
  EXPECT_EQ (test_command ("info mem"),
	     "Using memory regions provided by the target.\n"
	     "There are no memory regions defined.\n");
  // Made in descending order of address, so that the listing can show that it sorts them.
  test_command ("mem 0x200000000 0x200001000 rw 8 nocache");
  test_command ("mem 0x0 0x10");
  std::string listing = test_command ("info mem");
  // A 64-bit address has eight more digits than a 32-bit one, and the headings are widened by as
  // many blanks.
  std::string pad (8, ' ');
  /* Numbers only grow: find the two just made.  */
  EXPECT_NE (listing.find ("Using user-defined memory regions.\n"
			   "Num Enb Low Addr   "
			   + pad + "High Addr  " + pad + "Attrs \n"),
	     std::string::npos)
    << listing;
  EXPECT_NE (listing.find ("y  \t0x0000000200000000 0x0000000200001000 rw 8 "
			   "nocache \n"),
	     std::string::npos)
    << listing;
  EXPECT_NE (listing.find ("y  \t0x0000000000000000 0x0000000000000010 rw "
			   "nocache \n"),
	     std::string::npos)
    << listing;
  // The heading line ends with "Attrs " and a newline, seven characters, so the number parsed here
  // is the one that starts the first row.
  int first = atoi (listing.c_str () + listing.find ("Attrs \n") + 7);

  EXPECT_EQ (test_command (("delete mem " + std::to_string (first)).c_str ()),
	     "");
  listing = test_command ("info mem");
  /* The first row is the lowest region.  */
  EXPECT_EQ (listing.find ("0x0000000000000010"), std::string::npos);
  EXPECT_NE (listing.find ("0x0000000200000000"), std::string::npos);
  // Without a number the command asks first. Input that is not a terminal answers yes by itself,
  // so the test doesn't block.
  EXPECT_EQ (test_command ("delete mem"),
	     "Delete all memory regions? (y or n) [answered Y; input not "
	     "from terminal]\n");
  // Deleting the last region doesn't return to the target's own: the list stays user defined,
  // though empty, until "mem auto".
  EXPECT_EQ (test_command ("info mem"),
	     "Using user-defined memory regions.\n"
	     "There are no memory regions defined.\n");
  EXPECT_EQ (test_command ("mem auto"), "");
  EXPECT_EQ (test_command ("info mem"),
	     "Using memory regions provided by the target.\n"
	     "There are no memory regions defined.\n");
}

/* ------------------------------------------------------------------ */
/* Block writes into regular memory and flash.  */

/* The flash operations the target saw, in order.  */
std::vector<std::string> flash_log;

// Stands in for the target's memory map hook and builds a new map on each call, leaving a gap from
// 0x100 to 0x1000 that belongs to no region.
struct mem_region_vector *
flash_memory_map (struct target_vector *)
{
  /* Flash in blocks of 0x40 at [0, 0x100), RAM at [0x1000, 0x1100).  */
  return memory_map_parse (
    "<memory-map>"
    "<memory type=\"flash\" start=\"0\" length=\"0x100\">"
    "<property name=\"blocksize\">0x40</property></memory>"
    "<memory type=\"ram\" start=\"0x1000\" length=\"0x100\"/>"
    "</memory-map>");
}

// Sets the range to 0xff, as erased flash reads, so that a test can tell bytes that were erased
// but not written from those with old or new contents.
void
flash_erase (struct target_vector *, ULONGEST address, LONGEST length)
{
  flash_log.push_back ("erase " + std::to_string (address) + " "
		       + std::to_string (length));
  for (LONGEST i = 0; i < length; i++)
    test_target::get ().memory[address + i] = 0xff;
}

// Changes no memory; its place in the log shows that the end is signalled once, after the last
// write.
void
flash_done (struct target_vector *)
{
  flash_log.push_back ("done");
}

// Takes over requests for the flash object and passes the others to the test target. A flash
// request must be a write, as writebuf is used without a check. The whole length is accepted at
// once, so one request makes one line in the log.
enum target_xfer_status
flash_xfer (struct target_vector *ops, enum target_object object,
	    const char *annex, kez_byte *readbuf, const kez_byte *writebuf,
	    ULONGEST offset, ULONGEST len, ULONGEST *xfered_len)
{
  if (object == TARGET_OBJECT_FLASH)
    {
      flash_log.push_back ("flash " + std::to_string (offset) + " "
			   + std::to_string (len));
      for (ULONGEST i = 0; i < len; i++)
	test_target::get ().memory[offset + i] = writebuf[i];
      *xfered_len = len;
      return TARGET_XFER_OK;
    }
  return test_target::xfer_partial (ops, object, annex, readbuf, writebuf,
				    offset, len, xfered_len);
}

// Turns the shared test target into one with flash by replacing four of its hooks, and puts them
// back afterwards, because the target's operations are used by other tests too.
class FlashTest : public OsdataTest
{
protected:
  void
  SetUp () override
  {
    OsdataTest::SetUp ();
    /* The listing's addresses are 64-bit.  */
    set_target_kezarch (test_find_arch ("i386:x86-64", KEZ_OSABI_CYGWIN));
    struct target_vector *t = test_target::ops ();
    // Has to be taken before the first hook is replaced. The whole table is copied, but TearDown
    // restores just the four hooks changed here.
    saved = *t;
    t->to_memory_map = flash_memory_map;
    t->to_flash_erase = flash_erase;
    t->to_flash_done = flash_done;
    t->to_xfer_partial = flash_xfer;
    // The hooks were changed behind the target stack's back, so its combined view is rebuilt. The
    // regions are forgotten next, so that the new map is the one read.
    target_view_rebuild ();
    memory_regions_target_forget ();
    flash_log.clear ();
    // The last argument is the first byte of a pattern that counts up, so offset 0x20 of the RAM
    // holds 0x20.
    test_target::fill (0, 0x100, 0);
    test_target::fill (0x1000, 0x100, 0);
  }
  void
  TearDown () override
  {
    // The hooks are restored while the target is still pushed; the base's TearDown, which pops it,
    // comes last.
    struct target_vector *t = test_target::ops ();
    t->to_memory_map = saved.to_memory_map;
    t->to_flash_erase = saved.to_flash_erase;
    t->to_flash_done = saved.to_flash_done;
    t->to_xfer_partial = saved.to_xfer_partial;
    target_view_rebuild ();
    memory_regions_target_forget ();
    OsdataTest::TearDown ();
  }
  struct target_vector saved;
};

TEST_F (FlashTest, WritesEraseWholeBlocksAndMayPreserveTheRest)
{
  /* The target's map is in use: a gap is inaccessible.  */
  EXPECT_EQ (memory_region_at (0x50)->attrib.mode, MEM_FLASH);
  // 0x500 lies between the end of the flash at 0x100 and the start of the RAM at 0x1000.
  EXPECT_EQ (memory_region_at (0x500)->attrib.mode, MEM_NONE);
  EXPECT_EQ (test_command ("info mem"),
	     "Using memory regions provided by the target.\n"
	     "Num Enb Low Addr           High Addr          Attrs \n"
	     "0   y  \t0x0000000000000000 0x0000000000000100 flash blocksize "
	     "0x40 nocache \n"
	     "1   y  \t0x0000000000001000 0x0000000000001100 rw nocache \n");

  // As long as the longest request below needs, 0x20 bytes; the shorter ones use its beginning.
  std::vector<kez_byte> data (0x20, 0xab);
  /* One request spans the RAM; one ends on the first byte of the second
     flash block, which is erased too.  */
  std::vector<memory_write_request> requests = {
    { 0x1010, 0x1020, data.data (), nullptr },
    { 0x30, 0x41, data.data (), nullptr },
  };
  // Gives three values to tell apart after the write: 0x11 for untouched, 0xff for erased only and
  // 0xab for written.
  for (auto &b : test_target::get ().memory)
    if (b.first < 0x100)
      b.second = 0x11;
  ASSERT_EQ (target_write_memory_blocks (requests, flash_discard, nullptr), 0);
  // The write from 0x30 to 0x41 is 17 bytes from 48 on. It touches the blocks at 0 and 0x40, so
  // 128 bytes are erased. The RAM request leaves no line, as it goes through the ordinary
  // transfer.
  EXPECT_EQ (flash_log, (std::vector<std::string>{ "erase 0 128",
						   "flash 48 17", "done" }));
  std::map<CORE_ADDR, kez_byte> &mem = test_target::get ().memory;
  EXPECT_EQ (mem[0x1010], 0xab);
  EXPECT_EQ (mem[0x101f], 0xab);
  // The first byte after the request, whose end is exclusive, still has its value from the fill
  // pattern.
  EXPECT_EQ (mem[0x1020], 0x20);
  EXPECT_EQ (mem[0x2f], 0xff);
  EXPECT_EQ (mem[0x40], 0xab);
  EXPECT_EQ (mem[0x41], 0xff);
  // The third block is not touched by the request and so was not erased.
  EXPECT_EQ (mem[0x80], 0x11);

  /* Preserving: the rest of the block is read first and written back.  */
  flash_log.clear ();
  // Each byte now holds its own address, so one restored to the wrong place would be noticed.
  for (auto &b : mem)
    if (b.first < 0x100)
      b.second = (kez_byte) b.first;
  requests = { { 0x44, 0x48, data.data (), nullptr } };
  ASSERT_EQ (target_write_memory_blocks (requests, flash_preserve, nullptr),
	     0);
  // The block from 0x40 to 0x80 is erased and written in three pieces: 4 old bytes up to 0x44, the
  // 4 new ones, and 56 old ones from 0x48 on, together the 64 bytes erased.
  EXPECT_EQ (flash_log, (std::vector<std::string>{ "erase 64 64", "flash 64 4",
						   "flash 68 4", "flash 72 56",
						   "done" }));
  EXPECT_EQ (mem[0x43], 0x43);
  EXPECT_EQ (mem[0x44], 0xab);
  EXPECT_EQ (mem[0x47], 0xab);
  EXPECT_EQ (mem[0x48], 0x48);
  EXPECT_EQ (mem[0x7f], 0x7f);

  /* A write into the gap between regions fails.  */
  requests = { { 0x500, 0x510, data.data (), nullptr } };
  // No region covers these addresses, so the request can be assigned neither to flash nor to
  // ordinary memory.
  EXPECT_EQ (target_write_memory_blocks (requests, flash_discard, nullptr),
	     -1);
}

/* ------------------------------------------------------------------ */
/* Software breakpoints written into memory.  */

TEST_F (OsdataTest, BreakpointInstructionInMemory)
{
  struct kezarch *arch = test_find_arch ("i386:x86-64", KEZ_OSABI_CYGWIN);
  // The bytes count up from 0x90, which puts 0x94 at the breakpoint's address and makes the saved
  // byte recognizable.
  test_target::fill (0x1000, 16, 0x90);
  struct bp_target_info bp = {};
  bp.placed_address = 0x1004;
  // Insertion fills in the size and saves the bytes it overwrites in the same structure; removal
  // needs both, so the structure has to be kept until then.
  ASSERT_EQ (memory_breakpoint_insert_default (arch, &bp), 0);
  EXPECT_EQ (bp.placed_size, 1);
  EXPECT_EQ (bp.shadow_contents[0], 0x94);
  // 0xcc is the one-byte breakpoint instruction of x86.
  EXPECT_EQ (test_target::get ().memory[0x1004], 0xcc);
  EXPECT_TRUE (memory_breakpoint_present (arch, &bp));
  /* A placement whose size is not the instruction's is never present.  */
  struct bp_target_info other = bp;
  other.placed_size = 2;
  EXPECT_FALSE (memory_breakpoint_present (arch, &other));
  // Writes the saved byte back, after which the same structure no longer describes a breakpoint in
  // memory.
  ASSERT_EQ (memory_breakpoint_remove_default (arch, &bp), 0);
  EXPECT_EQ (test_target::get ().memory[0x1004], 0x94);
  EXPECT_FALSE (memory_breakpoint_present (arch, &bp));
  /* Unreadable memory holds no breakpoint.  */
  bp.placed_address = 0x9000;
  // The size is still the right one from the insertion, so it is the memory that decides here, and
  // the answer is false, not an error.
  EXPECT_FALSE (memory_breakpoint_present (arch, &bp));
}

} // namespace
