// The configuration block: finding its sections in the installer file,
// parsing its lines into the configuration list and applying the keys.
#pragma once

#include <string>

#include "Settings.h"
#include "Streams.h"

namespace jamorin {

// Puts the semicolon into the two stored marker texts (done at start-up).
void PrepareMarkers();
// Begin and end marker of the section for a language (0: none) and a
// platform (empty: none).
void BuildMarkers(UInt16 language, const char *platform, std::string &begin, std::string &end);
// Platform names of this machine, in order (at most two).
int PlatformNames(const char *names[2]);

// Where the program's own image ends in an installer file (the ELF file
// laid out by its headers): the configuration block and the archive follow
// it.  0 for a file that is no whole ELF image, such as a bare
// configuration file.
UInt64 ProgramImageEnd(ISeekableSource *stream);
// Finds a section after the program image (the block must start within the
// first MiB after it).
bool ScanSection(ISeekableSource *stream, const std::string &begin, const std::string &end, std::string &text);
bool ReadConfigSections(ISeekableSource *stream, std::string &text);

// Whether the current run is the configuration check (a syntax error then
// prints "z" instead of showing a box).
void SetConfigCheckOutput(bool on);
bool ParseConfigText(const std::string &text, KeyValueList &list, bool fromCommandLine);

inline constexpr Int32 kCommandLineKeyError = -2;
// Parses one Key="value" argument starting at pos; returns the position
// after it, -1 when the text is no such argument, or kCommandLineKeyError.
Int32 ParseCommandLineKey(const WideString &line, Int32 pos, KeyValueList &list);

WideString DecodeEscapes(const WideString &text);
// Reads +n/-n/n flag terms from text at pos into flags; returns the
// position where it stopped.
Int32 ParseFlagValue(const WChar *text, Int32 &flags);
void ApplySettings(const KeyValueList &list);

// Whether a key always adds an entry (multi-valued keys).
bool IsMultiValuedKey(const WideString &key);
// The first value of key, or null.
const WideString *ConfigValue(const WChar *key);

} // namespace jamorin
