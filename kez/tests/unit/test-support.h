/* Shared set-up of the debugger's unit tests.  */
#ifndef KEZ_TESTS_TEST_SUPPORT_H
#define KEZ_TESTS_TEST_SUPPORT_H

#include "defs.h"
#include "exceptions.h"
#include "osabi.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

/* Point every global stream at a fresh memory stream, answer questions
   with their defaults and install the tables of operations
   (operation_tables_install).  */
void test_streams_init (void);

/* Start the debugger's modules and its top level (the settings and
   commands start-up adds after the modules), once per test program,
   whichever test asks first: every test then finds the same commands,
   whatever ran before it.  */
void test_debugger_init (void);
/* Delete every breakpoint and number the next user breakpoint 1, as the
   debugger does when it starts: for a test that makes breakpoints, before
   and after it.  */
void test_breakpoints_reset (void);

struct cmd_list_element;

/* The values of the settings NAMES (each the words after "set", such as
   "sysroot" or "mem inaccessible-by-default"), saved when the record is
   made and put back when it goes, without the reaction a change through
   the "set" command has: for a fixture whose tests change settings, even
   to values the command cannot set again (an empty system root).  */
class test_saved_settings
{
public:
  explicit test_saved_settings (std::initializer_list<const char *> names);
  ~test_saved_settings ();
  test_saved_settings (const test_saved_settings &) = delete;
  test_saved_settings &operator= (const test_saved_settings &) = delete;

private:
  struct saved
  {
    struct cmd_list_element *setting;
    /* A text setting's value (null when it had none), or a number's, or
       an enumeration's word.  */
    char *text;
    int number;
    const char *word;
  };
  std::vector<saved> m_saved;
};

/* The text written to standard output and standard error since the last
   call, each collected and cleared.  */
std::string test_stdout_take (void);
std::string test_stderr_take (void);
/* TEXT, freed with mem_free; "<none>" for a null pointer.  */
std::string test_take_text (char *text);
/* What BODY writes straight to the process's standard output and error
   (file descriptors 1 and 2), as a warning does once it handed the
   terminal back.  */
std::string test_process_output_of (function_view<void ()> body);

/* A fuzz harness's input as one line of text: the first byte, put in
   *SELECTOR, chooses what is done with the rest, put in *TEXT.  False when
   the input is empty or the rest is not a single line (it holds a NUL or a
   line end).  */
bool test_fuzz_line (const uint8_t *data, size_t size, unsigned *selector,
		     std::string *text);

/* Run BODY under an outermost catcher for every kind; return the record
   (reason 0 when BODY completed).  The message is copied into
   *MESSAGE when given.  */
struct exception_record test_run_caught (function_view<void ()> body,
					 std::string *message = nullptr);

/* Run the command line COMMAND under an outermost catcher; what it wrote
   to standard output since the last take, followed by the message of the
   error that ended it, if any.  */
std::string test_command (const char *command);

/* The text the command line LINE writes, or "error: " and the message
   of the error that ends it.  */
std::string test_command_output (const std::string &line);

/* The message of the error that BODY raised, or OTHERWISE when it
   raised none.  */
std::string test_error_of (function_view<void ()> body,
			   const char *otherwise = "<no error>");

/* Run BODY in a fresh copy of this test program (running only the
   current test), for a test that needs state no earlier test may have
   touched: what the debugger's modules register for good, the value
   history.  The test fails when a check in BODY failed.  */
void test_in_fresh_process (function_view<void ()> body);

/* In a death test's child: report on the real standard error, where the
   death test looks for the message.  */
void test_report_on_real_stderr (void);

/* A death test of STATEMENT whose report on standard error matches
   REGEX.  */
#define EXPECT_DEATH_REPORTED(statement, regex)                               \
  EXPECT_DEATH (                                                              \
    {                                                                         \
      test_report_on_real_stderr ();                                          \
      statement;                                                              \
    },                                                                        \
    regex)

/* The sections of a test ELF file: each a name and its contents.  */
typedef std::vector<std::pair<std::string, std::vector<kez_byte>>>
  test_elf_sections;

/* Write SECTIONS, in order, to a new file in /tmp named after STEM: an
   ELF file of the BFD target TARGET for the architecture ARCH_NAME (as
   bfd_scan_arch reads it).  The file's path.  */
std::string test_write_elf (const char *stem, const char *target,
			    const char *arch_name,
			    const test_elf_sections &sections);

/* A note of a test core file: the owner's name, the type and the
   description.  */
struct test_core_note
{
  std::string name;
  uint32_t type;
  std::vector<kez_byte> desc;
};

/* A memory segment of a test core file: its address and bytes.  */
struct test_core_segment
{
  uint64_t address;
  std::vector<kez_byte> contents;
};

/* Write an ELF core file for x86-64 (ELF64) or 32-bit x86 to a new file in
   /tmp named after STEM, as the system writes one: a note segment with
   NOTES, in order, then one loadable segment per entry of SEGMENTS.  The
   file's path.  */
std::string test_write_core (const char *stem, bool elf64,
			     const std::vector<test_core_note> &notes,
			     const std::vector<test_core_segment> &segments);

struct kezarch;
struct target_desc;

/* The little-endian architecture of the BFD architecture ARCH_NAME (as
   bfd_scan_arch reads it) for OSABI and the description DESC (null for
   the built-in one).  */
struct kezarch *test_find_arch (const char *arch_name, enum kez_osabi osabi,
				const struct target_desc *desc = nullptr);

/* The contents of a ".module" section of a Windows core file: the load
   address BASE and the NAME of a module, whose length field claims
   EXTRA_LENGTH bytes more than the name holds.  */
std::vector<kez_byte> test_windows_module (uint32_t base,
					   const std::string &name,
					   int extra_length = 0);

#endif
