// The BitTorrent binding on this machine only: sessions listen on
// 127.0.0.1 with the discovery services off, a tracker and a seeding client
// run on loopback, and what the binding writes is read by another client's
// tools.
#include <huvarn/huvarn.h>

#include <gtest/gtest.h>

#include <libtorrent/bencode.hpp>
#include <libtorrent/create_torrent.hpp>
#include <libtorrent/torrent_info.hpp>

#include <glib/gstdio.h>

#include "log-capture.h"
#include "loopback.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using test_support::free_port;

LibTorrentSession *
local_session (const char *name)
{
  return static_cast<LibTorrentSession *> (g_object_new (LIB_TORRENT_TYPE_SESSION, "name", name,
      "listen-interface", "127.0.0.1", "dht", FALSE, "local-service-discovery", FALSE, "upnp", FALSE, NULL));
}

std::string
take (gchar *s)
{
  std::string out = s ? s : "(null)";
  g_free (s);
  return out;
}

void
write_file (const std::string &path, const std::string &data)
{
  ASSERT_TRUE (g_file_set_contents (path.c_str (), data.data (), data.size (), NULL));
}

std::string
read_file (const std::string &path)
{
  gchar *data = NULL;
  gsize len = 0;
  if (!g_file_get_contents (path.c_str (), &data, &len, NULL))
    return "(missing)";
  std::string out (data, len);
  g_free (data);
  return out;
}

std::string
run_capture (const std::string &cmd)
{
  std::string out;
  FILE *p = popen (cmd.c_str (), "r");
  char buf[4096];
  size_t n;
  while (p && (n = fread (buf, 1, sizeof buf, p)) > 0)
    out.append (buf, n);
  if (p)
    pclose (p);
  return out;
}

class Torrent : public testing::Test {
protected:
  std::string dir, old_cwd;
  // What the binding logs while a case runs.
  LogCapture log{ "Huvarn", GLogLevelFlags (G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL) };
  std::vector<pid_t> children;

  void
  SetUp () override
  {
    gchar *d = g_dir_make_tmp ("huvarn-XXXXXX", NULL);
    dir = d;
    g_free (d);
    gchar *cwd = g_get_current_dir ();
    old_cwd = cwd;
    g_free (cwd);
    ASSERT_EQ (g_chdir (dir.c_str ()), 0);
  }
  void
  TearDown () override
  {
    for (pid_t pid : children)
      {
        kill (pid, SIGTERM);
        waitpid (pid, NULL, 0);
      }
    EXPECT_EQ (g_chdir (old_cwd.c_str ()), 0);
    EXPECT_EQ (std::system (("rm -rf '" + dir + "'").c_str ()), 0);
  }
  pid_t
  spawn (const std::vector<std::string> &argv)
  {
    pid_t pid = fork ();
    if (pid == 0)
      {
        std::vector<char *> args;
        for (const auto &a : argv)
          args.push_back (const_cast<char *> (a.c_str ()));
        args.push_back (nullptr);
        freopen ("/dev/null", "w", stdout);
        execvp (args[0], args.data ());
        _exit (127);
      }
    children.push_back (pid);
    return pid;
  }
  // Another client seeding the torrent FILE from the test's folder on
  // PORT, with no other way of finding peers than the tracker or a dial.
  void
  spawn_seeder (int port, const std::string &file)
  {
    spawn ({ "aria2c", "--quiet=true", "--dir=" + dir, "--seed-ratio=0.0", "--bt-seed-unverified=true",
        "--enable-dht=false", "--enable-dht6=false", "--bt-enable-lpd=false", "--enable-peer-exchange=false",
        "--disable-ipv6=true", "--listen-port=" + std::to_string (port), "--follow-torrent=false",
        "--log=" + dir + "/seeder.log", "--log-level=info", file });
  }
  // A folder "album" of three files of known contents.
  void
  make_album ()
  {
    ASSERT_EQ (g_mkdir_with_parents ("album/sub", 0755), 0);
    std::string a (300000, 'a'), b (1000, 'b'), c (70000, 'c');
    for (size_t i = 0; i < a.size (); i++)
      a[i] = char (i * 7 + i / 13);
    write_file ("album/a.bin", a);
    write_file ("album/b.txt", b);
    write_file ("album/sub/c.txt", c);
  }
  // Metainfo for the album with TRACKER; returns the .torrent path.
  std::string
  make_torrent (const std::string &tracker)
  {
    LibTorrentFileStorage *fs = lib_torrent_file_storage_new ();
    GError *error = NULL;
    lib_torrent_file_storage_add_files (
        fs, "album", +[] (const gchar *) -> gboolean { return TRUE; }, &error);
    EXPECT_EQ (error, nullptr);
    LibTorrentCreateTorrent *ct = lib_torrent_create_torrent_new_from_file_storage (fs);
    lib_torrent_create_torrent_add_tracker (ct, tracker.c_str ());
    lib_torrent_create_torrent_set_creator (ct, "huvarn tests");
    lib_torrent_create_torrent_set_piece_hashes (ct, ".");
    lib_torrent_create_torrent_save (ct, "album.torrent");
    g_object_unref (ct);
    g_object_unref (fs);
    return dir + "/album.torrent";
  }
};

TEST_F (Torrent, SessionProperties)
{
  gchar *name = g_strdup ("first");
  LibTorrentSession *s = local_session (name);
  g_free (name);
  EXPECT_STREQ (lib_torrent_session_get_name (s), "first");
  EXPECT_EQ (lib_torrent_session_get_download_rate_limit (s), 0);
  EXPECT_EQ (lib_torrent_session_get_upload_rate_limit (s), 0);
  g_object_set (s, "download-rate-limit", 1000, NULL);
  EXPECT_EQ (lib_torrent_session_get_download_rate_limit (s), 1000);

  int paused_notes = 0, name_notes = 0;
  g_signal_connect (s, "notify::paused",
      G_CALLBACK (+[] (GObject *, GParamSpec *, gpointer n) { ++*static_cast<int *> (n); }), &paused_notes);
  g_signal_connect (s, "notify::name",
      G_CALLBACK (+[] (GObject *, GParamSpec *, gpointer n) { ++*static_cast<int *> (n); }), &name_notes);
  lib_torrent_session_pause (s);
  EXPECT_TRUE (lib_torrent_session_is_paused (s));
  EXPECT_EQ (paused_notes, 0);
  lib_torrent_session_set_paused (s, FALSE);
  EXPECT_FALSE (lib_torrent_session_is_paused (s));
  EXPECT_EQ (paused_notes, 1);
  g_object_set (s, "name", "second", NULL);
  g_object_set (s, "name", "third", NULL);
  EXPECT_EQ (name_notes, 2);
  EXPECT_STREQ (lib_torrent_session_get_name (s), "third");

  EXPECT_EQ (lib_torrent_session_get_torrents (s), nullptr);
  LibTorrentTorrent *none = lib_torrent_session_find_torrent (s, "0123456789abcdef0123456789abcdef01234567");
  ASSERT_NE (none, nullptr);
  EXPECT_FALSE (lib_torrent_torrent_is_valid (none));
  g_object_unref (none);

  EXPECT_EQ (lib_torrent_session_get_name (NULL), nullptr);
  EXPECT_EQ (lib_torrent_session_error_quark (), g_quark_from_static_string ("test_error-quark"));
  g_object_unref (s);
}

TEST_F (Torrent, FileListsAndTheirErrors)
{
  make_album ();
  LibTorrentFileStorage *fs = lib_torrent_file_storage_new ();
  EXPECT_EQ (lib_torrent_file_storage_get_size (fs), 0);
  EXPECT_EQ (lib_torrent_file_storage_get_total_size (fs), 0u);
  EXPECT_FALSE (lib_torrent_file_storage_is_valid (fs));

  GError *error = NULL;
  lib_torrent_file_storage_add_file (fs, "album/missing", &error);
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->domain, G_FILE_ERROR);
  g_clear_error (&error);
  lib_torrent_file_storage_add_file (fs, "album", &error);
  ASSERT_NE (error, nullptr);
  g_clear_error (&error);
  EXPECT_EQ (lib_torrent_file_storage_get_size (fs), 0);

  // Only the .txt files, and the filter is never asked about directories.
  static std::vector<std::string> asked;
  asked.clear ();
  lib_torrent_file_storage_add_files (
      fs, "album",
      +[] (const gchar *path) -> gboolean {
        asked.push_back (path);
        return g_str_has_suffix (path, ".txt");
      },
      &error);
  EXPECT_EQ (error, nullptr);
  EXPECT_EQ (lib_torrent_file_storage_get_size (fs), 2);
  EXPECT_EQ (lib_torrent_file_storage_get_total_size (fs), 71000u);
  for (const auto &p : asked)
    EXPECT_NE (p, "album/sub");
  LibTorrentFileEntry *e = lib_torrent_file_storage_get (fs, 1);
  const std::string second = take (lib_torrent_file_entry_get_path (e));
  EXPECT_TRUE (second == "album/b.txt" || second == "album/sub/c.txt");
  g_object_unref (e);
  EXPECT_EQ (lib_torrent_file_storage_get (fs, 7), nullptr);

  // Without a filter every file of the tree is added.
  LibTorrentFileStorage *all = lib_torrent_file_storage_new ();
  lib_torrent_file_storage_add_files (all, "album", NULL, &error);
  EXPECT_EQ (error, nullptr);
  EXPECT_EQ (lib_torrent_file_storage_get_size (all), 3);
  EXPECT_EQ (lib_torrent_file_storage_get_total_size (all), 371000u);
  g_object_unref (all);

  // Swapping twice restores both lists.
  LibTorrentFileStorage *other = lib_torrent_file_storage_new ();
  lib_torrent_file_storage_set_name (other, "other");
  lib_torrent_file_storage_swap (fs, other);
  EXPECT_EQ (lib_torrent_file_storage_get_size (fs), 0);
  EXPECT_EQ (take (lib_torrent_file_storage_get_name (fs)), "other");
  lib_torrent_file_storage_swap (fs, other);
  EXPECT_EQ (lib_torrent_file_storage_get_size (fs), 2);
  g_object_unref (other);
  g_object_unref (fs);
}

TEST_F (Torrent, CreatedMetainfoIsReadByAnotherClient)
{
  make_album ();
  LibTorrentFileStorage *fs = lib_torrent_file_storage_new ();
  lib_torrent_file_storage_add_files (
      fs, "album", +[] (const gchar *) -> gboolean { return TRUE; }, NULL);
  LibTorrentCreateTorrent *ct = lib_torrent_create_torrent_new_from_file_storage (fs);
  EXPECT_EQ (lib_torrent_create_torrent_get_comment (ct), nullptr);
  EXPECT_FALSE (lib_torrent_create_torrent_get_private (ct));
  g_object_set (ct, "creator", "maker", NULL);
  EXPECT_EQ (take (lib_torrent_create_torrent_get_creator (ct)), "maker");
  EXPECT_EQ (lib_torrent_create_torrent_get_comment (ct), nullptr);
  lib_torrent_create_torrent_set_comment (ct, "a comment");
  lib_torrent_create_torrent_set_private (ct, TRUE);
  lib_torrent_create_torrent_add_tracker (ct, "http://127.0.0.1:1/announce");
  lib_torrent_create_torrent_add_tracker (ct, "http://127.0.0.1:2/announce");
  lib_torrent_create_torrent_set_piece_hashes (ct, ".");
  lib_torrent_create_torrent_save (ct, "album.torrent");
  gint length = 0;
  gchar *buffer = lib_torrent_create_torrent_save_to_buffer (ct, &length);
  EXPECT_EQ (std::string (buffer, length), read_file ("album.torrent"));

  const std::string shown = run_capture ("transmission-show album.torrent");
  EXPECT_NE (shown.find ("Name: album"), std::string::npos) << shown;
  EXPECT_NE (shown.find ("Privacy: Private torrent"), std::string::npos) << shown;
  EXPECT_NE (shown.find ("Comment: a comment"), std::string::npos) << shown;
  EXPECT_NE (shown.find ("http://127.0.0.1:2/announce"), std::string::npos);
  EXPECT_NE (shown.find ("album/sub/c.txt"), std::string::npos) << shown;

  LibTorrentTorrentInfo *info = lib_torrent_torrent_info_new_from_buffer (buffer, length);
  ASSERT_NE (info, nullptr);
  LibTorrentFileStorage *back = lib_torrent_torrent_info_get_file_storage (info);
  EXPECT_EQ (lib_torrent_file_storage_get_size (back), 3);
  EXPECT_EQ (lib_torrent_file_storage_get_total_size (back), 371000u);
  LibTorrentTorrentInfo *from_file = lib_torrent_torrent_info_new ((dir + "/album.torrent").c_str ());
  LibTorrentFileStorage *back2 = lib_torrent_torrent_info_get_file_storage (from_file);
  EXPECT_EQ (lib_torrent_file_storage_get_total_size (back2), 371000u);
  EXPECT_EQ (take (lib_torrent_file_storage_get_name (back2)), "album");

  // Metainfo that cannot be read is refused without ending the process:
  // bad data from outside is a warning, never a critical, which a program
  // run with fatal criticals would die of.
  EXPECT_EQ (lib_torrent_torrent_info_new_from_buffer ("d4:junke", 8), nullptr);
  EXPECT_EQ (lib_torrent_torrent_info_new ("/nonexistent.torrent"), nullptr);
  EXPECT_GE (log.lines.size (), 2u);
  EXPECT_TRUE (log.has (G_LOG_LEVEL_WARNING, "lib_torrent_torrent_info_construct_from_buffer"));
  EXPECT_TRUE (log.has (G_LOG_LEVEL_WARNING, "/nonexistent.torrent"));
  EXPECT_FALSE (log.has (G_LOG_LEVEL_CRITICAL, "")) << log.lines.front ();

  LibTorrentTorrentInfo *bare
      = lib_torrent_torrent_info_new_from_hash ("0123456789ABCDEF0123456789abcdef01234567");
  LibTorrentFileStorage *none = lib_torrent_torrent_info_get_file_storage (bare);
  EXPECT_EQ (lib_torrent_file_storage_get_size (none), 0);

  for (gpointer o : { (gpointer) none, (gpointer) bare, (gpointer) back2, (gpointer) from_file,
           (gpointer) back, (gpointer) info, (gpointer) ct, (gpointer) fs })
    g_object_unref (o);
  g_free (buffer);
}

// Metainfo that the engine cannot read, from a buffer, from a file and as
// a file to add to a session: each is refused with a critical message and
// no object, and the process goes on.
TEST_F (Torrent, MalformedMetainfoIsRefused)
{
  const std::string info_tail = "4:name1:a12:piece lengthi16384e6:pieces20:01234567890123456789ee";
  const std::string cases[] = {
    "",
    "d",
    "i1e",
    "de",
    "d4:infoi0ee",
    "d4:infodee",
    // Negative or missing sizes, and hashes that do not fit the pieces.
    "d4:infod6:lengthi-10e" + info_tail,
    "d4:infod6:lengthi10e4:name1:a12:piece lengthi-1e6:pieces0:ee",
    "d4:infod6:lengthi10e4:name1:a12:piece lengthi16384e6:pieces19:"
    "0123456789012345678ee",
    // No usable name, no files.
    "d4:infod6:lengthi10e4:name3:../12:piece lengthi16384e6:pieces20:"
    "01234567890123456789ee",
    "d4:infod5:filesle" + info_tail,
    // A string longer than the buffer, and lists nested past any limit.
    "d4:infod4:name99999999999:ae",
    std::string (100000, 'l'),
    // A whole metainfo file cut short.
    "d8:announce17:http://a/announce4:infod6:lengthi10e4:name1:a12:piece "
    "lengthi16384e6:pieces20:0123456789",
  };
  LibTorrentSession *s = local_session ("refusing");
  for (const std::string &c : cases)
    {
      const std::string shown = c.substr (0, 40);
      log.lines.clear ();
      EXPECT_EQ (lib_torrent_torrent_info_new_from_buffer (c.data (), gint (c.size ())), nullptr) << shown;
      EXPECT_EQ (log.lines.size (), 1u) << shown;
      write_file ("bad.torrent", c);
      log.lines.clear ();
      EXPECT_EQ (lib_torrent_torrent_info_new ("bad.torrent"), nullptr) << shown;
      EXPECT_EQ (lib_torrent_session_add_file (s, "bad.torrent", ".", FALSE), nullptr) << shown;
      EXPECT_EQ (log.lines.size (), 2u) << shown;
    }
  EXPECT_EQ (lib_torrent_session_get_torrents (s), nullptr);

  // The same metainfo made whole is read.
  const std::string whole = "d4:infod6:lengthi10e" + info_tail;
  LibTorrentTorrentInfo *info = lib_torrent_torrent_info_new_from_buffer (whole.data (), whole.size ());
  ASSERT_NE (info, nullptr);
  LibTorrentFileStorage *files = lib_torrent_torrent_info_get_file_storage (info);
  EXPECT_EQ (lib_torrent_file_storage_get_size (files), 1);
  EXPECT_EQ (lib_torrent_file_storage_get_total_size (files), 10u);
  g_object_unref (files);
  g_object_unref (info);
  g_object_unref (s);
}

// Metainfo of either version of the protocol, made by the engine itself:
// each torrent has a 40-digit info-hash by which the session finds it, the
// first version's hash when the torrent has one.
TEST_F (Torrent, EveryVersionHasAnInfoHashTheSessionFinds)
{
  make_album ();
  const struct {
    const char *what;
    libtorrent::create_flags_t flags;
  } cases[] = {
    { "first version", libtorrent::create_torrent::v1_only },
    { "second version", libtorrent::create_torrent::v2_only },
    { "both versions", {} },
  };
  LibTorrentSession *s = local_session ("versions");
  for (const auto &c : cases)
    {
      libtorrent::file_storage files;
      libtorrent::add_files (files, "album");
      libtorrent::create_torrent creator (files, 0, c.flags);
      libtorrent::set_piece_hashes (creator, ".");
      std::vector<char> bytes;
      libtorrent::bencode (std::back_inserter (bytes), creator.generate ());
      const libtorrent::torrent_info parsed (bytes, libtorrent::from_span);
      const libtorrent::info_hash_t hashes = parsed.info_hashes ();

      LibTorrentTorrentInfo *info = lib_torrent_torrent_info_new_from_buffer (bytes.data (), bytes.size ());
      ASSERT_NE (info, nullptr) << c.what;
      const std::string target = std::string ("v") + std::to_string (&c - cases);
      ASSERT_EQ (g_mkdir (target.c_str (), 0755), 0);
      LibTorrentTorrent *t = lib_torrent_session_add_torrent_info (s, info, target.c_str (), FALSE);
      ASSERT_NE (t, nullptr) << c.what;
      const std::string hash = take (lib_torrent_torrent_get_info_hash (t));
      EXPECT_EQ (hash.size (), 40u) << c.what;
      EXPECT_EQ (hash.find_first_not_of ("0123456789abcdef"), std::string::npos) << c.what << ": " << hash;
      EXPECT_NE (hash, std::string (40, '0')) << c.what;
      if (hashes.has_v1 ())
        {
          std::ostringstream v1;
          v1 << hashes.v1;
          EXPECT_EQ (hash, v1.str ()) << c.what;
        }
      LibTorrentTorrent *found = lib_torrent_session_find_torrent (s, hash.c_str ());
      EXPECT_TRUE (lib_torrent_torrent_is_valid (found)) << c.what;
      EXPECT_TRUE (lib_torrent_torrent_equals (t, found)) << c.what;
      g_object_unref (found);
      g_object_unref (t);
      g_object_unref (info);
    }
  g_object_unref (s);
}

TEST_F (Torrent, SeedingTorrentsAndFastResume)
{
  make_album ();
  const std::string file = make_torrent ("http://127.0.0.1:9/announce");
  LibTorrentSession *s = local_session ("seeder");
  LibTorrentTorrent *t = lib_torrent_session_add_file (s, file.c_str (), dir.c_str (), TRUE);
  ASSERT_NE (t, nullptr);
  EXPECT_TRUE (lib_torrent_torrent_is_valid (t));
  EXPECT_FALSE (lib_torrent_torrent_get_pause (t));
  EXPECT_TRUE (lib_torrent_torrent_has_metadata (t));

  const std::string hash = take (lib_torrent_torrent_get_info_hash (t));
  EXPECT_EQ (hash.size (), 40u);
  EXPECT_EQ (hash, take (g_ascii_strdown (hash.c_str (), -1)));
  std::string upper = hash;
  for (char &c : upper)
    c = g_ascii_toupper (c);
  LibTorrentTorrent *found = lib_torrent_session_find_torrent (s, upper.c_str ());
  EXPECT_TRUE (lib_torrent_torrent_equals (t, found));
  GList *all = lib_torrent_session_get_torrents (s);
  ASSERT_EQ (g_list_length (all), 1u);
  EXPECT_TRUE (lib_torrent_torrent_equals (t, LIB_TORRENT_TORRENT (all->data)));
  g_list_free_full (all, g_object_unref);
  EXPECT_EQ (take (lib_torrent_torrent_get_name (t)), "album");

  // Trackers and URL seeds.
  LibTorrentTracker *t1 = lib_torrent_tracker_new ("http://127.0.0.1:10/a");
  LibTorrentTracker *t2 = lib_torrent_tracker_new ("http://127.0.0.1:11/b");
  GList *list = g_list_append (g_list_append (NULL, t1), t2);
  lib_torrent_torrent_set_trackers (t, list);
  GList *got = lib_torrent_torrent_get_trackers (t);
  ASSERT_EQ (g_list_length (got), 2u);
  EXPECT_EQ (take (lib_torrent_tracker_to_string (LIB_TORRENT_TRACKER (got->data))), "http://127.0.0.1:10/a");
  g_list_free_full (got, g_object_unref);
  g_list_free_full (list, g_object_unref);

  // A tracker login goes to the engine but its password is never shown,
  // and handing the trackers back keeps the login.
  lib_torrent_torrent_set_tracker_login (t, "al ice", "s3cret:pw");
  for (int round = 0; round < 2; round++)
    {
      // The engine keeps trackers of one tier in no set order.
      got = lib_torrent_torrent_get_trackers (t);
      std::vector<std::string> shown, urls;
      for (GList *l = got; l; l = l->next)
        {
          shown.push_back (take (lib_torrent_tracker_to_string (LIB_TORRENT_TRACKER (l->data))));
          gchar *url = NULL;
          g_object_get (l->data, "url", &url, NULL);
          urls.push_back (take (url));
        }
      std::sort (shown.begin (), shown.end ());
      std::sort (urls.begin (), urls.end ());
      const std::vector<std::string> want
          = { "http://al%20ice@127.0.0.1:10/a", "http://al%20ice@127.0.0.1:11/b" };
      EXPECT_EQ (shown, want);
      EXPECT_EQ (urls, want);
      lib_torrent_torrent_set_trackers (t, got);
      g_list_free_full (got, g_object_unref);
    }
  LibTorrentTracker *plain = lib_torrent_tracker_new ("http://bob:pw@127.0.0.1:13/c");
  EXPECT_EQ (take (lib_torrent_tracker_to_string (plain)), "http://bob@127.0.0.1:13/c");
  g_object_unref (plain);
  lib_torrent_torrent_add_url_seed (t, "http://127.0.0.1:12/b");
  lib_torrent_torrent_add_url_seed (t, "http://127.0.0.1:12/a");
  lib_torrent_torrent_add_url_seed (t, "http://127.0.0.1:12/a");
  GList *seeds = lib_torrent_torrent_get_seeds (t);
  ASSERT_EQ (g_list_length (seeds), 2u);
  EXPECT_STREQ (static_cast<char *> (seeds->data), "http://127.0.0.1:12/a");
  g_list_free_full (seeds, g_free);
  g_object_set (t, "resolve-countries", TRUE, NULL);
  EXPECT_TRUE (lib_torrent_torrent_get_resolve_countries (t));

  // Saving pauses the torrent and writes its fast-resume file.
  GError *error = NULL;
  lib_torrent_session_save_torrent (s, t, &error);
  EXPECT_EQ (error, nullptr);
  EXPECT_TRUE (lib_torrent_torrent_get_pause (t));
  const std::string resume = read_file (dir + "/album.fastresume");
  ASSERT_NE (resume, "(missing)");
  EXPECT_EQ (resume[0], 'd');
  EXPECT_NE (resume.find ("file-format"), std::string::npos);
  // The file keeps the trackers and the login's user name, but not its
  // password.
  EXPECT_NE (resume.find ("http://al%20ice@127.0.0.1:10/a"), std::string::npos) << resume;
  EXPECT_EQ (resume.find ("s3cret"), std::string::npos) << resume;

  // A new session reads it back: the torrent is known complete at once.
  LibTorrentSession *again = local_session ("again");
  LibTorrentTorrent *t3 = lib_torrent_session_add_file (again, file.c_str (), dir.c_str (), FALSE);
  ASSERT_NE (t3, nullptr);
  LibTorrentTorrentStatus *st = NULL;
  // Bounded generously: a loaded machine checks the pieces slowly.
  for (int i = 0; i < 1200; i++)
    {
      if (st)
        g_object_unref (st);
      st = lib_torrent_torrent_get_status (t3);
      if (lib_torrent_torrent_status_get_state (st) == LIB_TORRENT_STATE_SEEDING)
        break;
      g_usleep (50000);
    }
  EXPECT_EQ (lib_torrent_torrent_status_get_state (st), LIB_TORRENT_STATE_SEEDING);
  EXPECT_FLOAT_EQ (lib_torrent_torrent_status_get_progress (st), 1.0f);
  LibTorrentState state;
  g_object_get (st, "state", &state, NULL);
  EXPECT_EQ (state, LIB_TORRENT_STATE_SEEDING);
  g_object_unref (st);

  // Removing keeps the files and invalidates the handle.
  lib_torrent_session_remove_torrent (again, t3, 0);
  for (int i = 0; i < 500 && lib_torrent_torrent_is_valid (t3); i++)
    g_usleep (20000);
  EXPECT_FALSE (lib_torrent_torrent_is_valid (t3));
  EXPECT_TRUE (g_file_test ("album/a.bin", G_FILE_TEST_EXISTS));
  LibTorrentTorrent *gone = lib_torrent_session_find_torrent (again, hash.c_str ());
  EXPECT_TRUE (lib_torrent_torrent_equals (t3, gone));
  EXPECT_FALSE (lib_torrent_torrent_equals (t, gone));

  for (gpointer o :
      { (gpointer) gone, (gpointer) t3, (gpointer) again, (gpointer) found, (gpointer) t, (gpointer) s })
    g_object_unref (o);
}

// Fast-resume files are found by the torrent's name, so a torrent can find
// another torrent's file beside it: a new edition of a folder next to the
// file of the old one.  Such resume data is not used, and the torrent is
// added and checks its data as if it had none.
// Fast-resume files that are missing, damaged or too large add the torrent
// without resume data; one up to 8,000,000 bytes is read whole.  Whether
// the engine got the resume data shows in the all-time upload counter that
// the file carries.
TEST_F (Torrent, FastResumeFilesThatCannotBeUsed)
{
  make_album ();
  const std::string file = make_torrent ("http://127.0.0.1:9/announce");
  const std::string resume_path = dir + "/album.fastresume";
  {
    LibTorrentSession *s = local_session ("saver");
    LibTorrentTorrent *t = lib_torrent_session_add_file (s, file.c_str (), dir.c_str (), TRUE);
    ASSERT_NE (t, nullptr);
    GError *error = NULL;
    lib_torrent_session_save_torrent (s, t, &error);
    EXPECT_EQ (error, nullptr);
    g_object_unref (t);
    g_object_unref (s);
  }
  std::string saved = read_file (resume_path);
  const std::string counter = "14:total_uploadedi0e";
  const size_t at = saved.find (counter);
  ASSERT_NE (at, std::string::npos) << saved;
  saved.replace (at, counter.size (), "14:total_uploadedi12345e");

  const struct {
    const char *what;
    bool present;
    std::string content;
    gulong uploaded;
  } cases[] = {
    { "the saved file", true, saved, 12345 },
    { "no file", false, "", 0 },
    { "an empty file", true, "", 0 },
    { "not bencoded", true, "not resume data", 0 },
    { "cut in half", true, saved.substr (0, saved.size () / 2), 0 },
    { "a list", true, "li1ei2ee", 0 },
    { "8,000,000 bytes", true, saved + std::string (8000000 - saved.size (), ' '), 12345 },
    { "8,000,001 bytes", true, saved + std::string (8000001 - saved.size (), ' '), 0 },
  };
  for (const auto &c : cases)
    {
      if (c.present)
        write_file (resume_path, c.content);
      else
        g_unlink (resume_path.c_str ());
      log.lines.clear ();
      LibTorrentSession *s = local_session ("reader");
      LibTorrentTorrent *t = lib_torrent_session_add_file (s, file.c_str (), dir.c_str (), FALSE);
      ASSERT_NE (t, nullptr) << c.what;
      EXPECT_TRUE (lib_torrent_torrent_is_valid (t)) << c.what;
      LibTorrentTorrentStatus *st = lib_torrent_torrent_get_status (t);
      EXPECT_EQ (lib_torrent_torrent_status_get_total_uploaded (st), c.uploaded) << c.what;
      EXPECT_TRUE (log.lines.empty ()) << c.what << ": " << log.lines.front ();
      g_object_unref (st);
      g_object_unref (t);
      g_object_unref (s);
    }
}

TEST_F (Torrent, FastResumeFileOfAnotherTorrentIsNotUsed)
{
  make_album ();
  ASSERT_EQ (g_rename (make_torrent ("http://127.0.0.1:9/announce").c_str (), "first.torrent"), 0);
  LibTorrentSession *s = local_session ("first");
  LibTorrentTorrent *t = lib_torrent_session_add_file (s, "first.torrent", dir.c_str (), TRUE);
  ASSERT_NE (t, nullptr);
  GError *error = NULL;
  lib_torrent_session_save_torrent (s, t, &error);
  ASSERT_EQ (error, nullptr);
  const std::string first_resume = read_file (dir + "/album.fastresume");
  ASSERT_NE (first_resume, "(missing)");
  g_object_unref (t);
  g_object_unref (s);

  write_file ("album/b.txt", std::string (1000, 'B'));
  const std::string second = make_torrent ("http://127.0.0.1:9/announce");

  const struct {
    const char *what;
    std::string data;
  } cases[] = {
    { "the first edition's resume data", first_resume },
    { "resume data naming another info-hash", "d11:file-format22:libtorrent resume file"
                                              "9:info-hash20:aaaaaaaaaaaaaaaaaaaae" },
    { "a file that is not bencoded", "not resume data" },
  };
  for (const auto &c : cases)
    {
      write_file (dir + "/album.fastresume", c.data);
      LibTorrentSession *again = local_session ("second");
      LibTorrentTorrent *t2 = lib_torrent_session_add_file (again, second.c_str (), dir.c_str (), FALSE);
      ASSERT_NE (t2, nullptr) << c.what;
      LibTorrentTorrentStatus *st = NULL;
      // Bounded generously: a loaded machine checks the pieces slowly.
      for (int i = 0; i < 1200; i++)
        {
          if (st)
            g_object_unref (st);
          st = lib_torrent_torrent_get_status (t2);
          if (lib_torrent_torrent_status_get_state (st) == LIB_TORRENT_STATE_SEEDING)
            break;
          g_usleep (50000);
        }
      EXPECT_EQ (lib_torrent_torrent_status_get_state (st), LIB_TORRENT_STATE_SEEDING) << c.what;
      g_object_unref (st);
      g_object_unref (t2);
      g_object_unref (again);
    }
  EXPECT_TRUE (log.lines.empty ()) << log.lines.front ();
}

// The same for a magnet link, whose fast-resume file is looked for once the
// metadata has come from a peer: resume data of another torrent of the same
// name must not turn the link into that other torrent.
TEST_F (Torrent, MagnetLinkLeavesOutAnotherTorrentsFastResumeFile)
{
  make_album ();
  const std::string file = make_torrent ("http://127.0.0.1:9/announce");
  const std::string shown = run_capture ("transmission-show '" + file + "'");
  const size_t at = shown.find ("Hash: ");
  ASSERT_NE (at, std::string::npos) << shown;
  const std::string hash = shown.substr (at + 6, 40);

  const int seed_port = free_port ();
  spawn_seeder (seed_port, file);
  g_usleep (1000000);

  g_mkdir ("down", 0755);
  write_file ("down/album.fastresume", "d11:file-format22:libtorrent resume file"
                                       "9:info-hash20:aaaaaaaaaaaaaaaaaaaae");
  LibTorrentSession *s = local_session ("leecher");
  const std::string uri
      = "magnet:?xt=urn:btih:" + hash + "&dn=album&x.pe=127.0.0.1:" + std::to_string (seed_port);
  LibTorrentTorrent *t = lib_torrent_session_add_magnet_uri (s, uri.c_str (), (dir + "/down").c_str ());
  ASSERT_NE (t, nullptr);
  EXPECT_EQ (take (lib_torrent_torrent_get_info_hash (t)), hash);
  // The torrent added again after the metadata came fetches it once more.
  for (int i = 0; i < 1200 && !lib_torrent_torrent_has_metadata (t); i++)
    g_usleep (100000);
  ASSERT_TRUE (lib_torrent_torrent_has_metadata (t)) << "no metadata from the seeder\n"
                                                     << read_file (dir + "/seeder.log");
  EXPECT_EQ (take (lib_torrent_torrent_get_name (t)), "album");
  GList *all = lib_torrent_session_get_torrents (s);
  EXPECT_EQ (g_list_length (all), 1u);
  g_list_free_full (all, g_object_unref);
  g_object_unref (t);
  g_object_unref (s);
}

TEST_F (Torrent, DownloadsFromAnotherClientThroughALocalTracker)
{
  make_album ();
  const int tracker_port = free_port ();
  const std::string file = make_torrent ("http://127.0.0.1:" + std::to_string (tracker_port) + "/announce");

  // The tracker serves only the torrents on its list.
  const std::string shown = run_capture ("transmission-show '" + file + "'");
  const size_t at = shown.find ("Hash: ");
  ASSERT_NE (at, std::string::npos) << shown;
  write_file ("whitelist", shown.substr (at + 6, 40) + "\n");
  const std::string addr = "127.0.0.1:" + std::to_string (tracker_port);
  write_file ("tracker.conf",
      "listen.tcp " + addr + "\nlisten.udp " + addr + "\naccess.whitelist " + dir + "/whitelist\n");
  // The tracker gives up its rights before it reads its list.
  g_chmod (dir.c_str (), 0755);
  g_chmod ("whitelist", 0644);
  spawn ({ "opentracker", "-f", dir + "/tracker.conf" });
  g_usleep (300000);

  // Another client seeds the album from where it was made.
  const int seed_port = free_port ();
  spawn_seeder (seed_port, file);

  // The seeder announces first, so that the tracker's first answer to the
  // leecher holds it and the seeder learns of the leecher only later: two
  // clients dialling each other at once may each drop the other's
  // connection as a duplicate.
  g_usleep (2000000);
  g_mkdir ("down", 0755);
  LibTorrentSession *s = local_session ("leecher");
  LibTorrentTorrent *t = lib_torrent_session_add_file (s, file.c_str (), (dir + "/down").c_str (), FALSE);
  ASSERT_NE (t, nullptr);
  bool done = false;
  bool saw_peer = false;
  for (int i = 0; i < 1200 && !done; i++)
    {
      LibTorrentTorrentStatus *st = lib_torrent_torrent_get_status (t);
      done = lib_torrent_torrent_status_get_progress (st) >= 1.0f;

      g_object_unref (st);
      GList *peers = lib_torrent_torrent_get_peer_info (t);
      for (GList *p = peers; p; p = p->next)
        {
          const std::string ip = take (lib_torrent_peer_info_get_ip (LIB_TORRENT_PEER_INFO (p->data)));
          saw_peer |= ip.rfind ("127.0.0.1:", 0) == 0;
        }
      g_list_free_full (peers, g_object_unref);
      if (!done)
        g_usleep (100000);
    }
  ASSERT_TRUE (done) << "no download within two minutes\n" << read_file (dir + "/seeder.log");
  EXPECT_TRUE (saw_peer);
  // Progress counts the pieces that arrived; the engine's disk threads may
  // still be writing the last of them out.
  for (const char *f : { "a.bin", "b.txt", "sub/c.txt" })
    {
      const std::string want = read_file (dir + "/album/" + f);
      std::string got = read_file (dir + "/down/album/" + f);
      for (int i = 0; i < 100 && got != want; i++)
        {
          g_usleep (100000);
          got = read_file (dir + "/down/album/" + f);
        }
      EXPECT_EQ (got, want) << f;
    }
  g_object_unref (t);
  g_object_unref (s);
}

TEST_F (Torrent, PeerIds)
{
  LibTorrentPeerId *zero = lib_torrent_peer_id_new (NULL);
  EXPECT_EQ (take (lib_torrent_peer_id_get_name (zero)), "");
  g_object_unref (zero);

  // Each id as the engine reads it: the client code, the engine's name of
  // the client (this binding's own code has a name of its own) and the
  // fingerprint text, with version numbers from 10 up written as letters.
  const struct {
    const char *id, *name, *client, *text;
  } ids[] = {
    { "-Hu1000-abcdefghijkl", "Hu", "Hurvinel", "-Hu1000-" },
    { "-TRAB00-abcdefghijkl", "TR", "Transmission 10.11.0", "-TRAB00-" },
    { "-TR2920-abcdefghijkl", "TR", "Transmission 2.9.2", "-TR2920-" },
    { "-lt0D80-abcdefghijkl", "lt", "rTorrent 0.13.8", "-lt0D80-" },
    { "-UT355W-abcdefghijkl", "UT", "uTorrent 3.5.5.32", "-UT355W-" },
    // A lower-case version character is a number from 42 up, and written
    // back as the same character.
    { "-qB4a30-abcdefghijkl", "qB", "qBittorrent 4.42.3", "-qB4a30-" },
    // The other styles the engine knows carry a one-letter code.
    { "M4-3-6--abcdefghijkl", "M", "Mainline 4.3.6", "-M-4360-" },
    { "S58B-----abcdefghijk", "S", "Shadow 5.8.11", "-S-58B0-" },
    // No fingerprint at all.
    { "-TR!#00-abcdefghijkl", "", "Unknown [-TR!#00-abcdefghijkl]", "" },
  };
  for (const auto &c : ids)
    {
      LibTorrentPeerId *id = lib_torrent_peer_id_new (reinterpret_cast<const guint8 *> (c.id));
      EXPECT_EQ (take (lib_torrent_peer_id_get_name (id)), c.name) << c.id;
      EXPECT_EQ (take (lib_torrent_peer_id_get_client (id)), c.client) << c.id;
      EXPECT_EQ (take (lib_torrent_peer_id_to_string (id)), c.text) << c.id;
      gchar *name = NULL, *client = NULL;
      g_object_get (id, "name", &name, "client", &client, NULL);
      EXPECT_EQ (take (name), c.name) << c.id;
      EXPECT_EQ (take (client), c.client) << c.id;
      g_object_unref (id);
    }

  // Every state and flag converts to and from its nick.
  auto *states = static_cast<GEnumClass *> (g_type_class_ref (LIB_TORRENT_TYPE_STATE));
  EXPECT_EQ (states->n_values, 8u);
  for (guint i = 0; i < states->n_values; i++)
    EXPECT_EQ (
        g_enum_get_value_by_nick (states, states->values[i].value_nick)->value, states->values[i].value);
  g_type_class_unref (states);
  auto *flags = static_cast<GFlagsClass *> (g_type_class_ref (LIB_TORRENT_TYPE_PEER_FLAGS));
  EXPECT_EQ (flags->n_values, 22u);
  EXPECT_EQ (g_flags_get_value_by_nick (flags, "plaintext-encrypted")->value, 0x200000u);
  g_type_class_unref (flags);

  LibTorrentTracker *tr = lib_torrent_tracker_new ("udp://127.0.0.1:6969");
  gchar *url = NULL;
  g_object_get (tr, "url", &url, NULL);
  EXPECT_STREQ (url, "udp://127.0.0.1:6969");
  g_free (url);
  g_object_unref (tr);
}

} // namespace

// Objects made without what they work on, and missing arguments: each call
// refuses with a critical and a neutral answer instead of ending the
// process (a language binding makes such objects with g_object_new ()).
TEST_F (Torrent, CallsOnIncompleteObjectsRefuse)
{
  auto *torrent = static_cast<LibTorrentTorrent *> (g_object_new (LIB_TORRENT_TYPE_TORRENT, NULL));
  // An empty list of trackers is NULL: the torrent has no engine torrent to
  // give none to, which the engine refuses.
  lib_torrent_torrent_set_trackers (torrent, NULL);
  EXPECT_FALSE (log.lines.empty ());
  log.clear ();
  EXPECT_EQ (lib_torrent_torrent_get_save_path (NULL), nullptr);
  EXPECT_TRUE (log.saw_failed_check ("self != NULL"));
  lib_torrent_torrent_add_tracker (torrent, NULL);
  EXPECT_TRUE (log.saw_failed_check ("tracker != NULL"));
  EXPECT_FALSE (lib_torrent_torrent_equals (torrent, NULL));
  EXPECT_TRUE (log.saw_failed_check ("other != NULL"));
  g_object_unref (torrent);

  auto *creator
      = static_cast<LibTorrentCreateTorrent *> (g_object_new (LIB_TORRENT_TYPE_CREATE_TORRENT, NULL));
  gboolean is_private = TRUE;
  g_object_get (creator, "private", &is_private, NULL);
  EXPECT_FALSE (is_private);
  EXPECT_TRUE (log.saw_failed_check ("has_creator (self)"));
  lib_torrent_create_torrent_set_comment (creator, "a comment");
  EXPECT_TRUE (log.saw_failed_check ("has_creator (self)"));
  lib_torrent_create_torrent_add_tracker (creator, "http://127.0.0.1:1/announce");
  EXPECT_TRUE (log.saw_failed_check ("has_creator (self)"));
  EXPECT_EQ (lib_torrent_create_torrent_get_file_storage (creator), nullptr);
  EXPECT_TRUE (log.saw_failed_check ("has_creator (self)"));
  gint length = -1;
  EXPECT_EQ (lib_torrent_create_torrent_save_to_buffer (creator, &length), nullptr);
  EXPECT_TRUE (log.saw_failed_check ("has_creator (self)"));
  g_object_unref (creator);
}
