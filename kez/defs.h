/* Basic definitions shared by every module of the debugger.  */
#ifndef KEZ_DEFS_H
#define KEZ_DEFS_H

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

/* Host numbers, target addresses and thread identities.  */
#include "common/common-types.h"

/* The attribute macros of the binary-file libraries, which the debugger
   shares with them.  */
#include <ansidecl.h>

/* Records shared between subsystems.  Each is defined by the module that
   owns it; most code needs only the name.  */
struct bfd;
struct obstack;
struct ui_file;
struct ui_out;
struct cmd_list_element;
struct command_line;
struct cleanup;
struct catcher;
struct interp;
struct value;
struct type;
struct type_main;
struct type_field;
struct expression;
struct language_descriptor;
struct internalvar;
struct internal_function;
struct value_print_options;
struct format_request;
struct kezarch;
struct kezarch_info;
struct regcache;
struct regcache_descr;
struct stack_frame;
struct frame_id;
struct frame_unwinder;
struct symbol;
struct block;
struct symtab;
struct minimal_symbol;
struct objfile;
struct sym_fns;
struct quick_symbol_ops;
struct target_vector;
struct inferior;
struct program_space;
struct address_space;
struct thread_record;
struct breakpoint;
struct bp_location;
struct breakpoint_kind_ops;
struct bpstat;
struct so_list;
struct target_desc;
struct tdesc_feature;
struct tdesc_type;
struct serial_device;
struct serial_device_ops;

/* What a command of the command tree (cli/cli-decode.h) runs: its handler,
   given the element and the argument text (null when none) and whether the
   line was typed at the terminal, and its completer, which returns a
   null-terminated vector of new texts, or null.  */
typedef void cmd_dispatch_ftype (struct cmd_list_element *c, char *args,
				 int from_tty);
typedef char **completer_ftype (struct cmd_list_element *c, const char *text,
				const char *word);

/* Start-up flags, set from the command line before any module is
   initialised (main.cc sets them, defs.cc defines them).  */
extern int quiet_startup;
extern int batch_mode;
extern int batch_silent;
extern int skip_home_init_file;
extern int skip_init_files;
extern int dbx_mode;
extern int xdb_mode;
extern int read_symbols_now;
extern int write_files;
extern int return_child_result;
extern int args_follow;

#endif
