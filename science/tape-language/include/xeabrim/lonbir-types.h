/* The tape language's enumerations, its error domain and the library's
 * version. */
#ifndef XEABRIM_LONBIR_TYPES_H
#define XEABRIM_LONBIR_TYPES_H

#include <glib-object.h>

G_BEGIN_DECLS

/* An instruction's value is its character in the program text. */
typedef enum {
  LONBIR_INSTRUCTION_NONE = '_',
  LONBIR_INSTRUCTION_MOVE_LEFT = '<',
  LONBIR_INSTRUCTION_MOVE_RIGHT = '>',
  LONBIR_INSTRUCTION_INCREASE = '+',
  LONBIR_INSTRUCTION_DECREASE = '-',
  LONBIR_INSTRUCTION_LOOP_BEGIN = '[',
  LONBIR_INSTRUCTION_LOOP_END = ']',
  LONBIR_INSTRUCTION_READ = 0x2c, /* ',' written as a number: glib-mkenums splits values at commas */
  LONBIR_INSTRUCTION_PRINT = '.',
  LONBIR_INSTRUCTION_DEBUG = '#'
} LonbirInstructionValue;

/* What a read stores when the input has ended. */
typedef enum {
  LONBIR_ON_EOF_STORE_ZERO,
  LONBIR_ON_EOF_STORE_EOF,
  LONBIR_ON_EOF_DO_NOTHING
} LonbirOnEOFAction;

#define LONBIR_ERROR (lonbir_error_quark ())

typedef enum {
  LONBIR_ERROR_BAD_UTF8,
  LONBIR_ERROR_IO,
  LONBIR_ERROR_UNBALANCED_BRACKETS,
  LONBIR_ERROR_INPUT_OUT_OF_RANGE,
  /* A run moved the tape past LONBIR_TAPE_MAX_CELLS cells. */
  LONBIR_ERROR_TAPE_LIMIT
} LonbirError;

/* The most cells the interpreter lets a program's tape span. */
#define LONBIR_TAPE_MAX_CELLS (1 << 20)

/* LONBIR_ERROR is the domain of the LonbirError codes; the three enums are
 * registered as GTypes for properties and language bindings. */
#define LONBIR_TYPE_INSTRUCTION_VALUE (lonbir_instruction_value_get_type ())
#define LONBIR_TYPE_ON_EOF_ACTION (lonbir_on_eof_action_get_type ())
#define LONBIR_TYPE_ERROR (lonbir_error_get_type ())
GQuark lonbir_error_quark (void);
GType lonbir_instruction_value_get_type (void) G_GNUC_CONST;
GType lonbir_on_eof_action_get_type (void) G_GNUC_CONST;
GType lonbir_error_get_type (void) G_GNUC_CONST;

/* The version of the library the program runs with (1.0.1). */
extern const guint lonbir_major_version;
extern const guint lonbir_minor_version;
extern const guint lonbir_micro_version;

/**
 * lonbir_check_version:
 * @major: the major version asked for
 * @minor: the minor version asked for
 * @micro: the micro version asked for
 *
 * TRUE when this library provides the interface of version @major.@minor.@micro.
 */
gboolean lonbir_check_version (gint major, gint minor, gint micro);

G_END_DECLS

#endif
