/* What the layers below the front ends ask of them: the answers of a
   front end that draws windows of its own, and the command language's
   settings that the remote protocol uses.  front-end-access.cc defines
   them, the text user interface and cli/cli-cmds.cc set them; interps.h
   and cli/cli-cmds.h declare the rest.  */
#ifndef KEZ_FRONT_END_ACCESS_H
#define KEZ_FRONT_END_ACCESS_H

#include "defs.h"

struct kezarch;

/* What the core asks of a front end that draws windows of its own (the
   text user interface installs its answers when it starts up).  Each
   answers 0, leaving the core to go on as at a plain console, while that
   front end is not shown.  */
struct window_front_end_ops
{
  /* 1 with the command window's WIDTH and HEIGHT.  */
  int (*command_window_size) (int *width, int *height);
  /* When TEXT names a register layout ("$regs", "$gregs", "$fregs",
     "$sregs"): show that layout and answer 1.  */
  int (*display_layout_try) (const char *text);
  /* When the disassembly window is shown: show it from ADDR and answer
     1.  */
  int (*disassembly_show_at) (struct kezarch *arch, CORE_ADDR addr);
  /* Set *START to the address from which the disassembly window shows
     ADDR, and answer 1.  */
  int (*disassembly_start_address) (struct kezarch *arch, CORE_ADDR *start,
				    CORE_ADDR addr);
};

/* The installed window front end's answers, or null.  */
extern const struct window_front_end_ops *window_front_end;

/* The command language's settings of the remote protocol.  */
extern unsigned int remote_timeout;
extern int remote_debug;

#endif
