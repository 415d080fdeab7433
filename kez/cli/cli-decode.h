/* The command tree: elements, registration, look-up and help.  */
#ifndef KEZ_CLI_CLI_DECODE_H
#define KEZ_CLI_CLI_DECODE_H

#include "defs.h"

#include <cstddef>
#include <vector>

enum command_class
{
  COMMAND_DEPRECATED = -3,
  COMMAND_ALL_CLASSES = -2,
  COMMAND_NONE = -1,
  COMMAND_RUNNING = 0,
  COMMAND_DATA = 1,
  COMMAND_STACK = 2,
  COMMAND_FILES = 3,
  COMMAND_SUPPORT = 4,
  COMMAND_STATUS = 5,
  COMMAND_BREAKPOINTS = 6,
  COMMAND_TRACEPOINTS = 7,
  COMMAND_ALIASES = 8,
  COMMAND_BOOKMARK = 9,
  COMMAND_OBSCURE = 10,
  COMMAND_MAINTENANCE = 11,
  COMMAND_PSEUDO = 12,
  COMMAND_TUI = 13,
  COMMAND_USER = 14,
  COMMAND_XDB = 15,
  COMMAND_NO_SET = 16,
};

enum cmd_types
{
  plain_cmd = 0,
  set_cmd = 1,
  show_cmd = 2,
};

enum setshow_var_kind
{
  var_boolean = 0,
  var_auto_boolean = 1,
  var_uinteger = 2,
  var_integer = 3,
  var_string = 4,
  var_string_noescape = 5,
  var_optional_filename = 6,
  var_filename = 7,
  var_zinteger = 8,
  var_zuinteger = 9,
  var_zuinteger_unlimited = 10,
  var_enum = 11,
};

/* Values of an auto-boolean setting.  */
enum auto_boolean
{
  AUTO_BOOLEAN_TRUE = 0,
  AUTO_BOOLEAN_FALSE = 1,
  AUTO_BOOLEAN_AUTO = 2,
};

/* Handler of a plain command: the argument text (null when none) and
   whether the line was typed at the terminal.  */
typedef void cmd_plain_ftype (char *args, int from_tty);
/* Handler of a set or show element.  */
typedef void cmd_setshow_ftype (char *args, int from_tty,
				struct cmd_list_element *c);
typedef void show_value_ftype (struct ui_file *file, int from_tty,
			       struct cmd_list_element *c, const char *value);
typedef void cmd_before_show_ftype (struct cmd_list_element *c);
typedef void cmd_destroyer_ftype (struct cmd_list_element *c, void *context);

struct cmd_list_element
{
  struct cmd_list_element *next;
  const char *name;
  int command_class;
  unsigned int deprecated : 1;
  unsigned int deprecated_warn_user : 1;
  unsigned int replacement_owned : 1;
  unsigned int doc_owned : 1;
  unsigned int hook_running : 1;
  unsigned int allow_unknown : 1;
  unsigned int abbreviation : 1;
  unsigned int type : 2;
  unsigned int var_type : 4;
  cmd_dispatch_ftype *dispatch;
  union
  {
    cmd_plain_ftype *plain;
    cmd_setshow_ftype *setshow;
  } handler;
  void *context;
  const char *doc;
  show_value_ftype *show_printer;
  const char *replacement;
  cmd_before_show_ftype *before_show;
  struct cmd_list_element *prehook;
  struct cmd_list_element *posthook;
  struct cmd_list_element **prefixlist;
  const char *prefix_name;
  struct cmd_list_element *prefix;
  /* Null for a command whose argument completes as symbols.  */
  completer_ftype *completer;
  cmd_destroyer_ftype *destroyer;
  void *var;
  const char *const *enums;
  struct command_line *user_commands;
  struct cmd_list_element *prehookee;
  struct cmd_list_element *posthookee;
  struct cmd_list_element *alias_target;
  struct cmd_list_element *aliases;
  struct cmd_list_element *alias_chain;
};

/* The result of an ambiguous look-up.  */
#define CMD_LIST_AMBIGUOUS ((struct cmd_list_element *) -1)

/* The well-known lists.  */
extern struct cmd_list_element *top_commands;
extern struct cmd_list_element *info_commands;
extern struct cmd_list_element *set_commands;
extern struct cmd_list_element *show_commands;
/* The subcommands of "unset".  */
extern struct cmd_list_element *unset_commands;
/* The sub-commands of "set debug" and "show debug".  */
extern struct cmd_list_element *set_debug_commands;
extern struct cmd_list_element *show_debug_commands;
/* The sub-commands of "maintenance" and its "info", "print", "set" and
   "show".  */
extern struct cmd_list_element *maintenance_commands;
extern struct cmd_list_element *maintenance_info_commands;
extern struct cmd_list_element *maintenance_print_commands;
extern struct cmd_list_element *maintenance_set_commands;
extern struct cmd_list_element *maintenance_show_commands;
/* The sub-commands of "enable", "disable" and "delete": the breakpoints'
   and those of the other things that can be enabled or deleted
   (displays, memory regions, bookmarks).  */
extern struct cmd_list_element *enable_subcommands;
extern struct cmd_list_element *disable_subcommands;
extern struct cmd_list_element *delete_subcommands;

/* Keep the command that is running from being repeated by an empty line
   read from standard input, unless the line is kept for repeating or a
   server command runs.  */
void command_no_repeat (void);
/* Forget the line an empty line would repeat, whatever is running (the
   "dont-repeat" command).  */
void dont_repeat_cmd (char *args, int from_tty);

/* Registration.  */
struct cmd_list_element *install_cmd (const char *name, int command_class,
				      cmd_plain_ftype *handler,
				      const char *doc,
				      struct cmd_list_element **list);
struct cmd_list_element *install_top_cmd (const char *name, int command_class,
					  cmd_plain_ftype *handler,
					  const char *doc);
struct cmd_list_element *
install_info_cmd (const char *name, cmd_plain_ftype *handler, const char *doc);
struct cmd_list_element *install_prefix_cmd (
  const char *name, int command_class, cmd_plain_ftype *handler,
  const char *doc, struct cmd_list_element **sub_list, const char *prefix_name,
  int allow_unknown, struct cmd_list_element **list);
struct cmd_list_element *install_abbrev_prefix_cmd (
  const char *name, int command_class, cmd_plain_ftype *handler,
  const char *doc, struct cmd_list_element **sub_list, const char *prefix_name,
  int allow_unknown, struct cmd_list_element **list);
struct cmd_list_element *add_alias_cmd (const char *alias_name,
					const char *target_name,
					int command_class, int abbrev_flag,
					struct cmd_list_element **list);
struct cmd_list_element *install_top_alias (const char *alias_name,
					    const char *target_name,
					    int command_class,
					    int abbrev_flag);
struct cmd_list_element *install_info_alias (const char *alias_name,
					     const char *target_name,
					     int abbrev_flag);
struct cmd_list_element *deprecate_cmd (struct cmd_list_element *c,
					const char *replacement);

void install_setshow_pair (
  const char *name, int command_class, enum setshow_var_kind kind, void *var,
  const char *set_doc, const char *show_doc, const char *help_doc,
  cmd_setshow_ftype *set_func, show_value_ftype *show_func,
  struct cmd_list_element **set_list, struct cmd_list_element **show_list,
  struct cmd_list_element **set_result, struct cmd_list_element **show_result);

#define SETSHOW_INSTALLER(NAME, VARTYPE)                                      \
  void NAME (const char *name, int command_class, VARTYPE *var,               \
	     const char *set_doc, const char *show_doc, const char *help_doc, \
	     cmd_setshow_ftype *set_func, show_value_ftype *show_func,        \
	     struct cmd_list_element **set_list,                              \
	     struct cmd_list_element **show_list)
SETSHOW_INSTALLER (install_setshow_boolean_cmd, int);
SETSHOW_INSTALLER (install_setshow_auto_boolean_cmd, enum auto_boolean);
SETSHOW_INSTALLER (install_setshow_uinteger_cmd, unsigned int);
SETSHOW_INSTALLER (install_setshow_integer_cmd, int);
SETSHOW_INSTALLER (install_setshow_string_cmd, char *);
SETSHOW_INSTALLER (install_setshow_optional_filename_cmd, char *);
SETSHOW_INSTALLER (install_setshow_filename_cmd, char *);
SETSHOW_INSTALLER (install_setshow_zinteger_cmd, int);
SETSHOW_INSTALLER (install_setshow_zuinteger_cmd, unsigned int);
SETSHOW_INSTALLER (install_setshow_zuinteger_unlimited_cmd, int);
#undef SETSHOW_INSTALLER
struct cmd_list_element *install_setshow_string_noescape_cmd (
  const char *name, int command_class, char **var, const char *set_doc,
  const char *show_doc, const char *help_doc, cmd_setshow_ftype *set_func,
  show_value_ftype *show_func, struct cmd_list_element **set_list,
  struct cmd_list_element **show_list);
void install_setshow_enum_cmd (const char *name, int command_class,
			       const char *const *enums, const char **var,
			       const char *set_doc, const char *show_doc,
			       const char *help_doc,
			       cmd_setshow_ftype *set_func,
			       show_value_ftype *show_func,
			       struct cmd_list_element **set_list,
			       struct cmd_list_element **show_list);

/* Element accessors.  */
void cmd_set_completer (struct cmd_list_element *c, completer_ftype *f);
void cmd_set_context (struct cmd_list_element *c, void *context);
void *cmd_context (struct cmd_list_element *c);
void cmd_set_plain_handler (struct cmd_list_element *c,
			    cmd_plain_ftype *handler);
void cmd_set_setshow_handler (struct cmd_list_element *c,
			      cmd_setshow_ftype *handler);
int cmd_handler_is (struct cmd_list_element *c, cmd_plain_ftype *handler);
int cmd_has_dispatch (struct cmd_list_element *c);
enum cmd_types cmd_setshow_type (struct cmd_list_element *c);

/* Invocation.  */
void invoke_cmd (struct cmd_list_element *c, char *args, int from_tty);
/* Marks C as running until the returned cleanup runs: a registration that
   replaces C meanwhile (a user command redefining itself) unlinks it at
   once but frees it only then.  */
struct cleanup *cmd_run_hold (struct cmd_list_element *c);
void setshow_noop (char *args, int from_tty, struct cmd_list_element *c);
void noop_command_handler (char *args, int from_tty);

/* Look-up.  */
int command_word_length (const char *text);
struct cmd_list_element *
find_cmd_in_list (const char **cursor, struct cmd_list_element *list,
		  struct cmd_list_element **result_list,
		  int ignore_help_classes);
struct cmd_list_element *find_cmd_or_error (const char **cursor,
					    struct cmd_list_element *list,
					    const char *cmdtype,
					    int allow_unknown,
					    int ignore_help_classes);
int resolve_cmd_path (const char *text, struct cmd_list_element **alias,
		      struct cmd_list_element **prefix_cmd,
		      struct cmd_list_element **cmd);
void warn_if_deprecated_cmd (const char *text);
int is_valid_user_cmd_name (const char *word);
[[noreturn]] void undefined_cmd_error (const char *cmdtype, const char *word,
				       int word_length);

/* Help.  */
void print_cmd_help (const char *args, struct ui_file *stream);
void print_cmd_help_list (struct cmd_list_element *list,
			  const char *prefix_name, int command_class,
			  struct ui_file *stream);
void print_help_class_list (struct cmd_list_element *list, int command_class,
			    const char *prefix_name, int recurse,
			    struct ui_file *stream);
void print_help_entry (struct cmd_list_element *c, const char *prefix_name,
		       int recurse, struct ui_file *stream);
void print_doc_first_line (struct ui_file *stream, const char *text);
void apropos_search (struct ui_file *stream, struct cmd_list_element *list,
		     const void *compiled_regex, const char *prefix_name);

/* Completion.  */
/* NAME, a completion of TEXT, as the completion of WORD, the start of
   the last word of TEXT (or earlier), in new memory with SPARE more bytes
   at its end.  */
char *completion_relative_to_word (const char *name, const char *text,
				   const char *word, size_t spare = 0);
/* The new strings of MATCHES as a new null-terminated list, or null when
   there is none.  */
char **completion_vector (std::vector<char *> &matches);
char **complete_from_cmd_list (struct cmd_list_element *list, const char *text,
			       const char *word, int ignore_help_classes);
char **complete_from_enum_list (const char *const *enums, const char *text,
				const char *word);
char **complete_unlimited (struct cmd_list_element *c, const char *text,
			   const char *word);
/* The characters that end the file name being completed.  */
extern const char file_name_break_characters[];
/* The names of files and folders that complete TEXT.  */
char **file_name_completer (struct cmd_list_element *c, const char *text,
			    const char *word);
/* The names of the signals that start with WORD, in any case.  */
char **signal_name_completer (struct cmd_list_element *c, const char *text,
			      const char *word);
/* The completer of a command that has none of its own: the symbols that
   complete TEXT (the symbol searches, symtab-search.cc).  */
char **symbol_completer (struct cmd_list_element *c, const char *text,
			 const char *word);
/* Completers that come with the completion facility.  */
char **command_name_completer (struct cmd_list_element *c, const char *text,
			       const char *word);
/* The locations that complete TEXT: symbols and source files, or the
   symbols of the file before a "FILE:" (the symbol searches,
   symtab-search.cc).  */
char **location_name_completer (struct cmd_list_element *c, const char *text,
				const char *word);

#endif
