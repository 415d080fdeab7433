/* Object XML: the one document shape in which objects travel between
   repositories and in notices. */
#ifndef XEVOSTRA_LOSTRAVE_CORE_OBJECT_XML_H
#define XEVOSTRA_LOSTRAVE_CORE_OBJECT_XML_H

#include <libxml/tree.h>
#include <xevostra/lostrave_connection.h>

G_BEGIN_DECLS

/* Documents longer than this are refused unread. */
#define LOSTRAVE_OBJECT_XML_MAX_SIZE (64u * 1024u * 1024u)

/* The whole document of one object, "purge" set to "no" (g_free() it).
   Private properties are written only when the user logged in on the
   object's connection may read them. */
gchar *lostrave_core_object_to_xml (GObject *object);
/* The same without any private property, for texts that anyone may read. */
gchar *lostrave_core_object_to_public_xml (GObject *object);
/* A new document holding only the root element (xmlFreeDoc() it). */
xmlDocPtr lostrave_core_object_create_xml_doc (void);
/* The indented UTF-8 text of DOC (g_free() it). */
gchar *lostrave_core_object_xml_doc_to_text (xmlDocPtr doc);
/* Writes OBJECT's attributes and property elements into NODE. */
void _write_nodes (GObject *object, xmlNodePtr node);
/* Parses TEXT and checks its root: on success *DOC (free it) and *ROOT are
   set, else both are NULL.  Documents with a document type declaration are
   refused, nothing is fetched from the network. */
gboolean lostrave_core_object_get_xml_doc (
    LostraveConnection *lorq, const gchar *text, xmlDocPtr *doc, xmlNodePtr *root);
/* The first element among NODE and its following siblings, or NULL. */
xmlNodePtr _get_type_node (xmlNodePtr node);
/* Reads the chain of sibling nodes starting at NODE into OBJECT; FALSE
   (with the connection's error set) for a missing link target without
   FORCE. */
gboolean _nodes2object (GObject *object, xmlNodePtr node, gboolean force);

/* Whether the document an object was read from (by _nodes2object) gave
   the property NAME a value. */
gboolean lostrave_core_object_xml_carried (GObject *object, const gchar *name);
/* The new schema object for the object element NODE, or NULL with a
   warning when its name is no instantiable schema class. */
GObject *lostrave_core_object_new_for_node (LostraveConnection *lorq, xmlNodePtr node);
/* The unsaved objects of TEXT in a NULL-terminated array, the last element
   of the document first; NULL when none.  The caller owns both. */
GObject **lostrave_core_object_from_xml (LostraveConnection *lorq, const gchar *text, gboolean force);
/* A string value read from an element's text, its references decoded once
   more (g_free() it). */
gchar *lostrave_core_object_xml_decode (const gchar *text);
/* The name of an object action in documents ("none" for any other code). */
const gchar *lostrave_core_object_action_name (gint action);

G_END_DECLS

#endif
