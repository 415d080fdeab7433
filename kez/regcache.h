/* Register caches and register names, numbers, sizes and types.  */
#ifndef KEZ_REGCACHE_H
#define KEZ_REGCACHE_H

#include "defs.h"
#include "kezarch.h"
#include "frame-id.h"

#include <vector>

/* What a register read found.  */
enum register_status : signed char
{
  REG_UNKNOWN = 0,
  REG_KNOWN = 1,
  REG_ABSENT = -1,
};

/* The largest register, in bytes.  */
#define MAX_REGISTER_SIZE 64

/* What regcache_dump adds to each row.  */
enum regcache_dump_what
{
  regcache_dump_none = 0,
  regcache_dump_raw = 1,
  regcache_dump_cooked = 2,
  regcache_dump_groups = 3,
  regcache_dump_remote = 4,
};

/* Size in bytes and type of register REGNUM of KEZARCH.  */
int register_size (struct kezarch *kezarch, int regnum);
struct type *register_type (struct kezarch *kezarch, int regnum);

/* The number of the register named by the LEN characters of NAME (LEN -1:
   the whole string), or -1.  */
int register_number_by_name (struct kezarch *arch, const char *name, int len);

/* Making and releasing caches.  */
struct regcache *regcache_xmalloc_1 (struct kezarch *kezarch,
				     struct address_space *aspace,
				     int readonly_p);
struct regcache *regcache_alloc (struct kezarch *kezarch,
				 struct address_space *aspace);
void regcache_release (struct regcache *regcache);
struct cleanup *cleanup_push_regcache_free (struct regcache *regcache);
struct kezarch *regcache_arch_of (const struct regcache *regcache);
struct address_space *regcache_address_space (struct regcache *regcache);
struct regcache *regcache_clone (struct regcache *src);
struct ptid regcache_ptid (const struct regcache *regcache);
int regcache_readonly_p (const struct regcache *regcache);

/* The caches of threads.  */
struct regcache *regcache_for_ptid (struct ptid ptid);
struct regcache *regcache_for_thread_arch (struct ptid ptid,
					   struct kezarch *kezarch);
struct regcache *
regcache_for_thread_arch_aspace (struct ptid ptid, struct kezarch *kezarch,
				 struct address_space *aspace);
struct regcache *current_thread_regcache (void);
void invalidate_regcaches_for_ptid (struct ptid ptid);
/* Forget every register cache.  */
void invalidate_all_regcaches (void);

/* Reading and writing registers.  */
enum register_status regcache_register_status (const struct regcache *regcache,
					       int regnum);
void regcache_invalidate (struct regcache *regcache, int regnum);
enum register_status regcache_raw_read (struct regcache *regcache, int regnum,
					kez_byte *buf);
void regcache_raw_write (struct regcache *regcache, int regnum,
			 const kez_byte *buf);
enum register_status regcache_cooked_read (struct regcache *regcache,
					   int regnum, kez_byte *buf);
void regcache_cooked_write (struct regcache *regcache, int regnum,
			    const kez_byte *buf);
enum register_status regcache_raw_read_signed (struct regcache *regcache,
					       int regnum, LONGEST *val);
enum register_status regcache_raw_read_unsigned (struct regcache *regcache,
						 int regnum, ULONGEST *val);
enum register_status regcache_cooked_read_signed (struct regcache *regcache,
						  int regnum, LONGEST *val);
enum register_status regcache_cooked_read_unsigned (struct regcache *regcache,
						    int regnum, ULONGEST *val);
void regcache_raw_write_signed (struct regcache *regcache, int regnum,
				LONGEST val);
void regcache_raw_write_unsigned (struct regcache *regcache, int regnum,
				  ULONGEST val);
void regcache_cooked_write_signed (struct regcache *regcache, int regnum,
				   LONGEST val);
void regcache_cooked_write_unsigned (struct regcache *regcache, int regnum,
				     ULONGEST val);
enum register_status regcache_raw_read_part (struct regcache *regcache,
					     int regnum, int offset, int len,
					     kez_byte *buf);
void regcache_raw_write_part (struct regcache *regcache, int regnum,
			      int offset, int len, const kez_byte *buf);
enum register_status regcache_cooked_read_part (struct regcache *regcache,
						int regnum, int offset,
						int len, kez_byte *buf);
void regcache_cooked_write_part (struct regcache *regcache, int regnum,
				 int offset, int len, const kez_byte *buf);
struct value *regcache_cooked_read_value (struct regcache *regcache,
					  int regnum);
/* For targets: BUF null marks the register absent.  */
void regcache_raw_supply (struct regcache *regcache, int regnum,
			  const void *buf);
void regcache_raw_collect (const struct regcache *regcache, int regnum,
			   void *buf);

/* Saving and restoring whole sets of registers.  */
typedef enum register_status regcache_cooked_read_ftype (void *src, int regnum,
							 kez_byte *buf);
void regcache_save (struct regcache *dst,
		    regcache_cooked_read_ftype *cooked_read, void *src);
void regcache_cpy (struct regcache *dst, struct regcache *src);
void regcache_cpy_no_passthrough (struct regcache *dst, struct regcache *src);

CORE_ADDR regcache_read_pc (struct regcache *regcache);
void regcache_write_pc (struct regcache *regcache, CORE_ADDR pc);

/* Ask the targets to supply register REGNUM (-1: all) of REGCACHE's
   thread, and to write it back; the caller makes that thread current.
   With "set debug target" each is logged with the register's value.  */
void target_fetch_registers (struct regcache *regcache, int regnum);
void target_store_registers (struct regcache *regcache, int regnum);

/* One raw register in the remote protocol's g packet.  */
struct packet_reg
{
  int regnum;
  LONGEST pnum;
  long offset;
  int in_g_packet;
};

/* The remote protocol's places of KEZARCH's raw registers, one a register
   number, in *REGS: each register's number in the protocol (-1 when it
   has none or no size) and, for those with one, its offset in the g
   packet, in the order of their numbers; returns the g packet's size.  */
long remote_register_layout (struct kezarch *kezarch,
			     std::vector<struct packet_reg> *regs);

/* The remote protocol's number of raw register REGNUM and its offset in
   the g/G packet; 1 when the protocol transfers it.  */
int remote_register_number_and_offset (struct kezarch *kezarch, int regnum,
				       int *pnum, int *poffset);

void regcache_dump (struct regcache *regcache, struct ui_file *file,
		    enum regcache_dump_what what_to_dump);

#endif
