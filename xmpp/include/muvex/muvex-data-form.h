/* MuvexDataForm: a "jabber:x:data" form, parsed, filled and written. */
#ifndef MUVEX_DATA_FORM_H
#define MUVEX_DATA_FORM_H

#include <muvex/muvex-enums.h>
#include <muvex/muvex-node.h>

G_BEGIN_DECLS

/* One choice of a list field; label may be NULL.  Owned by its field. */
typedef struct {
  gchar *label;
  gchar *value;
} MuvexDataFormFieldOption;

/* One field, owned by its form.  default_value is what the form came with
 * and value what has been set since (NULL until then; a result row's
 * value); raw_value_contents holds the latest value as NULL-terminated
 * strings; options is a list of MuvexDataFormFieldOption. */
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

/* The form GObject.  fields maps each var to its MuvexDataFormField,
 * fields_list holds them in document order, and results holds one list of
 * fields per <item/> row of a result form; all are owned by the form and
 * read-only for callers.  Not thread-safe. */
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
#define MUVEX_DATA_FORM(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_DATA_FORM, MuvexDataForm))
#define MUVEX_IS_DATA_FORM(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_DATA_FORM))

/* Domain of the MuvexDataFormError codes of the parsing functions. */
GQuark muvex_data_form_error_quark (void);
#define MUVEX_DATA_FORM_ERROR (muvex_data_form_error_quark ())

/**
 * muvex_data_form_new_from_node:
 * @x: the form element, an "x" in the data forms namespace
 * @error: return location for a #GError, or NULL
 *
 * Parses the form element @node (new_from_form: the form child of @node).
 * Returns a new reference (unref it), or NULL with @error set
 * (MUVEX_DATA_FORM_ERROR_NOT_FORM, WRONG_TYPE unless "form" or "result").
 *
 * Returns: (transfer full) (nullable): the form, or NULL
 */
MuvexDataForm *muvex_data_form_new_from_node (MuvexNode *x, GError **error);
/**
 * muvex_data_form_new_from_form:
 * @node: the element whose "x" child is the form
 * @error: return location for a #GError, or NULL
 *
 * See muvex_data_form_new_from_node().
 *
 * Returns: (transfer full) (nullable): the form, or NULL
 */
MuvexDataForm *muvex_data_form_new_from_form (MuvexNode *node, GError **error);
/**
 * muvex_data_form_set_type:
 * @form: a #MuvexDataForm
 * @form_type: the form's type, usually a namespace URI
 *
 * Adds the hidden FORM_TYPE field; FALSE when the form already has one.
 */
gboolean muvex_data_form_set_type (MuvexDataForm *form, const gchar *form_type);
/**
 * muvex_data_form_set_boolean:
 * @form: a #MuvexDataForm
 * @var: the field's name
 * @value: the value to set
 * @create_if_missing: TRUE to add the field when the form lacks it
 *
 * Sets field @var to a copy of the value, adding the field when
 * @create_if_missing; FALSE when it is missing and not created.
 */
gboolean muvex_data_form_set_boolean (
    MuvexDataForm *form, const gchar *var, gboolean value, gboolean create_if_missing);
/**
 * muvex_data_form_set_string:
 * @form: a #MuvexDataForm
 * @var: the field's name
 * @value: the value to set (copied)
 * @create_if_missing: TRUE to add the field when the form lacks it
 *
 * See muvex_data_form_set_boolean().
 */
gboolean muvex_data_form_set_string (
    MuvexDataForm *form, const gchar *var, const gchar *value, gboolean create_if_missing);
/**
 * muvex_data_form_set_strv:
 * @form: a #MuvexDataForm
 * @var: the field's name
 * @values: (array zero-terminated=1): the values
 * @create_if_missing: TRUE to add the field when the form lacks it
 *
 * See muvex_data_form_set_boolean().
 */
gboolean muvex_data_form_set_strv (
    MuvexDataForm *form, const gchar *var, const gchar *const *values, gboolean create_if_missing);
/**
 * muvex_data_form_submit:
 * @form: a #MuvexDataForm
 * @node: the element the "submit" form is added to
 *
 * Appends the filled-in form to @node as a "submit" (or "result") form.
 */
void muvex_data_form_submit (MuvexDataForm *form, MuvexNode *node);
/**
 * muvex_data_form_add_to_node:
 * @form: a #MuvexDataForm
 * @node: the element the "result" form is added to
 *
 * See muvex_data_form_submit().
 */
void muvex_data_form_add_to_node (MuvexDataForm *form, MuvexNode *node);
/**
 * muvex_data_form_parse_result:
 * @form: a #MuvexDataForm
 * @node: the element holding the "result" form
 * @error: return location for a #GError, or NULL
 *
 * Reads the rows of the "result" form child of @node into the form's
 * results; FALSE with @error set (NOT_FORM, WRONG_TYPE).
 */
gboolean muvex_data_form_parse_result (MuvexDataForm *form, MuvexNode *node, GError **error);
/**
 * muvex_data_form_get_title:
 * @form: a #MuvexDataForm
 *
 * Title and instructions, owned by the form; NULL when absent.
 *
 * Returns: (transfer none) (nullable): the title, or NULL
 */
const gchar *muvex_data_form_get_title (MuvexDataForm *form);
/**
 * muvex_data_form_get_instructions:
 * @form: a #MuvexDataForm
 *
 * See muvex_data_form_get_title().
 *
 * Returns: (transfer none) (nullable): the instructions, or NULL
 */
const gchar *muvex_data_form_get_instructions (MuvexDataForm *form);
/**
 * muvex_data_form_field_cmp:
 * @a: a #MuvexDataFormField
 * @b: a #MuvexDataFormField
 *
 * Orders fields by their var.
 */
gint muvex_data_form_field_cmp (const MuvexDataFormField *a, const MuvexDataFormField *b);

G_END_DECLS

#endif
