/* Windows support: the library-list element of a loaded DLL and the
   module list of a 32-bit Windows core file.  */

#include "defs.h"
#include "test-arch.h"
#include "i386-tdep.h"
#include "windows-tdep.h"
#include "findvar.h"
#include "kezarch.h"
#include "osabi.h"
#include "common/byte-buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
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
  return test_find_arch ("i386", KEZ_OSABI_CYGWIN);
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
    { "32-bit image moved elsewhere", false, 0x10000000, 0x2000, 0x20000000,
      "0x20002000" },
    { "32-bit image based at 0", false, 0, 0x3000, 0x400000, "0x403000" },
    { "64-bit image", true, 0x180000000ull, 0x1000, 0x30000000, "0x30001000" },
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

/* A 64-bit ELF file with one ".module" section per entry of MODULES,
   written by BFD; the section header of the module at index BROKEN then
   claims SIZE bytes.  */
std::string
write_core_with_claimed_size (
  const std::vector<std::vector<kez_byte>> &modules, size_t broken,
  uint64_t size)
{
  test_elf_sections sections;
  for (const auto &m : modules)
    sections.push_back ({ ".module", m });
  std::string path = test_write_elf ("kez-windows-test", "elf64-x86-64",
				     "i386:x86-64", sections);

  /* Find the section header by its index among the ".module" ones.  */
  FILE *f = fopen (path.c_str (), "r+b");
  EXPECT_NE (f, nullptr);
  std::vector<kez_byte> ehdr (64);
  EXPECT_EQ (fread (ehdr.data (), 1, 64, f), 64u);
  ULONGEST shoff
    = bytes_to_unsigned (ehdr.data () + 0x28, 8, BFD_ENDIAN_LITTLE);
  int shentsize
    = (int) bytes_to_unsigned (ehdr.data () + 0x3a, 2, BFD_ENDIAN_LITTLE);
  int shnum
    = (int) bytes_to_unsigned (ehdr.data () + 0x3c, 2, BFD_ENDIAN_LITTLE);
  size_t seen = 0;
  for (int i = 0; i < shnum; i++)
    {
      std::vector<kez_byte> shdr (shentsize);
      fseek (f, (long) (shoff + i * shentsize), SEEK_SET);
      EXPECT_EQ (fread (shdr.data (), 1, shentsize, f), (size_t) shentsize);
      /* Only the module sections have the program-bits type and a size
	 of a module.  */
      ULONGEST type
	= bytes_to_unsigned (shdr.data () + 4, 4, BFD_ENDIAN_LITTLE);
      ULONGEST sh_size
	= bytes_to_unsigned (shdr.data () + 32, 8, BFD_ENDIAN_LITTLE);
      if (type != 1 || sh_size != modules[seen].size ())
	continue;
      if (seen++ != broken)
	continue;
      kez_byte bytes[8];
      unsigned_to_bytes (bytes, 8, BFD_ENDIAN_LITTLE, size);
      fseek (f, (long) (shoff + i * shentsize + 32), SEEK_SET);
      EXPECT_EQ (fwrite (bytes, 1, 8, f), 8u);
      break;
    }
  EXPECT_EQ (seen, broken + 1);
  fclose (f);
  return path;
}

/* A module section claiming more bytes than the file holds is skipped
   like any other unreadable one, whatever size it claims.  */
TEST (WindowsTdepTest, CoreModuleSectionsLargerThanTheFileAreSkipped)
{
  test_arch::setup ();
  struct kezarch *arch = windows_arch ();
  ASSERT_NE (arch, nullptr);

  const uint64_t sizes[] = { 0x100000, 1ull << 62, ~(uint64_t) 0 };
  for (uint64_t size : sizes)
    {
      SCOPED_TRACE (size);
      std::string path = write_core_with_claimed_size (
	{ test_windows_module (0x400000, "prog.exe"),
	  test_windows_module (0x61000000, "/no/a.dll"),
	  test_windows_module (0x62000000, "/no/b.dll") },
	1, size);
      struct bfd *abfd = bfd_openr (path.c_str (), nullptr);
      ASSERT_NE (abfd, nullptr);
      ASSERT_TRUE (bfd_check_format (abfd, bfd_object));
      std::string text;
      try
	{
	  text = win32_core_library_text (arch, abfd);
	}
      catch (...)
	{
	  ADD_FAILURE () << "reading the module list raised";
	}
      EXPECT_EQ (text, "<library-list>\n"
		       "<library name=\"/no/b.dll\"><segment "
		       "address=\"0x62001000\"/></library>"
		       "</library-list>\n");
      bfd_close (abfd);
      unlink (path.c_str ());
    }
}

} // namespace
