/* Stemmers, stop-word deciders and the term generator.  */
#ifndef TIVESK_XAPIAN_STEM_H
#define TIVESK_XAPIAN_STEM_H

#include <gio/gio.h>
#include <tivesk/xapian-database.h>
#include <tivesk/xapian-document.h>
#include <tivesk/xapian-enums.h>

G_BEGIN_DECLS

/* A stemmer for one language, or none.  Engine objects take no locks: use
   each one (and the objects that hold it) from one thread at a time.  */
#define XAPIAN_TYPE_STEM (xapian_stem_get_type ())
G_DECLARE_DERIVABLE_TYPE (XapianStem, xapian_stem, XAPIAN, STEM, GObject)

struct _XapianStemClass {
  GObjectClass parent_class;
};

/**
 * xapian_stem_new:
 *
 * A stemmer that leaves words as they are.
 *
 * Returns: (transfer full): the new stem
 */
XapianStem *xapian_stem_new (void);
/**
 * xapian_stem_new_for_language:
 * @language: the language's name or code, one of xapian_stem_get_available_languages()
 * @error: where the error is put
 *
 * NULL with XAPIAN_ERROR_INVALID_ARGUMENT for an unknown language.
 *
 * Returns: (transfer full) (nullable): the new stem
 */
XapianStem *xapian_stem_new_for_language (const char *language, GError **error);
/**
 * xapian_stem_get_description:
 * @stem: a #XapianStem
 *
 * A new string describing the stemmer.
 *
 * Returns: (transfer full) (nullable): the description
 */
char *xapian_stem_get_description (XapianStem *stem);
/**
 * xapian_stem_get_available_languages:
 *
 * A new NULL-terminated array of language names (g_strfreev).
 *
 * Returns: (transfer full) (array zero-terminated=1) (nullable): the language names
 */
char **xapian_stem_get_available_languages (void);

#define XAPIAN_TYPE_STOPPER (xapian_stopper_get_type ())
G_DECLARE_DERIVABLE_TYPE (XapianStopper, xapian_stopper, XAPIAN, STOPPER, GObject)

/* Subclasses fill is_stop_term (and get_description, which returns a new
   text).  */
struct _XapianStopperClass {
  GObjectClass parent_class;

  gboolean (*is_stop_term) (XapianStopper *stopper, const char *term);
  char *(*get_description) (XapianStopper *stopper);

  gpointer _padding[8];
};

/* Whether TERM is a stop word; FALSE, with a critical, when the engine
   fails.  get_description returns a new text (g_free), NULL on failure.  */
/**
 * xapian_stopper_is_stop_term:
 * @stopper: a #XapianStopper
 * @term: the term to look up
 */
gboolean xapian_stopper_is_stop_term (XapianStopper *stopper, const char *term);
/**
 * xapian_stopper_get_description:
 * @stopper: a #XapianStopper
 *
 * Returns: (transfer full) (nullable): the description
 */
char *xapian_stopper_get_description (XapianStopper *stopper);

/* The stopper that holds an explicit word list.  */
#define XAPIAN_TYPE_SIMPLE_STOPPER (xapian_simple_stopper_get_type ())
G_DECLARE_DERIVABLE_TYPE (XapianSimpleStopper, xapian_simple_stopper, XAPIAN, SIMPLE_STOPPER, XapianStopper)

struct _XapianSimpleStopperClass {
  XapianStopperClass parent_class;
};

/* A stopper with a word list, empty at first; words compare exactly.  */
/**
 * xapian_simple_stopper_new:
 *
 * Returns: (transfer full): the new simple stopper
 */
XapianSimpleStopper *xapian_simple_stopper_new (void);
/**
 * xapian_simple_stopper_add:
 * @stopper: a #XapianSimpleStopper
 * @word: the stop word to add (copied)
 */
void xapian_simple_stopper_add (XapianSimpleStopper *stopper, const gchar *word);

/* Turns text into a document's terms, optionally stemmed and with spelling
   data for a database.  */
#define XAPIAN_TYPE_TERM_GENERATOR (xapian_term_generator_get_type ())
G_DECLARE_DERIVABLE_TYPE (XapianTermGenerator, xapian_term_generator, XAPIAN, TERM_GENERATOR, GObject)

struct _XapianTermGeneratorClass {
  GObjectClass parent_class;
};

/* Term generator: new returns one the caller owns.  Setters reference the
   stemmer, database and document given.  index_text and index_text_full
   add the words of DATA (with PREFIX, each word's frequency raised by
   WDF_INC; 1 and no prefix for the short form) to the document.  */
/**
 * xapian_term_generator_new:
 *
 * Returns: (transfer full): the new term generator
 */
XapianTermGenerator *xapian_term_generator_new (void);
/**
 * xapian_term_generator_set_stemmer:
 * @generator: a #XapianTermGenerator
 * @stemmer: the stemmer (referenced)
 */
void xapian_term_generator_set_stemmer (XapianTermGenerator *generator, XapianStem *stemmer);
/**
 * xapian_term_generator_set_stemming_strategy:
 * @generator: a #XapianTermGenerator
 * @strategy: which words the stemmer stems
 *
 * Sets which words the generator stems.
 */
void xapian_term_generator_set_stemming_strategy (
    XapianTermGenerator *generator, XapianStemStrategy strategy);
/**
 * xapian_term_generator_set_database:
 * @generator: a #XapianTermGenerator
 * @database: the database (referenced)
 *
 * The database that receives spelling data.
 */
void xapian_term_generator_set_database (XapianTermGenerator *generator, XapianWritableDatabase *database);
/* The document that indexed terms go to.  */
/**
 * xapian_term_generator_set_document:
 * @generator: a #XapianTermGenerator
 * @document: the document (referenced)
 */
void xapian_term_generator_set_document (XapianTermGenerator *generator, XapianDocument *document);
/**
 * xapian_term_generator_set_flags:
 * @generator: a #XapianTermGenerator
 * @flags: the features to use; only XAPIAN_TERM_GENERATOR_FEATURE_SPELLING is read, which adds spelling
 *   data to the database
 *
 * Sets the generator's features.
 */
void xapian_term_generator_set_flags (XapianTermGenerator *generator, XapianTermGeneratorFeature flags);
/**
 * xapian_term_generator_index_text_full:
 * @generator: a #XapianTermGenerator
 * @data: the text whose words are added
 * @wdf_inc: how much each word's within-document frequency is raised by
 * @prefix: (nullable): the prefix, or NULL
 */
void xapian_term_generator_index_text_full (
    XapianTermGenerator *generator, const char *data, unsigned int wdf_inc, const char *prefix);
/**
 * xapian_term_generator_index_text:
 * @generator: a #XapianTermGenerator
 * @data: the text whose words are added, each raised by 1 and without prefix
 */
void xapian_term_generator_index_text (XapianTermGenerator *generator, const char *data);

G_END_DECLS

#endif /* TIVESK_XAPIAN_STEM_H */
