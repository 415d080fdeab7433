// Decode speed in MB/s (of unpacked output) of the installer's decoders and
// of liblzma and zlib on the same packed data, side by side.
#include <lzma.h>
#include <zlib.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "DeflateDecoder.h"
#include "Lzma2Decoder.h"
#include "LzmaDecoder.h"

using namespace jamorin;
using Bytes = std::vector<Byte>;

namespace {

class MemSource final : public IByteSource, private RefCountedObject {
 public:
  explicit MemSource(const Bytes& d) : data(d) {}
  HRESULT QueryInterface(const IID& iid, void** out) override {
    if (AnswerInterface<IByteSource>(this, iid, out, true)) return S_OK;
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING
  HRESULT Read(void* buf, UInt32 size, UInt32* count) override {
    size_t n = std::min<size_t>(size, data.size() - pos);
    std::memcpy(buf, data.data() + pos, n);
    pos += n;
    *count = static_cast<UInt32>(n);
    return S_OK;
  }
  const Bytes& data;
  size_t pos = 0;
};

// Takes the bytes into a preallocated buffer, as an output file would.
class MemSink final : public IByteSink, private RefCountedObject {
 public:
  explicit MemSink(Bytes& d) : data(d) {}
  HRESULT QueryInterface(const IID& iid, void** out) override {
    if (AnswerInterface<IByteSink>(this, iid, out, true)) return S_OK;
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING
  HRESULT Write(const void* buf, UInt32 size, UInt32* count) override {
    size_t n = std::min<size_t>(size, data.size() - pos);
    std::memcpy(data.data() + pos, buf, n);
    pos += n;
    *count = static_cast<UInt32>(n);
    return S_OK;
  }
  Bytes& data;
  size_t pos = 0;
};

Bytes MakeData(size_t size) {
  std::mt19937 rng(1);
  const char* words[] = {"installer ", "archive ", "folder ", "stream ", "decoder ", "window ",
                         "the ",       "of ",      "and ",    "range ",  "coder\n",  "{ ",
                         "} ",         "return ",  "value ",  "byte "};
  Bytes out;
  out.reserve(size);
  while (out.size() < size) {
    if (rng() % 100 == 0) {
      for (int i = 0; i < 200; i++) out.push_back(static_cast<Byte>(rng()));
    } else {
      const char* w = words[rng() % 16];
      out.insert(out.end(), w, w + std::strlen(w));
    }
  }
  out.resize(size);
  return out;
}

Bytes LzmaRaw(const Bytes& in, lzma_vli id, lzma_options_lzma* opt) {
  lzma_filter filters[2] = {{id, opt}, {LZMA_VLI_UNKNOWN, nullptr}};
  Bytes out(in.size() + in.size() / 2 + 65536);
  size_t pos = 0;
  if (lzma_raw_buffer_encode(filters, nullptr, in.data(), in.size(), out.data(), &pos, out.size()) != LZMA_OK)
    std::abort();
  out.resize(pos);
  return out;
}

Bytes DeflateRaw(const Bytes& in) {
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  Bytes out(deflateBound(&z, in.size()));
  z.next_in = const_cast<Byte*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// CPU time of this thread: steadier than wall time on a shared machine.
double ThreadSeconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double BestSeconds(const std::function<void()>& f) {
  double best = 1e9;
  for (int i = 0; i < 5; i++) {
    double t0 = ThreadSeconds();
    f();
    double s = ThreadSeconds() - t0;
    if (s < best) best = s;
  }
  return best;
}

void Report(const char* name, size_t bytes, double ours, double ref, const char* refName) {
  double mb = static_cast<double>(bytes) / 1e6;
  std::printf("%-8s ours %8.1f MB/s   %-7s %8.1f MB/s   ratio %.2f\n", name, mb / ours, refName, mb / ref,
              ref / ours);
}

}  // namespace

int main(int argc, char** argv) {
  size_t size = argc > 1 ? std::stoul(argv[1]) << 20 : 32u << 20;
  Bytes data = MakeData(size);
  Bytes out(size);

  lzma_options_lzma opt;
  lzma_lzma_preset(&opt, 6);
  opt.dict_size = 1 << 24;
  Bytes lzma1 = LzmaRaw(data, LZMA_FILTER_LZMA1, &opt);
  Bytes lzma2 = LzmaRaw(data, LZMA_FILTER_LZMA2, &opt);
  Bytes deflated = DeflateRaw(data);

  // LZMA
  {
    Byte props[5] = {0x5D, 0, 0, 0, 1};
    ComPtr<CLzmaDecoder> dec(new CLzmaDecoder());
    dec->SetDecoderProps(props, 5);
    double ours = BestSeconds([&] {
      ComPtr<MemSource> src(new MemSource(lzma1));
      ComPtr<MemSink> sink(new MemSink(out));
      UInt64 n = size;
      if (dec->Code(src.get(), sink.get(), nullptr, &n, nullptr) != S_OK || sink->pos != size) std::abort();
    });
    if (out != data) std::abort();
    double ref = BestSeconds([&] {
      lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
      lzma_stream s = LZMA_STREAM_INIT;
      if (lzma_raw_decoder(&s, filters) != LZMA_OK) std::abort();
      s.next_in = lzma1.data();
      s.avail_in = lzma1.size();
      s.next_out = out.data();
      s.avail_out = out.size();
      lzma_ret r = lzma_code(&s, LZMA_FINISH);
      if ((r != LZMA_OK && r != LZMA_STREAM_END) || s.total_out != size) std::abort();
      lzma_end(&s);
    });
    Report("LZMA", size, ours, ref, "liblzma");
  }
  // LZMA2
  {
    Byte prop = 24;  // 16 MiB
    ComPtr<CLzma2Decoder> dec(new CLzma2Decoder());
    dec->SetDecoderProps(&prop, 1);
    double ours = BestSeconds([&] {
      ComPtr<MemSource> src(new MemSource(lzma2));
      ComPtr<MemSink> sink(new MemSink(out));
      UInt64 n = size;
      if (dec->Code(src.get(), sink.get(), nullptr, &n, nullptr) != S_OK || sink->pos != size) std::abort();
    });
    if (out != data) std::abort();
    double ref = BestSeconds([&] {
      lzma_filter filters[2] = {{LZMA_FILTER_LZMA2, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
      lzma_stream s = LZMA_STREAM_INIT;
      if (lzma_raw_decoder(&s, filters) != LZMA_OK) std::abort();
      s.next_in = lzma2.data();
      s.avail_in = lzma2.size();
      s.next_out = out.data();
      s.avail_out = out.size();
      lzma_ret r = lzma_code(&s, LZMA_FINISH);
      if ((r != LZMA_OK && r != LZMA_STREAM_END) || s.total_out != size) std::abort();
      lzma_end(&s);
    });
    Report("LZMA2", size, ours, ref, "liblzma");
  }
  // Deflate
  {
    ComPtr<CDeflateDecoder> dec(new CDeflateDecoder());
    double ours = BestSeconds([&] {
      ComPtr<MemSource> src(new MemSource(deflated));
      ComPtr<MemSink> sink(new MemSink(out));
      if (dec->Code(src.get(), sink.get(), nullptr, nullptr, nullptr) != S_OK || sink->pos != size) std::abort();
    });
    if (out != data) std::abort();
    double ref = BestSeconds([&] {
      z_stream z{};
      inflateInit2(&z, -15);
      z.next_in = deflated.data();
      z.avail_in = static_cast<uInt>(deflated.size());
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      if (inflate(&z, Z_FINISH) != Z_STREAM_END) std::abort();
      inflateEnd(&z);
    });
    Report("Deflate", size, ours, ref, "zlib");
  }
  return 0;
}
