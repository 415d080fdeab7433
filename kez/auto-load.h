/* Script auto-loading and the auto-load safe path.  */
#ifndef KEZ_AUTO_LOAD_H
#define KEZ_AUTO_LOAD_H

#include "defs.h"

struct extension_language_defn;

/* The global auto-load setting; the start-up saves, clears and restores it
   around loading the executable.  */
extern int auto_load_global;
/* "set auto-load local-kezinit" (on at start).  */
extern int auto_load_local_kezinit;
/* "set auto-load kez-scripts" (on at start).  */
extern int auto_load_kez_scripts;
/* "set auto-load python-scripts" (on at start).  */
extern int auto_load_python_scripts;
/* The absolute path of the local initialisation file found at start-up
   (null when none) and whether it was loaded; reported by the auto-load
   information commands.  */
extern char *auto_load_local_kezinit_file;
extern int auto_load_local_kezinit_loaded;

/* Record a copy of FULL_PATH as the local initialisation file.  */
void auto_load_local_file_set (const char *full_path);

/* 1 when FILENAME lies on the auto-load safe path, else 0.  DEBUG_FMT and
   its argument are printed when auto-load debugging is on; a refused file
   is warned about.  */
int auto_load_file_is_safe (const char *filename, const char *debug_fmt, ...)
  ATTRIBUTE_PRINTF (2, 3);

/* Load the scripts belonging to OBJFILE when the global setting is on.  */
void objfile_auto_load_scripts (struct objfile *objfile);
/* Try OBJFILE's real path with LANGUAGE's auto-load suffix as a script.  */
void objfile_script_auto_load (struct objfile *objfile,
			       const struct extension_language_defn *language);

#endif
