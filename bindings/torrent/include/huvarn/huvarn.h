/* The BitTorrent session binding: every public header.  */
#ifndef HUVARN_HUVARN_H
#define HUVARN_HUVARN_H

#include <huvarn/lib-torrent-create-torrent.h>
#include <huvarn/lib-torrent-info.h>
#include <huvarn/lib-torrent-session.h>
#include <huvarn/lib-torrent-status.h>
#include <huvarn/lib-torrent-torrent.h>

#endif /* HUVARN_HUVARN_H */
