/*
 * Checks the CRC-32 routines against zlib and the file layer against real files. Each file test
 * works in a temporary directory that its fixture creates and removes. Handles are tested directly
 * and through the source and sink streams built on them, where one call moves a limited chunk and
 * helpers such as WriteAll repeat it until the data is through. Failed calls leave their reason in
 * the last system error, which HResultFromBool turns into a result, so it has to be called before
 * anything else can change that error.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <zlib.h>

#include "Crc32.h"
#include "FileHandle.h"
#include "Streams.h"
#include "SystemError.h"

using namespace jamorin;

namespace {

// ---- CRC-32

TEST(Crc32, KnownValuesAndZlibAgreement) {
  EXPECT_EQ(Crc32Of("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(Crc32Of("abc", 3), 0x352441C2u);
  EXPECT_EQ(Crc32Of("", 0), 0u);
  // The fixed seed gives the same data on every run, so a mismatch can be reproduced.
  std::mt19937 rng(5);
  std::vector<Byte> data(100000);
  for (auto &b : data)
    b = static_cast<Byte>(rng());
  EXPECT_EQ(Crc32Of(data.data(), data.size()), crc32(0, data.data(), static_cast<uInt>(data.size())));
}

TEST(Crc32, BothRoutinesAgreeForEveryLengthAndAlignment) {
  // The routines below are called directly with the table, so it has to be filled first.
  BuildCrc32Tables();
  // Aligned to 16 so that offsets 0 to 7 cover every position within an 8-byte word. The furthest
  // byte used is at 7 + 40 - 1 = 46, inside the buffer.
  alignas(16) Byte buf[64];
  for (int i = 0; i < 64; i++)
    buf[i] = static_cast<Byte>(i * 37 + 11);
  for (size_t offset = 0; offset < 8; offset++) {
    for (size_t len = 0; len <= 40; len++) {
      UInt32 a = Crc32UpdateBy4(0xFFFFFFFFu, buf + offset, len, Crc32Table);
      UInt32 b = Crc32UpdateBy8(0xFFFFFFFFu, buf + offset, len, Crc32Table);
      // The update routines return the raw register, while zlib inverts it at the end; the XOR
      // undoes that inversion to make the two comparable.
      UInt32 ref = static_cast<UInt32>(crc32(0, buf + offset, static_cast<uInt>(len))) ^ 0xFFFFFFFFu;
      EXPECT_EQ(a, b) << offset << "/" << len;
      EXPECT_EQ(a, ref) << offset << "/" << len;
    }
  }
  Crc32UpdateFunc f = SelectedCrc32Routine();
  EXPECT_EQ(f == Crc32UpdateBy4, CpuRunsInOrder());
}

// ---- file handles

class FileLayer : public testing::Test {
protected:
  void SetUp() override {
    // Process id and test name keep runs that happen at the same time out of each other's
    // directories.
    dir = std::filesystem::temp_directory_path() / ("jamorin_files_" + std::to_string(::getpid()) + "_" +
                                                    testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Path(const char *name) { return (dir / name).string(); }
  std::filesystem::path dir;
};

TEST_F(FileLayer, WriteReadAndChunkLimit) {
  std::vector<Byte> data(10 << 20);
  for (size_t i = 0; i < data.size(); i++)
    data[i] = static_cast<Byte>(i * 7);
  CWriteFile w;
  ASSERT_TRUE(w.Create(Path("a.bin"), true));
  UInt32 done = 0;
  // 10 MiB exceed the limit for one call, so the write succeeds but reports only kFileChunkLimit
  // bytes. Callers must look at the count and continue, as WriteAll does below.
  ASSERT_TRUE(w.WriteChunk(data.data(), static_cast<UInt32>(data.size()), done));
  EXPECT_EQ(done, kFileChunkLimit);
  ComPtr<CFileSink> sink(new CFileSink());
  sink->file.Create(Path("b.bin"), true);
  ASSERT_EQ(WriteAll(sink.get(), data.data(), data.size()), S_OK);
  EXPECT_EQ(sink->bytesWritten, data.size());
  // Drops the sink before its file is opened again for reading.
  sink.Release();

  ComPtr<CFileSource> src(new CFileSource());
  ASSERT_TRUE(src->file.Open(Path("b.bin")));
  UInt64 size = 0;
  ASSERT_EQ(src->GetSize(&size), S_OK);
  EXPECT_EQ(size, data.size());
  std::vector<Byte> back(data.size());
  UInt32 got = 0;
  ASSERT_EQ(src->Read(back.data(), static_cast<UInt32>(back.size()), &got), S_OK);
  EXPECT_EQ(got, kFileChunkLimit);
  size_t total = back.size();
  // The capped read moved the position to the chunk limit; without going back, the full read would
  // miss the start of the file.
  ASSERT_EQ(src->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
  ASSERT_EQ(ReadAvailable(src.get(), back.data(), &total), S_OK);
  EXPECT_EQ(total, data.size());
  EXPECT_TRUE(back == data);
  UInt64 pos = 0;
  EXPECT_EQ(src->Seek(-10, STREAM_SEEK_END, &pos), S_OK);
  EXPECT_EQ(pos, data.size() - 10);
  // Origin 3 is not one of the three valid ones, and a refused seek leaves the caller's position
  // variable as it was.
  EXPECT_EQ(src->Seek(0, 3, &pos), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(pos, data.size() - 10);
  EXPECT_EQ(src->Read(back.data(), 0, &got), S_OK);
  EXPECT_EQ(got, 0u);
}

TEST_F(FileLayer, LengthChangesAndSinkSetSize) {
  CWriteFile w;
  ASSERT_TRUE(w.Create(Path("c.bin"), true));
  UInt32 done;
  ASSERT_TRUE(w.WriteChunk("0123456789", 10, done));
  ASSERT_TRUE(w.SetLength(100));
  UInt64 len = 0;
  ASSERT_TRUE(w.GetLength(len));
  EXPECT_EQ(len, 100u);
  ASSERT_TRUE(w.SetLength(4));
  ASSERT_TRUE(w.GetLength(len));
  EXPECT_EQ(len, 4u);
  UInt64 pos;
  EXPECT_FALSE(w.Seek(-5, FILE_BEGIN, pos));
  EXPECT_TRUE(w.Close());
  // Closing a handle that is already closed counts as success.
  EXPECT_TRUE(w.Close());

  ComPtr<CFileSink> sink(new CFileSink());
  ASSERT_TRUE(sink->file.Create(Path("d.bin"), true));
  ASSERT_EQ(WriteAll(sink.get(), "abcdef", 6), S_OK);
  // The position is 6 when the file is cut to 3 bytes, so it now lies beyond the end.
  ASSERT_EQ(sink->SetSize(3), S_OK);
  UInt64 cur = 0;
  ASSERT_EQ(sink->Seek(0, STREAM_SEEK_CUR, &cur), S_OK);
  EXPECT_EQ(cur, 6u); // the position is kept
  EXPECT_EQ(sink->Seek(0, 7, nullptr), STG_E_INVALIDFUNCTION);
}

TEST_F(FileLayer, CreateNewRefusesExistingAndErrorsBecomeResults) {
  CWriteFile w;
  ASSERT_TRUE(w.Create(Path("e.bin"), true));
  w.Close();
  CWriteFile w2;
  // The second argument decides whether an existing file may be replaced; with false, creation
  // fails on it.
  EXPECT_FALSE(w2.Create(Path("e.bin"), false));
  EXPECT_EQ(HResultFromBool(false), static_cast<HRESULT>(0x80070000u | kErrorFileExists));
  CReadFile r;
  EXPECT_FALSE(r.Open(Path("missing.bin")));
  EXPECT_EQ(HResultFromBool(false), static_cast<HRESULT>(0x80070002u));
  SetLastSystemError(5);
  EXPECT_EQ(HResultFromBool(false), static_cast<HRESULT>(0x80070005u));
  // A failure without a recorded error must still not look like success, so it becomes E_FAIL. A
  // value that already is a failure HRESULT, as in the next case, passes through without the
  // 0x8007 prefix.
  SetLastSystemError(0);
  EXPECT_EQ(HResultFromBool(false), E_FAIL);
  SetLastSystemError(0x80004004u);
  EXPECT_EQ(HResultFromBool(false), E_ABORT);
  EXPECT_EQ(HResultFromBool(true), S_OK);
}

TEST_F(FileLayer, OpeningAgainClosesTheFirstHandle) {
  for (const char *n : {"f1", "f2"}) {
    CWriteFile w;
    ASSERT_TRUE(w.Create(Path(n), true));
    UInt32 done;
    w.WriteChunk(n, 2, done);
  }
  // Listing the directory opens a descriptor of its own, but it does so in both counts and cancels
  // out. Two opens on one object may therefore add only one.
  int before = 0;
  for (const auto &e : std::filesystem::directory_iterator("/proc/self/fd"))
    (void)e, before++;
  CReadFile r;
  ASSERT_TRUE(r.Open(Path("f1")));
  ASSERT_TRUE(r.Open(Path("f2")));
  int after = 0;
  for (const auto &e : std::filesystem::directory_iterator("/proc/self/fd"))
    (void)e, after++;
  EXPECT_EQ(after, before + 1);
  char buf[2];
  UInt32 got;
  ASSERT_TRUE(r.ReadChunk(buf, 2, got));
  EXPECT_EQ(std::string(buf, 2), "f2");
  // Reading at the end of the file is a success with a count of 0, not an error.
  ASSERT_TRUE(r.ReadChunk(buf, 2, got));
  EXPECT_EQ(got, 0u);
}

TEST_F(FileLayer, WriteTimeIsStamped) {
  CWriteFile w;
  ASSERT_TRUE(w.Create(Path("t.bin"), true));
  // 2020-01-01 00:00:00 UTC.
  UInt64 ft = 116444736000000000ull + 1577836800ull * 10000000ull;
  // FILETIME counts 100-nanosecond steps from 1601. The sum above is the offset of 1970 plus
  // 1577836800 seconds in those steps, split here into low and high 32 bits.
  FILETIME t{static_cast<UInt32>(ft), static_cast<UInt32>(ft >> 32)};
  ASSERT_TRUE(w.SetWriteTime(&t));
  w.Close();
  auto when = std::filesystem::last_write_time(Path("t.bin"));
  // The file clock has its own epoch, so the time is converted to system time before its seconds
  // are compared with a Unix time.
  auto secs =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::file_clock::to_sys(when).time_since_epoch());
  EXPECT_EQ(secs.count(), 1577836800);
}

} // namespace
