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
 * @db: the database to search (referenced)
 * @error: where the error is put
 *
 * Returns: (transfer full) (nullable): the new enquire
 */
XapianEnquire *xapian_enquire_new (XapianDatabase *db, GError **error);
/**
 * xapian_enquire_set_collapse_key:
 * @enquire: a #XapianEnquire
 * @collapse_key: the value slot whose equal values collapse the results, keeping one document for each
 *
 * Collapses the next searches' results on the value in slot @collapse_key.
 */
void xapian_enquire_set_collapse_key (XapianEnquire *enquire, unsigned int collapse_key);
/**
 * xapian_enquire_set_collapse_key_full:
 * @enquire: a #XapianEnquire
 * @collapse_key: the value slot whose equal values collapse the results
 * @collapse_max: the most documents kept for each value
 *
 * Collapses the next searches' results on the value in slot @collapse_key.
 */
void xapian_enquire_set_collapse_key_full (
    XapianEnquire *enquire, unsigned int collapse_key, unsigned int collapse_max);
/**
 * xapian_enquire_set_cutoff:
 * @enquire: a #XapianEnquire
 * @percent_cutoff: the lowest percentage of the best match a result must reach, from 0 (no cutoff) to
 *   100; the fraction is dropped
 *
 * Leaves out of the next searches the results below @percent_cutoff.
 */
void xapian_enquire_set_cutoff (XapianEnquire *enquire, gfloat percent_cutoff);
/**
 * xapian_enquire_set_cutoff_full:
 * @enquire: a #XapianEnquire
 * @percent_cutoff: the lowest percentage of the best match a result must reach, from 0 (no cutoff) to
 *   100; the fraction is dropped
 * @weight_cutoff: the lowest weight a result must have, 0 for none
 *
 * Leaves out of the next searches the results below either cutoff.
 */
void xapian_enquire_set_cutoff_full (
    XapianEnquire *enquire, gfloat percent_cutoff, unsigned int weight_cutoff);
/**
 * xapian_enquire_set_sort_by_value:
 * @enquire: a #XapianEnquire
 * @sort_key: the value slot the results are sorted by, instead of by relevance
 * @reverse: TRUE to sort in descending order of the values
 *
 * Sorts the next searches' results by the value in slot @sort_key.
 */
void xapian_enquire_set_sort_by_value (XapianEnquire *enquire, unsigned int sort_key, gboolean reverse);
/**
 * xapian_enquire_set_query:
 * @enquire: a #XapianEnquire
 * @query: the query to run (referenced)
 * @qlen: the query's length for weighting, 0 for the query's own
 */
void xapian_enquire_set_query (XapianEnquire *enquire, XapianQuery *query, unsigned int qlen);
/**
 * xapian_enquire_get_query:
 * @enquire: a #XapianEnquire
 *
 * Borrowed; NULL when no query was set.
 *
 * Returns: (transfer none) (nullable): the query
 */
XapianQuery *xapian_enquire_get_query (XapianEnquire *enquire);
/**
 * xapian_enquire_get_mset:
 * @enquire: a #XapianEnquire
 * @first: the rank of the first item, counted from 0
 * @max_items: the most items in the set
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
 * @mset: a #XapianMSet
 * @term: a term of the query
 *
 * The number of documents in the database that index @term; 0 when it is unknown.
 */
unsigned int xapian_mset_get_termfreq (XapianMSet *mset, const char *term);
/**
 * xapian_mset_get_termweight:
 * @mset: a #XapianMSet
 * @term: a term of the query
 *
 * The weight @term has in the query.
 */
double xapian_mset_get_termweight (XapianMSet *mset, const char *term);
/**
 * xapian_mset_get_firstitem:
 * @mset: a #XapianMSet
 *
 * The rank of the set's first item.
 */
unsigned int xapian_mset_get_firstitem (XapianMSet *mset);
/**
 * xapian_mset_get_matches_lower_bound:
 * @mset: a #XapianMSet
 *
 * The least number of documents the query may match.
 */
unsigned int xapian_mset_get_matches_lower_bound (XapianMSet *mset);
/**
 * xapian_mset_get_matches_estimated:
 * @mset: a #XapianMSet
 *
 * The estimated number of documents the query matches.
 */
unsigned int xapian_mset_get_matches_estimated (XapianMSet *mset);
/**
 * xapian_mset_get_matches_upper_bound:
 * @mset: a #XapianMSet
 *
 * The most documents the query may match.
 */
unsigned int xapian_mset_get_matches_upper_bound (XapianMSet *mset);
/**
 * xapian_mset_get_uncollapsed_matches_lower_bound:
 * @mset: a #XapianMSet
 *
 * The least number of documents the query may match before collapsing.
 */
unsigned int xapian_mset_get_uncollapsed_matches_lower_bound (XapianMSet *mset);
/**
 * xapian_mset_get_uncollapsed_matches_estimated:
 * @mset: a #XapianMSet
 *
 * The estimated number of documents the query matches before collapsing.
 */
unsigned int xapian_mset_get_uncollapsed_matches_estimated (XapianMSet *mset);
/**
 * xapian_mset_get_uncollapsed_matches_upper_bound:
 * @mset: a #XapianMSet
 *
 * The most documents the query may match before collapsing.
 */
unsigned int xapian_mset_get_uncollapsed_matches_upper_bound (XapianMSet *mset);
/**
 * xapian_mset_get_max_possible:
 * @mset: a #XapianMSet
 *
 * The highest weight a document could have for the query.
 */
double xapian_mset_get_max_possible (XapianMSet *mset);
/**
 * xapian_mset_get_max_attained:
 * @mset: a #XapianMSet
 *
 * The highest weight a matching document has.
 */
double xapian_mset_get_max_attained (XapianMSet *mset);
/**
 * xapian_mset_get_size:
 * @mset: a #XapianMSet
 *
 * The number of items in the set.
 */
unsigned int xapian_mset_get_size (XapianMSet *mset);
/**
 * xapian_mset_is_empty:
 * @mset: a #XapianMSet
 *
 * Whether the set holds no item.
 */
gboolean xapian_mset_is_empty (XapianMSet *mset);
/**
 * xapian_mset_convert_to_percent:
 * @mset: a #XapianMSet
 * @weight: a weight, as xapian_mset_iterator_get_weight() gives it
 *
 * @weight as a percentage of the set's best.
 */
int xapian_mset_convert_to_percent (XapianMSet *mset, double weight);
/* New iterators, not started: next starts at the first item, prev at the
   last.  */
/**
 * xapian_mset_get_begin:
 * @mset: a #XapianMSet
 *
 * Returns: (transfer full): the begin
 */
XapianMSetIterator *xapian_mset_get_begin (XapianMSet *mset);
/**
 * xapian_mset_get_end:
 * @mset: a #XapianMSet
 *
 * Returns: (transfer full): the end
 */
XapianMSetIterator *xapian_mset_get_end (XapianMSet *mset);

/* Iterators.  next and prev move one item and return whether it is
   inside the set.  The getters read the current item (0 or NULL when
   there is none); get_description returns a new string.  */
/**
 * xapian_mset_iterator_is_valid:
 * @iter: a #XapianMSetIterator
 *
 * Whether the iterator is on an item of the set.
 */
gboolean xapian_mset_iterator_is_valid (XapianMSetIterator *iter);
/**
 * xapian_mset_iterator_is_begin:
 * @iter: a #XapianMSetIterator
 *
 * Whether the iterator is on the first item.
 */
gboolean xapian_mset_iterator_is_begin (XapianMSetIterator *iter);
/**
 * xapian_mset_iterator_is_end:
 * @iter: a #XapianMSetIterator
 *
 * Whether the iterator is past the last item.
 */
gboolean xapian_mset_iterator_is_end (XapianMSetIterator *iter);
/**
 * xapian_mset_iterator_next:
 * @iter: a #XapianMSetIterator
 */
gboolean xapian_mset_iterator_next (XapianMSetIterator *iter);
/**
 * xapian_mset_iterator_prev:
 * @iter: a #XapianMSetIterator
 */
gboolean xapian_mset_iterator_prev (XapianMSetIterator *iter);
/**
 * xapian_mset_iterator_get_rank:
 * @iter: a #XapianMSetIterator
 *
 * The current item's rank, counted from 0 over the whole ranking.
 */
unsigned int xapian_mset_iterator_get_rank (XapianMSetIterator *iter);
/**
 * xapian_mset_iterator_get_weight:
 * @iter: a #XapianMSetIterator
 *
 * The current item's weight.
 */
double xapian_mset_iterator_get_weight (XapianMSetIterator *iter);
/**
 * xapian_mset_iterator_get_percent:
 * @iter: a #XapianMSetIterator
 *
 * The current item's weight as a percentage of the best.
 */
int xapian_mset_iterator_get_percent (XapianMSetIterator *iter);
/**
 * xapian_mset_iterator_get_collapse_count:
 * @iter: a #XapianMSetIterator
 *
 * About how many documents were collapsed into the current item.
 */
unsigned int xapian_mset_iterator_get_collapse_count (XapianMSetIterator *iter);
/**
 * xapian_mset_iterator_get_description:
 * @iter: a #XapianMSetIterator
 *
 * Returns: (transfer full) (nullable): the description
 */
char *xapian_mset_iterator_get_description (XapianMSetIterator *iter);
/* Borrowed: valid until the iterator moves or is finalized.  */
/**
 * xapian_mset_iterator_get_document:
 * @iter: a #XapianMSetIterator
 * @error: where the error is put
 *
 * Returns: (transfer none) (nullable): the document
 */
XapianDocument *xapian_mset_iterator_get_document (XapianMSetIterator *iter, GError **error);
/**
 * xapian_mset_iterator_get_doc_id:
 * @iter: a #XapianMSetIterator
 * @error: where the error is put
 */
unsigned int xapian_mset_iterator_get_doc_id (XapianMSetIterator *iter, GError **error);
/**
 * xapian_mset_iterator_get_mset:
 * @iter: a #XapianMSetIterator
 *
 * Borrowed.
 *
 * Returns: (transfer none) (nullable): the mset
 */
XapianMSet *xapian_mset_iterator_get_mset (XapianMSetIterator *iter);

G_END_DECLS

#endif /* TIVESK_XAPIAN_ENQUIRE_H */
