/* The class schema read from schema definition files. */
#ifndef XEVOSTRA_LOSTRAVE_SCHEMA_H
#define XEVOSTRA_LOSTRAVE_SCHEMA_H

#include <xevostra/lostrave_defs.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_SCHEMA (lostrave_schema_get_type ())
#define LOSTRAVE_SCHEMA(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_SCHEMA, LostraveSchema))
#define LOSTRAVE_IS_SCHEMA(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOSTRAVE_TYPE_SCHEMA))
#define LOSTRAVE_SCHEMA_NAMESPACE "http://www.rezoriviraravud.org/lostrave/schema"

/* The schema is opaque; each connection makes its own
   (g_object_new (LOSTRAVE_TYPE_SCHEMA, NULL)) and reads its files into it.
   The calls read files synchronously; use a schema from one thread. */
typedef struct _LostraveSchema LostraveSchema;
typedef struct _LostraveSchemaClass LostraveSchemaClass;
struct _LostraveSchemaClass {
  GObjectClass parent;
};
GType lostrave_schema_get_type (void);
/**
 * lostrave_schema_init:
 * @self: a #LostraveSchema
 * @path: (nullable): the schema file, or NULL for the default
 *
 * Reads the common schema file at @path (NULL: the system default, or the
 * LOSTRAVE_ENV_GLOBAL_SCHEMA variable); a missing file is only warned about.
 */
void lostrave_schema_init (LostraveSchema *self, const gchar *path);
/**
 * lostrave_schema_read_file:
 * @self: a #LostraveSchema
 * @filename: the path of the schema file
 *
 * Reads the schema file @filename and those it includes; errors are logged
 * and a fatal one sets lostrave_schema_failed().
 */
void lostrave_schema_read_file (LostraveSchema *self, const gchar *filename);
/**
 * lostrave_schema_type_exists:
 * @self: a #LostraveSchema
 * @classname: the class's name
 *
 * TRUE when the schema defines class @classname.
 */
gboolean lostrave_schema_type_exists (LostraveSchema *self, const gchar *classname);
/**
 * lostrave_schema_failed:
 * @self: a #LostraveSchema
 *
 * TRUE once a fatal schema error stopped the processing of this schema.
 *
 * Returns: TRUE once a fatal schema error stopped the processing of this schema
 */
gboolean lostrave_schema_failed (LostraveSchema *self);
/**
 * lostrave_schema_read_dir:
 * @self: a #LostraveSchema
 * @sharedir: the folder the schema directory is in
 *
 * Reads every schema file of the schema directory under @sharedir; FALSE
 * when the directory cannot be opened (check lostrave_schema_failed() too).
 */
gboolean lostrave_schema_read_dir (LostraveSchema *self, const gchar *sharedir);

/* The schema attributes of a class and of its properties, as its schema
   file gives them (opaque records owned by the schema). */
typedef struct _LostraveCoreSchemaTypeAttr LostraveCoreSchemaTypeAttr;
typedef struct _LostraveCoreSchemaTypePropertyAttr LostraveCoreSchemaTypePropertyAttr;

/**
 * lostrave_schema_lookup_type:
 * @self: a #LostraveSchema
 * @classname: the class's name
 *
 * The attributes record of a class, or NULL.
 *
 * Returns: (transfer none) (nullable): the record, or NULL
 */
LostraveCoreSchemaTypeAttr *lostrave_schema_lookup_type (LostraveSchema *self, const gchar *classname);
/**
 * lostrave_schema_lookup_type_member:
 * @self: a #LostraveSchema
 * @classname: the class's name
 * @property: the property's name
 *
 * The attributes record of a class's property, or NULL (unknown class or
 * property).
 *
 * Returns: (transfer none) (nullable): the record, or NULL
 */
LostraveCoreSchemaTypePropertyAttr *lostrave_schema_lookup_type_member (
    LostraveSchema *self, const gchar *classname, const gchar *property);

/**
 * lostrave_type_register:
 * @type_attr: the attributes record of the class, from the schema
 *
 * Registers the class a record describes (an ordinary class derived from
 * the object class, or an abstract one); the type, 0 on failure.
 */
GType lostrave_type_register (LostraveCoreSchemaTypeAttr *type_attr);
/**
 * lostrave_type_register_abstract:
 * @type_attr: the attributes record of the class, from the schema
 *
 * Registers the abstract class a record describes; the type, 0 on failure.
 */
GType lostrave_type_register_abstract (LostraveCoreSchemaTypeAttr *type_attr);

/**
 * lostrave_core_class_get_type_attr:
 * @klass: the class structure of a registered class
 *
 * The attributes record of a registered class (NULL with a warning when
 * KLASS is not a class), and of one of its properties (NULL when it has
 * none of that name).
 *
 * Returns: (transfer none) (nullable): the record, or NULL
 */
LostraveCoreSchemaTypeAttr *lostrave_core_class_get_type_attr (gpointer klass);
/**
 * lostrave_core_class_get_property_attr:
 * @klass: the class structure of a registered class
 * @name: the property's name
 *
 * See lostrave_core_class_get_type_attr().
 *
 * Returns: (transfer none) (nullable): the record, or NULL
 */
LostraveCoreSchemaTypePropertyAttr *lostrave_core_class_get_property_attr (gpointer klass, const gchar *name);

G_END_DECLS

#endif
