/* The library list a target describes in its library-list document:
   parsing into list entries and the documents that are refused as a
   whole.  */
#include "test-arch.h"
#include "test-support.h"
#include "test-target.h"
#include "solib.h"
#include "cli-out.h"
#include "kezarch.h"
#include "ui-file.h"
#include "ui-out.h"
#include "target.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

/* What BODY writes through the debugger's streams and, once a warning
   handed the terminal back and the console's streams were set up again,
   straight to the process's standard output and error.  */
std::string
output_of (function_view<void ()> body)
{
  std::string text = test_process_output_of (body);
  return test_stderr_take () + text;
}

class SolibTargetTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    test_target::spaces_setup ();
    settings.reset (
      new test_saved_settings ({ "sysroot", "solib-search-path" }));
    test_target::push ();
  }
  void
  TearDown () override
  {
    test_target::pop ();
    /* The libraries go with their object files, which later tests would
       find in the program space.  */
    solib_discard_all ();
    settings.reset ();
  }

  std::unique_ptr<test_saved_settings> settings;

  /* The (reported name, resolved name) of each library DOCUMENT lists;
     what was warned in *WARNED.  */
  std::vector<std::pair<std::string, std::string>>
  libraries (const std::string &document, std::string *warned = nullptr)
  {
    test_target::get ().object = document;
    std::vector<std::pair<std::string, std::string>> out;
    struct so_list *head = nullptr;
    std::string err
      = output_of ([&] { head = solib_target_ops.current_libraries (); });
    while (head != nullptr)
      {
	struct so_list *next = head->next;
	out.push_back ({ head->so_original_name, head->so_name });
	solib_target_ops.free_library (head);
	delete head;
	head = next;
      }
    if (warned != nullptr)
      *warned = err;
    return out;
  }
};

TEST_F (SolibTargetTest, LibrariesInDocumentOrder)
{
  auto libs = libraries ("<library-list version=\"1.0\">\n"
			 "<library name=\"/lib/a.so\">"
			 "<segment address=\"0x1000\"/></library>\n"
			 "<library name=\"b.dll\">"
			 "<section address=\"4096\"/>"
			 "<section address=\"010\"/></library>\n"
			 "</library-list>\n");
  ASSERT_EQ (libs.size (), 2u);
  EXPECT_EQ (libs[0].first, "/lib/a.so");
  EXPECT_EQ (libs[0].second, "/lib/a.so");
  EXPECT_EQ (libs[1].first, "b.dll");
  /* No library at all.  */
  EXPECT_TRUE (libraries ("<library-list>\n</library-list>\n").empty ());
}

TEST_F (SolibTargetTest, RefusedDocumentsGiveNoLibraries)
{
  struct refused
  {
    const char *document;
    const char *message;
  };
  const refused cases[] = {
    { "<library-list version=\"2.0\"><library name=\"a\">"
      "<segment address=\"1\"/></library></library-list>",
      "Library list has unsupported version \"2.0\"" },
    { "<library-list><library name=\"a\"><segment address=\"1\"/>"
      "<section address=\"2\"/></library>"
      "<library name=\"b\"><segment address=\"1\"/></library>"
      "</library-list>",
      "Library list with both segments and sections" },
    { "<library-list><library name=\"a\"></library></library-list>",
      "No segment or section bases defined" },
    { "<library-list><library name=\"a\"><segment address=\"12x\"/>"
      "</library></library-list>",
      "Can't convert address=\"12x\" to an integer" },
    { "<library-list><library name=\"a\"><segment address=\"1\"/>", "" },
  };
  for (const refused &c : cases)
    {
      SCOPED_TRACE (c.document);
      std::string warned;
      EXPECT_TRUE (libraries (c.document, &warned).empty ());
      EXPECT_NE (warned.find ("warning: while parsing target library list "
			      "(at line 1): "),
		 std::string::npos)
	<< warned;
      EXPECT_NE (warned.find (c.message), std::string::npos) << warned;
    }
}

TEST_F (SolibTargetTest, LongNamesAreCut)
{
  std::string name (600, 'n');
  auto libs = libraries ("<library-list><library name=\"" + name
			 + "\"><segment address=\"1\"/></library>"
			   "</library-list>");
  ASSERT_EQ (libs.size (), 1u);
  EXPECT_EQ (libs[0].first, std::string (511, 'n'));
  EXPECT_EQ (libs[0].second, std::string (511, 'n'));
}

TEST_F (SolibTargetTest, MissingLibraryFilesAreListedAndCounted)
{
  struct ui_out *saved_uiout = current_uiout;
  current_uiout = cli_out_new (stdout_stream);
  set_target_kezarch (test_find_arch ("i386:x86-64", KEZ_OSABI_CYGWIN));
  test_target::get ().object
    = "<library-list><library name=\"/no/such/liba.so\">"
      "<segment address=\"0x1000\"/></library>"
      "<library name=\"/no/such/libb.so\">"
      "<segment address=\"0x2000\"/></library></library-list>";
  std::string warned
    = output_of ([] { solib_load_all (nullptr, 0, &current_target, 1); });
  EXPECT_NE (warned.find ("warning: Could not load shared library symbols "
			  "for 2 libraries, e.g. /no/such/liba.so.\n"
			  "Use the \"info sharedlibrary\" command to see the "
			  "complete listing.\nDo you need \"set "
			  "solib-search-path\" or \"set sysroot\"?"),
	     std::string::npos)
    << warned;
  test_streams_init ();
  current_uiout = cli_out_new (stdout_stream);
  EXPECT_EQ (test_command ("info sharedlibrary"),
	     "From                To                  Syms Read   "
	     "Shared Object Library\n"
	     "                                        No          "
	     "/no/such/liba.so\n"
	     "                                        No          "
	     "/no/such/libb.so\n");
  solib_clear_all ();
  current_uiout = saved_uiout;
}

TEST_F (SolibTargetTest, SearchPathAndSystemRootFindTheFiles)
{
  set_target_kezarch (test_find_arch ("i386:x86-64", KEZ_OSABI_CYGWIN));
  const std::string dir = KEZ_NATIVE_FIXTURES;
  struct case_
  {
    const char *name;
    std::string search_path;
    std::string sysroot;
    bool found;
  };
  const case_ cases[] = {
    /* A bare name along the search path.  */
    { "libfirst.so", dir, "", true },
    { "libfirst.so", "", "", false },
    /* An absolute name under the system root, first as it stands there,
       then by its base name along the search path.  */
    { "/elsewhere/libfirst.so", "", "/", false },
    { "/elsewhere/libfirst.so", dir, "/nonexistent", true },
  };
  for (const case_ &c : cases)
    {
      SCOPED_TRACE (std::string (c.name) + " path=" + c.search_path
		    + " sysroot=" + c.sysroot);
      test_command (("set solib-search-path " + c.search_path).c_str ());
      test_command (("set sysroot " + c.sysroot).c_str ());
      test_target::get ().object
	= std::string ("<library-list><library name=\"") + c.name
	  + "\"><segment address=\"0x10000\"/></library></library-list>";
      output_of ([] { solib_load_all (nullptr, 0, &current_target, 0); });
      struct so_list *so = solib_list_head ();
      ASSERT_NE (so, nullptr);
      EXPECT_STREQ (so->so_original_name, c.name);
      if (c.found)
	EXPECT_EQ (std::string (so->so_name), dir + "/libfirst.so");
      else
	EXPECT_STREQ (so->so_name, c.name);
      EXPECT_EQ (so->abfd != nullptr, c.found);
      solib_discard_all ();
    }
}

/* The setting that makes the program stop at library events asks the
   library operations of the architecture to watch for them anew.  */
int refreshes;

TEST_F (SolibTargetTest, StoppingAtLibraryEventsRefreshesTheirBreakpoints)
{
  /* An architecture takes its library operations before anything asks
     for them: a fresh one, in a fresh process.  */
  test_in_fresh_process ([&] () {
    test_arch::use_for_expressions ();
    test_saved_settings saved ({ "stop-on-solib-events" });
    struct kezarch *arch = test_arch::get (KEZ_OSABI_LYNXOS178);
    static struct shared_library_ops ops;
    ops = solib_target_ops;
    ops.refresh_event_breakpoints = [] () { refreshes++; };
    solib_ops_set (arch, &ops);
    set_target_kezarch (arch);
    refreshes = 0;
    EXPECT_EQ (test_command ("set stop-on-solib-events 1"), "");
    EXPECT_EQ (refreshes, 1);
    EXPECT_EQ (test_command ("set stop-on-solib-events 0"), "");
    EXPECT_EQ (refreshes, 2);
    EXPECT_EQ (test_command ("show stop-on-solib-events"),
	       "Stopping for shared library events is 0.\n");
    EXPECT_EQ (refreshes, 2);
  });
}

} // namespace
