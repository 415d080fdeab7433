/* The SQLite object library: include this one header. */
#ifndef JASKEL_H
#define JASKEL_H

#include <jaskel/jaskel-types.h>
#include <jaskel/jaskel-error.h>
#include <jaskel/jaskel-value.h>
#include <jaskel/jaskel-record.h>
#include <jaskel/jaskel-queryable.h>
#include <jaskel/jaskel-user-function.h>
#include <jaskel/jaskel-database.h>
#include <jaskel/jaskel-transaction.h>
#include <jaskel/jaskel-query.h>
#include <jaskel/jaskel-table.h>
#include <jaskel/jaskel-backup.h>

#endif
