// Document services benchmark.
//
//   jarnel_services_bench [--megabytes N] [--line-length N] [--rows TEXT]
//
// --rows runs only the search rows whose name holds TEXT (or one of the
// texts TEXT lists between "|"), and no layout.
//
// Rounds: BENCH_ROUNDS, 7 by default.  Ours and the anchor alternate round
// by round; the best and median of each are printed with their ratios.
//
// 1. Search: builds a document of N megabytes (default 100) of real source
//    text, the system's C headers (*.h under /usr/include, in path order,
//    repeated when they are fewer), with a needle line placed near the end,
//    and counts the lines holding a match from start to end: plain
//    case-sensitive, plain case-folded, and regular expressions with and
//    without a literal prefix, and two that match on many lines (one holds
//    no literal at all, one only a common byte); the same ignoring case;
//    and backward from the end for a second needle near the start, which
//    grep finds on its one line; patterns without a literal to anchor on
//    (".*x.*y.*z", ".", which matches on every line that holds text,
//    "[ -~]", which matches on nearly every line,
//    "[A-Z][a-z]+[0-9][0-9]", "[^ ]*[0-9][0-9]", words of at least twelve
//    lower-case letters and "[A-Z][a-z]+ [A-Z][a-z]+", whose only literal
//    is a space), forward; and patterns without a literal that match on
//    many lines (".", "[a-z]", "[ -~]", "[A-Z][A-Z][A-Z]",
//    "[^ ]*[0-9][0-9]", quoted strings, "[0-9]+\.[0-9]+",
//    "[A-Z][a-z]+ [A-Z][a-z]+", "\w+[0-9]=", two bytes in a row that are
//    neither lower-case letters nor spaces, "_[A-Z]+_", and ".$" and
//    "[;{}]$", which match at lines' ends), each with and without case,
//    counted forward and backward from the end (each search going on from
//    the end of the line before the last match).  The same rows for N megabytes of
//    prose: the plain-text documents under /usr/share/common-licenses and
//    /usr/share/doc (licences, READMEs), whole files in path order,
//    repeated.  Last, one
//    line of 165,000 and of 1,650,000 "a" followed by "bc" between two short
//    lines, searched for "a*a*a*c" and "a*a*a*a*a*c" (found on that line;
//    the two sizes show the time grows with the line's length only).
//    Every row is run twice a round: first after an edit in the middle of
//    the document (a byte put in and taken out again, which moves the
//    storage's gap there and drops what searches kept of the text), then
//    again on the same text ("again").  Each row prints its target beside
//    it: 1.5 of grep's time for a pattern every match of which holds a
//    literal, 2 for one without.
//    Megabytes per second.  Anchor: "grep -c" in the C locale (reading
//    bytes, as ours does) with the same pattern over the same text written
//    to a temporary file (started anew each round, so its figure includes
//    starting the process and reading the file from the page cache); both
//    counts are printed and a row whose counts differ is marked "MISMATCH".
// 2. Layout: lays out one line of N characters (default 10,000) of words in
//    alternating styles on a fixed-metrics surface, unwrapped and wrapped at
//    several widths; microseconds per layout.  Anchor: a plain loop written
//    here over the same characters and styles that measures each run of one
//    style on the same surface, places the characters, and breaks sub-lines
//    greedily after the last space that fits: the least a layout must do.
//    The sub-line counts of both are printed (ours / anchor); ours may also
//    break where the style changes, so it can count more.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "CaseFolder.h"
#include "Document.h"
#include "LayoutLine.h"
#include "PositionCache.h"
#include "RESearch.h"
#include "ViewStyle.h"
#include "rounds.h"
#include "test-surface.h"

extern char **environ;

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

// About N bytes of FILES, whole files in path order repeated when they are
// fewer, with their line ends of one kind (so that both sides count the same
// lines), cut at the last whole line; files holding a NUL are passed over.
// Empty when no file gives text.
std::string JoinedFiles(std::vector<std::filesystem::path> files, long bytes) {
  std::sort(files.begin(), files.end());
  std::string text;
  text.reserve(bytes + (1 << 20));
  for (size_t i = 0; static_cast<long>(text.size()) < bytes && !files.empty(); i = (i + 1) % files.size()) {
    std::ifstream in(files[i], std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (body.find('\0') != std::string::npos)
      continue;
    std::erase(body, '\r');
    text += body;
    if (!text.empty() && text.back() != '\n')
      text += '\n';
  }
  if (text.empty())
    return text;
  text.resize(std::min<size_t>(text.size(), static_cast<size_t>(bytes)));
  text.resize(text.rfind('\n') + 1);
  return text;
}

// N bytes of the system's C headers, whole files in path order (repeated
// when they are fewer), with the needle line put in at the line start
// nearest to 99 % of the text.  Falls back on MakeText without headers.
std::string MakeHeaderText(long bytes) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(
           "/usr/include", std::filesystem::directory_options::skip_permission_denied, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".h")
      files.push_back(it->path());
  }
  std::string text = JoinedFiles(files, bytes);
  if (text.empty())
    return MakeText(bytes);
  const size_t at = text.rfind('\n', text.size() / 100 * 99) + 1;
  text.insert(at, "the needle zyzzyva42 near the end\n");
  const size_t early = text.rfind('\n', text.size() / 100) + 1;
  text.insert(early, "the needle kwyjibo77 near the start\n");
  return text;
}

// N bytes of prose: the plain-text documents (licences, READMEs) under
// /usr/share/common-licenses and /usr/share/doc, whole files in path order,
// repeated when they are fewer.  Falls back on MakeText without them.
std::string MakeProseText(long bytes) {
  std::vector<std::filesystem::path> files;
  for (const char *root : {"/usr/share/common-licenses", "/usr/share/doc"}) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec))
        continue;
      const std::string name = it->path().filename().string();
      if (it->path().extension() == ".gz")
        continue;
      if (name == "copyright" || name.rfind("README", 0) == 0 || it->path().extension() == ".txt" ||
          it->path().parent_path() == "/usr/share/common-licenses")
        files.push_back(it->path());
    }
  }
  std::string text = JoinedFiles(files, bytes);
  return text.empty() ? MakeText(bytes) : text;
}

// Runs "grep -c FLAGS PATTERN PATH" and returns the count it printed, -1 when
// it could not be run.
long GrepCount(const std::vector<std::string> &flags, const std::string &pattern, const char *path) {
  std::vector<std::string> words{"grep", "-c"};
  words.insert(words.end(), flags.begin(), flags.end());
  words.push_back(pattern);
  words.push_back(path);
  std::vector<char *> argv;
  for (std::string &w : words)
    argv.push_back(w.data());
  argv.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0)
    return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  // grep reads bytes, as the document's search does, whatever the locale
  // around the bench.
  std::vector<char *> env;
  for (char **e = environ; *e; e++)
    if (std::strncmp(*e, "LC_ALL=", 7) != 0)
      env.push_back(*e);
  std::string cLocale = "LC_ALL=C";
  env.push_back(cLocale.data());
  env.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "grep", &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string printed;
  char buffer[64];
  ssize_t n;
  while (spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0)
    printed.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
    return -1;
  return std::atol(printed.c_str());
}

struct Run {
  std::string name;
  const char *pattern;
  bool caseSensitive;
  bool regExp;
  std::vector<std::string> grepFlags;
  // Searched once from the end back to the start.
  bool backward = false;
  // The lines holding a match counted from the end back to the start.
  bool countBackward = false;
};

void SearchRows(const char *what, const std::string &text, std::vector<Run> runs, int rounds);

// What the names of the search rows to run hold (--rows, alternatives
// between "|"): every row when empty.
std::string rowFilter;

bool RowChosen(const char *name) {
  for (size_t from = 0; from <= rowFilter.size();) {
    const size_t bar = std::min(rowFilter.find('|', from), rowFilter.size());
    if (std::string(name).find(rowFilter.substr(from, bar - from)) != std::string::npos)
      return true;
    from = bar + 1;
  }
  return false;
}

// The patterns without a literal that match on many lines, each counted
// forward and backward, with and without case.
const char *const everyWay[] = {".",
                                "[a-z]",
                                "[ -~]",
                                "[A-Z][A-Z][A-Z]",
                                "[^ ]*[0-9][0-9]",
                                "\"[^\"]*\"",
                                "[0-9]+\\.[0-9]+",
                                "[A-Z][a-z]+ [A-Z][a-z]+",
                                "\\w+[0-9]=",
                                "[^a-z ][^a-z ]",
                                "_[A-Z]+_",
                                ".$",
                                "[;{}]$"};

// Adds to runs the rows of each pattern of everyWay in the four ways.
void AddEveryWay(std::vector<Run> &runs) {
  for (const char *pattern : everyWay) {
    for (const bool caseSensitive : {true, false}) {
      for (const bool backward : {false, true}) {
        Run run{std::string("regex ") + (caseSensitive ? "" : "-i ") + pattern + (backward ? " back" : ""),
                pattern,
                caseSensitive,
                true,
                {"-E"}};
        if (!caseSensitive)
          run.grepFlags.insert(run.grepFlags.begin(), "-i");
        run.countBackward = backward;
        runs.push_back(run);
      }
    }
  }
}

void Search(long megabytes, int rounds) {
  // Words of at least twelve lower-case letters.
  const char *const longWords = "\\<[a-z][a-z][a-z][a-z][a-z][a-z][a-z][a-z][a-z][a-z][a-z][a-z][a-z]*\\>";
  std::vector<Run> headerRuns = {
      {"plain, case-sensitive", "zyzzyva42", true, false, {"-F"}},
      {"plain, case-folded", "ZYZZYVA42", false, false, {"-F", "-i"}},
      {"regex zyz[a-z]+va[0-9]", "zyz[a-z]+va[0-9]", true, true, {"-E"}},
      {"regex \\<zyz\\w*", "\\<zyz\\w*", true, true, {"-E"}},
      {"regex [a-z]+yva42", "[a-z]+yva42", true, true, {"-E"}},
      {"regex [A-Z][a-z]+[0-9][0-9]", "[A-Z][a-z]+[0-9][0-9]", true, true, {"-E"}},
      {"regex -i [a-z]+yva42", "[a-z]+yva42", false, true, {"-i", "-E"}},
      {"regex -i INT.*ZYZZYVA", "INT.*ZYZZYVA", false, true, {"-i", "-E"}},
      {"regex -i ZYZ[a-z]+VA[0-9]", "ZYZ[a-z]+VA[0-9]", false, true, {"-i", "-E"}},
      {"backward kwyjibo[0-9]+", "kwyjibo[0-9]+", true, true, {"-E"}, true},
      {"backward [a-z]+jibo77", "[a-z]+jibo77", true, true, {"-E"}, true},
      {"backward -i KWYJIBO[0-9]+", "KWYJIBO[0-9]+", false, true, {"-i", "-E"}, true},
      {"regex .*x.*y.*z", ".*x.*y.*z", true, true, {"-E"}},
      {"regex \\<[a-z]x12[a-z]*\\>", longWords, true, true, {"-E"}},
  };
  AddEveryWay(headerRuns);
  SearchRows("of C headers", MakeHeaderText(megabytes << 20), headerRuns, rounds);
  std::vector<Run> proseRuns = {
      {"regex .*x.*y.*z", ".*x.*y.*z", true, true, {"-E"}},
      {"regex [A-Z][a-z]+[0-9][0-9]", "[A-Z][a-z]+[0-9][0-9]", true, true, {"-E"}},
      {"regex \\<[a-z]x12[a-z]*\\>", longWords, true, true, {"-E"}},
  };
  AddEveryWay(proseRuns);
  std::printf("\n");
  SearchRows("of prose", MakeProseText(megabytes << 20), proseRuns, rounds);
  std::printf("\n");
  const std::vector<Run> longLineRuns = {
      {"regex a*a*a*c", "a*a*a*c", true, true, {"-E"}},
      {"regex a*a*a*a*a*c", "a*a*a*a*a*c", true, true, {"-E"}},
  };
  for (const long length : {165000L, 1650000L}) {
    char what[96];
    std::snprintf(what, sizeof what, "of one line of %ld \"a\" then \"bc\"", length);
    SearchRows(what, "first line\n" + std::string(static_cast<size_t>(length), 'a') + "bc\nlast line\n", longLineRuns,
               rounds);
  }
}

void SearchRows(const char *what, const std::string &text, std::vector<Run> runs, int rounds) {
  std::erase_if(runs, [](const Run &run) { return !RowChosen(run.name.c_str()); });
  if (runs.empty())
    return;
  Document &doc = *new Document();
  doc.AddRef();
  doc.SetUndoCollection(false);
  doc.InsertString(0, text.data(), static_cast<int>(text.size()));
  // The word characters grep takes in the C locale: no byte above 127.
  unsigned char high[129] = {};
  for (int c = 128; c < 256; c++)
    high[c - 128] = static_cast<unsigned char>(c);
  doc.SetCharClasses(high, CharClassify::classPunctuation);
  const double mb = static_cast<double>(text.size()) / (1 << 20);
  std::printf("Search over %.1f MB (%d lines), %d rounds; %s; anchor: grep -c on the same text in a file\n", mb,
              doc.LinesTotal(), rounds, what);

  char path[] = "/tmp/jarnel-search-XXXXXX";
  const int fd = mkstemp(path);
  bool haveFile = false;
  if (fd >= 0) {
    haveFile = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
  }
  if (!haveFile)
    std::printf("  (no temporary file for grep: searching without the anchor)\n");
  CaseFolderASCII folder;
  // The target of each row: whether every match holds a literal.
  CharClassify classes;
  RESearch compiled(&classes);
  // Each row first after an edit, then again.
  const size_t sweeps = 2;
  std::vector<BenchSamples> ours(runs.size() * sweeps), grep(ours.size());
  std::vector<double> targets(ours.size());
  for (size_t i = 0; i < runs.size(); i++) {
    const Run &run = runs[i];
    char literal[64];
    bool folded = false;
    const bool holdsLiteral = !run.regExp || (compiled.Compile(run.pattern, static_cast<int>(std::strlen(run.pattern)),
                                                               run.caseSensitive, false) == nullptr &&
                                              compiled.RequiredLiteral(literal, sizeof literal, &folded) > 0);
    long found = -1, lines = 0, count = -1;
    // Counts the lines holding a match, as grep -c does: after each match
    // the search goes on from the next line.
    const auto sweep = [&]() {
      lines = 0;
      found = -1;
      if (run.backward) {
        // The only match lies near the start: one search from the end
        // finds it, as grep finds it on one line.
        int length = static_cast<int>(std::strlen(run.pattern));
        found = doc.FindText(doc.Length(), 0, run.pattern, run.caseSensitive, false, false, run.regExp, 0, &length,
                             &folder);
        lines = found >= 0 ? 1 : 0;
      }
      for (int from = doc.Length(); run.countBackward && from >= 0;) {
        int length = static_cast<int>(std::strlen(run.pattern));
        const long at =
            doc.FindText(from, 0, run.pattern, run.caseSensitive, false, false, run.regExp, 0, &length, &folder);
        if (at < 0)
          break;
        found = at;
        lines++;
        const int line = doc.LineFromPosition(static_cast<int>(at));
        from = line > 0 ? doc.LineEnd(line - 1) : -1;
      }
      for (int from = 0; !run.backward && !run.countBackward && from < doc.Length();) {
        int length = static_cast<int>(std::strlen(run.pattern));
        const long at = doc.FindText(from, doc.Length(), run.pattern, run.caseSensitive, false, false, run.regExp, 0,
                                     &length, &folder);
        if (at < 0)
          break;
        if (found < 0)
          found = at;
        lines++;
        from = doc.LineStart(doc.LineFromPosition(static_cast<int>(at)) + 1);
      }
    };
    long sweepLines[sweeps] = {};
    for (int r = 0; r < rounds; r++) {
      for (size_t k = 0; k < sweeps; k++) {
        const size_t row = i * sweeps + k;
        targets[row] = holdsLiteral ? 1.5 : 2;
        if (k == 0) {
          // A byte put in and taken out in the middle of the document.
          const int middle = doc.LineStart(doc.LinesTotal() / 2);
          doc.InsertString(middle, "x", 1);
          doc.DeleteChars(middle, 1);
        }
        const auto t0 = Clock::now();
        sweep();
        const auto t1 = Clock::now();
        sweepLines[k] = lines;
        bench_samples_add(&ours[row], mb / Seconds(t0, t1));
        if (haveFile) {
          const auto g0 = Clock::now();
          count = GrepCount(run.grepFlags, run.pattern, path);
          const auto g1 = Clock::now();
          if (count >= 0)
            bench_samples_add(&grep[row], mb / Seconds(g0, g1));
        }
      }
    }
    std::printf("  %-26s first at %ld, %ld lines (again %ld); grep -c counted %ld%s\n", run.name.c_str(), found,
                sweepLines[0], sweepLines[1], count,
                haveFile && (count != sweepLines[0] || count != sweepLines[1]) ? "  MISMATCH" : "");
  }
  bench_print_header(stdout, "MB/s");
  for (size_t i = 0; i < ours.size(); i++) {
    const std::string name = runs[i / sweeps].name + (i % sweeps == 0 ? "" : " again");
    bench_print_row_target(stdout, name.c_str(), &ours[i], &grep[i], BENCH_HIGHER_IS_BETTER, targets[i]);
  }
  if (haveFile)
    unlink(path);
  doc.Release();
}

// The anchor of layout: places the characters of line, run by run of one
// style, on the surface and breaks sub-lines greedily after the last space
// that fits in width.  Returns the number of sub-lines.
int PlainLayout(const std::string &line, const std::vector<unsigned char> &styles, Surface &surface,
                const ViewStyle &vs, int width, std::vector<XYPOSITION> &positions) {
  const int length = static_cast<int>(line.size());
  positions.assign(static_cast<size_t>(length) + 1, 0);
  XYPOSITION x = 0;
  for (int start = 0; start < length;) {
    int end = start + 1;
    while (end < length && styles[end] == styles[start])
      end++;
    surface.MeasureWidths(vs.styles[styles[start]].font, line.data() + start, end - start,
                          positions.data() + start + 1);
    for (int i = start + 1; i <= end; i++)
      positions[i] += x;
    x = positions[end];
    start = end;
  }
  int subLines = 1;
  XYPOSITION lineStartX = 0;
  int lastBreak = -1;
  for (int i = 0; i < length; i++) {
    if (positions[i + 1] - lineStartX >= width && lastBreak > 0) {
      subLines++;
      lineStartX = positions[lastBreak];
      lastBreak = -1;
    }
    if (line[i] == ' ')
      lastBreak = i + 1;
  }
  return subLines;
}

void Layout(int lineLength, int rounds) {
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
  std::vector<unsigned char> styles(line.size());
  doc.StartStyling(0, 31);
  int style = 0;
  for (size_t i = 0; i < line.size(); i++) {
    if (line[i] == ' ')
      style = (style + 1) % 3;
    doc.SetStyleFor(1, static_cast<char>(style));
    styles[i] = static_cast<unsigned char>(style);
  }

  std::printf("Layout of one line of %zu characters, %d rounds; anchor (a floor written here, no peer lays out "
              "these lines): a plain loop that measures style runs and breaks at spaces\n",
              line.size(), rounds);
  const int widths[] = {LineLayout::wrapWidthInfinite, 2000, 800, 200};
  const int cases = static_cast<int>(sizeof widths / sizeof widths[0]);
  BenchSamples ours[cases], plain[cases];
  int oursLines[cases] = {}, plainLines[cases] = {};
  const int repetitions = 200;
  std::vector<XYPOSITION> positions;
  for (int r = 0; r < rounds; r++) {
    for (int c = 0; c < cases; c++) {
      const int width = widths[c];
      if (r == 0) {
        ours[c] = BENCH_SAMPLES_INIT;
        plain[c] = BENCH_SAMPLES_INIT;
      }
      LayoutSettings settings;
      settings.wrapState = width == LineLayout::wrapWidthInfinite ? JARNEL_WRAP_NONE : JARNEL_WRAP_WORD;
      auto t0 = Clock::now();
      for (int i = 0; i < repetitions; i++) {
        LineLayout ll(static_cast<int>(line.size()));
        LayoutLine(&doc, 0, &surface, vs, &ll, width, posCache, settings);
        oursLines[c] = ll.lines;
      }
      auto t1 = Clock::now();
      bench_samples_add(&ours[c], Seconds(t0, t1) * 1e6 / repetitions);

      t0 = Clock::now();
      for (int i = 0; i < repetitions; i++)
        plainLines[c] = PlainLayout(line, styles, surface, vs, width, positions);
      t1 = Clock::now();
      bench_samples_add(&plain[c], Seconds(t0, t1) * 1e6 / repetitions);
    }
  }
  bench_print_header(stdout, "us per layout");
  for (int c = 0; c < cases; c++) {
    char what[64];
    std::snprintf(what, sizeof what, "width %d (%d/%d lines)", widths[c], oursLines[c], plainLines[c]);
    bench_print_row(stdout, what, &ours[c], &plain[c], BENCH_LOWER_IS_BETTER);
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
    } else if (!std::strcmp(argv[i], "--rows") && i + 1 < argc) {
      rowFilter = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--megabytes N] [--line-length N] [--rows TEXT]\n", argv[0]);
      return 2;
    }
  }
  const int rounds = bench_rounds(BENCH_DEFAULT_ROUNDS);
  Search(megabytes, rounds);
  if (!rowFilter.empty())
    return 0;
  std::printf("\n");
  Layout(lineLength, rounds);
  return 0;
}
