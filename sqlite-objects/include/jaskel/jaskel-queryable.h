/* Queryables: databases and transactions that statements run against. */
#ifndef JASKEL_QUERYABLE_H
#define JASKEL_QUERYABLE_H

#include <gio/gio.h>
#include <jaskel/jaskel-types.h>

G_BEGIN_DECLS

#define JASKEL_TYPE_QUERYABLE (jaskel_queryable_get_type ())
G_DECLARE_INTERFACE (JaskelQueryable, jaskel_queryable, JASKEL, QUERYABLE, GObject)

struct _JaskelQueryableInterface {
  GTypeInterface parent_iface;
  void (*lock) (JaskelQueryable *self);
  void (*unlock) (JaskelQueryable *self);
  void (*queue) (JaskelQueryable *self, JaskelQuery *query);
  JaskelTransaction *(*begin_transaction) (JaskelQueryable *self, GError **error);
  JaskelQuery *(*prepare) (JaskelQueryable *self, const gchar *sql, GError **error);
  void (*run_script) (JaskelQueryable *self, const gchar *filename, GError **error);
  void (*print_table) (JaskelQueryable *self, const gchar *sql, GError **error);
  JaskelDatabase *(*get_database) (JaskelQueryable *self);
};

void jaskel_queryable_lock (JaskelQueryable *self);
void jaskel_queryable_unlock (JaskelQueryable *self);
void jaskel_queryable_queue (JaskelQueryable *self, JaskelQuery *query);
JaskelTransaction *jaskel_queryable_begin_transaction (JaskelQueryable *self, GError **error);
JaskelQuery *jaskel_queryable_prepare (JaskelQueryable *self, const gchar *sql, GError **error);
void jaskel_queryable_run_script (JaskelQueryable *self, const gchar *filename, GError **error);
void jaskel_queryable_print_table (JaskelQueryable *self, const gchar *sql, GError **error);
JaskelDatabase *jaskel_queryable_get_database (JaskelQueryable *self);

JaskelQueryResult *jaskel_queryable_execute (JaskelQueryable *self, const gchar *sql, GError **error, ...);
void jaskel_queryable_run (JaskelQueryable *self, const gchar *sql, GError **error, ...);
gint64 jaskel_queryable_execute_insert (JaskelQueryable *self, const gchar *sql, GError **error, ...);

G_END_DECLS

#endif
