/* Posting sources: documents and weights that do not come from terms.  */
#ifndef TIVESK_XAPIAN_POSTING_SOURCE_H
#define TIVESK_XAPIAN_POSTING_SOURCE_H

#include <gio/gio.h>

G_BEGIN_DECLS

/* The base type of posting sources, handed to a query; the value source
   matches the documents that have a value in a slot, and the value-weight
   source also weights each by that value.  Use a source from one thread at
   a time.  */
#define XAPIAN_TYPE_POSTING_SOURCE (xapian_posting_source_get_type ())
G_DECLARE_DERIVABLE_TYPE (XapianPostingSource, xapian_posting_source, XAPIAN, POSTING_SOURCE, GObject)
struct _XapianPostingSourceClass {
  GObjectClass parent_class;
};
#define XAPIAN_TYPE_VALUE_POSTING_SOURCE (xapian_value_posting_source_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    XapianValuePostingSource, xapian_value_posting_source, XAPIAN, VALUE_POSTING_SOURCE, XapianPostingSource)
struct _XapianValuePostingSourceClass {
  XapianPostingSourceClass parent_class;
};
#define XAPIAN_TYPE_VALUE_WEIGHT_POSTING_SOURCE (xapian_value_weight_posting_source_get_type ())
G_DECLARE_DERIVABLE_TYPE (XapianValueWeightPostingSource, xapian_value_weight_posting_source, XAPIAN,
    VALUE_WEIGHT_POSTING_SOURCE, XapianValuePostingSource)
struct _XapianValueWeightPostingSourceClass {
  XapianValuePostingSourceClass parent_class;
};

/**
 * xapian_value_posting_source_new:
 * @slot: the value slot whose documents match
 * @error: where the error is put
 *
 * Documents that have a value in SLOT.
 *
 * Returns: (transfer full) (nullable): the new value posting source
 */
XapianValuePostingSource *xapian_value_posting_source_new (unsigned int slot, GError **error);
/* Constructors return a new source the caller owns, or NULL with the
   engine's error.  */
/**
 * xapian_value_posting_source_get_slot:
 * @self: a #XapianValuePostingSource
 *
 * The value slot the source reads.
 */
guint xapian_value_posting_source_get_slot (XapianValuePostingSource *self);
/**
 * xapian_value_weight_posting_source_new:
 * @slot: the value slot whose documents match, weighted by their value there
 * @error: where the error is put
 *
 * The same, weighted by the value.
 *
 * Returns: (transfer full) (nullable): the new value weight posting source
 */
XapianValueWeightPostingSource *xapian_value_weight_posting_source_new (unsigned int slot, GError **error);

G_END_DECLS

#endif /* TIVESK_XAPIAN_POSTING_SOURCE_H */
