/* Queries and the query parser.  Queries never change once made.  */
#ifndef TIVESK_XAPIAN_QUERY_H
#define TIVESK_XAPIAN_QUERY_H

#include <tivesk/xapian-database.h>
#include <tivesk/xapian-enums.h>
#include <tivesk/xapian-posting-source.h>
#include <tivesk/xapian-stem.h>

G_BEGIN_DECLS

/* A query: an immutable tree of terms and operators, so it may be shared
   between threads once built.  */
#define XAPIAN_TYPE_QUERY (xapian_query_get_type ())
G_DECLARE_DERIVABLE_TYPE (XapianQuery, xapian_query, XAPIAN, QUERY, GObject)

struct _XapianQueryClass {
  GObjectClass parent_class;
};

/* The empty query.  */
/* Constructors return a new query the caller owns, or NULL when the
   engine refuses (logged as a critical message).  Combining queries
   copies them: later queries do not refer to A and B.  */
/**
 * xapian_query_new:
 *
 * Returns: (transfer full): the new query
 */
XapianQuery *xapian_query_new (void);
/**
 * xapian_query_new_for_term:
 * @term: the term the documents must index
 *
 * Returns: (transfer full) (nullable): the new query
 */
XapianQuery *xapian_query_new_for_term (const char *term);
/**
 * xapian_query_new_for_pair:
 * @op: the operator that combines @a and @b
 * @a: the left query (copied)
 * @b: the right query (copied)
 *
 * Returns: (transfer full) (nullable): the new query
 */
XapianQuery *xapian_query_new_for_pair (XapianQueryOp op, XapianQuery *a, XapianQuery *b);
/* OP is XAPIAN_QUERY_OP_VALUE_GE or XAPIAN_QUERY_OP_VALUE_LE.  */
/**
 * xapian_query_new_for_value:
 * @op: XAPIAN_QUERY_OP_VALUE_GE or XAPIAN_QUERY_OP_VALUE_LE
 * @slot: the value slot compared
 * @value: the bound the slot's value is compared with, as strings compare
 *
 * Returns: (transfer full) (nullable): the new query
 */
XapianQuery *xapian_query_new_for_value (XapianQueryOp op, unsigned int slot, const char *value);
/**
 * xapian_query_new_for_terms_pair:
 * @op: the operator that combines the two terms
 * @a: the left term
 * @b: the right term
 *
 * Returns: (transfer full) (nullable): the new query
 */
XapianQuery *xapian_query_new_for_terms_pair (XapianQueryOp op, const char *a, const char *b);
/**
 * xapian_query_new_from_string:
 * @data: the term
 *
 * A query for the single term DATA (the same as new_for_term: the text is
 * neither parsed nor read back from xapian_query_serialise).
 *
 * Returns: (transfer full) (nullable): the new query
 */
XapianQuery *xapian_query_new_from_string (const char *data);
/* Keeps no reference on POSTING_SOURCE; value sources are copied.  */
/**
 * xapian_query_new_from_posting_source:
 * @posting_source: the source of the matching documents (not referenced)
 *
 * Returns: (transfer full) (nullable): the new query
 */
XapianQuery *xapian_query_new_from_posting_source (XapianPostingSource *posting_source);
/**
 * xapian_query_new_match_all:
 *
 * Returns: (transfer full): the new query
 */
XapianQuery *xapian_query_new_match_all (void);
/* get_description and serialise return new strings.  */
/**
 * xapian_query_is_empty:
 * @query: a #XapianQuery
 *
 * Whether the query is the empty query, which matches nothing.
 */
gboolean xapian_query_is_empty (XapianQuery *query);
/**
 * xapian_query_get_description:
 * @query: a #XapianQuery
 *
 * Returns: (transfer full) (nullable): the description
 */
char *xapian_query_get_description (XapianQuery *query);
/**
 * xapian_query_get_length:
 * @query: a #XapianQuery
 *
 * The query's length: the number of terms it holds, counted with their weights.
 */
unsigned int xapian_query_get_length (XapianQuery *query);
/**
 * xapian_query_serialise:
 * @query: a #XapianQuery
 *
 * Returns: (transfer full) (nullable): the result
 */
char *xapian_query_serialise (XapianQuery *query);

/* Turns user text into a query; its settings are properties.  Not locked:
   use a parser from one thread at a time.  */
#define XAPIAN_TYPE_QUERY_PARSER (xapian_query_parser_get_type ())
G_DECLARE_DERIVABLE_TYPE (XapianQueryParser, xapian_query_parser, XAPIAN, QUERY_PARSER, GObject)

struct _XapianQueryParserClass {
  GObjectClass parent_class;
};

/* Query parser: new returns one the caller owns.  Setters reference the
   stemmer, database and stopper given and notify their property;
   add_prefix and add_boolean_prefix copy their texts.  A new parser's
   stemming strategy is XAPIAN_STEM_STRATEGY_STEM_NONE: a stemmer stems
   nothing until another strategy is set.  */
/**
 * xapian_query_parser_new:
 *
 * Returns: (transfer full): the new query parser
 */
XapianQueryParser *xapian_query_parser_new (void);
/**
 * xapian_query_parser_set_stemmer:
 * @parser: a #XapianQueryParser
 * @stemmer: the stemmer to stem the query's words with (referenced)
 */
void xapian_query_parser_set_stemmer (XapianQueryParser *parser, XapianStem *stemmer);
/**
 * xapian_query_parser_set_stemming_strategy:
 * @parser: a #XapianQueryParser
 * @strategy: which words the stemmer stems
 *
 * Sets which words of a query the parser stems.
 */
void xapian_query_parser_set_stemming_strategy (XapianQueryParser *parser, XapianStemStrategy strategy);
/* The database used for wildcard expansion.  */
/**
 * xapian_query_parser_set_database:
 * @parser: a #XapianQueryParser
 * @database: the database (referenced)
 */
void xapian_query_parser_set_database (XapianQueryParser *parser, XapianDatabase *database);
/**
 * xapian_query_parser_set_stopper:
 * @parser: a #XapianQueryParser
 * @stopper: the stopper whose stop words the parser leaves out (referenced)
 */
void xapian_query_parser_set_stopper (XapianQueryParser *parser, XapianStopper *stopper);
/**
 * xapian_query_parser_add_prefix:
 * @parser: a #XapianQueryParser
 * @field: the field name the user writes before a colon
 * @prefix: the term prefix the field's words get
 */
void xapian_query_parser_add_prefix (XapianQueryParser *parser, const char *field, const char *prefix);
/**
 * xapian_query_parser_add_boolean_prefix:
 * @parser: a #XapianQueryParser
 * @field: the field name the user writes before a colon
 * @prefix: the term prefix of the field's filter term
 * @exclusive: TRUE to combine several filters of the field with OR, FALSE with AND
 */
void xapian_query_parser_add_boolean_prefix (
    XapianQueryParser *parser, const char *field, const char *prefix, gboolean exclusive);
/* A new query, or NULL with the engine's error (for example
   XAPIAN_ERROR_QUERY_PARSER).  */
/**
 * xapian_query_parser_parse_query_full:
 * @parser: a #XapianQueryParser
 * @query_string: the user's text
 * @flags: the syntax features the parser accepts
 * @default_prefix: (nullable): the default prefix, or NULL
 * @error: where the error is put
 *
 * Returns: (transfer full) (nullable): the result
 */
XapianQuery *xapian_query_parser_parse_query_full (XapianQueryParser *parser, const char *query_string,
    XapianQueryParserFeature flags, const char *default_prefix, GError **error);
/**
 * xapian_query_parser_parse_query:
 * @parser: a #XapianQueryParser
 * @query_string: the user's text, parsed with the default features and no default prefix
 * @error: where the error is put
 *
 * Returns: (transfer full) (nullable): the result
 */
XapianQuery *xapian_query_parser_parse_query (
    XapianQueryParser *parser, const char *query_string, GError **error);
/**
 * xapian_query_parser_get_corrected_query_string:
 * @parser: a #XapianQueryParser
 *
 * The spelling-corrected form of the last query parsed, as a new string
 * ("" when there is none).
 *
 * Returns: (transfer full) (nullable): the corrected query string
 */
char *xapian_query_parser_get_corrected_query_string (XapianQueryParser *parser);

G_END_DECLS

#endif /* TIVESK_XAPIAN_QUERY_H */
