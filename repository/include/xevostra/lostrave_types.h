/* Text value types: long texts and object identifiers. */
#ifndef XEVOSTRA_LOSTRAVE_TYPES_H
#define XEVOSTRA_LOSTRAVE_TYPES_H

#include <xevostra/lostrave_defs.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_LONGTEXT (lostrave_longtext_get_type ())
#define LOSTRAVE_TYPE_PARAM_LONGTEXT (lostrave_param_longtext_get_type ())
#define LOSTRAVE_TYPE_GUID (lostrave_guid_get_type ())

typedef struct
{
  GParamSpec parent_instance;
  gchar *default_value;
  gchar *cset_first;
  gchar *cset_nth;
  gchar substitutor;
  guint null_fold_if_empty : 1;
  guint ensure_non_null : 1;
} LostraveParamSpecLongtext;

GType lostrave_longtext_get_type (void);
GType lostrave_param_longtext_get_type (void);
GType lostrave_guid_get_type (void);
GParamSpec *lostrave_param_spec_longtext (const gchar *name, const gchar *nick,
                                          const gchar *blurb,
                                          const gchar *default_value,
                                          GParamFlags flags);

G_END_DECLS

#endif
