/* Forward and back projection by Joseph's method for a parallel-beam scan.
 *
 * The volume is centred on the rotation axis with unit pixels; the detector
 * elements are unit-spaced and centred on the axis.  The ray of detector
 * position t at angle theta is t (cos, sin) + u (-sin, cos).  A vertical
 * angle (|cos| >= |sin|) walks the ray row by row and interpolates linearly
 * between the two nearest pixels of each row; a horizontal angle walks it
 * column by column.  Each sample is weighted by the ray length per row (or
 * column), and the sums are multiplied by the geometry's scale, the length
 * of a pixel side.  The back projection is the exact transpose of the
 * forward projection.  Both add to the image they read. */

typedef struct {
  uint volume_width;
  uint volume_height;
  uint n_angles;
  uint n_detectors;
  float scale;
} UfoScanGeometry;

__constant sampler_t nearest = CLK_NORMALIZED_COORDS_FALSE
                               | CLK_ADDRESS_CLAMP_TO_EDGE
                               | CLK_FILTER_NEAREST;

static float
pixel (read_only image2d_t volume, UfoScanGeometry g, int i, int j)
{
  if (i < 0 || j < 0 || i >= (int) g.volume_width || j >= (int) g.volume_height)
    return 0.0f;
  return read_imagef (volume, nearest, (int2) (i, j)).x;
}

/* Linear interpolation at (position, fixed) along the walked axis. */
static float
sample_row (read_only image2d_t volume, UfoScanGeometry g, float x, int j)
{
  float f = floor (x);
  int i = (int) f;
  float w = x - f;
  return (1.0f - w) * pixel (volume, g, i, j) + w * pixel (volume, g, i + 1, j);
}

static float
sample_column (read_only image2d_t volume, UfoScanGeometry g, int i, float y)
{
  float f = floor (y);
  int j = (int) f;
  float w = y - f;
  return (1.0f - w) * pixel (volume, g, i, j) + w * pixel (volume, g, i, j + 1);
}

/* The ray of detector element k at angle a, in the projected range
 * [start, end): the angle's sine and cosine, the volume's centre and the
 * element's distance from the axis.  False for a work item outside. */
typedef struct {
  float s;
  float c;
  float cx;
  float cy;
  float t;
} Ray;

static bool
ray_of (UfoScanGeometry g, __global const float *sin_cos, uint start, uint end, int k, int a, Ray *r)
{
  if (k >= (int) g.n_detectors || a < (int) start || a >= (int) end)
    return false;
  r->s = sin_cos[a];
  r->c = sin_cos[g.n_angles + a];
  r->cx = 0.5f * ((float) g.volume_width - 1.0f);
  r->cy = 0.5f * ((float) g.volume_height - 1.0f);
  r->t = (float) k - 0.5f * ((float) g.n_detectors - 1.0f);
  return true;
}

/* Writes the value @in holds at @at, plus @value, into @out. */
static void
add_to (read_only image2d_t in, write_only image2d_t out, int2 at, float value)
{
  float old = read_imagef (in, nearest, at).x;
  write_imagef (out, at, (float4) (old + value));
}

__kernel void
FP_vertical (UfoScanGeometry g,
             __global const float *sin_cos,
             uint start,
             uint end,
             read_only image2d_t volume,
             read_only image2d_t projection_in,
             write_only image2d_t projection_out,
             float scale)
{
  const int k = get_global_id (0);
  const int a = get_global_id (1);
  Ray r;
  if (!ray_of (g, sin_cos, start, end, k, a, &r))
    return;

  float sum = 0.0f;
  for (int j = 0; j < (int) g.volume_height; j++)
    {
      const float y = (float) j - r.cy;
      sum += sample_row (volume, g, (r.t - y * r.s) / r.c + r.cx, j);
    }
  sum *= g.scale / fabs (r.c);

  add_to (projection_in, projection_out, (int2) (k, a), scale * sum);
}

__kernel void
FP_horizontal (UfoScanGeometry g,
               __global const float *sin_cos,
               uint start,
               uint end,
               read_only image2d_t volume,
               read_only image2d_t projection_in,
               write_only image2d_t projection_out,
               float scale)
{
  const int k = get_global_id (0);
  const int a = get_global_id (1);
  Ray r;
  if (!ray_of (g, sin_cos, start, end, k, a, &r))
    return;

  float sum = 0.0f;
  for (int i = 0; i < (int) g.volume_width; i++)
    {
      const float x = (float) i - r.cx;
      sum += sample_column (volume, g, i, (r.t - x * r.c) / r.s + r.cy);
    }
  sum *= g.scale / fabs (r.s);

  add_to (projection_in, projection_out, (int2) (k, a), scale * sum);
}

__kernel void
BP (UfoScanGeometry g,
    __global const float *sin_cos,
    uint start,
    uint end,
    read_only image2d_t projection,
    read_only image2d_t volume_in,
    write_only image2d_t volume_out)
{
  const int i = get_global_id (0);
  const int j = get_global_id (1);
  if (i >= (int) g.volume_width || j >= (int) g.volume_height)
    return;
  const float x = (float) i - 0.5f * ((float) g.volume_width - 1.0f);
  const float y = (float) j - 0.5f * ((float) g.volume_height - 1.0f);
  const float cd = 0.5f * ((float) g.n_detectors - 1.0f);

  float sum = 0.0f;
  for (uint a = start; a < end; a++)
    {
      const float s = sin_cos[a];
      const float c = sin_cos[g.n_angles + a];
      /* The ray through the pixel's centre and the half-width, in detector
       * units, of the pixel's interpolation footprint. */
      const float t0 = x * c + y * s;
      const float width = fabs (c) >= fabs (s) ? fabs (c) : fabs (s);
      const int first = max ((int) ceil (t0 + cd - width), 0);
      const int last = min ((int) floor (t0 + cd + width),
                            (int) g.n_detectors - 1);
      float ray = 0.0f;
      for (int k = first; k <= last; k++)
        {
          const float w = 1.0f - fabs ((float) k - cd - t0) / width;
          if (w > 0.0f)
            ray += w * read_imagef (projection, nearest, (int2) (k, a)).x;
        }
      sum += ray / width;
    }
  sum *= g.scale;

  add_to (volume_in, volume_out, (int2) (i, j), sum);
}
