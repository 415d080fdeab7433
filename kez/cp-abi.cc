/* The C++ ABI selection layer: the registry of ABIs, the current one,
   the wrappers every C++ question goes through, and "set/show cp-abi".  */

#include "defs.h"
#include "init.h"
#include "cp-abi.h"
#include "language-code.h"
#include "cli/cli-decode.h"
#include "exceptions.h"
#include "ui-out.h"
#include "keztypes.h"
#include "utils.h"

#include <vector>

/* An ABI record with every slot empty.  */
static struct cp_abi
empty_abi (const char *name)
{
  struct cp_abi abi
  {
  };
  abi.name = name;
  return abi;
}

struct cp_abi current_cp_abi = empty_abi ("");

static struct cp_abi *cp_abis[CP_ABI_MAX];
static int num_cp_abis;

/* The record that is current by default: a copy of the ABI that last
   declared itself the automatic default.  */
static struct cp_abi auto_cp_abi = empty_abi ("auto");

static const char **cp_abi_names;

int
cp_abi_register (struct cp_abi *abi)
{
  if (num_cp_abis == CP_ABI_MAX)
    raise_internal_error (__FILE__, __LINE__,
			  "Too many C++ ABIs, please increase CP_ABI_MAX in "
			  "cp-abi");
  cp_abis[num_cp_abis++] = abi;
  return 1;
}

struct cp_abi *
cp_abi_lookup (const char *short_name)
{
  for (int i = 0; i < num_cp_abis; i++)
    if (strcmp (cp_abis[i]->name, short_name) == 0)
      return cp_abis[i];
  return nullptr;
}

int
cp_abi_switch_to (const char *short_name)
{
  struct cp_abi *abi = cp_abi_lookup (short_name);
  if (abi == nullptr)
    return 0;
  current_cp_abi = *abi;
  return 1;
}

void
cp_abi_set_auto_default (const char *short_name)
{
  struct cp_abi *abi = cp_abi_lookup (short_name);
  if (abi == nullptr)
    raise_internal_error (__FILE__, __LINE__,
			  "Cannot find C++ ABI \"%s\" to set it as auto "
			  "default.",
			  short_name);

  /* The texts of the automatic record are its own.  */
  mem_free ((char *) auto_cp_abi.longname);
  mem_free ((char *) auto_cp_abi.doc);

  auto_cp_abi = *abi;
  auto_cp_abi.name = "auto";
  auto_cp_abi.longname = format_to_new_string ("currently \"%s\"", abi->name);
  auto_cp_abi.doc = format_to_new_string (
    "Automatically selected; currently \"%s\"", abi->name);

  if (strcmp (current_cp_abi.name, "auto") == 0)
    cp_abi_switch_to ("auto");
}

/* ------------------------------------------------------------------ */
/* Wrappers.  */

[[noreturn]] static void
required_function_missing (const char *what)
{
  raise_error ("ABI doesn't define required function %s", what);
}

enum ctor_kinds
is_constructor_name (const char *name)
{
  if (current_cp_abi.is_constructor_name == nullptr)
    required_function_missing ("is_constructor_name");
  return current_cp_abi.is_constructor_name (name);
}

enum dtor_kinds
is_destructor_name (const char *name)
{
  if (current_cp_abi.is_destructor_name == nullptr)
    required_function_missing ("is_destructor_name");
  return current_cp_abi.is_destructor_name (name);
}

int
is_vtable_name (const char *name)
{
  if (current_cp_abi.is_vtable_name == nullptr)
    required_function_missing ("is_vtable_name");
  return current_cp_abi.is_vtable_name (name);
}

int
is_operator_name (const char *name)
{
  if (current_cp_abi.is_operator_name == nullptr)
    required_function_missing ("is_operator_name");
  return current_cp_abi.is_operator_name (name);
}

int
baseclass_offset (struct type *type, int index, const kez_byte *valaddr,
		  int embedded_offset, CORE_ADDR address,
		  const struct value *val)
{
  kez_assert (current_cp_abi.baseclass_offset != NULL);

  int result = 0;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    result = current_cp_abi.baseclass_offset (type, index, valaddr,
					      embedded_offset, address, val);
  });
  if (rec.reason < 0)
    {
      if (rec.error == ERR_NOT_AVAILABLE)
	error_throw (ERR_NOT_AVAILABLE, "Cannot determine virtual baseclass "
					"offset of incomplete object");
      exception_raise (rec);
    }
  return result;
}

struct value *
cxx_virtual_fn_field (struct value **arg1p, struct type_method *fn, int j,
		      struct type *type, int offset)
{
  if (current_cp_abi.virtual_function_value == nullptr)
    return nullptr;
  return current_cp_abi.virtual_function_value (arg1p, fn, j, type, offset);
}

struct type *
cxx_value_rtti_type (struct value *value, int *full, int *top, int *using_enc)
{
  if (current_cp_abi.runtime_type == nullptr)
    return nullptr;

  struct type *result = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    result = current_cp_abi.runtime_type (value, full, top, using_enc);
  });
  return rec.reason < 0 ? nullptr : result;
}

[[noreturn]] static void
no_method_pointers (void)
{
  raise_error ("KEZ does not support pointers to methods on this target");
}

void
cxx_print_method_pointer (const kez_byte *contents, struct type *type,
			  struct ui_file *stream)
{
  if (current_cp_abi.print_member_function_pointer == nullptr)
    no_method_pointers ();
  current_cp_abi.print_member_function_pointer (contents, type, stream);
}

int
cxx_method_pointer_size (struct type *type)
{
  if (current_cp_abi.member_function_pointer_size == nullptr)
    no_method_pointers ();
  return current_cp_abi.member_function_pointer_size (type);
}

void
cxx_make_method_pointer (struct type *type, kez_byte *contents,
			 CORE_ADDR value, int is_virtual)
{
  if (current_cp_abi.make_member_function_pointer == nullptr)
    no_method_pointers ();
  current_cp_abi.make_member_function_pointer (type, contents, value,
					       is_virtual);
}

struct value *
cxx_method_pointer_to_value (struct value **this_p, struct value *method_ptr)
{
  if (current_cp_abi.member_function_pointer_target == nullptr)
    no_method_pointers ();
  return current_cp_abi.member_function_pointer_target (this_p, method_ptr);
}

struct value *
cxx_method_pointer_value (struct value **this_p, struct value *method_ptr)
{
  return cxx_method_pointer_to_value (this_p, method_ptr);
}

void
cxx_show_vtables (struct value *value)
{
  if (current_cp_abi.show_vtable == nullptr)
    raise_error ("KEZ cannot print the vtable on this target");
  current_cp_abi.show_vtable (value);
}

struct value *
cxx_typeid_of (struct value *value)
{
  if (current_cp_abi.typeid_value == nullptr)
    raise_error ("KEZ cannot find the typeid on this target");
  return current_cp_abi.typeid_value (value);
}

struct value *
cxx_typeid_value (struct value *value)
{
  return cxx_typeid_of (value);
}

struct type *
cxx_type_of_typeid (struct kezarch *arch)
{
  if (current_cp_abi.typeid_type == nullptr)
    raise_error ("KEZ cannot find the type for 'typeid' on this target");
  return current_cp_abi.typeid_type (arch);
}

struct type *
cxx_typeid_type (struct kezarch *arch)
{
  return cxx_type_of_typeid (arch);
}

struct type *
cxx_type_of_type_info (struct value *value)
{
  if (current_cp_abi.type_from_type_info == nullptr)
    raise_error ("KEZ cannot find the type from a std::type_info on this "
		 "target");
  return current_cp_abi.type_from_type_info (value);
}

char *
cxx_type_name_of_type_info (struct value *value)
{
  if (current_cp_abi.type_name_from_type_info == nullptr)
    raise_error ("KEZ cannot find the type name from a std::type_info on "
		 "this target");
  return current_cp_abi.type_name_from_type_info (value);
}

CORE_ADDR
cxx_skip_trampoline (struct stack_frame *frame, CORE_ADDR pc)
{
  if (current_cp_abi.skip_thunk == nullptr)
    return 0;
  return current_cp_abi.skip_thunk (frame, pc);
}

int
cxx_pass_by_reference (struct type *type)
{
  if (current_cp_abi.passes_by_reference == nullptr)
    return 0;
  return current_cp_abi.passes_by_reference (type);
}

/* ------------------------------------------------------------------ */
/* Commands.  */

static void
list_cp_abis (int from_tty)
{
  (void) from_tty;
  struct ui_out *uiout = current_uiout;

  out_text (uiout, "The available C++ ABIs are:\n");
  struct cleanup *chain = out_tuple_begin_scoped (uiout, "cp-abi-list");
  for (int i = 0; i < num_cp_abis; i++)
    {
      out_text (uiout, "  ");
      out_field_string (uiout, "cp-abi", cp_abis[i]->name);
      int padding = 14 - (int) strlen (cp_abis[i]->name);
      if (padding > 0)
	out_spaces (uiout, padding);
      out_field_string (uiout, "doc", cp_abis[i]->doc);
      out_text (uiout, "\n");
    }
  cleanup_run_to (chain);
}

static void
set_cp_abi_cmd (char *args, int from_tty)
{
  if (args == nullptr)
    {
      list_cp_abis (from_tty);
      return;
    }
  if (!cp_abi_switch_to (args))
    raise_error ("Could not find \"%s\" in ABI list", args);
}

static char **
cp_abi_completer (struct cmd_list_element *, const char *text,
		  const char *word)
{
  if (cp_abi_names == nullptr)
    {
      cp_abi_names = (const char **) mem_zalloc_checked (
	(num_cp_abis + 1) * sizeof (const char *));
      for (int i = 0; i < num_cp_abis; i++)
	cp_abi_names[i] = cp_abis[i]->name;
      cp_abi_names[num_cp_abis] = nullptr;
    }
  size_t text_len = strlen (text);
  int count = 0;
  char **result
    = (char **) mem_zalloc_checked ((num_cp_abis + 1) * sizeof (char *));
  for (int i = 0; cp_abi_names[i] != nullptr; i++)
    if (strncmp (cp_abi_names[i], text, text_len) == 0)
      {
	/* The completion replaces WORD, which may start inside TEXT.  */
	const char *name = cp_abi_names[i];
	if (word > text)
	  name += word - text;
	result[count++] = mem_strdup (name);
      }
  if (count == 0)
    {
      mem_free (result);
      return nullptr;
    }
  return result;
}

static void
show_cp_abi_cmd (char *, int)
{
  struct ui_out *uiout = current_uiout;

  out_text (uiout, "The currently selected C++ ABI is \"");
  out_field_string (uiout, "cp-abi", current_cp_abi.name);
  out_text (uiout, "\" (");
  out_field_string (uiout, "longname", current_cp_abi.longname);
  out_text (uiout, ").\n");
}

void
_initialize_cp_abi (void)
{
  cp_abi_register (&auto_cp_abi);
  cp_abi_switch_to ("auto");

  struct cmd_list_element *c
    = install_cmd ("cp-abi", COMMAND_OBSCURE, set_cp_abi_cmd,
		   "Set the ABI used for inspecting C++ objects.\n"
		   "\"set cp-abi\" with no arguments will list the available "
		   "ABIs.",
		   &set_commands);
  cmd_set_completer (c, cp_abi_completer);

  install_cmd ("cp-abi", COMMAND_OBSCURE, show_cp_abi_cmd,
	       "Show the ABI used for inspecting C++ objects.",
	       &show_commands);
}
