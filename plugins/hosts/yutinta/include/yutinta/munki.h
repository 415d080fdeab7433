/* Names of the colour-sensor instrument's protocol values, for logging and
 * debugging.  Each function returns a static string, or NULL for a code it
 * does not know.  */
#ifndef YUTINTA_MUNKI_H
#define YUTINTA_MUNKI_H

#ifdef __cplusplus
extern "C" {
#endif

/* These look at the low 8 bits of the code.  */
const char *munki_command_value_to_string (unsigned int value);
const char *munki_button_state_to_string (unsigned int value);
const char *munki_dial_position_to_string (unsigned int value);

/* This one looks at the whole value.  */
const char *munki_endpoint_to_string (unsigned int value);

#ifdef __cplusplus
}
#endif

#endif
