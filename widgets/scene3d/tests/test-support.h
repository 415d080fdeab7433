// Small helpers shared by the scene library's tests.
#ifndef XECORIX_TESTS_TEST_SUPPORT_H
#define XECORIX_TESTS_TEST_SUPPORT_H

namespace scene3d_test {

// The address of a temporary, valid until the end of the full expression:
// lets a test pass a literal colour or point to a function taking a pointer.
template <class T>
const T *
ptr (const T &value)
{
  return &value;
}

} // namespace scene3d_test

using scene3d_test::ptr;

#endif
