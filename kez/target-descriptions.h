/* Target descriptions: what a target's processor looks like (its
   architecture, OS/ABI, compatible architectures, properties and features
   with their registers and register types), and how an architecture takes
   its raw registers from one.  */
#ifndef KEZ_TARGET_DESCRIPTIONS_H
#define KEZ_TARGET_DESCRIPTIONS_H

#include "defs.h"
#include "kez_bfd.h"
#include "osabi.h"

#include <string>
#include <utility>
#include <vector>

struct reggroup;

/* Kinds of description types.  The first sixteen are predefined and exist
   once, outside any feature.  */
enum tdesc_type_kind
{
  TDESC_TYPE_INT8 = 0,
  TDESC_TYPE_INT16,
  TDESC_TYPE_INT32,
  TDESC_TYPE_INT64,
  TDESC_TYPE_INT128,
  TDESC_TYPE_UINT8,
  TDESC_TYPE_UINT16,
  TDESC_TYPE_UINT32,
  TDESC_TYPE_UINT64,
  TDESC_TYPE_UINT128,
  TDESC_TYPE_CODE_PTR,
  TDESC_TYPE_DATA_PTR,
  TDESC_TYPE_IEEE_SINGLE,
  TDESC_TYPE_IEEE_DOUBLE,
  TDESC_TYPE_ARM_FPA_EXT,
  TDESC_TYPE_I387_EXT,
  TDESC_TYPE_VECTOR = 16,
  TDESC_TYPE_STRUCT = 17,
  TDESC_TYPE_UNION = 18,
  TDESC_TYPE_FLAGS = 19,
};

/* A field of a struct or union type: typed, or a bit field (TYPE null,
   START and END the bit range).  */
struct tdesc_type_field
{
  std::string name;
  struct tdesc_type *type;
  int start;
  int end;
};

/* One named bit of a flags type.  */
struct tdesc_type_flag
{
  std::string name;
  int start;
};

struct tdesc_type
{
  tdesc_type () = default;
  tdesc_type (const char *name_, enum tdesc_type_kind kind_)
      : name (name_), kind (kind_)
  {
  }

  std::string name;
  enum tdesc_type_kind kind = TDESC_TYPE_INT8;
  /* Vectors.  */
  struct tdesc_type *element_type = nullptr;
  int count = 0;
  /* Structs, unions and flags: byte size (0 = not fixed), fields and
     flags.  */
  LONGEST size = 0;
  std::vector<struct tdesc_type_field> fields;
  std::vector<struct tdesc_type_flag> flags;
};

struct tdesc_reg
{
  std::string name;
  /* The number the target uses for the register.  */
  long target_regnum;
  /* Non-zero when the register is saved and restored around calls.  */
  int save_restore;
  /* The register group, empty for none.  */
  std::string group;
  int bitsize;
  /* The type name ("<unknown>" when none was given) and the description
     type it names (null for "int", "float" and unknown names).  */
  std::string type;
  struct tdesc_type *tdesc_type;
};

struct tdesc_feature
{
  std::string name;
  std::vector<struct tdesc_reg *> registers;
  std::vector<struct tdesc_type *> types;
};

struct target_desc
{
  const struct bfd_arch_info *arch = nullptr;
  enum kez_osabi osabi = KEZ_OSABI_UNKNOWN;
  std::vector<const struct bfd_arch_info *> compatible;
  std::vector<std::pair<std::string, std::string>> properties;
  std::vector<struct tdesc_feature *> features;
};

/* The register numbering an architecture builds while it is being made,
   handed to tdesc_use_registers.  */
struct tdesc_arch_registers;

/* ------------------------------------------------------------------ */
/* Building descriptions.  */

struct target_desc *allocate_target_description (void);
void target_description_free (struct target_desc *desc);
void set_tdesc_architecture (struct target_desc *desc,
			     const struct bfd_arch_info *arch);
void set_tdesc_osabi (struct target_desc *desc, enum kez_osabi osabi);
void tdesc_add_compatible (struct target_desc *desc,
			   const struct bfd_arch_info *arch);
void set_tdesc_property (struct target_desc *desc, const char *key,
			 const char *value);

struct tdesc_feature *tdesc_create_feature (struct target_desc *desc,
					    const char *name);
void tdesc_create_reg (struct tdesc_feature *feature, const char *name,
		       long regnum, int save_restore, const char *group,
		       int bitsize, const char *type);
struct tdesc_type *tdesc_create_vector (struct tdesc_feature *feature,
					const char *name,
					struct tdesc_type *field_type,
					int count);
struct tdesc_type *tdesc_create_struct (struct tdesc_feature *feature,
					const char *name);
struct tdesc_type *tdesc_create_union (struct tdesc_feature *feature,
				       const char *name);
struct tdesc_type *tdesc_create_flags (struct tdesc_feature *feature,
				       const char *name, LONGEST size);
void tdesc_set_struct_size (struct tdesc_type *type, LONGEST size);
void tdesc_add_field (struct tdesc_type *type, const char *field_name,
		      struct tdesc_type *field_type);
void tdesc_add_bitfield (struct tdesc_type *type, const char *field_name,
			 int start, int end);
void tdesc_add_flag (struct tdesc_type *type, int start,
		     const char *flag_name);

/* ------------------------------------------------------------------ */
/* Queries.  */

/* A type of FEATURE, else a predefined type, of exactly NAME; null when
   none.  */
struct tdesc_type *tdesc_named_type (const struct tdesc_feature *feature,
				     const char *name);
const struct tdesc_feature *
tdesc_feature_by_name (const struct target_desc *desc, const char *name);
int tdesc_has_registers (const struct target_desc *desc);
const char *tdesc_property_value (const struct target_desc *desc,
				  const char *key);
const struct bfd_arch_info *
tdesc_architecture_of (const struct target_desc *desc);
int tdesc_compatible_with (const struct target_desc *desc,
			   const struct bfd_arch_info *arch);
/* What the architecture selection asks of a description: its
   architecture, its OS ABI and whether it accepts ARCH.  */
const struct bfd_arch_info *tdesc_arch_of (const struct target_desc *tdesc);
enum kez_osabi tdesc_osabi_of (const struct target_desc *tdesc);
int tdesc_accepts_arch (const struct target_desc *tdesc,
			const struct bfd_arch_info *arch);

/* ------------------------------------------------------------------ */
/* Architectures.  */

struct tdesc_arch_registers *tdesc_arch_registers_new (void);
void tdesc_arch_registers_free (struct tdesc_arch_registers *data);

/* Number register NAME of FEATURE (looked up without regard to case)
   REGNO; 1 when found.  */
int tdesc_assign_register_number (const struct tdesc_feature *feature,
				  struct tdesc_arch_registers *data, int regno,
				  const char *name);
/* Number the first of NAMES that FEATURE has REGNO; 1 when one is.  */
int tdesc_assign_first_register_of (const struct tdesc_feature *feature,
				    struct tdesc_arch_registers *data,
				    int regno, const char *const names[]);
int tdesc_feature_has_register (const struct tdesc_feature *feature,
				const char *name);
int tdesc_register_size (const struct tdesc_feature *feature,
			 const char *name);

typedef const char *tdesc_pseudo_name_ftype (struct kezarch *arch, int regno);
typedef struct type *tdesc_pseudo_type_ftype (struct kezarch *arch, int regno);
typedef int tdesc_pseudo_group_ftype (struct kezarch *arch, int regno,
				      struct reggroup *group);
void tdesc_set_pseudo_register_name_hook (struct kezarch *arch,
					  tdesc_pseudo_name_ftype *f);
void tdesc_set_pseudo_register_type_hook (struct kezarch *arch,
					  tdesc_pseudo_type_ftype *f);
void tdesc_set_pseudo_register_group_hook (struct kezarch *arch,
					   tdesc_pseudo_group_ftype *f);

/* Give ARCH the registers of DESC: those EARLY_DATA numbered at their numbers,
   every other one after the architecture's own raw registers; install the
   name, type, remote-number and group methods.  EARLY_DATA becomes the
   architecture's.  */
void tdesc_use_registers (struct kezarch *arch, const struct target_desc *desc,
			  struct tdesc_arch_registers *early_data);

/* The methods tdesc_use_registers installs.  */
const char *tdesc_register_name (struct kezarch *arch, int regno);
struct type *tdesc_register_type (struct kezarch *arch, int regno);
int tdesc_target_register_number (struct kezarch *arch, int regno);
int tdesc_register_group_member (struct kezarch *arch, int regno,
				 struct reggroup *group);

/* The debugger type of the first register of ARCH whose description type
   is named NAME, or null.  */
struct type *tdesc_find_type (struct kezarch *arch, const char *name);

/* The debugger type of description type TDESC_TYPE for ARCH.  */
struct type *tdesc_kez_type (struct kezarch *arch,
			     const struct tdesc_type *tdesc_type);

/* ------------------------------------------------------------------ */
/* The description of the current inferior.  */

/* Find the current inferior's description (from the file named by "set
   tdesc filename", the target's "target.xml" or the target itself) and
   re-select the architecture with it; nothing when already fetched.  */
void target_find_description (void);
/* Forget a fetched description and re-select the architecture without
   it.  */
void tdesc_discard_current (void);
/* The file named by "set tdesc filename" for the current inferior, or
   null.  */
const char *tdesc_filename_current (void);
/* The fetched description of the current inferior, or null.  */
const struct target_desc *inferior_tdesc (void);
/* Give DEST a copy of SRC's description state.  */
void inferior_tdesc_info_copy (struct inferior *dest, struct inferior *src);

/* ------------------------------------------------------------------ */
/* The names the architecture support builds with.  */

inline struct target_desc *
tdesc_new (void)
{
  return allocate_target_description ();
}

inline void
tdesc_set_arch (struct target_desc *desc, const struct bfd_arch_info *arch)
{
  set_tdesc_architecture (desc, arch);
}

inline struct tdesc_feature *
tdesc_new_feature (struct target_desc *desc, const char *name)
{
  return tdesc_create_feature (desc, name);
}

inline void
tdesc_new_register (struct tdesc_feature *feature, const char *name,
		    long regnum, int save_restore, const char *group,
		    int bitsize, const char *type)
{
  tdesc_create_reg (feature, name, regnum, save_restore, group, bitsize, type);
}

inline struct tdesc_type *
tdesc_new_vector_type (struct tdesc_feature *feature, const char *name,
		       struct tdesc_type *field_type, int count)
{
  return tdesc_create_vector (feature, name, field_type, count);
}

inline struct tdesc_type *
tdesc_new_struct_type (struct tdesc_feature *feature, const char *name)
{
  return tdesc_create_struct (feature, name);
}

inline struct tdesc_type *
tdesc_new_union_type (struct tdesc_feature *feature, const char *name)
{
  return tdesc_create_union (feature, name);
}

inline struct tdesc_type *
tdesc_new_flags_type (struct tdesc_feature *feature, const char *name,
		      LONGEST size)
{
  return tdesc_create_flags (feature, name, size);
}

inline struct tdesc_type *
tdesc_type_by_name (const struct tdesc_feature *feature, const char *name)
{
  return tdesc_named_type (feature, name);
}

inline struct tdesc_arch_registers *
tdesc_arch_data_new (void)
{
  return tdesc_arch_registers_new ();
}

inline void
tdesc_arch_data_free (struct tdesc_arch_registers *data)
{
  tdesc_arch_registers_free (data);
}

inline int
tdesc_bind_numbered_register (const struct tdesc_feature *feature,
			      struct tdesc_arch_registers *data, int regno,
			      const char *name)
{
  return tdesc_assign_register_number (feature, data, regno, name);
}

/* The architectures whose XML register descriptions the debugger reads,
   as the remote protocol announces them ("xmlRegisters="): each
   architecture adds its name once.  */
extern std::vector<std::string> remote_support_xml_names;
void remote_support_xml_add (const char *name);

#endif
