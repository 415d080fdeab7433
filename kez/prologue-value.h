/* Prologue values: the symbolic arithmetic with which prologue
   analysers track register contents, and an area that tracks stores
   relative to one base register.  */
#ifndef KEZ_PROLOGUE_VALUE_H
#define KEZ_PROLOGUE_VALUE_H

#include "defs.h"

enum prologue_value_kind
{
  pvk_unknown = 0,
  pvk_constant = 1,
  pvk_register = 2,
};

struct prologue_value
{
  enum prologue_value_kind kind;
  /* For pvk_register; -1 for constants.  */
  int reg;
  /* The constant, or the offset added to the register's value at entry.  */
  CORE_ADDR k;
};
typedef struct prologue_value pv_t;

pv_t pv_make_unknown (void);
pv_t pv_make_constant (CORE_ADDR k);
pv_t pv_make_register (int reg, CORE_ADDR k);

pv_t pv_sum (pv_t a, pv_t b);
pv_t pv_sum_constant (pv_t v, CORE_ADDR k);
pv_t pv_difference (pv_t a, pv_t b);
pv_t pv_bit_and (pv_t a, pv_t b);

int pv_is_identical (pv_t a, pv_t b);
int pv_is_const (pv_t a);
int pv_is_reg (pv_t a, int r);
int pv_is_reg_offset (pv_t a, int r, CORE_ADDR k);

/* Whether ADDR..ADDR+SIZE is an element of the array of ARRAY_LEN
   elements of ELT_SIZE bytes at ARRAY_ADDR: 0 maybe, 1 definitely (the
   index in *I), 2 definitely not.  */
int pv_array_index_test (pv_t addr, CORE_ADDR size, pv_t array_addr,
			 CORE_ADDR array_len, CORE_ADDR elt_size, int *i);

struct pv_area;
struct pv_area *pv_area_new (int base_reg, int addr_bit);
void pv_area_release (struct pv_area *area);
struct cleanup *cleanup_push_pv_area_release (struct pv_area *area);
int pv_area_untrackable (struct pv_area *area, pv_t addr);
void pv_area_put (struct pv_area *area, pv_t addr, CORE_ADDR size, pv_t value);
pv_t pv_area_get (struct pv_area *area, pv_t addr, CORE_ADDR size);
int pv_area_reg_slot (struct pv_area *area, struct kezarch *arch, int reg,
		      CORE_ADDR *offset_p);
typedef void pv_area_each_ftype (void *closure, pv_t addr, CORE_ADDR size,
				 pv_t value);
void pv_area_each (struct pv_area *area, pv_area_each_ftype *func,
		   void *closure);

#endif
