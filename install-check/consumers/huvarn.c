/* A file list of the BitTorrent binding, filled from a folder without a
   filter, and two sessions the program exits without releasing.  */
#include <glib/gstdio.h>
#include <huvarn/huvarn.h>

int
main (void)
{
  LibTorrentFileStorage *fs = lib_torrent_file_storage_new ();
  int ok = lib_torrent_file_storage_get_size (fs) == 0 && G_TYPE_IS_ENUM (LIB_TORRENT_TYPE_STATE);

  /* Without a filter every file below the folder is added.  */
  gchar *dir = g_dir_make_tmp ("huvarn-files-XXXXXX", NULL);
  gchar *a = g_build_filename (dir, "a.txt", NULL);
  gchar *b = g_build_filename (dir, "b.bin", NULL);
  ok = ok && dir != NULL && g_file_set_contents (a, "abc", 3, NULL) && g_file_set_contents (b, "de", 2, NULL);
  GError *error = NULL;
  lib_torrent_file_storage_add_files (fs, dir, NULL, &error);
  ok = ok && error == NULL && lib_torrent_file_storage_get_size (fs) == 2
       && lib_torrent_file_storage_get_total_size (fs) == 5;
  g_clear_error (&error);
  g_remove (a);
  g_remove (b);
  g_rmdir (dir);
  g_free (a);
  g_free (b);
  g_free (dir);
  g_object_unref (fs);

  /* Exiting with sessions alive is safe.  */
  LibTorrentSession *one = lib_torrent_session_new ("one");
  LibTorrentSession *two = lib_torrent_session_new ("two");
  ok = ok && one != NULL && two != NULL;
  return ok ? 0 : 1;
}
