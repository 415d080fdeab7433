/* Printing C++ objects: base classes, members, static members and member
   pointers, and the "set print" settings of C++ printing.  */

#include "defs.h"
#include "init.h"
#include "c-lang.h"

#include "annotate.h"
#include "cli/cli-decode.h"
#include "cp-abi.h"
#include "cp-support.h"
#include "exceptions.h"
#include "extension.h"
#include "keztypes.h"
#include "language.h"
#include "pager.h"
#include "symtab.h"
#include "current-target.h"
#include "typeprint.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

/* Addresses of static members of struct type being printed.  */
static std::vector<CORE_ADDR> statmem_seen;
/* Element types of static array members already printed.  */
static std::vector<struct type *> stat_array_seen;
/* Virtual base classes already printed for the object at hand.  */
static std::vector<struct type *> vbase_seen;

/* Where the virtual bases of the object being printed start in
   VBASE_SEEN: an object printed as a member of another begins its own
   region, so that the virtual bases of the outer object do not hide its
   own.  */
static size_t vbase_region_start;
/* The depth at which stat_array_seen was last marked.  */
static int stat_array_depth = -1;

static const int first_chunk_entries = 32;

static void
stack_restart (void)
{
  statmem_seen.clear ();
  statmem_seen.shrink_to_fit ();
  statmem_seen.reserve (first_chunk_entries);
  stat_array_seen.clear ();
  stat_array_seen.shrink_to_fit ();
  stat_array_seen.reserve (first_chunk_entries);
}

int
cxx_is_vtable_entry_type (struct type *type)
{
  const char *name = TYPE_NAME (type);
  return name != nullptr && strcmp (name, "__vtbl_ptr_type") == 0;
}

int
cxx_points_to_vtable (struct type *type)
{
  if (TYPE_CODE (type) != TYPE_CODE_PTR)
    return 0;
  type = TYPE_TARGET_TYPE (type);
  if (type == nullptr)
    return 0;

  if (TYPE_CODE (type) == TYPE_CODE_ARRAY)
    type = TYPE_TARGET_TYPE (type);
  if (type == nullptr)
    return 0;

  if (TYPE_CODE (type) == TYPE_CODE_STRUCT)
    return cxx_is_vtable_entry_type (type);
  if (TYPE_CODE (type) == TYPE_CODE_PTR)
    {
      struct type *target = TYPE_TARGET_TYPE (type);
      return target != nullptr
	     && (TYPE_CODE (target) == TYPE_CODE_STRUCT
		 || TYPE_CODE (target) == TYPE_CODE_PTR)
	     && cxx_is_vtable_entry_type (target);
    }
  return cxx_is_vtable_entry_type (type);
}

static void cxx_print_static_field (struct type *type, struct value *val,
				    struct ui_file *stream, int recurse,
				    const struct value_print_options *options);

static void cxx_print_base_classes (struct type *type, struct type *real_type,
				    const kez_byte *valaddr, int offset,
				    CORE_ADDR address, struct ui_file *stream,
				    int recurse, const struct value *val,
				    const struct value_print_options *options,
				    struct type **dont_print_vb);

void
cxx_print_object_members (struct type *type, struct type *real_type,
			  const kez_byte *valaddr, int offset,
			  CORE_ADDR address, struct ui_file *stream,
			  int recurse, const struct value *val,
			  const struct value_print_options *options,
			  struct type **dont_print_vb, int statics_untracked)
{
  int i, len, n_baseclasses;
  int fields_seen = 0;
  size_t statmem_mark = 0;
  size_t stat_array_mark = 0;
  int stat_array_marked = 0;

  type = check_typedef (type);

  if (recurse == 0)
    {
      /* Any object can be left on the stacks by an error, so begin
	 again.  */
      if (!statmem_seen.empty () || !stat_array_seen.empty ())
	stack_restart ();
    }

  stream_printf_paged (stream, "{");
  len = TYPE_NFIELDS (type);
  n_baseclasses = TYPE_N_BASECLASSES (type);

  if (n_baseclasses > 0)
    cxx_print_base_classes (type, real_type, valaddr, offset, address, stream,
			    recurse + 1, val, options, dont_print_vb);

  /* Second, print out data fields.  */

  /* If there are no data fields, skip this part.  */
  if (len == n_baseclasses || len == 0)
    stream_printf_paged (stream, "<No data fields>");
  else
    {
      if (!statics_untracked)
	{
	  statmem_mark = statmem_seen.size ();
	  if (stat_array_depth != recurse)
	    {
	      stat_array_mark = stat_array_seen.size ();
	      stat_array_depth = recurse;
	      stat_array_marked = 1;
	    }
	}

      int vptr_fieldno = vptr_field_index (type, nullptr);
      for (i = n_baseclasses; i < len; i++)
	{
	  int is_static = field_is_static_member (&TYPE_FIELD (type, i));

	  /* If requested, skip printing of static fields.  */
	  if (!options->static_members && is_static)
	    continue;

	  if (fields_seen)
	    stream_puts_paged (", ", stream);
	  else if (n_baseclasses > 0)
	    {
	      if (options->pretty_mode)
		{
		  stream_printf_paged (stream, "\n");
		  stream_put_spaces (2 + 2 * recurse, stream);
		  stream_puts_paged ("members of ", stream);
		  stream_puts_paged (
		    TYPE_NAME (type) != nullptr ? TYPE_NAME (type) : "",
		    stream);
		  stream_puts_paged (": ", stream);
		}
	    }
	  fields_seen = 1;

	  if (options->pretty_mode)
	    {
	      stream_printf_paged (stream, "\n");
	      stream_put_spaces (2 + 2 * recurse, stream);
	    }
	  else
	    pager_wrap_point (spaces_text (2 + 2 * recurse));

	  annotate_field_begin (TYPE_FIELD_TYPE (type, i));
	  if (is_static)
	    stream_puts_paged ("static ", stream);
	  stream_puts_symbol_name (stream, TYPE_FIELD_NAME (type, i),
				   current_language->code,
				   DMGL_PARAMS | DMGL_ANSI);
	  annotate_field_name_end ();

	  /* We tweak various options in a few cases below.  */
	  struct value_print_options opts = *options;

	  if (TYPE_FIELD_NAME (type, i) == nullptr
	      || *TYPE_FIELD_NAME (type, i) != '\0')
	    stream_puts_paged (" = ", stream);
	  annotate_field_value ();

	  int ignored
	    = TYPE_HAS_OWN_CPLUS (type)
	      && TYPE_CPLUS_SPECIFIC (type)->ignore_field_bits != 0
	      && B_TST (TYPE_CPLUS_SPECIFIC (type)->ignore_field_bits, i);

	  if (!is_static && TYPE_FIELD_PACKED (type, i))
	    {
	      struct value *v;

	      /* Bitfields require special handling, especially due to byte
		 order problems.  */
	      if (ignored)
		stream_puts_paged ("<optimized out or zero length>", stream);
	      else if (value_bits_are_synthetic_pointer (
			 val, TYPE_FIELD_BITPOS (type, i),
			 TYPE_FIELD_BITSIZE (type, i)))
		stream_puts_paged ("<synthetic pointer>", stream);
	      else if (!value_bits_are_valid (val, TYPE_FIELD_BITPOS (type, i),
					      TYPE_FIELD_BITSIZE (type, i)))
		print_optimized_out_text (val, stream);
	      else
		{
		  opts.deref_refs = 0;

		  v = value_from_bitfield (type, i, valaddr, offset, val);

		  value_print_with_language (v, stream, recurse + 1, &opts,
					     current_language);
		}
	    }
	  else
	    {
	      if (ignored)
		stream_puts_paged ("<optimized out or zero length>", stream);
	      else if (is_static)
		{
		  struct value *v = nullptr;
		  struct exception_record rec;

		  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
		    v = value_static_field (type, i);
		  });

		  if (rec.reason < 0)
		    stream_printf_paged (
		      stream, "<error reading variable: %s>",
		      rec.message != nullptr ? rec.message : "");
		  else
		    cxx_print_static_field (TYPE_FIELD_TYPE (type, i), v,
					    stream, recurse + 1, options);
		}
	      else if (i == vptr_fieldno && type == TYPE_VPTR_BASETYPE (type))
		{
		  int i_offset = offset + TYPE_FIELD_BITPOS (type, i) / 8;
		  struct type *i_type = TYPE_FIELD_TYPE (type, i);

		  if (print_validity_check (stream, i_type, i_offset, val))
		    {
		      CORE_ADDR addr
			= typed_bytes_to_address (i_type, valaddr + i_offset);
		      print_func_ptr_address (options, type_owner_arch (type),
					      addr, stream);
		    }
		}
	      else
		{
		  opts.deref_refs = 0;
		  value_contents_print (
		    TYPE_FIELD_TYPE (type, i), valaddr,
		    offset + TYPE_FIELD_BITPOS (type, i) / 8, address, stream,
		    recurse + 1, val, &opts, current_language);
		}
	    }
	  annotate_field_end ();
	}

      if (!statics_untracked)
	{
	  if (statmem_seen.size () > statmem_mark)
	    statmem_seen.resize (statmem_mark);
	  if (stat_array_marked)
	    {
	      if (stat_array_seen.size () > stat_array_mark)
		stat_array_seen.resize (stat_array_mark);
	      stat_array_depth = -1;
	    }
	}

      if (options->pretty_mode)
	{
	  stream_printf_paged (stream, "\n");
	  stream_put_spaces (2 * recurse, stream);
	}
    }
  stream_printf_paged (stream, "}");
}

void
cxx_print_object_members_dynamic (struct type *type, const kez_byte *valaddr,
				  int offset, CORE_ADDR address,
				  struct ui_file *stream, int recurse,
				  const struct value *val,
				  const struct value_print_options *options,
				  struct type **dont_print_vb,
				  int statics_untracked)
{
  struct type *real_type = type;

  if (value_bits_are_valid (val, (LONGEST) 8 * offset,
			    (LONGEST) 8 * TYPE_LENGTH (type)))
    {
      struct value *value
	= value_at_with_contents (type, valaddr + offset, address + offset);
      int full, top, using_enc;
      struct type *found = nullptr;
      struct exception_record rec;

      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	found = cxx_value_rtti_type (value, &full, &top, &using_enc);
      });
      if (rec.reason == 0 && found != nullptr)
	real_type = found;
    }

  cxx_print_object_members (type, real_type, valaddr, offset, address, stream,
			    recurse, val, options, dont_print_vb,
			    statics_untracked);
}

static void
cxx_print_base_classes (struct type *type, struct type *real_type,
			const kez_byte *valaddr, int offset, CORE_ADDR address,
			struct ui_file *stream, int recurse,
			const struct value *val,
			const struct value_print_options *options,
			struct type **dont_print_vb)
{
  size_t vbase_mark = vbase_seen.size ();
  int n_baseclasses = TYPE_N_BASECLASSES (type);
  int top_level = dont_print_vb == nullptr;

  /* A top-level call starts a fresh region and gives back the stack as
     it found it, also when printing fails.  */
  struct vbase_region_guard
  {
    int active;
    size_t mark;
    size_t saved_start;
    ~vbase_region_guard ()
    {
      if (active)
	{
	  vbase_seen.resize (mark);
	  vbase_region_start = saved_start;
	}
    }
  } guard = { top_level, vbase_mark, vbase_region_start };
  if (top_level)
    vbase_region_start = vbase_mark;

  for (int i = 0; i < n_baseclasses; i++)
    {
      LONGEST boffset = 0;
      int skip = 0;
      struct type *baseclass = check_typedef (TYPE_BASECLASS (type, i));
      const char *basename = TYPE_NAME (baseclass);
      struct value *base_val = nullptr;
      const kez_byte *base_valaddr = valaddr;
      int base_offset = offset;
      struct type *base_real_type = real_type;
      CORE_ADDR base_address = address;

      if (TYPE_FIELD_VIRTUAL (type, i))
	{
	  int seen = 0;
	  for (size_t j = vbase_region_start; j < vbase_seen.size (); ++j)
	    if (vbase_seen[j] == baseclass)
	      seen = 1;
	  if (seen)
	    continue;
	  vbase_seen.push_back (baseclass);
	}

      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	boffset = baseclass_offset (type, i, valaddr, offset, address, val);
      });
      if (rec.reason < 0)
	{
	  if (rec.error == ERR_NOT_AVAILABLE)
	    skip = -1;
	  else
	    skip = 1;
	}
      else
	{
	  if (TYPE_FIELD_VIRTUAL (type, i)
	      && (boffset + offset < 0
		  || boffset + offset >= (LONGEST) TYPE_LENGTH (real_type)))
	    {
	      /* The virtual base class pointer might have been clobbered by
		 the user program.  Make sure that it still points to a
		 valid memory location.  */
	      std::unique_ptr<kez_byte[]> buf (
		new kez_byte[TYPE_LENGTH (baseclass)]);
	      if (target_memory_read (address + boffset, buf.get (),
				      TYPE_LENGTH (baseclass))
		  != 0)
		skip = 1;
	      else
		{
		  base_address = address + boffset;
		  base_val = value_at_with_contents (baseclass, buf.get (),
						     base_address);
		  base_valaddr = value_contents_for_printing_const (base_val);
		  base_offset = 0;
		  boffset = 0;
		  base_real_type = baseclass;
		}
	    }
	}

      /* Now do the printing.  */
      if (options->pretty_mode)
	{
	  stream_printf_paged (stream, "\n");
	  stream_put_spaces (2 * recurse, stream);
	}
      stream_puts_paged ("<", stream);
      /* Not sure what the best notation is in the case where there is no
	 baseclass name.  */
      stream_puts_paged (basename != nullptr ? basename : "", stream);
      stream_puts_paged ("> = ", stream);

      if (skip < 0)
	print_unavailable_text (stream);
      else if (skip > 0)
	print_invalid_address_text (stream);
      else
	{
	  int result = 0;
	  const struct value *shown = base_val != nullptr ? base_val : val;

	  /* Attempt to run an extension language pretty-printer on the
	     baseclass if possible.  */
	  if (!options->raw)
	    result = apply_ext_lang_val_pretty_printer (
	      baseclass, base_valaddr, base_offset + boffset, base_address,
	      stream, recurse, shown, options, current_language);

	  if (!result)
	    {
	      struct type *vb_marker = nullptr;
	      cxx_print_object_members (
		baseclass, base_real_type, base_valaddr, base_offset + boffset,
		base_address, stream, recurse, shown, options,
		dont_print_vb != nullptr ? dont_print_vb : &vb_marker, 0);
	    }
	}
      stream_puts_paged (", ", stream);
    }
}

static void
cxx_print_static_field (struct type *type, struct value *val,
			struct ui_file *stream, int recurse,
			const struct value_print_options *options)
{
  struct value_print_options opts;

  /* A static member's value is read from memory only now.  */
  if (value_lazy (val))
    value_fetch_lazy (val);

  if (value_wholly_optimized_out (val))
    {
      print_optimized_out_text (val, stream);
      return;
    }

  struct type *real_type = check_typedef (type);
  if (TYPE_CODE (real_type) == TYPE_CODE_STRUCT)
    {
      CORE_ADDR addr = value_location_address (val);
      for (size_t i = statmem_seen.size (); i > 0; --i)
	if (statmem_seen[i - 1] == addr)
	  {
	    stream_puts_paged (
	      "<same as static member of an already seen type>", stream);
	    return;
	  }
      statmem_seen.push_back (addr);
      cxx_print_object_members (check_typedef (type),
				value_enclosing_type_of (val),
				value_contents_for_printing_const (val),
				value_embedded_offset_of (val), addr, stream,
				recurse, val, options, nullptr, 1);
      return;
    }

  if (TYPE_CODE (real_type) == TYPE_CODE_ARRAY)
    {
      struct type *target_type = TYPE_TARGET_TYPE (type);
      for (size_t i = stat_array_seen.size (); i > 0; --i)
	if (stat_array_seen[i - 1] == target_type)
	  {
	    stream_puts_paged (
	      "<same as static member of an already seen type>", stream);
	    return;
	  }
      stat_array_seen.push_back (target_type);
    }

  opts = *options;
  opts.deref_refs = 0;
  value_contents_print (type, value_contents_for_printing_const (val),
			value_embedded_offset_of (val),
			value_location_address (val), stream, recurse, val,
			&opts, current_language);
}

/* Find the field at bit position OFFSET in SELF_TYPE or its bases; store
   the class that holds it in *DOMAIN and the field index in *FIELDNO.  */
static int
cxx_find_class_member (struct type **self_p, int *fieldno, LONGEST offset)
{
  struct type *self_type = check_typedef (*self_p);
  int i;
  int len = TYPE_NFIELDS (self_type);

  for (i = TYPE_N_BASECLASSES (self_type); i < len; i++)
    {
      QUIT;
      LONGEST bitpos = TYPE_FIELD_BITPOS (self_type, i);
      if (offset == bitpos)
	{
	  *fieldno = i;
	  *self_p = self_type;
	  return 1;
	}
    }

  for (i = 0; i < TYPE_N_BASECLASSES (self_type); i++)
    {
      LONGEST bitpos = TYPE_FIELD_BITPOS (self_type, i);
      LONGEST bitsize = 8 * TYPE_LENGTH (TYPE_FIELD_TYPE (self_type, i));

      if (offset >= bitpos && offset < bitpos + bitsize)
	{
	  *self_p = TYPE_FIELD_TYPE (self_type, i);
	  return cxx_find_class_member (self_p, fieldno, offset - bitpos);
	}
    }

  *self_p = nullptr;
  return 0;
}

void
cxx_print_member_pointer (const kez_byte *valaddr, struct type *type,
			  struct ui_file *stream, const char *prefix)
{
  /* VAL is a byte offset into the structure type SELF_TYPE.  Find the
     name of the field for that offset and print it.  */
  struct type *self_type = TYPE_DOMAIN_TYPE (type);
  LONGEST val;
  int fieldno;

  val = typed_bytes_to_long (type, valaddr);

  /* Pointers to data members are usually byte offsets into an object.
     Because a data member can have offset zero, and a NULL pointer to
     member must be distinct from any valid non-NULL pointer to member,
     either the value is biased or the NULL value has a special
     representation; both are permitted by ISO C++.  HP aCC used a bias of
     0x20000000; HP cfront used a bias of 1; g++ 3.x and other current
     compilers use the Itanium ABI and use -1 as the NULL value.  */
  if (val == -1)
    {
      stream_printf_paged (stream, "NULL");
      return;
    }

  if (cxx_find_class_member (&self_type, &fieldno, val << 3))
    {
      const char *name;

      stream_puts_paged (prefix, stream);
      name = TYPE_NAME (self_type);
      if (name != nullptr)
	stream_puts_paged (name, stream);
      else
	c_type_print_base (self_type, stream, 0, 0, &raw_type_print_flags);
      stream_printf_paged (stream, "::");
      stream_puts_paged (TYPE_FIELD_NAME (self_type, fieldno), stream);
    }
  else
    stream_printf_paged (stream, "%ld", (long) val);
}

/* ------------------------------------------------------------------ */
/* Settings.  */

static void
show_static_field_print (struct ui_file *file, int, struct cmd_list_element *,
			 const char *value)
{
  stream_printf_paged (file, "Printing of C++ static members is %s.\n", value);
}

static void
show_vtblprint (struct ui_file *file, int, struct cmd_list_element *,
		const char *value)
{
  stream_printf_paged (
    file, "Printing of C++ virtual function tables is %s.\n", value);
}

static void
show_objectprint (struct ui_file *file, int, struct cmd_list_element *,
		  const char *value)
{
  stream_printf_paged (file,
		       "Printing of object's derived type based on vtable "
		       "info is %s.\n",
		       value);
}

void
cxx_value_print_setup (void)
{
  install_setshow_boolean_cmd (
    "static-members", COMMAND_SUPPORT, &user_print_options.static_members,
    "Set printing of C++ static members.",
    "Show printing of C++ static members.", nullptr, nullptr,
    show_static_field_print, &set_print_commands, &show_print_commands);
  install_setshow_boolean_cmd (
    "vtbl", COMMAND_SUPPORT, &user_print_options.vtbl_print,
    "Set printing of C++ virtual function tables.",
    "Show printing of C++ virtual function tables.", nullptr, nullptr,
    show_vtblprint, &set_print_commands, &show_print_commands);
  install_setshow_boolean_cmd ("object", COMMAND_SUPPORT,
			       &user_print_options.object_print,
			       "Set printing of object's derived type based "
			       "on vtable info.",
			       "Show printing of object's derived type based "
			       "on vtable info.",
			       nullptr, nullptr, show_objectprint,
			       &set_print_commands, &show_print_commands);

  stack_restart ();
  vbase_seen.reserve (first_chunk_entries);
}

void
_initialize_cp_valprint (void)
{
  cxx_value_print_setup ();
}
