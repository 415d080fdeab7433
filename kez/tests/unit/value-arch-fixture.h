/* The fixture of the tests of types and values on a real architecture
   vector: the tests' small architecture in both byte orders, the values
   made by a test freed after it, and helpers for built-in types, error
   messages and bit-field structures.  */
#ifndef KEZ_TESTS_VALUE_ARCH_FIXTURE_H
#define KEZ_TESTS_VALUE_ARCH_FIXTURE_H

#include "test-arch.h"
#include "test-support.h"
#include "keztypes.h"
#include "value.h"

#include <gtest/gtest.h>

#include <string>

class ValueArchTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    test_arch::setup ();
    test_streams_init ();
    mark = value_chain_mark ();
    le = test_arch::get ();
    be = test_arch::get (KEZ_OSABI_SVR4, BFD_ENDIAN_BIG);
    ASSERT_NE (le, nullptr);
    set_target_kezarch (le);
    ASSERT_NE (be, nullptr);
  }
  void
  TearDown () override
  {
    value_free_back_to_mark (mark);
  }

  struct value *mark;
  struct kezarch *le;
  struct kezarch *be;

  const struct builtin_type *
  bt (struct kezarch *arch = nullptr)
  {
    return builtin_type (arch != nullptr ? arch : le);
  }

  std::string
  error_of (function_view<void ()> body)
  {
    std::string message;
    struct exception_record rec = test_run_caught (body, &message);
    return rec.reason < 0 ? message : std::string ();
  }

  /* A struct of SIZE bytes with one bit-field of BITSIZE bits at BITPOS
     of type FIELD_TYPE.  */
  struct type *
  bitfield_struct (struct type *field_type, int bitpos, int bitsize, int size)
  {
    struct type *s = arch_composite_type (le, "bits", TYPE_CODE_STRUCT);
    struct type_field *f
      = composite_type_append_raw_field (s, "f", field_type);
    f->loc.bitpos = bitpos;
    f->bitsize = bitsize;
    s->length = size;
    return s;
  }
};

#endif
