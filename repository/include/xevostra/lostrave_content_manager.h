/* Content managers: they hand out jobs that load, create, update, delete
   or purge one content object. */
#ifndef XEVOSTRA_LOSTRAVE_CONTENT_MANAGER_H
#define XEVOSTRA_LOSTRAVE_CONTENT_MANAGER_H

#include <xevostra/lostrave_connection.h>
#include <xevostra/lostrave_job.h>
#include <xevostra/lostrave_model.h>
#include <xevostra/lostrave_validable.h>

G_BEGIN_DECLS

/* Job types given to lostrave_content_manager_create_job(). */
typedef enum {
  LOSTRAVE_CONTENT_MANAGER_JOB_LOAD = 0,
  LOSTRAVE_CONTENT_MANAGER_JOB_CREATE = 1,
  LOSTRAVE_CONTENT_MANAGER_JOB_UPDATE = 2,
  LOSTRAVE_CONTENT_MANAGER_JOB_DELETE = 3,
  LOSTRAVE_CONTENT_MANAGER_JOB_PURGE = 4
} LostraveContentManagerJobType;

/* The error domain of content managers (reserved: the library's manager
   reports an unknown job type as LOSTRAVE_VALIDATION_ERROR code 3, and
   failed jobs in LOSTRAVE_EXECUTION_ERROR). */
#define LOSTRAVE_CONTENT_MANAGER_ERROR (lostrave_content_manager_error_quark ())
GQuark lostrave_content_manager_error_quark (void);

/* A content job is also a LostraveJob and a LostraveValidable; the
   library's jobs are executables too: run one with
   lostrave_executable_execute() or push it to a pool.  The calls dispatch
   to the interface. */
#define LOSTRAVE_TYPE_CONTENT_MANAGER_JOB (lostrave_content_manager_job_get_type ())
G_DECLARE_INTERFACE (
    LostraveContentManagerJob, lostrave_content_manager_job, LOSTRAVE, CONTENT_MANAGER_JOB, GObject)

struct _LostraveContentManagerJobInterface {
  GTypeInterface parent;
  GObject *(*get_content_object) (LostraveContentManagerJob *self, GError **error);
  LostraveObjectReference *(*get_reference) (LostraveContentManagerJob *self, GError **error);
  LostraveModel *(*get_model) (LostraveContentManagerJob *self, GError **error);
};

/**
 * lostrave_content_manager_job_get_content_object:
 * @self: a #LostraveContentManagerJob
 * @error: return location for a #GError, or NULL
 *
 * Each gives a new reference, or NULL.
 *
 * Returns: (transfer full) (nullable): the content object, or NULL
 */
GObject *lostrave_content_manager_job_get_content_object (LostraveContentManagerJob *self, GError **error);
/**
 * lostrave_content_manager_job_get_reference:
 * @self: a #LostraveContentManagerJob
 * @error: return location for a #GError, or NULL
 *
 * See lostrave_content_manager_job_get_content_object().
 *
 * Returns: (transfer full) (nullable): the reference, or NULL
 */
LostraveObjectReference *lostrave_content_manager_job_get_reference (
    LostraveContentManagerJob *self, GError **error);
/**
 * lostrave_content_manager_job_get_model:
 * @self: a #LostraveContentManagerJob
 * @error: return location for a #GError, or NULL
 *
 * See lostrave_content_manager_job_get_content_object().
 *
 * Returns: (transfer full) (nullable): the model, or NULL
 */
LostraveModel *lostrave_content_manager_job_get_model (LostraveContentManagerJob *self, GError **error);

/* What hands out content jobs; the calls dispatch to the interface. */
#define LOSTRAVE_TYPE_CONTENT_MANAGER (lostrave_content_manager_get_type ())
G_DECLARE_INTERFACE (LostraveContentManager, lostrave_content_manager, LOSTRAVE, CONTENT_MANAGER, GObject)

struct _LostraveContentManagerInterface {
  GTypeInterface parent;
  LostraveConnection *(*get_connection) (LostraveContentManager *self, GError **error);
  LostraveContentManagerJob *(*create_job) (LostraveContentManager *self, gint type, GObject *content_object,
      LostraveObjectReference *reference, LostraveModel *model, GError **error);
};

/**
 * lostrave_content_manager_get_connection:
 * @self: a #LostraveContentManager
 * @error: return location for a #GError, or NULL
 *
 * The manager's connection (a new reference), or NULL.
 *
 * Returns: (transfer full) (nullable): the connection, or NULL
 */
LostraveConnection *lostrave_content_manager_get_connection (LostraveContentManager *self, GError **error);
/**
 * lostrave_content_manager_create_job:
 * @self: a #LostraveContentManager
 * @type: the job's type, a #LostraveContentManagerJobType
 * @content_object: the object the job works on
 * @reference: the reference of the object the job works on
 * @model: the model the job works with
 * @error: return location for a #GError, or NULL
 *
 * A new job of @type (LostraveContentManagerJobType) on @content_object;
 * NULL with @error set for an unknown type.
 *
 * Returns: (transfer full) (nullable): the content manager job, or NULL
 */
LostraveContentManagerJob *lostrave_content_manager_create_job (LostraveContentManager *self, gint type,
    GObject *content_object, LostraveObjectReference *reference, LostraveModel *model, GError **error);

/* The library's content manager of a connection's SQL storage, got with
   lostrave_connection_get_content_manager() below, and its jobs: a base
   class and one final class per job type. */
#define LOSTRAVE_TYPE_SQL_CONTENT_MANAGER (lostrave_sql_content_manager_get_type ())
G_DECLARE_FINAL_TYPE (
    LostraveSqlContentManager, lostrave_sql_content_manager, LOSTRAVE, SQL_CONTENT_MANAGER, GObject)

#define LOSTRAVE_TYPE_SQL_CONTENT_MANAGER_JOB (lostrave_sql_content_manager_job_get_type ())
G_DECLARE_DERIVABLE_TYPE (LostraveSqlContentManagerJob, lostrave_sql_content_manager_job, LOSTRAVE,
    SQL_CONTENT_MANAGER_JOB, GObject)

struct _LostraveSqlContentManagerJobClass {
  GObjectClass parent;
};

/**
 * lostrave_sql_content_manager_job_get_connection:
 * @self: a #LostraveSqlContentManagerJob
 *
 * The job's connection (a new reference), or NULL.
 *
 * Returns: (transfer full) (nullable): the connection, or NULL
 */
LostraveConnection *lostrave_sql_content_manager_job_get_connection (LostraveSqlContentManagerJob *self);

#define LOSTRAVE_TYPE_SQL_CONTENT_MANAGER_JOB_LOAD (lostrave_sql_content_manager_job_load_get_type ())
G_DECLARE_FINAL_TYPE (LostraveSqlContentManagerJobLoad, lostrave_sql_content_manager_job_load, LOSTRAVE,
    SQL_CONTENT_MANAGER_JOB_LOAD, LostraveSqlContentManagerJob)
#define LOSTRAVE_TYPE_SQL_CONTENT_MANAGER_JOB_CREATE (lostrave_sql_content_manager_job_create_get_type ())
G_DECLARE_FINAL_TYPE (LostraveSqlContentManagerJobCreate, lostrave_sql_content_manager_job_create, LOSTRAVE,
    SQL_CONTENT_MANAGER_JOB_CREATE, LostraveSqlContentManagerJob)
#define LOSTRAVE_TYPE_SQL_CONTENT_MANAGER_JOB_UPDATE (lostrave_sql_content_manager_job_update_get_type ())
G_DECLARE_FINAL_TYPE (LostraveSqlContentManagerJobUpdate, lostrave_sql_content_manager_job_update, LOSTRAVE,
    SQL_CONTENT_MANAGER_JOB_UPDATE, LostraveSqlContentManagerJob)
#define LOSTRAVE_TYPE_SQL_CONTENT_MANAGER_JOB_DELETE (lostrave_sql_content_manager_job_delete_get_type ())
G_DECLARE_FINAL_TYPE (LostraveSqlContentManagerJobDelete, lostrave_sql_content_manager_job_delete, LOSTRAVE,
    SQL_CONTENT_MANAGER_JOB_DELETE, LostraveSqlContentManagerJob)
#define LOSTRAVE_TYPE_SQL_CONTENT_MANAGER_JOB_PURGE (lostrave_sql_content_manager_job_purge_get_type ())
G_DECLARE_FINAL_TYPE (LostraveSqlContentManagerJobPurge, lostrave_sql_content_manager_job_purge, LOSTRAVE,
    SQL_CONTENT_MANAGER_JOB_PURGE, LostraveSqlContentManagerJob)

/**
 * lostrave_connection_get_content_manager:
 * @self: a #LostraveConnection
 *
 * The connection's content manager, made on first request (a new
 * reference).
 *
 * Returns: (transfer full): the content manager
 */
LostraveContentManager *lostrave_connection_get_content_manager (LostraveConnection *self);

G_END_DECLS

#endif
