// Every code of the four tables, the codes around them, and which bits of
// a code count.
#include <yutinta/munki.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs one table of function, code and expected name through the four look-ups, so that a new code
// needs just a new row. A null expectation means the function must return NULL, and the loop
// handles that case apart from the comparison of text.
struct Case {
  const char *(*name) (unsigned int);
  unsigned int code;
  const char *expected; // nullptr: no name
};

TEST (MunkiNames, TablesAndTheBitsThatCount)
{
  // Codes with high bits set tell the masked look-ups from the unmasked one. 0x103 has the low
  // byte 3, so the dial position is "ambient", while the endpoint look-up sees 259, past its
  // table, and gives NULL. Endpoint 2 is a gap inside the table; 4 is the first code after it.
  const Case cases[] = {
    { munki_command_value_to_string, 0, "dial-rotate" },
    { munki_command_value_to_string, 1, "button-pressed" },
    { munki_command_value_to_string, 2, "button-released" },
    { munki_command_value_to_string, 3, nullptr },
    { munki_command_value_to_string, 0x200, "dial-rotate" },
    { munki_button_state_to_string, 0, "released" },
    { munki_button_state_to_string, 1, "pressed" },
    { munki_button_state_to_string, 2, nullptr },
    { munki_button_state_to_string, 0xff01, "pressed" },
    { munki_dial_position_to_string, 0, "projector" },
    { munki_dial_position_to_string, 1, "surface" },
    { munki_dial_position_to_string, 2, "calibration" },
    { munki_dial_position_to_string, 3, "ambient" },
    { munki_dial_position_to_string, 4, nullptr },
    { munki_dial_position_to_string, 0x103, "ambient" },
    { munki_dial_position_to_string, 0xffffffffu, nullptr },
    { munki_endpoint_to_string, 0, "control" },
    { munki_endpoint_to_string, 1, "data" },
    { munki_endpoint_to_string, 2, nullptr },
    { munki_endpoint_to_string, 3, "event" },
    { munki_endpoint_to_string, 4, nullptr },
    { munki_endpoint_to_string, 0x103, nullptr },
    { munki_endpoint_to_string, 0x100, nullptr },
  };
  for (const Case &c : cases)
    {
      const char *got = c.name (c.code);
      if (c.expected == nullptr)
        EXPECT_EQ (got, nullptr) << "code " << c.code;
      else
        {
          // Building a std::string from a null pointer is undefined, so the test must stop here if
          // no name came back.
          ASSERT_NE (got, nullptr) << "code " << c.code;
          EXPECT_EQ (std::string (got), c.expected) << "code " << c.code;
        }
    }
}

} // namespace
