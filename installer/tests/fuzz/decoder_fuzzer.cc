// libFuzzer harness of the installer's decoders.  Input: one byte choosing
// the decoder, one byte giving the length of the coder properties, the
// properties, then the packed stream.  Output is bounded, and without a
// memory question the decoders may claim no more than a small limit.
#include <cstddef>
#include <cstdint>
#include <algorithm>

#include "Bcj2Decoder.h"
#include "BcjFilter.h"
#include "CopyCoder.h"
#include "DeflateDecoder.h"
#include "Lzma2Decoder.h"
#include "LzmaDecoder.h"
#include "Memory.h"
#include "PpmdDecoder.h"
#include "Settings.h"
// The tests' memory sources and sinks; their header also declares the
// fixture helpers of the GoogleTest suites.
#include <gtest/gtest.h>
#include "test-support.h"

using namespace jamorin;
using namespace jamorin::test;

namespace {

enum Coder {
  kLzma,
  kLzma2,
  kPpmd,
  kDeflate,
  kBcj,
  kBcj2,
  kCopy,
  kCoders
};

constexpr UInt64 kMaxOutput = 1 << 20;

HRESULT RunSingle(ICoder *coder, const Bytes &packed, UInt32 chunk, bool sized) {
  ComPtr<MemSource> src(new MemSource(packed, chunk));
  ComPtr<VecSink> sink(new VecSink());
  UInt64 limit = kMaxOutput;
  HRESULT hr = coder->Code(src.get(), sink.get(), nullptr, sized ? &limit : nullptr, nullptr);
  if (sized && sink->data.size() > limit)
    __builtin_trap();
  return hr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  InitBitReverseTable();
  SetMemoryQuestion(nullptr);
  Settings().memoryLimit = 64 << 20;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2)
    return 0;
  const Byte which = data[0];
  const size_t propsSize = data[1] % 9;
  if (size < 2 + propsSize)
    return 0;
  Bytes props(data + 2, data + 2 + propsSize);
  Bytes packed(data + 2 + propsSize, data + size);
  // The low bits choose the decoder, the others how input arrives.
  const UInt32 chunk = 1 + (which >> 4) * 613;
  const bool sized = (which & 8) != 0;

  switch ((which & 7) % kCoders) {
  case kLzma: {
    ComPtr<CLzmaDecoder> d(new CLzmaDecoder());
    if (d->SetDecoderProps(props.data(), static_cast<UInt32>(props.size())) == S_OK)
      RunSingle(d.get(), packed, chunk, sized);
    break;
  }
  case kLzma2: {
    ComPtr<CLzma2Decoder> d(new CLzma2Decoder());
    if (d->SetDecoderProps(props.data(), static_cast<UInt32>(props.size())) == S_OK)
      RunSingle(d.get(), packed, chunk, sized);
    break;
  }
  case kPpmd: {
    ComPtr<CPpmdDecoder> d(new CPpmdDecoder());
    if (d->SetDecoderProps(props.data(), static_cast<UInt32>(props.size())) == S_OK)
      RunSingle(d.get(), packed, chunk, true);
    break;
  }
  case kDeflate: {
    ComPtr<CDeflateDecoder> d(new CDeflateDecoder());
    RunSingle(d.get(), packed, chunk, sized);
    break;
  }
  case kBcj: {
    ComPtr<ICoder> d(new CFilterAdapter(new CBcjFilter()));
    RunSingle(d.get(), packed, chunk, sized);
    break;
  }
  case kBcj2: {
    // The packed bytes are cut into the four streams at points the
    // properties choose.
    Bytes streams[4];
    size_t at = 0;
    for (int i = 0; i < 4; i++) {
      size_t len = i < 3 && i < static_cast<int>(props.size())
                       ? std::min(packed.size() - at, static_cast<size_t>(props[i]) * 16)
                       : packed.size() - at;
      if (i == 3)
        len = packed.size() - at;
      streams[i].assign(packed.begin() + static_cast<std::ptrdiff_t>(at),
                        packed.begin() + static_cast<std::ptrdiff_t>(at + len));
      at += len;
    }
    ComPtr<CBcj2Decoder> dec(new CBcj2Decoder());
    ComPtr<MemSource> s[4];
    IByteSource *raw[4];
    for (int i = 0; i < 4; i++) {
      s[i] = new MemSource(streams[i], chunk);
      raw[i] = s[i].get();
    }
    ComPtr<VecSink> sink(new VecSink());
    IByteSink *sinks[1] = {sink.get()};
    UInt64 limit = kMaxOutput;
    const UInt64 *sizes[1] = {&limit};
    dec->Code(raw, nullptr, 4, sinks, sizes, 1, nullptr);
    break;
  }
  case kCopy: {
    ComPtr<ICoder> d(new CPlainCopyCoder());
    RunSingle(d.get(), packed, chunk, sized);
    break;
  }
  }
  return 0;
}
