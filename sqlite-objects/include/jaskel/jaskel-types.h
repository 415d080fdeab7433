/* Forward declarations shared by every public header of the library. */
#ifndef JASKEL_TYPES_H
#define JASKEL_TYPES_H

#include <glib-object.h>

G_BEGIN_DECLS

/* The library's objects, declared here so that each header can name the
 * others: databases (plain, versioned, profiling) and their transactions,
 * the queryable interface both implement, queries and their results,
 * records, record sets and cursors, rows and tables, online backups, and
 * the data and call context of user-defined SQL functions; the headers
 * beside this one (jaskel-database.h, jaskel-query.h, ...) describe them. */
typedef struct _JaskelDatabase JaskelDatabase;
typedef struct _JaskelVersionedDatabase JaskelVersionedDatabase;
typedef struct _JaskelProfilingDatabase JaskelProfilingDatabase;
typedef struct _JaskelTransaction JaskelTransaction;
typedef struct _JaskelQueryable JaskelQueryable;
typedef struct _JaskelQuery JaskelQuery;
typedef struct _JaskelQueryResult JaskelQueryResult;
typedef struct _JaskelValueArray JaskelValueArray;
typedef struct _JaskelRecord JaskelRecord;
typedef struct _JaskelRecordSet JaskelRecordSet;
typedef struct _JaskelMutableRecord JaskelMutableRecord;
typedef struct _JaskelCursor JaskelCursor;
typedef struct _JaskelRow JaskelRow;
typedef struct _JaskelTable JaskelTable;
typedef struct _JaskelTableCursor JaskelTableCursor;
typedef struct _JaskelBackup JaskelBackup;
typedef struct _JaskelUserFunctionUserFuncData JaskelUserFunctionUserFuncData;
typedef struct _JaskelUserFunctionContext JaskelUserFunctionContext;

/* A checked cast of @ptr to the interface @iface_type, for the interface
 * casts of the library's headers.  *@known holds the last instance type the
 * cast found to implement the interface (an interface added to a type is
 * never taken away again), and an instance of that type passes with one
 * comparison: a loop over a result casts it at every call.  Any other
 * instance goes through GObject's checked cast, which warns about one that
 * does not implement the interface. */
G_GNUC_UNUSED static inline gpointer
jaskel_interface_cast (gpointer ptr, GType (*iface_type) (void), gsize *known)
{
#ifdef G_DISABLE_CAST_CHECKS
  (void) iface_type;
  (void) known;
  return ptr;
#else
  GTypeInstance *instance = (GTypeInstance *) ptr;
  if (G_LIKELY (instance != NULL && instance->g_class != NULL))
    {
      const GType type = instance->g_class->g_type;
      if (G_LIKELY (type == (GType) g_atomic_pointer_get (known)))
        return ptr;
      if (g_type_is_a (type, iface_type ()))
        {
          g_atomic_pointer_set (known, type);
          return ptr;
        }
    }
  return g_type_check_instance_cast (instance, iface_type ());
#endif
}

/* G_DECLARE_INTERFACE, with the interface cast above.  The header declares
 * the interface's NAME_get_type() itself, ahead of it, where the list of
 * the library's exports finds it. */
#define JASKEL_DECLARE_INTERFACE(ModuleObjName, module_obj_name, MODULE, OBJ_NAME, PrerequisiteName)     \
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS                                                                       \
  typedef struct _##ModuleObjName ModuleObjName;                                                         \
  typedef struct _##ModuleObjName##Interface ModuleObjName##Interface;                                   \
                                                                                                         \
  _GLIB_DEFINE_AUTOPTR_CHAINUP (ModuleObjName, PrerequisiteName)                                         \
                                                                                                         \
  G_GNUC_UNUSED static inline ModuleObjName *MODULE##_##OBJ_NAME (gpointer ptr)                          \
  {                                                                                                      \
    static gsize known;                                                                                  \
    return (ModuleObjName *) jaskel_interface_cast (ptr, module_obj_name##_get_type, &known);            \
  }                                                                                                      \
  G_GNUC_UNUSED static inline gboolean MODULE##_IS_##OBJ_NAME (gpointer ptr)                             \
  {                                                                                                      \
    return G_TYPE_CHECK_INSTANCE_TYPE (ptr, module_obj_name##_get_type ());                              \
  }                                                                                                      \
  G_GNUC_UNUSED static inline ModuleObjName##Interface *MODULE##_##OBJ_NAME##_GET_IFACE (gpointer ptr)   \
  {                                                                                                      \
    return G_TYPE_INSTANCE_GET_INTERFACE (ptr, module_obj_name##_get_type (), ModuleObjName##Interface); \
  }                                                                                                      \
  G_GNUC_END_IGNORE_DEPRECATIONS

G_END_DECLS

#endif
