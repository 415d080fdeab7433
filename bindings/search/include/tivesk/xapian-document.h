/* A document: data payload, value slots and terms.  */
#ifndef TIVESK_XAPIAN_DOCUMENT_H
#define TIVESK_XAPIAN_DOCUMENT_H

#include <glib-object.h>

G_BEGIN_DECLS

/* A document: its data, its value slots and its terms.  Not locked: use a
   document from one thread at a time.  */
#define XAPIAN_TYPE_DOCUMENT (xapian_document_get_type ())
G_DECLARE_DERIVABLE_TYPE (XapianDocument, xapian_document, XAPIAN, DOCUMENT, GObject)

struct _XapianDocumentClass {
  GObjectClass parent_class;
};

/**
 * xapian_document_new:
 *
 * A new empty document.
 *
 * Returns: (transfer full): the new document
 */
XapianDocument *xapian_document_new (void);

/* Texts that come out are new copies (g_free); an empty slot or payload
   gives "".  Counts and ids are 0 for a NULL or non-document argument.  */
/**
 * xapian_document_get_value:
 * @document: a #XapianDocument
 * @slot: the value slot's number
 *
 * Returns: (transfer full) (nullable): the value
 */
char *xapian_document_get_value (XapianDocument *document, unsigned int slot);
/**
 * xapian_document_add_value:
 * @document: a #XapianDocument
 * @slot: the value slot's number
 * @value: the value to store in @slot (copied), replacing what was there
 */
void xapian_document_add_value (XapianDocument *document, unsigned int slot, const char *value);
/**
 * xapian_document_remove_value:
 * @document: a #XapianDocument
 * @slot: the value slot to empty
 *
 * Empties value slot @slot.
 */
void xapian_document_remove_value (XapianDocument *document, unsigned int slot);
/**
 * xapian_document_clear_values:
 * @document: a #XapianDocument
 *
 * Empties every value slot.
 */
void xapian_document_clear_values (XapianDocument *document);
/**
 * xapian_document_get_data:
 * @document: a #XapianDocument
 *
 * Returns: (transfer full) (nullable): the data
 */
char *xapian_document_get_data (XapianDocument *document);
/**
 * xapian_document_set_data:
 * @document: a #XapianDocument
 * @data: the document's new data (copied)
 */
void xapian_document_set_data (XapianDocument *document, const char *data);
/**
 * xapian_document_get_values_count:
 * @document: a #XapianDocument
 *
 * The number of value slots that hold a value.
 */
unsigned int xapian_document_get_values_count (XapianDocument *document);
/**
 * xapian_document_get_doc_id:
 * @document: a #XapianDocument
 *
 * 0 for a document that did not come from a database.
 */
unsigned int xapian_document_get_doc_id (XapianDocument *document);
/**
 * xapian_document_get_description:
 * @document: a #XapianDocument
 *
 * Returns: (transfer full) (nullable): the description
 */
char *xapian_document_get_description (XapianDocument *document);

/* Adds term TNAME (at position TERM_POS, for add_posting), raising its
   within-document frequency by WDF_INC (1 for add_term).  An engine failure
   is logged as a critical and changes nothing.  */
/**
 * xapian_document_add_posting:
 * @document: a #XapianDocument
 * @tname: the term
 * @term_pos: the term's position in the document
 * @wdf_inc: how much the term's within-document frequency is raised by
 */
void xapian_document_add_posting (
    XapianDocument *document, const char *tname, unsigned int term_pos, unsigned int wdf_inc);
/**
 * xapian_document_add_term_full:
 * @document: a #XapianDocument
 * @tname: the term
 * @wdf_inc: how much the term's within-document frequency is raised by
 */
void xapian_document_add_term_full (XapianDocument *document, const char *tname, unsigned int wdf_inc);
/**
 * xapian_document_add_term:
 * @document: a #XapianDocument
 * @tname: the term, whose within-document frequency is raised by 1
 */
void xapian_document_add_term (XapianDocument *document, const char *tname);
/* A term that only filters: its frequency is not raised.  */
/**
 * xapian_document_add_boolean_term:
 * @document: a #XapianDocument
 * @tname: the term
 */
void xapian_document_add_boolean_term (XapianDocument *document, const char *tname);
/**
 * xapian_document_remove_posting:
 * @document: a #XapianDocument
 * @tname: the term
 * @term_pos: the position to remove the term from
 * @wdf_dec: how much the term's within-document frequency is lowered by
 */
void xapian_document_remove_posting (
    XapianDocument *document, const char *tname, unsigned int term_pos, unsigned int wdf_dec);
/**
 * xapian_document_remove_term:
 * @document: a #XapianDocument
 * @tname: the term to remove with all its positions
 */
void xapian_document_remove_term (XapianDocument *document, const char *tname);
/**
 * xapian_document_clear_terms:
 * @document: a #XapianDocument
 *
 * Removes every term of the document.
 */
void xapian_document_clear_terms (XapianDocument *document);
/**
 * xapian_document_get_termlist_count:
 * @document: a #XapianDocument
 *
 * The number of distinct terms of the document.
 */
unsigned int xapian_document_get_termlist_count (XapianDocument *document);

G_END_DECLS

#endif /* TIVESK_XAPIAN_DOCUMENT_H */
