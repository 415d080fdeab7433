/* The engine objects behind the binding's types, and how an engine failure
   becomes something a C caller can see.  */
#ifndef HUVARN_PRIVATE_H
#define HUVARN_PRIVATE_H

#include <huvarn/huvarn.h>

#include <libtorrent/announce_entry.hpp>
#include <libtorrent/create_torrent.hpp>
#include <libtorrent/file_storage.hpp>
#include <libtorrent/peer_info.hpp>
#include <libtorrent/session.hpp>
#include <libtorrent/torrent_handle.hpp>
#include <libtorrent/torrent_info.hpp>
#include <libtorrent/torrent_status.hpp>

#include <array>
#include <exception>
#include <memory>
#include <string>

namespace lt = libtorrent;

/* Runs F; an exception of the engine is logged as a critical message naming
   FUNC and the result is FAILURE, so that none reaches a C caller.  */
template <typename R, typename F>
R
huvarn_guarded (const char *func, R failure, F &&f)
{
  try
    {
      return f ();
    }
  catch (const std::exception &e)
    {
      g_critical ("%s: %s", func, e.what ());
    }
  return failure;
}

template <typename F>
void
huvarn_guarded_void (const char *func, F &&f)
{
  huvarn_guarded (func, 0, [&] {
    f ();
    return 0;
  });
}

/* 40 hexadecimal digits (either case) into 20 bytes that start zeroed; the
   digits after the first bad one are not read.  */
lt::sha1_hash huvarn_hash_from_hex (const char *hex);
/* 40 lower-case hexadecimal digits.  */
std::string huvarn_hash_to_hex (const lt::sha1_hash &hash);

LibTorrentTorrent *lib_torrent_torrent_new_from_handle (const lt::torrent_handle &handle);
const lt::torrent_handle &lib_torrent_torrent_get_handle (LibTorrentTorrent *self);

LibTorrentTorrentInfo *lib_torrent_torrent_info_new_from_shared (std::shared_ptr<lt::torrent_info> info);
std::shared_ptr<lt::torrent_info> lib_torrent_torrent_info_get_shared (LibTorrentTorrentInfo *self);

LibTorrentFileStorage *lib_torrent_file_storage_new_from (const lt::file_storage &files);
lt::file_storage &lib_torrent_file_storage_get_internal (LibTorrentFileStorage *self);

/* One file of a list, as the list holds it.  */
struct HuvarnFileRecord {
  std::string path;
  std::int64_t size = 0;
  lt::file_flags_t flags;
  std::time_t mtime = 0;
  std::string symlink;
};
LibTorrentFileEntry *lib_torrent_file_entry_new_from (const HuvarnFileRecord &record);
const HuvarnFileRecord &lib_torrent_file_entry_get_record (LibTorrentFileEntry *self);

LibTorrentTorrentStatus *lib_torrent_torrent_status_new_from (const lt::torrent_status &status);
LibTorrentTracker *lib_torrent_tracker_new_from (const std::string &url);
const std::string &lib_torrent_tracker_get_url (LibTorrentTracker *self);
/* Where the authority of URL starts (after "://"), and where its host
   starts (after a "user:password@" part, when there is one); FALSE for a
   URL without "://".  */
bool huvarn_url_authority (const std::string &url, size_t *authority, size_t *host);
/* URL with the password of its "user:password@" part left out, for
   showing: the user name stays.  */
std::string huvarn_url_without_password (const std::string &url);
LibTorrentPeerInfo *lib_torrent_peer_info_new_from (const lt::peer_info &info);

#endif /* HUVARN_PRIVATE_H */
