// Pattern converters, the pattern parser and the pattern layout.
#include <xejotal/xeltor-layouts.h>

#include "escape.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

// ---- Converter base -------------------------------------------------------

G_DEFINE_DYNAMIC_TYPE_EXTENDED (
    XeltorPatternConverter, xeltor_pattern_converter, G_TYPE_OBJECT, G_TYPE_FLAG_ABSTRACT, {})
#define XELTOR_IS_PATTERN_CONVERTER(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), XELTOR_TYPE_PATTERN_CONVERTER))
#define PC_CLASS(o) \
  (G_TYPE_INSTANCE_GET_CLASS ((o), XELTOR_TYPE_PATTERN_CONVERTER, XeltorPatternConverterClass))

void
xeltor_pattern_converter_space_pad (XeltorPatternConverter *, GString *buffer, int count)
{
  static const char blanks[] = "                                "; // 32
  while (count >= 32)
    {
      g_string_append_len (buffer, blanks, 32);
      count -= 32;
    }
  for (int piece = 16; piece > 0; piece >>= 1)
    {
      if (count & piece)
        g_string_append_len (buffer, blanks, piece);
    }
}

static void
pc_format (XeltorPatternConverter *self, GString *buffer, XeltorLoggingEvent *event)
{
  const char *text = PC_CLASS (self)->convert ? PC_CLASS (self)->convert (self, event) : nullptr;
  if (!text)
    {
      if (self->info.min > 0)
        xeltor_pattern_converter_space_pad (self, buffer, self->info.min);
      return;
    }
  int length = static_cast<int> (strlen (text));
  if (length > self->info.max)
    {
      g_string_append (buffer, text + (length - self->info.max));
    }
  else if (length < self->info.min)
    {
      if (self->info.left_align)
        {
          g_string_append (buffer, text);
          xeltor_pattern_converter_space_pad (self, buffer, self->info.min - length);
        }
      else
        {
          xeltor_pattern_converter_space_pad (self, buffer, self->info.min - length);
          g_string_append (buffer, text);
        }
    }
  else
    {
      g_string_append (buffer, text);
    }
}
static void
pc_dispose (GObject *object)
{
  g_clear_object (&reinterpret_cast<XeltorPatternConverter *> (object)->next);
  G_OBJECT_CLASS (xeltor_pattern_converter_parent_class)->dispose (object);
}
static void
xeltor_pattern_converter_class_init (XeltorPatternConverterClass *klass)
{
  G_OBJECT_CLASS (klass)->dispose = pc_dispose;
  klass->format = pc_format;
}
static void
xeltor_pattern_converter_class_finalize (XeltorPatternConverterClass *)
{
}
static void
xeltor_pattern_converter_init (XeltorPatternConverter *self)
{
  self->info = { -1, INT_MAX, FALSE };
}

const char *
xeltor_pattern_converter_convert (XeltorPatternConverter *self, XeltorLoggingEvent *event)
{
  g_return_val_if_fail (XELTOR_IS_PATTERN_CONVERTER (self), nullptr);
  return PC_CLASS (self)->convert ? PC_CLASS (self)->convert (self, event) : nullptr;
}
void
xeltor_pattern_converter_format (XeltorPatternConverter *self, GString *buffer, XeltorLoggingEvent *event)
{
  g_return_if_fail (XELTOR_IS_PATTERN_CONVERTER (self));
  PC_CLASS (self)->format (self, buffer, event);
}
XeltorPatternConverter *
xeltor_pattern_converter_get_next (XeltorPatternConverter *self)
{
  g_return_val_if_fail (XELTOR_IS_PATTERN_CONVERTER (self), nullptr);
  return self->next;
}
void
xeltor_pattern_converter_set_next (XeltorPatternConverter *self, XeltorPatternConverter *next)
{
  g_return_if_fail (XELTOR_IS_PATTERN_CONVERTER (self));
  if (next)
    g_object_ref (next);
  g_clear_object (&self->next);
  self->next = next;
}

// ---- Concrete converters --------------------------------------------------

#define CONVERTER_TYPE(Name, name, FIELDS)                          \
  typedef struct {                                                  \
    XeltorPatternConverter parent_instance;                         \
    FIELDS                                                          \
  } Name;                                                           \
  typedef XeltorPatternConverterClass Name##Class;                  \
  G_DEFINE_DYNAMIC_TYPE (Name, name, XELTOR_TYPE_PATTERN_CONVERTER) \
  static void name##_class_finalize (Name##Class *)                 \
  {                                                                 \
  }                                                                 \
  static void name##_init (Name *)                                  \
  {                                                                 \
  }

CONVERTER_TYPE (XeltorBasicPatternConverter, xeltor_basic_pattern_converter, int kind; char text[128];)
CONVERTER_TYPE (XeltorLiteralPatternConverter, xeltor_literal_pattern_converter, char *literal;)
CONVERTER_TYPE (XeltorDatePatternConverter, xeltor_date_pattern_converter, char *date_format; GString * text;)
CONVERTER_TYPE (XeltorMDCPatternConverter, xeltor_mdc_pattern_converter, char *key;)
CONVERTER_TYPE (XeltorLocationPatternConverter, xeltor_location_pattern_converter, int kind;)
CONVERTER_TYPE (XeltorCategoryPatternConverter, xeltor_category_pattern_converter, int precision;)

static const char *
basic_convert (XeltorPatternConverter *base, XeltorLoggingEvent *event)
{
  auto *self = reinterpret_cast<XeltorBasicPatternConverter *> (base);
  switch (self->kind)
    {
    case XELTOR_CONVERTER_RELATIVE_TIME:
      g_snprintf (self->text, sizeof self->text, "%ld", xeltor_logging_event_get_relative_time (event));
      return self->text;
    case XELTOR_CONVERTER_THREAD:
      return xeltor_logging_event_get_thread_name (event);
      case XELTOR_CONVERTER_LEVEL: {
        XeltorLevel *level = xeltor_logging_event_get_level (event);
        return level ? xeltor_level_to_string (level) : nullptr;
      }
    case XELTOR_CONVERTER_NDC:
      return xeltor_logging_event_get_ndc (event);
    case XELTOR_CONVERTER_MESSAGE:
      return xeltor_logging_event_get_rendered_message (event);
    default:
      return nullptr;
    }
}
static void
xeltor_basic_pattern_converter_class_init (XeltorBasicPatternConverterClass *klass)
{
  klass->convert = basic_convert;
}

static const char *
literal_convert (XeltorPatternConverter *base, XeltorLoggingEvent *)
{
  return reinterpret_cast<XeltorLiteralPatternConverter *> (base)->literal;
}
static void
literal_format (XeltorPatternConverter *base, GString *buffer, XeltorLoggingEvent *)
{
  g_string_append (buffer, reinterpret_cast<XeltorLiteralPatternConverter *> (base)->literal);
}
static void
literal_finalize (GObject *object)
{
  g_free (reinterpret_cast<XeltorLiteralPatternConverter *> (object)->literal);
  G_OBJECT_CLASS (xeltor_literal_pattern_converter_parent_class)->finalize (object);
}
static void
xeltor_literal_pattern_converter_class_init (XeltorLiteralPatternConverterClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = literal_finalize;
  klass->convert = literal_convert;
  klass->format = literal_format;
}

static const char *
date_convert (XeltorPatternConverter *base, XeltorLoggingEvent *event)
{
  auto *self = reinterpret_cast<XeltorDatePatternConverter *> (base);
  g_string_truncate (self->text, 0);
  if (!xeltor_format_time (
          self->text, xeltor_logging_event_get_time_stamp (event)->tv_sec, self->date_format, nullptr))
    {
      xeltor_log_error ("strftime() returned zero (0)");
      return nullptr;
    }
  return self->text->str;
}
static void
date_pc_finalize (GObject *object)
{
  auto *self = reinterpret_cast<XeltorDatePatternConverter *> (object);
  g_free (self->date_format);
  if (self->text)
    g_string_free (self->text, TRUE);
  G_OBJECT_CLASS (xeltor_date_pattern_converter_parent_class)->finalize (object);
}
static void
xeltor_date_pattern_converter_class_init (XeltorDatePatternConverterClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = date_pc_finalize;
  klass->convert = date_convert;
}

static const char *
mdc_convert (XeltorPatternConverter *base, XeltorLoggingEvent *event)
{
  return xeltor_logging_event_get_mdc (event, reinterpret_cast<XeltorMDCPatternConverter *> (base)->key);
}
static void
mdc_pc_finalize (GObject *object)
{
  g_free (reinterpret_cast<XeltorMDCPatternConverter *> (object)->key);
  G_OBJECT_CLASS (xeltor_mdc_pattern_converter_parent_class)->finalize (object);
}
static void
xeltor_mdc_pattern_converter_class_init (XeltorMDCPatternConverterClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = mdc_pc_finalize;
  klass->convert = mdc_convert;
}

static const char *
location_convert (XeltorPatternConverter *base, XeltorLoggingEvent *event)
{
  switch (reinterpret_cast<XeltorLocationPatternConverter *> (base)->kind)
    {
    case XELTOR_CONVERTER_FULL_LOCATION:
      return xeltor_logging_event_get_full_info (event);
    case XELTOR_CONVERTER_METHOD_LOCATION:
      return xeltor_logging_event_get_function_name (event);
    case XELTOR_CONVERTER_LINE_LOCATION:
      return xeltor_logging_event_get_line_number (event);
    case XELTOR_CONVERTER_FILE_LOCATION:
      return xeltor_logging_event_get_file_name (event);
    default:
      return nullptr;
    }
}
static void
xeltor_location_pattern_converter_class_init (XeltorLocationPatternConverterClass *klass)
{
  klass->convert = location_convert;
}

static const char *
category_convert (XeltorPatternConverter *base, XeltorLoggingEvent *event)
{
  int precision = reinterpret_cast<XeltorCategoryPatternConverter *> (base)->precision;
  const char *name = xeltor_logging_event_get_logger_name (event);
  if (!name || precision <= 0)
    return name;
  const char *p = name + strlen (name);
  for (int dots = 0; p > name;)
    {
      p--;
      if (*p == '.' && ++dots == precision)
        return p + 1;
    }
  return name;
}
static void
xeltor_category_pattern_converter_class_init (XeltorCategoryPatternConverterClass *klass)
{
  klass->convert = category_convert;
}

void
xeltor_pattern_converter_register (GTypeModule *module)
{
  xeltor_pattern_converter_register_type (module);
  xeltor_basic_pattern_converter_register_type (module);
  xeltor_literal_pattern_converter_register_type (module);
  xeltor_date_pattern_converter_register_type (module);
  xeltor_mdc_pattern_converter_register_type (module);
  xeltor_location_pattern_converter_register_type (module);
  xeltor_category_pattern_converter_register_type (module);
}

template <typename T>
static T *
new_converter (GType type, const XeltorFormattingInfo *info)
{
  T *self = static_cast<T *> (g_object_new (type, nullptr));
  if (info)
    reinterpret_cast<XeltorPatternConverter *> (self)->info = *info;
  return self;
}

XeltorPatternConverter *
xeltor_basic_pattern_converter_new (const XeltorFormattingInfo *info, int kind)
{
  auto *self = new_converter<XeltorBasicPatternConverter> (xeltor_basic_pattern_converter_get_type (), info);
  self->kind = kind;
  return &self->parent_instance;
}
XeltorPatternConverter *
xeltor_literal_pattern_converter_new (const char *literal)
{
  auto *self
      = new_converter<XeltorLiteralPatternConverter> (xeltor_literal_pattern_converter_get_type (), nullptr);
  self->literal = g_strdup (literal);
  return &self->parent_instance;
}
XeltorPatternConverter *
xeltor_date_pattern_converter_new (const XeltorFormattingInfo *info, char *format)
{
  auto *self = new_converter<XeltorDatePatternConverter> (xeltor_date_pattern_converter_get_type (), info);
  self->date_format = format;
  self->text = g_string_sized_new (128);
  return &self->parent_instance;
}
XeltorPatternConverter *
xeltor_mdc_pattern_converter_new (const XeltorFormattingInfo *info, char *key)
{
  auto *self = new_converter<XeltorMDCPatternConverter> (xeltor_mdc_pattern_converter_get_type (), info);
  self->key = key;
  return &self->parent_instance;
}
XeltorPatternConverter *
xeltor_location_pattern_converter_new (const XeltorFormattingInfo *info, int kind)
{
  auto *self
      = new_converter<XeltorLocationPatternConverter> (xeltor_location_pattern_converter_get_type (), info);
  self->kind = kind;
  return &self->parent_instance;
}
XeltorPatternConverter *
xeltor_category_pattern_converter_new (const XeltorFormattingInfo *info, int precision)
{
  auto *self
      = new_converter<XeltorCategoryPatternConverter> (xeltor_category_pattern_converter_get_type (), info);
  self->precision = precision;
  return &self->parent_instance;
}

// ---- Parser ---------------------------------------------------------------

enum ParserState {
  LITERAL_STATE,
  CONVERTER_STATE,
  DOT_STATE,
  MIN_STATE,
  MAX_STATE
};

struct _XeltorPatternParser {
  GObject parent_instance;
  GString *buffer;
  XeltorFormattingInfo info;
  char *pattern;
  int pattern_length;
  int index;
  XeltorPatternConverter *head;
  XeltorPatternConverter *tail;
  int state;
};
typedef GObjectClass XeltorPatternParserClass;
G_DEFINE_DYNAMIC_TYPE (XeltorPatternParser, xeltor_pattern_parser, G_TYPE_OBJECT)

static void
parser_finalize (GObject *object)
{
  XeltorPatternParser *self = reinterpret_cast<XeltorPatternParser *> (object);
  g_string_free (self->buffer, TRUE);
  g_free (self->pattern);
  g_clear_object (&self->head);
  G_OBJECT_CLASS (xeltor_pattern_parser_parent_class)->finalize (object);
}
static void
xeltor_pattern_parser_class_init (XeltorPatternParserClass *klass)
{
  klass->finalize = parser_finalize;
}
static void
xeltor_pattern_parser_class_finalize (XeltorPatternParserClass *)
{
}
static void
reset_info (XeltorPatternParser *self)
{
  self->info = { -1, INT_MAX, FALSE };
}
static void
xeltor_pattern_parser_init (XeltorPatternParser *self)
{
  self->buffer = g_string_sized_new (32);
  reset_info (self);
}
void
xeltor_pattern_parser_register (GTypeModule *module)
{
  xeltor_pattern_parser_register_type (module);
}

#define XELTOR_IS_PATTERN_PARSER(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), XELTOR_TYPE_PATTERN_PARSER))

XeltorPatternParser *
xeltor_pattern_parser_new (const char *pattern)
{
  g_return_val_if_fail (pattern, nullptr);
  auto *self = static_cast<XeltorPatternParser *> (g_object_new (XELTOR_TYPE_PATTERN_PARSER, nullptr));
  self->pattern = g_strdup (pattern);
  self->pattern_length = static_cast<int> (strlen (pattern));
  return self;
}

void
xeltor_pattern_parser_add_to_list (XeltorPatternParser *self, XeltorPatternConverter *pc)
{
  g_return_if_fail (XELTOR_IS_PATTERN_PARSER (self));
  if (!self->head)
    {
      self->head = static_cast<XeltorPatternConverter *> (g_object_ref (pc));
      self->tail = pc;
    }
  else
    {
      xeltor_pattern_converter_set_next (self->tail, pc);
      self->tail = pc;
    }
}

void
xeltor_pattern_parser_add_converter (XeltorPatternParser *self, XeltorPatternConverter *pc)
{
  g_return_if_fail (XELTOR_IS_PATTERN_PARSER (self));
  g_string_truncate (self->buffer, 0);
  xeltor_pattern_parser_add_to_list (self, pc);
  reset_info (self);
  self->state = LITERAL_STATE;
}

char *
xeltor_pattern_parser_extract_option (XeltorPatternParser *self)
{
  g_return_val_if_fail (XELTOR_IS_PATTERN_PARSER (self), nullptr);
  if (self->index >= self->pattern_length || self->pattern[self->index] != '{')
    return nullptr;
  const char *start = self->pattern + self->index + 1;
  const char *end = strchr (start, '}');
  if (!end)
    {
      self->index = self->pattern_length;
      return g_strdup (start);
    }
  self->index = static_cast<int> (end - self->pattern) + 1;
  return g_strndup (start, end - start);
}

int
xeltor_pattern_parser_extract_precision_option (XeltorPatternParser *self)
{
  char *option = xeltor_pattern_parser_extract_option (self);
  if (!option)
    return 0;
  errno = 0;
  char *end = nullptr;
  long value = strtol (option, &end, 10);
  int precision = 0;
  if (errno != 0 || end == option)
    {
      xeltor_log_error (
          "category option \"%s\" is not a decimal number: %s", option, g_strerror (errno ? errno : EINVAL));
    }
  else if (value <= 0 || value > INT_MAX)
    {
      xeltor_log_error ("precision option (%s) is not a positive integer", option);
    }
  else
    {
      precision = static_cast<int> (value);
    }
  g_free (option);
  return precision;
}

static void
add_literal (XeltorPatternParser *self)
{
  if (self->buffer->len == 0)
    return;
  XeltorPatternConverter *pc = xeltor_literal_pattern_converter_new (self->buffer->str);
  xeltor_pattern_parser_add_to_list (self, pc);
  g_object_unref (pc);
  g_string_truncate (self->buffer, 0);
}

void
xeltor_pattern_parser_finalize_converter (XeltorPatternParser *self, char c)
{
  g_return_if_fail (XELTOR_IS_PATTERN_PARSER (self));
  XeltorPatternConverter *pc = nullptr;
  const XeltorFormattingInfo *info = &self->info;
  switch (c)
    {
    case 'c':
      pc = xeltor_category_pattern_converter_new (
          info, xeltor_pattern_parser_extract_precision_option (self));
      break;
      case 'd': {
        char *format = xeltor_pattern_parser_extract_option (self);
        pc = xeltor_date_pattern_converter_new (info, format ? format : g_strdup ("%c"));
        break;
      }
    case 'F':
      pc = xeltor_location_pattern_converter_new (info, XELTOR_CONVERTER_FILE_LOCATION);
      break;
    case 'l':
      pc = xeltor_location_pattern_converter_new (info, XELTOR_CONVERTER_FULL_LOCATION);
      break;
    case 'L':
      pc = xeltor_location_pattern_converter_new (info, XELTOR_CONVERTER_LINE_LOCATION);
      break;
    case 'm':
      pc = xeltor_basic_pattern_converter_new (info, XELTOR_CONVERTER_MESSAGE);
      break;
    case 'M':
      pc = xeltor_location_pattern_converter_new (info, XELTOR_CONVERTER_METHOD_LOCATION);
      break;
    case 'p':
      pc = xeltor_basic_pattern_converter_new (info, XELTOR_CONVERTER_LEVEL);
      break;
    case 'r':
      pc = xeltor_basic_pattern_converter_new (info, XELTOR_CONVERTER_RELATIVE_TIME);
      break;
    case 't':
      pc = xeltor_basic_pattern_converter_new (info, XELTOR_CONVERTER_THREAD);
      break;
    case 'x':
      pc = xeltor_basic_pattern_converter_new (info, XELTOR_CONVERTER_NDC);
      break;
      case 'X': {
        char *key = xeltor_pattern_parser_extract_option (self);
        if (!key)
          {
            // Without a key nothing is added; after a maximum width the text read
            // so far stays as literal text.
            if (self->state == MAX_STATE)
              self->state = LITERAL_STATE;
            return;
          }
        pc = xeltor_mdc_pattern_converter_new (info, key);
        break;
      }
    default:
      xeltor_log_error ("unexpected char [%c] at position %d in conversion pattern", c, self->index);
      pc = xeltor_literal_pattern_converter_new (self->buffer->str);
    }
  xeltor_pattern_parser_add_converter (self, pc);
  g_object_unref (pc);
}

// The widest a converter pads its text to: each event's line is built in
// memory, and a minimum width of millions would make every event that long.
constexpr int widest_padding = 4096;

// Adds the digit C to a width being read; a width beyond LIMIT is an error,
// and the pattern is read on from there as literal text.
static void
append_digit (XeltorPatternParser *self, int *width, char c, int limit)
{
  int digit = c - '0';
  if (*width > (limit - digit) / 10)
    {
      xeltor_log_error ("error occurred in position %d\nwidth is too large", self->index);
      self->state = LITERAL_STATE;
      return;
    }
  *width = *width * 10 + digit;
}

XeltorPatternConverter *
xeltor_pattern_parser_parse (XeltorPatternParser *self)
{
  g_return_val_if_fail (XELTOR_IS_PATTERN_PARSER (self), nullptr);
  self->index = 0;
  while (self->index < self->pattern_length)
    {
      char c = self->pattern[self->index++];
      switch (self->state)
        {
        case LITERAL_STATE:
          if (self->index == self->pattern_length || c != '%')
            {
              g_string_append_c (self->buffer, c);
            }
          else if (self->pattern[self->index] == '%')
            {
              g_string_append_c (self->buffer, '%');
              self->index++;
            }
          else if (self->pattern[self->index] == 'n')
            {
              g_string_append_c (self->buffer, '\n');
              self->index++;
            }
          else
            {
              add_literal (self);
              g_string_append_c (self->buffer, '%');
              reset_info (self);
              self->state = CONVERTER_STATE;
            }
          break;
        case CONVERTER_STATE:
          g_string_append_c (self->buffer, c);
          if (c == '-')
            {
              self->info.left_align = TRUE;
            }
          else if (c == '.')
            {
              self->state = DOT_STATE;
            }
          else if (c >= '0' && c <= '9')
            {
              self->info.min = c - '0';
              self->state = MIN_STATE;
            }
          else
            {
              xeltor_pattern_parser_finalize_converter (self, c);
            }
          break;
        case MIN_STATE:
          g_string_append_c (self->buffer, c);
          if (c >= '0' && c <= '9')
            {
              append_digit (self, &self->info.min, c, widest_padding);
            }
          else if (c == '.')
            {
              self->state = DOT_STATE;
            }
          else
            {
              xeltor_pattern_parser_finalize_converter (self, c);
            }
          break;
        case DOT_STATE:
          g_string_append_c (self->buffer, c);
          if (c >= '0' && c <= '9')
            {
              self->info.max = c - '0';
              self->state = MAX_STATE;
            }
          else
            {
              xeltor_log_error ("error occurred in position %d\nwas expecting "
                                "digit, instead got char %c",
                  self->index, c);
              self->state = LITERAL_STATE;
            }
          break;
        case MAX_STATE:
          g_string_append_c (self->buffer, c);
          if (c >= '0' && c <= '9')
            {
              append_digit (self, &self->info.max, c, INT_MAX);
            }
          else
            {
              xeltor_pattern_parser_finalize_converter (self, c);
            }
          break;
        }
    }
  add_literal (self);
  XeltorPatternConverter *head = self->head;
  self->head = nullptr;
  self->tail = nullptr;
  return head;
}

// ---- Pattern layout -------------------------------------------------------

typedef struct {
  XeltorLayout parent_instance;
  char *pattern;
  GString *buffer;
  XeltorPatternConverter *head;
} XeltorPatternLayout;
G_DEFINE_DYNAMIC_TYPE (XeltorPatternLayout, xeltor_pattern_layout, XELTOR_TYPE_LAYOUT)
#define XELTOR_IS_PATTERN_LAYOUT(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), XELTOR_TYPE_PATTERN_LAYOUT))
#define PL(o) reinterpret_cast<XeltorPatternLayout *> (o)
#define PL_CLASS(o) (G_TYPE_INSTANCE_GET_CLASS ((o), XELTOR_TYPE_PATTERN_LAYOUT, XeltorPatternLayoutClass))

enum {
  PL_PROP_0,
  PL_PROP_CONVERSION_PATTERN
};

static void
pl_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  XeltorPatternLayout *self = PL (object);
  if (id != PL_PROP_CONVERSION_PATTERN)
    {
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      return;
    }
  g_clear_pointer (&self->pattern, g_free);
  g_clear_object (&self->head);
  const char *text = g_value_get_string (value);
  self->pattern = g_strdup (text && *text ? text : "%m%n");
  XeltorPatternParser *parser = PL_CLASS (self)->create_pattern_parser (XELTOR_LAYOUT (self), self->pattern);
  if (parser)
    {
      self->head = xeltor_pattern_parser_parse (parser);
      g_object_unref (parser);
    }
}
static const char *
pl_format (XeltorLayout *base, XeltorLoggingEvent *event)
{
  XeltorPatternLayout *self = PL (base);
  if (self->buffer && self->buffer->allocated_len > 1024)
    {
      g_string_free (self->buffer, TRUE);
      self->buffer = nullptr;
    }
  if (self->buffer)
    {
      g_string_truncate (self->buffer, 0);
    }
  else
    {
      self->buffer = g_string_sized_new (256);
    }
  for (XeltorPatternConverter *pc = self->head; pc; pc = pc->next)
    xeltor_pattern_converter_format (pc, self->buffer, event);
  return self->buffer->str;
}
static XeltorPatternParser *
pl_create_parser (XeltorLayout *, const char *pattern)
{
  return xeltor_pattern_parser_new (pattern);
}
static void
pl_finalize (GObject *object)
{
  XeltorPatternLayout *self = PL (object);
  g_free (self->pattern);
  if (self->buffer)
    g_string_free (self->buffer, TRUE);
  g_clear_object (&self->head);
  G_OBJECT_CLASS (xeltor_pattern_layout_parent_class)->finalize (object);
}
static void
xeltor_pattern_layout_class_init (XeltorPatternLayoutClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = pl_set_property;
  object_class->finalize = pl_finalize;
  XELTOR_LAYOUT_CLASS (klass)->format = pl_format;
  klass->create_pattern_parser = pl_create_parser;
  g_object_class_install_property (object_class, PL_PROP_CONVERSION_PATTERN,
      g_param_spec_string ("conversion-pattern", "Conversion Pattern", "String that controls formatting",
          nullptr, static_cast<GParamFlags> (G_PARAM_WRITABLE | G_PARAM_STATIC_STRINGS)));
}
static void
xeltor_pattern_layout_class_finalize (XeltorPatternLayoutClass *)
{
}
static void
xeltor_pattern_layout_init (XeltorPatternLayout *)
{
}
void
xeltor_pattern_layout_register (GTypeModule *module)
{
  xeltor_pattern_layout_register_type (module);
}

XeltorPatternParser *
xeltor_pattern_layout_create_pattern_parser (XeltorLayout *base, const char *pattern)
{
  g_return_val_if_fail (XELTOR_IS_PATTERN_LAYOUT (base), nullptr);
  return PL_CLASS (base)->create_pattern_parser (base, pattern);
}
