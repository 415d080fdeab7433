/* View classes: their definition files, registration and CREATE VIEW. */
#ifndef XEVOSTRA_LOSTRAVE_CORE_VIEW_H
#define XEVOSTRA_LOSTRAVE_CORE_VIEW_H

#include "lostrave_core_dbobject.h"
#include <libxml/tree.h>
#include <xevostra/lostrave_view.h>

G_BEGIN_DECLS

/* One join of a view: "TYPE JOIN table ON left = right". */
typedef struct {
  gchar *type;
  gchar *table;
  gchar *left_table;
  gchar *left_column;
  gpointer left_class;
  gchar *right_table;
  gchar *right_column;
  gpointer right_class;
  LostraveCoreSchemaTypePropertyAttr *left_property;
  LostraveCoreSchemaTypePropertyAttr *right_property;
} LostraveCoreViewJoin;

/**
 * lostrave_core_views_read_dir:
 * @path: the folder of view files, or one view file
 *
 * Reads every view file (name ending in ".xml") of PATH, or one file, and registers the views they
 * define.
 */
void lostrave_core_views_read_dir (const gchar *path);
/**
 * lostrave_core_views_read_file:
 * @path: the view file
 *
 * Reads the view file @path and registers the views it defines.
 */
void lostrave_core_views_read_file (const gchar *path);

/**
 * lostrave_core_view_type_register:
 * @type_attr: the type attributes of the view
 * @parent: the parent type, LostraveView
 *
 * Registers the view class of TYPE_ATTR under LostraveView (PARENT must be given); an existing type
 * of that name is returned as it is.
 *
 * Returns: the view's type; G_TYPE_INVALID on failure
 */
GType lostrave_core_view_type_register (LostraveCoreSchemaTypeAttr *type_attr, GType parent);
/**
 * lostrave_core_view_build_create_view_command:
 * @lorq: the connection whose database the command is for
 * @klass: the class structure of a view class
 *
 * The CREATE VIEW command of KLASS (a new string), or NULL.
 *
 * Returns: (transfer full) (nullable): the command, or NULL
 */
gchar *lostrave_core_view_build_create_view_command (LostraveConnection *lorq, gpointer klass);

/* The XML helpers of definition files are public, in lostrave_view.h. */

G_END_DECLS

#endif
