/* Documents.  The engine document is a shared handle: a database that
   stores one, or a term generator that fills one, sees this object's
   contents.  */
#include "tivesk-private.h"

// Wraps one engine document per GObject and forwards the calls for its values, data and terms. The
// engine object is either copied in when a document comes from a database or a match, or created
// empty the first time it is needed. Access goes through xapian_document_get_internal, so no call
// finds it missing. The public calls check their arguments and then run the engine inside a
// guarded wrapper, which supplies NULL or 0 as the result of a failed getter.
typedef struct {
  Xapian::Document *document;
} XapianDocumentPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (XapianDocument, xapian_document, G_TYPE_OBJECT)

static void
xapian_document_finalize (GObject *object)
{
  auto *priv = static_cast<XapianDocumentPrivate *> (
      xapian_document_get_instance_private (XAPIAN_DOCUMENT (object)));
  // The pointer is still NULL if the document was never used, and delete accepts that.
  delete priv->document;
  G_OBJECT_CLASS (xapian_document_parent_class)->finalize (object);
}

static void
xapian_document_class_init (XapianDocumentClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = xapian_document_finalize;
}

static void
xapian_document_init (XapianDocument *)
{
}

// Creates the engine document on demand, so this does not return NULL. The wrapper keeps
// ownership, and the pointer is valid as long as the wrapper lives.
Xapian::Document *
xapian_document_get_internal (XapianDocument *document)
{
  auto *priv = static_cast<XapianDocumentPrivate *> (xapian_document_get_instance_private (document));
  if (!priv->document)
    priv->document = new Xapian::Document ();
  return priv->document;
}

// Wraps an existing engine document and returns a new reference. Copying the engine object copies
// a handle, so the contents are shared and not duplicated.
XapianDocument *
xapian_document_new_from_document (const Xapian::Document &d)
{
  auto *document = static_cast<XapianDocument *> (g_object_new (XAPIAN_TYPE_DOCUMENT, NULL));
  auto *priv = static_cast<XapianDocumentPrivate *> (xapian_document_get_instance_private (document));
  // Stored before anyone else sees the wrapper, so the lazy creation in get_internal cannot put an
  // empty document here first.
  priv->document = new Xapian::Document (d);
  return document;
}

XapianDocument *
xapian_document_new (void)
{
  return static_cast<XapianDocument *> (g_object_new (XAPIAN_TYPE_DOCUMENT, NULL));
}

// Used inside the guarded lambdas, so an exception from the lazy creation is handled like one from
// the engine call itself.
#define DOC(document) (*xapian_document_get_internal (document))

// The engine answers an unset slot with an empty string, not an error; the NULL fallback is for
// failures.
char *
xapian_document_get_value (XapianDocument *document, unsigned int slot)
{
  g_return_val_if_fail (XAPIAN_IS_DOCUMENT (document), NULL);
  return tirmol_guarded (
      G_STRFUNC, (char *) NULL, [&] { return tirmol_strdup (DOC (document).get_value (slot)); });
}

// A slot holds one value, so a second call for the same slot replaces the first. The value is read
// as a C string and ends at its first zero byte: the five bytes "ab", zero, "cd" store two bytes.
void
xapian_document_add_value (XapianDocument *document, unsigned int slot, const char *value)
{
  g_return_if_fail (XAPIAN_IS_DOCUMENT (document));
  g_return_if_fail (value != NULL);
  tirmol_guarded_void (G_STRFUNC, [&] { DOC (document).add_value (slot, value); });
}

void
xapian_document_remove_value (XapianDocument *document, unsigned int slot)
{
  g_return_if_fail (XAPIAN_IS_DOCUMENT (document));
  tirmol_guarded_void (G_STRFUNC, [&] { DOC (document).remove_value (slot); });
}

void
xapian_document_clear_values (XapianDocument *document)
{
  g_return_if_fail (XAPIAN_IS_DOCUMENT (document));
  tirmol_guarded_void (G_STRFUNC, [&] { DOC (document).clear_values (); });
}

char *
xapian_document_get_data (XapianDocument *document)
{
  g_return_val_if_fail (XAPIAN_IS_DOCUMENT (document), NULL);
  return tirmol_guarded (
      G_STRFUNC, (char *) NULL, [&] { return tirmol_strdup (DOC (document).get_data ()); });
}

// Replaces the whole data string. As with values, nothing after the first zero byte is stored.
void
xapian_document_set_data (XapianDocument *document, const char *data)
{
  g_return_if_fail (XAPIAN_IS_DOCUMENT (document));
  g_return_if_fail (data != NULL);
  tirmol_guarded_void (G_STRFUNC, [&] { DOC (document).set_data (data); });
}

unsigned int
xapian_document_get_values_count (XapianDocument *document)
{
  g_return_val_if_fail (XAPIAN_IS_DOCUMENT (document), 0);
  return tirmol_guarded (G_STRFUNC, 0u, [&] { return DOC (document).values_count (); });
}

// Gives 0 for a document that did not come from a database, since real ids start at 1.
unsigned int
xapian_document_get_doc_id (XapianDocument *document)
{
  g_return_val_if_fail (XAPIAN_IS_DOCUMENT (document), 0);
  return tirmol_guarded (G_STRFUNC, 0u, [&] { return DOC (document).get_docid (); });
}

char *
xapian_document_get_description (XapianDocument *document)
{
  g_return_val_if_fail (XAPIAN_IS_DOCUMENT (document), NULL);
  return tirmol_guarded (
      G_STRFUNC, (char *) NULL, [&] { return tirmol_strdup (DOC (document).get_description ()); });
}

// Records the term at a position, which phrase searches need, and raises its within-document
// frequency by wdf_inc.
void
xapian_document_add_posting (
    XapianDocument *document, const char *tname, unsigned int term_pos, unsigned int wdf_inc)
{
  g_return_if_fail (XAPIAN_IS_DOCUMENT (document));
  g_return_if_fail (tname != NULL);
  tirmol_guarded_void (G_STRFUNC, [&] { DOC (document).add_posting (tname, term_pos, wdf_inc); });
}

void
xapian_document_add_term_full (XapianDocument *document, const char *tname, unsigned int wdf_inc)
{
  g_return_if_fail (XAPIAN_IS_DOCUMENT (document));
  g_return_if_fail (tname != NULL);
  tirmol_guarded_void (G_STRFUNC, [&] { DOC (document).add_term (tname, wdf_inc); });
}

// Adds 1 to the term's frequency without a position. Two calls with the same term leave one term
// with a frequency of 2.
void
xapian_document_add_term (XapianDocument *document, const char *tname)
{
  g_return_if_fail (XAPIAN_IS_DOCUMENT (document));
  g_return_if_fail (tname != NULL);
  tirmol_guarded_void (G_STRFUNC, [&] { DOC (document).add_term (tname, 1); });
}

// An increment of 0 makes the term present for filtering without adding to its frequency or to the
// document length.
void
xapian_document_add_boolean_term (XapianDocument *document, const char *tname)
{
  g_return_if_fail (XAPIAN_IS_DOCUMENT (document));
  g_return_if_fail (tname != NULL);
  tirmol_guarded_void (G_STRFUNC, [&] { DOC (document).add_term (tname, 0); });
}

// Takes away one position and lowers the frequency by wdf_dec. The engine raises an error if the
// term or the position is absent, and the guard deals with it.
void
xapian_document_remove_posting (
    XapianDocument *document, const char *tname, unsigned int term_pos, unsigned int wdf_dec)
{
  g_return_if_fail (XAPIAN_IS_DOCUMENT (document));
  g_return_if_fail (tname != NULL);
  tirmol_guarded_void (G_STRFUNC, [&] { DOC (document).remove_posting (tname, term_pos, wdf_dec); });
}

// Removes the term whatever its frequency, along with its positions.
void
xapian_document_remove_term (XapianDocument *document, const char *tname)
{
  g_return_if_fail (XAPIAN_IS_DOCUMENT (document));
  g_return_if_fail (tname != NULL);
  tirmol_guarded_void (G_STRFUNC, [&] { DOC (document).remove_term (tname); });
}

void
xapian_document_clear_terms (XapianDocument *document)
{
  g_return_if_fail (XAPIAN_IS_DOCUMENT (document));
  tirmol_guarded_void (G_STRFUNC, [&] { DOC (document).clear_terms (); });
}

// Counts distinct terms, not occurrences: a term added three times counts once.
unsigned int
xapian_document_get_termlist_count (XapianDocument *document)
{
  g_return_val_if_fail (XAPIAN_IS_DOCUMENT (document), 0);
  return tirmol_guarded (G_STRFUNC, 0u, [&] { return DOC (document).termlist_count (); });
}
