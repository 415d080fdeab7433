/* The binary-file libraries link and read this machine's executables; the
   texts of their errors.  */
#include "kez_bfd.h"
#include "names-paths-fixture.h"

#include <gtest/gtest.h>
#include <string>

TEST (BinaryFiles, ReadsOwnExecutable)
{
  bfd_init ();
  bfd *abfd = bfd_openr ("/proc/self/exe", nullptr);
  ASSERT_NE (abfd, nullptr);
  ASSERT_TRUE (bfd_check_format (abfd, bfd_object));
  EXPECT_EQ (std::string (bfd_get_target (abfd)), "elf64-x86-64");
  EXPECT_NE (bfd_get_section_by_name (abfd, ".text"), nullptr);
  bfd_close (abfd);
}

/* BFD's messages are printed by the debugger: a conversion BFD's own
   printer does not know (it ends the process there) is printed, and one
   that nobody knows leaves the text as it stands.  */
TEST (BinaryFiles, MessagesPrintedWithoutEndingTheProcess)
{
  kez_bfd_init ();
  bfd *abfd = bfd_openr ("/proc/self/exe", nullptr);
  ASSERT_NE (abfd, nullptr);
  ASSERT_TRUE (bfd_check_format (abfd, bfd_object));
  asection *text = bfd_get_section_by_name (abfd, ".text");
  ASSERT_NE (text, nullptr);
  const std::string self = bfd_get_filename (abfd);
  /* Through a pointer, so that the compiler does not check the formats
     that are wrong on purpose.  */
  static void (*say) (const char *, ...) = _bfd_error_handler;
  static const char *volatile no_text = nullptr;
  struct Case
  {
    std::string want;
    void (*run) (bfd *, asection *);
  } cases[] = {
    { self + "(.text): relocation 3 has invalid symbol index 255",
      [] (bfd *b, asection *s) {
	say ("%pB(%pA): relocation %zu has invalid symbol index %lu", b, s,
	     (size_t) 3, 255ul);
      } },
    { "2 then 1: one",
      [] (bfd *, asection *) { say ("%2$d then %1$d: %3$s", 1, 2, "one"); } },
    { "[  7] 0x1f 50% -3 2.50 (null)",
      [] (bfd *, asection *) {
	say ("[%*d] %#x 50%% %lld %.2f %s", 3, 7, 31, -3ll, 2.5, no_text);
      } },
    { "a %y b", [] (bfd *, asection *) { say ("a %y b", 1); } },
  };
  for (const Case &c : cases)
    {
      testing::internal::CaptureStderr ();
      c.run (abfd, text);
      EXPECT_EQ (testing::internal::GetCapturedStderr (),
		 "BFD: " + c.want + "\n");
    }
  bfd_close (abfd);
}

/* The text of a BFD error, with the formats an ambiguous file matches.  */
namespace
{

TEST_F (NamesPathsTest, BfdErrorText)
{
  EXPECT_EQ (take (bfd_error_text (bfd_error_no_memory, nullptr)),
	     bfd_errmsg (bfd_error_no_memory));
  char **matching = (char **) malloc (3 * sizeof (char *));
  matching[0] = (char *) "pe-x86-64";
  matching[1] = (char *) "pei-x86-64";
  matching[2] = nullptr;
  EXPECT_EQ (
    take (bfd_error_text (bfd_error_file_ambiguously_recognized, matching)),
    std::string (bfd_errmsg (bfd_error_file_ambiguously_recognized))
      + ".\nMatching formats: pe-x86-64 pei-x86-64.\n"
	"Use \"set zorvtarget format-name\" to specify the format.");
}

} // namespace
