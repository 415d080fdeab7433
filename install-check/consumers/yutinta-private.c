/* The name tables answer through the installed library.  */
#include <string.h>
#include <yutinta/munki.h>

int
main (void)
{
  return strcmp (munki_dial_position_to_string (0x103), "ambient") == 0
                 && munki_endpoint_to_string (2) == NULL
             ? 0
             : 1;
}
