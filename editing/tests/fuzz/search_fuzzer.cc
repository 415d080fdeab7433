// Searches a fuzzed document for a fuzzed pattern, plain or as a regular
// expression, forwards and backwards, and substitutes a fuzzed replacement
// into a regular expression's match, as the find and replace commands do.
// Input: a byte of options, a byte of code page and range, then the
// pattern, the replacement and the text, the first two each ended by a NUL.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Document.h"
#include "gtkjarnelenums.h"

namespace {

// Splits off the bytes up to the next NUL (or all that is left).
std::string Field(const char *&p, const char *end) {
  const char *nul = static_cast<const char *>(std::memchr(p, '\0', end - p));
  const char *stop = nul ? nul : end;
  std::string field(p, stop);
  p = nul ? nul + 1 : end;
  return field;
}

const int codePages[] = {0, 65001, 932};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2)
    return 0;
  const unsigned options = data[0];
  const unsigned choice = data[1];
  const char *p = reinterpret_cast<const char *>(data + 2);
  const char *end = reinterpret_cast<const char *>(data + size);
  const std::string pattern = Field(p, end);
  const std::string replacement = Field(p, end);
  const std::string text(p, end);

  const bool caseSensitive = options & 1;
  const bool word = options & 2;
  const bool wordStart = options & 4;
  const bool regExp = options & 8;
  const int flags = (options & 16) ? GTK_JARNEL_FIND_OPTION_POSIX : 0;

  Document doc;
  doc.codePage = codePages[choice % 3];
  doc.InsertString(0, text.data(), static_cast<int>(text.size()));
  const int length = doc.Length();
  // A range inside the text, given by the input, or the whole text.
  const int from = (choice & 8) && length ? static_cast<int>((choice >> 4) % (length + 1)) : 0;

  for (const bool forwards : {true, false}) {
    int found = static_cast<int>(pattern.size());
    const int minPos = forwards ? from : length;
    const int maxPos = forwards ? length : from;
    const long pos =
        doc.FindText(minPos, maxPos, pattern.c_str(), caseSensitive, word, wordStart, regExp, flags, &found, nullptr);
    if (pos < -1 || pos > length || (pos >= 0 && (found < 0 || pos + found > length)))
      std::abort();
    if (pos >= 0 && regExp) {
      int replacementLength = static_cast<int>(replacement.size());
      const char *out = doc.SubstituteByPosition(replacement.c_str(), &replacementLength);
      if (out && (replacementLength < 0 || std::strlen(out) > static_cast<size_t>(replacementLength)))
        std::abort();
    }
  }
  return 0;
}
