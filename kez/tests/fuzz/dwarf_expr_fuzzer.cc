/* libFuzzer harness of the DWARF expression evaluator and of what is
   built on it: location expressions as values, their descriptions in
   words and as a listing, their translation to agent bytecode, and
   location lists.

   The input starts with a header of three bytes:
     byte 0: bits 0-2 the path (see enum path below); bit 3 four-byte
	     addresses (else eight; with bit 7 of byte 2 set, one-byte
	     addresses, else two-byte ones, which units may have too);
	     bit 4 eight-byte offsets (else four);
	     bits 5-6 the DWARF version less 2 (of the plain evaluator: the
	     units have their own); bit 7 evaluate in a frame (else with
	     no frame).
     byte 1: bits 0-1 the unit the expression belongs to (a program the
	     build compiles as DWARF 4, DWARF 2, 64-bit DWARF 4 and 32-bit
	     DWARF 4); bits 2-4 the type of the value; bit 5 assign to the
	     value after reading it; bit 6 the variant of the path (the
	     frame base is the expression itself, the listing is always
	     disassembled, the bytecode is traced); bit 7 the location list
	     is of a split unit.
     byte 2: bits 0-2 the byte offset into the value; bits 3-6 where in
	     the function the pc lies; bit 7 see byte 0.
   The rest is the expression (or the location list).

   The paths that evaluate in the debugger's own contexts use a unit of
   a real program and an innermost frame in it over a test target: its
   registers hold addresses inside a patterned stack region, the only
   memory there is.  The plain evaluator gets a client of its own whose
   registers and memory follow a fixed pattern, whose DIE calls run the
   expression from the DIE offset on, and whose base types are chosen by
   the DIE offset.  Every error is caught: it is the expected outcome of
   most inputs.  */
#include "test-arch.h"
#include "test-support.h"
#include "test-target.h"

#include "ax.h"
#include "ax-kez.h"
#include "block.h"
#include "dwarf2expr.h"
#include "dwarf2loc.h"
#include "dwarf2read.h"
#include "exceptions.h"
#include "frame.h"
#include "inferior.h"
#include "keztypes.h"
#include "language.h"
#include "minsyms.h"
#include "objfiles.h"
#include "regcache.h"
#include "symbol.h"
#include "symfile.h"
#include "symtab.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"
#include "common/thread-identity.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize (int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t *data, size_t size);

namespace
{

enum path
{
  PATH_EVALUATE = 0,
  PATH_VALUE = 1,
  PATH_DESCRIBE = 2,
  PATH_AGENT = 3,
  PATH_LOCATION_LIST = 4,
  PATH_NEEDS_FRAME = 5,
};

const struct ptid thread = { 73, 73, 0 };

/* The patterned stack region and where the registers point.  */
const CORE_ADDR stack_base = 0x7f0000;
const CORE_ADDR stack_size = 0x2000;

CORE_ADDR
register_pattern (int regnum)
{
  return stack_base + 0x40 * (CORE_ADDR) (regnum % 64);
}

kez_byte
memory_pattern (CORE_ADDR addr)
{
  return (kez_byte) (addr * 7 + 1);
}

/* One compiled unit: its objfile, the function, a local of it whose
   symbol lends its unit to the expressions, and the architecture.  */
struct unit
{
  const char *file;
  const char *arch_name;
  struct kezarch *arch = nullptr;
  struct objfile *objfile = nullptr;
  struct symbol *local = nullptr;
  struct dwarf2_per_cu_data *per_cu = nullptr;
  CORE_ADDR func_start = 0;
  CORE_ADDR func_end = 0;
};

struct unit units[4] = {
  { "unit-v4", "i386:x86-64" },
  { "unit-v2", "i386:x86-64" },
  { "unit-v4-64", "i386:x86-64" },
  { "unit-m32", "i386" },
};

int locexpr_impl = -1;
int loclist_impl = -1;

struct unit *
load_unit (struct unit *u)
{
  std::string path = std::string (KEZ_FUZZ_DWARF_UNITS) + "/" + u->file;
  u->arch = test_find_arch (u->arch_name, KEZ_OSABI_CYGWIN);
  if (u->arch == nullptr)
    return nullptr;
  std::string message;
  test_run_caught (
    [&] () {
      u->objfile = symbol_file_add_by_name (path.c_str (), 0, nullptr, 0);
      u->objfile->per_bfd->arch = u->arch;
      struct bound_minimal_symbol fn
	= minsym_lookup_by_name ("fuzz_locals", nullptr, u->objfile);
      if (fn.minsym == nullptr)
	raise_error ("no fuzz_locals in %s", u->file);
      CORE_ADDR pc = bound_minsym_address (fn) + 4;
      const struct block *b = block_at_pc (pc);
      if (b == nullptr)
	raise_error ("no block at fuzz_locals in %s", u->file);
      u->local = lookup_symbol ("local", b, VAR_DOMAIN, nullptr);
      if (u->local == nullptr
	  || symbol_computed_ops (u->local) != &locexpr_symbol_ops)
	raise_error ("no computed local in %s", u->file);
      struct symbol *func = block_enclosing_function (b);
      u->func_start = BLOCK_START (SYMBOL_BLOCK_VALUE (func));
      u->func_end = BLOCK_END (SYMBOL_BLOCK_VALUE (func));
      u->per_cu = ((struct locexpr_baton *) u->local->aux_value)->per_cu;
    },
    &message);
  if (!message.empty ())
    {
      fprintf (stderr, "%s: %s\n", path.c_str (), message.c_str ());
      return nullptr;
    }
  return u;
}

/* The innermost frame of ARCH at PC, every register pointing into the
   stack region.  */
struct stack_frame *
frame_at (struct kezarch *arch, CORE_ADDR pc)
{
  set_target_kezarch (arch);
  reinit_frame_cache ();
  invalidate_regcaches_for_ptid (thread);
  struct regcache *cache = current_thread_regcache ();
  kez_byte buf[64];
  for (int i = 0; i < kezarch_num_regs (arch); i++)
    {
      int size = register_size (arch, i);
      if (size > (int) sizeof buf)
	continue;
      memset (buf, 0, sizeof buf);
      CORE_ADDR v = i == kezarch_pc_regnum (arch) ? pc : register_pattern (i);
      unsigned_to_bytes (buf, size < 8 ? size : 8, BFD_ENDIAN_LITTLE, v);
      regcache_raw_supply (cache, i, buf);
    }
  return frame_current ();
}

/* The types a value may have.  */
struct type *
value_type_for (struct kezarch *arch, int index)
{
  const struct builtin_type *bt = builtin_type (arch);
  struct type *types[8] = {
    bt->int_type,  bt->int8_type,   bt->int16_type,	  bt->int64_type,
    bt->char_type, bt->double_type, bt->long_double_type, bt->uint128_type,
  };
  return types[index & 7];
}

/* The client of the plain evaluator.  */
struct fuzz_client
{
  const kez_byte *expr;
  size_t size;
  bool self_frame_base;
  struct kezarch *arch;
};

CORE_ADDR
client_register (void *, int regnum)
{
  if (regnum >= 64)
    error_throw (ERR_NOT_AVAILABLE, "register %d is not available", regnum);
  return register_pattern (regnum);
}

struct value *
client_register_value (void *baton, struct type *type, int regnum)
{
  CORE_ADDR v = client_register (baton, regnum);
  std::vector<kez_byte> bytes (TYPE_LENGTH (type));
  for (size_t i = 0; i < bytes.size (); i++)
    bytes[i] = i < 8 ? (kez_byte) (v >> (8 * i)) : 0;
  return value_from_bytes (type, bytes.data ());
}

void
client_memory (void *, kez_byte *buf, CORE_ADDR addr, size_t len)
{
  for (size_t i = 0; i < len; i++)
    {
      CORE_ADDR a = addr + i;
      if (a - stack_base >= stack_size)
	error_throw (ERR_MEMORY, "Cannot access memory at address %s",
		     hex_string ((LONGEST) a));
      buf[i] = memory_pattern (a);
    }
}

void
client_frame_base (void *baton, const kez_byte **start, size_t *length)
{
  static const kez_byte breg6[] = { DW_OP_breg0 + 6, 0 };
  struct fuzz_client *c = (struct fuzz_client *) baton;
  if (c->self_frame_base)
    {
      *start = c->expr;
      *length = c->size;
    }
  else
    {
      *start = breg6;
      *length = sizeof breg6;
    }
}

CORE_ADDR
client_cfa (void *)
{
  return stack_base + 0x100;
}

CORE_ADDR
client_pc (void *)
{
  return 0x401000;
}

CORE_ADDR
client_tls (void *, CORE_ADDR offset)
{
  return 0x700000 + offset;
}

void
client_call (struct dwarf_expr_state *ctx, ULONGEST die)
{
  struct fuzz_client *c = (struct fuzz_client *) ctx->baton;
  if (die >= c->size)
    raise_error ("no DIE at offset %s", pulongest (die));
  dwarf_expr_eval (ctx, c->expr + die, c->size - die);
}

struct type *
client_base_type (struct dwarf_expr_state *ctx, ULONGEST die)
{
  const struct builtin_type *bt = builtin_type (ctx->arch);
  struct type *types[] = {
    nullptr,	     bt->int8_type,	   bt->uint8_type,  bt->int16_type,
    bt->uint16_type, bt->int32_type,	   bt->uint32_type, bt->int64_type,
    bt->uint64_type, bt->bool_type,	   bt->char_type,   bt->float_type,
    bt->double_type, bt->long_double_type, bt->int128_type, bt->decimal64_type,
  };
  return types[die % (sizeof types / sizeof types[0])];
}

void
client_entry (struct dwarf_expr_state *ctx, int kind, ULONGEST reg, int)
{
  if (kind != ENTRY_PARAM_DWARF_REG || reg >= 32)
    error_throw (ERR_NO_ENTRY_VALUE, "no entry value");
  expr_stack_push_address (ctx, register_pattern ((int) reg), 0);
}

CORE_ADDR
client_index (void *, unsigned int index)
{
  if (index > 64)
    raise_error ("address index %u out of range", index);
  return 0x1000 + 8 * (CORE_ADDR) index;
}

const struct dwarf_expr_client_ops client_ops = {
  client_register,  client_register_value,
  client_memory,    client_frame_base,
  client_cfa,	    client_pc,
  client_tls,	    client_call,
  client_base_type, client_entry,
  client_index,
};

void
evaluate_plain (struct kezarch *arch, int addr_size, int ref_addr_size,
		bool self_frame_base, const kez_byte *expr, size_t size)
{
  struct fuzz_client client
  {
    expr, size, self_frame_base, arch
  };
  struct value *mark = value_chain_mark ();
  struct dwarf_expr_state *ctx = expr_context_new ();
  ctx->arch = arch;
  ctx->addr_size = addr_size;
  ctx->ref_addr_size = ref_addr_size;
  ctx->offset = 0x10000;
  ctx->baton = &client;
  ctx->funcs = &client_ops;
  test_run_caught ([&] () {
    dwarf_expr_eval (ctx, expr, size);
    for (int i = 0; i < ctx->stack_len; i++)
      {
	struct value *v = expr_stack_fetch (ctx, i);
	value_contents_available (v);
      }
    if (ctx->stack_len > 0)
      expr_stack_fetch_address (ctx, 0);
  });
  expr_context_free (ctx);
  value_free_to_mark (mark);
}

/* Read V as a user would: its contents, which bits are valid, and its
   printed form; then assign a constant to it when ASSIGN.  */
void
use_value (struct kezarch *arch, struct value *v, bool assign)
{
  struct type *type = value_type (v);
  int bits = 8 * (int) TYPE_LENGTH (type);
  test_run_caught ([&] () {
    if (value_lazy (v))
      value_fetch_lazy (v);
    value_bits_are_valid (v, 0, bits);
    value_bits_are_synthetic_pointer (v, 0, bits);
    value_optimized_out (v);
    struct ui_file *stream = membuf_stream_new ();
    struct cleanup *chain = cleanup_push_stream_delete (stream);
    struct value_print_options opts;
    print_options_user (&opts);
    value_print_top (v, stream, &opts);
    cleanup_run_to (chain);
  });
  if (assign)
    {
      /* Writes go to the stack region and the registers: keep the
	 region as it was for the next input.  */
      std::map<CORE_ADDR, kez_byte> saved = test_target::get ().memory;
      test_run_caught ([&] () {
	value_assign (
	  v, value_from_integer (builtin_type (arch)->int_type, 0x5a5a));
      });
      test_target::get ().memory = saved;
    }
}

/* A copy of the unit's local with computed operations of implementation
   IMPL and the location BATON.  */
struct symbol
symbol_with_location (const struct unit *u, int impl, void *baton)
{
  struct symbol sym = *u->local;
  sym.aclass_index = impl;
  sym.aux_value = baton;
  sym.hash_next = nullptr;
  return sym;
}

void
describe (struct symbol *sym, CORE_ADDR pc)
{
  struct ui_file *stream = membuf_stream_new ();
  test_run_caught ([&] () {
    symbol_computed_ops (sym)->describe_location (sym, pc, stream);
  });
  stream_delete (stream);
}

void
compile_to_agent (struct symbol *sym, struct kezarch *arch, CORE_ADDR pc,
		  bool tracing)
{
  struct agent_expr *ax = agent_expr_new (pc, arch);
  ax->tracing = tracing;
  struct axs_value value
  {
  };
  test_run_caught ([&] () {
    symbol_computed_ops (sym)->tracepoint_var_ref (sym, arch, ax, &value);
    ax_analyse (ax);
    struct ui_file *stream = membuf_stream_new ();
    ax_disassemble (stream, ax);
    stream_delete (stream);
  });
  agent_expr_free (ax);
}

} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  test_arch::setup ();
  test_target::spaces_setup ();
  test_target::push ();
  for (CORE_ADDR a = stack_base; a < stack_base + stack_size; a++)
    test_target::get ().memory[a] = memory_pattern (a);
  inferior_ptid = thread;
  set_target_kezarch (test_find_arch ("i386:x86-64", KEZ_OSABI_CYGWIN));
  for (struct unit &u : units)
    if (load_unit (&u) == nullptr)
      abort ();
  for (int i = 0; i < MAX_SYMBOL_IMPLS; i++)
    {
      if (symbol_impls[i].ops_computed == &locexpr_symbol_ops)
	locexpr_impl = i;
      else if (symbol_impls[i].ops_computed == &loclist_symbol_ops)
	loclist_impl = i;
    }
  if (locexpr_impl < 0 || loclist_impl < 0)
    abort ();
  language_select (language_c);
  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size < 3)
    return 0;
  const kez_byte *expr = data + 3;
  size_t len = size - 3;
  int path = data[0] & 7;
  static const int addr_sizes[4] = { 8, 4, 2, 1 };
  int addr_size = addr_sizes[((data[0] >> 3) & 1) | ((data[2] >> 6) & 2)];
  int offset_size = (data[0] & 0x10) ? 8 : 4;
  int version = 2 + ((data[0] >> 5) & 3);
  bool in_frame = (data[0] & 0x80) != 0;
  struct unit *u = &units[data[1] & 3];
  int type_index = (data[1] >> 2) & 7;
  bool assign = (data[1] & 0x20) != 0;
  bool variant = (data[1] & 0x40) != 0;
  bool from_dwo = (data[1] & 0x80) != 0;
  LONGEST byte_offset = data[2] & 7;
  CORE_ADDR pc = u->func_start;
  if (u->func_end > u->func_start)
    pc += ((data[2] >> 3) & 0xf) % (u->func_end - u->func_start);

  /* The expression lives in a buffer of its own size, so that reading
     past its end is seen.  */
  std::vector<kez_byte> copy (expr, expr + len);
  expr = copy.data ();

  /* Writing to a value throws the frames away: the frame is made again
     after each assignment.  */
  struct stack_frame *frame = nullptr;
  auto make_frame = [&] () {
    frame = nullptr;
    if (in_frame)
      test_run_caught ([&] () { frame = frame_at (u->arch, pc); });
  };
  make_frame ();

  struct value *mark = value_chain_mark ();
  struct locexpr_baton locexpr = { expr, len, u->per_cu };
  struct loclist_baton loclist
    = { 0, expr, len, u->per_cu, (unsigned char) from_dwo };
  loclist.base_address = u->func_start;
  struct symbol sym = symbol_with_location (u, locexpr_impl, &locexpr);
  struct type *type = value_type_for (u->arch, type_index);

  switch (path)
    {
    case PATH_VALUE:
      {
	struct value *v = nullptr;
	test_run_caught ([&] () {
	  v = evaluate_location_expression_at (type, frame, expr, len,
					       u->per_cu, byte_offset);
	});
	if (v != nullptr)
	  use_value (u->arch, v, assign);
	make_frame ();
	v = nullptr;
	test_run_caught ([&] () {
	  v = symbol_computed_ops (&sym)->read_variable (&sym, frame);
	});
	if (v != nullptr)
	  use_value (u->arch, v, false);
      }
      break;

    case PATH_DESCRIBE:
      {
	int saved = dwarf2_always_disassemble;
	dwarf2_always_disassemble = variant;
	describe (&sym, pc);
	dwarf2_always_disassemble = saved;
	struct ui_file *stream = membuf_stream_new ();
	test_run_caught ([&] () {
	  print_dwarf_expression_ops (stream, u->arch, addr_size, offset_size,
				      expr, expr, expr + len, 0, 1,
				      in_frame ? u->per_cu : nullptr);
	});
	stream_delete (stream);
      }
      break;

    case PATH_AGENT:
      {
	struct agent_expr *ax = agent_expr_new (pc, u->arch);
	ax->tracing = variant;
	struct axs_value value
	{
	};
	test_run_caught ([&] () {
	  dwarf2_compile_expr_to_ax (ax, &value, u->arch, addr_size, expr,
				     expr + len,
				     in_frame ? u->per_cu : nullptr);
	  ax_analyse (ax);
	  struct ui_file *stream = membuf_stream_new ();
	  ax_disassemble (stream, ax);
	  stream_delete (stream);
	});
	agent_expr_free (ax);
	compile_to_agent (&sym, u->arch, pc, variant);
      }
      break;

    case PATH_LOCATION_LIST:
      {
	struct symbol list = symbol_with_location (u, loclist_impl, &loclist);
	describe (&list, pc);
	test_run_caught ([&] () {
	  size_t found = 0;
	  dwarf2_find_location_expression (&loclist, &found, pc);
	});
	struct value *v = nullptr;
	test_run_caught ([&] () {
	  v = symbol_computed_ops (&list)->read_variable (&list, frame);
	});
	if (v != nullptr)
	  use_value (u->arch, v, assign);
	make_frame ();
	test_run_caught (
	  [&] () { symbol_computed_ops (&list)->read_needs_frame (&list); });
	compile_to_agent (&list, u->arch, pc, variant);
	if (frame != nullptr)
	  test_run_caught ([&] () {
	    v = symbol_computed_ops (&list)->read_variable_at_entry (&list,
								     frame);
	    use_value (u->arch, v, false);
	  });
      }
      break;

    case PATH_NEEDS_FRAME:
      test_run_caught (
	[&] () { location_needs_frame (expr, len, u->per_cu); });
      if (frame != nullptr)
	test_run_caught ([&] () {
	  struct value *v
	    = symbol_computed_ops (&sym)->read_variable_at_entry (&sym, frame);
	  use_value (u->arch, v, false);
	});
      break;

    default:
      evaluate_plain (u->arch, addr_size,
		      version == 2 ? addr_size : offset_size, variant, expr,
		      len);
      break;
    }

  value_free_to_mark (mark);
  reinit_frame_cache ();
  test_stdout_take ();
  test_stderr_take ();
  return 0;
}
