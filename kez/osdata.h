/* Tables of operating-system data that a target offers.  */
#ifndef KEZ_OSDATA_H
#define KEZ_OSDATA_H

#include "defs.h"

#include <string>
#include <utility>
#include <vector>

struct cleanup;

/* One row: (column name, value) pairs in document order.  */
struct osdata_item
{
  std::vector<std::pair<std::string, std::string>> columns;
};

struct osdata
{
  std::string type;
  std::vector<struct osdata_item> items;
};

/* The table of the OS-data document XML, or null after a warning.
   Targets that receive OS data as text (the remote target) parse it
   here.  */
struct osdata *osdata_parse (const char *xml);
/* The target's table of TYPE (null: the list of types).  */
struct osdata *osdata_fetch (const char *type);
/* The value of the first column of ITEM named NAME, or null.  */
const char *osdata_column_value (const struct osdata_item *item,
				 const char *name);
void osdata_free (struct osdata *osdata);
struct cleanup *osdata_free_cleanup_push (struct osdata *osdata);

/* "info os [TYPE]".  */
void osdata_info_command (char *type, int from_tty);

#endif
