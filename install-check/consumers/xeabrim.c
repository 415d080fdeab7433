/* The interpreter runs a program that prints one letter.  */
#include <xeabrim/lonbir.h>

/* Each printed character overwrites the one before, so the caller sees the last; out stays 0 if
   nothing is printed. */
static gboolean
keep (LonbirInterpreter *interpreter, gchar c, gpointer data, GError **error)
{
  (void) interpreter;
  (void) error;
  *(gchar *) data = c;
  return TRUE;
}

int
main (void)
{
  LonbirInterpreter *interpreter = lonbir_interpreter_new ();
  LonbirProgram *program = lonbir_interpreter_get_program (interpreter);
  gchar out = 0;
  /* Eight rounds of adding 8 give 64 in the second cell, and one more makes 65, the letter A. */
  int ok = lonbir_check_version (1, 0, 1) && lonbir_program_load (program, "++++++++[>++++++++<-]>+.", NULL);
  lonbir_interpreter_set_output_handler (interpreter, keep, &out);
  ok = ok && lonbir_interpreter_run (interpreter, NULL) && out == 'A';
  g_object_unref (program);
  g_object_unref (interpreter);
  return ok ? 0 : 1;
}
