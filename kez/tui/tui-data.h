/* The text user interface's shared records: windows, layouts and the
   operations its modules call on one another.  */
#ifndef KEZ_TUI_TUI_DATA_H
#define KEZ_TUI_TUI_DATA_H

#include "defs.h"
#include "tui/tui.h"

#include <string>
#include <vector>

typedef struct _win_st WINDOW;

/* Window kinds beyond the four major ones.  */
enum
{
  TUI_STATUS_WIN = 5,
  TUI_MARGIN_WIN = 6,
  TUI_DATA_ITEM_WIN = 7,
  TUI_MAX_WINDOWS = 4,
};

enum tui_layout_type
{
  SRC_COMMAND = 0,
  DISASSEM_COMMAND = 1,
  SRC_DISASSEM_COMMAND = 2,
  SRC_DATA_COMMAND = 3,
  DISASSEM_DATA_COMMAND = 4,
  UNDEFINED_LAYOUT = 5,
};

enum tui_register_display_type
{
  TUI_UNDEFINED_REGS = 0,
  TUI_GENERAL_REGS = 1,
  TUI_SFLOAT_REGS = 2,
  TUI_DFLOAT_REGS = 3,
  TUI_SPECIAL_REGS = 4,
  TUI_GENERAL_AND_SPECIAL_REGS = 5,
};

/* Breakpoint mark bits of a source-like line.  */
enum
{
  TUI_BP_ENABLED = 1,
  TUI_BP_DISABLED = 2,
  TUI_BP_HIT = 4,
  TUI_BP_CONDITIONAL = 8,
  TUI_BP_HARDWARE = 16,
};

/* A line number (tag 0) or an address (tag 1).  */
enum tui_line_or_address_kind
{
  LOA_LINE = 0,
  LOA_ADDRESS = 1,
};

struct tui_line_or_address
{
  enum tui_line_or_address_kind loa = LOA_LINE;
  int line_no = 0;
  CORE_ADDR addr = 0;
};

bool tui_loa_equal (const struct tui_line_or_address &a,
		    const struct tui_line_or_address &b);

/* One line of a source-like window.  */
struct tui_source_element
{
  std::string line;
  struct tui_line_or_address line_or_addr;
  int is_exec_point = 0;
  int break_mode = 0;
};

/* One register cell of the data window.  */
struct tui_data_element
{
  WINDOW *handle = nullptr;
  int height = 0, width = 0, x = 0, y = 0;
  int regnum = -1;
  std::string name;
  int highlight = 0;
  std::string content;
};

/* The status line's element.  */
struct tui_locator_element
{
  std::string full_name;
  std::string proc_name;
  int line_no = 0;
  CORE_ADDR addr = 0;
  struct kezarch *arch = nullptr;
};

struct tui_window
{
  WINDOW *handle = nullptr;
  int type = 0;
  int width = 0, height = 0;
  int origin_x = 0, origin_y = 0;
  int viewport_height = 0;
  int last_visible_line = 0;
  int is_visible = 0;
  int content_in_use = 0;
  int can_highlight = 0;
  int is_highlighted = 0;
  std::string title;

  /* Source and disassembly windows.  */
  struct tui_window *execution_info = nullptr;
  int has_locator = 0;
  int horizontal_offset = 0;
  struct tui_line_or_address start_line_or_addr;
  struct kezarch *arch = nullptr;
  std::string fullname;
  /* The symbol table shown (source window).  */
  struct symtab *symtab = nullptr;
  std::vector<struct tui_source_element> source;
  /* The margin's three-character marks.  */
  std::vector<std::string> marks;

  /* The data window.  */
  std::vector<struct tui_data_element> regs;
  int regs_display_type = TUI_UNDEFINED_REGS;
  int regs_column_count = 1;
  int display_regs = 0;
  struct reggroup *current_group = nullptr;

  /* The command window.  */
  int cur_line = 0, curch = 0, start_line = 0;

  /* The status line.  */
  struct tui_locator_element locator;
};

/* Shared state.  */
extern struct tui_window *tui_win_list[TUI_MAX_WINDOWS];
#define TUI_SRC_WINDOW (tui_win_list[TUI_SRC_WIN])
#define TUI_DISASM_WINDOW (tui_win_list[TUI_DISASSEM_WIN])
#define TUI_DATA_WINDOW (tui_win_list[TUI_DATA_WIN])
#define TUI_CMD_WINDOW (tui_win_list[TUI_CMD_WIN])
extern struct tui_window tui_locator;
extern struct tui_window tui_src_margin;
extern struct tui_window tui_disasm_margin;
extern int tui_term_height, tui_term_width;
extern int tui_tab_width;
extern struct tui_window *tui_focus_win;
extern enum tui_layout_type tui_current_layout;
/* The source-like windows on screen, in screen order.  */
extern std::vector<struct tui_window *> tui_source_windows;

struct tui_layout_def
{
  int display_mode = TUI_SRC_WIN;
  int split = 0;
  int regs_display_type = TUI_GENERAL_REGS;
  int float_regs_display_type = TUI_SFLOAT_REGS;
};
extern struct tui_layout_def tui_layout_def;

/* Border settings and their curses values.  */
extern const char *tui_border_kind;
extern const char *tui_border_mode;
extern const char *tui_active_border_mode;
extern const char *const tui_border_kind_enums[];
extern const char *const tui_border_mode_enums[];
int tui_border_attrs_update (void);

/* Key mode.  */
enum tui_key_mode
{
  TUI_COMMAND_MODE = 0,
  TUI_SINGLE_KEY_MODE = 1,
  TUI_ONE_COMMAND_MODE = 2,
};
extern enum tui_key_mode tui_key_mode;

extern struct cmd_list_element *tui_cmd_list;

/* Windows and layouts (tui-layout.cc).  */
const char *tui_window_name (struct tui_window *win);
struct tui_window *tui_window_by_prefix (const char *text);
struct tui_window *tui_window_next_visible (struct tui_window *win);
struct tui_window *tui_window_prev_visible (struct tui_window *win);
void tui_focus_set (struct tui_window *win);
int tui_layout_set (enum tui_layout_type layout, int regs_type);
void tui_window_add_to_layout (int kind);
int tui_default_height (int kind, enum tui_layout_type layout);
int tui_default_viewport_height (int kind, enum tui_layout_type layout);
void tui_window_setup (struct tui_window *win, int kind, int height, int width,
		       int origin_x, int origin_y);
void tui_window_make_visible (struct tui_window *win, int visible);
void tui_windows_make_all_invisible (void);
void tui_box_draw (struct tui_window *win, int highlighted);
void tui_window_refresh (struct tui_window *win);
void tui_refresh_all (void);
void tui_windows_clear_static (void);
struct tui_window *tui_window_alloc (int kind);
int tui_is_source_like (struct tui_window *win);
enum tui_layout_type tui_layout_for_name (const char *name, int *regs_type);

/* Source, disassembly and status line (tui-source.cc).  */
int tui_source_window_update (struct tui_window *win, struct kezarch *arch,
			      struct symtab *s, struct tui_line_or_address loa,
			      int quiet);
int tui_source_window_update_as_is (struct tui_window *win,
				    struct kezarch *arch, struct symtab *s,
				    struct tui_line_or_address loa, int quiet);
void tui_source_window_clear (struct tui_window *win);
void tui_source_window_draw (struct tui_window *win);
void tui_margin_draw (struct tui_window *win);
void tui_source_windows_show_addr (struct kezarch *arch, CORE_ADDR addr);
void tui_source_windows_show_line (struct symtab *s, int line);
void tui_frame_show (struct stack_frame *frame);
void tui_main_show (void);
void tui_status_line_show (void);
void tui_status_line_set_file (const char *full_name);
std::string tui_status_line_text (void);
int tui_breakpoint_marks_update (struct tui_window *win, int exec_only);
void tui_breakpoint_marks_update_all (void);
void tui_scroll_source_vertical (int forward, int count);
void tui_scroll_disasm_vertical (int forward, int count);
void tui_scroll_horizontal (struct tui_window *win, int left_dir, int count);
void tui_show_source_at (const char *full_name, int line);
int tui_disasm_start_address (struct kezarch **arch, CORE_ADDR *addr);
CORE_ADDR tui_disasm_find_start (struct kezarch *arch, CORE_ADDR pc,
				 int lines);
void tui_source_window_redraw_at_size (struct tui_window *win);
std::string tui_margin_text (int mode, int is_exec_point);
std::string tui_expand_line (const std::string &prefix,
			     const std::string &text, int width, int offset);

/* The register window (tui-regs.cc).  */
void tui_registers_show (struct reggroup *group);
void tui_registers_check (struct stack_frame *frame);
void tui_data_refresh (void);
void tui_data_show_all (void);
void tui_data_scroll (int backward, int lines);
void tui_data_cells_delete (void);
int tui_data_column_width (const std::vector<std::string> &texts);

/* Commands and keys (tui-win.cc).  */
void tui_redraw_all (void);
void tui_key_mode_set (enum tui_key_mode mode);
/* Give readline back its standard keymap without changing the key
   mode, so that entering the TUI again brings single-key mode back.  */
void tui_standard_keymap_select (void);
int tui_key_dispatch (int key);
void tui_debugger_sizes_update (void);
void tui_key_bindings_init (void);
int tui_rl_startup_hook (void);
void tui_single_key_return_check (void);
int tui_nested_prompt_waiting (void);

/* The interpreter and the terminal (tui-interp.cc).  */
void tui_activate (void);
void tui_deactivate (void);
int tui_allowed (void);
void tui_print (const char *text);
struct ui_file *tui_stream_new_string (int size);
const char *tui_stream_text (struct ui_file *stream);
void tui_redisplay_readline (void);
/* The terminal's name, for messages (tui-term.cc).  */
const char *tui_term_name (void);
/* Raise an error unless curses can draw windows on the terminal.  */
void tui_terminal_check (void);
/* Enter the text user interface, raising when that is not allowed.  */
void tui_enter (void);

#endif
