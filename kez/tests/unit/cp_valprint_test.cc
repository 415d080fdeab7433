/* Printing of C++ objects whose members have virtual bases of their own,
   checked on hand-built classes.  */
#include "test-arch.h"
#include "test-support.h"

#include "c-lang.h"
#include "cp-abi.h"
#include "keztypes.h"
#include "language.h"
#include "typeprint.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace
{

/* Base offsets as the fields' own positions, as a layout without
   virtual-table indirection would give them.  */
int
field_position_offset (struct type *type, int index, const kez_byte *, int,
		       CORE_ADDR, const struct value *)
{
  return TYPE_FIELD_BITPOS (type, index) / 8;
}

class CxxObjectPrintTest : public ::testing::Test
{
protected:
  static inline struct kezarch *arch;
  struct cp_abi saved_abi;
  struct value_print_options opts;

  static void
  SetUpTestSuite ()
  {
    test_arch::setup ();
    arch = test_arch::get ();
  }

  void
  SetUp () override
  {
    test_streams_init ();
    set_target_kezarch (arch);
    language_select (language_cplus);
    saved_abi = current_cp_abi;
    current_cp_abi.baseclass_offset = field_position_offset;
    current_cp_abi.runtime_type = nullptr;
    print_options_user (&opts);
  }

  void
  TearDown () override
  {
    current_cp_abi = saved_abi;
    language_select (language_c);
  }

  struct type *
  int_type ()
  {
    return builtin_type (arch)->int_type;
  }

  struct type *
  klass (const char *name)
  {
    struct type *t = arch_composite_type (arch, name, TYPE_CODE_STRUCT);
    t->main->name = name;
    return t;
  }

  /* Give TYPE a C++ part with NBASES bases among NFIELDS fields; the
     bases listed in VIRTUALS are virtual.  */
  void
  bases (struct type *type, int nfields, int nbases,
	 std::initializer_list<int> virtuals = {})
  {
    type_cplus_part_alloc (type);
    struct type_cplus_part *cp = TYPE_CPLUS_SPECIFIC (type);
    size_t bytes = (nfields + 7) / 8;
    cp->private_field_bits = (unsigned char *) calloc (bytes, 1);
    cp->protected_field_bits = (unsigned char *) calloc (bytes, 1);
    cp->virtual_field_bits = (unsigned char *) calloc (bytes, 1);
    for (int i : virtuals)
      cp->virtual_field_bits[i >> 3] |= 1 << (i & 7);
    cp->n_baseclasses = nbases;
  }

  std::string
  show (struct type *type, const int32_t *words)
  {
    struct value *v = value_new (type);
    memcpy (value_contents_raw_ptr (v), words, TYPE_LENGTH (type));
    struct ui_file *stream = membuf_stream_new ();
    std::string msg;
    struct exception_record rec
      = test_run_caught ([&] () { value_print_top (v, stream, &opts); }, &msg);
    long len;
    char *text = stream_collect_text (stream, &len);
    std::string out = text;
    mem_free (text);
    stream_delete (stream);
    return rec.reason == 0 ? out : "error: " + msg;
  }
};

/* X has the virtual base V and the base B; B's member m is a D, which has
   V as a virtual base too.  m is an object of its own, so its V must
   print although X's V was printed already.  */
TEST_F (CxxObjectPrintTest, MemberObjectPrintsItsOwnVirtualBases)
{
  struct type *v = klass ("V");
  composite_type_append_field (v, "v", int_type ());

  struct type *d = klass ("D");
  composite_type_append_field (d, "", v);
  composite_type_append_field (d, "d", int_type ());
  bases (d, 2, 1, { 0 });

  struct type *b = klass ("B");
  composite_type_append_field (b, "m", d);

  struct type *x = klass ("X");
  composite_type_append_field (x, "", v);
  composite_type_append_field (x, "", b);
  composite_type_append_field (x, "x", int_type ());
  bases (x, 3, 2, { 0 });

  const int32_t words[4] = { 7, 8, 9, 10 };
  EXPECT_EQ (show (x, words),
	     "{<V> = {v = 7}, <B> = {m = {<V> = {v = 8}, d = 9}}, x = 10}");

  /* The same object printed again is not affected by the first print.  */
  EXPECT_EQ (show (x, words),
	     "{<V> = {v = 7}, <B> = {m = {<V> = {v = 8}, d = 9}}, x = 10}");
}

/* A diamond through the virtual base V prints V once.  */
TEST_F (CxxObjectPrintTest, DiamondPrintsVirtualBaseOnce)
{
  struct type *v = klass ("V");
  composite_type_append_field (v, "v", int_type ());

  struct type *l = klass ("L");
  composite_type_append_field (l, "", v);
  composite_type_append_field (l, "l", int_type ());
  bases (l, 2, 1, { 0 });

  struct type *r = klass ("R");
  composite_type_append_field (r, "", v);
  composite_type_append_field (r, "r", int_type ());
  bases (r, 2, 1, { 0 });

  struct type *j = klass ("J");
  composite_type_append_field (j, "", l);
  composite_type_append_field (j, "", r);
  bases (j, 2, 2);

  const int32_t words[4] = { 1, 2, 3, 4 };
  EXPECT_EQ (show (j, words), "{<L> = {<V> = {v = 1}, l = 2}, <R> = {r = 4}, "
			      "<No data fields>}");
}

/* Scalars of codes that have no literal form: the codes a symbol table
   should never give a scalar are reported as bad symbol tables, the
   others as internal errors.  */
TEST_F (CxxObjectPrintTest, ScalarOfCodesWithoutLiteralForm)
{
  static const struct
  {
    enum type_code code;
    const char *message;
  } cases[] = {
    { TYPE_CODE_BITSTRING,
      "internal error: unhandled type in print_type_scalar" },
    { TYPE_CODE_UNDEF, "internal error: unhandled type in print_type_scalar" },
    { TYPE_CODE_NAMESPACE,
      "internal error: unhandled type in print_type_scalar" },
    { TYPE_CODE_FLAGS, "Invalid type code in symbol table." },
    { TYPE_CODE_DECFLOAT, "Invalid type code in symbol table." },
    { TYPE_CODE_MODULE, "Invalid type code in symbol table." },
  };
  for (const auto &c : cases)
    {
      struct type *t = arch_type_new (arch, c.code, 4, "t");
      std::string msg;
      struct exception_record rec = test_run_caught (
	[&] () { print_type_scalar (t, 1, stdout_stream); }, &msg);
      EXPECT_NE (rec.reason, 0) << c.code;
      EXPECT_EQ (msg, c.message) << c.code;
    }
}

} // namespace
