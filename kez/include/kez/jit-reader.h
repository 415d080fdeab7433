/* The interface between the debugger and a JIT reader: a dynamic library
   that reads the symbol files a just-in-time compiler registers in its
   own format, and can unwind the frames of the code it made.  The
   library exports kez_init_reader, which returns its table of
   operations.  */
#ifndef KEZ_JIT_READER_H
#define KEZ_JIT_READER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

/* The interface version a reader's table must carry.  */
#define KEZ_READER_INTERFACE_VERSION 1

  typedef uint64_t KEZ_CORE_ADDR;

  enum kez_status
  {
    KEZ_FAIL = 0,
    KEZ_SUCCESS = 1
  };

  /* Records the debugger builds for the reader while it reads a file.  */
  struct kez_object;
  struct kez_symtab;
  struct kez_block;
  struct kez_symbol_callbacks;

  /* One line of source and the first pc of its code.  */
  struct kez_line_mapping
  {
    int32_t line;
    KEZ_CORE_ADDR pc;
  };

  typedef struct kez_object *(
    kez_object_open) (struct kez_symbol_callbacks *cb);
  typedef struct kez_symtab *(
    kez_symtab_open) (struct kez_symbol_callbacks *cb, struct kez_object *obj,
		      const char *file_name);
  typedef struct kez_block *(kez_block_open) (struct kez_symbol_callbacks *cb,
					      struct kez_symtab *symtab,
					      struct kez_block *parent,
					      KEZ_CORE_ADDR begin,
					      KEZ_CORE_ADDR end,
					      const char *name);
  typedef void (kez_symtab_close) (struct kez_symbol_callbacks *cb,
				   struct kez_symtab *symtab);
  typedef void (kez_object_close) (struct kez_symbol_callbacks *cb,
				   struct kez_object *obj);
  typedef void (kez_symtab_add_line_mapping) (struct kez_symbol_callbacks *cb,
					      struct kez_symtab *symtab,
					      int nlines,
					      struct kez_line_mapping *lines);
  typedef enum kez_status (kez_target_read) (KEZ_CORE_ADDR target_mem,
					     void *buf, int len);

  /* What the debugger offers a reader while it reads a symbol file.  */
  struct kez_symbol_callbacks
  {
    kez_object_open *object_open;
    kez_symtab_open *symtab_open;
    kez_block_open *block_open;
    kez_symtab_close *symtab_close;
    kez_object_close *object_close;
    kez_symtab_add_line_mapping *line_mapping_add;
    kez_target_read *target_read;
    void *priv_data;
  };

  /* A register's value: SIZE bytes in VALUE, valid when DEFINED.  */
  struct kez_reg_value
  {
    int32_t size;
    int32_t defined;
    void (*free) (struct kez_reg_value *value);
    unsigned char value[1];
  };

  struct kez_frame_id
  {
    KEZ_CORE_ADDR code_address;
    KEZ_CORE_ADDR stack_address;
  };

  struct kez_unwind_callbacks;

  typedef struct kez_reg_value *(
    kez_unwind_reg_get) (struct kez_unwind_callbacks *cb, int regnum);
  typedef void (kez_unwind_reg_set) (struct kez_unwind_callbacks *cb,
				     int regnum, struct kez_reg_value *val);

  /* What the debugger offers a reader while it unwinds a frame (register
   numbers are DWARF numbers).  */
  struct kez_unwind_callbacks
  {
    kez_unwind_reg_get *reg_get;
    kez_unwind_reg_set *reg_set;
    kez_target_read *target_read;
    void *priv_data;
  };

  struct kez_reader_funcs;

  typedef enum kez_status (kez_read_debug_info) (
    struct kez_reader_funcs *self, struct kez_symbol_callbacks *cb,
    void *memory, int32_t memory_sz);
  typedef enum kez_status (kez_unwind_frame) (struct kez_reader_funcs *self,
					      struct kez_unwind_callbacks *cb);
  typedef struct kez_frame_id (kez_get_frame_id) (
    struct kez_reader_funcs *self, struct kez_unwind_callbacks *cb);
  typedef void (kez_destroy_reader) (struct kez_reader_funcs *self);

  /* The table a reader's kez_init_reader returns.  */
  struct kez_reader_funcs
  {
    int32_t reader_version;
    void *priv_data;
    kez_read_debug_info *read;
    kez_unwind_frame *unwind;
    kez_get_frame_id *get_frame_id;
    kez_destroy_reader *destroy;
  };

  struct kez_reader_funcs *kez_init_reader (void);

#ifdef __cplusplus
}
#endif

#endif
