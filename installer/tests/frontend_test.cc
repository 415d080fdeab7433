// The installer front end's text handling: configuration block and keys,
// escapes, flags, variables, messages, command tokens and shortcut fields.
#include <gtest/gtest.h>

#include <elf.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Config.h"
#include "Dialogs.h"
#include "Extract.h"
#include "Messages.h"
#include "Run.h"
#include "Shortcuts.h"
#include "SystemError.h"
#include "test-support.h"
#include "Variables.h"

using namespace jamorin;
using namespace jamorin::test;

namespace {

std::string U8(const WideString &w) {
  return WideToUtf8(w);
}
WideString W(const char *s) {
  return Utf8ToWide(s);
}

std::vector<std::string> Values(const KeyValueList &l, const char *key) {
  std::vector<std::string> out;
  WideString k = W(key);
  for (Int32 at = 0;; at++) {
    const WideString *v = l.FindValue(k.Ptr(), at);
    if (!v)
      break;
    out.push_back(U8(*v));
  }
  return out;
}

class Frontend : public testing::Test {
protected:
  void SetUp() override {
    PrepareMarkers();
    SetConfigCheckOutput(false);
  }
};

TEST_F(Frontend, ConfigLinesAndMultiValuedKeys) {
  KeyValueList l;
  ASSERT_TRUE(ParseConfigText("; comment\nTitle=\"one\"\nTitle=\"two\"\nRunProgram=\"a\"\r\nRunProgram = \"b\"\n"
                              "AutoInstallX=\"c\"\nText=\"q\\\"x\\\\y\\nz\\tw\\k\"\nRtf=\"{\\rtf1\\n \\\"q\\\" \"\n",
                              l, false));
  EXPECT_EQ(Values(l, "Title"), std::vector<std::string>{"two"});
  EXPECT_EQ(Values(l, "RunProgram"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Values(l, "AutoInstallX"), std::vector<std::string>{"c"});
  EXPECT_EQ(Values(l, "Text"), std::vector<std::string>{"q\"x\\y\nz\tw\\k"});
  EXPECT_EQ(Values(l, "Rtf"), std::vector<std::string>{"{\\rtf1\\n \"q\" "});
  ASSERT_TRUE(ParseConfigText("Title=-", l, false));
  EXPECT_TRUE(Values(l, "Title").empty());
}

TEST_F(Frontend, ConfigSyntaxErrors) {
  SetConfigCheckOutput(true); // no boxes
  for (const char *bad : {"Title", "Title=", "Title=x", "=\"v\"", "Title=\"open", "SetEnvironment=\"novalue\"",
                          "SetEnvironment=\"=v\""}) {
    KeyValueList l;
    EXPECT_FALSE(ParseConfigText(bad, l, false)) << bad;
  }
}

TEST_F(Frontend, Escapes) {
  EXPECT_EQ(U8(DecodeEscapes(W("~x41~X0042~q~x4"))), "AB~q~x4");
  EXPECT_EQ(U8(DecodeEscapes(W("a~X044Fb"))), "aяb");
}

TEST_F(Frontend, FlagValues) {
  struct Case {
    const char *text;
    Int32 start, expect;
  } cases[] = {{"8", 0, 8},
               {"+32", 8, 40},
               {"-4", 12, 8},
               {"8+32-4", 0, 40},
               {"x", 5, 5},
               // Numbers too long for 64 bits stay at the largest value.
               {"18446744073709551617", 0, 0x7FFFFFFF},
               {"-36893488147419103233", -1, -0x7FFFFFFF - 1}};
  for (const Case &c : cases) {
    Int32 f = c.start;
    ParseFlagValue(W(c.text).Ptr(), f);
    EXPECT_EQ(f, c.expect) << c.text;
  }
}

TEST_F(Frontend, ApplySettingsFlagsAndOverwrite) {
  InstallerSettings &s = Settings();
  KeyValueList l;
  ASSERT_TRUE(ParseConfigText("GUIFlags=\"8\"\nGUIFlags=\"+32\"\nOverwriteMode=\"2+8\"\nProgress=\"no\"\n"
                              "VolumeNameStyle=\"1\"",
                              l, false));
  s.guiFlags = -1;
  s.overwriteMode = 0;
  s.overwriteFlags = 0;
  ApplySettings(l);
  EXPECT_EQ(s.guiFlags, 40);
  EXPECT_EQ(s.overwriteMode, 2);
  EXPECT_EQ(s.overwriteFlags, 8);
  EXPECT_EQ(s.guiMode, 2);
  EXPECT_EQ(s.volumeNameStyle, 1);
  KeyValueList l2;
  ASSERT_TRUE(ParseConfigText("GUIFlags=\"4\"\nOverwriteMode=\"3\"", l2, false));
  ApplySettings(l2);
  EXPECT_EQ(s.guiFlags, 4);
  EXPECT_EQ(s.overwriteMode, 2); // 3 is no mode
  EXPECT_EQ(s.overwriteFlags, 0);
  s.guiMode = 0;
  s.volumeNameStyle = 0;
}

// Widths of more digits than 64 bits hold, one of them 2^64 + 300, stay
// at the largest width instead of wrapping to a small one.
TEST_F(Frontend, LongWidthsStayAtTheLargest) {
  InstallerSettings &s = Settings();
  struct Case {
    const char *text;
    Int32 expect;
  } cases[] = {{"640", 640},
               {"18446744073709551916", 0x7FFFFFFF},
               {"99999999999999999999999", 0x7FFFFFFF},
               {"2147483648", 0x7FFFFFFF}};
  for (const Case &c : cases) {
    KeyValueList l;
    std::string text = std::string("ExtractDialogWidth=\"") + c.text + "\"\nExtractPathWidth=\"" + c.text + "\"";
    ASSERT_TRUE(ParseConfigText(text.c_str(), l, false));
    ApplySettings(l);
    EXPECT_EQ(s.extractDialogWidth, c.expect) << c.text;
    EXPECT_EQ(s.extractPathWidth, c.expect) << c.text;
  }
  s.extractDialogWidth = 300;
  s.extractPathWidth = 300;
}

TEST_F(Frontend, CommandLineKeys) {
  KeyValueList l;
  WideString line = W(" Title=\"My \\\"App\\\"\" rest");
  Int32 end = ParseCommandLineKey(line, 1, l);
  EXPECT_EQ(end, line.Find(u" rest"));
  EXPECT_EQ(Values(l, "Title"), std::vector<std::string>{"My \"App\""});
  EXPECT_EQ(ParseCommandLineKey(W("RunProgram=\"x\""), 0, l), -1);
  EXPECT_GE(ParseCommandLineKey(W("title=\"lower\""), 0, l), 0);
  EXPECT_EQ(Values(l, "title"), std::vector<std::string>{"lower"});
  // One argument is one entry: what follows it is an error and sets nothing
  // further, so keys that the command line may not set stay unset.
  for (const char *chained :
       {"Title=\"a\"RunProgram=\"evil\"", "Title=-RunProgram=\"evil\"", "SetEnvironment=\"A=1\"AutoInstall=\"evil\""}) {
    SCOPED_TRACE(chained);
    KeyValueList c;
    EXPECT_EQ(ParseCommandLineKey(W(chained), 0, c), kCommandLineKeyError);
    EXPECT_TRUE(Values(c, "RunProgram").empty());
    EXPECT_TRUE(Values(c, "AutoInstall").empty());
  }
  // A comment after the value ends the argument's text.
  KeyValueList c;
  EXPECT_GE(ParseCommandLineKey(W("Title=\"a\";note"), 0, c), 0);
  EXPECT_EQ(Values(c, "Title"), std::vector<std::string>{"a"});
}

// Seekable source over a text, read in pieces of at most 1000 bytes.
class MemSeekSource final : public ISeekableSource, private RefCountedObject {
public:
  explicit MemSeekSource(std::string d) : data(std::move(d)) {}
  HRESULT QueryInterface(const IID &iid, void **out) override {
    if (AnswerInterface<ISeekableSource>(this, iid, out, true))
      return S_OK;
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING
  HRESULT Read(void *buf, UInt32 size, UInt32 *count) override {
    size_t n = pos < data.size() ? data.size() - pos : 0;
    if (n > size)
      n = size;
    if (n > 1000)
      n = 1000;
    std::memcpy(buf, data.data() + pos, n);
    pos += n;
    if (count)
      *count = static_cast<UInt32>(n);
    return S_OK;
  }
  HRESULT Seek(Int64 offset, UInt32 origin, UInt64 *result) override {
    pos = (origin == STREAM_SEEK_SET ? 0 : origin == STREAM_SEEK_CUR ? pos : data.size()) + offset;
    if (result)
      *result = pos;
    return S_OK;
  }
  std::string data;
  size_t pos = 0;
};

// The installer file: some program bytes, then the block.
class SectionScan : public Frontend {
protected:
  ComPtr<MemSeekSource> Source(const std::string &data) { return ComPtr<MemSeekSource>(new MemSeekSource(data)); }
};

TEST_F(SectionScan, FindsSectionsAcrossReads) {
  std::string begin, end;
  BuildMarkers(0, nullptr, begin, end);
  std::string file(4090, 'P'); // the marker straddles the first read
  file += begin + "Title=\"x\"\n" + end + "7z...";
  std::string text;
  EXPECT_TRUE(ScanSection(Source(file).get(), begin, end, text));
  EXPECT_EQ(text, "Title=\"x\"\n");

  std::string platBegin, platEnd;
  const char *names[2];
  ASSERT_GT(PlatformNames(names), 0);
  BuildMarkers(1049, names[0], platBegin, platEnd);
  EXPECT_EQ(platBegin, std::string(";!@Install@!UTF-8:") + names[0] + ":Language:1049!");
  EXPECT_EQ(platEnd, std::string(";!@InstallEnd@:") + names[0] + ":Language:1049!");

  std::string both;
  BuildMarkers(0, names[0], platBegin, platEnd);
  file += platBegin + "RunProgram=\"p\"" + platEnd;
  EXPECT_TRUE(ReadConfigSections(Source(file).get(), both));
  EXPECT_EQ(both, "Title=\"x\"\n\r\nRunProgram=\"p\"");
}

TEST_F(SectionScan, MissingEndAndZeroBytes) {
  std::string begin, end, text;
  BuildMarkers(0, nullptr, begin, end);
  EXPECT_FALSE(ScanSection(Source("PP" + begin + "Title=\"x\"").get(), begin, end, text));
  EXPECT_FALSE(ScanSection(Source(begin + std::string("a\0b", 3) + end).get(), begin, end, text));
  // An end beyond the first MiB: what was collected counts.
  std::string big = begin + std::string(1100000, 'a') + end;
  EXPECT_TRUE(ScanSection(Source(big).get(), begin, end, text));
  EXPECT_FALSE(text.empty());
}

// A program image of the given size as its ELF headers lay it out: the
// header, one program header over the whole image, and the section header
// table at the end.
std::string ElfImage(size_t size) {
  std::string image(size, 'P');
  Elf64_Ehdr eh{};
  std::memcpy(eh.e_ident, ELFMAG, SELFMAG);
  eh.e_ident[EI_CLASS] = ELFCLASS64;
  eh.e_ident[EI_DATA] = ELFDATA2LSB;
  eh.e_ident[EI_VERSION] = EV_CURRENT;
  eh.e_type = ET_DYN;
  eh.e_machine = EM_X86_64;
  eh.e_ehsize = sizeof eh;
  eh.e_phoff = sizeof eh;
  eh.e_phentsize = sizeof(Elf64_Phdr);
  eh.e_phnum = 1;
  eh.e_shentsize = sizeof(Elf64_Shdr);
  eh.e_shnum = 2;
  eh.e_shoff = size - 2 * sizeof(Elf64_Shdr);
  Elf64_Phdr ph{};
  ph.p_type = PT_LOAD;
  ph.p_filesz = size - 2 * sizeof(Elf64_Shdr);
  Elf64_Shdr sh[2]{};
  sh[1].sh_type = SHT_PROGBITS;
  sh[1].sh_offset = 4096;
  sh[1].sh_size = size - 4096 - sizeof sh;
  std::memcpy(&image[0], &eh, sizeof eh);
  std::memcpy(&image[sizeof eh], &ph, sizeof ph);
  std::memcpy(&image[eh.e_shoff], sh, sizeof sh);
  return image;
}

TEST_F(SectionScan, BlockAfterAProgramLargerThanTheScanLimit) {
  std::string begin, end, text;
  BuildMarkers(0, nullptr, begin, end);
  // An instrumented build of the program is several MiB.
  for (size_t size : {size_t(200000), size_t(3 << 20)}) {
    SCOPED_TRACE(size);
    std::string file = ElfImage(size);
    EXPECT_EQ(ProgramImageEnd(Source(file).get()), size);
    file += begin + "Title=\"x\"\n" + end + "7z...";
    EXPECT_TRUE(ScanSection(Source(file).get(), begin, end, text));
    EXPECT_EQ(text, "Title=\"x\"\n");
  }
  // Headers that point outside the file describe no image: the search
  // starts at the beginning.
  std::string lying = ElfImage(200000);
  lying.resize(100000);
  EXPECT_EQ(ProgramImageEnd(Source(lying).get()), 0u);
  EXPECT_EQ(ProgramImageEnd(Source("PP" + begin).get()), 0u);
  EXPECT_TRUE(ScanSection(Source(lying + begin + "Title=\"y\"" + end).get(), begin, end, text));
  EXPECT_EQ(text, "Title=\"y\"");
}

TEST_F(Frontend, VariablesAndReplacement) {
  InstallerSettings &s = Settings();
  s.targetFolder = W("/t/x");
  s.moduleFolder = W("/m");
  s.moduleName = W("setup.run");
  s.platformName = W("x64");
  setenv("JAMORIN_TEST_VAR", "env", 1);
  EXPECT_EQ(U8(ExpandVariables(W("%%T/a %%S %%M %%P %JAMORIN_TEST_VAR% %NOPE_UNSET_X%"))),
            "/t/x/a /m setup.run x64 env %NOPE_UNSET_X%");
  EXPECT_EQ(U8(ExpandVariablesNoTarget(W("%%T|%%S"))), "%%T|/m");
  WideString t = W("a%%Tb%%T");
  EXPECT_EQ(ReplaceAll(t, u"%%T", u"[%%T]"), 2);
  EXPECT_EQ(U8(t), "a[%%T]b[%%T]");
  s.targetFolder.Empty();
}

TEST_F(Frontend, MessagesFromTheEnvironment) {
  Settings().language = kLanguageEnglish;
  EXPECT_EQ(U8(LoadMessage(23)), "Really cancel the installation?");
  setenv("7rEzeString23", "Stop?", 1);
  EXPECT_EQ(U8(LoadMessage(23)), "Stop?");
  setenv("7rEzeString23", "", 1);
  EXPECT_EQ(U8(LoadMessage(23)), "");
  unsetenv("7rEzeString23");
  EXPECT_EQ(U8(LoadMessage(39)), "");
  EXPECT_EQ(U8(FormatText(LoadMessage(11), {3, W("bad")})), "Error in line 3 of configuration data:\n\nbad");
  EXPECT_EQ(U8(FormatText(LoadMessage(33), {0x80004005u})), "Jarvoc: Internal error, code 0x80004005.");
}

// A message text from the environment is outside input: conversions that
// would write memory or read arguments of another type stay plain text.
TEST_F(Frontend, EnvironmentMessageConversionsAreHarmless) {
  struct Case {
    const char *text;
    bool numbers; // the arguments: six numbers, else a text and a number
    const char *expected;
  };
  const Case cases[] = {
      {"a%nb", false, "a%nb"},
      {"%s %n %d", false, "x.exe %n 42"},
      {"%.3f|%p|%*d|%ls", false, "%.3f|%p|%*d|x.exe"},
      {"%s%s%s%d", false, "x.exe"},
      {"100%% %", false, "100% %"},
      {"%n%08X %u %5d %x %o %c", true, "%n0000002A 42    42 2a 52 *"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    setenv("7rEzeString16", c.text, 1);
    const WChar *format = LoadMessage(16);
    WideString got = c.numbers ? FormatText(format, {42u, 42u, 42, 42u, 42, 42}) : FormatText(format, {W("x.exe"), 42});
    EXPECT_EQ(U8(got), c.expected);
  }
  unsetenv("7rEzeString16");
}

TEST_F(Frontend, CommandTokensAndPrefixes) {
  Int32 pos = 0;
  WideString line = W("\"a b\" c  d");
  EXPECT_EQ(U8(SplitFirstToken(line, pos)), "a b");
  EXPECT_EQ(U8(SplitFirstToken(line, pos)), "c");
  EXPECT_EQ(SplitArguments(W("x \"y z\" a\\\"b")), (std::vector<std::string>{"x", "y z", "a\"b"}));
  WideString cmd = W("HIDCON:fm12:shcA:x64:run");
  EXPECT_EQ(MatchPrefix(cmd, 0, "hidcon", 0), 7);
  EXPECT_EQ(MatchPrefix(cmd, 7, "fm", 2), 12);
  EXPECT_EQ(MatchPrefix(cmd, 12, "shc", 3), 17);
  EXPECT_EQ(MatchPrefix(cmd, 17, "x64", 0), 21);
  EXPECT_EQ(MatchPrefix(cmd, 21, "x64", 0), -1);
}

// The finish message time of an fm prefix, in a test run that starts
// nothing: 2^32 + 300 and longer numbers stay at the largest time.
TEST_F(Frontend, FinishTimePrefixOfManyDigits) {
  InstallerSettings &s = Settings();
  struct Case {
    const char *command;
    Int32 expect;
  } cases[] = {
      {"fm12:run", 12}, {"fm4294967596:run", 0x7FFFFFFF}, {"hidcon:fm99999999999999999999999:run", 0x7FFFFFFF}};
  for (const Case &c : cases) {
    std::string text = std::string("RunProgram=\"") + c.command + "\"";
    ASSERT_TRUE(ParseConfigText(text.c_str(), s.config, false));
    s.testMode = 1;
    s.finishMessageTimeout = -1;
    EXPECT_EQ(RunConfiguredPrograms(W("RunProgram")), 0) << c.command;
    EXPECT_EQ(s.finishMessageTimeout, c.expect) << c.command;
    ASSERT_TRUE(ParseConfigText("RunProgram=-", s.config, false));
  }
  s.testMode = 0;
  s.finishMessageTimeout = -1;
}

// A decoder's refused allocation (E_OUTOFMEMORY) is told as such.
TEST_F(Frontend, OutOfMemoryHasItsOwnText) {
  EXPECT_EQ(U8(SystemErrorText(kErrorOutOfMemory)),
            "Not enough memory resources are available to complete this operation.");
  EXPECT_EQ(U8(SystemErrorText(kErrorGenFailure)), "A device attached to the system is not functioning.");
}

// A substituted value stays one piece of its argument whatever blanks or
// double quotes it holds: an extraction folder named with a '"' does not
// cut the program line, quoted or not.
TEST_F(Frontend, SubstitutedValuesStayInTheirArgument) {
  namespace fs = std::filesystem;
  InstallerSettings &s = Settings();
  fs::path folder = fs::temp_directory_path() / "jamorin \"quoted\" folder";
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "src.txt") << "payload";
  WideString oldTarget = s.targetFolder;
  s.targetFolder = W(folder.c_str());
  s.testMode = 0;
  for (const char *program : {"RunProgram=\"/bin/cp \\\"%%T/src.txt\\\" \\\"%%T/quoted.txt\\\"\"",
                              "RunProgram=\"/bin/cp %%T/src.txt %%T/bare.txt\""}) {
    SCOPED_TRACE(program);
    ASSERT_TRUE(ParseConfigText(program, s.config, false));
    EXPECT_EQ(RunConfiguredPrograms(W("RunProgram")), 0);
  }
  EXPECT_TRUE(fs::exists(folder / "quoted.txt"));
  EXPECT_TRUE(fs::exists(folder / "bare.txt"));
  // What a split token gives back is the value as it was.
  EXPECT_EQ(U8(CommandText(ExpandCommandVariables(W("%%T")))), folder.string());
  EXPECT_EQ(SplitArguments(ExpandCommandVariables(W("-d %%T"))), (std::vector<std::string>{"-d", folder.string()}));
  ASSERT_TRUE(ParseConfigText("RunProgram=-", s.config, false));
  s.targetFolder = oldTarget;
  fs::remove_all(folder);
}

TEST_F(Frontend, ElevatedRunsAreRefusedWithoutRunning) {
  // Raising rights through another account is not offered: the request
  // fails with "access denied" and the program is never started.
  std::filesystem::path marker = std::filesystem::temp_directory_path() / "jamorin-elevated-marker";
  std::filesystem::remove(marker);
  WideString cmd = W("/bin/sh -c \"touch ");
  cmd += W(marker.c_str());
  cmd += W("\"");
  SetLastSystemError(0);
  EXPECT_FALSE(RunShell(cmd, kRunElevated, WideString()));
  EXPECT_EQ(GetLastSystemError(), kErrorAccessDenied);
  EXPECT_FALSE(std::filesystem::exists(marker));
  // The same command without elevation runs.
  EXPECT_TRUE(RunShell(cmd, 0, WideString()));
  EXPECT_TRUE(std::filesystem::exists(marker));
  std::filesystem::remove(marker);
}

TEST_F(Frontend, ConfinedPaths) {
  struct Case {
    const char *path;
    bool ok;
    size_t parts;
  } cases[] = {{"a\\b\\c.txt", true, 3}, {"./a", true, 1},     {"..\\x", false, 0}, {"a/../../x", false, 0},
               {"\\etc\\x", false, 0},   {"/etc/x", false, 0}, {"C:\\x", false, 0}, {"a..b", true, 1}};
  for (const Case &c : cases) {
    std::vector<std::string> parts;
    EXPECT_EQ(SplitConfinedPath(W(c.path), parts), c.ok) << c.path;
    if (c.ok) {
      EXPECT_EQ(parts.size(), c.parts) << c.path;
    }
  }
}

TEST_F(Frontend, KeyVariantsBySelector) {
  KeyValueList l;
  ASSERT_TRUE(ParseConfigText("Delete=\"p\"\nDeleteA=\"a\"", l, false));
  auto run = [&](const char *letters, Int32 selector) {
    std::vector<std::string> got;
    ForEachKeyVariant([&](const WideString &v) { got.push_back(U8(v)); }, l, u"Delete", W(letters), selector);
    return got;
  };
  EXPECT_EQ(run("", -1), std::vector<std::string>{"p"});
  EXPECT_EQ(run("A", -1), std::vector<std::string>{"a"});
  EXPECT_EQ(run("B", -1), std::vector<std::string>{"p"});
  EXPECT_EQ(run("A", 0), std::vector<std::string>{"a"});
  EXPECT_EQ(run("", 0), std::vector<std::string>{});
  EXPECT_EQ(run("A", 1), (std::vector<std::string>{"a", "p"}));
  EXPECT_EQ(run("", 5), std::vector<std::string>{});
}

TEST_F(Frontend, ShortcutsBecomeDesktopEntries) {
  char tmpl[] = "/tmp/jamorin-shortcut-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string home = tmpl;
  setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  WideString f;
  EXPECT_EQ(SplitShortcutField(W(", {a{{b}}c}rest"), 0, f), 11);
  EXPECT_EQ(U8(f), "a{b}c");
  ASSERT_TRUE(CreateShortcut(W("Pu,{/opt/app/a.exe},{-x},{My Tools},{Tool},{Tool A}")));
  std::ifstream in(home + "/data/applications/My Tools/Tool A.desktop");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("Exec=\"/opt/app/a.exe\" \"-x\""), std::string::npos) << all;
  EXPECT_NE(all.find("Comment=Tool"), std::string::npos);
  EXPECT_NE(all.find("Name=Tool A"), std::string::npos);
  EXPECT_FALSE(CreateShortcut(W("X,{/a}")));
  EXPECT_FALSE(CreateShortcut(W("Pu,{}")));
  unsetenv("XDG_DATA_HOME");
  std::filesystem::remove_all(home);
}

TEST_F(Frontend, WindowTextWithoutAWindow) {
  EXPECT_TRUE(ReadWindowText(nullptr).IsEmpty());
}

} // namespace
