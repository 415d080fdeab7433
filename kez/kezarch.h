/* The architecture vector: the description of one target architecture
   that the rest of the debugger consults.  */
#ifndef KEZ_KEZARCH_H
#define KEZ_KEZARCH_H

#include "defs.h"
#include "kez_bfd.h"
#include "osabi-code.h"

#include <string>

struct floatformat;
struct disassemble_info;
struct agent_expr;
struct axs_value;
struct bp_target_info;
struct regset;
struct core_regset_section;
struct elf_internal_linux_prpsinfo;
struct displaced_step_closure;
struct obj_section;
struct stap_parse_info;
struct ravenscar_arch_ops;
struct reggroup;
struct bfd_symbol;
struct regcache;

/* What reading a register found (regcache.h).  */
enum register_status : signed char;

/* Return-value conventions.  */
enum return_value_convention
{
  RETURN_VALUE_REGISTER_CONVENTION = 0,
  RETURN_VALUE_STRUCT_CONVENTION = 1,
  RETURN_VALUE_ABI_RETURNS_ADDRESS = 2,
  RETURN_VALUE_ABI_PRESERVES_ADDRESS = 3,
};

/* Where an inferior call places its return breakpoint.  */
enum
{
  ON_STACK = 1,
  AT_ENTRY_POINT = 4,
};

/* Bits in a target byte.  */
#define KEZ_TARGET_CHAR_BIT 8

/* Callback of the memory-region walk: address, size, read, write and
   execute permissions, modified flag, data.  */
typedef int find_memory_region_ftype (CORE_ADDR addr, unsigned long size,
				      int read, int write, int exec,
				      int modified, void *data);
/* Callback of the object-file walk in search order: stop when it returns
   non-zero.  */
typedef int
iterate_over_objfiles_in_search_order_cb_ftype (struct objfile *objfile,
						void *cb_data);

/* The request for an architecture.  */
struct kezarch_info
{
  const struct bfd_arch_info *bfd_arch_info;
  enum bfd_endian byte_order;
  enum bfd_endian byte_order_for_code;
  struct bfd *abfd;
  void *tdep_info;
  enum kez_osabi osabi;
  const struct target_desc *target_desc;
};

/* Clear a request: nothing known, OS/ABI not yet determined.  */
void kezarch_info_init (struct kezarch_info *info);

/* The list of architectures made for one BFD architecture, most recently
   used first.  */
struct kezarch_list
{
  struct kezarch *kezarch;
  struct kezarch_list *next;
};

/* Make (or find on ARCHES) the architecture for INFO, or refuse with
   null.  */
typedef struct kezarch *kezarch_init_ftype (struct kezarch_info info,
					    struct kezarch_list *arches);
/* Print the architecture-specific record of ARCH.  */
typedef void kezarch_dump_tdep_ftype (struct kezarch *arch,
				      struct ui_file *file);

/* Register the init function of one BFD architecture.  */
void kezarch_register (enum bfd_architecture bfd_architecture,
		       kezarch_init_ftype *init,
		       kezarch_dump_tdep_ftype *dump_tdep);
void register_kezarch_init (enum bfd_architecture bfd_architecture,
			    kezarch_init_ftype *init);

/* A new architecture for INFO, not yet initialised; TDEP is the
   architecture support's own record.  */
struct kezarch *kezarch_new (const struct kezarch_info *info, void *tdep);
/* Free an architecture that an init function gives up on.  */
void kezarch_free (struct kezarch *arch);
/* The first architecture on ARCHES that matches INFO, or null.  */
struct kezarch_list *kezarch_list_lookup (struct kezarch_list *arches,
					  const struct kezarch_info *info);
/* Complete INFO, then find or make its architecture; null when none
   fits.  */
struct kezarch *kezarch_find_by_info (struct kezarch_info info);
/* The printable name of every machine of every registered architecture
   (a new null-terminated vector).  */
const char **kezarch_architecture_names (void);
/* Whether ARCH has been validated.  */
int kezarch_initialized_p (struct kezarch *arch);

/* Record NEW_KEZARCH as the architecture of the current inferior and tell
   the observers; set_target_kezarch (arch-utils.h) also drops the register
   caches made for the architecture before.  */
void kezarch_make_current (struct kezarch *new_kezarch);
/* The architecture of the current inferior.  */
struct kezarch *target_kezarch (void);
/* The same, or null before any architecture was selected.  */
struct kezarch *target_kezarch_if_any (void);

/* Start-up: choose the start-up architecture and make it current.  */
void current_architecture_init (void);
void initialize_current_architecture (void);

/* The architecture of the selected frame when there is a stack, else that
   of the current inferior; never null once start-up has run.  */
struct kezarch *current_arch (void);
/* The architecture matching an object file.  */
struct kezarch *kezarch_for_bfd (struct bfd *abfd);

/* ADDRESS as hexadecimal of the fixed width of ARCH's addresses, and as
   the field FLDNAME of UIOUT.  */
struct ui_out;
std::string fixed_width_address_text (struct kezarch *arch, CORE_ADDR address);
void out_field_address (struct ui_out *uiout, const char *fldname,
			struct kezarch *arch, CORE_ADDR address);

/* Per-architecture data.  */
struct kezarch_data_key;
typedef void *kezarch_data_pre_init_ftype (struct obstack *obstack);
typedef void *kezarch_data_post_init_ftype (struct kezarch *arch);
const struct kezarch_data_key *
kezarch_data_register_pre (kezarch_data_pre_init_ftype *pre_init);
const struct kezarch_data_key *
kezarch_data_register_post (kezarch_data_post_init_ftype *post_init);
void *kezarch_data (struct kezarch *kezarch,
		    const struct kezarch_data_key *data);
void deprecated_set_kezarch_data (struct kezarch *kezarch,
				  const struct kezarch_data_key *data,
				  void *pointer);
/* Zeroed memory that lives as long as ARCH.  */
void *kezarch_obstack_zalloc (struct kezarch *arch, long size);
/* The architecture's allocation pool.  */
struct obstack *kezarch_obstack (struct kezarch *arch);

/* Print every entry of the vector, one per line.  */
void kezarch_dump (struct kezarch *kezarch, struct ui_file *file);

/* The architecture debugging level ("set debug arch").  */
extern unsigned int kezarch_debug;

/* The architecture support's own record of KEZARCH.  */
void *kezarch_tdep (struct kezarch *kezarch);

/* Whether KEZARCH marks the minimal symbols of ELF symbols in no way of its
   own (its method for that is the default, which does nothing).  */
int kezarch_elf_msymbol_special_default_p (struct kezarch *kezarch);

/* Getters, setters and predicates of every setting.  */
#define KEZARCH_INFO(name, type, dump)                                        \
  type kezarch_##name (struct kezarch *kezarch);
#define KEZARCH_VALUE(name, type, dflt, check, dump)                          \
  type kezarch_##name (struct kezarch *kezarch);                              \
  void set_kezarch_##name (struct kezarch *kezarch, type name);
#define KEZARCH_VALUE_P(name, type, dflt, check, dump)                        \
  int kezarch_##name##_p (struct kezarch *kezarch);                           \
  KEZARCH_VALUE (name, type, dflt, check, dump)
#define KEZARCH_METHOD(name, result, gparams, mparams, args, dflt)            \
  typedef result kezarch_##name##_ftype mparams;                              \
  result kezarch_##name gparams;                                              \
  void set_kezarch_##name (struct kezarch *kezarch,                           \
			   kezarch_##name##_ftype *name);
#define KEZARCH_METHOD_P(name, result, gparams, mparams, args, dflt)          \
  int kezarch_##name##_p (struct kezarch *kezarch);                           \
  KEZARCH_METHOD (name, result, gparams, mparams, args, dflt)
#include "kezarch-components.def"
#undef KEZARCH_INFO
#undef KEZARCH_VALUE
#undef KEZARCH_VALUE_P
#undef KEZARCH_METHOD
#undef KEZARCH_METHOD_P

/* ADDRESS as hexadecimal text, masked to the address width of ARCH; the
   second form pads it to 8 or 16 digits.  */
const char *format_target_address (struct kezarch *arch, uint64_t address);
const char *address_hex_fixed_width (struct kezarch *arch, uint64_t address);

#endif
