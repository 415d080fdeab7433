/* The command tree: elements, registration, look-up and help.  */
#include "cli/cli-decode.h"
#include "utils.h"
#include "ui-file.h"
#include "common/signals.h"
#include "top-access.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <regex.h>
#include <strings.h>
#include <string>
#include <vector>
#include <readline/readline.h>

struct cmd_list_element *top_commands;
struct cmd_list_element *info_commands;
struct cmd_list_element *set_commands;
struct cmd_list_element *show_commands;
struct cmd_list_element *unset_commands;
struct cmd_list_element *set_debug_commands;
struct cmd_list_element *show_debug_commands;
struct cmd_list_element *maintenance_commands;
struct cmd_list_element *maintenance_info_commands;
struct cmd_list_element *maintenance_print_commands;
struct cmd_list_element *maintenance_set_commands;
struct cmd_list_element *maintenance_show_commands;
struct cmd_list_element *enable_subcommands;
struct cmd_list_element *disable_subcommands;
struct cmd_list_element *delete_subcommands;

void
command_no_repeat (void)
{
  if (no_repeat_suppressed || server_command_active)
    return;
  if (input_stream == stdin && repeat_line_buffer != nullptr)
    *repeat_line_buffer = '\0';
}

void
dont_repeat_cmd (char *, int)
{
  if (repeat_line_buffer != nullptr)
    *repeat_line_buffer = '\0';
}

static void
dispatch_plain (struct cmd_list_element *c, char *args, int from_tty)
{
  c->handler.plain (args, from_tty);
}

static void
dispatch_setshow (struct cmd_list_element *c, char *args, int from_tty)
{
  c->handler.setshow (args, from_tty, c);
}

void
cmd_set_plain_handler (struct cmd_list_element *c, cmd_plain_ftype *handler)
{
  c->dispatch = handler != nullptr ? dispatch_plain : nullptr;
  c->handler.plain = handler;
}

void
cmd_set_setshow_handler (struct cmd_list_element *c,
			 cmd_setshow_ftype *handler)
{
  c->dispatch = handler != nullptr ? dispatch_setshow : nullptr;
  c->handler.setshow = handler;
}

int
cmd_handler_is (struct cmd_list_element *c, cmd_plain_ftype *handler)
{
  return c->dispatch == dispatch_plain && c->handler.plain == handler;
}

int
cmd_has_dispatch (struct cmd_list_element *c)
{
  return c->dispatch != nullptr;
}

enum cmd_types
cmd_setshow_type (struct cmd_list_element *c)
{
  return (enum cmd_types) c->type;
}

void
cmd_set_completer (struct cmd_list_element *c, completer_ftype *f)
{
  c->completer = f;
}

void
cmd_set_context (struct cmd_list_element *c, void *context)
{
  c->context = context;
}

void *
cmd_context (struct cmd_list_element *c)
{
  return c->context;
}

void
setshow_noop (char *, int, struct cmd_list_element *)
{
}

void
noop_command_handler (char *, int)
{
}

void
invoke_cmd (struct cmd_list_element *c, char *args, int from_tty)
{
  if (c->dispatch == nullptr)
    raise_error ("Invalid command");
  c->dispatch (c, args, from_tty);
}

/* Elements being run, and those of them that were replaced meanwhile.  */
static std::vector<struct cmd_list_element *> running_cmds;
static std::vector<struct cmd_list_element *> replaced_running_cmds;

static bool
cmd_is_running (struct cmd_list_element *c)
{
  return std::find (running_cmds.begin (), running_cmds.end (), c)
	 != running_cmds.end ();
}

static void
cmd_run_release (void *arg)
{
  struct cmd_list_element *c = (struct cmd_list_element *) arg;
  auto it = std::find (running_cmds.rbegin (), running_cmds.rend (), c);
  if (it != running_cmds.rend ())
    running_cmds.erase (std::next (it).base ());
  if (cmd_is_running (c))
    return;
  auto r = std::find (replaced_running_cmds.begin (),
		      replaced_running_cmds.end (), c);
  if (r != replaced_running_cmds.end ())
    {
      replaced_running_cmds.erase (r);
      mem_free (c);
    }
}

struct cleanup *
cmd_run_hold (struct cmd_list_element *c)
{
  running_cmds.push_back (c);
  return cleanup_push (cmd_run_release, c);
}

/* Registration.  */

/* Remove the first element named NAME from LIST, handing back its aliases
   and hook links.  */
static void
unlink_cmd (const char *name, struct cmd_list_element **list,
	    struct cmd_list_element **prehook,
	    struct cmd_list_element **prehookee,
	    struct cmd_list_element **posthook,
	    struct cmd_list_element **posthookee,
	    struct cmd_list_element **aliases)
{
  *prehook = *prehookee = *posthook = *posthookee = *aliases = nullptr;
  for (struct cmd_list_element **p = list; *p != nullptr; p = &(*p)->next)
    {
      struct cmd_list_element *c = *p;
      if (strcmp (c->name, name) != 0)
	continue;

      if (c->destroyer != nullptr)
	c->destroyer (c, c->context);

      if (c->prehookee != nullptr)
	c->prehookee->prehook = nullptr;
      if (c->posthookee != nullptr)
	c->posthookee->posthook = nullptr;

      *prehook = c->prehook;
      *prehookee = c->prehookee;
      *posthook = c->posthook;
      *posthookee = c->posthookee;
      *aliases = c->aliases;

      if (c->doc_owned)
	mem_free ((char *) c->doc);
      if (c->replacement_owned)
	mem_free ((char *) c->replacement);
      c->doc = nullptr;
      c->doc_owned = 0;
      c->replacement = nullptr;
      c->replacement_owned = 0;

      *p = c->next;

      if (c->alias_target != nullptr)
	{
	  struct cmd_list_element **a = &c->alias_target->aliases;
	  while (*a != nullptr && *a != c)
	    a = &(*a)->alias_chain;
	  if (*a == c)
	    *a = c->alias_chain;
	}
      if (cmd_is_running (c))
	{
	  /* Its run still reads it; it goes when the run ends.  Its hooks
	     and aliases belong to the new element now.  */
	  c->prehook = c->posthook = nullptr;
	  c->prehookee = c->posthookee = nullptr;
	  c->aliases = nullptr;
	  replaced_running_cmds.push_back (c);
	}
      else
	mem_free (c);
      return;
    }
}

struct cmd_list_element *
install_cmd (const char *name, int command_class, cmd_plain_ftype *handler,
	     const char *doc, struct cmd_list_element **list)
{
  struct cmd_list_element *c = (struct cmd_list_element *) mem_zalloc_checked (
    sizeof (struct cmd_list_element));

  struct cmd_list_element *prehook, *prehookee, *posthook, *posthookee;
  struct cmd_list_element *aliases;
  unlink_cmd (name, list, &prehook, &prehookee, &posthook, &posthookee,
	      &aliases);

  /* The new element takes over the old one's aliases and hooks.  */
  c->aliases = aliases;
  for (struct cmd_list_element *a = aliases; a != nullptr; a = a->alias_chain)
    a->alias_target = c;
  c->prehook = prehook;
  if (prehook != nullptr)
    prehook->prehookee = c;
  c->prehookee = prehookee;
  if (prehookee != nullptr)
    prehookee->prehook = c;
  c->posthook = posthook;
  if (posthook != nullptr)
    posthook->posthookee = c;
  c->posthookee = posthookee;
  if (posthookee != nullptr)
    posthookee->posthook = c;

  /* Insert sorted by name.  */
  if (*list == nullptr || strcmp ((*list)->name, name) >= 0)
    {
      c->next = *list;
      *list = c;
    }
  else
    {
      struct cmd_list_element *p = *list;
      while (p->next != nullptr && strcmp (p->next->name, name) <= 0)
	p = p->next;
      c->next = p->next;
      p->next = c;
    }

  c->name = name;
  c->command_class = command_class;
  cmd_set_plain_handler (c, handler);
  c->doc = doc;
  c->type = plain_cmd;
  c->var_type = 0;
  return c;
}

struct cmd_list_element *
install_top_cmd (const char *name, int command_class, cmd_plain_ftype *handler,
		 const char *doc)
{
  return install_cmd (name, command_class, handler, doc, &top_commands);
}

struct cmd_list_element *
install_info_cmd (const char *name, cmd_plain_ftype *handler, const char *doc)
{
  return install_cmd (name, COMMAND_NONE, handler, doc, &info_commands);
}

/* Search the tree under "set" for the prefix command whose sub-list is
   LIST.  */
static struct cmd_list_element *
find_prefix_owner (struct cmd_list_element *tree,
		   struct cmd_list_element **list)
{
  for (struct cmd_list_element *c = tree; c != nullptr; c = c->next)
    {
      if (c->prefixlist == nullptr)
	continue;
      if (c->prefixlist == list)
	return c->alias_target != nullptr ? c->alias_target : c;
      if (c->abbreviation || c->alias_target != nullptr)
	continue;
      struct cmd_list_element *found
	= find_prefix_owner (*c->prefixlist, list);
      if (found != nullptr)
	return found;
    }
  return nullptr;
}

static void
cmd_set_prefix (struct cmd_list_element *c, struct cmd_list_element **list)
{
  for (struct cmd_list_element *p = *list; p != nullptr; p = p->next)
    if (p != c)
      {
	c->prefix = p->prefix;
	return;
      }
  struct cmd_list_element *owner = nullptr;
  if (list == &set_commands)
    {
      /* The "set" command itself owns this list.  */
      for (struct cmd_list_element *t = top_commands; t != nullptr;
	   t = t->next)
	if (t->prefixlist == list && t->alias_target == nullptr)
	  owner = t;
    }
  else
    owner = find_prefix_owner (set_commands, list);
  c->prefix = owner;
}

static struct cmd_list_element *
install_prefix_cmd_1 (const char *name, int command_class,
		      cmd_plain_ftype *handler, const char *doc,
		      struct cmd_list_element **sub_list,
		      const char *prefix_name, int allow_unknown,
		      struct cmd_list_element **list, bool abbrev)
{
  struct cmd_list_element *c
    = install_cmd (name, command_class, handler, doc, list);
  c->prefixlist = sub_list;
  c->prefix_name = prefix_name;
  c->allow_unknown = allow_unknown & 1;
  if (abbrev)
    {
      c->abbreviation = 1;
      return c;
    }
  if (list == &top_commands)
    c->prefix = nullptr;
  else
    cmd_set_prefix (c, list);
  for (struct cmd_list_element *p = *sub_list; p != nullptr; p = p->next)
    p->prefix = c;
  return c;
}

struct cmd_list_element *
install_prefix_cmd (const char *name, int command_class,
		    cmd_plain_ftype *handler, const char *doc,
		    struct cmd_list_element **sub_list,
		    const char *prefix_name, int allow_unknown,
		    struct cmd_list_element **list)
{
  return install_prefix_cmd_1 (name, command_class, handler, doc, sub_list,
			       prefix_name, allow_unknown, list, false);
}

struct cmd_list_element *
install_abbrev_prefix_cmd (const char *name, int command_class,
			   cmd_plain_ftype *handler, const char *doc,
			   struct cmd_list_element **sub_list,
			   const char *prefix_name, int allow_unknown,
			   struct cmd_list_element **list)
{
  return install_prefix_cmd_1 (name, command_class, handler, doc, sub_list,
			       prefix_name, allow_unknown, list, true);
}

struct cmd_list_element *
add_alias_cmd (const char *alias_name, const char *target_name,
	       int command_class, int abbrev_flag,
	       struct cmd_list_element **list)
{
  const char *tmp = target_name;
  struct cmd_list_element *old = find_cmd_or_error (&tmp, *list, "", 1, 1);

  if (old == nullptr)
    {
      struct cmd_list_element *prehook, *prehookee, *posthook, *posthookee;
      struct cmd_list_element *aliases;
      unlink_cmd (alias_name, list, &prehook, &prehookee, &posthook,
		  &posthookee, &aliases);
      kez_assert_in ("./cli/cli-decode.c",
		     aliases == nullptr && prehook == nullptr
		       && prehookee == nullptr && posthook == nullptr
		       && posthookee == nullptr,
		     __func__,
		     "!aliases && !prehook && !prehookee && !posthook && ! "
		     "posthookee");
      return nullptr;
    }

  struct cmd_list_element *c
    = install_cmd (alias_name, command_class, nullptr, old->doc, list);
  if (old->doc_owned)
    {
      c->doc = mem_strdup (old->doc);
      c->doc_owned = 1;
    }
  c->dispatch = old->dispatch;
  c->handler = old->handler;
  c->prefixlist = old->prefixlist;
  c->prefix_name = old->prefix_name;
  c->allow_unknown = old->allow_unknown;
  c->abbreviation = abbrev_flag & 1;
  c->alias_target = old;
  c->alias_chain = old->aliases;
  old->aliases = c;
  cmd_set_prefix (c, list);
  return c;
}

struct cmd_list_element *
install_top_alias (const char *alias_name, const char *target_name,
		   int command_class, int abbrev_flag)
{
  return add_alias_cmd (alias_name, target_name, command_class, abbrev_flag,
			&top_commands);
}

struct cmd_list_element *
install_info_alias (const char *alias_name, const char *target_name,
		    int abbrev_flag)
{
  return add_alias_cmd (alias_name, target_name, COMMAND_RUNNING, abbrev_flag,
			&info_commands);
}

struct cmd_list_element *
deprecate_cmd (struct cmd_list_element *c, const char *replacement)
{
  c->deprecated = 1;
  c->deprecated_warn_user = 1;
  c->replacement = replacement;
  return c;
}

void
install_setshow_pair (
  const char *name, int command_class, enum setshow_var_kind kind, void *var,
  const char *set_doc, const char *show_doc, const char *help_doc,
  cmd_setshow_ftype *set_func, show_value_ftype *show_func,
  struct cmd_list_element **set_list, struct cmd_list_element **show_list,
  struct cmd_list_element **set_result, struct cmd_list_element **show_result)
{
  char *full_set_doc, *full_show_doc;
  if (help_doc != nullptr)
    {
      full_set_doc = format_to_new_string ("%s\n%s", set_doc, help_doc);
      full_show_doc = format_to_new_string ("%s\n%s", show_doc, help_doc);
    }
  else
    {
      full_set_doc = mem_strdup (set_doc);
      full_show_doc = mem_strdup (show_doc);
    }

  struct cmd_list_element *set
    = install_cmd (name, command_class, nullptr, full_set_doc, set_list);
  set->doc_owned = 1;
  set->type = set_cmd;
  set->var_type = kind;
  set->var = var;
  cmd_set_setshow_handler (set, set_func != nullptr ? set_func : setshow_noop);
  cmd_set_prefix (set, set_list);

  struct cmd_list_element *show
    = install_cmd (name, command_class, nullptr, full_show_doc, show_list);
  show->doc_owned = 1;
  show->type = show_cmd;
  show->var_type = kind;
  show->var = var;
  cmd_set_setshow_handler (show, setshow_noop);
  show->show_printer = show_func;

  if (set_result != nullptr)
    *set_result = set;
  if (show_result != nullptr)
    *show_result = show;
}

static const char boolean_word_on[] = "on";
static const char boolean_word_off[] = "off";
static const char *const boolean_enums[]
  = { boolean_word_on, boolean_word_off, nullptr };
static const char boolean_word_auto[] = "auto";
static const char *const auto_boolean_enums[]
  = { boolean_word_on, boolean_word_off, boolean_word_auto, nullptr };

#define SETSHOW_ARGS                                                          \
  const char *name, int command_class, const char *set_doc,                   \
    const char *show_doc, const char *help_doc, cmd_setshow_ftype *set_func,  \
    show_value_ftype *show_func, struct cmd_list_element **set_list,          \
    struct cmd_list_element **show_list

static struct cmd_list_element *
install_setshow_kind (enum setshow_var_kind kind, void *var, SETSHOW_ARGS)
{
  struct cmd_list_element *set;
  install_setshow_pair (name, command_class, kind, var, set_doc, show_doc,
			help_doc, set_func, show_func, set_list, show_list,
			&set, nullptr);
  return set;
}

#define FORWARD_ARGS                                                          \
  name, command_class, set_doc, show_doc, help_doc, set_func, show_func,      \
    set_list, show_list

/* One installer per kind: make the pair, then adjust the set element.  */
#define DEFINE_SETSHOW_INSTALLER(NAME, KIND, VARTYPE, ADJUST)                 \
  void NAME (const char *name, int command_class, VARTYPE *var,               \
	     const char *set_doc, const char *show_doc, const char *help_doc, \
	     cmd_setshow_ftype *set_func, show_value_ftype *show_func,        \
	     struct cmd_list_element **set_list,                              \
	     struct cmd_list_element **show_list)                             \
  {                                                                           \
    struct cmd_list_element *set                                              \
      = install_setshow_kind (KIND, var, FORWARD_ARGS);                       \
    ADJUST;                                                                   \
  }

DEFINE_SETSHOW_INSTALLER (install_setshow_boolean_cmd, var_boolean, int,
			  set->enums = boolean_enums)
DEFINE_SETSHOW_INSTALLER (install_setshow_auto_boolean_cmd, var_auto_boolean,
			  enum auto_boolean, set->enums = auto_boolean_enums)
DEFINE_SETSHOW_INSTALLER (install_setshow_uinteger_cmd, var_uinteger,
			  unsigned int, set->completer = complete_unlimited)
DEFINE_SETSHOW_INSTALLER (install_setshow_integer_cmd, var_integer, int,
			  set->completer = complete_unlimited)
DEFINE_SETSHOW_INSTALLER (install_setshow_string_cmd, var_string, char *,
			  (void) set)
DEFINE_SETSHOW_INSTALLER (install_setshow_optional_filename_cmd,
			  var_optional_filename, char *,
			  set->completer = file_name_completer)
DEFINE_SETSHOW_INSTALLER (install_setshow_filename_cmd, var_filename, char *,
			  set->completer = file_name_completer)
DEFINE_SETSHOW_INSTALLER (install_setshow_zinteger_cmd, var_zinteger, int,
			  (void) set)
DEFINE_SETSHOW_INSTALLER (install_setshow_zuinteger_cmd, var_zuinteger,
			  unsigned int, (void) set)
DEFINE_SETSHOW_INSTALLER (install_setshow_zuinteger_unlimited_cmd,
			  var_zuinteger_unlimited, int,
			  set->completer = complete_unlimited)
#undef DEFINE_SETSHOW_INSTALLER

struct cmd_list_element *
install_setshow_string_noescape_cmd (
  const char *name, int command_class, char **var, const char *set_doc,
  const char *show_doc, const char *help_doc, cmd_setshow_ftype *set_func,
  show_value_ftype *show_func, struct cmd_list_element **set_list,
  struct cmd_list_element **show_list)
{
  return install_setshow_kind (var_string_noescape, var, FORWARD_ARGS);
}

void
install_setshow_enum_cmd (const char *name, int command_class,
			  const char *const *enums, const char **var,
			  const char *set_doc, const char *show_doc,
			  const char *help_doc, cmd_setshow_ftype *set_func,
			  show_value_ftype *show_func,
			  struct cmd_list_element **set_list,
			  struct cmd_list_element **show_list)
{
  install_setshow_kind (var_enum, var, FORWARD_ARGS)->enums = enums;
}

/* Look-up.  */

int
command_word_length (const char *text)
{
  if (text == nullptr || *text == '\0')
    return 0;
  if (*text == '!')
    return 1;
  const char *p = text;
  while (isalnum ((unsigned char) *p) || *p == '-' || *p == '_' || *p == '+'
	 || *p == '<' || *p == '>' || *p == '$'
	 || (xdb_mode && (*p == '/' || *p == '?')))
    p++;
  return p - text;
}

int
is_valid_user_cmd_name (const char *word)
{
  if (word == nullptr || *word == '\0')
    return 0;
  for (const char *p = word; *p != '\0'; p++)
    if (!isalnum ((unsigned char) *p) && *p != '-' && *p != '_')
      return 0;
  return 1;
}

static struct cmd_list_element *
find_cmd_by_prefix (const char *word, int length,
		    struct cmd_list_element *list, int ignore_help_classes,
		    int *count)
{
  struct cmd_list_element *found = nullptr;
  *count = 0;
  for (struct cmd_list_element *c = list; c != nullptr; c = c->next)
    {
      if (strncmp (word, c->name, length) != 0)
	continue;
      if (ignore_help_classes && c->dispatch == nullptr)
	continue;
      found = c;
      (*count)++;
      if (c->name[length] == '\0')
	{
	  *count = 1;
	  break;
	}
    }
  return found;
}

/* The look-up of find_cmd_in_list; LINE is the text the outermost call
   started with, so that a deprecated alias met in a sub-command list is
   warned about under its whole command path.  */
static struct cmd_list_element *
find_cmd_in_list_1 (const char **cursor, struct cmd_list_element *list,
		    struct cmd_list_element **result_list,
		    int ignore_help_classes, const char *line)
{
  const char *p = *cursor;
  while (*p == ' ' || *p == '\t')
    p++;

  int len = command_word_length (p);
  if (len == 0)
    return nullptr;

  std::string word (p, len);
  int nfound = 0;
  struct cmd_list_element *found = find_cmd_by_prefix (
    word.c_str (), len, list, ignore_help_classes, &nfound);
  if (nfound == 0)
    {
      bool has_upper = false;
      for (char &ch : word)
	if (isupper ((unsigned char) ch))
	  {
	    ch = tolower ((unsigned char) ch);
	    has_upper = true;
	  }
      if (has_upper)
	found = find_cmd_by_prefix (word.c_str (), len, list,
				    ignore_help_classes, &nfound);
    }

  if (nfound == 0)
    return nullptr;
  if (nfound > 1)
    {
      if (result_list != nullptr)
	*result_list = nullptr;
      return CMD_LIST_AMBIGUOUS;
    }

  *cursor = p + len;

  if (found->alias_target != nullptr)
    {
      if (found->deprecated_warn_user)
	warn_if_deprecated_cmd (line);
      found = found->alias_target;
    }

  if (found->prefixlist != nullptr)
    {
      struct cmd_list_element *c = find_cmd_in_list_1 (
	cursor, *found->prefixlist, result_list, ignore_help_classes, line);
      if (c != nullptr)
	{
	  if (c == CMD_LIST_AMBIGUOUS && result_list != nullptr
	      && *result_list == nullptr)
	    *result_list = found;
	  return c;
	}
    }

  if (result_list != nullptr)
    *result_list = list;
  return found;
}

struct cmd_list_element *
find_cmd_in_list (const char **cursor, struct cmd_list_element *list,
		  struct cmd_list_element **result_list,
		  int ignore_help_classes)
{
  return find_cmd_in_list_1 (cursor, list, result_list, ignore_help_classes,
			     *cursor);
}

void
undefined_cmd_error (const char *cmdtype, const char *word, int word_length)
{
  size_t type_len = strlen (cmdtype);
  raise_error ("Undefined %scommand: \"%.*s\".  Try \"help%s%.*s\".", cmdtype,
	       word_length, word, type_len > 0 ? " " : "",
	       type_len > 0 ? (int) type_len - 1 : 0, cmdtype);
}

struct cmd_list_element *
find_cmd_or_error (const char **cursor, struct cmd_list_element *list,
		   const char *cmdtype, int allow_unknown,
		   int ignore_help_classes)
{
  if (*cursor == nullptr)
    raise_error ("Lack of needed %scommand", cmdtype);

  struct cmd_list_element *result_list = nullptr;
  struct cmd_list_element *c
    = find_cmd_in_list (cursor, list, &result_list, ignore_help_classes);

  if (c == nullptr)
    {
      if (allow_unknown)
	return nullptr;
      const char *q = *cursor;
      while (*q == ' ' || *q == '\t')
	q++;
      undefined_cmd_error (cmdtype, q, command_word_length (q));
    }

  if (c == CMD_LIST_AMBIGUOUS)
    {
      const char *local_cmdtype
	= (result_list != nullptr && result_list->prefix_name != nullptr)
	    ? result_list->prefix_name
	    : cmdtype;
      struct cmd_list_element *local_list
	= (result_list != nullptr && result_list->prefixlist != nullptr)
	    ? *result_list->prefixlist
	    : list;

      if (local_list == list && allow_unknown < 0)
	return nullptr;

      /* The look-up left the cursor after the last word it resolved, so
	 the ambiguous word comes next.  */
      const char *q = *cursor;
      while (*q == ' ' || *q == '\t')
	q++;

      int amb_len = 0;
      while (q[amb_len] != '\0' && q[amb_len] != ' ' && q[amb_len] != '\t')
	amb_len++;

      std::string ambbuf;
      for (struct cmd_list_element *e = local_list; e != nullptr; e = e->next)
	if (strncmp (q, e->name, amb_len) == 0)
	  {
	    if (ambbuf.size () + strlen (e->name) + 6 < 100)
	      {
		if (!ambbuf.empty ())
		  ambbuf += ", ";
		ambbuf += e->name;
	      }
	    else
	      {
		ambbuf += "..";
		break;
	      }
	  }
      raise_error ("Ambiguous %scommand \"%s\": %s.", local_cmdtype, q,
		   ambbuf.c_str ());
    }

  if (c->type == set_cmd && **cursor != '\0'
      && !isspace ((unsigned char) **cursor))
    raise_error ("Argument must be preceded by space.");

  while (**cursor == ' ' || **cursor == '\t')
    (*cursor)++;

  /* A prefix followed by words that name none of its sub-commands: the
     message quotes all of them.  */
  if (c->prefixlist != nullptr && **cursor != '\0' && !c->allow_unknown)
    undefined_cmd_error (c->prefix_name, *cursor, (int) strlen (*cursor));

  return c;
}

int
resolve_cmd_path (const char *text, struct cmd_list_element **alias,
		  struct cmd_list_element **prefix_cmd,
		  struct cmd_list_element **cmd)
{
  *alias = *prefix_cmd = *cmd = nullptr;
  struct cmd_list_element *cur_list = top_commands;
  const char *p = text;
  for (;;)
    {
      struct cmd_list_element *prev_cmd = *cmd;
      while (*p == ' ' || *p == '\t')
	p++;
      int len = command_word_length (p);
      if (len == 0)
	return 0;
      std::string word (p, len);
      int n;
      struct cmd_list_element *c
	= find_cmd_by_prefix (word.c_str (), len, cur_list, 1, &n);
      if (c == nullptr)
	{
	  for (char &ch : word)
	    ch = tolower ((unsigned char) ch);
	  c = find_cmd_by_prefix (word.c_str (), len, cur_list, 1, &n);
	}
      if (c == nullptr)
	return 0;
      if (c->alias_target != nullptr)
	{
	  *alias = c;
	  c = c->alias_target;
	}
      *prefix_cmd = prev_cmd;
      *cmd = c;
      if (c->prefixlist == nullptr)
	return 1;
      cur_list = *c->prefixlist;
      p += len;
    }
}

void
warn_if_deprecated_cmd (const char *text)
{
  struct cmd_list_element *alias, *prefix_cmd, *cmd;
  if (!resolve_cmd_path (text, &alias, &prefix_cmd, &cmd))
    return;
  if (!((alias != nullptr && alias->deprecated_warn_user)
	|| cmd->deprecated_warn_user))
    return;

  stdout_printf_paged ("Warning:");
  if (alias != nullptr && !cmd->deprecated)
    stdout_printf_paged (" '%s', an alias for the", alias->name);
  stdout_printf_paged (" command '");
  if (prefix_cmd != nullptr)
    stdout_printf_paged ("%s", prefix_cmd->prefix_name);
  stdout_printf_paged ("%s", cmd->name);
  if (alias != nullptr && cmd->deprecated)
    stdout_printf_paged ("' (%s) is deprecated.\n", alias->name);
  else
    stdout_printf_paged ("' is deprecated.\n");

  const char *replacement = (alias != nullptr && !cmd->deprecated)
			      ? alias->replacement
			      : cmd->replacement;
  if (replacement != nullptr && *replacement != '\0')
    stdout_printf_paged ("Use '%s'.\n\n", replacement);
  else
    stdout_printf_paged ("No alternative known.\n\n");

  if (alias != nullptr)
    alias->deprecated_warn_user = 0;
  cmd->deprecated_warn_user = 0;
}

/* Help.  */

void
print_doc_first_line (struct ui_file *stream, const char *text)
{
  static char *line_buffer;
  static size_t line_size;

  if (text == nullptr)
    return;
  const char *p = text;
  while (*p != '\0' && *p != '\n')
    {
      if ((*p == '.' || *p == ',')
	  && (p[1] == '\0' || isspace ((unsigned char) p[1])))
	break;
      p++;
    }
  size_t len = p - text;
  if (line_buffer == nullptr || len + 1 > line_size)
    {
      mem_free (line_buffer);
      line_size = len + 1 > 80 ? len + 1 : 80;
      line_buffer = (char *) mem_alloc_checked (line_size);
    }
  memcpy (line_buffer, text, len);
  line_buffer[len] = '\0';
  if (islower ((unsigned char) line_buffer[0]))
    line_buffer[0] = toupper ((unsigned char) line_buffer[0]);
  stream_puts_paged (line_buffer, stream);
}

void
print_help_entry (struct cmd_list_element *c, const char *prefix_name,
		  int recurse, struct ui_file *stream)
{
  stream_printf_paged (stream, "%s%s -- ", prefix_name, c->name);
  print_doc_first_line (stream, c->doc);
  stream_puts_paged ("\n", stream);
  if (recurse && c->prefixlist != nullptr && !c->abbreviation)
    print_help_class_list (*c->prefixlist, COMMAND_NONE, c->prefix_name, 1,
			   stream);
}

void
print_help_class_list (struct cmd_list_element *list, int command_class,
		       const char *prefix_name, int recurse,
		       struct ui_file *stream)
{
  for (struct cmd_list_element *c = list; c != nullptr; c = c->next)
    {
      if (c->abbreviation)
	continue;
      if (command_class == COMMAND_NONE
	  || (command_class == COMMAND_ALL_CLASSES && c->dispatch == nullptr)
	  || (command_class == c->command_class && c->dispatch != nullptr))
	print_help_entry (c, prefix_name, recurse, stream);
      else if (command_class == COMMAND_USER && recurse
	       && c->prefixlist != nullptr)
	print_help_class_list (*c->prefixlist, command_class, c->prefix_name,
			       recurse, stream);
    }
}

void
print_cmd_help_list (struct cmd_list_element *list, const char *prefix_name,
		     int command_class, struct ui_file *stream)
{
  size_t n = strlen (prefix_name);
  std::string t1, t2;
  if (n > 0)
    {
      t1 = " " + std::string (prefix_name, n - 1);
      t2 = std::string (prefix_name, n - 1) + " sub";
    }

  if (command_class == COMMAND_ALL_CLASSES)
    stream_printf_paged (stream, "List of classes of %scommands:\n\n",
			 t2.c_str ());
  else
    stream_printf_paged (stream, "List of %scommands:\n\n", t2.c_str ());

  print_help_class_list (list, command_class, prefix_name, command_class >= 0,
			 stream);

  if (command_class == COMMAND_ALL_CLASSES)
    {
      stream_printf_paged (stream,
			   "\nType \"help%s\" followed by a class "
			   "name for a list of commands in ",
			   t1.c_str ());
      pager_wrap_point ("");
      stream_printf_paged (stream, "that class.");
      stream_printf_paged (stream, "\nType \"help all\" for the list of all "
				   "commands.");
    }

  stream_printf_paged (stream,
		       "\nType \"help%s\" followed by %scommand "
		       "name ",
		       t1.c_str (), t2.c_str ());
  pager_wrap_point ("");
  stream_puts_paged ("for ", stream);
  pager_wrap_point ("");
  stream_puts_paged ("full ", stream);
  pager_wrap_point ("");
  stream_puts_paged ("documentation.\n", stream);
  stream_puts_paged ("Type \"apropos word\" to search for commands related "
		     "to \"word\".\n",
		     stream);
  stream_puts_paged ("Command name abbreviations are allowed if "
		     "unambiguous.\n",
		     stream);
}

void
print_cmd_help (const char *args, struct ui_file *stream)
{
  if (args == nullptr || *args == '\0')
    {
      print_cmd_help_list (top_commands, "", COMMAND_ALL_CLASSES, stream);
      return;
    }

  if (strcmp (args, "all") == 0)
    {
      for (struct cmd_list_element *c = top_commands; c != nullptr;
	   c = c->next)
	if (c->dispatch == nullptr && !c->abbreviation)
	  {
	    stream_printf_paged (stream, "\nCommand class: %s\n\n", c->name);
	    print_help_class_list (top_commands, c->command_class, "", 1,
				   stream);
	  }
      bool first = true;
      for (struct cmd_list_element *c = top_commands; c != nullptr;
	   c = c->next)
	if (!c->abbreviation && c->command_class == COMMAND_NONE)
	  {
	    if (first)
	      {
		stream_printf_paged (stream, "\nUnclassified commands\n\n");
		first = false;
	      }
	    print_help_entry (c, "", 1, stream);
	  }
      return;
    }

  const char *p = args;
  struct cmd_list_element *c = find_cmd_or_error (&p, top_commands, "", 0, 0);
  if (c == nullptr)
    return;

  stream_puts_paged (c->doc != nullptr ? c->doc : "", stream);
  stream_puts_paged ("\n", stream);

  if (c->prefixlist == nullptr && c->dispatch != nullptr)
    return;
  stream_puts_paged ("\n", stream);

  if (c->prefixlist != nullptr)
    print_cmd_help_list (*c->prefixlist, c->prefix_name, COMMAND_NONE, stream);
  else
    print_cmd_help_list (top_commands, "", c->command_class, stream);

  if (c->prehook != nullptr || c->posthook != nullptr)
    stream_printf_paged (stream,
			 "\nThis command has a hook (or hooks) defined:\n");
  if (c->prehook != nullptr)
    stream_printf_paged (stream,
			 "\tThis command is run after  : %s (pre hook)\n",
			 c->prehook->name);
  if (c->posthook != nullptr)
    stream_printf_paged (stream,
			 "\tThis command is run before : %s (post hook)\n",
			 c->posthook->name);
}

void
apropos_search (struct ui_file *stream, struct cmd_list_element *list,
		const void *compiled_regex, const char *prefix_name)
{
  const regex_t *rx = (const regex_t *) compiled_regex;
  for (struct cmd_list_element *c = list; c != nullptr; c = c->next)
    {
      if (c->name != nullptr && regexec (rx, c->name, 0, nullptr, 0) == 0)
	print_help_entry (c, prefix_name, 0, stream);
      else if (c->doc != nullptr && regexec (rx, c->doc, 0, nullptr, 0) == 0)
	print_help_entry (c, prefix_name, 0, stream);
      if (c->prefixlist != nullptr && !c->abbreviation)
	apropos_search (stream, *c->prefixlist, compiled_regex,
			c->prefix_name);
    }
}

/* Completion.  */

char *
completion_relative_to_word (const char *name, const char *text,
			     const char *word, size_t spare)
{
  std::string s;
  if (word == text)
    s = name;
  else if (word > text)
    s = name + std::min (strlen (name), (size_t) (word - text));
  else
    {
      s.assign (word, text - word);
      s += name;
    }
  char *r = (char *) mem_alloc_checked (s.size () + 1 + spare);
  memcpy (r, s.c_str (), s.size () + 1);
  return r;
}

char **
completion_vector (std::vector<char *> &matches)
{
  if (matches.empty ())
    return nullptr;
  char **result
    = (char **) mem_alloc_checked ((matches.size () + 1) * sizeof (char *));
  for (size_t i = 0; i < matches.size (); i++)
    result[i] = matches[i];
  result[matches.size ()] = nullptr;
  return result;
}

const char file_name_break_characters[] = " \t\n*|\"';?><@";

char **
file_name_completer (struct cmd_list_element *, const char *text,
		     const char *word)
{
  std::vector<char *> v;
  for (int state = 0;; state++)
    {
      char *p = rl_filename_completion_function (text, state);
      if (p == nullptr)
	break;
      size_t n = strlen (p);
      if (n > 0 && p[n - 1] == '~')
	{
	  free (p);
	  continue;
	}
      v.push_back (completion_relative_to_word (p, text, word, 5));
      free (p);
    }
  return completion_vector (v);
}

char **
complete_from_cmd_list (struct cmd_list_element *list, const char *text,
			const char *word, int ignore_help_classes)
{
  std::vector<char *> matches;
  size_t len = strlen (text);
  bool saw_deprecated = false;
  for (int pass = 0; pass < 2; pass++)
    {
      for (struct cmd_list_element *c = list; c != nullptr; c = c->next)
	{
	  if (strncmp (text, c->name, len) != 0 || c->abbreviation)
	    continue;
	  if (ignore_help_classes && c->dispatch == nullptr
	      && c->prefixlist == nullptr)
	    continue;
	  if (pass == 0 && c->deprecated)
	    {
	      saw_deprecated = true;
	      continue;
	    }
	  matches.push_back (
	    completion_relative_to_word (c->name, text, word));
	}
      if (!matches.empty () || !saw_deprecated)
	break;
    }
  return completion_vector (matches);
}

char **
complete_from_enum_list (const char *const *enums, const char *text,
			 const char *word)
{
  std::vector<char *> matches;
  size_t len = strlen (text);
  for (int i = 0; enums[i] != nullptr; i++)
    if (strncmp (enums[i], text, len) == 0)
      matches.push_back (completion_relative_to_word (enums[i], text, word));
  return completion_vector (matches);
}

char **
complete_unlimited (struct cmd_list_element *, const char *text,
		    const char *word)
{
  static const char *const keywords[] = { "unlimited", nullptr };
  return complete_from_enum_list (keywords, text, word);
}

char **
signal_name_completer (struct cmd_list_element *, const char *,
		       const char *word)
{
  std::vector<char *> matches;
  size_t len = strlen (word);
  for (int sig = 1; sig <= 150; sig++)
    {
      const char *name = signal_name (sig);
      if (name == nullptr || strcmp (name, "?") == 0)
	continue;
      if (strncasecmp (name, word, len) == 0)
	matches.push_back (mem_strdup (name));
    }
  return completion_vector (matches);
}
