/* Jingle call signalling: everything in one include. */
#ifndef MUVEX_JINGLE_H
#define MUVEX_JINGLE_H

#include <muvex/muvex-jingle-types.h>
#include <muvex/muvex-jingle-transport.h>
#include <muvex/muvex-jingle-content.h>
#include <muvex/muvex-jingle-media-rtp.h>
#include <muvex/muvex-jingle-session.h>
#include <muvex/muvex-jingle-factory.h>

#endif
