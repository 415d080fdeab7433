/* Releasing and freeing values against marks that are no longer on the
   chain of values.  */
#include "test-support.h"

#include "keztypes.h"
#include "value.h"

#include <gtest/gtest.h>

namespace
{

char fake_arch_storage;
struct kezarch *const fake_arch = (struct kezarch *) &fake_arch_storage;

class ValueChainTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_streams_init ();
    int32 = arch_integer_type_new (fake_arch, 32, 0, "int");
  }
  /* Whatever is left on the chain goes.  */
  void
  TearDown () override
  {
    value_free_back_to_mark (nullptr);
  }

  struct type *int32;
};

TEST_F (ValueChainTest, ReleasingAfterAMarkThatLeftTheChain)
{
  /* A value the test owns, off the chain, serves as a stale mark.  */
  struct value *stale = value_new (int32);
  value_detach_from_chain (stale);
  value_free_back_to_mark (nullptr);
  ASSERT_EQ (value_chain_mark (), nullptr);

  /* On an empty chain there is nothing to release.  */
  EXPECT_EQ (values_release_after_mark (stale), nullptr);
  EXPECT_EQ (value_chain_mark (), nullptr);

  /* Otherwise the whole chain is released, newest first.  */
  struct value *a = value_new (int32);
  struct value *b = value_new (int32);
  struct value *list = values_release_after_mark (stale);
  EXPECT_EQ (list, b);
  EXPECT_EQ (value_next_of (b), a);
  EXPECT_EQ (value_next_of (a), nullptr);
  EXPECT_EQ (value_chain_mark (), nullptr);

  value_free (a);
  value_free (b);
  value_free (stale);
}

} // namespace
