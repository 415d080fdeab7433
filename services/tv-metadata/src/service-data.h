/* Reading the web service's answers: the series search XML, the series zip
 * archive and the series document inside it.  Everything is read in memory;
 * archive entry names are only compared, never used as paths. */
#ifndef XEXABER_SERVICE_DATA_H
#define XEXABER_SERVICE_DATA_H

#include "compat.h"
#include <libxml/tree.h>

/* The largest answer or archive entry read: a whole series with all its
 * episodes is a few megabytes. */
#define XEXABER_MAX_DOCUMENT_SIZE (64u * 1024u * 1024u)

/* The answer as an XML document with a root element, or NULL. */
xmlDoc *xexaber_xml_read (const char *data, gsize length);

/* The first child element of the root element, or NULL. */
xmlNode *xexaber_xml_first_record (xmlDoc *doc);

/* The next element after NODE among its siblings, or NULL. */
xmlNode *xexaber_xml_next_element (xmlNode *node);

/* The series id of a series search answer, or NULL (g_free). */
gchar *xexaber_series_id_from_search (const char *data, gsize length);

/* The archive entry named LANGUAGE.xml, read whole, or NULL when the archive
 * cannot be opened or holds no such readable entry. */
GBytes *xexaber_unzip_document (const char *data, gsize length, const char *language);

/* Fills a series or an episode resource from the child elements of NODE;
 * ARTWORK_BASE is put in front of artwork paths. */
void xexaber_fill_series (GomResource *series, xmlNode *node, const char *artwork_base);
void xexaber_fill_episode (GomResource *episode, xmlNode *node, const char *artwork_base);

#endif
