/*
 * Walks the line once with a single index, taking the program name first and then building each
 * further word character by character. The result has at least one element, empty for an empty
 * line.
 */
#include "command_line.h"

namespace kez_platform {

namespace {
bool blank(char c) {
  return c == ' ' || c == '\t';
}
} // namespace

std::vector<std::string> split_command_line(const std::string &line) {
  std::vector<std::string> args;
  size_t i = 0, n = line.size();

  std::string prog;
  if (i < n && line[i] == '"') {
    ++i;
    while (i < n && line[i] != '"')
      prog += line[i++];
    if (i < n)
      ++i;
  } else {
    while (i < n && !blank(line[i]))
      prog += line[i++];
  }
  args.push_back(prog);

  for (;;) {
    while (i < n && blank(line[i]))
      ++i;
    if (i >= n)
      break;
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || !blank(line[i]))) {
      char c = line[i];
      if (c == '\\') {
        size_t count = 0;
        while (i < n && line[i] == '\\') {
          ++count;
          ++i;
        }
        if (i < n && line[i] == '"') {
          arg.append(count / 2, '\\');
          // Three backslashes and a quote give one backslash and a literal quote; after an even
          // count the quote stays for the next pass.
          if (count % 2) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(count, '\\');
        }
      } else if (c == '"') {
        if (quoted && i + 1 < n && line[i + 1] == '"') {
          arg += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg += c;
        ++i;
      }
    }
    // Pushed even when empty, so a bare "" yields an empty argument.
    args.push_back(arg);
  }
  return args;
}

} // namespace kez_platform
