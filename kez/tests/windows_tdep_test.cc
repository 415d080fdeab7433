/* Windows support shared by both processor widths: the library-list
   element of a loaded DLL.  */

#include "defs.h"
#include "test-arch.h"
#include "windows-tdep.h"
#include "findvar.h"
#include "kezarch.h"
#include "osabi.h"
#include "common/byte-buffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

struct kezarch *
windows_arch (void)
{
  struct kezarch_info info;
  kezarch_info_init (&info);
  info.bfd_arch_info = bfd_scan_arch ("i386");
  info.byte_order = BFD_ENDIAN_LITTLE;
  info.osabi = KEZ_OSABI_CYGWIN;
  return kezarch_find_by_info (info);
}

void
put (std::vector<kez_byte> &image, size_t offset, int len, ULONGEST value)
{
  unsigned_to_bytes (image.data () + offset, len, BFD_ENDIAN_LITTLE, value);
}

/* A PE image (PE32 when WIDE is false, PE32+ otherwise) with the preferred
   base IMAGE_BASE and one ".text" section at TEXT_RVA, written to a
   temporary file whose name is returned.  */
std::string
write_pe_image (bool wide, ULONGEST image_base, uint32_t text_rva)
{
  std::vector<kez_byte> image (0x400, 0);
  image[0] = 'M';
  image[1] = 'Z';
  const size_t nt = 0x80;
  put (image, 0x3c, 4, nt);
  memcpy (image.data () + nt, "PE\0\0", 4);

  const size_t file_header = nt + 4;
  const int optional_size = wide ? 0xf0 : 0xe0;
  put (image, file_header, 2, wide ? 0x8664 : 0x14c);
  put (image, file_header + 2, 2, 1);
  put (image, file_header + 16, 2, optional_size);
  put (image, file_header + 18, 2, wide ? 0x2022 : 0x2102);

  const size_t opt = file_header + 20;
  put (image, opt, 2, wide ? 0x20b : 0x10b);
  if (wide)
    put (image, opt + 24, 8, image_base);
  else
    put (image, opt + 28, 4, image_base);
  put (image, opt + 32, 4, 0x1000);
  put (image, opt + 36, 4, 0x200);
  put (image, opt + 56, 4, text_rva + 0x1000);
  put (image, opt + 60, 4, 0x200);
  put (image, opt + 68, 2, 3);
  put (image, opt + (wide ? 108 : 92), 4, 16);

  const size_t section = opt + optional_size;
  memcpy (image.data () + section, ".text", 5);
  put (image, section + 8, 4, 0x10);
  put (image, section + 12, 4, text_rva);
  put (image, section + 16, 4, 0x200);
  put (image, section + 20, 4, 0x200);
  put (image, section + 36, 4, 0x60000020);

  char path[] = "/tmp/kez-windows-test-XXXXXX";
  int fd = mkstemp (path);
  EXPECT_GE (fd, 0);
  EXPECT_EQ (write (fd, image.data (), image.size ()),
	     (ssize_t) image.size ());
  close (fd);
  return path;
}

std::string
library_element (struct kezarch *arch, const std::string &name,
		 CORE_ADDR load_addr)
{
  struct byte_buffer buffer;
  buffer_zero (&buffer);
  windows_library_element_append (name.c_str (), load_addr, arch, &buffer);
  std::string text (buffer.data, buffer.used);
  buffer_free_contents (&buffer);
  return text;
}

/* The segment address is where the image was loaded plus the offset of
   its code inside the image, whatever base the image prefers.  */
TEST (WindowsTdepTest, LibraryElementsOffsetTheLoadAddressByTheCodeRva)
{
  test_arch::setup ();
  struct kezarch *arch = windows_arch ();
  ASSERT_NE (arch, nullptr);

  struct row
  {
    const char *what;
    bool wide;
    ULONGEST image_base;
    uint32_t text_rva;
    CORE_ADDR load_addr;
    const char *address;
  };
  const row rows[] = {
    { "32-bit image loaded at its own base", false, 0x10000000, 0x1000,
      0x10000000, "0x10001000" },
    { "32-bit image moved elsewhere", false, 0x10000000, 0x2000,
      0x20000000, "0x20002000" },
    { "32-bit image based at 0", false, 0, 0x3000, 0x400000, "0x403000" },
    { "64-bit image", true, 0x180000000ull, 0x1000, 0x30000000,
      "0x30001000" },
  };
  for (const row &r : rows)
    {
      SCOPED_TRACE (r.what);
      std::string path = write_pe_image (r.wide, r.image_base, r.text_rva);
      EXPECT_EQ (library_element (arch, path, r.load_addr),
		 "<library name=\"" + path + "\"><segment address=\""
		 + r.address + "\"/></library>");
      unlink (path.c_str ());
    }

  /* A file that is no object file has the default offset.  */
  char path[] = "/tmp/kez-windows-test-XXXXXX";
  int fd = mkstemp (path);
  ASSERT_GE (fd, 0);
  EXPECT_EQ (write (fd, "not an image", 12), 12);
  close (fd);
  EXPECT_EQ (library_element (arch, path, 0x10000000),
	     std::string ("<library name=\"") + path
	     + "\"><segment address=\"0x10001000\"/></library>");
  unlink (path);
}

} // namespace
