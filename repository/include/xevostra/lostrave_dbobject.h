/* Base classes of everything the repository keeps in SQL tables. */
#ifndef XEVOSTRA_LOSTRAVE_DBOBJECT_H
#define XEVOSTRA_LOSTRAVE_DBOBJECT_H

#include <xevostra/lostrave_defs.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_DBOBJECT (lostrave_dbobject_get_type ())
#define LOSTRAVE_DBOBJECT(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_DBOBJECT, LostraveDBObject))
#define LOSTRAVE_IS_DBOBJECT(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOSTRAVE_TYPE_DBOBJECT))
#define LOSTRAVE_DBOBJECT_CLASS(k) \
  (G_TYPE_CHECK_CLASS_CAST ((k), LOSTRAVE_TYPE_DBOBJECT, LostraveDBObjectClass))
#define LOSTRAVE_IS_DBOBJECT_CLASS(k) (G_TYPE_CHECK_CLASS_TYPE ((k), LOSTRAVE_TYPE_DBOBJECT))
#define LOSTRAVE_DBOBJECT_GET_CLASS(o) \
  (G_TYPE_INSTANCE_GET_CLASS ((o), LOSTRAVE_TYPE_DBOBJECT, LostraveDBObjectClass))

#define LOSTRAVE_TYPE_OBJECT (lostrave_object_get_type ())
#define LOSTRAVE_OBJECT(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_OBJECT, LostraveObject))
#define LOSTRAVE_IS_OBJECT(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOSTRAVE_TYPE_OBJECT))
#define LOSTRAVE_OBJECT_CLASS(k) (G_TYPE_CHECK_CLASS_CAST ((k), LOSTRAVE_TYPE_OBJECT, LostraveObjectClass))
#define LOSTRAVE_IS_OBJECT_CLASS(k) (G_TYPE_CHECK_CLASS_TYPE ((k), LOSTRAVE_TYPE_OBJECT))

#define LOSTRAVE_OBJECT_N_SIGNALS 33

/* LostraveDBObject is the abstract base of every stored record: it holds
   the connection (the construct-only "connection" property) and the
   record's place in a data model.  LostraveObject, derived from it, is the
   abstract base of the classes a schema registers; its class carries the
   default handlers of its action signals.  The private structures are the
   library's own. */
typedef struct _LostraveDBObject LostraveDBObject;
typedef struct _LostraveDBObjectClass LostraveDBObjectClass;
typedef struct _LostraveDBObjectPrivate LostraveDBObjectPrivate;
typedef struct _LostraveCoreDBObjectPrivate LostraveCoreDBObjectPrivate;
typedef struct _LostraveObject LostraveObject;
typedef struct _LostraveObjectClass LostraveObjectClass;
typedef struct _LostraveObjectPrivate LostraveObjectPrivate;

struct _LostraveDBObject {
  GObject parent;
  /* <private> */
  LostraveDBObjectPrivate *dbpriv;
};

/* get_connection returns the object's connection (transfer none); the
   class's dbpriv holds the SQL statements of the registered class. */
struct _LostraveDBObjectClass {
  GObjectClass parent;
  /* <private> */
  LostraveCoreDBObjectPrivate *dbpriv;
  LostraveConnection *(*get_connection) (LostraveDBObject *self);
};

struct _LostraveObject {
  LostraveDBObject parent;
  /* <private> */
  LostraveObjectPrivate *priv;
};

struct _LostraveObjectClass {
  LostraveDBObjectClass parent;
  /* Default handlers of the action signals, in signal order. */
  void (*action_handlers[LOSTRAVE_OBJECT_N_SIGNALS]) (LostraveObject *self);
};

/* GTypes of the two abstract bases, and of the attachment class, which the
   "lostrave_attachment" schema registers: 0 until a connection has loaded
   that schema. */
GType lostrave_dbobject_get_type (void);
GType lostrave_object_get_type (void);
GType lostrave_attachment_get_type (void);

/**
 * lostrave_core_class_get_table:
 * @klass: the class structure of a registered class
 *
 * Storage attributes of a registered class (a LostraveObjectClass or a
 * class derived from it, as G_OBJECT_GET_CLASS gives it), as its schema
 * describes them.  The strings belong to the class and live as long as the
 * process; NULL means the schema names nothing (or the class is not a
 * registered class).  A NULL class or property name given to the property
 * getters is a programming error: a critical warning and NULL.  The
 * attributes do not change once the class is registered.
 *
 * lostrave_core_class_get_table: the class's main table.
 * lostrave_core_class_get_tables: the class's table list.
 * lostrave_core_class_get_property_table: the table of property @name.
 * lostrave_core_class_get_property_colname: the column of property @name.
 * lostrave_core_class_get_property_tablefield: table and column of
 * property @name joined with a dot ("table.column").
 *
 * Returns: (transfer none) (nullable): the table, or NULL
 */
const gchar *lostrave_core_class_get_table (gpointer klass);
/**
 * lostrave_core_class_get_tables:
 * @klass: the class structure of a registered class
 *
 * See lostrave_core_class_get_table().
 *
 * Returns: (transfer none) (nullable): the tables, or NULL
 */
const gchar *lostrave_core_class_get_tables (gpointer klass);
/**
 * lostrave_core_class_get_property_table:
 * @klass: the class structure of a registered class
 * @name: the property's name
 *
 * See lostrave_core_class_get_table().
 *
 * Returns: (transfer none) (nullable): the property table, or NULL
 */
const gchar *lostrave_core_class_get_property_table (gpointer klass, const gchar *name);
/**
 * lostrave_core_class_get_property_colname:
 * @klass: the class structure of a registered class
 * @name: the property's name
 *
 * See lostrave_core_class_get_table().
 *
 * Returns: (transfer none) (nullable): the property colname, or NULL
 */
const gchar *lostrave_core_class_get_property_colname (gpointer klass, const gchar *name);
/**
 * lostrave_core_class_get_property_tablefield:
 * @klass: the class structure of a registered class
 * @name: the property's name
 *
 * See lostrave_core_class_get_table().
 *
 * Returns: (transfer none) (nullable): the property tablefield, or NULL
 */
const gchar *lostrave_core_class_get_property_tablefield (gpointer klass, const gchar *name);

G_END_DECLS

#endif
