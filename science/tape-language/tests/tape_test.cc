// The tape: cell arithmetic, moving across chunks, the ends, bookmarks.
#include "lonbir-test.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

TEST (Tape, CellsWrapModuloOneHundredTwentyEight)
{
  struct Case {
    gint start;
    gint increase; // negative: decrease by its size
    gint result;
  };
  const std::vector<Case> cases = {
    { 127, 1, 0 },
    { 0, -1, 127 },
    { -1, -1, 127 },
    { -1, 1, 0 },
    { -1, 3, 2 },
    { -1, -3, 125 },
    { -1, 0, -1 },
    { 5, 0, 5 },
    { 5, 128 * 3, 5 },
    { 5, -(128 * 3 + 6), 127 },
    { 0, G_MAXINT, G_MAXINT % 128 },
    { 0, -G_MAXINT, 128 - G_MAXINT % 128 },
  };
  for (const Case &c : cases)
    {
      LonbirTape *t = lonbir_tape_new ();
      lonbir_tape_set_current_value (t, c.start);
      if (c.increase >= 0)
        lonbir_tape_increase_current_value_by (t, c.increase);
      else
        lonbir_tape_decrease_current_value_by (t, -c.increase);
      EXPECT_EQ (lonbir_tape_get_current_value (t), c.result) << c.start << " + " << c.increase;
      g_object_unref (t);
    }

  LonbirTape *t = lonbir_tape_new ();
  lonbir_tape_increase_current_value_by (t, -5);
  EXPECT_EQ (lonbir_tape_get_current_value (t), 123) << "a negative increase decreases";
  lonbir_tape_decrease_current_value_by (t, G_MININT);
  EXPECT_EQ (lonbir_tape_get_current_value (t), 123) << "2^31 is a multiple of 128";
  lonbir_tape_increase_current_value (t);
  lonbir_tape_decrease_current_value (t);
  lonbir_tape_decrease_current_value (t);
  EXPECT_EQ (lonbir_tape_get_current_value (t), 122);
  g_object_set (t, "current-value", -1, nullptr);
  gchar value = 0;
  g_object_get (t, "current-value", &value, nullptr);
  EXPECT_EQ (value, -1);
  g_object_unref (t);
}

TEST (Tape, MovesAcrossChunksKeepEveryCell)
{
  // A model of the tape in a map from position to value, against random
  // walks of every length around the chunk boundaries.
  std::mt19937 random (7);
  LonbirTape *t = lonbir_tape_new ();
  std::map<long, int> model;
  long position = 0, lowest = 0, highest = 0;
  for (int step = 0; step < 4000; step++)
    {
      const int n = static_cast<int> (random () % 700) - 350;
      switch (random () % 4)
        {
        case 0:
          lonbir_tape_move_right_by (t, n);
          position += n;
          break;
        case 1:
          lonbir_tape_move_left_by (t, n);
          position -= n;
          break;
          default: {
            const int v = static_cast<int> (random () % 129) - 1;
            lonbir_tape_set_current_value (t, v);
            model[position] = v;
          }
        }
      lowest = std::min (lowest, position);
      highest = std::max (highest, position);
      const auto it = model.find (position);
      ASSERT_EQ (lonbir_tape_get_current_value (t), it == model.end () ? 0 : it->second) << "step " << step;
      ASSERT_EQ (lonbir_tape_is_at_beginning (t), position == lowest) << "step " << step;
      ASSERT_EQ (lonbir_tape_is_at_end (t), position == highest) << "step " << step;
    }
  g_object_unref (t);
}

TEST (Tape, EndsAndBookmarks)
{
  LonbirTape *t = lonbir_tape_new ();
  EXPECT_TRUE (lonbir_tape_is_at_beginning (t));
  EXPECT_TRUE (lonbir_tape_is_at_end (t));
  lonbir_tape_move_left (t);
  EXPECT_TRUE (lonbir_tape_is_at_beginning (t));
  EXPECT_FALSE (lonbir_tape_is_at_end (t));
  lonbir_tape_move_right (t);
  EXPECT_FALSE (lonbir_tape_is_at_beginning (t));
  EXPECT_TRUE (lonbir_tape_is_at_end (t));

  EXPECT_FALSE (lonbir_tape_pop_bookmark (t));
  lonbir_tape_set_current_value (t, 10);
  lonbir_tape_push_bookmark (t);
  lonbir_tape_move_right_by (t, 300);
  lonbir_tape_set_current_value (t, 20);
  lonbir_tape_push_bookmark (t);
  lonbir_tape_move_left_by (t, 1000);
  EXPECT_TRUE (lonbir_tape_pop_bookmark (t));
  EXPECT_EQ (lonbir_tape_get_current_value (t), 20);
  EXPECT_TRUE (lonbir_tape_pop_bookmark (t));
  EXPECT_EQ (lonbir_tape_get_current_value (t), 10);
  EXPECT_FALSE (lonbir_tape_pop_bookmark (t));
  g_object_unref (t);
}

TEST (Tape, RefusalsNameTheirConditions)
{
  LogCatcher log;
  LonbirTape *t = lonbir_tape_new ();
  for (gint v : { 128, -2, 255 })
    {
      lonbir_tape_set_current_value (t, v);
      EXPECT_TRUE (log.saw_failed_check ("(value >= 0 && value <= 127) || value == EOF")) << v;
    }
  EXPECT_EQ (lonbir_tape_get_current_value (t), 0);
  GObject *other = G_OBJECT (g_object_new (G_TYPE_OBJECT, nullptr));
  lonbir_tape_move_left (reinterpret_cast<LonbirTape *> (other));
  EXPECT_TRUE (log.saw_failed_check ("LONBIR_IS_TAPE (self)"));
  g_object_unref (other);
  g_object_run_dispose (G_OBJECT (t));
  lonbir_tape_move_right (t);
  EXPECT_TRUE (log.saw_failed_check ("!self->priv->disposed"));
  g_object_unref (t);
}

} // namespace
