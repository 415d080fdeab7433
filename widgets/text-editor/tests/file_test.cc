// The on-disk side of a document: names, untitled numbers, disk state.
#include "test-support.h"
#include "main-loop.h"

#include <glib/gstdio.h>
#include <sys/stat.h>
#include <utime.h>

namespace {

using namespace xebrant_testing;

class FileTest : public Test {};

void
wait_for_short_name (LovaneFile *file, const std::string &name)
{
  EXPECT_TRUE (test_support::run_until ([&] { return name == lovane_file_get_short_name (file); }));
}

TEST_F (FileTest, UntitledNumbersAreTheSmallestFree)
{
  LovaneFile *a = lovane_file_new ();
  LovaneFile *b = lovane_file_new ();
  LovaneFile *c = lovane_file_new ();
  EXPECT_STREQ (lovane_file_get_short_name (a), "Untitled File 1");
  EXPECT_STREQ (lovane_file_get_short_name (b), "Untitled File 2");
  EXPECT_STREQ (lovane_file_get_short_name (c), "Untitled File 3");
  g_object_unref (b);
  LovaneFile *d = lovane_file_new ();
  EXPECT_STREQ (lovane_file_get_short_name (d), "Untitled File 2");
  g_object_unref (a);
  g_object_unref (c);
  g_object_unref (d);
}

TEST_F (FileTest, LocationGivesTheDisplayNameLater)
{
  LovaneFile *file = lovane_file_new ();
  std::string untitled = lovane_file_get_short_name (file);
  write_bytes (path ("doc.txt"), "x");
  GFile *location = location_of (path ("doc.txt"));
  int notified = 0;
  g_signal_connect_swapped (file, "notify::location", G_CALLBACK (+[] (int *n) { (*n)++; }), &notified);
  lovane_file_set_location (file, location);
  lovane_file_set_location (file, location);
  EXPECT_EQ (notified, 1);
  // Until the answer arrives the untitled name and number stay.
  EXPECT_EQ (untitled, lovane_file_get_short_name (file));
  LovaneFile *other = lovane_file_new ();
  EXPECT_STRNE (lovane_file_get_short_name (other), untitled.c_str ());
  g_object_unref (other);
  wait_for_short_name (file, "doc.txt");
  // The number is free again.
  other = lovane_file_new ();
  EXPECT_EQ (untitled, lovane_file_get_short_name (other));
  g_object_unref (other);
  EXPECT_TRUE (lovane_file_is_local (file));
  lovane_file_set_location (file, NULL);
  EXPECT_FALSE (lovane_file_is_local (file));
  EXPECT_EQ (untitled, lovane_file_get_short_name (file));
  g_object_unref (location);
  g_object_unref (file);
}

TEST_F (FileTest, AStaleDisplayNameAnswerIsIgnored)
{
  LovaneFile *file = lovane_file_new ();
  write_bytes (path ("first.txt"), "x");
  write_bytes (path ("second.txt"), "x");
  GFile *first = location_of (path ("first.txt"));
  GFile *second = location_of (path ("second.txt"));
  lovane_file_set_location (file, first);
  lovane_file_set_location (file, second);
  wait_for_short_name (file, "second.txt");
  test_support::drain ();
  EXPECT_STREQ (lovane_file_get_short_name (file), "second.txt");
  g_object_unref (first);
  g_object_unref (second);
  g_object_unref (file);
}

TEST_F (FileTest, NonLocalRootGetsItsParseNameAtOnce)
{
  LovaneFile *file = lovane_file_new ();
  GFile *root = g_file_new_for_uri ("sftp://host.example/");
  lovane_file_set_location (file, root);
  GFile *parent = g_file_get_parent (root);
  if (parent)
    g_object_unref (parent);
  else
    {
      gchar *expected = g_file_get_parse_name (root);
      gchar *base = g_filename_display_basename (expected);
      EXPECT_STREQ (lovane_file_get_short_name (file), base);
      g_free (base);
      g_free (expected);
    }
  g_object_unref (root);
  g_object_unref (file);
}

TEST_F (FileTest, CheckFileOnDisk)
{
  std::string p = path ("disk.txt");
  write_bytes (p, "x");
  GFile *location = location_of (p);
  LovaneFile *file = lovane_file_new ();
  lovane_file_set_location (file, location);

  // Without a recorded time only read-only is updated.
  chmod (p.c_str (), 0444);
  lovane_file_check_file_on_disk (file);
  EXPECT_FALSE (lovane_file_is_externally_modified (file));
  EXPECT_FALSE (lovane_file_is_deleted (file));
  if (geteuid () != 0)
    {
      EXPECT_TRUE (lovane_file_is_readonly (file));
    }
  chmod (p.c_str (), 0644);
  lovane_file_check_file_on_disk (file);
  EXPECT_FALSE (lovane_file_is_readonly (file));

  // A touch after the recorded time.
  GFileInfo *info = g_file_query_info (
      location, "time::modified,time::modified-usec", G_FILE_QUERY_INFO_NONE, NULL, NULL);
  ASSERT_NE (info, nullptr);
  _lovane_file_set_modification_time (file, _lovane_file_info_get_mtime (info));
  g_object_unref (info);
  lovane_file_check_file_on_disk (file);
  EXPECT_FALSE (lovane_file_is_externally_modified (file));
  struct utimbuf times = { time (NULL) + 100, time (NULL) + 100 };
  utime (p.c_str (), &times);
  lovane_file_check_file_on_disk (file);
  EXPECT_TRUE (lovane_file_is_externally_modified (file));

  // Removed; the flags stay set until the location changes.
  g_remove (p.c_str ());
  lovane_file_check_file_on_disk (file);
  EXPECT_TRUE (lovane_file_is_deleted (file));
  write_bytes (p, "back");
  lovane_file_check_file_on_disk (file);
  EXPECT_TRUE (lovane_file_is_deleted (file));
  GFile *again = location_of (p);
  lovane_file_set_location (file, again);
  EXPECT_FALSE (lovane_file_is_deleted (file));
  EXPECT_FALSE (lovane_file_is_externally_modified (file));
  gint64 t;
  EXPECT_FALSE (_lovane_file_get_modification_time (file, &t));
  EXPECT_FALSE (_lovane_file_get_modification_time (file, NULL));
  EXPECT_TRUE (logged ("modification_time != NULL"));
  g_object_unref (again);
  g_object_unref (location);
  g_object_unref (file);
}

struct FactoryLog {
  std::vector<std::string> notified;
  int made = 0;
};

GMountOperation *
factory (LovaneFile *, gpointer data)
{
  static_cast<FactoryLog *> (data)->made++;
  return g_mount_operation_new ();
}

TEST_F (FileTest, MountOperationFactory)
{
  static FactoryLog log_a, log_b;
  LovaneFile *file = lovane_file_new ();
  GMountOperation *plain = _lovane_file_create_mount_operation (file);
  EXPECT_TRUE (G_IS_MOUNT_OPERATION (plain));
  g_object_unref (plain);
  auto notify = +[] (gpointer data) { static_cast<FactoryLog *> (data)->notified.push_back ("x"); };
  lovane_file_set_mount_operation_factory (file, factory, &log_a, notify);
  GMountOperation *op = _lovane_file_create_mount_operation (file);
  g_object_unref (op);
  EXPECT_EQ (log_a.made, 1);
  lovane_file_set_mount_operation_factory (file, factory, &log_b, notify);
  EXPECT_EQ (log_a.notified.size (), 1u);
  EXPECT_TRUE (log_b.notified.empty ());
  g_object_unref (file);
  EXPECT_EQ (log_a.notified.size (), 1u);
  EXPECT_EQ (log_b.notified.size (), 1u);
  op = _lovane_file_create_mount_operation (NULL);
  EXPECT_TRUE (G_IS_MOUNT_OPERATION (op));
  g_object_unref (op);
}

TEST_F (FileTest, PropertiesAndArgumentChecks)
{
  LovaneFile *file = lovane_file_new ();
  EXPECT_EQ (lovane_file_get_encoding (file), nullptr);
  EXPECT_EQ (lovane_file_get_newline_type (file), LOVANE_NEWLINE_TYPE_LF);
  EXPECT_EQ (lovane_file_get_compression_type (file), LOVANE_COMPRESSION_TYPE_NONE);
  int notified = 0;
  g_signal_connect_swapped (file, "notify::read-only", G_CALLBACK (+[] (int *n) { (*n)++; }), &notified);
  _lovane_file_set_readonly (file, TRUE);
  _lovane_file_set_readonly (file, TRUE);
  EXPECT_EQ (notified, 1);
  gboolean ro = FALSE;
  g_object_get (file, "read-only", &ro, NULL);
  EXPECT_TRUE (ro);
  EXPECT_EQ (lovane_file_get_newline_type (NULL), LOVANE_NEWLINE_TYPE_CR_LF);
  EXPECT_TRUE (logged ("LOVANE_IS_FILE (file)"));
  EXPECT_EQ (lovane_file_get_short_name (NULL), nullptr);
  EXPECT_TRUE (logged ("LOVANE_IS_FILE (file)"));
  EXPECT_TRUE (LOVANE_IS_FILE_METADATA (lovane_file_get_file_metadata (file)));
  g_object_unref (file);
}

TEST (UtilsTest, FallbackBasenameAndValidUtf8)
{
  GFile *local = g_file_new_for_path ("/tmp/some dir/na\xc3\xafve.txt");
  gchar *name = _lovane_utils_get_fallback_basename_for_display (local);
  EXPECT_STREQ (name, "na\xc3\xafve.txt");
  g_free (name);
  g_object_unref (local);
  gchar *valid = _lovane_utils_make_valid_utf8 ("ab\xff"
                                                "cd\xc3");
  EXPECT_STREQ (valid, "ab\xef\xbf\xbd"
                       "cd\xef\xbf\xbd");
  g_free (valid);
}

} // namespace
