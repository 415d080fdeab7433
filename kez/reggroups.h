/* Register groups: named sets of registers for display and for saving
   and restoring.  */
#ifndef KEZ_REGGROUPS_H
#define KEZ_REGGROUPS_H

#include "defs.h"
#include "kezarch-support.h"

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

#endif
