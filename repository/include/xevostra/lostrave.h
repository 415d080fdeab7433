/* The content repository library: every public header. */
#ifndef XEVOSTRA_LOSTRAVE_H
#define XEVOSTRA_LOSTRAVE_H

#include <xevostra/lostrave_defs.h>
#include <xevostra/lostrave_error.h>
#include <xevostra/lostrave_config.h>
#include <xevostra/lostrave_connection.h>
#include <xevostra/lostrave_base.h>
#include <xevostra/lostrave_uuid.h>
#include <xevostra/lostrave_timestamp.h>
#include <xevostra/lostrave_types.h>
#include <xevostra/lostrave_transaction.h>
#include <xevostra/lostrave_key_config.h>
#include <xevostra/lostrave_validable.h>
#include <xevostra/lostrave_schema.h>
#include <xevostra/lostrave_dbobject.h>
#include <xevostra/lostrave_reflection.h>
#include <xevostra/lostrave_metadata.h>
#include <xevostra/lostrave_lokanter.h>
#include <xevostra/lostrave_quota.h>
#include <xevostra/lostrave_query.h>
#include <xevostra/lostrave_workspace.h>
#include <xevostra/lostrave_user.h>
#include <xevostra/lostrave_object.h>
#include <xevostra/lostrave_blob.h>
#include <xevostra/lostrave_storage.h>
#include <xevostra/lostrave_query_builder.h>
#include <xevostra/lostrave_collector.h>
#include <xevostra/lostrave_schema_object_tree.h>
#include <xevostra/lostrave_model.h>
#include <xevostra/lostrave_job.h>
#include <xevostra/lostrave_content_manager.h>
#include <xevostra/lostrave_replicator.h>
#include <xevostra/lostrave_dbus.h>
#include <xevostra/lostrave_view.h>
#include <xevostra/lostrave_sql_query.h>

#endif
