// Files, paths, system messages and text conversion.
#include "kez_platform/windows.h"

#include "debug_internal.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace kez_platform {

DWORD error_from_errno(int e) {
  switch (e) {
  case 0:
    return ERROR_SUCCESS;
  case ENOENT:
    return ERROR_FILE_NOT_FOUND;
  case ENOTDIR:
    return ERROR_PATH_NOT_FOUND;
  case EACCES:
  case EPERM:
    return ERROR_ACCESS_DENIED;
  case EEXIST:
    return ERROR_FILE_EXISTS;
  case ENOEXEC:
    return ERROR_BAD_EXE_FORMAT;
  case E2BIG:
    return ERROR_BAD_ENVIRONMENT;
  case ENOMEM:
    return ERROR_NOT_ENOUGH_MEMORY;
  case ESRCH:
  case EBADF:
    return ERROR_INVALID_HANDLE;
  case EINVAL:
    return ERROR_INVALID_PARAMETER;
  default:
    return ERROR_GEN_FAILURE;
  }
}

} // namespace kez_platform

using kez_platform::error_from_errno;

namespace {

// Copy TEXT into BUFFER of SIZE bytes the Windows way: the length without
// the NUL when it fits, otherwise the size needed with the NUL.
DWORD copy_out(const std::string &text, LPSTR buffer, DWORD size) {
  if (buffer == nullptr || size <= text.size())
    return static_cast<DWORD>(text.size() + 1);
  memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

std::string current_directory() {
  std::string dir(256, '\0');
  while (getcwd(&dir[0], dir.size()) == nullptr) {
    if (errno != ERANGE)
      return std::string();
    dir.resize(dir.size() * 2);
  }
  dir.resize(strlen(dir.c_str()));
  return dir;
}

// NAME made absolute against the current directory, with "." and ".."
// folded and repeated separators dropped; links are not followed.
std::string full_path(const char *name) {
  std::string path = name;
  if (path.empty() || path[0] != '/')
    path = current_directory() + "/" + path;
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos)
      j = path.size();
    std::string part = path.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty())
        parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out;
  for (const std::string &p : parts) {
    out.push_back('/');
    out.append(p);
  }
  if (out.empty())
    out.push_back('/');
  // A name ending in a separator keeps it, as the system call does.
  if (path.size() > 1 && path.back() == '/' && out != "/")
    out += '/';
  return out;
}

void fill_find_data(const std::string &dir, const std::string &entry, LPWIN32_FIND_DATAA data) {
  memset(data, 0, sizeof *data);
  struct stat st;
  std::string path = dir.empty() ? entry : dir + "/" + entry;
  if (stat(path.c_str(), &st) == 0) {
    data->dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    if (access(path.c_str(), W_OK) != 0)
      data->dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    uint64_t size = static_cast<uint64_t>(st.st_size);
    data->nFileSizeLow = static_cast<DWORD>(size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  }
  snprintf(data->cFileName, sizeof data->cFileName, "%s", entry.c_str());
}

// An open search: the matching names still to hand out.
struct FindSearch {
  std::string dir;
  std::vector<std::string> names;
  size_t next = 0;
};

std::mutex searches_lock;
std::set<FindSearch *> searches;

FindSearch *search_of(HANDLE handle) {
  std::lock_guard<std::mutex> guard(searches_lock);
  auto it = searches.find(static_cast<FindSearch *>(handle));
  return it == searches.end() ? nullptr : *it;
}

struct SystemMessage {
  DWORD code;
  const char *text;
};

const SystemMessage system_messages[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
    {ERROR_BAD_ENVIRONMENT, "The environment is incorrect."},
    {ERROR_NO_MORE_FILES, "There are no more files."},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_SEM_TIMEOUT, "The semaphore timeout period has expired."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_MOD_NOT_FOUND, "The specified module could not be found."},
    {ERROR_PROC_NOT_FOUND, "The specified procedure could not be found."},
    {ERROR_BAD_EXE_FORMAT, "The file is not a valid application."},
    {ERROR_PIPE_NOT_CONNECTED, "No process is on the other end of the pipe."},
    {ERROR_PARTIAL_COPY, "Only part of a ReadProcessMemory or WriteProcessMemory request was completed."},
    {ERROR_NO_SUCH_PRIVILEGE, "A specified privilege does not exist."},
};

void append_utf8(std::string &out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

} // namespace

extern "C" {

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD flags, HANDLE template_file) {
  (void)share;
  (void)flags;
  (void)template_file;
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  int oflags;
  bool want_read = access & GENERIC_READ, want_write = access & GENERIC_WRITE;
  if (want_read && want_write)
    oflags = O_RDWR;
  else if (want_write)
    oflags = O_WRONLY;
  else
    oflags = O_RDONLY;
  switch (disposition) {
  case CREATE_NEW:
    oflags |= O_CREAT | O_EXCL;
    break;
  case CREATE_ALWAYS:
    oflags |= O_CREAT | O_TRUNC;
    break;
  case OPEN_EXISTING:
    break;
  case OPEN_ALWAYS:
    oflags |= O_CREAT;
    break;
  case TRUNCATE_EXISTING:
    oflags |= O_TRUNC;
    break;
  default:
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  if (!(security != nullptr && security->bInheritHandle))
    oflags |= O_CLOEXEC;
  int fd = open(name, oflags | O_NOCTTY, 0666);
  if (fd < 0) {
    SetLastError(error_from_errno(errno));
    return INVALID_HANDLE_VALUE;
  }
  SetLastError(ERROR_SUCCESS);
  return platform_handle_from_fd(fd);
}

HANDLE FindFirstFileA(LPCSTR name, LPWIN32_FIND_DATAA data) {
  if (name == nullptr || data == nullptr || *name == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string text = name;
  size_t slash = text.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : text.substr(0, slash ? slash : 1);
  std::string pattern = slash == std::string::npos ? text : text.substr(slash + 1);
  auto *search = new FindSearch;
  search->dir = dir;
  if (pattern.find_first_of("*?") == std::string::npos) {
    struct stat st;
    if (stat(text.c_str(), &st) != 0) {
      DWORD code = error_from_errno(errno);
      delete search;
      SetLastError(code);
      return INVALID_HANDLE_VALUE;
    }
    search->names.push_back(pattern);
  } else {
    DIR *d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) {
      DWORD code = errno == ENOENT ? ERROR_PATH_NOT_FOUND : error_from_errno(errno);
      delete search;
      SetLastError(code);
      return INVALID_HANDLE_VALUE;
    }
    while (struct dirent *e = readdir(d))
      if (fnmatch(pattern.c_str(), e->d_name, FNM_PERIOD) == 0)
        search->names.push_back(e->d_name);
    closedir(d);
    if (search->names.empty()) {
      delete search;
      SetLastError(ERROR_FILE_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
  }
  fill_find_data(search->dir, search->names[search->next++], data);
  {
    std::lock_guard<std::mutex> guard(searches_lock);
    searches.insert(search);
  }
  SetLastError(ERROR_SUCCESS);
  return search;
}

BOOL FindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA data) {
  FindSearch *search = search_of(handle);
  if (search == nullptr || data == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (search->next >= search->names.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  fill_find_data(search->dir, search->names[search->next++], data);
  return TRUE;
}

BOOL FindClose(HANDLE handle) {
  FindSearch *search = search_of(handle);
  if (search == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> guard(searches_lock);
    searches.erase(search);
  }
  delete search;
  return TRUE;
}

DWORD GetFullPathNameA(LPCSTR name, DWORD size, LPSTR buffer, LPSTR *file_part) {
  if (name == nullptr || *name == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string full = full_path(name);
  DWORD r = copy_out(full, buffer, size);
  if (file_part != nullptr) {
    *file_part = nullptr;
    if (r < size && full.back() != '/')
      *file_part = buffer + full.rfind('/') + 1;
  }
  return r;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  std::string dir = current_directory();
  if (dir.empty()) {
    SetLastError(error_from_errno(errno));
    return 0;
  }
  return copy_out(dir, buffer, size);
}

BOOL SetCurrentDirectoryA(LPCSTR path) {
  if (path == nullptr || chdir(path) != 0) {
    SetLastError(path == nullptr ? ERROR_INVALID_PARAMETER : error_from_errno(errno));
    return FALSE;
  }
  return TRUE;
}

DWORD GetSystemDirectoryA(LPSTR buffer, DWORD size) {
  Dl_info info;
  std::string dir = "/lib";
  if (dladdr(reinterpret_cast<void *>(&strlen), &info) != 0 && info.dli_fname != nullptr) {
    std::string lib = full_path(info.dli_fname);
    size_t slash = lib.rfind('/');
    if (slash != std::string::npos && slash > 0)
      dir = lib.substr(0, slash);
  }
  return copy_out(dir, buffer, size);
}

DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD message_id, DWORD language, LPSTR buffer, DWORD size,
                     void *arguments) {
  (void)source;
  (void)language;
  (void)arguments;
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  const char *text = nullptr;
  for (const SystemMessage &m : system_messages)
    if (m.code == message_id)
      text = m.text;
  if (text == nullptr) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  std::string message = std::string(text) + "\r\n";
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    char *block = static_cast<char *>(malloc(message.size() + 1));
    if (block == nullptr) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    memcpy(block, message.c_str(), message.size() + 1);
    *reinterpret_cast<char **>(buffer) = block;
    return static_cast<DWORD>(message.size());
  }
  if (buffer == nullptr || size <= message.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  memcpy(buffer, message.c_str(), message.size() + 1);
  return static_cast<DWORD>(message.size());
}

void *LocalFree(void *block) {
  free(block);
  return nullptr;
}

int WideCharToMultiByte(DWORD code_page, DWORD flags, const WCHAR *wide, int wide_length, LPSTR out, int out_size,
                        LPCSTR default_char, BOOL *used_default) {
  (void)flags;
  (void)default_char;
  if (used_default != nullptr)
    *used_default = FALSE;
  if (wide == nullptr || wide_length < -1 || out_size < 0 || (code_page != CP_ACP && code_page != CP_UTF8)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t count;
  if (wide_length == -1) {
    count = 0;
    while (wide[count] != 0)
      count++;
    count++; // the NUL is converted too
  } else {
    count = static_cast<size_t>(wide_length);
  }
  std::string text;
  for (size_t i = 0; i < count; i++) {
    uint32_t c = wide[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
      i++;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    append_utf8(text, c);
  }
  if (out_size == 0)
    return static_cast<int>(text.size());
  if (out == nullptr || text.size() > static_cast<size_t>(out_size)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  memcpy(out, text.data(), text.size());
  return static_cast<int>(text.size());
}

} // extern "C"
