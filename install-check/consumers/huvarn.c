/* A file list of the BitTorrent binding.  */
#include <huvarn/huvarn.h>

int
main (void)
{
  LibTorrentFileStorage *fs = lib_torrent_file_storage_new ();
  int ok = lib_torrent_file_storage_get_size (fs) == 0 && G_TYPE_IS_ENUM (LIB_TORRENT_TYPE_STATE);
  g_object_unref (fs);
  return ok ? 0 : 1;
}
