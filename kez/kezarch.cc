/* The architecture vector: creation, registration, look-up, per-
   architecture data, the generated accessors and the dump.  */

#include "defs.h"
#include "init.h"
#include "kezarch.h"
#include "kezarch-support.h"
#include "kezarch-defaults.h"
#include "frame-id.h"
#include "observers.h"
#include "ui-out.h"
#include "ui-file.h"
#include "utils.h"
#include "cli/cli-decode.h"

#include <floatformat.h>
#include <libiberty.h>
#include <obstack.h>

// Keeps one record per architecture variant and finds or builds the right one for a request.
// Support code registers an init function per BFD architecture; a look-up fills the request, finds
// that registration and lets its init function reuse a listed record or build one with
// kezarch_new, which is then verified, marked initialized and listed. The table
// kezarch-components.def is expanded repeatedly under different macros to give the fields, their
// defaults, the accessors and the dump, so these stay in step. Modules can attach their own data
// to a record through registered keys. One record at a time is the current inferior's.
#define obstack_chunk_alloc xmalloc
// The obstack macros take and release their chunks through these two names, so both must be
// defined before the first obstack_init below.
#define obstack_chunk_free free

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Any non-zero level logs registration and look-up and dumps each new architecture; from 2 up, the
// calls of the generated getters and methods are logged too.
unsigned int kezarch_debug = 0;

/* The accessors are expanded inside the settings table; their failures
   still name this file.  */
static const char kezarch_file[] = __FILE__;

#define kezarch_assert(expr)                                                  \
  kez_assert_in (kezarch_file, expr, __func__, #expr)

/* The record.  Head fields first, then the data slots, then every
   setting of the table.  */
struct kezarch
{
  // 0 while an init function is still filling the record, 1 once find_arch_by_info has verified
  // it. It decides whether late data may be computed, whether the record may be freed and whether
  // it may become current.
  int initialized_p;
  // Holds the record itself as well as everything allocated for it, so the obstack header is
  // allocated separately and must outlive the record.
  struct obstack *obstack;

  // Part of the identity that kezarch_list_lookup compares, along with byte_order, osabi and
  // target_desc. byte_order_for_code is not compared.
  const struct bfd_arch_info *bfd_arch_info;
  enum bfd_endian byte_order;
  enum bfd_endian byte_order_for_code;
  enum kez_osabi osabi;
  const struct target_desc *target_desc;
  // The support code's own data, stored as the pointer given to kezarch_new; kezarch_free does not
  // free it separately.
  void *tdep;
  // Null until the look-up copies it from the registration, so a dump made during construction
  // leaves this part out.
  kezarch_dump_tdep_ftype *dump_tdep;

  // The number of keys registered when the record was created. A key registered later has an index
  // past the end, and using it with this record fails an assertion.
  uint32_t nr_data;
  // One slot per key index; null means that the value has not been computed or set yet.
  void **data;

// The INFO entries expand to nothing here because the head fields above already declare them; the
// other entries each add one field.
#define KEZARCH_INFO(name, type, dump)
#define KEZARCH_VALUE(name, type, dflt, check, dump) type name;
#define KEZARCH_VALUE_P KEZARCH_VALUE
#define KEZARCH_METHOD(name, result, gparams, mparams, args, dflt)            \
  kezarch_##name##_ftype *name;
#define KEZARCH_METHOD_P KEZARCH_METHOD
#include "kezarch-components.def"
#undef KEZARCH_INFO
#undef KEZARCH_VALUE
#undef KEZARCH_VALUE_P
#undef KEZARCH_METHOD
#undef KEZARCH_METHOD_P
};

/* ------------------------------------------------------------------ */
/* Data keys.  */

struct kezarch_data_key
{
  // The slot this key uses in every architecture's data array; handed out in order of registration
  // from 0.
  uint32_t index;
  // 1 normally, 0 while post_init runs for this key.
  int init_p;
  // The two public registration functions each set one of these callbacks and leave the other
  // null; kezarch_data chooses the time of computation by which one is there.
  kezarch_data_pre_init_ftype *pre_init;
  kezarch_data_post_init_ftype *post_init;
};

// Links the keys in order of registration. No code here removes an entry, so key pointers held by
// modules stay valid.
struct kezarch_data_registration
{
  struct kezarch_data_key *data;
  struct kezarch_data_registration *next;
};

static struct kezarch_data_registration *data_registrations;
// Both the next free index and the size of the data array of the next architecture created.
static uint32_t data_registration_count;

// Appends at the tail and gives the key the next index. The first key gets 0, the second 1, and a
// record created after both has two slots.
static const struct kezarch_data_key *
kezarch_data_register (kezarch_data_pre_init_ftype *pre_init,
		       kezarch_data_post_init_ftype *post_init)
{
  struct kezarch_data_registration **curr = &data_registrations;
  while (*curr != nullptr)
    curr = &(*curr)->next;
  *curr = XNEW (struct kezarch_data_registration);
  (*curr)->next = nullptr;
  (*curr)->data = XNEW (struct kezarch_data_key);
  (*curr)->data->index = data_registration_count++;
  (*curr)->data->pre_init = pre_init;
  (*curr)->data->post_init = post_init;
  (*curr)->data->init_p = 1;
  return (*curr)->data;
}

// PRE_INIT receives just the obstack, not the architecture, so its value can be computed while the
// architecture is still being built.
const struct kezarch_data_key *
kezarch_data_register_pre (kezarch_data_pre_init_ftype *pre_init)
{
  return kezarch_data_register (pre_init, nullptr);
}

// POST_INIT receives the architecture and may read its settings, so it is held back until the
// record has been verified.
const struct kezarch_data_key *
kezarch_data_register_post (kezarch_data_post_init_ftype *post_init)
{
  return kezarch_data_register (nullptr, post_init);
}

// Fills a slot by hand, once: the slot must still be empty and the key must not have an early
// initialiser. For a key with a late one, a non-null POINTER set here means that the initialiser
// is not run for this architecture.
void
deprecated_set_kezarch_data (struct kezarch *kezarch,
			     const struct kezarch_data_key *data,
			     void *pointer)
{
  kez_assert (data->index < kezarch->nr_data);
  kez_assert (kezarch->data[data->index] == NULL);
  kez_assert (data->pre_init == NULL);
  kezarch->data[data->index] = pointer;
}

// Computes the value on first use and keeps it for the life of the architecture. Null comes back
// just when the slot is empty and the key has no early initialiser and the architecture is not
// initialized yet; the caller must then do without the value.
void *
kezarch_data (struct kezarch *kezarch, const struct kezarch_data_key *data)
{
  kez_assert (data->index < kezarch->nr_data);
  if (kezarch->data[data->index] == nullptr)
    {
      // Early initialisers are tried whatever the state of the record.
      if (data->pre_init != nullptr)
	kezarch->data[data->index] = data->pre_init (kezarch->obstack);
      else if (kezarch->initialized_p && data->post_init != nullptr)
	{
	  /* A late initialiser that asks for its own key would recurse
	     for ever.  */
	  struct kezarch_data_key *key = (struct kezarch_data_key *) data;
	  // The flag belongs to the key and not to the architecture, so while the initialiser runs,
	  // asking for an empty slot of the same key in another architecture fails here as well.
	  kez_assert (data->init_p);
	  key->init_p = 0;
	  void *result;
	  try
	    {
	      result = data->post_init (kezarch);
	    }
	  catch (...)
	    {
	      // Restore the flag before passing the error on; left at 0, it would make every later
	      // attempt at this key fail the assertion. The slot stays null, so the next request tries
	      // again.
	      key->init_p = 1;
	      throw;
	    }
	  key->init_p = 1;
	  kezarch->data[data->index] = result;
	}
      else
	return nullptr;
      // An initialiser must not return null: the slot would look empty and the work would be
      // repeated at each request.
      kez_assert (kezarch->data[data->index] != NULL);
    }
  return kezarch->data[data->index];
}

/* ------------------------------------------------------------------ */
/* Creation.  */

struct kezarch *
kezarch_new (const struct kezarch_info *info, void *tdep)
{
  // The header comes from the heap and not from the obstack it manages, so that kezarch_free can
  // still reach it when the chunks are gone.
  struct obstack *obstack = XNEW (struct obstack);
  obstack_init (obstack);

  struct kezarch *kezarch = XOBNEW (obstack, struct kezarch);
  // Obstack memory is not cleared. Zeroing leaves initialized_p at 0 and dump_tdep null, which the
  // look-up relies on to tell a new record from a reused one.
  memset (kezarch, 0, sizeof (*kezarch));
  kezarch->obstack = obstack;

  // Taken once, so that the array and its recorded size agree even if more keys are registered
  // later.
  kezarch->nr_data = data_registration_count;
  kezarch->data = XOBNEWVEC (obstack, void *, kezarch->nr_data);
  memset (kezarch->data, 0, sizeof (void *) * kezarch->nr_data);

  kezarch->bfd_arch_info = info->bfd_arch_info;
  kezarch->byte_order = info->byte_order;
  kezarch->byte_order_for_code = info->byte_order_for_code;
  kezarch->osabi = info->osabi;
  kezarch->target_desc = info->target_desc;
  kezarch->tdep = tdep;

#define KEZARCH_INFO(name, type, dump)
// Each setting starts from the default in the table; the init function then overrides what it
// needs through the set_kezarch_ functions, and verify_kezarch supplies what must wait until those
// have run.
#define KEZARCH_VALUE(name, type, dflt, check, dump) kezarch->name = dflt;
#define KEZARCH_VALUE_P KEZARCH_VALUE
#define KEZARCH_METHOD(name, result, gparams, mparams, args, dflt)            \
  kezarch->name = dflt;
#define KEZARCH_METHOD_P KEZARCH_METHOD
#include "kezarch-components.def"
#undef KEZARCH_INFO
#undef KEZARCH_VALUE
#undef KEZARCH_VALUE_P
#undef KEZARCH_METHOD
#undef KEZARCH_METHOD_P

  return kezarch;
}

// For an init function that gives up on a record it has begun. Initialized records are refused,
// because the registration list and other holders still point to them.
void
kezarch_free (struct kezarch *arch)
{
  kez_assert (arch != NULL);
  kez_assert (!arch->initialized_p);
  // Saved first, as ARCH itself lies in the obstack and must not be read after the next call.
  struct obstack *obstack = arch->obstack;
  // Freeing down to a null object releases every chunk, and with them the record, its data array
  // and all that kezarch_obstack_zalloc gave out.
  obstack_free (obstack, 0);
  free (obstack);
}

// Zeroed memory that lives exactly as long as ARCH; it must not be passed to free.
void *
kezarch_obstack_zalloc (struct kezarch *arch, long size)
{
  void *data = obstack_alloc (arch->obstack, size);
  memset (data, 0, size);
  return data;
}

struct obstack *
kezarch_obstack (struct kezarch *arch)
{
  return arch->obstack;
}

int
kezarch_initialized_p (struct kezarch *arch)
{
  return arch->initialized_p;
}

void *
kezarch_tdep (struct kezarch *kezarch)
{
  if (kezarch_debug >= 2)
    stream_printf (stdlog_stream, "kezarch_tdep called\n");
  return kezarch->tdep;
}

// Compares the installed function with the default itself, so a caller can tell that the method
// does nothing without calling it.
int
kezarch_elf_msymbol_special_default_p (struct kezarch *kezarch)
{
  return kezarch->elf_make_msymbol_special == default_elf_make_msymbol_special;
}

/* Check a new architecture and supply the late defaults.  */
static void
verify_kezarch (struct kezarch *kezarch)
{
  struct ui_file *log = membuf_stream_new ();
  // On the cleanup chain, so the stream is deleted even when an error leaves the function early.
  struct cleanup *cleanups = cleanup_push_stream_delete (log);

  // Problems are collected in the log and not raised one by one, so that a single error names all
  // of them.
  if (kezarch->byte_order == BFD_ENDIAN_UNKNOWN)
    stream_printf (log, "\n\tbyte-order");
  if (kezarch->bfd_arch_info == nullptr)
    stream_printf (log, "\n\tbfd_arch_info");

  int order = kezarch->byte_order == BFD_ENDIAN_BIG ? 0 : 1;
  (void) order;
  // A null format means that the init function chose none. The whole pair is installed and not one
  // element, since users pick by byte order later.
  if (kezarch->half_format == nullptr)
    kezarch->half_format = floatformats_ieee_half;
  if (kezarch->float_format == nullptr)
    kezarch->float_format = floatformats_ieee_single;
  if (kezarch->double_format == nullptr)
    kezarch->double_format = floatformats_ieee_double;
  // Without a format of its own, long double is treated like double.
  if (kezarch->long_double_format == nullptr)
    kezarch->long_double_format = floatformats_ieee_double;
  // These two run after the init function because they follow the final ptr_bit: with 64-bit
  // pointers and 8-bit chars, addr_bit becomes 64 and dwarf2_addr_size 8, unless they were set
  // explicitly.
  if (kezarch->addr_bit == 0)
    kezarch->addr_bit = kezarch->ptr_bit;
  if (kezarch->dwarf2_addr_size == 0)
    kezarch->dwarf2_addr_size = kezarch->ptr_bit / KEZ_TARGET_CHAR_BIT;
  // -1 stands for not set, so that an explicit 0 for unsigned char is kept.
  if (kezarch->char_signed == -1)
    kezarch->char_signed = 1;

  // From here on there is no usable default: the architecture must supply each of these itself.
  if (kezarch->num_regs == -1)
    stream_printf (log, "\n\tnum_regs");
  if (kezarch->register_name == nullptr)
    stream_printf (log, "\n\tregister_name");
  if (kezarch->skip_prologue == nullptr)
    stream_printf (log, "\n\tskip_prologue");
  if (kezarch->inner_than == nullptr)
    stream_printf (log, "\n\tinner_than");
  if (kezarch->breakpoint_from_pc == nullptr)
    stream_printf (log, "\n\tbreakpoint_from_pc");
  if (kezarch->print_insn == nullptr)
    stream_printf (log, "\n\tprint_insn");
  // These methods come together or not at all: the comparison fails when just one of the two is
  // installed. The next test pairs copy_insn with the location method in the same way.
  if ((kezarch->displaced_step_copy_insn == nullptr)
      != (kezarch->displaced_step_free_closure == nullptr))
    stream_printf (log, "\n\tdisplaced_step_free_closure");
  if ((kezarch->displaced_step_copy_insn == nullptr)
      != (kezarch->displaced_step_location == nullptr))
    stream_printf (log, "\n\tdisplaced_step_location");

  long length;
  // The text is a separate allocation that both paths below must free.
  char *text = stream_collect_text (log, &length);
  if (length > 0)
    {
      // Copied into a string so that the buffer and the stream can be released before the error
      // leaves this function.
      std::string problems (text);
      mem_free (text);
      cleanup_run_to (cleanups);
      raise_internal_error (__FILE__, __LINE__,
			    "verify_kezarch: the following are invalid ...%s",
			    problems.c_str ());
    }
  mem_free (text);
  cleanup_run_to (cleanups);
}

/* ------------------------------------------------------------------ */
/* Accessors.  */

#define KEZARCH_LOG_CALL(name)                                                \
  do                                                                          \
    {                                                                         \
      if (kezarch_debug >= 2)                                                 \
	stream_printf (stdlog_stream, "kezarch_" #name " called\n");          \
    }                                                                         \
  while (0)

// A getter with no setter: these fields are fixed by kezarch_new.
#define KEZARCH_INFO(name, type, dump)                                        \
  type kezarch_##name (struct kezarch *kezarch)                               \
  {                                                                           \
    kezarch_assert (kezarch != NULL);                                         \
    KEZARCH_LOG_CALL (name);                                                  \
    return kezarch->name;                                                     \
  }
// CHECK is an expression from the table that may use the kezarch parameter. It is tested on each
// read and not in the setter, so a bad or missing value shows up at the first use and not where it
// was stored.
#define KEZARCH_VALUE(name, type, dflt, check, dump)                          \
  type kezarch_##name (struct kezarch *kezarch)                               \
  {                                                                           \
    kezarch_assert (kezarch != NULL);                                         \
    kezarch_assert (check);                                                   \
    KEZARCH_LOG_CALL (name);                                                  \
    return kezarch->name;                                                     \
  }                                                                           \
  void set_kezarch_##name (struct kezarch *kezarch, type name)                \
  {                                                                           \
    kezarch->name = name;                                                     \
  }
// The predicate tells whether the value differs from 0 and does not run CHECK, so it can be called
// before the getter to avoid a failed assertion.
#define KEZARCH_VALUE_P(name, type, dflt, check, dump)                        \
  int kezarch_##name##_p (struct kezarch *kezarch)                            \
  {                                                                           \
    kezarch_assert (kezarch != NULL);                                         \
    return kezarch->name != 0;                                                \
  }                                                                           \
  KEZARCH_VALUE (name, type, dflt, check, dump)
// ARGS is the argument list in parentheses, passed to the stored pointer as the table writes it.
// Calling a method that was never installed fails the second assertion instead of jumping through
// a null pointer.
#define KEZARCH_METHOD(name, result, gparams, mparams, args, dflt)            \
  result kezarch_##name gparams                                               \
  {                                                                           \
    kezarch_assert (kezarch != NULL);                                         \
    kezarch_assert (kezarch->name != NULL);                                   \
    KEZARCH_LOG_CALL (name);                                                  \
    return kezarch->name args;                                                \
  }                                                                           \
  void set_kezarch_##name (struct kezarch *kezarch,                           \
			   kezarch_##name##_ftype *name)                      \
  {                                                                           \
    kezarch->name = name;                                                     \
  }
// Optional methods: callers ask the _p function first, since the call itself still asserts that
// the method is there.
#define KEZARCH_METHOD_P(name, result, gparams, mparams, args, dflt)          \
  int kezarch_##name##_p (struct kezarch *kezarch)                            \
  {                                                                           \
    kezarch_assert (kezarch != NULL);                                         \
    return kezarch->name != NULL;                                             \
  }                                                                           \
  KEZARCH_METHOD (name, result, gparams, mparams, args, dflt)
#include "kezarch-components.def"
#undef KEZARCH_INFO
#undef KEZARCH_VALUE
#undef KEZARCH_VALUE_P
#undef KEZARCH_METHOD
#undef KEZARCH_METHOD_P

/* ------------------------------------------------------------------ */
/* The dump.  */

/* The entries of a string list joined by ", " in one static buffer.  */
static const char *
pstring_list (const char *const *list)
{
  // Shared by all calls, so a result holds just until the next one, and a list may take at most 99
  // characters with its separators.
  static char ret[100];
  if (list == nullptr)
    return "(null)";
  ret[0] = '\0';
  size_t offset = 0;
  for (const char *const *p = list; *p != nullptr; ++p)
    {
      // Looking one entry ahead leaves no separator after the last: the list "r0", "r1" adds "r0,
      // " (4 characters) and then "r1" (2), giving "r0, r1" with offset 6.
      const char *sep = p[1] != nullptr ? ", " : "";
      size_t len = strlen (*p) + strlen (sep);
      // The strict comparison keeps one byte for the terminating null.
      kez_assert (offset + len < sizeof (ret));
      strcpy (ret + offset, *p);
      strcat (ret + offset, sep);
      offset += len;
    }
  return ret;
}

// The dump_text_ functions turn a field into text for the dump. The table's dump column names one
// by its suffix, so a new suffix there needs a function of that name here.
static const char *
dump_text_INT (LONGEST value)
{
  return plongest (value);
}

// Printed with 16 digits whatever the architecture's address width.
static const char *
dump_text_ADDR (CORE_ADDR value)
{
  return hex_string_custom (value, 16);
}

static const char *
dump_text_PTR (const void *value)
{
  return hex_pointer_text (value);
}

static const char *
dump_text_ARCH_INFO (const struct bfd_arch_info *info)
{
  return info != nullptr ? info->printable_name : "(null)";
}

// The name of the first, big-endian format stands for the pair. A null pair or null first element
// is allowed, as a dump may meet a setting that was never filled in.
static const char *
dump_text_FLOATFORMAT (const struct floatformat **formats)
{
  return formats != nullptr && formats[0] != nullptr ? formats[0]->name
						     : "(null)";
}

static const char *
dump_text_STRING (const char *text)
{
  return text != nullptr ? text : "(null)";
}

static const char *
dump_text_STRING_LIST (const char *const *list)
{
  return pstring_list (list);
}

typedef void dump_line_ftype (struct kezarch *kezarch, struct ui_file *file);

// Pairs a setting's name with its printer, so that the entries can be sorted without touching the
// printers.
struct dump_entry
{
  const char *name;
  dump_line_ftype *print;
};

// Reads the field directly and not through its getter, so an unset value is printed instead of
// failing its check, and the dump adds no call messages to the log.
#define KEZARCH_INFO(name, type, dump)                                        \
  static void dump_##name (struct kezarch *kezarch, struct ui_file *file)     \
  {                                                                           \
    stream_printf (file, "kezarch_dump: " #name " = %s\n",                    \
		   dump_text_##dump (kezarch->name));                         \
  }
#define KEZARCH_VALUE(name, type, dflt, check, dump)                          \
  KEZARCH_INFO (name, type, dump)
// Prints the predicate first, so the reader can see whether the value below it counts as set.
#define KEZARCH_VALUE_P(name, type, dflt, check, dump)                        \
  static void dump_##name (struct kezarch *kezarch, struct ui_file *file)     \
  {                                                                           \
    stream_printf (file, "kezarch_dump: kezarch_" #name "_p() = %d\n",        \
		   kezarch_##name##_p (kezarch));                             \
    stream_printf (file, "kezarch_dump: " #name " = %s\n",                    \
		   dump_text_##dump (kezarch->name));                         \
  }
// A method has no readable value, so its address is shown; it can be matched against the program's
// symbols.
#define KEZARCH_METHOD(name, result, gparams, mparams, args, dflt)            \
  static void dump_##name (struct kezarch *kezarch, struct ui_file *file)     \
  {                                                                           \
    stream_printf (file, "kezarch_dump: " #name " = <%s>\n",                  \
		   hex_pointer_text ((const void *) kezarch->name));          \
  }
#define KEZARCH_METHOD_P(name, result, gparams, mparams, args, dflt)          \
  static void dump_##name (struct kezarch *kezarch, struct ui_file *file)     \
  {                                                                           \
    stream_printf (file, "kezarch_dump: kezarch_" #name "_p() = %d\n",        \
		   kezarch_##name##_p (kezarch));                             \
    stream_printf (file, "kezarch_dump: " #name " = <%s>\n",                  \
		   hex_pointer_text ((const void *) kezarch->name));          \
  }
#include "kezarch-components.def"
#undef KEZARCH_INFO
#undef KEZARCH_VALUE
#undef KEZARCH_VALUE_P
#undef KEZARCH_METHOD
#undef KEZARCH_METHOD_P

// Holds the entries in table order. It must follow the expansion above, which defines the
// functions it points to.
static const struct dump_entry dump_entries[] = {
#define KEZARCH_INFO(name, type, dump) { #name, dump_##name },
#define KEZARCH_VALUE(name, type, dflt, check, dump) { #name, dump_##name },
#define KEZARCH_VALUE_P KEZARCH_VALUE
#define KEZARCH_METHOD(name, result, gparams, mparams, args, dflt)            \
  { #name, dump_##name },
#define KEZARCH_METHOD_P KEZARCH_METHOD
#include "kezarch-components.def"
#undef KEZARCH_INFO
#undef KEZARCH_VALUE
#undef KEZARCH_VALUE_P
#undef KEZARCH_METHOD
#undef KEZARCH_METHOD_P
};

// Writes every setting, sorted by name, and then the support code's own part when it registered
// one. It can be used on a record that is not complete.
void
kezarch_dump (struct kezarch *kezarch, struct ui_file *file)
{
  stream_printf (file, "kezarch_dump: KEZ_NM_FILE = %s\n", "<not-defined>");

  // Pointers are sorted in a separate vector because the table is constant.
  std::vector<const struct dump_entry *> order;
  for (const struct dump_entry &entry : dump_entries)
    order.push_back (&entry);
  std::sort (order.begin (), order.end (),
	     [] (const struct dump_entry *a, const struct dump_entry *b) {
	       // Byte order as strcmp sees it, so capitals come before small letters.
	       return strcmp (a->name, b->name) < 0;
	     });
  for (const struct dump_entry *entry : order)
    entry->print (kezarch, file);

  if (kezarch->dump_tdep != nullptr)
    kezarch->dump_tdep (kezarch, file);
}

/* ------------------------------------------------------------------ */
/* Registration and look-up.  */

struct kezarch_registration
{
  // The key of the registry; kezarch_register keeps it unique.
  enum bfd_architecture bfd_architecture;
  kezarch_init_ftype *init;
  kezarch_dump_tdep_ftype *dump_tdep;
  // The architectures already made by this registration, the most recently selected first. They
  // are what init may choose from for reuse.
  struct kezarch_list *arches;
  struct kezarch_registration *next;
};

// In order of registration; entries are added at the tail and not removed here.
static struct kezarch_registration *kezarch_registry;

// Builds a fresh, null-terminated array that the caller must free; the strings in it are BFD's own
// and must be left alone. With nothing registered, the array holds just the null.
const char **
kezarch_architecture_names (void)
{
  std::vector<const char *> names;
  for (struct kezarch_registration *rego = kezarch_registry; rego != nullptr;
       rego = rego->next)
    {
      // Machine 0 asks BFD for the architecture's default entry; following next from there adds
      // the further machine variants.
      const struct bfd_arch_info *ap
	= bfd_lookup_arch (rego->bfd_architecture, 0);
      if (ap == nullptr)
	raise_internal_error (
	  __FILE__, __LINE__,
	  "kezarch_architecture_names: multi-arch unknown");
      do
	{
	  names.push_back (ap->printable_name);
	  ap = ap->next;
	}
      while (ap != nullptr);
    }
  // One element more than there are names, for the terminating null: three names need four
  // elements.
  const char **result = XNEWVEC (const char *, names.size () + 1);
  std::copy (names.begin (), names.end (), result);
  result[names.size ()] = nullptr;
  return result;
}

// Must run before the first look-up for this architecture, which would otherwise find no match. An
// architecture that BFD does not know, or one registered twice, is an internal error.
void
kezarch_register (enum bfd_architecture bfd_architecture,
		  kezarch_init_ftype *init, kezarch_dump_tdep_ftype *dump_tdep)
{
  const struct bfd_arch_info *bfd_arch_info
    = bfd_lookup_arch (bfd_architecture, 0);
  if (bfd_arch_info == nullptr)
    raise_internal_error (__FILE__, __LINE__,
			  "kezarch: Attempt to register unknown architecture "
			  "(%d)",
			  (int) bfd_architecture);
  // One walk does two jobs: it looks for a duplicate and leaves CURR at the tail link, where the
  // new entry is stored.
  struct kezarch_registration **curr;
  for (curr = &kezarch_registry; *curr != nullptr; curr = &(*curr)->next)
    if (bfd_architecture == (*curr)->bfd_architecture)
      raise_internal_error (__FILE__, __LINE__,
			    "kezarch: Duplicate registration of architecture "
			    "(%s)",
			    bfd_arch_info->printable_name);
  if (kezarch_debug)
    stream_printf (stdlog_stream, "register_kezarch_init (%s, %s)\n",
		   bfd_arch_info->printable_name,
		   hex_pointer_text ((const void *) init));
  (*curr) = XNEW (struct kezarch_registration);
  (*curr)->bfd_architecture = bfd_architecture;
  (*curr)->init = init;
  (*curr)->dump_tdep = dump_tdep;
  (*curr)->arches = nullptr;
  (*curr)->next = nullptr;
}

void
register_kezarch_init (enum bfd_architecture bfd_architecture,
		       kezarch_init_ftype *init)
{
  kezarch_register (bfd_architecture, init, nullptr);
}

// Finds the first record in ARCHES that fits INFO, or null. An init function calls it before
// building, to avoid a second record for the same request; passing the next link of the result
// continues the search.
struct kezarch_list *
kezarch_list_lookup (struct kezarch_list *arches,
		     const struct kezarch_info *info)
{
  for (; arches != nullptr; arches = arches->next)
    {
      // The architecture, like the target description below, is compared by address, so an equal
      // copy elsewhere does not match.
      if (info->bfd_arch_info != arches->kezarch->bfd_arch_info)
	continue;
      if (info->byte_order != arches->kezarch->byte_order)
	continue;
      if (info->osabi != arches->kezarch->osabi)
	continue;
      if (info->target_desc != arches->kezarch->target_desc)
	continue;
      return arches;
    }
  return nullptr;
}

static const char *
byte_order_text (enum bfd_endian order)
{
  return order == BFD_ENDIAN_BIG      ? "big"
	 : order == BFD_ENDIAN_LITTLE ? "little"
				      : "default";
}

/* The body of kezarch_find_by_info, with the request already filled.  */
static struct kezarch *
find_arch_by_info (struct kezarch_info info)
{
  kez_assert (info.bfd_arch_info != NULL);

  if (kezarch_debug)
    {
      stream_printf (stdlog_stream,
		     "kezarch_find_by_info: info.bfd_arch_info %s\n",
		     info.bfd_arch_info->printable_name);
      stream_printf (stdlog_stream,
		     "kezarch_find_by_info: info.byte_order %d (%s)\n",
		     (int) info.byte_order, byte_order_text (info.byte_order));
      stream_printf (stdlog_stream,
		     "kezarch_find_by_info: info.osabi %d (%s)\n",
		     (int) info.osabi, osabi_name_of (info.osabi));
      stream_printf (stdlog_stream, "kezarch_find_by_info: info.abfd %s\n",
		     hex_pointer_text (info.abfd));
      stream_printf (stdlog_stream,
		     "kezarch_find_by_info: info.tdep_info %s\n",
		     hex_pointer_text (info.tdep_info));
    }

  struct kezarch_registration *rego;
  // Matches the general architecture and not the machine variant; telling variants apart is left
  // to the init function.
  for (rego = kezarch_registry; rego != nullptr; rego = rego->next)
    if (rego->bfd_architecture == info.bfd_arch_info->arch)
      break;
  if (rego == nullptr)
    {
      if (kezarch_debug)
	stream_printf (stdlog_stream, "kezarch_find_by_info: "
				      "No matching architecture\n");
      return nullptr;
    }

  // INIT may return a record from the list it is given, a new one from kezarch_new, or null to
  // refuse the request.
  struct kezarch *new_kezarch = rego->init (info, rego->arches);
  if (new_kezarch == nullptr)
    {
      if (kezarch_debug)
	stream_printf (stdlog_stream, "kezarch_find_by_info: "
				      "Target rejected architecture\n");
      return nullptr;
    }

  // A set flag means that INIT chose an existing record, which was verified and listed when it was
  // new, so it just needs moving up.
  if (new_kezarch->initialized_p)
    {
      struct kezarch_list **list;
      if (kezarch_debug)
	stream_printf (stdlog_stream,
		       "kezarch_find_by_info: "
		       "Previous architecture %s (%s) selected\n",
		       hex_pointer_text (new_kezarch),
		       new_kezarch->bfd_arch_info->printable_name);
      for (list = &rego->arches;
	   *list != nullptr && (*list)->kezarch != new_kezarch;
	   list = &(*list)->next)
	;
      // A reused record must come from this registration's own list; one taken from elsewhere has
      // no node to move.
      kez_assert ((*list) != NULL && (*list)->kezarch == new_kezarch);
      // Unlink the node and put it in front, so the latest choice is met first next time: with A,
      // B, C listed, choosing C leaves C, A, B.
      struct kezarch_list *self = *list;
      *list = self->next;
      self->next = rego->arches;
      rego->arches = self;
      return new_kezarch;
    }

  if (kezarch_debug)
    stream_printf (stdlog_stream,
		   "kezarch_find_by_info: "
		   "New architecture %s (%s) selected\n",
		   hex_pointer_text (new_kezarch),
		   new_kezarch->bfd_arch_info->printable_name);

  struct kezarch_list *this_arch = XNEW (struct kezarch_list);
  this_arch->kezarch = new_kezarch;
  this_arch->next = rego->arches;
  rego->arches = this_arch;

  // Set before the debugging dump below, so that the dump includes the support code's part.
  new_kezarch->dump_tdep = rego->dump_tdep;
  verify_kezarch (new_kezarch);
  // Must follow the check, which fills in late defaults: from this point late data initialisers
  // may run, and they read those settings.
  new_kezarch->initialized_p = 1;

  if (kezarch_debug)
    kezarch_dump (new_kezarch, stdlog_stream);

  return new_kezarch;
}

// INFO is passed by value, so completing it changes just this copy and the caller's request stays
// as it was. Returns null when no registration matches or the init function refuses.
struct kezarch *
kezarch_find_by_info (struct kezarch_info info)
{
  kezarch_info_fill (&info);
  return find_arch_by_info (info);
}

void
kezarch_info_init (struct kezarch_info *info)
{
  memset (info, 0, sizeof (*info));
  // Zero will not do for the byte orders, since BFD's value for big-endian is 0 and an unfilled
  // request would look like a big-endian one.
  info->byte_order = BFD_ENDIAN_UNKNOWN;
  info->byte_order_for_code = BFD_ENDIAN_UNKNOWN;
  info->osabi = KEZ_OSABI_UNINITIALIZED;
}

// Just the BFD is given; kezarch_info_fill must work out the rest of the request.
struct kezarch *
kezarch_for_bfd (struct bfd *abfd)
{
  struct kezarch_info info;
  kezarch_info_init (&info);
  info.abfd = abfd;
  return kezarch_find_by_info (info);
}

/* ------------------------------------------------------------------ */
/* The current inferior's architecture.  */

static struct kezarch *current_inferior_arch;

void
kezarch_make_current (struct kezarch *new_kezarch)
{
  kez_assert (new_kezarch != NULL);
  kez_assert (new_kezarch->initialized_p);
  // Stored before the observers are told, so that one that calls target_kezarch gets the new
  // architecture. They are notified even when it is the one already selected.
  current_inferior_arch = new_kezarch;
  observer_notify_architecture_changed (new_kezarch);
}

// For callers that may run before an architecture is selected and can cope with null;
// target_kezarch raises an error instead.
struct kezarch *
target_kezarch_if_any (void)
{
  return current_inferior_arch;
}

struct kezarch *
target_kezarch (void)
{
  /* Module start-up selects an architecture; only code that runs
     before it finds none.  */
  if (current_inferior_arch == nullptr)
    raise_error ("No architecture is selected.");
  return current_inferior_arch;
}

static void
show_kezarch_debug (struct ui_file *file, int, struct cmd_list_element *,
		    const char *value)
{
  stream_printf (file, "Architecture debugging is %s.\n", value);
}

void
_initialize_kezarch (void)
{
  install_setshow_zuinteger_cmd (
    "arch", COMMAND_MAINTENANCE, &kezarch_debug, "Set architecture debugging.",
    "Show architecture debugging.",
    "When non-zero, architecture debugging is "
    "enabled.",
    nullptr, show_kezarch_debug, &set_debug_commands, &show_debug_commands);
}

// Text of 8 hex digits for addresses of up to 32 bits and 16 for wider ones, so that columns line
// up. With 16-bit addresses, 0x12345 is cut to 0x2345 and gives "0x00002345".
std::string
fixed_width_address_text (struct kezarch *arch, CORE_ADDR address)
{
  int addr_bit = kezarch_addr_bit (arch);
  // A 64-bit address needs no mask, and shifting a 64-bit value by 64 would be undefined.
  if (addr_bit < 64)
    address &= ((CORE_ADDR) 1 << addr_bit) - 1;
  return string_printf (addr_bit <= 32 ? "0x%08llx" : "0x%016llx",
			(unsigned long long) address);
}

void
out_field_address (struct ui_out *uiout, const char *fldname,
		   struct kezarch *arch, CORE_ADDR address)
{
  // The temporary string lives until the end of this statement, so its characters stay valid
  // during the call.
  out_field_string (uiout, fldname,
		    fixed_width_address_text (arch, address).c_str ());
}

/* Addresses as text, masked to the architecture's address width.  */

static CORE_ADDR
address_masked (struct kezarch *arch, CORE_ADDR addr)
{
  // With 32-bit addresses, a sign-extended 0xffffffff80001000 becomes 0x80001000; at 64 bits the
  // address passes through whole.
  int bits = kezarch_addr_bit (arch);
  if (bits < 64)
    addr &= ((CORE_ADDR) 1 << bits) - 1;
  return addr;
}

// Masked but not padded, so the length of the text varies with the address;
// address_hex_fixed_width asks for a set number of digits.
const char *
format_target_address (struct kezarch *arch, uint64_t address)
{
  return hex_text (address_masked (arch, address));
}

const char *
address_hex_fixed_width (struct kezarch *arch, uint64_t address)
{
  int bits = kezarch_addr_bit (arch);
  return hex_string_custom (address_masked (arch, address),
			    bits <= 32 ? 8 : 16);
}
