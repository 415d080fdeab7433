/* Parsing and printing set/show values.  */
#include "cli/cli-setshow.h"
#include "cli/cli-decode.h"
#include "utils.h"
#include "ui-file.h"
#include "ui-out.h"
#include "observers.h"

#include <cctype>
#include <climits>
#include <string>
#include <readline/tilde.h>

int
parse_boolean_word (const char *text)
{
  if (text == nullptr || *text == '\0')
    return 1;
  size_t length = strlen (text);
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t'))
    length--;

  auto matches = [&] (const char *keyword) {
    return length <= strlen (keyword) && strncmp (text, keyword, length) == 0;
  };

  if (matches ("on") || matches ("1") || matches ("yes") || matches ("enable"))
    return 1;
  if (matches ("off") || matches ("0") || matches ("no")
      || matches ("disable"))
    return 0;
  return -1;
}

int
is_unlimited_word (const char *text)
{
  if (text == nullptr)
    return 0;
  while (isspace ((unsigned char) *text))
    text++;
  size_t n = strlen ("unlimited");
  return strncmp (text, "unlimited", n) == 0
	 && (text[n] == '\0' || isspace ((unsigned char) text[n]));
}

static enum auto_boolean
parse_auto_binary_operation (const char *arg)
{
  if (arg != nullptr && *arg != '\0')
    {
      size_t length = strlen (arg);
      while (length > 0 && isspace ((unsigned char) arg[length - 1]))
	length--;
      auto matches = [&] (const char *keyword) {
	return length <= strlen (keyword)
	       && strncmp (arg, keyword, length) == 0;
      };
      if (length > 0)
	{
	  if (matches ("on") || matches ("1") || matches ("yes")
	      || matches ("enable"))
	    return AUTO_BOOLEAN_TRUE;
	  if (matches ("off") || matches ("0") || matches ("no")
	      || matches ("disable"))
	    return AUTO_BOOLEAN_FALSE;
	  if (matches ("auto") || (length == 2 && strncmp (arg, "-1", 2) == 0))
	    return AUTO_BOOLEAN_AUTO;
	}
    }
  raise_error ("\"on\", \"off\" or \"auto\" expected.");
}

/* Store a new text value, reporting whether it changed.  */
static bool
replace_text_value (char **var, char *new_text)
{
  if (*var != nullptr && strcmp (*var, new_text) == 0)
    {
      mem_free (new_text);
      return false;
    }
  mem_free (*var);
  *var = new_text;
  return true;
}

static LONGEST
parse_integer_argument (char *arg, const char *why)
{
  if (arg == nullptr)
    error_argument_required (why);
  return eval_string_to_long (arg);
}

void
do_set_command (char *arg, int from_tty, struct cmd_list_element *c)
{
  kez_assert_in ("./cli/cli-setshow.c", c->type == set_cmd, __func__,
		 "c->type == set_cmd");
  bool changed = false;

  switch (c->var_type)
    {
    case var_string:
      {
	std::string value;
	const char *p = arg != nullptr ? arg : "";
	while (*p != '\0')
	  {
	    char ch = *p++;
	    if (ch == '\\')
	      {
		if (*p == '\0')
		  break;
		int parsed = escape_sequence_parse (nullptr, &p);
		if (parsed == 0)
		  break;
		if (parsed > 0)
		  value += (char) parsed;
	      }
	    else
	      value += ch;
	  }
	changed
	  = replace_text_value ((char **) c->var, mem_strdup (value.c_str ()));
      }
      break;
    case var_string_noescape:
      changed = replace_text_value ((char **) c->var,
				    mem_strdup (arg != nullptr ? arg : ""));
      break;
    case var_filename:
      if (arg == nullptr)
	error_argument_required ("filename to set it to.");
      /* Fall through.  */
    case var_optional_filename:
      {
	char *value;
	if (arg != nullptr)
	  {
	    char *end = arg + strlen (arg);
	    while (end > arg && (end[-1] == ' ' || end[-1] == '\t'))
	      end--;
	    *end = '\0';
	    char *expanded = tilde_expand (arg);
	    value = mem_strdup (expanded);
	    free (expanded);
	  }
	else
	  value = mem_strdup ("");
	changed = replace_text_value ((char **) c->var, value);
      }
      break;
    case var_boolean:
      {
	int val = parse_boolean_word (arg);
	if (val < 0)
	  raise_error ("\"on\" or \"off\" expected.");
	changed = *(int *) c->var != val;
	*(int *) c->var = val;
      }
      break;
    case var_auto_boolean:
      {
	enum auto_boolean val = parse_auto_binary_operation (arg);
	changed = *(enum auto_boolean *) c->var != val;
	*(enum auto_boolean *) c->var = val;
      }
      break;
    case var_uinteger:
    case var_zuinteger:
      {
	unsigned int val;
	if (c->var_type == var_uinteger && is_unlimited_word (arg))
	  val = UINT_MAX;
	else
	  {
	    LONGEST v = parse_integer_argument (
	      arg, c->var_type == var_uinteger
		     ? "integer to set it to, or \"unlimited\"."
		     : "integer to set it to.");
	    if (c->var_type == var_uinteger && v == 0)
	      val = UINT_MAX;
	    else if (v < 0 || (c->var_type == var_uinteger && v >= UINT_MAX)
		     || (c->var_type == var_zuinteger && v > UINT_MAX))
	      raise_error ("integer %s out of range", plongest (v));
	    else
	      val = (unsigned int) v;
	  }
	changed = *(unsigned int *) c->var != val;
	*(unsigned int *) c->var = val;
      }
      break;
    case var_integer:
    case var_zinteger:
      {
	int val;
	if (c->var_type == var_integer && is_unlimited_word (arg))
	  val = INT_MAX;
	else
	  {
	    LONGEST v = parse_integer_argument (
	      arg, c->var_type == var_integer
		     ? "integer to set it to, or \"unlimited\"."
		     : "integer to set it to.");
	    if (c->var_type == var_integer && v == 0)
	      val = INT_MAX;
	    else if (v < INT_MIN
		     || (c->var_type == var_integer && v >= INT_MAX)
		     || (c->var_type == var_zinteger && v > INT_MAX))
	      raise_error ("integer %s out of range", plongest (v));
	    else
	      val = (int) v;
	  }
	changed = *(int *) c->var != val;
	*(int *) c->var = val;
      }
      break;
    case var_zuinteger_unlimited:
      {
	LONGEST v;
	if (is_unlimited_word (arg))
	  v = -1;
	else
	  {
	    v = parse_integer_argument (
	      arg, "integer to set it to, or \"unlimited\".");
	    if (v > INT_MAX)
	      raise_error ("integer %s out of range", plongest (v));
	    else if (v < -1)
	      raise_error ("only -1 is allowed to set as unlimited");
	  }
	changed = *(int *) c->var != (int) v;
	*(int *) c->var = (int) v;
      }
      break;
    case var_enum:
      {
	if (arg == nullptr)
	  {
	    std::string words;
	    for (int i = 0; c->enums[i] != nullptr; i++)
	      {
		if (i != 0)
		  words += ", ";
		words += c->enums[i];
	      }
	    raise_error ("Requires an argument. Valid arguments are %s.",
			 words.c_str ());
	  }
	const char *p = strchr (arg, ' ');
	size_t len = p != nullptr ? (size_t) (p - arg) : strlen (arg);
	int nmatches = 0;
	const char *match = nullptr;
	for (int i = 0; c->enums[i] != nullptr; i++)
	  if (strncmp (arg, c->enums[i], len) == 0)
	    {
	      if (c->enums[i][len] == '\0')
		{
		  match = c->enums[i];
		  nmatches = 1;
		  break;
		}
	      match = c->enums[i];
	      nmatches++;
	    }
	if (nmatches <= 0)
	  raise_error ("Undefined item: \"%s\".", arg);
	if (nmatches > 1)
	  raise_error ("Ambiguous item \"%s\".", arg);
	changed = *(const char **) c->var != match;
	*(const char **) c->var = match;
      }
      break;
    default:
      raise_error ("kez internal error: bad var_type in do_setshow_command");
    }

  invoke_cmd (c, nullptr, from_tty);

  if (!changed || c->command_class == COMMAND_DEPRECATED
      || c->command_class == COMMAND_OBSCURE
      || c->command_class == COMMAND_MAINTENANCE)
    return;

  /* Announce the change under the setting's full name.  */
  struct cmd_list_element *chain[32];
  int n = 0;
  for (struct cmd_list_element *p = c; p != nullptr && n < 32; p = p->prefix)
    chain[n++] = p;
  struct cmd_list_element *last = chain[n - 1];
  if (last->prefixlist != &set_commands)
    return;

  std::string name;
  for (int i = n - 2; i >= 0; i--)
    {
      if (!name.empty ())
	name += ' ';
      name += chain[i]->name;
    }

  std::string value;
  char buf[64];
  switch (c->var_type)
    {
    case var_string:
    case var_string_noescape:
    case var_filename:
    case var_optional_filename:
    case var_enum:
      value
	= *(const char **) c->var != nullptr ? *(const char **) c->var : "";
      break;
    case var_boolean:
      value = *(int *) c->var ? "on" : "off";
      break;
    case var_auto_boolean:
      {
	static const char *const words[] = { "on", "off", "auto" };
	value = words[*(int *) c->var];
      }
      break;
    case var_uinteger:
    case var_zuinteger:
      xsnprintf (buf, sizeof buf, "%u", *(unsigned int *) c->var);
      value = buf;
      break;
    default:
      xsnprintf (buf, sizeof buf, "%d", *(int *) c->var);
      value = buf;
      break;
    }
  observer_notify_command_param_changed (name.c_str (), value.c_str ());
}

void
do_show_command (char *, int from_tty, struct cmd_list_element *c)
{
  kez_assert_in ("./cli/cli-setshow.c", c->type == show_cmd, __func__,
		 "c->type == show_cmd");
  struct ui_file *stb = membuf_stream_new ();
  struct cleanup *mark = cleanup_push_stream_delete (stb);

  if (c->before_show != nullptr)
    c->before_show (c);

  char buf[64];
  switch (c->var_type)
    {
    case var_string:
      if (*(char **) c->var != nullptr)
	stream_put_escaped_paged (*(char **) c->var, '"', stb);
      break;
    case var_string_noescape:
    case var_optional_filename:
    case var_filename:
    case var_enum:
      if (*(char **) c->var != nullptr)
	stream_puts (*(char **) c->var, stb);
      break;
    case var_boolean:
      stream_puts (*(int *) c->var ? "on" : "off", stb);
      break;
    case var_auto_boolean:
      switch (*(enum auto_boolean *) c->var)
	{
	case AUTO_BOOLEAN_TRUE:
	  stream_puts ("on", stb);
	  break;
	case AUTO_BOOLEAN_FALSE:
	  stream_puts ("off", stb);
	  break;
	case AUTO_BOOLEAN_AUTO:
	  stream_puts ("auto", stb);
	  break;
	default:
	  raise_internal_error (__FILE__, __LINE__,
				"do_show_command: invalid var_auto_boolean");
	}
      break;
    case var_uinteger:
    case var_zuinteger:
      if (c->var_type == var_uinteger && *(unsigned int *) c->var == UINT_MAX)
	stream_puts ("unlimited", stb);
      else
	{
	  xsnprintf (buf, sizeof buf, "%u", *(unsigned int *) c->var);
	  stream_puts (buf, stb);
	}
      break;
    case var_integer:
    case var_zinteger:
    case var_zuinteger_unlimited:
      if ((c->var_type == var_integer && *(int *) c->var == INT_MAX)
	  || (c->var_type == var_zuinteger_unlimited && *(int *) c->var == -1))
	stream_puts ("unlimited", stb);
      else
	{
	  xsnprintf (buf, sizeof buf, "%d", *(int *) c->var);
	  stream_puts (buf, stb);
	}
      break;
    default:
      raise_error ("kez internal error: bad var_type in do_show_command");
    }

  if (ui_out_is_mi_like_p (current_uiout))
    out_field_stream (current_uiout, "value", stb);
  else
    {
      char *value = stream_collect_text (stb, nullptr);
      cleanup_push_xfree (value);
      if (c->show_printer != nullptr)
	c->show_printer (stdout_stream, from_tty, c, value);
      else
	show_value_default (stdout_stream, from_tty, c, value);
    }
  cleanup_run_to (mark);

  invoke_cmd (c, nullptr, from_tty);
}

void
show_value_default (struct ui_file *, int, struct cmd_list_element *c,
		    const char *value)
{
  if (c == nullptr || value == nullptr || *value == '\0')
    return;
  const char *doc
    = c->doc != nullptr && strlen (c->doc) >= 5 ? c->doc + 5 : "";
  print_doc_first_line (stdout_stream, doc);
  switch (c->var_type)
    {
    case var_string:
    case var_string_noescape:
    case var_optional_filename:
    case var_filename:
    case var_enum:
      stdout_printf_paged (" is \"%s\".\n", value);
      break;
    default:
      stdout_printf_paged (" is %s.\n", value);
      break;
    }
}

void
print_show_list (struct cmd_list_element *list, int from_tty,
		 const char *prefix)
{
  struct cleanup *showlist_mark
    = out_tuple_begin_scoped (current_uiout, "showlist");
  for (struct cmd_list_element *c = list; c != nullptr; c = c->next)
    {
      if (c->prefixlist != nullptr && !c->abbreviation)
	{
	  struct cleanup *optionlist_mark
	    = out_tuple_begin_scoped (current_uiout, "optionlist");
	  const char *sub = c->prefix_name != nullptr
			      ? strstr (c->prefix_name, "show ")
			      : nullptr;
	  const char *new_prefix = sub != nullptr ? sub + 5 : "";
	  if (ui_out_is_mi_like_p (current_uiout))
	    out_field_string (current_uiout, "prefix", new_prefix);
	  print_show_list (*c->prefixlist, from_tty, new_prefix);
	  cleanup_run_to (optionlist_mark);
	}
      else if (c->command_class != COMMAND_NO_SET)
	{
	  struct cleanup *option_mark
	    = out_tuple_begin_scoped (current_uiout, "option");
	  out_text (current_uiout, prefix);
	  out_field_string (current_uiout, "name", c->name);
	  out_text (current_uiout, ":  ");
	  if (c->type == show_cmd)
	    do_show_command (nullptr, from_tty, c);
	  else
	    invoke_cmd (c, nullptr, from_tty);
	  cleanup_run_to (option_mark);
	}
    }
  cleanup_run_to (showlist_mark);
}
