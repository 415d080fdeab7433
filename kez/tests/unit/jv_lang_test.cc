/* Java classes made from the class objects a Java runtime keeps in the
   program's memory: primitive classes, fields and their access, methods
   grouped by name, superclasses, array classes and subscripts, the class
   symbols of "<java-classes>" and their freeing with the object file.
   The runtime's records are described by types built here as the DWARF
   reader would build them from the runtime's debug information.  Java's
   signatures, type printer and characters on hand-built types.  */
#include "langs-print-fixture.h"
#include "test-arch.h"
#include "test-support.h"
#include "test-target.h"

#include "block.h"
#include "buildsym.h"
#include "expression.h"
#include "inferior.h"
#include "jv-lang.h"
#include "keztypes.h"
#include "language.h"
#include "objfiles.h"
#include "symbol.h"
#include "symtab.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

/* Access flags of a field record.  */
enum
{
  ACC_PRIVATE = 0x0002,
  ACC_PROTECTED = 0x0004,
  ACC_STATIC = 0x0008,
  // A field with this bit gets the type java.lang.Object: "any" below has it with a zero class
  // pointer and still comes out with that type.
  ACC_OBJECT = 0x8000,
};

// The fixture keeps two descriptions of one layout that must agree: build_runtime_types gives the
// records' types, and class_object, primitive_class and name_constant write the matching bytes
// into the test target's memory at fixed offsets. Adding or moving a member in one means changing
// the other.
class JavaClassesTest : public ::testing::Test
{
protected:
  struct kezarch *arch = nullptr;
  /* The runtime's records.  */
  struct type *utf8 = nullptr;
  struct type *clas = nullptr;
  struct type *field = nullptr;
  struct type *method = nullptr;
  struct type *vtable = nullptr;
  // The "java.lang.Object" symbol made in SetUp has this very type, so tests can compare a base
  // class or a field type with it by pointer.
  struct type *object = nullptr;
  /* Where the next record is laid out.  */
  CORE_ADDR heap = 0x10000;

  // One entry becomes a 16-byte field record, written in this order at offsets 0, 4, 8 and 12.
  struct field_spec
  {
    const char *name;
    int flags;
    /* The byte offset, or the address of a static field.  */
    int boffset;
    /* The class object of the field's type.  */
    CORE_ADDR type;
  };

  // The architecture is fetched before build_runtime_types, which takes its int and pointer types
  // from it.
  void
  SetUp () override
  {
    test_arch::use_for_expressions ();
    arch = test_arch::get ();
    test_target::spaces_setup ();
    test_target::push ();
    test_target::get ().frames = false;
    build_runtime_types ();
  }

  // The language is put back to C because several tests select Java, and that setting is global
  // and would carry over into the next test.
  void
  TearDown () override
  {
    free_all_objfiles ();
    pop_all_targets ();
    language_select (language_c);
  }

  struct type *
  int_type ()
  {
    return builtin_type (arch)->int_type;
  }

  // The tag pointer is stored as it is, without a copy, so it must outlive the type. The callers
  // pass string literals.
  static struct type *
  record (struct kezarch *a, const char *tag)
  {
    struct type *t = arch_composite_type (a, tag, TYPE_CODE_STRUCT);
    TYPE_TAG_NAME (t) = tag;
    return t;
  }

  /* The runtime's class, field, method, name and vtable records, and
     java.lang.Object as the runtime's debug information names it, in a
     symbol file of the program.  */
  void
  build_runtime_types ()
  {
    // Only the length is a member. The characters follow it at offset 4, where name_constant puts
    // them.
    utf8 = record (arch, "Utf8Const");
    composite_type_append_field (utf8, "length", int_type ());
    // The records are created empty and filled afterwards because they point at each other: a
    // class points to its fields, and a field points back to the class of its type.
    clas = record (arch, "Class");
    field = record (arch, "Field");
    method = record (arch, "Method");
    vtable = record (arch, "VTable");
    struct type *info = record (arch, "FieldInfo");
    composite_type_append_field (info, "boffset", int_type ());

    // The order of the appends fixes the offsets that class_object writes to: vtable 0, name 4,
    // superclass 8, field_count 12, size_in_bytes 16, fields 20, method_count 24 and methods 28.
    composite_type_append_field (clas, "vtable",
				 builtin_type (arch)->data_pointer_type);
    composite_type_append_field (clas, "name", pointer_type_to (utf8));
    composite_type_append_field (clas, "superclass", pointer_type_to (clas));
    composite_type_append_field (clas, "field_count", int_type ());
    composite_type_append_field (clas, "size_in_bytes", int_type ());
    composite_type_append_field (clas, "fields", pointer_type_to (field));
    composite_type_append_field (clas, "method_count", int_type ());
    composite_type_append_field (clas, "methods", pointer_type_to (method));

    composite_type_append_field (field, "name", pointer_type_to (utf8));
    composite_type_append_field (field, "accflags", int_type ());
    // The nested record holds a single int, so "boffset" lies at offset 8 of a field and "type" at
    // 12.
    composite_type_append_field (field, "info", info);
    composite_type_append_field (field, "type", pointer_type_to (clas));

    composite_type_append_field (method, "name", pointer_type_to (utf8));
    composite_type_append_field (method, "signature", pointer_type_to (utf8));

    composite_type_append_field (vtable, "class", pointer_type_to (clas));

    object = record (arch, "java.lang.Object");
    TYPE_NAME (object) = "java.lang.Object";
    // An object starts with its vtable pointer, and the vtable starts with the class pointer.
    // Following these two from an object's address leads to its class object.
    composite_type_append_field (object, "vtable", pointer_type_to (vtable));

    // The hand-written offsets hold only with 4-byte ints and pointers: eight such members make 32
    // bytes for a class and four make 16 for a field. Another architecture would stop here rather
    // than give misread records later.
    ASSERT_EQ (TYPE_LENGTH (clas), 32u);
    ASSERT_EQ (TYPE_LENGTH (field), 16u);
    ASSERT_EQ (TYPE_LENGTH (object), 4u);

    struct objfile *runtime
      = allocate_objfile (nullptr, "runtime", OBJF_NOT_FILENAME);
    buildsym_init ();
    // The symbol has to be on the global pending list between this call and end_symtab, which
    // turns the pending symbols into a symbol table of the "runtime" object file.
    symtab_build_start ("runtime.java", "/src", 0x100);
    struct symbol *sym = symbol_alloc (runtime);
    symbol_set_language (sym, language_java, &runtime->objfile_obstack);
    // 16 is the length of "java.lang.Object" and must change with the name.
    symbol_store_names (sym, "java.lang.Object", 16, 1, runtime);
    sym->domain = STRUCT_DOMAIN;
    sym->aclass_index = LOC_TYPEDEF;
    sym->type = object;
    pending_list_add_symbol (sym, &global_symbols);
    end_symtab (0x200, runtime, 0);
  }

  /* Memory of the test process.  */
  static void
  put32 (CORE_ADDR at, uint32_t v)
  {
    // Bytes go out lowest first: 0x9000 is stored as 00 90 00 00.
    for (int i = 0; i < 4; i++)
      test_target::get ().memory[at + i] = (kez_byte) (v >> (8 * i));
  }

  CORE_ADDR
  alloc (size_t n)
  {
    // Space is handed out upwards, rounded to whole words, and is not given back: 11 bytes for the
    // name "a/b/Foo" with its length take 12. The memory is not cleared, so callers write each
    // word that will be read.
    CORE_ADDR at = heap;
    heap += (n + 3) & ~(size_t) 3;
    return at;
  }

  /* A name constant: its length, then its bytes.  */
  CORE_ADDR
  name_constant (const std::string &text)
  {
    // No terminating zero is stored; a reader has to go by the length.
    CORE_ADDR at = alloc (4 + text.size ());
    put32 (at, (uint32_t) text.size ());
    for (size_t i = 0; i < text.size (); i++)
      test_target::get ().memory[at + 4 + i] = (kez_byte) text[i];
    return at;
  }

  /* A class object; METHODS_OR_ELEMENT is the element class object of an
     array class (with no method names).  */
  CORE_ADDR
  class_object (const std::string &name, CORE_ADDR super,
		const std::vector<field_spec> &fields, int size,
		const std::vector<std::string> &methods, CORE_ADDR element = 0)
  {
    // The class record is taken first and its fields directly after it, before any name, so the
    // field array of a class with fields begins at its address plus 32.
    // ClassFieldsMethodsAndSymbol relies on this to patch a field.
    CORE_ADDR at = alloc (32);
    // A class without fields gets a null array pointer along with its count of zero.
    CORE_ADDR field_at = fields.empty () ? 0 : alloc (16 * fields.size ());
    for (size_t i = 0; i < fields.size (); i++)
      {
	CORE_ADDR f = field_at + 16 * i;
	put32 (f, (uint32_t) name_constant (fields[i].name));
	put32 (f + 4, (uint32_t) fields[i].flags);
	put32 (f + 8, (uint32_t) fields[i].boffset);
	put32 (f + 12, (uint32_t) fields[i].type);
      }
    CORE_ADDR method_at = methods.empty () ? 0 : alloc (8 * methods.size ());
    for (size_t i = 0; i < methods.size (); i++)
      {
	// A method record is two words, name and signature. The signature stays null here, and the
	// methods come out as stubs.
	put32 (method_at + 8 * i, (uint32_t) name_constant (methods[i]));
	put32 (method_at + 8 * i + 4, 0);
      }
    // This word must not have its low 31 bits all ones, as that pattern marks a primitive class.
    put32 (at, 0x5000);
    put32 (at + 4, (uint32_t) name_constant (name));
    put32 (at + 8, (uint32_t) super);
    put32 (at + 12, (uint32_t) fields.size ());
    put32 (at + 16, (uint32_t) size);
    put32 (at + 20, (uint32_t) field_at);
    put32 (at + 24, (uint32_t) methods.size ());
    // The last slot serves two purposes: the method array of an ordinary class or the element
    // class of an array. When an element is given, the address of the method array is not stored
    // anywhere.
    put32 (at + 28, (uint32_t) (element != 0 ? element : method_at));
    return at;
  }

  /* A primitive class: its vtable's low 31 bits all ones, its signature
     in "method_count".  */
  CORE_ADDR
  primitive_class (char signature)
  {
    CORE_ADDR at = alloc (32);
    // The whole record is cleared first and the two words that matter are written after it; the
    // other order would wipe them.
    for (int i = 0; i < 32; i += 4)
      put32 (at + i, 0);
    put32 (at, 0xffffffff);
    put32 (at + 24, (uint32_t) signature);
    return at;
  }

  struct value *
  class_pointer (CORE_ADDR at)
  {
    return value_from_pointer (pointer_type_to (clas), at);
  }

  // The tests reach the code under test through here. Converting one class object twice gives the
  // same type while its symbol exists, and address 0 gives a null type.
  struct type *
  type_of (CORE_ADDR at)
  {
    return java_type_of_class_object (arch, class_pointer (at));
  }

  // A null superclass ends the chain. The size of 4 is just the vtable pointer, the same as the
  // length of the debug type "object".
  CORE_ADDR
  object_class ()
  {
    return class_object ("java/lang/Object", 0, {}, 4, {});
  }

  // The result is the error's text, or an empty string when FN returns normally, so a missing
  // error shows up as a mismatch.
  static std::string
  error_of (const std::function<void ()> &fn)
  {
    std::string msg;
    struct exception_record rec = test_run_caught (fn, &msg);
    return rec.reason != 0 ? msg : "";
  }
};

TEST_F (JavaClassesTest, PrimitiveClassesGiveTheJavaTypes)
{
  static const struct
  {
    char signature;
    enum java_type_index type;
  } cases[] = {
    { 'I', java_type_int },  { 'Z', java_type_boolean },
    { 'J', java_type_long }, { 'C', java_type_char },
    { 'V', java_type_void },
  };
  for (const auto &c : cases)
    EXPECT_EQ (type_of (primitive_class (c.signature)),
	       java_builtin_type (arch, c.type))
      << c.signature;
  // An unknown letter has to raise an error that names it, rather than give some default type.
  CORE_ADDR bad = primitive_class ('Q');
  EXPECT_EQ (error_of ([&] () { type_of (bad); }),
	     "unknown signature 'Q' for primitive type");
  // A null class pointer is not an error and gives a null type.
  EXPECT_EQ (type_of (0), nullptr);
}

TEST_F (JavaClassesTest, ClassFieldsMethodsAndSymbol)
{
  CORE_ADDR jint = primitive_class ('I');
  CORE_ADDR super = object_class ();
  /* The class refers to itself through "next": its symbol exists before
     its fields are read.  */
  CORE_ADDR foo
    = class_object ("a/b/Foo", super,
		    { { "count", ACC_PRIVATE, 4, jint },
		      { "next", ACC_PROTECTED, 8, 0 },
		      { "total", ACC_STATIC, 0x9000, jint },
		      { "any", ACC_OBJECT, 12, 0 } },
		    16, { "<init>", "get", "set", "get", "<init>" });
  /* Mend "next"'s type: the class object of Foo itself.  */
  CORE_ADDR field_at = foo + 32;
  // The patched word is the second field record (16) at its type member (12). It can only be
  // filled now, since Foo's address is not known until class_object has returned.
  put32 (field_at + 16 + 12, (uint32_t) foo);

  struct type *t = type_of (foo);
  ASSERT_NE (t, nullptr);
  ASSERT_EQ (TYPE_CODE (t), TYPE_CODE_STRUCT);
  EXPECT_STREQ (TYPE_TAG_NAME (t), "a.b.Foo");
  EXPECT_EQ (TYPE_LENGTH (t), 16u);
  ASSERT_EQ (TYPE_N_BASECLASSES (t), 1);
  EXPECT_EQ (TYPE_BASECLASS (t, 0), object);
  // Six fields come from four records: the base class goes in front at index 0, and a "class"
  // field is added at the end.
  ASSERT_EQ (TYPE_NFIELDS (t), 6);

  struct type *jint_type = java_builtin_type (arch, java_type_int);
  // Indexes start at 1 because field 0 is the base class.
  static const struct
  {
    int index;
    const char *name;
    bool is_private, is_protected;
  } fields[] = {
    { 1, "count", true, false },  { 2, "next", false, true },
    { 3, "total", false, false }, { 4, "any", false, false },
    { 5, "class", true, false },
  };
  for (const auto &f : fields)
    {
      EXPECT_STREQ (TYPE_FIELD_NAME (t, f.index), f.name);
      EXPECT_EQ ((bool) TYPE_FIELD_PRIVATE (t, f.index), f.is_private)
	<< f.name;
      EXPECT_EQ ((bool) TYPE_FIELD_PROTECTED (t, f.index), f.is_protected)
	<< f.name;
    }
  EXPECT_EQ (TYPE_FIELD_TYPE (t, 1), jint_type);
  // Byte offsets turn into bit positions: 4 becomes 32, and below 8 becomes 64 and 12 becomes 96.
  EXPECT_EQ (TYPE_FIELD_BITPOS (t, 1), 32);
  EXPECT_EQ (TYPE_FIELD_TYPE (t, 2), pointer_type_to (t));
  EXPECT_EQ (TYPE_FIELD_BITPOS (t, 2), 64);
  EXPECT_EQ (TYPE_FIELD_LOC_KIND (t, 3), FIELD_LOC_PHYSADDR);
  // For a static field the same "boffset" word is read as an address and not as an offset.
  EXPECT_EQ (TYPE_FIELD (t, 3).loc.physaddr, 0x9000u);
  EXPECT_EQ (TYPE_FIELD_TYPE (t, 4), object);
  EXPECT_EQ (TYPE_FIELD_BITPOS (t, 4), 96);
  EXPECT_EQ (TYPE_FIELD_LOC_KIND (t, 5), FIELD_LOC_PHYSADDR);
  // The added "class" field is laid out like a static one whose address is the class object
  // itself, so showing it shows the runtime's record.
  EXPECT_EQ (TYPE_FIELD (t, 5).loc.physaddr, foo);
  EXPECT_EQ (TYPE_FIELD_TYPE (t, 5), clas);

  /* Methods of one name are adjacent in one group; constructors take the
     unqualified class name with its dot.  */
  ASSERT_EQ (TYPE_NFN_FIELDS (t), 3);
  struct type_method_list *lists = TYPE_FN_FIELDLISTS (t);
  static const struct
  {
    const char *name;
    int length;
    // The index of the group's first method in the array shared by all groups. The five names
    // <init>, get, set, get, <init> give groups of 2, 2 and 1, which start at 0, 2 and 4.
    int first;
  } groups[] = { { ".Foo", 2, 0 }, { "get", 2, 2 }, { "set", 1, 4 } };
  for (int g = 0; g < 3; g++)
    {
      EXPECT_STREQ (lists[g].name, groups[g].name);
      EXPECT_EQ (lists[g].length, groups[g].length) << groups[g].name;
      // The groups are slices of one array, and the first group's pointer is the start of the
      // whole.
      EXPECT_EQ (lists[g].fn_fields, lists[0].fn_fields + groups[g].first)
	<< groups[g].name;
    }
  for (int i = 0; i < 5; i++)
    {
      struct type_method *m = &lists[0].fn_fields[i];
      EXPECT_TRUE (m->is_stub);
      EXPECT_STREQ (m->physname, "");
      ASSERT_NE (m->type, nullptr);
      EXPECT_EQ (TYPE_CODE (m->type), TYPE_CODE_METHOD);
      EXPECT_EQ (TYPE_TARGET_TYPE (m->type),
		 java_builtin_type (arch, java_type_void));
      EXPECT_EQ (TYPE_OBJFILE (m->type), TYPE_OBJFILE (t));
      if (i > 0)
	{
	  // Neighbours must have separate type objects, even though their return types are equal.
	  EXPECT_NE (m->type, lists[0].fn_fields[i - 1].type);
	}
    }

  /* The class symbol of "<java-classes>", found again by name.  */
  struct symbol *sym
    = lookup_symbol ("a.b.Foo", nullptr, STRUCT_DOMAIN, nullptr);
  ASSERT_NE (sym, nullptr);
  EXPECT_EQ (SYMBOL_TYPE (sym), t);
  EXPECT_EQ (SYMBOL_CLASS (sym), LOC_TYPEDEF);
  EXPECT_EQ (SYMBOL_LANGUAGE (sym), language_java);
  // The symbol's value is the address of the class object it was made from.
  EXPECT_EQ (SYMBOL_VALUE_ADDRESS (sym), foo);
  ASSERT_NE (SYMBOL_SYMTAB (sym), nullptr);
  EXPECT_STREQ (SYMBOL_SYMTAB (sym)->filename, "<java-classes>");
  EXPECT_EQ (SYMBOL_SYMTAB (sym)->language, language_java);
  struct objfile *dynamics = SYMBOL_SYMTAB (sym)->objfile;
  EXPECT_EQ (TYPE_OBJFILE (t), dynamics);
  // Only these two flags are compared, so others may be set as well.
  EXPECT_EQ (dynamics->flags & (OBJF_NOT_FILENAME | OBJF_SHARED_LIBRARY),
	     OBJF_NOT_FILENAME | OBJF_SHARED_LIBRARY);
  // A second conversion finds the symbol by name and returns the same type instead of building
  // another.
  EXPECT_EQ (type_of (foo), t);
  EXPECT_EQ (java_class_lookup ("a.b.Foo", nullptr), t);

  /* A class without a package names its constructors by itself.  */
  CORE_ADDR bar = class_object ("Bar", super, {}, 4, { "<init>", "run" });
  struct type *b = type_of (bar);
  ASSERT_EQ (TYPE_NFN_FIELDS (b), 2);
  EXPECT_STREQ (TYPE_FN_FIELDLISTS (b)[0].name, "Bar");
  EXPECT_STREQ (TYPE_FN_FIELDLISTS (b)[1].name, "run");
  // A later class joins the object file that the first one caused to be made.
  EXPECT_EQ (TYPE_OBJFILE (b), dynamics);

  /* The type printer shows the fields and the methods by name.  */
  language_select (language_java);
  struct ui_file *stream = membuf_stream_new ();
  std::string msg;
  // Errors are caught so that the stream is still collected and deleted below when printing
  // throws.
  struct exception_record rec = test_run_caught (
    [&] () { java_type_print (t, "", stream, 1, 0, nullptr); }, &msg);
  EXPECT_EQ (rec.reason, 0) << msg;
  long len;
  // The collected text belongs to the caller. It is copied by its length into PRINTED and then
  // released with mem_free.
  char *text = stream_collect_text (stream, &len);
  std::string printed (text, len);
  mem_free (text);
  stream_delete (stream);
  EXPECT_NE (printed.find ("class a.b.Foo  extends java.lang.Object {"),
	     std::string::npos)
    << printed;
  EXPECT_NE (printed.find ("private int count;"), std::string::npos)
    << printed;
  EXPECT_NE (printed.find ("get;"), std::string::npos) << printed;
}

TEST_F (JavaClassesTest, RootClassHasNoBase)
{
  CORE_ADDR jint = primitive_class ('I');
  CORE_ADDR root = class_object ("Root", 0, { { "x", 0, 4, jint } }, 8, {});
  struct type *t = type_of (root);
  ASSERT_NE (t, nullptr);
  // A null superclass adds no base field, so "x" moves up to index 0 where Foo's first field was
  // at 1.
  EXPECT_EQ (TYPE_N_BASECLASSES (t), 0);
  ASSERT_EQ (TYPE_NFIELDS (t), 2);
  EXPECT_STREQ (TYPE_FIELD_NAME (t, 0), "x");
  EXPECT_STREQ (TYPE_FIELD_NAME (t, 1), "class");
  EXPECT_EQ (TYPE_NFN_FIELDS (t), 0);
  EXPECT_EQ (TYPE_LENGTH (t), 8u);
}

TEST_F (JavaClassesTest, ObjectClassWithoutDebugInformationIsNoBaseOfItself)
{
  /* Without the runtime's own description of java.lang.Object, its class
     object makes the type, which must not be its own base.  */
  free_all_objfiles ();
  // The object files must be gone before this call. Otherwise the symbol built in SetUp would be
  // found and the class object would not be used to make the type.
  struct type *t = type_of (object_class ());
  ASSERT_NE (t, nullptr);
  EXPECT_STREQ (TYPE_TAG_NAME (t), "java.lang.Object");
  EXPECT_EQ (TYPE_N_BASECLASSES (t), 0);
  // The single field is the added "class", as the class object lists none of its own.
  EXPECT_EQ (TYPE_NFIELDS (t), 1);
}

TEST_F (JavaClassesTest, ArrayClasses)
{
  CORE_ADDR super = object_class ();
  CORE_ADDR string = class_object ("java/lang/String", super, {}, 16, {});
  CORE_ADDR strings
    = class_object ("[Ljava/lang/String;", super, {}, 0, {}, string);
  struct type *t = type_of (strings);
  ASSERT_NE (t, nullptr);
  // The displayed name turns the signature around: "[Ljava/lang/String;" loses its "L" and ";",
  // gets dots for slashes and ends in "[]".
  EXPECT_STREQ (TYPE_TAG_NAME (t), "java.lang.String[]");
  EXPECT_EQ (TYPE_TARGET_TYPE (t), type_of (string));
  // The size of 0 in the class object is not used. An array type covers the object header and the
  // length word, 4 + 4 = 8 bytes, without elements.
  EXPECT_EQ (TYPE_LENGTH (t), TYPE_LENGTH (object) + 4);

  CORE_ADDR ints
    = class_object ("[I", super, {}, 0, {}, primitive_class ('I'));
  struct type *it = type_of (ints);
  EXPECT_STREQ (TYPE_TAG_NAME (it), "int[]");
  EXPECT_EQ (TYPE_TARGET_TYPE (it), java_builtin_type (arch, java_type_int));
  // Array classes are entered under their display name, not under the signature "[I".
  EXPECT_EQ (java_class_lookup ("int[]", nullptr), it);
}

TEST_F (JavaClassesTest, ArraySubscriptsCheckTheLength)
{
  CORE_ADDR super = object_class ();
  CORE_ADDR ints
    = class_object ("[I", super, {}, 0, {}, primitive_class ('I'));
  struct type *array = type_of (ints);
  /* An int[3] object: its vtable, length and elements.  */
  CORE_ADDR vt = alloc (4);
  // The vtable is cut down to its one described member, the class pointer at offset 0.
  put32 (vt, (uint32_t) ints);
  // 20 bytes are the vtable pointer, the length and three ints, so the elements start at offset 8.
  CORE_ADDR obj = alloc (20);
  put32 (obj, (uint32_t) vt);
  put32 (obj + 4, 3);
  put32 (obj + 8, 10);
  put32 (obj + 12, 20);
  put32 (obj + 16, 30);
  // A convenience variable lets the expressions below name the object without any program symbol
  // for it.
  set_internalvar (internalvar_lookup_or_create ("arr"),
		   value_from_pointer (pointer_type_to (array), obj));
  language_select (language_java);
  // The valid indexes are 0 to 2. The rows take both ends and the first value beyond each: 3
  // equals the length and must already fail.
  static const struct
  {
    const char *expr;
    const char *result;
  } cases[] = {
    { "$arr[0]", "10" },
    { "$arr[2]", "30" },
    { "$arr[3]", "error: array index (3) out of bounds (length: 3)" },
    { "$arr[-1]", "error: array index (-1) out of bounds (length: 3)" },
  };
  for (const auto &c : cases)
    {
      std::string msg;
      LONGEST v = 0;
      struct exception_record rec = test_run_caught (
	[&] () { v = value_to_long (parse_and_eval (c.expr)); }, &msg);
      // Value and error are folded into one string so that both kinds of row share a single
      // comparison.
      std::string got = rec.reason != 0 ? "error: " + msg : std::to_string (v);
      EXPECT_EQ (got, c.result) << c.expr;
    }
}

TEST_F (JavaClassesTest, ClassesGoWithTheirObjectFile)
{
  CORE_ADDR root = class_object ("Root", 0, {}, 4, {});
  ASSERT_NE (type_of (root), nullptr);
  struct symbol *sym = lookup_symbol ("Root", nullptr, STRUCT_DOMAIN, nullptr);
  ASSERT_NE (sym, nullptr);
  // This frees the class symbol and its type, so SYM dangles until it is looked up again below.
  // The record in target memory stays and can be converted a second time.
  free_objfile (SYMBOL_SYMTAB (sym)->objfile);
  EXPECT_EQ (lookup_symbol ("Root", nullptr, STRUCT_DOMAIN, nullptr), nullptr);
  /* The next use makes a new dynamics object file.  */
  struct type *again = type_of (root);
  ASSERT_NE (again, nullptr);
  sym = lookup_symbol ("Root", nullptr, STRUCT_DOMAIN, nullptr);
  ASSERT_NE (sym, nullptr);
  EXPECT_EQ (SYMBOL_TYPE (sym), again);
  // The rebuilt type must belong to the new object file, not to the one that was freed.
  EXPECT_EQ (TYPE_OBJFILE (again), SYMBOL_SYMTAB (sym)->objfile);
}

} // namespace

namespace
{

/* An object is printed with the class its class object names, its
   fields read at the offsets the class object gives.  */
TEST_F (JavaClassesTest, ObjectsPrintWithTheirRuntimeClass)
{
  CORE_ADDR jint = primitive_class ('I');
  CORE_ADDR super = object_class ();
  // The instance size of 12 is the vtable pointer and two ints, with x at 4 and y at 8.
  CORE_ADDR point = class_object (
    "geo/Point", super, { { "x", 0, 4, jint }, { "y", ACC_PRIVATE, 8, jint } },
    12, { "<init>", "norm" });
  CORE_ADDR vt = alloc (4);
  put32 (vt, (uint32_t) point);
  CORE_ADDR obj = alloc (12);
  put32 (obj, (uint32_t) vt);
  put32 (obj + 4, 3);
  // The cast stores 0xfffffffc, which reads back as -4 through Java's signed int.
  put32 (obj + 8, (uint32_t) -4);
  // The value is declared only as a pointer to java.lang.Object. The printer has to find geo.Point
  // by following the object's vtable to its class.
  set_internalvar (internalvar_lookup_or_create ("p"),
		   value_from_pointer (pointer_type_to (object), obj));
  language_select (language_java);
  struct ui_file *stream = membuf_stream_new ();
  std::string msg;
  struct exception_record rec = test_run_caught (
    [&] () {
      struct value_print_options opts;
      print_options_user (&opts);
      // The reference prints as class and address, while the dereferenced object after the newline
      // prints its fields.
      java_print_value_top (parse_and_eval ("$p"), stream, &opts);
      stream_puts ("\n", stream);
      java_print_value_top (parse_and_eval ("*$p"), stream, &opts);
    },
    &msg);
  // The text is collected and the stream freed before any check, whether or not printing failed.
  long len;
  char *text = stream_collect_text (stream, &len);
  std::string printed (text, len);
  mem_free (text);
  stream_delete (stream);
  EXPECT_EQ (rec.reason, 0) << msg;
  // The longest text is 45 characters, with a 64-bit address in hexadecimal, so 64 leaves room.
  char expected[64];
  snprintf (expected, sizeof expected, "(geo.Point) @%#lx\n{x: 3, y: -4}",
	    (unsigned long) obj);
  EXPECT_EQ (printed, expected);
  // Printing enters the class as a side effect, so it can then be looked up by name.
  EXPECT_NE (lookup_symbol ("geo.Point", nullptr, STRUCT_DOMAIN, nullptr),
	     nullptr);
}

} // namespace

namespace
{

TEST_F (LangsPrintTest, JavaSignaturesTypesAndCharacters)
{
  static const struct
  {
    const char *signature;
    const char *display;
  } signatures[] = {
    { "[[I", "int[][]" },
    { "Z", "boolean" },
    { "[Ljava/lang/String;", "java.lang.String[]" },
    { "J", "long" },
  };
  // Each leading "[" of the signature becomes a trailing "[]", so "[[I" reads "int[][]".
  for (const auto &c : signatures)
    EXPECT_EQ (java_signature_to_display (arch, c.signature), c.display)
      << c.signature;
  // A thrown error comes back from capture as text starting with "error: ", so it compares like
  // ordinary output.
  EXPECT_EQ (capture ([&] (struct ui_file *) {
	       java_primitive_type_of_signature (arch, 'Q');
	     }),
	     "error: unknown signature 'Q' for primitive type");
  // Only the given number of characters counts: the first five of "shortcut" spell "short".
  EXPECT_EQ (java_primitive_type_by_name (arch, "shortcut", 5),
	     java_builtin_type (arch, java_type_short));
  // A name that is no primitive type gives null rather than an error.
  EXPECT_EQ (java_primitive_type_by_name (arch, "string", 6), nullptr);

  language_select (language_java);
  struct type *jint = java_builtin_type (arch, java_type_int);
  struct type *base = record ("java.lang.Number", { { "value", jint } });
  struct type *cls
    = record ("Counter", { { "count", jint }, { "classLoader", jint } });
  /* Counter extends java.lang.Number.  */
  struct type *derived = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
  // A base class is stored as a leading field, here without a name. It is n_baseclasses, set to 1
  // below, that makes field 0 a base instead of a member.
  composite_type_append_field (derived, nullptr, base);
  composite_type_append_field (derived, "count", jint);
  composite_type_append_field (derived, "classLoader", jint);
  TYPE_TAG_NAME (derived) = "Counter";
  // The C++ part has to be allocated before n_baseclasses is written, so that the count goes into
  // this type's own part.
  type_cplus_part_alloc (derived);
  TYPE_CPLUS_SPECIFIC (derived)->n_baseclasses = 1;
  TYPE_NAME (base) = "java.lang.Number";
  // "classLoader" is a field of the type but is left out of the printed class.
  EXPECT_EQ (capture ([&] (struct ui_file *s) {
	       java_type_print (cls, "", s, 1, 0, nullptr);
	     }),
	     "class Counter {\n    int count;\n}");
  // Here the access word "public" is printed, which the plain record above does not get.
  EXPECT_EQ (capture ([&] (struct ui_file *s) {
	       java_type_print (derived, "", s, 1, 0, nullptr);
	     }),
	     "class Counter  extends java.lang.Number {\n"
	     "    public int count;\n}");
  // With a show level of -1 only the class name is printed, followed by the variable name and no
  // body.
  EXPECT_EQ (capture ([&] (struct ui_file *s) {
	       java_type_print (cls, "c", s, -1, 0, nullptr);
	     }),
	     "Counter c");

  /* A Java char prints as a character, a short as a number.  */
  struct value *c
    = value_from_integer (java_builtin_type (arch, java_type_char), 0x41);
  EXPECT_EQ (print_value (c), "'A'");
  struct value *sh
    = value_from_integer (java_builtin_type (arch, java_type_short), 0x41);
  EXPECT_EQ (print_value (sh), "65");
  /* A null reference.  */
  struct value *p = value_from_pointer (pointer_type_to (cls), 0);
  EXPECT_EQ (print_value (p), "null");
  // Being a pointer to some class is not enough. The three checks ask for both a pointer and
  // java.lang.Object as its target, so the bare record fails as well.
  EXPECT_FALSE (java_is_object_reference (pointer_type_to (cls)));
  struct type *object
    = record ("java.lang.Object", { { "vtable", pointer_type_to (jint) } });
  EXPECT_TRUE (java_is_object_reference (pointer_type_to (object)));
  EXPECT_FALSE (java_is_object_reference (object));
}

} // namespace
