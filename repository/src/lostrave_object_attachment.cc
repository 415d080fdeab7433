// Attachments of stored objects: records of files kept below the blob
// directory.
#include "lostrave_private.h"

#include "lostrave_core_dbobject.h"
#include "lostrave_core_object_parameter.h"

namespace {
// Class name passed to the core helpers by every function below; the wrappers differ only in the
// operation they request.
const gchar ATTACHMENT_CLASS[] = "lostrave_attachment";

LostraveConnection *
connection_of (LostraveObject *self)
{
  return LOSTRAVE_DBOBJECT (self)->dbpriv->lorq;
}

const gchar *
guid_of (LostraveObject *self)
{
  return LOSTRAVE_DBOBJECT (self)->dbpriv->guid;
}

// One name/value pair of text.
void
set_text (LostraveObjectParameter *parameter, const gchar *name, const gchar *text)
{
  // The name pointer is borrowed, so it must outlive the pair; callers pass string literals. The
  // text is copied into the value, which has to be unset later.
  parameter->name = name;
  g_value_init (&parameter->value, G_TYPE_STRING);
  g_value_set_string (&parameter->value, text);
}
} // namespace

LostraveObject *
lostrave_object_create_attachment (
    LostraveObject *self, const gchar *name, const gchar *title, const gchar *mimetype)
{
  g_return_val_if_fail (LOSTRAVE_IS_OBJECT (self), NULL);
  if (!lostrave_core_object_is_fetched (self))
    return NULL;
  LostraveConnection *lorq = connection_of (self);
  const gchar *guid = guid_of (self);
  // Only a non-empty name is checked for being taken. An empty one skips the query but is still
  // passed on as a parameter below, so it never counts as a duplicate here.
  if (name != NULL && *name != '\0')
    {
      LostraveQueryBuilder *builder
          = lostrave_core_object_parameter_query_builder (lorq, ATTACHMENT_CLASS, guid);
      if (builder == NULL)
        return NULL;
      GValue v = G_VALUE_INIT;
      g_value_init (&v, G_TYPE_STRING);
      g_value_set_string (&v, name);
      gboolean added = lostrave_query_builder_add_constraint (builder, "name", "=", &v);
      g_value_unset (&v);
      // A constraint that could not be added also leaves 0 here, which is why added is tested
      // separately before the count is trusted. The builder is released ahead of both returns.
      guint taken = added ? lostrave_query_builder_count (builder) : 0;
      g_object_unref (builder);
      if (!added)
        return NULL;
      if (taken > 0)
        {
          lostrave_core_connection_report (lorq, LORQ_ERR_NAME_EXISTS, NULL, TRUE);
          return NULL;
        }
    }
  // Zero-filled because g_value_init requires a cleared GValue. Three slots match the three
  // optional texts.
  LostraveObjectParameter parameters[3] = {};
  guint n = 0;
  if (name != NULL)
    set_text (&parameters[n++], "name", name);
  if (title != NULL)
    set_text (&parameters[n++], "title", title);
  if (mimetype != NULL)
    set_text (&parameters[n++], "mimetype", mimetype);
  LostraveObject *attachment = NULL;
  if (n > 0)
    attachment = lostrave_core_object_parameters_create (lorq, ATTACHMENT_CLASS, guid, n, parameters);
  else
    {
      // Nothing given: an attachment that only knows its parent.
      attachment = lostrave_object_new (lorq, ATTACHMENT_CLASS, NULL);
      // A failed create drops the new object, so the caller gets NULL and never an attachment
      // without a record.
      if (attachment != NULL)
        {
          g_object_set (attachment, "parentguid", guid, NULL);
          if (!lostrave_object_create (attachment))
            g_clear_object (&attachment);
        }
    }
  // Only the first n slots were initialised. With title and mimetype but no name, n is 2 and slots
  // 0 and 1 are unset.
  for (guint i = 0; i < n; i++)
    g_value_unset (&parameters[i].value);
  return attachment;
}

LostraveObject **
lostrave_object_list_attachments (LostraveObject *self, guint *n_objects)
{
  g_return_val_if_fail (LOSTRAVE_IS_OBJECT (self), NULL);
  if (n_objects != NULL)
    *n_objects = 0;
  // The error is discarded, so callers learn of a failure only through a NULL list. The count was
  // zeroed first and stays 0 then; otherwise it is found by walking to the terminating NULL.
  GError *error = NULL;
  LostraveObject **all = lostrave_core_object_list_owned (self, ATTACHMENT_CLASS, &error);
  g_clear_error (&error);
  if (n_objects != NULL)
    for (LostraveObject **o = all; o != NULL && *o != NULL; o++)
      (*n_objects)++;
  return all;
}

LostraveObject **
lostrave_object_find_attachments (
    LostraveObject *self, guint n_params, const LostraveObjectParameter *parameters)
{
  g_return_val_if_fail (LOSTRAVE_IS_OBJECT (self), NULL);
  return lostrave_core_object_find_owned (self, ATTACHMENT_CLASS, n_params, parameters);
}

// Asks for LOSTRAVE_CORE_REMOVAL_DELETE, whereas the purge function below picks between the two
// purge modes.
gboolean
lostrave_object_delete_attachments (
    LostraveObject *self, guint n_params, const LostraveObjectParameter *parameters)
{
  g_return_val_if_fail (LOSTRAVE_IS_OBJECT (self), FALSE);
  return lostrave_core_object_remove_owned (
      self, ATTACHMENT_CLASS, LOSTRAVE_CORE_REMOVAL_DELETE, n_params, parameters);
}

gboolean
lostrave_object_purge_attachments (
    LostraveObject *self, gboolean remove_files, guint n_params, const LostraveObjectParameter *parameters)
{
  g_return_val_if_fail (LOSTRAVE_IS_OBJECT (self), FALSE);
  // remove_files decides only the removal mode; the choice of attachments by the parameters is the
  // same either way.
  return lostrave_core_object_remove_owned (self, ATTACHMENT_CLASS,
      remove_files ? LOSTRAVE_CORE_REMOVAL_PURGE_WITH_FILE : LOSTRAVE_CORE_REMOVAL_PURGE, n_params,
      parameters);
}

gboolean
lostrave_object_has_attachments (LostraveObject *self)
{
  g_return_val_if_fail (LOSTRAVE_IS_OBJECT (self), FALSE);
  return lostrave_core_object_has_owned (self, ATTACHMENT_CLASS);
}
