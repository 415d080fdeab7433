// The process-wide metadata store: one XML file with the pairs of up to
// MAX_ITEMS documents, the least recently used forgotten first.
#include "lovane-private.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cerrno>
#include <cstring>

// Enforced only when the store is saved; between saves the table may hold more.
#define MAX_ITEMS 50
#define SAVE_DELAY_SECONDS 2
// Part of the attribute names callers see, but not of the stored keys: it is cut off on set and
// put back on get.
#define METADATA_PREFIX "metadata::"

namespace {

struct Item {
  gint64 atime; // milliseconds since the Unix epoch
  // Owned by the item. It is NULL in a newly created item until the setter fills it in, so readers
  // check for that.
  GHashTable *values;
};

struct MetadataManager {
  // Nonzero exactly while a delayed save is waiting.
  guint timeout_id;
  // Maps a URI string to its Item and owns both.
  GHashTable *items;
  gchar *metadata_path;
  // Tells that loading was tried, not that it succeeded.
  guint values_loaded : 1;
  guint immediate_save : 1;
};

MetadataManager *manager = NULL;

void
item_free (gpointer data)
{
  Item *item = static_cast<Item *> (data);
  if (item->values)
    g_hash_table_destroy (item->values);
  g_free (item);
}

// The table frees its keys and values with g_free(), so whatever is inserted must be a fresh GLib
// copy.
GHashTable *
new_values ()
{
  return g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_free);
}

gint64
now_ms ()
{
  return g_get_real_time () / 1000;
}

// Adds one document element to the store. An element without a URI or a time is skipped whole,
// while an entry without a key or a value is skipped alone.
void
parse_document (xmlNodePtr cur)
{
  xmlChar *uri = xmlGetProp (cur, (const xmlChar *) "uri");
  xmlChar *atime = xmlGetProp (cur, (const xmlChar *) "atime");
  if (!uri || !atime)
    {
      xmlFree (uri);
      xmlFree (atime);
      return;
    }
  Item *item = g_new0 (Item, 1);
  // Text that is not a number gives 0, which makes the document the first to be forgotten.
  item->atime = g_ascii_strtoll ((const gchar *) atime, NULL, 0);
  item->values = new_values ();
  for (xmlNodePtr entry = cur->xmlChildrenNode; entry; entry = entry->next)
    {
      if (xmlStrcmp (entry->name, (const xmlChar *) "entry") != 0)
        continue;
      xmlChar *key = xmlGetProp (entry, (const xmlChar *) "key");
      xmlChar *value = xmlGetProp (entry, (const xmlChar *) "value");
      // The strings are copied because libxml2's must be released with xmlFree(), while the table
      // uses g_free().
      if (key && value)
        g_hash_table_insert (item->values, g_strdup ((const gchar *) key), g_strdup ((const gchar *) value));
      xmlFree (key);
      xmlFree (value);
    }
  // When a URI occurs twice, the later element replaces the earlier one and item_free() releases
  // the old item.
  g_hash_table_insert (manager->items, g_strdup ((const gchar *) uri), item);
  xmlFree (uri);
  xmlFree (atime);
}

// Returns TRUE for a missing or blank file, which both count as an empty store, and FALSE when
// there is no path or the file cannot be read, parsed or recognised by its root element.
gboolean
load_values ()
{
  // Set before the attempt, so the file is tried once whatever the outcome.
  manager->values_loaded = TRUE;
  if (!manager->metadata_path)
    return FALSE;
  if (!g_file_test (manager->metadata_path, G_FILE_TEST_EXISTS))
    return TRUE;
  gchar *contents = NULL;
  gsize length = 0;
  if (!g_file_get_contents (manager->metadata_path, &contents, &length, NULL))
    return FALSE;
  gchar *basename = g_path_get_basename (manager->metadata_path);
  // libxml2 refuses a document without any element; such a file is an
  // empty store.
  const gchar *c = contents;
  while (c < contents + length && g_ascii_isspace (*c))
    c++;
  if (c == contents + length)
    {
      g_message ("The metadata file '%s' is empty", basename);
      g_free (basename);
      g_free (contents);
      return TRUE;
    }
  // The parser takes its length as an int, hence the cap. Its own messages are turned off and it
  // may not fetch anything from the network.
  xmlDocPtr doc = xmlReadMemory (contents, (int) MIN (length, (gsize) G_MAXINT), manager->metadata_path, NULL,
      XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  g_free (contents);
  if (!doc)
    {
      g_free (basename);
      return FALSE;
    }
  gboolean ok = TRUE;
  xmlNodePtr root = xmlDocGetRootElement (doc);
  if (!root)
    g_message ("The metadata file '%s' is empty", basename);
  else if (xmlStrcmp (root->name, (const xmlChar *) "metadata") != 0)
    {
      g_message ("File '%s' is of the wrong type", basename);
      ok = FALSE;
    }
  else
    for (xmlNodePtr cur = root->xmlChildrenNode; cur; cur = cur->next)
      if (xmlStrcmp (cur->name, (const xmlChar *) "document") == 0)
        parse_document (cur);
  g_free (basename);
  xmlFreeDoc (doc);
  return ok;
}

// The store's items, ready for a get or a set: false when the file could
// not be read (or the store was never set up).
gboolean
ensure_loaded ()
{
  if (!manager)
    {
      g_critical ("The metadata store is used before "
                  "lovane_metadata_manager_init () set it up.");
      return FALSE;
    }
  if (!manager->values_loaded && !load_values ())
    {
      // A file that cannot be read is ignored from now on; the next save
      // replaces it.
      g_hash_table_remove_all (manager->items);
      return FALSE;
    }
  return TRUE;
}

// Drops the surplus documents, builds the XML tree from the rest and writes it.
void
save_values ()
{
  // Cleared first so that a later change can start a new timer. The source itself is ended by the
  // callers that have one.
  manager->timeout_id = 0;
  // Each pass finds and removes one document: 52 items take two passes.
  while (g_hash_table_size (manager->items) > MAX_ITEMS)
    {
      GHashTableIter iter;
      gpointer key, value;
      const gchar *oldest = NULL;
      gint64 oldest_time = 0;
      g_hash_table_iter_init (&iter, manager->items);
      while (g_hash_table_iter_next (&iter, &key, &value))
        {
          Item *item = static_cast<Item *> (value);
          // The first item seen becomes the candidate whatever its time, since the starting value
          // of 0 is no real time to compare with.
          if (!oldest || item->atime < oldest_time)
            {
              oldest = static_cast<const gchar *> (key);
              oldest_time = item->atime;
            }
        }
      // Done after the scan because removing an item would invalidate the iterator. The key
      // belongs to the table and is freed by this call.
      g_hash_table_remove (manager->items, oldest);
    }

  xmlDocPtr doc = xmlNewDoc ((const xmlChar *) "1.0");
  xmlNodePtr root = xmlNewDocNode (doc, NULL, (const xmlChar *) "metadata", NULL);
  xmlDocSetRootElement (doc, root);
  GHashTableIter iter;
  gpointer key, value;
  g_hash_table_iter_init (&iter, manager->items);
  while (g_hash_table_iter_next (&iter, &key, &value))
    {
      Item *item = static_cast<Item *> (value);
      xmlNodePtr node = xmlNewChild (root, NULL, (const xmlChar *) "document", NULL);
      // Attribute values are passed raw; libxml2 escapes characters such as "&" when it writes the
      // file.
      xmlSetProp (node, (const xmlChar *) "uri", (const xmlChar *) key);
      gchar *atime = g_strdup_printf ("%" G_GINT64_FORMAT, item->atime);
      xmlSetProp (node, (const xmlChar *) "atime", (const xmlChar *) atime);
      g_free (atime);
      if (!item->values)
        continue;
      GHashTableIter values;
      gpointer k, v;
      g_hash_table_iter_init (&values, item->values);
      while (g_hash_table_iter_next (&values, &k, &v))
        {
          if (!v)
            continue;
          xmlNodePtr entry = xmlNewChild (node, NULL, (const xmlChar *) "entry", NULL);
          xmlSetProp (entry, (const xmlChar *) "key", (const xmlChar *) k);
          xmlSetProp (entry, (const xmlChar *) "value", (const xmlChar *) v);
        }
    }
  if (manager->metadata_path)
    {
      gchar *dir = g_path_get_dirname (manager->metadata_path);
      // Also returns 0 when the folder already exists.
      if (g_mkdir_with_parents (dir, 0755) == 0)
        xmlSaveFormatFile (manager->metadata_path, doc, 1);
      g_free (dir);
    }
  xmlFreeDoc (doc);
}

gboolean
save_timeout (gpointer data)
{
  (void) data;
  save_values ();
  return G_SOURCE_REMOVE;
}

// Writes at once what the timer would have written later, and removes the timer so that the same
// change is not saved twice. The manager must exist; both callers check this.
void
save_now_if_pending ()
{
  if (manager->timeout_id)
    {
      g_source_remove (manager->timeout_id);
      manager->timeout_id = 0;
      save_values ();
    }
}

} // namespace

void
lovane_metadata_manager_init (const gchar *metadata_path)
{
  // A second call changes nothing, so the first path stays in use.
  if (manager)
    return;
  manager = g_new0 (MetadataManager, 1);
  manager->items = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, item_free);
  // The file is not read here but at the first get or set.
  manager->metadata_path = g_strdup (metadata_path);
}

void
lovane_metadata_manager_shutdown (void)
{
  if (!manager)
    return;
  // Must come before anything is freed: it writes the last changes and removes the timer, whose
  // callback would otherwise run without a manager.
  save_now_if_pending ();
  g_hash_table_destroy (manager->items);
  g_free (manager->metadata_path);
  g_free (manager);
  // Lets the store be set up again later.
  manager = NULL;
}

void
_lovane_metadata_manager_set_immediate_save (gboolean immediate)
{
  g_return_if_fail (manager != NULL);
  // The field is one bit wide, so the value is reduced to 0 or 1; a plain 2 would be stored as 0.
  manager->immediate_save = immediate != FALSE;
  if (immediate)
    save_now_if_pending ();
}

GFileInfo *
_lovane_metadata_manager_get_all_metadata_for_location (GFile *location)
{
  g_return_val_if_fail (G_IS_FILE (location), NULL);
  if (!ensure_loaded ())
    return NULL;
  gchar *uri = g_file_get_uri (location);
  Item *item = static_cast<Item *> (g_hash_table_lookup (manager->items, uri));
  g_free (uri);
  if (!item)
    return NULL;
  // Reading counts as use and delays eviction. The new time does not start a save itself; it goes
  // out with the next one.
  item->atime = now_ms ();
  if (!item->values)
    return NULL;
  GFileInfo *info = g_file_info_new ();
  GHashTableIter iter;
  gpointer key, value;
  g_hash_table_iter_init (&iter, item->values);
  while (g_hash_table_iter_next (&iter, &key, &value))
    {
      const gchar *k = static_cast<const gchar *> (key);
      // An empty key would give an attribute name made of the prefix alone.
      if (k[0] == '\0' || !value)
        continue;
      gchar *name = g_strconcat (METADATA_PREFIX, k, NULL);
      g_file_info_set_attribute_string (info, name, static_cast<const gchar *> (value));
      g_free (name);
    }
  return info;
}

// Only the keys named in the info are touched; the document's other pairs stay as they are.
void
_lovane_metadata_manager_set_metadata_for_location (GFile *location, GFileInfo *info)
{
  g_return_if_fail (G_IS_FILE (location));
  g_return_if_fail (G_IS_FILE_INFO (info));
  gchar **attributes = g_file_info_list_attributes (info, "metadata");
  // Without attributes there is nothing to merge, so the file is not loaded and no item is
  // created.
  if (!attributes || !attributes[0])
    {
      g_strfreev (attributes);
      return;
    }
  if (!ensure_loaded ())
    {
      g_strfreev (attributes);
      return;
    }
  gchar *uri = g_file_get_uri (location);
  Item *item = static_cast<Item *> (g_hash_table_lookup (manager->items, uri));
  if (!item)
    {
      item = g_new0 (Item, 1);
      // The table takes over the item and gets its own copy of the URI.
      g_hash_table_insert (manager->items, g_strdup (uri), item);
    }
  g_free (uri);
  if (!item->values)
    item->values = new_values ();
  const gsize prefix_len = strlen (METADATA_PREFIX);
  for (gchar **a = attributes; *a; a++)
    {
      if (!g_str_has_prefix (*a, METADATA_PREFIX))
        {
          g_warning ("Metadata attribute key '%s' doesn't have 'metadata::' "
                     "prefix.",
              *a);
          continue;
        }
      // Skips the 10 characters of the prefix: "metadata::cursor" is stored under "cursor".
      const gchar *key = *a + prefix_len;
      const gchar *value = NULL;
      // An attribute of another type leaves the value NULL, which removes the key. This is how a
      // caller deletes a pair.
      if (g_file_info_get_attribute_type (info, *a) == G_FILE_ATTRIBUTE_TYPE_STRING)
        value = g_file_info_get_attribute_string (info, *a);
      if (value)
        g_hash_table_insert (item->values, g_strdup (key), g_strdup (value));
      else
        g_hash_table_remove (item->values, key);
    }
  g_strfreev (attributes);
  // Must precede the save: a new item still has time 0 and would be evicted as the oldest if the
  // store were full.
  item->atime = now_ms ();
  // A timer that is already running is left alone, so several changes within the delay are written
  // together, counted from the first one.
  if (manager->immediate_save)
    save_values ();
  else if (manager->timeout_id == 0)
    manager->timeout_id
        = g_timeout_add_seconds_full (G_PRIORITY_DEFAULT_IDLE, SAVE_DELAY_SECONDS, save_timeout, NULL, NULL);
}
