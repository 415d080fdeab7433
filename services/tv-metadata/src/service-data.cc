/* Reading the web service's answers. */
#include "service-data.h"

#include "grilo-log.h"
#include "resources.h"

#include <archive.h>
#include <archive_entry.h>
#include <libxml/parser.h>

#include <cstring>

namespace {

// Turns the web service's answers into cache resources. An archive goes through
// xexaber_unzip_document, which extracts one language's XML, and xexaber_xml_read parses such text
// into a document that the caller frees. The two walking functions step over the records below its
// root, and the fill functions copy a record's child elements into a resource by way of the
// element tables. Nodes belong to the document, so it must outlive any walk over them. One size
// limit applies both to unpacking and to parsing.
enum ValueKind {
  VALUE_TEXT,   /* the text, or a number read from it by the column */
  VALUE_ARTWORK /* an address under the artwork host */
};

// Pairs an XML element with the resource property it fills. The property must be spelled as in the
// resource's column table, because xexaber_resource_set_text silently ignores unknown names.
struct ElementMap {
  const char *element;
  const char *property;
  ValueKind kind;
};

/* "Language" is compared without regard to case, the others exactly. */
const ElementMap series_elements[] = {
  { "Language", "language", VALUE_TEXT },
  { "Status", "status", VALUE_TEXT },
  { "SeriesName", "series-name", VALUE_TEXT },
  { "Overview", "overview", VALUE_TEXT },
  { "FirstAired", "first-aired", VALUE_TEXT },
  { "IMDB_ID", "imdb-id", VALUE_TEXT },
  { "zap2it_id", "zap2it-id", VALUE_TEXT },
  { "Actors", "actor-names", VALUE_TEXT },
  { "Genre", "genres", VALUE_TEXT },
  { "id", "series-id", VALUE_TEXT },
  { "banner", "url-banner", VALUE_ARTWORK },
  { "poster", "url-poster", VALUE_ARTWORK },
  { "fanart", "url-fanart", VALUE_ARTWORK },
  { "Rating", "rating", VALUE_TEXT },
};

// An episode's "id" fills "episode-id" and its "seriesid" fills "series-id", whereas in a series
// record "id" itself fills "series-id".
const ElementMap episode_elements[] = {
  { "Language", "language", VALUE_TEXT },
  { "Overview", "overview", VALUE_TEXT },
  { "FirstAired", "first-aired", VALUE_TEXT },
  { "IMDB_ID", "imdb-id", VALUE_TEXT },
  { "seasonid", "season-id", VALUE_TEXT },
  { "seriesid", "series-id", VALUE_TEXT },
  { "Director", "director-names", VALUE_TEXT },
  { "GuestStars", "guest-stars-names", VALUE_TEXT },
  { "id", "episode-id", VALUE_TEXT },
  { "filename", "url-episode-screen", VALUE_ARTWORK },
  { "EpisodeName", "episode-name", VALUE_TEXT },
  { "Rating", "rating", VALUE_TEXT },
  { "SeasonNumber", "season-number", VALUE_TEXT },
  { "absolute_number", "absolute-number", VALUE_TEXT },
  { "EpisodeNumber", "episode-number", VALUE_TEXT },
};

bool
element_matches (const ElementMap &map, const xmlChar *name)
{
  const char *text = reinterpret_cast<const char *> (name);
  if (g_str_equal (map.element, "Language"))
    return g_ascii_strcasecmp (text, map.element) == 0;
  return g_str_equal (text, map.element);
}

/* The text of an element, NULL when it has none. */
gchar *
element_text (xmlNode *node)
{
  // libxml allocates this string with its own allocator. Copying it lets callers use g_free on the
  // result.
  xmlChar *content = xmlNodeGetContent (node);
  gchar *text = NULL;
  if (content && *content)
    text = g_strdup (reinterpret_cast<const char *> (content));
  xmlFree (content);
  return text;
}

// Elements that are unknown or empty are skipped, so the property keeps the value it had. When an
// element occurs twice, the later one wins.
void
fill (GomResource *resource, xmlNode *node, const ElementMap *maps, gsize n_maps, const char *artwork_base)
{
  for (xmlNode *child = node->children; child; child = child->next)
    {
      if (child->type != XML_ELEMENT_NODE)
        continue;
      const ElementMap *map = NULL;
      for (gsize i = 0; i < n_maps && !map; i++)
        if (element_matches (maps[i], child->name))
          map = &maps[i];
      if (!map)
        continue;
      gchar *text = element_text (child);
      if (!text)
        continue;
      if (map->kind == VALUE_ARTWORK)
        {
          // The base needs no slash at its end: the text "a/b.jpg" becomes the base followed by
          // "/banners/a/b.jpg".
          gchar *address = g_strconcat (artwork_base, "/banners/", text, NULL);
          xexaber_resource_set_text (resource, map->property, address);
          g_free (address);
        }
      else
        xexaber_resource_set_text (resource, map->property, text);
      g_free (text);
    }
}

} // namespace

xmlDoc *
xexaber_xml_read (const char *data, gsize length)
{
  // The length is checked before it is narrowed to int for the parser.
  if (!data || length == 0 || length > XEXABER_MAX_DOCUMENT_SIZE)
    return NULL;
  /* No network access and no entity substitution: the document is
     outside input. */
  xmlDoc *doc = xmlReadMemory (
      data, (int) length, NULL, NULL, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  // A document without a root element counts as unreadable, so a non-NULL result has a root.
  if (doc && !xmlDocGetRootElement (doc))
    {
      xmlFreeDoc (doc);
      doc = NULL;
    }
  return doc;
}

// Skips the text and comment nodes between records. NULL in gives NULL out, so a loop can start
// from xexaber_xml_first_record without a check of its own.
xmlNode *
xexaber_xml_next_element (xmlNode *node)
{
  for (node = node ? node->next : NULL; node; node = node->next)
    if (node->type == XML_ELEMENT_NODE)
      return node;
  return NULL;
}

xmlNode *
xexaber_xml_first_record (xmlDoc *doc)
{
  xmlNode *root = xmlDocGetRootElement (doc);
  for (xmlNode *node = root ? root->children : NULL; node; node = node->next)
    if (node->type == XML_ELEMENT_NODE)
      return node;
  return NULL;
}

// Looks only at the first record and its first "id" element: two records with ids 12 and 34 give
// "12". An empty "id" gives NULL. The caller frees the string with g_free.
gchar *
xexaber_series_id_from_search (const char *data, gsize length)
{
  xmlDoc *doc = xexaber_xml_read (data, length);
  if (!doc)
    return NULL;
  gchar *id = NULL;
  xmlNode *record = xexaber_xml_first_record (doc);
  for (xmlNode *child = record ? record->children : NULL; child && !id; child = child->next)
    if (child->type == XML_ELEMENT_NODE && xmlStrEqual (child->name, BAD_CAST "id"))
      {
        // This is a copy, so it stays valid after the document is freed below.
        id = element_text (child);
        break;
      }
  xmlFreeDoc (doc);
  return id;
}

// Returns a new reference that the caller releases, or NULL. For the language "en" the entry's
// whole path must be "en.xml"; "sub/en.xml" does not match. If a matching entry cannot be used,
// the search goes on to later ones.
GBytes *
xexaber_unzip_document (const char *data, gsize length, const char *language)
{
  struct archive *archive = archive_read_new ();
  archive_read_support_format_zip (archive);
  if (archive_read_open_memory (archive, data, length) != ARCHIVE_OK)
    {
      GRL_DEBUG ("Fail to open archive.");
      archive_read_free (archive);
      return NULL;
    }

  gchar *wanted = g_strconcat (language, ".xml", NULL);
  GBytes *document = NULL;
  struct archive_entry *entry;
  int status = ARCHIVE_OK;
  // The end of the archive, or any status other than ARCHIVE_OK, ends the search.
  while (!document && (status = archive_read_next_header (archive, &entry)) == ARCHIVE_OK)
    {
      const char *name = archive_entry_pathname (entry);
      GRL_DEBUG ("[ZIP] ENTRY-NAME: '%s'", name ? name : "");
      if (g_strcmp0 (name, wanted) != 0)
        continue;

      /* Read in pieces up to the size limit rather than trusting the size
         that the entry claims. */
      if (archive_entry_size_is_set (entry)
          && archive_entry_size (entry) > (la_int64_t) XEXABER_MAX_DOCUMENT_SIZE)
        {
          GRL_DEBUG ("Fatal error reading '%s' in archive: %s", name, "entry too large");
          continue;
        }
      GByteArray *buffer = g_byte_array_new ();
      gboolean failed = FALSE;
      char chunk[16384];
      la_ssize_t got;
      while ((got = archive_read_data (archive, chunk, sizeof chunk)) > 0)
        {
          // Tested before appending, so the buffer never grows past the limit, whatever size the
          // entry declared or left out.
          if (buffer->len + (gsize) got > XEXABER_MAX_DOCUMENT_SIZE)
            {
              GRL_DEBUG ("Fatal error reading '%s' in archive: %s", name, "entry too large");
              failed = TRUE;
              break;
            }
          g_byte_array_append (buffer, reinterpret_cast<guint8 *> (chunk), (guint) got);
        }
      // A negative count is a read error and 0 is the end of the entry. After the size limit
      // breaks the loop, got is still positive, so failed alone records that case.
      if (got < 0)
        {
          GRL_DEBUG ("Fatal error reading '%s' in archive: %s", name, archive_error_string (archive));
          failed = TRUE;
        }
      else if (!failed && buffer->len == 0)
        {
          GRL_DEBUG ("Read an empty file from the archive");
          failed = TRUE;
        }
      if (failed)
        {
          g_byte_array_free (buffer, TRUE);
          // After a fatal error the archive can't be read further. The status still holds the
          // header's ARCHIVE_OK, so it is replaced to make the warning below appear. Lesser errors
          // only skip this entry.
          if (got == ARCHIVE_FATAL)
            {
              status = ARCHIVE_FATAL;
              break;
            }
          continue;
        }
      /* The terminating NUL is not part of the document's length. */
      guint8 nul = 0;
      // Lets the bytes also be read as a C string. A document of 5 bytes makes buffer->len 6 and
      // size 5.
      g_byte_array_append (buffer, &nul, 1);
      gsize size = buffer->len - 1;
      // Frees only the array's wrapper and hands over its memory, which the GBytes then owns
      // without a copy. The size has to be read before this.
      guint8 *bytes = g_byte_array_free (buffer, FALSE);
      document = g_bytes_new_take (bytes, size);
    }
  // The message belongs to the archive, so it is logged before the archive is freed. Reaching the
  // end without a match returns NULL with no warning.
  if (!document && status == ARCHIVE_FATAL)
    GRL_WARNING ("Fatal error handling archive: %s", archive_error_string (archive));
  g_free (wanted);
  archive_read_free (archive);
  return document;
}

// Expects one record element, not the document's root, and a series resource, whose columns the
// table's properties name.
void
xexaber_fill_series (GomResource *series, xmlNode *node, const char *artwork_base)
{
  fill (series, node, series_elements, G_N_ELEMENTS (series_elements), artwork_base);
}

// The episode counterpart: the resource must be of the episode class, or properties missing from
// its columns would be dropped.
void
xexaber_fill_episode (GomResource *episode, xmlNode *node, const char *artwork_base)
{
  fill (episode, node, episode_elements, G_N_ELEMENTS (episode_elements), artwork_base);
}
