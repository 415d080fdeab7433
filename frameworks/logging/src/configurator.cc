// The XML (DOM) configurator and the basic configurator.
#include <xehurst/xeltor-logger.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Spelled out: the macro stringifies its first argument, and the code
// formatter puts spaces around the dashes of a bare token sequence.
GQuark
xeltor_error_quark (void)
{
  // GLib keeps the pointer instead of copying the text, so the argument has to stay valid for the
  // life of the process, as a literal does.
  return g_quark_from_static_string ("xeltor-error-quark");
}

G_DEFINE_INTERFACE (XeltorConfigurator, xeltor_configurator, G_TYPE_OBJECT)
static void
xeltor_configurator_default_init (XeltorConfiguratorInterface *)
{
}

// Public entry point that hands the work to the implementing class through its interface table.
// The two precondition checks return FALSE without filling in error, so a caller may see FALSE
// with error still NULL and must not read its message unchecked.
gboolean
xeltor_configurator_do_configure (
    XeltorConfigurator *self, const char *file, XeltorLoggerRepository *repository, GError **error)
{
  g_return_val_if_fail (XELTOR_IS_CONFIGURATOR (self), FALSE);
  g_return_val_if_fail (XELTOR_CONFIGURATOR_GET_IFACE (self)->do_configure != NULL, FALSE);
  return XELTOR_CONFIGURATOR_GET_IFACE (self)->do_configure (self, file, repository, error);
}

// State that lives as long as one configurator. The two name tables are filled while a document is
// walked and are not cleared between calls, so a second do_configure on the same instance still
// sees the names from the first.
struct _XeltorDOMConfigurator {
  GObject parent_instance;
  xmlParserCtxtPtr parser;
  // Maps an appender's name to the appender. The table owns its key copies and one reference to
  // each value, which is what lets a later element without a type refer back to an appender by
  // name.
  GHashTable *appenders;
  // Maps a name to an instance made by an object element. Only properties whose type is an object
  // type read it, in parse_property.
  GHashTable *objects;
};

static gboolean dom_do_configure (
    XeltorConfigurator *base, const char *file, XeltorLoggerRepository *repository, GError **error);
static void
dom_iface_init (XeltorConfiguratorInterface *iface)
{
  iface->do_configure = dom_do_configure;
}
G_DEFINE_FINAL_TYPE_WITH_CODE (XeltorDOMConfigurator, xeltor_dom_configurator, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (XELTOR_TYPE_CONFIGURATOR, dom_iface_init))

static void
dom_finalize (GObject *object)
{
  XeltorDOMConfigurator *self = XELTOR_DOM_CONFIGURATOR (object);
  // xmlNewParserCtxt returns NULL when it cannot allocate, so the parser may be missing here.
  // Destroying the tables then drops their references; an appender lives on only if something else
  // holds one.
  if (self->parser)
    xmlFreeParserCtxt (self->parser);
  g_hash_table_destroy (self->appenders);
  g_hash_table_destroy (self->objects);
  /* The XML library's global clean-up is left to the process's end: other
   * threads may be parsing meanwhile, and it frees what they use. */
  G_OBJECT_CLASS (xeltor_dom_configurator_parent_class)->finalize (object);
}
static void
xeltor_dom_configurator_class_init (XeltorDOMConfiguratorClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = dom_finalize;
}
static void
xeltor_dom_configurator_init (XeltorDOMConfigurator *self)
{
  self->parser = xmlNewParserCtxt ();
  // The free functions given here make replace and remove release the old key and value by
  // themselves, so callers must pass a key they allocated and a reference they give up.
  self->appenders = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_object_unref);
  self->objects = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_object_unref);
}

XeltorConfigurator *
xeltor_dom_configurator_new (void)
{
  // Checks that the libxml2 loaded at run time fits the headers compiled against, and initialises
  // the library before the instance's parser context is made.
  LIBXML_TEST_VERSION;
  // Only the presence of the variable counts: an empty value or "0" turns debugging on as well. A
  // debug attribute of "false" in the document can still turn it off later.
  if (g_getenv ("XELTOR_DEBUG"))
    xeltor_set_internal_debugging (TRUE);
  return XELTOR_CONFIGURATOR (g_object_new (XELTOR_TYPE_DOM_CONFIGURATOR, nullptr));
}

// ---- Helpers over the document --------------------------------------------

namespace {

// Owns the copy of an attribute's value that xmlGetProp allocates, so the early returns in the
// parse functions need no clean-up. A missing attribute gives a null text and tests false, while
// an empty one (name="") gives an empty string and tests true.
struct XmlText {
  xmlChar *text = nullptr;
  XmlText (xmlNodePtr node, const char *name) : text (xmlGetProp (node, BAD_CAST name))
  {
  }
  ~XmlText ()
  {
    xmlFree (text);
  }
  // Copying is ruled out because two holders of one pointer would both free it.
  XmlText (const XmlText &) = delete;
  XmlText &operator= (const XmlText &) = delete;
  const char *
  get () const
  {
    return reinterpret_cast<const char *> (text);
  }
  explicit operator bool () const
  {
    return text != nullptr;
  }
};

const char *
node_name (xmlNodePtr node)
{
  // For an element with a declared namespace prefix, libxml2 stores the local name here, so
  // prefix:appender and appender compare alike.
  return reinterpret_cast<const char *> (node->name);
}

bool
is (xmlNodePtr node, const char *name)
{
  // The type is tested first since other kinds of node carry names too; a text node, for example,
  // is named "text".
  return node->type == XML_ELEMENT_NODE && strcmp (node_name (node), name) == 0;
}

// Text and comment children follow the same rule everywhere; returns true when
// the node was dealt with.
bool
common_child (xmlNodePtr node)
{
  // Comments are skipped silently, text and CDATA with a warning. Other non-element nodes, such as
  // processing instructions, are also skipped silently, so after a false return the caller can
  // rely on having an element.
  if (node->type == XML_COMMENT_NODE)
    return true;
  if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE)
    {
      xeltor_log_warn ("invalid text element");
      return true;
    }
  if (node->type != XML_ELEMENT_NODE)
    return true;
  return false;
}

void
invalid_element (xmlNodePtr node)
{
  xeltor_log_warn ("%s: invalid element", node_name (node));
}

// Creates an instance of the named type, with the class checks of the
// configuration format; nothing on failure.
GObject *
new_object (const char *type_name, GType required, const char *required_name)
{
  // Finds only types already registered with GObject; a class whose get_type function has not yet
  // run is unknown here, even if it is linked in.
  GType type = g_type_from_name (type_name);
  if (!type)
    {
      xeltor_log_error ("%s: invalid `type'", type_name);
      return nullptr;
    }
  // g_object_new may only be called on a concrete class derived from GObject, and the type name
  // comes from the document, so all three conditions are tested before the call.
  if (!G_TYPE_IS_INSTANTIATABLE (type) || G_TYPE_IS_ABSTRACT (type) || !g_type_is_a (type, G_TYPE_OBJECT))
    {
      xeltor_log_error ("%s: is a non-instantiable type", type_name);
      return nullptr;
    }
  GObject *object = G_OBJECT (g_object_new (type, nullptr));
  if (!object)
    {
      xeltor_log_error ("%s: g_object_new() returned NULL", type_name);
      return nullptr;
    }
  // G_TYPE_INVALID means that any GObject class will do, which is how parse_object calls this.
  // Otherwise the instance just made is released again on a mismatch, so the caller gets either a
  // fitting object that it owns or nullptr.
  if (required != G_TYPE_INVALID && !g_type_is_a (type, required))
    {
      xeltor_log_error ("%s: not an instance of %s", type_name, required_name);
      g_object_unref (object);
      return nullptr;
    }
  return object;
}

} // namespace

// Sets one property of object from the name and value attributes. The text is converted into a
// GValue of the property's declared type, checked against the property's range and only then
// assigned. A failure is logged and leaves the property as it was; the caller is not told, so
// parsing goes on.
static void
parse_property (XeltorDOMConfigurator *self, xmlNodePtr node, GObject *object)
{
  XmlText name (node, "name");
  XmlText value (node, "value");
  if (!name)
    {
      xeltor_log_error ("properties must have a `name' attribute");
      return;
    }
  if (!value)
    {
      xeltor_log_error ("properties must have a `value' attribute");
      return;
    }
  GParamSpec *spec = g_object_class_find_property (G_OBJECT_GET_CLASS (object), name.get ());
  if (!spec)
    {
      xeltor_log_error ("object does not have the property `%s'", name.get ());
      return;
    }
  const char *v = value.get ();
  // The switch needs the fundamental type, while the GValue is initialised with the exact one.
  // Enum, flags and boxed properties therefore end up in the default case and are refused.
  GType type = G_TYPE_FUNDAMENTAL (spec->value_type);
  GValue gv = G_VALUE_INIT;
  g_value_init (&gv, spec->value_type);
  char *end = nullptr;
  // ERANGE is how the number cases learn of an overflow, so a value left over from some earlier
  // call must not be mistaken for one.
  errno = 0;
  bool ok = true;
  switch (type)
    {
    case G_TYPE_CHAR:
    case G_TYPE_UCHAR:
      // The length is counted in bytes, and libxml2 hands out UTF-8, so an accented letter such as
      // é has length 2 and is refused.
      if (strlen (v) != 1)
        {
          xeltor_log_error (type == G_TYPE_CHAR ? "%s: not a char" : "%s: not an uchar", v);
          ok = false;
        }
      else if (type == G_TYPE_CHAR)
        {
          g_value_set_schar (&gv, v[0]);
        }
      else
        {
          g_value_set_uchar (&gv, static_cast<guchar> (v[0]));
        }
      break;
    case G_TYPE_BOOLEAN:
      // Case does not matter here, so "TRUE" is accepted, unlike the additivity, debug and reset
      // attributes, which are compared exactly.
      if (g_ascii_strcasecmp (v, "true") == 0)
        {
          g_value_set_boolean (&gv, TRUE);
        }
      else if (g_ascii_strcasecmp (v, "false") == 0)
        {
          g_value_set_boolean (&gv, FALSE);
        }
      else
        {
          xeltor_log_error ("%s: not a boolean value (true|false)", v);
          ok = false;
        }
      break;
    case G_TYPE_INT:
    case G_TYPE_UINT:
    case G_TYPE_LONG:
      case G_TYPE_ULONG: {
        // The four types share one 64-bit parse and are then held to their own limits. A uint
        // property given "-1" fails against the minimum of 0, and one given "4294967296" fails
        // against the maximum of 4294967295.
        gint64 n = g_ascii_strtoll (v, &end, 10);
        // A number the type cannot hold is refused, not cut down to it.
        gint64 min = type == G_TYPE_INT ? G_MININT : type == G_TYPE_LONG ? G_MINLONG : 0;
        guint64 max = type == G_TYPE_INT    ? G_MAXINT
                      : type == G_TYPE_UINT ? G_MAXUINT
                      : type == G_TYPE_LONG ? G_MAXLONG
                                            : G_MAXULONG;
        // The n > 0 test must come before the cast: for an int, -5 turned into an unsigned 64-bit
        // number would be huge and wrongly exceed the maximum. Where long has 64 bits, ERANGE
        // alone catches values too large for it.
        if (errno == ERANGE || n < min || (n > 0 && static_cast<guint64> (n) > max))
          {
            const char *msg = type == G_TYPE_INT    ? "%s: not an int"
                              : type == G_TYPE_UINT ? "%s: not an uint"
                              : type == G_TYPE_LONG ? "%s: not a long"
                                                    : "%s: not an ulong";
            xeltor_log_error (msg, v);
            ok = false;
          }
        else if (type == G_TYPE_INT)
          {
            g_value_set_int (&gv, static_cast<int> (n));
          }
        else if (type == G_TYPE_UINT)
          {
            g_value_set_uint (&gv, static_cast<guint> (n));
          }
        else if (type == G_TYPE_LONG)
          {
            g_value_set_long (&gv, static_cast<long> (n));
          }
        else
          {
            g_value_set_ulong (&gv, static_cast<gulong> (n));
          }
        break;
      }
      case G_TYPE_INT64: {
        gint64 n = g_ascii_strtoll (v, &end, 10);
        // The parse result already has the property's width, so overflow is the only range error
        // left to look for.
        if (errno == ERANGE)
          {
            xeltor_log_error ("%s: not an int64", v);
            ok = false;
          }
        else
          {
            g_value_set_int64 (&gv, n);
          }
        break;
      }
      case G_TYPE_UINT64: {
        guint64 n = g_ascii_strtoull (v, &end, 10);
        if (errno == ERANGE)
          {
            xeltor_log_error ("%s: not an uint64", v);
            ok = false;
          }
        else
          {
            g_value_set_uint64 (&gv, n);
          }
        break;
      }
    case G_TYPE_FLOAT:
      case G_TYPE_DOUBLE: {
        // The ASCII variant takes a dot as the decimal point whatever the locale, so "0.5" reads
        // the same on every system.
        double d = g_ascii_strtod (v, &end);
        if (errno == ERANGE)
          {
            xeltor_log_error (type == G_TYPE_FLOAT ? "%s: not a float" : "%s: not a double", v);
            ok = false;
          }
        else if (type == G_TYPE_FLOAT)
          {
            g_value_set_float (&gv, static_cast<float> (d));
          }
        else
          {
            g_value_set_double (&gv, d);
          }
        break;
      }
    case G_TYPE_STRING:
      g_value_set_string (&gv, v);
      break;
      case G_TYPE_OBJECT: {
        // The value is the name of an object element. Elements are handled in document order, so
        // that element has to come before the one that refers to it.
        GObject *o = G_OBJECT (g_hash_table_lookup (self->objects, v));
        if (!o)
          {
            xeltor_log_error ("%s: undefined object", v);
            ok = false;
          }
        else if (!g_type_is_a (G_OBJECT_TYPE (o), spec->value_type))
          {
            // GObject would refuse it with a critical and clear the
            // property instead.
            xeltor_log_error ("%s: not an instance of %s", v, g_type_name (spec->value_type));
            ok = false;
          }
        else
          {
            // The GValue takes a reference of its own and the table keeps the one it has, so one
            // object can serve several properties.
            g_value_set_object (&gv, o);
          }
        break;
      }
    default:
      xeltor_log_warn ("%s: property cannot be set via DOM configuration", name.get ());
      ok = false;
    }
  // Values outside the property's own range are refused here rather than
  // left to GObject's warning.
  if (ok && g_param_value_validate (spec, &gv))
    {
      xeltor_log_error ("%s: out of range for property `%s'", v, name.get ());
      ok = false;
    }
  if (ok)
    g_object_set_property (object, name.get (), &gv);
  // Reached on failure too, which is why the cases clear ok instead of returning: gv may hold a
  // string copy or an object reference that has to be released.
  g_value_unset (&gv);
}

static void
apply_properties (XeltorDOMConfigurator *self, xmlNodePtr node, GObject *object)
{
  // A child that fails is logged and the loop goes on, so one bad property does not keep the
  // others from being applied.
  for (xmlNodePtr c = node->children; c; c = c->next)
    {
      if (common_child (c))
        continue;
      if (is (c, "property"))
        {
          parse_property (self, c, object);
        }
      else
        {
          invalid_element (c);
        }
    }
}

// Layouts and filters share their element form.
static GObject *
parse_component (XeltorDOMConfigurator *self, xmlNodePtr node, GType required, const char *required_name,
    const char *missing_type)
{
  XmlText type (node, "type");
  if (!type)
    {
      xeltor_log_error ("%s", missing_type);
      return nullptr;
    }
  GObject *object = new_object (type.get (), required, required_name);
  if (!object)
    return nullptr;
  // Faulty properties do not make the component fail; it is returned with whatever could be set.
  // The caller owns the reference and activates the options afterwards, once the properties are in
  // place.
  apply_properties (self, node, object);
  return object;
}

// Whether TARGET is APPENDER or is attached (at any depth) below it; SEEN
// holds the appenders looked at already.
static bool
holds (XeltorAppender *appender, XeltorAppender *target, GHashTable *seen)
{
  if (appender == target)
    return true;
  // g_hash_table_add returns FALSE for an appender already in the set, so one reached by two paths
  // is searched once and the recursion ends even if the graph holds a loop.
  if (!XELTOR_IS_APPENDER_ATTACHABLE (appender) || !g_hash_table_add (seen, appender))
    return false;
  const GPtrArray *all = xeltor_appender_attachable_get_all_appenders (XELTOR_APPENDER_ATTACHABLE (appender));
  for (guint i = 0; all && i < all->len; i++)
    {
      if (holds (XELTOR_APPENDER (all->pdata[i]), target, seen))
        return true;
    }
  return false;
}

// Handles both forms of the element: with a type it creates an appender, without one it looks up
// an earlier appender by name. In both cases the children are applied to it, and the caller
// receives a reference that it must release, or nullptr on failure.
static XeltorAppender *
parse_appender (XeltorDOMConfigurator *self, xmlNodePtr node)
{
  XmlText type (node, "type");
  XmlText name (node, "name");
  XeltorAppender *appender = nullptr;
  if (type)
    {
      GObject *object = new_object (type.get (), XELTOR_TYPE_APPENDER, "XeltorAppender");
      if (!object)
        return nullptr;
      appender = XELTOR_APPENDER (object);
      if (name)
        {
          xeltor_appender_set_name (appender, name.get ());
          // The table gets a second reference besides the one returned. A repeated name replaces
          // the earlier entry. Since the name is registered before the children are read, a nested
          // element can already refer to the appender that encloses it, which is one way the loop
          // tested below can arise.
          g_hash_table_replace (self->appenders, g_strdup (name.get ()), g_object_ref (appender));
        }
    }
  else
    {
      if (!name)
        {
          xeltor_log_error ("appenders without a `type' must have a `name'");
          return nullptr;
        }
      gpointer stored = g_hash_table_lookup (self->appenders, name.get ());
      if (!stored)
        {
          xeltor_log_error ("%s: no such appender", name.get ());
          return nullptr;
        }
      appender = XELTOR_APPENDER (g_object_ref (stored));
    }
  // Points either into the attribute copy held by type or at the registered type name; both stay
  // valid until the function returns.
  const char *type_text = type ? type.get () : G_OBJECT_TYPE_NAME (appender);
  for (xmlNodePtr c = node->children; c; c = c->next)
    {
      if (common_child (c))
        continue;
      if (is (c, "property"))
        {
          parse_property (self, c, G_OBJECT (appender));
        }
      else if (is (c, "layout"))
        {
          GObject *layout
              = parse_component (self, c, XELTOR_TYPE_LAYOUT, "XeltorLayout", "layouts must have a `type'");
          if (layout)
            {
              // The layout's properties have been set by now, so its options are activated before
              // the appender gets to use it.
              xeltor_layout_activate_options (XELTOR_LAYOUT (layout));
              xeltor_appender_set_layout (appender, XELTOR_LAYOUT (layout));
              g_object_unref (layout);
            }
        }
      else if (is (c, "filter"))
        {
          GObject *filter
              = parse_component (self, c, XELTOR_TYPE_FILTER, "XeltorFilter", "filters must have a `type'");
          if (filter)
            {
              xeltor_filter_activate_options (XELTOR_FILTER (filter));
              xeltor_appender_add_filter (appender, XELTOR_FILTER (filter));
              g_object_unref (filter);
            }
        }
      else if (is (c, "appender"))
        {
          XeltorAppender *nested = parse_appender (self, c);
          if (nested)
            {
              // With no hash and compare functions given, the set works on the pointers themselves
              // and holds no references. It is made afresh for each nested appender because holds
              // leaves its marks in it.
              GHashTable *seen = g_hash_table_new (nullptr, nullptr);
              if (!XELTOR_IS_APPENDER_ATTACHABLE (appender))
                {
                  xeltor_log_error ("%s: does not implement xeltor_appender_attachable", type_text);
                }
              else if (holds (nested, appender, seen))
                {
                  // Events would go round the loop for ever.
                  const char *n = xeltor_appender_get_name (nested);
                  xeltor_log_error (
                      "%s: appender cannot be attached below itself", n ? n : G_OBJECT_TYPE_NAME (nested));
                }
              else
                {
                  xeltor_appender_attachable_add_appender (XELTOR_APPENDER_ATTACHABLE (appender), nested);
                }
              g_hash_table_destroy (seen);
              g_object_unref (nested);
            }
        }
      else
        {
          invalid_element (c);
        }
    }
  // This can only be judged after the loop, because the layout arrives as a child element.
  if (xeltor_appender_requires_layout (appender) && !xeltor_appender_get_layout (appender))
    {
      xeltor_log_error ("%s: appender requires a layout", type_text);
      // Takes the name back out, so that later elements cannot refer to an appender that was given
      // up. This drops the table's reference; the unref below drops the one held here.
      if (name)
        g_hash_table_remove (self->appenders, name.get ());
      g_object_unref (appender);
      return nullptr;
    }
  // Runs after all children, so the appender sees its final properties, layout and filters. For an
  // element that refers to an earlier appender by name, it runs again.
  xeltor_appender_activate_options (appender);
  return appender;
}

static void
parse_level (XeltorDOMConfigurator *self, xmlNodePtr node, XeltorLogger *logger)
{
  XmlText type (node, "type");
  XmlText value (node, "value");
  GType level_type = XELTOR_TYPE_LEVEL;
  if (type)
    {
      // The optional type selects a level class other than the default; it must be XeltorLevel or
      // derive from it, or the cast of the class structure below would not hold.
      level_type = g_type_from_name (type.get ());
      if (!level_type || !g_type_is_a (level_type, XELTOR_TYPE_LEVEL))
        {
          xeltor_log_error ("%s: invalid `type'", type.get ());
          return;
        }
    }
  // string_to_level is called through the class, without an instance, so the class has to be kept
  // loaded by a reference. The branches below do not return early, so that the single unref at the
  // end balances it.
  XeltorLevelClass *klass = static_cast<XeltorLevelClass *> (g_type_class_ref (level_type));
  if (!klass)
    {
      xeltor_log_error ("g_type_class_ref() returned NULL");
      return;
    }
  if (!value)
    {
      xeltor_log_error ("levels require a `value'");
    }
  else if (!klass->string_to_level)
    {
      xeltor_log_error ("XeltorLevel virtual function string_to_level() is NULL");
    }
  else
    {
      XeltorLevel *level = klass->string_to_level (value.get ());
      // When the class does not recognise the value, the logger keeps the level it had.
      if (level)
        {
          apply_properties (self, node, G_OBJECT (level));
          xeltor_logger_set_level (logger, level);
        }
    }
  g_type_class_unref (klass);
}

// Shared by logger and root elements. The root flag admits property children, which under an
// ordinary logger are reported as invalid elements.
static void
parse_logger_children (XeltorDOMConfigurator *self, xmlNodePtr node, XeltorLogger *logger, bool root)
{
  for (xmlNodePtr c = node->children; c; c = c->next)
    {
      if (common_child (c))
        continue;
      if (is (c, "level"))
        {
          parse_level (self, c, logger);
        }
      else if (is (c, "appender"))
        {
          XeltorAppender *appender = parse_appender (self, c);
          if (appender)
            {
              xeltor_logger_add_appender (logger, appender);
              g_object_unref (appender);
            }
        }
      else if (root && is (c, "property"))
        {
          parse_property (self, c, G_OBJECT (logger));
        }
      else
        {
          invalid_element (c);
        }
    }
}

static void
parse_logger (XeltorDOMConfigurator *self, xmlNodePtr node)
{
  XmlText name (node, "name");
  if (!name)
    {
      xeltor_log_error ("loggers require a `name'");
      return;
    }
  XeltorLogger *logger = xeltor_log_manager_get_logger (name.get ());
  if (!logger)
    return;
  XmlText additivity (node, "additivity");
  // Leaving the attribute out sets additivity to TRUE rather than keeping the current value, so a
  // logger set to FALSE earlier becomes additive again when an element without the attribute names
  // it. An invalid value is logged and changes nothing.
  if (!additivity || strcmp (additivity.get (), "true") == 0)
    {
      xeltor_logger_set_additivity (logger, TRUE);
    }
  else if (strcmp (additivity.get (), "false") == 0)
    {
      xeltor_logger_set_additivity (logger, FALSE);
    }
  else
    {
      xeltor_log_error ("%s: `additivity' must be a boolean value", additivity.get ());
    }
  parse_logger_children (self, node, logger, false);
}

static void
parse_object (XeltorDOMConfigurator *self, xmlNodePtr node)
{
  XmlText name (node, "name");
  XmlText type (node, "type");
  if (!name)
    {
      xeltor_log_error ("objects must have a `name'");
      return;
    }
  if (!type)
    {
      xeltor_log_error ("objects must have a `type'");
      return;
    }
  GObject *object = new_object (type.get (), G_TYPE_INVALID, nullptr);
  if (!object)
    return;
  // The properties are set before the object is registered, so a property that uses the object's
  // own name finds an earlier object of that name or none.
  apply_properties (self, node, object);
  // The table takes over the reference from new_object, hence no unref here. A repeated name
  // releases the table's hold on the earlier object.
  g_hash_table_replace (self->objects, g_strdup (name.get ()), object);
}

// Messages of the XML library during a parse are gathered and written as
// warnings one line at a time.
static void
collect_xml_error (void *context, const char *format, ...)
{
  va_list ap;
  va_start (ap, format);
  // The library may deliver one message in several calls, so the pieces are appended and split
  // into lines only after the parse.
  g_string_append_vprintf (static_cast<GString *> (context), format, ap);
  va_end (ap);
}

// Parses the file, applies the root element's attributes and then its children in document order.
// FALSE with error set means that the document could not be read or has the wrong root, and in
// that case nothing in the repository has been touched.
static gboolean
dom_do_configure (
    XeltorConfigurator *base, const char *file, XeltorLoggerRepository *repository, GError **error)
{
  XeltorDOMConfigurator *self = XELTOR_DOM_CONFIGURATOR (base);
  GString *messages = g_string_sized_new (128);
  if (!messages)
    {
      g_set_error (error, XELTOR_ERROR, 0, "g_string_new() returned NULL");
      return FALSE;
    }
  // Dropping blank nodes keeps the indentation between elements from being reported as invalid
  // text by common_child. NONET forbids fetching DTDs or entities over the network.
  int options = XML_PARSE_NOBLANKS | XML_PARSE_NONET;
  if (g_getenv ("XELTOR_PARSE_DTDVALID"))
    options |= XML_PARSE_DTDVALID;
  xmlSetGenericErrorFunc (messages, collect_xml_error);
  xmlDocPtr doc = xmlCtxtReadFile (self->parser, file, nullptr, options);
  // The default handler is put back before messages is freed, since a later libxml2 message would
  // otherwise be written through a dangling pointer.
  xmlSetGenericErrorFunc (nullptr, nullptr);
  char **lines = g_strsplit (messages->str, "\n", -1);
  for (char **l = lines; *l; l++)
    {
      // Text ending in a newline leaves an empty last piece: "a\nb\n" splits into "a", "b" and "",
      // and the last is skipped.
      if (**l)
        xeltor_log_warn ("%s", *l);
    }
  g_strfreev (lines);
  g_string_free (messages, TRUE);
  if (!doc)
    {
      g_set_error (error, XELTOR_ERROR, 0, "failed to parse configuration");
      return FALSE;
    }
  xmlNodePtr root = xmlDocGetRootElement (doc);
  if (!root)
    {
      xmlFreeDoc (doc);
      g_set_error (error, XELTOR_ERROR, 0, "invalid document: document is empty");
      return FALSE;
    }
  if (strcmp (node_name (root), "configuration") != 0)
    {
      // The message is built before the document is freed because the root's name is stored inside
      // it.
      g_set_error (error, XELTOR_ERROR, 0, "%s: invalid root element (expected xeltor:configuration)",
          node_name (root));
      xmlFreeDoc (doc);
      return FALSE;
    }
  {
    // The debug switch is applied first so that it already governs the messages about the rest of
    // the document.
    XmlText debug (root, "debug");
    if (debug)
      {
        if (strcmp (debug.get (), "true") == 0)
          {
            xeltor_set_internal_debugging (TRUE);
          }
        else if (strcmp (debug.get (), "false") == 0)
          {
            xeltor_set_internal_debugging (FALSE);
          }
        else if (strcmp (debug.get (), "null") == 0)
          {
            xeltor_log_warn ("%s: ignoring `debug' attribute", debug.get ());
          }
        else
          {
            xeltor_log_error ("%s: invalid value for attribute `debug'", debug.get ());
          }
      }
    XmlText reset (root, "reset");
    // The reset comes before the threshold and the child elements are applied, so it cannot undo
    // what this document sets.
    if (reset && strcmp (reset.get (), "true") == 0)
      xeltor_logger_repository_reset_configuration (repository);
    XmlText threshold (root, "threshold");
    if (threshold)
      {
        static const char *const names[]
            = { "all", "trace", "debug", "info", "warn", "error", "fatal", "off" };
        bool known = false;
        for (const char *n : names)
          {
            // Names match exactly and in lower case, so "warn" is accepted and "WARN" is logged as
            // invalid. The value "null" leaves the threshold alone without a message.
            if (strcmp (threshold.get (), n) == 0)
              {
                xeltor_logger_repository_set_threshold (repository, xeltor_level_string_to_level (n));
                known = true;
              }
          }
        if (!known && strcmp (threshold.get (), "null") != 0)
          xeltor_log_error ("%s: invalid repository threshold", threshold.get ());
      }
  }
  // Order in the document matters: appenders and objects have to precede the elements that refer
  // to them by name.
  for (xmlNodePtr c = root->children; c; c = c->next)
    {
      if (common_child (c))
        continue;
      if (is (c, "appender"))
        {
          XeltorAppender *appender = parse_appender (self, c);
          if (appender)
            g_object_unref (appender);
        }
      else if (is (c, "logger"))
        {
          parse_logger (self, c);
        }
      else if (is (c, "root"))
        {
          XeltorLogger *rootlogger = xeltor_logger_repository_get_root_logger (repository);
          if (rootlogger)
            parse_logger_children (self, c, rootlogger, true);
        }
      else if (is (c, "object"))
        {
          parse_object (self, c);
        }
      else
        {
          invalid_element (c);
        }
    }
  xmlFreeDoc (doc);
  // TRUE says that the document was read and its root accepted. Errors in single elements are only
  // logged and do not change the result.
  return TRUE;
}

gboolean
xeltor_dom_configurator_configure (const char *file, GError **error)
{
  XeltorConfigurator *configurator = xeltor_dom_configurator_new ();
  if (!configurator)
    {
      g_set_error (error, XELTOR_ERROR, 0, "xeltor_dom_configurator_new() returned NULL");
      return FALSE;
    }
  XeltorLoggerRepository *repository = xeltor_log_manager_get_logger_repository ();
  if (!repository)
    {
      g_object_unref (configurator);
      g_set_error (error, XELTOR_ERROR, 0, "xeltor_log_manager_get_logger_repository() returned NULL");
      return FALSE;
    }
  gboolean ok = xeltor_configurator_do_configure (configurator, file, repository, error);
  // The configurator serves one call only. Its name tables go with it, so a later configuration
  // cannot refer to appenders or objects named in this one.
  g_object_unref (configurator);
  return ok;
}

// ---- Basic configuration --------------------------------------------------

// A class the basic configuration needs is not registered (its module was
// not loaded): warned about, and the caller's error says the same.
static gboolean
type_not_found (const char *type, GError **error)
{
  xeltor_log_warn ("%s: type not found", type);
  g_set_error (error, XELTOR_ERROR, 0, "%s: type not found", type);
  // The constant FALSE lets callers log, set the error and leave in a single return statement.
  return FALSE;
}

// Gives the root logger a console appender with a TTCC layout. The root is changed only in the
// last step, so a failed type lookup leaves it as it was.
gboolean
xeltor_basic_configurator_configure (GError **error)
{
  XeltorLogger *root = xeltor_log_manager_get_root_logger ();
  if (!root)
    {
      g_set_error (error, XELTOR_ERROR, 0, "xeltor_logger_get_root_logger() returned NULL");
      return FALSE;
    }
  GType layout_type = g_type_from_name ("XeltorTTCCLayout");
  if (!layout_type)
    return type_not_found ("XeltorTTCCLayout", error);
  XeltorLayout *layout = XELTOR_LAYOUT (g_object_new (layout_type, nullptr));
  if (!layout)
    {
      g_set_error (error, XELTOR_ERROR, 0, "g_object_new() returned NULL");
      return FALSE;
    }
  xeltor_layout_activate_options (layout);
  GType appender_type = g_type_from_name ("XeltorConsoleAppender");
  if (!appender_type)
    {
      // The layout exists by now and nothing else has taken it over, so this exit has to release
      // it.
      g_object_unref (layout);
      return type_not_found ("XeltorConsoleAppender", error);
    }
  XeltorAppender *appender = XELTOR_APPENDER (g_object_new (appender_type, nullptr));
  // The layout is set before the options are activated, the same order parse_appender keeps, and
  // the appender reaches the logger only when it is ready.
  xeltor_appender_set_layout (appender, layout);
  xeltor_appender_activate_options (appender);
  xeltor_logger_add_appender (root, appender);
  g_object_unref (appender);
  g_object_unref (layout);
  return TRUE;
}

// The appender must come with its layout and options already set, as nothing is activated here.
// The caller's reference is not released, and without a root logger the call does nothing and
// reports nothing.
void
xeltor_basic_configurator_configure_appender (XeltorAppender *appender)
{
  g_return_if_fail (XELTOR_IS_APPENDER (appender));
  XeltorLogger *root = xeltor_log_manager_get_root_logger ();
  if (root)
    xeltor_logger_add_appender (root, appender);
}

void
xeltor_basic_configurator_reset_configuration (void)
{
  xeltor_log_manager_reset_configuration ();
}
