// The built-in message table, the choice of the interface language and
// the environment's replacement of any message.
#pragma once

#include "Strings.h"
#include "Types.h"

namespace jamorin {

inline constexpr UInt16 kLanguageRussian = 1049;
inline constexpr UInt16 kLanguageEnglish = 1033;

// Text of a message (owned by the table); an unknown number gives "".
const WChar *LoadMessage(Int32 number);
// Numbers of all messages in table order.
const Int32 *MessageNumbers(Int32 &count);
UInt16 ChooseLanguage();
void FreeMessages();

// printf-style formatting of a message text with %s, %d, %u and %08X.
struct MessageArg {
  enum Kind {
    kText,
    kNumber,
    kUnsigned
  } kind;
  WideString text;
  Int64 number = 0;
  MessageArg(const WideString &t) : kind(kText), text(t) {} // NOLINT(google-explicit-constructor)
  MessageArg(const WChar *t) : kind(kText), text(t) {}      // NOLINT(google-explicit-constructor)
  MessageArg(int n) : kind(kNumber), number(n) {}           // NOLINT(google-explicit-constructor)
  MessageArg(UInt32 n) : kind(kUnsigned), number(n) {}      // NOLINT(google-explicit-constructor)
};
WideString FormatText(const WChar *format, std::initializer_list<MessageArg> args);

} // namespace jamorin
