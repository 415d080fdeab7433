// Running the configured programs after the extraction, and the start
// primitives of the restart and the wait process.
#pragma once

#include <string>
#include <vector>

#include "Settings.h"

namespace jamorin {

inline constexpr Int32 kRunHidden = 1;
inline constexpr Int32 kRunElevated = 2;
inline constexpr Int32 kRunNoWait = 65536;

// The next token of text at pos: a quoted text (without its quotes) or a
// run of characters above code 32; pos moves past the blanks after it.
WideString SplitFirstToken(const WideString &text, Int32 &pos);
// Splits parameters into program arguments the way a command line is
// read: blanks separate, double quotes group, \" is a quote.
std::vector<std::string> SplitArguments(const WideString &params);
// The position after prefix and its ':' (kind as described below), or -1.
// kind 0: ':' follows; 1: one digit and ':'; 2: digits and ':'; 3: one
// letter or digit and ':'.
Int32 MatchPrefix(const WideString &text, Int32 pos, const char *prefix, int kind);
bool CheckPlatform(Int32 platform);

bool RunShell(const WideString &command, Int32 flags, const WideString &folder);
// Runs the program through the wait process and waits until every process
// it started has ended; 0 or a system error.
UInt32 RunInJob(const WideString &program, const WideString &params, Int32 flags);
// The body of the wait process (text after -sfxwaitall).
Int32 RunWaitHelper(const WideString &text);
// Whether a program argument is the wait process's switch, -sfxwaitall
// alone or followed by ':' and the flags.
bool IsWaitHelperArgument(const char *arg);
// The wait process started by RunInJob: argv[1] is the switch, then the
// program and its arguments, each taken unchanged.
Int32 RunWaitHelperArguments(int argc, char **argv);

// The program path of this process, used to start copies of itself.
void SetSelfPath(const std::string &path);

// The run loop; 0 or the exit code after a reported failure (7 or 9).
Int32 RunConfiguredPrograms(const WideString &programKey);

} // namespace jamorin
