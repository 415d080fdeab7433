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

G_END_DECLS

#endif
