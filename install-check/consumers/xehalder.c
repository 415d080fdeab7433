/* A dictionary entry's reference follows its value.  */
#include <string.h>
#include <xehalder/model-dictionary.h>
#include <xehalder/model-list.h>

int
main (void)
{
  ModelSimpleDictionary *d = model_simple_dictionary_new ();
  model_simple_dictionary_set_string (d, "name", "before", TRUE);
  /* The reference is taken while the value is still "before" and read after the second set, so it
     must look the entry up again instead of keeping the old value. */
  ModelReference *r = model_dictionary_get_reference (MODEL_DICTIONARY (d), "name");
  model_simple_dictionary_set_string (d, "name", "after", TRUE);
  ModelObject *v = model_reference_get_value (r);
  int ok = strcmp (model_string_peek (v), "after") == 0;
  ModelSimpleList *list = g_object_new (MODEL_TYPE_SIMPLE_LIST, NULL);
  model_simple_list_append (list, MODEL_OBJECT (d));
  ok = ok && model_list_n_children (MODEL_LIST (list)) == 1;
  g_object_unref (list);
  /* The value and the reference are each owned by the caller and released separately. */
  g_object_unref (v);
  g_object_unref (r);
  g_object_unref (d);
  return ok ? 0 : 1;
}
