// State changes of content-manager jobs.
#pragma once

#include <xevostra/lostrave_content_manager.h>

// Running: running set, executed and failed cleared.
void lostrave_core_sql_content_manager_job_running (LostraveSqlContentManagerJob *job);
// Ended with a failure: executed and failed set, running cleared.
void lostrave_core_sql_content_manager_job_failed (LostraveSqlContentManagerJob *job);
// Ended well: executed set, running and failed cleared.
void lostrave_core_sql_content_manager_job_succeed (LostraveSqlContentManagerJob *job);
