/* What the binding's types share inside the library: the engine objects
   behind each type, and the two ways an engine failure becomes something a
   C caller can see.  */
#ifndef TIVESK_PRIVATE_H
#define TIVESK_PRIVATE_H

#include <tivesk/tivesk.h>

#include <xapian.h>

#include <exception>
#include <string>

void xapian_error_to_gerror (const Xapian::Error &error, GError **location);

/* Runs F; an engine error fills ERROR (which may be NULL) and the result is
   FAILURE.  Failures outside the engine (out of memory) become
   XAPIAN_ERROR_INTERNAL, so that no exception reaches a C caller.  */
template <typename R, typename F>
R
tirmol_reported (GError **error, R failure, F &&f)
{
  try
    {
      return f ();
    }
  catch (const Xapian::Error &e)
    {
      GError *local = NULL;
      xapian_error_to_gerror (e, &local);
      g_propagate_error (error, local);
    }
  catch (const std::exception &e)
    {
      g_set_error (error, XAPIAN_ERROR, XAPIAN_ERROR_INTERNAL, "%s", e.what ());
    }
  return failure;
}

/* Runs F for an operation without an error argument: an engine failure is
   logged as a critical message naming FUNC, and the result is FAILURE.  */
template <typename R, typename F>
R
tirmol_guarded (const char *func, R failure, F &&f)
{
  try
    {
      return f ();
    }
  catch (const Xapian::Error &e)
    {
      g_log (G_LOG_DOMAIN, G_LOG_LEVEL_CRITICAL, "%s: %s: %s", func, e.get_type (), e.get_msg ().c_str ());
    }
  catch (const std::exception &e)
    {
      g_log (G_LOG_DOMAIN, G_LOG_LEVEL_CRITICAL, "%s: %s", func, e.what ());
    }
  return failure;
}

/* The same for an operation without a result.  */
template <typename F>
void
tirmol_guarded_void (const char *func, F &&f)
{
  tirmol_guarded (func, 0, [&] {
    f ();
    return 0;
  });
}

/* A new copy of an engine string, for the caller to g_free.  */
static inline char *
tirmol_strdup (const std::string &s)
{
  return g_strdup (s.c_str ());
}

Xapian::Document *xapian_document_get_internal (XapianDocument *document);
XapianDocument *xapian_document_new_from_document (const Xapian::Document &d);

Xapian::Database *xapian_database_get_internal (XapianDatabase *db);
void xapian_database_set_internal (XapianDatabase *db, Xapian::Database *d);
const char *xapian_database_get_path (XapianDatabase *db);
void xapian_database_set_is_writable (XapianDatabase *db, gboolean writable);
gboolean xapian_database_get_is_writable (XapianDatabase *db);
Xapian::WritableDatabase *xapian_writable_database_get_internal (XapianWritableDatabase *db);

Xapian::Query *xapian_query_get_internal (XapianQuery *query);
XapianQuery *xapian_query_new_from_query (const Xapian::Query &q);
Xapian::Query::op xapian_query_op_internal (XapianQueryOp op);

XapianMSet *xapian_mset_new_from_mset (const Xapian::MSet &m);
Xapian::MSet *xapian_mset_get_internal (XapianMSet *mset);
XapianMSetIterator *xapian_mset_iterator_new (XapianMSet *mset);

Xapian::Stem *xapian_stem_get_internal (XapianStem *stem);
Xapian::Stopper *xapian_stopper_get_internal (XapianStopper *stopper);
void xapian_stopper_set_internal (XapianStopper *stopper, Xapian::Stopper *s);

Xapian::PostingSource *xapian_posting_source_get_internal (XapianPostingSource *source);
void xapian_posting_source_set_internal (XapianPostingSource *source, Xapian::PostingSource *s);

/* The engine's stemming strategy for STRATEGY (0 to 3).  */
Xapian::TermGenerator::stem_strategy tirmol_term_generator_strategy (XapianStemStrategy strategy);

#endif /* TIVESK_PRIVATE_H */
