/* Output streams.  */
#include "test-support.h"
#include "ui-file.h"
#include "utils.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

std::string
collect (struct ui_file *stream)
{
  long length = -1;
  char *text = stream_collect_text (stream, &length);
  std::string result (text, length);
  EXPECT_EQ ((size_t) length, strlen (text));
  mem_free (text);
  return result;
}

TEST (UiFileTest, MemoryStreamCollectsAndRewinds)
{
  struct ui_file *s = membuf_stream_new ();
  stream_write (s, "abc", 3);
  stream_puts ("de", s);
  EXPECT_EQ (collect (s), "abcde");
  stream_rewind (s);
  EXPECT_EQ (collect (s), "");
  stream_puts ("again", s);
  EXPECT_EQ (collect (s), "again");
  stream_delete (s);
}

/* Many small writes keep every byte, in order.  */
TEST (UiFileTest, MemoryStreamManySmallWrites)
{
  struct ui_file *s = membuf_stream_new ();
  std::string expected;
  for (int i = 0; i < 20000; i++)
    {
      char c = 'a' + i % 26;
      stream_write (s, &c, 1);
      expected += c;
    }
  EXPECT_EQ (collect (s), expected);
  stream_delete (s);
}

std::vector<std::string> fputs_calls;

void
record_fputs (const char *text, struct ui_file *)
{
  fputs_calls.push_back (std::string (text));
}

TEST (UiFileTest, WriteFallsBackToFputsPerByte)
{
  fputs_calls.clear ();
  struct ui_file *s = stream_new ();
  stream_set_fputs (s, record_fputs);
  stream_write (s, "x\0y", 3);
  EXPECT_EQ (fputs_calls, (std::vector<std::string>{ "x", "", "y" }));
  stream_delete (s);
}

TEST (UiFileTest, NullStreamDiscardsAndRefusesReads)
{
  struct ui_file *s = stream_new ();
  stream_write (s, "abc", 3);
  stream_puts ("abc", s);
  EXPECT_EQ (collect (s), "");
  char buf[4];
  errno = 0;
  EXPECT_EQ (stream_read (s, buf, sizeof buf), 0);
  EXPECT_EQ (errno, EBADF);
  errno = 0;
  EXPECT_EQ (stream_seek (s, 0, SEEK_SET), -1);
  EXPECT_EQ (errno, EBADF);
  EXPECT_EQ (stream_is_tty (s), 0);
  stream_delete (s);
}

TEST (UiFileTest, MemoryStreamRefusesReads)
{
  struct ui_file *s = membuf_stream_new ();
  char buf[4];
  errno = 0;
  EXPECT_EQ (stream_read (s, buf, sizeof buf), 0);
  EXPECT_EQ (errno, EBADF);
  stream_delete (s);
}

int deletes;

void
count_delete (struct ui_file *)
{
  deletes++;
}

TEST (UiFileTest, TeeWritesBothAndDeletesOwnedOnly)
{
  struct ui_file *a = membuf_stream_new ();
  struct ui_file *b = membuf_stream_new ();
  struct ui_file *t = tee_stream_new (a, 0, b, 0);
  stream_puts ("hello", t);
  stream_write (t, " world", 6);
  EXPECT_EQ (collect (a), "hello world");
  EXPECT_EQ (collect (b), "hello world");
  stream_delete (t);

  deletes = 0;
  struct ui_file *first = stream_new ();
  stream_set_data (first, nullptr, count_delete);
  struct ui_file *second = stream_new ();
  stream_set_data (second, nullptr, count_delete);
  t = tee_stream_new (first, 1, second, 0);
  stream_delete (t);
  EXPECT_EQ (deletes, 1);
  stream_delete (second);
  stream_delete (a);
  stream_delete (b);
}

TEST (UiFileTest, StdioStreamWritesFile)
{
  FILE *f = tmpfile ();
  ASSERT_NE (f, nullptr);
  struct ui_file *s = stdio_stream_new (f, 0);
  stream_puts ("line one\n", s);
  stream_write (s, "two", 3);
  stream_flush (s);
  rewind (f);
  char buf[64] = {};
  EXPECT_EQ (fread (buf, 1, sizeof buf - 1, f), 12u);
  EXPECT_STREQ (buf, "line one\ntwo");
  stream_delete (s);
  fclose (f);
}

}
