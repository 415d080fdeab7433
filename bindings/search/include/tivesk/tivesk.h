/* The search binding: every public header.  */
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
