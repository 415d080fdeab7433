/* The start-up flags that every layer reads; main.cc sets them from the
   command line before any module is initialised.  */
#include "defs.h"

int quiet_startup;
int batch_mode;
int batch_silent;
int skip_home_init_file;
int skip_init_files;
int dbx_mode;
int xdb_mode;
int read_symbols_now;
int write_files;
int return_child_result;
int args_follow;
