// The round-trip tests' session bus: the private bus of a peer script that
// started this program, or one of the program's own.
#include "private-bus.h"
#include "roundtrip.h"

#include <string>

const gchar *
rt_session_bus (void)
{
  static std::string address;
  // Stopped when the program exits.
  static test_support::PrivateBus bus;
  if (!address.empty ())
    return address.c_str ();
  const gchar *peer_bus = g_getenv ("TEST_SUPPORT_PRIVATE_BUS");
  if (peer_bus != nullptr)
    address = peer_bus;
  else
    {
      std::string why;
      address = bus.start (why);
      if (address.empty ())
        g_error ("no private bus: %s", why.c_str ());
    }
  g_setenv ("DBUS_SESSION_BUS_ADDRESS", address.c_str (), TRUE);
  return address.c_str ();
}
