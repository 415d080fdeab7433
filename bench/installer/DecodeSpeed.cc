// Decode speed in MB/s (of unpacked output) of the installer's decoders
// against independent decoders of the same packed bytes, on real files:
// a tar of about MB megabytes of files from /usr/share,
// /usr/lib/x86_64-linux-gnu and /usr/bin (programs and libraries included,
// for the x86 converters), packed by make_decode_data.py.
//
//   LZMA, LZMA2, BCJ+LZMA2   packed by Python's lzma; anchor: liblzma's raw
//                            decoder of the same filters
//   Deflate                  packed by Python's zlib; anchor: zlib
//   PPMd 7z                  a 7z archive packed with PPMd by bsdtar; ours
//                            opens and extracts it with the archive reader
//                            into memory; anchor: bsdtar -xO of the same file
//   BCJ2 7z                  a 7z archive of the four BCJ2 streams (the test
//                            fixtures' encoder, LZMA by Python's lzma); ours
//                            and the anchor as for PPMd
//
// Usage: jamorin_decode_bench [MB [DIR]]   (MB 32 by default)
// The data is made in DIR, and kept there for the next run with the same
// MB, or else in a temporary folder removed at the end (a minute or so to
// make).  The two sides alternate round by round, BENCH_ROUNDS rounds (7 by
// default; 3 for PPMd, where bsdtar takes some 15 s a round on 32 MB), and
// each row prints best and median MB/s with the ratios.  In-process rows
// time this thread's CPU time, steadier than wall time on a shared machine;
// the 7z rows time wall time on both sides, as the anchor is a process (and
// the archive reader may run coders on threads of its own).
#include <fcntl.h>
#include <lzma.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ArchiveReader.h"
#include "BcjFilter.h"
#include "DeflateDecoder.h"
#include "Lzma2Decoder.h"
#include "LzmaDecoder.h"
#include "rounds.h"

using namespace jamorin;
using NArchive::N7z::CArchiveHandler;
using Bytes = std::vector<Byte>;
namespace fs = std::filesystem;

namespace {

class MemSource final : public IByteSource, private RefCountedObject {
public:
  explicit MemSource(const Bytes &d) : data(d) {}
  HRESULT QueryInterface(const IID &iid, void **out) override {
    if (AnswerInterface<IByteSource>(this, iid, out, true))
      return S_OK;
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING
  HRESULT Read(void *buf, UInt32 size, UInt32 *count) override {
    size_t n = std::min<size_t>(size, data.size() - pos);
    std::memcpy(buf, data.data() + pos, n);
    pos += n;
    *count = static_cast<UInt32>(n);
    return S_OK;
  }
  const Bytes &data;
  size_t pos = 0;
};

// Takes the bytes into a preallocated buffer, as an output file would.
class MemSink final : public IByteSink, private RefCountedObject {
public:
  explicit MemSink(Bytes &d) : data(d) {}
  HRESULT QueryInterface(const IID &iid, void **out) override {
    if (AnswerInterface<IByteSink>(this, iid, out, true))
      return S_OK;
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING
  HRESULT Write(const void *buf, UInt32 size, UInt32 *count) override {
    size_t n = std::min<size_t>(size, data.size() - pos);
    std::memcpy(data.data() + pos, buf, n);
    pos += n;
    *count = static_cast<UInt32>(n);
    return S_OK;
  }
  Bytes &data;
  size_t pos = 0;
};

// Hands the one entry of an archive a MemSink and keeps its result.
class MemCallback final : public IExtractionCallback, private RefCountedObject {
public:
  explicit MemCallback(Bytes &d) : sink(new MemSink(d)) {}
  HRESULT QueryInterface(const IID &iid, void **out) override {
    if (AnswerInterface<IExtractionCallback>(this, iid, out, true))
      return S_OK;
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING
  HRESULT SetTotal(UInt64) override { return S_OK; }
  HRESULT ReportCompleted(const UInt64 *) override { return S_OK; }
  HRESULT OpenItemSink(UInt32, IByteSink **out, Int32) override {
    sink->AddRef();
    *out = sink.get();
    return S_OK;
  }
  HRESULT BeginItem(Int32) override { return S_OK; }
  HRESULT EndItem(Int32 r) override {
    result = r;
    return S_OK;
  }
  ComPtr<MemSink> sink;
  Int32 result = -1;
};

Bytes ReadFile(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.empty()) {
    std::fprintf(stderr, "cannot read %s\n", p.c_str());
    std::exit(1);
  }
  return b;
}

// CPU time of this thread: steadier than wall time on a shared machine.
double ThreadSeconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Timed(double (*clock)(), const std::function<void()> &f) {
  double t0 = clock();
  f();
  return clock() - t0;
}

void Fail(const char *what) {
  std::fprintf(stderr, "%s: wrong output\n", what);
  std::exit(1);
}

// Runs argv with its output thrown away; false unless it exits with 0.
bool RunQuietly(const std::vector<std::string> &args) {
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    std::vector<char *> argv;
    for (const std::string &a : args)
      argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The whole output of argv, to check the anchor's bytes once.
Bytes Output(const std::string &cmd) {
  Bytes out;
  FILE *p = popen(cmd.c_str(), "r");
  if (!p)
    return out;
  Byte buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
    out.insert(out.end(), buf, buf + n);
  pclose(p);
  return out;
}

void LiblzmaDecode(const Bytes &packed, Bytes &out, const lzma_filter *filters, const char *what) {
  lzma_stream s = LZMA_STREAM_INIT;
  if (lzma_raw_decoder(&s, filters) != LZMA_OK)
    Fail(what);
  s.next_in = packed.data();
  s.avail_in = packed.size();
  s.next_out = out.data();
  s.avail_out = out.size();
  lzma_ret r = lzma_code(&s, LZMA_FINISH);
  if ((r != LZMA_OK && r != LZMA_STREAM_END) || s.total_out != out.size())
    Fail(what);
  lzma_end(&s);
}

struct Row {
  const char *name;
  double (*clock)();
  int rounds;
  std::function<void()> ours, anchor;
  std::function<void()> firstOurs, firstAnchor;
};

} // namespace

int main(int argc, char **argv) {
  const int mb = argc > 1 ? std::atoi(argv[1]) : 32;
  if (mb < 1) {
    std::fprintf(stderr, "usage: %s [MB [DIR]]\n", argv[0]);
    return 2;
  }
  fs::path dir;
  bool keep = argc > 2;
  if (keep) {
    dir = argv[2];
  } else {
    char tmpl[] = "/tmp/jamorin-decode-XXXXXX";
    if (!mkdtemp(tmpl))
      return 1;
    dir = tmpl;
  }
  std::fflush(stdout);
  if (std::system(("'" JAMORIN_BENCH_PYTHON "' '" JAMORIN_BENCH_DATA "' '" + dir.string() + "' " + std::to_string(mb))
                      .c_str()) != 0) {
    std::fprintf(stderr, "could not make the data in %s\n", dir.c_str());
    return 1;
  }

  const Bytes data = ReadFile(dir / "data.tar");
  const Bytes lzma1 = ReadFile(dir / "data.lzma"), lzma2 = ReadFile(dir / "data.lzma2"),
              deflated = ReadFile(dir / "data.deflate"), bcj = ReadFile(dir / "data.bcj.lzma2");
  const std::string ppmd7z = (dir / "ppmd.7z").string(), bcj27z = (dir / "bcj2.7z").string();
  const size_t size = data.size();
  Bytes out(size);

  // The packer's settings: lc 3, lp 0, pb 2 and a 16 MiB window.
  const Byte lzmaProps[5] = {0x5D, 0, 0, 0, 1};
  const Byte lzma2Prop = 24;
  lzma_options_lzma opt;
  lzma_lzma_preset(&opt, 6);
  opt.dict_size = 1 << 24;

  auto oursLzma = [&] {
    ComPtr<CLzmaDecoder> dec(new CLzmaDecoder());
    dec->SetDecoderProps(lzmaProps, 5);
    ComPtr<MemSource> src(new MemSource(lzma1));
    ComPtr<MemSink> sink(new MemSink(out));
    UInt64 n = size;
    if (dec->Code(src.get(), sink.get(), nullptr, &n, nullptr) != S_OK || sink->pos != size)
      Fail("LZMA");
  };
  auto oursLzma2 = [&](const Bytes &packed, bool x86) {
    ComPtr<CLzma2Decoder> dec(new CLzma2Decoder());
    dec->SetDecoderProps(&lzma2Prop, 1);
    ComPtr<MemSource> src(new MemSource(packed));
    ComPtr<MemSink> sink(new MemSink(out));
    HRESULT hr;
    if (x86) {
      // The converter behind the decoder, as a sink in the same thread.
      ComPtr<CFilterAdapter> filter(new CFilterAdapter(new CBcjFilter()));
      filter->SetSink(sink.get());
      hr = dec->Code(src.get(), filter.get(), nullptr, nullptr, nullptr);
      if (hr == S_OK)
        hr = filter->Flush();
      filter->ReleaseSink();
    } else {
      hr = dec->Code(src.get(), sink.get(), nullptr, nullptr, nullptr);
    }
    if (hr != S_OK || sink->pos != size)
      Fail(x86 ? "BCJ+LZMA2" : "LZMA2");
  };
  auto oursDeflate = [&] {
    ComPtr<CDeflateDecoder> dec(new CDeflateDecoder());
    ComPtr<MemSource> src(new MemSource(deflated));
    ComPtr<MemSink> sink(new MemSink(out));
    if (dec->Code(src.get(), sink.get(), nullptr, nullptr, nullptr) != S_OK || sink->pos != size)
      Fail("Deflate");
  };
  auto zlibInflate = [&] {
    z_stream z{};
    inflateInit2(&z, -15);
    z.next_in = const_cast<Byte *>(deflated.data());
    z.avail_in = static_cast<uInt>(deflated.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    if (inflate(&z, Z_FINISH) != Z_STREAM_END)
      Fail("zlib");
    inflateEnd(&z);
  };
  auto oursArchive = [&](const std::string &path) {
    ComPtr<CArchiveHandler> h(new CArchiveHandler());
    ComPtr<CFileSource> src(new CFileSource());
    UInt64 limit = 0x100000;
    if (!src->file.Open(path) || h->OpenArchive(src.get(), &limit, nullptr) != S_OK)
      Fail(path.c_str());
    ComPtr<MemCallback> cb(new MemCallback(out));
    if (h->ExtractItems(nullptr, 0xFFFFFFFFu, kAskExtract, cb.get()) != S_OK || cb->result != kResultOk ||
        cb->sink->pos != size)
      Fail(path.c_str());
  };
  auto bsdtar = [&](const std::string &path) {
    if (!RunQuietly({"bsdtar", "-xOf", path}))
      Fail("bsdtar");
  };
  // A side run once with its output checked; bsdtar's is read back.
  auto checked = [&](std::function<void()> f, const char *what) {
    return [&out, &data, f, what] {
      f();
      if (out != data)
        Fail(what);
      std::fill(out.begin(), out.end(), Byte{0});
    };
  };
  auto checkedBsdtar = [&](const std::string &path) {
    return [&data, path] {
      if (Output("bsdtar -xOf '" + path + "'") != data)
        Fail("bsdtar");
    };
  };

  auto lzmaAnchor = [&] {
    lzma_filter f[2] = {{LZMA_FILTER_LZMA1, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
    LiblzmaDecode(lzma1, out, f, "liblzma LZMA");
  };
  auto lzma2Anchor = [&] {
    lzma_filter f[2] = {{LZMA_FILTER_LZMA2, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
    LiblzmaDecode(lzma2, out, f, "liblzma LZMA2");
  };
  auto bcjAnchor = [&] {
    lzma_filter f[3] = {{LZMA_FILTER_X86, nullptr}, {LZMA_FILTER_LZMA2, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
    LiblzmaDecode(bcj, out, f, "liblzma BCJ+LZMA2");
  };
  auto oursPlain2 = [&] { oursLzma2(lzma2, false); };
  auto oursBcj = [&] { oursLzma2(bcj, true); };
  auto oursPpmd = [&] { oursArchive(ppmd7z); };
  auto oursBcj2 = [&] { oursArchive(bcj27z); };
  auto bsdtarPpmd = [&] { bsdtar(ppmd7z); };
  auto bsdtarBcj2 = [&] { bsdtar(bcj27z); };

  const int rounds = bench_rounds(BENCH_DEFAULT_ROUNDS), ppmdRounds = bench_rounds(3);
  const std::vector<Row> rows = {
      {"LZMA / liblzma", ThreadSeconds, rounds, oursLzma, lzmaAnchor, checked(oursLzma, "LZMA"),
       checked(lzmaAnchor, "liblzma LZMA")},
      {"LZMA2 / liblzma", ThreadSeconds, rounds, oursPlain2, lzma2Anchor, checked(oursPlain2, "LZMA2"),
       checked(lzma2Anchor, "liblzma LZMA2")},
      {"Deflate / zlib", ThreadSeconds, rounds, oursDeflate, zlibInflate, checked(oursDeflate, "Deflate"),
       checked(zlibInflate, "zlib")},
      {"BCJ+LZMA2 / liblzma", ThreadSeconds, rounds, oursBcj, bcjAnchor, checked(oursBcj, "BCJ+LZMA2"),
       checked(bcjAnchor, "liblzma BCJ+LZMA2")},
      {"PPMd 7z / bsdtar -xO", WallSeconds, ppmdRounds, oursPpmd, bsdtarPpmd, checked(oursPpmd, "PPMd 7z"),
       checkedBsdtar(ppmd7z)},
      {"BCJ2 7z / bsdtar -xO", WallSeconds, rounds, oursBcj2, bsdtarBcj2, checked(oursBcj2, "BCJ2 7z"),
       checkedBsdtar(bcj27z)},
  };

  std::printf("%d rounds (PPMd %d), ours then the anchor in each\n", rounds, ppmdRounds);
  bench_print_header(stdout, "MB/s of unpacked output");
  const double mbytes = static_cast<double>(size) / 1e6;
  for (const Row &row : rows) {
    // Each side once outside the timing, with its output checked.
    row.firstOurs();
    row.firstAnchor();
    BenchSamples ours = BENCH_SAMPLES_INIT, anchor = BENCH_SAMPLES_INIT;
    for (int r = 0; r < row.rounds; r++) {
      bench_samples_add(&ours, mbytes / Timed(row.clock, row.ours));
      bench_samples_add(&anchor, mbytes / Timed(row.clock, row.anchor));
    }
    bench_print_row(stdout, row.name, &ours, &anchor, BENCH_HIGHER_IS_BETTER);
    std::fflush(stdout);
  }
  if (!keep)
    fs::remove_all(dir);
  return 0;
}
