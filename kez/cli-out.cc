/* The console's structured output: tables as aligned columns, fields as
   text, everything through the pager on the current stream of a stack of
   streams.  */
#include "cli-out.h"
#include "ui-file.h"
#include "utils.h"
#include "pager.h"

static struct cli_out_data *
cli_data (struct ui_out *uiout)
{
  return (struct cli_out_data *) out_impl_data (uiout);
}

static struct ui_file *
cli_current_stream (struct cli_out_data *data)
{
  kez_assert_as (!data->streams.empty (), "VEC_ui_filep_last", "last");
  return data->streams.back ();
}

/* Shared steps.  */

void
cli_field_text_out (struct ui_out *uiout, const char *string)
{
  struct cli_out_data *data = cli_data (uiout);
  if (data->suppress_output || string == nullptr)
    return;
  stream_puts_paged (string, cli_current_stream (data));
}

void
cli_field_separator (struct ui_out *uiout)
{
  struct cli_out_data *data = cli_data (uiout);
  stream_puts_paged (" ", cli_current_stream (data));
}

/* Operations.  */

static void
cli_table_begin (struct ui_out *uiout, int, int nr_rows, const char *)
{
  struct cli_out_data *data = cli_data (uiout);
  if (nr_rows == 0)
    data->suppress_output = 1;
  else
    /* Only an empty table may suppress output.  */
    kez_assert (data->suppress_output == 0);
}

void
cli_table_body (struct ui_out *uiout)
{
  if (cli_data (uiout)->suppress_output)
    return;
  /* End the header line.  */
  out_text (uiout, "\n");
}

static void
cli_table_end (struct ui_out *uiout)
{
  cli_data (uiout)->suppress_output = 0;
}

static void
cli_table_header (struct ui_out *uiout, int width, enum ui_align align,
		  const char *, const char *colhdr)
{
  if (cli_data (uiout)->suppress_output)
    return;
  cli_field_string (uiout, 0, width, align, nullptr, colhdr);
}

void
cli_field_int (struct ui_out *uiout, int fldno, int width, enum ui_align align,
	       const char *fldname, int value)
{
  if (cli_data (uiout)->suppress_output)
    return;
  char buffer[20];
  xsnprintf (buffer, sizeof buffer, "%d", value);
  cli_field_string (uiout, fldno, width, align, fldname, buffer);
}

static void
cli_field_skip (struct ui_out *uiout, int fldno, int width,
		enum ui_align align, const char *fldname)
{
  if (cli_data (uiout)->suppress_output)
    return;
  cli_field_string (uiout, fldno, width, align, fldname, "");
}

void
cli_field_string (struct ui_out *uiout, int, int width, enum ui_align align,
		  const char *, const char *string)
{
  struct cli_out_data *data = cli_data (uiout);
  if (data->suppress_output)
    return;

  int before = 0;
  int after = 0;
  if (align != OUT_ALIGN_NONE && string != nullptr)
    {
      before = width - (int) strlen (string);
      if (before <= 0)
	before = 0;
      else if (align == OUT_ALIGN_RIGHT)
	after = 0;
      else if (align == OUT_ALIGN_LEFT)
	{
	  after = before;
	  before = 0;
	}
      else
	{
	  after = before / 2;
	  before -= after;
	}
    }

  if (before != 0)
    out_spaces (uiout, before);
  if (string != nullptr)
    cli_field_text_out (uiout, string);
  if (after != 0)
    out_spaces (uiout, after);

  if (align != OUT_ALIGN_NONE)
    cli_field_separator (uiout);
}

void
cli_field_fmt (struct ui_out *uiout, int, int, enum ui_align align,
	       const char *, const char *format, va_list args)
{
  struct cli_out_data *data = cli_data (uiout);
  if (data->suppress_output)
    return;
  stream_vprintf_paged (cli_current_stream (data), format, args);
  if (align != OUT_ALIGN_NONE)
    cli_field_separator (uiout);
}

void
cli_spaces (struct ui_out *uiout, int numspaces)
{
  struct cli_out_data *data = cli_data (uiout);
  if (data->suppress_output)
    return;
  stream_put_spaces (numspaces, cli_current_stream (data));
}

void
cli_text (struct ui_out *uiout, const char *string)
{
  struct cli_out_data *data = cli_data (uiout);
  if (data->suppress_output)
    return;
  stream_puts_paged (string, cli_current_stream (data));
}

void
cli_message (struct ui_out *uiout, int verbosity, const char *format,
	     va_list args)
{
  struct cli_out_data *data = cli_data (uiout);
  if (data->suppress_output)
    return;
  if (verbosity <= out_verbosity_level (uiout))
    stream_vprintf (cli_current_stream (data), format, args);
}

static void
cli_wrap_hint (struct ui_out *uiout, const char *identstring)
{
  if (cli_data (uiout)->suppress_output)
    return;
  pager_wrap_point (identstring);
}

void
cli_flush (struct ui_out *uiout)
{
  stream_flush (cli_current_stream (cli_data (uiout)));
}

int
cli_redirect (struct ui_out *uiout, struct ui_file *outstream)
{
  struct cli_out_data *data = cli_data (uiout);
  if (outstream != nullptr)
    data->streams.push_back (outstream);
  else
    {
      kez_assert_as (!data->streams.empty (), "VEC_ui_filep_pop", "pop");
      data->streams.pop_back ();
    }
  return 0;
}

static void
cli_data_destroy (struct ui_out *uiout)
{
  delete cli_data (uiout);
}

const struct ui_out_ops cli_ui_out_ops = {
  cli_table_begin, cli_table_body, cli_table_end,    cli_table_header,
  nullptr, /* begin */
  nullptr, /* end */
  cli_field_int,   cli_field_skip, cli_field_string, cli_field_fmt,
  cli_spaces,	   cli_text,	   cli_message,	     cli_wrap_hint,
  cli_flush,	   cli_redirect,   cli_data_destroy, 0, /* not machine-style */
};

void
cli_out_data_ctor (struct cli_out_data *data, struct ui_file *stream)
{
  kez_assert (stream != NULL);
  data->streams.clear ();
  data->streams.push_back (stream);
  data->suppress_output = 0;
}

struct ui_out *
cli_out_new (struct ui_file *stream)
{
  struct cli_out_data *data = new struct cli_out_data;
  cli_out_data_ctor (data, stream);
  return out_new (&cli_ui_out_ops, data, OUT_FLAG_SOURCE_LIST);
}

struct ui_file *
cli_out_swap_stream (struct ui_out *uiout, struct ui_file *stream)
{
  struct cli_out_data *data = cli_data (uiout);
  kez_assert_as (!data->streams.empty (), "VEC_ui_filep_pop", "pop");
  struct ui_file *old = data->streams.back ();
  data->streams.pop_back ();
  data->streams.push_back (stream);
  return old;
}
