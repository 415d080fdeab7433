/* The logging framework starts and hands out a logger.  */
#include <xehurst/xeltor.h>

int
main (int argc, char **argv)
{
  xeltor_init (&argc, &argv);
  return xeltor_log_manager_get_logger ("install.check") != NULL ? 0 : 1;
}
