// Splitting a Windows command line into an argument vector.
#pragma once

#include <string>
#include <vector>

namespace kez_platform {

// The first word is the program name: up to the next blank, or between
// double quotes, without backslash processing; a line that begins with a
// blank has an empty program name.  The other words follow the C runtime's
// rules: blanks separate words outside double quotes; 2n backslashes before
// a double quote give n backslashes and the quote opens or closes a quoted
// part; 2n+1 backslashes before one give n backslashes and a literal quote;
// "" inside a quoted part is a literal quote; other backslashes are literal.
std::vector<std::string> split_command_line(const std::string &line);

} // namespace kez_platform
