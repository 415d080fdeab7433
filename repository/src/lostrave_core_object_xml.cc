// Object XML: objects with their nested objects (metadata) written as one
// document, and documents read back into unsaved objects.  Links, stored
// as local ids, travel as the GUIDs of the linked objects.
//
// Strings are escaped twice on the way out (entity references first, then
// the writer's own escaping of text) and so decoded twice on the way in.
// Documents come from other repositories and the bus: they are parsed
// without network access, a document type declaration (and so any entity
// definition) is refused, and element names only ever pick registered
// schema classes and their schema properties.
#include "lostrave_core_object_xml.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <stdlib.h>
#include <string.h>

#include <xevostra/lostrave_collector.h>
#include <xevostra/lostrave_reflection.h>
#include <xevostra/lostrave_replicator.h>
#include <xevostra/lostrave_schema_object_tree.h>

#include "lostrave_core_metadata.h"
#include "lostrave_core_query.h"
#include "lostrave_private.h"

namespace {
// A plain cast with no copy: libxml2 uses unsigned chars for its UTF-8 strings, GLib plain ones.
// The result lives only as long as S.
const xmlChar *
X (const char *s)
{
  return (const xmlChar *) s;
}

// NULL for an object that is no database object, so callers must be ready to work without a
// connection.
LostraveConnection *
connection_of (GObject *object)
{
  return LOSTRAVE_IS_DBOBJECT (object) ? LOSTRAVE_DBOBJECT (object)->dbpriv->lorq : NULL;
}

// An empty GUID counts as none, so callers need test only for NULL. The string still belongs to
// the object and must not be freed.
const gchar *
guid_of (GObject *object)
{
  const gchar *guid = LOSTRAVE_IS_DBOBJECT (object) ? LOSTRAVE_DBOBJECT (object)->dbpriv->guid : NULL;
  return guid != NULL && *guid != '\0' ? guid : NULL;
}

// Parser errors are answered by the library's own warnings.
void
quiet (void *, xmlErrorPtr)
{
}

xmlParserCtxtPtr
quiet_parser (void)
{
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt ();
  // The handler is set on this one parser context, so other uses of libxml2 in the process keep
  // their own error reporting. The result may be NULL, and the caller frees it with
  // xmlFreeParserCtxt.
  if (ctxt != NULL && ctxt->sax != NULL)
    ctxt->sax->serror = quiet;
  return ctxt;
}

// The first escaping of a string value.
xmlChar *
encode (const gchar *text)
{
  return xmlEncodeEntitiesReentrant (NULL, X (text != NULL ? text : ""));
}

// The action code of GUID's replication record, or -1 when there is none.
gint
stored_action (LostraveConnection *lorq, const gchar *guid)
{
  // Without an open connection or the table there is no record to ask for, so the query is not
  // even tried.
  if (lorq == NULL || lorq->priv->connection == NULL || !lostrave_core_table_exists (lorq, "lokanter"))
    return -1;
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_STRING);
  g_value_set_string (&v, guid);
  const gchar *names[] = { "guid", NULL };
  // The two arrays run in parallel, the value at index 0 belonging to the name at index 0. The
  // GUID is bound to the query and is not pasted into its text.
  const GValue *values[] = { &v };
  GdaDataModel *model = lostrave_core_query_select_bound (
      lorq, "SELECT object_action FROM lokanter WHERE guid = ##guid::string", names, values);
  g_value_unset (&v);
  gint action = -1;
  const GValue *cell = model != NULL ? gda_data_model_get_value_at (model, 0, 0, NULL) : NULL;
  gint64 n = 0;
  if (cell != NULL && !G_VALUE_HOLDS (cell, GDA_TYPE_NULL))
    {
      GValue as_int = G_VALUE_INIT;
      g_value_init (&as_int, G_TYPE_INT64);
      // The column may come back as a number or as text, depending on the provider. A number
      // outside 0 to G_MAXINT gives -1, the same answer as no record; text is read with atoi when
      // no transform to a 64-bit integer exists.
      if (g_value_transform (cell, &as_int))
        n = g_value_get_int64 (&as_int), action = n >= 0 && n <= G_MAXINT ? (gint) n : -1;
      else if (G_VALUE_HOLDS_STRING (cell) && g_value_get_string (cell) != NULL)
        action = atoi (g_value_get_string (cell));
      g_value_unset (&as_int);
    }
  g_clear_object (&model);
  return action;
}

// The GUID of the object of LINKED_CLASS whose id is ID ("" when there is
// none); NULL when the lookup fails.
gchar *
linked_guid (LostraveConnection *lorq, const gchar *linked_class, guint id)
{
  GValue *value = g_new0 (GValue, 1);
  g_value_init (value, G_TYPE_UINT);
  g_value_set_uint (value, id);
  LostraveCollector *collector = lostrave_collector_new (lorq, linked_class, "id", value);
  if (collector == NULL)
    return NULL;
  gchar *guid = NULL;
  if (lostrave_collector_set_key_property (collector, "guid", NULL))
    {
      // The two failures mean different things to write_link: an empty string, for an id that
      // matches nothing, still writes an empty element, while NULL, for any other error, leaves
      // the element out.
      if (lostrave_collector_execute (collector))
        {
          gchar **keys = lostrave_collector_list_keys (collector);
          guid = g_strdup (keys != NULL && keys[0] != NULL ? keys[0] : "");
          g_free (keys);
        }
      else if (lorq->error_code == LORQ_ERR_OK || lorq->error_code == LORQ_ERR_NOT_EXISTS)
        guid = g_strdup (""); // no object has that id any more
    }
  g_object_unref (collector);
  return guid;
}

// TEXT must be unescaped: xmlNewTextChild keeps it literally, and markup characters are escaped
// when the document is dumped. The new element takes the namespace of NODE.
void
add_text_child (xmlNodePtr node, const gchar *name, const gchar *text)
{
  xmlNewTextChild (node, NULL, X (name), X (text));
}

// The value "a&b" becomes "a&amp;b" here and "a&amp;amp;b" in the dumped document. The parser
// turns that back into "a&amp;b", and lostrave_core_object_xml_decode into "a&b". Changing one
// side alone would break the round trip.
void
add_escaped_child (xmlNodePtr node, const gchar *name, const gchar *text)
{
  xmlChar *escaped = encode (text);
  xmlNewTextChild (node, NULL, X (name), escaped);
  xmlFree (escaped);
}

gboolean
holds_integer (const GValue *v)
{
  return G_VALUE_HOLDS_UINT (v) || G_VALUE_HOLDS_INT (v);
}

// V must satisfy holds_integer. A signed value keeps its bit pattern, so -1 becomes 4294967295,
// and set_integer turns it back.
guint
integer_bits (const GValue *v)
{
  return G_VALUE_HOLDS_UINT (v) ? g_value_get_uint (v) : (guint) g_value_get_int (v);
}

// Writes the link NAME of OBJECT, an id, as the linked object's GUID.
void
write_link (GObject *object, LostraveReflectionProperty *reflection, const gchar *name, const GValue *value,
    xmlNodePtr node)
{
  guint id = integer_bits (value);
  // An id of 0 means that nothing is linked, so no lookup is made and "0" is written in place of a
  // GUID.
  if (id == 0)
    {
      add_text_child (node, name, "0");
      return;
    }
  LostraveDBObjectClass *linked = lostrave_reflection_property_get_link_class (reflection, name);
  if (linked == NULL)
    return;
  gchar *guid = linked_guid (connection_of (object), G_OBJECT_CLASS_NAME (linked), id);
  // After a failed lookup the element is left out altogether, so the document never carries a
  // local id for this link.
  if (guid == NULL)
    return;
  add_escaped_child (node, name, guid);
  g_free (guid);
}

// Declared ahead because write_value and write_object call each other: a property holding an
// object is written as an element with that object's own properties inside.
void write_object (GObject *object, xmlNodePtr node, gboolean with_private);

void
write_value (GObject *object, GParamSpec *spec, const GValue *v, xmlNodePtr node, gboolean with_private)
{
  const gchar *name = spec->name;
  gchar buf[G_ASCII_DTOSTR_BUF_SIZE];
  GType t = G_VALUE_TYPE (v);
  if (t == G_TYPE_BOOLEAN)
    add_text_child (node, name, g_value_get_boolean (v) ? "1" : "0");
  else if (t == G_TYPE_INT || t == G_TYPE_UINT)
    {
      // Unsigned values go out in signed form as well: 3000000000 is written as "-1294967296".
      // read_plain parses that with atoi, and set_integer casts it back to 3000000000.
      g_snprintf (buf, sizeof buf, "%d", (gint) integer_bits (v));
      add_text_child (node, name, buf);
    }
  else if (t == G_TYPE_FLOAT || t == G_TYPE_DOUBLE)
    {
      // The C locale's "%g", whatever the process's locale.
      g_ascii_formatd (
          buf, sizeof buf, "%g", t == G_TYPE_FLOAT ? g_value_get_float (v) : g_value_get_double (v));
      add_text_child (node, name, buf);
    }
  else if (G_VALUE_HOLDS_STRING (v))
    add_escaped_child (node, name, g_value_get_string (v));
  else if (t == LOSTRAVE_TYPE_TIMESTAMP)
    {
      gchar *text = lostrave_timestamp_get_string_from_value (v);
      add_text_child (node, name, text != NULL ? text : "");
      g_free (text);
    }
  else if (G_VALUE_HOLDS_OBJECT (v))
    {
      // The nested object is only borrowed from V, which holds the reference until write_object
      // unsets it. A NULL object writes no element.
      GObject *nested = (GObject *) g_value_get_object (v);
      if (nested != NULL)
        write_object (nested, xmlNewChild (node, NULL, X (name), NULL), with_private);
    }
  else
    g_warning ("lostrave_replicator_serialize: unhandled %s property type (%s)", name, g_type_name (t));
  (void) object;
}

// The properties written for OBJECT: the metadata of a schema object, then
// the properties its class lists.
GPtrArray *
written_properties (GObject *object)
{
  // The array has no free function because the specs belong to the class, so only the array itself
  // is released by the caller.
  GPtrArray *specs = g_ptr_array_new ();
  GObjectClass *klass = G_OBJECT_GET_CLASS (object);
  if (LOSTRAVE_IS_OBJECT (object) && LOSTRAVE_DBOBJECT (object)->dbpriv->metadata != NULL)
    g_ptr_array_add (specs, g_object_class_find_property (klass, "metadata"));
  guint n = 0;
  GParamSpec **listed
      = LOSTRAVE_IS_DBOBJECT (object) ? lostrave_core_dbobject_class_list_properties (klass, &n) : NULL;
  // Write-only properties are left out since their values can't be read. "metadata" is passed over
  // here because it may already have been added above and would otherwise be written twice.
  for (guint i = 0; listed != NULL && i < n; i++)
    if (listed[i] != NULL && (listed[i]->flags & G_PARAM_READABLE)
        && !g_str_equal (listed[i]->name, "metadata"))
      g_ptr_array_add (specs, listed[i]);
  return specs;
}

void
write_object (GObject *object, xmlNodePtr node, gboolean with_private)
{
  LostraveConnection *lorq = connection_of (object);
  const gchar *guid = guid_of (object);
  // Only a stored schema object gets an "action" attribute and has its links turned into GUIDs.
  // Links of an object without a GUID are written as the plain integers they hold.
  gboolean linkable = LOSTRAVE_IS_OBJECT (object) && guid != NULL;
  if (linkable)
    {
      gint action = stored_action (lorq, guid);
      if (action >= 0)
        xmlSetProp (node, X ("action"), X (lostrave_core_object_action_name (action)));
    }
  LostraveReflectionProperty *reflection
      = LOSTRAVE_IS_OBJECT (object) ? lostrave_reflection_property_new (LOSTRAVE_DBOBJECT_GET_CLASS (object))
                                    : NULL;
  GPtrArray *specs = written_properties (object);
  for (guint i = 0; i < specs->len; i++)
    {
      GParamSpec *spec = (GParamSpec *) g_ptr_array_index (specs, i);
      // The GUID travels as an attribute of the element, not as a child, and
      // lostrave_core_object_from_xml reads it from there.
      if (g_str_equal (spec->name, "guid"))
        {
          if (guid != NULL)
            xmlSetProp (node, X ("guid"), X (guid));
          continue;
        }
      // The hidden-property check is given the connection only when private properties are wanted;
      // the public form passes NULL. The same flag goes down to nested objects, so they follow the
      // choice made for the outermost one.
      if (LOSTRAVE_IS_OBJECT (object)
          && lostrave_core_object_property_is_hidden (with_private ? lorq : NULL, object, spec->name))
        continue;
      GValue v = G_VALUE_INIT;
      g_value_init (&v, spec->value_type);
      g_object_get_property (object, spec->name, &v);
      // All three conditions are needed: a link whose value is not an integer, such as one that
      // already holds a GUID as text, goes through write_value unchanged.
      if (linkable && reflection != NULL && lostrave_reflection_property_is_link (reflection, spec->name)
          && holds_integer (&v))
        write_link (object, reflection, spec->name, &v, node);
      else
        write_value (object, spec, &v, node, with_private);
      g_value_unset (&v);
    }
  // A stored object that lists no "guid" property still carries its GUID.
  if (guid != NULL && xmlHasProp (node, X ("guid")) == NULL)
    xmlSetProp (node, X ("guid"), X (guid));
  g_ptr_array_unref (specs);
  g_clear_object (&reflection);
}

gchar *
object_document (GObject *object, gboolean with_private)
{
  g_return_val_if_fail (object != NULL, NULL);
  xmlDocPtr doc = lostrave_core_object_create_xml_doc ();
  xmlNodePtr root = xmlDocGetRootElement (doc);
  // No namespace is given, so the element inherits that of the root, as do the elements created
  // below it.
  xmlNodePtr node = xmlNewChild (root, NULL, X (G_OBJECT_TYPE_NAME (object)), NULL);
  // Marks the record as an ordinary one: on import, "yes" would select the purge branch, and any
  // other value makes the "action" attribute count.
  xmlSetProp (node, X ("purge"), X ("no"));
  write_object (object, node, with_private);
  gchar *text = lostrave_core_object_xml_doc_to_text (doc);
  xmlFreeDoc (doc);
  return text;
}

// Copies the content into GLib memory, so that callers use g_free while the libxml2 string goes
// back through xmlFree. Missing content gives an empty string, never NULL.
gchar *
node_text (xmlNodePtr node)
{
  xmlChar *content = xmlNodeGetContent (node);
  gchar *text = g_strdup (content != NULL ? (const gchar *) content : "");
  if (content != NULL)
    xmlFree (content);
  return text;
}

// Unlike node_text this keeps absence visible: NULL means that the attribute is missing, while an
// empty attribute gives an empty string.
gchar *
attribute (xmlNodePtr node, const gchar *name)
{
  xmlChar *value = xmlGetProp (node, X (name));
  gchar *text = value != NULL ? g_strdup ((const gchar *) value) : NULL;
  if (value != NULL)
    xmlFree (value);
  return text;
}

// The schema property of OBJECT named like the element, or NULL: only the
// class's own schema properties and its metadata can be read.
GParamSpec *
readable_property (GObject *object, const gchar *name)
{
  GObjectClass *klass = G_OBJECT_GET_CLASS (object);
  GParamSpec *spec = g_object_class_find_property (klass, name);
  // The name comes from the document, so a property that is unknown or can't be written gives
  // NULL, and _nodes2object then warns and skips the element.
  if (spec == NULL || !(spec->flags & G_PARAM_WRITABLE))
    return NULL;
  // Metadata is let through by name, without the schema lookup below, but only for a schema
  // object.
  if (g_str_equal (name, "metadata"))
    return LOSTRAVE_IS_OBJECT (object) ? spec : NULL;
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (klass);
  return attr != NULL && lostrave_core_schema_type_property_lookup (attr, name) != NULL ? spec : NULL;
}

void
set_integer (GValue *v, gint n)
{
  if (G_VALUE_HOLDS_UINT (v))
    g_value_set_uint (v, (guint) n);
  else
    g_value_set_int (v, n);
}

// Sets V (initialised to the property's type) from TEXT by the plain
// rules.
void
read_plain (GValue *v, const gchar *text)
{
  // Booleans are read as numbers, matching the "1" and "0" that write_value produces. Numbers use
  // atoi and the C locale, so text without a leading number gives 0. A type with no branch here
  // leaves V at its initial value.
  GType t = G_VALUE_TYPE (v);
  if (t == G_TYPE_BOOLEAN)
    g_value_set_boolean (v, atoi (text) != 0);
  else if (t == G_TYPE_INT || t == G_TYPE_UINT)
    set_integer (v, atoi (text));
  else if (t == G_TYPE_FLOAT)
    g_value_set_float (v, (gfloat) g_ascii_strtod (text, NULL));
  else if (t == G_TYPE_DOUBLE)
    g_value_set_double (v, g_ascii_strtod (text, NULL));
  else if (G_VALUE_HOLDS_STRING (v))
    g_value_take_string (v, lostrave_core_object_xml_decode (text));
  else if (t == LOSTRAVE_TYPE_TIMESTAMP)
    g_value_take_boxed (v, lostrave_timestamp_new_from_iso8601 (text));
}

// Reads the link NAME from the GUID TEXT.  FALSE stops the reading.
enum LinkOutcome {
  // V holds its final value and needs no further reading.
  LINK_SET,
  // V is untouched; the caller reads the text by the plain rules or descends into a nested object.
  LINK_PLAIN,
  // The linked object is missing and FORCE is off; the connection's error has been set if there is
  // a connection.
  LINK_FAILED
};

LinkOutcome
read_link (GObject *object, LostraveReflectionProperty *reflection, const gchar *name, const gchar *text,
    GValue *v, gboolean force)
{
  LostraveConnection *lorq = connection_of (object);
  // A link that is itself kept as a GUID needs no local id, so the text is taken over without
  // checking that the linked object exists.
  if (lostrave_reflection_property_get_lostrave_type (reflection, name) == LOSTRAVE_TYPE_GUID
      && G_VALUE_HOLDS_STRING (v))
    {
      g_value_set_string (v, text);
      return LINK_SET;
    }
  LostraveObject *linked
      = lorq != NULL ? lostrave_schema_object_factory_get_object_by_guid (lorq, text) : NULL;
  if (linked != NULL)
    {
      // Stays 0, which means no link, when the linked object has no integer "id" property.
      guint id = 0;
      GParamSpec *idspec = g_object_class_find_property (G_OBJECT_GET_CLASS (linked), "id");
      if (idspec != NULL && (idspec->value_type == G_TYPE_UINT || idspec->value_type == G_TYPE_INT))
        {
          GValue idv = G_VALUE_INIT;
          g_value_init (&idv, idspec->value_type);
          g_object_get_property (G_OBJECT (linked), "id", &idv);
          id = integer_bits (&idv);
          g_value_unset (&idv);
        }
      g_object_unref (linked);
      // Clears whatever error code the connection holds, so a resolved link leaves no error
      // behind. LORQ can't be NULL here, because LINKED is looked up only with a connection.
      lostrave_connection_set_error (lorq, LORQ_ERR_OK);
      if (holds_integer (v))
        set_integer (v, (gint) id);
      else
        read_plain (v, text);
      return LINK_SET;
    }
  // Without FORCE a missing object stops the whole import of this record. With it, an integer link
  // is set to 0 and the import goes on, while any other type falls back to the plain rules.
  if (!force)
    {
      LostraveDBObjectClass *linked_class = lostrave_reflection_property_get_link_class (reflection, name);
      if (lorq != NULL)
        {
          lostrave_set_error (lorq, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_MISSED_DEPENDENCE,
              " Can not import %s. No '%s' object identified by '%s'", G_OBJECT_TYPE_NAME (object),
              linked_class != NULL ? G_OBJECT_CLASS_NAME (linked_class) : "", text);
          lostrave_core_connection_emit_error (lorq);
        }
      return LINK_FAILED;
    }
  if (lorq != NULL)
    lostrave_connection_set_error (lorq, LORQ_ERR_OK);
  if (holds_integer (v))
    {
      set_integer (v, 0);
      return LINK_SET;
    }
  return LINK_PLAIN;
}
// Whether every "&" of TEXT begins a reference: "&name;", "&#digits;" or
// "&#xhex;".
gboolean
references_only (const gchar *text)
{
  // Only the form is checked, not whether an entity of that name exists. "a &lt; b" and "&#x41;"
  // pass; "a & b" fails because no name follows the ampersand, "AT&T" because no semicolon ends
  // the name, and "&#;" because it has no digits.
  for (const gchar *p = strchr (text, '&'); p != NULL; p = strchr (p + 1, '&'))
    {
      const gchar *q = p + 1;
      if (*q == '#')
        {
          q++;
          gboolean hex = *q == 'x';
          if (hex)
            q++;
          const gchar *digits = q;
          while (hex ? g_ascii_isxdigit (*q) : g_ascii_isdigit (*q))
            q++;
          if (q == digits)
            return FALSE;
        }
      else
        {
          const gchar *name = q;
          while (g_ascii_isalnum (*q) || *q == '_' || *q == '-' || *q == '.' || *q == ':')
            q++;
          if (q == name)
            return FALSE;
        }
      if (*q != ';')
        return FALSE;
    }
  return TRUE;
}
} // namespace

// The second decoding of a string value: entity and character references
// once more.  Only the predefined entities exist here.  Text that does not
// decode (a bare "&" of a document escaped only once) is kept as it is.
gchar *
lostrave_core_object_xml_decode (const gchar *text)
{
  // One ampersand that begins no reference keeps the whole text undecoded: "a &amp; b & c" comes
  // back exactly as it is. Text without an ampersand skips the cost of a parser.
  if (text == NULL || *text == '\0' || strchr (text, '&') == NULL || !references_only (text))
    return g_strdup (text != NULL ? text : "");
  xmlParserCtxtPtr ctxt = quiet_parser ();
  if (ctxt == NULL)
    return g_strdup (text);
  xmlChar *decoded = xmlStringDecodeEntities (ctxt, X (text), XML_SUBSTITUTE_REF, 0, 0, 0);
  xmlFreeParserCtxt (ctxt);
  // The result is always a fresh GLib string, even for NULL input, so callers free it with g_free
  // and need no NULL check.
  gchar *result = g_strdup (decoded != NULL ? (const gchar *) decoded : "");
  if (decoded != NULL)
    xmlFree (decoded);
  return result;
}

const gchar *
lostrave_core_object_action_name (gint action)
{
  // A code without a case, negative ones included, gives "none". The strings are constants and
  // must not be freed.
  switch (action)
    {
    case LOSTRAVE_OBJECT_ACTION_DELETE:
      return "deleted";
    case LOSTRAVE_OBJECT_ACTION_PURGE:
      return "purged";
    case LOSTRAVE_OBJECT_ACTION_CREATE:
      return "created";
    case LOSTRAVE_OBJECT_ACTION_UPDATE:
      return "updated";
    default:
      return "none";
    }
}

xmlDocPtr
lostrave_core_object_create_xml_doc (void)
{
  xmlDocPtr doc = xmlNewDoc (X ("1.0"));
  xmlNodePtr root = xmlNewNode (NULL, X ("lostrave_object"));
  // The namespace is set on the root before any child exists, because children inherit it when
  // they are created, and lostrave_core_object_get_xml_doc refuses a root without it.
  xmlNsPtr ns = xmlNewNs (root, X (LOSTRAVE_OBJECT_NAMESPACE), NULL);
  xmlSetNs (root, ns);
  // From here on the document owns the root, so xmlFreeDoc on the result releases the whole tree.
  xmlDocSetRootElement (doc, root);
  return doc;
}

gchar *
lostrave_core_object_xml_doc_to_text (xmlDocPtr doc)
{
  g_return_val_if_fail (doc != NULL, NULL);
  xmlChar *mem = NULL;
  int size = 0;
  // Formatted output puts whitespace between elements. It returns as text nodes when the document
  // is parsed, which is why the readers step over everything that is not an element.
  xmlDocDumpFormatMemoryEnc (doc, &mem, &size, "UTF-8", 1);
  gchar *text = mem != NULL ? g_strndup ((const gchar *) mem, (gsize) size) : NULL;
  if (mem != NULL)
    xmlFree (mem);
  return text;
}

// NODE is the caller's own element: attributes and children are added to it directly, private
// properties included.
void
_write_nodes (GObject *object, xmlNodePtr node)
{
  g_return_if_fail (object != NULL);
  g_return_if_fail (node != NULL);
  write_object (object, node, TRUE);
}

gchar *
lostrave_core_object_to_xml (GObject *object)
{
  return object_document (object, TRUE);
}

gchar *
lostrave_core_object_to_public_xml (GObject *object)
{
  return object_document (object, FALSE);
}

// On TRUE the caller owns the document and frees it with xmlFreeDoc; the root is part of it and
// must not be used afterwards. On FALSE both outputs are NULL, provided that neither pointer
// argument was NULL.
gboolean
lostrave_core_object_get_xml_doc (
    LostraveConnection *lorq, const gchar *text, xmlDocPtr *doc, xmlNodePtr *root)
{
  (void) lorq;
  g_return_val_if_fail (doc != NULL && root != NULL, FALSE);
  *doc = NULL;
  *root = NULL;
  if (text == NULL)
    {
      g_warning ("Creating Lostrave Object from xml requires xml.NULL passed");
      return FALSE;
    }
  // The length is checked before a parser is made, so a text over the limit is never parsed and
  // ends in the same warning as malformed XML.
  gsize len = strlen (text);
  xmlParserCtxtPtr ctxt = len <= LOSTRAVE_OBJECT_XML_MAX_SIZE ? quiet_parser () : NULL;
  xmlDocPtr parsed = ctxt != NULL ? xmlCtxtReadMemory (ctxt, text, (int) len, "lostrave_object.xml", NULL,
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING)
                                  : NULL;
  // The flag lives in the parser context, so it has to be read before the context is freed.
  gboolean well_formed = ctxt != NULL && ctxt->wellFormed;
  if (ctxt != NULL)
    xmlFreeParserCtxt (ctxt);
  // Object documents never declare a document type: one that does could
  // define entities, and is not ours.
  if (parsed != NULL && (!well_formed || parsed->intSubset != NULL || parsed->extSubset != NULL))
    g_clear_pointer (&parsed, xmlFreeDoc);
  if (parsed == NULL)
    {
      g_warning ("Can not parse given xml");
      return FALSE;
    }
  xmlNodePtr top = xmlDocGetRootElement (parsed);
  if (top == NULL)
    {
      g_warning ("Can not find root element for given xml");
      xmlFreeDoc (parsed);
      return FALSE;
    }
  if (!xmlStrEqual (top->name, X ("lostrave_object")) || top->ns == NULL
      || !xmlStrEqual (top->ns->href, X (LOSTRAVE_OBJECT_NAMESPACE)))
    {
      g_warning ("Skipping invalid lostrave_object xml");
      xmlFreeDoc (parsed);
      return FALSE;
    }
  *doc = parsed;
  *root = top;
  return TRUE;
}

// The search begins with NODE itself. To move on, a caller has to pass the next sibling, as the
// loop in lostrave_core_object_from_xml does; passing the current element would return it again.
xmlNodePtr
_get_type_node (xmlNodePtr node)
{
  for (xmlNodePtr n = node; n != NULL; n = n->next)
    if (n->type == XML_ELEMENT_NODE)
      return n;
  return NULL;
}

/* The names of the properties a document gave values, kept on the object
   read from it. */
#define CARRIED_KEY "lostrave-xml-carried"

static void
note_carried (GObject *object, const gchar *name)
{
  auto *carried = static_cast<GHashTable *> (g_object_get_data (object, CARRIED_KEY));
  if (carried == NULL)
    {
      carried = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, NULL);
      // The object owns the set, which is released along with it or when the key is replaced.
      g_object_set_data_full (object, CARRIED_KEY, carried, (GDestroyNotify) g_hash_table_unref);
    }
  // The name is duplicated because it points into the document, which is freed while the object
  // lives on. A repeated name leaves a single entry.
  g_hash_table_add (carried, g_strdup (name));
}

// NODE is the first of the sibling elements that hold the properties, not the element of the
// object itself. Values written before a failed link stay on the object, so a caller that gets
// FALSE should discard it.
gboolean
_nodes2object (GObject *object, xmlNodePtr node, gboolean force)
{
  g_return_val_if_fail (object != NULL, FALSE);
  LostraveCoreDBObjectPrivate *rec
      = LOSTRAVE_IS_DBOBJECT (object) ? LOSTRAVE_DBOBJECT_GET_CLASS (object)->dbpriv : NULL;
  // A class with its own reader takes over completely: no property is looked up here, no name is
  // noted as carried, and the result is always TRUE.
  if (rec != NULL && rec->set_from_xml_node != NULL)
    {
      rec->set_from_xml_node (LOSTRAVE_DBOBJECT (object), node);
      return TRUE;
    }
  if (!LOSTRAVE_IS_OBJECT (object))
    return TRUE;
  LostraveReflectionProperty *reflection
      = lostrave_reflection_property_new (LOSTRAVE_DBOBJECT_GET_CLASS (object));
  gboolean ok = TRUE;
  for (xmlNodePtr n = node; n != NULL && ok; n = n->next)
    {
      if (n->type != XML_ELEMENT_NODE)
        continue;
      const gchar *name = (const gchar *) n->name;
      GParamSpec *spec = readable_property (object, name);
      if (spec == NULL)
        {
          g_warning ("Undefined property '%s' for '%s'", name, G_OBJECT_TYPE_NAME (object));
          continue;
        }
      gchar *text = node_text (n);
      GValue v = G_VALUE_INIT;
      g_value_init (&v, spec->value_type);
      gboolean set = TRUE;
      LinkOutcome link = LINK_PLAIN;
      // Only text that is a GUID is resolved as a link. Other text, such as the "0" written for an
      // unset link, is left to read_plain and gives 0 for an integer property.
      if (lostrave_reflection_property_is_link (reflection, name)
          && lostrave_reflection_property_get_link_class (reflection, name) != NULL
          && lostrave_is_guid (text))
        link = read_link (object, reflection, name, text, &v, force);
      if (link == LINK_FAILED)
        ok = FALSE, set = FALSE;
      else if (link == LINK_PLAIN && G_VALUE_HOLDS_OBJECT (&v))
        {
          GObject *nested = NULL;
          // The nested object must already exist, since it is filled in place and never created
          // here. g_object_get returns a new reference, which V takes over below and releases when
          // it is unset.
          g_object_get (object, name, &nested, NULL);
          if (nested == NULL)
            {
              g_warning ("Failed to unserialize '%s' object property. "
                         "Expected to be initialized by given '%s' "
                         "instance",
                  name, G_OBJECT_TYPE_NAME (object));
              set = FALSE;
            }
          else
            {
              _nodes2object (nested, n->children, force);
              g_value_take_object (&v, nested);
            }
        }
      else if (link == LINK_PLAIN)
        read_plain (&v, text);
      // A document carries records between repositories: its values
      // reach the object whoever imports it, as a loaded row's do.
      if (set)
        {
          // The value goes in through the library's internal writer and not through g_object_set;
          // the name is noted only for values that were really set.
          lostrave_core_object_write_property (object, name, &v);
          note_carried (object, name);
        }
      g_value_unset (&v);
      g_free (text);
    }
  g_object_unref (reflection);
  return ok;
}

// FALSE also for an object that was not read from a document, as it has no set at all.
gboolean
lostrave_core_object_xml_carried (GObject *object, const gchar *name)
{
  auto *carried = static_cast<GHashTable *> (g_object_get_data (object, CARRIED_KEY));
  return carried != NULL && g_hash_table_contains (carried, name);
}

GObject *
lostrave_core_object_new_for_node (LostraveConnection *lorq, xmlNodePtr node)
{
  const gchar *name = (const gchar *) node->name;
  // Only types already registered are found, so the schema classes have to be set up before a
  // document is imported.
  GType type = g_type_from_name (name);
  if (type == 0 || !g_type_is_a (type, LOSTRAVE_TYPE_OBJECT))
    {
      g_warning ("Type %s is not initialized in type system", name);
      return NULL;
    }
  // An abstract type can't be instantiated, and a class without schema attributes has no
  // properties that readable_property would accept.
  if (G_TYPE_IS_ABSTRACT (type) || lostrave_core_class_get_type_attr (g_type_class_peek (type)) == NULL)
    {
      g_warning ("Can not create %s instance", name);
      return NULL;
    }
  return G_OBJECT (g_object_new (type, "connection", lorq, NULL));
}

GObject **
lostrave_core_object_from_xml (LostraveConnection *lorq, const gchar *text, gboolean force)
{
  xmlDocPtr doc = NULL;
  xmlNodePtr root = NULL;
  if (!lostrave_core_object_get_xml_doc (lorq, text, &doc, &root))
    return NULL;
  if (_get_type_node (root->children) == NULL)
    {
      g_warning ("Can not get lostrave type name from the given xml");
      xmlFreeDoc (doc);
      return NULL;
    }
  GPtrArray *kept = g_ptr_array_new ();
  for (xmlNodePtr n = _get_type_node (root->children); n != NULL; n = _get_type_node (n->next))
    {
      // Elements naming no schema class are skipped; the rest still count.
      GObject *object = lostrave_core_object_new_for_node (lorq, n);
      if (object == NULL)
        continue;
      // An element without children is accepted, as a purged record may consist of attributes
      // alone. An object whose reading fails is dropped with its partial values, and the remaining
      // elements are still read.
      if (n->children != NULL && !_nodes2object (object, n->children, force))
        {
          g_object_unref (object);
          continue;
        }
      gchar *purge = attribute (n, "purge");
      gchar *guid = attribute (n, "guid");
      LostraveDBObjectPrivate *db = LOSTRAVE_DBOBJECT (object)->dbpriv;
      // The GUID is put straight into the private record, replacing any that the object already
      // had. A missing or malformed attribute leaves that one in place.
      if (guid != NULL && lostrave_is_guid (guid))
        {
          g_free (db->guid);
          db->guid = g_strdup (guid);
        }
      if (g_strcmp0 (purge, "yes") == 0)
        {
          g_object_set (object, "action", "purged", NULL);
          gchar *purged = attribute (n, "purged");
          GObject *md = db->metadata;
          if (purged != NULL && md != NULL && LOSTRAVE_IS_METADATA (md))
            {
              // The value is allocated on the heap, so it needs both g_value_unset for its content
              // and g_free for the structure.
              GValue *when = lostrave_timestamp_new_value_from_iso8601 (purged);
              lostrave_core_metadata_set_revised (LOSTRAVE_METADATA (md), when);
              g_value_unset (when);
              g_free (when);
            }
          g_free (purged);
        }
      else
        {
          // The attribute may be missing, in which case the property is set to NULL.
          gchar *action = attribute (n, "action");
          g_object_set (object, "action", action, NULL);
          g_free (action);
        }
      g_free (purge);
      g_free (guid);
      g_ptr_array_add (kept, object);
    }
  xmlFreeDoc (doc);
  // NULL therefore stands both for a document that was refused and for one from which no object
  // could be kept.
  if (kept->len == 0)
    {
      g_ptr_array_unref (kept);
      return NULL;
    }
  // The last element of the document comes first.
  guint n = kept->len;
  // The extra zeroed slot ends the array with NULL. Elements A, B, C come back as C, B, A, NULL;
  // the caller owns the array and a reference to each object.
  GObject **objects = g_new0 (GObject *, n + 1);
  for (guint i = 0; i < n; i++)
    objects[i] = (GObject *) g_ptr_array_index (kept, n - 1 - i);
  g_ptr_array_unref (kept);
  return objects;
}
