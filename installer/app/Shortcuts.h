// Shortcuts (desktop entries), Delete entries and the removal of the
// installer's own file after the run.
#pragma once

#include <functional>

#include "Settings.h"

namespace jamorin {

void ForEachKeyVariant(const std::function<void(const WideString &)> &action, const KeyValueList &list,
                       const WChar *key, const WideString &letters, Int32 selector);
// Reads one field at pos; returns the position after it.
Int32 SplitShortcutField(const WideString &text, Int32 pos, WideString &field);
// Creates the desktop entry a Shortcut value describes; true when made.
bool CreateShortcut(const WideString &text);
void ShortcutEntry(const WideString &value);
void DeleteEntry(const WideString &value);
// Removes the installer file; a failure is reported once.
void DeleteSelf(const WideString &path);

} // namespace jamorin
