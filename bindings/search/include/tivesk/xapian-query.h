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
XapianQuery *xapian_query_new (void);
XapianQuery *xapian_query_new_for_term (const char *term);
XapianQuery *xapian_query_new_for_pair (XapianQueryOp op, XapianQuery *a, XapianQuery *b);
/* OP is XAPIAN_QUERY_OP_VALUE_GE or XAPIAN_QUERY_OP_VALUE_LE.  */
XapianQuery *xapian_query_new_for_value (XapianQueryOp op, unsigned int slot, const char *value);
XapianQuery *xapian_query_new_for_terms_pair (XapianQueryOp op, const char *a, const char *b);
/* A query for the single term DATA (the same as new_for_term: the text is
   neither parsed nor read back from xapian_query_serialise).  */
XapianQuery *xapian_query_new_from_string (const char *data);
/* Keeps no reference on POSTING_SOURCE; value sources are copied.  */
XapianQuery *xapian_query_new_from_posting_source (XapianPostingSource *posting_source);
XapianQuery *xapian_query_new_match_all (void);
/* get_description and serialise return new strings.  */
gboolean xapian_query_is_empty (XapianQuery *query);
char *xapian_query_get_description (XapianQuery *query);
unsigned int xapian_query_get_length (XapianQuery *query);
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
XapianQueryParser *xapian_query_parser_new (void);
void xapian_query_parser_set_stemmer (XapianQueryParser *parser, XapianStem *stemmer);
void xapian_query_parser_set_stemming_strategy (XapianQueryParser *parser, XapianStemStrategy strategy);
/* The database used for wildcard expansion.  */
void xapian_query_parser_set_database (XapianQueryParser *parser, XapianDatabase *database);
void xapian_query_parser_set_stopper (XapianQueryParser *parser, XapianStopper *stopper);
void xapian_query_parser_add_prefix (XapianQueryParser *parser, const char *field, const char *prefix);
void xapian_query_parser_add_boolean_prefix (
    XapianQueryParser *parser, const char *field, const char *prefix, gboolean exclusive);
/* A new query, or NULL with the engine's error (for example
   XAPIAN_ERROR_QUERY_PARSER).  */
XapianQuery *xapian_query_parser_parse_query_full (XapianQueryParser *parser, const char *query_string,
    XapianQueryParserFeature flags, const char *default_prefix, GError **error);
XapianQuery *xapian_query_parser_parse_query (
    XapianQueryParser *parser, const char *query_string, GError **error);
/* The spelling-corrected form of the last query parsed, as a new string
   ("" when there is none).  */
char *xapian_query_parser_get_corrected_query_string (XapianQueryParser *parser);

G_END_DECLS

#endif /* TIVESK_XAPIAN_QUERY_H */
