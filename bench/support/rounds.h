/* Rounds of a benchmark: each side (our code, and the anchor it is held
 * against) runs several times, interleaved round by round so that drift of
 * the machine hits both alike, and each row prints the minimum and median
 * of both sides with the ratio of ours to the anchor for each, and the
 * median of the ratios of the two sides round by round ("paired"), which
 * a machine whose speed wanders from round to round disturbs least.
 *
 * Plain C, so that the C benchmarks share it with the C++ ones.
 *
 *     BenchSamples ours = BENCH_SAMPLES_INIT, anchor = BENCH_SAMPLES_INIT;
 *     for (int r = 0; r < rounds; r++) {
 *       bench_samples_add (&ours, time_ours ());
 *       bench_samples_add (&anchor, time_anchor ());
 *     }
 *     bench_print_header (stdout, "s");
 *     bench_print_row (stdout, "decode", &ours, &anchor, BENCH_LOWER_IS_BETTER);
 *
 * A ratio above 1 always means ours is slower (or bigger): for times it is
 * ours over the anchor, for rates the anchor over ours. */
#ifndef BENCH_ROUNDS_H
#define BENCH_ROUNDS_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

#define BENCH_MAX_ROUNDS 64
#define BENCH_DEFAULT_ROUNDS 7

typedef struct {
  double v[BENCH_MAX_ROUNDS];
  int n;
} BenchSamples;

#define BENCH_SAMPLES_INIT \
  {                        \
    { 0 }, 0               \
  }

enum {
  BENCH_LOWER_IS_BETTER = 0,
  BENCH_HIGHER_IS_BETTER = 1
};

static inline void
bench_samples_add (BenchSamples *s, double x)
{
  if (s->n < BENCH_MAX_ROUNDS)
    s->v[s->n++] = x;
}

static inline int
bench_compare_doubles (const void *a, const void *b)
{
  double x = *(const double *) a, y = *(const double *) b;
  return x < y ? -1 : x > y ? 1 : 0;
}

static inline double
bench_samples_min (const BenchSamples *s)
{
  double m = s->n ? s->v[0] : 0;
  for (int i = 1; i < s->n; i++)
    if (s->v[i] < m)
      m = s->v[i];
  return m;
}

static inline double
bench_samples_max (const BenchSamples *s)
{
  double m = s->n ? s->v[0] : 0;
  for (int i = 1; i < s->n; i++)
    if (s->v[i] > m)
      m = s->v[i];
  return m;
}

static inline double
bench_samples_median (const BenchSamples *s)
{
  if (s->n == 0)
    return 0;
  double sorted[BENCH_MAX_ROUNDS];
  memcpy (sorted, s->v, sizeof (double) * (size_t) s->n);
  qsort (sorted, (size_t) s->n, sizeof (double), bench_compare_doubles);
  int h = s->n / 2;
  return s->n % 2 ? sorted[h] : (sorted[h - 1] + sorted[h]) / 2;
}

/* The best of the rounds: the least for times, the most for rates. */
static inline double
bench_samples_best (const BenchSamples *s, int higher_is_better)
{
  return higher_is_better ? bench_samples_max (s) : bench_samples_min (s);
}

static inline double
bench_ratio (double ours, double anchor, int higher_is_better)
{
  if (higher_is_better)
    return ours > 0 ? anchor / ours : 0;
  return anchor > 0 ? ours / anchor : 0;
}

/* The median of the ratios of ours to the anchor, round by round; 0 when
 * the two sides did not run the same rounds (the row then prints "-"). */
static inline double
bench_paired_ratio (const BenchSamples *ours, const BenchSamples *anchor, int higher_is_better)
{
  if (ours->n == 0 || ours->n != anchor->n)
    return 0;
  BenchSamples ratios = BENCH_SAMPLES_INIT;
  for (int i = 0; i < ours->n; i++)
    bench_samples_add (&ratios, bench_ratio (ours->v[i], anchor->v[i], higher_is_better));
  return bench_samples_median (&ratios);
}

/* Rounds from the environment (BENCH_ROUNDS) or the default, within what
 * a sample set holds. */
static inline int
bench_rounds (int fallback)
{
  const char *e = getenv ("BENCH_ROUNDS");
  int n = e ? atoi (e) : fallback;
  if (n < 1)
    n = 1;
  if (n > BENCH_MAX_ROUNDS)
    n = BENCH_MAX_ROUNDS;
  return n;
}

/* A figure in at most 12 columns: whole above a thousand, else with
 * enough decimals to compare. */
static inline const char *
bench_figure (char *buf, size_t size, double x)
{
  double a = x < 0 ? -x : x;
  if (a >= 1e12 || (a > 0 && a < 1e-3))
    snprintf (buf, size, "%.4g", x);
  else if (a >= 1000)
    snprintf (buf, size, "%.0f", x);
  else
    snprintf (buf, size, "%.3f", x);
  return buf;
}

static inline void
bench_print_header (FILE *out, const char *unit)
{
  fprintf (out, "%-28s %12s %12s %12s %12s %8s %8s %8s\n", "", "ours best", "ours median", "anchor best",
      "anchor med.", "ratio", "ratio", "ratio");
  fprintf (out, "%-28s %12s %12s %12s %12s %8s %8s %8s\n", unit ? unit : "", "", "", "", "", "best", "median",
      "paired");
}

/* One row: best and median of both sides and the three ratios.  Without
 * an anchor (NULL) only our figures are printed.  With a target above 0,
 * the row ends with it and whether the paired ratio (the median one when
 * the sides did not run the same rounds) lies within it. */
static inline void
bench_print_row_target (FILE *out, const char *what, const BenchSamples *ours, const BenchSamples *anchor,
    int higher_is_better, double target)
{
  char f[4][32];
  double ob = bench_samples_best (ours, higher_is_better), om = bench_samples_median (ours);
  if (anchor == NULL || anchor->n == 0)
    {
      fprintf (out, "%-28s %12s %12s\n", what, bench_figure (f[0], sizeof f[0], ob),
          bench_figure (f[1], sizeof f[1], om));
      return;
    }
  double ab = bench_samples_best (anchor, higher_is_better), am = bench_samples_median (anchor);
  char paired[32] = "-";
  double held = bench_ratio (om, am, higher_is_better);
  if (ours->n == anchor->n)
    {
      held = bench_paired_ratio (ours, anchor, higher_is_better);
      snprintf (paired, sizeof paired, "%.3f", held);
    }
  fprintf (out, "%-28s %12s %12s %12s %12s %8.3f %8.3f %8s", what, bench_figure (f[0], sizeof f[0], ob),
      bench_figure (f[1], sizeof f[1], om), bench_figure (f[2], sizeof f[2], ab),
      bench_figure (f[3], sizeof f[3], am), bench_ratio (ob, ab, higher_is_better),
      bench_ratio (om, am, higher_is_better), paired);
  if (target > 0)
    fprintf (out, "  target <= %.2f %s", target, held <= target ? "ok" : "OVER");
  fputc ('\n', out);
}

static inline void
bench_print_row (
    FILE *out, const char *what, const BenchSamples *ours, const BenchSamples *anchor, int higher_is_better)
{
  bench_print_row_target (out, what, ours, anchor, higher_is_better, 0);
}

#ifdef __cplusplus
}
#endif

#endif
