/* libFuzzer harness of the trace-file reader and of the text forms of
   trace definitions: the input is written to a private file and opened
   as a trace file ("target tfile"), as a user does, on the x86-64
   GNU/Linux architecture.  What the file holds is then looked at without
   changing it: the trace status, the tracepoints and trace state
   variables it defines, each trace frame "tfind" reaches (from the
   start, onwards, by pc, by tracepoint, inside and outside a range
   around the frame's pc) with its registers, its memory blocks and the
   variables it recorded; then the file is closed and what it defined is
   deleted, so that every input starts alike.

   Each line of the definition part of the input (after the first eight
   bytes, up to the first empty line), whole and without its first word,
   is also handed alone in a buffer of its own size to the parsers of
   status lines, of tracepoint and of trace state variable definitions
   and of static marker definitions, as a trace file or a remote stub
   gives them.

   The debugger writes CTF trace directories ("tsave -ctf") but has no
   target that reads them, so only the trace-file form is read here.

   Errors the debugger raises are the expected outcome of most inputs; an
   internal error ends the process and is reported as a fault.

   With KEZ_FUZZ_ECHO set in the environment, each command and what it
   wrote are shown on standard error, to see what an input does.  */
#include "test-arch.h"
#include "test-support.h"
#include "test-target.h"

#include "kezarch.h"
#include "target.h"
#include "top.h"
#include "tracepoint.h"
#include "utils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerInitialize (int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t *data, size_t size);

namespace
{

struct kezarch *arch;
bool echo;

/* How many frames "tfind" steps through at most.  */
const int max_frames = 8;

/* Run the command LINE with its output collected, as the scripting
   layer's commands run them: what it wrote.  */
std::string
run (const std::string &line)
{
  std::string out = test_command_output (line);
  std::string err = test_stderr_take ();
  test_stdout_take ();
  if (echo)
    fprintf (stderr, "(kez) %s\n%s%s", line.c_str (), out.c_str (),
	     err.c_str ());
  return out;
}

/* LINE, alone in a buffer of its own size, through the parsers of the
   text forms.  */
void
parse_line (const std::string &line)
{
  std::vector<char> buf (line.size () + 1);
  memcpy (buf.data (), line.c_str (), line.size () + 1);
  const char *text = buf.data ();
  struct trace_status ts = {};
  test_run_caught ([&] () { trace_status_parse (text, &ts); });
  struct uploaded_tp *tps = nullptr;
  test_run_caught ([&] () { tracepoint_def_parse (text, &tps); });
  uploaded_tps_free (&tps);
  struct uploaded_tsv *tsvs = nullptr;
  test_run_caught ([&] () { tsv_def_parse (text, &tsvs); });
  uploaded_tsvs_free (&tsvs);
  test_run_caught ([&] () {
    const char *p = text;
    struct static_tracepoint_marker marker;
    marker_def_parse (&p, &marker);
  });
}

/* Each line of the definitions in TEXT, whole and after the word that
   names its kind in a trace file ("status ", "tp ", "tsv "), through the
   parsers.  */
void
parse_lines (const std::string &text)
{
  size_t start = 0;
  while (start < text.size ())
    {
      size_t end = text.find ('\n', start);
      if (end == std::string::npos)
	end = text.size ();
      std::string line = text.substr (start, end - start);
      parse_line (line);
      size_t space = line.find (' ');
      if (space != std::string::npos)
	parse_line (line.substr (space + 1));
      start = end + 1;
    }
  test_stdout_take ();
  test_stderr_take ();
}

/* Look at the selected trace frame: registers, the memory blocks and
   variables it recorded, and what collected it.  */
void
look_at_frame (void)
{
  run ("info registers");
  run ("print $pc");
  run ("x/2xg $sp");
  run ("print $trace_frame");
  run ("print $tracepoint");
  run ("tdump");
  run ("info tvariables");
  std::vector<std::pair<ULONGEST, ULONGEST>> blocks;
  test_run_caught ([&] () {
    struct traceframe_info *info = traceframe_contents_get ();
    if (info != nullptr)
      blocks = info->memory;
  });
  int n = 0;
  for (const auto &b : blocks)
    {
      if (n++ == 4)
	break;
      std::string addr = hex_string ((LONGEST) b.first);
      run ("x/4xb " + addr);
      run ("x/2xg " + addr + " - 4");
      run ("output *(char (*)["
	   + std::to_string (b.second > 16 ? 16 : b.second + 1) + "]) "
	   + addr);
    }
}

} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  /* The modules, program space 1 with inferior 1, the default
     architecture and the command loop's state, as at start-up.  */
  test_arch::setup ();
  test_target::spaces_setup ();
  current_architecture_init ();
  top_level_init ();
  language_select (language_c);
  arch = test_find_arch ("i386:x86-64", KEZ_OSABI_LINUX);
  if (arch == nullptr)
    abort ();
  echo = getenv ("KEZ_FUZZ_ECHO") != nullptr;
  run ("set confirm off");
  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  std::string input ((const char *) data, size);

  /* The definitions: the text lines after the header, up to the first
     empty one.  */
  if (size > 8)
    {
      std::string defs = input.substr (8);
      size_t end = defs.find ("\n\n");
      parse_lines (end == std::string::npos ? defs : defs.substr (0, end + 1));
    }

  /* A directory of its own for each input, removed once it is done
     with.  */
  char dir[] = "/tmp/kez-tracefile-fuzz-XXXXXX";
  if (mkdtemp (dir) == nullptr)
    abort ();
  std::string trace_path = std::string (dir) + "/trace.tf";
  int fd = open (trace_path.c_str (), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0)
    abort ();
  if (write (fd, data, size) != (ssize_t) size)
    abort ();
  close (fd);

  set_target_kezarch (arch);
  run ("target tfile " + trace_path);
  if (strcmp (target_stack->to_shortname, "tfile") == 0)
    {
      run ("tstatus");
      run ("info breakpoints");
      run ("info tvariables");
      run ("tfind start");
      for (int i = 0; i < max_frames && current_traceframe_number () >= 0; i++)
	{
	  look_at_frame ();
	  run ("tfind");
	}
      run ("tfind 1");
      run ("tfind pc");
      run ("tfind tracepoint");
      run ("tfind start");
      run ("tfind range $pc - 8, $pc + 8");
      run ("tfind outside $pc, $pc + 1");
      if (current_traceframe_number () >= 0)
	look_at_frame ();
      run ("tfind tracepoint 1");
      run ("tfind end");
      run ("x/4xb 0x401000");
      run ("tstatus");
    }
  test_run_caught ([] () { targets_pop_all (); });
  run ("delete");
  run ("delete tvariable");
  unlink (trace_path.c_str ());
  rmdir (dir);
  test_stdout_take ();
  test_stderr_take ();
  return 0;
}
