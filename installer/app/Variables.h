// The installer's variables (%%T, %%S, %%M, %%P), the environment it
// publishes and the expansion of configuration texts.
#pragma once

#include "Settings.h"

namespace jamorin {

void CollectFolderVariables();
WideString ExpandEnvironment(const WideString& text);
WideString ExpandVariablesNoTarget(const WideString& text);
WideString ExpandVariables(const WideString& text);
Int32 ReplaceAll(WideString& text, const WChar* find, const WChar* replacement);
void PublishVariables();
// The variable substitution of shortcut fields.
WideString SubstituteShortcutVariables(const WideString& text);
// The folder a special-folder number stands for, or empty.
WideString SpecialFolderPath(Int32 csidl);

}  // namespace jamorin
