// The installer's variables (%%T, %%S, %%M, %%P), the environment it
// publishes and the expansion of configuration texts.
#pragma once

#include "Settings.h"

namespace jamorin {

void CollectFolderVariables();
WideString ExpandEnvironment(const WideString &text);
WideString ExpandVariablesNoTarget(const WideString &text);
WideString ExpandVariables(const WideString &text);
// ExpandVariables for a command line that is split into its program and
// arguments afterwards: each substituted value stays inside the token it
// stands in, whatever blanks or double quotes it holds, because those are
// carried as stand-ins until CommandText turns a split token back.
WideString ExpandCommandVariables(const WideString &text);
WideString CommandText(const WideString &text);
Int32 ReplaceAll(WideString &text, const WChar *find, const WChar *replacement);
void PublishVariables();
// The variable substitution of shortcut fields.
WideString SubstituteShortcutVariables(const WideString &text);
// The folder a special-folder number stands for, or empty.
WideString SpecialFolderPath(Int32 csidl);

} // namespace jamorin
