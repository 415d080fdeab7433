#include "Shortcuts.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "Dialogs.h"
#include "Extract.h"
#include "Run.h"
#include "SystemError.h"
#include "Variables.h"

namespace jamorin {

namespace {

bool IsAlnum(WChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A desktop-entry value: the characters the format escapes.
std::string EntryValue(const WideString &w) {
  std::string s = WideToUtf8(w), out;
  for (char c : s) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out;
}

// An Exec argument, quoted for the desktop-entry format.
std::string ExecArgument(const std::string &a) {
  std::string out = "\"";
  for (char c : a) {
    if (c == '"' || c == '`' || c == '$' || c == '\\')
      out += "\\\\";
    if (c == '%') {
      out += "%%";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

} // namespace

void ForEachKeyVariant(const std::function<void(const WideString &)> &action, const KeyValueList &list,
                       const WChar *key, const WideString &letters, Int32 selector) {
  bool anyLetterValue = false;
  bool haveLetters = false;
  for (Int32 i = 0; i < letters.Len() && IsAlnum(letters[i]); i++) {
    haveLetters = true;
    WideString k = key;
    k += letters[i];
    for (Int32 at = 0;; at++) {
      const WideString *v = list.FindValue(k.Ptr(), at);
      if (!v)
        break;
      anyLetterValue = true;
      action(*v);
    }
  }
  bool plain;
  if (selector == -1)
    plain = !haveLetters || !anyLetterValue;
  else if (selector == 0)
    plain = false;
  else if (selector == 1)
    plain = true;
  else
    plain = haveLetters && !anyLetterValue;
  if (!plain)
    return;
  for (Int32 at = 0;; at++) {
    const WideString *v = list.FindValue(key, at);
    if (!v)
      break;
    action(*v);
  }
}

Int32 SplitShortcutField(const WideString &text, Int32 pos, WideString &field) {
  field.Empty();
  Int32 n = text.Len();
  while (pos < n && text[pos] <= 32)
    pos++;
  if (pos < n && text[pos] == u',')
    pos++;
  while (pos < n && text[pos] != u'{' && text[pos] != u',')
    pos++;
  if (pos >= n || text[pos] != u'{')
    return pos;
  pos++;
  while (pos < n) {
    WChar c = text[pos];
    if (c == u'{' && pos + 1 < n && text[pos + 1] == u'{') {
      field += u'{';
      pos += 2;
    } else if (c == u'}' && pos + 1 < n && text[pos + 1] == u'}') {
      field += u'}';
      pos += 2;
    } else if (c == u'}') {
      return pos + 1;
    } else {
      field += c;
      pos++;
    }
  }
  return pos;
}

bool CreateShortcut(const WideString &text) {
  Int32 pos = 0;
  Int32 n = text.Len();
  while (pos < n && text[pos] <= 32)
    pos++;
  if (pos >= n)
    return false;
  Int32 csidl = -1;
  WChar code = UpperChar(text[pos]);
  WChar second = pos + 1 < n ? UpperChar(text[pos + 1]) : 0;
  if (code >= u'0' && code <= u'9') {
    csidl = 0;
    while (pos < n && text[pos] >= u'0' && text[pos] <= u'9')
      csidl = csidl * 10 + (text[pos++] - u'0');
  } else if (code == u'D') {
    csidl = second == u'U' ? 16 : 25;
  } else if (code == u'P') {
    csidl = second == u'U' ? 2 : 23;
  } else if (code == u'S') {
    csidl = second == u'U' ? 11 : 22;
  } else if (code == u'T') {
    csidl = second == u'U' ? 7 : 24;
  } else {
    return false;
  }
  Int32 comma = text.Find(u',', pos);
  if (comma < 0)
    return false;
  WideString folder = SpecialFolderPath(csidl);
  if (folder.IsEmpty())
    return false;
  WideString fields[8];
  pos = comma;
  for (WideString &f : fields)
    pos = SplitShortcutField(text, pos, f);
  const WideString &target = fields[0];
  if (target.IsEmpty())
    return false;
  WideString name = fields[4];
  if (name.IsEmpty()) {
    Int32 a = target.ReverseFind(u'\\'), b = target.ReverseFind(u'/');
    name = target.Mid((a > b ? a : b) + 1);
    Int32 dot = name.ReverseFind(u'.');
    if (dot > 0)
      name = name.Left(dot);
  }
  WideString dir = folder;
  dir += u"/";
  if (!fields[2].IsEmpty()) {
    dir += fields[2];
    dir += u"/";
  }
  if (!CreateFolderPath(dir))
    return false;
  std::string exec = ExecArgument(SystemPath(target));
  for (const std::string &a : SplitArguments(fields[1]))
    exec += " " + ExecArgument(a);
  std::string path = SystemPath(dir) + WideToUtf8(name) + ".desktop";
  std::ofstream out(path, std::ios::trunc);
  out << "[Desktop Entry]\nType=Application\nName=" << EntryValue(name) << "\nExec=" << exec << "\n";
  if (!fields[3].IsEmpty())
    out << "Comment=" << EntryValue(fields[3]) << "\n";
  if (!fields[5].IsEmpty())
    out << "Path=" << EntryValue(Utf8ToWide(SystemPath(fields[5]))) << "\n";
  if (!fields[6].IsEmpty())
    out << "Icon=" << EntryValue(Utf8ToWide(SystemPath(fields[6]))) << "\n";
  out.close();
  return static_cast<bool>(out);
}

void ShortcutEntry(const WideString &value) {
  CreateShortcut(SubstituteShortcutVariables(value));
}

void DeleteEntry(const WideString &value) {
  DeletePath(ExpandVariables(value));
}

void DeleteSelf(const WideString &path) {
  if (unlink(SystemPath(path).c_str()) != 0) {
    SetLastSystemErrorFromErrno();
    ReportError(true, 13, {path});
  }
}

} // namespace jamorin
