/* Simple, date, TTCC, HTML, XML and pattern layouts.
 *
 * A program calls these functions by linking the module through its
 * pkg-config package (xejotal).  The classes exist once the logging core has
 * loaded the module from its module directory (xeltor_init loads every
 * module there): call them after xeltor_init.  Their type names
 * (g_type_from_name) serve as well. */
#ifndef XELTOR_LAYOUTS_H
#define XELTOR_LAYOUTS_H

#include <xehurst/xeltor.h>

G_BEGIN_DECLS

#define XELTOR_TYPE_SIMPLE_LAYOUT (xeltor_simple_layout_get_type ())
/* Each layout type comes with get_type (its GType, valid once the module has
 * registered it through xeltor_module_load()) and register (registers it in
 * @module).  A layout formats into a buffer of its own: the text
 * xeltor_layout_format() returns belongs to the layout and lasts until its
 * next format, so one layout serves one formatting thread at a time (the
 * appenders format under their own lock).
 * Simple layout: "LEVEL - message" and a newline. */
GType xeltor_simple_layout_get_type (void);
/**
 * xeltor_simple_layout_register:
 * @module: the module
 *
 * Registers the simple layout type in @module.
 */
void xeltor_simple_layout_register (GTypeModule *module);

#define XELTOR_TYPE_DATE_LAYOUT (xeltor_date_layout_get_type ())
/* Date layout: abstract base of the layouts that start with a time stamp,
 * set by "date-format" (a strftime format) and "time-zone" (the local zone
 * when unset). */
GType xeltor_date_layout_get_type (void);
/**
 * xeltor_date_layout_register:
 * @module: the module
 *
 * Registers the date layout type in @module.
 */
void xeltor_date_layout_register (GTypeModule *module);
/**
 * xeltor_date_layout_date_format:
 * @base: a date layout
 * @buffer: the buffer appended to
 * @event: the event
 *
 * Appends the event's time to @buffer: its time stamp through "date-format"
 * in "time-zone" when a format is set, otherwise the event's relative
 * time as a decimal number.  Another type gives a critical.
 */
void xeltor_date_layout_date_format (XeltorLayout *base, GString *buffer, XeltorLoggingEvent *event);

#define XELTOR_TYPE_TTCC_LAYOUT (xeltor_ttcc_layout_get_type ())
/* TTCC layout: the date, then (each switched by its property) the thread
 * name in brackets, the level, the logger name and the nested context,
 * then the message. */
GType xeltor_ttcc_layout_get_type (void);
/**
 * xeltor_ttcc_layout_register:
 * @module: the module
 *
 * Registers the TTCC layout type in @module.
 */
void xeltor_ttcc_layout_register (GTypeModule *module);

#define XELTOR_TYPE_HTML_LAYOUT (xeltor_html_layout_get_type ())
/* HTML layout: one table row per event, with the document's head and table
 * as header ("title") and its end as footer; "location-info" adds the
 * caller's location.  Event text is escaped. */
GType xeltor_html_layout_get_type (void);
/**
 * xeltor_html_layout_register:
 * @module: the module
 *
 * Registers the HTML layout type in @module.
 */
void xeltor_html_layout_register (GTypeModule *module);

#define XELTOR_TYPE_XML_LAYOUT (xeltor_xml_layout_get_type ())
/* XML layout: one element per event; "properties" and "location-info" add
 * the mapped context and the caller's location; the message and the
 * nested context go in CDATA sections. */
GType xeltor_xml_layout_get_type (void);
/**
 * xeltor_xml_layout_register:
 * @module: the module
 *
 * Registers the XML layout type in @module.
 */
void xeltor_xml_layout_register (GTypeModule *module);

/* Pattern converters */
typedef struct {
  int min;
  int max;
  gboolean left_align;
} XeltorFormattingInfo;

#define XELTOR_TYPE_PATTERN_CONVERTER (xeltor_pattern_converter_get_type ())
/* Abstract base of the pattern converters, one per element of a conversion
 * pattern, chained through next.  register registers the base and every
 * concrete converter type below. */
GType xeltor_pattern_converter_get_type (void);
/**
 * xeltor_pattern_converter_register:
 * @module: the module
 *
 * Registers the converter base and every concrete converter type in
 * @module.
 */
void xeltor_pattern_converter_register (GTypeModule *module);
typedef struct _XeltorPatternConverter XeltorPatternConverter;
struct _XeltorPatternConverter {
  GObject parent_instance;
  XeltorPatternConverter *next;
  XeltorFormattingInfo info;
};
typedef struct {
  GObjectClass parent_class;
  const char *(*convert) (XeltorPatternConverter *self, XeltorLoggingEvent *event);
  void (*format) (XeltorPatternConverter *self, GString *buffer, XeltorLoggingEvent *event);
} XeltorPatternConverterClass;

/**
 * xeltor_pattern_converter_convert:
 * @self: a #XeltorPatternConverter
 * @event: the event
 *
 * The converter's text for @event (the event's or the converter's own,
 * valid until the next conversion or the event's end), or NULL when there
 * is none; NULL with a critical for another type.
 *
 * Returns: (transfer none) (nullable): the text, or NULL
 */
const char *xeltor_pattern_converter_convert (XeltorPatternConverter *self, XeltorLoggingEvent *event);
/**
 * xeltor_pattern_converter_format:
 * @self: a #XeltorPatternConverter
 * @buffer: the buffer appended to
 * @event: the event
 *
 * Appends the converted text to @buffer with the converter's formatting
 * info: cut to the maximum width (keeping the end), padded with spaces to
 * the minimum width on the right or left; a missing text gives the minimum
 * width of spaces.
 */
void xeltor_pattern_converter_format (
    XeltorPatternConverter *self, GString *buffer, XeltorLoggingEvent *event);
/* Next converter of the chain.  The getter returns it (transfer none; NULL
 * at the end); the setter takes a reference on @next (may be NULL) and drops
 * the previous one.  The chain is freed by unreferencing its head. */
/**
 * xeltor_pattern_converter_get_next:
 * @self: a #XeltorPatternConverter
 *
 * Next converter of the chain.
 *
 * Returns: (transfer none) (nullable): the next converter, NULL at the end
 */
XeltorPatternConverter *xeltor_pattern_converter_get_next (XeltorPatternConverter *self);
/**
 * xeltor_pattern_converter_set_next:
 * @self: a #XeltorPatternConverter
 * @next: (nullable): the next converter, or NULL
 *
 * Sets the next converter of the chain, taking a reference on @next and
 * dropping the previous one.  The chain is freed by unreferencing its head.
 */
void xeltor_pattern_converter_set_next (XeltorPatternConverter *self, XeltorPatternConverter *next);
/**
 * xeltor_pattern_converter_space_pad:
 * @self: a #XeltorPatternConverter
 * @buffer: the buffer appended to
 * @count: the number of spaces
 *
 * Appends @count spaces to @buffer (nothing for a count of 0 or less).
 */
void xeltor_pattern_converter_space_pad (XeltorPatternConverter *self, GString *buffer, int count);

/* The kinds of pattern converter, one per conversion character of a
 * pattern layout. */
enum {
  XELTOR_CONVERTER_RELATIVE_TIME = 1,
  XELTOR_CONVERTER_THREAD = 2,
  XELTOR_CONVERTER_LEVEL = 3,
  XELTOR_CONVERTER_NDC = 4,
  XELTOR_CONVERTER_MESSAGE = 5,
  XELTOR_CONVERTER_FULL_LOCATION = 6,
  XELTOR_CONVERTER_METHOD_LOCATION = 7,
  XELTOR_CONVERTER_LINE_LOCATION = 8,
  XELTOR_CONVERTER_FILE_LOCATION = 9
};

/* GTypes of the concrete converters, registered by
 * xeltor_pattern_converter_register(). */
GType xeltor_basic_pattern_converter_get_type (void);
GType xeltor_literal_pattern_converter_get_type (void);
GType xeltor_date_pattern_converter_get_type (void);
GType xeltor_mdc_pattern_converter_get_type (void);
GType xeltor_location_pattern_converter_get_type (void);
GType xeltor_category_pattern_converter_get_type (void);

/* Concrete converters.  Each new returns (transfer full, g_object_unref) a
 * converter with a copy of @info: basic gives the XELTOR_CONVERTER_ text of
 * @kind from the relative time to the message; literal gives a copy of
 * @literal; date formats the time stamp with the strftime @format (taken
 * over and freed with the converter; a zero-length result is logged with
 * xeltor_log_error and gives no text); mdc gives the mapped context's value
 * for @key (taken over); location gives the location part of @kind; category
 * gives the logger name cut to its last @precision dotted parts (all of it
 * for 0 or less). */
/**
 * xeltor_basic_pattern_converter_new:
 * @info: (nullable): the formatting info, copied; NULL for none
 * @kind: an XELTOR_CONVERTER_ kind from the relative time to the message
 *
 * A converter that gives the text of @kind.
 *
 * Returns: (transfer full): the converter
 */
XeltorPatternConverter *xeltor_basic_pattern_converter_new (const XeltorFormattingInfo *info, int kind);
/**
 * xeltor_literal_pattern_converter_new:
 * @literal: (nullable): the text, copied
 *
 * A converter that gives a copy of @literal.
 *
 * Returns: (transfer full): the converter
 */
XeltorPatternConverter *xeltor_literal_pattern_converter_new (const char *literal);
/**
 * xeltor_date_pattern_converter_new:
 * @info: (nullable): the formatting info, copied; NULL for none
 * @format: (transfer full): the strftime format, freed with the converter
 *
 * A converter that formats the time stamp with @format (a zero-length
 * result is logged with xeltor_log_error and gives no text).
 *
 * Returns: (transfer full): the converter
 */
XeltorPatternConverter *xeltor_date_pattern_converter_new (const XeltorFormattingInfo *info, char *format);
/**
 * xeltor_mdc_pattern_converter_new:
 * @info: (nullable): the formatting info, copied; NULL for none
 * @key: (transfer full): the key, freed with the converter
 *
 * A converter that gives the mapped context's value for @key.
 *
 * Returns: (transfer full): the converter
 */
XeltorPatternConverter *xeltor_mdc_pattern_converter_new (const XeltorFormattingInfo *info, char *key);
/**
 * xeltor_location_pattern_converter_new:
 * @info: (nullable): the formatting info, copied; NULL for none
 * @kind: an XELTOR_CONVERTER_ location kind
 *
 * A converter that gives the location part of @kind.
 *
 * Returns: (transfer full): the converter
 */
XeltorPatternConverter *xeltor_location_pattern_converter_new (const XeltorFormattingInfo *info, int kind);
/**
 * xeltor_category_pattern_converter_new:
 * @info: (nullable): the formatting info, copied; NULL for none
 * @precision: the dotted parts kept
 *
 * A converter that gives the logger name cut to its last @precision dotted
 * parts (all of it for 0 or less).
 *
 * Returns: (transfer full): the converter
 */
XeltorPatternConverter *xeltor_category_pattern_converter_new (
    const XeltorFormattingInfo *info, int precision);

/* Pattern parser */
#define XELTOR_TYPE_PATTERN_PARSER (xeltor_pattern_parser_get_type ())
/* Pattern parser: turns a conversion pattern into a chain of converters.
 * get_type and register as for the layouts. */
GType xeltor_pattern_parser_get_type (void);
/**
 * xeltor_pattern_parser_register:
 * @module: the module
 *
 * Registers the pattern parser type in @module.
 */
void xeltor_pattern_parser_register (GTypeModule *module);
typedef struct _XeltorPatternParser XeltorPatternParser;
/**
 * xeltor_pattern_parser_new:
 * @pattern: the conversion pattern, copied
 *
 * A parser for a copy of @pattern, to release with g_object_unref(); NULL
 * with a critical for a NULL @pattern.
 *
 * Returns: (transfer full): the parser
 */
XeltorPatternParser *xeltor_pattern_parser_new (const char *pattern);
/**
 * xeltor_pattern_parser_parse:
 * @self: a #XeltorPatternParser
 *
 * Parses the pattern: "%%" and "%n" become literal text, each "%" element
 * with its optional "-", minimum and ".maximum" widths becomes a converter.
 * Errors (an unknown conversion character, a width above the limit, a bad
 * precision) are logged with xeltor_log_error and the text is kept as a
 * literal.  Unreferencing the head frees the chain.
 *
 * Returns: (transfer full) (nullable): the head of the chain, NULL for an
 *   empty pattern
 */
XeltorPatternConverter *xeltor_pattern_parser_parse (XeltorPatternParser *self);
/* Parser steps, used while parsing: add_to_list appends @pc to the chain,
 * taking a reference (the caller keeps its own); add_converter does so and
 * starts a new literal; extract_option reads a "{...}" option at the current
 * position and returns it (transfer full, g_free; NULL when there is none;
 * an unclosed brace takes the rest of the pattern); extract_precision_option
 * reads it as a positive decimal number (0 when absent, 0 and an
 * xeltor_log_error when invalid); finalize_converter makes the converter of
 * conversion character @c with the widths read so far and adds it. */
/**
 * xeltor_pattern_parser_add_to_list:
 * @self: a #XeltorPatternParser
 * @pc: (transfer none): the converter
 *
 * Appends @pc to the chain, taking a reference (the caller keeps its own).
 */
void xeltor_pattern_parser_add_to_list (XeltorPatternParser *self, XeltorPatternConverter *pc);
/**
 * xeltor_pattern_parser_add_converter:
 * @self: a #XeltorPatternParser
 * @pc: (transfer none): the converter
 *
 * Appends @pc to the chain as add_to_list does and starts a new literal.
 */
void xeltor_pattern_parser_add_converter (XeltorPatternParser *self, XeltorPatternConverter *pc);
/**
 * xeltor_pattern_parser_extract_option:
 * @self: a #XeltorPatternParser
 *
 * Reads a "{...}" option at the current position (an unclosed brace takes
 * the rest of the pattern).
 *
 * Returns: (transfer full) (nullable): the option (g_free), NULL when there
 *   is none
 */
char *xeltor_pattern_parser_extract_option (XeltorPatternParser *self);
/**
 * xeltor_pattern_parser_extract_precision_option:
 * @self: a #XeltorPatternParser
 *
 * Reads a "{...}" option at the current position as a positive decimal number: 0 when there is none,
 * and 0 with an xeltor_log_error() when it is not one.
 *
 * Returns: the number, or 0
 */
int xeltor_pattern_parser_extract_precision_option (XeltorPatternParser *self);
/**
 * xeltor_pattern_parser_finalize_converter:
 * @self: a #XeltorPatternParser
 * @c: the conversion character read; an unknown one is logged with xeltor_log_error() and the text read
 *   so far is kept as a literal
 *
 * Makes the converter of conversion character @c with the widths read so far and adds it to the chain.
 */
void xeltor_pattern_parser_finalize_converter (XeltorPatternParser *self, char c);

/* Pattern layout */
#define XELTOR_TYPE_PATTERN_LAYOUT (xeltor_pattern_layout_get_type ())
/* Pattern layout: formats each event by the chain of converters parsed from
 * "conversion-pattern" ("%m%n" when empty or unset).  get_type and register
 * as for the other layouts. */
GType xeltor_pattern_layout_get_type (void);
/**
 * xeltor_pattern_layout_register:
 * @module: the module
 *
 * Registers the pattern layout type in @module.
 */
void xeltor_pattern_layout_register (GTypeModule *module);
typedef struct {
  XeltorLayoutClass parent_class;
  XeltorPatternParser *(*create_pattern_parser) (XeltorLayout *self, const char *pattern);
} XeltorPatternLayoutClass;
/**
 * xeltor_pattern_layout_create_pattern_parser:
 * @base: a pattern layout
 * @pattern: the conversion pattern
 *
 * Class hook: the parser the layout uses for @pattern, a plain pattern
 * parser by default; subclasses may add conversion characters through
 * their own parser.  NULL with a critical for another type.
 *
 * Returns: (transfer full): the parser
 */
XeltorPatternParser *xeltor_pattern_layout_create_pattern_parser (XeltorLayout *base, const char *pattern);

/**
 * xeltor_module_load:
 * @module: the module
 *
 * Entry point of the layouts module: names @module "core-layouts" and
 * registers every type above in it.
 */
void xeltor_module_load (GTypeModule *module);

G_END_DECLS

#endif
