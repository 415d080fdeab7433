// TeX and ConTeXt: character classes, control sequences checked against the
// word list of the document's interface, comments; folding on structuring
// and paired commands, display maths, comment markers and comment blocks.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

bool IsTeXSpecial(int ch) {
  return ch == '[' || ch == ']' || ch == '=' || ch == '#' || ch == '(' || ch == ')' || ch == '<' || ch == '>' ||
         ch == '"';
}
bool IsTeXGroup(int ch) {
  return ch == '{' || ch == '}' || ch == '$';
}
bool IsTeXSymbol(int ch) {
  return ch == '~' || ch == '^' || ch == '_' || ch == '&' || ch == '-' || ch == '+' || ch == '`' || ch == '/' ||
         ch == '|' || ch == '%';
}
bool IsTeXCommandLetter(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '@' || ch == '!' || ch == '?';
}
bool IsLineEndChar(int ch) {
  return ch == '\r' || ch == '\n';
}
bool IsAsciiLetter(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

// The interface the first line names, or the default.
int CheckTeXInterface(unsigned int startPos, int length, Accessor &styler, int defaultInterface) {
  if (styler.SafeGetCharAt(0) != '%')
    return defaultInterface;
  char lineBuffer[1024];
  unsigned int linePos = 0;
  for (unsigned int i = 0; i < startPos + length; i++) {
    lineBuffer[linePos++] = styler.SafeGetCharAt(static_cast<int>(i));
    if (IsLineEndChar(static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(i)))) ||
        linePos >= sizeof(lineBuffer) - 1) {
      lineBuffer[linePos] = '\0';
      static const struct {
        const char *text;
        int interface;
      } names[] = {{"interface=all", 0}, {"interface=tex", 1}, {"interface=nl", 2},
                   {"interface=en", 3},  {"interface=de", 4},  {"interface=cz", 5},
                   {"interface=it", 6},  {"interface=ro", 7},  {"interface=latex", 8}};
      for (const auto &name : names) {
        if (std::strstr(lineBuffer, name.text))
          return name.interface;
      }
      if (styler.SafeGetCharAt(1) == 'D' && std::strstr(lineBuffer, "%D \\module"))
        return 3;
      return defaultInterface;
    }
  }
  return defaultInterface;
}

void ColouriseTeXDoc(unsigned int startPos, int length, int, WordList *keywordlists[], Accessor &styler) {
  const bool processComment = styler.GetPropertyInt("lexer.tex.comment.process", 0) == 1;
  bool useKeywords = styler.GetPropertyInt("lexer.tex.use.keywords", 1) == 1;
  const bool autoIf = styler.GetPropertyInt("lexer.tex.auto.if", 1) == 1;
  const int defaultInterface = styler.GetPropertyInt("lexer.tex.interface.default", 1);

  int currentInterface = CheckTeXInterface(startPos, length, styler, defaultInterface);
  if (currentInterface <= 0 || currentInterface > 8) {
    useKeywords = false;
    currentInterface = 1;
  }
  const WordList &keywords = *keywordlists[currentInterface - 1];

  bool newifDone = false;
  bool inComment = false;
  StyleContext sc(startPos, length, JARNEL_TEX_TEXT, styler);
  // The step after the last character classifies a command that ends there.
  for (bool going = sc.More(); going; sc.Forward()) {
    if (!sc.More())
      going = false;
    if (inComment) {
      if (sc.atLineEnd) {
        sc.SetState(JARNEL_TEX_TEXT);
        newifDone = false;
        inComment = false;
      }
      continue;
    }
    if (IsTeXCommandLetter(sc.ch)) {
      if (sc.state != JARNEL_TEX_COMMAND)
        sc.SetState(JARNEL_TEX_TEXT);
      continue;
    }
    if (sc.state == JARNEL_TEX_COMMAND) {
      if (sc.LengthCurrent() == 1) {
        // A command of one other character, or of "^^" and one more.
        if (sc.ch == '^' && sc.chNext == '^')
          sc.Forward(2);
        sc.ForwardSetState(JARNEL_TEX_TEXT);
      } else {
        char key[100];
        sc.GetCurrent(key, sizeof(key) - 1);
        const char *name = key + 1;
        const size_t k = std::strlen(name);
        if (keywords.Length() == 0 || !useKeywords || k == 1) {
          newifDone = false;
        } else if (keywords.InList(name)) {
          newifDone = autoIf && !std::strcmp(name, "newif");
        } else if (autoIf && !newifDone && name[0] == 'i' && name[1] == 'f' && keywords.InList("if")) {
          // An automatic conditional.
        } else {
          sc.ChangeState(JARNEL_TEX_TEXT);
          newifDone = false;
        }
        sc.SetState(JARNEL_TEX_TEXT);
      }
    }
    if (sc.ch == '%') {
      sc.SetState(JARNEL_TEX_SYMBOL);
      if (!IsLineEndChar(sc.chNext) && sc.More())
        sc.ForwardSetState(JARNEL_TEX_DEFAULT);
      inComment = !processComment;
      newifDone = false;
    } else if (sc.ch == '^' && sc.chNext == '^') {
      sc.SetState(JARNEL_TEX_TEXT);
      sc.ForwardSetState(JARNEL_TEX_TEXT);
    } else if (IsTeXSpecial(sc.ch)) {
      sc.SetState(JARNEL_TEX_SPECIAL);
      newifDone = false;
    } else if (IsTeXGroup(sc.ch)) {
      sc.SetState(JARNEL_TEX_GROUP);
      newifDone = false;
    } else if (IsTeXSymbol(sc.ch)) {
      sc.SetState(JARNEL_TEX_SYMBOL);
      newifDone = false;
    } else if (sc.ch == '\\') {
      sc.SetState(JARNEL_TEX_COMMAND);
    } else if (sc.atLineEnd) {
      sc.SetState(JARNEL_TEX_TEXT);
      newifDone = false;
      inComment = false;
    } else {
      sc.SetState(JARNEL_TEX_TEXT);
    }
  }
  sc.ChangeState(JARNEL_TEX_TEXT);
  sc.Complete();
}

// The name of the command whose "\" is at pos: one of "%,:;" or the letters
// after it, at most 99.
void ParseTeXCommand(unsigned int pos, Accessor &styler, char *command) {
  int length = 0;
  char ch = styler.SafeGetCharAt(static_cast<int>(pos) + 1);
  if (ch == ',' || ch == ':' || ch == ';' || ch == '%') {
    command[0] = ch;
    command[1] = '\0';
    return;
  }
  while (IsAsciiLetter(static_cast<unsigned char>(ch)) && length < 99) {
    command[length++] = ch;
    ch = styler.SafeGetCharAt(static_cast<int>(pos) + length + 1);
  }
  command[length] = '\0';
}

bool StartsWith(const char *s, const char *prefix) {
  return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

int ClassifyFoldPointTeXPaired(const char *s) {
  if (!std::strcmp(s, "end") || !std::strcmp(s, "FoldStop") || !std::strcmp(s, "maketitle") ||
      !std::strcmp(s, "protect") || !std::strcmp(s, "fi") || StartsWith(s, "stop") || StartsWith(s, "Stop"))
    return -1;
  if (!std::strcmp(s, "begin") || !std::strcmp(s, "FoldStart") || !std::strcmp(s, "abstract") ||
      !std::strcmp(s, "unprotect") || !std::strcmp(s, "title") || !std::strcmp(s, "documentclass") ||
      StartsWith(s, "start") || StartsWith(s, "Start") || StartsWith(s, "if"))
    return 1;
  return 0;
}

int ClassifyFoldPointTeXUnpaired(const char *s) {
  static const char *const names[] = {"part",     "chapter", "section", "subsection", "subsubsection", "CJKfamily",
                                      "appendix", "Topic",   "topic",   "subject",    "subsubject",    "def",
                                      "gdef",     "edef",    "xdef",    "framed",     "frame",         "foilhead",
                                      "overlays", "slide",   nullptr};
  for (int k = 0; names[k]; k++) {
    if (!std::strcmp(s, names[k]))
      return 1;
  }
  return 0;
}

int ClassifyFoldPointTeX(const char *s) {
  if (!s[0] || IsADigit(static_cast<unsigned char>(s[0])) || s[0] == '.')
    return 0;
  return ClassifyFoldPointTeXPaired(s) + ClassifyFoldPointTeXUnpaired(s);
}

bool IsTeXCommentLine(int line, Accessor &styler) {
  int pos = styler.LineStart(line);
  const int eolPos = styler.LineStart(line + 1) - 1;
  char ch = styler.SafeGetCharAt(pos);
  while (pos < eolPos && !IsLineEndChar(static_cast<unsigned char>(ch)) &&
         IsASpaceOrTab(static_cast<unsigned char>(ch))) {
    pos++;
    ch = styler.SafeGetCharAt(pos);
  }
  return ch == '%';
}

void FoldTexDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const bool foldComment = styler.GetPropertyInt("fold.comment") != 0;
  const unsigned int endPos = startPos + length;
  LineFolder folder(styler, startPos);
  // Moves the level by a classified step.
  const auto step = [&folder](int by) {
    if (by > 0)
      folder.Raise();
    else if (by < 0)
      folder.Lower();
  };
  char chNext = styler[startPos];
  char buffer[100] = "";
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const bool atEOL = AtFoldLineEnd(ch, chNext);

    if (ch == '\\') {
      ParseTeXCommand(i, styler, buffer);
      step(ClassifyFoldPointTeX(buffer));
    }
    // A new section closes the one before.
    if (folder.levelCurrent > GTK_JARNEL_FOLD_LEVEL_BASE && IsLineEndChar(static_cast<unsigned char>(ch)) &&
        chNext == '\\') {
      ParseTeXCommand(i + 1, styler, buffer);
      if (buffer[0] && !IsADigit(static_cast<unsigned char>(buffer[0])) && buffer[0] != '.')
        step(-ClassifyFoldPointTeXUnpaired(buffer));
    }

    const char chNext2 = styler.SafeGetCharAt(static_cast<int>(i) + 2);
    const char chNext3 = styler.SafeGetCharAt(static_cast<int>(i) + 3);
    const char chNext4 = styler.SafeGetCharAt(static_cast<int>(i) + 4);
    const char chNext5 = styler.SafeGetCharAt(static_cast<int>(i) + 5);
    if (ch == '%' && chNext == '%') {
      if (chNext2 == '-' && chNext3 == '-' && chNext4 == '{' && chNext5 == '{')
        folder.Raise();
      else if (chNext2 == '}' && chNext3 == '}' && chNext4 == '-' && chNext5 == '-')
        folder.Lower();
    }
    if (ch == '\\' && chNext == '[')
      folder.Raise();
    if (ch == '\\' && chNext == ']')
      folder.Lower();

    if (foldComment && atEOL && IsTeXCommentLine(folder.line, styler)) {
      if (folder.line == 0) {
        if (IsTeXCommentLine(folder.line + 1, styler))
          folder.Raise();
      } else if (!IsTeXCommentLine(folder.line - 1, styler) && IsTeXCommentLine(folder.line + 1, styler)) {
        folder.Raise();
      } else if (IsTeXCommentLine(folder.line - 1, styler) && !IsTeXCommentLine(folder.line + 1, styler)) {
        folder.Lower();
      }
    }

    if (atEOL)
      folder.EndLine(foldCompact);
    folder.See(ch);
  }
  folder.Finish();
}

const char *const texWordListDesc[] = {"TeX, eTeX, pdfTeX, Omega", "ConTeXt Dutch", "ConTeXt English",
                                       "ConTeXt German",           "ConTeXt Czech", "ConTeXt Italian",
                                       "ConTeXt Romanian",         nullptr};

} // namespace

LexerModule lmTeX(49, ColouriseTeXDoc, "tex", FoldTexDoc, texWordListDesc);
