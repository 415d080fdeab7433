// Files, paths, system messages and text conversion.
#include "kez_platform/windows.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

// Gives each test its own scratch directory and puts the process back in its original working
// directory afterwards, since the working directory is shared by the whole test binary.
class FilesTest : public ::testing::Test {
protected:
  std::string dir;
  std::string saved_cwd;

  // Lays out the tree the tests count on: a.txt with 5 bytes, an empty b.txt, c.log as a
  // non-matching extension, and the directory sub. Changing a name or length here changes the
  // expected sizes and match sets below.
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so this has to be a writable array, not a
    // pointer to a literal.
    char tmpl[] = "/tmp/kez-platform-files-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    saved_cwd = buf;
    ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0755), 0);
    write_file(dir + "/a.txt", "hello");
    write_file(dir + "/b.txt", "");
    write_file(dir + "/c.log", "x");
  }

  void TearDown() override {
    // Leave the scratch directory before deleting it; some tests make it, or sub, the current
    // directory.
    ASSERT_EQ(chdir(saved_cwd.c_str()), 0);
    std::string cmd = "rm -rf '" + dir + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }

  // Returns void because ASSERT_NE expands to a plain return on failure.
  static void write_file(const std::string &path, const char *text) {
    FILE *f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs(text, f);
    fclose(f);
  }
};

TEST_F(FilesTest, CreateFileOpensAndReportsMissing) {
  HANDLE h = CreateFileA((dir + "/a.txt").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  int fd = platform_fd_from_handle(h);
  ASSERT_GE(fd, 0);
  // With no security attributes the handle must not be inheritable, which shows up here as
  // close-on-exec being set on the descriptor.
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  char buf[8] = {};
  // Eight bytes are requested but the file holds five, and the zeroed buffer leaves "hello"
  // terminated.
  EXPECT_EQ(read(fd, buf, sizeof buf), 5);
  EXPECT_STREQ(buf, "hello");
  EXPECT_TRUE(CloseHandle(h));

  // The TRUE asks for an inheritable handle, so the close-on-exec flag must be clear this time.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  h = CreateFileA((dir + "/a.txt").c_str(), GENERIC_READ, 0, &inherit, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(fcntl(platform_fd_from_handle(h), F_GETFD) & FD_CLOEXEC, 0);
  CloseHandle(h);

  h = CreateFileA((dir + "/missing").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  // CREATE_NEW must refuse a file that already exists, even when write access is requested.
  h = CreateFileA((dir + "/a.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
}

TEST_F(FilesTest, FindFilesByNameAndPattern) {
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA((dir + "/a.txt").c_str(), &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "a.txt");
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  // An exact name has a single match, already delivered by FindFirstFileA, so the first
  // continuation must report the end.
  EXPECT_FALSE(FindNextFileA(h, &data));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(h));
  EXPECT_FALSE(FindClose(h));

  h = FindFirstFileA((dir + "/*.txt").c_str(), &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Seeded with the entry FindFirstFileA returned; a set keeps the comparison independent of
  // directory order.
  std::set<std::string> names{data.cFileName};
  while (FindNextFileA(h, &data))
    names.insert(data.cFileName);
  FindClose(h);
  EXPECT_EQ(names, (std::set<std::string>{"a.txt", "b.txt"}));

  h = FindFirstFileA((dir + "/sub").c_str(), &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  FindClose(h);

  EXPECT_EQ(FindFirstFileA((dir + "/nothing").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFileA((dir + "/*.none").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FilesTest, FullPathNames) {
  ASSERT_TRUE(SetCurrentDirectoryA(dir.c_str()));
  const struct {
    const char *name;
    std::string expected;
  } cases[] = {
      {"a.txt", dir + "/a.txt"}, {"./sub/../a.txt", dir + "/a.txt"}, {"/x//y/./z", "/x/y/z"}, {"/../..", "/"},
      {"sub/", dir + "/sub/"},
  };
  // Covers dot segments, doubled slashes, ".." stopping at the root and a kept trailing slash. The
  // returned length excludes the terminator.
  for (const auto &c : cases) {
    char buf[4096];
    char *part = nullptr;
    DWORD n = GetFullPathNameA(c.name, sizeof buf, buf, &part);
    EXPECT_EQ(std::string(buf), c.expected) << c.name;
    EXPECT_EQ(n, c.expected.size()) << c.name;
  }
  char buf[4096];
  char *part = nullptr;
  GetFullPathNameA("sub/../a.txt", sizeof buf, buf, &part);
  ASSERT_NE(part, nullptr);
  EXPECT_STREQ(part, "a.txt");

  char small[4];
  // When the buffer is too small the result is the size needed, terminator included: "/a.txt" adds
  // 6 and the NUL 1, so a 30-character dir gives 37.
  EXPECT_EQ(GetFullPathNameA("a.txt", sizeof small, small, nullptr), dir.size() + 7);
}

TEST_F(FilesTest, CurrentAndSystemDirectory) {
  ASSERT_TRUE(SetCurrentDirectoryA((dir + "/sub").c_str()));
  char buf[4096];
  DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
  EXPECT_EQ(std::string(buf), dir + "/sub");
  EXPECT_EQ(n, dir.size() + 4);
  // Success returned the length without the NUL (dir plus 4 for "/sub"); a 2-byte buffer returns
  // one more, the size required.
  EXPECT_EQ(GetCurrentDirectoryA(2, buf), dir.size() + 5);
  EXPECT_FALSE(SetCurrentDirectoryA((dir + "/nothing").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  n = GetSystemDirectoryA(buf, sizeof buf);
  ASSERT_GT(n, 0u);
  struct stat st;
  ASSERT_EQ(stat(buf, &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST(SystemMessages, FormatKnownAndUnknown) {
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call stores a new buffer's address through the casted
  // pointer, and LocalFree releases it.
  char *text = nullptr;
  DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, ERROR_FILE_NOT_FOUND, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                           reinterpret_cast<LPSTR>(&text), 0, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "The system cannot find the file specified.\r\n");
  EXPECT_EQ(n, strlen(text));
  LocalFree(text);

  char buf[8];
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, buf, sizeof buf, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // A code with no message text must be told apart from a short buffer: both return 0, but the
  // last error differs.
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 123456, 0, buf, sizeof buf, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
}

TEST(TextConversion, WideToNarrow) {
  // UTF-16 input against UTF-8 output of one to four bytes per character. The emoji is a surrogate
  // pair, two units becoming 4 bytes; the unpaired 0xD800 becomes the 3-byte replacement
  // character, so that case yields 4 bytes with the x.
  const struct {
    std::u16string wide;
    std::string narrow;
  } cases[] = {
      {u"kernel32.dll", "kernel32.dll"},
      {u"caf\u00e9", "caf\xc3\xa9"},
      {u"\u20ac", "\xe2\x82\xac"},
      {u"\U0001F600", "\xf0\x9f\x98\x80"},
      {std::u16string(1, char16_t(0xD800)) + u"x", "\xef\xbf\xbdx"},
  };
  for (const auto &c : cases) {
    const WCHAR *w = reinterpret_cast<const WCHAR *>(c.wide.c_str());
    int len = static_cast<int>(c.wide.size());
    // A zero output size only measures. The explicit length leaves the terminator out of the
    // count.
    int needed = WideCharToMultiByte(CP_ACP, 0, w, len, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(needed, static_cast<int>(c.narrow.size()));
    char out[32] = {};
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, w, len, out, sizeof out, nullptr, nullptr), needed);
    EXPECT_EQ(std::string(out, needed), c.narrow);
  }
  // A length of -1 converts the terminating NUL too.
  const WCHAR hi[] = {'h', 'i', 0};
  char out[8];
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, hi, -1, out, sizeof out, nullptr, nullptr), 3);
  EXPECT_STREQ(out, "hi");
  // Two bytes would hold "hi" but not its NUL, so the call must fail rather than truncate.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, hi, -1, out, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

} // namespace
