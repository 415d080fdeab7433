/* The search binding: every public header.  Throughout, a NULL or
   wrong-typed object argument gives a GLib critical and a neutral return
   (NULL, 0, FALSE), as does an object made with g_object_new but not
   initialised (g_initable_init).  Calls with a GError argument report the
   engine's errors through it, in the XAPIAN_ERROR domain with one code per
   engine error class (XAPIAN_ERROR_INTERNAL for failures outside the
   engine), and return FALSE or NULL; calls without one log the engine's
   error as a critical message and return their failure value.
   Constructors return new objects the caller owns; strings returned are
   new (g_free); objects handed to setters are referenced, not copied,
   unless said otherwise.  */
#ifndef TIVESK_TIVESK_H
#define TIVESK_TIVESK_H

#include <tivesk/xapian-database.h>
#include <tivesk/xapian-document.h>
#include <tivesk/xapian-enquire.h>
#include <tivesk/xapian-enums.h>
#include <tivesk/xapian-posting-source.h>
#include <tivesk/xapian-query.h>
#include <tivesk/xapian-stem.h>

#endif /* TIVESK_TIVESK_H */
