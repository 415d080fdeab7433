/* The content repository starts and stops; a class's storage and schema
   attributes, the group constraints, the builder's private state, the XML
   helpers and the workspace paths are part of its interface.  */
#include <xevostra/lostrave.h>
#include <xevostra/lostrave_dbobject.h>
#include <xevostra/lostrave_query_builder.h>
#include <xevostra/lostrave_schema.h>
#include <xevostra/lostrave_view.h>
#include <xevostra/lostrave_workspace.h>

int
main (void)
{
  const gchar *(*attributes[]) (gpointer, const gchar *) = { lostrave_core_class_get_property_table,
    lostrave_core_class_get_property_colname, lostrave_core_class_get_property_tablefield };
  const gchar *(*tables[]) (gpointer) = { lostrave_core_class_get_table, lostrave_core_class_get_tables };
  void *interface[] = { (void *) lostrave_schema_lookup_type, (void *) lostrave_schema_lookup_type_member,
    (void *) lostrave_type_register, (void *) lostrave_type_register_abstract,
    (void *) lostrave_core_class_get_type_attr, (void *) lostrave_core_class_get_property_attr,
    (void *) lostrave_query_builder_free, (void *) lostrave_query_builder_private_new,
    (void *) lostrave_group_constraint_add_constraint, (void *) lostrave_core_xml_get_node_by_name,
    (void *) lostrave_core_xml_get_attribute_content,
    (void *) lostrave_core_xml_get_child_attribute_content_by_name, (void *) _lostrave_workspace_get_path,
    (void *) _lostrave_workspace_get_by_path, (void *) _lostrave_workspace_context_get_path };
  if (!attributes[0] || !tables[0] || !interface[0])
    return 1;
  lostrave_init ();
  /* A group joins constraints by OR or AND only. */
  LostraveGroupConstraint *group = lostrave_group_constraint_new ("AND");
  if (group == NULL || !G_TYPE_CHECK_INSTANCE_TYPE (group, lostrave_group_constraint_get_type ()))
    return 1;
  g_object_unref (group);
  const gchar *allowed[] = { "yes", "no", NULL };
  if (!lostrave_core_xml_attribute_is_allowed (allowed, "no")
      || lostrave_core_xml_attribute_is_allowed (allowed, "maybe"))
    return 1;
  lostrave_close ();
  return 0;
}
