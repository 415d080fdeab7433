// The enumerations, the error domain and the version of the library.
#include "lonbir-private.h"

GQuark
lonbir_error_quark (void)
{
  return g_quark_from_static_string ("lonbir-error-quark");
}

namespace {

GType
register_enum (const char *name, const GEnumValue *values)
{
  return g_enum_register_static (g_intern_static_string (name), values);
}

} // namespace

GType
lonbir_instruction_value_get_type (void)
{
  static gsize type;
  if (g_once_init_enter (&type))
    {
      static const GEnumValue values[] = {
        { LONBIR_INSTRUCTION_NONE, "LONBIR_INSTRUCTION_NONE", "none" },
        { LONBIR_INSTRUCTION_MOVE_LEFT, "LONBIR_INSTRUCTION_MOVE_LEFT", "move-left" },
        { LONBIR_INSTRUCTION_MOVE_RIGHT, "LONBIR_INSTRUCTION_MOVE_RIGHT", "move-right" },
        { LONBIR_INSTRUCTION_INCREASE, "LONBIR_INSTRUCTION_INCREASE", "increase" },
        { LONBIR_INSTRUCTION_DECREASE, "LONBIR_INSTRUCTION_DECREASE", "decrease" },
        { LONBIR_INSTRUCTION_LOOP_BEGIN, "LONBIR_INSTRUCTION_LOOP_BEGIN", "loop-begin" },
        { LONBIR_INSTRUCTION_LOOP_END, "LONBIR_INSTRUCTION_LOOP_END", "loop-end" },
        { LONBIR_INSTRUCTION_READ, "LONBIR_INSTRUCTION_READ", "read" },
        { LONBIR_INSTRUCTION_PRINT, "LONBIR_INSTRUCTION_PRINT", "print" },
        { LONBIR_INSTRUCTION_DEBUG, "LONBIR_INSTRUCTION_DEBUG", "debug" },
        { 0, NULL, NULL },
      };
      g_once_init_leave (&type, register_enum ("LonbirInstructionValue", values));
    }
  return type;
}

GType
lonbir_on_eof_action_get_type (void)
{
  static gsize type;
  if (g_once_init_enter (&type))
    {
      static const GEnumValue values[] = {
        { LONBIR_ON_EOF_STORE_ZERO, "LONBIR_ON_EOF_STORE_ZERO", "store-zero" },
        { LONBIR_ON_EOF_STORE_EOF, "LONBIR_ON_EOF_STORE_EOF", "store-eof" },
        { LONBIR_ON_EOF_DO_NOTHING, "LONBIR_ON_EOF_DO_NOTHING", "do-nothing" },
        { 0, NULL, NULL },
      };
      g_once_init_leave (&type, register_enum ("LonbirOnEOFAction", values));
    }
  return type;
}

GType
lonbir_error_get_type (void)
{
  static gsize type;
  if (g_once_init_enter (&type))
    {
      static const GEnumValue values[] = {
        { LONBIR_ERROR_BAD_UTF8, "LONBIR_ERROR_BAD_UTF8", "bad-utf8" },
        { LONBIR_ERROR_IO, "LONBIR_ERROR_IO", "io" },
        { LONBIR_ERROR_UNBALANCED_BRACKETS, "LONBIR_ERROR_UNBALANCED_BRACKETS", "unbalanced-brackets" },
        { LONBIR_ERROR_INPUT_OUT_OF_RANGE, "LONBIR_ERROR_INPUT_OUT_OF_RANGE", "input-out-of-range" },
        { LONBIR_ERROR_TAPE_LIMIT, "LONBIR_ERROR_TAPE_LIMIT", "tape-limit" },
        { 0, NULL, NULL },
      };
      g_once_init_leave (&type, register_enum ("LonbirError", values));
    }
  return type;
}

const guint lonbir_major_version = 1;
const guint lonbir_minor_version = 0;
const guint lonbir_micro_version = 1;

gboolean
lonbir_check_version (gint major, gint minor, gint micro)
{
  return major == 0 || (major == 1 && minor == 0 && static_cast<guint> (micro) <= 1);
}
