/* The XML layer over expat: element tables, built-in document types,
   XInclude expansion and reading documents from files.  */

#include "defs.h"
#include "xml-support.h"
#include "exceptions.h"
#include "init.h"
#include "utils.h"
#include "ui-file.h"
#include "cli/cli-decode.h"
#include "common/common-utils.h"
#include "common/filestuff.h"

#include <expat.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <strings.h>
#include <cstdarg>
#include <cstring>
#include <string>

// Reads XML documents with expat, driven by tables of allowed elements and attributes. The
// callbacks push a scope level for each element, match it against the table of the level around
// it, convert its attributes and call the table's handlers; an exception is saved in the parser
// state and reported or rethrown by kez_xml_parse once expat has returned. XInclude expansion uses
// the same machinery with a one-element table and copies the remaining text through expat's
// default handler, starting a nested parser for an included document. Document types come from
// built-in strings. The last functions serve those strings in pieces, read files and register the
// debug switch.
int debug_xml;

/* One level of element nesting.  */
struct scope_level
{
  /* The elements allowed here.  */
  const struct xml_element_rule *elements = nullptr;
  /* The element that opened this level; null for the outermost level and
     for unknown elements.  */
  const struct xml_element_rule *element = nullptr;
  /* Bit K is set once entry K of ELEMENTS was seen.  */
  ULONGEST seen = 0;
  // The text directly inside this element, joined from the pieces expat delivers; a child's text
  // goes to the child's own level.
  std::string body;
  bool has_body = false;
};

// The state behind one expat parser, handed to the callbacks as user data. Once error_reason is
// set, the callbacks do nothing more, so the first error is the one reported.
struct xml_parser_state
{
  XML_Parser expat_parser = nullptr;
  // Kept as a pointer for messages, so the caller's string must outlive the parser; the same goes
  // for dtd_name.
  const char *name = nullptr;
  void *user_data = nullptr;
  // The front level stands for the document itself and holds the table of root elements; the back
  // level is the element being read.
  std::vector<scope_level> scopes;
  /* The saved error: reason 0 when none.  */
  int error_reason = 0;
  enum errors error_code = ERR_NONE;
  std::string error_message;
  bool has_error_message = false;
  // The line of a parse error, recorded by whoever detects it; 0 leaves the line out of the
  // warning.
  int last_line = 0;
  // Used when expat asks for an external document type without naming one.
  const char *dtd_name = nullptr;
  // Set while expanding includes: unknown elements are then copied instead of ignored, and
  // user_data is an xinclude_parsing_data.
  int is_xinclude = 0;
};

[[noreturn]] static void throw_saved (enum return_reason reason,
				      enum errors error, const char *fmt, ...)
  ATTRIBUTE_PRINTF (3, 4);

// Turns its arguments into the va_list throw_it takes. The saved message is passed through a "%s"
// format, so a percent sign in it is not taken for a conversion.
static void
throw_saved (enum return_reason reason, enum errors error, const char *fmt,
	     ...)
{
  va_list ap;
  va_start (ap, fmt);
  throw_it (reason, error, fmt, ap);
}

static int
current_line (struct xml_parser_state *parser)
{
  return (int) XML_GetCurrentLineNumber (parser->expat_parser);
}

// Does nothing unless debug_xml is set. The message is formatted into its own string first, so
// that the parser name and line can go in front of it.
void
xml_debug_message (struct xml_parser_state *parser, const char *format, ...)
{
  if (!debug_xml)
    return;
  va_list ap;
  va_start (ap, format);
  char *message = format_to_new_string_va (format, ap);
  va_end (ap);
  int line = current_line (parser);
  if (line != 0)
    stream_printf (stderr_stream, "%s (line %d): %s\n", parser->name, line,
		   message);
  else
    stream_printf (stderr_stream, "%s: %s\n", parser->name, message);
  mem_free (message);
}

// Does not return: it notes the line and throws ERR_XML_PARSE, which kez_xml_parse turns into a
// warning and a result of -1. Errors of another kind pass through to the caller of the parse, so
// handlers should use this one for faults of the document.
void
xml_parser_error (struct xml_parser_state *parser, const char *format, ...)
{
  parser->last_line = current_line (parser);
  va_list ap;
  va_start (ap, format);
  error_throw_va (ERR_XML_PARSE, format, ap);
}

/* Run BODY for an expat callback: an exception is saved in PARSER and
   the parser stopped, since it must not cross expat's frames.  */
template <typename Body>
static void
run_handler (struct xml_parser_state *parser, Body body)
{
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () { body (); });
  // Only the first exception is kept: expat may still deliver some callbacks after it was told to
  // stop.
  if (rec.reason < 0 && parser->error_reason == 0)
    {
      parser->error_reason = rec.reason;
      parser->error_code = rec.error;
      parser->has_error_message = rec.message != nullptr;
      // Copied into the parser state, since the message is needed after expat has returned.
      parser->error_message = rec.message != nullptr ? rec.message : "";
      // XML_FALSE makes the stop final, so XML_Parse returns an error and cannot be resumed.
      XML_StopParser (parser->expat_parser, XML_FALSE);
    }
}

// Returns a pointer into VALUES, or null when the attribute was not given. It must not be kept
// after the start handler returns, when the values are freed.
const struct kez_xml_value_s *
xml_attribute_lookup (const xml_value_vector &values, const char *name)
{
  for (const struct kez_xml_value_s &v : values)
    if (strcmp (v.name, name) == 0)
      return &v;
  return nullptr;
}

// Frees the values with mem_free, so an attribute handler must return memory from the matching
// allocator, and a start handler must copy what it wants to keep.
static void
values_free (xml_value_vector &values)
{
  for (struct kez_xml_value_s &v : values)
    mem_free (v.value);
  values.clear ();
}

// Finds the rule for the element, checks that it may occur again, converts its attributes, calls
// the start handler, and only then makes the element's children known.
static void
element_start (struct xml_parser_state *parser, const XML_Char *name,
	       const XML_Char **attrs)
{
  /* A blank level first: when this element fails, its children are
     ignored.  */
  parser->scopes.emplace_back ();
  xml_debug_message (parser, "Entering element <%s>", name);

  // The level around the new one; it exists even for the root element, because xml_parser_create
  // pushed the first level.
  struct scope_level &outer = parser->scopes[parser->scopes.size () - 2];
  const struct xml_element_rule *element = nullptr;
  int position = 0;
  // The table is null inside a leaf or an unknown element, so whatever is nested there counts as
  // unknown too.
  if (outer.elements != nullptr)
    for (const struct xml_element_rule *e = outer.elements; e->name != nullptr;
	 e++, position++)
      if (strcmp (e->name, name) == 0)
	{
	  element = e;
	  break;
	}

  if (element == nullptr)
    {
      if (parser->is_xinclude)
	{
	  /* Anything else of the document passes through, and an include
	     may stand anywhere inside it.  */
	  parser->scopes.back ().elements = outer.elements;
	  // Hands the source text of this tag to the default handler, which copies it to the output.
	  XML_DefaultCurrent (parser->expat_parser);
	}
      else
	xml_debug_message (parser, "Element <%s> unknown", name);
      // The new level stays blank, so an unknown element needs no further checks and element_end
      // calls no handler for it.
      return;
    }

  // The rule's place in its table selects the bit: the third entry has position 2 and bit 4. A
  // table may thus hold no more entries than ULONGEST has bits.
  ULONGEST bit = (ULONGEST) 1 << position;
  if (!(element->flags & XML_ELEMENT_REPEATABLE) && (outer.seen & bit) != 0)
    xml_parser_error (parser, "Element <%s> only expected once", name);
  outer.seen |= bit;

  xml_value_vector values;
  // Frees the converted values on every way out, also when a later attribute or the start handler
  // throws.
  struct cleanup_guard
  {
    xml_value_vector &values;
    ~cleanup_guard ()
    {
      values_free (values);
    }
  } guard{ values };

  // Goes by the rules rather than by the document, so VALUES is in table order whatever order the
  // document uses.
  if (element->attributes != nullptr)
    for (const struct xml_attribute_rule *a = element->attributes;
	 a->name != nullptr; a++)
      {
	// Expat passes names and values in turn, ended by a null name, hence the steps of two.
	const XML_Char **p;
	for (p = attrs; *p != nullptr; p += 2)
	  if (strcmp (a->name, p[0]) == 0)
	    break;
	if (*p != nullptr && p[1] == nullptr)
	  {
	    xml_debug_message (parser, "Attribute \"%s\" missing a value",
			       a->name);
	    continue;
	  }
	if (*p == nullptr)
	  {
	    // A missing optional attribute gets no entry, so xml_attribute_lookup returns null for it
	    // and the handler must test for that.
	    if (!(a->flags & XML_ATTRIBUTE_OPTIONAL))
	      xml_parser_error (parser,
				"Required attribute \"%s\" of <%s> not "
				"specified",
				a->name, element->name);
	    continue;
	  }
	xml_debug_message (parser, "Parsing attribute %s=\"%s\"", a->name,
			   p[1]);
	// Without a handler the value is a copy of the text itself.
	void *value = a->handler != nullptr ? a->handler (parser, a, p[1])
					    : mem_strdup (p[1]);
	values.push_back ({ a->name, value });
      }

  // A second pass just for debugging output: attributes without a rule are ignored, not refused.
  if (debug_xml)
    for (const XML_Char **p = attrs; *p != nullptr; p += 2)
      {
	const struct xml_attribute_rule *a = element->attributes;
	while (a != nullptr && a->name != nullptr
	       && strcmp (a->name, p[0]) != 0)
	  a++;
	if (a == nullptr || a->name == nullptr)
	  xml_debug_message (parser, "Ignoring unknown attribute %s", p[0]);
      }

  if (element->start_handler != nullptr)
    element->start_handler (parser, element, parser->user_data, values);

  /* The handler may have grown the scope stack (an include): refetch.  */
  struct scope_level &scope = parser->scopes.back ();
  scope.element = element;
  scope.elements = element->children;
}

// Checks that the required children came, then passes the collected text to the end handler. The
// level is still on the stack here; expat_end removes it afterwards.
static void
element_end (struct xml_parser_state *parser, const XML_Char *name)
{
  struct scope_level &scope = parser->scopes.back ();
  xml_debug_message (parser, "Leaving element <%s>", name);

  // Counts along with the table, so that each position tests the bit element_start set for the
  // same entry.
  int position = 0;
  if (scope.elements != nullptr && scope.element != nullptr)
    for (const struct xml_element_rule *e = scope.elements; e->name != nullptr;
	 e++, position++)
      if ((scope.seen & ((ULONGEST) 1 << position)) == 0
	  && !(e->flags & XML_ELEMENT_OPTIONAL))
	xml_parser_error (parser, "Required element <%s> is missing", e->name);

  // White space is trimmed at both ends, so "  12 \n" reaches the handler as "12". An unknown
  // element has no rule, and its end tag goes to the default handler, as its start tag did when
  // expanding includes.
  if (scope.element != nullptr && scope.element->end_handler != nullptr)
    {
      const char *body = scope.body.c_str ();
      size_t length = scope.body.size ();
      while (length > 0 && isspace ((unsigned char) body[length - 1]))
	length--;
      // The end is cut off in the string, the start only skipped by moving the pointer. BODY
      // points into the level and is valid just for the handler's call.
      scope.body.resize (length);
      body = scope.body.c_str ();
      while (*body != '\0' && isspace ((unsigned char) *body))
	body++;
      scope.element->end_handler (parser, scope.element, parser->user_data,
				  body);
    }
  else if (scope.element == nullptr)
    XML_DefaultCurrent (parser->expat_parser);
}

static void XMLCALL
expat_start (void *data, const XML_Char *name, const XML_Char **attrs)
{
  struct xml_parser_state *parser = (struct xml_parser_state *) data;
  if (parser->error_reason != 0)
    return;
  run_handler (parser, [&] () { element_start (parser, name, attrs); });
}

static void XMLCALL
expat_end (void *data, const XML_Char *name)
{
  struct xml_parser_state *parser = (struct xml_parser_state *) data;
  if (parser->error_reason != 0)
    return;
  run_handler (parser, [&] () { element_end (parser, name); });
  // The level goes even when element_end failed, to match the one element_start pushed.
  if (!parser->scopes.empty ())
    parser->scopes.pop_back ();
}

// Expat may split one run of text over several calls and does not end it with a zero, so pieces
// are appended by length.
static void XMLCALL
expat_text (void *data, const XML_Char *text, int length)
{
  struct xml_parser_state *parser = (struct xml_parser_state *) data;
  if (parser->error_reason != 0)
    return;
  struct scope_level &scope = parser->scopes.back ();
  scope.body.append (text, length);
  scope.has_body = true;
}

static void xinclude_skip_doctype (struct xml_parser_state *parser, int delta);

/* A document may name one of the built-in definitions as its document
   type ("<!DOCTYPE target SYSTEM \"kez-target.dtd\">", as stubs send
   them); any other declaration, and any internal subset, is refused:
   only the built-in definitions may shape a document.  */
static void XMLCALL
expat_doctype (void *data, const XML_Char *, const XML_Char *system_id,
	       const XML_Char *public_id, int has_internal_subset)
{
  struct xml_parser_state *parser = (struct xml_parser_state *) data;
  if (parser->error_reason != 0)
    return;
  run_handler (parser, [&] () {
    // The null test must come before the lookup, which compares strings.
    if (has_internal_subset || public_id != nullptr || system_id == nullptr
	|| xml_builtin_dtd (system_id) == nullptr)
      xml_parser_error (parser, "Document type declarations are not "
				"allowed");
    /* Expanded text carries no declaration: the document it becomes
       is read against the built-in definition its reader names.  */
    if (parser->is_xinclude)
      xinclude_skip_doctype (parser, 1);
  });
}

// Undoes the step of expat_doctype, so that output resumes after the declaration.
static void XMLCALL
expat_doctype_end (void *data)
{
  struct xml_parser_state *parser = (struct xml_parser_state *) data;
  if (parser->error_reason == 0 && parser->is_xinclude)
    xinclude_skip_doctype (parser, -1);
}

// Refuses any entity the document declares. The built-in definitions may declare theirs, because
// expat_external_entity removes this callback from the parser that reads them.
static void XMLCALL
expat_entity_declaration (void *data, const XML_Char *entity_name, int,
			  const XML_Char *, int, const XML_Char *,
			  const XML_Char *, const XML_Char *, const XML_Char *)
{
  struct xml_parser_state *parser = (struct xml_parser_state *) data;
  if (parser->error_reason != 0)
    return;
  run_handler (parser, [&] () {
    xml_parser_error (parser, "Entity declarations are not allowed (%s)",
		      entity_name);
  });
}

/* Loads the built-in document type definitions, and nothing else.  */
static int XMLCALL
expat_external_entity (XML_Parser expat_parser, const XML_Char *context,
		       const XML_Char *, const XML_Char *system_id,
		       const XML_Char *)
{
  struct xml_parser_state *parser
    = (struct xml_parser_state *) XML_GetUserData (expat_parser);
  const char *text;
  // Expat gives no system identifier when it asks for the type set by XML_UseForeignDTD. The name
  // then comes from our own code, so an unknown one is an internal error.
  if (system_id == nullptr)
    {
      text = xml_builtin_dtd (parser->dtd_name);
      if (text == nullptr)
	raise_internal_error (__FILE__, __LINE__,
			      "could not locate built-in DTD %s",
			      parser->dtd_name);
    }
  else
    {
      // The identifier comes from the document's own declaration or from a reference inside a
      // built-in definition, as kez-target.dtd makes to xinclude.dtd. An unknown one makes the
      // whole parse fail.
      text = xml_builtin_dtd (system_id);
      if (text == nullptr)
	return XML_STATUS_ERROR;
    }

  // The new parser shares the document type with its parent, so attribute defaults read here apply
  // to the document: a reg without a type attribute is seen with type "int".
  XML_Parser entity_parser
    = XML_ExternalEntityParserCreate (expat_parser, context, nullptr);
  if (entity_parser == nullptr)
    return XML_STATUS_ERROR;
  // The new parser inherits the callbacks, which are meant for the document; this and the next
  // calls remove them. With the default handler left in place, the text of the definition would
  // land in the expanded output.
  XML_SetElementHandler (entity_parser, nullptr, nullptr);
  XML_SetDoctypeDeclHandler (entity_parser, nullptr, nullptr);
  XML_SetXmlDeclHandler (entity_parser, nullptr);
  XML_SetDefaultHandler (entity_parser, nullptr);
  // Needed because kez-target.dtd declares an entity itself, which expat_entity_declaration would
  // refuse.
  XML_SetEntityDeclHandler (entity_parser, nullptr);
  int status = XML_Parse (entity_parser, text, (int) strlen (text), XML_TRUE);
  XML_ParserFree (entity_parser);
  return status == XML_STATUS_OK ? XML_STATUS_OK : XML_STATUS_ERROR;
}

// NAME, ELEMENTS and USER_DATA are kept as pointers and must outlive the parser, which the caller
// releases with xml_parser_free.
struct xml_parser_state *
xml_parser_create (const char *name, const struct xml_element_rule *elements,
		   void *user_data)
{
  struct xml_parser_state *parser = new xml_parser_state;
  parser->name = name;
  parser->user_data = user_data;
  // Element names in a namespace arrive as the namespace, a '!' and the local name, which is the
  // form the include rule uses.
  parser->expat_parser = XML_ParserCreateNS (nullptr, '!');
  if (parser->expat_parser == nullptr)
    {
      delete parser;
      raise_out_of_memory (0);
    }
  XML_SetUserData (parser->expat_parser, parser);
  XML_SetElementHandler (parser->expat_parser, expat_start, expat_end);
  XML_SetCharacterDataHandler (parser->expat_parser, expat_text);
  XML_SetDoctypeDeclHandler (parser->expat_parser, expat_doctype,
			     expat_doctype_end);
  XML_SetEntityDeclHandler (parser->expat_parser, expat_entity_declaration);
  /* No external entity is read unless a built-in document type is
     chosen.  */
  XML_SetParamEntityParsing (parser->expat_parser,
			     XML_PARAM_ENTITY_PARSING_NEVER);

  // The outermost level: its table lists the allowed root elements, and kez_xml_parse checks it at
  // the end.
  parser->scopes.emplace_back ();
  parser->scopes.back ().elements = elements;
  return parser;
}

void
xml_parser_free (struct xml_parser_state *parser)
{
  if (parser == nullptr)
    return;
  XML_ParserFree (parser->expat_parser);
  delete parser;
}

// Must be called before parsing starts, as expat accepts a foreign document type only until then.
// It supplies the type for documents that declare none; one that names its own built-in type is
// read against that.
void
xml_parser_use_dtd (struct xml_parser_state *parser, const char *dtd_name)
{
  parser->dtd_name = dtd_name;
  // Lets expat read the external definition, which xml_parser_create had switched off.
  XML_SetParamEntityParsing (parser->expat_parser,
			     XML_PARAM_ENTITY_PARSING_UNLESS_STANDALONE);
  XML_SetExternalEntityRefHandler (parser->expat_parser,
				   expat_external_entity);
  enum XML_Error err = XML_UseForeignDTD (parser->expat_parser, XML_TRUE);
  if (err != XML_ERROR_NONE)
    raise_internal_error (__FILE__, __LINE__, "XML_UseForeignDTD failed: %s",
			  XML_ErrorString (err));
}

// Parses TEXT as a complete document, so a parser serves for one call. Returns 0 on success and -1
// after a warning when the document is faulty; an exception of any other kind saved from a handler
// is thrown again.
int
kez_xml_parse (struct xml_parser_state *parser, const char *text)
{
  xml_debug_message (parser, "Starting:\n%s", text);
  size_t length = strlen (text);
  enum XML_Status status = XML_STATUS_ERROR;
  // Expat takes the length as an int. A longer text is not parsed at all, and the status stays an
  // error.
  if (length <= (size_t) INT_MAX)
    status = XML_Parse (parser->expat_parser, text, (int) length, XML_TRUE);
  if (status == XML_STATUS_OK && parser->error_reason == 0)
    {
      /* The outermost element is checked like any other child.  */
      struct scope_level &top = parser->scopes.front ();
      int position = 0;
      // No element_end runs for the outermost level, so its required entries are checked here.
      for (const struct xml_element_rule *e = top.elements;
	   e != nullptr && e->name != nullptr; e++, position++)
	if ((top.seen & ((ULONGEST) 1 << position)) == 0
	    && !(e->flags & XML_ELEMENT_OPTIONAL))
	  {
	    // Filled in by hand as xml_parser_error would have left it, since nothing here would catch
	    // a throw; the reporting below then handles both cases alike.
	    parser->error_reason = EXC_REASON_ERROR;
	    parser->error_code = ERR_XML_PARSE;
	    parser->has_error_message = true;
	    parser->error_message
	      = string_printf ("Required element <%s> is missing", e->name);
	    parser->last_line = current_line (parser);
	    break;
	  }
      if (parser->error_reason == 0)
	return 0;
    }

  std::string message;
  // Three sources of failure remain: a saved error, a text that was too long, and a fault expat
  // found by itself. Of the saved errors, just ERR_XML_PARSE becomes a warning; the others are
  // thrown on, now that no expat frame is in between.
  if (parser->error_reason < 0 && parser->error_code == ERR_XML_PARSE)
    {
      kez_assert (parser->has_error_message);
      message = parser->error_message;
    }
  else if (parser->error_reason < 0)
    throw_saved ((enum return_reason) parser->error_reason, parser->error_code,
		 "%s", parser->error_message.c_str ());
  else if (length > (size_t) INT_MAX)
    message = "Document too large";
  else
    {
      // No handler failed, so expat itself must have an error to tell.
      enum XML_Error err = XML_GetErrorCode (parser->expat_parser);
      kez_assert (err != XML_ERROR_NONE);
      parser->last_line = current_line (parser);
      message = XML_ErrorString (err);
    }

  if (parser->last_line != 0)
    emit_warning ("while parsing %s (at line %d): %s", parser->name,
		  parser->last_line, message.c_str ());
  else
    emit_warning ("while parsing %s: %s", parser->name, message.c_str ());
  return -1;
}

// The usual way to read a document: creates a parser, parses and frees it. A null DTD_NAME means
// that no definition is loaded, and so no attribute defaults apply.
int
xml_parse_document (const char *name, const char *dtd_name,
		    const struct xml_element_rule *elements, const char *text,
		    void *user_data)
{
  struct xml_parser_state *parser
    = xml_parser_create (name, elements, user_data);
  // Frees the parser also when kez_xml_parse throws a saved error on.
  struct parser_guard
  {
    struct xml_parser_state *parser;
    ~parser_guard ()
    {
      xml_parser_free (parser);
    }
  } guard{ parser };
  if (dtd_name != nullptr)
    xml_parser_use_dtd (parser, dtd_name);
  return kez_xml_parse (parser, text);
}

/* ------------------------------------------------------------------ */
/* Value handlers.  */

/* The whole of TEXT as a number (decimal, or with a base prefix); 0 when
   it is not one.  */
static int
xml_parse_unsigned (const char *text, ULONGEST *value)
{
  // Without this test an empty text would have to be told from a number by the end pointer alone.
  if (*text == '\0')
    return 0;
  char *end;
  // Cleared first, so that ERANGE below can only come from this conversion.
  errno = 0;
  ULONGEST result = parse_unsigned_long (text, &end, 0);
  // The number must reach the end of the text: "12" passes, "12x" and "12 " do not. VALUE is
  // written just on success.
  if (*end != '\0' || end == text || errno == ERANGE)
    return 0;
  *value = result;
  return 1;
}

// An attribute handler: start handlers find a pointer to a ULONGEST in the value, which is freed
// after they return.
void *
xml_attr_number (struct xml_parser_state *parser,
		 const struct xml_attribute_rule *attribute, const char *value)
{
  ULONGEST result;
  if (!xml_parse_unsigned (value, &result))
    xml_parser_error (parser, "Can't convert %s=\"%s\" to an integer",
		      attribute->name, value);
  ULONGEST *p = (ULONGEST *) mem_alloc_checked (sizeof *p);
  *p = result;
  return p;
}

// Matches the text against the table in the rule's handler_data, ignoring case, and stores the
// number in the same form as xml_attr_number. The table must end with a null name.
void *
xml_attr_enumerated (struct xml_parser_state *parser,
		     const struct xml_attribute_rule *attribute,
		     const char *value)
{
  const struct xml_enum_entry *e
    = (const struct xml_enum_entry *) attribute->handler_data;
  for (; e->name != nullptr; e++)
    if (strcasecmp (e->name, value) == 0)
      {
	ULONGEST *p = (ULONGEST *) mem_alloc_checked (sizeof *p);
	*p = e->value;
	return p;
      }
  // No return follows, because this call throws.
  xml_parser_error (parser, "Unknown attribute value %s=\"%s\"",
		    attribute->name, value);
}

// For end handlers: element_end has trimmed the body already, so white space around the number
// does no harm, whereas an empty body is an error.
ULONGEST
xml_body_to_number (struct xml_parser_state *parser, const char *body)
{
  ULONGEST result;
  if (!xml_parse_unsigned (body, &result))
    xml_parser_error (parser, "Can't convert \"%s\" to an integer", body);
  return result;
}

/* ------------------------------------------------------------------ */
/* XInclude expansion.  */

#define XINCLUDE_NS "http://www.w3.org/2001/XInclude"

// The state of one level of expansion, passed to the include handlers and the default handler as
// user data. Each nested document has its own; they share just the fetcher and the total byte
// count.
struct xinclude_parsing_data
{
  std::string output;
  // 0 for the outermost document, one more for each include around this one.
  int depth;
  xml_fetch_another *fetcher;
  void *fetcher_baton;
  // Text is copied while this is 0. It is raised inside an include element and inside a document
  // type declaration.
  int skip_depth;
};

/* The bytes written by every level of the expansion under way: a
   document that includes others many times over is refused before its
   copies exhaust memory.  */
static size_t xinclude_total_output;

// Counts before appending, so the limit stops the output before it grows. Included text counts
// again at each level it is copied to: 100 bytes fetched at depth 2 add 300.
static void
xinclude_output_append (struct xml_parser_state *parser,
			struct xinclude_parsing_data *data, const char *text,
			size_t length)
{
  xinclude_total_output += length;
  if (xinclude_total_output > (size_t) MAX_XINCLUDE_OUTPUT)
    xml_parser_error (parser, "Expanded document exceeds %d bytes",
		      (int) MAX_XINCLUDE_OUTPUT);
  data->output.append (text, length);
}

static void
xinclude_start_include (struct xml_parser_state *parser,
			const struct xml_element_rule *, void *user_data,
			xml_value_vector &attributes)
{
  struct xinclude_parsing_data *data
    = (struct xinclude_parsing_data *) user_data;
  // The lookup cannot give null here: the rule marks href as required, so element_start has
  // refused an include without it.
  const char *href
    = (const char *) xml_attribute_lookup (attributes, "href")->value;
  xml_debug_message (parser, "Processing XInclude of \"%s\"", href);
  // Ends the recursion when documents include each other in a circle.
  if (data->depth > MAX_XINCLUDE_DEPTH)
    xml_parser_error (parser, "Maximum XInclude depth (%d) exceeded",
		      MAX_XINCLUDE_DEPTH);
  // The fetched text belongs to this function, which frees it as soon as it is expanded.
  char *text = data->fetcher (href, data->fetcher_baton);
  if (text == nullptr)
    xml_parser_error (parser, "Could not load XML document \"%s\"", href);
  // Expands the fetched document with a parser of its own, one level deeper. When that fails it
  // has warned already, and the error raised here makes the including document fail as well, up to
  // the outermost one.
  char *expanded = xml_expand_includes (href, text, data->fetcher,
					data->fetcher_baton, data->depth + 1);
  mem_free (text);
  if (expanded == nullptr)
    xml_parser_error (parser, "Parsing \"%s\" failed", href);
  // Moved into a string so that the allocated copy is freed before the append, which may throw.
  std::string copy = expanded;
  mem_free (expanded);
  xinclude_output_append (parser, data, copy.data (), copy.size ());
  // From here to the end tag nothing is copied: the included document replaces the element with
  // all its contents.
  data->skip_depth++;
}

static void
xinclude_end_include (struct xml_parser_state *,
		      const struct xml_element_rule *, void *user_data,
		      const char *)
{
  struct xinclude_parsing_data *data
    = (struct xinclude_parsing_data *) user_data;
  data->skip_depth--;
}

// Valid only while expanding includes, as user_data has another type otherwise; both callers test
// is_xinclude first. A DELTA of 1 opens the skipped part and -1 closes it.
static void
xinclude_skip_doctype (struct xml_parser_state *parser, int delta)
{
  struct xinclude_parsing_data *data
    = (struct xinclude_parsing_data *) parser->user_data;
  data->skip_depth += delta;
}

// Receives whatever has no callback of its own, such as text and comments, and the tags
// element_start and element_end hand on. S is not ended by a zero.
static void XMLCALL
xml_xinclude_default (void *data_, const XML_Char *s, int len)
{
  struct xml_parser_state *parser = (struct xml_parser_state *) data_;
  struct xinclude_parsing_data *data
    = (struct xinclude_parsing_data *) parser->user_data;
  if (parser->error_reason != 0 || data->skip_depth != 0)
    return;
  run_handler (parser,
	       [&] () { xinclude_output_append (parser, data, s, len); });
}

// Having a callback at all keeps the declaration away from the default handler. Copied from an
// included document, it would stand in the middle of the output, where XML does not allow it.
static void XMLCALL
xml_xinclude_xml_decl (void *, const XML_Char *, const XML_Char *, int)
{
  /* The declaration is dropped: the output is always UTF-8.  */
}

// No flags means that href is required, and no handler means that its value is the plain text.
static const struct xml_attribute_rule xinclude_attributes[] = {
  { "href", 0, nullptr, nullptr },
  { nullptr, 0, nullptr, nullptr },
};

// Optional as well as repeatable: a document without includes must pass the check in
// kez_xml_parse, whatever its root element is.
static const struct xml_element_rule xinclude_elements[] = {
  { XINCLUDE_NS "!include", xinclude_attributes, nullptr,
    XML_ELEMENT_REPEATABLE | XML_ELEMENT_OPTIONAL, xinclude_start_include,
    xinclude_end_include },
  { nullptr, nullptr, nullptr, 0, nullptr, nullptr },
};

// Returns the expanded text, to be released with mem_free, or null after a warning. Callers from
// outside pass a DEPTH of 0; xinclude_start_include passes the deeper ones.
char *
xml_expand_includes (const char *name, const char *text,
		     xml_fetch_another *fetcher, void *fetcher_baton,
		     int depth)
{
  struct xinclude_parsing_data data;
  data.depth = depth;
  data.fetcher = fetcher;
  data.fetcher_baton = fetcher_baton;
  data.skip_depth = 0;
  // The count covers one whole expansion, so nested calls must leave it alone.
  if (depth == 0)
    xinclude_total_output = 0;

  struct xml_parser_state *parser
    = xml_parser_create (name, xinclude_elements, &data);
  struct parser_guard
  {
    struct xml_parser_state *parser;
    ~parser_guard ()
    {
      xml_parser_free (parser);
    }
  } guard{ parser };
  // This definition gives xi:include a fixed xmlns:xi attribute, so the prefix is bound even in a
  // document that does not declare it.
  xml_parser_use_dtd (parser, "xinclude.dtd");
  parser->is_xinclude = 1;
  // Without a text callback, expat passes text to the default handler as written. An &lt; stays an
  // &lt;, where the callback would get a bare < that breaks the output.
  XML_SetCharacterDataHandler (parser->expat_parser, nullptr);
  XML_SetDefaultHandler (parser->expat_parser, xml_xinclude_default);
  XML_SetXmlDeclHandler (parser->expat_parser, xml_xinclude_xml_decl);

  if (kez_xml_parse (parser, text) != 0)
    return nullptr;
  if (depth == 0)
    xml_debug_message (parser, "XInclude processing succeeded.");
  return mem_strdup (data.output.c_str ());
}

/* ------------------------------------------------------------------ */
/* The built-in document type definitions.  */

static const char xinclude_dtd[]
  = "<!-- The XInclude element: whole documents are included, as XML. -->\n"
    "<!ELEMENT xi:include (EMPTY)>\n"
    "<!ATTLIST xi:include\n"
    "  xmlns:xi CDATA #FIXED \"http://www.w3.org/2001/XInclude\"\n"
    "  href CDATA #REQUIRED>\n";

// Expat does not validate, so the content models and #REQUIRED are not enforced here; the reader's
// element tables must do that. What takes effect are the default values, such as save-restore
// "yes". The reference at the end pulls in xinclude.dtd through expat_external_entity.
static const char kez_target_dtd[]
  = "<!-- Target descriptions. -->\n"
    "<!ELEMENT target (architecture?, osabi?, compatible*, feature*)>\n"
    "<!ATTLIST target version CDATA #FIXED \"1.0\">\n"
    "<!ELEMENT architecture (#PCDATA)>\n"
    "<!ELEMENT osabi (#PCDATA)>\n"
    "<!ELEMENT compatible (#PCDATA)>\n"
    "<!ELEMENT feature ((vector | flags | struct | union)*, reg*)>\n"
    "<!ATTLIST feature name ID #REQUIRED>\n"
    "<!ELEMENT reg (description*)>\n"
    "<!ATTLIST reg\n"
    "  name CDATA #REQUIRED\n"
    "  bitsize CDATA #REQUIRED\n"
    "  regnum CDATA #IMPLIED\n"
    "  save-restore (yes | no) 'yes'\n"
    "  type CDATA 'int'\n"
    "  group CDATA #IMPLIED>\n"
    "<!ELEMENT vector EMPTY>\n"
    "<!ATTLIST vector\n"
    "  id CDATA #REQUIRED\n"
    "  type CDATA #REQUIRED\n"
    "  count CDATA #REQUIRED>\n"
    "<!ELEMENT flags (field+)>\n"
    "<!ATTLIST flags\n"
    "  id CDATA #REQUIRED\n"
    "  size CDATA #REQUIRED>\n"
    "<!ELEMENT struct (field+)>\n"
    "<!ATTLIST struct\n"
    "  id CDATA #REQUIRED\n"
    "  size CDATA #IMPLIED>\n"
    "<!ELEMENT union (field+)>\n"
    "<!ATTLIST union id CDATA #REQUIRED>\n"
    "<!ELEMENT field EMPTY>\n"
    "<!ATTLIST field\n"
    "  name CDATA #REQUIRED\n"
    "  type CDATA #IMPLIED\n"
    "  start CDATA #IMPLIED\n"
    "  end CDATA #IMPLIED>\n"
    "<!ELEMENT description (#PCDATA)>\n"
    "<!ENTITY % xinclude SYSTEM \"xinclude.dtd\">\n"
    "%xinclude;\n";

// The fixed version is supplied when a document leaves it out, here and in the definitions below.
static const char library_list_dtd[]
  = "<!-- Shared libraries with their segments or sections. -->\n"
    "<!ELEMENT library-list (library)*>\n"
    "<!ATTLIST library-list version CDATA #FIXED \"1.0\">\n"
    "<!ELEMENT library (segment*, section*)>\n"
    "<!ATTLIST library name CDATA #REQUIRED>\n"
    "<!ELEMENT segment EMPTY>\n"
    "<!ATTLIST segment address CDATA #REQUIRED>\n"
    "<!ELEMENT section EMPTY>\n"
    "<!ATTLIST section address CDATA #REQUIRED>\n";

static const char library_list_aix_dtd[]
  = "<!-- Libraries and their members with text and data ranges. -->\n"
    "<!ELEMENT library-list-aix (library)*>\n"
    "<!ATTLIST library-list-aix version CDATA #FIXED \"1.0\">\n"
    "<!ELEMENT library EMPTY>\n"
    "<!ATTLIST library\n"
    "  name CDATA #REQUIRED\n"
    "  member CDATA #REQUIRED\n"
    "  text_addr CDATA #REQUIRED\n"
    "  text_size CDATA #REQUIRED\n"
    "  data_addr CDATA #REQUIRED\n"
    "  data_size CDATA #REQUIRED>\n";

// An #IMPLIED attribute such as main-lm has no default, so a reader sees it only when the document
// gives it.
static const char library_list_svr4_dtd[]
  = "<!-- Libraries of the dynamic linker's list. -->\n"
    "<!ELEMENT library-list-svr4 (library)*>\n"
    "<!ATTLIST library-list-svr4\n"
    "  version CDATA #FIXED \"1.0\"\n"
    "  main-lm CDATA #IMPLIED>\n"
    "<!ELEMENT library EMPTY>\n"
    "<!ATTLIST library\n"
    "  name CDATA #REQUIRED\n"
    "  lm CDATA #REQUIRED\n"
    "  l_addr CDATA #REQUIRED\n"
    "  l_ld CDATA #REQUIRED>\n";

static const char osdata_dtd[] = "<!-- Tables of operating-system data. -->\n"
				 "<!ELEMENT osdata (item*)>\n"
				 "<!ATTLIST osdata\n"
				 "  version CDATA #FIXED \"1.0\"\n"
				 "  type CDATA #REQUIRED>\n"
				 "<!ELEMENT item (column*)>\n"
				 "<!ELEMENT column (#PCDATA)>\n"
				 "<!ATTLIST column name CDATA #REQUIRED>\n";

static const char threads_dtd[]
  = "<!-- The threads of the program. -->\n"
    "<!ELEMENT threads (thread*)>\n"
    "<!ATTLIST threads version CDATA #FIXED \"1.0\">\n"
    "<!ELEMENT thread (#PCDATA)>\n"
    "<!ATTLIST thread\n"
    "  id CDATA #REQUIRED\n"
    "  core CDATA #IMPLIED>\n";

static const char traceframe_info_dtd[]
  = "<!-- What a trace frame collected. -->\n"
    "<!ELEMENT traceframe-info (memory | tvar)*>\n"
    "<!ATTLIST traceframe-info version CDATA #FIXED \"1.0\">\n"
    "<!ELEMENT memory EMPTY>\n"
    "<!ATTLIST memory\n"
    "  start CDATA #REQUIRED\n"
    "  length CDATA #REQUIRED>\n"
    "<!ELEMENT tvar EMPTY>\n"
    "<!ATTLIST tvar id CDATA #REQUIRED>\n";

static const char btrace_dtd[]
  = "<!-- Blocks of a branch trace. -->\n"
    "<!ELEMENT btrace (block)*>\n"
    "<!ATTLIST btrace version CDATA #FIXED \"1.0\">\n"
    "<!ELEMENT block EMPTY>\n"
    "<!ATTLIST block\n"
    "  begin CDATA #REQUIRED\n"
    "  end CDATA #REQUIRED>\n";

// The names a document or a reader may use for its type. A new definition has to be entered here
// to be found.
static const struct
{
  const char *name;
  const char *text;
} builtin_dtds[] = {
  { "kez-target.dtd", kez_target_dtd },
  { "xinclude.dtd", xinclude_dtd },
  { "library-list.dtd", library_list_dtd },
  { "library-list-aix.dtd", library_list_aix_dtd },
  { "library-list-svr4.dtd", library_list_svr4_dtd },
  { "osdata.dtd", osdata_dtd },
  { "threads.dtd", threads_dtd },
  { "traceframe-info.dtd", traceframe_info_dtd },
  { "btrace.dtd", btrace_dtd },
};

// The name must match exactly, case included, and must not be null. The result is static text that
// is not to be freed; null means there is no such definition.
const char *
xml_builtin_dtd (const char *filename)
{
  for (const auto &d : builtin_dtds)
    if (strcmp (d.name, filename) == 0)
      return d.text;
  return nullptr;
}

// Reads a window of a built-in definition, without its terminating zero: -1 for an unknown name, 0
// at or past the end, else the number of bytes copied. A caller gets the whole text by advancing
// OFFSET until it sees 0.
LONGEST
xml_builtin_xfer_partial (const char *filename, kez_byte *readbuf,
			  const kez_byte *writebuf, ULONGEST offset,
			  LONGEST len)
{
  kez_assert (readbuf != NULL && writebuf == NULL);
  kez_assert (filename != NULL);
  const char *text = xml_builtin_dtd (filename);
  if (text == nullptr)
    return -1;
  ULONGEST length = strlen (text);
  // Must come first, since the subtraction below is unsigned and would wrap for an offset past the
  // end.
  if (offset >= length)
    return 0;
  // With a length of 100, an offset of 90 and a LEN of 50, only 10 bytes are copied.
  if ((ULONGEST) len > length - offset)
    len = length - offset;
  memcpy (readbuf, text + offset, len);
  return len;
}

/* ------------------------------------------------------------------ */
/* Files.  */

char *
xml_file_read (const char *filename, const char *dirname)
{
  // DIRNAME is put in front whenever it is given and not empty, without a look at FILENAME. The
  // result is released with mem_free; null means the file could not be opened, which gives no
  // warning, or not be read, which does.
  std::string path;
  if (dirname != nullptr && *dirname != '\0')
    path = std::string (dirname) + "/" + filename;
  else
    path = filename;
  FILE *file = fopen_cloexec (path.c_str (), "r");
  if (file == nullptr)
    return nullptr;

  size_t size = 4096;
  size_t used = 0;
  char *text = (char *) mem_alloc_checked (size);
  for (;;)
    {
      // One byte is kept back for the terminating zero: the first buffer of 4096 takes 4095 bytes
      // of text, then doubles to 8192.
      if (used == size - 1)
	{
	  size *= 2;
	  text = (char *) mem_realloc_checked (text, size);
	}
      // The buffer has room for at least one byte here, so a count of 0 can only mean the end of
      // the file or an error, which ferror tells apart below.
      size_t got = fread (text + used, 1, size - 1 - used, file);
      used += got;
      if (got == 0)
	break;
    }
  if (ferror (file))
    {
      emit_warning ("Read error from \"%s\"", filename);
      fclose (file);
      mem_free (text);
      return nullptr;
    }
  fclose (file);
  text[used] = '\0';
  return text;
}

/* ------------------------------------------------------------------ */

static void
show_debug_xml (struct ui_file *file, int, struct cmd_list_element *,
		const char *value)
{
  stream_printf (file, "XML debugging is %s.\n", value);
}

// Ties debug_xml to an "xml" setting among the set and show debug commands; xml_debug_message
// reads it on each call, so a change takes effect at once.
void
_initialize_xml_support (void)
{
  install_setshow_boolean_cmd (
    "xml", COMMAND_MAINTENANCE, &debug_xml, "Set XML parser debugging.",
    "Show XML parser debugging.",
    "When set, debugging messages for XML parsers "
    "are displayed.",
    nullptr, show_debug_xml, &set_debug_commands, &show_debug_commands);
}
