/* Running a search: enquire objects, ranked match sets and their
   iterators.  */
#ifndef TIVESK_XAPIAN_ENQUIRE_H
#define TIVESK_XAPIAN_ENQUIRE_H

#include <tivesk/xapian-database.h>
#include <tivesk/xapian-document.h>
#include <tivesk/xapian-query.h>

G_BEGIN_DECLS

/* An enquire runs a query against a database; a match set (MSet) is one
   page of its ranked results, walked with an MSet iterator.  Searching
   blocks the calling thread while the engine reads the database; the
   objects take no locks, so use them from one thread at a time.  */
#define XAPIAN_TYPE_ENQUIRE (xapian_enquire_get_type ())
G_DECLARE_DERIVABLE_TYPE (XapianEnquire, xapian_enquire, XAPIAN, ENQUIRE, GObject)
struct _XapianEnquireClass {
  GObjectClass parent_class;
};
#define XAPIAN_TYPE_MSET (xapian_mset_get_type ())
G_DECLARE_DERIVABLE_TYPE (XapianMSet, xapian_mset, XAPIAN, MSET, GObject)
struct _XapianMSetClass {
  GObjectClass parent_class;
};
#define XAPIAN_TYPE_MSET_ITERATOR (xapian_mset_iterator_get_type ())
G_DECLARE_DERIVABLE_TYPE (XapianMSetIterator, xapian_mset_iterator, XAPIAN, MSET_ITERATOR, GObject)
struct _XapianMSetIteratorClass {
  GObjectClass parent_class;
};

/* An enquire over DB (referenced), the caller's to unref; NULL with the
   engine's error.  Setters change the next search: set_query references
   QUERY (QLEN: the query's length for weighting, 0 for its own).  */
/**
 * xapian_enquire_new:
 * @error: where the error is put
 *
 * Returns: (transfer full) (nullable): the new enquire
 */
XapianEnquire *xapian_enquire_new (XapianDatabase *db, GError **error);
void xapian_enquire_set_collapse_key (XapianEnquire *enquire, unsigned int collapse_key);
void xapian_enquire_set_collapse_key_full (
    XapianEnquire *enquire, unsigned int collapse_key, unsigned int collapse_max);
void xapian_enquire_set_cutoff (XapianEnquire *enquire, gfloat percent_cutoff);
void xapian_enquire_set_cutoff_full (
    XapianEnquire *enquire, gfloat percent_cutoff, unsigned int weight_cutoff);
void xapian_enquire_set_sort_by_value (XapianEnquire *enquire, unsigned int sort_key, gboolean reverse);
/**
 * xapian_enquire_set_query:
 */
void xapian_enquire_set_query (XapianEnquire *enquire, XapianQuery *query, unsigned int qlen);
/**
 * xapian_enquire_get_query:
 *
 * Borrowed; NULL when no query was set.
 *
 * Returns: (transfer none) (nullable): the query
 */
XapianQuery *xapian_enquire_get_query (XapianEnquire *enquire);
/**
 * xapian_enquire_get_mset:
 * @error: where the error is put
 *
 * The items FIRST .. FIRST + MAX_ITEMS - 1 of the ranking.
 *
 * Returns: (transfer full) (nullable): the mset
 */
XapianMSet *xapian_enquire_get_mset (
    XapianEnquire *enquire, unsigned int first, unsigned int max_items, GError **error);

/* A match set (from get_mset: a new object the caller owns, NULL with
   the engine's error) holds its own copy of the results.  Its getters
   return numbers, 0 on failure.  */
/**
 * xapian_mset_get_termfreq:
 */
unsigned int xapian_mset_get_termfreq (XapianMSet *mset, const char *term);
/**
 * xapian_mset_get_termweight:
 */
double xapian_mset_get_termweight (XapianMSet *mset, const char *term);
/**
 * xapian_mset_get_firstitem:
 */
unsigned int xapian_mset_get_firstitem (XapianMSet *mset);
/**
 * xapian_mset_get_matches_lower_bound:
 */
unsigned int xapian_mset_get_matches_lower_bound (XapianMSet *mset);
/**
 * xapian_mset_get_matches_estimated:
 */
unsigned int xapian_mset_get_matches_estimated (XapianMSet *mset);
/**
 * xapian_mset_get_matches_upper_bound:
 */
unsigned int xapian_mset_get_matches_upper_bound (XapianMSet *mset);
/**
 * xapian_mset_get_uncollapsed_matches_lower_bound:
 */
unsigned int xapian_mset_get_uncollapsed_matches_lower_bound (XapianMSet *mset);
/**
 * xapian_mset_get_uncollapsed_matches_estimated:
 */
unsigned int xapian_mset_get_uncollapsed_matches_estimated (XapianMSet *mset);
/**
 * xapian_mset_get_uncollapsed_matches_upper_bound:
 */
unsigned int xapian_mset_get_uncollapsed_matches_upper_bound (XapianMSet *mset);
/**
 * xapian_mset_get_max_possible:
 */
double xapian_mset_get_max_possible (XapianMSet *mset);
/**
 * xapian_mset_get_max_attained:
 */
double xapian_mset_get_max_attained (XapianMSet *mset);
/**
 * xapian_mset_get_size:
 */
unsigned int xapian_mset_get_size (XapianMSet *mset);
/**
 * xapian_mset_is_empty:
 */
gboolean xapian_mset_is_empty (XapianMSet *mset);
/**
 * xapian_mset_convert_to_percent:
 */
int xapian_mset_convert_to_percent (XapianMSet *mset, double weight);
/* New iterators, not started: next starts at the first item, prev at the
   last.  */
/**
 * xapian_mset_get_begin:
 *
 * Returns: (transfer full): the begin
 */
XapianMSetIterator *xapian_mset_get_begin (XapianMSet *mset);
/**
 * xapian_mset_get_end:
 *
 * Returns: (transfer full): the end
 */
XapianMSetIterator *xapian_mset_get_end (XapianMSet *mset);

/* Iterators.  next and prev move one item and return whether it is
   inside the set.  The getters read the current item (0 or NULL when
   there is none); get_description returns a new string.  */
/**
 * xapian_mset_iterator_is_valid:
 */
gboolean xapian_mset_iterator_is_valid (XapianMSetIterator *iter);
/**
 * xapian_mset_iterator_is_begin:
 */
gboolean xapian_mset_iterator_is_begin (XapianMSetIterator *iter);
/**
 * xapian_mset_iterator_is_end:
 */
gboolean xapian_mset_iterator_is_end (XapianMSetIterator *iter);
/**
 * xapian_mset_iterator_next:
 */
gboolean xapian_mset_iterator_next (XapianMSetIterator *iter);
/**
 * xapian_mset_iterator_prev:
 */
gboolean xapian_mset_iterator_prev (XapianMSetIterator *iter);
/**
 * xapian_mset_iterator_get_rank:
 */
unsigned int xapian_mset_iterator_get_rank (XapianMSetIterator *iter);
/**
 * xapian_mset_iterator_get_weight:
 */
double xapian_mset_iterator_get_weight (XapianMSetIterator *iter);
/**
 * xapian_mset_iterator_get_percent:
 */
int xapian_mset_iterator_get_percent (XapianMSetIterator *iter);
/**
 * xapian_mset_iterator_get_collapse_count:
 */
unsigned int xapian_mset_iterator_get_collapse_count (XapianMSetIterator *iter);
/**
 * xapian_mset_iterator_get_description:
 *
 * Returns: (transfer full) (nullable): the description
 */
char *xapian_mset_iterator_get_description (XapianMSetIterator *iter);
/* Borrowed: valid until the iterator moves or is finalized.  */
/**
 * xapian_mset_iterator_get_document:
 * @error: where the error is put
 *
 * Returns: (transfer none) (nullable): the document
 */
XapianDocument *xapian_mset_iterator_get_document (XapianMSetIterator *iter, GError **error);
/**
 * xapian_mset_iterator_get_doc_id:
 * @error: where the error is put
 */
unsigned int xapian_mset_iterator_get_doc_id (XapianMSetIterator *iter, GError **error);
/**
 * xapian_mset_iterator_get_mset:
 *
 * Borrowed.
 *
 * Returns: (transfer none) (nullable): the mset
 */
XapianMSet *xapian_mset_iterator_get_mset (XapianMSetIterator *iter);

G_END_DECLS

#endif /* TIVESK_XAPIAN_ENQUIRE_H */
