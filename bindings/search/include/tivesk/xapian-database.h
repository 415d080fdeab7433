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
G_DECLARE_DERIVABLE_TYPE (XapianDatabase, xapian_database, XAPIAN, DATABASE, GObject)

struct _XapianDatabaseClass {
  GObjectClass parent_class;
};

#define XAPIAN_TYPE_WRITABLE_DATABASE (xapian_writable_database_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    XapianWritableDatabase, xapian_writable_database, XAPIAN, WRITABLE_DATABASE, XapianDatabase)

struct _XapianWritableDatabaseClass {
  XapianDatabaseClass parent_class;
};

/**
 * xapian_database_new:
 * @error: where the error is put
 *
 * An empty database that combines the databases added to it.
 *
 * Returns: (transfer full) (nullable): the new database
 */
XapianDatabase *xapian_database_new (GError **error);
/**
 * xapian_database_new_with_path:
 * @error: where the error is put
 *
 * The index at PATH; NULL with the engine's error when it cannot open.
 *
 * Returns: (transfer full) (nullable): the new database
 */
XapianDatabase *xapian_database_new_with_path (const char *path, GError **error);
/* close releases the engine's files (later calls fail); reopen moves to
   the latest committed revision.  get_description, get_uuid and
   get_metadata return new strings ("" for a missing metadata KEY).
   get_doc_count and get_last_doc_id are 0 on failure.  */
void xapian_database_close (XapianDatabase *db);
void xapian_database_reopen (XapianDatabase *db);
/**
 * xapian_database_get_description:
 *
 * Returns: (transfer full) (nullable): the description
 */
char *xapian_database_get_description (XapianDatabase *db);
/**
 * xapian_database_get_uuid:
 *
 * Returns: (transfer full) (nullable): the uuid
 */
char *xapian_database_get_uuid (XapianDatabase *db);
/**
 * xapian_database_get_metadata:
 * @error: where the error is put
 *
 * Returns: (transfer full) (nullable): the metadata
 */
char *xapian_database_get_metadata (XapianDatabase *db, const char *key, GError **error);
unsigned int xapian_database_get_doc_count (XapianDatabase *db);
unsigned int xapian_database_get_last_doc_id (XapianDatabase *db);
/**
 * xapian_database_get_document:
 * @error: where the error is put
 *
 * A new document holding its own copy of the stored one.
 *
 * Returns: (transfer full) (nullable): the document
 */
XapianDocument *xapian_database_get_document (XapianDatabase *db, unsigned int docid, GError **error);
/**
 * xapian_database_add_database:
 *
 * Searches of DB search NEW_DB too; DB keeps a reference on it.
 */
void xapian_database_add_database (XapianDatabase *db, XapianDatabase *new_db);

/* The writable index at PATH, opened as ACTION says; NULL with the
   engine's error (XAPIAN_ERROR_DATABASE_LOCK when another writer holds
   it).  The other writable calls return FALSE with the engine's error.
   Spelling calls change the spelling data by FREQ_INC / FREQ_DEC (1 for
   the short forms).  */
/**
 * xapian_writable_database_new:
 * @error: where the error is put
 *
 * Returns: (transfer full) (nullable): the new writable database
 */
XapianWritableDatabase *xapian_writable_database_new (
    const char *path, XapianDatabaseAction action, GError **error);
/**
 * xapian_writable_database_commit:
 * @error: where the error is put
 */
gboolean xapian_writable_database_commit (XapianWritableDatabase *self, GError **error);
/* Stores the new document's id through DOC_ID (0 on failure) unless it is
   NULL.  */
/**
 * xapian_writable_database_add_document:
 * @doc_id: (out) (optional): where the doc id is put
 * @error: where the error is put
 */
gboolean xapian_writable_database_add_document (
    XapianWritableDatabase *self, XapianDocument *document, unsigned int *doc_id, GError **error);
/**
 * xapian_writable_database_delete_document:
 * @error: where the error is put
 */
gboolean xapian_writable_database_delete_document (
    XapianWritableDatabase *self, unsigned int doc_id, GError **error);
/**
 * xapian_writable_database_replace_document:
 * @error: where the error is put
 */
gboolean xapian_writable_database_replace_document (
    XapianWritableDatabase *self, unsigned int doc_id, XapianDocument *document, GError **error);
/**
 * xapian_writable_database_begin_transaction:
 * @error: where the error is put
 */
gboolean xapian_writable_database_begin_transaction (
    XapianWritableDatabase *self, gboolean flushed, GError **error);
/**
 * xapian_writable_database_commit_transaction:
 * @error: where the error is put
 */
gboolean xapian_writable_database_commit_transaction (XapianWritableDatabase *self, GError **error);
/**
 * xapian_writable_database_cancel_transaction:
 * @error: where the error is put
 */
gboolean xapian_writable_database_cancel_transaction (XapianWritableDatabase *self, GError **error);
/**
 * xapian_writable_database_add_spelling:
 */
void xapian_writable_database_add_spelling (XapianWritableDatabase *self, const char *word);
/**
 * xapian_writable_database_add_spelling_full:
 */
void xapian_writable_database_add_spelling_full (
    XapianWritableDatabase *self, const char *word, unsigned int freq_inc);
/**
 * xapian_writable_database_remove_spelling:
 */
void xapian_writable_database_remove_spelling (XapianWritableDatabase *self, const char *word);
/**
 * xapian_writable_database_remove_spelling_full:
 */
void xapian_writable_database_remove_spelling_full (
    XapianWritableDatabase *self, const char *word, unsigned int freq_dec);

G_END_DECLS

#endif /* TIVESK_XAPIAN_DATABASE_H */
