// The compression manager's MP3 stream against an independent decoder: an
// MP3 file encoded here from a sine wave, decoded through the stream and
// by the command-line decoder.
#include <kez_platform/msacm.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A file that cannot be opened gives an empty string, which the size checks of the callers then
// catch.
std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Encoded {
  std::string mp3;
  std::vector<int16_t> reference; // the independent decoder's samples
};

/* One second of a 440 Hz sine (a 660 Hz one on the right channel),
   encoded without an information frame, and decoded by the command-line
   decoder without gap removal. */
Encoded encode(int rate, int channels) {
  char dir_template[] = "/tmp/acm-test-XXXXXX";
  std::string dir = mkdtemp(dir_template);
  std::string raw;
  for (int i = 0; i < rate; i++)
    for (int c = 0; c < channels; c++) {
      double f = c == 0 ? 440.0 : 660.0;
      // A peak of 12000 stays well below the 16-bit limit of 32767, so lossy coding has room to
      // overshoot without clipping.
      auto v = int16_t(12000 * std::sin(2 * M_PI * f * i / rate));
      raw.append(reinterpret_cast<const char *>(&v), 2);
    }
  std::ofstream(dir + "/in.raw", std::ios::binary) << raw;
  // The encoder takes its rate in kHz: 22050 becomes "22.050000".
  std::string khz = std::to_string(rate / 1000.0);
  std::string cmd = std::string(ACM_TEST_LAME) + " --quiet -r -s " + khz +
                    " --bitwidth 16 --signed --little-endian -m " + (channels == 1 ? "m" : "s") + " -t " + dir +
                    "/in.raw " + dir + "/out.mp3";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  // Without gap removal the encoder's delay and padding stay in the reference. The stream's output
  // has them too, and expect_close needs equal lengths.
  cmd = std::string(ACM_TEST_MPG123) + " -q --no-gapless -s " + dir + "/out.mp3 > " + dir + "/ref.raw";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  Encoded e;
  e.mp3 = read_file(dir + "/out.mp3");
  std::string ref = read_file(dir + "/ref.raw");
  e.reference.resize(ref.size() / 2);
  std::memcpy(e.reference.data(), ref.data(), e.reference.size() * 2);
  // Both results are in memory by now, so the directory can go.
  std::system(("rm -rf " + dir).c_str());
  return e;
}

MPEGLAYER3WAVEFORMAT
mp3_format(int rate, int channels) {
  MPEGLAYER3WAVEFORMAT f{};
  f.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
  f.wfx.nChannels = WORD(channels);
  f.wfx.nSamplesPerSec = DWORD(rate);
  // The byte rate and the block fields are the same for every rate and channel count. The real
  // frame sizes have to come from the MP3 data.
  f.wfx.nAvgBytesPerSec = 8000;
  f.wfx.nBlockAlign = 1;
  f.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
  f.wID = MPEGLAYER3_ID_MPEG;
  f.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
  f.nBlockSize = 1;
  f.nFramesPerBlock = 1;
  return f;
}

WAVEFORMATEX
pcm_format(int rate, int channels) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = WORD(channels);
  f.nSamplesPerSec = DWORD(rate);
  // At 44100 Hz stereo this gives 176400 bytes a second in blocks of 4 bytes.
  f.nAvgBytesPerSec = DWORD(rate * channels * 2);
  f.nBlockAlign = WORD(channels * 2);
  f.wBitsPerSample = 16;
  return f;
}

/* An open stream with a prepared header of the given block sizes. */
struct Stream {
  HACMSTREAM handle = nullptr;
  ACMSTREAMHEADER header{};
  std::vector<BYTE> src, dst;

  // A DST_SIZE of 0 asks the stream how much SRC_SIZE bytes can decode to. Any other value is used
  // as it is, which lets a test make the destination too small. The header keeps pointers into
  // both vectors, so they must not be resized afterwards.
  Stream(int rate, int channels, DWORD src_size, DWORD dst_size = 0) {
    MPEGLAYER3WAVEFORMAT in = mp3_format(rate, channels);
    WAVEFORMATEX out = pcm_format(rate, channels);
    EXPECT_EQ(acmStreamOpen(&handle, nullptr, &in.wfx, &out, nullptr, 0, 0, 0), MMSYSERR_NOERROR);
    if (dst_size == 0) {
      EXPECT_EQ(acmStreamSize(handle, src_size, &dst_size, 0), MMSYSERR_NOERROR);
    }
    src.resize(src_size);
    dst.resize(dst_size);
    header.cbStruct = sizeof header;
    header.pbSrc = src.data();
    header.cbSrcLength = src_size;
    header.pbDst = dst.data();
    header.cbDstLength = dst_size;
    EXPECT_EQ(acmStreamPrepareHeader(handle, &header, 0), MMSYSERR_NOERROR);
  }

  // The header is released while the stream is still open. The buffers it points to outlive this
  // body, as members are destroyed after it.
  ~Stream() {
    acmStreamUnprepareHeader(handle, &header, 0);
    acmStreamClose(handle, 0);
  }

  /* Converts BYTES (at most the source block); appends the output. */
  MMRESULT
  convert(const std::string &bytes, DWORD flags, std::vector<int16_t> &out) {
    std::memcpy(src.data(), bytes.data(), bytes.size());
    // A piece shorter than the prepared block is allowed; a longer one would overrun src in the
    // copy above.
    header.cbSrcLength = DWORD(bytes.size());
    MMRESULT res = acmStreamConvert(handle, &header, flags);
    // The input must be taken whole even when the output does not fit, since callers go straight
    // on to the next piece and never offer the rest again.
    EXPECT_EQ(header.cbSrcLengthUsed, header.cbSrcLength);
    size_t n = header.cbDstLengthUsed / 2;
    size_t old = out.size();
    out.resize(old + n);
    std::memcpy(out.data() + old, dst.data(), n * 2);
    return res;
  }
};

/* Decodes MP3 in pieces of CHUNK bytes, then drains with the end flag. */
std::vector<int16_t> decode(Stream &stream, const std::string &mp3, size_t chunk) {
  std::vector<int16_t> out;
  // substr cuts the last piece short at the end of the data.
  for (size_t at = 0; at < mp3.size(); at += chunk)
    EXPECT_EQ(stream.convert(mp3.substr(at, chunk), ACM_STREAMCONVERTF_BLOCKALIGN, out), MMSYSERR_NOERROR);
  EXPECT_EQ(stream.convert("", ACM_STREAMCONVERTF_END | ACM_STREAMCONVERTF_BLOCKALIGN, out), MMSYSERR_NOERROR);
  return out;
}

void expect_close(const std::vector<int16_t> &got, const std::vector<int16_t> &want) {
  // A failed assertion leaves this function but not the calling test. It also keeps the loop below
  // from reading past the shorter vector.
  ASSERT_EQ(got.size(), want.size());
  int worst = 0;
  for (size_t i = 0; i < got.size(); i++)
    worst = std::max(worst, std::abs(got[i] - want[i]));
  // The two decoders may round a sample differently, so a difference of one step is accepted.
  EXPECT_LE(worst, 1);
}

TEST(AcmStream, DecodesLikeAnIndependentDecoder) {
  struct Case {
    int rate, channels;
    size_t chunk;
  } cases[] = {
      {44100, 2, 65536}, {44100, 2, 417}, {48000, 1, 1000}, {22050, 1, 333}, {16000, 2, 4096},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rate << " Hz, " << c.channels << " channels, " << c.chunk);
    Encoded e = encode(c.rate, c.channels);
    // Encoding pads the sound, so the reference is longer than the second that went in: over 88200
    // samples for 44100 Hz stereo. This also keeps an empty reference from matching an empty
    // output.
    ASSERT_GT(e.reference.size(), size_t(c.rate * c.channels));
    Stream stream(c.rate, c.channels, 65536);
    expect_close(decode(stream, e.mp3, c.chunk), e.reference);
  }
}

/* Output that does not fit the destination comes out of later
   conversions; none is lost. */
TEST(AcmStream, KeepsWhatDoesNotFitTheDestination) {
  Encoded e = encode(44100, 2);
  // The destination holds 1000 bytes, or 250 stereo samples, while a single frame decodes to 1152
  // * 4 = 4608 bytes. The stream therefore has to hold output back from the first frame on.
  Stream stream(44100, 2, 65536, 1000);
  std::vector<int16_t> out;
  ASSERT_EQ(stream.convert(e.mp3.substr(0, 65536), ACM_STREAMCONVERTF_BLOCKALIGN, out), MMSYSERR_NOERROR);
  EXPECT_EQ(stream.header.cbDstLengthUsed, 1000u);
  for (size_t at = 65536; at < e.mp3.size(); at += 65536)
    stream.convert(e.mp3.substr(at, 65536), ACM_STREAMCONVERTF_BLOCKALIGN, out);
  // Output comes at most 1000 bytes a call, so over 176400 bytes need more than 176 calls. A call
  // that succeeds with no output means that nothing is held any more.
  while (stream.convert("", ACM_STREAMCONVERTF_END, out) == MMSYSERR_NOERROR && stream.header.cbDstLengthUsed > 0)
    ;
  expect_close(out, e.reference);
}

TEST(AcmStream, ResetDropsHeldData) {
  Encoded e = encode(44100, 2);
  Stream stream(44100, 2, 65536, 1000);
  std::vector<int16_t> out;
  // This decodes to far more than 1000 bytes, so the stream still holds output when it is reset.
  stream.convert(e.mp3.substr(0, 20000), ACM_STREAMCONVERTF_BLOCKALIGN, out);
  ASSERT_EQ(acmStreamReset(stream.handle, 0), MMSYSERR_NOERROR);
  // Samples delivered before the reset are dropped here, so that what follows shows just what
  // survived it.
  out.clear();
  ASSERT_EQ(stream.convert("", ACM_STREAMCONVERTF_END, out), MMSYSERR_NOERROR);
  EXPECT_TRUE(out.empty());
}

TEST(AcmStream, OpenRefusesOtherConversions) {
  struct Case {
    const char *what;
    WORD src_tag, dst_tag, dst_bits;
    int src_rate, dst_rate, src_channels, dst_channels;
  } cases[] = {
      {"PCM source", WAVE_FORMAT_PCM, WAVE_FORMAT_PCM, 16, 44100, 44100, 2, 2},
      {"MP3 destination", WAVE_FORMAT_MPEGLAYER3, WAVE_FORMAT_MPEGLAYER3, 16, 44100, 44100, 2, 2},
      {"8-bit PCM", WAVE_FORMAT_MPEGLAYER3, WAVE_FORMAT_PCM, 8, 44100, 44100, 2, 2},
      {"other rate", WAVE_FORMAT_MPEGLAYER3, WAVE_FORMAT_PCM, 16, 44100, 22050, 2, 2},
      {"other channels", WAVE_FORMAT_MPEGLAYER3, WAVE_FORMAT_PCM, 16, 44100, 44100, 2, 1},
      {"three channels", WAVE_FORMAT_MPEGLAYER3, WAVE_FORMAT_PCM, 16, 44100, 44100, 3, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    MPEGLAYER3WAVEFORMAT in = mp3_format(c.src_rate, c.src_channels);
    in.wfx.wFormatTag = c.src_tag;
    WAVEFORMATEX out = pcm_format(c.dst_rate, c.dst_channels);
    out.wFormatTag = c.dst_tag;
    out.wBitsPerSample = c.dst_bits;
    // A handle that starts out non-null shows that a refused open clears it, rather than leaving
    // it untouched.
    HACMSTREAM handle = reinterpret_cast<HACMSTREAM>(1);
    EXPECT_EQ(acmStreamOpen(&handle, nullptr, &in.wfx, &out, nullptr, 0, 0, 0), ACMERR_NOTPOSSIBLE);
    EXPECT_EQ(handle, nullptr);
  }
}

TEST(AcmStream, HeadersMustBePrepared) {
  Stream stream(44100, 2, 4096);
  // The constructor has already prepared the header, so this first release succeeds and the one
  // further down is refused.
  ASSERT_EQ(acmStreamUnprepareHeader(stream.handle, &stream.header, 0), MMSYSERR_NOERROR);
  EXPECT_FALSE(stream.header.fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED);
  EXPECT_EQ(acmStreamConvert(stream.handle, &stream.header, 0), ACMERR_UNPREPARED);
  EXPECT_EQ(acmStreamUnprepareHeader(stream.handle, &stream.header, 0), ACMERR_UNPREPARED);
  // Prepared again, the header can be refused below for its length alone, and the destructor finds
  // it as it expects.
  ASSERT_EQ(acmStreamPrepareHeader(stream.handle, &stream.header, 0), MMSYSERR_NOERROR);
  /* A conversion may not claim more than the prepared blocks. */
  stream.header.cbSrcLength = 4097;
  EXPECT_EQ(acmStreamConvert(stream.handle, &stream.header, 0), MMSYSERR_INVALPARAM);
}

TEST(AcmStream, SizeCoversTheSmallestFrames) {
  struct Case {
    int rate, channels;
    // The lower bound counts whole frames in the source. For the first case 65536 / 104 is 630
    // frames, and 630 * 1152 * 4 is 2903040 bytes. For the second, 910 * 576 * 2 is 1048320 bytes.
    DWORD source, at_least;
  } cases[] = {
      // 104-byte frames of 1152 samples at 32 kbit/s.
      {44100, 2, 65536, 65536 / 104 * 1152 * 4},
      // 72-byte frames of 576 samples at 8 kbit/s and 8000 Hz.
      {8000, 1, 65536, 65536 / 72 * 576 * 2},
  };
  for (const Case &c : cases) {
    // The stream's own block is just 16 bytes, as the size asked for below does not depend on the
    // prepared header.
    Stream stream(c.rate, c.channels, 16);
    DWORD size = 0;
    ASSERT_EQ(acmStreamSize(stream.handle, c.source, &size, ACM_STREAMSIZEF_SOURCE), MMSYSERR_NOERROR);
    EXPECT_GE(size, c.at_least);
  }
}

/* Bytes that are no MP3 give no output and no crash; the stream still
   decodes real data given after a reset. */
TEST(AcmStream, GarbageGivesNoOutput) {
  Stream stream(44100, 2, 65536);
  std::string junk;
  // A fixed seed makes the junk the same in every run. The unsigned arithmetic wraps, and the
  // bytes come from the upper bits, which repeat far less soon than the lowest ones.
  unsigned state = 12345;
  for (int i = 0; i < 60000; i++) {
    state = state * 1103515245u + 12345u;
    junk += char(state >> 16);
  }
  std::vector<int16_t> out;
  stream.convert(junk, ACM_STREAMCONVERTF_BLOCKALIGN, out);
  stream.convert("", ACM_STREAMCONVERTF_END, out);
  // Random bytes can happen to look like a frame header, so a little output is tolerated: fewer
  // than 4608 samples, which is two stereo frames of 1152.
  EXPECT_LT(out.size(), 4 * 1152u);
  // Without the reset, leftover junk could be joined to the start of the real data and upset the
  // comparison.
  ASSERT_EQ(acmStreamReset(stream.handle, 0), MMSYSERR_NOERROR);
  Encoded e = encode(44100, 2);
  expect_close(decode(stream, e.mp3, 4096), e.reference);
}

} // namespace
