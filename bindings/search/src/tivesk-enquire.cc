/* Enquire objects, match sets and their iterators.  */
#include "tivesk-private.h"

// Runs queries against a database and exposes the matches as GObjects. An enquire object is opened
// through GInitable from its database property, is given a query, and then produces match sets. A
// match set wraps the engine's result, and its iterators walk over the items in either direction.
// An iterator starts off any item, so next or prev must be called before its item getters give
// real values. Each iterator holds a reference on its match set, and an enquire object holds
// references on its database and query.
typedef struct {
  Xapian::Enquire *enquire;
  XapianDatabase *database;
  XapianQuery *query;
} XapianEnquirePrivate;

enum {
  PROP_EQ_0,
  PROP_EQ_DATABASE,
  N_EQ_PROPS
};

static GParamSpec *enquire_props[N_EQ_PROPS];

static void xapian_enquire_initable_iface_init (GInitableIface *iface);

G_DEFINE_TYPE_WITH_CODE (XapianEnquire, xapian_enquire, G_TYPE_OBJECT,
    G_ADD_PRIVATE (XapianEnquire) G_IMPLEMENT_INTERFACE (G_TYPE_INITABLE, xapian_enquire_initable_iface_init))

static XapianEnquirePrivate *
enquire_priv (XapianEnquire *enquire)
{
  return static_cast<XapianEnquirePrivate *> (xapian_enquire_get_instance_private (enquire));
}

// Builds the engine enquire from the database given at construction. The database must already
// have been initialized itself.
static gboolean
xapian_enquire_initable_init (GInitable *initable, GCancellable *, GError **error)
{
  XapianEnquirePrivate *priv = enquire_priv (XAPIAN_ENQUIRE (initable));
  // A missing property and a database without an engine object both end up as NULL here and give
  // the same error.
  Xapian::Database *db = priv->database ? xapian_database_get_internal (priv->database) : NULL;
  if (!db)
    {
      g_set_error_literal (error, XAPIAN_ERROR, XAPIAN_ERROR_INVALID_ARGUMENT,
          "XapianEnquire:database must not be empty or NULL");
      return FALSE;
    }
  return tirmol_reported (error, FALSE, [&] {
    priv->enquire = new Xapian::Enquire (*db);
    return TRUE;
  });
}

static void
xapian_enquire_initable_iface_init (GInitableIface *iface)
{
  iface->init = xapian_enquire_initable_init;
}

static void
xapian_enquire_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  XapianEnquirePrivate *priv = enquire_priv (XAPIAN_ENQUIRE (object));
  switch (prop_id)
    {
    case PROP_EQ_DATABASE:
      g_clear_object (&priv->database);
      // Takes a reference, so the database wrapper lives at least until this object is disposed. A
      // NULL value stays NULL and is refused at init.
      priv->database = static_cast<XapianDatabase *> (g_value_dup_object (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
xapian_enquire_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  XapianEnquirePrivate *priv = enquire_priv (XAPIAN_ENQUIRE (object));
  switch (prop_id)
    {
    case PROP_EQ_DATABASE:
      g_value_set_object (value, priv->database);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

// Drops the references to other objects. Dispose may run more than once; g_clear_object also sets
// the field to NULL, so a second run releases nothing twice.
static void
xapian_enquire_dispose (GObject *object)
{
  XapianEnquirePrivate *priv = enquire_priv (XAPIAN_ENQUIRE (object));
  g_clear_object (&priv->database);
  g_clear_object (&priv->query);
  G_OBJECT_CLASS (xapian_enquire_parent_class)->dispose (object);
}

// The engine object goes here and not in dispose, because finalize runs exactly once.
static void
xapian_enquire_finalize (GObject *object)
{
  delete enquire_priv (XAPIAN_ENQUIRE (object))->enquire;
  G_OBJECT_CLASS (xapian_enquire_parent_class)->finalize (object);
}

static void
xapian_enquire_class_init (XapianEnquireClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  gobject_class->set_property = xapian_enquire_set_property;
  gobject_class->get_property = xapian_enquire_get_property;
  gobject_class->dispose = xapian_enquire_dispose;
  gobject_class->finalize = xapian_enquire_finalize;
  enquire_props[PROP_EQ_DATABASE]
      = g_param_spec_object ("database", "Database", "The database to query", XAPIAN_TYPE_DATABASE,
          GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS));
  g_object_class_install_properties (gobject_class, N_EQ_PROPS, enquire_props);
}

static void
xapian_enquire_init (XapianEnquire *)
{
}

// Constructs and initializes in one step. The result is NULL with error set if the database cannot
// be used.
XapianEnquire *
xapian_enquire_new (XapianDatabase *db, GError **error)
{
  g_return_val_if_fail (XAPIAN_IS_DATABASE (db), NULL);
  return static_cast<XapianEnquire *> (
      g_initable_new (XAPIAN_TYPE_ENQUIRE, NULL, error, "database", db, NULL));
}

/* The engine enquire, or NULL with the message that asks for the init
   step.  */
static Xapian::Enquire *
initialised (XapianEnquire *enquire)
{
  // NULL means that the object was made with plain g_object_new, or that its init failed.
  Xapian::Enquire *e = enquire_priv (enquire)->enquire;
  if (!e)
    g_log (G_LOG_DOMAIN, G_LOG_LEVEL_CRITICAL,
        "XapianEnquire must be initialized. Use g_initable_init() before "
        "calling any XapianEnquire method.");
  return e;
}

// Keeps at most collapse_max matches for each distinct value in the slot collapse_key.
void
xapian_enquire_set_collapse_key_full (
    XapianEnquire *enquire, unsigned int collapse_key, unsigned int collapse_max)
{
  g_return_if_fail (XAPIAN_IS_ENQUIRE (enquire));
  if (Xapian::Enquire *e = initialised (enquire))
    tirmol_guarded_void (G_STRFUNC, [&] { e->set_collapse_key (collapse_key, collapse_max); });
}

void
xapian_enquire_set_collapse_key (XapianEnquire *enquire, unsigned int collapse_key)
{
  g_return_if_fail (XAPIAN_IS_ENQUIRE (enquire));
  // One match per value: if five matches share a value in the slot, one of them is kept.
  xapian_enquire_set_collapse_key_full (enquire, collapse_key, 1);
}

// Drops matches below a percentage or a weight. The engine takes whole percentages, so the
// fraction is cut off and not rounded: 72.9 becomes 72.
void
xapian_enquire_set_cutoff_full (XapianEnquire *enquire, gfloat percent_cutoff, unsigned int weight_cutoff)
{
  g_return_if_fail (XAPIAN_IS_ENQUIRE (enquire));
  if (Xapian::Enquire *e = initialised (enquire))
    tirmol_guarded_void (G_STRFUNC, [&] { e->set_cutoff (int (percent_cutoff), double (weight_cutoff)); });
}

void
xapian_enquire_set_cutoff (XapianEnquire *enquire, gfloat percent_cutoff)
{
  g_return_if_fail (XAPIAN_IS_ENQUIRE (enquire));
  // A weight cutoff of 0 leaves the percentage as the limit.
  xapian_enquire_set_cutoff_full (enquire, percent_cutoff, 0);
}

void
xapian_enquire_set_sort_by_value (XapianEnquire *enquire, unsigned int sort_key, gboolean reverse)
{
  g_return_if_fail (XAPIAN_IS_ENQUIRE (enquire));
  if (Xapian::Enquire *e = initialised (enquire))
    tirmol_guarded_void (G_STRFUNC, [&] { e->set_sort_by_value (sort_key, reverse ? true : false); });
}

// Passes the query to the engine and keeps a reference, so that xapian_enquire_get_query can
// return the same object.
void
xapian_enquire_set_query (XapianEnquire *enquire, XapianQuery *query, unsigned int qlen)
{
  g_return_if_fail (XAPIAN_IS_ENQUIRE (enquire));
  g_return_if_fail (XAPIAN_IS_QUERY (query));
  Xapian::Enquire *e = initialised (enquire);
  XapianEnquirePrivate *priv = enquire_priv (enquire);
  if (!e || priv->query == query)
    return;
  // The held query and the new one differ at this point, so releasing the old reference does not
  // take one from the new query.
  g_clear_object (&priv->query);
  priv->query = static_cast<XapianQuery *> (g_object_ref (query));
  tirmol_guarded_void (G_STRFUNC, [&] { e->set_query (*xapian_query_get_internal (query), qlen); });
}

// The query is borrowed, so a caller that wants to keep it must take a reference. It is NULL until
// one has been set.
XapianQuery *
xapian_enquire_get_query (XapianEnquire *enquire)
{
  g_return_val_if_fail (XAPIAN_IS_ENQUIRE (enquire), NULL);
  return enquire_priv (enquire)->query;
}

// Runs the search and returns a new match set owned by the caller. The offset counts from 0: with
// first 10 and max_items 10, the set covers ranks 10 to 19, or fewer if the matches run out.
XapianMSet *
xapian_enquire_get_mset (XapianEnquire *enquire, unsigned int first, unsigned int max_items, GError **error)
{
  g_return_val_if_fail (XAPIAN_IS_ENQUIRE (enquire), NULL);
  Xapian::Enquire *e = initialised (enquire);
  if (!e)
    return NULL;
  // The typed zero chooses the overload that takes a minimum number of documents to check. A plain
  // 0 could also be read as a null pointer for the overload that takes a relevance set.
  return tirmol_reported (error, (XapianMSet *) NULL,
      [&] { return xapian_mset_new_from_mset (e->get_mset (first, max_items, Xapian::doccount (0))); });
}

/* XapianMSet.  */

typedef struct {
  Xapian::MSet *mset;
} XapianMSetPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (XapianMSet, xapian_mset, G_TYPE_OBJECT)

static XapianMSetPrivate *
mset_priv (XapianMSet *mset)
{
  return static_cast<XapianMSetPrivate *> (xapian_mset_get_instance_private (mset));
}

static void
xapian_mset_finalize (GObject *object)
{
  delete mset_priv (XAPIAN_MSET (object))->mset;
  G_OBJECT_CLASS (xapian_mset_parent_class)->finalize (object);
}

static void
xapian_mset_class_init (XapianMSetClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = xapian_mset_finalize;
}

static void
xapian_mset_init (XapianMSet *)
{
}

// Creates an empty set when the wrapper was made without one, so callers need no NULL check. The
// wrapper keeps ownership.
Xapian::MSet *
xapian_mset_get_internal (XapianMSet *mset)
{
  XapianMSetPrivate *priv = mset_priv (mset);
  if (!priv->mset)
    priv->mset = new Xapian::MSet ();
  return priv->mset;
}

// Copies the engine's handle into a new wrapper, so the argument may go out of scope afterwards.
XapianMSet *
xapian_mset_new_from_mset (const Xapian::MSet &m)
{
  auto *mset = static_cast<XapianMSet *> (g_object_new (XAPIAN_TYPE_MSET, NULL));
  mset_priv (mset)->mset = new Xapian::MSet (m);
  return mset;
}

unsigned int
xapian_mset_get_termfreq (XapianMSet *mset, const char *term)
{
  g_return_val_if_fail (mset != NULL, 0);
  g_return_val_if_fail (term != NULL, 0);
  // The return type is spelled out because one return gives the engine's unsigned count and the
  // other a plain int, which the compiler could not reconcile by itself.
  return tirmol_guarded (G_STRFUNC, 0u, [&] () -> unsigned int {
    try
      {
        // The engine raises InvalidOperationError for a set that did not come from a search. That
        // case is answered with 0 here, before the outer wrapper sees it.
        return xapian_mset_get_internal (mset)->get_termfreq (term);
      }
    catch (const Xapian::InvalidOperationError &)
      {
        return 0;
      }
  });
}

// Any engine error quietly becomes 0.0, so an unknown term looks the same as one without weight.
double
xapian_mset_get_termweight (XapianMSet *mset, const char *term)
{
  g_return_val_if_fail (mset != NULL, 0.0);
  g_return_val_if_fail (term != NULL, 0.0);
  try
    {
      return xapian_mset_get_internal (mset)->get_termweight (term);
    }
  catch (const Xapian::Error &)
    {
      return 0.0;
    }
}

// Writes one getter per use. The failure value serves twice, for a NULL set and for an engine
// error, and the cast makes it agree with the type of the lambda's result.
#define MSET_GETTER(type, name, member, failure)                                                       \
  type xapian_mset_##name (XapianMSet *mset)                                                           \
  {                                                                                                    \
    g_return_val_if_fail (mset != NULL, failure);                                                      \
    return tirmol_guarded (                                                                            \
        G_STRFUNC, type (failure), [&] { return type (xapian_mset_get_internal (mset)->member ()); }); \
  }

// The lower bound, estimate and upper bound frame the number of matches in the database, while
// get_size counts the items held in this set. With 500 matches and a request for 10, get_size
// gives 10. The uncollapsed variants ignore the effect of a collapse key. For is_empty the failure
// value is TRUE, so a failed call reads as no results.
MSET_GETTER (guint, get_firstitem, get_firstitem, 0)
MSET_GETTER (guint, get_matches_lower_bound, get_matches_lower_bound, 0)
MSET_GETTER (guint, get_matches_estimated, get_matches_estimated, 0)
MSET_GETTER (guint, get_matches_upper_bound, get_matches_upper_bound, 0)
MSET_GETTER (guint, get_uncollapsed_matches_lower_bound, get_uncollapsed_matches_lower_bound, 0)
MSET_GETTER (guint, get_uncollapsed_matches_estimated, get_uncollapsed_matches_estimated, 0)
MSET_GETTER (guint, get_uncollapsed_matches_upper_bound, get_uncollapsed_matches_upper_bound, 0)
MSET_GETTER (gdouble, get_max_possible, get_max_possible, 0.0)
MSET_GETTER (gdouble, get_max_attained, get_max_attained, 0.0)
MSET_GETTER (guint, get_size, size, 0)
MSET_GETTER (gboolean, is_empty, empty, TRUE)

int
xapian_mset_convert_to_percent (XapianMSet *mset, double weight)
{
  g_return_val_if_fail (XAPIAN_IS_MSET (mset), 0);
  return tirmol_guarded (
      G_STRFUNC, 0, [&] { return xapian_mset_get_internal (mset)->convert_to_percent (weight); });
}

// The new iterator is not on the first item yet; the first call to next moves it there. This
// allows a loop of the form while next, with the getters in its body.
XapianMSetIterator *
xapian_mset_get_begin (XapianMSet *mset)
{
  g_return_val_if_fail (XAPIAN_IS_MSET (mset), NULL);
  return xapian_mset_iterator_new (mset);
}

XapianMSetIterator *
xapian_mset_get_end (XapianMSet *mset)
{
  g_return_val_if_fail (XAPIAN_IS_MSET (mset), NULL);
  return xapian_mset_iterator_new (mset);
}

/* XapianMSetIterator.  Positions are kept as indexes into the set: -1 is
   before the first item, the size is past the last.  */

struct IterationRecord {
  // A counted reference, so the match set outlives its iterators even if the caller drops it.
  XapianMSet *mset;
  // The two limits are taken once, when the iterator is made, and later positions are compared
  // with them.
  Xapian::MSetIterator begin;
  Xapian::MSetIterator end;
  // NULL until the first next or prev, so it must not be followed while started is false.
  Xapian::MSetIterator *current;
  bool started;
  // The engine iterator cannot stand before the first item. This flag marks that place while
  // current itself stays at begin.
  bool before_first;
  // The wrapper for the current item, made on request and dropped on each move. NULL means not
  // fetched.
  XapianDocument *document;
};

typedef struct {
  // Kept behind a pointer because the record has C++ members with constructors and destructors,
  // while GObject only zero-fills private memory.
  IterationRecord *record;
} XapianMSetIteratorPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (XapianMSetIterator, xapian_mset_iterator, G_TYPE_OBJECT)

static IterationRecord *
record_of (XapianMSetIterator *iter)
{
  return static_cast<XapianMSetIteratorPrivate *> (xapian_mset_iterator_get_instance_private (iter))->record;
}

static void
xapian_mset_iterator_finalize (GObject *object)
{
  auto *priv = static_cast<XapianMSetIteratorPrivate *> (
      xapian_mset_iterator_get_instance_private (XAPIAN_MSET_ITERATOR (object)));
  // The record is missing when the object was made by g_object_new and not by
  // xapian_mset_iterator_new.
  if (IterationRecord *r = priv->record)
    {
      delete r->current;
      g_clear_object (&r->document);
      g_clear_object (&r->mset);
      delete r;
    }
  G_OBJECT_CLASS (xapian_mset_iterator_parent_class)->finalize (object);
}

static void
xapian_mset_iterator_class_init (XapianMSetIteratorClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = xapian_mset_iterator_finalize;
}

static void
xapian_mset_iterator_init (XapianMSetIterator *)
{
}

// Makes an iterator with a reference on the set and no position. From here next goes to the first
// item and prev to the last.
XapianMSetIterator *
xapian_mset_iterator_new (XapianMSet *mset)
{
  auto *iter = static_cast<XapianMSetIterator *> (g_object_new (XAPIAN_TYPE_MSET_ITERATOR, NULL));
  Xapian::MSet *m = xapian_mset_get_internal (mset);
  auto *r = new IterationRecord{ static_cast<XapianMSet *> (g_object_ref (mset)), m->begin (), m->end (),
    NULL, false, false, NULL };
  static_cast<XapianMSetIteratorPrivate *> (xapian_mset_iterator_get_instance_private (iter))->record = r;
  return iter;
}

/* The record of an iterator that stands on an item, else NULL.  */
static IterationRecord *
on_item (XapianMSetIterator *iter)
{
  IterationRecord *r = record_of (iter);
  // The order of the tests matters: current may be followed only after started is known to be
  // true.
  if (!r || !r->started || r->before_first || *r->current == r->end)
    return NULL;
  return r;
}

// Tells whether the iterator is bound to a match set, not whether it stands on an item. It stays
// TRUE past the last item.
gboolean
xapian_mset_iterator_is_valid (XapianMSetIterator *iter)
{
  g_return_val_if_fail (XAPIAN_IS_MSET_ITERATOR (iter), FALSE);
  return record_of (iter) != NULL;
}

// FALSE before the first move, and also for an empty set, where begin equals end and no item
// exists.
gboolean
xapian_mset_iterator_is_begin (XapianMSetIterator *iter)
{
  g_return_val_if_fail (XAPIAN_IS_MSET_ITERATOR (iter), FALSE);
  IterationRecord *r = on_item (iter);
  return r && *r->current == r->begin;
}

gboolean
xapian_mset_iterator_is_end (XapianMSetIterator *iter)
{
  g_return_val_if_fail (XAPIAN_IS_MSET_ITERATOR (iter), FALSE);
  IterationRecord *r = record_of (iter);
  // Needs a move first: on an empty set this is FALSE at the start and TRUE after one call to
  // next.
  return r && r->started && !r->before_first && *r->current == r->end;
}

// Moves forward and returns TRUE while there is an item. With three items the first three calls
// give TRUE, the fourth reaches the end and gives FALSE, and further calls stay there.
gboolean
xapian_mset_iterator_next (XapianMSetIterator *iter)
{
  g_return_val_if_fail (XAPIAN_IS_MSET_ITERATOR (iter), FALSE);
  IterationRecord *r = record_of (iter);
  if (!r)
    return FALSE;
  if (!r->started)
    {
      r->current = new Xapian::MSetIterator (r->begin);
      r->started = true;
      return *r->current != r->end;
    }
  // The cached document belongs to the item being left; keeping it would make the getters return
  // the wrong document after the move.
  g_clear_object (&r->document);
  // Coming back from before the first item lands on the first one, without skipping it.
  if (r->before_first)
    {
      r->before_first = false;
      *r->current = r->begin;
      return *r->current != r->end;
    }
  // Stops here because an engine iterator must not be advanced past its end.
  if (*r->current == r->end)
    return FALSE;
  ++*r->current;
  return *r->current != r->end;
}

// Moves backward. With three items, a new iterator goes to the third, second and first with TRUE,
// and the fourth call gives FALSE and leaves it before the first. From past the last item, one
// call returns to the last.
gboolean
xapian_mset_iterator_prev (XapianMSetIterator *iter)
{
  g_return_val_if_fail (XAPIAN_IS_MSET_ITERATOR (iter), FALSE);
  IterationRecord *r = record_of (iter);
  if (!r)
    return FALSE;
  if (!r->started)
    {
      r->started = true;
      // An empty set has nothing to step back to, so current is placed at the end without the
      // decrement below.
      if (r->begin == r->end)
        {
          r->current = new Xapian::MSetIterator (r->end);
          return FALSE;
        }
      r->current = new Xapian::MSetIterator (r->end);
      --*r->current;
      return TRUE;
    }
  g_clear_object (&r->document);
  if (r->before_first)
    return FALSE;
  // Current is left at begin and only the flag changes, since stepping back from begin is not
  // allowed.
  if (*r->current == r->begin)
    {
      r->before_first = true;
      return FALSE;
    }
  --*r->current;
  return TRUE;
}

// Ranks count from 0 over the whole result, so in a set fetched with first 10 the first item has
// rank 10. An iterator that is not on an item also gives 0.
unsigned int
xapian_mset_iterator_get_rank (XapianMSetIterator *iter)
{
  g_return_val_if_fail (XAPIAN_IS_MSET_ITERATOR (iter), 0);
  IterationRecord *r = on_item (iter);
  return r ? tirmol_guarded (G_STRFUNC, 0u, [&] { return r->current->get_rank (); }) : 0;
}

double
xapian_mset_iterator_get_weight (XapianMSetIterator *iter)
{
  g_return_val_if_fail (XAPIAN_IS_MSET_ITERATOR (iter), 0.0);
  IterationRecord *r = on_item (iter);
  return r ? tirmol_guarded (G_STRFUNC, 0.0, [&] { return r->current->get_weight (); }) : 0.0;
}

int
xapian_mset_iterator_get_percent (XapianMSetIterator *iter)
{
  g_return_val_if_fail (XAPIAN_IS_MSET_ITERATOR (iter), 0);
  IterationRecord *r = on_item (iter);
  return r ? tirmol_guarded (G_STRFUNC, 0, [&] { return r->current->get_percent (); }) : 0;
}

// Tells how many other matches were collapsed into this one, which is 0 when no collapse key was
// set.
unsigned int
xapian_mset_iterator_get_collapse_count (XapianMSetIterator *iter)
{
  g_return_val_if_fail (XAPIAN_IS_MSET_ITERATOR (iter), 0);
  IterationRecord *r = on_item (iter);
  return r ? tirmol_guarded (G_STRFUNC, 0u, [&] { return r->current->get_collapse_count (); }) : 0;
}

char *
xapian_mset_iterator_get_description (XapianMSetIterator *iter)
{
  g_return_val_if_fail (XAPIAN_IS_MSET_ITERATOR (iter), NULL);
  IterationRecord *r = record_of (iter);
  // Tests less than on_item does: the end position is allowed, because describing an engine
  // iterator does not read an item.
  if (!r || !r->started || r->before_first)
    return NULL;
  return tirmol_guarded (
      G_STRFUNC, (char *) NULL, [&] { return tirmol_strdup (r->current->get_description ()); });
}

// Fetches the current item's document once and keeps it in the record, so that
// xapian_mset_iterator_get_document and xapian_mset_iterator_get_doc_id share one wrapper.
static XapianDocument *
xapian_mset_iterator_fetch_document (XapianMSetIterator *iter, GError **error)
{
  IterationRecord *r = on_item (iter);
  if (!r)
    return NULL;
  if (r->document)
    return r->document;
  // A failure stores NULL, which is the same as not fetched, so the next call tries again.
  r->document = tirmol_reported (error, (XapianDocument *) NULL,
      [&] { return xapian_document_new_from_document (r->current->get_document ()); });
  return r->document;
}

// The document is borrowed from the iterator and released by the next move that drops the cache. A
// caller that wants it longer must take a reference.
XapianDocument *
xapian_mset_iterator_get_document (XapianMSetIterator *iter, GError **error)
{
  g_return_val_if_fail (XAPIAN_IS_MSET_ITERATOR (iter), NULL);
  return xapian_mset_iterator_fetch_document (iter, error);
}

// Loads the document to read its id, so this can fail as a fetch can. The result is then 0, which
// is no valid id.
unsigned int
xapian_mset_iterator_get_doc_id (XapianMSetIterator *iter, GError **error)
{
  g_return_val_if_fail (XAPIAN_IS_MSET_ITERATOR (iter), 0);
  XapianDocument *document = xapian_mset_iterator_fetch_document (iter, error);
  return document ? xapian_document_get_doc_id (document) : 0;
}

// Borrowed as well; the iterator keeps its own reference until it is finalized.
XapianMSet *
xapian_mset_iterator_get_mset (XapianMSetIterator *iter)
{
  g_return_val_if_fail (XAPIAN_IS_MSET_ITERATOR (iter), NULL);
  IterationRecord *r = record_of (iter);
  return r ? r->mset : NULL;
}
