/* The cache's three resource classes: series, episodes and the names
 * applications asked for, each a table of the cache database. */
#ifndef XEXABER_RESOURCES_H
#define XEXABER_RESOURCES_H

#include "compat.h"

G_BEGIN_DECLS

#define XEXABER_SCHEMA_VERSION 3

GType series_resource_get_type (void);
GType episode_resource_get_type (void);
GType fuzzy_series_names_resource_get_type (void);

#define SERIES_TYPE_RESOURCE (series_resource_get_type ())
#define EPISODE_TYPE_RESOURCE (episode_resource_get_type ())
#define FUZZY_SERIES_NAMES_TYPE_RESOURCE (fuzzy_series_names_resource_get_type ())

/* A string column of a resource (NULL when unset); borrowed. */
const gchar *xexaber_resource_get_string (GomResource *resource, const gchar *property);

/* Sets a column from the text of a document: strings as they are, numbers
 * read as decimal text.  An unknown property is ignored. */
void xexaber_resource_set_text (GomResource *resource, const gchar *property, const gchar *text);

G_END_DECLS

#endif
