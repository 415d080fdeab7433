/* Frame bases: the per-architecture sniffers that say where a frame's
   locals and arguments are addressed from.  */

#include "defs.h"
#include "init.h"
#include "frame-base.h"
#include "frame.h"
#include "kezarch.h"
#include "utils.h"

#include <libiberty.h>
#include <obstack.h>

// Keeps one table per architecture, made of a linked list of sniffers and a default base, and
// picks from it the frame_base that applies to a frame. _initialize_frame_base registers the
// table's constructor and must run before the rest, since they fetch the table through the key it
// stores. Sniffers are then appended or the default replaced, and frame_base_for_frame walks the
// list at lookup time.
#define obstack_chunk_alloc xmalloc
#define obstack_chunk_free free

/* The default: the stack address of the frame's identity.  */
static CORE_ADDR
default_frame_base_address (struct stack_frame *this_frame, void **)
{
  return get_frame_id (this_frame).stack_addr;
}

static const struct frame_base default_frame_base = {
  nullptr,
  default_frame_base_address,
  default_frame_base_address,
  default_frame_base_address,
};

struct frame_base_table_entry
{
  frame_base_sniffer_ftype *sniffer;
  struct frame_base_table_entry *next;
};

struct frame_base_table
{
  struct frame_base_table_entry *head;
  struct frame_base_table_entry **tail;
  const struct frame_base *default_base;
};

static const struct kezarch_data_key *frame_base_data;

static void *
frame_base_init (struct obstack *obstack)
{
  struct frame_base_table *table
    = (struct frame_base_table *) obstack_alloc (obstack, sizeof (*table));
  memset (table, 0, sizeof (*table));
  // TAIL holds the address of the link to fill next, so the first append writes HEAD itself and
  // needs no empty-list case.
  table->tail = &table->head;
  table->default_base = &default_frame_base;
  return table;
}

void
frame_base_sniffer_add (struct kezarch *kezarch,
			frame_base_sniffer_ftype *sniffer)
{
  struct frame_base_table *table
    = (struct frame_base_table *) kezarch_data (kezarch, frame_base_data);
  struct frame_base_table_entry *entry
    = (struct frame_base_table_entry *) kezarch_obstack_zalloc (
      kezarch, sizeof (*entry));
  entry->sniffer = sniffer;
  (*table->tail) = entry;
  table->tail = &entry->next;
}

// The descriptor is kept by pointer, so it must live as long as the architecture uses it.
void
frame_base_default_set (struct kezarch *kezarch,
			const struct frame_base *default_base)
{
  struct frame_base_table *table
    = (struct frame_base_table *) kezarch_data (kezarch, frame_base_data);
  table->default_base = default_base;
}

// Sniffers run in the order they were added and the first non-null answer wins, so a specific
// sniffer has to be added before a general one.
const struct frame_base *
frame_base_for_frame (struct stack_frame *this_frame)
{
  struct kezarch *kezarch = frame_get_arch (this_frame);
  struct frame_base_table *table
    = (struct frame_base_table *) kezarch_data (kezarch, frame_base_data);
  for (struct frame_base_table_entry *entry = table->head; entry != nullptr;
       entry = entry->next)
    {
      const struct frame_base *desc = entry->sniffer (this_frame);
      if (desc != nullptr)
	return desc;
    }
  return table->default_base;
}

void
_initialize_frame_base (void)
{
  frame_base_data = kezarch_data_register_pre (frame_base_init);
}
