// Document storage benchmark.
//
//   jarnel_storage_bench [--megabytes N] [--burst BYTES] [--lines N] [--undo]
//
// Rounds: BENCH_ROUNDS, 7 by default, and 3 for the random edits (4), one
// round of which takes close to a minute.  Ours and the anchor alternate
// round by round and each row prints the best and median of both with
// their ratios (above 1: ours is slower).
//
// 1. Typing: inserts N megabytes (default 100) in typing-sized chunks of 1 to
//    8 bytes.  The caret jumps to a random position, then a burst of chunks
//    is typed there (each chunk right after the previous one), as a user
//    does.  The first round reports bytes per second for each tenth of the
//    text together with the peak resident memory as a multiple of the text
//    size.  Anchor: a plain gap buffer of bytes written here (no styles, no
//    line index, no undo) taking the same chunks at the same places.
// 2. Typing at one place: the cost per chunk stays flat as the text grows
//    (amortised constant insertion at the gap).  Anchor: the same plain gap
//    buffer.
// 3. Growth keystroke: a document of 64 and of 256 MB (text and styles
//    filled exactly, so that the gap is used up) takes single keystrokes at
//    its start, middle and end (16384 each, after one that brings the gap
//    to the caret); the slowest keystroke is the one that grows the
//    storage.  Anchor: the plain gap buffer holding the same text with
//    room for just that first keystroke, so that a timed one grows it,
//    typed into at the same place: its slowest of the same 16384 (the
//    median of our own keystrokes is printed beside it).
// 4. Deletions and edits at random places: deletes, replaces (delete then
//    insert) and inserts of 1 to 16 bytes at random places of a 32 MB text.
//    Anchor: the same edits as memmove of the bytes after the place in one
//    flat buffer.
// 5. Line look-ups: builds documents of 10k, 100k and 1M lines and times
//    random LineFromPosition and LineStart calls; the cost per look-up should
//    grow with the logarithm of the line count, not with the count.  Anchor:
//    a sorted array of the line starts (binary search, and indexing); the
//    checksums of both must agree.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Document.h"
#include "rounds.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

long PeakRssBytes() {
  struct rusage ru {};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss * 1024L;
}

long CurrentRssBytes() {
  FILE *f = std::fopen("/proc/self/statm", "r");
  if (!f)
    return 0;
  long pages = 0, resident = 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
    resident = 0;
  std::fclose(f);
  return resident * 4096L;
}

// The anchor of typing: bytes with a gap at the last edit, moved with
// memmove and doubled when full.
class PlainGapBuffer {
public:
  PlainGapBuffer() = default;
  PlainGapBuffer(const PlainGapBuffer &) = delete;
  PlainGapBuffer &operator=(const PlainGapBuffer &) = delete;
  ~PlainGapBuffer() { std::free(body); }
  long Length() const { return size - gap; }
  // Holds exactly the n bytes of s with room for room more, the gap at
  // the end.
  void Fill(const char *s, long n, long room) {
    char *filled = static_cast<char *>(std::realloc(body, static_cast<size_t>(n + room)));
    if (!filled)
      std::abort();
    body = filled;
    std::memcpy(body, s, static_cast<size_t>(n));
    size = n + room;
    start = n;
    gap = room;
  }
  void Insert(long pos, const char *s, long n) {
    if (gap < n)
      Grow(n);
    GapTo(pos);
    std::memcpy(body + start, s, static_cast<size_t>(n));
    start += n;
    gap -= n;
  }

private:
  void GapTo(long pos) {
    if (pos < start)
      std::memmove(body + pos + gap, body + pos, static_cast<size_t>(start - pos));
    else if (pos > start)
      std::memmove(body + start, body + start + gap, static_cast<size_t>(pos - start));
    start = pos;
  }
  void Grow(long n) {
    const long length = Length();
    long newSize = std::max(size * 2, size + n + 4096);
    char *grown = static_cast<char *>(std::realloc(body, static_cast<size_t>(newSize)));
    if (!grown)
      std::abort();
    body = grown;
    const long after = length - start;
    std::memmove(body + newSize - after, body + start + gap, static_cast<size_t>(after));
    gap = newSize - length;
    size = newSize;
  }
  char *body = nullptr;
  long size = 0;
  long start = 0; // where the gap starts
  long gap = 0;
};

// Chunks of "the quick brown fox" typed in bursts at random places, into
// ours (doc) or the plain gap buffer; the same chunks at the same places for
// both.  With report, prints each tenth's rate and the peak memory.  Returns
// the seconds taken and counts the chunks in *chunks.
template <typename Insert, typename Length>
double TypeBursts(long totalBytes, long burstBytes, Insert insert, Length length, bool report, long baseRss,
                  long *chunks) {
  std::mt19937 rng(42);
  static const char typed[] = "the quick brown fox jumps over the lazy dog\n";
  const int typedLen = static_cast<int>(sizeof(typed) - 1);
  long inserted = 0;
  *chunks = 0;
  long nextReport = totalBytes / 10;
  const Clock::time_point start = Clock::now();
  Clock::time_point lastReport = start;
  long lastInserted = 0;
  while (inserted < totalBytes) {
    const long all = length();
    long pos = all ? static_cast<long>(rng() % (all + 1)) : 0;
    const long burstEnd = inserted + burstBytes;
    while (inserted < burstEnd && inserted < totalBytes) {
      const int len = 1 + static_cast<int>(rng() % 8);
      const int from = static_cast<int>(rng() % (typedLen - len + 1));
      insert(pos, typed + from, len);
      pos += len;
      inserted += len;
      ++*chunks;
      if (report && inserted >= nextReport) {
        const Clock::time_point now = Clock::now();
        const double dt = Seconds(lastReport, now);
        const double mb = (inserted - lastInserted) / 1048576.0;
        const double ratio = static_cast<double>(PeakRssBytes() - baseRss) / inserted;
        std::printf("  %10.1f %12.1f %14.0f %12.2f\n", inserted / 1048576.0, mb / dt,
                    (inserted - lastInserted) / 4.5 / dt, ratio);
        lastReport = now;
        lastInserted = inserted;
        nextReport += totalBytes / 10;
      }
    }
  }
  return Seconds(start, Clock::now());
}

void Typing(long totalBytes, long burstBytes, bool undo) {
  const int rounds = bench_rounds(BENCH_DEFAULT_ROUNDS);
  std::printf("Typing %ld MB in chunks of 1-8 bytes, bursts of %ld bytes at random places, undo %s, %d rounds\n",
              totalBytes >> 20, burstBytes, undo ? "on" : "off", rounds);
  std::printf("  first round:\n  %10s %12s %14s %12s\n", "MB", "MB/s", "chunks/s", "peak RSS/text");
  const long baseRss = CurrentRssBytes();
  const double mb = totalBytes / 1048576.0;
  BenchSamples ours = BENCH_SAMPLES_INIT, plain = BENCH_SAMPLES_INIT;
  long chunks = 0;
  for (int r = 0; r < rounds; r++) {
    Document *doc = new Document();
    doc->AddRef();
    doc->SetUndoCollection(undo);
    const double dt = TypeBursts(
        totalBytes, burstBytes,
        [doc](long pos, const char *s, int len) { doc->InsertString(static_cast<int>(pos), s, len); },
        [doc] { return static_cast<long>(doc->Length()); }, r == 0, baseRss, &chunks);
    bench_samples_add(&ours, mb / dt);
    if (r == 0) {
      // The anchor has not run yet: the peak is ours alone.
      const long peak = PeakRssBytes() - baseRss;
      std::printf("  total: %.2f s, %.1f MB/s, %ld chunks, %d lines\n", dt, mb / dt, chunks, doc->LinesTotal());
      std::printf("  peak RSS above start: %.1f MB = %.2f x text size (text and style bytes: 2 x)\n", peak / 1048576.0,
                  static_cast<double>(peak) / totalBytes);
    }
    doc->Release();

    PlainGapBuffer gap;
    bench_samples_add(&plain, mb / TypeBursts(
                                       totalBytes, burstBytes,
                                       [&gap](long pos, const char *s, int len) { gap.Insert(pos, s, len); },
                                       [&gap] { return gap.Length(); }, false, 0, &chunks));
  }
  bench_print_header(stdout, "  MB/s");
  bench_print_row(stdout, "  typing in bursts", &ours, &plain, BENCH_HIGHER_IS_BETTER);
}

// Typing at one place costs the same whatever the size of the text.
void TypingAtOnePlace() {
  const int rounds = bench_rounds(BENCH_DEFAULT_ROUNDS);
  std::printf("Typing 4 MB at one place into texts of growing size, %d rounds; anchor: a plain gap buffer\n", rounds);
  bench_print_header(stdout, "  ns/chunk");
  const int chunks = (4 << 20) / 4;
  for (int mb = 1; mb <= 64; mb *= 4) {
    const std::string text(static_cast<size_t>(mb) << 20, 'x');
    BenchSamples ours = BENCH_SAMPLES_INIT, plain = BENCH_SAMPLES_INIT;
    for (int r = 0; r < rounds; r++) {
      Document *doc = new Document();
      doc->AddRef();
      doc->SetUndoCollection(false);
      doc->InsertString(0, text.data(), static_cast<int>(text.size()));
      int pos = doc->Length() / 3;
      Clock::time_point t0 = Clock::now();
      for (int i = 0; i < chunks; i++) {
        doc->InsertString(pos, (i % 16 == 15) ? "ab\nc" : "abcd", 4);
        pos += 4;
      }
      bench_samples_add(&ours, Seconds(t0, Clock::now()) * 1e9 / chunks);
      doc->Release();

      PlainGapBuffer gap;
      gap.Insert(0, text.data(), static_cast<long>(text.size()));
      long at = gap.Length() / 3;
      t0 = Clock::now();
      for (int i = 0; i < chunks; i++) {
        gap.Insert(at, (i % 16 == 15) ? "ab\nc" : "abcd", 4);
        at += 4;
      }
      bench_samples_add(&plain, Seconds(t0, Clock::now()) * 1e9 / chunks);
    }
    char what[32];
    std::snprintf(what, sizeof what, "  text %d MB", mb);
    bench_print_row(stdout, what, &ours, &plain, BENCH_LOWER_IS_BETTER);
  }
}

// The text of the growth keystroke: megabytes MB of lines of 80.
std::string GrowthText(int megabytes) {
  std::string text(static_cast<size_t>(megabytes) << 20, 'x');
  for (size_t i = 79; i < text.size(); i += 80)
    text[i] = '\n';
  return text;
}

// The slowest of 16384 keystrokes typed, after a first one, at where (0 start, 1 middle, 2 end) of
// a fresh document of megabytes MB whose storage is exactly full; *median gets their median.
double SlowestKeystroke(int megabytes, int where, double *median) {
  Document *doc = new Document();
  doc->AddRef();
  doc->SetUndoCollection(false);
  {
    const std::string text = GrowthText(megabytes);
    doc->InsertString(0, text.data(), static_cast<int>(text.size()));
  }
  int pos = where == 0 ? 0 : where == 1 ? doc->Length() / 2 : doc->Length();
  // The first keystroke brings the gap to the caret; the ones after it are
  // timed, and one of them grows the storage.
  doc->InsertString(pos++, "k", 1);
  double slowest = 0;
  std::vector<double> times;
  for (int i = 0; i < 16384; i++) {
    const Clock::time_point t0 = Clock::now();
    doc->InsertString(pos, "k", 1);
    const double dt = Seconds(t0, Clock::now());
    times.push_back(dt);
    slowest = std::max(slowest, dt);
    pos++;
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  *median = times[times.size() / 2];
  doc->Release();
  return slowest;
}

// The same in the plain gap buffer, full after the first keystroke.
double PlainSlowestKeystroke(int megabytes, int where) {
  PlainGapBuffer buffer;
  {
    const std::string text = GrowthText(megabytes);
    buffer.Fill(text.data(), static_cast<long>(text.size()), 1);
  }
  long pos = where == 0 ? 0 : where == 1 ? buffer.Length() / 2 : buffer.Length();
  buffer.Insert(pos++, "k", 1);
  double slowest = 0;
  for (int i = 0; i < 16384; i++) {
    const Clock::time_point t0 = Clock::now();
    buffer.Insert(pos, "k", 1);
    slowest = std::max(slowest, Seconds(t0, Clock::now()));
    pos++;
  }
  return slowest;
}

void GrowthKeystroke() {
  const int rounds = bench_rounds(BENCH_DEFAULT_ROUNDS);
  std::printf("Keystroke that grows the storage (slowest of 16384 keystrokes into a full document), %d rounds;\n"
              "anchor: a plain gap buffer of the same text, full, typed into at the same place (its slowest)\n",
              rounds);
  bench_print_header(stdout, "  ms per keystroke");
  static const char *const places[] = {"start", "middle", "end"};
  for (int mb : {64, 256}) {
    for (int where = 0; where < 3; where++) {
      BenchSamples slow = BENCH_SAMPLES_INIT, plain = BENCH_SAMPLES_INIT, steady = BENCH_SAMPLES_INIT;
      for (int r = 0; r < rounds; r++) {
        double median = 0;
        bench_samples_add(&slow, SlowestKeystroke(mb, where, &median) * 1e3);
        bench_samples_add(&steady, median * 1e3);
        bench_samples_add(&plain, PlainSlowestKeystroke(mb, where) * 1e3);
      }
      char what[48];
      std::snprintf(what, sizeof what, "  %d MB, caret at %s", mb, places[where]);
      bench_print_row(stdout, what, &slow, &plain, BENCH_LOWER_IS_BETTER);
      std::printf("    (our median keystroke: %.4f ms)\n", bench_samples_median(&steady));
    }
  }
}

// Deletions, replacements and insertions at random places.
void RandomEdits() {
  const int rounds = bench_rounds(3);
  const int count = 2000;
  std::printf("Edits at random places of a 32 MB text (%d of 1-16 bytes each), %d rounds;\n"
              "anchor: memmove of the same bytes in a flat buffer\n",
              count, rounds);
  static const char *const kinds[] = {"delete", "replace", "insert"};
  static const char typed[] = "0123456789abcdef";
  std::string text(32u << 20, 'y');
  for (size_t i = 59; i < text.size(); i += 60)
    text[i] = '\n';
  BenchSamples ours[3], flat[3];
  for (int kind = 0; kind < 3; kind++)
    ours[kind] = flat[kind] = BENCH_SAMPLES_INIT;
  std::vector<char> buffer(text.size() + static_cast<size_t>(count) * 16);
  for (int r = 0; r < rounds; r++) {
    for (int kind = 0; kind < 3; kind++) {
      std::mt19937 rng(11 + r);
      Document *doc = new Document();
      doc->AddRef();
      doc->SetUndoCollection(false);
      doc->InsertString(0, text.data(), static_cast<int>(text.size()));
      Clock::time_point t0 = Clock::now();
      for (int i = 0; i < count; i++) {
        const int len = 1 + static_cast<int>(rng() % 16);
        const int pos = static_cast<int>(rng() % (doc->Length() - len));
        if (kind != 2)
          doc->DeleteChars(pos, len);
        if (kind != 0)
          doc->InsertString(pos, typed, len);
      }
      bench_samples_add(&ours[kind], Seconds(t0, Clock::now()) * 1e6 / count);
      doc->Release();

      rng.seed(11 + r);
      std::memcpy(buffer.data(), text.data(), text.size());
      char *b = buffer.data();
      size_t length = text.size();
      t0 = Clock::now();
      for (int i = 0; i < count; i++) {
        const size_t len = 1 + rng() % 16;
        const size_t pos = rng() % (length - len);
        if (kind != 2) {
          std::memmove(b + pos, b + pos + len, length - pos - len);
          length -= len;
        }
        if (kind != 0) {
          std::memmove(b + pos + len, b + pos, length - pos);
          std::memcpy(b + pos, typed, len);
          length += len;
        }
      }
      bench_samples_add(&flat[kind], Seconds(t0, Clock::now()) * 1e6 / count);
    }
  }
  bench_print_header(stdout, "  us per edit");
  for (int kind = 0; kind < 3; kind++) {
    char what[32];
    std::snprintf(what, sizeof what, "  %s", kinds[kind]);
    bench_print_row(stdout, what, &ours[kind], &flat[kind], BENCH_LOWER_IS_BETTER);
  }
}

void LineLookups(int maxLines) {
  const int rounds = bench_rounds(BENCH_DEFAULT_ROUNDS);
  std::printf("Line look-ups by position, %d rounds; anchor: a sorted array of line starts\n", rounds);
  bench_print_header(stdout, "  ns per look-up");
  for (int lines = 10000; lines <= maxLines; lines *= 10) {
    std::mt19937 rng(7);
    Document *doc = new Document();
    doc->AddRef();
    doc->SetUndoCollection(false);
    std::string text;
    for (int i = 0; i < lines; i++) {
      text.append(10 + rng() % 70, 'x');
      text += (i % 3 == 0) ? "\r\n" : "\n";
    }
    doc->InsertString(0, text.data(), static_cast<int>(text.size()));
    // Typing somewhere leaves a pending line shift, as in real use.
    text.insert(static_cast<size_t>(doc->Length() / 2), "typed");
    doc->InsertString(doc->Length() / 2, "typed", 5);
    std::vector<int> starts{0};
    for (size_t i = 0; i < text.size(); i++)
      if (text[i] == '\n')
        starts.push_back(static_cast<int>(i + 1));

    const int queries = 2000000;
    std::vector<int> positions(4096);
    for (int &p : positions)
      p = static_cast<int>(rng() % doc->Length());
    const int total = doc->LinesTotal();
    BenchSamples fromPos = BENCH_SAMPLES_INIT, fromPosPlain = BENCH_SAMPLES_INIT;
    BenchSamples lineStart = BENCH_SAMPLES_INIT, lineStartPlain = BENCH_SAMPLES_INIT;
    long sum = 0, sumPlain = 0;
    for (int r = 0; r < rounds; r++) {
      sum = sumPlain = 0;
      Clock::time_point t0 = Clock::now();
      for (int i = 0; i < queries; i++)
        sum += doc->LineFromPosition(positions[i & 4095]);
      Clock::time_point t1 = Clock::now();
      bench_samples_add(&fromPos, Seconds(t0, t1) * 1e9 / queries);

      t0 = Clock::now();
      for (int i = 0; i < queries; i++)
        sumPlain += std::upper_bound(starts.begin(), starts.end(), positions[i & 4095]) - starts.begin() - 1;
      t1 = Clock::now();
      bench_samples_add(&fromPosPlain, Seconds(t0, t1) * 1e9 / queries);

      t0 = Clock::now();
      for (int i = 0; i < queries; i++)
        sum += doc->LineStart(positions[i & 4095] % total);
      t1 = Clock::now();
      bench_samples_add(&lineStart, Seconds(t0, t1) * 1e9 / queries);

      t0 = Clock::now();
      for (int i = 0; i < queries; i++)
        sumPlain += starts[static_cast<size_t>(positions[i & 4095] % total)];
      t1 = Clock::now();
      bench_samples_add(&lineStartPlain, Seconds(t0, t1) * 1e9 / queries);
    }
    std::printf("  %d lines, %d bytes (checksums: ours %ld, anchor %ld%s)\n", total, doc->Length(), sum, sumPlain,
                sum == sumPlain && static_cast<int>(starts.size()) == total ? "" : ", DIFFERENT");
    char what[48];
    std::snprintf(what, sizeof what, "  %d: LineFromPosition", lines);
    bench_print_row(stdout, what, &fromPos, &fromPosPlain, BENCH_LOWER_IS_BETTER);
    std::snprintf(what, sizeof what, "  %d: LineStart", lines);
    bench_print_row(stdout, what, &lineStart, &lineStartPlain, BENCH_LOWER_IS_BETTER);
    doc->Release();
  }
}

} // namespace

int main(int argc, char **argv) {
  long megabytes = 100;
  long burst = 1L << 20;
  int lines = 1000000;
  bool undo = false;
  for (int i = 1; i < argc; i++) {
    if (!std::strcmp(argv[i], "--megabytes") && i + 1 < argc)
      megabytes = std::atol(argv[++i]);
    else if (!std::strcmp(argv[i], "--burst") && i + 1 < argc)
      burst = std::atol(argv[++i]);
    else if (!std::strcmp(argv[i], "--lines") && i + 1 < argc)
      lines = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--undo"))
      undo = true;
    else {
      std::fprintf(stderr, "usage: %s [--megabytes N] [--burst BYTES] [--lines N] [--undo]\n", argv[0]);
      return 2;
    }
  }
  Typing(megabytes << 20, burst, undo);
  TypingAtOnePlace();
  GrowthKeystroke();
  RandomEdits();
  LineLookups(lines);
  return 0;
}
