/* Register groups: named sets of registers for display and for saving
   and restoring.  */
#ifndef KEZ_REGGROUPS_H
#define KEZ_REGGROUPS_H

#include "defs.h"
#include "kezarch.h"

struct reggroup;

enum reggroup_type
{
  USER_REGGROUP = 0,
  INTERNAL_REGGROUP = 1,
};

/* The built-in groups.  */
extern struct reggroup *const general_reggroup;
extern struct reggroup *const float_reggroup;
extern struct reggroup *const system_reggroup;
extern struct reggroup *const vector_reggroup;
extern struct reggroup *const all_reggroup;
extern struct reggroup *const save_reggroup;
extern struct reggroup *const restore_reggroup;

struct reggroup *reggroup_create (const char *name, enum reggroup_type type);
const char *reggroup_name_of (const struct reggroup *group);
enum reggroup_type reggroup_kind_of (const struct reggroup *group);

/* Append GROUP to ARCH's own list.  */
void reggroup_append (struct kezarch *arch, struct reggroup *group);
/* The group after LAST (null: the first), or null.  */
struct reggroup *reggroup_next (struct kezarch *arch, struct reggroup *last);

/* Whether REGNUM is in GROUP by default: no register without a name, all
   in the "all" group, the vector and floating-point registers by their
   type in theirs, the rest in the general group and the raw registers in
   the save and restore groups.  */
int register_in_group_default (struct kezarch *arch, int regnum,
			       struct reggroup *group);
/* Whether REGNUM is in GROUP by ARCH's own test, or by the default when it
   has none.  */
int register_in_group (struct kezarch *arch, int regnum,
		       struct reggroup *group);

#endif
