/* The error domain, the enumeration and flags types and the versions.  */
#include "tivesk-private.h"

GQuark
xapian_error_quark (void)
{
  static GQuark quark;
  if (!quark)
    quark = g_quark_from_static_string ("xapian-error-quark");
  return quark;
}

namespace {

/* The engine error type names, in the order of the codes.  */
const char *const errorNames[XAPIAN_ERROR_LAST] = {
  "AssertionError",
  "InvalidArgumentError",
  "InvalidOperationError",
  "UnimplementedError",
  "DatabaseError",
  "DatabaseCorruptError",
  "DatabaseCreateError",
  "DatabaseLockError",
  "DatabaseModifiedError",
  "DatabaseOpeningError",
  "DatabaseVersionError",
  "DocNotFoundError",
  "FeatureUnavailableError",
  "InternalError",
  "NetworkError",
  "NetworkTimeoutError",
  "QueryParserError",
  "SerialisationError",
  "RangeError",
};

/* Error classes of the engine this binding runs on that have no code of
   their own: each takes the code of the class it refines.  */
const struct {
  const char *name;
  XapianError code;
} refinedErrors[] = {
  { "DatabaseNotFoundError", XAPIAN_ERROR_DATABASE_OPENING },
  { "DatabaseClosedError", XAPIAN_ERROR_DATABASE },
  { "WildcardError", XAPIAN_ERROR_QUERY_PARSER },
};

const char *internedNames[XAPIAN_ERROR_LAST];
const char *internedRefined[G_N_ELEMENTS (refinedErrors)];
gboolean namesInterned;

} // namespace

void
xapian_error_to_gerror (const Xapian::Error &error, GError **location)
{
  const char *type = g_intern_string (error.get_type ());
  if (!namesInterned)
    {
      for (int i = 0; i < XAPIAN_ERROR_LAST; i++)
        internedNames[i] = g_intern_static_string (errorNames[i]);
      for (size_t i = 0; i < G_N_ELEMENTS (refinedErrors); i++)
        internedRefined[i] = g_intern_static_string (refinedErrors[i].name);
      namesInterned = TRUE;
    }

  int code = -1;
  for (int i = 0; i < XAPIAN_ERROR_LAST && code < 0; i++)
    if (type == internedNames[i])
      code = i;
  for (size_t i = 0; i < G_N_ELEMENTS (refinedErrors) && code < 0; i++)
    if (type == internedRefined[i])
      code = refinedErrors[i].code;
  if (code < 0)
    {
      g_log (G_LOG_DOMAIN, G_LOG_LEVEL_CRITICAL, "Unknown error type %d.", XAPIAN_ERROR_LAST);
      return;
    }

  const std::string message = error.get_msg ();
  const char *system = error.get_error_string ();
  if (system)
    g_set_error (location, XAPIAN_ERROR, code, "%s (error: %s)", message.c_str (), system);
  else
    g_set_error_literal (location, XAPIAN_ERROR, code, message.c_str ());
}

#define TIRMOL_ENUM_TYPE(func, TypeName, register_func, ValueType, ...)       \
  GType func (void)                                                           \
  {                                                                           \
    static gsize type_id;                                                     \
    if (g_once_init_enter (&type_id))                                         \
      {                                                                       \
        static const ValueType values[] = { __VA_ARGS__, { 0, NULL, NULL } }; \
        GType id = register_func (g_intern_static_string (TypeName), values); \
        g_once_init_leave (&type_id, id);                                     \
      }                                                                       \
    return type_id;                                                           \
  }

TIRMOL_ENUM_TYPE (xapian_error_get_type, "XapianError", g_enum_register_static, GEnumValue,
    { XAPIAN_ERROR_ASSERTION, "XAPIAN_ERROR_ASSERTION", "assertion" },
    { XAPIAN_ERROR_INVALID_ARGUMENT, "XAPIAN_ERROR_INVALID_ARGUMENT", "invalid-argument" },
    { XAPIAN_ERROR_INVALID_OPERATION, "XAPIAN_ERROR_INVALID_OPERATION", "invalid-operation" },
    { XAPIAN_ERROR_UNIMPLEMENTED, "XAPIAN_ERROR_UNIMPLEMENTED", "unimplemented" },
    { XAPIAN_ERROR_DATABASE, "XAPIAN_ERROR_DATABASE", "database" },
    { XAPIAN_ERROR_DATABASE_CORRUPT, "XAPIAN_ERROR_DATABASE_CORRUPT", "database-corrupt" },
    { XAPIAN_ERROR_DATABASE_CREATE, "XAPIAN_ERROR_DATABASE_CREATE", "database-create" },
    { XAPIAN_ERROR_DATABASE_LOCK, "XAPIAN_ERROR_DATABASE_LOCK", "database-lock" },
    { XAPIAN_ERROR_DATABASE_MODIFIED, "XAPIAN_ERROR_DATABASE_MODIFIED", "database-modified" },
    { XAPIAN_ERROR_DATABASE_OPENING, "XAPIAN_ERROR_DATABASE_OPENING", "database-opening" },
    { XAPIAN_ERROR_DATABASE_VERSION, "XAPIAN_ERROR_DATABASE_VERSION", "database-version" },
    { XAPIAN_ERROR_DOC_NOT_FOUND, "XAPIAN_ERROR_DOC_NOT_FOUND", "doc-not-found" },
    { XAPIAN_ERROR_FEATURE_UNAVAILABLE, "XAPIAN_ERROR_FEATURE_UNAVAILABLE", "feature-unavailable" },
    { XAPIAN_ERROR_INTERNAL, "XAPIAN_ERROR_INTERNAL", "internal" },
    { XAPIAN_ERROR_NETWORK, "XAPIAN_ERROR_NETWORK", "network" },
    { XAPIAN_ERROR_NETWORK_TIMEOUT, "XAPIAN_ERROR_NETWORK_TIMEOUT", "network-timeout" },
    { XAPIAN_ERROR_QUERY_PARSER, "XAPIAN_ERROR_QUERY_PARSER", "query-parser" },
    { XAPIAN_ERROR_SERIALISATION, "XAPIAN_ERROR_SERIALISATION", "serialisation" },
    { XAPIAN_ERROR_RANGE, "XAPIAN_ERROR_RANGE", "range" },
    { XAPIAN_ERROR_LAST, "XAPIAN_ERROR_LAST", "type-last" })

TIRMOL_ENUM_TYPE (xapian_database_action_get_type, "XapianDatabaseAction", g_enum_register_static, GEnumValue,
    { XAPIAN_DATABASE_ACTION_CREATE_OR_OPEN, "XAPIAN_DATABASE_ACTION_CREATE_OR_OPEN", "create-or-open" },
    { XAPIAN_DATABASE_ACTION_CREATE, "XAPIAN_DATABASE_ACTION_CREATE", "create" },
    { XAPIAN_DATABASE_ACTION_CREATE_OR_OVERWRITE, "XAPIAN_DATABASE_ACTION_CREATE_OR_OVERWRITE",
        "create-or-overwrite" },
    { XAPIAN_DATABASE_ACTION_OPEN, "XAPIAN_DATABASE_ACTION_OPEN", "open" })

TIRMOL_ENUM_TYPE (xapian_query_op_get_type, "XapianQueryOp", g_enum_register_static, GEnumValue,
    { XAPIAN_QUERY_OP_AND, "XAPIAN_QUERY_OP_AND", "and" }, { XAPIAN_QUERY_OP_OR, "XAPIAN_QUERY_OP_OR", "or" },
    { XAPIAN_QUERY_OP_AND_NOT, "XAPIAN_QUERY_OP_AND_NOT", "and-not" },
    { XAPIAN_QUERY_OP_XOR, "XAPIAN_QUERY_OP_XOR", "xor" },
    { XAPIAN_QUERY_OP_AND_MAYBE, "XAPIAN_QUERY_OP_AND_MAYBE", "and-maybe" },
    { XAPIAN_QUERY_OP_FILTER, "XAPIAN_QUERY_OP_FILTER", "filter" },
    { XAPIAN_QUERY_OP_NEAR, "XAPIAN_QUERY_OP_NEAR", "near" },
    { XAPIAN_QUERY_OP_PHRASE, "XAPIAN_QUERY_OP_PHRASE", "phrase" },
    { XAPIAN_QUERY_OP_VALUE_RANGE, "XAPIAN_QUERY_OP_VALUE_RANGE", "value-range" },
    { XAPIAN_QUERY_OP_SCALE_WEIGHT, "XAPIAN_QUERY_OP_SCALE_WEIGHT", "scale-weight" },
    { XAPIAN_QUERY_OP_ELITE_SET, "XAPIAN_QUERY_OP_ELITE_SET", "elite-set" },
    { XAPIAN_QUERY_OP_VALUE_GE, "XAPIAN_QUERY_OP_VALUE_GE", "value-ge" },
    { XAPIAN_QUERY_OP_VALUE_LE, "XAPIAN_QUERY_OP_VALUE_LE", "value-le" },
    { XAPIAN_QUERY_OP_SYNONYM, "XAPIAN_QUERY_OP_SYNONYM", "synonym" },
    { XAPIAN_QUERY_OP_LAST, "XAPIAN_QUERY_OP_LAST", "op-last" })

TIRMOL_ENUM_TYPE (xapian_stem_strategy_get_type, "XapianStemStrategy", g_enum_register_static, GEnumValue,
    { XAPIAN_STEM_STRATEGY_STEM_NONE, "XAPIAN_STEM_STRATEGY_STEM_NONE", "stem-none" },
    { XAPIAN_STEM_STRATEGY_STEM_SOME, "XAPIAN_STEM_STRATEGY_STEM_SOME", "stem-some" },
    { XAPIAN_STEM_STRATEGY_STEM_ALL, "XAPIAN_STEM_STRATEGY_STEM_ALL", "stem-all" },
    { XAPIAN_STEM_STRATEGY_STEM_ALL_Z, "XAPIAN_STEM_STRATEGY_STEM_ALL_Z", "stem-all-z" })

TIRMOL_ENUM_TYPE (xapian_term_generator_feature_get_type, "XapianTermGeneratorFeature",
    g_flags_register_static, GFlagsValue,
    { XAPIAN_TERM_GENERATOR_FEATURE_NONE, "XAPIAN_TERM_GENERATOR_FEATURE_NONE", "none" },
    { XAPIAN_TERM_GENERATOR_FEATURE_SPELLING, "XAPIAN_TERM_GENERATOR_FEATURE_SPELLING", "spelling" })

TIRMOL_ENUM_TYPE (xapian_query_parser_feature_get_type, "XapianQueryParserFeature", g_flags_register_static,
    GFlagsValue, { XAPIAN_QUERY_PARSER_FEATURE_BOOLEAN, "XAPIAN_QUERY_PARSER_FEATURE_BOOLEAN", "boolean" },
    { XAPIAN_QUERY_PARSER_FEATURE_PHRASE, "XAPIAN_QUERY_PARSER_FEATURE_PHRASE", "phrase" },
    { XAPIAN_QUERY_PARSER_FEATURE_LOVEHATE, "XAPIAN_QUERY_PARSER_FEATURE_LOVEHATE", "lovehate" },
    { XAPIAN_QUERY_PARSER_FEATURE_BOOLEAN_ANY_CASE, "XAPIAN_QUERY_PARSER_FEATURE_BOOLEAN_ANY_CASE",
        "boolean-any-case" },
    { XAPIAN_QUERY_PARSER_FEATURE_WILDCARD, "XAPIAN_QUERY_PARSER_FEATURE_WILDCARD", "wildcard" },
    { XAPIAN_QUERY_PARSER_FEATURE_PURE_NOT, "XAPIAN_QUERY_PARSER_FEATURE_PURE_NOT", "pure-not" },
    { XAPIAN_QUERY_PARSER_FEATURE_PARTIAL, "XAPIAN_QUERY_PARSER_FEATURE_PARTIAL", "partial" },
    { XAPIAN_QUERY_PARSER_FEATURE_SPELLING_CORRECTION, "XAPIAN_QUERY_PARSER_FEATURE_SPELLING_CORRECTION",
        "spelling-correction" },
    { XAPIAN_QUERY_PARSER_FEATURE_SYNONYM, "XAPIAN_QUERY_PARSER_FEATURE_SYNONYM", "synonym" },
    { XAPIAN_QUERY_PARSER_FEATURE_AUTO_SYNONYMS, "XAPIAN_QUERY_PARSER_FEATURE_AUTO_SYNONYMS",
        "auto-synonyms" },
    { XAPIAN_QUERY_PARSER_FEATURE_AUTO_MULTIWORD_SYNONYMS,
        "XAPIAN_QUERY_PARSER_FEATURE_AUTO_MULTIWORD_SYNONYMS", "auto-multiword-synonyms" },
    { XAPIAN_QUERY_PARSER_FEATURE_DEFAULT, "XAPIAN_QUERY_PARSER_FEATURE_DEFAULT", "default" })

const char *
tirmol_version_string (void)
{
  return "1.2.1";
}

int
tirmol_major_version (void)
{
  return 1;
}

int
tirmol_minor_version (void)
{
  return 2;
}

int
tirmol_micro_version (void)
{
  return 1;
}

const char *
xapian_version_string (void)
{
  return Xapian::version_string ();
}

int
xapian_major_version (void)
{
  return Xapian::major_version ();
}

int
xapian_minor_version (void)
{
  return Xapian::minor_version ();
}

int
xapian_revision (void)
{
  return Xapian::revision ();
}
