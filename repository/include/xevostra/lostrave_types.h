/* Text value types: long texts and object identifiers. */
#ifndef XEVOSTRA_LOSTRAVE_TYPES_H
#define XEVOSTRA_LOSTRAVE_TYPES_H

#include <xevostra/lostrave_defs.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_LONGTEXT (lostrave_longtext_get_type ())
#define LOSTRAVE_TYPE_PARAM_LONGTEXT (lostrave_param_longtext_get_type ())
#define LOSTRAVE_TYPE_GUID (lostrave_guid_get_type ())

/* The GParamSpec of a long-text property.  Validation
   replaces a first character not in @cset_first and later characters not
   in @cset_nth by @substitutor (a NULL set allows every character), makes
   an empty text NULL when @null_fold_if_empty and a NULL text "" when
   @ensure_non_null. */
typedef struct {
  GParamSpec parent_instance;
  gchar *default_value;
  gchar *cset_first;
  gchar *cset_nth;
  gchar substitutor;
  guint null_fold_if_empty : 1;
  guint ensure_non_null : 1;
} LostraveParamSpecLongtext;

/* The long-text value type (a fundamental type holding a string, which
   converts to and from G_TYPE_STRING), its parameter type, and the
   object-identifier type, a plain string type of its own so that
   identifier properties can be told from other texts. */
GType lostrave_longtext_get_type (void);
GType lostrave_param_longtext_get_type (void);
GType lostrave_guid_get_type (void);
/**
 * lostrave_param_spec_longtext:
 * @name: the property's canonical name
 * @nick: the property's nick
 * @blurb: the property's description
 * @default_value: (nullable): the default text, or NULL
 * @flags: the property's flags
 *
 * A new long-text parameter (floating, as g_param_spec_internal() gives
 * it) with a copy of @default_value and no character sets.
 *
 * Returns: (transfer floating) (nullable): the #GParamSpec, or NULL for an
 * invalid @name
 */
GParamSpec *lostrave_param_spec_longtext (
    const gchar *name, const gchar *nick, const gchar *blurb, const gchar *default_value, GParamFlags flags);

G_END_DECLS

#endif
