/* The BitTorrent session binding: every public header.  Throughout, a NULL
   object or string argument is a programming error that aborts the
   process (an assertion); an exception of the engine is logged as a GLib
   critical message and the call returns its failure value (NULL, FALSE,
   0) or does nothing.  Strings and objects returned are new (g_free,
   g_object_unref) and lists are new lists of new items
   (g_list_free_full) unless said otherwise; setters copy what they are
   given.  */
#ifndef HUVARN_HUVARN_H
#define HUVARN_HUVARN_H

#include <huvarn/lib-torrent-create-torrent.h>
#include <huvarn/lib-torrent-info.h>
#include <huvarn/lib-torrent-session.h>
#include <huvarn/lib-torrent-status.h>
#include <huvarn/lib-torrent-torrent.h>

#endif /* HUVARN_HUVARN_H */
