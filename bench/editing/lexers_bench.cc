// Styling speed of the Python, SQL and C++ lexers over a generated source.
//
//   jarnel_lexers_bench [MB]        (50 MB by default; BENCH_ROUNDS rounds, 7 by default)
//
// For each language: the whole text styled (and folded) from its start, then
// the restyling after a one-character edit near the end, from the start of
// the edited line to the end of the text.
//
// Then one line of 200,000 blanks styled and folded by the Fortran lexers,
// whose folder once looked ahead over the blanks again at each of them, and
// one line of 200,000 characters of "<~" by the Perl lexer, which once looked
// for the end of an input symbol again from each "<".
//
// Anchor: a plain pass over the same bytes, written here, that classifies
// each byte by a table (word, digit, space, line end, quote, other), styles
// each run of one class through the same document interface, and sets a
// base fold level at each line end.  It is the least a lexer has to do to
// style and fold the text, so the ratio is the cost of knowing the language.
// Ours and the anchor alternate round by round over the same document; the
// best and median of each are printed with their ratios.
//
// Then the highlighters a user would pick instead, on a smaller text of each
// language (BENCH_PEER_MB, 2 by default): GtkSourceView 4 highlighting the
// whole buffer (gtk_source_buffer_ensure_highlight, after the text is set),
// and Pygments tokenizing the same text (Debian's python3-pygments, timed
// inside the interpreter, so its start-up does not count), against our lexer
// styling that text whole.  GtkSourceView needs a display: without one (run
// under xvfb-run) its rows are left out with a note.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <gtksourceview/gtksource.h>

#include "lexer-test-document.h"
#include "rounds.h"

namespace {

struct Language {
  const char *lexer;
  const char *keywords;
  const char *snippet;
};

struct Peers {
  const char *sourceView; // GtkSourceView's language id
  const char *pygments;   // Pygments' lexer alias
};

const Language languages[] = {
    {"python", "def class return if else for in import as while",
     "@decorator\nclass Shape(Base):\n    \"\"\"A shape.\"\"\"\n    def area(self, w=0x1F, h=2.5e3):\n"
     "        # the area\n        return w * h + len('abc') if w else \"none\"\n\n"},
    {"sql", "select from where insert into values begin end if then else case when",
     "SELECT name, count(*) FROM users WHERE id = 'it''s' -- pick\n"
     "BEGIN\n  IF x > 1 THEN\n    y := 2.5;\n  END IF;\nEND;\n/* block\n comment */\n"},
    {"cpp", "int return if else for while class struct void const",
     "#include <vector>\n#if defined(FEATURE) && VERSION > 2\nint f(int x) {\n  // comment\n"
     "  return x * 2 + 'c';\n}\n#else\nconst char *s = \"text\\n\";\n#endif\n"
     "/** @param y doc */ struct S { void g(); };\n"},
};

const Peers peers[] = {{"python3", "python"}, {"sql", "sql"}, {"cpp", "cpp"}};

// Restylings of the edited tail timed together: one takes a few
// microseconds.
const int incrementalRepeats = 200;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The anchor's character classes.
struct Classes {
  unsigned char of[256];
  Classes() {
    for (int c = 0; c < 256; c++) {
      unsigned char k = 6; // other
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80)
        k = 1;
      else if (c >= '0' && c <= '9')
        k = 2;
      else if (c == ' ' || c == '\t')
        k = 3;
      else if (c == '\n' || c == '\r')
        k = 4;
      else if (c == '"' || c == '\'')
        k = 5;
      of[c] = k;
    }
  }
};

// Styles [start, end) of the document run by run of one character class and
// gives each line it ends the base fold level.
void ClassifyPass(TestDocument &doc, int start, int end, const Classes &classes) {
  const char *text = doc.BufferPointer();
  doc.StartStyling(start, static_cast<char>(0xff));
  int line = doc.LineFromPosition(start);
  int runStart = start;
  unsigned char runClass = start < end ? classes.of[static_cast<unsigned char>(text[start])] : 0;
  for (int i = start; i < end; i++) {
    const unsigned char k = classes.of[static_cast<unsigned char>(text[i])];
    if (k != runClass) {
      doc.SetStyleFor(i - runStart, static_cast<char>(runClass));
      runStart = i;
      runClass = k;
    }
    if (text[i] == '\n')
      doc.SetLevel(line++, GTK_JARNEL_FOLD_LEVEL_BASE);
  }
  doc.SetStyleFor(end - runStart, static_cast<char>(runClass));
}

// SIZE bytes or a little more of LANGUAGE's snippet repeated.
std::string LanguageText(const Language &language, size_t size) {
  std::string text;
  text.reserve(size + 512);
  while (text.size() < size)
    text += language.snippet;
  return text;
}

// LANGUAGE's lexer with its keywords, folding.
ILexer *LanguageLexer(const Language &language) {
  ILexer *lexer = Catalogue::Find(language.lexer)->Create();
  lexer->WordListSet(0, language.keywords);
  lexer->PropertySet("fold", "1");
  return lexer;
}

// Seconds GtkSourceView takes to highlight TEXT whole as LANGUAGE.
double SourceViewSeconds(const std::string &text, const char *language) {
  GtkSourceLanguage *lang =
      gtk_source_language_manager_get_language(gtk_source_language_manager_get_default(), language);
  GtkSourceBuffer *buffer = gtk_source_buffer_new_with_language(lang);
  gtk_text_buffer_set_text(GTK_TEXT_BUFFER(buffer), text.data(), static_cast<int>(text.size()));
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(GTK_TEXT_BUFFER(buffer), &start, &end);
  const Clock::time_point began = Clock::now();
  gtk_source_buffer_ensure_highlight(buffer, &start, &end);
  const double seconds = Seconds(began);
  g_object_unref(buffer);
  return seconds;
}

// Seconds Pygments takes to tokenize the file PATH with the lexer ALIAS, or
// a negative number when it could not run.
double PygmentsSeconds(const std::string &path, const char *alias) {
  const std::string command = std::string("/usr/bin/python3 -c \"import sys, time, pygments.lexers\n"
                                          "text = open(sys.argv[1], encoding='latin-1').read()\n"
                                          "lexer = pygments.lexers.get_lexer_by_name(sys.argv[2])\n"
                                          "start = time.perf_counter()\n"
                                          "for _ in lexer.get_tokens_unprocessed(text): pass\n"
                                          "print(time.perf_counter() - start)\" ") +
                              path + " " + alias;
  FILE *out = popen(command.c_str(), "r");
  if (out == nullptr)
    return -1;
  double seconds = -1;
  if (std::fscanf(out, "%lf", &seconds) != 1)
    seconds = -1;
  return pclose(out) == 0 ? seconds : -1;
}

// Our lexers against GtkSourceView and Pygments on a text of MEGABYTES of
// each language.
void PeerRows(double megabytes, int rounds) {
  const bool display = gtk_init_check(nullptr, nullptr);
  std::printf("\nHighlighting %.1f MB of each language, %d rounds, against the highlighters a user would pick "
              "instead (MB/s)\n",
              megabytes, rounds);
  if (!display)
    std::printf("(no display: the GtkSourceView rows need one; run under xvfb-run)\n");
  const size_t size = static_cast<size_t>(megabytes * 1024 * 1024);
  char path[] = "/tmp/jarnel-lexers-bench-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0)
    return;
  for (size_t i = 0; i < sizeof(languages) / sizeof(languages[0]); i++) {
    const Language &language = languages[i];
    const std::string text = LanguageText(language, size);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
      break;
    TestDocument doc(text);
    LexerHolder lexer(LanguageLexer(language));
    const double mb = doc.Length() / (1024.0 * 1024.0);
    BenchSamples ours = BENCH_SAMPLES_INIT, sourceView = BENCH_SAMPLES_INIT;
    BenchSamples oursPaired = BENCH_SAMPLES_INIT, pygments = BENCH_SAMPLES_INIT;
    for (int r = 0; r < rounds; r++) {
      Clock::time_point start = Clock::now();
      lexer->Lex(0, doc.Length(), 0, &doc);
      bench_samples_add(&ours, mb / Seconds(start));
      if (display)
        bench_samples_add(&sourceView, mb / SourceViewSeconds(text, peers[i].sourceView));
      start = Clock::now();
      lexer->Lex(0, doc.Length(), 0, &doc);
      bench_samples_add(&oursPaired, mb / Seconds(start));
      const double seconds = PygmentsSeconds(path, peers[i].pygments);
      if (seconds > 0)
        bench_samples_add(&pygments, mb / seconds);
    }
    std::printf("\n%s: %.1f MB\n", language.lexer, mb);
    bench_print_header(stdout, "MB/s");
    if (display)
      bench_print_row(stdout, "vs GtkSourceView 4", &ours, &sourceView, BENCH_HIGHER_IS_BETTER);
    if (pygments.n == rounds)
      bench_print_row(stdout, "vs Pygments", &oursPaired, &pygments, BENCH_HIGHER_IS_BETTER);
    else
      std::printf("(Pygments did not run: python3-pygments missing?)\n");
  }
  close(fd);
  unlink(path);
}

} // namespace

int main(int argc, char **argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 50.0;
  if (megabytes <= 0) {
    std::fprintf(stderr, "usage: %s [MB]\n", argv[0]);
    return 2;
  }
  const size_t size = static_cast<size_t>(megabytes * 1024 * 1024);
  const int rounds = bench_rounds(BENCH_DEFAULT_ROUNDS);
  const Classes classes;
  std::printf("Styling %.1f MB of each language, %d rounds; anchor: a pass that styles runs of character classes\n",
              megabytes, rounds);
  for (const Language &language : languages) {
    TestDocument doc(LanguageText(language, size));
    LexerHolder lexer(LanguageLexer(language));
    const double mb = doc.Length() / (1024.0 * 1024.0);

    // One character changed on a line near the end, restyled from its line.
    const int line = doc.Lines() - 5;
    const int lineStart = doc.LineStart(line);
    doc.text[lineStart] = ' ';

    BenchSamples whole = BENCH_SAMPLES_INIT, wholeAnchor = BENCH_SAMPLES_INIT;
    BenchSamples incremental = BENCH_SAMPLES_INIT, incrementalAnchor = BENCH_SAMPLES_INIT;
    for (int r = 0; r < rounds; r++) {
      Clock::time_point start = Clock::now();
      lexer->Lex(0, doc.Length(), 0, &doc);
      bench_samples_add(&whole, mb / Seconds(start));

      // The tail is restyled right after the whole text, from the style
      // the lexer left before the edited line.
      const int initStyle = static_cast<unsigned char>(doc.StyleAt(lineStart - 1));
      start = Clock::now();
      for (int i = 0; i < incrementalRepeats; i++)
        lexer->Lex(lineStart, doc.Length() - lineStart, initStyle, &doc);
      bench_samples_add(&incremental, Seconds(start) * 1e6 / incrementalRepeats);

      start = Clock::now();
      for (int i = 0; i < incrementalRepeats; i++)
        ClassifyPass(doc, lineStart, doc.Length(), classes);
      bench_samples_add(&incrementalAnchor, Seconds(start) * 1e6 / incrementalRepeats);

      start = Clock::now();
      ClassifyPass(doc, 0, doc.Length(), classes);
      bench_samples_add(&wholeAnchor, mb / Seconds(start));
    }
    std::printf("\n%s: %.1f MB, %d lines, restyled tail of %d bytes from line %d, %d document faults\n", language.lexer,
                mb, doc.Lines(), doc.Length() - lineStart, line, doc.faults);
    bench_print_header(stdout, "MB/s; us");
    bench_print_row(stdout, "whole (MB/s)", &whole, &wholeAnchor, BENCH_HIGHER_IS_BETTER);
    bench_print_row(stdout, "incremental (us)", &incremental, &incrementalAnchor, BENCH_LOWER_IS_BETTER);
  }

  // Long lines, styled and folded whole: blanks for the Fortran lexers, and
  // "<~" repeated for Perl, whose every "<" may open an input symbol whose
  // ">" it looks for on the rest of the line.
  const std::string blanks(200000, ' ');
  std::string angles;
  while (angles.size() < 200000)
    angles += "<~";
  struct LongLine {
    const char *name;
    const std::string &text;
    const char *what;
  };
  const LongLine longLines[] = {{"fortran", blanks, "blanks"}, {"f77", blanks, "blanks"}, {"perl", angles, "\"<~\""}};
  for (const LongLine &longLine : longLines) {
    const char *name = longLine.name;
    TestDocument doc(longLine.text);
    LexerHolder lexer(Catalogue::Find(name)->Create());
    lexer->PropertySet("fold", "1");
    BenchSamples ours = BENCH_SAMPLES_INIT, anchor = BENCH_SAMPLES_INIT;
    for (int r = 0; r < rounds; r++) {
      Clock::time_point start = Clock::now();
      lexer->Lex(0, doc.Length(), 0, &doc);
      lexer->Fold(0, doc.Length(), 0, &doc);
      bench_samples_add(&ours, Seconds(start) * 1e3);
      start = Clock::now();
      ClassifyPass(doc, 0, doc.Length(), classes);
      bench_samples_add(&anchor, Seconds(start) * 1e3);
    }
    std::printf("\n%s: one line of %d characters of %s, %d document faults\n", name, doc.Length(), longLine.what,
                doc.faults);
    bench_print_header(stdout, "ms");
    bench_print_row(stdout, "long line (ms)", &ours, &anchor, BENCH_LOWER_IS_BETTER);
  }

  const char *peerMegabytes = std::getenv("BENCH_PEER_MB");
  PeerRows(peerMegabytes != nullptr ? std::atof(peerMegabytes) : 2.0, rounds);
  return 0;
}
