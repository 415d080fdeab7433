#include "mutomo-test.h"
#include "joseph-runs.h"

TEST_F (ResourcesTest, Probe)
{
  UfoProjector *p = joseph ();
  ASSERT_NE (p, nullptr);
  UfoScanGeometry g = { 4, 4, 2, 4, 1.0f };
  std::vector<float> vol (16, 0.0f);
  vol[1 * 4 + 2] = 1.0f;
  UfoBuffer *v = buffer (4, 4, vol);
  UfoBuffer *s = buffer (4, 2, std::vector<float> (8, 0.0f));
  UfoBuffer *t = table ({ 0.0f, (float) M_PI / 2 });
  ufo_projector_FP (p, &g, t, 0, 2, v, s, 1.0f);
  for (float x : read (s))
    printf ("%g ", x);
  printf ("\n");
  g_object_unref (v);
  g_object_unref (s);
  g_object_unref (t);
  g_object_unref (p);
}
