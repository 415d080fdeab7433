/* OS/ABI names, the ELF note sniffer on real files, and the handler
   registry.  */

#include "test-arch.h"
#include "test-support.h"
#include "osabi.h"
#include "ui-file.h"
#include "utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

TEST (Osabi, NamesAndCodes)
{
  struct row
  {
    int code;
    const char *name;
  } rows[] = {
    { 0, "none" },	 { 2, "ZORV/Quenmar" }, { 5, "ZORV/Linux" },
    { 17, "Cygwin" },	 { 24, "Newlib" },	{ 25, "<invalid>" },
    { 40, "<invalid>" },
  };
  for (const row &r : rows)
    EXPECT_STREQ (osabi_name_of ((enum kez_osabi) r.code), r.name) << r.code;
  EXPECT_EQ (osabi_code_of_name ("Cygwin"), KEZ_OSABI_CYGWIN);
  EXPECT_EQ (osabi_code_of_name ("ZORV/Linux"), KEZ_OSABI_LINUX);
  EXPECT_EQ (osabi_code_of_name ("<invalid>"), KEZ_OSABI_UNKNOWN);
  EXPECT_EQ (osabi_code_of_name ("cygwin"), KEZ_OSABI_UNKNOWN);
}

/* ELF files made for the test: a small object with the given note
   sections, and optionally another OS/ABI byte in its header.  */
class OsabiElf : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    char tmpl[] = "/tmp/kez-osabi-XXXXXX";
    ASSERT_NE (mkdtemp (tmpl), nullptr);
    dir = tmpl;
  }
  void
  TearDown () override
  {
    for (struct bfd *abfd : opened)
      bfd_close (abfd);
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ (std::system (cmd.c_str ()), 0);
  }

  static std::vector<kez_byte>
  note (const std::string &owner, std::vector<uint32_t> desc)
  {
    std::vector<kez_byte> out;
    auto word = [&] (uint32_t w) {
      for (int i = 0; i < 4; i++)
	out.push_back ((w >> (8 * i)) & 0xff);
    };
    word (owner.size () + 1);
    word (desc.size () * 4);
    word (1);
    for (char c : owner)
      out.push_back (c);
    out.push_back (0);
    while (out.size () % 4 != 0)
      out.push_back (0);
    for (uint32_t w : desc)
      word (w);
    return out;
  }

  struct bfd *
  make (
    const std::vector<std::pair<std::string, std::vector<kez_byte>>> &sections,
    int elf_osabi = 0)
  {
    std::string base = dir + "/base.bin";
    std::ofstream (base) << "data";
    std::string out = dir + "/obj" + std::to_string (count++) + ".o";
    /* 32-bit objects: the x86-64 handler's own sniffer names the OS/ABI
       of every x86-64 ELF file.  */
    std::string cmd = "cd '" + dir
		      + "' && objcopy -I binary -O elf32-i386"
			" -B i386 base.bin '"
		      + out + "'";
    for (size_t i = 0; i < sections.size (); i++)
      {
	std::string file = dir + "/sec" + std::to_string (i);
	std::ofstream f (file, std::ios::binary);
	f.write ((const char *) sections[i].second.data (),
		 sections[i].second.size ());
	f.close ();
	cmd += " && objcopy --add-section '" + sections[i].first + "=" + file
	       + "' '" + out + "'";
      }
    if (std::system (cmd.c_str ()) != 0)
      return nullptr;
    if (elf_osabi != 0)
      {
	std::fstream f (out, std::ios::in | std::ios::out | std::ios::binary);
	f.seekp (7);
	char b = (char) elf_osabi;
	f.write (&b, 1);
      }
    struct bfd *abfd = bfd_openr (out.c_str (), nullptr);
    if (abfd == nullptr || !bfd_check_format (abfd, bfd_object))
      return nullptr;
    opened.push_back (abfd);
    return abfd;
  }

  std::string dir;
  int count = 0;
  std::vector<struct bfd *> opened;
};

TEST_F (OsabiElf, ThisProgramIsALinuxProgram)
{
  struct bfd *abfd = bfd_openr ("/proc/self/exe", nullptr);
  ASSERT_NE (abfd, nullptr);
  ASSERT_TRUE (bfd_check_format (abfd, bfd_object));
  opened.push_back (abfd);
  EXPECT_EQ (elf_osabi_sniffer (abfd), KEZ_OSABI_LINUX);
  EXPECT_EQ (kezarch_lookup_osabi (abfd), KEZ_OSABI_LINUX);
  EXPECT_EQ (kezarch_lookup_osabi (nullptr), KEZ_OSABI_UNKNOWN);
}

TEST_F (OsabiElf, NotesDecideTheOsabi)
{
  struct row
  {
    const char *what;
    std::vector<std::pair<std::string, std::vector<kez_byte>>> sections;
    int elf_osabi;
    enum kez_osabi expected;
  } rows[] = {
    { "ABI tag, Linux",
      { { ".note.ABI-tag", note ("GNU", { 0, 2, 6, 0 }) } },
      0,
      KEZ_OSABI_LINUX },
    { "ABI tag, Solaris",
      { { ".note.ABI-tag", note ("GNU", { 2, 0, 0, 0 }) } },
      0,
      KEZ_OSABI_SOLARIS },
    { "FreeBSD owner",
      { { ".note.ABI-tag", note ("FreeBSD", { 7 }) } },
      0,
      KEZ_OSABI_FREEBSD_ELF },
    { "NetBSD ident",
      { { ".note.netbsd.ident", note ("NetBSD", { 1 }) } },
      0,
      KEZ_OSABI_NETBSD_ELF },
    { "OpenBSD ident of the wrong owner",
      { { ".note.openbsd.ident", note ("NetBSD", { 1 }) } },
      0,
      KEZ_OSABI_UNKNOWN },
    { "OpenBSD ident",
      { { ".note.openbsd.ident", note ("OpenBSD", { 0 }) } },
      0,
      KEZ_OSABI_OPENBSD_ELF },
    { "section shorter than its note",
      { { ".note.openbsd.ident", { 8, 0, 0, 0, 4, 0, 0, 0, 1, 0 } } },
      0,
      KEZ_OSABI_UNKNOWN },
    { "HP-UX without notes", {}, 1, KEZ_OSABI_HPUX_ELF },
    { "Solaris byte", {}, 6, KEZ_OSABI_SOLARIS },
    { "no notes", {}, 0, KEZ_OSABI_UNKNOWN },
  };
  for (const row &r : rows)
    {
      struct bfd *abfd = make (r.sections, r.elf_osabi);
      ASSERT_NE (abfd, nullptr) << r.what;
      EXPECT_EQ (elf_osabi_sniffer (abfd), r.expected) << r.what;
    }
}

TEST_F (OsabiElf, UnknownOsNumberIsAnInternalError)
{
  struct bfd *abfd
    = make ({ { ".note.ABI-tag", note ("GNU", { 7, 0, 0, 0 }) } });
  ASSERT_NE (abfd, nullptr);
  EXPECT_DEATH_REPORTED (elf_osabi_sniffer (abfd), "unknown OS number 7");
}

/* Sniffers for the lookup test, silent unless switched on.  */
enum kez_osabi generic_a_answer, generic_b_answer, specific_answer;

enum kez_osabi
generic_a (struct bfd *)
{
  return generic_a_answer;
}

enum kez_osabi
generic_b (struct bfd *)
{
  return generic_b_answer;
}

enum kez_osabi
specific (struct bfd *)
{
  return specific_answer;
}

TEST_F (OsabiElf, SniffersCombineSpecificOverGeneric)
{
  static bool registered;
  if (!registered)
    {
      /* Walked newest first: generic_b, generic_a, specific, then the
	 ELF sniffer.  */
      kezarch_add_osabi_sniffer (bfd_arch_i386, bfd_target_elf_flavour,
				 specific);
      kezarch_add_osabi_sniffer (bfd_arch_unknown, bfd_target_elf_flavour,
				 generic_a);
      kezarch_add_osabi_sniffer (bfd_arch_unknown, bfd_target_elf_flavour,
				 generic_b);
      registered = true;
    }
  /* No notes: the ELF sniffer itself answers "none".  */
  struct bfd *abfd = make ({});
  ASSERT_NE (abfd, nullptr);

  struct row
  {
    enum kez_osabi a, b, spec, expected;
  } rows[] = {
    { KEZ_OSABI_UNKNOWN, KEZ_OSABI_UNKNOWN, KEZ_OSABI_UNKNOWN,
      KEZ_OSABI_UNKNOWN },
    { KEZ_OSABI_SVR4, KEZ_OSABI_UNKNOWN, KEZ_OSABI_UNKNOWN, KEZ_OSABI_SVR4 },
    /* A specific answer after a generic one wins.  */
    { KEZ_OSABI_SVR4, KEZ_OSABI_UNKNOWN, KEZ_OSABI_NEWLIB, KEZ_OSABI_NEWLIB },
  };
  for (const row &r : rows)
    {
      generic_a_answer = r.a;
      generic_b_answer = r.b;
      specific_answer = r.spec;
      EXPECT_EQ (kezarch_lookup_osabi (abfd), r.expected);
    }

  generic_a_answer = KEZ_OSABI_SVR4;
  generic_b_answer = KEZ_OSABI_DICOS;
  specific_answer = KEZ_OSABI_UNKNOWN;
  EXPECT_DEATH_REPORTED (kezarch_lookup_osabi (abfd),
			 "multiple non-specific OS ABI match for "
			 "architecture i386 flavour [0-9]+: first match "
			 ".DICOS., second match .SVR4.");
  generic_a_answer = generic_b_answer = KEZ_OSABI_UNKNOWN;
}

int handler_calls;

void
lynx_handler (struct kezarch_info, struct kezarch *)
{
  handler_calls++;
}

TEST (OsabiHandlers, RegistryFindsTheHandlerOfTheRequest)
{
  test_arch::setup ();
  static bool registered;
  if (!registered)
    {
      kezarch_register_osabi (bfd_arch_iamcu, 0, KEZ_OSABI_LYNXOS178,
			      lynx_handler);
      registered = true;
    }
  struct kezarch *arch = test_arch::get ();
  struct kezarch_info info;
  kezarch_info_init (&info);
  info.bfd_arch_info = bfd_lookup_arch (bfd_arch_iamcu, 0);
  info.osabi = KEZ_OSABI_LYNXOS178;
  handler_calls = 0;
  kezarch_osabi_apply (info, arch);
  EXPECT_EQ (handler_calls, 1);

  /* Unknown does nothing; a code without a handler warns.  */
  info.osabi = KEZ_OSABI_UNKNOWN;
  kezarch_osabi_apply (info, arch);
  EXPECT_EQ (handler_calls, 1);
  info.osabi = KEZ_OSABI_DICOS;
  test_stderr_take ();
  kezarch_osabi_apply (info, arch);
  EXPECT_NE (test_stderr_take ().find ("A handler for the OS ABI \"DICOS\" "
				       "is not built into this configuration"
				       "\nof KEZ.  Attempting to continue "
				       "with the default iamcu settings."),
	     std::string::npos);

  EXPECT_DEATH_REPORTED (
    kezarch_register_osabi (bfd_arch_iamcu, 0, KEZ_OSABI_LYNXOS178,
			    lynx_handler),
    "A handler for OS ABI .LynxOS178. has already been registered for "
    "architecture iamcu");
  EXPECT_DEATH_REPORTED (
    kezarch_register_osabi (bfd_arch_iamcu, 0, KEZ_OSABI_UNKNOWN,
			    lynx_handler),
    "An attempt to register a handler for OS ABI .none. for architecture "
    "iamcu was made");
}

} // namespace
