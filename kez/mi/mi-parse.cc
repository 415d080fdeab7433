/* Machine-interface input parsing and options.  */
#include "mi/mi-parse.h"
#include "mi/mi-cmds.h"
#include "language.h"
#include "utils.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

/* Split TEXT into arguments; false on a malformed c-string.  */
static bool
mi_split_args (const char *text, std::vector<std::string> &out)
{
  const char *p = text;
  for (;;)
    {
      while (isspace ((unsigned char) *p))
	p++;
      if (*p == '\0')
	return true;
      std::string word;
      // A quote is special only at the start of a word: `a"b c"` splits into `a"b` and `c"`.
      if (*p == '"')
	{
	  p++;
	  while (*p != '"')
	    {
	      if (*p == '\0')
		return false;
	      if (*p == '\\')
		{
		  // The parser is given the position after the backslash and moves p itself. A result of 0
		  // is refused along with the negative ones, since a zero byte would cut the argument
		  // short once it becomes a C string.
		  p++;
		  int c = escape_sequence_parse (nullptr, &p);
		  if (c <= 0)
		    return false;
		  word.push_back ((char) c);
		}
	      else
		word.push_back (*p++);
	    }
	  p++;
	  // A closing quote must end the word, so `"a"b` is malformed.
	  if (*p != '\0' && !isspace ((unsigned char) *p))
	    return false;
	}
      else
	while (*p != '\0' && !isspace ((unsigned char) *p))
	  word.push_back (*p++);
      // Empty words are kept: `""` yields one empty argument.
      out.push_back (word);
    }
}

// Also used on records that were only partly filled in when parsing failed; their unset pointers
// are null from the zeroed allocation. The entry is not freed, as it is the result of a command
// lookup rather than a copy.
void
mi_parsed_command_free (struct mi_parsed_command *command)
{
  if (command == nullptr)
    return;
  mem_free (command->command);
  mem_free (command->token);
  mem_free (command->args);
  mem_free (command->start_time);
  if (command->argv != nullptr)
    {
      for (int i = 0; i < command->argc; i++)
	mem_free (command->argv[i]);
      mem_free (command->argv);
    }
  mem_free (command);
}

/* Parse the global option named OPTION (with its trailing blank) at *P.  */
static bool
mi_option_at (const char *p, const char *option)
{
  // The blank at the end of OPTION keeps "--thread " from matching the start of "--thread-group
  // i1".
  return strncmp (p, option, strlen (option)) == 0;
}

// Reads the token, the command name, the global options and then the arguments. `12-name --thread
// 1 x` gives token "12", command "name", thread 1 and, if the entry has a handler, the single
// argument "x". Errors are thrown, and the caller then still holds the token copy in TOKEN_OUT.
struct mi_parsed_command *
mi_parse_line (const char *line, char **token_out)
{
  struct mi_parsed_command *parse
    = (struct mi_parsed_command *) mem_zalloc_checked (sizeof *parse);
  // -1 marks an option that was not given, which is also how duplicates are noticed below.
  parse->thread_group = -1;
  parse->thread = -1;
  parse->frame = -1;
  /* Errors leave through here, so the record goes with them.  */
  struct cleanup_guard
  {
    struct mi_parsed_command *p;
    ~cleanup_guard ()
    {
      mi_parsed_command_free (p);
    }
  } guard{ parse };

  const char *chp = line;
  while (isspace ((unsigned char) *chp))
    chp++;
  const char *start = chp;
  while (isdigit ((unsigned char) *chp))
    chp++;
  // Without leading digits the token is an empty string, not null.
  parse->token = mem_strdup (std::string (start, chp - start).c_str ());
  *token_out = mem_strdup (parse->token);

  // Without a dash the rest of the line is a CLI command, kept whole, and the entry stays null.
  if (*chp != '-')
    {
      while (isspace ((unsigned char) *chp))
	chp++;
      parse->command = mem_strdup (chp);
      parse->kind = CLI_COMMAND;
      // Disarms the guard, which would otherwise free the record being returned.
      guard.p = nullptr;
      return parse;
    }

  chp++;
  const char *name = chp;
  while (*chp != '\0' && !isspace ((unsigned char) *chp))
    chp++;
  parse->command = mem_strdup (std::string (name, chp - name).c_str ());
  parse->entry = mi_command_lookup (parse->command);
  if (parse->entry == nullptr)
    error_throw (ERR_UNDEFINED_COMMAND, "Undefined MI command: %s",
		 parse->command);

  for (;;)
    {
      const char *option = nullptr;
      while (isspace ((unsigned char) *chp))
	chp++;
      if (mi_option_at (chp, "--all "))
	{
	  parse->all = 1;
	  chp += 6;
	}
      // The test above needs a blank after the option, so an "--all" that ends the line is handled
      // here.
      if (strcmp (chp, "--all") == 0)
	{
	  parse->all = 1;
	  chp += strlen (chp);
	}
      if (mi_option_at (chp, "--thread-group "))
	{
	  option = "--thread-group";
	  if (parse->thread_group != -1)
	    raise_error ("Duplicate '--thread-group' option");
	  chp += 15;
	  // A group id is the letter i and a number: `i2` is stored as 2.
	  if (*chp != 'i')
	    raise_error ("Invalid thread group id");
	  chp++;
	  char *end;
	  parse->thread_group = (int) strtol (chp, &end, 10);
	  chp = end;
	}
      else if (mi_option_at (chp, "--thread "))
	{
	  option = "--thread";
	  if (parse->thread != -1)
	    raise_error ("Duplicate '--thread' option");
	  chp += 9;
	  char *end;
	  parse->thread = (int) strtol (chp, &end, 10);
	  chp = end;
	}
      else if (mi_option_at (chp, "--frame "))
	{
	  option = "--frame";
	  if (parse->frame != -1)
	    raise_error ("Duplicate '--frame' option");
	  chp += 8;
	  char *end;
	  parse->frame = (int) strtol (chp, &end, 10);
	  chp = end;
	}
      else if (mi_option_at (chp, "--language "))
	{
	  option = "--language";
	  chp += 11;
	  const char *lang_start = chp;
	  while (*chp != '\0' && !isspace ((unsigned char) *chp))
	    chp++;
	  std::string lang (lang_start, chp - lang_start);
	  // An empty name is given code 0 without a lookup, and the test below then refuses it. A
	  // repeated "--language" is accepted, and the last one counts.
	  enum language code = lang.empty ()
				 ? (enum language) 0
				 : language_code_by_name (lang.c_str ());
	  if ((int) code <= 1)
	    raise_error ("Invalid --language argument: %s", lang.c_str ());
	  parse->language = (int) code;
	}
      else
	break;

      // Catches text left over after a value, such as the x in `--thread 3x`. OPTION is set
      // whenever this is reached, because the branch that matches nothing leaves the loop.
      if (*chp != '\0' && !isspace ((unsigned char) *chp))
	raise_error ("Invalid value for the '%s' option", option);
    }

  // Handlers get split arguments, while CLI-backed entries get the remaining text unsplit. An
  // entry with both gets both.
  if (parse->entry->handler != nullptr)
    {
      std::vector<std::string> args;
      if (!mi_split_args (chp, args))
	raise_error ("Problem parsing arguments: %s %s", parse->command, chp);
      parse->argc = (int) args.size ();
      // The extra zeroed slot ends argv with a null pointer.
      parse->argv
	= (char **) mem_zalloc_checked ((args.size () + 1) * sizeof (char *));
      for (size_t i = 0; i < args.size (); i++)
	parse->argv[i] = mem_strdup (args[i].c_str ());
    }
  if (parse->entry->cli_command != nullptr)
    parse->args = mem_strdup (chp);

  parse->kind = MI_COMMAND;
  guard.p = nullptr;
  return parse;
}

// Returns the index value of the option found, or -1 when the options are over; INDEX_INOUT then
// shows where the other arguments start. For `-t 5 rest`, where t takes an argument, the first
// call yields t's index with argument "5" and moves to 2, and the second returns -1 and stays at
// 2. The argument points into ARGV and is not a copy.
int
mi_getopt_long (const char *prefix, int argc, char **argv,
		const struct mi_option *options, int *index_inout,
		char **argument_out, int reject_unknown)
{
  int i = *index_inout;
  if (i < 0 || i > argc)
    raise_internal_error (__FILE__, __LINE__,
			  "mi_getopt_long: oind out of bounds");
  if (i == argc)
    return -1;
  const char *arg = argv[i];
  // "--" ends the options and is stepped over, so a following word may begin with a dash.
  if (strcmp (arg, "--") == 0)
    {
      *index_inout = i + 1;
      *argument_out = nullptr;
      return -1;
    }
  if (arg[0] == '-')
    {
      for (const struct mi_option *opt = options;
	   opt != nullptr && opt->name != nullptr; opt++)
	{
	  // Table names are written without the dash: "t" matches `-t`. The table ends at a null name.
	  if (strcmp (opt->name, arg + 1) != 0)
	    continue;
	  if (opt->takes_argument)
	    {
	      if (i + 1 >= argc)
		raise_error ("%s: Option %s requires an argument", prefix,
			     arg);
	      *argument_out = argv[i + 1];
	      *index_inout = i + 2;
	    }
	  else
	    {
	      *argument_out = nullptr;
	      *index_inout = i + 1;
	    }
	  return opt->index;
	}
      if (reject_unknown)
	raise_error ("%s: Unknown option ``%s''", prefix, arg + 1);
      return -1;
    }
  *argument_out = nullptr;
  return -1;
}

int
mi_getopt_strict (const char *prefix, int argc, char **argv,
		  const struct mi_option *options, int *index_inout,
		  char **argument_out)
{
  return mi_getopt_long (prefix, argc, argv, options, index_inout,
			 argument_out, 1);
}

// A dashed word that is not in the table ends the options here with -1 instead of an error, and
// the index stays on it for the caller to handle.
int
mi_getopt_lenient (const char *prefix, int argc, char **argv,
		   const struct mi_option *options, int *index_inout,
		   char **argument_out)
{
  return mi_getopt_long (prefix, argc, argv, options, index_inout,
			 argument_out, 0);
}

// Each setting has a numeric and a long spelling, so "2" and "--simple-values" are the same. Other
// text, the empty string included, raises an error.
enum print_values
mi_parse_print_values_arg (const char *text)
{
  if (strcmp (text, "0") == 0 || strcmp (text, "--no-values") == 0)
    return PRINT_NO_VALUES;
  if (strcmp (text, "1") == 0 || strcmp (text, "--all-values") == 0)
    return PRINT_ALL_VALUES;
  if (strcmp (text, "2") == 0 || strcmp (text, "--simple-values") == 0)
    return PRINT_SIMPLE_VALUES;
  raise_error ("Unknown value for PRINT_VALUES: must be: 0 or \"%s\", "
	       "1 or \"%s\", 2 or \"%s\"",
	       "--no-values", "--all-values", "--simple-values");
}

int
mi_check_no_args (const char *prefix, int argc, char **argv)
{
  // The table holds just its end marker, so a leading `-x` raises an unknown-option error under
  // PREFIX.
  static const struct mi_option none[] = { { nullptr, 0, 0 } };
  int index = 0;
  char *arg;
  return mi_getopt_strict (prefix, argc, argv, none, &index, &arg) == -1;
}
