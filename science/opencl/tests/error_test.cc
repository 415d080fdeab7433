// The error domain: codes are the OpenCL status constants, messages fixed
// by the code; the process-wide last-error slot.
#include "lomurr-test.h"

namespace {

// Pins down two ways of reporting an OpenCL status: one fills an error location given by the
// caller, the other records the result in a slot shared by the whole process. In both, true means
// failure and the error's code is the status itself. The steps on the shared slot form one
// sequence, as each starts from what the step before left there.
TEST (ErrorTest, DomainIsNamedAfterTheLibrary)
{
  EXPECT_STREQ (g_quark_to_string (LOMURR_ERROR), "org.vevoz.lib.lomurr.OpenCL.ErrorDomain");
}

TEST (ErrorTest, SuccessLeavesTheLocationUntouched)
{
  GError *error = nullptr;
  EXPECT_FALSE (lomurr_error_check_opencl (CL_SUCCESS, &error));
  EXPECT_EQ (error, nullptr);
}

TEST (ErrorTest, MessagesFollowTheStatusConstants)
{
  // Keyed by the runtime header's constants, so that each message is
  // checked against the code the standard gives it.
  const struct {
    cl_int code;
    const char *message;
  } cases[] = {
    { CL_DEVICE_NOT_FOUND, "Device not found." },
    { CL_DEVICE_NOT_AVAILABLE, "Device not available" },
    { CL_MEM_OBJECT_ALLOCATION_FAILURE, "Memory object allocation failure" },
    { CL_PROFILING_INFO_NOT_AVAILABLE, "Profiling information not available" },
    { CL_BUILD_PROGRAM_FAILURE, "Program build failure" },
    { CL_MAP_FAILURE, "Map failure" },
    { CL_INVALID_VALUE, "Invalid value" },
    { CL_INVALID_CONTEXT, "Invalid context" },
    { CL_INVALID_QUEUE_PROPERTIES, "Invalid queue properties" },
    { CL_INVALID_IMAGE_FORMAT_DESCRIPTOR, "Invalid image format descriptor" },
    { CL_INVALID_KERNEL_NAME, "Invalid kernel name" },
    { CL_INVALID_ARG_SIZE, "Invalid argument size" },
    { CL_INVALID_WORK_ITEM_SIZE, "Invalid work item size" },
    { CL_INVALID_GLOBAL_OFFSET, "Invalid global offset" },
    { CL_INVALID_OPERATION, "Invalid operation" },
    { CL_INVALID_GL_OBJECT, "Invalid OpenGL object" },
    { CL_INVALID_BUFFER_SIZE, "Invalid buffer size" },
    { CL_INVALID_MIP_LEVEL, "Invalid mip-map level" },
    // Codes without a message of their own.
    { -13, "Unknown" },
    { -20, "Unknown" },
    { -29, "Unknown" },
    { CL_INVALID_GLOBAL_WORK_SIZE, "Unknown" },
    { -1000, "Unknown" },
    { 1, "Unknown" },
  };
  for (const auto &c : cases)
    {
      // A GError location has to be null before it is filled, so each round gets a fresh one.
      GError *error = nullptr;
      EXPECT_TRUE (lomurr_error_check_opencl (c.code, &error)) << c.code;
      ASSERT_NE (error, nullptr);
      // The code survives even where the message is only "Unknown": -1000 gives an error with code
      // -1000.
      EXPECT_TRUE (g_error_matches (error, LOMURR_ERROR, c.code)) << c.code;
      EXPECT_STREQ (error->message, c.message) << c.code;
      g_error_free (error);
    }
}

TEST (ErrorTest, LastErrorSlot)
{
  // Recording a success first empties the slot of anything left by earlier use, so the null check
  // does not depend on test order.
  EXPECT_FALSE (lomurr_error_check_opencl_internal (CL_SUCCESS));
  EXPECT_EQ (lomurr_error_get_last (), nullptr);

  EXPECT_TRUE (lomurr_error_check_opencl_internal (CL_INVALID_DEVICE));
  // The caller receives a copy and frees it, while the slot keeps its own error until the next
  // result replaces it.
  GError *copy = lomurr_error_get_last ();
  ASSERT_NE (copy, nullptr);
  EXPECT_TRUE (g_error_matches (copy, LOMURR_ERROR, CL_INVALID_DEVICE));
  EXPECT_STREQ (copy->message, "Invalid device");
  g_error_free (copy);

  // A later success clears it.
  EXPECT_FALSE (lomurr_error_check_opencl_internal (CL_SUCCESS));
  EXPECT_EQ (lomurr_error_get_last (), nullptr);

  EXPECT_TRUE (lomurr_error_check_opencl_internal (CL_INVALID_EVENT));
  // This hands out the address of the slot itself, already emptied: the invalid-event error
  // recorded just above must be gone, because g_set_error_literal needs a null location.
  GError **slot = lomurr_error_prepare ();
  ASSERT_NE (slot, nullptr);
  EXPECT_EQ (*slot, nullptr);
  g_set_error_literal (slot, G_IO_ERROR, G_IO_ERROR_FAILED, "from a caller");
  copy = lomurr_error_get_last ();
  ASSERT_NE (copy, nullptr);
  // The slot keeps domain and code as they were set, so it can carry errors that did not come from
  // OpenCL.
  EXPECT_TRUE (g_error_matches (copy, G_IO_ERROR, G_IO_ERROR_FAILED));
  g_error_free (copy);

  lomurr_error_free ();
  EXPECT_EQ (lomurr_error_get_last (), nullptr);
}

} // namespace
