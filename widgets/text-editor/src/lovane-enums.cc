// The registered enumeration and flags types.
#include "lovane-private.h"

// Registers enumeration and flags types with the GObject type system, each on the first call of
// its get-type function. The two DEFINE macros each expand to one such function, and V builds the
// rows of its value table. g_once_init_enter lets a single thread do the registration while others
// wait; later calls just return the id kept in the static. The table is static as well, because
// GLib keeps a pointer to it instead of copying it.
#define DEFINE_ENUM(func, name, ...)                                           \
  GType func (void)                                                            \
  {                                                                            \
    static gsize type = 0;                                                     \
    if (g_once_init_enter (&type))                                             \
      {                                                                        \
        static const GEnumValue values[] = { __VA_ARGS__, { 0, NULL, NULL } }; \
        g_once_init_leave (&type, g_enum_register_static (name, values));      \
      }                                                                        \
    return type;                                                               \
  }

// Flags need their own macro because GLib takes GFlagsValue rows, with unsigned values, through a
// separate call. The closing row is recognised by its NULL name, not by its 0, so a flag whose
// value is 0 can still be listed.
#define DEFINE_FLAGS(func, name, ...)                                           \
  GType func (void)                                                             \
  {                                                                             \
    static gsize type = 0;                                                      \
    if (g_once_init_enter (&type))                                              \
      {                                                                         \
        static const GFlagsValue values[] = { __VA_ARGS__, { 0, NULL, NULL } }; \
        g_once_init_leave (&type, g_flags_register_static (name, values));      \
      }                                                                         \
    return type;                                                                \
  }

// V (LOVANE_NEWLINE_TYPE_LF, "lf") gives { LOVANE_NEWLINE_TYPE_LF, "LOVANE_NEWLINE_TYPE_LF", "lf"
// }: the name follows the identifier's spelling, so renaming an enumerator also changes its
// registered name.
#define V(value, nick)  \
  {                     \
    value, #value, nick \
  }

// A new enumerator has to be added to its table by hand: GLib knows only the listed values, and an
// enum property resets an unlisted one to its default. Type names must be unique in the process,
// and nicks are lookup keys for g_enum_get_value_by_nick.
DEFINE_ENUM (lovane_newline_type_get_type, "LovaneNewlineType", V (LOVANE_NEWLINE_TYPE_LF, "lf"),
    V (LOVANE_NEWLINE_TYPE_CR, "cr"), V (LOVANE_NEWLINE_TYPE_CR_LF, "cr-lf"))
DEFINE_ENUM (lovane_compression_type_get_type, "LovaneCompressionType",
    V (LOVANE_COMPRESSION_TYPE_NONE, "none"), V (LOVANE_COMPRESSION_TYPE_GZIP, "gzip"))
DEFINE_ENUM (lovane_selection_type_get_type, "LovaneSelectionType",
    V (LOVANE_SELECTION_TYPE_NO_SELECTION, "no-selection"),
    V (LOVANE_SELECTION_TYPE_ON_SAME_LINE, "on-same-line"),
    V (LOVANE_SELECTION_TYPE_MULTIPLE_LINES, "multiple-lines"))
DEFINE_ENUM (lovane_file_loader_error_get_type, "LovaneFileLoaderError",
    V (LOVANE_FILE_LOADER_ERROR_TOO_BIG, "too-big"),
    V (LOVANE_FILE_LOADER_ERROR_ENCODING_AUTO_DETECTION_FAILED, "encoding-auto-detection-failed"))
DEFINE_FLAGS (lovane_file_saver_flags_get_type, "LovaneFileSaverFlags",
    V (LOVANE_FILE_SAVER_FLAGS_NONE, "none"),
    V (LOVANE_FILE_SAVER_FLAGS_IGNORE_INVALID_CHARS, "ignore-invalid-chars"),
    V (LOVANE_FILE_SAVER_FLAGS_IGNORE_MODIFICATION_TIME, "ignore-modification-time"),
    V (LOVANE_FILE_SAVER_FLAGS_CREATE_BACKUP, "create-backup"))
DEFINE_ENUM (lovane_file_saver_error_get_type, "LovaneFileSaverError",
    V (LOVANE_FILE_SAVER_ERROR_INVALID_CHARS, "invalid-chars"),
    V (LOVANE_FILE_SAVER_ERROR_EXTERNALLY_MODIFIED, "externally-modified"))
DEFINE_FLAGS (lovane_gutter_renderer_folds_state_get_type, "LovaneGutterRendererFoldsState",
    V (LOVANE_GUTTER_RENDERER_FOLDS_STATE_NONE, "none"),
    V (LOVANE_GUTTER_RENDERER_FOLDS_STATE_START_FOLDED, "start-folded"),
    V (LOVANE_GUTTER_RENDERER_FOLDS_STATE_START_OPENED, "start-opened"),
    V (LOVANE_GUTTER_RENDERER_FOLDS_STATE_CONTINUE, "continue"),
    V (LOVANE_GUTTER_RENDERER_FOLDS_STATE_END, "end"))
