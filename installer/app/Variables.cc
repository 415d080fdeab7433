#include "Variables.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Crc32.h"
#include "Messages.h"

namespace jamorin {

namespace {

std::string EnvOr(const char *name, const std::string &fallback) {
  const char *v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}

std::string Home() {
  return EnvOr("HOME", "/");
}

std::string XdgData() {
  return EnvOr("XDG_DATA_HOME", Home() + "/.local/share");
}

struct FolderAlias {
  Int32 csidl;
  const char *name;
};

// Names given to special folders besides their numbered one.
const FolderAlias kFixedAliases[] = {{36, "10"}, {37, "11"}, {20, "20"}, {36, "25"}, {40, "53"}};
const Int32 kNumberedAliases[] = {0,  2,  5,  6,  7,  8,  9,  11, 13, 14, 16, 19, 20, 21, 22,
                                  23, 24, 25, 26, 27, 28, 31, 32, 33, 34, 35, 36, 37, 38, 39,
                                  41, 42, 44, 40, 43, 45, 46, 47, 48, 53, 54, 55, 56, 59};
const FolderAlias kTailAliases[] = {
    {25, "16409"}, {46, "CommonDocuments"}, {16, "UserDesktop"}, {5, "MyDocuments"}, {5, "MyDocs"}};

// Stand-ins that a value substituted into a command line carries for the
// characters that would end or open a token there: the blanks and control
// characters (1 to 32, each its own stand-in) and the double quote.  They
// are code points that no text holds.
constexpr WChar kBlankStandIns = 0xFDCF; // + the character's code
constexpr WChar kQuoteStandIn = 0xFFFF;

WideString Value(const WideString &value, bool inCommand) {
  if (!inCommand)
    return value;
  WideString out;
  for (Int32 i = 0; i < value.Len(); i++) {
    WChar c = value[i];
    if (c == u'"')
      out += kQuoteStandIn;
    else if (c >= 1 && c <= 32)
      out += static_cast<WChar>(kBlankStandIns + c);
    else
      out += c;
  }
  return out;
}

void ReplaceInstallerVariables(WideString &t, bool withTarget, bool inCommand = false) {
  InstallerSettings &s = Settings();
  if (withTarget)
    ReplaceAll(t, u"%%T", Value(s.targetFolder, inCommand).Ptr());
  ReplaceAll(t, u"%%S", Value(s.moduleFolder, inCommand).Ptr());
  ReplaceAll(t, u"%%M", Value(s.moduleName, inCommand).Ptr());
  ReplaceAll(t, u"%%P", Value(s.platformName, inCommand).Ptr());
}

WideString ExpandEnvironmentValues(const WideString &text, bool inCommand) {
  WideString out;
  Int32 n = text.Len();
  for (Int32 i = 0; i < n; i++) {
    if (text[i] == u'%') {
      Int32 close = text.Find(u'%', i + 1);
      if (close > i + 1) {
        WideString name = text.Mid(i + 1, close - i - 1);
        const char *v = std::getenv(WideToUtf8(name).c_str());
        if (v) {
          out += Value(Utf8ToWide(v), inCommand);
          i = close;
          continue;
        }
        // An unknown name stays; its closing '%' may open the next one.
      }
    }
    out += text[i];
  }
  return out;
}

WideString Expand(const WideString &text, bool inCommand) {
  WideString t = ExpandEnvironmentValues(text, inCommand);
  ReplaceAll(t, u"%%T", Value(Settings().targetFolder, inCommand).Ptr());
  t = ExpandEnvironmentValues(t, inCommand);
  ReplaceInstallerVariables(t, false, inCommand);
  return ExpandEnvironmentValues(t, inCommand);
}

} // namespace

WideString SpecialFolderPath(Int32 csidl) {
  std::string p;
  switch (csidl) {
  case 0:  // desktop
  case 16: // user desktop
    p = EnvOr("XDG_DESKTOP_DIR", Home() + "/Desktop");
    break;
  case 2:  // programs menu
  case 11: // start menu
    p = XdgData() + "/applications";
    break;
  case 5: // documents
    p = EnvOr("XDG_DOCUMENTS_DIR", Home() + "/Documents");
    break;
  case 7: // start-up
    p = EnvOr("XDG_CONFIG_HOME", Home() + "/.config") + "/autostart";
    break;
  case 26: // application data
  case 28: // local application data
    p = XdgData();
    break;
  case 40: // profile
    p = Home();
    break;
  case 22: // common start menu
  case 23: // common programs
    p = "/usr/share/applications";
    break;
  case 24: // common start-up
    p = "/etc/xdg/autostart";
    break;
  case 38: // program files
    p = "/opt";
    break;
  default:
    return WideString();
  }
  return Utf8ToWide(p);
}

void CollectFolderVariables() {
  BuildCrc32Tables();
  ChooseLanguage();
  InstallerSettings &s = Settings();
  s.errorTitle = LoadMessage(3);
  s.warningTitle = LoadMessage(40);
  s.title = LoadMessage(2);
  s.extractTitle = LoadMessage(5);
  s.extractPathTitle = LoadMessage(21);
  s.extractPathText = LoadMessage(22);
  s.cancelPrompt = LoadMessage(23);
  s.extractDialogText.Empty();
  s.extractCancelText.Empty();
  for (Int32 c = 0; c < 64; c++) {
    WideString path = SpecialFolderPath(c);
    if (path.IsEmpty())
      continue;
    char name[32];
    std::snprintf(name, sizeof name, "7rEzeFolder%02d", static_cast<int>(c));
    s.variableList.Add(Utf8ToWide(name).Ptr(), path.Ptr());
    for (const FolderAlias &a : kFixedAliases)
      if (a.csidl == c)
        s.variableList.Add(Utf8ToWide(a.name).Ptr(), path.Ptr());
    for (Int32 n : kNumberedAliases)
      if (n == c)
        s.variableList.Add(Utf8ToWide(std::to_string(16384 + n)).Ptr(), path.Ptr());
    for (const FolderAlias &a : kTailAliases)
      if (a.csidl == c)
        s.variableList.Add(Utf8ToWide(a.name).Ptr(), path.Ptr());
  }
}

WideString ExpandEnvironment(const WideString &text) {
  return ExpandEnvironmentValues(text, false);
}

Int32 ReplaceAll(WideString &text, const WChar *find, const WChar *replacement) {
  if (!*find || CompareWide(find, replacement) == 0)
    return 0;
  Int32 count = 0;
  Int32 findLen = static_cast<Int32>(TextLength(find));
  Int32 replLen = static_cast<Int32>(TextLength(replacement));
  for (Int32 pos = 0;;) {
    pos = text.Find(find, pos);
    if (pos < 0)
      return count;
    text.Delete(pos, findLen);
    text.Insert(pos, replacement);
    pos += replLen;
    count++;
  }
}

WideString ExpandVariablesNoTarget(const WideString &text) {
  WideString t = ExpandEnvironment(text);
  ReplaceInstallerVariables(t, false);
  return ExpandEnvironment(t);
}

WideString ExpandVariables(const WideString &text) {
  return Expand(text, false);
}

WideString ExpandCommandVariables(const WideString &text) {
  return Expand(text, true);
}

WideString CommandText(const WideString &text) {
  WideString out;
  for (Int32 i = 0; i < text.Len(); i++) {
    WChar c = text[i];
    if (c == kQuoteStandIn)
      out += u'"';
    else if (c > kBlankStandIns && c <= kBlankStandIns + 32)
      out += static_cast<WChar>(c - kBlankStandIns);
    else
      out += c;
  }
  return out;
}

void PublishVariables() {
  const KeyValueList &list = Settings().variableList;
  for (Int32 i = 0; i < list.Count(); i++) {
    WideString v = ExpandVariables(list[i].value);
    setenv(WideToUtf8(list[i].key).c_str(), WideToUtf8(v).c_str(), 1);
  }
}

WideString SubstituteShortcutVariables(const WideString &text) {
  WideString t = text;
  ReplaceInstallerVariables(t, true);
  const KeyValueList &list = Settings().variableList;
  for (Int32 i = 0; i < list.Count(); i++) {
    const char *env = std::getenv(WideToUtf8(list[i].key).c_str());
    WideString value = ExpandEnvironment(Utf8ToWide(env ? env : ""));
    ReplaceInstallerVariables(value, true);
    WideString pattern = u"%";
    pattern += list[i].key;
    pattern += u"%";
    // Case-insensitive search for %NAME%.
    for (Int32 pos = 0; pos + pattern.Len() <= t.Len();) {
      if (CompareNoCaseN(t.Ptr() + pos, pattern.Ptr(), static_cast<size_t>(pattern.Len())) == 0) {
        t.Delete(pos, pattern.Len());
        t.Insert(pos, value.Ptr());
        pos += value.Len();
      } else {
        pos++;
      }
    }
  }
  return t;
}

} // namespace jamorin
