/* The interpreter: runs a program on a tape under a configuration, with
 * replaceable input, output and debug handlers. */
#ifndef XEABRIM_LONBIR_INTERPRETER_H
#define XEABRIM_LONBIR_INTERPRETER_H

#include <xeabrim/lonbir-configuration.h>
#include <xeabrim/lonbir-program.h>
#include <xeabrim/lonbir-tape.h>

G_BEGIN_DECLS

#define LONBIR_TYPE_INTERPRETER (lonbir_interpreter_get_type ())
#define LONBIR_INTERPRETER(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LONBIR_TYPE_INTERPRETER, LonbirInterpreter))
#define LONBIR_IS_INTERPRETER(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LONBIR_TYPE_INTERPRETER))

/* The interpreter GObject.  lonbir_interpreter_run() executes on the
 * calling thread and blocks until the program ends, an error stops it or a
 * handler fails; the handlers are called synchronously from it.  Not
 * thread-safe: one run at a time per interpreter. */
typedef struct _LonbirInterpreter LonbirInterpreter;
typedef struct _LonbirInterpreterClass LonbirInterpreterClass;
typedef struct _LonbirInterpreterPrivate LonbirInterpreterPrivate;
struct _LonbirInterpreter {
  GObject parent_instance;
  LonbirInterpreterPrivate *priv;
};
struct _LonbirInterpreterClass {
  GObjectClass parent_class;
};

/* The handlers return TRUE on success; on failure they return FALSE and
 * may set @error.  A handler that sets @error has failed whatever it
 * returns.  An input handler hands its text to lonbir_interpreter_feed. */
typedef gboolean (*LonbirInputHandler) (LonbirInterpreter *interpreter, gpointer user_data, GError **error);
/* @character is the current cell, -1 for EOF. */
typedef gboolean (*LonbirOutputHandler) (
    LonbirInterpreter *interpreter, gchar character, gpointer user_data, GError **error);
typedef gboolean (*LonbirDebugHandler) (LonbirInterpreter *interpreter, gpointer user_data, GError **error);

/**
 * lonbir_interpreter_new:
 *
 * An interpreter with a new configuration, an empty program and a new
 * tape, reading standard input and writing standard output (and its debug
 * dumps standard error).
 *
 * Returns: (transfer full): a new interpreter
 */
LonbirInterpreter *lonbir_interpreter_new (void);
GType lonbir_interpreter_get_type (void) G_GNUC_CONST;
/**
 * lonbir_interpreter_set_configuration:
 * @self: a #LonbirInterpreter
 * @configuration: the configuration to run with (referenced)
 *
 * The setters keep a reference and drop the old object; the getters return
 * a new reference.
 */
void lonbir_interpreter_set_configuration (LonbirInterpreter *self, LonbirConfiguration *configuration);
/**
 * lonbir_interpreter_get_configuration:
 * @self: a #LonbirInterpreter
 *
 * Returns: (transfer full): the configuration
 */
LonbirConfiguration *lonbir_interpreter_get_configuration (LonbirInterpreter *self);
/**
 * lonbir_interpreter_set_program:
 * @self: a #LonbirInterpreter
 * @program: the program to run (referenced)
 */
void lonbir_interpreter_set_program (LonbirInterpreter *self, LonbirProgram *program);
/**
 * lonbir_interpreter_get_program:
 * @self: a #LonbirInterpreter
 *
 * Returns: (transfer full): the program
 */
LonbirProgram *lonbir_interpreter_get_program (LonbirInterpreter *self);
/**
 * lonbir_interpreter_set_tape:
 * @self: a #LonbirInterpreter
 * @tape: the tape to run on (referenced)
 */
void lonbir_interpreter_set_tape (LonbirInterpreter *self, LonbirTape *tape);
/**
 * lonbir_interpreter_get_tape:
 * @self: a #LonbirInterpreter
 *
 * Returns: (transfer full): the tape
 */
LonbirTape *lonbir_interpreter_get_tape (LonbirInterpreter *self);
/**
 * lonbir_interpreter_set_input_handler:
 * @self: a #LonbirInterpreter
 * @handler: (nullable) (scope notified): the input handler, or NULL for the default one
 * @user_data: (closure): the data handed to @handler
 *
 * A NULL handler restores the default one.
 */
void lonbir_interpreter_set_input_handler (
    LonbirInterpreter *self, LonbirInputHandler handler, gpointer user_data);
/**
 * lonbir_interpreter_set_output_handler:
 * @self: a #LonbirInterpreter
 * @handler: (nullable) (scope notified): the output handler, or NULL for the default one
 * @user_data: (closure): the data handed to @handler
 */
void lonbir_interpreter_set_output_handler (
    LonbirInterpreter *self, LonbirOutputHandler handler, gpointer user_data);
/**
 * lonbir_interpreter_set_debug_handler:
 * @self: a #LonbirInterpreter
 * @handler: (nullable) (scope notified): the debug handler, or NULL for the default one
 * @user_data: (closure): the data handed to @handler
 */
void lonbir_interpreter_set_debug_handler (
    LonbirInterpreter *self, LonbirDebugHandler handler, gpointer user_data);
/**
 * lonbir_interpreter_feed:
 * @self: a #LonbirInterpreter
 * @text: (nullable): the text, or NULL
 *
 * Makes a copy of @text the pending input; NULL ends the input.
 */
void lonbir_interpreter_feed (LonbirInterpreter *self, const gchar *text);
/**
 * lonbir_interpreter_run:
 * @self: a #LonbirInterpreter
 * @error: where the error is put, or NULL
 *
 * Runs the program from its first instruction; on failure the tape keeps
 * the state it reached.
 */
gboolean lonbir_interpreter_run (LonbirInterpreter *self, GError **error);

/**
 * lonbir_marshal_BOOLEAN__CHAR_POINTER: (skip)
 * @closure: the closure
 * @return_value: the value the callback returns
 * @n_param_values: the number of values in @param_values
 * @param_values: (array length=n_param_values): the instance and the arguments
 * @invocation_hint: (nullable): the hint of the emission
 * @marshal_data: (nullable): the callback to call instead of the closure's, or NULL
 *
 * Closure marshallers for boolean callbacks taking (char, pointer) and
 * (pointer).  C only: the values are a plain array, which Python cannot
 * hand over.
 */
void lonbir_marshal_BOOLEAN__CHAR_POINTER (GClosure *closure, GValue *return_value, guint n_param_values,
    const GValue *param_values, gpointer invocation_hint, gpointer marshal_data);
/**
 * lonbir_marshal_BOOLEAN__POINTER: (skip)
 * @closure: the closure
 * @return_value: the value the callback returns
 * @n_param_values: the number of values in @param_values
 * @param_values: (array length=n_param_values): the instance and the arguments
 * @invocation_hint: (nullable): the hint of the emission
 * @marshal_data: (nullable): the callback to call instead of the closure's, or NULL
 */
void lonbir_marshal_BOOLEAN__POINTER (GClosure *closure, GValue *return_value, guint n_param_values,
    const GValue *param_values, gpointer invocation_hint, gpointer marshal_data);

G_END_DECLS

#endif
