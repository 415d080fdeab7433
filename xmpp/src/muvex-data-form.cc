// MuvexDataForm: lenient parsing of "jabber:x:data" forms and results, and
// writing submit and result forms.
#include "muvex/muvex-data-form.h"
#include "muvex/muvex-enumtypes.h"
#include "muvex/muvex-utils.h"
#include "muvex-internal.h"

#include <cstring>

// Turns a "jabber:x:data" node into a MuvexDataForm object, lets callers fill in values, and
// writes the form back out as a submit or result node. Parsing builds fields in the order of the
// document, kept in fields_list, while the fields table finds them by var for the setters. A
// setter replaces both the typed value and the raw strings of a field; the submit writer reads the
// typed value and the result writer the raw strings. Result rows take a separate path:
// muvex_data_form_parse_result fills form->results on an existing form and leaves its fields
// alone. Malformed fields are skipped, whereas a missing or wrongly typed x node gives a GError.
#define NS_X_DATA "jabber:x:data"

// The part of the form's state that is reached through self->priv. The reported table maps a
// column's var to its description while result rows are being read, and it owns those
// descriptions.
struct _MuvexDataFormPrivate {
  gchar *title;
  gchar *instructions;
  GHashTable *reported;
  gboolean dispose_has_run;
};

// Also generates muvex_data_form_get_instance_private and muvex_data_form_parent_class, which the
// init and finalize functions below rely on.
G_DEFINE_TYPE_WITH_PRIVATE (MuvexDataForm, muvex_data_form, G_TYPE_OBJECT)

enum {
  // Numbering starts at 1 because GObject reserves property id 0.
  PROP_TITLE = 1,
  PROP_INSTRUCTIONS
};

GQuark
muvex_data_form_error_quark (void)
{
  return g_quark_from_static_string ("muvex-data-form-error");
}

// Slice memory must go back with the type it was allocated with, so options have to come from
// g_slice_new0 (MuvexDataFormFieldOption), as they do in the parser.
static void
option_free (gpointer p)
{
  MuvexDataFormFieldOption *o = static_cast<MuvexDataFormFieldOption *> (p);
  g_free (o->label);
  g_free (o->value);
  g_slice_free (MuvexDataFormFieldOption, o);
}

// Frees a field with all it owns; unset members may stay NULL. The var string also serves as the
// hash key in the tables that hold the field, so no lookup may happen on such an entry once its
// field is freed.
static void
field_free (gpointer p)
{
  MuvexDataFormField *f = static_cast<MuvexDataFormField *> (p);
  g_free (f->var);
  g_free (f->label);
  g_free (f->desc);
  if (f->default_value != NULL)
    muvex_g_value_slice_free (f->default_value);
  if (f->value != NULL)
    muvex_g_value_slice_free (f->value);
  g_strfreev (f->raw_value_contents);
  g_slist_free_full (f->options, option_free);
  g_slice_free (MuvexDataFormField, f);
}

// A row is a list of fields and is itself one element of form->results. An empty row is a NULL
// list, which passes through here harmlessly.
static void
row_free (gpointer p)
{
  g_slist_free_full (static_cast<GSList *> (p), field_free);
}

static void
muvex_data_form_init (MuvexDataForm *self)
{
  self->priv = static_cast<MuvexDataFormPrivate *> (muvex_data_form_get_instance_private (self));
  // This table borrows: keys are the var strings inside the fields and values are the fields
  // themselves, both owned by fields_list. Adding a destroy function here would free them twice.
  self->fields = g_hash_table_new (g_str_hash, g_str_equal);
  // Unlike the fields table, this one owns its values. The key lives inside the value, so it gets
  // no destroy function of its own.
  self->priv->reported = g_hash_table_new_full (g_str_hash, g_str_equal, NULL, field_free);
}

static void
set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MuvexDataFormPrivate *priv = MUVEX_DATA_FORM (object)->priv;
  // The properties are construct-only, so this runs once on a zeroed struct and there is no
  // earlier string to free.
  if (id == PROP_TITLE)
    priv->title = g_value_dup_string (value);
  else if (id == PROP_INSTRUCTIONS)
    priv->instructions = g_value_dup_string (value);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MuvexDataFormPrivate *priv = MUVEX_DATA_FORM (object)->priv;
  if (id == PROP_TITLE)
    g_value_set_string (value, priv->title);
  else if (id == PROP_INSTRUCTIONS)
    g_value_set_string (value, priv->instructions);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
finalize (GObject *object)
{
  MuvexDataForm *self = MUVEX_DATA_FORM (object);
  g_free (self->priv->title);
  g_free (self->priv->instructions);
  // Drops only the index; the fields themselves go with fields_list on the next line.
  g_hash_table_unref (self->fields);
  g_slist_free_full (self->fields_list, field_free);
  g_slist_free_full (self->results, row_free);
  g_hash_table_unref (self->priv->reported);
  // The parent's finalize comes last, since self and priv must still be usable for the lines
  // above.
  G_OBJECT_CLASS (muvex_data_form_parent_class)->finalize (object);
}

static void
muvex_data_form_class_init (MuvexDataFormClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = set_property;
  object_class->get_property = get_property;
  object_class->finalize = finalize;
  const GParamFlags flags
      = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (
      object_class, PROP_TITLE, g_param_spec_string ("title", "title", "Title", NULL, flags));
  g_object_class_install_property (object_class, PROP_INSTRUCTIONS,
      g_param_spec_string ("instructions", "instructions", "Instructions", NULL, flags));
}

// Counts direct children only; deeper descendants with the same name are not seen.
static guint
count_children (MuvexNode *node, const gchar *name)
{
  guint n = 0;
  for (GSList *l = node->children; l != NULL; l = l->next)
    if (!strcmp (static_cast<MuvexNode *> (l->data)->name, name))
      n++;
  return n;
}

/* The head of a field element: var, type and label. */
static gboolean
extract_var_type_and_label (
    MuvexNode *field, const gchar **var, MuvexDataFormFieldType *type, const gchar **label)
{
  // Callers pass in every child of a node, so elements such as "title" are turned away here. The
  // output arguments may be read only after a TRUE return.
  if (strcmp (field->name, "field"))
    return FALSE;
  const gchar *type_text = muvex_node_get_attribute (field, "type");
  gint t;
  // An explicit type must be a known nick, otherwise the field is refused. Without one the type is
  // inferred from the number of values: two "value" children give text-multi, one or none gives
  // text-single.
  if (type_text != NULL)
    {
      if (!muvex_enum_from_nick (MUVEX_TYPE_DATA_FORM_FIELD_TYPE, type_text, &t))
        return FALSE;
    }
  else
    t = count_children (field, "value") >= 2 ? MUVEX_DATA_FORM_FIELD_TYPE_TEXT_MULTI
                                             : MUVEX_DATA_FORM_FIELD_TYPE_TEXT_SINGLE;
  *type = static_cast<MuvexDataFormFieldType> (t);
  *var = muvex_node_get_attribute (field, "var");
  // A field without var could be neither looked up nor answered, so it is accepted only for the
  // fixed type. Callers must therefore expect a NULL var after success.
  if (*var == NULL && *type != MUVEX_DATA_FORM_FIELD_TYPE_FIXED)
    return FALSE;
  *label = muvex_node_get_attribute (field, "label");
  return TRUE;
}

/* The value of a field element by type, and its raw strings. */
static gboolean
get_field_value (MuvexNode *field, MuvexDataFormFieldType type, GValue **value, gchar ***raw)
{
  *value = NULL;
  *raw = NULL;
  // On success the caller owns both *value and *raw. On failure both are NULL, which lets the form
  // parser ignore the return value and simply keep a field without a default.
  MuvexNode *first = muvex_node_get_child (field, "value");
  if (first == NULL)
    return FALSE;
  switch (type)
    {
    case MUVEX_DATA_FORM_FIELD_TYPE_FIXED:
    case MUVEX_DATA_FORM_FIELD_TYPE_HIDDEN:
    case MUVEX_DATA_FORM_FIELD_TYPE_JID_SINGLE:
    case MUVEX_DATA_FORM_FIELD_TYPE_LIST_SINGLE:
    case MUVEX_DATA_FORM_FIELD_TYPE_TEXT_PRIVATE:
      case MUVEX_DATA_FORM_FIELD_TYPE_TEXT_SINGLE: {
        // An empty "value" element counts as an empty string, which is distinct from having no
        // "value" element at all. Further "value" children are ignored for the single-valued
        // types.
        const gchar *text = first->content != NULL ? first->content : "";
        *value = muvex_g_value_slice_new_string (text);
        // The array on the stack only lends its pointer; g_strdupv makes the copy that the caller
        // receives.
        const gchar *v[] = { text, NULL };
        *raw = g_strdupv (const_cast<gchar **> (v));
        return TRUE;
      }
    case MUVEX_DATA_FORM_FIELD_TYPE_JID_MULTI:
    case MUVEX_DATA_FORM_FIELD_TYPE_LIST_MULTI:
      case MUVEX_DATA_FORM_FIELD_TYPE_TEXT_MULTI: {
        GPtrArray *values = g_ptr_array_new ();
        for (GSList *l = field->children; l != NULL; l = l->next)
          {
            MuvexNode *v = static_cast<MuvexNode *> (l->data);
            // Here an empty "value" element is dropped, unlike in the single-valued case. Values
            // "a", empty, "b" give the vector a, b; if all are empty the result is an empty vector
            // and still a success.
            if (!strcmp (v->name, "value") && v->content != NULL)
              g_ptr_array_add (values, g_strdup (v->content));
          }
        // The terminating NULL makes the array a valid string vector, and freeing the GPtrArray
        // with FALSE then hands over that vector. The raw strings are a second copy because the
        // GValue takes this one.
        g_ptr_array_add (values, NULL);
        gchar **strv = reinterpret_cast<gchar **> (g_ptr_array_free (values, FALSE));
        *raw = g_strdupv (strv);
        *value = muvex_g_value_slice_new_take_boxed (G_TYPE_STRV, strv);
        return TRUE;
      }
      case MUVEX_DATA_FORM_FIELD_TYPE_BOOLEAN: {
        const gchar *text = first->content != NULL ? first->content : "";
        gboolean b;
        // Only the four spellings "true", "1", "false" and "0" are accepted, matched exactly.
        // "TRUE" or an empty value fails, so the field has no value instead of a false one.
        if (!strcmp (text, "true") || !strcmp (text, "1"))
          b = TRUE;
        else if (!strcmp (text, "false") || !strcmp (text, "0"))
          b = FALSE;
        else
          return FALSE;
        *value = muvex_g_value_slice_new_boolean (b);
        // The raw string keeps the spelling received: "true" stays "true" here, while a value set
        // through muvex_data_form_set_boolean is stored as "1" or "0".
        const gchar *v[] = { text, NULL };
        *raw = g_strdupv (const_cast<gchar **> (v));
        return TRUE;
      }
    default:
      g_warning ("Data form field of unknown type");
      return FALSE;
    }
}

// Copies var and label, either of which may be NULL, and leaves all other members zeroed so that
// field_free can be called at any stage of filling the field in.
static MuvexDataFormField *
field_new (MuvexDataFormFieldType type, const gchar *var, const gchar *label)
{
  MuvexDataFormField *f = g_slice_new0 (MuvexDataFormField);
  f->type = type;
  f->var = g_strdup (var);
  f->label = g_strdup (label);
  return f;
}

// Hands ownership of the field to the form. It does not look for an existing field of the same
// var, so callers check the table first. The walk to the list's end is acceptable for single
// additions; the parser builds its list differently.
static void
append_field (MuvexDataForm *form, MuvexDataFormField *f)
{
  form->fields_list = g_slist_append (form->fields_list, f);
  if (f->var != NULL)
    g_hash_table_insert (form->fields, f->var, f);
}

MuvexDataForm *
muvex_data_form_new_from_node (MuvexNode *x, GError **error)
{
  g_return_val_if_fail (x != NULL, NULL);
  if (!muvex_node_matches (x, "x", NS_X_DATA))
    {
      g_set_error_literal (error, MUVEX_DATA_FORM_ERROR, MUVEX_DATA_FORM_ERROR_NOT_FORM, "Invalid 'x' node");
      return NULL;
    }
  const gchar *type = muvex_node_get_attribute (x, "type");
  // A form of type "submit" or "cancel" is refused here, as is one without a type. The check comes
  // before the object is created, so the error paths have nothing to release.
  if (muvex_strdiff (type, "form") && muvex_strdiff (type, "result"))
    {
      g_set_error (error, MUVEX_DATA_FORM_ERROR, MUVEX_DATA_FORM_ERROR_WRONG_TYPE,
          "'type' attribute is not 'form' or 'result': %s", type != NULL ? type : "(null)");
      return NULL;
    }
  MuvexDataForm *form = MUVEX_DATA_FORM (
      g_object_new (MUVEX_TYPE_DATA_FORM, "title", muvex_node_get_content_from_child (x, "title"),
          "instructions", muvex_node_get_content_from_child (x, "instructions"), NULL));
  /* The fields and options are gathered in reverse and turned round at
   * the end: a peer's form may hold very many, and appending each anew
   * would make reading it quadratic. */
  GSList *fields = NULL;
  for (GSList *l = x->children; l != NULL; l = l->next)
    {
      MuvexNode *node = static_cast<MuvexNode *> (l->data);
      const gchar *var, *label;
      MuvexDataFormFieldType ftype;
      if (!extract_var_type_and_label (node, &var, &ftype, &label))
        continue;
      MuvexDataFormField *f = field_new (ftype, var, label);
      f->desc = g_strdup (muvex_node_get_content_from_child (node, "desc"));
      // Presence alone decides; any content of the "required" element is ignored.
      f->required = muvex_node_get_child (node, "required") != NULL;
      if (ftype == MUVEX_DATA_FORM_FIELD_TYPE_LIST_SINGLE || ftype == MUVEX_DATA_FORM_FIELD_TYPE_LIST_MULTI)
        {
          for (GSList *o = node->children; o != NULL; o = o->next)
            {
              MuvexNode *opt = static_cast<MuvexNode *> (o->data);
              if (strcmp (opt->name, "option"))
                continue;
              const gchar *value = muvex_node_get_content_from_child (opt, "value");
              // An option without a value could not be chosen in an answer, so it is skipped,
              // while a missing label is tolerated and stays NULL.
              if (value == NULL)
                continue;
              MuvexDataFormFieldOption *option = g_slice_new0 (MuvexDataFormFieldOption);
              option->label = g_strdup (muvex_node_get_attribute (opt, "label"));
              option->value = g_strdup (value);
              f->options = g_slist_prepend (f->options, option);
            }
          f->options = g_slist_reverse (f->options);
          // A list field needs at least one usable option to be kept. The field is not yet in the
          // list or the table at this point, so it can be freed directly.
          if (f->options == NULL)
            {
              field_free (f);
              continue;
            }
        }
      // Parsing sets default_value and leaves value NULL. That difference lets
      // muvex_data_form_submit tell a value the caller chose from one the form merely proposed.
      get_field_value (node, ftype, &f->default_value, &f->raw_value_contents);
      fields = g_slist_prepend (fields, f);
      // When two fields share a var, both stay in the list but the later one wins the lookup.
      // g_hash_table_insert keeps the first field's var as key, which remains valid because that
      // field is still owned by the list.
      if (f->var != NULL)
        g_hash_table_insert (form->fields, f->var, f);
    }
  form->fields_list = g_slist_reverse (fields);
  return form;
}

MuvexDataForm *
muvex_data_form_new_from_form (MuvexNode *node, GError **error)
{
  MuvexNode *x = muvex_node_get_child_ns (node, "x", NS_X_DATA);
  if (x == NULL)
    {
      g_set_error_literal (error, MUVEX_DATA_FORM_ERROR, MUVEX_DATA_FORM_ERROR_NOT_FORM, "No 'x' node");
      return NULL;
    }
  return muvex_data_form_new_from_node (x, error);
}

// Takes over value: it ends up in the field, or is freed when the field is unknown and create is
// FALSE. The declared type of the field is not compared with the kind of value, so setting a
// string on a boolean field replaces its value with a string.
static gboolean
data_form_set_value (MuvexDataForm *form, const gchar *var, GValue *value, gboolean create)
{
  g_return_val_if_fail (var != NULL, FALSE);
  g_return_val_if_fail (value != NULL, FALSE);
  MuvexDataFormField *f = static_cast<MuvexDataFormField *> (g_hash_table_lookup (form->fields, var));
  if (f == NULL)
    {
      if (!create)
        {
          muvex_g_value_slice_free (value);
          return FALSE;
        }
      // Type 0 marks a field whose type was never declared. add_field_node tests for it and then
      // writes no "type" attribute.
      f = field_new (static_cast<MuvexDataFormFieldType> (0), var, NULL);
      append_field (form, f);
    }
  if (f->value != NULL)
    muvex_g_value_slice_free (f->value);
  f->value = value;
  // The raw strings must be rebuilt together with the value, since muvex_data_form_add_to_node
  // writes them and would otherwise send the old content. default_value is left as parsed.
  g_strfreev (f->raw_value_contents);
  if (G_VALUE_HOLDS_STRING (value))
    {
      const gchar *v[] = { g_value_get_string (value), NULL };
      f->raw_value_contents = g_strdupv (const_cast<gchar **> (v));
    }
  else if (G_VALUE_HOLDS_BOOLEAN (value))
    {
      const gchar *v[] = { g_value_get_boolean (value) ? "1" : "0", NULL };
      f->raw_value_contents = g_strdupv (const_cast<gchar **> (v));
    }
  else
    {
      // The public setters produce strings, booleans and string vectors only. A setter for another
      // kind of value needs its own branch here and in muvex_data_form_submit.
      g_assert (G_VALUE_HOLDS (value, G_TYPE_STRV));
      f->raw_value_contents = g_strdupv (static_cast<gchar **> (g_value_get_boxed (value)));
    }
  return TRUE;
}

// Returns FALSE when the form has no field named var and create_if_missing is FALSE; the form is
// then unchanged. The same holds for the string and string vector setters.
gboolean
muvex_data_form_set_boolean (
    MuvexDataForm *form, const gchar *var, gboolean value, gboolean create_if_missing)
{
  g_return_val_if_fail (MUVEX_IS_DATA_FORM (form), FALSE);
  return data_form_set_value (form, var, muvex_g_value_slice_new_boolean (value), create_if_missing);
}

gboolean
muvex_data_form_set_string (
    MuvexDataForm *form, const gchar *var, const gchar *value, gboolean create_if_missing)
{
  g_return_val_if_fail (MUVEX_IS_DATA_FORM (form), FALSE);
  return data_form_set_value (form, var, muvex_g_value_slice_new_string (value), create_if_missing);
}

gboolean
muvex_data_form_set_strv (
    MuvexDataForm *form, const gchar *var, const gchar *const *values, gboolean create_if_missing)
{
  g_return_val_if_fail (MUVEX_IS_DATA_FORM (form), FALSE);
  return data_form_set_value (
      form, var, muvex_g_value_slice_new_boxed (G_TYPE_STRV, values), create_if_missing);
}

gboolean
muvex_data_form_set_type (MuvexDataForm *form, const gchar *form_type)
{
  g_return_val_if_fail (MUVEX_IS_DATA_FORM (form), FALSE);
  g_return_val_if_fail (form_type != NULL, FALSE);
  // An existing FORM_TYPE is never overwritten, whether it was parsed or set earlier; the caller
  // learns of it through the FALSE return.
  if (g_hash_table_lookup (form->fields, "FORM_TYPE") != NULL)
    return FALSE;
  MuvexDataFormField *f = field_new (MUVEX_DATA_FORM_FIELD_TYPE_HIDDEN, "FORM_TYPE", NULL);
  // Value, default and raw strings are all filled so that the field looks the same to both writers
  // and to code that reads the default.
  f->default_value = muvex_g_value_slice_new_string (form_type);
  f->value = muvex_g_value_slice_new_string (form_type);
  const gchar *v[] = { form_type, NULL };
  f->raw_value_contents = g_strdupv (const_cast<gchar **> (v));
  append_field (form, f);
  return TRUE;
}

/* Appends a new child @name in @parent's namespace holding @content (none
 * when NULL) in constant time: *@last is @parent's last child link, NULL
 * at first.  A form's fields and values may come from a peer, so appending
 * each at the end of the list anew would make writing a long form
 * quadratic. */
static MuvexNode *
append_child (MuvexNode *parent, GSList **last, const gchar *name, const gchar *content)
{
  MuvexNode *child = muvex_node_new (name, muvex_node_get_ns (parent));
  if (content != NULL)
    muvex_node_set_content (child, content);
  _muvex_node_append_parsed_child (parent, last, child);
  return child;
}

// The caller must pass the same last pointer for all fields of one x node, starting at NULL while
// x has no children. The returned node needs a fresh pointer of its own for its values.
static MuvexNode *
add_field_node (MuvexNode *x, GSList **last, MuvexDataFormField *f)
{
  MuvexNode *node = append_child (x, last, "field", NULL);
  muvex_node_set_attribute (node, "var", f->var);
  if (f->type != 0)
    muvex_node_set_attribute (node, "type", muvex_enum_to_nick (MUVEX_TYPE_DATA_FORM_FIELD_TYPE, f->type));
  return node;
}

void
muvex_data_form_submit (MuvexDataForm *form, MuvexNode *node)
{
  g_return_if_fail (MUVEX_IS_DATA_FORM (form));
  MuvexNode *x = muvex_node_add_child_ns (node, "x", NS_X_DATA);
  muvex_node_set_attribute (x, "type", "submit");
  GSList *last_field = NULL;
  for (GSList *l = form->fields_list; l != NULL; l = l->next)
    {
      MuvexDataFormField *f = static_cast<MuvexDataFormField *> (l->data);
      if (f->var == NULL)
        continue;
      GValue *value = f->value;
      // Hidden fields are sent back with the form's own default when the caller did not set them,
      // so FORM_TYPE survives a round trip. Other fields are left out unless set: a text field
      // with default "x" that was never touched is not submitted.
      if (value == NULL && f->type == MUVEX_DATA_FORM_FIELD_TYPE_HIDDEN)
        value = f->default_value;
      if (value == NULL)
        continue;
      MuvexNode *field = add_field_node (x, &last_field, f);
      GSList *last_value = NULL;
      if (G_VALUE_HOLDS_BOOLEAN (value))
        append_child (field, &last_value, "value", g_value_get_boolean (value) ? "1" : "0");
      else if (G_VALUE_HOLDS_STRING (value))
        append_child (field, &last_value, "value", g_value_get_string (value));
      else if (G_VALUE_HOLDS (value, G_TYPE_STRV))
        {
          gchar **strv = static_cast<gchar **> (g_value_get_boxed (value));
          // Each string becomes its own "value" child. An empty vector still yields the field
          // element, just without children, which differs from a field that is left out.
          for (guint i = 0; strv != NULL && strv[i] != NULL; i++)
            append_child (field, &last_value, "value", strv[i]);
        }
    }
}

void
muvex_data_form_add_to_node (MuvexDataForm *form, MuvexNode *node)
{
  g_return_if_fail (MUVEX_IS_DATA_FORM (form));
  MuvexNode *x = muvex_node_add_child_ns (node, "x", NS_X_DATA);
  muvex_node_set_attribute (x, "type", "result");
  GSList *last_field = NULL;
  for (GSList *l = form->fields_list; l != NULL; l = l->next)
    {
      MuvexDataFormField *f = static_cast<MuvexDataFormField *> (l->data);
      if (f->var == NULL)
        continue;
      MuvexNode *field = add_field_node (x, &last_field, f);
      /* A field without values is written without "value" children. */
      GSList *last_value = NULL;
      // Works from the raw strings, so a parsed boolean received as "true" is written as "true"
      // again. Parsed defaults are included as well, unlike in a submit form where only hidden
      // ones are.
      for (guint i = 0; f->raw_value_contents != NULL && f->raw_value_contents[i] != NULL; i++)
        append_child (field, &last_value, "value", f->raw_value_contents[i]);
    }
}

gboolean
muvex_data_form_parse_result (MuvexDataForm *form, MuvexNode *node, GError **error)
{
  g_return_val_if_fail (MUVEX_IS_DATA_FORM (form), FALSE);
  MuvexNode *x = muvex_node_get_child_ns (node, "x", NS_X_DATA);
  if (x == NULL)
    {
      g_set_error_literal (error, MUVEX_DATA_FORM_ERROR, MUVEX_DATA_FORM_ERROR_NOT_FORM, "No 'x' node");
      return FALSE;
    }
  const gchar *type = muvex_node_get_attribute (x, "type");
  if (muvex_strdiff (type, "result"))
    {
      g_set_error (error, MUVEX_DATA_FORM_ERROR, MUVEX_DATA_FORM_ERROR_WRONG_TYPE,
          "'type' attribute is not 'result': %s", type != NULL ? type : "(null)");
      return FALSE;
    }
  // The column descriptions are read before any item, so the position of "reported" among the
  // children of x does not matter. Its presence selects the table layout; without it the fields
  // directly under x form a single row.
  MuvexNode *reported = muvex_node_get_child (x, "reported");
  if (reported != NULL)
    {
      for (GSList *l = reported->children; l != NULL; l = l->next)
        {
          const gchar *var, *label;
          MuvexDataFormFieldType ftype;
          // The var test runs only after the extraction succeeded, when var is sure to be set.
          // Fixed columns may lack a var, and without one no item field could refer to them.
          if (!extract_var_type_and_label (static_cast<MuvexNode *> (l->data), &var, &ftype, &label)
              || var == NULL)
            continue;
          MuvexDataFormField *f = field_new (ftype, var, label);
          // For a repeated var this must be replace, not insert. The old description is freed
          // along with its var string, and insert would keep that freed string as the key; replace
          // switches to the new field's var.
          g_hash_table_replace (form->priv->reported, f->var, f);
        }
      for (GSList *l = x->children; l != NULL; l = l->next)
        {
          MuvexNode *item = static_cast<MuvexNode *> (l->data);
          if (strcmp (item->name, "item"))
            continue;
          GSList *row = NULL;
          for (GSList *k = item->children; k != NULL; k = k->next)
            {
              MuvexNode *field = static_cast<MuvexNode *> (k->data);
              if (strcmp (field->name, "field"))
                continue;
              const gchar *var = muvex_node_get_attribute (field, "var");
              // A cell is matched to its column by var, and one that names no reported column is
              // skipped. The type comes from the column, so a "type" attribute on the cell has no
              // effect.
              MuvexDataFormField *desc = var == NULL ? NULL
                                                     : static_cast<MuvexDataFormField *> (
                                                         g_hash_table_lookup (form->priv->reported, var));
              if (desc == NULL)
                continue;
              GValue *value;
              gchar **raw;
              // A cell whose text does not fit the column type is left out of the row. With a
              // boolean column, "1" becomes TRUE but "maybe" gives no cell, so a row can be
              // shorter than the column list and cells should be found by var, not by position.
              if (!get_field_value (field, desc->type, &value, &raw))
                continue;
              // Result fields carry only the typed value, so the raw copy is released at once.
              g_strfreev (raw);
              MuvexDataFormField *f = field_new (desc->type, var, desc->label);
              f->value = value;
              row = g_slist_prepend (row, f);
            }
          // An item with no usable cells is still added, as an empty row, so the rows keep
          // matching the items.
          form->results = g_slist_prepend (form->results, g_slist_reverse (row));
        }
    }
  else
    {
      GSList *row = NULL;
      for (GSList *l = x->children; l != NULL; l = l->next)
        {
          MuvexNode *field = static_cast<MuvexNode *> (l->data);
          const gchar *var, *label;
          MuvexDataFormFieldType ftype;
          // There are no column descriptions in this layout, so each field supplies its own type,
          // or has it inferred from its number of values. Children of x that are not fields are
          // passed over here.
          if (!extract_var_type_and_label (field, &var, &ftype, &label))
            continue;
          GValue *value;
          gchar **raw;
          if (!get_field_value (field, ftype, &value, &raw))
            continue;
          g_strfreev (raw);
          MuvexDataFormField *f = field_new (ftype, var, NULL);
          f->value = value;
          row = g_slist_prepend (row, f);
        }
      form->results = g_slist_prepend (form->results, row);
    }
  form->results = g_slist_reverse (form->results);
  return TRUE;
}

// The string belongs to the form and must not be freed; it stays valid as long as the form does.
// It may be NULL. The same applies to the instructions.
const gchar *
muvex_data_form_get_title (MuvexDataForm *form)
{
  g_return_val_if_fail (MUVEX_IS_DATA_FORM (form), NULL);
  return form->priv->title;
}

const gchar *
muvex_data_form_get_instructions (MuvexDataForm *form)
{
  g_return_val_if_fail (MUVEX_IS_DATA_FORM (form), NULL);
  return form->priv->instructions;
}

// Compares by var alone, so fields with equal var but different values count as equal. g_strcmp0
// accepts NULL and sorts it first, which matters for fixed fields without a var.
gint
muvex_data_form_field_cmp (const MuvexDataFormField *a, const MuvexDataFormField *b)
{
  return g_strcmp0 (a->var, b->var);
}
