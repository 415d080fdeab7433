// Object archives and the XML descriptor reader.
#include <xenupra/lotrem.h>

#include <expat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// ---- Archive ----------------------------------------------------------------

typedef struct {
  // Maps owned key strings to strong object references. Every function below that touches the tree
  // after construction, other than finalize, holds the lock while doing so.
  GTree *objects;
  GMutex lock;
} LotremArchivePrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LotremArchive, lotrem_archive, G_TYPE_OBJECT)

static LotremArchivePrivate *
archive_priv (LotremArchive *self)
{
  return static_cast<LotremArchivePrivate *> (lotrem_archive_get_instance_private (self));
}

static void
lotrem_archive_finalize (GObject *object)
{
  auto *priv = archive_priv (LOTREM_ARCHIVE (object));
  // Destroying the tree frees the keys and drops the archive's reference on each object. This has
  // to come before the parent finalize, after which the private data must not be touched.
  g_tree_destroy (priv->objects);
  g_mutex_clear (&priv->lock);
  G_OBJECT_CLASS (lotrem_archive_parent_class)->finalize (object);
}

static void
lotrem_archive_class_init (LotremArchiveClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = lotrem_archive_finalize;
}

static void
lotrem_archive_init (LotremArchive *self)
{
  auto *priv = archive_priv (self);
  // The tree owns both sides of an entry: keys are released with g_free and values with
  // g_object_unref. Whoever inserts must therefore hand over a heap copy of the key and a
  // reference of its own. The lambda only drops the user-data argument that GTree passes to a
  // comparator.
  priv->objects = g_tree_new_full (
      [] (gconstpointer a, gconstpointer b, gpointer) {
        return _lotrem_gtree_string_compare (static_cast<const char *> (a), static_cast<const char *> (b));
      },
      nullptr, g_free, g_object_unref);
  g_mutex_init (&priv->lock);
}

LotremArchive *
lotrem_archive_new (void)
{
  return LOTREM_ARCHIVE (g_object_new (LOTREM_TYPE_ARCHIVE, nullptr));
}

gboolean
lotrem_archive_read (LotremArchive *self, const char *file_name)
{
  g_return_val_if_fail (LOTREM_IS_ARCHIVE (self), FALSE);
  auto *klass = LOTREM_ARCHIVE_GET_CLASS (self);
  // The base class leaves this slot unset, so a plain archive answers FALSE; a subclass supplies
  // the format by filling it in class_init.
  return klass->read ? klass->read (self, file_name) : FALSE;
}

gboolean
lotrem_archive_save (LotremArchive *self, const char *file_name)
{
  g_return_val_if_fail (LOTREM_IS_ARCHIVE (self), FALSE);
  auto *klass = LOTREM_ARCHIVE_GET_CLASS (self);
  return klass->save ? klass->save (self, file_name) : FALSE;
}

// Stores the object under a copy of the key and takes a new reference, so the caller keeps its
// own. An existing entry is never replaced: a key already in use gives FALSE and leaves the stored
// object alone. A NULL key asks for a generated name.
gboolean
lotrem_archive_add_object (LotremArchive *self, const char *key, GObject *object)
{
  g_return_val_if_fail (LOTREM_IS_ARCHIVE (self), FALSE);
  g_return_val_if_fail (G_IS_OBJECT (object), FALSE);
  auto *priv = archive_priv (self);
  g_mutex_lock (&priv->lock);
  gboolean added = FALSE;
  if (key)
    {
      if (!g_tree_lookup_extended (priv->objects, key, nullptr, nullptr))
        {
          g_tree_insert (priv->objects, g_strdup (key), g_object_ref (object));
          added = TRUE;
        }
    }
  else
    {
      // The name comes from the current entry count, so an object added to an archive of three is
      // tried as "<3>". Counting, checking and inserting happen under one lock, so two threads
      // cannot settle on the same name.
      char *generated = g_strdup_printf ("<%d>", g_tree_nnodes (priv->objects));
      if (!g_tree_lookup_extended (priv->objects, generated, nullptr, nullptr))
        {
          // The tree takes over the generated string here, which is why only the other branch
          // frees it.
          g_tree_insert (priv->objects, generated, g_object_ref (object));
          added = TRUE;
        }
      else
        g_free (generated);
    }
  g_mutex_unlock (&priv->lock);
  return added;
}

void
lotrem_archive_remove_object (LotremArchive *self, const char *key)
{
  g_return_if_fail (LOTREM_IS_ARCHIVE (self));
  auto *priv = archive_priv (self);
  g_mutex_lock (&priv->lock);
  g_tree_remove (priv->objects, key);
  g_mutex_unlock (&priv->lock);
}

GObject *
lotrem_archive_query_object (LotremArchive *self, const char *key)
{
  g_return_val_if_fail (LOTREM_IS_ARCHIVE (self), nullptr);
  auto *priv = archive_priv (self);
  g_mutex_lock (&priv->lock);
  auto *object = static_cast<GObject *> (g_tree_lookup (priv->objects, key));
  // The reference is taken before the lock is released; otherwise another thread could remove the
  // entry and free the object before the caller receives it. The caller must unref the result.
  if (object)
    g_object_ref (object);
  g_mutex_unlock (&priv->lock);
  return object;
}

GPtrArray *
lotrem_archive_query_objects (LotremArchive *self)
{
  g_return_val_if_fail (LOTREM_IS_ARCHIVE (self), nullptr);
  auto *priv = archive_priv (self);
  g_mutex_lock (&priv->lock);
  GPtrArray *result = nullptr;
  // An empty archive yields NULL, not an empty array, so callers must test the result before
  // reading its length.
  if (g_tree_nnodes (priv->objects) > 0)
    {
      // The array holds its own reference to each object, so it stays valid when entries are later
      // removed from the archive, and unreffing it releases them all.
      result = g_ptr_array_new_with_free_func (g_object_unref);
      g_tree_foreach (
          priv->objects,
          [] (gpointer, gpointer value, gpointer data) -> gboolean {
            g_ptr_array_add (static_cast<GPtrArray *> (data), g_object_ref (value));
            // FALSE tells g_tree_foreach to go on; TRUE would end the walk after the first object.
            return FALSE;
          },
          result);
    }
  g_mutex_unlock (&priv->lock);
  return result;
}

// ---- Text conversions --------------------------------------------------------------

static const char *
text_of (const GValue *src)
{
  // A string GValue may hold NULL. Mapping that to "" lets the converters scan the text without a
  // check, and the numeric ones then yield 0.
  const char *text = g_value_get_string (src);
  return text ? text : "";
}

static long
parse_long (const char *text)
{
  long v = 0;
  // Reads a leading decimal number and ignores what follows: "12px" gives 12, while "px" or ""
  // gives 0.
  return sscanf (text, "%ld", &v) == 1 ? v : 0;
}

static unsigned long
parse_ulong (const char *text)
{
  unsigned long v = 0;
  return sscanf (text, "%lu", &v) == 1 ? v : 0;
}

static void
to_char (const GValue *src, GValue *dest)
{
  int v = 0;
  if (sscanf (text_of (src), "%d", &v) != 1)
    v = 0;
  g_value_set_schar (dest, (gint8) v);
}

static void
to_uchar (const GValue *src, GValue *dest)
{
  unsigned v = 0;
  if (sscanf (text_of (src), "%u", &v) != 1)
    v = 0;
  // The number is read at full width and then cut to eight bits, so "300" is stored as 44 (300 -
  // 256).
  g_value_set_uchar (dest, (guchar) v);
}

static void
to_boolean (const GValue *src, GValue *dest)
{
  // Only the exact text "TRUE" counts as true; "true", "1" and " TRUE" all give FALSE.
  g_value_set_boolean (dest, strcmp (text_of (src), "TRUE") == 0);
}

static void
to_int (const GValue *src, GValue *dest)
{
  int v = 0;
  if (sscanf (text_of (src), "%d", &v) != 1)
    v = 0;
  g_value_set_int (dest, v);
}

static void
to_uint (const GValue *src, GValue *dest)
{
  unsigned v = 0;
  if (sscanf (text_of (src), "%u", &v) != 1)
    v = 0;
  g_value_set_uint (dest, v);
}

static void
to_long (const GValue *src, GValue *dest)
{
  g_value_set_long (dest, parse_long (text_of (src)));
}

static void
to_ulong (const GValue *src, GValue *dest)
{
  g_value_set_ulong (dest, parse_ulong (text_of (src)));
}

static void
to_int64 (const GValue *src, GValue *dest)
{
  // Base 0 lets the prefix choose the radix: "0x10" is 16 and "010" is 8. The unsigned 64-bit
  // converter reads base ten only, so there "010" is 10.
  g_value_set_int64 (dest, g_ascii_strtoll (text_of (src), nullptr, 0));
}

static void
to_uint64 (const GValue *src, GValue *dest)
{
  const char *text = text_of (src);
  // g_ascii_strtoull accepts a minus sign and negates the result, which would turn "-1" into the
  // largest 64-bit value. Leading blanks are stepped over first so that the sign is seen even in "
  // -1", and such text becomes 0.
  while (g_ascii_isspace (*text))
    text++;
  g_value_set_uint64 (dest, *text == '-' ? 0 : g_ascii_strtoull (text, nullptr, 10));
}

static void
to_float (const GValue *src, GValue *dest)
{
  float v = 0;
  if (sscanf (text_of (src), "%f", &v) != 1)
    v = 0;
  g_value_set_float (dest, v);
}

static void
to_double (const GValue *src, GValue *dest)
{
  double v = 0;
  if (sscanf (text_of (src), "%lf", &v) != 1)
    v = 0;
  g_value_set_double (dest, v);
}

static void
to_enum (const GValue *src, GValue *dest)
{
  const char *text = text_of (src);
  while (*text == ' ' || *text == '\t')
    text++;
  // Only the first word is looked up, so surrounding spaces or tabs do not spoil the match.
  size_t len = strcspn (text, " \t");
  char *word = g_strndup (text, len);
  // The conversion is registered for the base enum type, so the concrete type has to be taken from
  // the destination value. The found entry belongs to this class, hence it is used before the
  // class reference is dropped.
  auto *klass = G_ENUM_CLASS (g_type_class_ref (G_VALUE_TYPE (dest)));
  GEnumValue *found = g_enum_get_value_by_name (klass, word);
  // The lookup goes by the full value name, not the nickname. Text that matches no name is read as
  // a number, so "2" gives 2 and an unknown word gives 0.
  g_value_set_enum (dest, found ? found->value : (int) parse_long (text));
  g_type_class_unref (klass);
  g_free (word);
}

static void
to_flags (const GValue *src, GValue *dest)
{
  auto *klass = G_FLAGS_CLASS (g_type_class_ref (G_VALUE_TYPE (dest)));
  // Blanks and bars both separate, and each one splits on its own: "A | B" becomes "A", "", "",
  // "B". The empty pieces are skipped in the loop.
  char **words = g_strsplit_set (text_of (src), " \t|", -1);
  guint flags = 0;
  for (char **w = words; *w; w++)
    {
      if (!**w)
        continue;
      GFlagsValue *found = g_flags_get_value_by_name (klass, *w);
      // Names and numbers may be mixed. If A has the value 1, "A|4" gives 5; an unknown word adds
      // nothing.
      flags |= found ? found->value : (guint) parse_long (*w);
    }
  g_strfreev (words);
  g_value_set_flags (dest, flags);
  g_type_class_unref (klass);
}

static void
register_conversions ()
{
  // Transforms are registered for the whole process, not per archive. GValue also looks through
  // parent types, so the entries for the base enum and flags types serve every type derived from
  // them.
  g_value_register_transform_func (G_TYPE_STRING, G_TYPE_CHAR, to_char);
  g_value_register_transform_func (G_TYPE_STRING, G_TYPE_UCHAR, to_uchar);
  g_value_register_transform_func (G_TYPE_STRING, G_TYPE_BOOLEAN, to_boolean);
  g_value_register_transform_func (G_TYPE_STRING, G_TYPE_INT, to_int);
  g_value_register_transform_func (G_TYPE_STRING, G_TYPE_UINT, to_uint);
  g_value_register_transform_func (G_TYPE_STRING, G_TYPE_LONG, to_long);
  g_value_register_transform_func (G_TYPE_STRING, G_TYPE_ULONG, to_ulong);
  g_value_register_transform_func (G_TYPE_STRING, G_TYPE_INT64, to_int64);
  g_value_register_transform_func (G_TYPE_STRING, G_TYPE_UINT64, to_uint64);
  g_value_register_transform_func (G_TYPE_STRING, G_TYPE_FLOAT, to_float);
  g_value_register_transform_func (G_TYPE_STRING, G_TYPE_DOUBLE, to_double);
  g_value_register_transform_func (G_TYPE_STRING, G_TYPE_ENUM, to_enum);
  g_value_register_transform_func (G_TYPE_STRING, G_TYPE_FLAGS, to_flags);
}

// ---- Reader ----------------------------------------------------------------------

struct Param {
  // Borrowed from the property's GParamSpec and never freed here; the class reference held by the
  // frame keeps it valid.
  const char *name;
  // Owned by the parameter and unset in frame_free.
  GValue value;
};

// One open element on the reader's stack. Apart from the root, a frame has exactly one of klass,
// array and text set, and that choice decides how its content is read and what is produced at its
// end tag.
struct Frame {
  // Archive key from the id attribute. It stays NULL for nested frames and for objects without an
  // id; the latter get a generated name.
  char *key;
  GObjectClass *klass;
  GPtrArray *array;
  // The property of the frame below that receives this frame's result; NULL for top-level objects
  // and array elements.
  GParamSpec *property;
  GArray *params;
  GType type;
  // Class for array elements that name none themselves; 0 when the array gave no usable class.
  GType element_type;
  GString *text; // character data of a value frame
  bool root;
};

struct Reader {
  LotremArchive *archive;
  GPtrArray *stack;
  // Number of elements currently open, counting those that got no frame. It equals the stack
  // length only while the innermost element has a frame.
  int depth;
  int skipped; // depth of the element being skipped with all it holds
  // Set on an error that ends the whole read. The handlers then only keep depth and stack in step,
  // and the read loop gives up after the current chunk.
  bool stop;
};

static void
frame_free (gpointer data)
{
  auto *frame = static_cast<Frame *> (data);
  g_free (frame->key);
  if (frame->klass)
    g_type_class_unref (frame->klass);
  if (frame->array)
    g_ptr_array_unref (frame->array);
  if (frame->params)
    {
      // The array knows nothing of what its elements own, so each value must be unset before the
      // storage goes.
      for (guint i = 0; i < frame->params->len; i++)
        g_value_unset (&g_array_index (frame->params, Param, i).value);
      g_array_free (frame->params, TRUE);
    }
  if (frame->text)
    g_string_free (frame->text, TRUE);
  g_free (frame);
}

// Adds a construction parameter; a later value for the same property
// replaces the earlier one, since an object takes each property once.
static void
frame_add_param (Frame *frame, const char *name, GValue *value)
{
  if (!frame->params)
    frame->params = g_array_new (FALSE, TRUE, sizeof (Param));
  for (guint i = 0; i < frame->params->len; i++)
    {
      Param *p = &g_array_index (frame->params, Param, i);
      if (strcmp (p->name, name) == 0)
        {
          g_value_unset (&p->value);
          // The struct copy moves the value's contents into the list, so the caller must not unset
          // it afterwards.
          p->value = *value;
          return;
        }
    }
  Param p = { name, G_VALUE_INIT };
  p.value = *value;
  g_array_append_val (frame->params, p);
}

// The property NAME of KLASS that an archive may give a value: one the
// class has and lets be written; NULL, with a warning, otherwise.
static GParamSpec *
find_writable_property (GObjectClass *klass, const char *name)
{
  GParamSpec *pspec = g_object_class_find_property (klass, name);
  if (!pspec || !(pspec->flags & G_PARAM_WRITABLE))
    {
      g_warning ("XmlArchive invalid property: %s", name);
      return nullptr;
    }
  return pspec;
}

// Gives a value to FRAME: an element for an array frame, or a construction
// parameter (from TEXT, an object or an object array) for an object frame.
static void
frame_set_property (
    Frame *frame, GParamSpec *property, GObject *object, GPtrArray *array, const char *name, const char *text)
{
  // An array frame accepts objects only. The array takes a further reference, and the caller still
  // has to release its own.
  if (frame->array)
    {
      g_return_if_fail (object && !array && !text && !name);
      g_ptr_array_add (frame->array, g_object_ref (object));
      return;
    }
  g_return_if_fail (frame->klass != nullptr);
  if (text)
    {
      // XML attributes arrive with just a name and are looked up here; a value element's property
      // was already resolved at its start tag.
      GParamSpec *pspec = property ? property : find_writable_property (frame->klass, name);
      if (!pspec)
        return;
      GValue source = G_VALUE_INIT;
      g_value_init (&source, G_TYPE_STRING);
      g_value_set_string (&source, text);
      GValue value = G_VALUE_INIT;
      g_value_init (&value, pspec->value_type);
      if (!g_value_type_transformable (G_TYPE_STRING, pspec->value_type)
          || !g_value_transform (&source, &value))
        {
          g_warning ("XmlArchive transform property error: %s", pspec->name);
          // The target was initialised before the attempt, so it is unset on failure; on success
          // its contents pass to the frame instead. A failed conversion loses this one property
          // and reading goes on.
          g_value_unset (&value);
        }
      else
        frame_add_param (frame, pspec->name, &value);
      g_value_unset (&source);
      return;
    }
  g_return_if_fail (property != nullptr);
  GValue value = G_VALUE_INIT;
  if (object && G_TYPE_IS_OBJECT (property->value_type))
    {
      g_value_init (&value, property->value_type);
      g_value_set_object (&value, object);
    }
  else if (array && G_TYPE_IS_BOXED (property->value_type))
    {
      g_value_init (&value, property->value_type);
      // The value gets its own copy through the boxed type, so the array frame can release its
      // array when it is popped.
      g_value_set_boxed (&value, array);
    }
  else
    {
      g_warning ("XmlArchive invalid property type: %s", g_type_name (property->value_type));
      return;
    }
  frame_add_param (frame, property->name, &value);
}

static GType
resolve_class (const char *name)
{
  // This finds only types already registered, and GObject types commonly register on first use, so
  // a miss is followed by a lazy lookup.
  GType type = g_type_from_name (name);
  if (!type)
    type = lotrem_resolve_type_lazily (name);
  if (!type)
    {
      g_warning ("XmlArchive type not exists: %s", name);
      return G_TYPE_INVALID;
    }
  // Abstract types are refused here because GObject cannot instantiate them when the end tag is
  // reached. G_TYPE_INVALID is 0, so callers can simply test the result.
  if (!G_TYPE_IS_OBJECT (type) || G_TYPE_IS_ABSTRACT (type))
    {
      g_warning ("XmlArchive type not class: %s", name);
      return G_TYPE_INVALID;
    }
  return type;
}

// A new frame for an object of TYPE, or for the value of PROPERTY.
static Frame *
frame_new (const char *key, GType type, GParamSpec *property, const char **attrs)
{
  auto *frame = g_new0 (Frame, 1);
  frame->key = g_strdup (key);
  frame->property = property;
  // When a property is given, its value type wins and the type argument is ignored.
  frame->type = property ? property->value_type : type;
  if (G_TYPE_IS_OBJECT (frame->type))
    {
      frame->klass = G_OBJECT_CLASS (g_type_class_ref (frame->type));
      // Expat passes attributes as name and value pairs ended by NULL. For an object they become
      // construction parameters; one that names no writable property is warned about and dropped.
      for (const char **a = attrs; a && a[0]; a += 2)
        frame_set_property (frame, nullptr, nullptr, nullptr, a[0], a[1]);
    }
  else if (frame->type == LOTREM_TYPE_OBJECT_ARRAY)
    {
      frame->array = g_ptr_array_new_with_free_func (g_object_unref);
      // The class is recognised only as the first attribute. If it cannot be resolved, the type
      // stays 0 and each element must then name its own class.
      if (attrs && attrs[0] && strcmp (attrs[0], "class") == 0)
        frame->element_type = resolve_class (attrs[1]);
    }
  else
    frame->text = g_string_new (nullptr);
  return frame;
}

static Frame *
top (Reader *reader)
{
  // The stack must not be empty; with a length of 0 the index would wrap around.
  return static_cast<Frame *> (g_ptr_array_index (reader->stack, reader->stack->len - 1));
}

// Skips the element just started and everything inside it: what an
// element of an unknown class, property or type holds belongs to nothing
// read.
static void
skip_element (Reader *reader)
{
  // The depth was already raised for this element, so its own end tag is the one that matches. For
  // an element skipped at depth 4, a child's end at depth 5 changes nothing and the end at depth 4
  // resumes reading.
  reader->skipped = reader->depth;
}

static void
start_element (void *data, const XML_Char *name, const XML_Char **attrs)
{
  auto *reader = static_cast<Reader *> (data);
  // Counted before any early return, because end_element lowers the depth on every path.
  reader->depth++;
  if (reader->stop || reader->skipped)
    return;
  if (reader->stack->len == 0)
    {
      if (strcmp (name, "archive") != 0)
        {
          lotrem_set_error_full (LOTREM_ERROR_INVALID_ATTRIBUTE, "XmlArchive invalid root name: %s", name);
          reader->stop = true;
          return;
        }
      const char *version = nullptr;
      // The version may stand anywhere among the root's attributes, unlike class and id further
      // down, which are matched by position.
      for (const char **a = attrs; a[0]; a += 2)
        if (strcmp (a[0], "version") == 0)
          version = a[1];
      if (!version)
        {
          lotrem_set_error_full (LOTREM_ERROR_NO_ATTRIBUTE, "XmlArchive version not found");
          reader->stop = true;
          return;
        }
      if (strcmp (version, "1.0") != 0)
        {
          lotrem_set_error_full (LOTREM_ERROR_INVALID_ATTRIBUTE, "XmlArchive invalid version: %s", version);
          reader->stop = true;
          return;
        }
      auto *root = g_new0 (Frame, 1);
      root->root = true;
      g_ptr_array_add (reader->stack, root);
      return;
    }
  Frame *frame = top (reader);
  if (frame->root)
    {
      if (strcmp (name, "object") != 0)
        {
          lotrem_set_error_full (LOTREM_ERROR_INVALID_ATTRIBUTE, "XmlArchive invalid element: %s", name);
          reader->stop = true;
          return;
        }
      // The class must come first and id, if present, second; the remaining attributes are
      // properties. For class="Foo" id="a" width="3" the key is "a" and width becomes a
      // construction parameter.
      if (!attrs[0] || strcmp (attrs[0], "class") != 0)
        {
          g_warning ("XmlArchive class attrubite not found");
          skip_element (reader);
          return;
        }
      GType type = resolve_class (attrs[1]);
      if (!type)
        {
          skip_element (reader);
          return;
        }
      const char *key = nullptr;
      const char **rest = attrs + 2;
      if (rest[0] && strcmp (rest[0], "id") == 0)
        {
          key = rest[1];
          rest += 2;
        }
      g_ptr_array_add (reader->stack, frame_new (key, type, nullptr, rest));
      return;
    }
  if (frame->klass)
    {
      // Inside an object, a child element's name is the name of the property it sets.
      GParamSpec *pspec = find_writable_property (frame->klass, name);
      if (!pspec)
        {
          skip_element (reader);
          return;
        }
      // No object can be made of an abstract type for the value.
      if (G_TYPE_IS_OBJECT (pspec->value_type) && G_TYPE_IS_ABSTRACT (pspec->value_type))
        {
          g_warning ("XmlArchive type not class: %s", g_type_name (pspec->value_type));
          skip_element (reader);
          return;
        }
      // The frame's type follows from the property: a nested object, an object array, or plain
      // text to be converted.
      g_ptr_array_add (reader->stack, frame_new (nullptr, G_TYPE_INVALID, pspec, attrs));
      return;
    }
  if (frame->array)
    {
      GType type = frame->element_type;
      const char **rest = attrs;
      // An element's own class overrides the array's default. The element name does not matter
      // here and only appears in the warning.
      if (attrs[0] && strcmp (attrs[0], "class") == 0)
        {
          type = resolve_class (attrs[1]);
          if (!type)
            {
              skip_element (reader);
              return;
            }
          rest = attrs + 2;
        }
      if (!type)
        {
          g_warning ("XmlArchive element type unknown: %s", name);
          skip_element (reader);
          return;
        }
      g_ptr_array_add (reader->stack, frame_new (nullptr, type, nullptr, rest));
      return;
    }
  // Reached for an element inside a text value. No frame is pushed, so the depth runs ahead of the
  // stack, and end_element uses that to recognise its end tag.
  g_warning ("XmlArchive invalid element: %s", name);
}

static void
character_data (void *data, const XML_Char *text, int len)
{
  auto *reader = static_cast<Reader *> (data);
  // With two frames or fewer, only the root or a top-level object is open, and text there, such as
  // indentation, belongs to no value.
  if (reader->stop || reader->skipped || reader->stack->len <= 2)
    return;
  Frame *frame = top (reader);
  // Expat may deliver one run of text in several calls, and without a terminating null, so the
  // pieces are collected by length and converted only at the end tag.
  if (frame->text)
    g_string_append_len (frame->text, text, len);
}

static void
end_element (void *data, const XML_Char *)
{
  auto *reader = static_cast<Reader *> (data);
  if (reader->skipped)
    {
      if (reader->skipped == reader->depth)
        reader->skipped = 0;
      reader->depth--;
      return;
    }
  // The element being closed got no frame, so nothing may be popped. This also covers a rejected
  // root element, where the stack is still empty and top could not be called.
  if ((int) reader->stack->len != reader->depth)
    {
      reader->depth--;
      return;
    }
  Frame *frame = top (reader);
  guint height = reader->stack->len;
  Frame *below = height >= 2 ? static_cast<Frame *> (g_ptr_array_index (reader->stack, height - 2)) : nullptr;
  if (!reader->stop && !frame->root)
    {
      // The object is created only at the end tag because construct-only properties can be set at
      // no later time; by now attributes and child elements have all been collected.
      if (frame->klass)
        {
          guint n = frame->params ? frame->params->len : 0;
          const char **names = g_new0 (const char *, n + 1);
          GValue *values = g_new0 (GValue, n + 1);
          for (guint i = 0; i < n; i++)
            {
              Param *p = &g_array_index (frame->params, Param, i);
              names[i] = p->name;
              // This is a shallow copy. The frame still owns the contents, so only the two
              // temporary arrays are freed below.
              values[i] = p->value;
            }
          GObject *object = g_object_new_with_properties (frame->type, n, names, values);
          g_free (names);
          g_free (values);
          if (!object)
            g_warning ("XmlArchive new object failed: %s", g_type_name (frame->type));
          else
            {
              // A floating reference is sunk into a normal one; otherwise the next holder could
              // claim it and the unref below would release one reference too many.
              if (G_IS_INITIALLY_UNOWNED (object))
                g_object_ref_sink (object);
              // Height 2 means directly under the root, so the object goes into the archive;
              // anything deeper goes to the frame below. If the archive refuses the key, for
              // instance a repeated id, the read stops and reports failure, but objects added
              // earlier stay in the archive.
              if (height > 2)
                frame_set_property (below, frame->property, object, nullptr, nullptr, nullptr);
              else if (!lotrem_archive_add_object (reader->archive, frame->key, object))
                reader->stop = true;
              g_object_unref (object);
            }
        }
      else if (frame->array)
        {
          if (height > 2)
            frame_set_property (below, frame->property, nullptr, frame->array, nullptr, nullptr);
        }
      else if (frame->text && height > 2 && below && frame->property)
        frame_set_property (below, frame->property, nullptr, nullptr, nullptr, frame->text->str);
    }
  // Removal runs frame_free, so it must wait until the frame below has taken its own reference or
  // copy of the result.
  g_ptr_array_remove_index (reader->stack, height - 1);
  reader->depth--;
}

static gboolean
xmlarchive_read (LotremArchive *archive, const char *file_name)
{
  g_return_val_if_fail (file_name != nullptr, FALSE);
  // The name arrives as UTF-8 and is turned into the encoding used for file names. A name that
  // cannot be converted is reported in the same way as a file that cannot be opened.
  char *local = g_filename_from_utf8 (file_name, -1, nullptr, nullptr, nullptr);
  FILE *file = local ? fopen (local, "rb") : nullptr;
  g_free (local);
  if (!file)
    {
      lotrem_set_error (LOTREM_ERROR_OPEN_FILE);
      return FALSE;
    }
  XML_Parser parser = XML_ParserCreate (nullptr);
  // The reader lives on this function's stack, which suffices because the handlers run only inside
  // XML_Parse.
  Reader reader = { archive, g_ptr_array_new_with_free_func (frame_free), 0, 0, false };
  XML_SetUserData (parser, &reader);
  XML_SetElementHandler (parser, start_element, end_element);
  XML_SetCharacterDataHandler (parser, character_data);
  bool accepted = false;
  char buffer[1024];
  for (;;)
    {
      size_t n = fread (buffer, 1, sizeof buffer, file);
      // A short read marks the end. A file of exactly 2048 bytes takes three rounds, of 1024, 1024
      // and 0 bytes, and the empty one is still passed on so that Expat can finish and report
      // unclosed elements.
      bool last = n < sizeof buffer;
      if (XML_Parse (parser, buffer, (int) n, last) == XML_STATUS_ERROR)
        {
          lotrem_set_error_full (LOTREM_ERROR_LOAD, "XmlArchive parse error: %s at line %lu\n",
              XML_ErrorString (XML_GetErrorCode (parser)), (unsigned long) XML_GetCurrentLineNumber (parser));
          break;
        }
      if (reader.stop)
        break;
      if (last)
        {
          accepted = true;
          break;
        }
    }
  XML_ParserFree (parser);
  // After an early exit, frames may still be open; dropping the stack frees them through
  // frame_free.
  g_ptr_array_unref (reader.stack);
  fclose (file);
  return accepted && !reader.stop;
}

static gboolean
xmlarchive_save (LotremArchive *, const char *)
{
  return FALSE;
}

// ---- XML archive ------------------------------------------------------------------

struct _LotremXmlArchive {
  LotremArchive parent_instance;
};

static gboolean
xmlarchive_load (LotremLoadable *self, const char *file_name)
{
  // Loading through the interface and reading through the archive class end in the same function,
  // so both behave alike.
  return xmlarchive_read (LOTREM_ARCHIVE (self), file_name);
}

static void
xmlarchive_loadable_init (LotremLoadableInterface *iface)
{
  iface->load = xmlarchive_load;
}

G_DEFINE_TYPE_WITH_CODE (LotremXmlArchive, lotrem_xmlarchive, LOTREM_TYPE_ARCHIVE,
    G_IMPLEMENT_INTERFACE (LOTREM_TYPE_LOADABLE, xmlarchive_loadable_init))

static void
lotrem_xmlarchive_class_init (LotremXmlArchiveClass *klass)
{
  LotremArchiveClass *archive_class = LOTREM_ARCHIVE_CLASS (klass);
  archive_class->read = xmlarchive_read;
  archive_class->save = xmlarchive_save;
  // Class initialisation runs before the first instance exists, so the text conversions are in
  // place before any read can need them.
  register_conversions ();
}

static void
lotrem_xmlarchive_init (LotremXmlArchive *)
{
}

LotremXmlArchive *
lotrem_xmlarchive_new (void)
{
  return LOTREM_XMLARCHIVE (g_object_new (LOTREM_TYPE_XMLARCHIVE, nullptr));
}

// ---- Built-in XML archive plug-in -----------------------------------------------------

static GObject *
make_xmlarchive (gpointer)
{
  return G_OBJECT (lotrem_xmlarchive_new ());
}

static gboolean
xmlarchive_plugin_start (LotremPlugin *plugin, gpointer)
{
  LotremContext *context = lotrem_plugin_query_context (plugin);
  if (!context)
    return FALSE;
  GObject *loader = lotrem_context_resolve_extpoint (context, "org.lotrem.core.loader.archive");
  g_object_unref (context);
  // The type check also fails for NULL, and g_clear_object accepts both NULL and an object of
  // another type, so this one branch handles either case.
  if (!LOTREM_IS_LOADER (loader))
    {
      g_clear_object (&loader);
      return FALSE;
    }
  LotremFactory *factory = lotrem_factory_new (make_xmlarchive, nullptr);
  gboolean registered = lotrem_loader_register (LOTREM_LOADER (loader), "xml", factory);
  // The local references are dropped whether or not the registration succeeded; only its result is
  // passed on.
  g_object_unref (factory);
  g_object_unref (loader);
  return registered;
}

GObject *
lotrem_xmlarchive_plugin (GObject *plugin)
{
  g_return_val_if_fail (LOTREM_IS_PLUGIN (plugin), nullptr);
  // Nothing is registered yet at this point; that waits until the plug-in emits "start".
  g_signal_connect (plugin, "start", G_CALLBACK (xmlarchive_plugin_start), nullptr);
  // Returns the object that was passed in with an added reference, which the caller must release.
  return G_OBJECT (g_object_ref (plugin));
}
