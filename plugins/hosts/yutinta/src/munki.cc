/* Name tables of the instrument's event commands, button states, dial
 * positions and USB endpoints. */
#include <yutinta/munki.h>

#include <cstddef>

namespace {

/* The name of a code in a table indexed by code, or NULL. */
template <std::size_t N>
const char *
name_of (const char *const (&names)[N], unsigned int code)
{
  return code < N ? names[code] : NULL;
}

} // namespace

const char *
munki_command_value_to_string (unsigned int value)
{
  /* 1 is the button's press event, beside 2, its release. */
  static const char *const names[] = { "dial-rotate", "button-pressed", "button-released" };
  return name_of (names, value & 0xff);
}

const char *
munki_button_state_to_string (unsigned int value)
{
  static const char *const names[] = { "released", "pressed" };
  return name_of (names, value & 0xff);
}

const char *
munki_dial_position_to_string (unsigned int value)
{
  static const char *const names[] = { "projector", "surface", "calibration", "ambient" };
  return name_of (names, value & 0xff);
}

const char *
munki_endpoint_to_string (unsigned int value)
{
  static const char *const names[] = { "control", "data", NULL, "event" };
  return name_of (names, value);
}
