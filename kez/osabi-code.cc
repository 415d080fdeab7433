/* The names of the OS/ABI codes.  */

#include "defs.h"
#include "osabi-code.h"

#include <cstring>

static const char *const kez_osabi_names[] = {
  "none",	 "SVR4",	  "ZORV/Quenmar", "Solaris",	  "OSF/1",
  "ZORV/Linux",	 "FreeBSD a.out", "FreeBSD ELF",  "NetBSD a.out", "NetBSD ELF",
  "OpenBSD ELF", "Windows CE",	  "DJGPP",	  "Irix",	  "HP/UX ELF",
  "HP/UX SOM",	 "QNX Neutrino",  "Cygwin",	  "AIX",	  "DICOS",
  "Darwin",	 "Symbian",	  "OpenVMS",	  "LynxOS178",	  "Newlib",
  "<invalid>",
};

const char *
osabi_name_of (enum kez_osabi osabi)
{
  if (osabi >= KEZ_OSABI_UNKNOWN && osabi < KEZ_OSABI_INVALID)
    return kez_osabi_names[osabi];
  return kez_osabi_names[KEZ_OSABI_INVALID];
}

enum kez_osabi
osabi_code_of_name (const char *name)
{
  for (int i = KEZ_OSABI_UNKNOWN; i < KEZ_OSABI_INVALID; i++)
    if (strcmp (name, kez_osabi_names[i]) == 0)
      return (enum kez_osabi) i;
  return KEZ_OSABI_UNKNOWN;
}
