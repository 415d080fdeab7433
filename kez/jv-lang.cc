/* Java: the language record "java", its primitive types, type signatures,
   name demangling, the classes of objects read from the runtime's class
   objects, and the evaluation of Java array subscripts and object
   references.  */

#include "defs.h"
#include "init.h"
#include "jv-lang.h"

#include "block.h"
#include "byte-order.h"
#include "c-lang.h"
#include "current-target.h"
#include "cp-support.h"
#include "dictionary.h"
#include "expression.h"
#include "findvar.h"
#include "frame-values.h"
#include "progspace.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "language-setting.h"
#include "objfiles.h"
#include "symbol.h"
#include "symtab.h"
#include "typeprint.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"

#include <demangle.h>

#include <cstring>
#include <string>
#include <vector>

/* ------------------------------------------------------------------ */
/* Primitive types.  */

static const struct kezarch_data_key *java_type_data;

static void *
java_builtin_types_init (struct kezarch *arch)
{
  struct type **t = (struct type **) kezarch_obstack_zalloc (
    arch, (nr_java_primitive_types + 1) * sizeof (struct type *));
  t[java_type_int] = arch_integer_type_new (arch, 32, 0, "int");
  t[java_type_byte] = arch_integer_type_new (arch, 8, 0, "byte");
  t[java_type_short] = arch_integer_type_new (arch, 16, 0, "short");
  t[java_type_long] = arch_integer_type_new (arch, 64, 0, "long");
  t[java_type_boolean] = arch_bool_type_new (arch, 8, 0, "boolean");
  t[java_type_char] = arch_char_type_new (arch, 16, 1, "char");
  t[java_type_float] = arch_float_type (arch, 32, "float", nullptr);
  t[java_type_double] = arch_float_type (arch, 64, "double", nullptr);
  t[java_type_void] = arch_type_new (arch, TYPE_CODE_VOID, 1, "void");
  return t;
}

struct type *
java_builtin_type (struct kezarch *arch, enum java_type_index which)
{
  return ((struct type **) kezarch_data (arch, java_type_data))[which];
}

static void
java_primitive_types_fill (struct kezarch *arch,
			   struct language_arch_info *info)
{
  static const enum java_type_index order[] = {
    java_type_int,   java_type_short,	java_type_long,
    java_type_byte,  java_type_boolean, java_type_char,
    java_type_float, java_type_double,	java_type_void,
  };
  const int count = (int) (sizeof order / sizeof order[0]);
  struct type **types = (struct type **) kezarch_obstack_zalloc (
    arch, (count + 1) * sizeof (struct type *));
  for (int i = 0; i < count; i++)
    types[i] = java_builtin_type (arch, order[i]);
  info->primitive_types = types;
  info->string_char_type = java_builtin_type (arch, java_type_char);
  info->bool_type_symbol = "boolean";
  info->bool_type_default = java_builtin_type (arch, java_type_boolean);
}

struct type *
java_primitive_type_by_name (struct kezarch *arch, const char *text,
			     int length)
{
  for (int i = 0; i < nr_java_primitive_types; i++)
    {
      struct type *t = java_builtin_type (arch, (enum java_type_index) i);
      if ((int) strlen (TYPE_NAME (t)) == length
	  && strncmp (TYPE_NAME (t), text, length) == 0)
	return t;
    }
  return nullptr;
}

static const struct
{
  char signature;
  enum java_type_index index;
} signature_table[] = {
  { 'B', java_type_byte },    { 'C', java_type_char },
  { 'D', java_type_double },  { 'F', java_type_float },
  { 'I', java_type_int },     { 'J', java_type_long },
  { 'S', java_type_short },   { 'V', java_type_void },
  { 'Z', java_type_boolean },
};

struct type *
java_primitive_type_of_signature (struct kezarch *arch, char signature)
{
  for (const auto &s : signature_table)
    if (s.signature == signature)
      return java_builtin_type (arch, s.index);
  raise_error ("unknown signature '%c' for primitive type", signature);
}

std::string
java_signature_to_display (struct kezarch *arch, const char *signature)
{
  int rank = 0;
  while (*signature == '[')
    {
      rank++;
      signature++;
    }
  std::string out;
  if (*signature == 'L')
    {
      const char *end = strchr (signature, ';');
      std::string name (signature + 1, end != nullptr
					 ? end - signature - 1
					 : strlen (signature + 1));
      for (char &c : name)
	if (c == '/')
	  c = '.';
      out = name;
    }
  else
    out = TYPE_NAME (java_primitive_type_of_signature (arch, *signature));
  for (int i = 0; i < rank; i++)
    out += "[]";
  return out;
}

/* ------------------------------------------------------------------ */
/* Classes.  */

struct type *
java_class_lookup (const char *name, const struct block *block)
{
  struct symbol *sym = lookup_symbol (name, block, STRUCT_DOMAIN, nullptr);
  return sym != nullptr ? SYMBOL_TYPE (sym) : nullptr;
}

static struct type *
java_object_type_get (void)
{
  struct symbol *sym
    = lookup_symbol ("java.lang.Object", nullptr, STRUCT_DOMAIN, nullptr);
  if (sym == nullptr)
    raise_error ("cannot find java.lang.Object");
  return SYMBOL_TYPE (sym);
}

int
java_object_header_size (struct kezarch *)
{
  return TYPE_LENGTH (java_object_type_get ());
}

int
java_is_object_reference (struct type *type)
{
  type = check_typedef (type);
  if (TYPE_CODE (type) != TYPE_CODE_PTR)
    return 0;
  type = check_typedef (TYPE_TARGET_TYPE (type));
  if (TYPE_CODE (type) != TYPE_CODE_STRUCT)
    return 0;
  /* The chain of first base classes ends in java.lang.Object.  */
  for (int depth = 0; depth < 1000; depth++)
    {
      if (TYPE_NFIELDS (type) > 0 && TYPE_FIELD_NAME (type, 0) != nullptr
	  && strcmp (TYPE_FIELD_NAME (type, 0), "vtable") == 0)
	return 1;
      if (TYPE_N_BASECLASSES (type) == 0)
	break;
      type = check_typedef (TYPE_BASECLASS (type, 0));
    }
  return TYPE_TAG_NAME (type) != nullptr
	 && strcmp (TYPE_TAG_NAME (type), "java.lang.Object") == 0;
}

struct value *
java_class_of_object (struct value *value)
{
  struct type *type = check_typedef (value_type (value));
  if (TYPE_CODE (type) == TYPE_CODE_PTR
      && TYPE_LENGTH (check_typedef (TYPE_TARGET_TYPE (type))) == 0)
    value
      = value_at_address (java_object_type_get (), value_to_address (value));
  struct value *vtable
    = value_struct_member (&value, nullptr, "vtable", nullptr, "struct");
  return value_struct_member (&vtable, nullptr, "class", nullptr, "vtable");
}

/* ------------------------------------------------------------------ */
/* The dynamics object file: the classes made from the runtime's class
   objects live as class symbols of its symbol table "<java-classes>".  */

/* The per-objfile data of the dynamics object file.  */
struct jv_per_objfile
{
  /* The dictionary of the global block, once the symtab exists.  */
  struct dictionary *dict;
};

static const struct objfile_registry_key *jv_objfile_key;
static const struct pspace_slot_key *jv_dynamics_objfile_key;

static void
jv_per_objfile_free (struct objfile *objfile, void *data)
{
  auto *record = (struct jv_per_objfile *) data;
  kez_assert_as (
    objfile == pspace_slot_get (objfile->pspace, jv_dynamics_objfile_key),
    __func__, "objfile == dynamics_objfile");
  if (record->dict != nullptr)
    dict_free (record->dict);
  delete record;
  pspace_slot_set (objfile->pspace, jv_dynamics_objfile_key, nullptr);
}

/* The dynamics object file of the current program space, made on first
   use with ARCH as its architecture.  */
static struct objfile *
java_dynamics_objfile (struct kezarch *arch)
{
  auto *objfile = (struct objfile *) pspace_slot_get (current_program_space,
						      jv_dynamics_objfile_key);
  if (objfile == nullptr)
    {
      objfile = allocate_objfile (nullptr, nullptr,
				  OBJF_NOT_FILENAME | OBJF_SHARED_LIBRARY);
      if (objfile->per_bfd->arch == nullptr)
	objfile->per_bfd->arch = arch;
      objfile_registry_set (objfile, jv_objfile_key, new jv_per_objfile ());
      pspace_slot_set (current_program_space, jv_dynamics_objfile_key,
		       objfile);
    }
  return objfile;
}

/* The class dictionary of OBJFILE (the dynamics object file), made with
   the symtab "<java-classes>" and its two blocks on first use.  */
static struct dictionary *
java_class_dictionary (struct objfile *objfile)
{
  auto *record
    = (struct jv_per_objfile *) objfile_registry_get (objfile, jv_objfile_key);
  if (record->dict != nullptr)
    return record->dict;

  struct obstack *ob = &objfile->objfile_obstack;
  struct symtab *symtab = symtab_alloc ("<java-classes>", objfile);
  symtab->language = language_java;
  auto *bv = (struct blockvector *) obstack_alloc (
    ob, sizeof (struct blockvector) + 2 * sizeof (struct block *));
  memset (bv, 0, sizeof (struct blockvector) + 2 * sizeof (struct block *));
  /* Both blocks are counted, as every reader of block vectors expects a
     global and a static block.  */
  BLOCKVECTOR_NBLOCKS (bv) = 2;

  struct block *global = global_block_alloc (ob);
  BLOCK_DICT (global) = dict_new_hashed_growable ();
  set_block_symtab (global, symtab);
  BLOCKVECTOR_BLOCK (bv, BV_GLOBAL) = global;

  struct block *static_block = block_alloc (ob);
  BLOCK_DICT (static_block) = dict_new_linear (ob, nullptr);
  BLOCK_SUPERBLOCK (static_block) = global;
  BLOCKVECTOR_BLOCK (bv, BV_STATIC) = static_block;

  symtab->blockvector = bv;
  symtab_set_primary (symtab, 1);
  record->dict = BLOCK_DICT (global);
  return record->dict;
}

/* A name constant of the runtime: "length" bytes after that member.  */
static std::string
java_read_name_string (struct value *name)
{
  struct value *length
    = value_struct_member (&name, nullptr, "length", nullptr, "structure");
  LONGEST n = value_to_long (length);
  std::string text (n > 0 ? n : 0, '\0');
  if (n > 0)
    memory_read_checked (value_location_address (length)
			   + TYPE_LENGTH (value_type (length)),
			 (kez_byte *) &text[0], n);
  return text;
}

/* A copy of TEXT on OBJFILE's storage.  */
static const char *
java_objfile_string (struct objfile *objfile, const std::string &text)
{
  return (const char *) obstack_copy0 (&objfile->objfile_obstack, text.data (),
				       text.size ());
}

/* The member NAME of the record VALUE.  */
static struct value *
java_member (struct value *value, const char *name)
{
  return value_struct_member (&value, nullptr, name, nullptr, "structure");
}

/* The element class object of the array class CLAS: its "methods" member
   read as a pointer to a class object.  */
static struct value *
java_array_element_class (struct value *clas)
{
  return value_cast (pointer_type_to (value_type (clas)),
		     java_member (clas, "methods"));
}

static int
java_is_array_class_name (const char *name)
{
  size_t len = name != nullptr ? strlen (name) : 0;
  return len > 2 && name[len - 1] == ']';
}

static struct type *java_link_class_type (struct kezarch *arch,
					  struct type *type,
					  struct value *clas);

struct type *
java_type_of_class_object (struct kezarch *arch, struct value *clas)
{
  if (TYPE_CODE (check_typedef (value_type (clas))) == TYPE_CODE_PTR)
    {
      if (value_to_address (clas) == 0)
	return nullptr;
      clas = value_dereference (clas);
    }
  CORE_ADDR addr = value_location_address (clas);
  CORE_ADDR vtable = value_to_address (java_member (clas, "vtable"));
  if ((vtable & 0x7fffffff) == 0x7fffffff)
    {
      LONGEST sig = value_to_long (java_member (clas, "method_count"));
      return java_primitive_type_of_signature (arch, (char) sig);
    }
  std::string name = java_read_name_string (java_member (clas, "name"));
  for (char &c : name)
    if (c == '/')
      c = '.';
  struct type *type = java_class_lookup (name.c_str (), nullptr);
  if (type != nullptr)
    return type;

  /* A class that no symbol describes yet: a struct made from the class
     object, registered as a class symbol of the dynamics object file.  */
  struct objfile *objfile = java_dynamics_objfile (arch);
  type = alloc_type (objfile);
  TYPE_MAIN_TYPE (type)->code = TYPE_CODE_STRUCT;
  type_cplus_part_alloc (type);
  if (name[0] == '[')
    {
      name = java_signature_to_display (arch, name.c_str ());
      TYPE_TARGET_TYPE (type)
	= java_type_of_class_object (arch, java_array_element_class (clas));
    }
  const char *tag = java_objfile_string (objfile, name);
  TYPE_TAG_NAME (type) = tag;

  struct symbol *sym = symbol_alloc (objfile);
  symbol_set_language (sym, language_java, &objfile->objfile_obstack);
  sym->linkage_name = tag;
  sym->aclass_index = LOC_TYPEDEF;
  sym->domain = STRUCT_DOMAIN;
  SYMBOL_VALUE_ADDRESS (sym) = addr;
  SYMBOL_TYPE (sym) = type;
  struct dictionary *dict = java_class_dictionary (objfile);
  sym->symtab = objfile->symtabs;
  dict_add_symbol (dict, sym);

  return java_link_class_type (arch, type, clas);
}

/* The records of a class object's array MEMBER: COUNT records, the first
   reached through the pointer, each next one right after the one before,
   read lazily.  */
static std::vector<struct value *>
java_record_array (struct value *clas, const char *member, LONGEST count)
{
  std::vector<struct value *> records;
  if (count <= 0)
    return records;
  struct value *ptr = java_member (clas, member);
  if (value_to_address (ptr) == 0)
    return records;
  struct type *record_type
    = TYPE_TARGET_TYPE (check_typedef (value_type (ptr)));
  CORE_ADDR at = value_to_address (ptr);
  for (LONGEST i = 0; i < count; i++)
    {
      records.push_back (value_at_address_lazy (record_type, at));
      at += TYPE_LENGTH (check_typedef (record_type));
    }
  return records;
}

static struct type *
java_link_class_type (struct kezarch *arch, struct type *type,
		      struct value *clas)
{
  const char *name = TYPE_TAG_NAME (type);
  kez_assert_as (name != nullptr, __func__, "name != NULL");
  struct objfile *objfile = java_dynamics_objfile (arch);
  const char *dot = strrchr (name, '.');
  const char *unqualified_name = dot != nullptr ? dot : name;

  struct value *super = java_member (clas, "superclass");
  struct type *base;
  int is_object = strcmp (name, "java.lang.Object") == 0;
  if (is_object)
    {
      base = java_object_type_get ();
      if (TYPE_CODE (base) == TYPE_CODE_PTR)
	base = TYPE_TARGET_TYPE (base);
      /* The class made from java.lang.Object's own class object is the
	 type found: it has no base.  */
      if (base == type)
	base = nullptr;
    }
  else
    base = java_type_of_class_object (arch, super);
  int nbases = base != nullptr ? 1 : 0;

  LONGEST field_count = value_to_long (java_member (clas, "field_count"));
  if (field_count < 0)
    field_count = 0;
  int nfields = (int) field_count + nbases + 1;
  TYPE_NFIELDS (type) = nfields;
  TYPE_FIELDS (type) = (struct type_field *) objfile_type_zalloc (
    objfile, nfields * sizeof (struct type_field));
  struct type_cplus_part *cplus = TYPE_CPLUS_SPECIFIC (type);
  cplus->n_baseclasses = nbases;
  size_t bits = nfields / 8 + 1;
  cplus->virtual_field_bits
    = (unsigned char *) objfile_type_zalloc (objfile, nbases / 8 + 1);
  cplus->private_field_bits
    = (unsigned char *) objfile_type_zalloc (objfile, bits);
  cplus->protected_field_bits
    = (unsigned char *) objfile_type_zalloc (objfile, bits);
  cplus->ignore_field_bits
    = (unsigned char *) objfile_type_zalloc (objfile, bits);
  auto set_bit = [] (unsigned char *v, int i) { v[i >> 3] |= 1 << (i & 7); };

  if (base != nullptr)
    {
      TYPE_FIELD_TYPE (type, 0) = base;
      TYPE_FIELD_NAME (type, 0) = "";
      if (is_object)
	set_bit (cplus->private_field_bits, 0);
    }

  if (java_is_array_class_name (name) && base != nullptr)
    TYPE_LENGTH (type) = TYPE_LENGTH (base) + 4;
  else
    TYPE_LENGTH (type) = value_to_long (java_member (clas, "size_in_bytes"));

  int last = nfields - 1;
  TYPE_FIELD_NAME (type, last) = "class";
  TYPE_FIELD_LOC_KIND (type, last) = FIELD_LOC_PHYSADDR;
  TYPE_FIELD (type, last).loc.physaddr = value_location_address (clas);
  TYPE_FIELD_TYPE (type, last) = value_type (clas);
  set_bit (cplus->private_field_bits, last);

  int i = nbases;
  for (struct value *field : java_record_array (clas, "fields", field_count))
    {
      TYPE_FIELD_NAME (type, i) = java_objfile_string (
	objfile, java_read_name_string (java_member (field, "name")));
      LONGEST flags = value_to_long (java_member (field, "accflags"));
      LONGEST boffset
	= value_to_long (java_member (java_member (field, "info"), "boffset"));
      if ((flags & 0x0002) != 0)
	set_bit (cplus->private_field_bits, i);
      if ((flags & 0x0004) != 0)
	set_bit (cplus->protected_field_bits, i);
      if ((flags & 0x0008) != 0)
	{
	  TYPE_FIELD_LOC_KIND (type, i) = FIELD_LOC_PHYSADDR;
	  TYPE_FIELD (type, i).loc.physaddr = (CORE_ADDR) boffset;
	}
      else
	TYPE_FIELD_BITPOS (type, i) = (int32_t) (boffset * 8);
      struct type *ftype;
      if ((flags & 0x8000) != 0)
	ftype = java_object_type_get ();
      else
	{
	  ftype
	    = java_type_of_class_object (arch, java_member (field, "type"));
	  if (ftype != nullptr
	      && TYPE_CODE (check_typedef (ftype)) == TYPE_CODE_STRUCT)
	    ftype = pointer_type_to (ftype);
	}
      TYPE_FIELD_TYPE (type, i) = ftype;
      i++;
    }

  /* The methods, grouped by name: a name read again joins its group,
     whose entries stay adjacent.  */
  LONGEST method_count = value_to_long (java_member (clas, "method_count"));
  std::vector<struct value *> methods
    = java_record_array (clas, "methods", method_count);
  if (!methods.empty ())
    {
      struct type_method *entries
	= (struct type_method *) objfile_type_zalloc (
	  objfile, methods.size () * sizeof (struct type_method));
      struct type *jvoid = java_builtin_type (arch, java_type_void);
      struct group
      {
	const char *name;
	int length;
	int first;
      };
      std::vector<struct group> groups;
      int used = 0;
      for (struct value *method : methods)
	{
	  std::string mname
	    = java_read_name_string (java_member (method, "name"));
	  if (mname == "<init>")
	    mname = unqualified_name;
	  int g = (int) groups.size () - 1;
	  for (; g >= 0; g--)
	    if (mname == groups[g].name)
	      break;
	  int at;
	  if (g >= 0)
	    {
	      at = groups[g].first + groups[g].length;
	      memmove (&entries[at + 1], &entries[at],
		       (used - at) * sizeof (struct type_method));
	      groups[g].length++;
	      for (size_t later = g + 1; later < groups.size (); later++)
		groups[later].first++;
	    }
	  else
	    {
	      at = used;
	      groups.push_back (
		{ java_objfile_string (objfile, mname), 1, at });
	    }
	  memset (&entries[at], 0, sizeof (struct type_method));
	  entries[at].is_stub = 1;
	  entries[at].physname = "";
	  /* Each method has a type of its own, completed when its stub
	     is resolved, on the dynamics object file.  */
	  struct type *method_type = alloc_type (objfile);
	  function_type_make (jvoid, &method_type);
	  TYPE_MAIN_TYPE (method_type)->code = TYPE_CODE_METHOD;
	  entries[at].type = method_type;
	  used++;
	}
      struct type_method_list *lists
	= (struct type_method_list *) objfile_type_zalloc (
	  objfile, groups.size () * sizeof (struct type_method_list));
      for (size_t g = 0; g < groups.size (); g++)
	{
	  lists[g].name = groups[g].name;
	  lists[g].length = groups[g].length;
	  lists[g].fn_fields = &entries[groups[g].first];
	}
      cplus->fn_fieldlists = lists;
      cplus->nfn_fields = (int16_t) groups.size ();
    }
  return type;
}

struct type *
java_array_type_of_rank (struct type *type, int rank)
{
  while (rank-- > 0)
    type = array_type_for_range (type, 0, 0);
  return type;
}

/* ------------------------------------------------------------------ */
/* Names.  */

static char *
java_name_demangle (const char *mangled, int options)
{
  return demangle_name (mangled, options | DMGL_JAVA);
}

static char *
java_class_name_of_method (const char *physname)
{
  char *demangled
    = demangle_name (physname, DMGL_PARAMS | DMGL_ANSI | DMGL_JAVA);
  if (demangled == nullptr)
    return nullptr;
  const char *paren = strchr (demangled, '(');
  const char *dot = nullptr;
  if (paren != nullptr)
    for (const char *p = demangled; p < paren; p++)
      if (*p == '.')
	dot = p;
  char *result = nullptr;
  if (dot != nullptr)
    {
      std::string name (demangled, dot - demangled);
      result = mem_strdup (name.c_str ());
    }
  mem_free (demangled);
  return result;
}

/* ------------------------------------------------------------------ */
/* Evaluation.  */

static int
is_java_array_type (struct type *type)
{
  const char *name
    = TYPE_NAME (type) != nullptr ? TYPE_NAME (type) : TYPE_TAG_NAME (type);
  return TYPE_CODE (type) == TYPE_CODE_STRUCT && name != nullptr
	 && strlen (name) > 2 && name[strlen (name) - 1] == ']';
}

static struct value *
java_evaluate_subexp (struct type *expect_type, struct expression *exp,
		      int *pos, enum noside noside)
{
  int pc = *pos;
  enum exp_opcode op = exp->elts[pc].opcode;
  switch (op)
    {
    case BINOP_SUBSCRIPT:
      {
	(*pos)++;
	struct value *arg1 = subexp_evaluate_with_coercion (exp, pos, noside);
	struct value *arg2 = subexp_evaluate_with_coercion (exp, pos, noside);
	if (noside == eval_skip)
	  return value_from_integer (builtin_type (exp->arch)->int_type, 1);
	arg1 = value_deref_reference (arg1);
	struct type *type = check_typedef (value_type (arg1));
	if (TYPE_CODE (type) == TYPE_CODE_PTR)
	  type = check_typedef (TYPE_TARGET_TYPE (type));
	if (is_java_array_type (type))
	  {
	    struct value *clas = java_class_of_object (arg1);
	    if (TYPE_CODE (check_typedef (value_type (clas))) == TYPE_CODE_PTR)
	      clas = value_dereference (clas);
	    struct type *el_type = java_type_of_class_object (
	      exp->arch, java_array_element_class (clas));
	    if (TYPE_CODE (el_type) == TYPE_CODE_STRUCT)
	      el_type = pointer_type_to (el_type);
	    if (noside == eval_no_side_effects)
	      return value_zero_of_type (el_type, value_lval_const (arg1));
	    CORE_ADDR address = value_to_address (arg1);
	    int header = java_object_header_size (exp->arch);
	    kez_byte buf[4];
	    memory_read_checked (address + header, buf, 4);
	    LONGEST length = (int32_t) bytes_to_signed (
	      buf, 4, kezarch_byte_order (exp->arch));
	    LONGEST index = value_to_long (arg2);
	    if (index >= length || index < 0)
	      raise_error ("array index (%ld) out of bounds (length: %ld)",
			   (long) index, (long) length);
	    address = (address + header + 4) + index * TYPE_LENGTH (el_type);
	    return value_at_address (el_type, address);
	  }
	if (TYPE_CODE (type) == TYPE_CODE_ARRAY)
	  {
	    if (noside == eval_no_side_effects)
	      return value_zero_of_type (TYPE_TARGET_TYPE (type),
					 value_lval_const (arg1));
	    return value_subscript_checked (arg1, value_to_long (arg2));
	  }
	if (TYPE_NAME (type) != nullptr)
	  raise_error ("cannot subscript something of type `%s'",
		       TYPE_NAME (type));
	raise_error ("cannot subscript requested type");
      }

    case OP_STRING:
      {
	int len = (int) exp->elts[pc + 1].longconst;
	(*pos) += 3 + BYTES_TO_EXP_ELEM (len + 1);
	if (noside == eval_skip)
	  return value_from_integer (builtin_type (exp->arch)->int_type, 1);
	raise_error ("not implemented - java_value_string");
      }

    case UNOP_IND:
      if (noside == eval_skip)
	break;
      {
	(*pos)++;
	struct value *arg1 = subexp_evaluate (nullptr, exp, pos, eval_normal);
	if (java_is_object_reference (value_type (arg1)))
	  {
	    struct type *type = java_type_of_class_object (
	      exp->arch, java_class_of_object (arg1));
	    if (type != nullptr)
	      arg1 = value_cast (pointer_type_to (type), arg1);
	  }
	return value_dereference (arg1);
      }

    case STRUCTOP_PTR:
      {
	struct value *v
	  = evaluate_subexp_standard (expect_type, exp, pos, noside);
	if (noside != eval_skip
	    && TYPE_CODE (check_typedef (value_type (v))) == TYPE_CODE_STRUCT)
	  v = value_address_of (v);
	return v;
      }

    default:
      break;
    }
  return evaluate_subexp_standard (expect_type, exp, pos, noside);
}

/* ------------------------------------------------------------------ */
/* The record.  */

static const struct op_print java_operator_table[]
  = { C_BINARY_OPERATORS,
      { "-", UNOP_NEG, PREC_PREFIX, 0 },
      { "!", UNOP_LOGICAL_NOT, PREC_PREFIX, 0 },
      { "~", UNOP_COMPLEMENT, PREC_PREFIX, 0 },
      { "*", UNOP_IND, PREC_PREFIX, 0 },
      { "++", UNOP_PREINCREMENT, PREC_PREFIX, 0 },
      { "--", UNOP_PREDECREMENT, PREC_PREFIX, 0 },
      { "++", UNOP_POSTINCREMENT, PREC_SUFFIX, 0 },
      { "--", UNOP_POSTDECREMENT, PREC_SUFFIX, 0 },
      { nullptr, OP_NULL, PREC_PREFIX, 0 } };

static const struct expression_ops java_expression_ops
  = { print_subexp_standard, operator_length_standard, operator_check_standard,
      opcode_name_default,   subexp_dump_body_default, java_evaluate_subexp };

const struct language_descriptor java_language_defn
  = { "java",
      "Java",
      language_java,
      range_check_off,
      case_sensitive_on,
      array_row_major,
      macro_expansion_no,
      &java_expression_ops,
      java_parse,
      java_parse_error,
      post_parser_none,
      java_print_char_literal,
      java_print_string,
      java_char_emit,
      java_type_print,
      default_print_typedef,
      java_print_contents,
      java_print_value_top,
      default_read_var_value,
      nullptr,
      "this",
      language_nonlocal_symbol_search_basic,
      complete_type_lookup_basic,
      java_name_demangle,
      java_class_name_of_method,
      java_operator_table,
      0,
      0,
      default_word_break_chars,
      symbol_completion_list_default,
      java_primitive_types_fill,
      default_print_array_index,
      language_pass_by_reference_never,
      c_string_value_read,
      nullptr,
      language_symbols_iterate_default,
      nullptr,
      LANG_MAGIC };

void
_initialize_jv_lang (void)
{
  jv_objfile_key = objfile_registry_key_new (nullptr, jv_per_objfile_free);
  jv_dynamics_objfile_key = pspace_slot_register_simple ();
  java_type_data = kezarch_data_register_post (java_builtin_types_init);
  language_register (&java_language_defn);
}
