/* What the Windows OS/ABIs share: the common architecture set-up, the
   thread information block and library-list elements of DLLs.  */
#ifndef KEZ_WINDOWS_TDEP_H
#define KEZ_WINDOWS_TDEP_H

#include "defs.h"
#include "kezarch.h"

#include <string>

struct byte_buffer;
struct cmd_list_element;

/* The subcommands of "info w32".  */
extern struct cmd_list_element *info_w32_commands;
/* "maintenance set show-all-tib".  */
extern int maint_show_all_tib;

/* Install "info w32" once; later calls do nothing.  */
void windows_init_w32_commands (void);

/* The set-up every Windows OS/ABI handler runs.  */
void windows_arch_setup (struct kezarch_info info, struct kezarch *arch);

/* Call CB for CURRENT_OBJFILE first, then for every other object file of
   the current program space, until one answers non-zero.  */
void
windows_iterate_objfiles (struct kezarch *arch,
			  iterate_over_objfiles_in_search_order_cb_ftype *cb,
			  void *cb_data, struct objfile *current_objfile);

/* Append the <library> element of the DLL NAME loaded at LOAD_ADDR.  */
void windows_library_element_append (const char *name, CORE_ADDR load_addr,
				     struct kezarch *arch,
				     struct byte_buffer *buffer);

/* The window of LEN bytes at OFFSET of the library-list document TEXT
   (without its terminating zero), copied to READBUF: the number of
   bytes copied, 0 past its end.  */
ULONGEST library_document_read (const std::string &text, kez_byte *readbuf,
				ULONGEST offset, ULONGEST len);

/* The value of $_tlb.  */
struct value *windows_tlb_make_value (struct kezarch *arch,
				      struct internalvar *var, void *data);

/* The virtual address of the ".text" section of a PE image, 0x1000 when
   ABFD is null, not PE or has no ".text".  */
CORE_ADDR pe_text_offset (struct bfd *abfd);

#endif
