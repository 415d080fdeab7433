// Groups consecutive projection angles into runs of the same class, so that
// a forward projection launches one kernel per run instead of one per angle.
#ifndef MUTOMO_JOSEPH_RUNS_H
#define MUTOMO_JOSEPH_RUNS_H

#include <mutomo/mutomo-utils.h>

#include <cmath>

namespace joseph {

// An angle is vertical when |cos| >= |sin|; a NaN entry fails the
// comparison and so counts as horizontal.
inline bool
angle_is_vertical (const gfloat *table, guint n_angles, guint index)
{
  return std::fabs (ufo_get_cos_value (table, n_angles, index))
         >= std::fabs (ufo_get_sin_value (table, n_angles, index));
}

// Calls launch (vertical, start, end) for each run [start, end) of angles of
// one class among offset .. offset + n - 1, in angle order.
template <typename Launch>
void
for_each_run (const gfloat *table, guint n_angles, guint offset, guint n, Launch &&launch)
{
  if (n == 0)
    return;
  guint start = offset;
  bool vertical = angle_is_vertical (table, n_angles, offset);
  for (guint i = offset + 1; i < offset + n; i++)
    {
      bool v = angle_is_vertical (table, n_angles, i);
      if (v != vertical)
        {
          launch (vertical, start, i);
          start = i;
          vertical = v;
        }
    }
  launch (vertical, start, offset + n);
}

} // namespace joseph

#endif
