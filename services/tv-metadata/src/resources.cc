/* The cache's resource classes.  Each class is a table whose columns are
 * the class's properties; the columns are listed once, in a table per class,
 * and one set of accessors serves the three classes. */
#include "resources.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Builds three GObject classes on top of gom's GomResource from plain column tables. At class
// initialisation record_class_setup turns a table's entries into properties, and record_init then
// gives each new instance one GValue per column. The property accessors reach a value by property
// id minus one, so the order of a table fixes its ids and its storage slots. The two exported
// functions find a column by name instead, and the setter converts document text to the column's
// kind before it goes through the ordinary property path.
enum ColumnKind {
  COLUMN_ID,
  COLUMN_STRING,
  COLUMN_DOUBLE,
  COLUMN_RATING, /* a double from 0 */
  COLUMN_UINT
};

struct Column {
  const char *name;
  ColumnKind kind;
};

// Position gives the property id: "id" is 1, "language" is 2, and "genres" is 12, stored in
// values[11].
const Column series_columns[] = {
  { "id", COLUMN_ID },
  { "language", COLUMN_STRING },
  { "series-name", COLUMN_STRING },
  { "series-id", COLUMN_STRING },
  { "status", COLUMN_STRING },
  { "overview", COLUMN_STRING },
  { "imdb-id", COLUMN_STRING },
  { "zap2it-id", COLUMN_STRING },
  { "first-aired", COLUMN_STRING },
  { "rating", COLUMN_RATING },
  { "actor-names", COLUMN_STRING },
  { "genres", COLUMN_STRING },
  { "url-banner", COLUMN_STRING },
  { "url-fanart", COLUMN_STRING },
  { "url-poster", COLUMN_STRING },
};

// The rating here is a plain double, so a negative one is kept, while the series table's
// COLUMN_RATING turns it into 0.
const Column episode_columns[] = {
  { "id", COLUMN_ID },
  { "language", COLUMN_STRING },
  { "series-id", COLUMN_STRING },
  { "overview", COLUMN_STRING },
  { "imdb-id", COLUMN_STRING },
  { "first-aired", COLUMN_STRING },
  { "rating", COLUMN_DOUBLE },
  { "season-number", COLUMN_UINT },
  { "episode-number", COLUMN_UINT },
  { "absolute-number", COLUMN_UINT },
  { "season-id", COLUMN_STRING },
  { "episode-id", COLUMN_STRING },
  { "episode-name", COLUMN_STRING },
  { "url-episode-screen", COLUMN_STRING },
  { "director-names", COLUMN_STRING },
  { "guest-stars-names", COLUMN_STRING },
};

// "tvdb-series-id" holds the text found in a series' "series-id", not that row's integer "id".
const Column fuzzy_columns[] = {
  { "id", COLUMN_ID },
  { "tvdb-series-id", COLUMN_STRING },
  { "fuzzy-name", COLUMN_STRING },
};

GParamSpec *
column_spec (const Column *column)
{
  // G_PARAM_STATIC_STRINGS makes GObject keep the name pointer without copying it, so column names
  // must live as long as the program, as the literals in the tables do.
  const GParamFlags flags = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  switch (column->kind)
    {
    case COLUMN_ID:
      return g_param_spec_int64 (column->name, NULL, NULL, 0, G_MAXINT64, 0, flags);
    case COLUMN_STRING:
      return g_param_spec_string (column->name, NULL, NULL, NULL, flags);
    case COLUMN_DOUBLE:
      return g_param_spec_double (column->name, NULL, NULL, -G_MAXDOUBLE, G_MAXDOUBLE, 0, flags);
    case COLUMN_RATING:
      return g_param_spec_double (column->name, NULL, NULL, 0, G_MAXDOUBLE, 0, flags);
    case COLUMN_UINT:
      return g_param_spec_uint (column->name, NULL, NULL, 0, G_MAXUINT, 0, flags);
    }
  return NULL;
}

/* One instance layout for the three classes: a value per column. */
struct Record {
  // Must stay the first member: the casts between GObject, GomResource and Record pointers rely on
  // it.
  GomResource parent;
  // Owned array of n_columns entries; values[i] belongs to columns[i], which is property i + 1.
  GValue *values;
};

// The class structure carries its own column table, so the shared accessors can tell from an
// instance which columns it has. The table is pointed to, not copied.
struct RecordClass {
  GomResourceClass parent_class;
  const Column *columns;
  guint n_columns;
};

// The cast is valid only for instances of the classes defined here, so the exported functions must
// not be given another kind of GomResource.
RecordClass *
record_class_of (gpointer instance)
{
  return reinterpret_cast<RecordClass *> (G_OBJECT_GET_CLASS (instance));
}

void
record_init (Record *self)
{
  RecordClass *klass = record_class_of (self);
  // The memory has to be zeroed, since g_value_init expects a zero-filled GValue.
  self->values = g_new0 (GValue, klass->n_columns);
  for (guint i = 0; i < klass->n_columns; i++)
    {
      GParamSpec *spec = g_object_class_find_property (G_OBJECT_CLASS (klass), klass->columns[i].name);
      g_value_init (&self->values[i], G_PARAM_SPEC_VALUE_TYPE (spec));
      // Strings start as NULL and numbers as 0, so a column that was not set can still be read.
      g_param_value_set_default (spec, &self->values[i]);
    }
}

void
record_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  Record *self = reinterpret_cast<Record *> (object);
  RecordClass *klass = record_class_of (object);
  // Ids run from 1 to n_columns. The check comes before the subtraction below, where an id of 0
  // would wrap round to a huge index.
  if (prop_id == 0 || prop_id > klass->n_columns)
    {
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
      return;
    }
  g_value_copy (&self->values[prop_id - 1], value);
}

void
record_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  Record *self = reinterpret_cast<Record *> (object);
  RecordClass *klass = record_class_of (object);
  if (prop_id == 0 || prop_id > klass->n_columns)
    {
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
      return;
    }
  g_value_copy (value, &self->values[prop_id - 1]);
}

// The parent class is passed in because each type has its own static parent pointer, which this
// shared function cannot know. The values are released first and the parent is called last, as the
// instance must not be used after that.
void
record_finalize (GObject *object, GObjectClass *parent_class)
{
  Record *self = reinterpret_cast<Record *> (object);
  RecordClass *klass = record_class_of (object);
  for (guint i = 0; i < klass->n_columns; i++)
    g_value_unset (&self->values[i]);
  g_free (self->values);
  parent_class->finalize (object);
}

/* Installs the columns as properties 1, 2, ... and names the table. */
void
record_class_setup (RecordClass *klass, const char *table, const Column *columns, guint n_columns)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  GomResourceClass *resource_class = GOM_RESOURCE_CLASS (klass);
  klass->columns = columns;
  klass->n_columns = n_columns;
  object_class->get_property = record_get_property;
  object_class->set_property = record_set_property;
  // GObject reserves property id 0, hence i + 1. The properties are installed before the primary
  // key is set, since that key is named by a property.
  for (guint i = 0; i < n_columns; i++)
    g_object_class_install_property (object_class, i + 1, column_spec (&columns[i]));
  gom_resource_class_set_table (resource_class, table);
  gom_resource_class_set_primary_key (resource_class, "id");
}

// Matches the name exactly. The index counts from 0 and is written only on success, so callers
// test the result before they use it.
const Column *
find_column (gpointer instance, const gchar *property, guint *index)
{
  RecordClass *klass = record_class_of (instance);
  for (guint i = 0; i < klass->n_columns; i++)
    if (g_str_equal (klass->columns[i].name, property))
      {
        *index = i;
        return &klass->columns[i];
      }
  return NULL;
}

} // namespace

// G_DEFINE_TYPE derives the structure names from the type name. These aliases give it the names it
// needs while the three types keep one layout.
typedef Record SeriesResource;
typedef RecordClass SeriesResourceClass;
typedef Record EpisodeResource;
typedef RecordClass EpisodeResourceClass;
typedef Record FuzzySeriesNamesResource;
typedef RecordClass FuzzySeriesNamesResourceClass;

G_DEFINE_TYPE (SeriesResource, series_resource, GOM_TYPE_RESOURCE)
G_DEFINE_TYPE (EpisodeResource, episode_resource, GOM_TYPE_RESOURCE)
G_DEFINE_TYPE (FuzzySeriesNamesResource, fuzzy_series_names_resource, GOM_TYPE_RESOURCE)

static void
series_resource_finalize (GObject *object)
{
  record_finalize (object, G_OBJECT_CLASS (series_resource_parent_class));
}

static void
series_resource_class_init (SeriesResourceClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = series_resource_finalize;
  record_class_setup (klass, "series", series_columns, G_N_ELEMENTS (series_columns));
  // Unique beside the primary key: "id" is the cache's own row number, "series-id" the identifier
  // read from the document.
  gom_resource_class_set_unique (GOM_RESOURCE_CLASS (klass), "series-id");
}

static void
series_resource_init (SeriesResource *self)
{
  record_init (self);
}

static void
episode_resource_finalize (GObject *object)
{
  record_finalize (object, G_OBJECT_CLASS (episode_resource_parent_class));
}

static void
episode_resource_class_init (EpisodeResourceClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = episode_resource_finalize;
  record_class_setup (klass, "episodes", episode_columns, G_N_ELEMENTS (episode_columns));
  gom_resource_class_set_unique (GOM_RESOURCE_CLASS (klass), "episode-id");
}

static void
episode_resource_init (EpisodeResource *self)
{
  record_init (self);
}

static void
fuzzy_series_names_resource_finalize (GObject *object)
{
  record_finalize (object, G_OBJECT_CLASS (fuzzy_series_names_resource_parent_class));
}

static void
fuzzy_series_names_resource_class_init (FuzzySeriesNamesResourceClass *klass)
{
  GomResourceClass *resource_class = GOM_RESOURCE_CLASS (klass);
  G_OBJECT_CLASS (klass)->finalize = fuzzy_series_names_resource_finalize;
  record_class_setup (klass, "fuzzy_series_names", fuzzy_columns, G_N_ELEMENTS (fuzzy_columns));
  // Ties a stored name to a series through the column that series_resource_class_init declares
  // unique.
  gom_resource_class_set_reference (resource_class, "tvdb-series-id", "series", "series-id");
  // Marks all columns of this table, "id" included, as introduced in schema version 3, so that
  // gom's migration adds them at that version.
  for (const Column &column : fuzzy_columns)
    gom_resource_class_set_property_new_in_version (resource_class, column.name, XEXABER_SCHEMA_VERSION);
}

static void
fuzzy_series_names_resource_init (FuzzySeriesNamesResource *self)
{
  record_init (self);
}

// Reads the slot directly, where g_object_get would return a copy to free. An unknown name or a
// column of another kind gives NULL. The pointer holds until the property is set again or the
// resource is finalized.
const gchar *
xexaber_resource_get_string (GomResource *resource, const gchar *property)
{
  guint i;
  const Column *column = find_column (resource, property, &i);
  if (!column || column->kind != COLUMN_STRING)
    return NULL;
  return g_value_get_string (&reinterpret_cast<Record *> (resource)->values[i]);
}

// The text must not be NULL for a number column, as it is parsed at once. Values are stored with
// g_object_set, so the property's checks and notifications apply.
void
xexaber_resource_set_text (GomResource *resource, const gchar *property, const gchar *text)
{
  guint i;
  const Column *column = find_column (resource, property, &i);
  if (!column)
    return;
  switch (column->kind)
    {
    case COLUMN_STRING:
      g_object_set (resource, property, text, NULL);
      break;
    case COLUMN_DOUBLE:
      case COLUMN_RATING: {
        // The parser ignores the locale: "8.5" is 8.5 everywhere. The negated comparison below
        // also catches NaN, which fails every comparison. "-3" becomes 0 for COLUMN_RATING but
        // stays -3 for COLUMN_DOUBLE, and "1e999" overflows to infinity and becomes 0.
        gdouble number = g_ascii_strtod (text, NULL);
        /* A rating that the service gives out of range, or not as a number,
           counts as none. */
        if (!(number >= (column->kind == COLUMN_RATING ? 0.0 : -G_MAXDOUBLE)) || number > G_MAXDOUBLE)
          number = 0;
        g_object_set (resource, property, number, NULL);
        break;
      }
      case COLUMN_UINT: {
        gchar *end = NULL;
        // Blanks are skipped first so that a minus sign can be seen. g_ascii_strtoull would accept
        // the sign and wrap the value round as unsigned.
        while (g_ascii_isspace (*text))
          text++;
        // The parser reports overflow through errno but does not clear it on success, so an old
        // value would be taken for a failure. "12abc" gives 12, and text without digits gives 0.
        errno = 0;
        guint64 number = *text == '-' ? 0 : g_ascii_strtoull (text, &end, 10);
        if (errno != 0 || number > G_MAXUINT)
          number = 0;
        // The cast matters: g_object_set takes variable arguments and reads exactly a guint for
        // this property.
        g_object_set (resource, property, (guint) number, NULL);
        break;
      }
    // The row key is never taken from document text.
    case COLUMN_ID:
      break;
    }
}
