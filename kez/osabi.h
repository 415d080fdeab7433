/* Operating systems and ABIs: their codes and names, the sniffers that
   recognise them in object files and the handlers that adapt an
   architecture to one of them.  */
#ifndef KEZ_OSABI_H
#define KEZ_OSABI_H

#include "defs.h"
#include "kez_bfd.h"

enum kez_osabi
{
  KEZ_OSABI_UNINITIALIZED = -1,
  KEZ_OSABI_UNKNOWN = 0,
  KEZ_OSABI_SVR4 = 1,
  KEZ_OSABI_QUENMAR = 2,
  KEZ_OSABI_SOLARIS = 3,
  KEZ_OSABI_OSF1 = 4,
  KEZ_OSABI_LINUX = 5,
  KEZ_OSABI_FREEBSD_AOUT = 6,
  KEZ_OSABI_FREEBSD_ELF = 7,
  KEZ_OSABI_NETBSD_AOUT = 8,
  KEZ_OSABI_NETBSD_ELF = 9,
  KEZ_OSABI_OPENBSD_ELF = 10,
  KEZ_OSABI_WINCE = 11,
  KEZ_OSABI_GO32 = 12,
  KEZ_OSABI_IRIX = 13,
  KEZ_OSABI_HPUX_ELF = 14,
  KEZ_OSABI_HPUX_SOM = 15,
  KEZ_OSABI_QNXNTO = 16,
  KEZ_OSABI_CYGWIN = 17,
  KEZ_OSABI_AIX = 18,
  KEZ_OSABI_DICOS = 19,
  KEZ_OSABI_DARWIN = 20,
  KEZ_OSABI_SYMBIAN = 21,
  KEZ_OSABI_OPENVMS = 22,
  KEZ_OSABI_LYNXOS178 = 23,
  KEZ_OSABI_NEWLIB = 24,
  KEZ_OSABI_INVALID = 25,
};

/* The OS/ABI of this configuration when nothing else names one: that of
   the programs of this host.  */
#define KEZ_OSABI_DEFAULT KEZ_OSABI_LINUX

/* The name of an OS/ABI ("<invalid>" past the table).  */
const char *osabi_name_of (enum kez_osabi osabi);
/* The code whose name is exactly NAME, else KEZ_OSABI_UNKNOWN.  */
enum kez_osabi osabi_code_of_name (const char *name);

/* Adapt the new architecture ARCH to one OS/ABI.  */
typedef void kez_osabi_handler_ftype (struct kezarch_info info,
				      struct kezarch *arch);
/* Register HANDLER for BFD architecture ARCH, machine MACHINE and
   OSABI.  */
void kezarch_register_osabi (enum bfd_architecture arch,
			     unsigned long machine, enum kez_osabi osabi,
			     kez_osabi_handler_ftype *handler);

/* Recognise the OS/ABI of an object file, or answer
   KEZ_OSABI_UNKNOWN.  */
typedef enum kez_osabi kez_osabi_sniffer_ftype (struct bfd *abfd);
/* ARCH bfd_arch_unknown (0) means any architecture.  */
void kezarch_add_osabi_sniffer (enum bfd_architecture arch,
				enum bfd_flavour flavour,
				kez_osabi_sniffer_ftype *sniffer);

/* The OS/ABI of ABFD (null: no file), or the user's choice.  */
enum kez_osabi kezarch_lookup_osabi (struct bfd *abfd);
/* Run the handler for INFO's OS/ABI on the new architecture ARCH.  */
void kezarch_osabi_apply (struct kezarch_info info, struct kezarch *arch);

/* The sniffer of ELF files of every architecture.  */
enum kez_osabi elf_osabi_sniffer (struct bfd *abfd);

/* The section scan of the ELF sniffer, for one section; OSABI is the
   result so far, which a match overwrites.  */
void generic_elf_osabi_sniff_abi_tag_sections (struct bfd *abfd,
					       asection *sect,
					       enum kez_osabi *osabi);

#endif
