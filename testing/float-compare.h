// Comparing computed floating-point results in tests: a result of the
// vector, matrix or maths libraries may differ in its last bits from one
// x86-64 processor to another (their fast paths are chosen at run time),
// so a computed value is compared within a few units in the last place,
// as EXPECT_FLOAT_EQ does for one value, never exactly.
#ifndef TESTING_FLOAT_COMPARE_H
#define TESTING_FLOAT_COMPARE_H

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace test_support {

/* For EXPECT_PRED_FORMAT2: the two sequences have the same length and
   each pair of elements is within four units in the last place (the
   tolerance of EXPECT_FLOAT_EQ and EXPECT_DOUBLE_EQ).  */
template <typename T>
::testing::AssertionResult
floats_almost_equal (const char *actual_text, const char *expected_text, const std::vector<T> &actual,
    const std::vector<T> &expected)
{
  using Float = ::testing::internal::FloatingPoint<T>;
  bool same = actual.size () == expected.size ();
  for (std::size_t i = 0; same && i < actual.size (); i++)
    same = Float (actual[i]).AlmostEquals (Float (expected[i]));
  if (same)
    return ::testing::AssertionSuccess ();
  ::testing::AssertionResult failure = ::testing::AssertionFailure ();
  failure << actual_text << " is not almost " << expected_text << ":\n  actual:";
  for (T v : actual)
    failure << ' ' << ::testing::PrintToString (v);
  failure << "\n  expected:";
  for (T v : expected)
    failure << ' ' << ::testing::PrintToString (v);
  return failure;
}

} // namespace test_support

#endif
