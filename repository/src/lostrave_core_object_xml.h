/* Object XML: the one document shape in which objects travel between
   repositories and in notices. */
#ifndef XEVOSTRA_LOSTRAVE_CORE_OBJECT_XML_H
#define XEVOSTRA_LOSTRAVE_CORE_OBJECT_XML_H

#include <libxml/tree.h>
#include <xevostra/lostrave_connection.h>

G_BEGIN_DECLS

/* Documents longer than this are refused unread. */
#define LOSTRAVE_OBJECT_XML_MAX_SIZE (64u * 1024u * 1024u)

/**
 * lostrave_core_object_to_xml:
 * @object: the object to write
 *
 * The whole document of one object, "purge" set to "no" (g_free() it).
 * Private properties are written only when the user logged in on the
 * object's connection may read them.
 *
 * Returns: (transfer full) (nullable): the document, or NULL
 */
gchar *lostrave_core_object_to_xml (GObject *object);
/**
 * lostrave_core_object_to_public_xml:
 * @object: the object to write
 *
 * The same without any private property, for texts that anyone may read.
 *
 * Returns: (transfer full) (nullable): the document, or NULL
 */
gchar *lostrave_core_object_to_public_xml (GObject *object);
/* A new document holding only the root element (xmlFreeDoc() it). */
xmlDocPtr lostrave_core_object_create_xml_doc (void);
/**
 * lostrave_core_object_xml_doc_to_text:
 * @doc: the document
 *
 * The indented UTF-8 text of DOC (g_free() it).
 *
 * Returns: (transfer full) (nullable): the text, or NULL when it cannot be written
 */
gchar *lostrave_core_object_xml_doc_to_text (xmlDocPtr doc);
/**
 * _write_nodes:
 * @object: the object written
 * @node: the element the attributes and property elements are written into
 *
 * Writes OBJECT's attributes and property elements into NODE.
 */
void _write_nodes (GObject *object, xmlNodePtr node);
/**
 * lostrave_core_object_get_xml_doc:
 * @lorq: unused
 * @text: the document's text
 * @doc: (out): where the parsed document is put
 * @root: (out): where its root element is put
 *
 * Parses TEXT and checks its root: on success *DOC (free it) and *ROOT are set, else both are NULL.
 * Documents with a document type declaration are refused, nothing is fetched from the network.
 *
 * Returns: TRUE when the document was parsed and has the right root
 */
gboolean lostrave_core_object_get_xml_doc (
    LostraveConnection *lorq, const gchar *text, xmlDocPtr *doc, xmlNodePtr *root);
/**
 * _get_type_node:
 * @node: (nullable): the first node to look at, or NULL
 *
 * The first element among NODE and its following siblings, or NULL.
 *
 * Returns: (transfer none) (nullable): the element, or NULL
 */
xmlNodePtr _get_type_node (xmlNodePtr node);
/**
 * _nodes2object:
 * @object: the object the values are read into
 * @node: (nullable): the first node of the chain
 * @force: TRUE to set a link to an object that is not stored to 0 rather than fail
 *
 * Reads the chain of sibling nodes starting at NODE into OBJECT; FALSE (with the connection's error
 * set) for a missing link target without FORCE.
 *
 * Returns: TRUE when every node was read
 */
gboolean _nodes2object (GObject *object, xmlNodePtr node, gboolean force);

/**
 * lostrave_core_object_xml_carried:
 * @object: an object read by _nodes2object()
 * @name: the property's name
 *
 * Whether the document an object was read from (by _nodes2object) gave the property NAME a value.
 *
 * Returns: TRUE when the document gave the property a value
 */
gboolean lostrave_core_object_xml_carried (GObject *object, const gchar *name);
/**
 * lostrave_core_object_new_for_node:
 * @lorq: the connection of the new object
 * @node: the object element
 *
 * The new schema object for the object element NODE, or NULL with a warning when its name is no
 * instantiable schema class.
 *
 * Returns: (transfer full) (nullable): the new object, or NULL
 */
GObject *lostrave_core_object_new_for_node (LostraveConnection *lorq, xmlNodePtr node);
/**
 * lostrave_core_object_from_xml:
 * @lorq: the connection of the objects
 * @text: the document's text
 * @force: as for _nodes2object()
 *
 * The unsaved objects of TEXT in a NULL-terminated array, the last element of the document first;
 * NULL when none.  The caller owns both.
 *
 * Returns: (transfer full) (array zero-terminated=1) (nullable): the objects, or NULL
 */
GObject **lostrave_core_object_from_xml (LostraveConnection *lorq, const gchar *text, gboolean force);
/**
 * lostrave_core_object_xml_decode:
 * @text: the element's text
 *
 * A string value read from an element's text, its references decoded once more (g_free() it).
 *
 * Returns: (transfer full): the decoded text
 */
gchar *lostrave_core_object_xml_decode (const gchar *text);
/**
 * lostrave_core_object_action_name:
 * @action: a #LostraveObjectAction
 *
 * The name of an object action in documents ("none" for any other code).
 *
 * Returns: (transfer none): the name, a static string
 */
const gchar *lostrave_core_object_action_name (gint action);

G_END_DECLS

#endif
