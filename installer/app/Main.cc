// The installer's entry point: the command line, the order of all steps
// and the exit codes.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "Config.h"
#include "Dialogs.h"
#include "Extract.h"
#include "FolderDecoder.h"
#include "Messages.h"
#include "Run.h"
#include "Shortcuts.h"
#include "SystemError.h"
#include "Variables.h"
#include "VolumeStream.h"

using namespace jamorin;

namespace {

enum TestMode : Int32 {
  kTestNone = 0,
  kTestDialogs = 1,
  kTestDialogList = 2,
  kTestArchive = 3,
  kTestCheck = 4,
  kTestCheckOnly = 5
};

const UInt32 kOptionWords[5] = {1, 0x37F, 0x1F, 0x17F, 7};

bool IsAlnum(WChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The arguments joined into one command line, quoted where needed.  An
// argument that carries double quotes of its own is taken as written, so
// that a key argument such as -Title="My Title" keeps its form.
WideString JoinArguments(int argc, char **argv) {
  WideString line;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    bool quote = a.empty() || (a.find_first_of(" \t") != std::string::npos && a.find('"') == std::string::npos);
    line += u" ";
    if (quote)
      line += u"\"";
    line += Utf8ToWide(a);
    if (quote)
      line += u"\"";
  }
  return line;
}

void SkipBlanks(const WideString &s, Int32 &pos) {
  while (pos < s.Len() && s[pos] <= 32)
    pos++;
}

// A switch: '-', "--" or '/' and the name (any case), then a blank, ':'
// or the end.  Returns the position after the name, or -1.
Int32 MatchSwitch(const WideString &s, Int32 pos, const char *name) {
  SkipBlanks(s, pos);
  if (pos >= s.Len())
    return -1;
  if (s[pos] == u'/') {
    pos++;
  } else if (s[pos] == u'-') {
    pos++;
    if (pos < s.Len() && s[pos] == u'-')
      pos++;
  } else {
    return -1;
  }
  WideString n = Utf8ToWide(name);
  if (pos + n.Len() > s.Len() || CompareNoCaseN(s.Ptr() + pos, n.Ptr(), static_cast<size_t>(n.Len())) != 0)
    return -1;
  pos += n.Len();
  if (pos < s.Len() && s[pos] > 32 && s[pos] != u':')
    return -1;
  return pos;
}

void SkipToken(const WideString &s, Int32 &pos) {
  while (pos < s.Len() && s[pos] > 32)
    pos++;
  SkipBlanks(s, pos);
}

Int32 ParseDecimal(const WideString &s, Int32 &pos) {
  Int64 v = 0;
  while (pos < s.Len() && s[pos] >= u'0' && s[pos] <= u'9') {
    v = v * 10 + (s[pos++] - u'0');
    if (v > 0x7FFFFFFF)
      v = 0x7FFFFFFF;
  }
  return static_cast<Int32>(v);
}

void ShowVersion() {
  InstallerSettings &s = Settings();
  s.guiFlags = 8;
  WideString text = LoadMessage(1);
  for (UInt32 i = 0; i < CodecCount(); i++) {
    text += CodecAt(i)->name;
    text += u", ";
  }
  text += u"Volumes";
  char buf[96];
  std::snprintf(buf, sizeof buf, " \n\t%X - %03X - %03X - %03X - %03X", kOptionWords[0], kOptionWords[1],
                kOptionWords[2], kOptionWords[3], kOptionWords[4]);
  text += Utf8ToWide(buf);
  text += u"\n";
  ShowHelpText(s.title, text);
}

bool WriteConfigFile(const WideString &path, const std::string &text) {
  std::string p = SystemPath(path);
  FILE *f = std::fopen(p.c_str(), "wb");
  if (!f) {
    Int32 a = path.ReverseFind(u'\\'), b = path.ReverseFind(u'/');
    Int32 sep = a > b ? a : b;
    if (sep < 0 || !CreateFolderPath(path.Left(sep)))
      return false;
    f = std::fopen(p.c_str(), "wb");
    if (!f)
      return false;
  }
  std::string begin, end;
  BuildMarkers(0, nullptr, begin, end);
  std::string all = "\xEF\xBB\xBF" + begin + text + end;
  bool ok = std::fwrite(all.data(), 1, all.size(), f) == all.size();
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

// A switch that acts like a configuration entry: Key="value-up-to-blank".
bool AddSwitchEntry(const char *key, const WideString &line, Int32 valuePos) {
  Int32 end = valuePos;
  while (end < line.Len() && line[end] > 32)
    end++;
  WideString arg = Utf8ToWide(key);
  arg += u"=\"";
  arg += line.Mid(valuePos, end - valuePos);
  arg += u"\"";
  return ParseCommandLineKey(arg, 0, Settings().config) != kCommandLineKeyError;
}

// Reads the ordinary switches; false on a wrong key-and-value argument.
bool ReadOrdinarySwitches(const WideString &line, Int32 pos) {
  CommandLineState &cl = CommandLine();
  auto blankOrEnd = [&](Int32 k) { return k >= line.Len() || line[k] <= 32; };
  for (;;) {
    SkipBlanks(line, pos);
    if (pos >= line.Len())
      return true;
    WChar lead = line[pos];
    if (lead != u'/' && lead != u'-')
      break;
    Int32 p = pos + 1;
    auto is = [&](const char *prefix) {
      size_t n = std::strlen(prefix);
      WideString w = Utf8ToWide(prefix);
      return p + static_cast<Int32>(n) <= line.Len() && CompareNoCaseN(line.Ptr() + p, w.Ptr(), n) == 0;
    };
    if (line[p] == u'!') {
      cl.extraArguments = line.Mid(p + 1);
      return true;
    }
    if (is("ai")) {
      Int32 k = p + 2;
      Int32 start = k;
      while (k < line.Len() && IsAlnum(line[k]))
        k++;
      if (!blankOrEnd(k))
        break;
      cl.silent = cl.autoInstall = true;
      cl.autoInstallLetters = line.Mid(start, k - start);
      pos = k;
      continue;
    }
    if (is("om")) {
      if (!AddSwitchEntry("OverwriteMode", line, p + 2))
        return false;
    } else if (is("gm")) {
      WChar d = p + 2 < line.Len() ? line[p + 2] : 0;
      if (d < u'0' || d > u'2' || !blankOrEnd(p + 3))
        break;
      if (!AddSwitchEntry("GUIMode", line, p + 2))
        return false;
    } else if (is("gf")) {
      if (!AddSwitchEntry("GUIFlags", line, p + 2))
        return false;
    } else if (is("mf")) {
      if (!AddSwitchEntry("MiscFlags", line, p + 2))
        return false;
    } else if (is("sd")) {
      WChar d = p + 2 < line.Len() ? line[p + 2] : 0;
      if ((d != u'0' && d != u'1') || !blankOrEnd(p + 3))
        break;
      if (!AddSwitchEntry("SelfDelete", line, p + 2))
        return false;
    } else if (is("nr")) {
      if (!blankOrEnd(p + 2))
        break;
      cl.noRun = true;
    } else if (is("fm")) {
      Int32 k = p + 2;
      if (k >= line.Len() || line[k] < u'0' || line[k] > u'9')
        break;
      Int32 v = ParseDecimal(line, k);
      if (!blankOrEnd(k))
        break;
      Settings().finishMessageTimeout = v;
    } else if (is("bpt")) {
      if (!AddSwitchEntry("BeginPromptTimeout", line, p + 3))
        return false;
    } else if (is("y") && blankOrEnd(p + 1)) {
      cl.silent = true;
    } else if ((is("?") || is("h")) && blankOrEnd(p + 1)) {
      cl.showHelp = true;
    } else {
      Int32 r = ParseCommandLineKey(line, p, Settings().config);
      if (r == kCommandLineKeyError)
        return false;
      if (r < 0)
        break;
      pos = r;
      continue;
    }
    SkipToken(line, pos);
  }
  cl.extraArguments = line.Mid(pos);
  return true;
}

void PrintDialogLetters() {
  InstallerSettings &s = Settings();
  auto has = [](const WChar *k) { return ConfigValue(k) != nullptr; };
  if (has(u"BeginPrompt"))
    WriteStdOutChar('b');
  if (s.guiFlags & 256)
    WriteStdOutChar('c');
  if ((s.guiFlags & 128) && !(s.guiFlags & 64))
    WriteStdOutChar('p');
  if (s.guiMode != 2)
    WriteStdOutChar('e');
  if (has(u"ErrorTitle"))
    WriteStdOutChar('z');
  if (has(u"FinishMessage"))
    WriteStdOutChar('f');
  if (has(u"HelpText"))
    WriteStdOutChar('h');
  if (has(u"WarningTitle"))
    WriteStdOutChar('w');
}

ProgressSimulation Simulation() {
  ProgressSimulation sim;
  sim.enabled = true;
  sim.tickMs = Settings().testTimeout * 10;
  return sim;
}

Int32 ShowTestDialogs() {
  InstallerSettings &s = Settings();
  Int32 result = 0;
  const WideString &letters = s.testDialogs;
  for (Int32 i = 0; i < letters.Len(); i++) {
    WChar c = letters[i];
    bool upper = c >= u'A' && c <= u'Z';
    WChar l = upper ? static_cast<WChar>(c + 32) : c;
    const WideString *v = nullptr;
    bool wanted = upper;
    switch (l) {
    case u'b': {
      v = ConfigValue(u"BeginPrompt");
      if (!v && !upper)
        break;
      bool shift;
      AskBeginPrompt(s.title, v ? *v : WideString(u"BeginPrompt"), shift);
      wanted = true;
      break;
    }
    case u'c':
      if (!upper && !(s.guiFlags & 256))
        break;
      {
        Int32 saved = s.guiFlags;
        s.guiFlags |= 256;
        ConfirmCancel(false);
        s.guiFlags = saved;
      }
      wanted = true;
      break;
    case u'e':
      if (!upper && s.guiMode == 2)
        break;
      RunProgressDialog(Simulation());
      wanted = true;
      break;
    case u'f': {
      v = ConfigValue(u"FinishMessage");
      Int32 t = s.finishMessageTimeout == -1 ? 1 : s.finishMessageTimeout;
      if (!upper && (!v || t <= 0))
        break;
      ShowFinishMessage(s.title, v ? *v : WideString(u"FinishMessage"), t > 0 ? t : 0);
      wanted = true;
      break;
    }
    case u'h':
      v = ConfigValue(u"HelpText");
      if (!v && !upper)
        break;
      ShowHelpText(s.title, v ? *v : WideString(LoadMessage(24)));
      wanted = true;
      break;
    case u'p':
      if (!upper && !((s.guiFlags & 128) && !(s.guiFlags & 64)))
        break;
      AskExtractionPath();
      wanted = true;
      break;
    case u'w':
      if (!upper && !ConfigValue(u"WarningTitle"))
        break;
      ShowWarningBox(LoadMessage(42));
      wanted = true;
      break;
    case u'z':
      if (!upper && !ConfigValue(u"ErrorTitle"))
        break;
      ShowErrorBox(LoadMessage(15));
      wanted = true;
      break;
    default:
      continue;
    }
    if (!wanted)
      result = 100;
  }
  return result;
}

// -sfxtest: returns an exit code when the run ends here, else -1.
Int32 ReadTestSwitch(const WideString &line, Int32 &pos, bool &configFileGiven, WideString &configFile) {
  InstallerSettings &s = Settings();
  Int32 p = MatchSwitch(line, pos, "sfxtest");
  if (p < 0)
    return -1;
  if (p >= line.Len() || line[p] != u':' || p + 1 >= line.Len())
    return 100;
  WChar mode = line[p + 1];
  Int32 k = p + 2;
  auto seconds = [&]() {
    s.testTimeout = 10;
    if (k < line.Len() && line[k] == u':') {
      k++;
      Int32 v = ParseDecimal(line, k);
      if (v >= 1 && v <= 3600)
        s.testTimeout = v;
    }
  };
  switch (mode) {
  case u'a':
  case u'A':
    s.testMode = kTestArchive;
    break;
  case u'c':
  case u'C':
    s.testMode = (k < line.Len() && line[k] == u'c') ? kTestCheckOnly : kTestCheck;
    if (s.testMode == kTestCheckOnly)
      k++;
    break;
  case u'd':
    s.testMode = kTestDialogs;
    seconds();
    break;
  case u'D': {
    if (k >= line.Len() || line[k] != u':')
      return 100;
    Int32 start = ++k;
    while (k < line.Len() && line[k] > 32 && line[k] != u':')
      k++;
    if (k == start)
      return 100;
    s.testDialogs = line.Mid(start, k - start);
    s.testMode = kTestDialogList;
    seconds();
    break;
  }
  case u'o':
  case u'O': {
    if (k >= line.Len() || line[k] != u':')
      return 100;
    k++;
    Int32 n = ParseDecimal(line, k);
    return n >= 1 && n <= 5 ? static_cast<Int32>(kOptionWords[n - 1]) : 0;
  }
  case u'v':
  case u'V':
    return 0x4834;
  default:
    return 100;
  }
  pos = k;
  SkipToken(line, pos);
  Int32 c = MatchSwitch(line, pos, "sfxconfig");
  if (c >= 0) {
    pos = c;
    if (pos < line.Len() && line[pos] == u':')
      pos++;
    configFile = SplitFirstToken(line, pos);
    configFileGiven = !configFile.IsEmpty();
  }
  return -1;
}

// Whether the arguments ask for an unattended run (-y, or -ai with its
// letters).  Read before the configuration, so that no failure before the
// switches proper are read waits for a person either.
bool AsksForUnattendedRun(int argc, char **argv) {
  for (int i = 1; i < argc; i++) {
    const char *a = argv[i];
    if (a[0] != '-' && a[0] != '/')
      continue;
    if ((a[1] == 'y' || a[1] == 'Y') && a[2] == 0)
      return true;
    if ((a[1] == 'a' || a[1] == 'A') && (a[2] == 'i' || a[2] == 'I')) {
      const char *k = a + 3;
      while (*k && IsAlnum(static_cast<WChar>(*k)))
        k++;
      if (*k == 0)
        return true;
    }
  }
  return false;
}

// Follows the program's name.
const char kUsage[] = " [special switch] [switches] [arguments for the program]\n"
                      "An installer is this program followed by its configuration block and a\n"
                      "7z archive; run it to extract the archive and run the configured programs.\n"
                      "\n"
                      "Special switches (first on the command line, in this order):\n"
                      "  -sfxlang:N          interface language N (1 to 65535)\n"
                      "  -sfxversion         show the version text and the supported methods\n"
                      "  -sfxwaitall:D CMD   run CMD and wait for every process it starts\n"
                      "  -sfxelevation       this run is the elevated restart\n"
                      "  -sfxtest:MODE       test run (a, c, cc, d[:S], D:LETTERS[:S], o:N, v),\n"
                      "                      optionally followed by -sfxconfig[:]FILE\n"
                      "  -sfxconfig[:]FILE   write the configuration to FILE and exit\n"
                      "\n"
                      "Switches:\n"
                      "  -y                  unattended: no dialog waits, errors go to standard error\n"
                      "  -ai[LETTERS]        unattended, running the AutoInstall[LETTER] programs\n"
                      "  -om<value>          OverwriteMode\n"
                      "  -gm<0|1|2>          GUIMode\n"
                      "  -gf<value>          GUIFlags\n"
                      "  -mf<value>          MiscFlags\n"
                      "  -sd<0|1>            SelfDelete\n"
                      "  -nr                 with InstallPath: extract only, run nothing\n"
                      "  -fm<seconds>        time the finish message stays\n"
                      "  -bpt<value>         BeginPromptTimeout\n"
                      "  -?, -h              show the configuration's HelpText\n"
                      "  -<Key>=\"value\"      a configuration entry\n"
                      "  -!                  end of switches: the rest goes to the program\n"
                      "  --help              show this text\n"
                      "\n"
                      "Exit status: 0 success, 2 the installer file cannot be opened, 3 no\n"
                      "configuration, 4 configuration error, 5 declined, 6 AutoInstall key\n"
                      "missing, 7 nothing to run, 8 extraction failed, 9 a program could not be\n"
                      "started, 11 the elevated restart failed, 32 a wrong key argument.\n";

void OnAllocationFailure() {
  std::set_new_handler(nullptr);
  std::fprintf(stderr, "Jarvoc SFX: Could not allocate memory\n");
  throw std::bad_alloc();
}

// An interrupt, a termination or a hang-up ends the installer as the
// signal would, but first removes the item it was writing (what that was
// to replace stays) and the temporary folder it made, as a cancel does,
// and ends its progress line on the terminal.
void OnTerminatingSignal(int sig) {
  RemovePendingItem();
  RemoveTemporaryFolder();
  EndProgressLine();
  signal(sig, SIG_DFL);
  raise(sig);
}

// For the signals the installer was not started ignoring.
void InstallSignalCleanup() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old = {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
      continue;
    struct sigaction action = {};
    action.sa_handler = OnTerminatingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(sig, &action, nullptr);
  }
}

int Run(int argc, char **argv) {
  std::set_new_handler(OnAllocationFailure);
  InstallSignalCleanup();
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    const char *slash = std::strrchr(argv[0], '/');
    std::printf("Usage: %s", slash ? slash + 1 : argv[0]);
    std::fputs(kUsage, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  InstallerSettings &s = Settings();
  CommandLineState &cl = CommandLine();
  SetUnattended(AsksForUnattendedRun(argc, argv));
  PrepareMarkers();
  DialogsAvailable();

  WideString line = DecodeEscapes(JoinArguments(argc, argv));
  Int32 pos = 0;
  SkipBlanks(line, pos);

  // -sfxlang:<n>
  {
    Int32 p = MatchSwitch(line, pos, "sfxlang");
    if (p >= 0 && p < line.Len() && line[p] == u':') {
      p++;
      Int32 n = ParseDecimal(line, p);
      if (n >= 1 && n <= 65535)
        s.language = static_cast<UInt16>(n);
      pos = p;
      SkipToken(line, pos);
    }
  }
  CollectFolderVariables();
  InstallMemoryQuestion();

  char self[4096];
  ssize_t selfLen = readlink("/proc/self/exe", self, sizeof self - 1);
  if (selfLen > 0) {
    self[selfLen] = 0;
    SetSelfPath(self);
  }

  if (MatchSwitch(line, pos, "sfxversion") >= 0) {
    ShowVersion();
    return 0;
  }
  // Started by RunInJob: the program and its arguments come one per
  // element and must reach the program unchanged.
  if (argc >= 2 && IsWaitHelperArgument(argv[1]))
    return RunWaitHelperArguments(argc, argv);
  if (Int32 p = MatchSwitch(line, pos, "sfxwaitall"); p >= 0)
    return RunWaitHelper(line.Mid(p));
  if (Int32 p = MatchSwitch(line, pos, "sfxelevation"); p >= 0) {
    cl.elevated = true;
    pos = p;
    SkipBlanks(line, pos);
  }
  if (selfLen <= 0) {
    SetLastSystemErrorFromErrno();
    ReportError(true, 6, {});
    return 1;
  }
  WideString modulePath = Utf8ToWide(self);
  bool configFileGiven = false;
  WideString configFile;
  Int32 testExit = ReadTestSwitch(line, pos, configFileGiven, configFile);
  if (testExit >= 0)
    return testExit;
  if (configFileGiven && s.testMode != kTestArchive)
    modulePath = configFile;
  SetAnyTestRun(s.testMode != kTestNone);
  SetArchiveTestRun(s.testMode == kTestArchive);
  SetConfigCheckOutput(s.testMode == kTestCheck || s.testMode == kTestCheckOnly);
  SetDialogListRun(s.testMode == kTestDialogList);

  SetModulePath(modulePath);
  if (!s.moduleFolder.IsEmpty() || modulePath.Find(u'/') >= 0) {
    WideString t = s.moduleName;
    Int32 dot = t.ReverseFind(u'.');
    if (dot > 0)
      t = t.Left(dot);
    s.title = t;
    s.errorTitle = t;
    s.errorTitle += LoadMessage(4);
  }

  ComPtr<CVolumeStream> volumes(new CVolumeStream());
  if (!volumes->OpenFirstVolume(s.modulePath)) {
    SetLastSystemErrorFromErrno();
    ReportError(true, 7, {s.modulePath});
    return 2;
  }
  std::string configText;
  if (!ReadConfigSections(volumes.get(), configText)) {
    ReportError(false, 9, {});
    return 3;
  }
  if (s.testMode == kTestNone) {
    Int32 p = MatchSwitch(line, pos, "sfxconfig");
    if (p >= 0) {
      if (p < line.Len() && line[p] == u':')
        p++;
      SkipBlanks(line, p);
      if (p < line.Len()) {
        // The rest of the line is the file name.  A name with blanks given
        // as one argument came into the line in quotes of our own making,
        // which are no part of it.
        WideString file = line.Mid(p);
        if (file.Len() >= 2 && file[0] == u'"' && file.Find(u'"', 1) == file.Len() - 1)
          file = file.Mid(1, file.Len() - 2);
        if (!WriteConfigFile(file, configText)) {
          ReportError(true, 10, {});
          return 4;
        }
      }
      return 0;
    }
  }
  if (!ParseConfigText(configText, s.config, false))
    return 4;
  if (s.testMode == kTestCheckOnly)
    return 0;

  Int32 count = 0;
  const Int32 *numbers = MessageNumbers(count);
  for (Int32 i = 0; i < count; i++) {
    char name[32];
    std::snprintf(name, sizeof name, "7rEzeString%d", static_cast<int>(numbers[i]));
    s.variableList.Add(Utf8ToWide(name).Ptr(), LoadMessage(numbers[i]));
  }

  if (!ReadOrdinarySwitches(line, pos))
    return 32;
  SetUnattended(cl.silent);
  ApplySettings(s.config);

  if (!cl.elevated && (s.miscFlags & 4) && geteuid() != 0) {
    // The installer cannot raise its own rights here.
    WideString cmd = u"\"";
    cmd += s.modulePath;
    cmd += u"\" -sfxelevation";
    if (!RunShell(cmd, kRunElevated, WideString())) {
      ReportError(true, 16, {cmd});
      return 11;
    }
    return 0;
  }

  for (Int32 at = 0;; at++) {
    const WideString *v = s.config.FindValue(u"SetEnvironment", at);
    if (!v)
      break;
    Int32 eq = v->Find(u'=');
    s.variableList.Add(v->Left(eq).Ptr(), v->Mid(eq + 1).Ptr());
  }
  PublishVariables();
  if (s.guiFlags == -1)
    s.guiFlags = 0;

  if (cl.showHelp) {
    const WideString *h = ConfigValue(u"HelpText");
    ShowHelpText(s.title, h ? *h : WideString(LoadMessage(24)));
    return 0;
  }

  if (cl.silent)
    s.guiFlags &= ~256;
  if (const WideString *p = ConfigValue(u"InstallPath"))
    s.targetFolder = ExpandVariablesNoTarget(*p);
  if (const WideString *t = ConfigValue(u"BeginPromptTimeout")) {
    Int32 k = 0;
    bool negative = t->Len() > 0 && (*t)[0] == u'-';
    if (negative || (t->Len() > 0 && (*t)[0] == u'+'))
      k++;
    s.beginPromptTimeout = ParseDecimal(*t, k);
    if (negative)
      s.beginPromptTimeout = -s.beginPromptTimeout;
  }
  if (s.testMode == kTestCheck) {
    PrintDialogLetters();
    return 0;
  }
  if (s.testMode == kTestDialogList)
    return ShowTestDialogs();

  WideString programKey;
  for (;;) {
    const WideString *prompt = ConfigValue(u"BeginPrompt");
    if (prompt && !cl.silent) {
      bool shift = false;
      if (!AskBeginPrompt(s.title, *prompt, shift))
        return 5;
      if (shift)
        cl.autoInstall = true;
      if (s.promptTimedOut)
        s.guiFlags &= ~128;
    }
    if (cl.autoInstall) {
      const WideString &letters = cl.autoInstallLetters;
      WideString first = u"AutoInstall";
      if (!letters.IsEmpty())
        first += letters[0];
      for (Int32 i = 0; i == 0 || (i < letters.Len() && IsAlnum(letters[i])); i++) {
        WideString key = u"AutoInstall";
        if (i < letters.Len())
          key += letters[i];
        if (!ConfigValue(key.Ptr())) {
          ReportError(false, 14, {key});
          return 6;
        }
      }
      programKey = first;
    } else if (ConfigValue(u"ExecuteFile")) {
      programKey = u"ExecuteFile";
    } else if (ConfigValue(u"RunProgram")) {
      programKey = u"RunProgram";
    }
    if (cl.autoInstall || cl.silent || !((s.guiFlags & 128) && !(s.guiFlags & 64)))
      break;
    if (AskExtractionPath())
      break;
    if (!s.backPressed)
      return 5;
  }

  if (s.targetFolder.IsEmpty()) {
    s.targetFolder = MakeTemporaryFolder();
    if (s.targetFolder.IsEmpty()) {
      ReportError(true, 12, {Utf8ToWide("JarvocSfx")});
      return 8;
    }
    s.targetIsTemporary = true;
    NoteTemporaryFolder(SystemPath(s.targetFolder));
  } else {
    s.targetIsTemporary = false;
    WChar last = s.targetFolder[s.targetFolder.Len() - 1];
    if ((last == u'\\' || last == u'/') && s.targetFolder.Len() > 1)
      s.targetFolder.Delete(s.targetFolder.Len() - 1, 1);
  }
  if (cl.silent)
    s.miscFlags |= 3;

  Int32 failed;
  if (s.testMode == kTestDialogs) {
    failed = RunProgressDialog(Simulation()) == 1 ? 0 : 1;
  } else {
    failed = ExtractArchive(volumes.get(), s.targetFolder);
  }
  volumes.Release();
  if (failed) {
    // Only a folder this run made is removed.
    if (s.targetIsTemporary) {
      ForgetTemporaryFolder();
      if (s.testMode == kTestNone)
        DeleteTree(SystemPath(s.targetFolder));
      else
        rmdir(SystemPath(s.targetFolder).c_str());
    }
    return 8;
  }

  PublishVariables();
  if (!cl.noRun || s.targetIsTemporary) {
    Int32 r = RunConfiguredPrograms(programKey);
    if (r != 0)
      return r;
    if (s.testMode == kTestNone) {
      PublishVariables();
      ForEachKeyVariant(ShortcutEntry, s.config, u"Shortcut", cl.autoInstallLetters, cl.shortcutSelector);
      if (chdir(SystemPath(s.moduleFolder).c_str()) != 0) {
        // The Delete entries then resolve against the old folder.
      }
      ForEachKeyVariant(DeleteEntry, s.config, u"Delete", cl.autoInstallLetters, cl.deleteSelector);
      if (s.targetIsTemporary) {
        ForgetTemporaryFolder();
        DeleteTree(SystemPath(s.targetFolder));
      }
    }
  }

  // A test run made the temporary folder but wrote nothing into it.
  if (s.targetIsTemporary && s.testMode != kTestNone) {
    ForgetTemporaryFolder();
    rmdir(SystemPath(s.targetFolder).c_str());
  }

  if (s.finishMessageTimeout == -1)
    s.finishMessageTimeout = cl.silent ? 0 : 1;
  if (const WideString *fin = ConfigValue(u"FinishMessage"); fin && s.finishMessageTimeout > 0 && !cl.silent) {
    ShowFinishMessage(s.title, *fin, s.finishMessageTimeout > 999 ? 999 : s.finishMessageTimeout);
  }

  if (!cl.noRun && s.testMode == kTestNone) {
    const WideString *sd = ConfigValue(u"SelfDelete");
    if (sd && sd->Len() > 0 && (*sd)[0] == u'1')
      DeleteSelf(s.modulePath);
  }
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  int code = Run(argc, argv);
  FreeMessages();
  return code;
}
