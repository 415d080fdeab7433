// Document services benchmark.
//
//   jarnel_services_bench [--megabytes N] [--line-length N]
//
// 1. Search: builds a document of N megabytes (default 100) of lines of
//    words and searches it from start to end for a text that occurs only in
//    the last line: plain case-sensitive, plain case-folded, and a regular
//    expression.  Reports megabytes per second, and, as a rough floor, the
//    rate of "grep -c" over the same text written to a temporary file.
// 2. Layout: lays out one line of N characters (default 10,000) of words in
//    alternating styles on a fixed-metrics surface, unwrapped and wrapped at
//    several widths, and reports the time per layout.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "CaseFolder.h"
#include "Document.h"
#include "LayoutLine.h"
#include "PositionCache.h"
#include "ViewStyle.h"
#include "test-surface.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

std::string MakeText(long bytes) {
  static const char *const words[] = {"alpha", "beta", "gamma", "delta", "epsilon", "return", "int",    "const",
                                      "value", "(x)",  "{",     "}",     "=",       "0x1F",   "struct", "while"};
  std::mt19937 rng(7);
  std::string text;
  text.reserve(bytes + 128);
  int column = 0;
  while (static_cast<long>(text.size()) < bytes) {
    const char *w = words[rng() % (sizeof(words) / sizeof(words[0]))];
    text += w;
    column += static_cast<int>(std::strlen(w)) + 1;
    if (column > 70) {
      text += '\n';
      column = 0;
    } else {
      text += ' ';
    }
  }
  text += "\nthe needle zyzzyva42 at the end\n";
  return text;
}

void Search(long megabytes) {
  const std::string text = MakeText(megabytes << 20);
  Document &doc = *new Document();
  doc.AddRef();
  doc.SetUndoCollection(false);
  doc.InsertString(0, text.data(), static_cast<int>(text.size()));
  const double mb = static_cast<double>(text.size()) / (1 << 20);
  std::printf("Search over %.1f MB (%d lines)\n", mb, doc.LinesTotal());

  struct Run {
    const char *name;
    const char *pattern;
    bool caseSensitive;
    bool regExp;
    const char *grepArgs;
  } runs[] = {
      {"plain, case-sensitive", "zyzzyva42", true, false, "-F"},
      {"plain, case-folded", "ZYZZYVA42", false, false, "-F -i"},
      {"regex zyz[a-z]+va[0-9]", "zyz[a-z]+va[0-9]", true, true, "-E"},
      {"regex \\<zyz\\w*", "\\<zyz\\w*", true, true, "-E"},
  };

  char path[] = "/tmp/jarnel-search-XXXXXX";
  const int fd = mkstemp(path);
  bool haveFile = false;
  if (fd >= 0) {
    haveFile = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
  }
  CaseFolderASCII folder;
  for (const Run &r : runs) {
    int length = static_cast<int>(std::strlen(r.pattern));
    const auto t0 = Clock::now();
    const long pos =
        doc.FindText(0, doc.Length(), r.pattern, r.caseSensitive, false, false, r.regExp, 0, &length, &folder);
    const auto t1 = Clock::now();
    std::printf("  %-26s found at %ld: %8.1f MB/s", r.name, pos, mb / Seconds(t0, t1));
    if (haveFile) {
      std::string pattern = r.pattern;
      if (r.regExp && pattern == "zyz[a-z]+va[0-9]")
        pattern = "zyz[a-z]+va[0-9]";
      else if (r.regExp)
        pattern = "\\bzyz\\w*";
      const std::string command = std::string("grep -c ") + r.grepArgs + " '" + pattern + "' " + path + " > /dev/null";
      const auto g0 = Clock::now();
      const int status = std::system(command.c_str());
      const auto g1 = Clock::now();
      if (status != -1)
        std::printf("   (grep -c: %8.1f MB/s)", mb / Seconds(g0, g1));
    }
    std::printf("\n");
  }
  if (haveFile)
    unlink(path);
  doc.Release();
}

void Layout(int lineLength) {
  TestSurface::Install();
  TestSurface surface;
  ViewStyle vs;
  vs.ClearStyles();
  vs.styles[1].weight = 700;
  vs.styles[2].italic = true;
  vs.Refresh(surface);
  PositionCache posCache;

  const std::string text = MakeText(lineLength * 2);
  std::string line;
  for (char ch : text) {
    if (static_cast<int>(line.size()) >= lineLength)
      break;
    line += ch == '\n' ? ' ' : ch;
  }
  Document &doc = *new Document();
  doc.AddRef();
  doc.InsertString(0, line.data(), static_cast<int>(line.size()));
  // Style each word with one of three styles.
  doc.StartStyling(0, 31);
  int style = 0;
  for (size_t i = 0; i < line.size(); i++) {
    if (line[i] == ' ')
      style = (style + 1) % 3;
    doc.SetStyleFor(1, static_cast<char>(style));
  }

  std::printf("Layout of one line of %zu characters\n", line.size());
  const int widths[] = {LineLayout::wrapWidthInfinite, 2000, 800, 200};
  for (int width : widths) {
    LayoutSettings settings;
    settings.wrapState = width == LineLayout::wrapWidthInfinite ? JARNEL_WRAP_NONE : JARNEL_WRAP_WORD;
    const int repetitions = 200;
    int lines = 0;
    const auto t0 = Clock::now();
    for (int r = 0; r < repetitions; r++) {
      LineLayout ll(static_cast<int>(line.size()));
      LayoutLine(&doc, 0, &surface, vs, &ll, width, posCache, settings);
      lines = ll.lines;
    }
    const auto t1 = Clock::now();
    std::printf("  width %-9d %5d sub-lines: %8.1f us per layout\n", width, lines, Seconds(t0, t1) * 1e6 / repetitions);
  }
  doc.Release();
}

} // namespace

int main(int argc, char **argv) {
  long megabytes = 100;
  int lineLength = 10000;
  for (int i = 1; i < argc; i++) {
    if (!std::strcmp(argv[i], "--megabytes") && i + 1 < argc) {
      megabytes = std::atol(argv[++i]);
    } else if (!std::strcmp(argv[i], "--line-length") && i + 1 < argc) {
      lineLength = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--megabytes N] [--line-length N]\n", argv[0]);
      return 2;
    }
  }
  Search(megabytes);
  Layout(lineLength);
  return 0;
}
