// The archive reader against archives made by bsdtar: open, list, test and
// extract every entry, compared with the files bsdtar itself extracts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "ArchiveReader.h"
#include "Crc32.h"
#include "address-limit.h"
#include "test-support.h"
#include "VolumeStream.h"

using namespace jamorin;
using namespace jamorin::test;
namespace fs = std::filesystem;
using NArchive::N7z::CArchiveHandler;

namespace {

// Records what the reader hands over: one sink per entry, every result.
class RecordingCallback final : public IExtractionCallback, private RefCountedObject {
public:
  HRESULT QueryInterface(const IID &iid, void **out) override {
    if (AnswerInterface<IExtractionCallback>(this, iid, out, true))
      return S_OK;
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING
  HRESULT SetTotal(UInt64 t) override {
    total = t;
    return S_OK;
  }
  HRESULT ReportCompleted(const UInt64 *v) override {
    if (v)
      completed.push_back(*v);
    // Every progress report answers E_ABORT once the flag is set, which lets a test stop an
    // extraction from outside the reader.
    return abortOnProgress ? E_ABORT : S_OK;
  }
  // In test mode the sink stays null, yet the index and mode are still recorded, so tests can see
  // which entries were asked for.
  HRESULT OpenItemSink(UInt32 index, IByteSink **sink, Int32 askMode) override {
    opened.push_back(index);
    askModes.push_back(askMode);
    *sink = nullptr;
    if (askMode == kAskExtract) {
      // Two references are taken: one for the map, released in the destructor, and one for the
      // reader that receives the pointer. With only one, the data could be gone before the test
      // compares it.
      VecSink *s = new VecSink();
      s->AddRef();
      sinks[index] = s;
      s->AddRef();
      *sink = s;
    }
    return S_OK;
  }
  HRESULT BeginItem(Int32) override { return S_OK; }
  HRESULT EndItem(Int32 result) override {
    // Results carry no index and are kept in the order they arrive. Tests that read results[i] as
    // entry i therefore depend on one result per entry, in listing order, and check the count
    // first.
    results.push_back(result);
    return S_OK;
  }
  ~RecordingCallback() override {
    for (auto &[i, s] : sinks)
      s->Release();
  }
  // An entry without a sink gives the same empty answer as a sink that received nothing. Use
  // opened or sinks to tell the two apart.
  Bytes Data(UInt32 index) const {
    auto it = sinks.find(index);
    return it == sinks.end() ? Bytes() : it->second->data;
  }

  UInt64 total = 0;
  std::vector<UInt64> completed;
  std::vector<UInt32> opened;
  std::vector<Int32> askModes;
  std::vector<Int32> results;
  std::map<UInt32, VecSink *> sinks;
  bool abortOnProgress = false;
};

// A value of another type gives an empty string, so a missing path shows up as a failed comparison
// and not as a read of the wrong union member.
std::string Utf8Of(const PROPVARIANT &v) {
  if (v.vt != VT_BSTR)
    return {};
  WideString w(v.bstrVal);
  return WideToUtf8(w);
}

struct Listed {
  std::string path; // with '/' separators
  bool isDir = false;
  UInt64 size = 0;
};

// Gives each test its own temporary directory, removed with everything in it afterwards. Under
// root, "src" is the tree to pack, "a.7z" the archive made from it and "peer" what bsdtar unpacks
// for comparison.
class ArchiveFixture : public testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/jamorin-archive-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    fs::create_directories(root / "src");
  }
  void TearDown() override { fs::remove_all(root); }

  void WriteFile(const std::string &rel, const Bytes &data) {
    fs::path p = root / "src" / rel;
    fs::create_directories(p.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the contents are
    // written out before bsdtar is started on the tree.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char *>(data.data()), data.size());
  }

  // Text-like and random contents, empty files, nested directories.
  void MakeTree(int files) {
    // The fixed seed makes every run produce the same tree, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < files; i++) {
      // Files 0, 5, 10 and so on are empty, which makes 8 of the 40 in MakeTree(40). The others
      // have up to 19999 bytes.
      size_t size = (i % 5 == 0) ? 0 : (rng() % 20000);
      Bytes b(size);
      for (size_t k = 0; k < size; k++)
        b[k] = (i % 3 == 0) ? static_cast<Byte>(rng()) : "abcdefgh \n"[rng() % 10];
      WriteFile("d" + std::to_string(i % 4) + "/sub/file" + std::to_string(i) + ".txt", b);
    }
    // Directories without files exist in the archive only through their own entries, so they test
    // that directory entries are listed.
    fs::create_directories(root / "src" / "emptydir" / "inner");
  }

  // With -a bsdtar picks the format from the ".7z" suffix. Packing "." makes the stored paths
  // begin with "./", which NamesBeyondAscii expects. A failed command is reported but does not
  // stop the test, and the path is returned all the same.
  fs::path MakeArchive(const std::string &options) {
    fs::path a = root / "a.7z";
    fs::remove(a);
    std::string cmd = "cd '" + (root / "src").string() + "' && bsdtar -a -cf '" + a.string() + "'" +
                      (options.empty() ? "" : " --options '" + options + "'") + " . 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return a;
  }

  // The handler is returned even when opening is expected to fail. The local source pointer ends
  // with this function while callers go on to extract, so the handler must hold its own reference
  // to the source. The limit of 0x100000 lets the archive start up to about 1 MiB into the file.
  ComPtr<CArchiveHandler> Open(const fs::path &a, HRESULT expect = S_OK) {
    ComPtr<CArchiveHandler> h(new CArchiveHandler());
    ComPtr<CFileSource> src(new CFileSource());
    EXPECT_TRUE(src->file.Open(a.string()));
    UInt64 limit = 0x100000;
    EXPECT_EQ(h->OpenArchive(src.get(), &limit, nullptr), expect);
    return h;
  }

  std::vector<Listed> List(CArchiveHandler *h) {
    UInt32 n = 0;
    h->GetItemCount(&n);
    std::vector<Listed> out;
    for (UInt32 i = 0; i < n; i++) {
      Listed l;
      CPropValue v;
      h->GetItemProperty(i, kItemPath, &v);
      l.path = Utf8Of(v);
      // The reader gives paths with backslashes; they are turned round here so that they can be
      // joined to the peer directory and compared with bsdtar's names.
      for (char &c : l.path)
        if (c == '\\')
          c = '/';
      v.Clear();
      h->GetItemProperty(i, kItemIsDir, &v);
      l.isDir = v.vt == VT_BOOL && v.boolVal != 0;
      v.Clear();
      h->GetItemProperty(i, kItemSize, &v);
      l.size = v.uhVal;
      out.push_back(l);
    }
    return out;
  }

  // Extracts with the reader and compares every file with what bsdtar
  // extracts from the same archive.
  void CheckAgainstPeer(const fs::path &a) {
    // The peer directory is not emptied here. A test that checks a second archive must remove it
    // first, as NamesBeyondAscii does, or files left from the earlier one would be counted below.
    fs::path peer = root / "peer";
    fs::create_directories(peer);
    std::string cmd = "bsdtar -xf '" + a.string() + "' -C '" + peer.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    ComPtr<CArchiveHandler> h = Open(a);
    std::vector<Listed> items = List(h.get());
    ComPtr<RecordingCallback> cb(new RecordingCallback());
    // A null index list with the count 0xFFFFFFFF asks for all entries. The argument after it
    // chooses the mode: 0 extracts, 1 tests.
    ASSERT_EQ(h->ExtractItems(nullptr, 0xFFFFFFFFu, 0, cb.get()), S_OK);
    // This has to be fatal, because the loop below indexes results by entry number.
    ASSERT_EQ(cb->results.size(), items.size());
    size_t files = 0;
    for (UInt32 i = 0; i < items.size(); i++) {
      SCOPED_TRACE(items[i].path);
      EXPECT_EQ(cb->results[i], kResultOk);
      fs::path p = peer / items[i].path;
      if (items[i].isDir) {
        EXPECT_TRUE(fs::is_directory(p));
        continue;
      }
      files++;
      ASSERT_TRUE(fs::is_regular_file(p));
      Bytes got = cb->Data(i);
      // The listed size and the delivered bytes come from different paths through the reader, so
      // both are held against each other before the contents are compared.
      EXPECT_EQ(got.size(), items[i].size);
      EXPECT_TRUE(got == ReadWholeFile(p.string()));
    }
    // Every regular file bsdtar wrote is listed.
    size_t peerFiles = 0;
    // The loop above catches entries the peer lacks; this count catches the opposite, files the
    // peer wrote that the reader failed to list.
    for (auto &e : fs::recursive_directory_iterator(peer))
      if (e.is_regular_file())
        peerFiles++;
    EXPECT_EQ(files, peerFiles);

    // Test mode checks every CRC and writes nothing.
    ComPtr<RecordingCallback> tcb(new RecordingCallback());
    // The same open handler runs a second time, so this also shows that an extraction leaves it
    // usable.
    ASSERT_EQ(h->ExtractItems(nullptr, 0xFFFFFFFFu, 1, tcb.get()), S_OK);
    for (Int32 m : tcb->askModes)
      EXPECT_EQ(m, kAskTest);
    for (Int32 r : tcb->results)
      EXPECT_EQ(r, kResultOk);
    EXPECT_TRUE(tcb->sinks.empty());
  }

  fs::path root;
};

// ArchiveFixture already derives from testing::Test. Adding TestWithParam would bring in that base
// twice, hence the bare parameter interface.
class BsdtarArchive : public ArchiveFixture, public testing::WithParamInterface<const char *> {};

TEST_P(BsdtarArchive, ExtractsLikeThePeer) {
  MakeTree(40);
  CheckAgainstPeer(MakeArchive(GetParam()));
}

// The empty string passes no options at all and so covers whatever bsdtar uses by default.
INSTANTIATE_TEST_SUITE_P(Methods, BsdtarArchive,
                         testing::Values("", "compression=lzma1", "compression=lzma2", "compression=ppmd",
                                         "compression=deflate", "compression=store", "compression-level=9",
                                         "compression=lzma2,compression-level=1"));

// Sizes run from 0 to 6 bytes, so empty entries are spread among tiny ones: f7 is empty, f8 holds
// one byte of value 8. This strains the matching of entries to data much more than the decoding.
TEST_F(ArchiveFixture, ManyFiles) {
  for (int i = 0; i < 1500; i++)
    WriteFile("many/f" + std::to_string(i), Bytes(i % 7, static_cast<Byte>(i)));
  CheckAgainstPeer(MakeArchive("compression=lzma2"));
}

// Names beyond ASCII, those outside the basic plane (UTF-16 surrogate
// pairs) among them, come back as the peer writes them.
TEST_F(ArchiveFixture, NamesBeyondAscii) {
  const char *names[] = {"\u0444\u0430\u0439\u043b.txt", "\u4e2d\u6587/\u6587\u4ef6 with space.txt",
                         "emoji/\U0001F600\U0001F4E6.bin", "caf\u00e9/\u00c5ngstr\u00f6m"};
  // Each file gets its own length and letter, 100 times 'a', 101 times 'b' and so on, so contents
  // given to the wrong name cannot pass as equal.
  for (size_t i = 0; i < std::size(names); i++)
    WriteFile(names[i], Bytes(100 + i, static_cast<Byte>('a' + i)));
  for (const char *m : {"compression=lzma2", "compression=ppmd"}) {
    SCOPED_TRACE(m);
    fs::remove_all(root / "peer");
    fs::path a = MakeArchive(m);
    CheckAgainstPeer(a);
    ComPtr<CArchiveHandler> h = Open(a);
    std::vector<Listed> items = List(h.get());
    for (const char *n : names)
      EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const Listed &l) {
        return l.path == "./" + std::string(n);
      })) << n;
  }
}

// bsdtar's bzip2 folders are no method of the codec table: each entry with
// data reports an unsupported method, the rest stay fine.
TEST_F(ArchiveFixture, Bzip2FolderIsAnUnsupportedMethod) {
  WriteFile("a.txt", Bytes(5000, 'a'));
  WriteFile("b.txt", Bytes(7000, 'b'));
  // An empty directory has size 0 and needs no decoder, which gives the check below an entry that
  // must still report kResultOk.
  fs::create_directories(root / "src" / "dir");
  ComPtr<CArchiveHandler> h = Open(MakeArchive("compression=bzip2"));
  std::vector<Listed> items = List(h.get());
  ComPtr<RecordingCallback> cb(new RecordingCallback());
  // The call as a whole still succeeds; an unsupported method is reported through the result of
  // each entry concerned.
  ASSERT_EQ(h->ExtractItems(nullptr, 0xFFFFFFFFu, 1, cb.get()), S_OK);
  ASSERT_EQ(cb->results.size(), items.size());
  for (size_t i = 0; i < items.size(); i++) {
    SCOPED_TRACE(items[i].path);
    EXPECT_EQ(cb->results[i], items[i].size > 0 ? kResultUnsupportedMethod : kResultOk);
  }
}

TEST_F(ArchiveFixture, OnlyDirectoriesRunNoDecoder) {
  fs::create_directories(root / "src" / "a" / "b");
  fs::create_directories(root / "src" / "c");
  ComPtr<CArchiveHandler> h = Open(MakeArchive(""));
  std::vector<Listed> items = List(h.get());
  ASSERT_FALSE(items.empty());
  ComPtr<RecordingCallback> cb(new RecordingCallback());
  ASSERT_EQ(h->ExtractItems(nullptr, 0xFFFFFFFFu, 0, cb.get()), S_OK);
  EXPECT_EQ(cb->opened.size(), items.size());
  for (Int32 m : cb->askModes)
    EXPECT_EQ(m, kAskExtract);
  for (Int32 r : cb->results)
    EXPECT_EQ(r, kResultOk);
  // No entry has data to unpack. The check also holds if SetTotal is not called, as total starts
  // at 0.
  EXPECT_EQ(cb->total, 0u);
}

TEST_F(ArchiveFixture, ArchiveAfterAProgramImageIsFound) {
  MakeTree(6);
  fs::path a = MakeArchive("compression=lzma2");
  // 0x37 is '7', the first byte of the signature, so the search meets a possible start at every
  // offset. The length of 300000 stays below the 1048576 bytes of the search limit; a prefix
  // longer than that would make the opening fail.
  Bytes prefix(300000, 0x37); // many false signature starts
  Bytes whole = prefix;
  Bytes arc = ReadWholeFile(a.string());
  whole.insert(whole.end(), arc.begin(), arc.end());
  fs::path joined = root / "setup";
  std::ofstream(joined, std::ios::binary).write(reinterpret_cast<const char *>(whole.data()), whole.size());
  ComPtr<CArchiveHandler> h = Open(joined);
  ComPtr<RecordingCallback> cb(new RecordingCallback());
  EXPECT_EQ(h->ExtractItems(nullptr, 0xFFFFFFFFu, 1, cb.get()), S_OK);
  for (Int32 r : cb->results)
    EXPECT_EQ(r, kResultOk);
  // Progress must finish exactly at the announced total, even though the archive starts 300000
  // bytes into the file.
  EXPECT_EQ(cb->completed.back(), cb->total);
}

// A start header alone, sealed with its CRC.
Bytes StartHeader(UInt64 offset, UInt64 size) {
  // Eight fixed bytes are followed by four zeros that hold the place of the CRC. With the offset,
  // the size and the next header's CRC added below, the header comes to 12 + 8 + 8 + 4 = 32 bytes.
  Bytes h{'7', 'z', 0xBC, 0xAF, 0x27, 0x1C, 0, 4, 0, 0, 0, 0};
  for (int i = 0; i < 8; i++)
    h.push_back(static_cast<Byte>(offset >> (8 * i)));
  for (int i = 0; i < 8; i++)
    h.push_back(static_cast<Byte>(size >> (8 * i)));
  for (int i = 0; i < 4; i++)
    h.push_back(0);
  // The CRC covers the 20 bytes from offset 12 to the end, so it can be computed only after they
  // are all in place. It is stored low byte first, like the other numbers.
  UInt32 crc = Crc32Of(h.data() + 12, 20);
  for (int i = 0; i < 4; i++)
    h[8 + i] = static_cast<Byte>(crc >> (8 * i));
  return h;
}

TEST_F(ArchiveFixture, StartHeaderCases) {
  auto write = [&](const Bytes &b) {
    fs::path p = root / "h.7z";
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char *>(b.data()), b.size());
    return p;
  };
  // Next-header size 0: an empty archive.
  ComPtr<CArchiveHandler> h = Open(write(StartHeader(0, 0)));
  // Starting from 1 shows that the count was really written; an untouched variable would not
  // compare equal to 0.
  UInt32 n = 1;
  h->GetItemCount(&n);
  EXPECT_EQ(n, 0u);
  // A next header beyond the end, or of 4 GiB.
  Open(write(StartHeader(100, 10)), S_FALSE);
  // The low 32 bits of this size are all zero. A reader that cut it to 32 bits would see size 0
  // and open an empty archive, as in the first case.
  Open(write(StartHeader(0, 1ull << 32)), S_FALSE);
  // A candidate with a wrong CRC is passed over; the real one behind it is found.
  MakeTree(3);
  Bytes arc = ReadWholeFile(MakeArchive("").string());
  Bytes fake = StartHeader(0, 0);
  // One changed bit in the stored CRC spoils the header while its signature stays intact.
  fake[8] ^= 1;
  Bytes joined(1000, 0);
  joined.insert(joined.end(), fake.begin(), fake.end());
  joined.insert(joined.end(), arc.begin(), arc.end());
  h = Open(write(joined));
  h->GetItemCount(&n);
  // The false header describes an empty archive, so a count above 0 proves that it was passed over
  // and that the real one, at offset 1000 + 32 = 1032, was opened.
  EXPECT_GT(n, 0u);
}

TEST_F(ArchiveFixture, NotAnArchiveAndShortFiles) {
  // Ten bytes are fewer than the 32 of a start header.
  WriteFile("x", Bytes(10, 1));
  Open(root / "src" / "x", S_FALSE);
  WriteFile("big", Bytes(3 << 20, 0));
  Open(root / "src" / "big", S_FALSE); // nothing within the search limit
}

TEST_F(ArchiveFixture, CorruptedDataGivesCrcOrDataErrors) {
  WriteFile("one.txt", Bytes(50000, 'a'));
  WriteFile("two.bin", Bytes(70000, 'b'));
  // Stored data is not compressed, so a changed byte damages just the file it belongs to. In a
  // compressed stream it could spoil everything after it.
  fs::path a = MakeArchive("compression=store");
  Bytes arc = ReadWholeFile(a.string());
  arc[32 + 100] ^= 0xFF; // inside the first stored file
  std::ofstream(a, std::ios::binary).write(reinterpret_cast<const char *>(arc.data()), arc.size());
  ComPtr<CArchiveHandler> h = Open(a);
  ComPtr<RecordingCallback> cb(new RecordingCallback());
  ASSERT_EQ(h->ExtractItems(nullptr, 0xFFFFFFFFu, 1, cb.get()), S_OK);
  // One file is damaged; the other one and the directory entry are fine.
  EXPECT_EQ(std::count(cb->results.begin(), cb->results.end(), kResultCrcError), 1);
  // Results are counted and not looked up by position, since the order in which bsdtar stores the
  // two files is not fixed here.
  EXPECT_EQ(std::count(cb->results.begin(), cb->results.end(), kResultOk), static_cast<long>(cb->results.size()) - 1);
}

TEST_F(ArchiveFixture, TruncatedArchiveDoesNotOpen) {
  MakeTree(5);
  fs::path a = MakeArchive("");
  Bytes arc = ReadWholeFile(a.string());
  // The next header lies at the end of the archive, so cutting 10 bytes makes its recorded range
  // run past the end of the file.
  arc.resize(arc.size() - 10);
  std::ofstream(a, std::ios::binary).write(reinterpret_cast<const char *>(arc.data()), arc.size());
  Open(a, S_FALSE);
}

TEST_F(ArchiveFixture, AbortFromProgressStopsExtraction) {
  MakeTree(8);
  ComPtr<CArchiveHandler> h = Open(MakeArchive(""));
  ComPtr<RecordingCallback> cb(new RecordingCallback());
  cb->abortOnProgress = true;
  // The code returned by the progress callback must come out of ExtractItems unchanged, so that a
  // caller can tell an abort from a failure.
  EXPECT_EQ(h->ExtractItems(nullptr, 0xFFFFFFFFu, 0, cb.get()), E_ABORT);
}

// ---- archives of the test writer

std::string ArchiveDir() {
  return std::string(JAMORIN_FIXTURE_DIR) + "/archives/";
}

// The kinds used are 'd' for a directory, 'e' for an entry without data and 'f' for a file. For
// 'f', content names the file in the archives directory that holds the expected bytes.
struct ListLine {
  char kind;
  std::string name, content;
};

std::vector<ListLine> ReadList(const std::string &name) {
  std::ifstream f(ArchiveDir() + name + ".list");
  std::vector<ListLine> out;
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty())
      continue;
    // Fields are separated by tabs. In "f", tab, "t/one", tab, "one.bin" the tabs are at 1 and 7,
    // so the name is the 7 - 1 - 1 = 5 characters from position 2.
    size_t a = line.find('\t'), b = line.find('\t', a + 1);
    out.push_back({line[0], line.substr(a + 1, b - a - 1), line.substr(b + 1)});
  }
  return out;
}

ComPtr<CArchiveHandler> OpenSource(ISeekableSource *src, HRESULT expect = S_OK) {
  ComPtr<CArchiveHandler> h(new CArchiveHandler());
  UInt64 limit = 0x100000;
  EXPECT_EQ(h->OpenArchive(src, &limit, nullptr), expect);
  return h;
}

ComPtr<CArchiveHandler> OpenFixture(const std::string &name, HRESULT expect = S_OK) {
  ComPtr<CFileSource> src(new CFileSource());
  EXPECT_TRUE(src->file.Open(ArchiveDir() + name + ".7z"));
  return OpenSource(src.get(), expect);
}

// Every entry extracts to the bytes listed for it, in the listed order.
void CheckListed(CArchiveHandler *h, const std::string &name) {
  std::vector<ListLine> expected = ReadList(name);
  // A list file that cannot be opened reads as an empty list; this stops the test there instead of
  // letting it compare nothing.
  ASSERT_FALSE(expected.empty());
  UInt32 n = 0;
  h->GetItemCount(&n);
  ASSERT_EQ(n, expected.size());
  ComPtr<RecordingCallback> cb(new RecordingCallback());
  ASSERT_EQ(h->ExtractItems(nullptr, 0xFFFFFFFFu, 0, cb.get()), S_OK);
  ASSERT_EQ(cb->results.size(), n);
  for (UInt32 i = 0; i < n; i++) {
    SCOPED_TRACE(expected[i].name);
    CPropValue v;
    h->GetItemProperty(i, kItemPath, &v);
    std::string path = Utf8Of(v);
    for (char &c : path)
      if (c == '\\')
        c = '/';
    EXPECT_EQ(path, expected[i].name);
    EXPECT_EQ(cb->results[i], kResultOk);
    v.Clear();
    h->GetItemProperty(i, kItemIsDir, &v);
    EXPECT_EQ(v.vt == VT_BOOL && v.boolVal != 0, expected[i].kind == 'd');
    if (expected[i].kind == 'e') {
      EXPECT_TRUE(cb->Data(i).empty());
    }
    if (expected[i].kind == 'f') {
      EXPECT_TRUE(cb->Data(i) == ReadWholeFile(ArchiveDir() + expected[i].content));
    }
  }
}

class WriterArchive : public testing::TestWithParam<const char *> {};

TEST_P(WriterArchive, ExtractsTheListedContents) {
  ComPtr<CArchiveHandler> h = OpenFixture(GetParam());
  CheckListed(h.get(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Layouts, WriterArchive,
                         testing::Values("bcj", "bcj_encoded_header", "bcj2", "folders", "multi", "interleaved"));

TEST(WriterArchives, MultiVolumeSetReadsAsOne) {
  std::string first = ArchiveDir() + "multi.001.exe";
  ComPtr<CVolumeStream> vs(new CVolumeStream());
  // The path ends in ".001.exe", so under style 0 the further volumes are looked for as
  // "multi.002", "multi.003" and on, up to the first that does not open.
  ASSERT_TRUE(vs->OpenFirstVolume(Utf8ToWide(first)));
  // Only the first piece: the headers are out of reach.
  OpenSource(vs.get(), S_FALSE);
  ASSERT_TRUE(vs->OpenFurtherVolumes(Utf8ToWide(first), 0));
  EXPECT_EQ(vs->volumes.size(), 3u);
  ASSERT_EQ(vs->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
  ComPtr<CArchiveHandler> h = OpenSource(vs.get());
  CheckListed(h.get(), "multi");
}

TEST(WriterArchives, UnsupportedMethodFailsOnlyItsFolder) {
  ComPtr<CArchiveHandler> h = OpenFixture("unsupported");
  ComPtr<RecordingCallback> cb(new RecordingCallback());
  ASSERT_EQ(h->ExtractItems(nullptr, 0xFFFFFFFFu, 0, cb.get()), S_OK);
  // The first two entries fail with their folder while the third, from another folder, must still
  // be delivered in full.
  EXPECT_EQ(cb->results, (std::vector<Int32>{kResultUnsupportedMethod, kResultUnsupportedMethod, kResultOk}));
  EXPECT_TRUE(cb->Data(2) == Bytes({'g', 'o', 'o', 'd', ' ', 'd', 'a', 't', 'a'}));
}

TEST(WriterArchives, WrongCrcMarksOnlyThatEntry) {
  ComPtr<CArchiveHandler> h = OpenFixture("badcrc");
  ComPtr<RecordingCallback> cb(new RecordingCallback());
  ASSERT_EQ(h->ExtractItems(nullptr, 0xFFFFFFFFu, 0, cb.get()), S_OK);
  EXPECT_EQ(cb->results, (std::vector<Int32>{kResultCrcError, kResultOk}));
}

// Without digests in the substreams info, a folder of one file checks the
// file against the folder's stored unpack CRC.
TEST(WriterArchives, FolderCrcChecksItsOnlyEntry) {
  ComPtr<CArchiveHandler> h = OpenFixture("folder_crc");
  // Both modes must reach the same verdicts: the check may not depend on whether there is a sink
  // to write to.
  for (Int32 testMode : {0, 1}) {
    SCOPED_TRACE(testMode);
    ComPtr<RecordingCallback> cb(new RecordingCallback());
    ASSERT_EQ(h->ExtractItems(nullptr, 0xFFFFFFFFu, testMode, cb.get()), S_OK);
    EXPECT_EQ(cb->results, (std::vector<Int32>{kResultCrcError, kResultOk}));
  }
  CPropValue v;
  ASSERT_EQ(h->GetItemProperty(1, kItemCrc, &v), S_OK);
  EXPECT_EQ(v.vt, VT_UI4);
}

TEST(WriterArchives, EncryptedHeaderDoesNotOpen) {
  ComPtr<CArchiveHandler> h(new CArchiveHandler());
  ComPtr<CFileSource> src(new CFileSource());
  ASSERT_TRUE(src->file.Open(ArchiveDir() + "encrypted_header.7z"));
  UInt64 limit = 0x100000;
  // Any code but S_OK will do here. What matters more is that the failed opening leaves no entries
  // behind.
  EXPECT_NE(h->OpenArchive(src.get(), &limit, nullptr), S_OK);
  UInt32 n = 1;
  h->GetItemCount(&n);
  EXPECT_EQ(n, 0u);
}

TEST(WriterArchives, HugeCountsInATinyHeaderAreRefused) {
  for (const char *name : {"bomb_entries", "bomb_folders", "bomb_substreams"}) {
    SCOPED_TRACE(name);
    // Exactly S_FALSE is required, so a reader that tried to allocate for the claimed counts and
    // reported lack of memory would fail here.
    OpenFixture(name, S_FALSE);
  }
}

// A header or pack stream that claims more than the archive holds is
// refused; a stored header is never filled up to its claimed size (the
// 4 GiB claim opens, or not, within an address space far smaller).
TEST(WriterArchives, SizesBeyondTheArchiveAreRefused) {
  // The limit is 256 MiB, a sixteenth of the 4 GiB claimed, so an attempt to allocate the claimed
  // size cannot succeed.
  test_support::AddressSpaceLimit limit(256ul << 20);
  ASSERT_TRUE(limit.ok());
  for (const char *name : {"header_4gib", "header_short", "header_pack_beyond", "pack_beyond"}) {
    SCOPED_TRACE(name);
    OpenFixture(name, S_FALSE);
  }
}

TEST(WriterArchives, ItemProperties) {
  ComPtr<CArchiveHandler> h = OpenFixture("folders");
  CPropValue v;
  ASSERT_EQ(h->GetItemProperty(0, kItemPackedSize, &v), S_OK);
  EXPECT_EQ(v.vt, VT_UI8);
  EXPECT_GT(v.uhVal, 0u);
  v.Clear();
  ASSERT_EQ(h->GetItemProperty(1, kItemPackedSize, &v), S_OK);
  EXPECT_EQ(v.vt, VT_EMPTY); // second entry of the folder
  v.Clear();
  ASSERT_EQ(h->GetItemProperty(0, kItemPath, &v), S_OK);
  EXPECT_EQ(Utf8Of(v), "t\\one");
  v.Clear();
  // An unknown property number is no error: the call succeeds and leaves the value empty.
  ASSERT_EQ(h->GetItemProperty(0, 9999, &v), S_OK);
  EXPECT_EQ(v.vt, VT_EMPTY);
  v.Clear();
  ASSERT_EQ(h->GetItemProperty(0, kItemCrc, &v), S_OK);
  EXPECT_EQ(v.vt, VT_UI4);
}

TEST(VolumeNames, Styles) {
  struct Case {
    const char *path;
    int style;
    bool applies;
    const char *base;
    UInt32 first;
  } cases[] = {
      {"/x/setup.exe", 0, false, "", 0},
      {"/x/setup.exe", 1, true, "/x/setup", 1},
      {"/x/name.001.exe", 0, true, "/x/name", 2},
      {"/x/name.001.exe", 1, true, "/x/name", 2},
      {"noext", 0, false, "", 0},
      {"/x/a.b.exe", 1, true, "/x/a.b", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    WideString base;
    UInt32 first = 0;
    // The answer is checked before the outputs, which are compared only where volume names apply.
    // "/x/setup.exe" shows the difference between the styles: with no number before the extension,
    // style 0 refuses it and style 1 starts at 1.
    ASSERT_EQ(VolumeBaseName(Utf8ToWide(c.path), c.style, base, first), c.applies);
    if (!c.applies)
      continue;
    EXPECT_EQ(WideToUtf8(base), c.base);
    EXPECT_EQ(first, c.first);
  }
}

TEST_F(ArchiveFixture, VolumesJoinUntilTheFirstGap) {
  auto put = [&](const char *name, size_t n, Byte v) {
    std::ofstream(root / name, std::ios::binary).write(std::string(n, static_cast<char>(v)).data(), n);
  };
  put("name.001.exe", 100, 1);
  put("name.002", 50, 2);
  // The missing "name.003" ends the search, so this file is not reached and the total is 100 + 50
  // = 150.
  put("name.004", 50, 4);
  ComPtr<CVolumeStream> vs(new CVolumeStream());
  ASSERT_TRUE(vs->OpenFirstVolume(Utf8ToWide((root / "name.001.exe").string())));
  ASSERT_TRUE(vs->OpenFurtherVolumes(Utf8ToWide((root / "name.001.exe").string()), 0));
  EXPECT_EQ(vs->totalSize, 150u);
  Byte buf[64];
  UInt32 got = 0;
  ASSERT_EQ(vs->Seek(90, STREAM_SEEK_SET, nullptr), S_OK);
  ASSERT_EQ(vs->Read(buf, 64, &got), S_OK);
  // A read does not cross into the next volume: from 90 the first one has 10 bytes left, although
  // 64 were asked for. The next call starts at the second volume.
  EXPECT_EQ(got, 10u);
  ASSERT_EQ(vs->Read(buf, 64, &got), S_OK);
  EXPECT_EQ(got, 50u);
  EXPECT_EQ(buf[0], 2);
  ASSERT_EQ(vs->Read(buf, 64, &got), S_OK);
  EXPECT_EQ(got, 0u);
  // Exactly at the end a read succeeds with 0 bytes, as just seen; one byte further, at 151, it
  // fails.
  ASSERT_EQ(vs->Seek(1, STREAM_SEEK_END, nullptr), S_OK);
  EXPECT_EQ(vs->Read(buf, 64, &got), E_FAIL);
  EXPECT_EQ(vs->Seek(0, 7, nullptr), STG_E_INVALIDFUNCTION);
}

} // namespace
