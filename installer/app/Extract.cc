#include "Extract.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "ArchiveReader.h"
#include "Config.h"
#include "Dialogs.h"
#include "PropValue.h"
#include "SystemError.h"
#include "Threads.h"

namespace jamorin {

namespace {

bool gArchiveTestRun = false;

// The item being written under its temporary name, for a terminating
// signal to remove: the descriptor of its folder (-1: none) and the name,
// which is written only while the descriptor is -1.
std::atomic<int> gPendingFolder{-1};
char gPendingName[64];

void NotePending(int folder, const std::string &name) {
  gPendingFolder = -1;
  std::snprintf(gPendingName, sizeof gPendingName, "%s", name.c_str());
  gPendingFolder = folder;
}

void ForgetPending() {
  gPendingFolder = -1;
}
bool gAnyTestRun = false;
std::atomic<Int32> gExtractionResult{0};

constexpr UInt32 kAttributeReadOnly = 0x01;
constexpr UInt32 kAttributeUnixExtension = 0x8000;
constexpr UInt64 kFileTimeUnixEpoch = 116444736000000000ull;

void SetErrnoError() {
  SetLastSystemErrorFromErrno();
}

bool IsSeparator(WChar c) {
  return c == u'\\' || c == u'/';
}

// File times count from 1601: those before 1970 become negative seconds
// with the fraction counted forward from the second before.
timespec TimespecOfFileTime(UInt64 ft) {
  timespec ts{};
  if (ft >= kFileTimeUnixEpoch) {
    UInt64 t = ft - kFileTimeUnixEpoch;
    ts.tv_sec = static_cast<time_t>(t / 10000000);
    ts.tv_nsec = static_cast<long>((t % 10000000) * 100);
    return ts;
  }
  UInt64 before = kFileTimeUnixEpoch - ft;
  ts.tv_sec = -static_cast<time_t>(before / 10000000);
  if (UInt64 rest = before % 10000000) {
    ts.tv_sec--;
    ts.tv_nsec = static_cast<long>((10000000 - rest) * 100);
  }
  return ts;
}

UInt64 FileTimeOfTimespec(const timespec &ts) {
  return kFileTimeUnixEpoch + static_cast<UInt64>(ts.tv_sec) * 10000000 + static_cast<UInt64>(ts.tv_nsec) / 100;
}

// The process's file-mode creation mask, read without setting it for a
// moment (another thread may be making a file meanwhile).
mode_t CreationMask() {
  if (FILE *f = fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned int mask = 0;
    bool found = false;
    while (!found && fgets(line, sizeof line, f))
      found = sscanf(line, "Umask: %o", &mask) == 1;
    fclose(f);
    if (found)
      return static_cast<mode_t>(mask) & 0777;
  }
  mode_t mask = umask(022);
  umask(mask);
  return mask;
}

// A name for an item being written beside its target, free in that folder
// when it is made there with O_EXCL (or as a link).
std::string TemporaryName() {
  static std::atomic<UInt32> counter{0};
  UInt32 r = 0;
  if (getrandom(&r, sizeof r, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof r))
    r = static_cast<UInt32>(getpid()) * 2654435761u ^ static_cast<UInt32>(time(nullptr));
  char name[32];
  snprintf(name, sizeof name, ".jamorin-%08x%04x", r, counter++ & 0xFFFF);
  return name;
}

UInt64 FileTimeNow() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return FileTimeOfTimespec(ts);
}

// Sink over a file descriptor the callback opened, or (fd -1) the
// collector of a symbolic link's target text.
class CItemFileSink final : public IByteSink, private RefCountedObject {
public:
  static constexpr size_t kLinkTextLimit = 4095;
  explicit CItemFileSink(int f) : fd(f) {}
  ~CItemFileSink() override {
    if (fd >= 0)
      close(fd);
  }
  HRESULT QueryInterface(const IID &iid, void **out) override {
    if (AnswerInterface<IByteSink>(this, iid, out, true))
      return S_OK;
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING
  HRESULT Write(const void *data, UInt32 size, UInt32 *count) override {
    if (count)
      *count = 0;
    const Byte *p = static_cast<const Byte *>(data);
    if (fd < 0) {
      if (linkText.size() + size > kLinkTextLimit) {
        SetLastSystemError(kErrorInvalidParameter);
        return HResultFromSystemError(kErrorInvalidParameter);
      }
      linkText.append(reinterpret_cast<const char *>(p), size);
      if (count)
        *count = size;
      return S_OK;
    }
    UInt32 done = 0;
    while (done < size) {
      ssize_t n = ::write(fd, p + done, size - done);
      if (n < 0) {
        if (errno == EINTR)
          continue;
        SetErrnoError();
        if (count)
          *count = done;
        return HResultFromSystemError(GetLastSystemError());
      }
      done += static_cast<UInt32>(n);
    }
    if (count)
      *count = done;
    return S_OK;
  }
  int fd;
  std::string linkText;
};

class CExtractionCallback final : public IExtractionCallback, private RefCountedObject {
public:
  ~CExtractionCallback() override {
    DiscardPending();
    if (rootFd >= 0)
      close(rootFd);
  }
  HRESULT QueryInterface(const IID &iid, void **out) override {
    if (iid == IUnknown::kIid || iid == IExtractionCallback::kIid || iid == IProgress::kIid) {
      *out = static_cast<IExtractionCallback *>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING

  HRESULT SetTotal(UInt64 total) override {
    InstallerSettings &s = Settings();
    if ((s.miscFlags & 1) == 0 && !gArchiveTestRun) {
      struct statvfs sv;
      if (statvfs(SystemPath(s.targetFolder).c_str(), &sv) == 0) {
        UInt64 avail = static_cast<UInt64>(sv.f_bavail) * sv.f_frsize;
        if (avail < total) {
          if (ShowWarningBox(LoadMessage(42))) {
            s.miscFlags |= 1;
          } else {
            gExtractionResult = kExtractCreateFailed;
            return E_FAIL;
          }
        }
      }
    }
    ReportProgressTotal(total);
    return S_OK;
  }

  HRESULT ReportCompleted(const UInt64 *value) override {
    WaitWhileProgressHeld();
    if (Settings().cancelled)
      return E_ABORT;
    if (value)
      ReportProgressCompleted(*value);
    return S_OK;
  }

  HRESULT OpenItemSink(UInt32 index, IByteSink **out, Int32 askMode) override {
    *out = nullptr;
    if (Settings().cancelled)
      return E_ABORT;
    DiscardPending();
    extracting = false;
    CPropValue prop;
    HRESULT hr = reader->GetItemProperty(index, kItemPath, &prop);
    if (hr != S_OK)
      return hr;
    if (prop.vt != VT_BSTR)
      return EndItem(kExtractBadPath);
    itemPath = WideString(prop.bstrVal);
    if (askMode != kAskExtract)
      return S_OK;

    prop.Clear();
    hr = reader->GetItemProperty(index, kItemAttributes, &prop);
    if (hr != S_OK)
      return hr;
    if (prop.vt == VT_EMPTY)
      attributes = 0;
    else if (prop.vt == VT_UI4)
      attributes = prop.ulVal;
    else
      return EndItem(kExtractBadAttributes);
    prop.Clear();
    hr = reader->GetItemProperty(index, kItemIsDir, &prop);
    if (hr != S_OK)
      return hr;
    isFolder = prop.vt == VT_BOOL && prop.boolVal != 0;
    prop.Clear();
    hr = reader->GetItemProperty(index, kItemModified, &prop);
    if (hr != S_OK)
      return hr;
    if (prop.vt == VT_EMPTY)
      modificationTime = FileTimeNow();
    else if (prop.vt == VT_FILETIME)
      modificationTime = prop.filetime.dwLowDateTime | (static_cast<UInt64>(prop.filetime.dwHighDateTime) << 32);
    else
      return EndItem(kExtractBadTime);

    // The item's own path names it in every message, also in the refusal
    // of a path that leaves the target folder.
    displayPath = outputFolder;
    displayPath += itemPath;
    displayPath.ReplaceChar(u'\\', u'/');
    std::vector<std::string> parts;
    if (!SplitConfinedPath(itemPath, parts)) {
      SetLastSystemError(kErrorAccessDenied);
      return ReportItemError(kExtractCreateFailed);
    }
    if (isFolder) {
      int fd = OpenFolderChain(parts, parts.size());
      if (fd < 0)
        return FolderFailed();
      if (fd != rootFd)
        close(fd);
      extracting = true;
      folderParts = parts;
      return S_OK;
    }
    if (parts.empty()) {
      SetLastSystemError(kErrorAccessDenied);
      return ReportItemError(kExtractCreateFailed);
    }
    // The progress names the file being written.
    WideString shownPath = itemPath;
    shownPath.ReplaceChar(u'\\', u'/');
    ReportProgressItem(shownPath);
    int parent = OpenFolderChain(parts, parts.size() - 1);
    if (parent < 0)
      return FolderFailed();
    const std::string &name = parts.back();
    Int32 decision = DecideOverwrite(parent, name);
    if (decision != 0) {
      if (parent != rootFd)
        close(parent);
      return decision < 0 ? ReportItemError(kExtractOverwriteFailed) : S_OK;
    }
    // The item is written beside its target under a name of its own and
    // takes the target's place only when it is whole and checked: until
    // then an existing file stays as it was.
    itemFolderFd = parent;
    itemName = name;
    if (IsLink()) {
      // The link is made when its target text is complete.
      CItemFileSink *s = new CItemFileSink(-1);
      sink = s;
      s->AddRef();
      *out = s;
      return S_OK;
    }
    // The name is noted before the file exists, so that a terminating
    // signal never finds a file of ours it does not know of.
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; attempt++) {
      temporaryName = TemporaryName();
      NotePending(parent, temporaryName);
      fd = openat(parent, temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd < 0)
        ForgetPending();
      if (fd < 0 && errno != EEXIST)
        break;
    }
    if (fd < 0) {
      SetErrnoError();
      temporaryName.clear();
      return FailedToPlace();
    }
    CItemFileSink *s = new CItemFileSink(fd);
    sink = s;
    s->AddRef();
    *out = s;
    return S_OK;
  }

  HRESULT BeginItem(Int32 askMode) override {
    extracting = askMode == kAskExtract;
    return S_OK;
  }

  HRESULT EndItem(Int32 result) override {
    if (result != 0) {
      DiscardPending();
      gExtractionResult = result;
      return E_FAIL;
    }
    timespec times[2];
    times[0].tv_nsec = UTIME_OMIT;
    times[0].tv_sec = 0;
    times[1] = TimespecOfFileTime(modificationTime);
    if (sink && sink->fd < 0) {
      std::string target = sink->linkText;
      sink.Release();
      bool made = false;
      for (int attempt = 0; !made && attempt < 100; attempt++) {
        temporaryName = TemporaryName();
        NotePending(itemFolderFd, temporaryName);
        made = symlinkat(target.c_str(), itemFolderFd, temporaryName.c_str()) == 0;
        if (!made)
          ForgetPending();
        if (!made && errno != EEXIST)
          break;
      }
      if (!made) {
        SetErrnoError();
        temporaryName.clear();
        return FailedToPlace();
      }
      // The link's own time, as for a file; what it points to is untouched.
      utimensat(itemFolderFd, temporaryName.c_str(), times, AT_SYMLINK_NOFOLLOW);
      if (!PutInPlace())
        return FailedToPlace();
    } else if (sink) {
      futimens(sink->fd, times);
      if (extracting)
        fchmod(sink->fd, ModeOfAttributes(false));
      // A write the file system reports only when the file is closed
      // counts as much as any other.
      int fd = sink->fd;
      sink->fd = -1;
      sink.Release();
      if (close(fd) != 0) {
        SetErrnoError();
        return FailedToPlace();
      }
      if (!PutInPlace())
        return FailedToPlace();
    } else if (extracting && isFolder && !folderParts.empty()) {
      int fd = OpenFolderChain(folderParts, folderParts.size());
      if (fd >= 0 && fd != rootFd) {
        fchmod(fd, ModeOfAttributes(true));
        close(fd);
      }
    }
    folderParts.clear();
    return S_OK;
  }

  // Renames the finished item over its target; false with the system
  // error set.
  bool PutInPlace() {
    if (renameat(itemFolderFd, temporaryName.c_str(), itemFolderFd, itemName.c_str()) != 0) {
      SetErrnoError();
      return false;
    }
    ForgetPending();
    temporaryName.clear();
    DiscardPending();
    return true;
  }

  // Forgets the current item's output: an unfinished file or link is
  // removed, the target it was to replace stays.
  void DiscardPending() {
    ForgetPending();
    if (sink && sink->fd >= 0) {
      close(sink->fd);
      sink->fd = -1;
    }
    sink.Release();
    if (itemFolderFd >= 0) {
      if (!temporaryName.empty())
        unlinkat(itemFolderFd, temporaryName.c_str(), 0);
      if (itemFolderFd != rootFd)
        close(itemFolderFd);
    }
    itemFolderFd = -1;
    temporaryName.clear();
    itemName.clear();
  }

  // The item could not be made or put in place (the system error is
  // set): the message of a failed replacement when a file of that name
  // exists, which an access failure skips when the configuration says so.
  HRESULT FailedToPlace() {
    struct stat st;
    bool exists = itemFolderFd >= 0 && fstatat(itemFolderFd, itemName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && GetLastSystemError() == kErrorAccessDenied && (Settings().overwriteFlags & 8)) {
      DiscardPending();
      return S_OK;
    }
    return ReportItemError(exists ? kExtractOverwriteFailed : kExtractCreateFailed);
  }

  // A symbolic link, by the Unix mode the archive stores.
  bool IsLink() const {
    return (attributes & kAttributeUnixExtension) && S_ISLNK(static_cast<mode_t>(attributes >> 16));
  }

  // Permission bits from the item's attributes: the Unix mode when the
  // archive stores one, else read-only or not; the user's file-mode
  // creation mask takes its bits away, as for any file the user makes.
  mode_t ModeOfAttributes(bool folder) const {
    if (attributes & kAttributeUnixExtension) {
      mode_t m = static_cast<mode_t>(attributes >> 16) & 0777 & ~creationMask;
      // The owner keeps access to a folder, so that the items below it can
      // be made; a file keeps the archive's bits, read-only ones too.
      return folder ? (m | 0700) : m;
    }
    if (folder)
      return 0755 & ~creationMask;
    return ((attributes & kAttributeReadOnly) ? 0444 : 0644) & ~creationMask;
  }

  HRESULT ReportItemError(Int32 code) {
    ReportError(true, code == kExtractOverwriteFailed ? 31 : 30, {displayPath});
    return EndItem(code);
  }

  HRESULT FolderFailed() {
    ReportError(true, 12, {displayPath});
    return EndItem(kExtractFolderFailed);
  }

  // Opens (making them as needed) the first count components below the
  // target folder, never following a symbolic link.  Returns the folder's
  // descriptor (rootFd for none) or -1 with the error set.
  int OpenFolderChain(const std::vector<std::string> &parts, size_t count) {
    int fd = rootFd;
    for (size_t i = 0; i < count; i++) {
      if (mkdirat(fd, parts[i].c_str(), 0755) != 0 && errno != EEXIST) {
        SetErrnoError();
        if (fd != rootFd)
          close(fd);
        return -1;
      }
      int next = openat(fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (next < 0)
        SetErrnoError();
      if (fd != rootFd)
        close(fd);
      if (next < 0)
        return -1;
      fd = next;
    }
    return fd;
  }

  // 0 create (an existing file is replaced when the new one is in
  // place), 1 skip, -1 error.
  Int32 DecideOverwrite(int parent, const std::string &name) {
    struct stat st;
    if (fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      return 0;
    if (S_ISDIR(st.st_mode)) {
      SetLastSystemError(16);
      return -1;
    }
    InstallerSettings &s = Settings();
    if (s.overwriteMode == 1)
      return 1;
    if (s.overwriteMode == 2 && FileTimeOfTimespec(st.st_mtim) >= modificationTime)
      return 1;
    return 0;
  }

  ComPtr<IArchiveReader> reader;
  WideString outputFolder;
  int rootFd = -1;
  mode_t creationMask = 022;
  bool extracting = false;
  ComPtr<CItemFileSink> sink;
  // The folder of the file or link being written (rootFd or one of its
  // own), its target's name and its temporary name, empty when none.
  int itemFolderFd = -1;
  std::string itemName, temporaryName;
  WideString itemPath, displayPath;
  UInt64 modificationTime = 0;
  bool isFolder = false;
  UInt32 attributes = 0;
  std::vector<std::string> folderParts;
};

struct WorkerArgs {
  CExtractionCallback *callback;
  HRESULT result = S_OK;
  std::atomic<bool> finished{false};
};

UInt32 ExtractionWorker(void *p) {
  WorkerArgs *a = static_cast<WorkerArgs *>(p);
  InstallerSettings &s = Settings();
  if (s.guiMode != 2)
    while (!ProgressDialogExists())
      usleep(20000);
  a->result = a->callback->reader->ExtractItems(nullptr, 0xFFFFFFFFu, gArchiveTestRun ? 1 : 0, a->callback);
  // A failed write or a cancel ends the extraction inside an item.
  a->callback->DiscardPending();
  if (s.guiMode != 2)
    EndProgressDialog();
  a->finished = true;
  return 0;
}

Int32 RunExtraction(CExtractionCallback *callback) {
  InstallerSettings &s = Settings();
  gExtractionResult = 0;
  WorkerArgs args;
  args.callback = callback;
  ThreadHandle thread = nullptr;
  UInt32 r = StartThread(ExtractionWorker, &args, thread);
  if (r != 0) {
    SetLastSystemError(r);
    ReportError(true, 34, {});
    return 1;
  }
  if (s.guiMode != 2)
    RunProgressDialog(ProgressSimulation{});
  else
    WaitServingDialogs(args.finished);
  WaitForThread(thread);
  CloseThreadHandle(thread);
  s.progressWindow = nullptr;

  Int32 result = gExtractionResult;
  if (result == 0 && !s.cancelled) {
    UInt32 code = static_cast<UInt32>(args.result);
    if (code == 0)
      return 0;
    if ((code >> 16) != 0x8007) {
      ReportError(false, 33, {code});
    } else if (!((code & 0xFFFF) == kErrorOutOfMemory && s.miscFlags == -1)) {
      SetLastSystemError(code & 0xFFFF);
      ReportError(true, 34, {});
    }
    return 1;
  }
  if (s.cancelled)
    return 1;
  switch (result) {
  case kExtractFolderFailed:
  case kExtractOverwriteFailed:
  case kExtractCreateFailed:
    return 1;
  case 1:
    ReportError(false, 17, {});
    return 1;
  case 2:
    ReportError(false, 19, {});
    return 1;
  case 3:
    ReportError(false, 18, {});
    return 1;
  default:
    ReportError(false, 20, {static_cast<UInt32>(result)});
    return 1;
  }
}

} // namespace

void RemovePendingItem() {
  int folder = gPendingFolder.exchange(-1);
  if (folder >= 0)
    unlinkat(folder, gPendingName, 0);
}

namespace {

// The temporary folder this run made and has not removed yet, for a
// terminating signal to remove; written only while the flag is clear.
std::atomic<bool> gTemporaryFolderSet{false};
char gTemporaryFolder[4096];

// Removes what the folder open as FD holds, with calls that are safe in a
// signal handler; folders deeper than a few dozen levels stay.
void EmptyFolderAt(int fd, int depth) {
  alignas(dirent64) char buffer[1024];
  for (;;) {
    const ssize_t n = getdents64(fd, buffer, sizeof buffer);
    if (n <= 0)
      return;
    for (ssize_t at = 0; at < n;) {
      const auto *entry = reinterpret_cast<const dirent64 *>(buffer + at);
      at += entry->d_reclen;
      const char *name = entry->d_name;
      if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
        continue;
      if (entry->d_type != DT_DIR && unlinkat(fd, name, 0) == 0)
        continue;
      if (depth >= 32)
        continue;
      const int sub = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub < 0)
        continue;
      EmptyFolderAt(sub, depth + 1);
      close(sub);
      unlinkat(fd, name, AT_REMOVEDIR);
    }
  }
}

} // namespace

void NoteTemporaryFolder(const std::string &path) {
  gTemporaryFolderSet = false;
  std::snprintf(gTemporaryFolder, sizeof gTemporaryFolder, "%s", path.c_str());
  gTemporaryFolderSet = path.size() < sizeof gTemporaryFolder;
}

void ForgetTemporaryFolder() {
  gTemporaryFolderSet = false;
}

void RemoveTemporaryFolder() {
  if (!gTemporaryFolderSet.exchange(false))
    return;
  // Another thread may still be writing into it: the folder is emptied
  // again until it can go, and once it has gone nothing more is made in it.
  for (int pass = 0; pass < 100; pass++) {
    const int fd = open(gTemporaryFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
      return;
    EmptyFolderAt(fd, 0);
    close(fd);
    if (rmdir(gTemporaryFolder) == 0 || errno != ENOTEMPTY)
      return;
  }
}

std::string SystemPath(const WideString &path) {
  WideString p = path;
  p.ReplaceChar(u'\\', u'/');
  return WideToUtf8(p);
}

void SetArchiveTestRun(bool on) {
  gArchiveTestRun = on;
}
bool IsArchiveTestRun() {
  return gArchiveTestRun;
}
void SetAnyTestRun(bool on) {
  gAnyTestRun = on;
}

bool SplitConfinedPath(const WideString &itemPath, std::vector<std::string> &parts) {
  parts.clear();
  Int32 n = itemPath.Len();
  if (n > 0 && IsSeparator(itemPath[0]))
    return false;
  if (n >= 2 && itemPath[1] == u':')
    return false; // a drive letter
  Int32 start = 0;
  for (Int32 i = 0; i <= n; i++) {
    if (i < n && !IsSeparator(itemPath[i]))
      continue;
    WideString comp = itemPath.Mid(start, i - start);
    start = i + 1;
    if (comp.IsEmpty() || comp == u".")
      continue;
    if (comp == u"..")
      return false;
    parts.push_back(WideToUtf8(comp));
  }
  return true;
}

Int32 ExtractArchive(CVolumeStream *volumes, const WideString &targetFolder) {
  InstallerSettings &s = Settings();
  ComPtr<NArchive::N7z::CArchiveHandler> reader(new NArchive::N7z::CArchiveHandler());
  volumes->Seek(0, STREAM_SEEK_SET, nullptr);
  volumes->OpenFurtherVolumes(s.modulePath, s.volumeNameStyle);
  // The archive follows the program and its configuration: it must start
  // within the first MiB after the program's image.
  volumes->Seek(static_cast<Int64>(ProgramImageEnd(volumes)), STREAM_SEEK_SET, nullptr);
  UInt64 limit = 1048576;
  if (reader->OpenArchive(volumes, &limit, nullptr) != S_OK) {
    ReportError(false, 8, {});
    return 1;
  }
  ComPtr<CExtractionCallback> callback(new CExtractionCallback());
  callback->reader = reader.get();
  callback->creationMask = CreationMask();
  callback->outputFolder = targetFolder;
  callback->outputFolder += u"/";
  if (!gArchiveTestRun) {
    if (!CreateFolderPath(targetFolder))
      return 1;
    callback->rootFd = open(SystemPath(targetFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (callback->rootFd < 0) {
      SetErrnoError();
      ReportError(true, 12, {targetFolder});
      return 1;
    }
  }
  return RunExtraction(callback.get());
}

bool CreateOneFolder(const std::string &path) {
  if (mkdir(path.c_str(), 0755) == 0)
    return true;
  if (errno == EEXIST) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
      return true;
    SetLastSystemError(kErrorAlreadyExists);
    return false;
  }
  SetErrnoError();
  return false;
}

bool CreateFolderPath(const WideString &pathIn) {
  std::string path = SystemPath(pathIn);
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  // The longest prefix that can be made, then the rest one by one.
  std::string head = path;
  std::vector<std::string> rest;
  for (;;) {
    if (CreateOneFolder(head))
      break;
    size_t cut = head.find_last_of('/');
    if (cut == std::string::npos || cut == 0) {
      if (cut == 0)
        break; // the root exists
      ReportError(true, 12, {Utf8ToWide(path)});
      return false;
    }
    rest.push_back(head.substr(cut + 1));
    head.resize(cut);
  }
  for (size_t i = rest.size(); i-- > 0;) {
    head += "/" + rest[i];
    if (!CreateOneFolder(head)) {
      ReportError(true, 12, {Utf8ToWide(head)});
      return false;
    }
  }
  return true;
}

bool DeleteTree(const std::string &path) {
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    SetErrnoError();
    return false;
  }
  DIR *d = fdopendir(fd);
  if (!d) {
    close(fd);
    return false;
  }
  bool ok = true;
  while (dirent *e = readdir(d)) {
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, ".."))
      continue;
    std::string child = path + "/" + e->d_name;
    struct stat st;
    if (lstat(child.c_str(), &st) != 0)
      continue;
    if (S_ISDIR(st.st_mode)) {
      ok = DeleteTree(child);
    } else if (unlink(child.c_str()) != 0) {
      SetErrnoError();
      ok = false;
    }
    if (!ok)
      break;
  }
  closedir(d);
  if (ok && rmdir(path.c_str()) != 0) {
    SetErrnoError();
    ok = false;
  }
  return ok;
}

bool DeletePath(const WideString &pathIn) {
  if (gAnyTestRun)
    return true;
  std::string path = SystemPath(pathIn);
  struct stat st;
  if (lstat(path.c_str(), &st) != 0)
    return true;
  if (S_ISDIR(st.st_mode))
    return DeleteTree(path);
  if (unlink(path.c_str()) != 0) {
    SetErrnoError();
    return false;
  }
  return true;
}

WideString MakeTemporaryFolder() {
  const char *tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/JarvocSfx.XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back(0);
  if (!mkdtemp(buf.data())) {
    SetErrnoError();
    return WideString();
  }
  return Utf8ToWide(buf.data());
}

} // namespace jamorin
