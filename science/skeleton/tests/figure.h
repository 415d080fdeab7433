// Synthetic depth images for the tracker's tests: shapes drawn in camera
// space (millimetres, y pointing down) at a depth, seen through the
// tracker's camera model, and an independent shortest-path search over the
// cells of such an image.
#ifndef XEBODRY_TESTS_FIGURE_H
#define XEBODRY_TESTS_FIGURE_H

#include <xebodry/lozarn-graph.h>

#include <glib.h>

#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

namespace figure {

// The camera model written out on its own: the millimetres that cell
// (i, j) of an image of w x h cells, reduced by s, spans at depth z.
inline void
cell_to_mm (int w, int h, int s, int i, int j, int z, long double *x, long double *y)
{
  const long double r = (long double) (float) ((float) std::max (w, h) / (float) std::min (w, h));
  const long double k = (long double) 0.0021f;
  *x = ((long double) i * s - w * s / 2.0L) * (z - 10) * k * r;
  *y = ((long double) j * s - h * s / 2.0L) * (z - 10) * k;
}

struct Image {
  int width;
  int height;
  int reduction;
  std::vector<guint16> depth;

  Image (int w, int h, int s) : width (w), height (h), reduction (s), depth ((size_t) w * h, 0)
  {
  }

  guint16 &
  at (int i, int j)
  {
    return depth[(size_t) j * width + i];
  }

  // Fills every cell whose point at depth z lies inside the shape.
  void
  draw (int z, const std::function<bool (double, double)> &inside)
  {
    for (int j = 0; j < height; j++)
      for (int i = 0; i < width; i++)
        {
          long double x, y;
          cell_to_mm (width, height, reduction, i, j, z, &x, &y);
          if (inside ((double) x, (double) y) && (at (i, j) == 0 || at (i, j) > z))
            at (i, j) = (guint16) z;
        }
  }

  void
  disc (int z, double cx, double cy, double r)
  {
    draw (z, [=] (double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; });
  }

  void
  rect (int z, double x0, double y0, double x1, double y1)
  {
    draw (z, [=] (double x, double y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; });
  }

  // A segment from (ax, ay) to (bx, by) thickened by r.
  void
  capsule (int z, double ax, double ay, double bx, double by, double r)
  {
    draw (z, [=] (double x, double y) {
      double dx = bx - ax, dy = by - ay;
      double t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
      t = std::clamp (t, 0.0, 1.0);
      double px = ax + t * dx - x, py = ay + t * dy - y;
      return px * px + py * py <= r * r;
    });
  }

  // An upper body at depth z with its middle at x = cx: head, neck, torso
  // and two arms held out level to x = cx +- reach.
  void
  person (int z, double cx, double reach = 950)
  {
    disc (z, cx, -560, 110);
    capsule (z, cx, -450, cx, -380, 50);
    rect (z, cx - 200, -400, cx + 200, 250);
    capsule (z, cx + 200, -360, cx + reach, -360, 45);
    capsule (z, cx - 200, -360, cx - reach, -360, 45);
  }

  // The point of cell (i, j) at its own depth, in the tracker's integer
  // millimetres (the conversion has tests of its own).
  void
  point (int i, int j, double *x, double *y, double *z)
  {
    gint ix, iy;
    convert_screen_coords_to_mm (width, height, reduction, i, j, at (i, j), &ix, &iy);
    *x = ix;
    *y = iy;
    *z = at (i, j);
  }

  // Shortest path lengths from cell (si, sj) over the cells with a depth,
  // each joined to its eight neighbours when they lie nearer than
  // @threshold, an edge counting the integer part of its length; -1 where
  // the cell is not reached.
  std::vector<long>
  distances_from (int si, int sj, int threshold = 150)
  {
    std::vector<long> dist ((size_t) width * height, -1);
    using Item = std::pair<long, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    dist[(size_t) sj * width + si] = 0;
    queue.push ({ 0, sj * width + si });
    while (!queue.empty ())
      {
        auto [d, c] = queue.top ();
        queue.pop ();
        if (d != dist[c])
          continue;
        int i = c % width, j = c / width;
        double x, y, z;
        point (i, j, &x, &y, &z);
        for (int di = -1; di <= 1; di++)
          for (int dj = -1; dj <= 1; dj++)
            {
              int ni = i + di, nj = j + dj;
              if ((di == 0 && dj == 0) || ni < 0 || nj < 0 || ni >= width || nj >= height || at (ni, nj) == 0)
                continue;
              double nx, ny, nz;
              point (ni, nj, &nx, &ny, &nz);
              long edge = (long) std::sqrt ((nx - x) * (nx - x) + (ny - y) * (ny - y) + (nz - z) * (nz - z));
              if (edge >= threshold)
                continue;
              long &stored = dist[(size_t) nj * width + ni];
              if (stored == -1 || d + edge < stored)
                {
                  stored = d + edge;
                  queue.push ({ stored, nj * width + ni });
                }
            }
      }
    return dist;
  }
};

} // namespace figure

#endif
