// The total-variation regulariser: it lowers the total variation, takes
// gradient steps of a falling size, stops when the norm stops falling and
// leaves a flat volume alone.
#include "mutomo-test.h"

#include <random>

class TvTest : public ResourcesTest {
protected:
  UfoRegularizer *tv = nullptr;
  static constexpr int width = 10, height = 8;

  void
  SetUp () override
  {
    ResourcesTest::SetUp ();
    GError *error = nullptr;
    tv = ufo_plugin_manager_get_regularizer (manager, "tv", &error);
    ASSERT_NE (tv, nullptr) << error->message;
    ufo_regularizer_set_resources (tv, resources);
  }
  void
  TearDown () override
  {
    g_clear_object (&tv);
    ResourcesTest::TearDown ();
  }

  // A square of 1 in a field of 0, with noise of the given amplitude.
  static std::vector<float>
  noisy_square (float noise, unsigned seed)
  {
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> uniform (-noise, noise);
    std::vector<float> v (width * height);
    for (int j = 0; j < height; j++)
      for (int i = 0; i < width; i++)
        v[j * width + i] = (i >= 3 && i < 7 && j >= 2 && j < 6 ? 1.0f : 0.0f) + uniform (generator);
    return v;
  }

  // Isotropic total variation with forward differences.
  static double
  total_variation (const std::vector<float> &v)
  {
    double sum = 0;
    for (int j = 0; j < height; j++)
      for (int i = 0; i < width; i++)
        {
          double here = v[j * width + i];
          double dx = i + 1 < width ? v[j * width + i + 1] - here : 0.0;
          double dy = j + 1 < height ? v[(j + 1) * width + i] - here : 0.0;
          sum += std::sqrt (dx * dx + dy * dy);
        }
    return sum;
  }

  std::vector<float>
  regularize (const std::vector<float> &volume, guint max_iterations)
  {
    g_object_set (tv, "max-iterations", max_iterations, NULL);
    UfoBuffer *v = buffer (width, height, volume);
    EXPECT_FALSE (ufo_regularizer_process (tv, v, ufo_op_l1_norm));
    std::vector<float> result = read (v);
    g_object_unref (v);
    return result;
  }

  // The gradient steps as the task framework's own buffer operations give
  // them: step k (from 1) moves the volume against the gradient directions
  // by 0.005 * 0.997^(k-1) of its largest value over the largest direction.
  // Stops after max_steps or when the L1 norm of the magnitudes falls by no
  // more than 0.001; returns the number of steps taken.
  int
  expected_steps (std::vector<float> &volume, guint max_steps)
  {
    UfoBuffer *v = buffer (width, height, volume);
    UfoBuffer *magnitudes = buffer (width, height, volume);
    UfoBuffer *directions = buffer (width, height, volume);
    ufo_op_gradient_magnitudes (v, magnitudes, resources, queue);
    float previous = ufo_op_l1_norm (magnitudes, resources, queue);
    float step = 0.005f;
    guint steps = 0;
    for (;;)
      {
        ufo_op_gradient_directions (v, magnitudes, directions, resources, queue);
        std::vector<float> d = read (directions), x = read (v);
        float max_dir = *std::max_element (d.begin (), d.end ());
        float max_vol = *std::max_element (x.begin (), x.end ());
        for (size_t e = 0; e < x.size (); e++)
          x[e] -= (max_vol * step) / max_dir * d[e];
        ufo_fill_volume (v, x.data (), queue);
        steps++;
        ufo_op_gradient_magnitudes (v, magnitudes, resources, queue);
        float current = ufo_op_l1_norm (magnitudes, resources, queue);
        step *= 0.997f;
        if (!(previous - current > 0.001f) || steps >= max_steps)
          break;
        previous = current;
      }
    volume = read (v);
    g_object_unref (v);
    g_object_unref (magnitudes);
    g_object_unref (directions);
    return steps;
  }
};

TEST_F (TvTest, LowersTheTotalVariation)
{
  std::vector<float> volume = noisy_square (0.2f, 1);
  std::vector<float> result = regularize (volume, 20);
  EXPECT_LT (total_variation (result), 0.95 * total_variation (volume));
}

TEST_F (TvTest, TakesStepsOfFallingSizeUpToTheLimit)
{
  for (guint limit : { 1u, 2u, 5u })
    {
      std::vector<float> volume = noisy_square (0.2f, 2);
      std::vector<float> expected = volume;
      EXPECT_EQ (expected_steps (expected, limit), int (limit)) << limit;
      std::vector<float> result = regularize (volume, limit);
      for (size_t e = 0; e < result.size (); e++)
        ASSERT_NEAR (result[e], expected[e], 1e-5) << limit << ": " << e;
      // Each step changes the volume.
      EXPECT_NE (result, volume) << limit;
    }
}

TEST_F (TvTest, StopsWhenTheNormNoLongerFalls)
{
  // A faint pattern: the first step lowers the norm by less than 0.001,
  // so the loop ends after it whatever the limit, and the step is kept.
  std::vector<float> volume = noisy_square (0.0f, 3);
  for (float &v : volume)
    v *= 1e-5f;
  std::vector<float> expected = volume;
  ASSERT_EQ (expected_steps (expected, 20), 1);
  std::vector<float> result = regularize (volume, 20);
  for (size_t e = 0; e < result.size (); e++)
    ASSERT_NEAR (result[e], expected[e], 1e-9) << e;
  EXPECT_NE (result, volume);
}

TEST_F (TvTest, LeavesAFlatVolumeAlone)
{
  std::vector<float> volume (width * height, 0.5f);
  std::vector<float> result = regularize (volume, 20);
  EXPECT_EQ (result, volume);
}
