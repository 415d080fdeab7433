// The conversion and tilt arithmetic on its own.
#include "loftan-frames.h"

#include <libfreenect.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Checks the grey conversion, the two frame converters and the tilt decisions with plain buffers
// and numbers. Single values are tested first, then whole frames, whose sizes come partly from
// libfreenect's mode tables. Output buffers are prefilled with 0xaa where a test must show which
// bytes stayed untouched. The tilt sequence passes one flag through successive readings, so its
// rows depend on their order.
TEST (DepthToGrey, RoundsHalvesUpAndKeepsTheLowByte)
{
  struct Case {
    guint16 depth;
    guint8 grey;
  };
  // The sum is divided by 8 and cut to a byte: 11 gives 15 / 8 = 1, 2043 gives 2047 / 8 = 255, and
  // 10000 gives 10004 / 8 = 1250, whose low byte is 226.
  const Case cases[] = {
    { 0, 0 },
    { 3, 0 },
    { 4, 1 }, // a half rounds up
    { 11, 1 },
    { 12, 2 },
    { 1024, 128 },
    { 2039, 255 },
    { 2043, 255 },
    { 2044, 0 }, // 256 wraps to 0
    { 2047, 0 }, // no reading comes out black
    { 10000, static_cast<guint8> (1250) },
    { 65535, 0 },
  };
  for (const Case &c : cases)
    EXPECT_EQ (loftan::depth_to_grey (c.depth), c.grey) << c.depth;
}

// Lays the values out in the host's byte order, which is how the converter reads them back.
std::vector<guint8>
depth_bytes (const std::vector<guint16> &values)
{
  std::vector<guint8> bytes (values.size () * 2);
  std::memcpy (bytes.data (), values.data (), bytes.size ());
  return bytes;
}

TEST (DepthFrameToGrey, WritesOneGreyTripletPerPixel)
{
  auto depth = depth_bytes ({ 2047, 2043, 4, 800, 0, 8 });
  // One byte more than six triplets need; it must still be 0xaa afterwards, or the converter wrote
  // past the frame.
  std::vector<guint8> rgb (6 * 3 + 1, 0xaa);
  ASSERT_TRUE (loftan::depth_frame_to_grey (depth.data (), depth.size (), 3, 2, rgb.data (), rgb.size ()));
  const guint8 expected[] = { 0, 0, 0, 255, 255, 255, 1, 1, 1, 100, 100, 100, 0, 0, 0, 1, 1, 1, 0xaa };
  EXPECT_EQ (0, std::memcmp (rgb.data (), expected, sizeof expected));
}

TEST (DepthFrameToGrey, RefusesBuffersTooSmallForTheFrame)
{
  // A packed depth mode holds fewer than 16 bits per pixel: reading
  // width x height values would run past the end of its buffer.
  freenect_frame_mode packed
      = freenect_find_depth_mode (FREENECT_RESOLUTION_MEDIUM, FREENECT_DEPTH_11BIT_PACKED);
  ASSERT_TRUE (packed.is_valid);
  // 640 * 480 pixels at 11 bits take 422400 bytes, room for only 211200 two-byte values where
  // 307200 are needed.
  std::vector<guint8> depth (packed.bytes);
  std::vector<guint8> rgb (1280 * 1024 * 3, 0xaa);
  EXPECT_FALSE (loftan::depth_frame_to_grey (
      depth.data (), depth.size (), packed.width, packed.height, rgb.data (), rgb.size ()));
  EXPECT_EQ (rgb[0], 0xaa);

  // The unpacked mode fits exactly.
  freenect_frame_mode plain = freenect_find_depth_mode (FREENECT_RESOLUTION_MEDIUM, FREENECT_DEPTH_11BIT);
  // 614400 bytes hold exactly 307200 values, the limit that is still accepted.
  depth.assign (plain.bytes, 0);
  EXPECT_TRUE (loftan::depth_frame_to_grey (
      depth.data (), depth.size (), plain.width, plain.height, rgb.data (), rgb.size ()));

  // So does the output: too small a conversion buffer is refused.
  std::vector<guint8> small (plain.width * plain.height * 3 - 1);
  // One byte short: 921599 / 3 gives 307199 whole triplets for 307200 pixels.
  EXPECT_FALSE (loftan::depth_frame_to_grey (
      depth.data (), depth.size (), plain.width, plain.height, small.data (), small.size ()));
}

TEST (InfraredFrameToRgb, ExpandsEachByteThreeTimes)
{
  const guint8 infrared[] = { 0, 17, 255, 128 };
  std::vector<guint8> rgb (13, 0xaa);
  ASSERT_TRUE (loftan::infrared_frame_to_rgb (infrared, sizeof infrared, 4, rgb.data (), rgb.size ()));
  const guint8 expected[] = { 0, 0, 0, 17, 17, 17, 255, 255, 255, 128, 128, 128, 0xaa };
  EXPECT_EQ (0, std::memcmp (rgb.data (), expected, sizeof expected));
  // First the input is one pixel short, then the output: 11 bytes hold three whole triplets, not
  // four.
  EXPECT_FALSE (loftan::infrared_frame_to_rgb (infrared, sizeof infrared, 5, rgb.data (), rgb.size ()));
  EXPECT_FALSE (loftan::infrared_frame_to_rgb (infrared, sizeof infrared, 4, rgb.data (), 11));
}

TEST (InfraredFrameToRgb, TheLargestModeFitsTheConversionBuffer)
{
  freenect_frame_mode mode = freenect_find_video_mode (FREENECT_RESOLUTION_HIGH, FREENECT_VIDEO_IR_8BIT);
  ASSERT_TRUE (mode.is_valid);
  std::vector<guint8> infrared (mode.bytes, 7);
  std::vector<guint8> rgb (loftan::rgb_buffer_size);
  EXPECT_TRUE (loftan::infrared_frame_to_rgb (
      infrared.data (), infrared.size (), gsize (mode.width) * mode.height, rgb.data (), rgb.size ()));
  // The buffer starts as zeros, so a 7 in its last byte shows that the frame fills it to the end.
  EXPECT_EQ (rgb.back (), 7);
}

TEST (TiltNeedsMotor, OnlyWholeDegreesBeyondOneDriveTheMotor)
{
  struct Case {
    double target;
    double current;
    bool driven;
  };
  // The sign does not matter, only the whole degrees: -31 from 31 is -62 and drives the motor,
  // while 1.9 truncates to 1 and does not.
  const Case cases[] = {
    { 0.0, 0.0, false },
    { 1.9, 0.0, false },
    { 2.0, 0.0, true },
    { -1.9, 0.0, false },
    { -2.0, 0.0, true },
    { 12.5, 10.6, false }, // 1.9 apart
    { 12.6, 10.6, true },
    { -31.0, 31.0, true },
    { 10.0, 10.0, false },
  };
  for (const Case &c : cases)
    EXPECT_EQ (loftan::tilt_needs_motor (c.target, c.current), c.driven) << c.target << " from " << c.current;
}

TEST (TiltProgress, CompletesAfterMovingThenStopping)
{
  using loftan::TiltProgress;
  struct Reading {
    bool ok;
    int status;
    TiltProgress expected;
  };
  // Stopped before the motor has started: still waiting.
  const Reading sequence[] = {
    { true, 0, TiltProgress::waiting },
    { true, 4, TiltProgress::waiting },
    { true, 4, TiltProgress::waiting },
    { true, 0, TiltProgress::done },
    // A new request starts from motion not seen.
    { true, 1, TiltProgress::waiting },
    { true, 4, TiltProgress::waiting },
    { true, 1, TiltProgress::done },
  };
  // Shared by the whole sequence: the first done clears it, which is why the following status 1
  // waits again.
  bool motion_seen = false;
  for (const Reading &r : sequence)
    EXPECT_EQ (loftan::tilt_progress (r.ok, r.status, &motion_seen), r.expected);
  EXPECT_FALSE (motion_seen);
}

TEST (TiltProgress, AFailedReadingFailsTheRequest)
{
  // With motion already seen, status 0 would mean done, so this shows that a failed reading is
  // judged first.
  bool motion_seen = true;
  EXPECT_EQ (loftan::tilt_progress (false, 0, &motion_seen), loftan::TiltProgress::failed);
}

} // namespace
