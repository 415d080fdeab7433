/* Operating systems and ABIs: their codes and names, the sniffers that
   recognise them in object files and the handlers that adapt an
   architecture to one of them.  */
#ifndef KEZ_OSABI_H
#define KEZ_OSABI_H

#include "defs.h"
#include "kez_bfd.h"
#include "osabi-code.h"

/* The OS/ABI of this configuration when nothing else names one: that of
   the programs of this host.  */
#define KEZ_OSABI_DEFAULT KEZ_OSABI_LINUX

/* Adapt the new architecture ARCH to one OS/ABI.  */
typedef void kez_osabi_handler_ftype (struct kezarch_info info,
				      struct kezarch *arch);
/* Register HANDLER for BFD architecture ARCH, machine MACHINE and
   OSABI.  */
void kezarch_register_osabi (enum bfd_architecture arch, unsigned long machine,
			     enum kez_osabi osabi,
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
/* Run the handler for INFO's OS/ABI on the new architecture KEZARCH.  */
void kezarch_osabi_apply (struct kezarch_info info, struct kezarch *kezarch);

/* The sniffer of ELF files of every architecture.  */
enum kez_osabi elf_osabi_sniffer (struct bfd *abfd);

/* The section scan of the ELF sniffer, for one section; OSABI is the
   result so far, which a match overwrites.  */
void generic_elf_osabi_sniff_abi_tag_sections (struct bfd *abfd,
					       asection *sect,
					       enum kez_osabi *osabi);

#endif
