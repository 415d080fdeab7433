/* The plug-in's log domain in grilo's logging, shared by its sources. */
#ifndef XEXABER_GRILO_LOG_H
#define XEXABER_GRILO_LOG_H

#include "compat.h"

GRL_LOG_DOMAIN_EXTERN (thetvdb_log_domain);

#undef GRL_LOG_DOMAIN_DEFAULT
#define GRL_LOG_DOMAIN_DEFAULT thetvdb_log_domain

#endif
