/* The one layer every XML document of the debugger goes through: tables of
   allowed elements and attributes with handlers, built-in document type
   definitions, XInclude expansion, and reading documents from files.

   Documents never carry their own document type declaration or entity
   definitions: both are refused, so nothing in a document can make the
   parser read a file, reach out anywhere, or expand entities.  Only the
   built-in definitions below supply attribute defaults.  */
#ifndef KEZ_XML_SUPPORT_H
#define KEZ_XML_SUPPORT_H

#include "defs.h"

#include <vector>

struct xml_parser_state;
struct xml_element_rule;
struct xml_attribute_rule;

/* One parsed attribute value: the attribute's name and a value made by
   its value handler (or a copy of the text).  */
struct kez_xml_value_s
{
  const char *name;
  void *value;
};

typedef std::vector<struct kez_xml_value_s> xml_value_vector;

/* Attribute value handlers return a newly allocated value (mem_alloc).  */
typedef void *
xml_attribute_handler (struct xml_parser_state *parser,
		       const struct xml_attribute_rule *attribute,
		       const char *value);
typedef void xml_element_start_handler (struct xml_parser_state *parser,
					const struct xml_element_rule *element,
					void *user_data,
					xml_value_vector &attributes);
typedef void xml_element_end_handler (struct xml_parser_state *parser,
				      const struct xml_element_rule *element,
				      void *user_data, const char *body_text);

enum
{
  XML_ATTRIBUTE_OPTIONAL = 1,
};

struct xml_attribute_rule
{
  const char *name;
  int flags;
  xml_attribute_handler *handler;
  const void *handler_data;
};

enum
{
  XML_ELEMENT_OPTIONAL = 1,
  XML_ELEMENT_REPEATABLE = 2,
};

/* A name in a namespace is the namespace name, "!" and the local
   name.  */
struct xml_element_rule
{
  const char *name;
  const struct xml_attribute_rule *attributes;
  const struct xml_element_rule *children;
  int flags;
  xml_element_start_handler *start_handler;
  xml_element_end_handler *end_handler;
};

struct xml_enum_entry
{
  const char *name;
  ULONGEST value;
};

/* Whether "set debug xml" is on.  */
extern int debug_xml;

/* Parse TEXT as the document NAME (used in messages) with the element
   table ELEMENTS and, when DTD_NAME is not null, the built-in document
   type DTD_NAME.  0 on success; -1 after a warning that says why the
   document was refused.  Errors other than XML errors (a quit) pass to
   the caller.  */
int xml_parse_document (const char *name, const char *dtd_name,
			const struct xml_element_rule *elements,
			const char *text, void *user_data);

/* The steps of xml_parse_document, for callers that need the state.  */
struct xml_parser_state *
xml_parser_create (const char *name, const struct xml_element_rule *elements,
		   void *user_data);
void xml_parser_free (struct xml_parser_state *parser);
void xml_parser_use_dtd (struct xml_parser_state *parser,
			 const char *dtd_name);
int kez_xml_parse (struct xml_parser_state *parser, const char *text);

/* Fail the parse with a message (an XML parse error).  For element,
   attribute and text handlers only.  */
[[noreturn]] void xml_parser_error (struct xml_parser_state *parser,
				    const char *format, ...)
  ATTRIBUTE_PRINTF (2, 3);
void xml_debug_message (struct xml_parser_state *parser, const char *format,
			...) ATTRIBUTE_PRINTF (2, 3);

const struct kez_xml_value_s *
xml_attribute_lookup (const xml_value_vector &values, const char *name);

/* Value handlers: an unsigned number (ULONGEST), or the value of an
   xml_enum_entry table (handler_data) matched without regard to case
   (ULONGEST).  */
void *xml_attr_number (struct xml_parser_state *parser,
		       const struct xml_attribute_rule *attribute,
		       const char *value);
void *xml_attr_enumerated (struct xml_parser_state *parser,
			   const struct xml_attribute_rule *attribute,
			   const char *value);
ULONGEST xml_body_to_number (struct xml_parser_state *parser,
			     const char *body);

/* Fetch the document FILENAME for an XInclude: newly allocated text
   (mem_alloc), or null when there is none.  */
typedef char *xml_fetch_another (const char *filename, void *baton);

/* TEXT with every XInclude replaced by the document it names, fetched
   with FETCHER; newly allocated (mem_alloc), or null after a warning.  */
char *xml_expand_includes (const char *name, const char *text,
			   xml_fetch_another *fetcher, void *fetcher_baton,
			   int depth);

/* The deepest nesting of included documents.  */
enum
{
  MAX_XINCLUDE_DEPTH = 30
};
/* The most bytes that expanding one document's includes may write,
   counted over every level.  */
enum
{
  MAX_XINCLUDE_OUTPUT = 16 * 1024 * 1024
};

/* The text of a built-in document type definition, or null.  */
const char *xml_builtin_dtd (const char *filename);
/* Read the built-in document FILENAME like a target object.  */
LONGEST xml_builtin_xfer_partial (const char *filename, kez_byte *readbuf,
				  const kez_byte *writebuf, ULONGEST offset,
				  LONGEST len);

/* The whole file FILENAME (in DIRNAME when not null or empty), newly
   allocated (mem_alloc), or null.  */
char *xml_file_read (const char *filename, const char *dirname);

#endif
