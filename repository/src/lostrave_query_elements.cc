// Query elements: storages, value holders, properties, constraints and
// constraint groups, each validable before a select is built from them.
//
// Lists of values for IN reach constraints as GValueArray, which callers
// built against GLib 2.30 pass; this file targets that version.
#define GLIB_VERSION_MIN_REQUIRED GLIB_VERSION_2_30
#include <xevostra/lostrave_query.h>

#include "lostrave_core_query.h"

#include <string.h>

namespace {
// One row of the table that pairs an operator's text with libgda's operator type.
struct Operator {
  const char *text;
  GdaSqlOperatorType type;
};
// The full set of operators a constraint accepts. The constructor, the setter and the validation
// of a constraint all look texts up here through lostrave_core_query_operator_type, so a text
// without a row is refused by each of them. "!=" and "<>" share one type and can't be told apart
// by type afterwards.
const Operator operators[] = {
  { "=", GDA_SQL_OPERATOR_TYPE_EQ },
  { ">", GDA_SQL_OPERATOR_TYPE_GT },
  { "<", GDA_SQL_OPERATOR_TYPE_LT },
  { "!=", GDA_SQL_OPERATOR_TYPE_DIFF },
  { "<>", GDA_SQL_OPERATOR_TYPE_DIFF },
  { "<=", GDA_SQL_OPERATOR_TYPE_LEQ },
  { ">=", GDA_SQL_OPERATOR_TYPE_GEQ },
  { "LIKE", GDA_SQL_OPERATOR_TYPE_LIKE },
  { "NOT LIKE", GDA_SQL_OPERATOR_TYPE_NOTLIKE },
  { "IN", GDA_SQL_OPERATOR_TYPE_IN },
  { "NOT IN", GDA_SQL_OPERATOR_TYPE_NOTIN },
};

// Turns a group type into a number: 0 for "and", 1 for "or", -1 for NULL or other text. Case
// doesn't matter, so "And" gives 0 and "OR" gives 1, while "xor" gives -1.
gint
group_code (const gchar *type)
{
  if (type == NULL)
    return -1;
  // The copy is lowered with ASCII rules, so the result doesn't depend on the process's locale,
  // and it has to be freed before returning.
  gchar *low = g_ascii_strdown (type, -1);
  gint code = g_str_equal (low, "and") ? 0 : g_str_equal (low, "or") ? 1 : -1;
  g_free (low);
  return code;
}

// Finds the class structure for a type name, or returns NULL when the name is NULL, not
// registered, or not derived from LOSTRAVE_TYPE_DBOBJECT.
GObjectClass *
dbobject_class_by_name (const gchar *name)
{
  GType t = name != NULL ? g_type_from_name (name) : 0;
  if (t == 0 || !g_type_is_a (t, LOSTRAVE_TYPE_DBOBJECT))
    return NULL;
  // Peeking neither creates the class nor takes a reference, so this is also NULL for a registered
  // type whose class has not been set up yet, and the caller must not unref the result.
  return G_OBJECT_CLASS (g_type_class_peek (t));
}
} // namespace

// Looks the text up by exact, case-sensitive comparison: "LIKE" is found, "like" is not. The
// result is a GdaSqlOperatorType widened to gint so that -1 can stand for NULL or an unknown
// operator; callers test for a negative result.
gint
lostrave_core_query_operator_type (const gchar *op)
{
  for (const Operator &o : operators)
    if (op != NULL && g_str_equal (o.text, op))
      return o.type;
  return -1;
}

// Writes a value as SQL text in a new string that the caller frees with g_free. NULL means that no
// text could be made, either because the value is missing or uninitialised or because its type has
// no case below. Arrays are handled by calling this function again for each element.
gchar *
lostrave_core_query_holder_value_to_sql (GdaConnection *cnc, const GValue *value)
{
  if (value == NULL || !G_IS_VALUE (value))
    return NULL;
  // The switch is on the fundamental type, so a type derived from one of these lands in its
  // parent's case. That is why the boxed case has to check the exact type again.
  switch (G_TYPE_FUNDAMENTAL (G_VALUE_TYPE (value)))
    {
    case G_TYPE_BOOLEAN:
      // Booleans are written as the digits 1 and 0 rather than as words.
      return g_strdup_printf ("%d", g_value_get_boolean (value) ? 1 : 0);
    case G_TYPE_INT:
      return g_strdup_printf ("%d", g_value_get_int (value));
    case G_TYPE_UINT:
      return g_strdup_printf ("%u", g_value_get_uint (value));
      case G_TYPE_FLOAT: {
        // Written with a point whatever the process's locale: a decimal
        // comma would split the number into two values of a list.
        gchar buf[G_ASCII_DTOSTR_BUF_SIZE];
        // Four digits follow the point, so 1.5 is written as 1.5000. The formatted text lives in a
        // local buffer and has to be duplicated to outlive this block.
        return g_strdup (g_ascii_formatd (buf, sizeof buf, "%.04f", (double) g_value_get_float (value)));
      }
      case G_TYPE_STRING: {
        // With a connection, its provider supplies the handler, so quoting follows that database's
        // rules. Without one, libgda's default string handler is used.
        GdaDataHandler *dh = cnc != NULL ? gda_server_provider_get_data_handler_g_type (
                                 gda_connection_get_provider (cnc), cnc, G_TYPE_STRING)
                                         : gda_data_handler_get_default (G_TYPE_STRING);
        gchar *sql = dh != NULL ? gda_data_handler_get_sql_from_value (dh, value) : NULL;
        // PostgreSQL's handler doubles backslashes, which a server with
        // standard strings keeps doubled: only an escape string reads
        // them back as the text had them.
        if (sql != NULL && sql[0] == '\'' && strchr (sql, '\\') != NULL && cnc != NULL
            && g_strcmp0 (gda_connection_get_provider_name (cnc), "PostgreSQL") == 0)
          {
            // For the text a\b the handler gives 'a\\b', and the prefix makes it E'a\\b', which
            // the server reads back as a\b. Text without a backslash keeps its plain literal.
            gchar *escaped = g_strconcat ("E", sql, NULL);
            g_free (sql);
            sql = escaped;
          }
        return sql;
      }
    case G_TYPE_BOXED:
      if (G_VALUE_TYPE (value) == G_TYPE_VALUE_ARRAY)
        {
          // The array still belongs to the value; it is read here and not freed.
          auto *array = (GValueArray *) g_value_get_boxed (value);
          if (array == NULL)
            {
              g_warning ("Empty array given");
              return NULL;
            }
          // Elements are joined with a comma and a space, so the integers 1, 2 and 3 become "1, 2,
          // 3", with no parentheses added here. An array with zero elements skips the loop and
          // yields an empty string, while a NULL array yields NULL above.
          GString *list = g_string_new (NULL);
          for (guint i = 0; i < array->n_values; i++)
            {
              // Each element is formatted by its own type, so strings in a list get the same
              // quoting and prefix as a single string.
              gchar *item = lostrave_core_query_holder_value_to_sql (cnc, g_value_array_get_nth (array, i));
              if (i > 0)
                g_string_append (list, ", ");
              g_string_append (list, item != NULL ? item : "");
              g_free (item);
            }
          // Passing FALSE frees the GString wrapper but hands its character buffer to the caller.
          return g_string_free (list, FALSE);
        }
      g_warning ("BOXED type '%s' not implemented \n", g_type_name (G_VALUE_TYPE (value)));
      return NULL;
    default:
      return NULL;
    }
}

// Storage.

struct _LostraveQueryStorage {
  // The parent instance has to stay the first member, because GObject casts between the two
  // pointers.
  GObject parent;
  // Borrowed from the type system by peeking, without a reference, so storage_finalize doesn't
  // release it.
  GObjectClass *klass;
  // Owned copy, replaced by the alias setter and freed in storage_finalize. It is NULL until an
  // alias is set.
  gchar *alias;
  // Borrowed from the class. It is NULL when no class is set or when the class is not a DBObject
  // class.
  const gchar *table;
  // Points at the type system's own name for the type, not at the caller's string, so it is not
  // freed and stays usable after the caller's string is gone.
  const gchar *classname;
  // Result of the last storage_validate call; FALSE on a new object, since GObject zero-fills
  // instances.
  gboolean is_valid;
};

namespace {
// Property ids start at 1 because GObject reserves 0.
enum {
  STORAGE_PROP_DBCLASS = 1
};

// Declared ahead because the type definition below names it while registering the interface.
void storage_validable_init (LostraveValidableIFace *iface);
} // namespace

// The macro also defines lostrave_query_storage_parent_class, which storage_finalize uses to chain
// up.
G_DEFINE_TYPE_WITH_CODE (LostraveQueryStorage, lostrave_query_storage, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_VALIDABLE, storage_validable_init))

namespace {
// Checks that a class was set and that it derives from DBObject. The flag is lowered first, so a
// failed check can't leave an earlier success standing.
gboolean
storage_validate (LostraveValidable *validable, GError **error)
{
  auto *self = LOSTRAVE_QUERY_STORAGE (validable);
  self->is_valid = FALSE;
  if (self->classname == NULL)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 5, "No class associated with storage");
      return FALSE;
    }
  if (dbobject_class_by_name (self->classname) == NULL)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 3,
          "Storage associated with class which is not DBObject derived.");
      return FALSE;
    }
  self->is_valid = TRUE;
  return TRUE;
}

gboolean
storage_is_valid (LostraveValidable *validable)
{
  return LOSTRAVE_QUERY_STORAGE (validable)->is_valid;
}

void
storage_validable_init (LostraveValidableIFace *iface)
{
  iface->validate = storage_validate;
  iface->is_valid = storage_is_valid;
}
} // namespace

// Resolves the class name once and caches the class, its name and its table together, so the three
// always describe the same type.
static void
storage_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  auto *self = LOSTRAVE_QUERY_STORAGE (object);
  if (id != STORAGE_PROP_DBCLASS)
    {
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      return;
    }
  const gchar *name = g_value_get_string (value);
  GType t = name != NULL ? g_type_from_name (name) : 0;
  gpointer klass = t != 0 ? g_type_class_peek (t) : NULL;
  // A NULL, unregistered or not yet loaded name leaves the fields as they were, without a warning.
  // On a new storage they then stay NULL, and storage_validate reports that no class is
  // associated.
  if (klass == NULL)
    return;
  self->klass = G_OBJECT_CLASS (klass);
  self->classname = g_type_name (t);
  // A class outside the DBObject family is still stored, but without a table; storage_validate is
  // what turns it down.
  self->table = LOSTRAVE_IS_DBOBJECT_CLASS (klass) ? lostrave_core_class_get_table (klass) : NULL;
}

static void
storage_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  if (id == STORAGE_PROP_DBCLASS)
    g_value_set_string (value, LOSTRAVE_QUERY_STORAGE (object)->classname);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
storage_finalize (GObject *object)
{
  g_free (LOSTRAVE_QUERY_STORAGE (object)->alias);
  G_OBJECT_CLASS (lostrave_query_storage_parent_class)->finalize (object);
}

static void
lostrave_query_storage_class_init (LostraveQueryStorageClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = storage_set_property;
  oc->get_property = storage_get_property;
  oc->finalize = storage_finalize;
  // The CONSTRUCT flag makes GObject call the setter while the object is being built, even when
  // the caller of g_object_new gives no value for it.
  g_object_class_install_property (oc, STORAGE_PROP_DBCLASS,
      g_param_spec_string ("dbclass", "LostraveDBObject derived class name.", "", "",
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT)));
}

static void
lostrave_query_storage_init (LostraveQueryStorage *)
{
}

// Creates a storage for a DBObject class, or returns NULL. The setter ignores names it can't
// resolve, so the checks are made here first, where the caller can be told through a warning and
// the NULL result.
LostraveQueryStorage *
lostrave_query_storage_new (const gchar *classname)
{
  g_return_val_if_fail (classname != NULL, NULL);
  GType t = g_type_from_name (classname);
  if (t == 0)
    {
      g_warning ("Class %s is not registered in GType system", classname);
      return NULL;
    }
  // Being registered is not enough: the class must already have been initialised, for instance by
  // creating an object or by g_type_class_ref, since peeking doesn't do it.
  gpointer klass = g_type_class_peek (t);
  if (klass == NULL)
    {
      g_warning ("Can not find %s class", classname);
      return NULL;
    }
  g_return_val_if_fail (LOSTRAVE_IS_DBOBJECT_CLASS (klass), NULL);
  return LOSTRAVE_QUERY_STORAGE (g_object_new (LOSTRAVE_TYPE_QUERY_STORAGE, "dbclass", classname, NULL));
}

// The string stays owned by the storage and is gone once the alias is replaced or the storage is
// finalized.
const gchar *
lostrave_core_query_storage_get_alias (LostraveQueryStorage *self)
{
  return self->alias;
}

// Stores a copy, so the caller keeps its own string. NULL removes the alias.
void
lostrave_core_query_storage_set_alias (LostraveQueryStorage *self, const gchar *alias)
{
  g_free (self->alias);
  self->alias = g_strdup (alias);
}

const gchar *
lostrave_core_query_storage_get_table (LostraveQueryStorage *self)
{
  return self->table;
}

// Returns the cached class without a reference, or NULL if none was resolved.
gpointer
lostrave_core_query_storage_get_class (LostraveQueryStorage *self)
{
  return self->klass;
}

// Holder interface.

G_DEFINE_INTERFACE (LostraveQueryHolder, lostrave_query_holder, G_TYPE_OBJECT)

static void
lostrave_query_holder_default_init (LostraveQueryHolderInterface *)
{
}

// Forwards to the implementing type. What value must look like beforehand depends on that type: a
// LostraveQueryValue needs a zero-filled GValue, while a LostraveQueryProperty also takes one that
// already holds a string.
void
lostrave_query_holder_get_value (LostraveQueryHolder *self, GValue *value)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (LOSTRAVE_QUERY_HOLDER_GET_IFACE (self)->get_value != NULL);
  LOSTRAVE_QUERY_HOLDER_GET_IFACE (self)->get_value (self, value);
}

// Returns what the implementing type reports: a LostraveQueryProperty refuses values that are not
// strings, while a LostraveQueryValue takes on the type it is given.
gboolean
lostrave_query_holder_set_value (LostraveQueryHolder *self, const GValue *value)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (LOSTRAVE_QUERY_HOLDER_GET_IFACE (self)->set_value != NULL, FALSE);
  return LOSTRAVE_QUERY_HOLDER_GET_IFACE (self)->set_value (self, value);
}

// Property.

struct _LostraveQueryProperty {
  GObject parent;
  // The property's name, kept as a GValue so that it can be copied in and out through the holder
  // interface. It is zero-filled, with no type, until the first set.
  GValue name;
  // Owned reference, or NULL. With a storage, the name can be checked against its class.
  LostraveQueryStorage *storage;
  // TRUE when the last validation found the name registered on the storage's class.
  gboolean is_valid;
};

namespace {
enum {
  PROPERTY_PROP_PROPERTY = 1,
  PROPERTY_PROP_STORAGE
};

void property_holder_init (LostraveQueryHolderInterface *iface);
void property_validable_init (LostraveValidableIFace *iface);
} // namespace

G_DEFINE_TYPE_WITH_CODE (LostraveQueryProperty, lostrave_query_property, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_QUERY_HOLDER, property_holder_init)
        G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_VALIDABLE, property_validable_init))

namespace {
// Copies the name out, giving NULL if none was set.
void
property_get_value (LostraveQueryHolder *holder, GValue *value)
{
  g_return_if_fail (holder != NULL);
  auto *self = LOSTRAVE_QUERY_PROPERTY (holder);
  // GObject's property getter passes a value already set up for strings, and initialising it twice
  // is an error. Callers of the holder interface can pass a zero-filled one, which is set up here.
  if (!G_VALUE_HOLDS_STRING (value))
    g_value_init (value, G_TYPE_STRING);
  g_value_set_string (value, G_VALUE_HOLDS_STRING (&self->name) ? g_value_get_string (&self->name) : NULL);
}

gboolean
property_set_value (LostraveQueryHolder *holder, const GValue *value)
{
  g_return_val_if_fail (holder != NULL, FALSE);
  g_return_val_if_fail (value != NULL, FALSE);
  g_return_val_if_fail (G_VALUE_HOLDS_STRING (value), FALSE);
  auto *self = LOSTRAVE_QUERY_PROPERTY (holder);
  // g_value_init demands a zero-filled GValue, so the old name has to be released first. On the
  // first call there is nothing to release.
  if (G_IS_VALUE (&self->name))
    g_value_unset (&self->name);
  g_value_init (&self->name, G_TYPE_STRING);
  g_value_copy (value, &self->name);
  return TRUE;
}

void
property_holder_init (LostraveQueryHolderInterface *iface)
{
  iface->get_value = property_get_value;
  iface->set_value = property_set_value;
}

// Requires a non-NULL name and, when the storage's class can be found, checks that the class has a
// property of that name.
gboolean
property_validate (LostraveValidable *validable, GError **error)
{
  auto *self = LOSTRAVE_QUERY_PROPERTY (validable);
  self->is_valid = FALSE;
  if (!G_IS_VALUE (&self->name) || !G_VALUE_HOLDS_STRING (&self->name)
      || g_value_get_string (&self->name) == NULL)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 5, "Invalid property's value type");
      return FALSE;
    }
  // Without a class there is nothing to check the name against, so the call succeeds but is_valid
  // stays FALSE. A caller that asks is_valid first will therefore validate again, by which time a
  // storage may have been set. The missing class below is handled the same way.
  if (self->storage == NULL || self->storage->classname == NULL)
    return TRUE;
  GType t = g_type_from_name (self->storage->classname);
  gpointer klass = t != 0 ? g_type_class_peek (t) : NULL;
  if (klass == NULL)
    return TRUE;
  const gchar *name = g_value_get_string (&self->name);
  // The lookup covers inherited properties too, so a name declared by a parent class passes.
  if (g_object_class_find_property (G_OBJECT_CLASS (klass), name) == NULL)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 0, "Property '%s' is not registered for '%s' class.",
          name, g_type_name (t));
      return FALSE;
    }
  self->is_valid = TRUE;
  return TRUE;
}

gboolean
property_is_valid (LostraveValidable *validable)
{
  return LOSTRAVE_QUERY_PROPERTY (validable)->is_valid;
}

void
property_validable_init (LostraveValidableIFace *iface)
{
  iface->validate = property_validate;
  iface->is_valid = property_is_valid;
}
} // namespace

static void
property_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  auto *self = LOSTRAVE_QUERY_PROPERTY (object);
  switch (id)
    {
    case PROPERTY_PROP_PROPERTY:
      property_set_value (LOSTRAVE_QUERY_HOLDER (self), value);
      break;
    case PROPERTY_PROP_STORAGE:
      // Dropping the old reference first is harmless even if the same storage is set again,
      // because the GValue holds a reference of its own.
      g_clear_object (&self->storage);
      self->storage = (LostraveQueryStorage *) g_value_dup_object (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      break;
    }
}

static void
property_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  auto *self = LOSTRAVE_QUERY_PROPERTY (object);
  switch (id)
    {
    case PROPERTY_PROP_PROPERTY:
      property_get_value (LOSTRAVE_QUERY_HOLDER (self), value);
      break;
    case PROPERTY_PROP_STORAGE:
      g_value_set_object (value, self->storage);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      break;
    }
}

// References to other objects are dropped in dispose, which GObject may run more than once;
// g_clear_object also sets the pointer to NULL, so a second run does nothing.
static void
property_dispose (GObject *object)
{
  g_clear_object (&LOSTRAVE_QUERY_PROPERTY (object)->storage);
  G_OBJECT_CLASS (lostrave_query_property_parent_class)->dispose (object);
}

static void
property_finalize (GObject *object)
{
  auto *self = LOSTRAVE_QUERY_PROPERTY (object);
  // The name has no type if it was never set, as when the object is created without "property".
  if (G_IS_VALUE (&self->name))
    g_value_unset (&self->name);
  G_OBJECT_CLASS (lostrave_query_property_parent_class)->finalize (object);
}

static void
lostrave_query_property_class_init (LostraveQueryPropertyClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = property_set_property;
  oc->get_property = property_get_property;
  oc->dispose = property_dispose;
  oc->finalize = property_finalize;
  g_object_class_install_property (
      oc, PROPERTY_PROP_PROPERTY, g_param_spec_string ("property", "", "", NULL, G_PARAM_READWRITE));
  g_object_class_install_property (oc, PROPERTY_PROP_STORAGE,
      g_param_spec_object ("storage", "", "", LOSTRAVE_TYPE_QUERY_STORAGE, G_PARAM_READWRITE));
}

static void
lostrave_query_property_init (LostraveQueryProperty *)
{
}

// The storage may be NULL. The name is not checked against the class here; that happens in
// property_validate.
LostraveQueryProperty *
lostrave_query_property_new (const gchar *property, LostraveQueryStorage *storage)
{
  g_return_val_if_fail (property != NULL, NULL);
  return LOSTRAVE_QUERY_PROPERTY (
      g_object_new (LOSTRAVE_TYPE_QUERY_PROPERTY, "property", property, "storage", storage, NULL));
}

// Returns the property's own pointer, possibly NULL, without adding a reference.
LostraveQueryStorage *
lostrave_core_query_property_get_storage (LostraveQueryProperty *self)
{
  return self->storage;
}

// Value.

struct _LostraveQueryValue {
  GObject parent;
  // Holds a type at all times between calls, which lets the getter read its type and the setter
  // and finalizer unset it without checking.
  GValue value;
};

namespace {
void value_holder_init (LostraveQueryHolderInterface *iface);
}

G_DEFINE_TYPE_WITH_CODE (LostraveQueryValue, lostrave_query_value, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_QUERY_HOLDER, value_holder_init))

namespace {
void
value_get_value (LostraveQueryHolder *holder, GValue *value)
{
  g_return_if_fail (holder != NULL);
  auto *self = LOSTRAVE_QUERY_VALUE (holder);
  // The caller must pass a zero-filled GValue; it takes the type of the stored one, and the caller
  // unsets it afterwards.
  g_value_init (value, G_VALUE_TYPE (&self->value));
  g_value_copy (&self->value, value);
}

gboolean
value_set_value (LostraveQueryHolder *holder, const GValue *value)
{
  g_return_val_if_fail (holder != NULL, FALSE);
  g_return_val_if_fail (value != NULL, FALSE);
  auto *self = LOSTRAVE_QUERY_VALUE (holder);
  // Unsetting and initialising again lets the holder change type, for example from the initial
  // unsigned integer to a string or an array. The given value must already have a type, because
  // the new one is taken from it.
  g_value_unset (&self->value);
  g_value_init (&self->value, G_VALUE_TYPE (value));
  g_value_copy (value, &self->value);
  return TRUE;
}

void
value_holder_init (LostraveQueryHolderInterface *iface)
{
  iface->get_value = value_get_value;
  iface->set_value = value_set_value;
}
} // namespace

static void
value_finalize (GObject *object)
{
  g_value_unset (&LOSTRAVE_QUERY_VALUE (object)->value);
  G_OBJECT_CLASS (lostrave_query_value_parent_class)->finalize (object);
}

static void
lostrave_query_value_class_init (LostraveQueryValueClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = value_finalize;
}

static void
lostrave_query_value_init (LostraveQueryValue *self)
{
  // Gives a new holder a type from the start, so reading it before any set yields the unsigned
  // integer 0.
  g_value_init (&self->value, G_TYPE_UINT);
}

LostraveQueryValue *
lostrave_query_value_new (void)
{
  return LOSTRAVE_QUERY_VALUE (g_object_new (LOSTRAVE_TYPE_QUERY_VALUE, NULL));
}

// Builds a holder with its own copy of the value, so the caller still has to unset the one it
// passed.
LostraveQueryValue *
lostrave_query_value_create_with_value (const GValue *value)
{
  g_return_val_if_fail (value != NULL, NULL);
  LostraveQueryValue *self = lostrave_query_value_new ();
  value_set_value (LOSTRAVE_QUERY_HOLDER (self), value);
  return self;
}

// Constraint-simple interface.

G_DEFINE_INTERFACE (LostraveQueryConstraintSimple, lostrave_query_constraint_simple, G_TYPE_OBJECT)

static void
lostrave_query_constraint_simple_default_init (LostraveQueryConstraintSimpleInterface *)
{
}

// Lists the direct members of a constraint, or returns NULL if the type has no implementation or
// there are no members. For a group, the caller frees the array with g_free but doesn't unref the
// elements.
LostraveQueryConstraintSimple **
lostrave_query_constraint_simple_list_constraints (LostraveQueryConstraintSimple *self, guint *n_objects)
{
  g_return_val_if_fail (self != NULL, NULL);
  auto *iface = LOSTRAVE_QUERY_CONSTRAINT_SIMPLE_GET_IFACE (self);
  return iface->list_constraints != NULL ? iface->list_constraints (self, n_objects) : NULL;
}

// Constraint.

struct _LostraveQueryConstraint {
  GObject parent;
  LostraveQueryProperty *property;
  // Owned copy of the operator text. It changes together with op_type in
  // lostrave_query_constraint_set_operator, so the two always agree.
  gchar *op;
  // Operator type found for op, or -1 while no operator has been set.
  gint op_type;
  // Owned reference, or NULL. It is either set explicitly or taken over from the property.
  LostraveQueryStorage *storage;
  // Owned reference to the right-hand side, which can be any holder: a value or another property.
  LostraveQueryHolder *holder;
  gboolean is_valid;
};

namespace {
enum {
  CONSTRAINT_PROP_PROPERTY = 1,
  CONSTRAINT_PROP_OPERATOR,
  CONSTRAINT_PROP_HOLDER,
  CONSTRAINT_PROP_STORAGE
};

void constraint_simple_init (LostraveQueryConstraintSimpleInterface *iface);
void constraint_validable_init (LostraveValidableIFace *iface);
} // namespace

G_DEFINE_TYPE_WITH_CODE (LostraveQueryConstraint, lostrave_query_constraint, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_QUERY_CONSTRAINT_SIMPLE, constraint_simple_init)
        G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_VALIDABLE, constraint_validable_init))

namespace {
// A single constraint is a leaf and has no members to list, unlike a group.
LostraveQueryConstraintSimple **
constraint_list (LostraveQueryConstraintSimple *, guint *)
{
  return NULL;
}

// Each constraint type publishes its own function for adding conditions through the interface's
// priv pointer, so that code holding just the interface can reach the right one. One static table
// serves all instances.
LostraveQueryConstraintSimplePrivate constraint_ops = { lostrave_core_query_constraint_add_conditions };

void
constraint_simple_init (LostraveQueryConstraintSimpleInterface *iface)
{
  iface->list_constraints = constraint_list;
  iface->priv = &constraint_ops;
}

// Checks the property, the operator and the holder in that order and stops at the first failure.
// The storage is not looked at, so a constraint may be valid without one.
gboolean
constraint_validate (LostraveValidable *validable, GError **error)
{
  auto *self = LOSTRAVE_QUERY_CONSTRAINT (validable);
  self->is_valid = FALSE;
  if (self->property == NULL)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 5, "Invalid property's value type");
      return FALSE;
    }
  // The stored flag spares a repeated check. When it is FALSE the outcome of validate decides, not
  // the flag, because a property without a storage validates successfully while its flag stays
  // FALSE. On failure the property has already filled in error.
  if (!lostrave_validable_is_valid (LOSTRAVE_VALIDABLE (self->property))
      && !lostrave_validable_validate (LOSTRAVE_VALIDABLE (self->property), error))
    return FALSE;
  if (lostrave_core_query_operator_type (self->op) < 0)
    {
      g_warning ("Invalid comparison operator %s", self->op != NULL ? self->op : "(null)");
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 3, "Invalid operator type '%s'",
          self->op != NULL ? self->op : "(null)");
      return FALSE;
    }
  // The constructor insists on a holder, but an object built through g_object_new, or one whose
  // "holder" was set to NULL, can arrive here without one.
  if (self->holder == NULL)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 5, "Constraint holds no value");
      return FALSE;
    }
  self->is_valid = TRUE;
  return TRUE;
}

gboolean
constraint_is_valid (LostraveValidable *validable)
{
  return LOSTRAVE_QUERY_CONSTRAINT (validable)->is_valid;
}

void
constraint_validable_init (LostraveValidableIFace *iface)
{
  iface->validate = constraint_validate;
  iface->is_valid = constraint_is_valid;
}
} // namespace

// Property, operator and storage go through the public setters, so their reference counting and
// checks apply here too. NULL for the property or the operator is ignored, while NULL for the
// holder or the storage clears it.
static void
constraint_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  auto *self = LOSTRAVE_QUERY_CONSTRAINT (object);
  switch (id)
    {
      case CONSTRAINT_PROP_PROPERTY: {
        auto *p = (LostraveQueryProperty *) g_value_get_object (value);
        if (p != NULL)
          lostrave_query_constraint_set_property (self, p);
        break;
      }
    case CONSTRAINT_PROP_OPERATOR:
      if (g_value_get_string (value) != NULL)
        lostrave_query_constraint_set_operator (self, g_value_get_string (value));
      break;
    case CONSTRAINT_PROP_HOLDER:
      g_clear_object (&self->holder);
      self->holder = (LostraveQueryHolder *) g_value_dup_object (value);
      break;
    case CONSTRAINT_PROP_STORAGE:
      lostrave_query_constraint_set_storage (self, (LostraveQueryStorage *) g_value_get_object (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      break;
    }
}

static void
constraint_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  auto *self = LOSTRAVE_QUERY_CONSTRAINT (object);
  switch (id)
    {
    case CONSTRAINT_PROP_PROPERTY:
      g_value_set_object (value, self->property);
      break;
    case CONSTRAINT_PROP_OPERATOR:
      g_value_set_string (value, self->op);
      break;
    case CONSTRAINT_PROP_HOLDER:
      g_value_set_object (value, self->holder);
      break;
    case CONSTRAINT_PROP_STORAGE:
      g_value_set_object (value, self->storage);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      break;
    }
}

static void
constraint_dispose (GObject *object)
{
  auto *self = LOSTRAVE_QUERY_CONSTRAINT (object);
  g_clear_object (&self->property);
  g_clear_object (&self->storage);
  g_clear_object (&self->holder);
  G_OBJECT_CLASS (lostrave_query_constraint_parent_class)->dispose (object);
}

static void
constraint_finalize (GObject *object)
{
  g_free (LOSTRAVE_QUERY_CONSTRAINT (object)->op);
  G_OBJECT_CLASS (lostrave_query_constraint_parent_class)->finalize (object);
}

static void
lostrave_query_constraint_class_init (LostraveQueryConstraintClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = constraint_set_property;
  oc->get_property = constraint_get_property;
  oc->dispose = constraint_dispose;
  oc->finalize = constraint_finalize;
  g_object_class_install_property (oc, CONSTRAINT_PROP_PROPERTY,
      g_param_spec_object ("property", "", "", LOSTRAVE_TYPE_QUERY_PROPERTY, G_PARAM_READWRITE));
  g_object_class_install_property (
      oc, CONSTRAINT_PROP_OPERATOR, g_param_spec_string ("operator", "", "", NULL, G_PARAM_READWRITE));
  g_object_class_install_property (oc, CONSTRAINT_PROP_HOLDER,
      g_param_spec_object ("holder", "", "", LOSTRAVE_TYPE_QUERY_HOLDER, G_PARAM_READWRITE));
  g_object_class_install_property (oc, CONSTRAINT_PROP_STORAGE,
      g_param_spec_object ("storage", "", "", LOSTRAVE_TYPE_QUERY_STORAGE, G_PARAM_READWRITE));
}

// Zero-filled memory would leave 0 in op_type, which is not the -1 used for "no operator".
static void
lostrave_query_constraint_init (LostraveQueryConstraint *self)
{
  self->op_type = -1;
}

// Builds a complete constraint or returns NULL. Without a storage argument, the constraint takes
// over the one from its property.
LostraveQueryConstraint *
lostrave_query_constraint_new (LostraveQueryProperty *property, const gchar *op, LostraveQueryHolder *holder,
    LostraveQueryStorage *storage)
{
  g_return_val_if_fail (property != NULL, NULL);
  g_return_val_if_fail (op != NULL, NULL);
  g_return_val_if_fail (holder != NULL, NULL);
  // Checked before the object exists, because the "operator" setter just warns and ignores bad
  // text, which would leave a constraint without an operator.
  if (lostrave_core_query_operator_type (op) < 0)
    {
      g_warning ("Invalid comparison operator %s", op);
      return NULL;
    }
  auto *self = LOSTRAVE_QUERY_CONSTRAINT (g_object_new (
      LOSTRAVE_TYPE_QUERY_CONSTRAINT, "property", property, "operator", op, "holder", holder, NULL));
  // Set after construction so that it replaces the storage that setting "property" may have taken
  // over.
  if (storage != NULL)
    lostrave_query_constraint_set_storage (self, storage);
  return self;
}

// The constraint keeps ownership; a caller that wants to hold on to the property takes its own
// reference. The storage and holder getters work the same way.
LostraveQueryProperty *
lostrave_query_constraint_get_property (LostraveQueryConstraint *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->property;
}

LostraveQueryStorage *
lostrave_query_constraint_get_storage (LostraveQueryConstraint *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->storage;
}

const gchar *
lostrave_query_constraint_get_operator (LostraveQueryConstraint *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->op;
}

LostraveQueryHolder *
lostrave_core_query_constraint_get_holder (LostraveQueryConstraint *self)
{
  return self->holder;
}

gint
lostrave_core_query_constraint_get_operator_type (LostraveQueryConstraint *self)
{
  return self->op_type;
}

gboolean
lostrave_query_constraint_set_property (LostraveQueryConstraint *self, LostraveQueryProperty *property)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (LOSTRAVE_IS_QUERY_PROPERTY (property), FALSE);
  // The new reference is taken before the old one is dropped, so setting the same property again
  // can't destroy it in between.
  g_object_ref (property);
  g_clear_object (&self->property);
  self->property = property;
  // The property's storage is a default: it fills an empty slot and never replaces a storage that
  // is already set.
  if (self->storage == NULL && property->storage != NULL)
    self->storage = LOSTRAVE_QUERY_STORAGE (g_object_ref (property->storage));
  return TRUE;
}

// Replaces the storage, and NULL clears it. As with the property, the new reference comes before
// the old one is released.
gboolean
lostrave_query_constraint_set_storage (LostraveQueryConstraint *self, LostraveQueryStorage *storage)
{
  g_return_val_if_fail (self != NULL, FALSE);
  if (storage != NULL)
    g_return_val_if_fail (LOSTRAVE_IS_QUERY_STORAGE (storage), FALSE);
  if (storage != NULL)
    g_object_ref (storage);
  g_clear_object (&self->storage);
  self->storage = storage;
  return TRUE;
}

gboolean
lostrave_query_constraint_set_operator (LostraveQueryConstraint *self, const gchar *op)
{
  g_return_val_if_fail (self != NULL, FALSE);
  gint type = lostrave_core_query_operator_type (op);
  // Refused text leaves the earlier operator and its type in place, so a failed call changes
  // nothing.
  if (type < 0)
    {
      g_warning ("Invalid comparison operator %s", op != NULL ? op : "(null)");
      return FALSE;
    }
  g_free (self->op);
  self->op = g_strdup (op);
  self->op_type = type;
  return TRUE;
}

// Constraint group.

struct _LostraveQueryConstraintGroup {
  GObject parent;
  // Owned copy of the type as the caller spelled it, so "Or" reads back as "Or" while type_code
  // holds 1.
  gchar *type;
  // Result of group_code for type: 0 for "and", 1 for "or", -1 until a type is set.
  gint type_code;
  // Members in the order they were added, each entry holding one reference. Groups implement the
  // same interface as constraints, so a member can itself be a group.
  GSList *constraints;
  gboolean is_valid;
};

namespace {
enum {
  GROUP_PROP_GROUPTYPE = 1
};

void group_simple_init (LostraveQueryConstraintSimpleInterface *iface);
void group_validable_init (LostraveValidableIFace *iface);
} // namespace

G_DEFINE_TYPE_WITH_CODE (LostraveQueryConstraintGroup, lostrave_query_constraint_group, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_QUERY_CONSTRAINT_SIMPLE, group_simple_init)
        G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_VALIDABLE, group_validable_init))

namespace {
// Copies the member pointers into a new array without adding references. The array belongs to the
// caller, the elements to the group, so they last only as long as something still holds them. An
// empty group gives NULL and a count of 0.
LostraveQueryConstraintSimple **
group_list (LostraveQueryConstraintSimple *simple, guint *n_objects)
{
  auto *self = LOSTRAVE_QUERY_CONSTRAINT_GROUP (simple);
  guint n = g_slist_length (self->constraints);
  if (n_objects != NULL)
    *n_objects = n;
  if (n == 0)
    return NULL;
  auto **list = g_new0 (LostraveQueryConstraintSimple *, n);
  guint i = 0;
  for (GSList *l = self->constraints; l != NULL; l = l->next)
    list[i++] = (LostraveQueryConstraintSimple *) l->data;
  return list;
}

LostraveQueryConstraintSimplePrivate group_ops = { lostrave_core_query_group_add_conditions };

void
group_simple_init (LostraveQueryConstraintSimpleInterface *iface)
{
  iface->list_constraints = group_list;
  iface->priv = &group_ops;
}

// Checks the group itself: a known type and at least one member. The members are not validated
// from here.
gboolean
group_validate (LostraveValidable *validable, GError **error)
{
  auto *self = LOSTRAVE_QUERY_CONSTRAINT_GROUP (validable);
  self->is_valid = FALSE;
  if (self->type_code == -1)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 3, "Invalid group operator type");
      return FALSE;
    }
  if (self->constraints == NULL)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 2, "Constraint group doesn't hold any constraints");
      return FALSE;
    }
  self->is_valid = TRUE;
  return TRUE;
}

gboolean
group_is_valid (LostraveValidable *validable)
{
  return LOSTRAVE_QUERY_CONSTRAINT_GROUP (validable)->is_valid;
}

void
group_validable_init (LostraveValidableIFace *iface)
{
  iface->validate = group_validate;
  iface->is_valid = group_is_valid;
}
} // namespace

static void
group_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  if (id == GROUP_PROP_GROUPTYPE)
    {
      // NULL is skipped because the setter would log a critical message for it. Text other than
      // "and" or "or" is ignored and the former type stays.
      if (g_value_get_string (value) != NULL)
        lostrave_query_constraint_group_set_group_type (
            LOSTRAVE_QUERY_CONSTRAINT_GROUP (object), g_value_get_string (value));
    }
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
group_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  if (id == GROUP_PROP_GROUPTYPE)
    g_value_set_string (value, LOSTRAVE_QUERY_CONSTRAINT_GROUP (object)->type);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
group_dispose (GObject *object)
{
  auto *self = LOSTRAVE_QUERY_CONSTRAINT_GROUP (object);
  g_slist_free_full (self->constraints, g_object_unref);
  // Dispose may run again, and a leftover pointer would make it release the same list and
  // references twice.
  self->constraints = NULL;
  G_OBJECT_CLASS (lostrave_query_constraint_group_parent_class)->dispose (object);
}

static void
group_finalize (GObject *object)
{
  g_free (LOSTRAVE_QUERY_CONSTRAINT_GROUP (object)->type);
  G_OBJECT_CLASS (lostrave_query_constraint_group_parent_class)->finalize (object);
}

static void
lostrave_query_constraint_group_class_init (LostraveQueryConstraintGroupClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = group_set_property;
  oc->get_property = group_get_property;
  oc->dispose = group_dispose;
  oc->finalize = group_finalize;
  g_object_class_install_property (
      oc, GROUP_PROP_GROUPTYPE, g_param_spec_string ("grouptype", "", "", NULL, G_PARAM_READWRITE));
}

static void
lostrave_query_constraint_group_init (LostraveQueryConstraintGroup *self)
{
  // Marks the type as not yet set; left at zero, the group would count as an "and" group.
  self->type_code = -1;
}

// Gives an empty "AND" group, which needs at least one member before it passes group_validate.
LostraveQueryConstraintGroup *
lostrave_query_constraint_group_new (void)
{
  return LOSTRAVE_QUERY_CONSTRAINT_GROUP (
      g_object_new (LOSTRAVE_TYPE_QUERY_CONSTRAINT_GROUP, "grouptype", "AND", NULL));
}

// Takes the constraints themselves as arguments, despite its name, and not a va_list. The list
// must end with NULL, since that is what stops the loop. An unknown type returns NULL before
// anything is created.
LostraveQueryConstraintGroup *
lostrave_query_constraint_group_new_valist (const gchar *type, LostraveQueryConstraintSimple *first, ...)
{
  g_return_val_if_fail (type != NULL, NULL);
  if (group_code (type) < 0)
    return NULL;
  auto *self = LOSTRAVE_QUERY_CONSTRAINT_GROUP (g_object_new (LOSTRAVE_TYPE_QUERY_CONSTRAINT_GROUP, NULL));
  lostrave_query_constraint_group_set_group_type (self, type);
  va_list args;
  va_start (args, first);
  // Starts with the named argument and then reads the rest. If first is NULL the loop doesn't run
  // and the group comes back empty.
  for (LostraveQueryConstraintSimple *c = first; c != NULL;
       c = va_arg (args, LostraveQueryConstraintSimple *))
    lostrave_query_constraint_group_add_constraint (self, c);
  va_end (args);
  return self;
}

LostraveQueryConstraintGroup *
lostrave_query_constraint_group_new_with_constraints (
    const gchar *type, LostraveQueryConstraintSimple **constraints, guint n_constraints)
{
  g_return_val_if_fail (type != NULL, NULL);
  g_return_val_if_fail (constraints != NULL, NULL);
  auto *self = LOSTRAVE_QUERY_CONSTRAINT_GROUP (g_object_new (LOSTRAVE_TYPE_QUERY_CONSTRAINT_GROUP, NULL));
  // Unlike the variadic constructor, this one still returns a group when the type is unknown:
  // type_code stays at -1 and group_validate reports it.
  lostrave_query_constraint_group_set_group_type (self, type);
  lostrave_query_constraint_group_add_constraints (self, constraints, n_constraints);
  return self;
}

const gchar *
lostrave_query_constraint_group_get_group_type (LostraveQueryConstraintGroup *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->type;
}

gint
lostrave_core_query_constraint_group_get_type_code (LostraveQueryConstraintGroup *self)
{
  return self->type_code;
}

// Accepts "and" or "or" in any case. With other text it returns FALSE before touching the fields,
// so the former type remains.
gboolean
lostrave_query_constraint_group_set_group_type (LostraveQueryConstraintGroup *self, const gchar *type)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (type != NULL, FALSE);
  gint code = group_code (type);
  if (code < 0)
    return FALSE;
  g_free (self->type);
  self->type = g_strdup (type);
  self->type_code = code;
  return TRUE;
}

gboolean
lostrave_query_constraint_group_add_constraint (
    LostraveQueryConstraintGroup *self, LostraveQueryConstraintSimple *constraint)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (constraint != NULL, FALSE);
  g_return_val_if_fail (LOSTRAVE_IS_QUERY_CONSTRAINT_SIMPLE (constraint), FALSE);
  // Appending keeps the order of the calls. The group takes its own reference, so the caller keeps
  // the one it had; adding the same constraint twice stores it twice, with a reference for each.
  self->constraints = g_slist_append (self->constraints, g_object_ref (constraint));
  return TRUE;
}

// Adds the constraints in array order and stops at the first one refused, such as a NULL entry.
// Those before it stay in the group: with the second of three entries NULL, the first is kept, the
// third is not tried and the result is FALSE.
gboolean
lostrave_query_constraint_group_add_constraints (
    LostraveQueryConstraintGroup *self, LostraveQueryConstraintSimple **constraints, guint n_constraints)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (constraints != NULL, FALSE);
  for (guint i = 0; i < n_constraints; i++)
    if (!lostrave_query_constraint_group_add_constraint (self, constraints[i]))
      return FALSE;
  return TRUE;
}
