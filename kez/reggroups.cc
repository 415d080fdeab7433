/* Register groups.  */

#include "defs.h"
#include "init.h"
#include "reggroups.h"
#include "kezarch.h"
#include "keztypes.h"
#include "regcache.h"
#include "ui-file.h"
#include "utils.h"
#include "cli/cli-decode.h"

#include <libiberty.h>

struct reggroup
{
  const char *name;
  enum reggroup_type type;
};

struct reggroup *
reggroup_create (const char *name, enum reggroup_type type)
{
  struct reggroup *group = XNEW (struct reggroup);
  group->name = name;
  group->type = type;
  return group;
}

const char *
reggroup_name_of (const struct reggroup *group)
{
  return group->name;
}

enum reggroup_type
reggroup_kind_of (const struct reggroup *group)
{
  return group->type;
}

struct reggroup_el
{
  struct reggroup *group;
  struct reggroup_el *next;
};

struct reggroups
{
  struct reggroup_el *first;
  struct reggroup_el **last;
};

static const struct kezarch_data_key *reggroups_data;

static void *
reggroups_init (struct kezarch *)
{
  /* An empty list: the architecture uses the default groups.  */
  struct reggroups *groups = XNEW (struct reggroups);
  groups->first = nullptr;
  groups->last = &groups->first;
  return groups;
}

static struct reggroups *
arch_reggroups (struct kezarch *arch)
{
  struct reggroups *groups
    = (struct reggroups *) kezarch_data (arch, reggroups_data);
  if (groups == nullptr)
    {
      /* The architecture is still being built.  */
      groups = (struct reggroups *) reggroups_init (arch);
      deprecated_set_kezarch_data (arch, reggroups_data, groups);
    }
  return groups;
}

void
reggroup_append (struct kezarch *arch, struct reggroup *group)
{
  kez_assert (group != NULL);
  struct reggroups *groups = arch_reggroups (arch);
  struct reggroup_el *el = XNEW (struct reggroup_el);
  el->group = group;
  el->next = nullptr;
  *groups->last = el;
  groups->last = &el->next;
}

static struct reggroup general_group = { "general", USER_REGGROUP };
static struct reggroup float_group = { "float", USER_REGGROUP };
static struct reggroup system_group = { "system", USER_REGGROUP };
static struct reggroup vector_group = { "vector", USER_REGGROUP };
static struct reggroup all_group = { "all", USER_REGGROUP };
static struct reggroup save_group = { "save", INTERNAL_REGGROUP };
static struct reggroup restore_group = { "restore", INTERNAL_REGGROUP };

struct reggroup *const general_reggroup = &general_group;
struct reggroup *const float_reggroup = &float_group;
struct reggroup *const system_reggroup = &system_group;
struct reggroup *const vector_reggroup = &vector_group;
struct reggroup *const all_reggroup = &all_group;
struct reggroup *const save_reggroup = &save_group;
struct reggroup *const restore_reggroup = &restore_group;

/* The default list.  */
static struct reggroups default_groups;

static void
add_default_group (struct reggroup *group)
{
  struct reggroup_el *el = XNEW (struct reggroup_el);
  el->group = group;
  el->next = nullptr;
  *default_groups.last = el;
  default_groups.last = &el->next;
}

struct reggroup *
reggroup_next (struct kezarch *arch, struct reggroup *last)
{
  struct reggroups *groups
    = (struct reggroups *) kezarch_data (arch, reggroups_data);
  kez_assert (groups != NULL);
  if (groups->first == nullptr)
    groups = &default_groups;

  if (last == nullptr)
    return groups->first != nullptr ? groups->first->group : nullptr;
  for (struct reggroup_el *el = groups->first; el != nullptr; el = el->next)
    if (el->group == last)
      return el->next != nullptr ? el->next->group : nullptr;
  return nullptr;
}

int
register_in_group_default (struct kezarch *arch, int regnum,
			   struct reggroup *group)
{
  const char *name = kezarch_register_name (arch, regnum);
  if (name == nullptr || *name == '\0')
    return 0;
  if (group == all_reggroup)
    return 1;
  struct type *type = register_type (arch, regnum);
  int vector_p = TYPE_VECTOR (type);
  int float_p = TYPE_CODE (type) == TYPE_CODE_FLT;
  int raw_p = regnum < kezarch_num_regs (arch);
  if (group == float_reggroup)
    return float_p;
  if (group == vector_reggroup)
    return vector_p;
  if (group == general_reggroup)
    return !vector_p && !float_p;
  if (group == save_reggroup || group == restore_reggroup)
    return raw_p;
  return 0;
}

int
register_in_group (struct kezarch *arch, int regnum, struct reggroup *group)
{
  if (kezarch_register_reggroup_p_p (arch))
    return kezarch_register_reggroup_p (arch, regnum, group);
  return register_in_group_default (arch, regnum, group);
}

static void
reggroups_dump (struct kezarch *arch, struct ui_file *file)
{
  struct reggroup *group = nullptr;
  do
    {
      const char *name = group == nullptr ? "Group" : reggroup_name_of (group);
      stream_printf (file, " %-10s", name);

      const char *type;
      if (group == nullptr)
	type = "Type";
      else
	switch (reggroup_kind_of (group))
	  {
	  case USER_REGGROUP:
	    type = "user";
	    break;
	  case INTERNAL_REGGROUP:
	    type = "internal";
	    break;
	  default:
	    raise_internal_error (__FILE__, __LINE__, "bad switch");
	  }
      stream_printf (file, " %-10s", type);
      stream_printf (file, "\n");
      group = reggroup_next (arch, group);
    }
  while (group != nullptr);
}

static void
maintenance_print_reggroups (char *args, int)
{
  struct kezarch *arch = current_arch ();
  if (args == nullptr)
    reggroups_dump (arch, stdout_stream);
  else
    {
      struct ui_file *file = stream_open_file (args, "w");
      if (file == nullptr)
	raise_system_error ("maintenance print reggroups");
      struct cleanup *cleanups = cleanup_push_stream_delete (file);
      reggroups_dump (arch, file);
      cleanup_run_to (cleanups);
    }
}

void
_initialize_reggroups (void)
{
  reggroups_data = kezarch_data_register_post (reggroups_init);

  default_groups.first = nullptr;
  default_groups.last = &default_groups.first;
  add_default_group (general_reggroup);
  add_default_group (float_reggroup);
  add_default_group (system_reggroup);
  add_default_group (vector_reggroup);
  add_default_group (all_reggroup);
  add_default_group (save_reggroup);
  add_default_group (restore_reggroup);

  install_cmd ("reggroups", COMMAND_MAINTENANCE, maintenance_print_reggroups,
	       "Print the internal register group names.\n"
	       "Takes an optional file parameter.",
	       &maintenance_print_commands);
}
