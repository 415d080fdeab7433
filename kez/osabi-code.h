/* The codes of the operating systems and ABIs, which the architecture
   vector and its requests carry, and their names.  */
#ifndef KEZ_OSABI_CODE_H
#define KEZ_OSABI_CODE_H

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

/* The name of an OS/ABI ("<invalid>" past the table).  */
const char *osabi_name_of (enum kez_osabi osabi);
/* The code whose name is exactly NAME, else KEZ_OSABI_UNKNOWN.  */
enum kez_osabi osabi_code_of_name (const char *name);

#endif
