/* DWARF location expressions and location lists as values, entry values
   of parameters and the chains of tail calls between functions.  */
#ifndef KEZ_DWARF2LOC_H
#define KEZ_DWARF2LOC_H

#include "defs.h"
#include "kez_bfd.h"
#include "call-site.h"

struct call_site;
struct kezarch;
struct type;
struct value;
struct symbol;
struct stack_frame;
struct ui_file;
struct agent_expr;
struct axs_value;
struct dwarf2_per_cu_data;
struct locexpr_baton;
struct loclist_baton;

/* What decoding one location-list entry found.  */
enum debug_loc_kind
{
  DEBUG_LOC_END_OF_LIST = 0,
  DEBUG_LOC_BASE_ADDRESS = 1,
  DEBUG_LOC_START_END = 2,
  DEBUG_LOC_START_LENGTH = 3,
  DEBUG_LOC_BUFFER_OVERFLOW = -1,
  DEBUG_LOC_INVALID_ENTRY = -2,
};

/* The value of TYPE the location expression [DATA, DATA + SIZE) of
   PER_CU's unit describes in FRAME (null: no frame), from BYTE_OFFSET
   on.  */
struct value *evaluate_location_expression (struct type *type,
					    struct stack_frame *frame,
					    const kez_byte *data, size_t size,
					    struct dwarf2_per_cu_data *per_cu);
struct value *evaluate_location_expression_at (
  struct type *type, struct stack_frame *frame, const kez_byte *data,
  size_t size, struct dwarf2_per_cu_data *per_cu, LONGEST byte_offset);

/* The expression of list BATON that applies at PC, or null with
   *LOCEXPR_LENGTH 0.  */
const kez_byte *dwarf2_find_location_expression (struct loclist_baton *baton,
						 size_t *locexpr_length,
						 CORE_ADDR pc);
enum debug_loc_kind
decode_loclist_entry (const kez_byte *loc_ptr, const kez_byte *buf_end,
		      const kez_byte **new_ptr, CORE_ADDR *low,
		      CORE_ADDR *high, enum bfd_endian byte_order,
		      unsigned int addr_size, int signed_addr_p);
enum debug_loc_kind
decode_dwo_loclist_entry (struct dwarf2_per_cu_data *per_cu,
			  const kez_byte *loc_ptr, const kez_byte *buf_end,
			  const kez_byte **new_ptr, CORE_ADDR *low,
			  CORE_ADDR *high, enum bfd_endian byte_order);

/* Whether evaluating the expression needs a frame.  */
int location_needs_frame (const kez_byte *data, size_t size,
			  struct dwarf2_per_cu_data *per_cu);

/* The frame base expression of FRAMEFUNC at PC.  */
void function_frame_base_block (struct symbol *framefunc, CORE_ADDR pc,
				const kez_byte **start, size_t *length);

[[noreturn]] void raise_invalid_synthetic_pointer (void);

/* Non-zero and the value of PROP in *VALUE when it has one.  */
int evaluate_dynamic_property (const struct dynamic_prop *prop,
			       CORE_ADDR *value);

/* Copy BIT_COUNT bits from SOURCE at bit SOURCE_OFFSET_BITS to DEST at
   DEST_OFFSET_BITS; bits count from the most significant bit of each
   byte when BITS_BIG_ENDIAN, else from the least.  */
void copy_bitwise (kez_byte *dest, ULONGEST dest_offset_bits,
		   const kez_byte *source, ULONGEST source_offset_bits,
		   ULONGEST bit_count, int bits_big_endian);

/* Describing locations in words and compiling them to agent bytecode.  */
void dwarf2_describe_location (struct symbol *symbol, CORE_ADDR addr,
			       struct ui_file *stream);
void dwarf2_tracepoint_var_ref (struct symbol *symbol, struct kezarch *arch,
				struct agent_expr *ax,
				struct axs_value *value);

/* Compile the location expression [START, OP_END) of PER_CU's unit (null:
   no unit, nothing to relocate) to agent bytecode in AX, addresses being
   ADDR_SIZE bytes; LOC says where the result is.  Errors name what has
   no translation.  */
void dwarf2_compile_expr_to_ax (struct agent_expr *ax, struct axs_value *loc,
				struct kezarch *arch, unsigned int addr_size,
				const kez_byte *start, const kez_byte *op_end,
				struct dwarf2_per_cu_data *per_cu);
/* Compile the call-frame address at PC from the call-frame
   information.  */
void compile_cfa_to_agent (struct agent_expr *ax, struct axs_value *loc,
			   struct kezarch *arch, CORE_ADDR pc,
			   struct dwarf2_per_cu_data *per_cu);
/* Fetch NBITS (1 to 64) bits from the address on top of the stack.  */
void access_memory (struct kezarch *arch, struct agent_expr *ax,
		    ULONGEST nbits);
/* The debugger's register of DWARF register DWARF_REG, or an error.  */
int agent_register_of (struct kezarch *arch, int dwarf_reg);

/* "maintenance set dwarf2 always-disassemble".  */
extern int dwarf2_always_disassemble;

/* Describe the location expression [DATA, DATA + SIZE) of SYMBOL piece by
   piece.  */
void describe_location_expression (struct symbol *symbol, CORE_ADDR addr,
				   struct ui_file *stream,
				   const kez_byte *data, size_t size,
				   unsigned int addr_size, int offset_size,
				   struct dwarf2_per_cu_data *per_cu);

/* Disassemble the operations from DATA to END (offsets counted from
   START), INDENT more columns in; stops at a piece unless ALL.  Returns
   where it stopped.  */
const kez_byte *print_dwarf_expression_ops (
  struct ui_file *stream, struct kezarch *arch, unsigned int addr_size,
  int offset_size, const kez_byte *start, const kez_byte *data,
  const kez_byte *end, int indent, int all, struct dwarf2_per_cu_data *per_cu);

/* What the DWARF reader (dwarf2read.cc) gives the location expressions and
   the call-frame code: the facts of a unit, the batons of computed
   locations and the locations of DIEs (the call sites are in
   call-site.h).  */

/* Facts of a unit that location expressions and call-frame code need.  */
struct objfile *dwarf2_per_cu_objfile (struct dwarf2_per_cu_data *per_cu);
int dwarf2_per_cu_addr_size (struct dwarf2_per_cu_data *per_cu);
int dwarf2_per_cu_ref_addr_size (struct dwarf2_per_cu_data *per_cu);
int dwarf2_per_cu_offset_size (struct dwarf2_per_cu_data *per_cu);
/* The relocation of the unit's object file's text section.  */
CORE_ADDR dwarf2_per_cu_text_offset (struct dwarf2_per_cu_data *per_cu);
/* The type of the DIE at unit-relative offset DIE_OFFSET of PER_CU,
   reading the unit when needed; null when no DIE is there.  */
struct type *dwarf2_get_die_type (ULONGEST die_offset,
				  struct dwarf2_per_cu_data *per_cu);
/* The address of index INDEX of the unit's ".debug_addr" slice.  */
CORE_ADDR dwarf2_read_addr_index (struct dwarf2_per_cu_data *per_cu,
				  unsigned int addr_index);

/* The location of a computed symbol: one expression ...  */
struct locexpr_baton
{
  const kez_byte *data;
  ULONGEST size;
  struct dwarf2_per_cu_data *per_cu;
};

/* ... or a location list (the rest of the location section from DATA).
   BASE_ADDRESS is the unit's, not yet relocated.  */
struct loclist_baton
{
  CORE_ADDR base_address;
  const kez_byte *data;
  ULONGEST size;
  struct dwarf2_per_cu_data *per_cu;
  unsigned char from_dwo;
};

/* The baton of a type property (such as a bound) given by a location:
   the type of the object whose address the location gives (null when
   the location gives the property itself) and the location.  */
struct dwarf2_property_baton
{
  struct type *referenced_type;
  union
  {
    struct locexpr_baton locexpr;
    struct loclist_baton loclist;
  };
};

/* The location expression of a DIE: its data and size (none and 0 when
   the DIE has no location), and the unit where the DIE was found.  */
struct dwarf2_die_location
{
  const kez_byte *data;
  size_t size;
  struct dwarf2_per_cu_data *per_cu;
};

/* The location of the DIE at section OFFSET (looked for from PER_CU's
   unit); a location list is searched at the pc GET_PC gives.  */
struct dwarf2_die_location dwarf2_fetch_die_location_at_offset (
  ULONGEST offset, struct dwarf2_per_cu_data *per_cu,
  CORE_ADDR (*get_pc) (void *baton), void *baton);

/* The same for the DIE at DIE_OFFSET from the start of PER_CU's unit.  */
struct dwarf2_die_location dwarf2_fetch_die_location_in_unit (
  ULONGEST die_offset, struct dwarf2_per_cu_data *per_cu,
  CORE_ADDR (*get_pc) (void *baton), void *baton);

/* The bytes of the DW_AT_const_value of the DIE at section OFFSET, on
   OBSTACK when they had to be made, with their count in *LEN; none
   without a constant.  */
const kez_byte *
dwarf2_fetch_die_constant_bytes (ULONGEST offset,
				 struct dwarf2_per_cu_data *per_cu,
				 struct obstack *obstack, LONGEST *len);

struct symbol_location_ops;
struct symbol_frame_base_ops;

/* The operations of computed-location symbols and of function frame
   bases, for expressions and for lists; the reader registers them as
   address-class implementations at start-up.  */
extern const struct symbol_location_ops locexpr_symbol_ops;
extern const struct symbol_location_ops loclist_symbol_ops;
extern const struct symbol_frame_base_ops locexpr_block_ops;
extern const struct symbol_frame_base_ops loclist_block_ops;

#endif
