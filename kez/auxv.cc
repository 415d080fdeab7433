/* The auxiliary vector of the program: read through the target stack,
   kept per inferior, parsed and shown by "info auxv".  */

#include "auxv.h"

#include "cli/cli-decode.h"
#include "common/print-utils.h"
#include "inferior-list.h"
#include "init.h"
#include "kezarch.h"
#include "observers.h"
#include "target.h"
#include "ui-file.h"
#include "utils.h"
#include "print-options.h"

#include <cstdlib>
#include <cstring>

/* The vector as read: its length (-1 when the read failed) and bytes.  */
struct auxv_record
{
  // Signed, so that a failed read (-1) stays distinct from an empty vector (0). Code that walks
  // the bytes first checks that this is above zero.
  LONGEST length;
  // Owned by the record and released with free, while the record itself comes from new and goes
  // with delete; the two must not be swapped.
  kez_byte *data;
};

// Slot under which each inferior keeps its record. A null slot means that nothing has been read
// yet, not that a read failed.
static const struct inferior_slot_key *auxv_key;

// Also registered as the slot's cleanup function. The argument may be null, since auxv_forget
// passes the slot's value without looking whether it was ever filled.
static void
auxv_record_free (struct inferior *, void *arg)
{
  struct auxv_record *rec = (struct auxv_record *) arg;
  if (rec == nullptr)
    return;
  free (rec->data);
  delete rec;
}

// Drop INF's record so that the next request reads the vector again. The slot must be cleared
// after the free, or auxv_of_current would hand out the dead record and a later cleanup would free
// it twice.
static void
auxv_forget (struct inferior *inf)
{
  auxv_record_free (inf, inferior_slot_get (inf, auxv_key));
  inferior_slot_set (inf, auxv_key, nullptr);
}

static void
auxv_forget_on_inferior (struct inferior *inf)
{
  auxv_forget (inf);
}

// The executable-changed observer passes no inferior, so this one acts on the current inferior and
// does nothing when there is none.
static void
auxv_forget_current (void)
{
  if (inferior_current () != nullptr)
    auxv_forget (inferior_current ());
}

// Return the current inferior's record, reading the vector through OPS only when the slot is
// empty. The slot keeps ownership: callers must not free the result, nor hold it past an event
// that forgets it.
static struct auxv_record *
auxv_of_current (struct target_vector *ops)
{
  struct inferior *inf = inferior_current ();
  struct auxv_record *rec
    = (struct auxv_record *) inferior_slot_get (inf, auxv_key);
  if (rec == nullptr)
    {
      rec = new auxv_record ();
      rec->data = nullptr;
      rec->length
	= target_read_alloc (ops, TARGET_OBJECT_AUXV, nullptr, &rec->data);
      // Stored even when the read failed or gave nothing, so later calls get the same answer
      // without asking the target again until the record is forgotten.
      inferior_slot_set (inf, auxv_key, rec);
    }
  return rec;
}

// Decode one entry at *READPTR into *TYPEP and *VALP. An architecture with its own parser takes
// precedence over the target's method. Callers here loop while the result is positive and rely on
// *READPTR moving forward.
int
target_auxv_parse (struct target_vector *ops, kez_byte **readptr,
		   kez_byte *endptr, CORE_ADDR *typep, CORE_ADDR *valp)
{
  struct kezarch *arch = target_kezarch ();
  if (kezarch_auxv_parse_p (arch))
    return kezarch_auxv_parse (arch, readptr, endptr, typep, valp);
  return current_target.to_auxv_parse (ops, readptr, endptr, typep, valp);
}

// How the value of an entry is shown. For AUXV_STR the value is the address of a string in the
// program, so showing it takes a further memory read.
enum auxv_format
{
  AUXV_DEC,
  AUXV_HEX,
  AUXV_STR
};

struct auxv_entry_kind
{
  int type;
  const char *name;
  const char *description;
  enum auxv_format format;
};

// Searched linearly by type, so gaps in the numbering are harmless and a new entry may go
// anywhere, provided its type is not listed already: the first match wins.
static const struct auxv_entry_kind auxv_kinds[] = {
  { 0, "AT_NULL", "End of vector", AUXV_HEX },
  { 1, "AT_IGNORE", "Entry should be ignored", AUXV_HEX },
  { 2, "AT_EXECFD", "File descriptor of program", AUXV_DEC },
  { 3, "AT_PHDR", "Program headers for program", AUXV_HEX },
  { 4, "AT_PHENT", "Size of program header entry", AUXV_DEC },
  { 5, "AT_PHNUM", "Number of program headers", AUXV_DEC },
  { 6, "AT_PAGESZ", "System page size", AUXV_DEC },
  { 7, "AT_BASE", "Base address of interpreter", AUXV_HEX },
  { 8, "AT_FLAGS", "Flags", AUXV_HEX },
  { 9, "AT_ENTRY", "Entry point of program", AUXV_HEX },
  { 10, "AT_NOTELF", "Program is not ELF", AUXV_DEC },
  { 11, "AT_UID", "Real user ID", AUXV_DEC },
  { 12, "AT_EUID", "Effective user ID", AUXV_DEC },
  { 13, "AT_GID", "Real group ID", AUXV_DEC },
  { 14, "AT_EGID", "Effective group ID", AUXV_DEC },
  { 15, "AT_PLATFORM", "String identifying platform", AUXV_STR },
  { 16, "AT_HWCAP", "Machine-dependent CPU capability hints", AUXV_HEX },
  { 17, "AT_CLKTCK", "Frequency of times()", AUXV_DEC },
  { 18, "AT_FPUCW", "Used FPU control word", AUXV_DEC },
  { 19, "AT_DCACHEBSIZE", "Data cache block size", AUXV_DEC },
  { 20, "AT_ICACHEBSIZE", "Instruction cache block size", AUXV_DEC },
  { 21, "AT_UCACHEBSIZE", "Unified cache block size", AUXV_DEC },
  { 22, "AT_IGNOREPPC", "Entry should be ignored", AUXV_DEC },
  { 23, "AT_SECURE", "Boolean, was exec setuid-like?", AUXV_DEC },
  { 24, "AT_BASE_PLATFORM", "String identifying base platform", AUXV_STR },
  { 25, "AT_RANDOM", "Address of 16 random bytes", AUXV_HEX },
  { 26, "AT_HWCAP2", "Extension of AT_HWCAP", AUXV_HEX },
  { 31, "AT_EXECFN", "File name of executable", AUXV_STR },
  { 32, "AT_SYSINFO", "Special system info/entry points", AUXV_HEX },
  { 33, "AT_SYSINFO_EHDR", "System-supplied DSO's ELF header", AUXV_HEX },
  { 34, "AT_L1I_CACHESHAPE", "L1 Instruction cache information", AUXV_HEX },
  { 35, "AT_L1D_CACHESHAPE", "L1 Data cache information", AUXV_HEX },
  { 36, "AT_L2_CACHESHAPE", "L2 cache information", AUXV_HEX },
  { 37, "AT_L3_CACHESHAPE", "L3 cache information", AUXV_HEX },
  { 2000, "AT_SUN_UID", "Effective user ID", AUXV_DEC },
  { 2001, "AT_SUN_RUID", "Real user ID", AUXV_DEC },
  { 2002, "AT_SUN_GID", "Effective group ID", AUXV_DEC },
  { 2003, "AT_SUN_RGID", "Real group ID", AUXV_DEC },
  { 2004, "AT_SUN_LDELF", "Dynamic linker's ELF header", AUXV_HEX },
  { 2005, "AT_SUN_LDSHDR", "Dynamic linker's section headers", AUXV_HEX },
  { 2006, "AT_SUN_LDNAME", "String giving name of dynamic linker", AUXV_STR },
  { 2007, "AT_SUN_LPAGESZ", "Large pagesize", AUXV_DEC },
  { 2008, "AT_SUN_PLATFORM", "Platform name string", AUXV_STR },
  { 2009, "AT_SUN_HWCAP", "Machine-dependent CPU capability hints", AUXV_HEX },
  { 2010, "AT_SUN_IFLUSH", "Should flush icache?", AUXV_DEC },
  { 2011, "AT_SUN_CPU", "CPU name string", AUXV_STR },
  { 2012, "AT_SUN_EMUL_ENTRY", "COFF entry point address", AUXV_HEX },
  { 2013, "AT_SUN_EMUL_EXECFD", "COFF executable file descriptor", AUXV_DEC },
  { 2014, "AT_SUN_EXECNAME", "Canonicalized file name given to execve",
    AUXV_STR },
  { 2015, "AT_SUN_MMU", "String for name of MMU module", AUXV_STR },
  { 2016, "AT_SUN_LDDATA", "Dynamic linker's data segment address", AUXV_HEX },
  { 2017, "AT_SUN_AUXFLAGS", "AF_SUN_ flags passed from the kernel",
    AUXV_HEX },
};

// Store the value of the first entry of type MATCH in *VALP and return 1. The result is 0 when no
// entry matches and -1 when the vector is empty or could not be read; in both cases *VALP is left
// untouched.
int
target_auxv_search (struct target_vector *ops, CORE_ADDR match,
		    CORE_ADDR *valp)
{
  struct auxv_record *rec = auxv_of_current (ops);
  if (rec->length <= 0)
    return -1;
  // The parser advances this local pointer, not the one in the record, so the kept bytes can be
  // walked again from the start.
  kez_byte *ptr = rec->data;
  kez_byte *end = rec->data + rec->length;
  CORE_ADDR type, val;
  while (target_auxv_parse (ops, &ptr, end, &type, &val) > 0)
    if (type == match)
      {
	*valp = val;
	return 1;
      }
  return 0;
}

// Print the entries and return how many were printed, the terminator included: AT_PAGESZ,
// AT_ENTRY, AT_NULL gives 3. With no bytes to walk, the record's length is returned instead, so a
// negative result means a failed read.
int
fprint_target_auxv (struct ui_file *stream, struct target_vector *ops)
{
  struct auxv_record *rec = auxv_of_current (ops);
  if (rec->length <= 0)
    return (int) rec->length;
  kez_byte *ptr = rec->data;
  kez_byte *end = rec->data + rec->length;
  CORE_ADDR type, val;
  int count = 0;
  struct kezarch *arch = target_kezarch ();
  while (target_auxv_parse (ops, &ptr, end, &type, &val) > 0)
    {
      // These defaults stand for a type missing from the table, which is still printed, with its
      // value in hexadecimal.
      const char *name = "???";
      const char *description = "";
      enum auxv_format format = AUXV_HEX;
      for (const auxv_entry_kind &k : auxv_kinds)
	if ((CORE_ADDR) k.type == type)
	  {
	    name = k.name;
	    description = k.description;
	    format = k.format;
	    break;
	  }
      // The widths are minimums: a 38-character description such as that of AT_HWCAP is printed
      // whole and pushes its value to the right.
      stream_printf (stream, "%-4s %-20s %-30s ", plongest (type), name,
		     description);
      switch (format)
	{
	case AUXV_DEC:
	  stream_printf (stream, "%s\n", pulongest (val));
	  break;
	case AUXV_HEX:
	  stream_printf (stream, "%s\n", format_target_address (arch, val));
	  break;
	case AUXV_STR:
	  {
	    // The address is optional, following the user's print settings; the string is printed
	    // either way.
	    if (user_print_options.address_print)
	      stream_printf (stream, "%s ", format_target_address (arch, val));
	    // Stays null if the read supplies no string, in which case an empty pair of quotes is
	    // printed.
	    char *text = nullptr;
	    int error = 0;
	    target_read_string (val, &text, 4096, &error);
	    stream_printf (stream, "\"%s\"\n", text != nullptr ? text : "");
	    free (text);
	  }
	  break;
	}
      count++;
      // Stop at the terminator, after counting it, so that bytes following it in the buffer are
      // not shown as entries. target_auxv_search has no such stop and goes on until the parser
      // gives up.
      if (type == 0)
	break;
    }
  return count;
}

static void
info_auxv_command (char *, int)
{
  if (!target_any_has_stack ())
    raise_error ("The program has no auxiliary information now.");
  int n = fprint_target_auxv (stdout_stream, &current_target);
  // Negative and zero counts get separate messages, which works because fprint_target_auxv passes
  // the failed length through.
  if (n < 0)
    raise_error ("No auxiliary vector found, or failed reading it.");
  if (n == 0)
    raise_error ("Auxiliary vector is empty.");
}

void
_initialize_auxv (void)
{
  // The key must exist before any of the functions above touches a slot, hence before the command
  // and the observers are installed.
  auxv_key = inferior_slot_register (nullptr, auxv_record_free);
  install_info_cmd ("auxv", info_auxv_command,
		    "Display the inferior's auxiliary vector.\n"
		    "This is information provided by the operating system "
		    "at program startup.");
  // A kept vector describes one run of one program, so it is dropped when the inferior exits, when
  // one appears and when the executable changes.
  observer_attach_inferior_exit (auxv_forget_on_inferior);
  observer_attach_inferior_appeared (auxv_forget_on_inferior);
  observer_attach_executable_changed (auxv_forget_current);
}
