/* kezstub: serves a debugger over the remote protocol.  */
#include "native-target.h"
#include "server.h"

int
main (int argc, char **argv)
{
  return server_main (argc, argv, native_target ());
}
