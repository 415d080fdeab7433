/* Objects served through "qXfer:".  */
#ifndef KEZSTUB_XFER_H
#define KEZSTUB_XFER_H

#include "common-types.h"

/* Reads into READBUF or writes from WRITEBUF: the number of bytes moved,
   0 at the end, -1 when it cannot be done now, -2 when not supported, -3
   when an error text is already in the packet buffer.  */
typedef long (*xfer_handler) (const char *annex, unsigned char *readbuf,
			      const unsigned char *writebuf, CORE_ADDR offset,
			      long len);

struct xfer_object
{
  const char *name;
  xfer_handler handler;
};

/* The object of that name, or none.  */
const xfer_object *find_xfer_object (const char *name);

#endif
