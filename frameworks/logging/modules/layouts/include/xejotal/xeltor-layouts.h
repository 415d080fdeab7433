/* Simple, date, TTCC, HTML, XML and pattern layouts. */
#ifndef XELTOR_LAYOUTS_H
#define XELTOR_LAYOUTS_H

#include <xehurst/xeltor.h>

G_BEGIN_DECLS

#define XELTOR_TYPE_SIMPLE_LAYOUT (xeltor_simple_layout_get_type ())
GType xeltor_simple_layout_get_type (void);
void xeltor_simple_layout_register (GTypeModule *module);

#define XELTOR_TYPE_DATE_LAYOUT (xeltor_date_layout_get_type ())
GType xeltor_date_layout_get_type (void);
void xeltor_date_layout_register (GTypeModule *module);
void xeltor_date_layout_date_format (
    XeltorLayout *base, GString *buffer, XeltorLoggingEvent *event);

#define XELTOR_TYPE_TTCC_LAYOUT (xeltor_ttcc_layout_get_type ())
GType xeltor_ttcc_layout_get_type (void);
void xeltor_ttcc_layout_register (GTypeModule *module);

#define XELTOR_TYPE_HTML_LAYOUT (xeltor_html_layout_get_type ())
GType xeltor_html_layout_get_type (void);
void xeltor_html_layout_register (GTypeModule *module);

#define XELTOR_TYPE_XML_LAYOUT (xeltor_xml_layout_get_type ())
GType xeltor_xml_layout_get_type (void);
void xeltor_xml_layout_register (GTypeModule *module);

/* Pattern converters */
typedef struct {
  int min;
  int max;
  gboolean left_align;
} XeltorFormattingInfo;

#define XELTOR_TYPE_PATTERN_CONVERTER (xeltor_pattern_converter_get_type ())
GType xeltor_pattern_converter_get_type (void);
void xeltor_pattern_converter_register (GTypeModule *module);
typedef struct _XeltorPatternConverter XeltorPatternConverter;
struct _XeltorPatternConverter {
  GObject parent_instance;
  XeltorPatternConverter *next;
  XeltorFormattingInfo info;
};
typedef struct {
  GObjectClass parent_class;
  const char *(*convert) (
      XeltorPatternConverter *self, XeltorLoggingEvent *event);
  void (*format) (XeltorPatternConverter *self, GString *buffer,
      XeltorLoggingEvent *event);
} XeltorPatternConverterClass;

const char *xeltor_pattern_converter_convert (
    XeltorPatternConverter *self, XeltorLoggingEvent *event);
void xeltor_pattern_converter_format (
    XeltorPatternConverter *self, GString *buffer, XeltorLoggingEvent *event);
XeltorPatternConverter *xeltor_pattern_converter_get_next (
    XeltorPatternConverter *self);
void xeltor_pattern_converter_set_next (
    XeltorPatternConverter *self, XeltorPatternConverter *next);
void xeltor_pattern_converter_space_pad (
    XeltorPatternConverter *self, GString *buffer, int count);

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

GType xeltor_basic_pattern_converter_get_type (void);
GType xeltor_literal_pattern_converter_get_type (void);
GType xeltor_date_pattern_converter_get_type (void);
GType xeltor_mdc_pattern_converter_get_type (void);
GType xeltor_location_pattern_converter_get_type (void);
GType xeltor_category_pattern_converter_get_type (void);

XeltorPatternConverter *xeltor_basic_pattern_converter_new (
    const XeltorFormattingInfo *info, int kind);
XeltorPatternConverter *xeltor_literal_pattern_converter_new (
    const char *literal);
XeltorPatternConverter *xeltor_date_pattern_converter_new (
    const XeltorFormattingInfo *info, char *format);
XeltorPatternConverter *xeltor_mdc_pattern_converter_new (
    const XeltorFormattingInfo *info, char *key);
XeltorPatternConverter *xeltor_location_pattern_converter_new (
    const XeltorFormattingInfo *info, int kind);
XeltorPatternConverter *xeltor_category_pattern_converter_new (
    const XeltorFormattingInfo *info, int precision);

/* Pattern parser */
#define XELTOR_TYPE_PATTERN_PARSER (xeltor_pattern_parser_get_type ())
GType xeltor_pattern_parser_get_type (void);
void xeltor_pattern_parser_register (GTypeModule *module);
typedef struct _XeltorPatternParser XeltorPatternParser;
XeltorPatternParser *xeltor_pattern_parser_new (const char *pattern);
XeltorPatternConverter *xeltor_pattern_parser_parse (
    XeltorPatternParser *self);
void xeltor_pattern_parser_add_to_list (
    XeltorPatternParser *self, XeltorPatternConverter *pc);
void xeltor_pattern_parser_add_converter (
    XeltorPatternParser *self, XeltorPatternConverter *pc);
char *xeltor_pattern_parser_extract_option (XeltorPatternParser *self);
int xeltor_pattern_parser_extract_precision_option (XeltorPatternParser *self);
void xeltor_pattern_parser_finalize_converter (
    XeltorPatternParser *self, char c);

/* Pattern layout */
#define XELTOR_TYPE_PATTERN_LAYOUT (xeltor_pattern_layout_get_type ())
GType xeltor_pattern_layout_get_type (void);
void xeltor_pattern_layout_register (GTypeModule *module);
typedef struct {
  XeltorLayoutClass parent_class;
  XeltorPatternParser *(*create_pattern_parser) (
      XeltorLayout *self, const char *pattern);
} XeltorPatternLayoutClass;
XeltorPatternParser *xeltor_pattern_layout_create_pattern_parser (
    XeltorLayout *base, const char *pattern);

void xeltor_module_load (GTypeModule *module);

G_END_DECLS

#endif
