/* Memory regions: the target's memory map or the user's own list, the
   "mem" commands, and the region each address lies in.  */

#include "defs.h"
#include "pager.h"
#include "memattr.h"
#include "expression.h"
#include "init.h"
#include "kezarch.h"
#include "target.h"
#include "dcache.h"
#include "ui-file.h"
#include "utils.h"
#include "cli/cli-args.h"
#include "cli/cli-decode.h"
#include "common/print-utils.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{

/* The regions of the target's memory map, fetched the first time a
   region is needed.  */
std::vector<struct mem_region> target_mem_region_list;
bool target_mem_regions_valid;
/* The user's own list, once the user changed regions.  */
std::vector<struct mem_region> user_mem_region_list;
/* The list in use: one of the two above.  */
std::vector<struct mem_region> *mem_region_list = &target_mem_region_list;
/* The number of the last region the user defined.  */
int mem_number;

/* Whether accesses outside a memory map are refused.  */
int inaccessible_by_default = 1;

struct cmd_list_element *mem_set_cmdlist;
struct cmd_list_element *mem_show_cmdlist;

const struct mem_attrib default_mem_attrib = { MEM_RW, 0, 0, 0, 0, -1 };
const struct mem_attrib unknown_mem_attrib = { MEM_NONE, 0, 0, 0, 0, -1 };

bool
mem_use_target ()
{
  return mem_region_list == &target_mem_region_list;
}

void
require_target_regions ()
{
  if (mem_use_target () && !target_mem_regions_valid)
    {
      target_mem_regions_valid = true;
      target_mem_region_list.clear ();
      struct mem_region_vector *map = target_memory_map ();
      if (map != nullptr)
	{
	  target_mem_region_list.assign (map->regions,
					 map->regions + map->count);
	  mem_region_vector_free (map);
	}
    }
}

bool
region_lo_less (const struct mem_region &a, const struct mem_region &b)
{
  return a.lo < b.lo;
}

/* Make the user's list the one in use, starting as a copy of the
   target's.  */
void
mem_regions_take_over (int from_tty)
{
  if (!mem_use_target ())
    return;
  user_mem_region_list.clear ();
  mem_region_list = &user_mem_region_list;
  if (target_mem_regions_valid && !target_mem_region_list.empty ())
    {
      if (from_tty)
	emit_warning ("Switching to manual control of memory regions; use "
		      "\"mem auto\" to fetch regions from the target again.");
      user_mem_region_list = target_mem_region_list;
    }
}

void
create_mem_region (CORE_ADDR lo, CORE_ADDR hi, const struct mem_attrib *attrib)
{
  if (lo >= hi && hi != 0)
    {
      stdout_printf ("invalid memory region: low >= high\n");
      return;
    }

  std::vector<struct mem_region> &list = *mem_region_list;
  struct mem_region probe = {};
  probe.lo = lo;
  auto it
    = std::lower_bound (list.begin (), list.end (), probe, region_lo_less);
  size_t ix = it - list.begin ();

  /* Only the neighbours can overlap a region of a sorted list without
     overlaps.  */
  for (size_t i = ix > 0 ? ix - 1 : 0; i <= ix && i < list.size (); i++)
    {
      const struct mem_region &n = list[i];
      if ((lo >= n.lo && (lo < n.hi || n.hi == 0))
	  || (hi > n.lo && (hi <= n.hi || n.hi == 0))
	  || (lo <= n.lo && ((hi >= n.hi && n.hi != 0) || hi == 0)))
	{
	  stdout_printf ("overlapping memory region\n");
	  return;
	}
    }

  struct mem_region region = {};
  region.lo = lo;
  region.hi = hi;
  region.number = ++mem_number;
  region.enabled_p = 1;
  region.attrib = *attrib;
  list.insert (list.begin () + ix, region);
}

void
mem_command (char *args, int from_tty)
{
  if (args == nullptr)
    error_argument_required ("No mem");

  /* "mem auto" goes back to the target's regions.  */
  if (strcmp (args, "auto") == 0)
    {
      if (mem_use_target ())
	return;
      user_mem_region_list.clear ();
      mem_region_list = &target_mem_region_list;
      return;
    }

  mem_regions_take_over (from_tty);

  const char *cursor = args;
  char *tok = arg_extract_next (&cursor);
  if (tok == nullptr)
    raise_error ("no lo address");
  std::string word = tok;
  mem_free (tok);
  CORE_ADDR lo = eval_string_to_address (word.c_str ());

  tok = arg_extract_next (&cursor);
  if (tok == nullptr)
    raise_error ("no hi address");
  word = tok;
  mem_free (tok);
  CORE_ADDR hi = eval_string_to_address (word.c_str ());

  struct mem_attrib attrib = default_mem_attrib;
  while ((tok = arg_extract_next (&cursor)) != nullptr)
    {
      word = tok;
      mem_free (tok);
      const char *w = word.c_str ();
      if (strcmp (w, "rw") == 0)
	attrib.mode = MEM_RW;
      else if (strcmp (w, "ro") == 0)
	attrib.mode = MEM_RO;
      else if (strcmp (w, "wo") == 0)
	attrib.mode = MEM_WO;
      else if (strcmp (w, "8") == 0)
	attrib.width = 1;
      else if (strcmp (w, "16") == 0)
	{
	  if ((lo % 2 != 0) || (hi % 2 != 0))
	    raise_error ("region bounds not 16 bit aligned");
	  attrib.width = 2;
	}
      else if (strcmp (w, "32") == 0)
	{
	  if ((lo % 4 != 0) || (hi % 4 != 0))
	    raise_error ("region bounds not 32 bit aligned");
	  attrib.width = 3;
	}
      else if (strcmp (w, "64") == 0)
	{
	  if ((lo % 8 != 0) || (hi % 8 != 0))
	    raise_error ("region bounds not 64 bit aligned");
	  attrib.width = 4;
	}
      else if (strcmp (w, "cache") == 0)
	attrib.cache = 1;
      else if (strcmp (w, "nocache") == 0)
	attrib.cache = 0;
      else
	raise_error ("unknown attribute: %s", w);
    }

  create_mem_region (lo, hi, &attrib);
}

void
info_mem_command (char *, int)
{
  if (mem_use_target ())
    stdout_printf ("Using memory regions provided by the target.\n");
  else
    stdout_printf ("Using user-defined memory regions.\n");

  require_target_regions ();

  if (mem_region_list->empty ())
    {
      stdout_printf ("There are no memory regions defined.\n");
      return;
    }

  struct kezarch *arch = target_kezarch_if_any ();
  bool wide = arch == nullptr || kezarch_addr_bit (arch) > 32;
  const char *pad = wide ? "        " : "";
  int digits = wide ? 16 : 8;

  stdout_printf ("Num Enb Low Addr   %sHigh Addr  %sAttrs \n", pad, pad);
  for (const struct mem_region &m : *mem_region_list)
    {
      stdout_printf ("%-3d %-3c\t", m.number, m.enabled_p ? 'y' : 'n');
      stdout_printf ("%s ", hex_string_custom (m.lo, digits));
      if (m.hi == 0)
	stdout_printf ("%s ", wide ? "0x10000000000000000" : "0x100000000");
      else
	stdout_printf ("%s ", hex_string_custom (m.hi, digits));

      switch (m.attrib.mode)
	{
	case MEM_RW:
	  stdout_printf ("rw ");
	  break;
	case MEM_RO:
	  stdout_printf ("ro ");
	  break;
	case MEM_WO:
	  stdout_printf ("wo ");
	  break;
	case MEM_FLASH:
	  stdout_printf ("flash blocksize 0x%x ", m.attrib.blocksize);
	  break;
	default:
	  break;
	}
      switch (m.attrib.width)
	{
	case 1:
	  stdout_printf ("8 ");
	  break;
	case 2:
	  stdout_printf ("16 ");
	  break;
	case 3:
	  stdout_printf ("32 ");
	  break;
	case 4:
	  stdout_printf ("64 ");
	  break;
	default:
	  break;
	}
      stdout_printf (m.attrib.cache ? "cache " : "nocache ");
      stdout_printf ("\n");
    }
  stream_flush (stdout_stream);
}

struct mem_region *
find_region_numbered (int number)
{
  for (struct mem_region &m : *mem_region_list)
    if (m.number == number)
      return &m;
  return nullptr;
}

/* Apply FN to the regions ARGS numbers, or to all of them.  */
template <typename Fn>
void
for_each_region_numbered (const char *args, Fn fn)
{
  struct number_range_state state;
  start_number_range (&state, args);
  while (!state.finished)
    {
      int num = next_number_in_range (&state);
      struct mem_region *m = find_region_numbered (num);
      if (m == nullptr)
	stdout_printf ("No memory region number %d.\n", num);
      else
	fn (m);
    }
}

void
change_enabled (char *args, int from_tty, int enabled)
{
  mem_regions_take_over (from_tty);
  target_dcache_invalidate_current ();
  if (args == nullptr || *skip_blanks (args) == '\0')
    {
      for (struct mem_region &m : *mem_region_list)
	m.enabled_p = enabled;
      return;
    }
  for_each_region_numbered (
    args, [&] (struct mem_region *m) { m->enabled_p = enabled; });
}

void
enable_mem_command (char *args, int from_tty)
{
  change_enabled (args, from_tty, 1);
}

void
disable_mem_command (char *args, int from_tty)
{
  change_enabled (args, from_tty, 0);
}

void
delete_mem_command (char *args, int from_tty)
{
  mem_regions_take_over (from_tty);
  target_dcache_invalidate_current ();
  command_no_repeat ();
  if (args == nullptr || *skip_blanks (args) == '\0')
    {
      if (ask_user ("Delete all memory regions? "))
	mem_region_list->clear ();
      return;
    }
  std::vector<int> doomed;
  for_each_region_numbered (
    args, [&] (struct mem_region *m) { doomed.push_back (m->number); });
  std::vector<struct mem_region> &list = *mem_region_list;
  list.erase (std::remove_if (list.begin (), list.end (),
			      [&] (const struct mem_region &m) {
				return std::find (doomed.begin (),
						  doomed.end (), m.number)
				       != doomed.end ();
			      }),
	      list.end ());
}

void
show_inaccessible_by_default (struct ui_file *file, int,
			      struct cmd_list_element *, const char *)
{
  if (inaccessible_by_default)
    stream_printf (file, "Unknown memory addresses will "
			 "be treated as inaccessible.\n");
  else
    stream_printf (file, "Unknown memory addresses will be treated as RAM.\n");
}

void
mem_set_command (char *, int)
{
}

void
mem_show_command (char *, int)
{
}

} // namespace

struct mem_region *
memory_region_at (CORE_ADDR addr)
{
  static struct mem_region region;

  require_target_regions ();

  CORE_ADDR lo = 0;
  CORE_ADDR hi = 0;
  for (struct mem_region &m : *mem_region_list)
    {
      if (!m.enabled_p)
	continue;
      if (addr >= m.lo && (addr < m.hi || m.hi == 0))
	return &m;
      if (addr >= m.hi && m.hi != 0 && lo < m.hi)
	lo = m.hi;
      if (addr <= m.lo && (hi == 0 || hi > m.lo))
	hi = m.lo;
    }

  region.lo = lo;
  region.hi = hi;
  region.number = 0;
  region.enabled_p = 1;
  if (inaccessible_by_default && !mem_region_list->empty ())
    region.attrib = unknown_mem_attrib;
  else
    region.attrib = default_mem_attrib;
  return &region;
}

void
memory_regions_target_forget (void)
{
  target_mem_region_list.clear ();
  target_mem_regions_valid = false;
}

void
_initialize_mem (void)
{
  install_top_cmd ("mem", COMMAND_OBSCURE, mem_command,
		   "Define attributes for memory region or reset memory "
		   "region handling to\ntarget-based.\n"
		   "Usage: mem auto\n"
		   "       mem <lo addr> <hi addr> [<mode> <width> <cache>],\n"
		   "where <mode>  may be rw (read/write), ro (read-only) or "
		   "wo (write-only),\n"
		   "      <width> may be 8, 16, 32, or 64, and\n"
		   "      <cache> may be cache or nocache");

  install_cmd ("mem", COMMAND_OBSCURE, enable_mem_command,
	       "Enable memory region.\n"
	       "Arguments are the code numbers of the memory regions to "
	       "enable.\n"
	       "Usage: enable mem <code number>...\n"
	       "Do \"info mem\" to see current list of code numbers.",
	       &enable_subcommands);
  install_cmd ("mem", COMMAND_OBSCURE, disable_mem_command,
	       "Disable memory region.\n"
	       "Arguments are the code numbers of the memory regions to "
	       "disable.\n"
	       "Usage: disable mem <code number>...\n"
	       "Do \"info mem\" to see current list of code numbers.",
	       &disable_subcommands);
  install_cmd ("mem", COMMAND_OBSCURE, delete_mem_command,
	       "Delete memory region.\n"
	       "Arguments are the code numbers of the memory regions to "
	       "delete.\n"
	       "Usage: delete mem <code number>...\n"
	       "Do \"info mem\" to see current list of code numbers.",
	       &delete_subcommands);

  install_info_cmd ("mem", info_mem_command, "Memory region attributes");

  install_prefix_cmd ("mem", COMMAND_OBSCURE, mem_set_command,
		      "Memory regions settings", &mem_set_cmdlist, "set mem ",
		      0, &set_commands);
  install_prefix_cmd ("mem", COMMAND_OBSCURE, mem_show_command,
		      "Memory regions settings", &mem_show_cmdlist,
		      "show mem  ", 0, &show_commands);
  install_setshow_boolean_cmd (
    "inaccessible-by-default", COMMAND_OBSCURE, &inaccessible_by_default,
    "Set handling of unknown memory regions.",
    "Show handling of unknown memory regions.",
    "If on, and some memory map is defined, debugger "
    "will emit errors on\naccesses to memory not "
    "defined in the memory map. If off, accesses to "
    "all\nmemory addresses will be allowed.",
    nullptr, show_inaccessible_by_default, &mem_set_cmdlist,
    &mem_show_cmdlist);
}
