// Document storage benchmark.
//
//   jarnel_storage_bench [--megabytes N] [--burst BYTES] [--lines N] [--runs N] [--undo]
//
// 1. Typing: inserts N megabytes (default 100) in typing-sized chunks of 1 to
//    8 bytes.  The caret jumps to a random position, then a burst of chunks
//    is typed there (each chunk right after the previous one), as a user
//    does.  Reports bytes per second for each tenth of the text together
//    with the peak resident memory as a multiple of the text size.
// 2. Typing at one place: the cost per chunk stays flat as the text grows
//    (amortised constant insertion at the gap).
// 3. Growth keystroke: a document of 64 and of 256 MB (text and styles
//    filled exactly, so that the gap is used up) takes single keystrokes at
//    its start, middle and end (16384 each, after one that brings the gap
//    to the caret); the slowest keystroke is the one that grows
//    the storage.  Each case runs several times; minimum and median of the
//    slowest keystroke are printed against a keystroke that needs no growth.
// 4. Deletions and edits at random places: deletes, replaces (delete then
//    insert) and inserts of 1 to 16 bytes at random places of a 32 MB text.
// 5. Line look-ups: builds documents of 10k, 100k and 1M lines and times
//    random LineFromPosition and LineStart calls; the cost per look-up should
//    grow with the logarithm of the line count, not with the count.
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

void Typing(long totalBytes, long burstBytes, bool undo) {
  std::printf("Typing %ld MB in chunks of 1-8 bytes, bursts of %ld bytes at random places, undo %s\n",
              totalBytes >> 20, burstBytes, undo ? "on" : "off");
  std::mt19937 rng(42);
  const long baseRss = CurrentRssBytes();
  Document *doc = new Document();
  doc->AddRef();
  doc->SetUndoCollection(undo);
  static const char typed[] = "the quick brown fox jumps over the lazy dog\n";
  const int typedLen = static_cast<int>(sizeof(typed) - 1);

  long inserted = 0;
  long nextReport = totalBytes / 10;
  long chunks = 0;
  const Clock::time_point start = Clock::now();
  Clock::time_point lastReport = start;
  long lastInserted = 0;
  std::printf("  %10s %12s %14s %12s\n", "MB", "MB/s", "chunks/s", "peak RSS/text");
  while (inserted < totalBytes) {
    int pos = doc->Length() ? static_cast<int>(rng() % (doc->Length() + 1)) : 0;
    const long burstEnd = inserted + burstBytes;
    while (inserted < burstEnd && inserted < totalBytes) {
      const int len = 1 + static_cast<int>(rng() % 8);
      const int from = static_cast<int>(rng() % (typedLen - len + 1));
      doc->InsertString(pos, typed + from, len);
      pos += len;
      inserted += len;
      chunks++;
      if (inserted >= nextReport) {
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
  const double total = Seconds(start, Clock::now());
  std::printf("  total: %.2f s, %.1f MB/s, %ld chunks, %d lines\n", total, inserted / 1048576.0 / total, chunks,
              doc->LinesTotal());
  std::printf("  peak RSS above start: %.1f MB = %.2f x text size (text and style bytes: 2 x)\n",
              (PeakRssBytes() - baseRss) / 1048576.0, static_cast<double>(PeakRssBytes() - baseRss) / inserted);
  doc->Release();
}

// Typing at one place costs the same whatever the size of the text.
void TypingAtOnePlace() {
  std::printf("Typing 4 MB at one place into texts of growing size\n");
  std::printf("  %12s %14s\n", "text MB", "ns/chunk");
  for (int mb = 1; mb <= 64; mb *= 4) {
    Document *doc = new Document();
    doc->AddRef();
    doc->SetUndoCollection(false);
    const std::string text(static_cast<size_t>(mb) << 20, 'x');
    doc->InsertString(0, text.data(), static_cast<int>(text.size()));
    int pos = doc->Length() / 3;
    const int chunks = (4 << 20) / 4;
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < chunks; i++) {
      doc->InsertString(pos, (i % 16 == 15) ? "ab\nc" : "abcd", 4);
      pos += 4;
    }
    const double dt = Seconds(t0, Clock::now());
    std::printf("  %12d %14.1f\n", mb, dt * 1e9 / chunks);
    doc->Release();
  }
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The slowest of 16384 keystrokes typed, after a first one, at where (0 start, 1 middle, 2 end) of
// a fresh document of megabytes MB whose storage is exactly full.
double SlowestKeystroke(int megabytes, int where, double *steady) {
  Document *doc = new Document();
  doc->AddRef();
  doc->SetUndoCollection(false);
  {
    std::string text(static_cast<size_t>(megabytes) << 20, 'x');
    for (size_t i = 79; i < text.size(); i += 80)
      text[i] = '\n';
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
  *steady = Median(times);
  doc->Release();
  return slowest;
}

void GrowthKeystroke(int runs) {
  std::printf("Keystroke that grows the storage (slowest of 16384 keystrokes into a full document), %d runs\n", runs);
  std::printf("  %8s %8s %12s %12s %14s %10s\n", "text MB", "caret", "min ms", "median ms", "plain key ms", "ratio");
  static const char *const places[] = {"start", "middle", "end"};
  for (int mb : {64, 256}) {
    for (int where = 0; where < 3; where++) {
      std::vector<double> slow, plain;
      for (int r = 0; r < runs; r++) {
        double steady = 0;
        slow.push_back(SlowestKeystroke(mb, where, &steady) * 1e3);
        plain.push_back(steady * 1e3);
      }
      const double med = Median(slow), medPlain = Median(plain);
      std::printf("  %8d %8s %12.3f %12.3f %14.4f %10.0f\n", mb, places[where],
                  *std::min_element(slow.begin(), slow.end()), med, medPlain,
                  medPlain > 0 ? med / medPlain : 0.0);
    }
  }
}

// Deletions, replacements and insertions at random places.
void RandomEdits(int runs) {
  std::printf("Edits at random places of a 32 MB text (1-16 bytes each), %d runs\n", runs);
  std::printf("  %12s %12s %12s %12s\n", "edit", "count", "min us", "median us");
  const int count = 2000;
  static const char *const kinds[] = {"delete", "replace", "insert"};
  std::vector<double> perKind[3];
  for (int r = 0; r < runs; r++) {
    for (int kind = 0; kind < 3; kind++) {
      std::mt19937 rng(11 + r);
      Document *doc = new Document();
      doc->AddRef();
      doc->SetUndoCollection(false);
      std::string text(32u << 20, 'y');
      for (size_t i = 59; i < text.size(); i += 60)
        text[i] = '\n';
      doc->InsertString(0, text.data(), static_cast<int>(text.size()));
      static const char typed[] = "0123456789abcdef";
      const Clock::time_point t0 = Clock::now();
      for (int i = 0; i < count; i++) {
        const int len = 1 + static_cast<int>(rng() % 16);
        const int pos = static_cast<int>(rng() % (doc->Length() - len));
        if (kind != 2)
          doc->DeleteChars(pos, len);
        if (kind != 0)
          doc->InsertString(pos, typed, len);
      }
      perKind[kind].push_back(Seconds(t0, Clock::now()) * 1e6 / count);
      doc->Release();
    }
  }
  for (int kind = 0; kind < 3; kind++)
    std::printf("  %12s %12d %12.2f %12.2f\n", kinds[kind], count,
                *std::min_element(perKind[kind].begin(), perKind[kind].end()), Median(perKind[kind]));
}

void LineLookups(int maxLines) {
  std::printf("Line look-ups by position\n");
  std::printf("  %10s %12s %16s %16s\n", "lines", "bytes", "ns/LineFromPos", "ns/LineStart");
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
    doc->InsertString(doc->Length() / 2, "typed", 5);

    const int queries = 2000000;
    std::vector<int> positions(4096);
    for (int &p : positions)
      p = static_cast<int>(rng() % doc->Length());
    long sum = 0;
    Clock::time_point t0 = Clock::now();
    for (int i = 0; i < queries; i++)
      sum += doc->LineFromPosition(positions[i & 4095]);
    Clock::time_point t1 = Clock::now();
    for (int i = 0; i < queries; i++)
      sum += doc->LineStart(positions[i & 4095] % doc->LinesTotal());
    Clock::time_point t2 = Clock::now();
    std::printf("  %10d %12d %16.1f %16.1f   (checksum %ld)\n", doc->LinesTotal(), doc->Length(),
                Seconds(t0, t1) * 1e9 / queries, Seconds(t1, t2) * 1e9 / queries, sum);
    doc->Release();
  }
}

}  // namespace

int main(int argc, char **argv) {
  long megabytes = 100;
  long burst = 1L << 20;
  int lines = 1000000;
  bool undo = false;
  int runs = 5;
  for (int i = 1; i < argc; i++) {
    if (!std::strcmp(argv[i], "--megabytes") && i + 1 < argc)
      megabytes = std::atol(argv[++i]);
    else if (!std::strcmp(argv[i], "--burst") && i + 1 < argc)
      burst = std::atol(argv[++i]);
    else if (!std::strcmp(argv[i], "--lines") && i + 1 < argc)
      lines = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
      runs = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--undo"))
      undo = true;
    else {
      std::fprintf(stderr, "usage: %s [--megabytes N] [--burst BYTES] [--lines N] [--runs N] [--undo]\n", argv[0]);
      return 2;
    }
  }
  Typing(megabytes << 20, burst, undo);
  TypingAtOnePlace();
  GrowthKeystroke(runs);
  RandomEdits(runs);
  LineLookups(lines);
  return 0;
}
