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
 * @path: the folder of the index to open for reading
 * @error: where the error is put
 *
 * The index at PATH; NULL with the engine's error when it cannot open.
 *
 * Returns: (transfer full) (nullable): the new database
 */
XapianDatabase *xapian_database_new_with_path (const char *path, GError **error);
/**
 * xapian_database_close:
 * @db: a #XapianDatabase
 *
 * close releases the engine's files (later calls fail); reopen moves to the latest committed revision.
 * get_description, get_uuid and get_metadata return new strings ("" for a missing metadata KEY).
 * get_doc_count and get_last_doc_id are 0 on failure.
 */
void xapian_database_close (XapianDatabase *db);
/**
 * xapian_database_reopen:
 * @db: a #XapianDatabase
 *
 * Moves @db to the latest committed revision of its index.
 */
void xapian_database_reopen (XapianDatabase *db);
/**
 * xapian_database_get_description:
 * @db: a #XapianDatabase
 *
 * Returns: (transfer full) (nullable): the description
 */
char *xapian_database_get_description (XapianDatabase *db);
/**
 * xapian_database_get_uuid:
 * @db: a #XapianDatabase
 *
 * Returns: (transfer full) (nullable): the uuid
 */
char *xapian_database_get_uuid (XapianDatabase *db);
/**
 * xapian_database_get_metadata:
 * @db: a #XapianDatabase
 * @key: the metadata key; a missing key gives ""
 * @error: where the error is put
 *
 * Returns: (transfer full) (nullable): the metadata
 */
char *xapian_database_get_metadata (XapianDatabase *db, const char *key, GError **error);
/**
 * xapian_database_get_doc_count:
 * @db: a #XapianDatabase
 *
 * The number of documents in @db; 0 on failure.
 */
unsigned int xapian_database_get_doc_count (XapianDatabase *db);
/**
 * xapian_database_get_last_doc_id:
 * @db: a #XapianDatabase
 *
 * The highest document id in use in @db; 0 on failure.
 */
unsigned int xapian_database_get_last_doc_id (XapianDatabase *db);
/**
 * xapian_database_get_document:
 * @db: a #XapianDatabase
 * @docid: the document's id, above 0
 * @error: where the error is put
 *
 * A new document holding its own copy of the stored one.
 *
 * Returns: (transfer full) (nullable): the document
 */
XapianDocument *xapian_database_get_document (XapianDatabase *db, unsigned int docid, GError **error);
/**
 * xapian_database_add_database:
 * @db: a #XapianDatabase
 * @new_db: another database to search along with @db (not @db itself); referenced by @db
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
 * @path: the folder of the index
 * @action: whether to create, overwrite or open the index at @path
 * @error: where the error is put
 *
 * Returns: (transfer full) (nullable): the new writable database
 */
XapianWritableDatabase *xapian_writable_database_new (
    const char *path, XapianDatabaseAction action, GError **error);
/**
 * xapian_writable_database_commit:
 * @self: a #XapianWritableDatabase
 * @error: where the error is put
 */
gboolean xapian_writable_database_commit (XapianWritableDatabase *self, GError **error);
/* Stores the new document's id through DOC_ID (0 on failure) unless it is
   NULL.  */
/**
 * xapian_writable_database_add_document:
 * @self: a #XapianWritableDatabase
 * @document: the document to store a copy of
 * @doc_id: (out) (optional): where the doc id is put
 * @error: where the error is put
 */
gboolean xapian_writable_database_add_document (
    XapianWritableDatabase *self, XapianDocument *document, unsigned int *doc_id, GError **error);
/**
 * xapian_writable_database_delete_document:
 * @self: a #XapianWritableDatabase
 * @doc_id: the id of the document to delete
 * @error: where the error is put
 */
gboolean xapian_writable_database_delete_document (
    XapianWritableDatabase *self, unsigned int doc_id, GError **error);
/**
 * xapian_writable_database_replace_document:
 * @self: a #XapianWritableDatabase
 * @doc_id: the id of the document to replace; a document is added under it when there is none
 * @document: the document whose copy is stored
 * @error: where the error is put
 */
gboolean xapian_writable_database_replace_document (
    XapianWritableDatabase *self, unsigned int doc_id, XapianDocument *document, GError **error);
/**
 * xapian_writable_database_begin_transaction:
 * @self: a #XapianWritableDatabase
 * @flushed: TRUE to commit the changes before and at the end of the transaction, FALSE to leave them
 *   pending until the next commit
 * @error: where the error is put
 */
gboolean xapian_writable_database_begin_transaction (
    XapianWritableDatabase *self, gboolean flushed, GError **error);
/**
 * xapian_writable_database_commit_transaction:
 * @self: a #XapianWritableDatabase
 * @error: where the error is put
 */
gboolean xapian_writable_database_commit_transaction (XapianWritableDatabase *self, GError **error);
/**
 * xapian_writable_database_cancel_transaction:
 * @self: a #XapianWritableDatabase
 * @error: where the error is put
 */
gboolean xapian_writable_database_cancel_transaction (XapianWritableDatabase *self, GError **error);
/**
 * xapian_writable_database_add_spelling:
 * @self: a #XapianWritableDatabase
 * @word: the word whose spelling frequency is raised by 1
 */
void xapian_writable_database_add_spelling (XapianWritableDatabase *self, const char *word);
/**
 * xapian_writable_database_add_spelling_full:
 * @self: a #XapianWritableDatabase
 * @word: the word whose spelling frequency is raised
 * @freq_inc: how much the frequency is raised by
 */
void xapian_writable_database_add_spelling_full (
    XapianWritableDatabase *self, const char *word, unsigned int freq_inc);
/**
 * xapian_writable_database_remove_spelling:
 * @self: a #XapianWritableDatabase
 * @word: the word whose spelling frequency is lowered by 1
 */
void xapian_writable_database_remove_spelling (XapianWritableDatabase *self, const char *word);
/**
 * xapian_writable_database_remove_spelling_full:
 * @self: a #XapianWritableDatabase
 * @word: the word whose spelling frequency is lowered
 * @freq_dec: how much the frequency is lowered by; the word goes at 0
 */
void xapian_writable_database_remove_spelling_full (
    XapianWritableDatabase *self, const char *word, unsigned int freq_dec);

G_END_DECLS

#endif /* TIVESK_XAPIAN_DATABASE_H */
