/* Static probes: the registry of probe kinds, probe location texts, the
   probe at a pc and the "info probes" listing.  */

#include "defs.h"

#include <algorithm>
#include <cstring>
#include <regex.h>

#include "cli/cli-args.h"
#include "cli/cli-decode.h"
#include "cleanups.h"
#include "exceptions.h"
#include "frame.h"
#include "progspace.h"
#include "init.h"
#include "kezarch.h"
#include "objfiles.h"
#include "probe.h"
#include "symtab.h"
#include "ui-out.h"
#include "utils.h"

static std::vector<const struct probe_ops *> all_probe_ops;
static const struct objfile_registry_key *probes_key;

void
probe_ops_register (const struct probe_ops *ops)
{
  all_probe_ops.push_back (ops);
}

int
probe_keyword_match (const char **cursor, const char *const *keywords)
{
  for (const char *const *k = keywords; *k != nullptr; k++)
    {
      size_t len = strlen (*k);
      if (strncmp (*cursor, *k, len) != 0)
	continue;
      /* The keyword alone names the kind too, so that its missing
	 argument is reported.  */
      if ((*cursor)[len] == '\0')
	{
	  *cursor += len;
	  return 1;
	}
      if (isspace ((unsigned char) (*cursor)[len]))
	{
	  *cursor += len + 1;
	  return 1;
	}
    }
  return 0;
}

const struct probe_ops *
probe_linespec_kind (const char **cursor)
{
  for (const struct probe_ops *ops : all_probe_ops)
    if (ops->linespec_matches != nullptr && ops->linespec_matches (cursor))
      return ops;
  return nullptr;
}

/* The probes an object file holds, read on first use.  */
struct objfile_probe_list
{
  std::vector<struct probe *> probes;
};

static void
probes_free (struct objfile *, void *data)
{
  auto *list = (struct objfile_probe_list *) data;
  for (struct probe *p : list->probes)
    p->pops->destroy (p);
  delete list;
}

/* Whether OBJFILE can hold probes: an ELF file that is not a separate
   debug file.  */
static int
objfile_offers_probes (struct objfile *objfile)
{
  return objfile->obfd != nullptr
	 && bfd_get_flavour (objfile->obfd) == bfd_target_elf_flavour
	 && objfile->separate_debug_objfile_backlink == nullptr;
}

const std::vector<struct probe *> &
objfile_probes_get (struct objfile *objfile)
{
  auto *list
    = (struct objfile_probe_list *) objfile_registry_get (objfile, probes_key);
  if (list == nullptr)
    {
      list = new objfile_probe_list ();
      if (objfile_offers_probes (objfile))
	for (const struct probe_ops *ops : all_probe_ops)
	  if (ops->objfile_probes != nullptr)
	    ops->objfile_probes (&list->probes, objfile);
      objfile_registry_set (objfile, probes_key, list);
    }
  return list->probes;
}

CORE_ADDR
probe_address_get (struct probe *probe, struct objfile *objfile)
{
  return probe->pops->probe_address (probe, objfile);
}

unsigned
probe_argument_count (struct probe *probe, struct stack_frame *frame)
{
  return probe->pops->get_probe_argument_count (probe, frame);
}

struct value *
probe_argument_evaluate (struct probe *probe, unsigned n,
			 struct stack_frame *frame)
{
  return probe->pops->evaluate_probe_argument (probe, n, frame);
}

/* Whether the file name NAME is TARGET or ends in TARGET as its last path
   component.  */
static int
objfile_name_matches (const char *name, const char *target)
{
  if (strcmp (name, target) == 0)
    return 1;
  const char *base = strrchr (name, '/');
  return base != nullptr && strcmp (base + 1, target) == 0;
}

std::vector<struct symtab_and_line>
probe_locations_decode (const char **cursor)
{
  const char *whole = *cursor;
  const char *p = *cursor;
  const struct probe_ops *kind = probe_linespec_kind (&p);
  if (kind == nullptr)
    raise_error ("'%s' is not a probe linespec", whole);
  p = skip_blanks_const (p);
  if (*p == '\0')
    raise_error ("argument to `%s' missing", whole);
  const char *end = p;
  while (*end != '\0' && !isspace ((unsigned char) *end))
    end++;
  std::string spec (p, end - p);
  std::string obj_name, provider, name;
  size_t c1 = spec.find (':');
  if (c1 == std::string::npos)
    name = spec;
  else
    {
      size_t c2 = spec.find (':', c1 + 1);
      if (c2 == std::string::npos)
	{
	  provider = spec.substr (0, c1);
	  name = spec.substr (c1 + 1);
	  if (provider.empty ())
	    raise_error ("invalid provider name");
	}
      else
	{
	  obj_name = spec.substr (0, c1);
	  provider = spec.substr (c1 + 1, c2 - c1 - 1);
	  name = spec.substr (c2 + 1);
	  if (obj_name.empty ())
	    raise_error ("invalid objfile name");
	  if (provider.empty ())
	    raise_error ("invalid provider name");
	}
    }
  if (name.empty ())
    raise_error ("no probe name specified");

  std::vector<struct symtab_and_line> result;
  for (struct program_space *pspace = program_spaces; pspace != nullptr;
       pspace = pspace->next)
    for (struct objfile *objfile = pspace->objfiles; objfile != nullptr;
	 objfile = objfile->next)
      {
	if (!objfile_offers_probes (objfile))
	  continue;
	if (!obj_name.empty ()
	    && !objfile_name_matches (objfile_name (objfile),
				      obj_name.c_str ()))
	  continue;
	for (struct probe *probe : objfile_probes_get (objfile))
	  {
	    if (kind->objfile_probes != nullptr && probe->pops != kind)
	      continue;
	    if (!provider.empty () && provider != probe->provider)
	      continue;
	    if (name != probe->name)
	      continue;
	    struct symtab_and_line sal = {};
	    sal.pc = probe_address_get (probe, objfile);
	    sal.explicit_pc = 1;
	    sal.pspace = pspace;
	    sal.probe = probe;
	    sal.probe_objfile = objfile;
	    result.push_back (sal);
	  }
      }
  if (result.empty ())
    error_throw (ERR_NOT_FOUND,
		 "No probe matching objfile=`%s', provider=`%s', "
		 "name=`%s'",
		 obj_name.empty () ? "<any>" : obj_name.c_str (),
		 provider.empty () ? "<any>" : provider.c_str (),
		 name.c_str ());
  *cursor = end;
  return result;
}

struct bound_probe_s
probe_find_by_pc (CORE_ADDR pc)
{
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      if (!objfile_offers_probes (objfile) || objfile->sect_index_text < 0)
	continue;
      for (struct probe *probe : objfile_probes_get (objfile))
	if (probe_address_get (probe, objfile) == pc)
	  return { probe, objfile };
    }
  return { nullptr, nullptr };
}

struct value *
probe_argument_at_pc (struct stack_frame *frame, unsigned n)
{
  struct bound_probe_s found = probe_find_by_pc (get_frame_pc (frame));
  if (found.probe == nullptr)
    return nullptr;
  if (n >= probe_argument_count (found.probe, frame))
    return nullptr;
  return probe_argument_evaluate (found.probe, n, frame);
}

/* ------------------------------------------------------------------ */
/* "info probes".  */

struct listed_probe
{
  struct probe *probe;
  struct objfile *objfile;
  CORE_ADDR address;
};

/* Compile PATTERN (when given) into RX, or raise MESSAGE.  */
static bool
pattern_compile (regex_t *rx, const char *pattern, const char *message)
{
  if (pattern == nullptr)
    return false;
  int code = regex_compile (rx, pattern, REG_NOSUB);
  if (code != 0)
    {
      char *err = regex_error_text (code, rx);
      std::string text (err);
      mem_free (err);
      raise_error ("%s: %s", message, text.c_str ());
    }
  return true;
}

void
info_probes_for_kind (const char *arg, int, const struct probe_ops *kind)
{
  std::string words[3];
  int nwords = 0;
  char *cursor = (char *) (arg != nullptr ? arg : "");
  while (nwords < 3)
    {
      char *w = take_word_arg (&cursor);
      if (w == nullptr)
	break;
      words[nwords++] = w;
      mem_free (w);
    }
  regex_t prov_rx, name_rx, obj_rx;
  bool has_prov
    = pattern_compile (&prov_rx, nwords > 0 ? words[0].c_str () : nullptr,
		       "Invalid provider regexp");
  bool has_name = false, has_obj = false;
  try
    {
      has_name
	= pattern_compile (&name_rx, nwords > 1 ? words[1].c_str () : nullptr,
			   "Invalid probe regexp");
      has_obj
	= pattern_compile (&obj_rx, nwords > 2 ? words[2].c_str () : nullptr,
			   "Invalid object file regexp");
    }
  catch (...)
    {
      if (has_prov)
	regfree (&prov_rx);
      if (has_name)
	regfree (&name_rx);
      throw;
    }

  std::vector<const struct probe_ops *> kinds;
  if (kind != nullptr)
    kinds.push_back (kind);
  else
    kinds = all_probe_ops;

  std::vector<listed_probe> listed;
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      if (!objfile_offers_probes (objfile))
	continue;
      if (has_obj
	  && regexec (&obj_rx, objfile_name (objfile), 0, nullptr, 0) != 0)
	continue;
      for (struct probe *probe : objfile_probes_get (objfile))
	{
	  if (kind != nullptr && probe->pops != kind)
	    continue;
	  if (has_prov
	      && regexec (&prov_rx, probe->provider, 0, nullptr, 0) != 0)
	    continue;
	  if (has_name && regexec (&name_rx, probe->name, 0, nullptr, 0) != 0)
	    continue;
	  listed.push_back (
	    { probe, objfile, probe_address_get (probe, objfile) });
	}
    }
  if (has_prov)
    regfree (&prov_rx);
  if (has_name)
    regfree (&name_rx);
  if (has_obj)
    regfree (&obj_rx);

  std::sort (
    listed.begin (), listed.end (),
    [] (const listed_probe &a, const listed_probe &b) {
      int c = strcmp (a.probe->provider, b.probe->provider);
      if (c != 0)
	return c < 0;
      c = strcmp (a.probe->name, b.probe->name);
      if (c != 0)
	return c < 0;
      if (a.address != b.address)
	return a.address < b.address;
      return strcmp (objfile_name (a.objfile), objfile_name (b.objfile)) < 0;
    });

  /* The extra columns of each kind, with the values its probes give.  */
  struct kind_columns
  {
    const struct probe_ops *ops;
    std::vector<struct info_probe_column_s> columns;
    std::vector<size_t> widths;
  };
  std::vector<kind_columns> extra;
  size_t extra_count = 0;
  for (const struct probe_ops *ops : kinds)
    {
      kind_columns kc;
      kc.ops = ops;
      if (ops->gen_info_probes_table_header != nullptr)
	ops->gen_info_probes_table_header (&kc.columns);
      for (const auto &col : kc.columns)
	kc.widths.push_back (strlen (col.print_name));
      extra_count += kc.columns.size ();
      extra.push_back (kc);
    }
  std::vector<std::vector<std::string>> extra_values (listed.size ());
  size_t prov_w = 8, name_w = 4, obj_w = 6;
  for (size_t i = 0; i < listed.size (); i++)
    {
      const listed_probe &lp = listed[i];
      prov_w = std::max (prov_w, strlen (lp.probe->provider));
      name_w = std::max (name_w, strlen (lp.probe->name));
      obj_w = std::max (obj_w, strlen (objfile_name (lp.objfile)));
      for (kind_columns &kc : extra)
	{
	  if (kc.ops != lp.probe->pops || kc.columns.empty ())
	    continue;
	  std::vector<std::string *> values;
	  kc.ops->gen_info_probes_table_values (lp.probe, &values);
	  kez_assert (values.size () == kc.columns.size ());
	  for (size_t c = 0; c < values.size (); c++)
	    {
	      std::string v = values[c] != nullptr ? *values[c] : "";
	      delete values[c];
	      kc.widths[c] = std::max (kc.widths[c], v.size ());
	      extra_values[i].push_back (v);
	    }
	}
    }

  struct ui_out *uiout = current_uiout;
  struct kezarch *arch = current_arch ();
  {
    struct cleanup *table = out_table_begin_scoped (
      uiout, 4 + (int) extra_count, (int) listed.size (), "StaticProbes");
    out_table_header (uiout, (int) prov_w, OUT_ALIGN_LEFT, "provider",
		      "Provider");
    out_table_header (uiout, (int) name_w, OUT_ALIGN_LEFT, "name", "Name");
    out_table_header (uiout, kezarch_addr_bit (arch) == 64 ? 18 : 10,
		      OUT_ALIGN_LEFT, "addr", "Where");
    for (const kind_columns &kc : extra)
      for (size_t c = 0; c < kc.columns.size (); c++)
	out_table_header (uiout, (int) kc.widths[c], OUT_ALIGN_LEFT,
			  kc.columns[c].field_name, kc.columns[c].print_name);
    out_table_header (uiout, (int) obj_w, OUT_ALIGN_LEFT, "object", "Object");
    out_table_body (uiout);
    for (size_t i = 0; i < listed.size (); i++)
      {
	const listed_probe &lp = listed[i];
	out_tuple_begin (uiout, "probe");
	out_field_string (uiout, "provider", lp.probe->provider);
	out_field_string (uiout, "name", lp.probe->name);
	out_field_address (uiout, "addr", lp.probe->arch, lp.address);
	size_t v = 0;
	for (const kind_columns &kc : extra)
	  for (size_t c = 0; c < kc.columns.size (); c++)
	    {
	      if (kc.ops == lp.probe->pops && v < extra_values[i].size ())
		out_field_string (uiout, kc.columns[c].field_name,
				  extra_values[i][v++].c_str ());
	      else
		out_field_skip (uiout, kc.columns[c].field_name);
	    }
	out_field_string (uiout, "object", objfile_name (lp.objfile));
	out_text (uiout, "\n");
	out_tuple_end (uiout);
      }
    cleanup_run_to (table);
  }
  if (listed.empty ())
    out_message (uiout, 0, "No probes matched.\n");
}

static void
info_probes_command (char *arg, int from_tty)
{
  info_probes_for_kind (arg, from_tty, nullptr);
}

static struct cmd_list_element *info_probes_cmdlist;

struct cmd_list_element **
info_probes_list (void)
{
  if (info_probes_cmdlist == nullptr)
    install_prefix_cmd ("probes", COMMAND_STATUS, info_probes_command,
			"Show available static probes.\n"
			"Usage: info probes [all|TYPE [ARGS]]\n"
			"TYPE specifies the type of the probe, and can be one "
			"of the following:\n  - stap\nIf you specify TYPE, "
			"there may be additional arguments needed by the\n"
			"subcommand.\nIf you do not specify any argument, or "
			"specify `all', then the command\nwill show "
			"information about all types of probes.",
			&info_probes_cmdlist, "info probes ", 0,
			&info_commands);
  return &info_probes_cmdlist;
}

/* The generic kind: the keywords "-probe" and "-p" name probes of every
   kind.  */
static int
generic_linespec_matches (const char **cursor)
{
  static const char *const keywords[] = { "-p", "-probe", nullptr };
  return probe_keyword_match (cursor, keywords);
}

static const struct probe_ops generic_probe_ops = {
  generic_linespec_matches,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
};

void
_initialize_probe (void)
{
  probes_key = objfile_registry_key_new (nullptr, probes_free);
  probe_ops_register (&generic_probe_ops);
  install_cmd ("all", COMMAND_STATUS, info_probes_command,
	       "Show information about all type of probes.",
	       info_probes_list ());
}
