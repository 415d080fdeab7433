/* Error domain, enumerations and versions of the search binding.  */
#ifndef TIVESK_XAPIAN_ENUMS_H
#define TIVESK_XAPIAN_ENUMS_H

#include <glib-object.h>

G_BEGIN_DECLS

/* Codes of the "xapian-error-quark" domain: one per engine error class.  */
typedef enum {
  XAPIAN_ERROR_ASSERTION,
  XAPIAN_ERROR_INVALID_ARGUMENT,
  XAPIAN_ERROR_INVALID_OPERATION,
  XAPIAN_ERROR_UNIMPLEMENTED,
  XAPIAN_ERROR_DATABASE,
  XAPIAN_ERROR_DATABASE_CORRUPT,
  XAPIAN_ERROR_DATABASE_CREATE,
  XAPIAN_ERROR_DATABASE_LOCK,
  XAPIAN_ERROR_DATABASE_MODIFIED,
  XAPIAN_ERROR_DATABASE_OPENING,
  XAPIAN_ERROR_DATABASE_VERSION,
  XAPIAN_ERROR_DOC_NOT_FOUND,
  XAPIAN_ERROR_FEATURE_UNAVAILABLE,
  XAPIAN_ERROR_INTERNAL,
  XAPIAN_ERROR_NETWORK,
  XAPIAN_ERROR_NETWORK_TIMEOUT,
  XAPIAN_ERROR_QUERY_PARSER,
  XAPIAN_ERROR_SERIALISATION,
  XAPIAN_ERROR_RANGE,
  XAPIAN_ERROR_LAST /*< nick=type-last >*/
} XapianError;

#define XAPIAN_ERROR (xapian_error_quark ())

/* How a writable database is opened.  */
typedef enum {
  XAPIAN_DATABASE_ACTION_CREATE_OR_OPEN = 1,
  XAPIAN_DATABASE_ACTION_CREATE = 2,
  XAPIAN_DATABASE_ACTION_CREATE_OR_OVERWRITE = 3,
  XAPIAN_DATABASE_ACTION_OPEN = 4
} XapianDatabaseAction;

/* Query operators, numbered as the engine numbers them.  */
typedef enum {
  XAPIAN_QUERY_OP_AND,
  XAPIAN_QUERY_OP_OR,
  XAPIAN_QUERY_OP_AND_NOT,
  XAPIAN_QUERY_OP_XOR,
  XAPIAN_QUERY_OP_AND_MAYBE,
  XAPIAN_QUERY_OP_FILTER,
  XAPIAN_QUERY_OP_NEAR,
  XAPIAN_QUERY_OP_PHRASE,
  XAPIAN_QUERY_OP_VALUE_RANGE,
  XAPIAN_QUERY_OP_SCALE_WEIGHT,
  XAPIAN_QUERY_OP_ELITE_SET,
  XAPIAN_QUERY_OP_VALUE_GE,
  XAPIAN_QUERY_OP_VALUE_LE,
  XAPIAN_QUERY_OP_SYNONYM,
  XAPIAN_QUERY_OP_LAST /*< nick=op-last >*/
} XapianQueryOp;

/* Which words a term generator or query parser stems: none, those not
   starting with a capital (stemmed terms get a "Z" prefix), all of them
   without the prefix, or all of them with it.  */
typedef enum {
  XAPIAN_STEM_STRATEGY_STEM_NONE, /*< nick=stem-none >*/
  XAPIAN_STEM_STRATEGY_STEM_SOME, /*< nick=stem-some >*/
  XAPIAN_STEM_STRATEGY_STEM_ALL,  /*< nick=stem-all >*/
  XAPIAN_STEM_STRATEGY_STEM_ALL_Z /*< nick=stem-all-z >*/
} XapianStemStrategy;

typedef enum /*< flags >*/
{
  XAPIAN_TERM_GENERATOR_FEATURE_NONE = 0,
  XAPIAN_TERM_GENERATOR_FEATURE_SPELLING = 1
} XapianTermGeneratorFeature;

typedef enum /*< flags >*/
{
  XAPIAN_QUERY_PARSER_FEATURE_BOOLEAN = 1,
  XAPIAN_QUERY_PARSER_FEATURE_PHRASE = 2,
  XAPIAN_QUERY_PARSER_FEATURE_LOVEHATE = 4,
  XAPIAN_QUERY_PARSER_FEATURE_BOOLEAN_ANY_CASE = 8,
  XAPIAN_QUERY_PARSER_FEATURE_WILDCARD = 16,
  XAPIAN_QUERY_PARSER_FEATURE_PURE_NOT = 32,
  XAPIAN_QUERY_PARSER_FEATURE_PARTIAL = 64,
  XAPIAN_QUERY_PARSER_FEATURE_SPELLING_CORRECTION = 128,
  XAPIAN_QUERY_PARSER_FEATURE_SYNONYM = 256,
  XAPIAN_QUERY_PARSER_FEATURE_AUTO_SYNONYMS = 512,
  XAPIAN_QUERY_PARSER_FEATURE_AUTO_MULTIWORD_SYNONYMS = 1536,
  XAPIAN_QUERY_PARSER_FEATURE_DEFAULT = 7
} XapianQueryParserFeature;

#define XAPIAN_TYPE_ERROR (xapian_error_get_type ())
#define XAPIAN_TYPE_DATABASE_ACTION (xapian_database_action_get_type ())
#define XAPIAN_TYPE_QUERY_OP (xapian_query_op_get_type ())
#define XAPIAN_TYPE_STEM_STRATEGY (xapian_stem_strategy_get_type ())
#define XAPIAN_TYPE_TERM_GENERATOR_FEATURE (xapian_term_generator_feature_get_type ())
#define XAPIAN_TYPE_QUERY_PARSER_FEATURE (xapian_query_parser_feature_get_type ())

/* The error domain of every engine error.  */
GQuark xapian_error_quark (void);

/* The enum and flags types above, for properties and language bindings.  */
GType xapian_error_get_type (void);
GType xapian_database_action_get_type (void);
GType xapian_query_op_get_type (void);
GType xapian_stem_strategy_get_type (void);
GType xapian_term_generator_feature_get_type (void);
GType xapian_query_parser_feature_get_type (void);

/* The binding's own version: static text, not freed.  */
/**
 * tirmol_version_string:
 *
 * Returns: (transfer none): the result
 */
const char *tirmol_version_string (void);
int tirmol_major_version (void);
int tirmol_minor_version (void);
int tirmol_micro_version (void);

/* The version of the engine the binding runs on: static text, not freed.  */
/**
 * xapian_version_string:
 *
 * Returns: (transfer none): the result
 */
const char *xapian_version_string (void);
int xapian_major_version (void);
int xapian_minor_version (void);
int xapian_revision (void);

G_END_DECLS

#endif /* TIVESK_XAPIAN_ENUMS_H */
