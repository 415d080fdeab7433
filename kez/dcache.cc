/* The data cache: lines of target memory kept in a splay tree by address,
   evicted oldest first, and the "dcache" settings and "info dcache".  */
#include "dcache.h"
#include "init.h"
#include "utils.h"
#include "ui-file.h"
#include "inferior-list.h"
#include "memattr.h"
#include "cli/cli-decode.h"
#include "cli/cli-setshow.h"
#include "common/thread-identity.h"

#include <splay-tree.h>

#include <cctype>
#include <climits>

#define DCACHE_DEFAULT_LINE_SIZE 64
#define DCACHE_DEFAULT_SIZE 4096

unsigned int dcache_line_size_setting = DCACHE_DEFAULT_LINE_SIZE;
unsigned int dcache_size_setting = DCACHE_DEFAULT_SIZE;

struct dcache_line
{
  struct dcache_line *prev;
  struct dcache_line *next;
  CORE_ADDR addr;
  int refs;
  kez_byte data[1];
};

struct dcache
{
  splay_tree tree;
  /* Lines in use, oldest first (the head); a circular list.  */
  struct dcache_line *oldest;
  /* Released lines kept for reuse; a circular list.  */
  struct dcache_line *freelist;
  int size;
  unsigned line_size;
  struct ptid ptid;
};

static int
dcache_splay_tree_compare (splay_tree_key a, splay_tree_key b)
{
  if ((CORE_ADDR) a > (CORE_ADDR) b)
    return 1;
  if ((CORE_ADDR) a == (CORE_ADDR) b)
    return 0;
  return -1;
}

static CORE_ADDR
line_start (struct dcache *dcache, CORE_ADDR addr)
{
  return addr & ~(CORE_ADDR) (dcache->line_size - 1);
}

/* Circular list helpers.  */

static void
append_block (struct dcache_line **blist, struct dcache_line *block)
{
  if (*blist != nullptr)
    {
      block->next = *blist;
      block->prev = (*blist)->prev;
      block->prev->next = block;
      (*blist)->prev = block;
    }
  else
    {
      block->next = block;
      block->prev = block;
      *blist = block;
    }
}

static void
remove_block (struct dcache_line **blist, struct dcache_line *block)
{
  if (block->next == block)
    *blist = nullptr;
  else
    {
      block->next->prev = block->prev;
      block->prev->next = block->next;
      if (*blist == block)
	*blist = block->next;
    }
  block->next = block->prev = nullptr;
}

static void
free_block_list (struct dcache_line **blist)
{
  while (*blist != nullptr)
    {
      struct dcache_line *db = *blist;
      remove_block (blist, db);
      mem_free (db);
    }
}

struct dcache *
dcache_new (void)
{
  struct dcache *dcache
    = (struct dcache *) mem_zalloc_checked (sizeof *dcache);
  dcache->tree = splay_tree_new (dcache_splay_tree_compare, nullptr, nullptr);
  dcache->line_size = dcache_line_size_setting;
  dcache->ptid = null_ptid;
  return dcache;
}

void
dcache_free (struct dcache *dcache)
{
  if (dcache == nullptr)
    return;
  splay_tree_delete (dcache->tree);
  free_block_list (&dcache->oldest);
  free_block_list (&dcache->freelist);
  mem_free (dcache);
}

void
dcache_invalidate (struct dcache *dcache)
{
  while (dcache->oldest != nullptr)
    {
      struct dcache_line *db = dcache->oldest;
      remove_block (&dcache->oldest, db);
      splay_tree_remove (dcache->tree, (splay_tree_key) db->addr);
      append_block (&dcache->freelist, db);
    }
  dcache->size = 0;
  dcache->ptid = null_ptid;
  if (dcache->line_size != dcache_line_size_setting)
    {
      free_block_list (&dcache->freelist);
      dcache->line_size = dcache_line_size_setting;
    }
}

/* The cached line holding ADDR, or null.  */
static struct dcache_line *
line_lookup (struct dcache *dcache, CORE_ADDR addr)
{
  splay_tree_node node = splay_tree_lookup (
    dcache->tree, (splay_tree_key) line_start (dcache, addr));
  if (node == nullptr)
    return nullptr;
  return (struct dcache_line *) node->value;
}

static struct dcache_line *
dcache_hit (struct dcache *dcache, CORE_ADDR addr)
{
  struct dcache_line *db = line_lookup (dcache, addr);
  if (db == nullptr)
    return nullptr;
  db->refs++;
  return db;
}

void
dcache_invalidate_line (struct dcache *dcache, CORE_ADDR addr)
{
  struct dcache_line *db = line_lookup (dcache, addr);
  if (db == nullptr)
    return;
  splay_tree_remove (dcache->tree, (splay_tree_key) db->addr);
  remove_block (&dcache->oldest, db);
  append_block (&dcache->freelist, db);
  dcache->size--;
}

/* A line for ADDR: a free or new one while the cache is not full, else
   the oldest.  */
static struct dcache_line *
dcache_alloc (struct dcache *dcache, CORE_ADDR addr)
{
  struct dcache_line *db;
  if ((unsigned) dcache->size < dcache_size_setting)
    {
      if (dcache->freelist != nullptr)
	{
	  db = dcache->freelist;
	  remove_block (&dcache->freelist, db);
	}
      else
	db = (struct dcache_line *) mem_alloc_checked (
	  offsetof (struct dcache_line, data) + dcache->line_size);
      dcache->size++;
    }
  else
    {
      db = dcache->oldest;
      remove_block (&dcache->oldest, db);
      splay_tree_remove (dcache->tree, (splay_tree_key) db->addr);
    }
  db->refs = 0;
  db->addr = line_start (dcache, addr);
  append_block (&dcache->oldest, db);
  splay_tree_insert (dcache->tree, (splay_tree_key) db->addr,
		     (splay_tree_value) db);
  return db;
}

/* Fill DB from the target, piece by piece within the memory regions;
   write-only pieces are skipped.  0 on a failed read.  */
static int
dcache_read_line (struct dcache *dcache, struct dcache_line *db)
{
  CORE_ADDR memaddr = db->addr;
  kez_byte *myaddr = db->data;
  int len = dcache->line_size;
  while (len > 0)
    {
      struct mem_region *region = memory_region_at (memaddr);
      int reg_len = len;
      if (region->hi != 0 && memaddr + len > region->hi)
	reg_len = region->hi - memaddr;
      if (region->attrib.mode == MEM_WO)
	{
	  memaddr += reg_len;
	  myaddr += reg_len;
	  len -= reg_len;
	  continue;
	}
      if (target_raw_memory_read (memaddr, myaddr, reg_len) != 0)
	return 0;
      memaddr += reg_len;
      myaddr += reg_len;
      len -= reg_len;
    }
  return 1;
}

enum target_xfer_status
dcache_xfer_memory (struct target_vector *ops, struct dcache *dcache,
		    CORE_ADDR memaddr, kez_byte *myaddr, ULONGEST len,
		    ULONGEST *xfered_len)
{
  if (!thread_id_equal (inferior_ptid, dcache->ptid))
    {
      dcache_invalidate (dcache);
      dcache->ptid = inferior_ptid;
    }

  for (ULONGEST i = 0; i < len; i++)
    {
      struct dcache_line *db = dcache_hit (dcache, memaddr + i);
      if (db == nullptr)
	{
	  db = dcache_alloc (dcache, memaddr + i);
	  if (!dcache_read_line (dcache, db))
	    {
	      dcache_invalidate_line (dcache, memaddr + i);
	      if (i == 0)
		return ops->to_xfer_partial (ops, TARGET_OBJECT_MEMORY,
					     nullptr, myaddr, nullptr, memaddr,
					     len, xfered_len);
	      *xfered_len = i;
	      return TARGET_XFER_OK;
	    }
	}
      myaddr[i] = db->data[(memaddr + i) - db->addr];
    }
  *xfered_len = len;
  return TARGET_XFER_OK;
}

void
dcache_update (struct dcache *dcache, enum target_xfer_status status,
	       CORE_ADDR memaddr, const kez_byte *myaddr, ULONGEST len)
{
  for (ULONGEST i = 0; i < len; i++)
    {
      if (status == TARGET_XFER_OK)
	{
	  struct dcache_line *db = line_lookup (dcache, memaddr + i);
	  if (db != nullptr)
	    db->data[(memaddr + i) - db->addr] = myaddr[i];
	}
      else
	dcache_invalidate_line (dcache, memaddr + i);
    }
}

int
dcache_lines_in_use (struct dcache *dcache)
{
  return dcache->size;
}

int
dcache_line_size_of (struct dcache *dcache)
{
  return dcache->line_size;
}

struct ptid
dcache_ptid (struct dcache *dcache)
{
  return dcache->ptid;
}

int
dcache_line_cached (struct dcache *dcache, CORE_ADDR addr)
{
  return line_lookup (dcache, addr) != nullptr;
}

/* ------------------------------------------------------------------ */
/* "info dcache" and the settings.  */

struct print_line_state
{
  int index;
  int total_refs;
};

static int
print_line_summary (splay_tree_node node, void *data)
{
  struct print_line_state *state = (struct print_line_state *) data;
  struct dcache_line *db = (struct dcache_line *) node->value;
  stdout_printf_paged ("Line %d: address %s [%d hits]\n", state->index,
		       address_hex_text_full (db->addr), db->refs);
  state->index++;
  state->total_refs += db->refs;
  return 0;
}

static void
dcache_print_line (struct dcache *dcache, int index)
{
  if (dcache == nullptr)
    {
      stdout_printf_paged ("No data cache available.\n");
      return;
    }
  splay_tree_node n = splay_tree_min (dcache->tree);
  for (int i = index; i > 0 && n != nullptr; --i)
    n = splay_tree_successor (dcache->tree, n->key);
  if (n == nullptr)
    {
      stdout_printf_paged ("No such cache line exists.\n");
      return;
    }
  struct dcache_line *db = (struct dcache_line *) n->value;
  stdout_printf_paged ("Line %d: address %s [%d hits]\n", index,
		       address_hex_text_full (db->addr), db->refs);
  for (unsigned j = 0; j < dcache->line_size; j++)
    {
      stdout_printf_paged ("%02x ", db->data[j]);
      if ((j % 16) == 15 && j + 1 != dcache->line_size)
	stdout_printf_paged ("\n");
    }
  stdout_printf_paged ("\n");
}

static void
dcache_info_1 (struct dcache *dcache, const char *exp)
{
  if (exp != nullptr)
    {
      char *linestart;
      while (isspace ((unsigned char) *exp))
	exp++;
      long i = strtol (exp, &linestart, 10);
      if (linestart == exp || i < 0)
	{
	  stdout_printf_paged ("Usage: info dcache [linenumber]\n");
	  return;
	}
      if (dcache != nullptr && i > INT_MAX)
	{
	  /* No cache holds that many lines.  */
	  stdout_printf_paged ("No such cache line exists.\n");
	  return;
	}
      dcache_print_line (dcache, (int) i);
      return;
    }

  stdout_printf_paged (
    "Dcache %u lines of %u bytes each.\n", dcache_size_setting,
    dcache != nullptr ? dcache->line_size : dcache_line_size_setting);
  if (dcache == nullptr || thread_id_equal (dcache->ptid, null_ptid))
    {
      stdout_printf_paged ("No data cache available.\n");
      return;
    }
  stdout_printf_paged ("Contains data for %s\n",
		       target_ptid_to_string (dcache->ptid));
  struct print_line_state state = { 0, 0 };
  splay_tree_foreach (dcache->tree, print_line_summary, &state);
  stdout_printf_paged ("Cache state: %d active lines, %d hits\n", state.index,
		       state.total_refs);
}

static void
info_dcache_command (char *exp, int)
{
  dcache_info_1 (target_dcache_get (), exp);
}

static void
set_dcache_size (char *, int, struct cmd_list_element *)
{
  if (dcache_size_setting == 0)
    {
      dcache_size_setting = DCACHE_DEFAULT_SIZE;
      raise_error ("Dcache size must be greater than 0.");
    }
  target_dcache_invalidate_current ();
}

static void
set_dcache_line_size (char *, int, struct cmd_list_element *)
{
  if (dcache_line_size_setting < 2
      || (dcache_line_size_setting & (dcache_line_size_setting - 1)) != 0)
    {
      unsigned d = dcache_line_size_setting;
      dcache_line_size_setting = DCACHE_DEFAULT_LINE_SIZE;
      raise_error ("Invalid dcache line size: %u (must be power of 2).", d);
    }
  target_dcache_invalidate_current ();
}

static struct cmd_list_element *dcache_set_list;
static struct cmd_list_element *dcache_show_list;

static void
set_dcache_command (char *, int)
{
  stdout_printf_paged ("\"set dcache\" must be followed by the name of a "
		       "subcommand.\n");
  print_cmd_help_list (dcache_set_list, "set dcache ", COMMAND_NONE,
		       stdout_stream);
}

static void
show_dcache_command (char *, int from_tty)
{
  print_show_list (dcache_show_list, from_tty, "");
}

static int dcache_enabled_p = 0;

static void
show_dcache_enabled_p (struct ui_file *file, int, struct cmd_list_element *,
		       const char *value)
{
  stream_printf (file, "Deprecated remotecache flag is %s.\n", value);
}

void
_initialize_dcache (void)
{
  install_setshow_boolean_cmd (
    "remotecache", COMMAND_SUPPORT, &dcache_enabled_p,
    "Set cache use for remote targets.", "Show cache use for remote targets.",
    "This used to enable the data cache for remote "
    "targets.  The cache\n"
    "functionality is now controlled by the memory "
    "region system and the\n"
    "\"stack-cache\" flag; \"remotecache\" now does "
    "nothing and\n"
    "exists only for compatibility reasons.",
    nullptr, show_dcache_enabled_p, &set_commands, &show_commands);

  install_info_cmd ("dcache", info_dcache_command,
		    "Print information on the dcache performance.\n"
		    "With no arguments, this command prints the cache "
		    "configuration and a\n"
		    "summary of each line in the cache.  Use \"info dcache "
		    "<lineno> to dump\"\n"
		    "the contents of a given line.");

  install_prefix_cmd ("dcache", COMMAND_OBSCURE, set_dcache_command,
		      "Use this command to set number of lines in dcache and "
		      "line-size.",
		      &dcache_set_list, "set dcache ", 0, &set_commands);
  install_prefix_cmd ("dcache", COMMAND_OBSCURE, show_dcache_command,
		      "Show dcachesettings.", &dcache_show_list,
		      "show dcache ", 0, &show_commands);

  install_setshow_zuinteger_cmd (
    "line-size", COMMAND_OBSCURE, &dcache_line_size_setting,
    "Set dcache line size in bytes (must be power "
    "of 2).",
    "Show dcache line size.", nullptr, set_dcache_line_size, nullptr,
    &dcache_set_list, &dcache_show_list);
  install_setshow_zuinteger_cmd (
    "size", COMMAND_OBSCURE, &dcache_size_setting,
    "Set number of dcache lines.", "Show number of dcache lines.", nullptr,
    set_dcache_size, nullptr, &dcache_set_list, &dcache_show_list);
}
