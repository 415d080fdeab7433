/* The architecture vector: the description of one target architecture
   that the rest of the debugger consults.  */
#ifndef KEZ_KEZARCH_H
#define KEZ_KEZARCH_H

#include "defs.h"
#include "kez_bfd.h"

struct floatformat;
struct disassemble_info;

/* Return-value conventions.  */
enum return_value_convention
{
  RETURN_VALUE_REGISTER_CONVENTION = 0,
  RETURN_VALUE_STRUCT_CONVENTION = 1,
  RETURN_VALUE_ABI_RETURNS_ADDRESS = 2,
  RETURN_VALUE_ABI_PRESERVES_ADDRESS = 3,
};

/* Start-up: choose the start-up architecture and make it current.  */
void current_architecture_init (void);

/* The architecture of the selected frame when there is a stack, else that
   of the current inferior; never null once start-up has run.  */
struct kezarch *current_arch (void);
/* The architecture of the current inferior.  */
struct kezarch *target_kezarch (void);
/* The architecture matching an object file.  */
struct kezarch *kezarch_for_bfd (struct bfd *abfd);

/* Per-architecture data.  */
struct kezarch_data_key;
typedef void *kezarch_data_post_init_ftype (struct kezarch *arch);
const struct kezarch_data_key *
kezarch_data_register_post (kezarch_data_post_init_ftype *init);
void *kezarch_data (struct kezarch *arch,
		    const struct kezarch_data_key *key);
/* Zeroed memory that lives as long as ARCH.  */
void *kezarch_obstack_zalloc (struct kezarch *arch, long size);

/* Print every entry of the vector, one per line.  */
void kezarch_dump (struct kezarch *arch, struct ui_file *file);

/* Widths in bits.  */
int kezarch_ptr_bit (struct kezarch *arch);
int kezarch_addr_bit (struct kezarch *arch);
int kezarch_short_bit (struct kezarch *arch);
int kezarch_int_bit (struct kezarch *arch);
int kezarch_long_bit (struct kezarch *arch);
int kezarch_long_long_bit (struct kezarch *arch);
int kezarch_float_bit (struct kezarch *arch);
int kezarch_double_bit (struct kezarch *arch);
int kezarch_long_double_bit (struct kezarch *arch);

/* Floating-point formats: a pair (big-endian, little-endian) each.  */
const struct floatformat **kezarch_float_format (struct kezarch *arch);
const struct floatformat **kezarch_double_format (struct kezarch *arch);
const struct floatformat **kezarch_long_double_format (struct kezarch *arch);

/* Byte and bit order, character signedness.  */
enum bfd_endian kezarch_byte_order (struct kezarch *arch);
enum bfd_endian kezarch_byte_order_for_code (struct kezarch *arch);
int kezarch_bits_big_endian (struct kezarch *arch);
int kezarch_char_signed (struct kezarch *arch);

/* Character sets chosen automatically for the architecture.  */
const char *kezarch_auto_charset (struct kezarch *arch);
const char *kezarch_auto_wide_charset (struct kezarch *arch);

/* The executable-format description of the architecture.  */
const struct bfd_arch_info *kezarch_bfd_arch_info (struct kezarch *arch);

/* Non-zero when the target uses DOS-style file names.  */
int kezarch_has_dos_based_file_system (struct kezarch *arch);

/* Addresses.  */
CORE_ADDR kezarch_addr_bits_remove (struct kezarch *arch, CORE_ADDR addr);
CORE_ADDR kezarch_convert_from_func_ptr_addr (struct kezarch *arch,
					      CORE_ADDR addr,
					      struct target_vector *targ);
int kezarch_integer_to_address_p (struct kezarch *arch);
CORE_ADDR kezarch_integer_to_address (struct kezarch *arch,
				      struct type *type,
				      const kez_byte *buf);
CORE_ADDR kezarch_deprecated_function_start_offset (struct kezarch *arch);

/* Address classes.  */
int kezarch_address_class_type_flags_to_name_p (struct kezarch *arch);
const char *kezarch_address_class_type_flags_to_name (struct kezarch *arch,
						      int type_flags);
int kezarch_address_class_name_to_type_flags_p (struct kezarch *arch);
int kezarch_address_class_name_to_type_flags (struct kezarch *arch,
					      const char *name,
					      int *type_flags);

/* Registers.  */
int kezarch_num_regs (struct kezarch *arch);
int kezarch_num_pseudo_regs (struct kezarch *arch);
const char *kezarch_register_name (struct kezarch *arch, int regnum);
int kezarch_convert_register_p (struct kezarch *arch, int regnum,
				struct type *type);
void kezarch_value_to_register (struct kezarch *arch,
				struct stack_frame *frame, int regnum,
				struct type *type, const kez_byte *buf);

/* The return-value convention of FUNCTION returning VALTYPE; with buffers,
   also read or write the value through REGCACHE.  */
enum return_value_convention
kezarch_return_value (struct kezarch *arch, struct value *function,
		      struct type *valtype, struct regcache *regcache,
		      kez_byte *readbuf, const kez_byte *writebuf);

/* Print the instruction at ADDR through INFO; returns its length.  */
int kezarch_print_insn (struct kezarch *arch, CORE_ADDR addr,
			struct disassemble_info *info);

#endif
