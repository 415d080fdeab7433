/* Choosing the current architecture from the user's settings, the
   executable and the target description; the default method of new
   architectures that searches the objfiles; helpers the architectures
   share.  */

#include "defs.h"
#include "init.h"
#include "arch-utils.h"
#include "frame.h"
#include "progspace.h"
#include "objfiles.h"
#include "osabi.h"
#include "regcache.h"
#include "current-target.h"
#include "target-descriptions.h"
#include "ui-file.h"
#include "utils.h"
#include "cli/cli-decode.h"
#include "kezarch.h"

#include <algorithm>
#include <string>
#include <vector>

/* Defined here, beside the architectures' displaced-stepping code that
   prints under it; run control's "set debug displaced" sets it.  */
unsigned int debug_displaced = 0;

/* ------------------------------------------------------------------ */
/* Default methods that reach above the architecture vector.  */

int
core_addr_lessthan (CORE_ADDR lhs, CORE_ADDR rhs)
{
  return lhs < rhs;
}

/* Displaced stepping: log switch of execution control.  */

void
displaced_step_copy_log (struct kezarch *arch, CORE_ADDR from, CORE_ADDR to,
			 const kez_byte *buf, size_t len)
{
  if (!debug_displaced)
    return;
  stream_printf (stdlog_stream, "displaced: copy %s->%s: ",
		 format_target_address (arch, from),
		 format_target_address (arch, to));
  // Each byte prints as two digits and a space, so the bytes 15 and 5 appear as "0f 05 ".
  for (size_t i = 0; i < len; i++)
    stream_printf (stdlog_stream, "%02x ", buf[i]);
  stream_printf (stdlog_stream, "\n");
}

// Copies the longest possible instruction length without decoding, so the bytes behind a shorter
// instruction come along. The saved bytes themselves serve as the closure; the caller owns it and
// releases it with simple_displaced_step_free_closure.
struct displaced_step_closure *
simple_displaced_step_copy_insn (struct kezarch *kezarch, CORE_ADDR from,
				 CORE_ADDR to, struct regcache *)
{
  size_t len = kezarch_max_insn_length (kezarch);
  kez_byte *buf = (kez_byte *) mem_alloc_checked (len);
  // Until both transfers have succeeded the cleanup owns BUF, so either throw frees it.
  // cleanup_discard_to then drops the cleanup without running it, because BUF is the result.
  struct cleanup *old = cleanup_push_xfree (buf);
  if (target_memory_read (from, buf, len) != 0)
    error_throw (ERR_MEMORY, "Cannot access memory at address %s",
		 hex_text (from));
  if (target_memory_write (to, buf, len) != 0)
    error_throw (ERR_MEMORY, "Cannot access memory at address %s",
		 hex_text (to));
  cleanup_discard_to (old);
  displaced_step_copy_log (kezarch, from, to, buf, len);
  return (struct displaced_step_closure *) buf;
}

// Fits only closures that are a single block, as simple_displaced_step_copy_insn makes them; one
// that owns further memory needs its own function.
void
simple_displaced_step_free_closure (struct kezarch *,
				    struct displaced_step_closure *closure)
{
  mem_free (closure);
}

/* ------------------------------------------------------------------ */
/* Selection.  */

static const struct bfd_arch_info *target_architecture_user;
static const char *set_architecture_string;
// Null-terminated choices of "set architecture". The command is given this pointer, so the array
// has to stay allocated.
static const char **arches;

// Unknown stands for "auto": kezarch_info_fill then goes on to the executable's byte order.
static enum bfd_endian target_byte_order_user = BFD_ENDIAN_UNKNOWN;
static const char endian_big[] = "big";
static const char endian_little[] = "little";
static const char endian_auto[] = "auto";
// set_endian tells the choices apart by address, so set_endian_string must hold one of these very
// pointers and not an equal string.
static const char *const endian_enum[] = {
  endian_big,
  endian_little,
  endian_auto,
  nullptr,
};
static const char *set_endian_string = endian_auto;

/* The configured defaults.  */
static const char default_bfd_arch_name[] = "i386:x86-64";
static const char default_bfd_target_name[] = "pe-x86-64";
static const char configured_target_name[] = "x86_64-w64-mingw32";
// Filled on first need, by kezarch_info_fill or by initialize_current_architecture.
static const struct bfd_arch_info *default_bfd_arch;
static enum bfd_endian default_byte_order = BFD_ENDIAN_UNKNOWN;

static enum bfd_endian configured_byte_order (void);

/* The architecture of a request reconciled with that of its target
   description.  */
static const struct bfd_arch_info *
choose_architecture_for_target (const struct target_desc *target_desc,
				const struct bfd_arch_info *selected)
{
  // A side without an opinion gives way to the other. If both are null the result is null, and
  // kezarch_info_fill falls back to the default.
  const struct bfd_arch_info *from_target = tdesc_arch_of (target_desc);
  if (selected == nullptr)
    return from_target;
  if (from_target == nullptr)
    return selected;
  if (selected == from_target)
    return selected;

  // Both directions are asked, because each architecture brings its own function and the two
  // answers may differ.
  const struct bfd_arch_info *compat1
    = selected->compatible (selected, from_target);
  const struct bfd_arch_info *compat2
    = from_target->compatible (from_target, selected);

  if (compat1 == nullptr && compat2 == nullptr)
    {
      // The description can accept SELECTED although neither function finds a match; its own
      // architecture is then used without a warning.
      if (tdesc_accepts_arch (target_desc, selected))
	return from_target;
      emit_warning ("Selected architecture %s is not compatible "
		    "with reported target architecture %s",
		    selected->printable_name, from_target->printable_name);
      return selected;
    }
  if (compat1 == nullptr)
    return compat2;
  if (compat2 == nullptr)
    return compat1;
  if (compat1 == compat2)
    return compat1;
  // Here both answers exist but name different machines. The default entry of a family is the less
  // specific one, so the other is preferred: if compat1 is the default and compat2 a particular
  // machine, compat2 is returned. Only when neither is a default does the selection stand, with a
  // warning.
  if (compat1->the_default)
    return compat2;
  if (compat2->the_default)
    return compat1;
  emit_warning ("Selected architecture %s is ambiguous with "
		"reported target architecture %s",
		selected->printable_name, from_target->printable_name);
  return selected;
}

// Completes what the caller left open, strongest source first: for the architecture the request,
// then the user's setting, the executable and the built-in default. A value from the caller is
// kept, except that a target description may still replace the architecture.
void
kezarch_info_fill (struct kezarch_info *info)
{
  if (info->bfd_arch_info == nullptr)
    info->bfd_arch_info = target_architecture_user;
  // Unknown and obscure mean that BFD could not tell, so such a file must not keep the default
  // from being used.
  if (info->bfd_arch_info == nullptr && info->abfd != nullptr
      && bfd_get_arch (info->abfd) != bfd_arch_unknown
      && bfd_get_arch (info->abfd) != bfd_arch_obscure)
    info->bfd_arch_info = bfd_get_arch_info (info->abfd);

  if (info->target_desc != nullptr)
    info->bfd_arch_info = choose_architecture_for_target (info->target_desc,
							  info->bfd_arch_info);

  if (info->bfd_arch_info == nullptr)
    {
      // Scanned here as well, so that a lookup made before initialize_current_architecture still
      // has a default.
      if (default_bfd_arch == nullptr)
	default_bfd_arch = bfd_scan_arch (default_bfd_arch_name);
      info->bfd_arch_info = default_bfd_arch;
    }

  if (info->byte_order == BFD_ENDIAN_UNKNOWN)
    info->byte_order = target_byte_order_user;
  // A file marked neither big nor little leaves the order unknown, and the default below decides.
  if (info->byte_order == BFD_ENDIAN_UNKNOWN && info->abfd != nullptr)
    info->byte_order = (bfd_big_endian (info->abfd)	 ? BFD_ENDIAN_BIG
			: bfd_little_endian (info->abfd) ? BFD_ENDIAN_LITTLE
							 : BFD_ENDIAN_UNKNOWN);
  if (info->byte_order == BFD_ENDIAN_UNKNOWN)
    {
      if (default_byte_order == BFD_ENDIAN_UNKNOWN)
	default_byte_order = configured_byte_order ();
      info->byte_order = default_byte_order;
    }
  // Assigned without a test, so a separate code order set by the caller does not survive.
  info->byte_order_for_code = info->byte_order;

  // The lookup may itself answer unknown. Only then is the target description asked, and after it
  // the default is taken.
  if (info->osabi == KEZ_OSABI_UNINITIALIZED)
    info->osabi = kezarch_lookup_osabi (info->abfd);
  if (info->osabi == KEZ_OSABI_UNKNOWN && info->target_desc != nullptr)
    info->osabi = tdesc_osabi_of (info->target_desc);
  if (info->osabi == KEZ_OSABI_UNKNOWN)
    info->osabi = KEZ_OSABI_DEFAULT;

  kez_assert (info->bfd_arch_info != NULL);
}

// Cached registers are laid out for the old architecture, so all regcaches are dropped with the
// switch.
void
set_target_kezarch (struct kezarch *new_kezarch)
{
  kezarch_make_current (new_kezarch);
  invalidate_all_regcaches ();
}

// INFO is a copy, so what is filled in here does not reach the caller. The result is 1 even when
// the architecture found is already current; on 0 the current one stays in place.
int
kezarch_update_p (struct kezarch_info info)
{
  // The executable of the current program space takes precedence over the core file.
  if (info.abfd == nullptr)
    info.abfd = (current_program_space != nullptr ? current_program_space->ebfd
						  : nullptr);
  if (info.abfd == nullptr)
    info.abfd = core_bfd;
  if (info.target_desc == nullptr)
    info.target_desc = inferior_tdesc ();

  struct kezarch *new_kezarch = kezarch_find_by_info (info);
  if (new_kezarch == nullptr)
    {
      if (kezarch_debug)
	stream_printf (stdlog_stream,
		       "kezarch_update_p: Architecture not found\n");
      return 0;
    }
  // Leaving here keeps the regcaches, which set_target_kezarch would throw away.
  if (new_kezarch == target_kezarch_if_any ())
    {
      if (kezarch_debug)
	stream_printf (stdlog_stream,
		       "kezarch_update_p: Architecture %s (%s) unchanged\n",
		       hex_pointer_text (new_kezarch),
		       kezarch_bfd_arch_info (new_kezarch)->printable_name);
      return 1;
    }
  if (kezarch_debug)
    stream_printf (stdlog_stream,
		   "kezarch_update_p: New architecture %s (%s) selected\n",
		   hex_pointer_text (new_kezarch),
		   kezarch_bfd_arch_info (new_kezarch)->printable_name);
  set_target_kezarch (new_kezarch);
  return 1;
}

// ABFD is taken as given, with no fallback to the current executable or core file, and the switch
// is made even if the result is already current.
void
set_arch_from_file (struct bfd *abfd)
{
  struct kezarch_info info;
  kezarch_info_init (&info);
  info.abfd = abfd;
  info.target_desc = inferior_tdesc ();
  struct kezarch *kezarch = kezarch_find_by_info (info);
  if (kezarch == nullptr)
    raise_error ("Architecture of file not recognized.");
  set_target_kezarch (kezarch);
}

struct kezarch *
current_arch (void)
{
  // A frame can have another architecture than the target as a whole, so the selected frame is
  // asked first.
  if (frames_available ())
    return frame_get_arch (get_selected_frame (nullptr));
  return target_kezarch ();
}

/* The printable name of the current architecture, or "unknown" before
   any architecture exists.  */
static const char *
current_arch_name (void)
{
  struct kezarch *arch = target_kezarch_if_any ();
  return arch != nullptr ? kezarch_bfd_arch_info (arch)->printable_name
			 : "unknown";
}

static void
show_endian (struct ui_file *file, int, struct cmd_list_element *,
	     const char *)
{
  struct kezarch *arch = target_kezarch_if_any ();
  // Before any architecture exists BIG is 0, and the automatic text says little endian.
  int big = arch != nullptr && kezarch_byte_order (arch) == BFD_ENDIAN_BIG;
  if (target_byte_order_user == BFD_ENDIAN_UNKNOWN)
    {
      if (big)
	stream_printf (file, "The target endianness is set automatically "
			     "(currently big endian)\n");
      else
	stream_printf (file, "The target endianness is set automatically "
			     "(currently little endian)\n");
    }
  else if (target_byte_order_user == BFD_ENDIAN_BIG)
    stream_printf (file, "The target is assumed to be big endian\n");
  else
    stream_printf (file, "The target is assumed to be little endian\n");
}

static void
set_endian (char *, int from_tty, struct cmd_list_element *c)
{
  struct kezarch_info info;
  kezarch_info_init (&info);

  if (set_endian_string == endian_auto)
    {
      // Cleared before the update because kezarch_info_fill reads it; an earlier "big" would
      // otherwise decide the automatic choice.
      target_byte_order_user = BFD_ENDIAN_UNKNOWN;
      /* Before any architecture support is part of the build there is
	 nothing to select.  */
      if (target_kezarch_if_any () != nullptr && !kezarch_update_p (info))
	raise_internal_error (__FILE__, __LINE__,
			      "set_endian: architecture update failed");
    }
  else if (set_endian_string == endian_little)
    {
      // An explicit order travels in INFO and is stored in target_byte_order_user only once an
      // architecture was found for it, so a refused request leaves the earlier setting in force.
      info.byte_order = BFD_ENDIAN_LITTLE;
      if (!kezarch_update_p (info))
	stdout_printf ("Little endian target not supported by KEZ\n");
      else
	target_byte_order_user = BFD_ENDIAN_LITTLE;
    }
  else if (set_endian_string == endian_big)
    {
      info.byte_order = BFD_ENDIAN_BIG;
      if (!kezarch_update_p (info))
	stdout_printf ("Big endian target not supported by KEZ\n");
      else
	target_byte_order_user = BFD_ENDIAN_BIG;
    }
  else
    raise_internal_error (__FILE__, __LINE__, "set_endian: bad value");

  // Reads target_byte_order_user and not the word just typed, so after a refusal it reports the
  // order still in force.
  show_endian (stdout_stream, from_tty, c, nullptr);
}

static void
show_architecture (struct ui_file *file, int, struct cmd_list_element *,
		   const char *)
{
  if (target_architecture_user == nullptr)
    stream_printf (file,
		   "The target architecture is set automatically "
		   "(currently %s)\n",
		   current_arch_name ());
  else
    stream_printf (file, "The target architecture is assumed to be %s\n",
		   set_architecture_string);
}

static void
set_architecture (char *, int from_tty, struct cmd_list_element *c)
{
  struct kezarch_info info;
  kezarch_info_init (&info);

  // Compared by content, since equal literals need not share an address.
  if (strcmp (set_architecture_string, "auto") == 0)
    {
      target_architecture_user = nullptr;
      if (target_kezarch_if_any () != nullptr && !kezarch_update_p (info))
	raise_internal_error (__FILE__, __LINE__,
			      "could not select an architecture "
			      "automatically");
    }
  else
    {
      info.bfd_arch_info = bfd_scan_arch (set_architecture_string);
      // The user can only pick names from ARCHES, so a failed scan is an internal error and not a
      // typing mistake.
      if (info.bfd_arch_info == nullptr)
	raise_internal_error (__FILE__, __LINE__,
			      "set_architecture: bfd_scan_arch failed");
      // As with the byte order, the choice is stored only after the update succeeded.
      if (kezarch_update_p (info))
	target_architecture_user = info.bfd_arch_info;
      else
	stdout_printf ("Architecture `%s' not recognized.\n",
		       set_architecture_string);
    }
  show_architecture (stdout_stream, from_tty, c, nullptr);
}

/* The byte order of the configured default target vector, else the
   configured target name's.  */
static enum bfd_endian
configured_byte_order (void)
{
  const bfd_target *target
    = bfd_find_target (default_bfd_target_name, nullptr);
  if (target != nullptr)
    {
      // A target vector with any other byte order falls through to the test of the name.
      if (target->byteorder == BFD_ENDIAN_BIG)
	return BFD_ENDIAN_BIG;
      if (target->byteorder == BFD_ENDIAN_LITTLE)
	return BFD_ENDIAN_LITTLE;
    }
  const char *dash = strchr (configured_target_name, '-');
  // Only the two letters before the first dash count: "mipsel-linux" has "el" there and is little
  // endian, "mips-linux" has "ps" and is big. The length test keeps dash[-2] inside the string.
  if (dash != nullptr && dash - configured_target_name >= 2 && dash[-2] == 'e'
      && dash[-1] == 'l')
    return BFD_ENDIAN_LITTLE;
  return BFD_ENDIAN_BIG;
}

// Architectures have to be registered before this runs, since the list of names is taken once and
// becomes the choices of the command.
void
initialize_current_architecture (void)
{
  arches = kezarch_architecture_names ();

  default_bfd_arch = bfd_scan_arch (default_bfd_arch_name);
  if (default_bfd_arch == nullptr)
    {
      // When BFD does not know the configured name, the alphabetically first architecture is used;
      // sorting makes that choice independent of the order of registration.
      std::vector<const char *> sorted;
      for (const char **p = arches; *p != nullptr; ++p)
	sorted.push_back (*p);
      if (sorted.empty ())
	raise_internal_error (__FILE__, __LINE__,
			      "initialize_current_architecture: No arch");
      std::sort (
	sorted.begin (), sorted.end (),
	[] (const char *a, const char *b) { return strcmp (a, b) < 0; });
      default_bfd_arch = bfd_scan_arch (sorted[0]);
      if (default_bfd_arch == nullptr)
	raise_internal_error (__FILE__, __LINE__,
			      "initialize_current_architecture: "
			      "Arch not found");
    }

  if (default_byte_order == BFD_ENDIAN_UNKNOWN)
    default_byte_order = configured_byte_order ();

  /* Until an architecture support registers an init function there is
     nothing to select; the settings still exist, with "auto" alone.  */
  if (arches[0] != nullptr)
    {
      struct kezarch_info info;
      kezarch_info_init (&info);
      info.bfd_arch_info = default_bfd_arch;
      info.byte_order = default_byte_order;
      info.byte_order_for_code = default_byte_order;
      if (!kezarch_update_p (info))
	raise_internal_error (__FILE__, __LINE__,
			      "initialize_current_architecture: Selection "
			      "of initial architecture failed");
    }

  // With 3 names COUNT is 3 and the array grows to 5 slots: "auto" goes to index 3 and the null to
  // index 4. This has to follow the test of arches[0] above, because "auto" would make an empty
  // list look filled.
  size_t count = 0;
  while (arches[count] != nullptr)
    count++;
  arches = (const char **) mem_realloc_checked (
    arches, (count + 2) * sizeof (const char *));
  arches[count] = "auto";
  arches[count + 1] = nullptr;
  set_architecture_string = "auto";

  install_setshow_enum_cmd (
    "architecture", COMMAND_SUPPORT, arches, &set_architecture_string,
    "Set architecture of target.", "Show architecture of target.", nullptr,
    set_architecture, show_architecture, &set_commands, &show_commands);
  add_alias_cmd ("processor", "architecture", COMMAND_SUPPORT, 1,
		 &set_commands);
}

void
current_architecture_init (void)
{
  initialize_current_architecture ();
}

void
_initialize_kezarch_utils (void)
{
  // The choices are a fixed array, so unlike "set architecture" this command does not depend on
  // the registered architectures.
  install_setshow_enum_cmd ("endian", COMMAND_SUPPORT, endian_enum,
			    &set_endian_string, "Set endianness of target.",
			    "Show endianness of target.", nullptr, set_endian,
			    show_endian, &set_commands, &show_commands);
}
