/* Queries and the query parser.  */
#include "tivesk-private.h"

typedef struct {
  // Owned by the instance. NULL until the first use when the object comes from xapian_query_new;
  // see xapian_query_get_internal.
  Xapian::Query *query;
} XapianQueryPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (XapianQuery, xapian_query, G_TYPE_OBJECT)

static XapianQueryPrivate *
query_priv (XapianQuery *query)
{
  return static_cast<XapianQueryPrivate *> (xapian_query_get_instance_private (query));
}

static void
xapian_query_finalize (GObject *object)
{
  delete query_priv (XAPIAN_QUERY (object))->query;
  G_OBJECT_CLASS (xapian_query_parent_class)->finalize (object);
}

static void
xapian_query_class_init (XapianQueryClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = xapian_query_finalize;
}

static void
xapian_query_init (XapianQuery *)
{
}

// Creates an empty engine query on first use, so callers get a pointer they can dereference even
// for an object made with plain g_object_new. The pointer stays owned by QUERY.
Xapian::Query *
xapian_query_get_internal (XapianQuery *query)
{
  XapianQueryPrivate *priv = query_priv (query);
  if (!priv->query)
    priv->query = new Xapian::Query ();
  return priv->query;
}

// The common end of the constructors that have content: the object gets its own copy of Q, so
// temporaries can be passed. The caller owns the returned reference.
XapianQuery *
xapian_query_new_from_query (const Xapian::Query &q)
{
  auto *query = static_cast<XapianQuery *> (g_object_new (XAPIAN_TYPE_QUERY, NULL));
  query_priv (query)->query = new Xapian::Query (q);
  return query;
}

// Converts by number alone, so the operators of the binding must keep the same values as those of
// the engine. Callers check the range with known_op first.
Xapian::Query::op
xapian_query_op_internal (XapianQueryOp op)
{
  return Xapian::Query::op (int (op));
}

// XAPIAN_QUERY_OP_LAST is the end marker and not an operator, hence the strict upper bound.
static bool
known_op (XapianQueryOp op)
{
  return op >= XAPIAN_QUERY_OP_AND && op < XAPIAN_QUERY_OP_LAST;
}

XapianQuery *
xapian_query_new (void)
{
  return static_cast<XapianQuery *> (g_object_new (XAPIAN_TYPE_QUERY, NULL));
}

// The term is taken as it stands, with no parsing or stemming. It gets a within-query frequency of
// 1 and position 0.
XapianQuery *
xapian_query_new_for_term (const char *term)
{
  g_return_val_if_fail (term != NULL, NULL);
  return tirmol_guarded (G_STRFUNC, (XapianQuery *) NULL,
      [&] { return xapian_query_new_from_query (Xapian::Query (term, 1, 0)); });
}

// The new query copies the engine queries of A and B, so the caller keeps its references and may
// drop them afterwards. An operator that passes the range check but that the engine refuses for
// two subqueries ends as a critical message and NULL.
XapianQuery *
xapian_query_new_for_pair (XapianQueryOp op, XapianQuery *a, XapianQuery *b)
{
  g_return_val_if_fail (XAPIAN_IS_QUERY (a), NULL);
  g_return_val_if_fail (XAPIAN_IS_QUERY (b), NULL);
  g_return_val_if_fail (known_op (op), NULL);
  return tirmol_guarded (G_STRFUNC, (XapianQuery *) NULL, [&] {
    return xapian_query_new_from_query (Xapian::Query (
        xapian_query_op_internal (op), *xapian_query_get_internal (a), *xapian_query_get_internal (b)));
  });
}

XapianQuery *
xapian_query_new_for_value (XapianQueryOp op, unsigned int slot, const char *value)
{
  // Only the two one-sided comparisons take a single value, so other operators are turned away
  // here, and the choice below needs just one test.
  g_return_val_if_fail (op == XAPIAN_QUERY_OP_VALUE_GE || op == XAPIAN_QUERY_OP_VALUE_LE, NULL);
  g_return_val_if_fail (value != NULL, NULL);
  return tirmol_guarded (G_STRFUNC, (XapianQuery *) NULL, [&] {
    return xapian_query_new_from_query (Xapian::Query (
        op == XAPIAN_QUERY_OP_VALUE_GE ? Xapian::Query::OP_VALUE_GE : Xapian::Query::OP_VALUE_LE, slot,
        value));
  });
}

XapianQuery *
xapian_query_new_for_terms_pair (XapianQueryOp op, const char *a, const char *b)
{
  g_return_val_if_fail (a != NULL && b != NULL, NULL);
  g_return_val_if_fail (known_op (op), NULL);
  return tirmol_guarded (G_STRFUNC, (XapianQuery *) NULL, [&] {
    return xapian_query_new_from_query (
        Xapian::Query (xapian_query_op_internal (op), Xapian::Query (a), Xapian::Query (b)));
  });
}

// DATA becomes one single term, spaces and operators included: "a OR b" is looked up as that whole
// text. Use XapianQueryParser for query syntax.
XapianQuery *
xapian_query_new_from_string (const char *data)
{
  g_return_val_if_fail (data != NULL, NULL);
  return xapian_query_new_for_term (data);
}

XapianQuery *
xapian_query_new_from_posting_source (XapianPostingSource *posting_source)
{
  g_return_val_if_fail (posting_source != NULL, NULL);
  // Still owned by the posting source object; only a copy made below may be given away.
  Xapian::PostingSource *source = xapian_posting_source_get_internal (posting_source);
  return tirmol_guarded (G_STRFUNC, (XapianQuery *) NULL, [&] {
    /* The engine refers to the source it is given; a source that can copy
       itself is copied here and the copy handed over for the query to own,
       so that the query does not depend on the posting source object.  */
    Xapian::PostingSource *copy = source->clone ();
    /* The engine's plain value source cannot copy itself.  */
    if (!copy)
      if (auto *value = dynamic_cast<Xapian::ValuePostingSource *> (source))
        copy = new Xapian::ValuePostingSource (value->get_slot ());
    // release hands the copy over to the engine's reference counting, so it is deleted together
    // with the last query that uses it. Without that call nobody would delete the copy.
    if (copy)
      return xapian_query_new_from_query (Xapian::Query (copy->release ()));
    return xapian_query_new_from_query (Xapian::Query (source));
  });
}

// Copies the engine's shared constant, so the returned object can be freed like other queries.
XapianQuery *
xapian_query_new_match_all (void)
{
  return xapian_query_new_from_query (Xapian::Query::MatchAll);
}

// TRUE for an object from xapian_query_new, because the engine query made on demand has no
// content. A wrong object also gives TRUE.
gboolean
xapian_query_is_empty (XapianQuery *query)
{
  g_return_val_if_fail (XAPIAN_IS_QUERY (query), TRUE);
  return xapian_query_get_internal (query)->empty ();
}

// The caller frees the text with g_free; NULL means a wrong object or an engine failure, which is
// logged.
char *
xapian_query_get_description (XapianQuery *query)
{
  g_return_val_if_fail (XAPIAN_IS_QUERY (query), NULL);
  return tirmol_guarded (G_STRFUNC, (char *) NULL,
      [&] { return tirmol_strdup (xapian_query_get_internal (query)->get_description ()); });
}

// The engine adds up the within-query frequencies of the terms: a query from
// xapian_query_new_for_term gives 1, and two such terms joined with OR give 2.
unsigned int
xapian_query_get_length (XapianQuery *query)
{
  g_return_val_if_fail (XAPIAN_IS_QUERY (query), 0);
  return xapian_query_get_internal (query)->get_length ();
}

char *
xapian_query_serialise (XapianQuery *query)
{
  g_return_val_if_fail (XAPIAN_IS_QUERY (query), NULL);
  return tirmol_guarded (G_STRFUNC, (char *) NULL,
      [&] { return tirmol_strdup (xapian_query_get_internal (query)->serialise ()); });
}

/* XapianQueryParser.  */

typedef struct {
  // Created in the instance init and deleted in finalize, so the methods can use it without a test
  // for NULL.
  Xapian::QueryParser *parser;
  // The stemmer, database and stopper are references held by this object, NULL until set. They
  // answer property reads and let the setters notice an unchanged value.
  XapianStem *stemmer;
  XapianStemStrategy strategy;
  XapianDatabase *database;
  XapianStopper *stopper;
} XapianQueryParserPrivate;

enum {
  PROP_QP_0,
  PROP_QP_STEMMER,
  PROP_QP_STEMMING_STRATEGY,
  PROP_QP_DATABASE,
  PROP_QP_STOPPER,
  N_QP_PROPS
};

// Kept so that the setters can notify by specification, without a lookup by name.
static GParamSpec *parser_props[N_QP_PROPS];

G_DEFINE_TYPE_WITH_PRIVATE (XapianQueryParser, xapian_query_parser, G_TYPE_OBJECT)

static XapianQueryParserPrivate *
parser_priv (XapianQueryParser *parser)
{
  return static_cast<XapianQueryParserPrivate *> (xapian_query_parser_get_instance_private (parser));
}

// Sends each property through its public setter, so that g_object_set and the C functions share
// the checks, the reference handling and the update of the engine parser.
static void
xapian_query_parser_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  XapianQueryParser *parser = XAPIAN_QUERY_PARSER (object);
  switch (prop_id)
    {
    case PROP_QP_STEMMER:
      xapian_query_parser_set_stemmer (parser, static_cast<XapianStem *> (g_value_get_object (value)));
      break;
    case PROP_QP_STEMMING_STRATEGY:
      xapian_query_parser_set_stemming_strategy (parser, XapianStemStrategy (g_value_get_enum (value)));
      break;
    case PROP_QP_DATABASE:
      xapian_query_parser_set_database (parser, static_cast<XapianDatabase *> (g_value_get_object (value)));
      break;
    case PROP_QP_STOPPER:
      xapian_query_parser_set_stopper (parser, static_cast<XapianStopper *> (g_value_get_object (value)));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

// Reads the stored copies and not the engine parser. g_value_set_object takes a reference of its
// own, so the one held here is not given away.
static void
xapian_query_parser_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  XapianQueryParserPrivate *priv = parser_priv (XAPIAN_QUERY_PARSER (object));
  switch (prop_id)
    {
    case PROP_QP_STEMMER:
      g_value_set_object (value, priv->stemmer);
      break;
    case PROP_QP_STEMMING_STRATEGY:
      g_value_set_enum (value, priv->strategy);
      break;
    case PROP_QP_DATABASE:
      g_value_set_object (value, priv->database);
      break;
    case PROP_QP_STOPPER:
      g_value_set_object (value, priv->stopper);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

// GObject may run dispose more than once. g_clear_object sets each field to NULL as it drops the
// reference, so a second run finds nothing left to release.
static void
xapian_query_parser_dispose (GObject *object)
{
  XapianQueryParserPrivate *priv = parser_priv (XAPIAN_QUERY_PARSER (object));
  g_clear_object (&priv->stemmer);
  g_clear_object (&priv->database);
  g_clear_object (&priv->stopper);
  G_OBJECT_CLASS (xapian_query_parser_parent_class)->dispose (object);
}

// The engine parser is kept until here, since methods may still be called on the object between
// dispose and finalize.
static void
xapian_query_parser_finalize (GObject *object)
{
  delete parser_priv (XAPIAN_QUERY_PARSER (object))->parser;
  G_OBJECT_CLASS (xapian_query_parser_parent_class)->finalize (object);
}

static void
xapian_query_parser_class_init (XapianQueryParserClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  gobject_class->set_property = xapian_query_parser_set_property;
  gobject_class->get_property = xapian_query_parser_get_property;
  gobject_class->dispose = xapian_query_parser_dispose;
  gobject_class->finalize = xapian_query_parser_finalize;

  // Without G_PARAM_EXPLICIT_NOTIFY, g_object_set emits a notification even when the setter finds
  // the value unchanged; a direct call to the setter then emits none. The static strings flag lets
  // GLib keep the literals uncopied.
  const GParamFlags flags = GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  parser_props[PROP_QP_STEMMER] = g_param_spec_object (
      "stemmer", "Stemmer", "The XapianStem object to use for stemming", XAPIAN_TYPE_STEM, flags);
  parser_props[PROP_QP_STEMMING_STRATEGY] = g_param_spec_enum ("stemming-strategy", "Stemming Strategy",
      "The stemming strategy to use with the stemmer", XAPIAN_TYPE_STEM_STRATEGY,
      XAPIAN_STEM_STRATEGY_STEM_NONE, flags);
  parser_props[PROP_QP_DATABASE] = g_param_spec_object (
      "database", "Database", "The database used for wildcard expansion", XAPIAN_TYPE_DATABASE, flags);
  parser_props[PROP_QP_STOPPER] = g_param_spec_object (
      "stopper", "Stopper", "The stopper to be used for dropping stop words", XAPIAN_TYPE_STOPPER, flags);
  g_object_class_install_properties (gobject_class, N_QP_PROPS, parser_props);
}

static void
xapian_query_parser_init (XapianQueryParser *parser)
{
  XapianQueryParserPrivate *priv = parser_priv (parser);
  // Has to exist before a property can be set: properties given to g_object_new arrive after this
  // function, and their setters use the engine parser directly.
  priv->parser = new Xapian::QueryParser ();
  /* The engine parser starts by stemming some words; the stored strategy
     starts as "none", and the engine is told so: otherwise a parser given
     a stemmer would stem while its property says it does not, and setting
     "none" (an unchanged value) could never switch the stemming off.  */
  priv->strategy = XAPIAN_STEM_STRATEGY_STEM_NONE;
  priv->parser->set_stemming_strategy (Xapian::QueryParser::STEM_NONE);
}

XapianQueryParser *
xapian_query_parser_new (void)
{
  return static_cast<XapianQueryParser *> (g_object_new (XAPIAN_TYPE_QUERY_PARSER, NULL));
}

/* Stores a reference on VALUE in *SLOT unless it is already there; TRUE
   when it changed.  */
template <typename T>
static bool
swap_reference (T **slot, T *value)
{
  // Must come before the release below: if the slot held the last reference to VALUE, dropping it
  // would destroy the object about to be stored. VALUE itself must not be NULL; the type checks in
  // the setters see to that, so a value once set can be replaced but not cleared.
  if (*slot == value)
    return false;
  if (*slot)
    g_object_unref (*slot);
  *slot = static_cast<T *> (g_object_ref (value));
  return true;
}

// The engine parser is given the engine stemmer, while the reference to STEMMER serves the
// property. Setting the stemmer has no effect on parsing while the strategy is "none", which is
// how a new parser starts.
void
xapian_query_parser_set_stemmer (XapianQueryParser *parser, XapianStem *stemmer)
{
  g_return_if_fail (XAPIAN_IS_QUERY_PARSER (parser));
  g_return_if_fail (XAPIAN_IS_STEM (stemmer));
  XapianQueryParserPrivate *priv = parser_priv (parser);
  Xapian::Stem *engine = xapian_stem_get_internal (stemmer);
  // The order matters: a stemmer without an engine object is turned away before the stored
  // reference changes, so the property does not name a stemmer that the engine parser was never
  // given.
  if (!engine || !swap_reference (&priv->stemmer, stemmer))
    return;
  tirmol_guarded_void (G_STRFUNC, [&] { priv->parser->set_stemmer (*engine); });
  g_object_notify_by_pspec (G_OBJECT (parser), parser_props[PROP_QP_STEMMER]);
}

void
xapian_query_parser_set_stemming_strategy (XapianQueryParser *parser, XapianStemStrategy strategy)
{
  g_return_if_fail (XAPIAN_IS_QUERY_PARSER (parser));
  // Also guards the table lookup below, which uses the strategy as an index from 0 to 3.
  g_return_if_fail (
      strategy >= XAPIAN_STEM_STRATEGY_STEM_NONE && strategy <= XAPIAN_STEM_STRATEGY_STEM_ALL_Z);
  XapianQueryParserPrivate *priv = parser_priv (parser);
  if (priv->strategy == strategy)
    return;
  priv->strategy = strategy;
  // Listed in the order of XapianStemStrategy: entry 0 is for "none" and entry 3 for
  // XAPIAN_STEM_STRATEGY_STEM_ALL_Z. A new strategy needs an entry here and a wider check above.
  static const Xapian::QueryParser::stem_strategy strategies[] = { Xapian::QueryParser::STEM_NONE,
    Xapian::QueryParser::STEM_SOME, Xapian::QueryParser::STEM_ALL, Xapian::QueryParser::STEM_ALL_Z };
  priv->parser->set_stemming_strategy (strategies[strategy]);
  g_object_notify_by_pspec (G_OBJECT (parser), parser_props[PROP_QP_STEMMING_STRATEGY]);
}

// The parser needs a database for features that look into the index, such as wildcard expansion
// and spelling correction. As with the stemmer, a database without an engine object leaves
// everything unchanged.
void
xapian_query_parser_set_database (XapianQueryParser *parser, XapianDatabase *database)
{
  g_return_if_fail (XAPIAN_IS_QUERY_PARSER (parser));
  g_return_if_fail (XAPIAN_IS_DATABASE (database));
  XapianQueryParserPrivate *priv = parser_priv (parser);
  Xapian::Database *engine = xapian_database_get_internal (database);
  if (!engine || !swap_reference (&priv->database, database))
    return;
  tirmol_guarded_void (G_STRFUNC, [&] { priv->parser->set_database (*engine); });
  g_object_notify_by_pspec (G_OBJECT (parser), parser_props[PROP_QP_DATABASE]);
}

void
xapian_query_parser_set_stopper (XapianQueryParser *parser, XapianStopper *stopper)
{
  g_return_if_fail (XAPIAN_IS_QUERY_PARSER (parser));
  g_return_if_fail (XAPIAN_IS_STOPPER (stopper));
  XapianQueryParserPrivate *priv = parser_priv (parser);
  if (!swap_reference (&priv->stopper, stopper))
    return;
  // The engine parser receives a pointer and not a copy, so the reference stored just before is
  // what keeps the XapianStopper in existence while the parser has it set.
  Xapian::Stopper *engine = xapian_stopper_get_internal (stopper);
  tirmol_guarded_void (G_STRFUNC, [&] { priv->parser->set_stopper (engine); });
  g_object_notify_by_pspec (G_OBJECT (parser), parser_props[PROP_QP_STOPPER]);
}

// Makes "field:word" in a query search for the word with PREFIX in front. Calls add up: the same
// field may be given several prefixes, and a word is then searched under each of them.
void
xapian_query_parser_add_prefix (XapianQueryParser *parser, const char *field, const char *prefix)
{
  g_return_if_fail (XAPIAN_IS_QUERY_PARSER (parser));
  g_return_if_fail (field != NULL && prefix != NULL);
  tirmol_guarded_void (G_STRFUNC, [&] {
    // The engine raises InvalidOperationError when a field is registered both here and as a
    // boolean prefix. That case is logged under the short name; other engine errors go on to the
    // outer guard, which names the function.
    try
      {
        parser_priv (parser)->parser->add_prefix (field, prefix);
      }
    catch (const Xapian::InvalidOperationError &e)
      {
        g_log (G_LOG_DOMAIN, G_LOG_LEVEL_CRITICAL, "add_prefix: %s", e.get_msg ().c_str ());
      }
  });
}

// For fields that filter the results and do not add to the weight. With EXCLUSIVE set, several
// filters on the field are joined with OR, as for a value a document has only once; otherwise they
// are joined with AND.
void
xapian_query_parser_add_boolean_prefix (
    XapianQueryParser *parser, const char *field, const char *prefix, gboolean exclusive)
{
  g_return_if_fail (XAPIAN_IS_QUERY_PARSER (parser));
  g_return_if_fail (field != NULL && prefix != NULL);
  tirmol_guarded_void (G_STRFUNC, [&] {
    try
      {
        // A gboolean is an int, so any value other than zero is turned into true here.
        parser_priv (parser)->parser->add_boolean_prefix (field, prefix, exclusive ? true : false);
      }
    catch (const Xapian::InvalidOperationError &e)
      {
        g_log (G_LOG_DOMAIN, G_LOG_LEVEL_CRITICAL, "add_boolean_prefix: %s", e.get_msg ().c_str ());
      }
  });
}

/* The engine flags for FLAGS: every feature whose bits are all present,
   other bits dropped.  */
static unsigned
engine_parser_flags (unsigned flags)
{
  // The bits are passed on unchanged, so each feature must have the same value as the engine's
  // flag. A feature missing from this list never reaches the engine.
  static const unsigned features[] = {
    XAPIAN_QUERY_PARSER_FEATURE_BOOLEAN,
    XAPIAN_QUERY_PARSER_FEATURE_PHRASE,
    XAPIAN_QUERY_PARSER_FEATURE_LOVEHATE,
    XAPIAN_QUERY_PARSER_FEATURE_BOOLEAN_ANY_CASE,
    XAPIAN_QUERY_PARSER_FEATURE_WILDCARD,
    XAPIAN_QUERY_PARSER_FEATURE_PURE_NOT,
    XAPIAN_QUERY_PARSER_FEATURE_PARTIAL,
    XAPIAN_QUERY_PARSER_FEATURE_SPELLING_CORRECTION,
    XAPIAN_QUERY_PARSER_FEATURE_SYNONYM,
    XAPIAN_QUERY_PARSER_FEATURE_AUTO_SYNONYMS,
    XAPIAN_QUERY_PARSER_FEATURE_AUTO_MULTIWORD_SYNONYMS,
  };
  unsigned out = 0;
  // The test compares with the whole feature because one may span several bits. If a feature were
  // 0x300, flags of 0x100 alone would not select it, while a plain test for non-zero would. With
  // no match the result is 0, and the parser runs with no optional syntax.
  for (unsigned f : features)
    if ((flags & f) == f)
      out |= f;
  return out;
}

// A syntax error or a database failure during expansion returns NULL and fills ERROR. A wrong
// parser or a NULL query string also returns NULL, but leaves ERROR untouched, so callers cannot
// rely on ERROR being set for each NULL.
XapianQuery *
xapian_query_parser_parse_query_full (XapianQueryParser *parser, const char *query_string,
    XapianQueryParserFeature flags, const char *default_prefix, GError **error)
{
  g_return_val_if_fail (XAPIAN_IS_QUERY_PARSER (parser), NULL);
  g_return_val_if_fail (query_string != NULL, NULL);
  return tirmol_reported (error, (XapianQuery *) NULL, [&] {
    // A std::string cannot be built from NULL, so a missing default prefix becomes the empty one,
    // which means no prefix.
    const std::string prefix = default_prefix ? default_prefix : "";
    return xapian_query_new_from_query (
        parser_priv (parser)->parser->parse_query (query_string, engine_parser_flags (flags), prefix));
  });
}

// The checks on the arguments are made in the full version.
XapianQuery *
xapian_query_parser_parse_query (XapianQueryParser *parser, const char *query_string, GError **error)
{
  return xapian_query_parser_parse_query_full (
      parser, query_string, XAPIAN_QUERY_PARSER_FEATURE_DEFAULT, "", error);
}

// Refers to the latest parse on this parser, and has content only if that parse had the spelling
// correction feature on and found a better spelling; otherwise the text is empty and not NULL. The
// caller frees it with g_free.
char *
xapian_query_parser_get_corrected_query_string (XapianQueryParser *parser)
{
  g_return_val_if_fail (XAPIAN_IS_QUERY_PARSER (parser), NULL);
  return tirmol_guarded (G_STRFUNC, (char *) NULL,
      [&] { return tirmol_strdup (parser_priv (parser)->parser->get_corrected_query_string ()); });
}
