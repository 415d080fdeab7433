/* Machine-interface variable-object commands.  */
#include "mi/mi-main.h"
#include "mi/mi-cmds.h"
#include "mi/mi-out.h"
#include "varobj.h"
#include "utils.h"
#include "ui-out.h"
#include "ui-file.h"
#include "thread.h"
#include "common/thread-identity.h"
#include "inferior.h"

#include <cctype>
#include <cstdlib>

// Carries out the variable-object commands, from creation through formatting, child listing and
// assignment to update and deletion. A typical handler checks its argument count, turns the name
// into an object with varobj_find, calls the varobj layer, and writes the outcome as fields to
// current_uiout. Creation, child listing and newly appeared children share mi_print_varobj, so an
// object is described the same way in each. Updates of one named object and of many roots meet in
// mi_print_varobj_changes. The layout of child and change lists depends on the interface version
// of the output.
static const char *const varobj_format_names[]
  = { "natural", "binary", "decimal", "hexadecimal", "octal" };

static enum varobj_display_format
mi_parse_varobj_format (const char *arg)
{
  if (arg != nullptr)
    {
      size_t len = strlen (arg);
      // A prefix is enough, and the first match wins: "h" gives index 3, hexadecimal, and an empty
      // word gives natural. The index is cast straight to the enum, so the table must keep the
      // enum's order.
      for (int i = 0; i < 5; i++)
	if (strncmp (arg, varobj_format_names[i], len) == 0)
	  return (enum varobj_display_format) i;
    }
  raise_error ("Must specify the format as: \"natural\", \"binary\", "
	       "\"decimal\", \"hexadecimal\", or \"octal\"");
}

static int
mi_value_is_printed (struct varobj *var, enum print_values choice)
{
  switch (choice)
    {
    case PRINT_NO_VALUES:
      return 0;
    case PRINT_ALL_VALUES:
      return 1;
    default:
      // This is the simple-values case. A dynamic object always shows its value; otherwise an
      // object is shown unless its type is known to be an aggregate. The type-known test must come
      // first, as the aggregate test needs a type.
      if (varobj_is_dynamic_p (var))
	return 1;
      return !varobj_type_known (var) || !varobj_type_is_aggregate (var);
    }
}

/* The visualizer fields of VAR: its display hint and whether it has a
   visualizer.  */
static void
mi_print_visualizer_fields (struct varobj *var)
{
  struct ui_out *uiout = current_uiout;
  // An object without a visualizer gets neither field, so clients must read a missing "dynamic" as
  // no.
  if (!varobj_is_dynamic_p (var))
    return;
  std::string hint = varobj_display_hint_text (var);
  if (!hint.empty ())
    out_field_string (uiout, "displayhint", hint.c_str ());
  out_field_int (uiout, "dynamic", 1);
}

static void
mi_print_varobj (struct varobj *var, enum print_values choice,
		 int with_expression)
{
  struct ui_out *uiout = current_uiout;
  out_field_string (uiout, "name", varobj_obj_name (var));
  // Creation leaves the expression out because the client has just sent it; for children the
  // client needs it to label them.
  if (with_expression)
    out_field_string (uiout, "exp", varobj_expression_text (var).c_str ());
  out_field_int (uiout, "numchild", varobj_child_count (var));
  if (mi_value_is_printed (var, choice))
    out_field_string (uiout, "value", varobj_value_text (var).c_str ());
  if (varobj_type_known (var))
    out_field_string (uiout, "type", varobj_type_text (var).c_str ());
  // Only a positive number names a thread; an object not bound to one has no such field.
  if (varobj_thread_number (var) > 0)
    out_field_int (uiout, "thread-id", varobj_thread_number (var));
  if (varobj_frozen (var))
    out_field_int (uiout, "frozen", 1);
  mi_print_visualizer_fields (var);
}

void
mi_cmd_var_create (const char *, char **argv, int argc)
{
  if (argc != 3)
    raise_error ("-var-create: Usage: NAME FRAME EXPRESSION.");
  const char *name = argv[0];
  std::string generated;
  // A dash asks for a generated name. GENERATED is declared outside this branch because NAME
  // points into it until the end of the function, and the copy is made before the original text is
  // freed.
  if (strcmp (name, "-") == 0)
    {
      char *text = varobj_generate_name ();
      generated = text;
      mem_free (text);
      name = generated.c_str ();
    }
  else if (!isalpha ((unsigned char) *name))
    raise_error ("-var-create: name of object must begin with a letter");
  // "*" binds the object to the current frame, "@" to whichever frame is selected, and anything
  // else is read as a frame address. FRAME_ADDR stays 0 in the first two cases.
  enum varobj_type kind;
  CORE_ADDR frame_addr = 0;
  if (strcmp (argv[1], "*") == 0)
    kind = USE_CURRENT_FRAME;
  else if (strcmp (argv[1], "@") == 0)
    kind = USE_SELECTED_FRAME;
  else
    {
      kind = USE_SPECIFIED_FRAME;
      /* Decimal, or hexadecimal after "0x": a leading zero is not
	 octal.  */
      const char *text = argv[1];
      // So "0x10" gives 16, while "010" gives 10.
      int base
	= text[0] == '0' && (text[1] == 'x' || text[1] == 'X') ? 16 : 10;
      frame_addr = strtoull (text, nullptr, base);
    }
  if (varobj_debug_enabled ())
    stream_printf (stdlog_stream,
		   "Name=\"%s\", Frame=\"%s\" (%s), Expression=\"%s\"\n", name,
		   argv[1], hex_string (frame_addr), argv[2]);
  {
    // varobj_find reports a missing object by raising an error, so here success is the bad
    // outcome. The duplicate error is raised after the catch has ended; inside it, it would be
    // swallowed like the lookup error.
    struct exception_record rec;
    catch_exceptions_run (&rec, EXC_MASK_ERROR,
			  [&] () { varobj_find (name); });
    if (rec.reason == 0)
      raise_error ("Duplicate variable object name");
  }
  struct varobj *var = varobj_create_root (name, argv[2], frame_addr, kind);
  if (var == nullptr)
    raise_error ("-var-create: unable to create variable object");
  mi_print_varobj (var, PRINT_ALL_VALUES, 0);
  // No children have been listed yet, so the question is asked from position 0.
  out_field_int (current_uiout, "has_more", varobj_has_more_children (var, 0));
}

void
mi_cmd_var_delete (const char *, char **argv, int argc)
{
  if (argc < 1 || argc > 2)
    raise_error ("-var-delete: Usage: [-c] EXPRESSION.");
  const char *name = argv[0];
  int children_only = 0;
  if (argc == 1)
    {
      // Without this test a lone "-c" would be taken for an object name; the next one turns away
      // other words that look like options.
      if (strcmp (name, "-c") == 0)
	raise_error ("-var-delete: Missing required argument after '-c': "
		     "variable object name");
      if (*name == '-')
	raise_error ("-var-delete: Illegal variable object name");
    }
  else
    {
      if (strcmp (name, "-c") != 0)
	raise_error ("-var-delete: Invalid option.");
      // With -c the object itself stays and only its children go.
      children_only = 1;
      name = argv[1];
    }
  struct varobj *var = varobj_find (name);
  out_field_int (current_uiout, "ndeleted",
		 varobj_delete (var, children_only));
}

void
mi_cmd_var_set_format (const char *, char **argv, int argc)
{
  if (argc != 2)
    raise_error ("-var-set-format: Usage: NAME FORMAT.");
  struct varobj *var = varobj_find (argv[0]);
  enum varobj_display_format format = mi_parse_varobj_format (argv[1]);
  // The format handed back is the one reported, not the one requested, so the reply names what the
  // object actually uses. It also indexes the name table.
  format = varobj_set_display_format (var, format);
  out_field_string (current_uiout, "format", varobj_format_names[format]);
  out_field_string (current_uiout, "value", varobj_value_text (var).c_str ());
}

void
mi_cmd_var_show_format (const char *, char **argv, int argc)
{
  if (argc != 1)
    raise_error ("-var-show-format: Usage: NAME.");
  struct varobj *var = varobj_find (argv[0]);
  out_field_string (current_uiout, "format",
		    varobj_format_names[varobj_display_format (var)]);
}

void
mi_cmd_var_set_visualizer (const char *, char **argv, int argc)
{
  if (argc != 2)
    raise_error ("Usage: NAME VISUALIZER_FUNCTION.");
  struct varobj *var = varobj_find (argv[0]);
  varobj_set_visualizer_expr (var, argv[1]);
}

void
mi_cmd_var_set_frozen (const char *, char **argv, int argc)
{
  if (argc != 2)
    raise_error ("-var-set-frozen: Usage: NAME FROZEN_FLAG.");
  struct varobj *var = varobj_find (argv[0]);
  // Only the exact words "0" and "1" are accepted; "2" or "true" is an error. raise_error does not
  // return, so FROZEN is set whenever the call below is reached.
  int frozen;
  if (strcmp (argv[1], "0") == 0)
    frozen = 0;
  else if (strcmp (argv[1], "1") == 0)
    frozen = 1;
  else
    raise_error ("Invalid flag value");
  varobj_set_frozen (var, frozen);
}

void
mi_cmd_var_set_update_range (const char *, char **argv, int argc)
{
  if (argc != 3)
    raise_error ("-var-set-update-range: Usage: VAROBJ FROM TO");
  struct varobj *var = varobj_find (argv[0]);
  // The range is kept with the object and has no reply of its own; mi_print_varobj_changes later
  // reads a range back to work out has_more.
  varobj_set_child_range (var, atoi (argv[1]), atoi (argv[2]));
}

void
mi_cmd_var_info_num_children (const char *, char **argv, int argc)
{
  if (argc != 1)
    raise_error ("-var-info-num-children: Usage: NAME.");
  struct varobj *var = varobj_find (argv[0]);
  out_field_int (current_uiout, "numchild", varobj_child_count (var));
}

void
mi_cmd_var_list_children (const char *, char **argv, int argc)
{
  if (argc < 1 || argc > 4)
    raise_error ("-var-list-children: Usage: [PRINT_VALUES] NAME [FROM TO]");
  // An even count means PRINT_VALUES comes first. With one or three words NAME is argv[0]; with
  // two or four it is argv[1], and FROM and TO are in both longer forms the last two words.
  struct varobj *var
    = varobj_find ((argc == 1 || argc == 3) ? argv[0] : argv[1]);
  enum print_values choice = PRINT_NO_VALUES;
  if (argc == 2 || argc == 4)
    choice = mi_parse_print_values_arg (argv[0]);
  // A pair of -1 stands for no range given. The bounds are passed by address and may be changed by
  // the call, so the code after it must use the values as they come back.
  int from = -1, to = -1;
  if (argc >= 3)
    {
      from = atoi (argv[argc - 2]);
      to = atoi (argv[argc - 1]);
    }
  std::vector<struct varobj *> children
    = varobj_list_children_range (var, &from, &to);
  struct ui_out *uiout = current_uiout;
  // This counts the listed range, not the total: bounds of 2 and 5 give 3.
  out_field_int (uiout, "numchild", to - from);
  if (varobj_is_dynamic_p (var))
    {
      std::string hint = varobj_display_hint_text (var);
      if (!hint.empty ())
	out_field_string (uiout, "displayhint", hint.c_str ());
    }
  // An empty range writes no "children" field at all, rather than an empty one.
  if (from < to)
    {
      struct cleanup *outer = mi_output_version (uiout) == 1
				? out_tuple_begin_scoped (uiout, "children")
				: out_list_begin_scoped (uiout, "children");
      // The vector is indexed by child number, so FROM is a direct index and is not subtracted.
      // The size test guards against a range longer than the vector, and null entries are skipped.
      for (int i = from; i < to && i < (int) children.size (); i++)
	{
	  if (children[i] == nullptr)
	    continue;
	  struct cleanup *tuple = out_tuple_begin_scoped (uiout, "child");
	  mi_print_varobj (children[i], choice, 1);
	  cleanup_run_to (tuple);
	}
      cleanup_run_to (outer);
    }
  out_field_int (uiout, "has_more", varobj_has_more_children (var, to));
}

void
mi_cmd_var_info_type (const char *, char **argv, int argc)
{
  if (argc != 1)
    raise_error ("-var-info-type: Usage: NAME.");
  struct varobj *var = varobj_find (argv[0]);
  out_field_string (current_uiout, "type", varobj_type_text (var).c_str ());
}

void
mi_cmd_var_info_path_expression (const char *, char **argv, int argc)
{
  if (argc != 1)
    raise_error ("Usage: NAME.");
  struct varobj *var = varobj_find (argv[0]);
  out_field_string (current_uiout, "path_expr",
		    varobj_get_path_expr (var).c_str ());
}

void
mi_cmd_var_info_expression (const char *, char **argv, int argc)
{
  if (argc != 1)
    raise_error ("-var-info-expression: Usage: NAME.");
  struct varobj *var = varobj_find (argv[0]);
  out_field_string (current_uiout, "lang", varobj_language_name (var));
  out_field_string (current_uiout, "exp",
		    varobj_expression_text (var).c_str ());
}

void
mi_cmd_var_show_attributes (const char *, char **argv, int argc)
{
  if (argc != 1)
    raise_error ("-var-show-attributes: Usage: NAME.");
  struct varobj *var = varobj_find (argv[0]);
  // mi_cmd_var_assign applies the same test, so a "noneditable" object will refuse assignment.
  out_field_string (current_uiout, "attr",
		    varobj_editable_p (var) ? "editable" : "noneditable");
}

void
mi_cmd_var_evaluate_expression (const char *, char **argv, int argc)
{
  // The 1 in the last field says that -f takes a value, which the parser hands back through ARG.
  static const struct mi_option opts[] = { { "f", 0, 1 }, { nullptr, 0, 0 } };
  int index = 0;
  char *arg;
  const char *format_text = nullptr;
  for (;;)
    {
      int opt = mi_getopt_strict ("-var-evaluate-expression", argc, argv, opts,
				  &index, &arg);
      if (opt < 0)
	break;
      if (format_text != nullptr)
	raise_error ("Cannot specify format more than once");
      format_text = arg;
    }
  // INDEX now stands after the options, and exactly one word must remain. For -f hex v, argc is 3
  // and INDEX is 2, which passes both tests.
  if (index >= argc)
    raise_error ("Usage: [-f FORMAT] NAME");
  if (index < argc - 1)
    raise_error ("Garbage at end of command");
  struct varobj *var = varobj_find (argv[index]);
  // The format applies to this one reply and is passed along with the request, so the object's own
  // display format is not set here.
  std::string value = format_text != nullptr ? varobj_value_text_in_format (
			var, mi_parse_varobj_format (format_text))
					     : varobj_value_text (var);
  out_field_string (current_uiout, "value", value.c_str ());
}

void
mi_cmd_var_assign (const char *, char **argv, int argc)
{
  if (argc != 2)
    raise_error ("-var-assign: Usage: NAME EXPRESSION.");
  struct varobj *var = varobj_find (argv[0]);
  if (!varobj_editable_p (var))
    raise_error ("-var-assign: Variable object is not editable");
  // The client learns the new value from the reply, so the memory-change notification is held back
  // during the write. The previous setting is restored, not simply 0, in case it was already on.
  // Both the normal and the throwing path must restore it, or later changes would go unreported.
  int saved = mi_suppress_notification.memory;
  mi_suppress_notification.memory = 1;
  int ok = 0;
  try
    {
      ok = varobj_set_value (var, argv[1]);
    }
  catch (...)
    {
      mi_suppress_notification.memory = saved;
      throw;
    }
  mi_suppress_notification.memory = saved;
  // Checked only after the flag is restored, since raise_error leaves the function.
  if (!ok)
    raise_error ("-var-assign: Could not assign expression to variable "
		 "object");
  out_field_string (current_uiout, "value", varobj_value_text (var).c_str ());
}

static void
mi_print_varobj_changes (struct varobj *var, enum print_values choice,
			 int is_explicit)
{
  struct ui_out *uiout = current_uiout;
  // One update can yield several records, each with its own object, so the loop works on r.varobj
  // and not on VAR.
  std::vector<struct varobj_update_result> changes
    = varobj_update_tree (var, is_explicit);
  for (struct varobj_update_result &r : changes)
    {
      // Version 1 writes the fields of successive changes straight into the surrounding
      // changelist; later versions give each change its own tuple. A null TUPLE records that there
      // is nothing to close.
      struct cleanup *tuple = nullptr;
      if (mi_output_version (uiout) > 1)
	tuple = out_tuple_begin_scoped (uiout, nullptr);
      out_field_string (uiout, "name", varobj_obj_name (r.varobj));
      switch (r.status)
	{
	// Only an object in scope gets a value, and then only if CHOICE allows it.
	case VAROBJ_IN_SCOPE:
	  if (mi_value_is_printed (r.varobj, choice))
	    out_field_string (uiout, "value",
			      varobj_value_text (r.varobj).c_str ());
	  out_field_string (uiout, "in_scope", "true");
	  break;
	case VAROBJ_NOT_IN_SCOPE:
	  out_field_string (uiout, "in_scope", "false");
	  break;
	case VAROBJ_INVALID:
	  out_field_string (uiout, "in_scope", "invalid");
	  break;
	}
      if (r.status != VAROBJ_INVALID)
	out_field_string (uiout, "type_changed",
			  r.type_changed ? "true" : "false");
      if (r.type_changed)
	out_field_string (uiout, "new_type",
			  varobj_type_text (r.varobj).c_str ());
      // A new type can bring a different set of children, so the count is sent for a type change
      // too.
      if (r.type_changed || r.children_changed)
	out_field_int (uiout, "new_num_children",
		       varobj_child_count (r.varobj));
      mi_print_visualizer_fields (r.varobj);
      int from, to;
      varobj_child_range (r.varobj, &from, &to);
      // Asked from the end of the object's child range, so children beyond it are announced
      // without being listed.
      out_field_int (uiout, "has_more",
		     varobj_has_more_children (r.varobj, to));
      // The client has not seen these children before, so they are described in full, expression
      // included.
      if (!r.newobj.empty ())
	{
	  struct cleanup *list = out_list_begin_scoped (uiout, "new_children");
	  for (struct varobj *child : r.newobj)
	    {
	      struct cleanup *entry = out_tuple_begin_scoped (uiout, nullptr);
	      mi_print_varobj (child, choice, 1);
	      cleanup_run_to (entry);
	    }
	  cleanup_run_to (list);
	}
      if (tuple != nullptr)
	cleanup_run_to (tuple);
    }
}

// Carries the command's choices through the untyped data pointer of varobj_for_each_root. It lives
// on the stack of mi_cmd_var_update, which is enough because it is used only during that walk.
struct mi_update_all_context
{
  enum print_values choice;
  bool floating_only;
};

static void
mi_update_root (struct varobj *var, void *data)
{
  struct mi_update_all_context *ctx = (struct mi_update_all_context *) data;
  if (ctx->floating_only && !varobj_floating_p (var))
    return;
  int thread = varobj_thread_number (var);
  bool stopped;
  // An object bound to no thread depends on the current one. Having no current thread counts as
  // stopped, and so does a bound thread that no longer exists, so those objects are still updated.
  // Objects whose thread is running are passed over without a record.
  if (thread <= 0)
    stopped = thread_id_equal (inferior_ptid, null_ptid)
	      || is_stopped (inferior_ptid);
  else
    {
      struct thread_record *tp = thread_by_number (thread);
      stopped = tp == nullptr || is_stopped (tp->ptid);
    }
  if (stopped)
    mi_print_varobj_changes (var, ctx->choice, 0);
}

void
mi_cmd_var_update (const char *, char **argv, int argc)
{
  if (argc != 1 && argc != 2)
    raise_error ("-var-update: Usage: [PRINT_VALUES] NAME.");
  const char *name = argc == 1 ? argv[0] : argv[1];
  enum print_values choice
    = argc == 2 ? mi_parse_print_values_arg (argv[0]) : PRINT_NO_VALUES;
  struct ui_out *uiout = current_uiout;
  struct cleanup *outer = mi_output_version (uiout) <= 1
			    ? out_tuple_begin_scoped (uiout, "changelist")
			    : out_list_begin_scoped (uiout, "changelist");
  // "*" visits every root and "@" only the floating ones. A named object goes directly to
  // mi_print_varobj_changes as an explicit update, without the thread test in mi_update_root.
  if (strcmp (name, "*") == 0 || strcmp (name, "@") == 0)
    {
      struct mi_update_all_context ctx = { choice, *name == '@' };
      varobj_for_each_root (mi_update_root, &ctx);
    }
  else
    mi_print_varobj_changes (varobj_find (name), choice, 1);
  cleanup_run_to (outer);
}

void
mi_cmd_enable_pretty_printing (const char *, char **, int argc)
{
  if (argc != 0)
    raise_error ("-enable-pretty-printing: no arguments allowed");
  varobj_enable_pretty_printing ();
}
