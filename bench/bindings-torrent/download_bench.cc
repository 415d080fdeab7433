// A 64 MiB torrent seeded on loopback by another client (aria2c) through a
// local tracker, downloaded by a binding session (ours) and by a second
// aria2c (the anchor), interleaved round by round (BENCH_ROUNDS, 3 by
// default: a round downloads 128 MiB and starts a client); best and median
// of each side with the ratios, in seconds and in MB/s.
// Usage: [BENCH_ROUNDS=n] huvarn_download_bench
#include <huvarn/huvarn.h>

#include <glib/gstdio.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "loopback.h"
#include "rounds.h"

namespace {

using test_support::free_port;

// Starts argv[0], looked up on PATH, and returns its process id without waiting. A program that
// cannot be started shows up only later, as exit status 127 from waitpid.
pid_t
spawn (const std::vector<std::string> &argv)
{
  pid_t pid = fork ();
  if (pid == 0)
    {
      std::vector<char *> args;
      for (const auto &a : argv)
        args.push_back (const_cast<char *> (a.c_str ()));
      // execvp finds the end of the arguments by this null pointer.
      args.push_back (nullptr);
      // Keeps the client's output out of the result table; its stderr still reaches the terminal.
      // The child leaves by _exit, so it does not flush stdio buffers copied from the parent.
      if (!freopen ("/dev/null", "w", stdout))
        _exit (127);
      execvp (args[0], args.data ());
      _exit (127);
    }
  return pid;
}

double
now ()
{
  return std::chrono::duration<double> (std::chrono::steady_clock::now ().time_since_epoch ()).count ();
}

} // namespace

int
main ()
{
  gchar *tmp = g_dir_make_tmp ("huvarn-bench-XXXXXX", NULL);
  const std::string dir = tmp;
  g_free (tmp);
  // The relative names below (data, data.torrent, whitelist, tracker.conf) all depend on this
  // change of directory.
  if (g_chdir (dir.c_str ()) != 0)
    return 1;
  // The temporary directory is created for its owner alone; this lets a tracker running as another
  // user reach the whitelist.
  g_chmod (dir.c_str (), 0755);
  g_mkdir ("data", 0755);
  std::string block (1 << 20, 0);
  FILE *f = fopen ("data/big.bin", "wb");
  for (int i = 0; i < 64; i++)
    {
      // Only the low 8 bits are kept. The i * 7 term gives each of the 64 blocks a different first
      // byte (0, 7, 14 and so on), and j >> 9 changes the pattern every 512 bytes: in block 0,
      // byte 0 is 0 and byte 512 is 1.
      for (size_t j = 0; j < block.size (); j++)
        block[j] = char ((j * 131 + i * 7) ^ (j >> 9));
      fwrite (block.data (), 1, block.size (), f);
    }
  // Closing flushes the last bytes, which have to be on file before the pieces are hashed.
  fclose (f);

  // This port goes into the torrent's announce URL and into the tracker's configuration, and the
  // two have to agree.
  const int tracker_port = free_port ();
  const std::string announce = "http://127.0.0.1:" + std::to_string (tracker_port) + "/announce";
  LibTorrentFileStorage *fs = lib_torrent_file_storage_new ();
  lib_torrent_file_storage_add_files (
      fs, "data", +[] (const gchar *) -> gboolean { return TRUE; }, NULL);
  LibTorrentCreateTorrent *ct = lib_torrent_create_torrent_new_from_file_storage (fs);
  lib_torrent_create_torrent_add_tracker (ct, announce.c_str ());
  // The stored paths begin with "data", so hashing starts from its parent, the current directory.
  // The hashes have to be set before the torrent is saved.
  lib_torrent_create_torrent_set_piece_hashes (ct, ".");
  lib_torrent_create_torrent_save (ct, "data.torrent");
  g_object_unref (ct);
  g_object_unref (fs);

  // This session serves only to obtain the info hash for the tracker's whitelist. The torrent is
  // added, asked for its hash and removed again before the tracker or the seeder starts.
  LibTorrentSession *probe = static_cast<LibTorrentSession *> (g_object_new (LIB_TORRENT_TYPE_SESSION,
      "listen-interface", "127.0.0.1", "dht", FALSE, "local-service-discovery", FALSE, "upnp", FALSE, NULL));
  LibTorrentTorrentInfo *info = lib_torrent_torrent_info_new ("data.torrent");
  LibTorrentTorrent *pt = lib_torrent_session_add_torrent_info (probe, info, "probe", FALSE);
  gchar *hash = lib_torrent_torrent_get_info_hash (pt);
  lib_torrent_session_remove_torrent (probe, pt, 0);
  g_object_unref (pt);
  g_object_unref (info);
  g_object_unref (probe);
  FILE *wl = fopen ("whitelist", "w");
  fprintf (wl, "%s\n", hash);
  fclose (wl);
  g_chmod ("whitelist", 0644);
  g_free (hash);
  const std::string addr = "127.0.0.1:" + std::to_string (tracker_port);
  FILE *conf = fopen ("tracker.conf", "w");
  fprintf (conf, "listen.tcp %s\nlisten.udp %s\naccess.whitelist %s/whitelist\n", addr.c_str (),
      addr.c_str (), dir.c_str ());
  fclose (conf);
  std::vector<pid_t> children;
  children.push_back (spawn ({ "opentracker", "-f", dir + "/tracker.conf" }));
  g_usleep (300000);
  // The seeder looks for data/big.bin under dir, finds the finished file and offers it without
  // checking its hashes first. A seed ratio of 0.0 keeps it seeding however much it has uploaded,
  // so it lasts through all rounds.
  children.push_back (spawn ({ "aria2c", "--quiet=true", "--dir=" + dir, "--seed-ratio=0.0",
      "--bt-seed-unverified=true", "--enable-dht=false", "--enable-dht6=false", "--bt-enable-lpd=false",
      "--enable-peer-exchange=false", "--disable-ipv6=true", "--listen-port=" + std::to_string (free_port ()),
      dir + "/data.torrent" }));
  // A fixed pause that gives the seeder time to start and announce itself before the first timed
  // download.
  g_usleep (1000000);

  const double mb = 64.0;
  BenchSamples ours = BENCH_SAMPLES_INIT, theirs = BENCH_SAMPLES_INIT;
  BenchSamples ours_rate = BENCH_SAMPLES_INIT, theirs_rate = BENCH_SAMPLES_INIT;
  const int rounds = bench_rounds (3);
  bool failed = false;
  for (int run = 0; run < rounds; run++)
    {
      // A new directory for each round means no earlier download is found there and taken as
      // complete.
      const std::string to = dir + "/ours" + std::to_string (run);
      g_mkdir (to.c_str (), 0755);
      LibTorrentSession *s
          = static_cast<LibTorrentSession *> (g_object_new (LIB_TORRENT_TYPE_SESSION, "listen-interface",
              "127.0.0.1", "dht", FALSE, "local-service-discovery", FALSE, "upnp", FALSE, NULL));
      // The session already exists when the clock starts, so its creation is not counted, while
      // adding the torrent is.
      double t0 = now ();
      LibTorrentTorrent *t = lib_torrent_session_add_file (s, "data.torrent", to.c_str (), FALSE);
      bool done = false;
      for (;;)
        {
          LibTorrentTorrentStatus *st = lib_torrent_torrent_get_status (t);
          // Progress is read before the 300 s limit is tested, so a download found complete on the
          // last poll still counts. Polling every 20 ms can add about that much to the time.
          done = lib_torrent_torrent_status_get_progress (st) >= 1.0f;
          g_object_unref (st);
          if (done || now () - t0 > 300)
            break;
          g_usleep (20000);
        }
      // Taken before the objects are released, so the session's shutdown does not count.
      const double took = now () - t0;
      g_object_unref (t);
      g_object_unref (s);
      if (!done)
        {
          std::fprintf (stderr, "the binding's download did not finish\n");
          failed = true;
          break;
        }
      bench_samples_add (&ours, took);
      // 64 MiB in 2 s gives 32 here; MB means MiB in this table.
      bench_samples_add (&ours_rate, mb / took);

      const std::string them = dir + "/theirs" + std::to_string (run);
      t0 = now ();
      // A seed time of 0 makes the client exit once its download is complete, so waiting for the
      // process measures the download together with start-up and exit.
      pid_t pid = spawn ({ "aria2c", "--quiet=true", "--dir=" + them, "--seed-time=0", "--enable-dht=false",
          "--enable-dht6=false", "--bt-enable-lpd=false", "--disable-ipv6=true",
          "--listen-port=" + std::to_string (free_port ()), dir + "/data.torrent" });
      int status = 0;
      waitpid (pid, &status, 0);
      const double their_took = now () - t0;
      if (!WIFEXITED (status) || WEXITSTATUS (status) != 0)
        {
          std::fprintf (stderr, "the other client failed\n");
          failed = true;
          break;
        }
      bench_samples_add (&theirs, their_took);
      bench_samples_add (&theirs_rate, mb / their_took);
    }
  // Reached after a failed round too, because the loop is left by break rather than by return.
  // Each child is waited for, so the tracker and seeder have ended before their directory is
  // removed.
  for (pid_t pid : children)
    {
      kill (pid, SIGTERM);
      waitpid (pid, NULL, 0);
    }
  if (failed)
    return 1;
  std::printf ("64 MiB torrent, %d rounds; ours: the binding; anchor: "
               "aria2c\n",
      rounds);
  bench_print_header (stdout, "");
  bench_print_row (stdout, "download (s)", &ours, &theirs, BENCH_LOWER_IS_BETTER);
  bench_print_row (stdout, "download (MB/s)", &ours_rate, &theirs_rate, BENCH_HIGHER_IS_BETTER);
  return std::system (("rm -rf '" + dir + "'").c_str ()) == 0 ? 0 : 1;
}
