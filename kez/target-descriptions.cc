/* Target descriptions: the in-memory model, its building operations and
   queries, and the installation of described registers into an
   architecture.  */

#include "defs.h"
#include "init.h"
#include "target-descriptions.h"
#include "arch-utils.h"
#include "kezarch.h"
#include "kezarch-defaults.h"
#include "keztypes.h"
#include "doublest.h"
#include "reggroups.h"
#include "utils.h"
#include "inferior-list.h"
#include "current-target.h"
#include "xml-tdesc.h"
#include "ui-file.h"
#include "cli/cli-decode.h"
#include "common/print-utils.h"

#include <libiberty.h>

#include <obstack.h>

#include <algorithm>
#include <string.h>
#include <strings.h>
#include <unordered_set>

/* ------------------------------------------------------------------ */
/* Predefined types.  */

static struct tdesc_type tdesc_predefined_types[] = {
  { "int8", TDESC_TYPE_INT8 },
  { "int16", TDESC_TYPE_INT16 },
  { "int32", TDESC_TYPE_INT32 },
  { "int64", TDESC_TYPE_INT64 },
  { "int128", TDESC_TYPE_INT128 },
  { "uint8", TDESC_TYPE_UINT8 },
  { "uint16", TDESC_TYPE_UINT16 },
  { "uint32", TDESC_TYPE_UINT32 },
  { "uint64", TDESC_TYPE_UINT64 },
  { "uint128", TDESC_TYPE_UINT128 },
  { "code_ptr", TDESC_TYPE_CODE_PTR },
  { "data_ptr", TDESC_TYPE_DATA_PTR },
  { "ieee_single", TDESC_TYPE_IEEE_SINGLE },
  { "ieee_double", TDESC_TYPE_IEEE_DOUBLE },
  { "arm_fpa_ext", TDESC_TYPE_ARM_FPA_EXT },
  { "i387_ext", TDESC_TYPE_I387_EXT },
};

/* ------------------------------------------------------------------ */
/* Building.  */

struct target_desc *
allocate_target_description (void)
{
  // target_description_free is the counterpart that releases the result together with the features
  // added to it.
  return new struct target_desc;
}

// Frees the whole tree: a description owns its features, and a feature owns its registers and the
// types in its list. new_feature_type puts only heap-allocated types in that list; the static
// predefined ones, which registers and fields may point to, stay out of it and so are not deleted.
// Null is accepted.
void
target_description_free (struct target_desc *desc)
{
  if (desc == nullptr)
    return;
  for (struct tdesc_feature *feature : desc->features)
    {
      for (struct tdesc_reg *reg : feature->registers)
	delete reg;
      for (struct tdesc_type *type : feature->types)
	delete type;
      delete feature;
    }
  delete desc;
}

void
set_tdesc_architecture (struct target_desc *desc,
			const struct bfd_arch_info *arch)
{
  desc->arch = arch;
}

void
set_tdesc_osabi (struct target_desc *desc, enum kez_osabi osabi)
{
  desc->osabi = osabi;
}

void
tdesc_add_compatible (struct target_desc *desc,
		      const struct bfd_arch_info *arch)
{
  /* An unknown architecture name gives none, which is simply skipped.  */
  if (arch == nullptr)
    return;
  // This compares pointers, so it catches the same architecture entry added twice, not two entries
  // that are merely compatible with each other.
  if (std::find (desc->compatible.begin (), desc->compatible.end (), arch)
      != desc->compatible.end ())
    raise_internal_error (__FILE__, __LINE__,
			  "Attempted to add duplicate compatible "
			  "architecture \"%s\"",
			  arch->printable_name);
  desc->compatible.push_back (arch);
}

// Keys are unique within a description: a second value for a key is an internal error, not an
// overwrite. Both strings are copied, so the caller may release its own afterwards.
void
set_tdesc_property (struct target_desc *desc, const char *key,
		    const char *value)
{
  kez_assert (key != NULL && value != NULL);
  for (const auto &prop : desc->properties)
    if (prop.first == key)
      raise_internal_error (__FILE__, __LINE__,
			    "Attempted to add duplicate property \"%s\"", key);
  desc->properties.emplace_back (key, value);
}

// The feature joins DESC at once and is owned by it. The returned pointer serves to fill it with
// types and registers; the caller must not delete it.
struct tdesc_feature *
tdesc_create_feature (struct target_desc *desc, const char *name)
{
  struct tdesc_feature *feature = new struct tdesc_feature;
  feature->name = name;
  desc->features.push_back (feature);
  return feature;
}

// The type name is resolved here, once, so a type that a register refers to has to be created in
// FEATURE before the register. A null GROUP becomes the empty string, which
// tdesc_register_group_member takes as no group given. A null TYPE becomes "<unknown>"; if that
// matches no type, tdesc_register_type ends in an internal error.
void
tdesc_create_reg (struct tdesc_feature *feature, const char *name, long regnum,
		  int save_restore, const char *group, int bitsize,
		  const char *type)
{
  struct tdesc_reg *reg = new struct tdesc_reg;
  reg->name = name;
  reg->target_regnum = regnum;
  reg->save_restore = save_restore;
  reg->group = group != nullptr ? group : "";
  reg->bitsize = bitsize;
  reg->type = type != nullptr ? type : "<unknown>";
  /* "int", "float" and unknown names resolve to no description type.  */
  reg->tdesc_type = tdesc_named_type (feature, reg->type.c_str ());
  feature->registers.push_back (reg);
}

// Common part of the functions that create types. Appending to the list gives FEATURE ownership
// and also makes the name visible to tdesc_named_type, so that later types and registers of the
// same feature can refer to it.
static struct tdesc_type *
new_feature_type (struct tdesc_feature *feature, const char *name,
		  enum tdesc_type_kind kind)
{
  struct tdesc_type *type = new struct tdesc_type;
  type->name = name;
  type->kind = kind;
  feature->types.push_back (type);
  return type;
}

// FIELD_TYPE is kept by pointer and has to live as long as the vector. The predefined uint8 with a
// COUNT of 16, for example, describes sixteen one-byte elements; the debugger type for it is built
// only when tdesc_kez_type is asked.
struct tdesc_type *
tdesc_create_vector (struct tdesc_feature *feature, const char *name,
		     struct tdesc_type *field_type, int count)
{
  struct tdesc_type *type
    = new_feature_type (feature, name, TDESC_TYPE_VECTOR);
  type->element_type = field_type;
  type->count = count;
  return type;
}

// The struct starts without fields; tdesc_add_field and tdesc_add_bitfield fill it. One with bit
// fields also needs a nonzero size from tdesc_set_struct_size, or tdesc_kez_type fails its
// assertion.
struct tdesc_type *
tdesc_create_struct (struct tdesc_feature *feature, const char *name)
{
  return new_feature_type (feature, name, TDESC_TYPE_STRUCT);
}

struct tdesc_type *
tdesc_create_union (struct tdesc_feature *feature, const char *name)
{
  return new_feature_type (feature, name, TDESC_TYPE_UNION);
}

struct tdesc_type *
tdesc_create_flags (struct tdesc_feature *feature, const char *name,
		    LONGEST size)
{
  struct tdesc_type *type = new_feature_type (feature, name, TDESC_TYPE_FLAGS);
  type->size = size;
  return type;
}

// SIZE is in bytes. A nonzero size becomes the length of the debugger type whatever the fields add
// up to, and it is the base for placing bit fields.
void
tdesc_set_struct_size (struct tdesc_type *type, LONGEST size)
{
  kez_assert (type->kind == TDESC_TYPE_STRUCT);
  type->size = size;
}

void
tdesc_add_field (struct tdesc_type *type, const char *field_name,
		 struct tdesc_type *field_type)
{
  kez_assert (type->kind == TDESC_TYPE_UNION
	      || type->kind == TDESC_TYPE_STRUCT);
  // Readers recognise an ordinary field by its non-null type, not by the -1 positions.
  type->fields.push_back ({ field_name, field_type, -1, -1 });
}

// START and END are bit numbers counted from the least significant bit, both included: 4 and 7
// describe a field of four bits. The null type stored with them is what marks a bit field for
// tdesc_kez_type and for the C output.
void
tdesc_add_bitfield (struct tdesc_type *type, const char *field_name, int start,
		    int end)
{
  kez_assert (type->kind == TDESC_TYPE_STRUCT);
  type->fields.push_back ({ field_name, nullptr, start, end });
}

void
tdesc_add_flag (struct tdesc_type *type, int start, const char *flag_name)
{
  kez_assert (type->kind == TDESC_TYPE_FLAGS);
  type->flags.push_back ({ flag_name, start });
}

/* ------------------------------------------------------------------ */
/* Queries.  */

struct tdesc_type *
tdesc_named_type (const struct tdesc_feature *feature, const char *name)
{
  // The feature's own types are searched first, so they hide a predefined type of the same name,
  // and among duplicates in one feature the first created wins. A null FEATURE leaves just the
  // predefined types. Case matters here, unlike in register names.
  if (feature != nullptr)
    for (struct tdesc_type *type : feature->types)
      if (type->name == name)
	return type;
  // The loop variable is a reference on purpose: the result has to point at the static table
  // entry, not at a copy that dies with the loop.
  for (struct tdesc_type &type : tdesc_predefined_types)
    if (type.name == name)
      return &type;
  return nullptr;
}

const struct tdesc_feature *
tdesc_feature_by_name (const struct target_desc *desc, const char *name)
{
  if (desc == nullptr)
    return nullptr;
  for (const struct tdesc_feature *feature : desc->features)
    if (feature->name == name)
      return feature;
  return nullptr;
}

// Features alone are not enough: a description whose features hold no registers gives 0, just as
// null does. tdesc_use_registers asserts on this.
int
tdesc_has_registers (const struct target_desc *desc)
{
  if (desc == nullptr)
    return 0;
  for (const struct tdesc_feature *feature : desc->features)
    if (!feature->registers.empty ())
      return 1;
  return 0;
}

// Null means that the key is not set. The result points into the description's own string, so a
// caller that needs it for longer than DESC lives must copy it.
const char *
tdesc_property_value (const struct target_desc *desc, const char *key)
{
  for (const auto &prop : desc->properties)
    if (prop.first == key)
      return prop.second.c_str ();
  return nullptr;
}

const struct bfd_arch_info *
tdesc_architecture_of (const struct target_desc *desc)
{
  return desc != nullptr ? desc->arch : nullptr;
}

// DESC must not be null; tdesc_accepts_arch makes that test before calling. An empty compatible
// list accepts no architecture, not even the one stored in desc->arch, which is not consulted
// here.
int
tdesc_compatible_with (const struct target_desc *desc,
		       const struct bfd_arch_info *arch)
{
  for (const struct bfd_arch_info *compat : desc->compatible)
    {
      if (compat == arch)
	return 1;
      // The compatible hook may answer differently depending on which side is asked, so both
      // directions are tried and one positive answer is enough.
      if (arch->compatible (arch, compat) != nullptr
	  || compat->compatible (compat, arch) != nullptr)
	return 1;
    }
  return 0;
}

const struct bfd_arch_info *
tdesc_arch_of (const struct target_desc *tdesc)
{
  return tdesc_architecture_of (tdesc);
}

enum kez_osabi
tdesc_osabi_of (const struct target_desc *tdesc)
{
  return tdesc != nullptr ? tdesc->osabi : KEZ_OSABI_UNKNOWN;
}

int
tdesc_accepts_arch (const struct target_desc *tdesc,
		    const struct bfd_arch_info *arch)
{
  return tdesc != nullptr && tdesc_compatible_with (tdesc, arch);
}

/* ------------------------------------------------------------------ */
/* Per-architecture register data.  */

/* One register number of an architecture: the described register there
   (or none) and the debugger type it got.  */
struct tdesc_arch_reg
{
  // Points into a feature of the target description and is not owned by this table, so the
  // description has to outlive the use of the table.
  struct tdesc_reg *reg;
  // Null until tdesc_register_type first works it out. From then on it is the cached answer for
  // this register, and tdesc_cached_type may hand it to others of the same description type.
  struct type *type;
};

struct tdesc_arch_registers
{
  // Indexed by register number. An empty vector means that no described registers were installed,
  // which is what target_find_description tests after changing the architecture.
  std::vector<struct tdesc_arch_reg> arch_regs;
  // The hooks answer for pseudo registers, which no description entry covers. The name and type
  // hooks are asserted when such a register is queried; the group hook may stay null.
  tdesc_pseudo_name_ftype *pseudo_register_name = nullptr;
  tdesc_pseudo_type_ftype *pseudo_register_type = nullptr;
  tdesc_pseudo_group_ftype *pseudo_register_reggroup_p = nullptr;
};

static const struct kezarch_data_key *tdesc_data;

// Obstack memory comes without construction, but the vector member needs its constructor to run
// before anything is assigned to it, hence the placement new. The storage belongs to the obstack,
// so this object must not be given to tdesc_arch_registers_free.
static void *
tdesc_data_init (struct obstack *obstack)
{
  void *storage
    = obstack_alloc (obstack, sizeof (struct tdesc_arch_registers));
  return new (storage) struct tdesc_arch_registers;
}

static struct tdesc_arch_registers *
arch_tdesc_data (struct kezarch *arch)
{
  return (struct tdesc_arch_registers *) kezarch_data (arch, tdesc_data);
}

// Makes a heap-allocated table for an architecture to fill with tdesc_assign_register_number while
// it examines a description. It ends in one of two ways, not both: tdesc_use_registers takes it
// over and deletes it, or the caller releases it with tdesc_arch_registers_free.
struct tdesc_arch_registers *
tdesc_arch_registers_new (void)
{
  return new struct tdesc_arch_registers;
}

void
tdesc_arch_registers_free (struct tdesc_arch_registers *data)
{
  delete data;
}

/* The register of FEATURE named NAME, compared without regard to case.  */
static struct tdesc_reg *
tdesc_feature_register (const struct tdesc_feature *feature, const char *name)
{
  for (struct tdesc_reg *reg : feature->registers)
    if (strcasecmp (reg->name.c_str (), name) == 0)
      return reg;
  return nullptr;
}

// Returns 0 and leaves DATA unchanged when FEATURE has no register of that name, so that a caller
// can treat the register as optional. Otherwise REGNO becomes the debugger's number for it,
// independent of the number the target uses.
int
tdesc_assign_register_number (const struct tdesc_feature *feature,
			      struct tdesc_arch_registers *data, int regno,
			      const char *name)
{
  struct tdesc_reg *reg = tdesc_feature_register (feature, name);
  if (reg == nullptr)
    return 0;
  // The table grows just far enough: assigning number 9 in an empty table makes ten slots, and 0
  // to 8 stay without a register until they are assigned.
  if ((size_t) regno >= data->arch_regs.size ())
    data->arch_regs.resize (regno + 1, { nullptr, nullptr });
  data->arch_regs[regno].reg = reg;
  // A type cached in this slot would belong to the register that was there before, so it is
  // cleared along with the replacement.
  data->arch_regs[regno].type = nullptr;
  return 1;
}

// NAMES ends with a null entry and is in order of preference. With { "fp", "r11", nullptr } and a
// feature that has only r11, the first name fails without effect and r11 gets REGNO.
int
tdesc_assign_first_register_of (const struct tdesc_feature *feature,
				struct tdesc_arch_registers *data, int regno,
				const char *const names[])
{
  for (int i = 0; names[i] != nullptr; i++)
    if (tdesc_assign_register_number (feature, data, regno, names[i]))
      return 1;
  return 0;
}

int
tdesc_feature_has_register (const struct tdesc_feature *feature,
			    const char *name)
{
  return tdesc_feature_register (feature, name) != nullptr;
}

// The size is in bits, as the description gave it. The register must exist; for an optional one,
// ask tdesc_feature_has_register first.
int
tdesc_register_size (const struct tdesc_feature *feature, const char *name)
{
  struct tdesc_reg *reg = tdesc_feature_register (feature, name);
  kez_assert (reg != NULL);
  return reg->bitsize;
}

// This hook and the two below are stored in the data of ARCH itself. tdesc_use_registers replaces
// only the register table there, so the hooks may be set before or after it.
void
tdesc_set_pseudo_register_name_hook (struct kezarch *arch,
				     tdesc_pseudo_name_ftype *f)
{
  arch_tdesc_data (arch)->pseudo_register_name = f;
}

void
tdesc_set_pseudo_register_type_hook (struct kezarch *arch,
				     tdesc_pseudo_type_ftype *f)
{
  arch_tdesc_data (arch)->pseudo_register_type = f;
}

void
tdesc_set_pseudo_register_group_hook (struct kezarch *arch,
				      tdesc_pseudo_group_ftype *f)
{
  arch_tdesc_data (arch)->pseudo_register_reggroup_p = f;
}

/* The described register at REGNO of ARCH, or null.  */
static struct tdesc_arch_reg *
tdesc_arch_slot (struct kezarch *arch, int regno)
{
  // Numbers beyond the table, such as those of pseudo registers, give null. A slot that does exist
  // may still hold no register, so callers have to test its reg as well.
  struct tdesc_arch_registers *data = arch_tdesc_data (arch);
  if (regno >= 0 && (size_t) regno < data->arch_regs.size ())
    return &data->arch_regs[regno];
  return nullptr;
}

static struct tdesc_reg *
tdesc_find_register (struct kezarch *arch, int regno)
{
  struct tdesc_arch_reg *slot = tdesc_arch_slot (arch, regno);
  return slot != nullptr ? slot->reg : nullptr;
}

// Pseudo registers are numbered directly after the raw ones: with 16 raw and 2 pseudo registers,
// 16 and 17 qualify and 18 does not.
static int
pseudo_regno_p (struct kezarch *arch, int regno)
{
  int num_regs = kezarch_num_regs (arch);
  return regno >= num_regs
	 && regno < num_regs + kezarch_num_pseudo_regs (arch);
}

// A described register comes first, then the pseudo register hook. A number that belongs to
// neither gets the empty string, not null. For a described register the result points into the
// description.
const char *
tdesc_register_name (struct kezarch *arch, int regno)
{
  struct tdesc_reg *reg = tdesc_find_register (arch, regno);
  if (reg != nullptr)
    return reg->name.c_str ();
  if (pseudo_regno_p (arch, regno))
    {
      struct tdesc_arch_registers *data = arch_tdesc_data (arch);
      kez_assert (data->pseudo_register_name != NULL);
      return data->pseudo_register_name (arch, regno);
    }
  return "";
}

/* A copy of NAME that lives as long as ARCH.  */
static const char *
arch_name_copy (struct kezarch *arch, const std::string &name)
{
  // The allocation is zeroed and one byte longer than the name, so the last byte already is the
  // terminator: "vec" takes four bytes, of which three are copied.
  char *copy = (char *) kezarch_obstack_zalloc (arch, name.size () + 1);
  memcpy (copy, name.c_str (), name.size ());
  return copy;
}

/* The type some register of ARCH already got for a description type
   named NAME, or null.  */
static struct type *
tdesc_cached_type (struct kezarch *arch, const std::string &name)
{
  // The match is by name, not by pointer. The scan finds what tdesc_register_type has stored in a
  // slot; a type built so far only as an element or field of another type is not found.
  struct tdesc_arch_registers *data = arch_tdesc_data (arch);
  for (const struct tdesc_arch_reg &slot : data->arch_regs)
    if (slot.reg != nullptr && slot.type != nullptr
	&& slot.reg->tdesc_type != nullptr
	&& slot.reg->tdesc_type->name == name)
      return slot.type;
  return nullptr;
}

// Integer and pointer kinds map straight to the builtin types of ARCH. Floating and composite
// kinds are first looked up among the types registers already have, and built only when none is
// found. Elements and fields are converted by recursion. The result is not stored here;
// tdesc_register_type does that, and without it a second call would build a second type.
struct type *
tdesc_kez_type (struct kezarch *arch, const struct tdesc_type *tdesc_type)
{
  const struct builtin_type *bt = builtin_type (arch);

  switch (tdesc_type->kind)
    {
    case TDESC_TYPE_INT8:
      return bt->int8_type;
    case TDESC_TYPE_INT16:
      return bt->int16_type;
    case TDESC_TYPE_INT32:
      return bt->int32_type;
    case TDESC_TYPE_INT64:
      return bt->int64_type;
    case TDESC_TYPE_INT128:
      return bt->int128_type;
    case TDESC_TYPE_UINT8:
      return bt->uint8_type;
    case TDESC_TYPE_UINT16:
      return bt->uint16_type;
    case TDESC_TYPE_UINT32:
      return bt->uint32_type;
    case TDESC_TYPE_UINT64:
      return bt->uint64_type;
    case TDESC_TYPE_UINT128:
      return bt->uint128_type;
    case TDESC_TYPE_CODE_PTR:
      return bt->function_pointer_type;
    case TDESC_TYPE_DATA_PTR:
      return bt->data_pointer_type;
    case TDESC_TYPE_IEEE_SINGLE:
    case TDESC_TYPE_IEEE_DOUBLE:
    case TDESC_TYPE_ARM_FPA_EXT:
    case TDESC_TYPE_I387_EXT:
      /* Every register of one floating type shares one type, so that
	 the architecture can recognise it by identity.  */
      if (struct type *cached = tdesc_cached_type (arch, tdesc_type->name))
	return cached;
      break;
    default:
      break;
    }

  switch (tdesc_type->kind)
    {
    case TDESC_TYPE_IEEE_SINGLE:
      return arch_float_type (arch, -1, "builtin_type_ieee_single",
			      floatformats_ieee_single);
    case TDESC_TYPE_IEEE_DOUBLE:
      return arch_float_type (arch, -1, "builtin_type_ieee_double",
			      floatformats_ieee_double);
    case TDESC_TYPE_ARM_FPA_EXT:
      return arch_float_type (arch, -1, "builtin_type_arm_ext",
			      floatformats_ieee_double_littlebyte_bigword);
    case TDESC_TYPE_I387_EXT:
      return arch_float_type (arch, -1, "builtin_type_i387_ext",
			      floatformats_i387_ext);
    default:
      break;
    }

  // For composite kinds the same lookup avoids a new type for each register: with 32 registers of
  // one vector type, the first builds it and the other 31 share it.
  struct type *cached = tdesc_cached_type (arch, tdesc_type->name);
  if (cached != nullptr)
    return cached;

  switch (tdesc_type->kind)
    {
    case TDESC_TYPE_VECTOR:
      {
	struct type *element = tdesc_kez_type (arch, tdesc_type->element_type);
	struct type *type = vector_type_new (element, tdesc_type->count);
	TYPE_NAME (type) = arch_name_copy (arch, tdesc_type->name);
	return type;
      }

    case TDESC_TYPE_STRUCT:
      {
	struct type *type
	  = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
	TYPE_TAG_NAME (type) = arch_name_copy (arch, tdesc_type->name);
	for (const struct tdesc_type_field &f : tdesc_type->fields)
	  {
	    const char *fname = arch_name_copy (arch, f.name);
	    if (f.type == nullptr)
	      {
		/* A bit field of a struct whose size is fixed.  */
		kez_assert (tdesc_type->size != 0);
		// The field type has to be wide enough for the highest bit of the struct: an 8-byte struct
		// may have fields beyond bit 31 and gets the 64-bit type, while 4 bytes or fewer get by
		// with 32 bits.
		struct type *field_type
		  = tdesc_type->size > 4 ? bt->uint64_type : bt->uint32_type;
		struct type_field *fld
		  = composite_type_append_raw_field (type, fname, field_type);
		// Both ends are included, so bits 4 to 7 give 7 - 4 + 1 = 4.
		int bitsize = f.end - f.start + 1;
		fld->bitsize = bitsize;
		// With big-endian bit numbering, positions count from the most significant end. In a
		// 4-byte struct, bits 4 to 7 are then at 4 * 8 - 1 - 7 = 24; otherwise the position is
		// simply 4. This calculation is why the size had to be known above.
		if (kezarch_bits_big_endian (arch))
		  fld->loc.bitpos = tdesc_type->size * 8 - 1 - f.end;
		else
		  fld->loc.bitpos = f.start;
	      }
	    else
	      composite_type_append_field (type, fname,
					   tdesc_kez_type (arch, f.type));
	  }
	// This comes after the fields, so that the fixed size has the last word over any length that
	// appending them may have set.
	if (tdesc_type->size != 0)
	  TYPE_LENGTH (type) = tdesc_type->size;
	return type;
      }

    case TDESC_TYPE_UNION:
      {
	struct type *type
	  = arch_composite_type (arch, nullptr, TYPE_CODE_UNION);
	TYPE_TAG_NAME (type) = arch_name_copy (arch, tdesc_type->name);
	for (const struct tdesc_type_field &f : tdesc_type->fields)
	  {
	    // No test for a null type is needed as in a struct: tdesc_add_bitfield refuses unions, so
	    // the fields here come from tdesc_add_field with a type of their own.
	    struct type *field_type = tdesc_kez_type (arch, f.type);
	    composite_type_append_field (type, arch_name_copy (arch, f.name),
					 field_type);
	    /* A union of vectors shows with the vector registers.  */
	    if (TYPE_VECTOR (field_type))
	      TYPE_VECTOR (type) = 1;
	  }
	return type;
      }

    case TDESC_TYPE_FLAGS:
      {
	struct type *type = arch_flags_type_new (
	  arch, tdesc_type->name.c_str (), (int) tdesc_type->size);
	for (const struct tdesc_type_flag &f : tdesc_type->flags)
	  append_flags_type_flag (type, f.start,
				  f.name.empty () ? nullptr : f.name.c_str ());
	return type;
      }

    default:
      break;
    }

  raise_internal_error (__FILE__, __LINE__,
			"Type \"%s\" has an unknown kind %d",
			tdesc_type->name.c_str (), (int) tdesc_type->kind);
}

// Works out the type of a register on first request and keeps it in the slot. A description type
// decides if the register has one; otherwise the names "float" and "int" are matched by size
// against the basic types of ARCH. Numbers without a described register go to the pseudo hook, or
// get the zero-sized type.
struct type *
tdesc_register_type (struct kezarch *arch, int regno)
{
  struct tdesc_arch_reg *slot = tdesc_arch_slot (arch, regno);
  struct tdesc_reg *reg = slot != nullptr ? slot->reg : nullptr;

  if (reg == nullptr)
    {
      if (pseudo_regno_p (arch, regno))
	{
	  struct tdesc_arch_registers *data = arch_tdesc_data (arch);
	  kez_assert (data->pseudo_register_type != NULL);
	  return data->pseudo_register_type (arch, regno);
	}
      /* An absent register has no misleading size.  */
      return builtin_type (arch)->int0_type;
    }

  // Besides saving work, this keeps the type pointer of a register the same from call to call, so
  // callers can compare it by identity.
  if (slot->type != nullptr)
    return slot->type;

  const struct builtin_type *bt = builtin_type (arch);
  struct type *type = nullptr;
  if (reg->tdesc_type != nullptr)
    type = tdesc_kez_type (arch, reg->tdesc_type);
  else if (reg->type == "float")
    {
      if (reg->bitsize == kezarch_float_bit (arch))
	type = bt->float_type;
      else if (reg->bitsize == kezarch_double_bit (arch))
	type = bt->double_type;
      else if (reg->bitsize == kezarch_long_double_bit (arch))
	type = bt->long_double_type;
      else
	{
	  // An odd size is not fatal: double stands in for it. As the result is stored in the slot
	  // below, the warning is not repeated when the same register is asked for again.
	  emit_warning ("Register \"%s\" has an unsupported size (%d bits)",
			reg->name.c_str (), reg->bitsize);
	  type = bt->double_type;
	}
    }
  else if (reg->type == "int")
    {
      // The first match wins, and the order matters because sizes coincide. With 64-bit long and
      // pointers, a 64-bit register becomes long and not a pointer; with 32-bit long and int, a
      // 32-bit register becomes long as well.
      if (reg->bitsize == kezarch_long_bit (arch))
	type = bt->long_type;
      else if (reg->bitsize == KEZ_TARGET_CHAR_BIT)
	type = bt->char_type;
      else if (reg->bitsize == kezarch_short_bit (arch))
	type = bt->short_type;
      else if (reg->bitsize == kezarch_int_bit (arch))
	type = bt->int_type;
      else if (reg->bitsize == kezarch_long_long_bit (arch))
	type = bt->long_long_type;
      else if (reg->bitsize == kezarch_ptr_bit (arch))
	type = bt->data_pointer_type;
      else
	{
	  emit_warning ("Register \"%s\" has an unsupported size (%d bits)",
			reg->name.c_str (), reg->bitsize);
	  type = bt->long_type;
	}
    }

  if (type == nullptr)
    raise_internal_error (__FILE__, __LINE__,
			  "Register \"%s\" has an unknown type \"%s\"",
			  reg->name.c_str (), reg->type.c_str ());
  // Only a type that was really found gets here. Once it is stored, tdesc_cached_type can offer it
  // to other registers with the same description type.
  slot->type = type;
  return type;
}

// NAME is the name of a description type, not of a C type. The type is reached through the first
// register that uses it, converting it if need be, so a type that appears only inside other types
// gives null.
struct type *
tdesc_find_type (struct kezarch *arch, const char *name)
{
  struct tdesc_arch_registers *data = arch_tdesc_data (arch);
  for (size_t i = 0; i < data->arch_regs.size (); i++)
    {
      struct tdesc_reg *reg = data->arch_regs[i].reg;
      if (reg != nullptr && reg->tdesc_type != nullptr
	  && reg->tdesc_type->name == name)
	return tdesc_register_type (arch, (int) i);
    }
  return nullptr;
}

// REGNO is the debugger's number and the result is the one given in the description; the two may
// differ. Pseudo registers and empty slots have no counterpart on the target and give -1.
int
tdesc_target_register_number (struct kezarch *arch, int regno)
{
  struct tdesc_reg *reg = tdesc_find_register (arch, regno);
  return reg != nullptr ? (int) reg->target_regnum : -1;
}

int
tdesc_register_group_member (struct kezarch *arch, int regno,
			     struct reggroup *group)
{
  // If there is a group hook, its answer for a pseudo register is final. Without one, control
  // falls through; the register table does not reach the pseudo numbers, so the default at the end
  // decides.
  if (pseudo_regno_p (arch, regno))
    {
      struct tdesc_arch_registers *data = arch_tdesc_data (arch);
      if (data->pseudo_register_reggroup_p != nullptr)
	return data->pseudo_register_reggroup_p (arch, regno, group);
    }

  struct tdesc_reg *reg = tdesc_find_register (arch, regno);
  if (reg != nullptr)
    {
      // A group name settles these three groups both ways: a register marked "float" is in the
      // float group and is not in the general or vector one. Any other name, such as "system",
      // gives 0 for all three. An empty name leaves the question to the default.
      if (!reg->group.empty ())
	{
	  if (group == float_reggroup)
	    return reg->group == "float";
	  if (group == vector_reggroup)
	    return reg->group == "vector";
	  if (group == general_reggroup)
	    return reg->group == "general";
	}
      // Saving and restoring follow the description's own flag, whatever group the register is in.
      if (group == save_reggroup || group == restore_reggroup)
	return reg->save_restore;
    }
  return register_in_group_default (arch, regno, group);
}

// Installs the registers of DESC in ARCH. ARCH must already have its own register count set, since
// the numbering below builds on it. EARLY_DATA must come from tdesc_arch_registers_new; it is
// emptied and deleted here, so the caller must not use or free it afterwards.
void
tdesc_use_registers (struct kezarch *arch, const struct target_desc *desc,
		     struct tdesc_arch_registers *early_data)
{
  kez_assert (tdesc_has_registers (desc));

  struct tdesc_arch_registers *data = arch_tdesc_data (arch);
  data->arch_regs = std::move (early_data->arch_regs);
  delete early_data;

  /* Every described register the architecture did not number itself
     gets a number after its own.  */
  std::unordered_set<const struct tdesc_reg *> unnumbered;
  unnumbered.reserve (37);
  for (const struct tdesc_feature *feature : desc->features)
    for (const struct tdesc_reg *reg : feature->registers)
      unnumbered.insert (reg);
  // What is left in the set after this are the described registers that ARCH did not ask for by
  // name.
  for (const struct tdesc_arch_reg &slot : data->arch_regs)
    if (slot.reg != nullptr)
      unnumbered.erase (slot.reg);

  // Padding up to the architecture's own count keeps the extra registers off numbers that ARCH
  // reserves. With 16 raw registers and 12 as the highest number assigned, the table goes from 13
  // to 16 slots, and three extra registers then get 16, 17 and 18.
  int num_regs = kezarch_num_regs (arch);
  kez_assert (data->arch_regs.size () <= (size_t) num_regs);
  data->arch_regs.resize (num_regs, { nullptr, nullptr });

  // This walks the features again instead of the set, because an unordered set has no dependable
  // order, and the numbers should follow the order of the description.
  for (const struct tdesc_feature *feature : desc->features)
    for (struct tdesc_reg *reg : feature->registers)
      if (unnumbered.count (reg) != 0)
	data->arch_regs.push_back ({ reg, nullptr });

  // In the example above the count becomes 19. As pseudo_regno_p counts from this value, the
  // pseudo registers move up with it, to start at 19. The callbacks replace those ARCH had, so an
  // architecture that wants its own has to set them after this call.
  set_kezarch_num_regs (arch, (int) data->arch_regs.size ());
  set_kezarch_register_name (arch, tdesc_register_name);
  set_kezarch_register_type (arch, tdesc_register_type);
  set_kezarch_remote_register_number (arch, tdesc_target_register_number);
  set_kezarch_register_reggroup_p (arch, tdesc_register_group_member);
}

/* ------------------------------------------------------------------ */
/* The description of each inferior.  */

struct inferior_tdesc_info
{
  /* The description below was looked for (and maybe found).  */
  int fetched;
  // Meaningful only while fetched is set. It is a borrowed pointer, which tdesc_info_free leaves
  // alone.
  const struct target_desc *tdesc;
  /* The file named by "set tdesc filename", or null.  */
  char *filename;
};

static const struct inferior_slot_key *tdesc_inferior_data;

/* The state while no inferior exists.  */
static struct inferior_tdesc_info tdesc_info_without_inferior;

// Releases the file name and the record, but not the description: after inferior_tdesc_info_copy,
// other inferiors may point to the same one.
static void
tdesc_info_free (struct inferior *, void *data)
{
  struct inferior_tdesc_info *info = (struct inferior_tdesc_info *) data;
  if (info == nullptr)
    return;
  mem_free (info->filename);
  mem_free (info);
}

// The record is made on first use and starts zeroed, meaning nothing fetched and no file name, so
// callers need no null test. Without an inferior they share one static record, which must not be
// given to tdesc_info_free.
static struct inferior_tdesc_info *
tdesc_info_of (struct inferior *inf)
{
  if (inf == nullptr)
    return &tdesc_info_without_inferior;
  struct inferior_tdesc_info *info
    = (struct inferior_tdesc_info *) inferior_slot_get (inf,
							tdesc_inferior_data);
  if (info == nullptr)
    {
      info = XCNEW (struct inferior_tdesc_info);
      inferior_slot_set (inf, tdesc_inferior_data, info);
    }
  return info;
}

static struct inferior_tdesc_info *
current_tdesc_info (void)
{
  return tdesc_info_of (inferior_current ());
}

// The description itself is shared by both records, while the file name is duplicated, since each
// record frees its own.
void
inferior_tdesc_info_copy (struct inferior *dest, struct inferior *src)
{
  struct inferior_tdesc_info *from = tdesc_info_of (src);
  struct inferior_tdesc_info *to = tdesc_info_of (dest);
  mem_free (to->filename);
  to->fetched = from->fetched;
  to->tdesc = from->tdesc;
  to->filename
    = from->filename != nullptr ? mem_strdup (from->filename) : nullptr;
}

// Gives null until a fetch has completed. While target_find_description is still choosing an
// architecture, the new description travels in the request and is not yet visible here.
const struct target_desc *
inferior_tdesc (void)
{
  struct inferior_tdesc_info *info = current_tdesc_info ();
  return info->fetched ? info->tdesc : nullptr;
}

// Tries three sources in order and stops at the first that gives a description: the file named by
// the user, XML from the target, then a description the target supplies directly. After that it
// asks for an architecture that fits. Finding none also counts as fetched, so the target is not
// asked again until tdesc_discard_current.
void
target_find_description (void)
{
  struct inferior_tdesc_info *info = current_tdesc_info ();
  /* A target may fetch its description early.  */
  if (info->fetched)
    return;

  // With nothing fetched, the current architecture must not carry a description either; one left
  // over would mean that the earlier description was not discarded properly.
  kez_assert (kezarch_target_desc (target_kezarch ()) == NULL);

  info->tdesc = nullptr;
  if (info->filename != nullptr && *info->filename != '\0')
    info->tdesc = file_read_description_xml (info->filename);
  if (info->tdesc == nullptr)
    info->tdesc = target_read_description_xml (target_current_object);
  if (info->tdesc == nullptr)
    info->tdesc = target_read_description (target_current_object);

  if (info->tdesc != nullptr)
    {
      // A rejected description gives only a warning and stays in the record, so inferior_tdesc
      // still returns it. The second warning is for an architecture that accepted the description
      // but did not install its registers; the empty table shows this, and it has to be read from
      // the architecture in force after the update.
      struct kezarch_info request;
      kezarch_info_init (&request);
      request.target_desc = info->tdesc;
      if (!kezarch_update_p (request))
	emit_warning ("Architecture rejected target-supplied description");
      else if (tdesc_has_registers (info->tdesc)
	       && arch_tdesc_data (target_kezarch ())->arch_regs.empty ())
	emit_warning ("Target-supplied registers are not supported "
		      "by the current architecture");
    }

  // This is set last, so an error raised while reading leaves it at 0 and a later call tries
  // again.
  info->fetched = 1;
}

// An empty file name counts as none, just as it does in target_find_description, so callers only
// need to test for null.
const char *
tdesc_filename_current (void)
{
  struct inferior_tdesc_info *info = current_tdesc_info ();
  return info->filename != nullptr && *info->filename != '\0' ? info->filename
							      : nullptr;
}

// Goes back to an architecture without the description, and does nothing if none was fetched. The
// file name is kept, so the next target_find_description reads the same file again.
void
tdesc_discard_current (void)
{
  struct inferior_tdesc_info *info = current_tdesc_info ();
  if (!info->fetched)
    return;
  // The record is cleared before the architecture is chosen anew, so that inferior_tdesc already
  // gives null if it is asked during the update.
  info->fetched = 0;
  info->tdesc = nullptr;

  struct kezarch_info request;
  kezarch_info_init (&request);
  if (!kezarch_update_p (request))
    raise_internal_error (__FILE__, __LINE__,
			  "Could not remove target-supplied description");
}

/* ------------------------------------------------------------------ */
/* Commands.  */

static struct cmd_list_element *tdesc_set_commands;
static struct cmd_list_element *tdesc_show_commands;
static struct cmd_list_element *tdesc_unset_commands;

/* The variable the file-name setting edits; the inferior keeps its own
   copy.  */
static char *tdesc_filename_setting;

// Runs for the bare prefix, without a subcommand, and lists what can follow it.
static void
set_tdesc_command (char *, int)
{
  print_cmd_help_list (tdesc_set_commands, "set tdesc ", COMMAND_NONE,
		       stdout_stream);
}

static void
show_tdesc_command (char *, int)
{
  print_cmd_help_list (tdesc_show_commands, "show tdesc ", COMMAND_NONE,
		       stdout_stream);
}

static void
unset_tdesc_command (char *, int)
{
  print_cmd_help_list (tdesc_unset_commands, "unset tdesc ", COMMAND_NONE,
		       stdout_stream);
}

/* Store NAME (null: none) as the current inferior's description file and
   look for the description again.  */
static void
tdesc_filename_change (const char *name)
{
  // The order matters. The new name has to be in place before the search, which reads it from the
  // record, and the old description has to be discarded first, since the search returns at once
  // while fetched is set. NAME must not be the record's old name, which is freed before NAME is
  // copied.
  struct inferior_tdesc_info *info = current_tdesc_info ();
  mem_free (info->filename);
  info->filename = name != nullptr ? mem_strdup (name) : nullptr;
  tdesc_discard_current ();
  target_find_description ();
}

static void
set_tdesc_filename_cmd (char *, int, struct cmd_list_element *)
{
  tdesc_filename_change (tdesc_filename_setting);
}

// Shows the current inferior's own copy and ignores the value passed in, which reflects the shared
// setting and may stem from a command given for another inferior.
static void
show_tdesc_filename_cmd (struct ui_file *file, int, struct cmd_list_element *,
			 const char *)
{
  const char *name = current_tdesc_info ()->filename;
  if (name != nullptr && *name != '\0')
    stream_printf (file,
		   "The target description will be read from "
		   "\"%s\".\n",
		   name);
  else
    stream_printf (file, "The target description will be read from "
			 "the target.\n");
}

// Two copies have to go: the setting variable here, and the inferior's own through
// tdesc_filename_change. Resetting the variable to null keeps it from pointing at freed memory.
static void
unset_tdesc_filename_cmd (char *, int)
{
  mem_free (tdesc_filename_setting);
  tdesc_filename_setting = nullptr;
  tdesc_filename_change (nullptr);
}

/* The line that looks up the type named NAME into field_type.  */
static void
print_named_type_line (const std::string &name)
{
  stream_printf (stdout_stream,
		 "  field_type = tdesc_named_type (feature, \"%s\");\n",
		 name.c_str ());
}

// Writes C source that rebuilds the current description through the same building functions as
// above. It insists on a file name because the names of the generated variable and function are
// derived from it.
static void
maint_print_c_tdesc_cmd (char *, int)
{
  const struct target_desc *tdesc = inferior_tdesc ();
  const char *filename = current_tdesc_info ()->filename;
  if (tdesc == nullptr)
    raise_error ("There is no target description to print.");
  if (filename == nullptr)
    raise_error ("The current target description did not come from an "
		 "XML file.");

  const char *base = lbasename (filename);
  // The name is cut at the first dot and dashes become underscores, as a C identifier cannot hold
  // them: "arm-core.v2.xml" gives "arm_core", hence tdesc_arm_core and initialize_tdesc_arm_core.
  std::string function (base, strcspn (base, "."));
  std::replace (function.begin (), function.end (), '-', '_');
  const char *fn = function.c_str ();
  struct ui_file *out = stdout_stream;

  stream_printf (out, "/* THIS FILE IS GENERATED.  "
		      "-*- buffer-read-only: t -*- vi:set ro:\n");
  stream_printf (out, "  Original: %s */\n\n", base);
  stream_printf (out, "#include \"defs.h\"\n");
  stream_printf (out, "#include \"osabi.h\"\n");
  stream_printf (out, "#include \"target-descriptions.h\"\n");
  stream_printf (out, "\n");
  stream_printf (out, "struct target_desc *tdesc_%s;\n", fn);
  stream_printf (out, "static void\n");
  stream_printf (out, "initialize_tdesc_%s (void)\n", fn);
  stream_printf (out, "{\n");
  stream_printf (out, "  struct target_desc *result = "
		      "allocate_target_description ();\n");
  stream_printf (out, "  struct tdesc_feature *feature;\n");

  bool any_types = false, any_fields = false;
  for (const struct tdesc_feature *feature : tdesc->features)
    for (const struct tdesc_type *type : feature->types)
      {
	any_types = true;
	if ((type->kind == TDESC_TYPE_STRUCT || type->kind == TDESC_TYPE_UNION)
	    && !type->fields.empty ())
	  any_fields = true;
      }
  if (any_types)
    {
      stream_printf (out, "  struct tdesc_type *field_type;\n");
      if (any_fields)
	stream_printf (out, "  struct tdesc_type *type;\n");
    }
  stream_printf (out, "\n");

  if (tdesc->arch != nullptr)
    {
      stream_printf (out,
		     "  set_tdesc_architecture (result, "
		     "bfd_scan_arch (\"%s\"));\n",
		     tdesc->arch->printable_name);
      stream_printf (out, "\n");
    }
  // An unknown ABI needs no line in the output, and the bounds also keep values outside the known
  // range away from the name lookup.
  if (tdesc->osabi > KEZ_OSABI_UNKNOWN && tdesc->osabi < KEZ_OSABI_INVALID)
    {
      stream_printf (out,
		     "  set_tdesc_osabi (result, "
		     "osabi_from_tdesc_string (\"%s\"));\n",
		     osabi_name_of (tdesc->osabi));
      stream_printf (out, "\n");
    }
  for (const struct bfd_arch_info *compat : tdesc->compatible)
    stream_printf (out,
		   "  tdesc_add_compatible (result, "
		   "bfd_scan_arch (\"%s\"));\n",
		   compat->printable_name);
  if (!tdesc->compatible.empty ())
    stream_printf (out, "\n");
  for (const auto &prop : tdesc->properties)
    stream_printf (out, "  set_tdesc_property (result, \"%s\", \"%s\");\n",
		   prop.first.c_str (), prop.second.c_str ());

  for (const struct tdesc_feature *feature : tdesc->features)
    {
      stream_printf (out,
		     "  feature = tdesc_create_feature (result, "
		     "\"%s\");\n",
		     feature->name.c_str ());
      // Types are written before registers and in the order they were created, so that each
      // tdesc_named_type call and each tdesc_create_reg in the generated code finds the types it
      // names.
      for (const struct tdesc_type *type : feature->types)
	{
	  const char *name = type->name.c_str ();
	  switch (type->kind)
	    {
	    case TDESC_TYPE_VECTOR:
	      // The generated code finds the element type by name, which works alike for predefined
	      // types and for those the feature defined earlier.
	      print_named_type_line (type->element_type->name);
	      stream_printf (out,
			     "  tdesc_create_vector (feature, \"%s\", "
			     "field_type, %d);\n",
			     name, type->count);
	      break;
	    case TDESC_TYPE_STRUCT:
	      stream_printf (out,
			     "  type = tdesc_create_struct (feature, "
			     "\"%s\");\n",
			     name);
	      if (type->size != 0)
		stream_printf (out, "  tdesc_set_struct_size (type, %s);\n",
			       plongest (type->size));
	      // As in tdesc_kez_type, a null type marks a bit field; it is written with its bit range
	      // and needs no type lookup.
	      for (const struct tdesc_type_field &f : type->fields)
		if (f.type != nullptr)
		  {
		    print_named_type_line (f.type->name);
		    stream_printf (out,
				   "  tdesc_add_field (type, \"%s\", "
				   "field_type);\n",
				   f.name.c_str ());
		  }
		else
		  stream_printf (out,
				 "  tdesc_add_bitfield (type, \"%s\", "
				 "%d, %d);\n",
				 f.name.c_str (), f.start, f.end);
	      break;
	    case TDESC_TYPE_UNION:
	      stream_printf (out,
			     "  type = tdesc_create_union (feature, "
			     "\"%s\");\n",
			     name);
	      for (const struct tdesc_type_field &f : type->fields)
		{
		  print_named_type_line (f.type->name);
		  stream_printf (out,
				 "  tdesc_add_field (type, \"%s\", "
				 "field_type);\n",
				 f.name.c_str ());
		}
	      break;
	    case TDESC_TYPE_FLAGS:
	      stream_printf (out,
			     "  field_type = tdesc_create_flags (feature, "
			     "\"%s\", %d);\n",
			     name, (int) type->size);
	      for (const struct tdesc_type_flag &f : type->flags)
		stream_printf (out,
			       "  tdesc_add_flag (field_type, %d, "
			       "\"%s\");\n",
			       f.start, f.name.c_str ());
	      break;
	    // The simple kinds live in the predefined table and are found there by name, so a
	    // feature's own list is not expected to hold them.
	    default:
	      raise_error ("C output is not supported type \"%s\".", name);
	    }
	  stream_printf (out, "\n");
	}
      for (const struct tdesc_reg *reg : feature->registers)
	{
	  stream_printf (out, "  tdesc_create_reg (feature, \"%s\", %ld, %d, ",
			 reg->name.c_str (), reg->target_regnum,
			 reg->save_restore);
	  // A missing group is written as a bare NULL without quotes, which tdesc_create_reg turns
	  // back into the empty string.
	  if (!reg->group.empty ())
	    stream_printf (out, "\"%s\", ", reg->group.c_str ());
	  else
	    stream_printf (out, "NULL, ");
	  stream_printf (out, "%d, \"%s\");\n", reg->bitsize,
			 reg->type.c_str ());
	}
      stream_printf (out, "\n");
    }

  stream_printf (out, "  tdesc_%s = result;\n", fn);
  stream_printf (out, "}\n");
}

/* The architectures whose XML descriptions the remote protocol
   announces.  */
std::vector<std::string> remote_support_xml_names;

// A name that is already present is ignored, so several callers may add the same one; the order of
// first additions is kept.
void
remote_support_xml_add (const char *name)
{
  for (const std::string &n : remote_support_xml_names)
    if (n == name)
      return;
  remote_support_xml_names.push_back (name);
}

void
_initialize_target_descriptions (void)
{
  // The accessors for per-architecture and per-inferior data above use these two keys, so they
  // have to be registered before any of those functions run.
  tdesc_data = kezarch_data_register_pre (tdesc_data_init);
  tdesc_inferior_data = inferior_slot_register (nullptr, tdesc_info_free);

  install_prefix_cmd ("tdesc", COMMAND_MAINTENANCE, set_tdesc_command,
		      "Set target description specific variables.",
		      &tdesc_set_commands, "set tdesc ", 0, &set_commands);
  install_prefix_cmd ("tdesc", COMMAND_MAINTENANCE, show_tdesc_command,
		      "Show target description specific variables.",
		      &tdesc_show_commands, "show tdesc ", 0, &show_commands);
  install_prefix_cmd ("tdesc", COMMAND_MAINTENANCE, unset_tdesc_command,
		      "Unset target description specific variables.",
		      &tdesc_unset_commands, "unset tdesc ", 0,
		      &unset_commands);

  install_setshow_filename_cmd (
    "filename", COMMAND_OBSCURE, &tdesc_filename_setting,
    "Set the file to read for an XML target "
    "description",
    "Show the file to read for an XML target "
    "description",
    "When set, KEZ will read the target description "
    "from a local\nfile instead of querying the "
    "remote target.",
    set_tdesc_filename_cmd, show_tdesc_filename_cmd, &tdesc_set_commands,
    &tdesc_show_commands);
  // This is a plain command without a variable attached, which is why its function clears
  // tdesc_filename_setting itself.
  install_cmd ("filename", COMMAND_OBSCURE, unset_tdesc_filename_cmd,
	       "Unset the file to read for an XML target description.  When "
	       "unset,\nKEZ will read the description from the target.",
	       &tdesc_unset_commands);

  install_cmd ("c-tdesc", COMMAND_MAINTENANCE, maint_print_c_tdesc_cmd,
	       "Print the current target description as a C source file.",
	       &maintenance_print_commands);
}
