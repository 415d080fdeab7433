/* OS/ABI codes, sniffers of object files, handlers that adapt
   architectures, the ELF note sniffer and the "osabi" setting.  */

#include "defs.h"
#include "init.h"
#include "osabi.h"
#include "arch-utils.h"
#include "kezarch.h"
#include "ui-file.h"
#include "utils.h"
#include "cli/cli-decode.h"

#include <elf.h>
#include <libiberty.h>

#include <algorithm>

/* Handlers, in registration order.  */
struct kez_osabi_handler
{
  struct kez_osabi_handler *next;
  const struct bfd_arch_info *arch_info;
  enum kez_osabi osabi;
  kez_osabi_handler_ftype *init_osabi;
};

static struct kez_osabi_handler *kez_osabi_handler_list;

/* The values of the "osabi" setting.  */
static const char set_osabi_auto[] = "auto";
static const char set_osabi_default[] = "default";
static const char set_osabi_none[] = "none";
static const char *kez_osabi_available_names[KEZ_OSABI_INVALID + 3] = {
  set_osabi_auto,
  set_osabi_default,
  set_osabi_none,
  nullptr,
};
static const char *set_osabi_string = set_osabi_auto;

enum osabi_mode
{
  osabi_auto = 0,
  osabi_default = 1,
  osabi_user = 2,
};
static enum osabi_mode user_osabi_state = osabi_auto;
static enum kez_osabi user_selected_osabi;

void
kezarch_register_osabi (enum bfd_architecture arch, unsigned long machine,
			enum kez_osabi osabi, kez_osabi_handler_ftype *handler)
{
  const struct bfd_arch_info *arch_info = bfd_lookup_arch (arch, machine);

  if (osabi == KEZ_OSABI_UNKNOWN)
    raise_internal_error (__FILE__, __LINE__,
			  "kezarch_register_osabi: An attempt to register a "
			  "handler for OS ABI \"%s\" for architecture %s was "
			  "made.  The handler will not be registered",
			  osabi_name_of (osabi),
			  arch_info != nullptr ? arch_info->printable_name
					       : "<unknown>");
  kez_assert (arch_info);

  struct kez_osabi_handler **handler_p;
  for (handler_p = &kez_osabi_handler_list; *handler_p != nullptr;
       handler_p = &(*handler_p)->next)
    if ((*handler_p)->arch_info == arch_info && (*handler_p)->osabi == osabi)
      raise_internal_error (__FILE__, __LINE__,
			    "kezarch_register_osabi: A handler for OS ABI "
			    "\"%s\" has already been registered for "
			    "architecture %s",
			    osabi_name_of (osabi), arch_info->printable_name);

  *handler_p = XNEW (struct kez_osabi_handler);
  (*handler_p)->next = nullptr;
  (*handler_p)->arch_info = arch_info;
  (*handler_p)->osabi = osabi;
  (*handler_p)->init_osabi = handler;

  /* Add the name to the setting's values unless it is there.  */
  const char **name_ptr;
  const char *name = osabi_name_of (osabi);
  for (name_ptr = kez_osabi_available_names; *name_ptr != nullptr; name_ptr++)
    if (*name_ptr == name)
      return;
  *name_ptr++ = name;
  *name_ptr = nullptr;
}

/* Sniffers, newest first.  */
struct kez_osabi_sniffer
{
  struct kez_osabi_sniffer *next;
  enum bfd_architecture arch;
  enum bfd_flavour flavour;
  kez_osabi_sniffer_ftype *sniffer;
};

static struct kez_osabi_sniffer *kez_osabi_sniffer_list;

void
kezarch_add_osabi_sniffer (enum bfd_architecture arch,
			   enum bfd_flavour flavour,
			   kez_osabi_sniffer_ftype *sniffer)
{
  struct kez_osabi_sniffer *s = XNEW (struct kez_osabi_sniffer);
  s->arch = arch;
  s->flavour = flavour;
  s->sniffer = sniffer;
  s->next = kez_osabi_sniffer_list;
  kez_osabi_sniffer_list = s;
}

enum kez_osabi
kezarch_lookup_osabi (struct bfd *abfd)
{
  if (user_osabi_state == osabi_user)
    return user_selected_osabi;
  if (abfd == nullptr)
    return KEZ_OSABI_UNKNOWN;

  enum kez_osabi match = KEZ_OSABI_UNKNOWN;
  int match_specific = 0;

  for (struct kez_osabi_sniffer *sniffer = kez_osabi_sniffer_list;
       sniffer != nullptr; sniffer = sniffer->next)
    {
      if ((sniffer->arch != bfd_arch_unknown
	   && sniffer->arch != bfd_get_arch (abfd))
	  || sniffer->flavour != bfd_get_flavour (abfd))
	continue;

      enum kez_osabi osabi = sniffer->sniffer (abfd);
      if (osabi < KEZ_OSABI_UNKNOWN || osabi >= KEZ_OSABI_INVALID)
	raise_internal_error (__FILE__, __LINE__,
			      "kezarch_lookup_osabi: invalid OS ABI (%d) from "
			      "sniffer for architecture %s flavour %d",
			      (int) osabi,
			      bfd_printable_arch_mach (bfd_get_arch (abfd), 0),
			      (int) bfd_get_flavour (abfd));
      if (osabi == KEZ_OSABI_UNKNOWN)
	continue;

      if (match != KEZ_OSABI_UNKNOWN)
	{
	  if ((match_specific && sniffer->arch != bfd_arch_unknown)
	      || (!match_specific && sniffer->arch == bfd_arch_unknown))
	    raise_internal_error (
	      __FILE__, __LINE__,
	      "kezarch_lookup_osabi: multiple %sspecific "
	      "OS ABI match for architecture %s flavour "
	      "%d: first match \"%s\", second match "
	      "\"%s\"",
	      match_specific ? "" : "non-",
	      bfd_printable_arch_mach (bfd_get_arch (abfd), 0),
	      (int) bfd_get_flavour (abfd), osabi_name_of (match),
	      osabi_name_of (osabi));
	  else if (sniffer->arch != bfd_arch_unknown)
	    {
	      match = osabi;
	      match_specific = 1;
	    }
	}
      else
	{
	  match = osabi;
	  if (sniffer->arch != bfd_arch_unknown)
	    match_specific = 1;
	}
    }
  return match;
}

/* Whether a machine of architecture A can run code of B, as BFD's
   compatibility test sees it.  */
static int
can_run_code_for (const struct bfd_arch_info *a, const struct bfd_arch_info *b)
{
  return a->compatible (a, b) == a;
}

void
kezarch_osabi_apply (struct kezarch_info info, struct kezarch *kezarch)
{
  if (info.osabi == KEZ_OSABI_UNKNOWN)
    return;

  for (struct kez_osabi_handler *handler = kez_osabi_handler_list;
       handler != nullptr; handler = handler->next)
    {
      if (handler->osabi != info.osabi)
	continue;
      if (info.bfd_arch_info == handler->arch_info
	  || can_run_code_for (info.bfd_arch_info, handler->arch_info))
	{
	  handler->init_osabi (info, kezarch);
	  return;
	}
    }

  emit_warning ("A handler for the OS ABI \"%s\" is not built into this "
		"configuration\nof KEZ.  Attempting to continue with the "
		"default %s settings.\n",
		osabi_name_of (info.osabi),
		info.bfd_arch_info->printable_name);
}

/* ------------------------------------------------------------------ */
/* The ELF sniffer.  */

#define MAX_NOTESZ 128

/* Whether the note at the start of NOTE (SECTSIZE bytes of the section)
   has owner NAME, descriptor size DESCSZ and type 1.  */
static int
check_note (struct bfd *abfd, asection *sect, kez_byte **note,
	    bfd_size_type *sectsize, const char *name, unsigned long descsz)
{
  unsigned long notesz = 4 * ((strlen (name) + 1 + 3) / 4);
  notesz += descsz;
  notesz = 4 * ((notesz + 3) / 4);
  kez_assert (notesz <= MAX_NOTESZ);

  if (*note == nullptr)
    {
      *sectsize = std::min ((bfd_size_type) bfd_section_size (sect),
			    (bfd_size_type) MAX_NOTESZ);
      *note = (kez_byte *) mem_zalloc_checked (MAX_NOTESZ);
      if (!bfd_get_section_contents (abfd, sect, *note, 0, *sectsize))
	{
	  *sectsize = 0;
	  return 0;
	}
    }

  /* The whole note, header included, must lie in what was read.  */
  if (*sectsize < notesz + 12)
    return 0;
  if (bfd_h_get_32 (abfd, *note) != strlen (name) + 1)
    return 0;
  if (strcmp ((const char *) *note + 12, name) != 0)
    return 0;
  if (bfd_h_get_32 (abfd, *note + 4) != descsz)
    return 0;
  if (bfd_h_get_32 (abfd, *note + 8) != NT_GNU_ABI_TAG)
    return 0;
  return 1;
}

/* The owner name of the published ABI-tag note format.  */
static const char abi_tag_owner[] = "GNU";

void
generic_elf_osabi_sniff_abi_tag_sections (struct bfd *abfd, asection *sect,
					  enum kez_osabi *osabi)
{
  const char *name = bfd_section_name (sect);
  kez_byte *note = nullptr;
  bfd_size_type sectsize = 0;
  try
    {
      if (strcmp (name, ".note.ABI-tag") == 0)
	{
	  if (check_note (abfd, sect, &note, &sectsize, abi_tag_owner, 16))
	    {
	      unsigned int abi_tag = bfd_h_get_32 (abfd, note + 16);
	      switch (abi_tag)
		{
		case 0:
		  *osabi = KEZ_OSABI_LINUX;
		  break;
		case 1:
		  *osabi = KEZ_OSABI_QUENMAR;
		  break;
		case 2:
		  *osabi = KEZ_OSABI_SOLARIS;
		  break;
		case 3:
		  *osabi = KEZ_OSABI_FREEBSD_ELF;
		  break;
		case 4:
		  *osabi = KEZ_OSABI_NETBSD_ELF;
		  break;
		default:
		  raise_internal_error (__FILE__, __LINE__,
					"generic_elf_osabi_sniff_abi_tag_"
					"sections: unknown OS number %d",
					abi_tag);
		}
	    }
	  else if (check_note (abfd, sect, &note, &sectsize, "FreeBSD", 4))
	    *osabi = KEZ_OSABI_FREEBSD_ELF;
	}
      else if (strcmp (name, ".note.netbsd.ident") == 0)
	{
	  if (check_note (abfd, sect, &note, &sectsize, "NetBSD", 4))
	    *osabi = KEZ_OSABI_NETBSD_ELF;
	}
      else if (strcmp (name, ".note.openbsd.ident") == 0)
	{
	  if (check_note (abfd, sect, &note, &sectsize, "OpenBSD", 4))
	    *osabi = KEZ_OSABI_OPENBSD_ELF;
	}
      else if (strcmp (name, ".note.netbsdcore.procinfo") == 0)
	*osabi = KEZ_OSABI_NETBSD_ELF;
    }
  catch (...)
    {
      mem_free (note);
      throw;
    }
  mem_free (note);
}

enum kez_osabi
elf_osabi_sniffer (struct bfd *abfd)
{
  enum kez_osabi osabi = KEZ_OSABI_UNKNOWN;

  /* The identification bytes at the start of the file.  */
  unsigned char ident[EI_NIDENT];
  file_ptr where = bfd_tell (abfd);
  int ok = (bfd_seek (abfd, 0, SEEK_SET) == 0
	    && bfd_bread (ident, EI_NIDENT, abfd) == EI_NIDENT);
  bfd_seek (abfd, where, SEEK_SET);
  if (!ok)
    return KEZ_OSABI_UNKNOWN;
  unsigned int elfosabi = ident[EI_OSABI];

  switch (elfosabi)
    {
    case ELFOSABI_NONE:
    case ELFOSABI_LINUX:
    case ELFOSABI_HPUX:
      if (elfosabi == ELFOSABI_HPUX)
	osabi = KEZ_OSABI_HPUX_ELF;
      for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
	generic_elf_osabi_sniff_abi_tag_sections (abfd, sect, &osabi);
      break;
    case ELFOSABI_NETBSD:
      osabi = KEZ_OSABI_NETBSD_ELF;
      break;
    case ELFOSABI_SOLARIS:
      osabi = KEZ_OSABI_SOLARIS;
      break;
    case ELFOSABI_FREEBSD:
      osabi = KEZ_OSABI_FREEBSD_ELF;
      break;
    case 13: /* OpenVMS */
      osabi = KEZ_OSABI_OPENVMS;
      break;
    }

  if (osabi == KEZ_OSABI_UNKNOWN && memcmp (&ident[8], "FreeBSD", 8) == 0)
    osabi = KEZ_OSABI_FREEBSD_ELF;

  return osabi;
}

/* ------------------------------------------------------------------ */
/* The setting.  */

static void
osabi_set_handler (char *, int, struct cmd_list_element *)
{
  if (strcmp (set_osabi_string, "auto") == 0)
    user_osabi_state = osabi_auto;
  else if (strcmp (set_osabi_string, "default") == 0)
    {
      user_selected_osabi = KEZ_OSABI_DEFAULT;
      user_osabi_state = osabi_user;
    }
  else if (strcmp (set_osabi_string, "none") == 0)
    {
      user_selected_osabi = KEZ_OSABI_UNKNOWN;
      user_osabi_state = osabi_user;
    }
  else
    {
      int i;
      for (i = 1; i < KEZ_OSABI_INVALID; i++)
	if (strcmp (set_osabi_string, osabi_name_of ((enum kez_osabi) i)) == 0)
	  {
	    user_selected_osabi = (enum kez_osabi) i;
	    user_osabi_state = osabi_user;
	    break;
	  }
      if (i == KEZ_OSABI_INVALID)
	raise_internal_error (__FILE__, __LINE__,
			      "Invalid OS ABI \"%s\" passed to command "
			      "handler.",
			      set_osabi_string);
    }

  struct kezarch_info info;
  kezarch_info_init (&info);
  /* Before any architecture support is registered there is nothing to
     update.  */
  if (target_kezarch_if_any () == nullptr)
    return;
  if (!kezarch_update_p (info))
    raise_internal_error (__FILE__, __LINE__, "Updating OS ABI failed.");
}

static void
osabi_show_handler (struct ui_file *file, int, struct cmd_list_element *,
		    const char *)
{
  if (user_osabi_state == osabi_auto)
    {
      struct kezarch *arch
	= (target_kezarch_if_any () != nullptr ? current_arch () : nullptr);
      stream_printf (file,
		     "The current OS ABI is \"auto\" (currently \"%s\").\n",
		     osabi_name_of (arch != nullptr ? kezarch_osabi (arch)
						    : KEZ_OSABI_UNKNOWN));
    }
  else
    stream_printf (file, "The current OS ABI is \"%s\".\n",
		   osabi_name_of (user_selected_osabi));
  stream_printf (file, "The default OS ABI is \"%s\".\n",
		 osabi_name_of (KEZ_OSABI_DEFAULT));
}

void
_initialize_kez_osabi (void)
{
  if (strcmp (osabi_name_of (KEZ_OSABI_INVALID), "<invalid>") != 0)
    raise_internal_error (__FILE__, __LINE__,
			  "_initialize_kez_osabi: name table out of sync");

  kezarch_add_osabi_sniffer (bfd_arch_unknown, bfd_target_elf_flavour,
			     elf_osabi_sniffer);

  install_setshow_enum_cmd (
    "osabi", COMMAND_SUPPORT, kez_osabi_available_names, &set_osabi_string,
    "Set OS ABI of target.", "Show OS ABI of target.", nullptr,
    osabi_set_handler, osabi_show_handler, &set_commands, &show_commands);
  user_osabi_state = osabi_auto;
}
