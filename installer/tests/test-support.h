// Test helpers: memory sources and sinks with controllable behaviour, and
// the fixture manifest.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Streams.h"

namespace jamorin::test {

using Bytes = std::vector<Byte>;

// Source over a byte vector; each Read delivers at most maxChunk bytes and
// may fail after failAfter bytes with failCode.
class MemSource final : public IByteSource, private RefCountedObject {
public:
  explicit MemSource(Bytes d, UInt32 chunk = 0xFFFFFFFFu) : data(std::move(d)), maxChunk(chunk) {}
  HRESULT QueryInterface(const IID &iid, void **out) override {
    if (AnswerInterface<IByteSource>(this, iid, out, true))
      return S_OK;
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING
  HRESULT Read(void *buf, UInt32 size, UInt32 *count) override {
    reads++;
    if (count)
      *count = 0;
    if (pos >= failAfter)
      return failCode;
    size_t n = data.size() - pos;
    if (n > size)
      n = size;
    if (n > maxChunk)
      n = maxChunk;
    if (pos + n > failAfter)
      n = failAfter - pos;
    if (n)
      std::memcpy(buf, data.data() + pos, n);
    pos += n;
    if (count)
      *count = static_cast<UInt32>(n);
    return S_OK;
  }
  Bytes data;
  UInt32 maxChunk;
  size_t pos = 0;
  size_t failAfter = static_cast<size_t>(-1);
  HRESULT failCode = E_FAIL;
  int reads = 0;
};

// Sink into a byte vector; accepts at most maxChunk bytes per Write and may
// fail once limit bytes were taken.
class VecSink final : public IByteSink, private RefCountedObject {
public:
  HRESULT QueryInterface(const IID &iid, void **out) override {
    if (AnswerInterface<IByteSink>(this, iid, out, true))
      return S_OK;
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING
  HRESULT Write(const void *buf, UInt32 size, UInt32 *count) override {
    writes++;
    if (count)
      *count = 0;
    if (data.size() >= failAfter)
      return failCode;
    size_t n = size;
    if (n > maxChunk)
      n = maxChunk;
    const Byte *p = static_cast<const Byte *>(buf);
    data.insert(data.end(), p, p + n);
    if (count)
      *count = static_cast<UInt32>(n);
    return S_OK;
  }
  Bytes data;
  UInt32 maxChunk = 0xFFFFFFFFu;
  size_t failAfter = static_cast<size_t>(-1);
  HRESULT failCode = E_FAIL;
  int writes = 0;
};

// Counts progress reports and can stop the coder.
class RatioRecorder final : public IRatioProgress, private RefCountedObject {
public:
  HRESULT QueryInterface(const IID &iid, void **out) override {
    if (AnswerInterface<IRatioProgress>(this, iid, out, true))
      return S_OK;
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING
  HRESULT ReportRatio(const UInt64 *in, const UInt64 *out) override {
    calls++;
    lastIn = in ? *in : 0;
    lastOut = out ? *out : 0;
    return calls >= stopAt ? stopCode : S_OK;
  }
  int calls = 0;
  int stopAt = 1 << 30;
  HRESULT stopCode = E_ABORT;
  UInt64 lastIn = 0, lastOut = 0;
};

inline Bytes ReadWholeFile(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline Bytes FromHex(const std::string &hex) {
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<Byte>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

struct FixtureCase {
  std::string coder, name;
  Bytes props;
  bool hasProps = false;
  std::vector<std::string> packedFiles;
  std::string expectedFile;
  std::string flags;
  bool HasFlag(const std::string &f) const { return ("," + flags + ",").find("," + f + ",") != std::string::npos; }
  Bytes Packed(size_t i = 0) const { return ReadWholeFile(Dir() + "/" + packedFiles.at(i)); }
  Bytes Expected() const { return ReadWholeFile(Dir() + "/" + expectedFile); }
  static std::string Dir() { return JAMORIN_FIXTURE_DIR; }
};

inline void PrintTo(const FixtureCase &c, std::ostream *os) {
  *os << c.coder << ":" << c.name;
}

inline std::vector<FixtureCase> LoadFixtures(const std::string &coder) {
  std::vector<FixtureCase> out;
  std::ifstream f(FixtureCase::Dir() + "/manifest.txt");
  std::string line;
  while (std::getline(f, line)) {
    std::istringstream ss(line);
    FixtureCase c;
    std::string props, packed;
    if (!(ss >> c.coder >> c.name >> props >> packed >> c.expectedFile >> c.flags))
      continue;
    if (c.coder != coder)
      continue;
    c.hasProps = props != "-";
    if (c.hasProps)
      c.props = FromHex(props);
    std::stringstream ps(packed);
    std::string item;
    while (std::getline(ps, item, ','))
      c.packedFiles.push_back(item);
    out.push_back(c);
  }
  return out;
}

// The cases of CODER whose first packed file and expected output have sizes
// that KEEP accepts (taken from the files, without reading them).
template <class Keep> std::vector<FixtureCase> LoadFixturesSized(const std::string &coder, Keep keep) {
  std::vector<FixtureCase> out;
  for (FixtureCase &c : LoadFixtures(coder)) {
    std::error_code e1, e2;
    auto packed = std::filesystem::file_size(FixtureCase::Dir() + "/" + c.packedFiles.at(0), e1);
    auto expected = std::filesystem::file_size(FixtureCase::Dir() + "/" + c.expectedFile, e2);
    if (!e1 && !e2 && keep(static_cast<size_t>(packed), static_cast<size_t>(expected)))
      out.push_back(std::move(c));
  }
  return out;
}

inline std::string CaseName(const testing::TestParamInfo<FixtureCase> &info) {
  return info.param.name;
}

} // namespace jamorin::test
