/* Language-independent type printing: "ptype", "whatis", "set print
   type", the typedef-substitution tables and the shared helpers.  */

#include "defs.h"
#include "init.h"
#include "typeprint.h"

#include "cli/cli-decode.h"
#include "cli/cli-setshow.h"
#include <libiberty.h>
#include "cleanups.h"
#include "cp-abi.h"
#include "exceptions.h"
#include "expression.h"
#include "extension.h"
#include "keztypes.h"
#include "overload-ranking.h"
#include "language.h"
#include "pager.h"
#include "symtab.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"
#include "top-access.h"

#include <hashtab.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Finds the type of an expression and has the current language print it, with typedef names put in
// place of the types they stand for. type_command_run copies the shared standard_type_print_flags,
// applies the command's own flags to the copy and lends it a global typedef table for the one
// command. While printing, typedef_name_hash_lookup asks the class table first, then the global
// one, which also remembers the answers of extension-language printers. The "set print type" hooks
// change the shared flags, so they affect later commands.
int print_methods = 1;
int print_typedefs = 1;

static struct cmd_list_element *set_print_type_commands;
static struct cmd_list_element *show_print_type_commands;

/* ------------------------------------------------------------------ */
/* Typedef-substitution tables.  */

struct typedef_entry
{
  // Not owned by the entry: it points into the type's own data or into the store's names. In the
  // global table null means that the printers had no name for this type.
  const char *name;
  struct type *type;
};

/* The entries and names a table created; clones share them, so the
   store lives as long as the last table that uses it.  */
struct typedef_store
{
  std::vector<std::unique_ptr<typedef_entry>> entries;
  std::vector<std::unique_ptr<char[]>> names;
};

struct typedef_name_hash
{
  // Holds bare pointers to entries in the store, so it frees none of them itself.
  htab_t table;
  std::shared_ptr<typedef_store> store;
};

static hashval_t
typedef_entry_hash (const void *p)
{
  const struct typedef_entry *entry = (const struct typedef_entry *) p;
  // Typedefs are stripped before hashing, so a typedef and its target land on the same hash and
  // typedef_entry_eq gets to compare them. Types that match but hashed differently would never be
  // found.
  struct type *t = check_typedef (entry->type);
  const char *name = TYPE_NAME (t);
  // Types without a name share one hash value; they remain correct but are told apart by
  // types_match alone.
  if (name == nullptr)
    name = "<unnamed type>";
  return htab_hash_string (name);
}

static int
typedef_entry_eq (const void *a, const void *b)
{
  const struct typedef_entry *ea = (const struct typedef_entry *) a;
  const struct typedef_entry *eb = (const struct typedef_entry *) b;
  return types_match (ea->type, eb->type);
}

static struct typedef_name_hash *
typedef_name_hash_alloc (std::shared_ptr<typedef_store> store)
{
  struct typedef_name_hash *result = new typedef_name_hash;
  // The null argument is the routine for deleting elements: entries belong to the store and may be
  // used by a clone, so the table must not free them.
  result->table = htab_create_alloc (10, typedef_entry_hash, typedef_entry_eq,
				     nullptr, xcalloc, free);
  result->store = std::move (store);
  return result;
}

struct typedef_name_hash *
typedef_name_hash_new (void)
{
  return typedef_name_hash_alloc (std::make_shared<typedef_store> ());
}

static int
copy_typedef_entry (void **slot, void *info)
{
  htab_t dest = (htab_t) info;
  // INSERT counts the slot as used, so an empty one has to be filled at once.
  void **new_slot = htab_find_slot (dest, *slot, INSERT);
  if (*new_slot == nullptr)
    *new_slot = *slot;
  // Nonzero keeps the traversal going; 0 would stop the copy after the first entry.
  return 1;
}

struct typedef_name_hash *
typedef_name_hash_clone (const struct typedef_name_hash *table)
{
  if (table == nullptr)
    return nullptr;
  // The clone gets slots of its own but shares the store. Names added to the clone later don't
  // show up in the original, while entries present in both stay alive until the last table is
  // deleted.
  struct typedef_name_hash *result = typedef_name_hash_alloc (table->store);
  // The variant without resizing leaves the source's slots where they are, as its const parameter
  // promises.
  htab_traverse_noresize (table->table, copy_typedef_entry, result->table);
  return result;
}

void
typedef_name_hash_delete (struct typedef_name_hash *table)
{
  if (table == nullptr)
    return;
  // Frees the slots; deleting the table then drops its share of the store, and with the last share
  // go the entries and names.
  htab_delete (table->table);
  delete table;
}

static struct typedef_entry *
typedef_entry_new (struct typedef_name_hash *table, const char *name,
		   struct type *type)
{
  // Each entry is allocated separately, since the hash slots point at it. Entries held directly in
  // the vector would move when it grows and leave those pointers dangling.
  table->store->entries.push_back (std::make_unique<typedef_entry> ());
  struct typedef_entry *entry = table->store->entries.back ().get ();
  entry->name = name;
  entry->type = type;
  return entry;
}

static const char *
typedef_store_name (struct typedef_name_hash *table, const char *name)
{
  size_t len = strlen (name);
  std::unique_ptr<char[]> copy (new char[len + 1]);
  memcpy (copy.get (), name, len + 1);
  table->store->names.push_back (std::move (copy));
  return table->store->names.back ().get ();
}

/* Add NAME for TYPE unless TYPE already has an entry.  */
static void
typedef_name_hash_add (struct typedef_name_hash *table, const char *name,
		       struct type *type)
{
  // The probe lives on the stack and serves just for the search; what goes into the slot is an
  // entry from the store. When two names are offered for matching types, the first one stays.
  struct typedef_entry probe = { name, type };
  void **slot = htab_find_slot (table->table, &probe, INSERT);
  if (*slot != nullptr)
    return;
  *slot = typedef_entry_new (table, name, type);
}

void
typedef_name_hash_add_class (struct typedef_name_hash *table, struct type *t)
{
  if (table == nullptr || t == nullptr)
    return;
  if (TYPE_SPECIFIC_KIND (t) == TYPE_SPECIFIC_CPLUS_STUFF)
    {
      const struct type_cplus_part *cp = TYPE_CPLUS_SPECIFIC (t);
      // The class's own typedefs go in before those of its bases, and the first name for a type
      // wins, so a derived class's name takes precedence over an inherited one. Names aren't
      // copied here, so the type's data must outlive the table.
      for (uint32_t i = 0; i < cp->typedef_member_count; ++i)
	typedef_name_hash_add (table, cp->typedef_members[i].name,
			       cp->typedef_members[i].type);
    }
  for (int i = 0; i < TYPE_N_BASECLASSES (t); ++i)
    typedef_name_hash_add_class (table, TYPE_BASECLASS (t, i));
}

void
typedef_name_hash_add_template_args (struct typedef_name_hash *table,
				     struct type *t)
{
  if (table == nullptr || TYPE_SPECIFIC_KIND (t) != TYPE_SPECIFIC_CPLUS_STUFF)
    return;
  const struct type_cplus_part *cp = TYPE_CPLUS_SPECIFIC (t);
  for (unsigned int i = 0; i < cp->n_template_arguments; ++i)
    {
      struct symbol *arg = cp->template_arguments[i];
      // A template argument may also be a value; just those that are types can give a name. Unlike
      // the class members' names, these are copied into the store.
      if (symbol_class (arg) != LOC_TYPEDEF)
	continue;
      typedef_name_hash_add (
	table, typedef_store_name (table, symbol_linkage_name (arg)),
	symbol_type (arg));
    }
}

// Returns the name to print for T, or null when T should be printed as it is. The result belongs
// to a table's store or to the type data and must not be freed by the caller.
const char *
typedef_name_hash_lookup (const struct type_print_flags *flags, struct type *t)
{
  struct typedef_entry probe = { nullptr, t };

  if (flags->class_typedefs != nullptr)
    {
      struct typedef_entry *found = (struct typedef_entry *) htab_find (
	flags->class_typedefs->table, &probe);
      if (found != nullptr)
	return found->name;
    }

  // No global table, as under the /r flag, means no printers are asked either.
  if (flags->global_typedefs == nullptr)
    return nullptr;

  struct typedef_name_hash *global = flags->global_typedefs;
  // A slot that is already filled answers even if its name is null, so the printers run once for a
  // type and not at each mention of it.
  void **slot = htab_find_slot (global->table, &probe, INSERT);
  if (*slot != nullptr)
    return ((struct typedef_entry *) *slot)->name;

  /* Enter the type first, so that a question about the same type asked
     while the printers run finds the (nameless) entry.  */
  struct typedef_entry *entry = typedef_entry_new (global, nullptr, t);
  *slot = entry;

  // The printers may come back here and make the table grow, which moves its slots. From this
  // point on the code works through ENTRY, whose address is fixed, and not through SLOT.
  char *applied = apply_ext_lang_type_printers (flags->global_printers, t);
  if (applied != nullptr)
    {
      entry->name = typedef_store_name (global, applied);
      mem_free (applied);
    }
  return entry->name;
}

/* ------------------------------------------------------------------ */
/* Helpers.  */

void
print_type_in_language (struct type *type, const char *varstring,
			struct ui_file *stream, int show)
{
  current_language->print_type (type, varstring, stream, show, 0,
				&standard_type_print_flags);
}

void
print_typedef_declaration (struct type *type, struct symbol *new_symbol,
			   struct ui_file *stream)
{
  current_language->print_typedef (type, new_symbol, stream);
}

void
default_print_typedef (struct type *, struct symbol *, struct ui_file *)
{
  raise_error ("Language not supported.");
}

// Returns text the caller must release with mem_free, or null if printing raised an error. No
// error leaves this function, which lets callers use it while building a message of their own.
char *
type_to_text (struct type *type)
{
  struct ui_file *stb = membuf_stream_new ();
  char *result = nullptr;
  struct exception_record rec;

  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    print_type_in_language (type, "", stb, -1);
    long length;
    result = stream_collect_text (stb, &length);
  });
  // Reached on success and on failure alike, because the errors were caught above; the stream is
  // therefore deleted in both cases.
  stream_delete (stb);
  if (rec.reason != 0)
    {
      mem_free (result);
      return nullptr;
    }
  return result;
}

/* Compare two names ignoring white space.  */
static int
names_equal_ws (const char *a, const char *b)
{
  while (*a != '\0' || *b != '\0')
    {
      // Blanks are skipped on both sides before each comparison, so "unsigned int" equals
      // "unsignedint" and a trailing blank makes no difference.
      while (*a == ' ' || *a == '\t')
	a++;
      while (*b == ' ' || *b == '\t')
	b++;
      if (*a != *b)
	return 0;
      // Both strings have ended here. After trailing blanks were skipped, stepping on would go
      // past the terminators.
      if (*a == '\0')
	break;
      a++;
      b++;
    }
  return 1;
}

/* The type of the data member NAME of TYPE, pointers and references to it
   followed, searched from the last field back, inside anonymous members,
   then in the base classes; spaces in names are ignored.  TYPE must be a
   structure or union, else "Type T is not a structure or union type."; a
   member that is not found returns null with NOERR, else raises "Type T
   has no component named NAME.".  */
struct type *
member_type_lookup (struct type *type, const char *name, int noerr)
{
  type = check_typedef (type);
  // Typedefs are stripped again after each step, so a typedef for a pointer to a pointer is
  // followed all the way to the structure.
  while (TYPE_CODE (type) == TYPE_CODE_PTR
	 || TYPE_CODE (type) == TYPE_CODE_REF)
    type = check_typedef (TYPE_TARGET_TYPE (type));

  if (TYPE_CODE (type) != TYPE_CODE_STRUCT
      && TYPE_CODE (type) != TYPE_CODE_UNION)
    {
      char *text = type_to_text (type);
      // The text is moved into a std::string so that the allocated copy can be released before
      // raise_error leaves the function.
      std::string copy = text != nullptr ? text : "";
      mem_free (text);
      raise_error ("Type %s is not a structure or union type.", copy.c_str ());
    }

  // The first nbases fields stand for the base classes, so the member loop stops above them and
  // the second loop deals with them.
  int nbases = TYPE_N_BASECLASSES (type);
  for (int i = TYPE_NFIELDS (type) - 1; i >= nbases; i--)
    {
      const char *fname = TYPE_FIELD_NAME (type, i);
      if (fname != nullptr && fname[0] != '\0')
	{
	  if (names_equal_ws (fname, name))
	    return TYPE_FIELD_TYPE (type, i);
	}
      else
	{
	  // Passing 1 for NOERR lets a miss inside an anonymous member come back as null, so the
	  // search goes on with the remaining fields.
	  struct type *t
	    = member_type_lookup (TYPE_FIELD_TYPE (type, i), name, 1);
	  if (t != nullptr)
	    return t;
	}
    }
  for (int i = nbases - 1; i >= 0; i--)
    {
      struct type *t = member_type_lookup (TYPE_BASECLASS (type, i), name, 1);
      if (t != nullptr)
	return t;
    }
  if (noerr)
    return nullptr;
  char *text = type_to_text (type);
  std::string copy = text != nullptr ? text : "";
  mem_free (text);
  raise_error ("Type %s has no component named %s.", copy.c_str (), name);
}

void
print_type_scalar (struct type *type, LONGEST val, struct ui_file *stream)
{
  type = check_typedef (type);

  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_ENUM:
      {
	int len = TYPE_NFIELDS (type);
	int i;
	// The first enumerator with this value is printed. For { A = 1, B = 4 }, 4 prints as B, while
	// 3 matches none and prints as a decimal number.
	for (i = 0; i < len; i++)
	  if (TYPE_FIELD_ENUMVAL (type, i) == val)
	    break;
	if (i < len)
	  stream_puts_paged (TYPE_FIELD_NAME (type, i), stream);
	else
	  print_longest_formatted (stream, 'd', 0, val);
      }
      break;

    case TYPE_CODE_INT:
      print_longest_formatted (stream, TYPE_UNSIGNED (type) ? 'u' : 'd', 0,
			       val);
      break;

    case TYPE_CODE_CHAR:
      // Keeps the low byte, so -1 is handed to the language as 255.
      current_language->print_char ((unsigned char) val, type, stream);
      break;

    case TYPE_CODE_BOOL:
      stream_puts_paged (val ? "TRUE" : "FALSE", stream);
      break;

    case TYPE_CODE_RANGE:
      // A range prints like the type it is a range of. The recursive call has already flushed the
      // stream, hence the return instead of a break.
      print_type_scalar (TYPE_TARGET_TYPE (type), val, stream);
      return;

    case TYPE_CODE_BITSTRING:
    case TYPE_CODE_UNDEF:
    case TYPE_CODE_PTR:
    case TYPE_CODE_ARRAY:
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
    case TYPE_CODE_FUNC:
    case TYPE_CODE_FLT:
    case TYPE_CODE_VOID:
    case TYPE_CODE_SET:
    case TYPE_CODE_STRING:
    case TYPE_CODE_ERROR:
    case TYPE_CODE_MEMBERPTR:
    case TYPE_CODE_METHODPTR:
    case TYPE_CODE_METHOD:
    case TYPE_CODE_REF:
    case TYPE_CODE_NAMESPACE:
      raise_error ("internal error: unhandled type in print_type_scalar");

    default:
      raise_error ("Invalid type code in symbol table.");
    }
  stream_flush (stream);
}

/* ------------------------------------------------------------------ */
/* The commands.  */

static void
free_global_typedefs (void *arg)
{
  // Resets both pointers after freeing, so the flags can't lead anyone to a deleted table.
  struct type_print_flags *flags = (struct type_print_flags *) arg;
  typedef_name_hash_delete (flags->global_typedefs);
  flags->global_typedefs = nullptr;
  if (flags->global_printers != nullptr)
    ext_lang_type_printers_free (flags->global_printers);
  flags->global_printers = nullptr;
}

void
type_command_run (const char *text, int show)
{
  // A copy, so that flags such as /m last for this command and the shared defaults keep their
  // values.
  struct type_print_flags flags = standard_type_print_flags;
  // A cleanup that does nothing, pushed as a marker: running back to it at the end undoes whatever
  // was pushed after it, whether or not there was an expression or a typedef table.
  struct cleanup *old_chain = cleanup_push (cleanup_null, nullptr);
  struct value *val;
  struct type *real_type = nullptr;
  int full = 0, top = -1, using_enc = 0;
  struct value_print_options opts;

  print_options_user (&opts);

  if (text != nullptr && *text == '/')
    {
      ++text;
      if (*text == '\0')
	raise_error ("flag expected");
      for (; *text != '\0' && *text != ' ' && *text != '\t'; ++text)
	switch (*text)
	  {
	  case 'r':
	    flags.raw_form = 1;
	    break;
	  case 'm':
	    flags.show_methods = 0;
	    break;
	  case 'M':
	    flags.show_methods = 1;
	    break;
	  case 't':
	    flags.show_typedefs = 0;
	    break;
	  case 'T':
	    flags.show_typedefs = 1;
	    break;
	  default:
	    raise_error ("unrecognized flag '%c'", *text);
	  }
      // Reached at the end of the flag letters. "/m" with nothing behind it stops at the
      // terminator and is refused, while "/m x" goes on with "x".
      if (*text != ' ' && *text != '\t')
	raise_error ("expected space after format");
      while (*text == ' ' || *text == '\t')
	++text;
    }

  if (text != nullptr && *text != '\0')
    {
      struct expression *expr = expression_parse (text);
      cleanup_push_xfree (expr);
      // Works out the type without computing the value, so asking for the type of a call doesn't
      // make the call.
      val = expression_evaluate_type_only (expr);
    }
  else
    val = value_history_get (0);

  struct type *type = value_type (val);
  // With object printing on, the run-time type is looked up as well: through the pointer or
  // reference if there is one, else from the object itself. It stays null when neither case
  // applies.
  if (opts.object_print)
    {
      if ((TYPE_CODE (type) == TYPE_CODE_PTR
	   || TYPE_CODE (type) == TYPE_CODE_REF)
	  && TYPE_CODE (TYPE_TARGET_TYPE (type)) == TYPE_CODE_STRUCT)
	real_type = value_rtti_target_type (val, &full, &top, &using_enc);
      else if (TYPE_CODE (type) == TYPE_CODE_STRUCT)
	real_type = cxx_value_rtti_type (val, &full, &top, &using_enc);
    }

  stdout_printf_paged ("type = ");

  if (!flags.raw_form)
    {
      // The shared flags must not carry tables of their own, since the copy's tables are created
      // here and freed when the command ends.
      kez_assert (flags.global_typedefs == NULL
		  && flags.global_printers == NULL);
      flags.global_typedefs = typedef_name_hash_new ();
      flags.global_printers = ext_lang_type_printers_start ();
      // FLAGS is a local variable, so this cleanup has to run before the function returns;
      // cleanup_run_to below sees to it.
      cleanup_push (free_global_typedefs, &flags);
    }

  if (real_type != nullptr)
    {
      // Printed with the standard flags, so the letters given to this command don't affect this
      // part. It is wrapped as a comment ahead of the declared type.
      stdout_printf_paged ("/* real type = ");
      print_type_in_language (real_type, "", stdout_stream, -1);
      if (!full)
	stdout_printf_paged (" (incomplete object)");
      stdout_printf_paged (" */\n");
    }

  // SHOW is what separates the two commands: whatis passes -1 and ptype 1.
  current_language->print_type (type, "", stdout_stream, show, 0, &flags);
  stdout_printf_paged ("\n");

  cleanup_run_to (old_chain);
}

static void
whatis_command (char *exp, int)
{
  type_command_run (exp, -1);
}

static void
ptype_command (char *exp, int)
{
  type_command_run (exp, 1);
}

void
maint_print_type (char *args, int)
{
  if (args == nullptr || *args == '\0')
    return;

  struct expression *expr = expression_parse (args);
  struct cleanup *old_chain = cleanup_push_xfree (expr);
  struct type *type;
  // When the expression is just a type, the type sits in its second element and can be taken
  // directly, with no evaluation.
  if (expr->nelts > 0 && expr->elts[0].opcode == OP_TYPE)
    type = expr->elts[1].type;
  else
    type = value_type (expression_evaluate_type_only (expr));
  type_dump_recursive (type, 0);
  cleanup_run_to (old_chain);
}

static void
set_print_type (char *, int)
{
  stdout_printf_paged ("\"set print type\" must be followed by the name of "
		       "a subcommand.\n");
  print_cmd_help_list (set_print_type_commands, "set print type ",
		       COMMAND_NONE, stdout_stream);
}

static void
show_print_type (char *args, int from_tty)
{
  (void) args;
  print_show_list (show_print_type_commands, from_tty, "");
}

static void
set_print_type_methods (char *, int, struct cmd_list_element *)
{
  // The setting is stored in an int of its own, and this hook carries it over into the flags that
  // type_command_run copies. "set print type methods off" therefore takes effect at the next
  // command.
  standard_type_print_flags.show_methods = print_methods;
}

static void
show_print_type_methods (struct ui_file *file, int, struct cmd_list_element *,
			 const char *value)
{
  stream_printf_paged (file, "Printing of methods defined in a class in %s\n",
		       value);
}

static void
set_print_type_typedefs (char *, int, struct cmd_list_element *)
{
  standard_type_print_flags.show_typedefs = print_typedefs;
}

static void
show_print_type_typedefs (struct ui_file *file, int, struct cmd_list_element *,
			  const char *value)
{
  stream_printf_paged (file, "Printing of typedefs defined in a class in %s\n",
		       value);
}

void
type_print_commands_setup (void)
{
  struct cmd_list_element *c;

  c = install_top_cmd ("ptype", COMMAND_DATA, ptype_command,
		       "Print definition of type TYPE.\n"
		       "Usage: ptype[/FLAGS] TYPE | EXPRESSION\n"
		       "Argument may be any type (for example a type name "
		       "defined by typedef,\n"
		       "or \"struct STRUCT-TAG\" or \"class CLASS-NAME\" or "
		       "\"union UNION-TAG\"\n"
		       "or \"enum ENUM-TAG\") or an expression.\n"
		       "The selected stack frame's lexical context is used to "
		       "look up the name.\n"
		       "Contrary to \"whatis\", \"ptype\" always unrolls any "
		       "typedefs.\n"
		       "\n"
		       "Available FLAGS are:\n"
		       "  /r    print in \"raw\" form; do not substitute "
		       "typedefs\n"
		       "  /m    do not print methods defined in a class\n"
		       "  /M    print methods defined in a class\n"
		       "  /t    do not print typedefs defined in a class\n"
		       "  /T    print typedefs defined in a class");
  cmd_set_completer (c, top_level->expression_completer);

  c = install_top_cmd ("whatis", COMMAND_DATA, whatis_command,
		       "Print data type of expression EXP.\n"
		       "Only one level of typedefs is unrolled.  See also "
		       "\"ptype\".");
  cmd_set_completer (c, top_level->expression_completer);

  // Installs "type" under both "show print" and "set print"; the settings below are then entered
  // in the two lists these prefixes use.
  install_prefix_cmd ("type", COMMAND_NONE, show_print_type,
		      "Generic command for showing type-printing settings.",
		      &show_print_type_commands, "show print type ", 0,
		      &show_print_commands);
  install_prefix_cmd ("type", COMMAND_NONE, set_print_type,
		      "Generic command for setting how types print.",
		      &set_print_type_commands, "set print type ", 0,
		      &set_print_commands);

  install_setshow_boolean_cmd (
    "methods", COMMAND_NONE, &print_methods,
    "Set printing of methods defined in classes.",
    "Show printing of methods defined in classes.", nullptr,
    set_print_type_methods, show_print_type_methods, &set_print_type_commands,
    &show_print_type_commands);
  install_setshow_boolean_cmd (
    "typedefs", COMMAND_NONE, &print_typedefs,
    "Set printing of typedefs defined in classes.",
    "Show printing of typedefs defined in classes.", nullptr,
    set_print_type_typedefs, show_print_type_typedefs,
    &set_print_type_commands, &show_print_type_commands);
}

void
_initialize_typeprint (void)
{
  type_print_commands_setup ();
}
