/* The console's structured output: fields and tuples print as plain
   text.  */
#include "ui-out.h"
#include "ui-file.h"
#include "utils.h"

#include <vector>

struct ui_out
{
  struct ui_file *stream;
  /* Streams saved by redirections, innermost last.  */
  std::vector<struct ui_file *> saved;
};

struct ui_out *current_uiout;

struct ui_out *
cli_out_new (struct ui_file *stream)
{
  struct ui_out *uiout = new ui_out;
  uiout->stream = stream;
  return uiout;
}

struct ui_file *
cli_out_swap_stream (struct ui_out *uiout, struct ui_file *stream)
{
  struct ui_file *old = uiout->stream;
  uiout->stream = stream;
  return old;
}

void
out_text (struct ui_out *uiout, const char *text)
{
  if (uiout == nullptr)
    return;
  stream_puts_paged (text, uiout->stream);
}

void
out_field_string (struct ui_out *uiout, const char *, const char *text)
{
  out_text (uiout, text);
}

void
out_field_stream (struct ui_out *uiout, const char *field,
		  struct ui_file *stream)
{
  char *text = stream_collect_text (stream, nullptr);
  out_field_string (uiout, field, text);
  mem_free (text);
  stream_rewind (stream);
}

void
out_flush (struct ui_out *uiout)
{
  if (uiout != nullptr)
    stream_flush (uiout->stream);
}

int
out_redirect (struct ui_out *uiout, struct ui_file *stream)
{
  if (uiout == nullptr)
    return -1;
  if (stream != nullptr)
    {
      uiout->saved.push_back (uiout->stream);
      uiout->stream = stream;
    }
  else if (!uiout->saved.empty ())
    {
      uiout->stream = uiout->saved.back ();
      uiout->saved.pop_back ();
    }
  return 0;
}

int
ui_out_is_mi_like_p (struct ui_out *)
{
  return 0;
}

void
out_tuple_begin (struct ui_out *, const char *)
{
}

void
out_tuple_end (struct ui_out *)
{
}

static void
do_out_redirect_pop (void *arg)
{
  struct ui_out *uiout = (struct ui_out *) arg;
  if (out_redirect (uiout, nullptr) < 0)
    emit_warning ("Cannot restore redirection of the current output "
		  "protocol");
}

struct cleanup *
cleanup_push_out_redirect_pop (struct ui_out *uiout)
{
  return cleanup_push (do_out_redirect_pop, uiout);
}
