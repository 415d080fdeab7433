// Scan geometry checks, the sine/cosine table look-ups, buffer allocation
// and sinogram row copies.
#include "mutomo-test.h"
#include "log-capture.h"

#include <cstring>

// Exercises the reconstruction helpers in three groups: geometry checks, table look-ups, and the
// buffer functions, which need OpenCL. The buffer tests share the ResourcesTest fixture, whose
// context, queue, buffer and read put values into buffers and fetch them back. Tests of bad
// arguments put a LogCapture on the "Mutomo" domain first, make the calls, then count the critical
// lines, expecting one per refused call. Each buffer obtained from an allocation or from the
// fixture is released by the test itself.
struct GeometryCase {
  const char *name;
  UfoScanGeometry geometry;
  bool valid;
};

TEST (Geometry, Validity)
{
  // The fields are volume width, volume height, angles, detectors and scale. Each bad row changes
  // one field of the first row, so a failure points at one check. The NaN row matters because NaN
  // compares false with everything: a test such as scale <= 0 would let it pass.
  const GeometryCase cases[] = {
    { "smallest", { 2, 2, 1, 1, 1.0f }, true },
    { "width 1", { 1, 2, 1, 1, 1.0f }, false },
    { "height 1", { 2, 1, 1, 1, 1.0f }, false },
    { "no angles", { 2, 2, 0, 1, 1.0f }, false },
    { "no detectors", { 2, 2, 1, 0, 1.0f }, false },
    { "scale 0", { 2, 2, 1, 1, 0.0f }, false },
    { "negative scale", { 2, 2, 1, 1, -1.0f }, false },
    { "NaN scale", { 2, 2, 1, 1, NAN }, false },
  };
  // The cast reduces the returned value to true or false, so the comparison is about truth and not
  // about a particular non-zero number.
  for (const GeometryCase &c : cases)
    EXPECT_EQ (bool (ufo_geometry_valid (&c.geometry)), c.valid) << c.name;
}

TEST (Geometry, ResetLeavesAnInvalidGeometryOfScaleOne)
{
  // No field starts at the value expected after the reset, so one that was left untouched shows
  // up.
  UfoScanGeometry g = { 5, 6, 7, 8, 3.0f };
  ufo_geometry_reset (&g);
  EXPECT_EQ (g.volume_width, 0u);
  EXPECT_EQ (g.volume_height, 0u);
  EXPECT_EQ (g.n_angles, 0u);
  EXPECT_EQ (g.n_detectors, 0u);
  EXPECT_EQ (g.scale, 1.0f);
  EXPECT_FALSE (ufo_geometry_valid (&g));
}

TEST (Geometry, NullArgumentsAreRefused)
{
  // The capture has to exist before the calls whose messages it collects.
  LogCapture log ("Mutomo", G_LOG_LEVEL_CRITICAL);
  EXPECT_FALSE (ufo_geometry_valid (NULL));
  ufo_geometry_reset (NULL);
  ASSERT_EQ (log.lines.size (), 2u);
  EXPECT_TRUE (log.has ("geometry != NULL"));
}

TEST (Geometry, LayoutIsTwentyBytes)
{
  EXPECT_EQ (sizeof (UfoScanGeometry), 20u);
  // Four 4-byte fields come before scale, hence offset 16, and its own 4 bytes bring the size to
  // 20 with no padding.
  EXPECT_EQ (offsetof (UfoScanGeometry, scale), 16u);
}

TEST (SinCosTable, LooksUpRowsOfTheTable)
{
  // Four angles: sines first, then cosines.
  const gfloat table[8] = { 0, 1, 2, 3, 10, 11, 12, 13 };
  EXPECT_EQ (ufo_get_sin_value (table, 4, 0), 0.0f);
  EXPECT_EQ (ufo_get_sin_value (table, 4, 3), 3.0f);
  EXPECT_EQ (ufo_get_cos_value (table, 4, 0), 10.0f);
  // A cosine sits one whole row after its sine: with 4 angles, angle 3 is element 4 + 3 = 7, which
  // holds 13.
  EXPECT_EQ (ufo_get_cos_value (table, 4, 3), 13.0f);
}

TEST (SinCosTable, NullTableAndOutOfRangeIndexAreRefused)
{
  const gfloat table[4] = { 0, 1, 2, 3 };
  LogCapture log ("Mutomo", G_LOG_LEVEL_CRITICAL);
  EXPECT_EQ (ufo_get_sin_value (NULL, 2, 0), 0.0f);
  EXPECT_EQ (ufo_get_cos_value (table, 2, 2), 0.0f);
  // Index 2 is still inside the array, where it would give 2, the first cosine. The expected 0
  // shows that the limit is the number of angles and not the length of the table.
  EXPECT_EQ (ufo_get_sin_value (table, 2, 2), 0.0f);
  ASSERT_EQ (log.lines.size (), 3u);
  EXPECT_TRUE (log.has ("The NULL array has been passed."));
  EXPECT_TRUE (log.has ("Out of range."));
}

TEST_F (ResourcesTest, AllocationSizesFollowTheGeometry)
{
  // The four sizes all differ, so swapped dimensions cannot go unnoticed. A sinogram is as wide as
  // the detectors and as high as the angles: 4 x 7.
  UfoScanGeometry g = { 5, 3, 7, 4, 1.0f };
  struct {
    const char *name;
    UfoBuffer *buffer;
    gsize width, height;
    // True for the two variants that take a queue; the contents of the other two are not looked
    // at.
    bool zeroed;
  } cases[] = {
    { "volume", ufo_allocate_volume (&g, context), 5, 3, false },
    { "sinogram", ufo_allocate_sinogram (&g, context), 4, 7, false },
    { "volume0", ufo_allocate_volume0 (&g, context, queue), 5, 3, true },
    { "sinogram0", ufo_allocate_sinogram0 (&g, context, queue), 4, 7, true },
  };
  for (auto &c : cases)
    {
      // Stops the test before a null buffer reaches the calls below.
      ASSERT_NE (c.buffer, nullptr) << c.name;
      UfoRequisition r;
      ufo_buffer_get_requisition (c.buffer, &r);
      EXPECT_EQ (r.n_dims, 2u) << c.name;
      EXPECT_EQ (r.dims[0], c.width) << c.name;
      EXPECT_EQ (r.dims[1], c.height) << c.name;
      if (c.zeroed)
        {
          for (float v : read (c.buffer))
            ASSERT_EQ (v, 0.0f) << c.name;
        }
      g_object_unref (c.buffer);
    }
}

TEST_F (ResourcesTest, AllocationRefusesNullArguments)
{
  LogCapture log ("Mutomo", G_LOG_LEVEL_CRITICAL);
  UfoScanGeometry g = { 2, 2, 1, 1, 1.0f };
  // Each of the four calls has a single null argument, so each line in the log answers to one
  // refused pointer.
  EXPECT_EQ (ufo_allocate_volume (NULL, context), nullptr);
  EXPECT_EQ (ufo_allocate_sinogram (&g, NULL), nullptr);
  EXPECT_EQ (ufo_allocate_volume0 (&g, context, NULL), nullptr);
  EXPECT_EQ (ufo_allocate_sinogram0 (NULL, context, queue), nullptr);
  EXPECT_EQ (log.lines.size (), 4u);
}

TEST_F (ResourcesTest, FillCopiesTheWholeBuffer)
{
  UfoScanGeometry g = { 3, 2, 2, 4, 1.0f };
  UfoBuffer *volume = ufo_allocate_volume (&g, context);
  UfoBuffer *sinogram = ufo_allocate_sinogram (&g, context);
  // The fill calls take no length, so each vector must hold as many values as its buffer: 3 x 2 =
  // 6 for the volume, 4 detectors x 2 angles = 8 for the sinogram.
  std::vector<float> v = { 1, 2, 3, 4, 5, 6 };
  std::vector<float> s = { 9, 8, 7, 6, 5, 4, 3, 2 };
  ufo_fill_volume (volume, v.data (), queue);
  ufo_fill_sinogram (sinogram, s.data (), queue);
  EXPECT_EQ (read (volume), v);
  EXPECT_EQ (read (sinogram), s);

  LogCapture log ("Mutomo", G_LOG_LEVEL_CRITICAL);
  ufo_fill_volume (volume, NULL, queue);
  ufo_fill_sinogram (NULL, s.data (), queue);
  EXPECT_EQ (log.lines.size (), 2u);
  // The refused fill must leave the earlier contents in place.
  EXPECT_EQ (read (volume), v);
  g_object_unref (volume);
  g_object_unref (sinogram);
}

TEST_F (ResourcesTest, CopiesSinogramRowsFromAnOffset)
{
  // A 100 x 180 sinogram whose element (x, y) is y * 1000 + x, copied into
  // a 100 x 30 one from row 170: rows 170 .. 179 land in rows 0 .. 9, the
  // other rows keep their value.
  std::vector<float> src_values (100 * 180);
  // The largest value is 179 * 1000 + 99 = 179099, well below 2^24, so a float holds each one
  // exactly and the test can compare for equality.
  for (int y = 0; y < 180; y++)
    for (int x = 0; x < 100; x++)
      src_values[y * 100 + x] = y * 1000 + x;
  UfoBuffer *src = buffer (100, 180, src_values);
  // The source has no negative values, so -1 marks a row that the copy did not touch.
  UfoBuffer *dst = buffer (100, 30, std::vector<float> (100 * 30, -1.0f));

  gpointer event = ufo_copy_sinogram_to_sinogram (src, dst, 170, queue);
  ASSERT_NE (event, nullptr);
  // The copy is finished only when its event completes, so the wait has to come before dst is
  // read. The event belongs to the caller, who releases it.
  clWaitForEvents (1, reinterpret_cast<cl_event *> (&event));
  clReleaseEvent (static_cast<cl_event> (event));

  std::vector<float> out = read (dst);
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 100; x++)
      {
        float expected = y < 10 ? (170 + y) * 1000 + x : -1.0f;
        ASSERT_EQ (out[y * 100 + x], expected) << x << "," << y;
      }
  g_object_unref (src);
  g_object_unref (dst);
}

TEST_F (ResourcesTest, CopyRefusesAnOffsetPastTheSource)
{
  UfoBuffer *src = buffer (2, 3, std::vector<float> (6, 1.0f));
  UfoBuffer *dst = buffer (2, 3, std::vector<float> (6, 0.0f));
  LogCapture log ("Mutomo", G_LOG_LEVEL_CRITICAL);
  // The source has rows 0 to 2, so offset 4 lies beyond its end. The next call has a good offset
  // and a null queue, which makes the queue the reason for its refusal.
  EXPECT_EQ (ufo_copy_sinogram_to_sinogram (src, dst, 4, queue), nullptr);
  EXPECT_EQ (ufo_copy_sinogram_to_sinogram (src, dst, 0, NULL), nullptr);
  EXPECT_EQ (log.lines.size (), 2u);
  g_object_unref (src);
  g_object_unref (dst);
}
