#include "Run.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Config.h"
#include "Dialogs.h"
#include "Extract.h"
#include "SystemError.h"
#include "Threads.h"
#include "Variables.h"

namespace jamorin {

namespace {

std::string gSelfPath;

bool IsAlnum(WChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Starts argv in folder (empty: current); returns the process id or -1
// with the system error set.
pid_t Spawn(const std::vector<std::string> &argv, const std::string &folder) {
  int pipefd[2];
  if (pipe2(pipefd, O_CLOEXEC) != 0) {
    SetLastSystemErrorFromErrno();
    return -1;
  }
  std::vector<char *> args;
  for (const std::string &a : argv)
    args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(pipefd[0]);
    int err = 0;
    if (!folder.empty() && chdir(folder.c_str()) != 0)
      err = errno;
    if (!err) {
      execvp(args[0], args.data());
      err = errno;
    }
    if (write(pipefd[1], &err, sizeof err) < 0)
      _exit(127);
    _exit(127);
  }
  close(pipefd[1]);
  if (pid < 0) {
    SetLastSystemErrorFromErrno();
    close(pipefd[0]);
    return -1;
  }
  int err = 0;
  ssize_t n;
  do {
    n = read(pipefd[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  close(pipefd[0]);
  if (n == sizeof err) {
    waitpid(pid, nullptr, 0);
    SetLastSystemError(SystemErrorFromErrno(err));
    return -1;
  }
  return pid;
}

int WaitChild(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

} // namespace

void SetSelfPath(const std::string &path) {
  gSelfPath = path;
}

WideString SplitFirstToken(const WideString &text, Int32 &pos) {
  WideString token;
  Int32 n = text.Len();
  while (pos < n && text[pos] <= 32)
    pos++;
  if (pos < n && text[pos] == u'"') {
    Int32 close = text.Find(u'"', pos + 1);
    if (close < 0)
      close = n;
    token = text.Mid(pos + 1, close - pos - 1);
    pos = close < n ? close + 1 : n;
  } else {
    Int32 start = pos;
    while (pos < n && text[pos] > 32)
      pos++;
    token = text.Mid(start, pos - start);
  }
  while (pos < n && text[pos] <= 32)
    pos++;
  return token;
}

std::vector<std::string> SplitArguments(const WideString &params) {
  std::vector<std::string> out;
  std::u16string cur;
  bool inToken = false, quoted = false;
  for (Int32 i = 0; i < params.Len(); i++) {
    WChar c = params[i];
    if (c == u'\\' && i + 1 < params.Len() && params[i + 1] == u'"') {
      cur += u'"';
      inToken = true;
      i++;
      continue;
    }
    if (c == u'"') {
      quoted = !quoted;
      inToken = true;
      continue;
    }
    if (!quoted && c <= 32) {
      if (inToken)
        out.push_back(WideToUtf8(CommandText(WideString(cur.c_str()))));
      cur.clear();
      inToken = false;
      continue;
    }
    cur += c;
    inToken = true;
  }
  if (inToken)
    out.push_back(WideToUtf8(CommandText(WideString(cur.c_str()))));
  return out;
}

Int32 MatchPrefix(const WideString &text, Int32 pos, const char *prefix, int kind) {
  WideString p = Utf8ToWide(prefix);
  if (pos + p.Len() > text.Len() || CompareNoCaseN(text.Ptr() + pos, p.Ptr(), static_cast<size_t>(p.Len())) != 0)
    return -1;
  Int32 i = pos + p.Len();
  auto digit = [&](Int32 k) { return k < text.Len() && text[k] >= u'0' && text[k] <= u'9'; };
  switch (kind) {
  case 1:
    if (!digit(i))
      return -1;
    i++;
    break;
  case 2:
    if (!digit(i))
      return -1;
    while (digit(i))
      i++;
    break;
  case 3:
    if (i >= text.Len() || !IsAlnum(text[i]))
      return -1;
    i++;
    break;
  default:
    break;
  }
  if (i >= text.Len() || text[i] != u':')
    return -1;
  return i + 1;
}

bool CheckPlatform(Int32 platform) {
  if (platform == 0)
    return true;
  UInt32 arch = NativeArchitecture();
  if (arch != 9)
    return arch == 0 && platform == 1;
  return platform == 2;
}

namespace {

// Starts program with args (taken as they are) in folder; the start
// rules of RunShell.
bool StartProgram(std::string program, const std::vector<std::string> &args, Int32 flags, const WideString &folder) {
  if (flags & kRunElevated) {
    // Raising rights through another account is not offered here.
    SetLastSystemError(kErrorAccessDenied);
    return false;
  }
  std::string dir = folder.IsEmpty() ? std::string() : SystemPath(folder);
  // A bare name is looked for in the working folder first, then on PATH.
  if (program.find('/') == std::string::npos) {
    std::string local = (dir.empty() ? std::string(".") : dir) + "/" + program;
    struct stat st;
    if (stat(local.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      program = dir.empty() ? "./" + program : local;
  }
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_t pid = Spawn(argv, dir);
  if (pid < 0)
    return false;
  if (!(flags & kRunNoWait))
    WaitChild(pid);
  return true;
}

// The wait process: start the program, then wait until every process of
// its tree has ended.
Int32 WaitForProgramTree(const WideString &file, const std::vector<std::string> &args, Int32 flags) {
  // Everything the program starts becomes our child when its parent
  // ends, so waiting for all children waits for the whole tree.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  if (!file.IsEmpty() && !StartProgram(SystemPath(file), args, flags & ~kRunNoWait, WideString()))
    return static_cast<Int32>(GetLastSystemError());
  while (true) {
    pid_t r = waitpid(-1, nullptr, 0);
    if (r < 0 && errno == ECHILD)
      break;
  }
  return 0;
}

} // namespace

bool RunShell(const WideString &command, Int32 flags, const WideString &folder) {
  Int32 pos = 0;
  WideString file = SplitFirstToken(command, pos);
  if (file.IsEmpty())
    return true;
  return StartProgram(SystemPath(CommandText(file)), SplitArguments(command.Mid(pos)), flags, folder);
}

UInt32 RunInJob(const WideString &program, const WideString &params, Int32 flags) {
  std::string mode = "-sfxwaitall:";
  mode += static_cast<char>('0' + (flags & 0xFFFF));
  std::vector<std::string> argv{gSelfPath, mode, WideToUtf8(CommandText(program))};
  for (std::string &a : SplitArguments(params))
    argv.push_back(std::move(a));
  // The wait process starts in the extraction folder, like a direct start.
  pid_t pid = Spawn(argv, SystemPath(Settings().targetFolder));
  if (pid < 0)
    return GetLastSystemError();
  int code = WaitChild(pid);
  return static_cast<UInt32>(code);
}

Int32 RunWaitHelper(const WideString &text) {
  Int32 pos = 0;
  Int32 flags = 0;
  if (text.Len() >= 2 && text[0] == u':' && text[1] >= u'0' && text[1] <= u'9') {
    pos = 1;
    while (pos < text.Len() && text[pos] >= u'0' && text[pos] <= u'9')
      flags = flags * 10 + (text[pos++] - u'0');
    // On to the next token.
    while (pos < text.Len() && text[pos] > 32)
      pos++;
  }
  WideString rest = text.Mid(pos);
  Int32 at = 0;
  WideString file = SplitFirstToken(rest, at);
  return WaitForProgramTree(file, SplitArguments(rest.Mid(at)), flags);
}

bool IsWaitHelperArgument(const char *arg) {
  static const char kSwitch[] = "-sfxwaitall";
  size_t n = sizeof kSwitch - 1;
  if (strncasecmp(arg, kSwitch, n) != 0)
    return false;
  return arg[n] == 0 || arg[n] == ':';
}

Int32 RunWaitHelperArguments(int argc, char **argv) {
  // argv[1] is -sfxwaitall[:flags]; the program and its arguments follow
  // one per element, exactly as RunInJob passed them.
  Int32 flags = 0;
  const char *mode = argv[1] + std::strlen("-sfxwaitall");
  if (*mode == ':')
    for (const char *c = mode + 1; *c >= '0' && *c <= '9'; c++)
      flags = flags * 10 + (*c - '0');
  WideString file = argc > 2 ? Utf8ToWide(argv[2]) : WideString();
  std::vector<std::string> args;
  for (int i = 3; i < argc; i++)
    args.emplace_back(argv[i]);
  return WaitForProgramTree(file, args, flags);
}

Int32 RunConfiguredPrograms(const WideString &programKeyIn) {
  InstallerSettings &s = Settings();
  CommandLineState &cl = CommandLine();
  WideString programKey = programKeyIn;
  bool executeFile = programKey == u"ExecuteFile";
  WideString prefixFolder;
  if (!cl.autoInstall) {
    Int32 at = 0;
    if (const WideString *d = s.config.FindValue(u"Directory", at)) {
      prefixFolder = ExpandCommandVariables(*d);
      if (!prefixFolder.IsEmpty() && prefixFolder[prefixFolder.Len() - 1] != u'\\' &&
          prefixFolder[prefixFolder.Len() - 1] != u'/')
        prefixFolder += u"/";
    }
  }
  Int32 letterPos = 1;
  for (Int32 index = 0;;) {
    Int32 flags = 0, platform = 0;
    bool waitAll = false;
    WideString command;
    bool onlyOnce = executeFile;
    if (programKey.IsEmpty()) {
      if (!s.targetIsTemporary)
        return 0;
      WideString setup = s.targetFolder;
      setup += u"/setup.exe";
      if (access(SystemPath(setup).c_str(), F_OK) != 0) {
        DeletePath(s.targetFolder);
        ReportError(false, 15, {});
        return 7;
      }
      command = u"setup.exe";
      onlyOnce = true;
    } else {
      Int32 at = 0, seen = 0;
      const WideString *v = nullptr;
      for (;; at++) {
        v = s.config.FindValue(programKey.Ptr(), at);
        if (!v || seen++ == index)
          break;
      }
      if (!v) {
        if (cl.autoInstall && letterPos < cl.autoInstallLetters.Len() && IsAlnum(cl.autoInstallLetters[letterPos])) {
          programKey = u"AutoInstall";
          programKey += cl.autoInstallLetters[letterPos++];
          index = 0;
          continue;
        }
        return 0;
      }
      command = *v;
    }
    WideString expanded = ExpandCommandVariables(command);
    Int32 pos = 0;
    for (;;) {
      Int32 next;
      if ((next = MatchPrefix(expanded, pos, "waitall", 0)) >= 0) {
        waitAll = true;
      } else if ((next = MatchPrefix(expanded, pos, "hidcon", 0)) >= 0) {
        flags |= kRunHidden;
      } else if ((next = MatchPrefix(expanded, pos, "nowait", 0)) >= 0) {
        if (!s.targetIsTemporary)
          flags |= kRunNoWait;
      } else if ((next = MatchPrefix(expanded, pos, "forcenowait", 0)) >= 0) {
        flags |= kRunNoWait;
      } else if ((next = MatchPrefix(expanded, pos, "fm", 2)) >= 0) {
        if (s.finishMessageTimeout == -1) {
          // A longer number stays at the largest time.
          Int64 v = 0;
          for (Int32 k = pos + 2; k < next - 1; k++) {
            v = v * 10 + (expanded[k] - u'0');
            if (v > 0x7FFFFFFF)
              v = 0x7FFFFFFF;
          }
          s.finishMessageTimeout = static_cast<Int32>(v);
        }
      } else if ((next = MatchPrefix(expanded, pos, "shc", 3)) >= 0) {
        cl.shortcutSelector = expanded[next - 2] - u'0';
      } else if ((next = MatchPrefix(expanded, pos, "del", 3)) >= 0) {
        cl.deleteSelector = expanded[next - 2] - u'0';
      } else if ((next = MatchPrefix(expanded, pos, "x86", 0)) >= 0 ||
                 (next = MatchPrefix(expanded, pos, "i386", 0)) >= 0) {
        platform = 1;
      } else if ((next = MatchPrefix(expanded, pos, "amd64", 0)) >= 0 ||
                 (next = MatchPrefix(expanded, pos, "x64", 0)) >= 0) {
        platform = 2;
      } else {
        break;
      }
      pos = next;
    }
    WideString rest = expanded.Mid(pos);
    WideString text;
    if (executeFile) {
      if (rest.Len() > 0 && rest[0] == u'"') {
        text = rest;
      } else {
        text = u"\"";
        text += rest;
        text += u"\"";
      }
      Int32 at = 0;
      if (const WideString *p = s.config.FindValue(u"ExecuteParameters", at)) {
        text += u" ";
        text += *p;
      }
    } else {
      text = prefixFolder;
      text += rest;
    }
    Int32 tpos = 0;
    WideString program = ExpandCommandVariables(SplitFirstToken(text, tpos));
    WideString params = text.Mid(tpos);
    if (s.testMode == 0 && CheckPlatform(platform)) {
      if (!cl.extraArguments.IsEmpty()) {
        params += cl.extraArguments;
        cl.extraArguments.Empty();
      }
      params = ExpandCommandVariables(params);
      bool ok;
      if (waitAll) {
        UInt32 r = RunInJob(program, params, flags);
        ok = r == 0;
        if (!ok)
          SetLastSystemError(r);
      } else {
        WideString line = u"\"";
        line += program;
        line += u"\" ";
        line += params;
        ok = RunShell(line, flags, s.targetFolder);
      }
      if (!ok) {
        ReportError(true, 16, {CommandText(text)});
        if (s.targetIsTemporary)
          DeletePath(s.targetFolder);
        return 9;
      }
    }
    if (onlyOnce)
      return 0;
    prefixFolder.Empty();
    index++;
  }
}

} // namespace jamorin
