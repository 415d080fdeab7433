/* The binary-file libraries link and read this machine's executables.  */
#include "kez_bfd.h"

#include <gtest/gtest.h>
#include <string>

TEST (BinaryFiles, ReadsOwnExecutable)
{
  bfd_init ();
  bfd *abfd = bfd_openr ("/proc/self/exe", nullptr);
  ASSERT_NE (abfd, nullptr);
  ASSERT_TRUE (bfd_check_format (abfd, bfd_object));
  EXPECT_EQ (std::string (bfd_get_target (abfd)), "elf64-x86-64");
  EXPECT_NE (bfd_get_section_by_name (abfd, ".text"), nullptr);
  bfd_close (abfd);
}
