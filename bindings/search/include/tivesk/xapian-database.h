/* Databases: the read side (XapianDatabase) and the write side
   (XapianWritableDatabase).  Functions with a GError argument report engine
   errors through it and return FALSE or NULL.  */
#ifndef TIVESK_XAPIAN_DATABASE_H
#define TIVESK_XAPIAN_DATABASE_H

#include <gio/gio.h>
#include <tivesk/xapian-document.h>
#include <tivesk/xapian-enums.h>

G_BEGIN_DECLS

#define XAPIAN_TYPE_DATABASE (xapian_database_get_type ())
G_DECLARE_DERIVABLE_TYPE (XapianDatabase, xapian_database, XAPIAN, DATABASE,
                          GObject)

struct _XapianDatabaseClass
{
  GObjectClass parent_class;
};

#define XAPIAN_TYPE_WRITABLE_DATABASE (xapian_writable_database_get_type ())
G_DECLARE_DERIVABLE_TYPE (XapianWritableDatabase, xapian_writable_database,
                          XAPIAN, WRITABLE_DATABASE, XapianDatabase)

struct _XapianWritableDatabaseClass
{
  XapianDatabaseClass parent_class;
};

/* An empty database that combines the databases added to it.  */
XapianDatabase *xapian_database_new (GError **error);
/* The index at PATH; NULL with the engine's error when it cannot open.  */
XapianDatabase *xapian_database_new_with_path (const char *path,
                                               GError **error);
void xapian_database_close (XapianDatabase *db);
void xapian_database_reopen (XapianDatabase *db);
char *xapian_database_get_description (XapianDatabase *db);
char *xapian_database_get_uuid (XapianDatabase *db);
char *xapian_database_get_metadata (XapianDatabase *db, const char *key,
                                    GError **error);
unsigned int xapian_database_get_doc_count (XapianDatabase *db);
unsigned int xapian_database_get_last_doc_id (XapianDatabase *db);
/* A new document holding its own copy of the stored one.  */
XapianDocument *xapian_database_get_document (XapianDatabase *db,
                                              unsigned int docid,
                                              GError **error);
/* Searches of DB search NEW_DB too; DB keeps a reference on it.  */
void xapian_database_add_database (XapianDatabase *db,
                                   XapianDatabase *new_db);

XapianWritableDatabase *xapian_writable_database_new (
  const char *path, XapianDatabaseAction action, GError **error);
gboolean xapian_writable_database_commit (XapianWritableDatabase *self,
                                          GError **error);
/* Stores the new document's id through DOC_ID (0 on failure) unless it is
   NULL.  */
gboolean xapian_writable_database_add_document (XapianWritableDatabase *self,
                                                XapianDocument *document,
                                                unsigned int *doc_id,
                                                GError **error);
gboolean xapian_writable_database_delete_document (
  XapianWritableDatabase *self, unsigned int doc_id, GError **error);
gboolean xapian_writable_database_replace_document (
  XapianWritableDatabase *self, unsigned int doc_id, XapianDocument *document,
  GError **error);
gboolean xapian_writable_database_begin_transaction (
  XapianWritableDatabase *self, gboolean flushed, GError **error);
gboolean xapian_writable_database_commit_transaction (
  XapianWritableDatabase *self, GError **error);
gboolean xapian_writable_database_cancel_transaction (
  XapianWritableDatabase *self, GError **error);
void xapian_writable_database_add_spelling (XapianWritableDatabase *self,
                                            const char *word);
void xapian_writable_database_add_spelling_full (XapianWritableDatabase *self,
                                                 const char *word,
                                                 unsigned int freq_inc);
void xapian_writable_database_remove_spelling (XapianWritableDatabase *self,
                                               const char *word);
void xapian_writable_database_remove_spelling_full (
  XapianWritableDatabase *self, const char *word, unsigned int freq_dec);

G_END_DECLS

#endif /* TIVESK_XAPIAN_DATABASE_H */
