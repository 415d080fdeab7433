#include "Config.h"

#include <elf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Dialogs.h"
#include "Messages.h"
#include "Threads.h"

namespace jamorin {

namespace {

// Stored with a comma in place of the semicolon so that the program's own
// bytes never hold a complete marker.
char gBeginMarker[] = ",!@Install@!UTF-8!";
char gEndMarker[] = ",!@InstallEnd@!";
bool gCheckOutput = false;

constexpr size_t kScanWindow = 4096;
constexpr UInt64 kScanLimit = 1048576;

const char *const kMultiKeys[] = {"GUIFlags", "MiscFlags", "RunProgram",  "AutoInstall",
                                  "Shortcut", "Delete",    "ExecuteFile", "SetEnvironment"};

const char *const kCommandLineKeys[] = {
    "Title",          "ErrorTitle",         "WarningTitle",      "GUIMode",
    "GUIFlags",       "MiscFlags",          "BeginPrompt",       "InstallPath",
    "ExtractTitle",   "ExtractCancelText",  "ExtractDialogText", "ExtractDialogWidth",
    "SelfDelete",     "ExtractPathTitle",   "ExtractPathText",   "HelpText",
    "OverwriteMode",  "CancelPrompt",       "ExtractPathWidth",  "FinishMessage",
    "ExecuteFile",    "ExecuteParameters",  "Directory",         "Progress",
    "SetEnvironment", "BeginPromptTimeout", "VolumeNameStyle"};

bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0;
}

int DigitValue(WChar c) {
  if (c >= u'0' && c <= u'9')
    return c - u'0';
  if (c >= u'a' && c <= u'z')
    return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z')
    return c - u'A' + 10;
  return -1;
}

void ReportSyntaxError(const std::string &text, size_t at, int line, bool fromCommandLine) {
  if (gCheckOutput) {
    WriteStdOutChar('z');
    return;
  }
  size_t end = at;
  while (end < text.size() && text[end] != '\n' && text[end] != '\r')
    end++;
  WideString piece = Utf8ToWide(text.substr(at, end - at));
  if (fromCommandLine)
    ReportError(false, 32, {piece});
  else
    ReportError(false, 11, {line, piece});
}

} // namespace

void PrepareMarkers() {
  gBeginMarker[0] = ';';
  gEndMarker[0] = ';';
}

void BuildMarkers(UInt16 language, const char *platform, std::string &begin, std::string &end) {
  std::string suffix;
  if (platform && *platform)
    suffix += std::string(":") + platform;
  if (language)
    suffix += ":Language:" + std::to_string(language);
  begin = gBeginMarker;
  end = gEndMarker;
  begin.insert(begin.size() - 1, suffix);
  end.insert(end.size() - 1, suffix);
}

int PlatformNames(const char *names[2]) {
  UInt32 arch = NativeArchitecture();
  if (arch == 0) {
    names[0] = "x86";
    names[1] = "i386";
    return 2;
  }
  if (arch == 9) {
    names[0] = "x64";
    names[1] = "amd64";
    return 2;
  }
  return 0;
}

namespace {

bool ReadAt(ISeekableSource *stream, UInt64 offset, void *data, UInt32 size) {
  if (stream->Seek(static_cast<Int64>(offset), STREAM_SEEK_SET, nullptr) != S_OK)
    return false;
  UInt32 got = 0;
  while (got < size) {
    UInt32 n = 0;
    if (stream->Read(static_cast<Byte *>(data) + got, size - got, &n) != S_OK || n == 0)
      return false;
    got += n;
  }
  return true;
}

} // namespace

UInt64 ProgramImageEnd(ISeekableSource *stream) {
  UInt64 size = 0;
  if (stream->Seek(0, STREAM_SEEK_END, &size) != S_OK)
    return 0;
  Elf64_Ehdr eh;
  if (!ReadAt(stream, 0, &eh, sizeof eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
      eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_phentsize != sizeof(Elf64_Phdr) ||
      (eh.e_shnum != 0 && eh.e_shentsize != sizeof(Elf64_Shdr)))
    return 0;
  // Every extent is checked against the file: the end is only believed
  // when all of it lies in the file.
  UInt64 end = sizeof eh;
  auto extend = [&](UInt64 offset, UInt64 length) {
    if (offset > size || length > size - offset)
      return false;
    end = std::max(end, offset + length);
    return true;
  };
  if (!extend(eh.e_phoff, static_cast<UInt64>(eh.e_phnum) * sizeof(Elf64_Phdr)) ||
      !extend(eh.e_shoff, static_cast<UInt64>(eh.e_shnum) * sizeof(Elf64_Shdr)))
    return 0;
  for (UInt32 i = 0; i < eh.e_phnum; i++) {
    Elf64_Phdr ph;
    if (!ReadAt(stream, eh.e_phoff + i * sizeof ph, &ph, sizeof ph) || !extend(ph.p_offset, ph.p_filesz))
      return 0;
  }
  for (UInt32 i = 0; i < eh.e_shnum; i++) {
    Elf64_Shdr sh;
    if (!ReadAt(stream, eh.e_shoff + i * sizeof sh, &sh, sizeof sh))
      return 0;
    if (sh.sh_type != SHT_NOBITS && !extend(sh.sh_offset, sh.sh_size))
      return 0;
  }
  return end;
}

bool ScanSection(ISeekableSource *stream, const std::string &begin, const std::string &end, std::string &text) {
  text.clear();
  // The block follows the program: the search starts where its image ends.
  if (stream->Seek(static_cast<Int64>(ProgramImageEnd(stream)), STREAM_SEEK_SET, nullptr) != S_OK)
    return false;
  std::vector<Byte> window(kScanWindow);
  size_t have = 0;   // bytes in the window
  UInt64 passed = 0; // bytes of the stream moved out of the window
  bool inSection = false;
  for (;;) {
    if (passed > kScanLimit)
      return !text.empty();
    UInt32 got = 0;
    if (stream->Read(window.data() + have, static_cast<UInt32>(kScanWindow - have), &got) != S_OK)
      return false;
    bool atEnd = got == 0;
    have += got;
    size_t pos = 0;
    // Walk the window; keep a tail shorter than the marker for the next read.
    for (;;) {
      const std::string &m = inSection ? end : begin;
      if (have - pos < m.size())
        break;
      if (std::memcmp(window.data() + pos, m.data(), m.size()) == 0) {
        pos += m.size();
        if (inSection)
          return true;
        inSection = true;
        continue;
      }
      if (inSection) {
        if (window[pos] == 0)
          return false;
        text += static_cast<char>(window[pos]);
      }
      pos++;
    }
    if (atEnd)
      return false;
    std::memmove(window.data(), window.data() + pos, have - pos);
    have -= pos;
    passed += pos;
  }
}

bool ReadConfigSections(ISeekableSource *stream, std::string &text) {
  std::string b, e, piece;
  const char *platforms[2];
  int nPlatforms = PlatformNames(platforms);
  bool found = false;
  BuildMarkers(0, nullptr, b, e);
  if (ScanSection(stream, b, e, piece)) {
    found = true;
    text = piece;
  }
  for (int i = 0; i < nPlatforms; i++) {
    BuildMarkers(0, platforms[i], b, e);
    if (ScanSection(stream, b, e, piece)) {
      found = true;
      if (!text.empty())
        text += "\r\n";
      text += piece;
    }
  }
  UInt16 language = ChooseLanguage();
  BuildMarkers(language, nullptr, b, e);
  if (ScanSection(stream, b, e, piece)) {
    found = true;
    text += piece;
  }
  for (int i = 0; i < nPlatforms; i++) {
    BuildMarkers(language, platforms[i], b, e);
    if (ScanSection(stream, b, e, piece)) {
      found = true;
      if (!text.empty())
        text += "\r\n";
      text += piece;
    }
  }
  return found;
}

void SetConfigCheckOutput(bool on) {
  gCheckOutput = on;
}

bool IsMultiValuedKey(const WideString &key) {
  std::string k = WideToUtf8(key);
  for (const char *m : kMultiKeys)
    if (k.rfind(m, 0) == 0)
      return true;
  return false;
}

bool ParseConfigText(const std::string &text, KeyValueList &list, bool fromCommandLine) {
  size_t i = 0;
  const size_t n = text.size();
  auto lineOf = [&](size_t at) {
    int line = 1;
    for (size_t k = 0; k < at && k < n; k++)
      if (text[k] == '\n')
        line++;
    return line;
  };
  auto skipBlanks = [&]() {
    for (;;) {
      while (i < n && IsWhite(text[i]))
        i++;
      if (i < n && text[i] == ';') {
        while (i < n && text[i] != '\n')
          i++;
        continue;
      }
      return;
    }
  };
  auto fail = [&](size_t at) {
    ReportSyntaxError(text, at, lineOf(at), fromCommandLine);
    return false;
  };
  for (;;) {
    skipBlanks();
    if (i >= n)
      return true;
    size_t keyStart = i;
    while (i < n && !IsWhite(text[i]) && text[i] != '=')
      i++;
    if (i == keyStart)
      return fail(keyStart);
    std::string key = text.substr(keyStart, i - keyStart);
    skipBlanks();
    if (i >= n || text[i] != '=')
      return fail(keyStart);
    i++;
    skipBlanks();
    if (i >= n)
      return fail(keyStart);
    WideString wkey = Utf8ToWide(key);
    // A command-line argument holds the one entry of its key: a further
    // entry behind it (Title="x"RunProgram="y") would let the command line
    // set keys that it may not set.
    auto endOfArgument = [&]() {
      skipBlanks();
      return i >= n || !fromCommandLine;
    };
    if (text[i] == '-') {
      list.RemoveKey(wkey.Ptr());
      i++;
      if (!endOfArgument())
        return fail(i);
      continue;
    }
    if (text[i] != '"')
      return fail(keyStart);
    i++;
    std::string value;
    bool rtf = false;
    for (;;) {
      if (i >= n)
        return fail(keyStart);
      char c = text[i];
      if (rtf) {
        if (c == '\\' && i + 1 < n && text[i + 1] == '"') {
          value += '"';
          i += 2;
          continue;
        }
        if (c == '"' || c == 0) {
          i++;
          break;
        }
        value += c;
        i++;
        continue;
      }
      if (c == '"') {
        i++;
        break;
      }
      if (text.compare(i, 5, "{\\rtf") == 0) {
        rtf = true;
        continue;
      }
      if (c == '\\' && i + 1 < n) {
        char d = text[i + 1];
        if (d == '"' || d == '\\') {
          value += d;
          i += 2;
          continue;
        }
        if (d == 'n' || d == 't') {
          value += d == 'n' ? '\n' : '\t';
          i += 2;
          continue;
        }
      }
      value += c;
      i++;
    }
    WideString wvalue = DecodeEscapes(Utf8ToWide(value));
    if (key == "SetEnvironment" && wvalue.Find(u'=') <= 0)
      return fail(keyStart);
    Int32 at = 0;
    if (!IsMultiValuedKey(wkey) && list.FindValue(wkey.Ptr(), at))
      list.SetValue(at, wvalue.Ptr());
    else
      list.Add(wkey.Ptr(), wvalue.Ptr());
    if (!endOfArgument())
      return fail(i);
  }
}

Int32 ParseCommandLineKey(const WideString &line, Int32 pos, KeyValueList &list) {
  const WChar *p = line.Ptr() + pos;
  bool known = false;
  for (const char *k : kCommandLineKeys) {
    WideString wk = Utf8ToWide(k);
    if (CompareNoCaseN(p, wk.Ptr(), static_cast<size_t>(wk.Len())) == 0 && p[wk.Len()] == u'=') {
      known = true;
      break;
    }
  }
  if (!known)
    return -1;
  Int32 end = pos;
  bool quoted = false;
  while (end < line.Len()) {
    WChar c = line[end];
    if (c == u'\\' && end + 1 < line.Len() && line[end + 1] == u'"') {
      end += 2;
      continue;
    }
    if (c == u'"')
      quoted = !quoted;
    if (!quoted && c <= 32)
      break;
    end++;
  }
  std::string arg = WideToUtf8(line.Mid(pos, end - pos));
  if (!ParseConfigText(arg, list, true))
    return kCommandLineKeyError;
  return end;
}

WideString DecodeEscapes(const WideString &text) {
  WideString out;
  Int32 n = text.Len();
  for (Int32 i = 0; i < n; i++) {
    WChar c = text[i];
    if (c == u'~' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
      int digits = text[i + 1] == u'x' ? 2 : 4;
      int v[4];
      bool ok = i + 1 + digits <= n - 1;
      for (int k = 0; ok && k < digits; k++) {
        v[k] = DigitValue(text[i + 2 + k]);
        if (v[k] < 0)
          ok = false;
      }
      if (ok) {
        if (digits == 2) {
          // One byte of the 8-bit code page; Latin-1 here.
          out += static_cast<WChar>(((v[0] << 4) | v[1]) & 0xFF);
        } else {
          out += static_cast<WChar>((((v[0] << 4) | v[1]) << 8 | ((v[2] << 4) | v[3])) & 0xFFFF);
        }
        i += 1 + digits;
        continue;
      }
    }
    out += c;
  }
  return out;
}

Int32 ParseFlagValue(const WChar *text, Int32 &flags) {
  Int32 i = 0;
  while ((text[i] >= u'0' && text[i] <= u'9') || text[i] == u'+' || text[i] == u'-') {
    Int32 j = i;
    bool negative = false;
    if (text[j] == u'+' || text[j] == u'-')
      negative = text[j++] == u'-';
    Int64 n = 0;
    // A longer number stays at the largest flag value.
    while (text[j] >= u'0' && text[j] <= u'9') {
      n = n * 10 + (text[j++] - u'0');
      if (n > 0x7FFFFFFF)
        n = 0x7FFFFFFF;
    }
    if (negative)
      n = -n;
    while (text[i] == u'+' || text[i] == u'-')
      i++;
    while (text[i] >= u'0' && text[i] <= u'9')
      i++;
    if (n > 0)
      flags |= static_cast<Int32>(n);
    else
      flags &= static_cast<Int32>(n - 1);
  }
  return i;
}

const WideString *ConfigValue(const WChar *key) {
  Int32 at = 0;
  return Settings().config.FindValue(key, at);
}

void ApplySettings(const KeyValueList &list) {
  InstallerSettings &s = Settings();
  auto value = [&](const WChar *key) {
    Int32 at = 0;
    return list.FindValue(key, at);
  };
  auto decimal = [](const WideString &v) {
    Int64 n = 0;
    // A longer number stays at the largest width.
    for (Int32 i = 0; i < v.Len() && v[i] >= u'0' && v[i] <= u'9'; i++) {
      n = n * 10 + (v[i] - u'0');
      if (n > 0x7FFFFFFF)
        n = 0x7FFFFFFF;
    }
    return static_cast<Int32>(n);
  };
  if (const WideString *v = value(u"Title")) {
    s.title = *v;
    s.errorTitle = *v;
    s.errorTitle += LoadMessage(4);
    s.warningTitle = *v;
    s.warningTitle += LoadMessage(41);
  }
  if (const WideString *v = value(u"ErrorTitle"))
    s.errorTitle = *v;
  if (const WideString *v = value(u"WarningTitle"))
    s.warningTitle = *v;
  if (const WideString *v = value(u"ExtractTitle"))
    s.extractTitle = *v;
  if (const WideString *v = value(u"Progress"))
    if (CompareNoCaseN(v->Ptr(), u"no", 3) == 0)
      s.guiMode = 2;
  if (const WideString *v = value(u"GUIMode"))
    if ((*v)[0] >= u'0' && (*v)[0] <= u'2')
      s.guiMode = (*v)[0] - u'0';
  if (const WideString *v = value(u"OverwriteMode")) {
    Int32 flags = s.overwriteMode | s.overwriteFlags;
    if ((*v)[0] != u'+' && (*v)[0] != u'-')
      flags = 0;
    ParseFlagValue(v->Ptr(), flags);
    if ((flags & 7) < 3)
      s.overwriteMode = flags & 7;
    s.overwriteFlags = flags & ~7;
  }
  for (Int32 at = 0;; at++) {
    const WideString *v = list.FindValue(u"GUIFlags", at);
    if (!v)
      break;
    if (s.guiFlags == -1 || ((*v)[0] != u'+' && (*v)[0] != u'-'))
      s.guiFlags = 0;
    ParseFlagValue(v->Ptr(), s.guiFlags);
  }
  for (Int32 at = 0;; at++) {
    const WideString *v = list.FindValue(u"MiscFlags", at);
    if (!v)
      break;
    if ((*v)[0] != u'+' && (*v)[0] != u'-')
      s.miscFlags = 0;
    ParseFlagValue(v->Ptr(), s.miscFlags);
  }
  if (const WideString *v = value(u"ExtractCancelText"))
    s.extractCancelText = *v;
  if (const WideString *v = value(u"ExtractDialogText"))
    s.extractDialogText = *v;
  if (const WideString *v = value(u"ExtractDialogWidth"))
    s.extractDialogWidth = decimal(*v);
  if (const WideString *v = value(u"ExtractPathWidth"))
    s.extractPathWidth = decimal(*v);
  if (const WideString *v = value(u"ExtractPathTitle"))
    s.extractPathTitle = *v;
  if (const WideString *v = value(u"ExtractPathText"))
    s.extractPathText = *v;
  if (const WideString *v = value(u"CancelPrompt"))
    s.cancelPrompt = *v;
  if (const WideString *v = value(u"VolumeNameStyle"))
    if ((*v)[0] >= u'0' && (*v)[0] <= u'9')
      s.volumeNameStyle = (*v)[0] - u'0';
}

} // namespace jamorin
