/* MuvexDataForm: a "jabber:x:data" form, parsed, filled and written. */
#ifndef MUVEX_DATA_FORM_H
#define MUVEX_DATA_FORM_H

#include <muvex/muvex-enums.h>
#include <muvex/muvex-node.h>

G_BEGIN_DECLS

typedef struct {
  gchar *label;
  gchar *value;
} MuvexDataFormFieldOption;

typedef struct {
  MuvexDataFormFieldType type;
  gchar *var;
  gchar *label;
  gchar *desc;
  gboolean required;
  GValue *default_value;
  gchar **raw_value_contents;
  GValue *value;
  GSList *options;
} MuvexDataFormField;

typedef struct _MuvexDataForm MuvexDataForm;
typedef struct _MuvexDataFormClass MuvexDataFormClass;
typedef struct _MuvexDataFormPrivate MuvexDataFormPrivate;

struct _MuvexDataFormClass {
  GObjectClass parent_class;
};

struct _MuvexDataForm {
  GObject parent;
  GHashTable *fields;
  GSList *fields_list;
  GSList *results;
  MuvexDataFormPrivate *priv;
};

GType muvex_data_form_get_type (void);
#define MUVEX_TYPE_DATA_FORM (muvex_data_form_get_type ())
#define MUVEX_DATA_FORM(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_DATA_FORM, MuvexDataForm))
#define MUVEX_IS_DATA_FORM(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_DATA_FORM))

GQuark muvex_data_form_error_quark (void);
#define MUVEX_DATA_FORM_ERROR (muvex_data_form_error_quark ())

MuvexDataForm *muvex_data_form_new_from_node (MuvexNode *node,
    GError **error);
MuvexDataForm *muvex_data_form_new_from_form (MuvexNode *node,
    GError **error);
gboolean muvex_data_form_set_type (MuvexDataForm *form,
    const gchar *form_type);
gboolean muvex_data_form_set_boolean (MuvexDataForm *form, const gchar *var,
    gboolean value, gboolean create_if_missing);
gboolean muvex_data_form_set_string (MuvexDataForm *form, const gchar *var,
    const gchar *value, gboolean create_if_missing);
gboolean muvex_data_form_set_strv (MuvexDataForm *form, const gchar *var,
    const gchar * const *values, gboolean create_if_missing);
void muvex_data_form_submit (MuvexDataForm *form, MuvexNode *node);
void muvex_data_form_add_to_node (MuvexDataForm *form, MuvexNode *node);
gboolean muvex_data_form_parse_result (MuvexDataForm *form, MuvexNode *node,
    GError **error);
const gchar *muvex_data_form_get_title (MuvexDataForm *form);
const gchar *muvex_data_form_get_instructions (MuvexDataForm *form);
gint muvex_data_form_field_cmp (const MuvexDataFormField *a,
    const MuvexDataFormField *b);

G_END_DECLS

#endif
