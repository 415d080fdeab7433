/* Expressions as records: growing the element vector of an expression
   under construction and writing its elements, which the language
   grammars and the architectures' probe-argument parsers build.  */

#include "defs.h"
#include "expression.h"
#include "keztypes.h"
#include "minsyms.h"
#include "objfiles.h"
#include "utils.h"

#include <cstring>

// Builds an expression as one heap block, a header followed by 16-byte elements, that grows as
// parsers append to it. The block is allocated here, the writers append at expout_ptr, and
// expout_finalize records the count and trims the block. Single elements go through
// expout_write_element, which grows a full vector; writers of raw bytes call expout_reserve first
// because they copy into the vector directly. Growth may move the block, so a pointer into the
// elements holds only until the next growth.
void
parser_state_init (struct parser_state *ps, size_t initial_size,
		   const struct language_descriptor *lang,
		   struct kezarch *arch)
{
  ps->expout_size = initial_size;
  ps->expout_ptr = 0;
  ps->expout = (struct expression *) mem_alloc_checked (
    sizeof (struct expression) + EXP_ELEM_TO_BYTES (ps->expout_size));
  ps->expout->language = lang;
  ps->expout->arch = arch;
  ps->expout->nelts = 0;
}

// Must come after the last write: nelts stays 0 until here, and expout_size keeps the old capacity
// after the block shrinks, so a later write would pass the capacity check on memory already given
// back.
void
expout_finalize (struct parser_state *ps)
{
  ps->expout->nelts = (int32_t) ps->expout_ptr;
  ps->expout = (struct expression *) mem_realloc_checked (
    ps->expout,
    sizeof (struct expression) + EXP_ELEM_TO_BYTES (ps->expout_ptr));
}

// Copies *elt into the vector, so callers can pass a local.
void
expout_write_element (struct parser_state *ps, union exp_element *elt)
{
  if (ps->expout_ptr >= ps->expout_size)
    {
      ps->expout_size = size_mul_checked (ps->expout_size, 2);
      ps->expout = (struct expression *) mem_realloc_checked (
	ps->expout,
	sizeof (struct expression) + EXP_ELEM_TO_BYTES (ps->expout_size));
    }
  ps->expout->elts[ps->expout_ptr++] = *elt;
}

// Makes room for n more elements without moving expout_ptr. Afterwards the capacity exceeds
// expout_ptr + n, so writing those n elements cannot move the block.
void
expout_reserve (struct parser_state *ps, size_t n)
{
  size_t needed = size_add_checked (ps->expout_ptr, n);
  if (needed >= ps->expout_size)
    {
      // Take the larger of twice the capacity and the need plus 10, since doubling alone may fall
      // short. With capacity 10, 8 elements used and n = 20, needed is 28, doubled 20 and wanted
      // 38, so the capacity becomes 38.
      size_t doubled = size_mul_checked (ps->expout_size, 2);
      size_t wanted = size_add_checked (needed, 10);
      ps->expout_size = doubled > wanted ? doubled : wanted;
      ps->expout = (struct expression *) mem_realloc_checked (
	ps->expout,
	sizeof (struct expression) + EXP_ELEM_TO_BYTES (ps->expout_size));
    }
}

void
expout_write_opcode (struct parser_state *ps, enum exp_opcode op)
{
  union exp_element elt;
  // Clear all 16 bytes first, as the opcode fills only part of the element and the whole union is
  // copied into the vector.
  memset (&elt, 0, sizeof elt);
  elt.opcode = op;
  expout_write_element (ps, &elt);
}

void
expout_write_long (struct parser_state *ps, LONGEST value)
{
  union exp_element elt;
  memset (&elt, 0, sizeof elt);
  elt.longconst = value;
  expout_write_element (ps, &elt);
}

void
expout_write_double (struct parser_state *ps, double value)
{
  union exp_element elt;
  memset (&elt, 0, sizeof elt);
  elt.doubleconst = value;
  expout_write_element (ps, &elt);
}

void
expout_write_decfloat (struct parser_state *ps, const kez_byte value[16])
{
  union exp_element elt;
  // The 16 bytes fill the whole element, so nothing needs clearing beforehand.
  memcpy (elt.decfloatconst, value, 16);
  expout_write_element (ps, &elt);
}

void
expout_write_symbol (struct parser_state *ps, struct symbol *sym)
{
  union exp_element elt;
  memset (&elt, 0, sizeof elt);
  elt.symbol = sym;
  expout_write_element (ps, &elt);
}

void
expout_write_block (struct parser_state *ps, const struct block *b)
{
  union exp_element elt;
  memset (&elt, 0, sizeof elt);
  elt.block = b;
  expout_write_element (ps, &elt);
}

void
expout_write_type (struct parser_state *ps, struct type *type)
{
  union exp_element elt;
  memset (&elt, 0, sizeof elt);
  elt.type = type;
  expout_write_element (ps, &elt);
}

void
expout_write_internalvar (struct parser_state *ps, struct internalvar *var)
{
  union exp_element elt;
  memset (&elt, 0, sizeof elt);
  elt.internalvar = var;
  expout_write_element (ps, &elt);
}

void
expout_write_objfile (struct parser_state *ps, struct objfile *objf)
{
  union exp_element elt;
  memset (&elt, 0, sizeof elt);
  elt.objfile = objf;
  expout_write_element (ps, &elt);
}

// Writes the length, the bytes and the length again; the repeated length lets a reader coming from
// the end find the start.
void
expout_write_string (struct parser_state *ps, struct stoken str)
{
  int len = str.length;
  // Two length elements plus the data, with room for a terminating NUL. A length of 15 needs one
  // data element, 16 needs two, and an empty string still takes one.
  size_t lenelt = 2 + BYTES_TO_EXP_ELEM (len + 1);

  expout_reserve (ps, lenelt);
  expout_write_long (ps, len);
  // Taken after the length is written, so that it points just past it. The copy bypasses
  // expout_write_element, hence the manual advance of expout_ptr below.
  char *strdata = (char *) &ps->expout->elts[ps->expout_ptr];
  memset (strdata, 0, EXP_ELEM_TO_BYTES (lenelt - 2));
  if (len > 0)
    memcpy (strdata, str.ptr, len);
  ps->expout_ptr += lenelt - 2;
  expout_write_long (ps, len);
}

void
expout_write_string_vector (struct parser_state *ps, int kind,
			    struct stoken_vector *vec)
{
  size_t n = 0;
  // Each token takes one element for its length plus its bytes rounded up to whole elements, with
  // no room for a NUL.
  for (int i = 0; i < vec->len; i++)
    n += 1 + BYTES_TO_EXP_ELEM (vec->tokens[i].length);

  // The 5 are two opcodes, two copies of len and the kind.
  expout_reserve (ps, n + 5);
  /* The length element makes the standard rule give the whole group.  */
  LONGEST len = EXP_ELEM_TO_BYTES ((LONGEST) n + 1) - 1;

  expout_write_opcode (ps, OP_STRING);
  expout_write_long (ps, len);
  expout_write_long (ps, kind);
  // One token "abc" gives n = 2 and len = 3 * 16 - 1 = 47. Read as a string length, 47 + 1 bytes
  // make 3 elements: the kind, the token's length and its data.
  for (int i = 0; i < vec->len; i++)
    {
      int m = vec->tokens[i].length;
      expout_write_long (ps, m);
      size_t elts = BYTES_TO_EXP_ELEM (m);
      char *data = (char *) &ps->expout->elts[ps->expout_ptr];
      memset (data, 0, EXP_ELEM_TO_BYTES (elts));
      if (m > 0)
	memcpy (data, vec->tokens[i].ptr, m);
      ps->expout_ptr += elts;
    }
  expout_write_long (ps, len);
  expout_write_opcode (ps, OP_STRING);
}

void
expout_write_bitstring (struct parser_state *ps, struct stoken str)
{
  // Here str.length counts bits, not bytes. Nine bits take 2 bytes and one data element; zero bits
  // take none, leaving just the two counts.
  int bits = str.length;
  int len = (bits + 7) / 8;
  size_t lenelt = 2 + BYTES_TO_EXP_ELEM (len);

  expout_reserve (ps, lenelt);
  expout_write_long (ps, bits);
  char *strdata = (char *) &ps->expout->elts[ps->expout_ptr];
  memset (strdata, 0, EXP_ELEM_TO_BYTES (lenelt - 2));
  if (len > 0)
    memcpy (strdata, str.ptr, len);
  ps->expout_ptr += lenelt - 2;
  expout_write_long (ps, bits);
}

// Writes the symbol's address as an OP_LONG group, then a memory operator that gives it a type.
// The operand precedes its operator, and each group has its opcode at both ends.
void
expout_write_minsym (struct parser_state *ps, struct minimal_symbol *msym,
		     struct objfile *objfile)
{
  struct bound_minimal_symbol bound = { msym, objfile };
  int section_index = minsym_section_index (msym);
  // The index subscripts the object file's sections below, so -1 must stop here.
  if (section_index == -1)
    raise_internal_error (__FILE__, __LINE__,
			  "Section index is uninitialized");

  struct obj_section *section = &objfile->sections[section_index];
  enum minsym_type type = minsym_kind (msym);
  CORE_ADDR addr = bound_minsym_address (bound);
  int is_tls = (section->the_bfd_section != nullptr
		&& (section->the_bfd_section->flags & SEC_THREAD_LOCAL) != 0);

  /* x86 addresses of functions are code addresses: no function
     descriptors to look through.  */

  if (overlay_debugging && section != nullptr)
    addr = overlay_symbol_address (addr, section);

  const struct objfile_builtin_type_set *types
    = objfile_builtin_types (objfile);
  expout_write_opcode (ps, OP_LONG);
  expout_write_type (ps, types->core_addr_type);
  expout_write_long (ps, (LONGEST) addr);
  expout_write_opcode (ps, OP_LONG);

  // A thread-local symbol also records its object file, and its type does not depend on the symbol
  // kind.
  if (section != nullptr && is_tls)
    {
      expout_write_opcode (ps, UNOP_MEMVAL_TLS);
      expout_write_objfile (ps, objfile);
      expout_write_type (ps, types->nodebug_tls_type);
      expout_write_opcode (ps, UNOP_MEMVAL_TLS);
      return;
    }

  struct type *memval_type;
  // The symbol kind picks a placeholder type: text, indirect function, GOT/PLT slot or data, with
  // the unknown type for the rest.
  switch (type)
    {
    case MINSYM_TEXT:
    case MINSYM_FILE_TEXT:
    case MINSYM_SOLIB_TRAMPOLINE:
      memval_type = types->nodebug_text_type;
      break;
    case MINSYM_TEXT_INDIRECT:
      memval_type = types->nodebug_ifunc_type;
      break;
    case MINSYM_SLOT_GOT_PLT:
      memval_type = types->nodebug_got_plt_type;
      break;
    case MINSYM_DATA:
    case MINSYM_FILE_DATA:
    case MINSYM_BSS:
    case MINSYM_FILE_BSS:
      memval_type = types->nodebug_data_type;
      break;
    default:
      memval_type = types->nodebug_unknown_type;
      break;
    }
  expout_write_opcode (ps, UNOP_MEMVAL);
  expout_write_type (ps, memval_type);
  expout_write_opcode (ps, UNOP_MEMVAL);
}
