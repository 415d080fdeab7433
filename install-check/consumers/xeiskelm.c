/* A tree model over a list of one row shows the row's name.  */
#include <string.h>
#include <xeiskelm/model-gtk-tree-model.h>

int
main (void)
{
  ModelSimpleList *list = g_object_new (MODEL_TYPE_SIMPLE_LIST, NULL);
  ModelSimpleDictionary *row = model_simple_dictionary_new ();
  model_simple_dictionary_set_string (row, "name", "first", TRUE);
  model_simple_list_append (list, MODEL_OBJECT (row));
  /* Keys and types run in parallel, one pair per column, and their length is the 1 passed below;
     column 0 is thus the string "name". */
  const gchar *keys[] = { "name" };
  GType types[] = { G_TYPE_STRING };
  ModelGtkTreeModel *model = model_gtk_tree_model_new (MODEL_LIST (list), 1, keys, types, TRUE);
  GtkTreeIter iter;
  gchar *name = NULL;
  int ok = gtk_tree_model_get_iter_first (GTK_TREE_MODEL (model), &iter);
  /* The iterator is usable only if a first row was found. The string fetched is a copy, freed
     below, and -1 ends the column list. */
  if (ok)
    gtk_tree_model_get (GTK_TREE_MODEL (model), &iter, 0, &name, -1);
  ok = ok && name && strcmp (name, "first") == 0;
  g_free (name);
  g_object_unref (model);
  g_object_unref (row);
  g_object_unref (list);
  return ok ? 0 : 1;
}
