// Verilog and SystemVerilog: comments, strings, based numbers, four word
// lists, backquote directives; folding on block keywords, brackets,
// comments and directives.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "LineRestart.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// The "'" keeps a based number such as "8'hFF" in one token, and "$" may stand inside a name.
bool IsAWordChar(int ch) {
  return ch >= 0 && ch < 0x80 && (IsAlphaNumeric(ch) || ch == '.' || ch == '_' || ch == '\'' || ch == '$');
}

// Taking "$" as a start means "$display" is looked up with its "$", so list entries need it too.
// Digits also pass, and the colouriser therefore tests for numbers first.
bool IsAWordStart(int ch) {
  return ch >= 0 && ch < 0x80 && (IsAlphaNumeric(ch) || ch == '_' || ch == '$');
}

void ColouriseVerilogDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  const WordList &keywords2 = *keywordlists[1];
  const WordList &keywords3 = *keywordlists[2];
  const WordList &keywords4 = *keywordlists[3];

  // A token may run on over a continued line: resume at the logical line's
  // first line.
  BackUpOverContinuations(styler, startPos, length, initStyle);
  // An open string that has already ended with its line does not carry over into the text that
  // follows.
  if (initStyle == JARNEL_VERILOG_STRINGEOL)
    initStyle = JARNEL_VERILOG_DEFAULT;

  StyleContext sc(startPos, length, initStyle, styler);

  for (; sc.More(); sc.Forward()) {
    // Setting the same state again closes the segment at each line start. If a continued string
    // later turns out to be open, ChangeState then restyles its last line and leaves the earlier
    // ones as strings.
    if (sc.atLineStart && sc.state == JARNEL_VERILOG_STRING)
      sc.SetState(JARNEL_VERILOG_STRING);

    // A backslash at the line end continues the line.
    if (sc.ch == '\\' && (sc.chNext == '\n' || sc.chNext == '\r')) {
      // Steps onto the line end, and the loop header then steps past it. The string branch below
      // never sees this line end, so the string stays open; "\r\n" needs one step more.
      sc.Forward();
      if (sc.ch == '\r' && sc.chNext == '\n')
        sc.Forward();
      continue;
    }

    if (sc.state == JARNEL_VERILOG_OPERATOR) {
      sc.SetState(JARNEL_VERILOG_DEFAULT);
    } else if (sc.state == JARNEL_VERILOG_NUMBER || sc.state == JARNEL_VERILOG_PREPROCESSOR) {
      if (!IsAWordChar(sc.ch))
        sc.SetState(JARNEL_VERILOG_DEFAULT);
    } else if (sc.state == JARNEL_VERILOG_IDENTIFIER) {
      // The "." ends a name here although it is a word character, so "top.clk" is looked up as two
      // words.
      if (!IsAWordChar(sc.ch) || sc.ch == '.') {
        char s[100];
        // The text is taken without lowering its case, so list entries must match exactly. When a
        // word is in several lists, the first one decides.
        sc.GetCurrent(s, sizeof(s));
        if (keywords.InList(s))
          sc.ChangeState(JARNEL_VERILOG_WORD);
        else if (keywords2.InList(s))
          sc.ChangeState(JARNEL_VERILOG_WORD2);
        else if (keywords3.InList(s))
          sc.ChangeState(JARNEL_VERILOG_WORD3);
        else if (keywords4.InList(s))
          sc.ChangeState(JARNEL_VERILOG_USER);
        sc.SetState(JARNEL_VERILOG_DEFAULT);
      }
    } else if (sc.state == JARNEL_VERILOG_COMMENT) {
      if (sc.Match('*', '/')) {
        // Two steps, so that both the "*" and the "/" keep the comment style.
        sc.Forward();
        sc.ForwardSetState(JARNEL_VERILOG_DEFAULT);
      }
    } else if (sc.state == JARNEL_VERILOG_COMMENTLINE || sc.state == JARNEL_VERILOG_COMMENTLINEBANG) {
      // Ending at the next line's start leaves the line end in the comment style. The first
      // character of the new line can still open a token in this same pass.
      if (sc.atLineStart)
        sc.SetState(JARNEL_VERILOG_DEFAULT);
    } else if (sc.state == JARNEL_VERILOG_STRING) {
      if (sc.ch == '\\') {
        if (sc.chNext == '"' || sc.chNext == '\'' || sc.chNext == '\\')
          sc.Forward();
      } else if (sc.ch == '"') {
        sc.ForwardSetState(JARNEL_VERILOG_DEFAULT);
      } else if (sc.atLineEnd) {
        sc.ChangeState(JARNEL_VERILOG_STRINGEOL);
        sc.ForwardSetState(JARNEL_VERILOG_DEFAULT);
      }
    }

    if (sc.state == JARNEL_VERILOG_DEFAULT) {
      // A "'" alone can open a number, as in the unsized "'b0". The digit test has to stay ahead
      // of IsAWordStart, which would claim digits for names.
      if (IsADigit(sc.ch) || sc.ch == '\'' || (sc.ch == '.' && IsADigit(sc.chNext))) {
        sc.SetState(JARNEL_VERILOG_NUMBER);
      } else if (IsAWordStart(sc.ch)) {
        sc.SetState(JARNEL_VERILOG_IDENTIFIER);
      } else if (sc.Match('/', '*')) {
        sc.SetState(JARNEL_VERILOG_COMMENT);
        sc.Forward(); // the "*" must not close the comment
      } else if (sc.Match('/', '/')) {
        // Both forms begin with "//", so the longer "//!" chooses between them.
        sc.SetState(sc.Match("//!") ? JARNEL_VERILOG_COMMENTLINEBANG : JARNEL_VERILOG_COMMENTLINE);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_VERILOG_STRING);
      } else if (sc.ch == '`') {
        sc.SetState(JARNEL_VERILOG_PREPROCESSOR);
        // Blanks may stand between the backquote and the directive.
        do {
          // Runs at least once to leave the backquote itself. The More test stops the run of
          // blanks at the end of the range.
          sc.Forward();
        } while ((sc.ch == ' ' || sc.ch == '\t') && sc.More());
        // With nothing after the backquote, the state is closed here; otherwise the loop header
        // would step over the line end and carry the directive style into the next line.
        if (sc.atLineEnd)
          sc.SetState(JARNEL_VERILOG_DEFAULT);
      } else if (isoperator(sc.ch) || sc.ch == '@' || sc.ch == '#') {
        sc.SetState(JARNEL_VERILOG_OPERATOR);
      }
    }
  }
  sc.Complete();
}

bool IsStreamCommentStyle(int style) {
  return style == JARNEL_VERILOG_COMMENT;
}

// The style is checked along with the text, so a "//" inside a block comment or a string does not
// make a comment line. Blank lines give false.
bool IsCommentLine(int line, Accessor &styler) {
  if (line < 0)
    return false;
  const int pos = styler.LineStart(line);
  const int eolPos = styler.LineStart(line + 1) - 1;
  for (int i = pos; i < eolPos; i++) {
    const char ch = styler[i];
    const char chNext = styler.SafeGetCharAt(i + 1);
    const int style = styler.StyleAt(i);
    if (ch == '/' && chNext == '/' && (style == JARNEL_VERILOG_COMMENTLINE || style == JARNEL_VERILOG_COMMENTLINEBANG))
      return true;
    if (!IsASpaceOrTab(ch))
      return false;
  }
  return false;
}

// Each line's level word keeps the level of the following line in its high
// half, so folding can resume from any line start.
void FoldVerilogDoc(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  const bool foldComment = styler.GetPropertyInt("fold.comment") != 0;
  const bool foldPreprocessor = styler.GetPropertyInt("fold.preprocessor") != 0;
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  // With the default of 0, "module" and "endmodule" leave the level alone.
  const bool foldAtModule = styler.GetPropertyInt("fold.verilog.flags", 0) != 0;
  const unsigned int endPos = startPos + length;
  SplitLineFolder folder(styler, startPos);
  char chNext = styler[startPos];
  int styleNext = styler.StyleAt(startPos);
  // Stands for the style just before the range. When the range begins inside a block comment,
  // stylePrev is already the comment style and the level is not raised a second time.
  int style = initStyle;
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(i + 1);
    const int stylePrev = style;
    style = styleNext;
    styleNext = styler.StyleAt(i + 1);
    const bool atEOL = AtFoldLineEnd(ch, chNext);
    if (foldComment && IsStreamCommentStyle(style)) {
      // The level rises on the comment's first character and falls on its last. A block comment
      // closes with "/", not with a line end, so a change of style after a line end is not counted
      // as its close.
      if (!IsStreamCommentStyle(stylePrev))
        folder.Raise();
      else if (!IsStreamCommentStyle(styleNext) && !atEOL)
        folder.Lower();
    }
    if (foldComment && atEOL)
      FoldCommentRun(folder, [&](int line) { return IsCommentLine(line, styler); });
    // "//{" and "//}" act as hand-written fold marks. Comments of the "//!" kind have another
    // style and are left out.
    if (foldComment && style == JARNEL_VERILOG_COMMENTLINE && ch == '/' && chNext == '/') {
      const char chNext2 = styler.SafeGetCharAt(i + 2);
      if (chNext2 == '{')
        folder.Raise();
      else if (chNext2 == '}')
        folder.Lower();
    }
    if (foldPreprocessor && style == JARNEL_VERILOG_PREPROCESSOR && ch == '`') {
      // Passes the blanks that the colouriser allows between the backquote and the directive.
      unsigned int j = i + 1;
      while (j < endPos && IsASpaceOrTab(styler.SafeGetCharAt(j)))
        j++;
      // Match compares only the letters given, so "if" covers "ifdef" and "ifndef", and "end"
      // covers "endif". An "else" or "elsif" matches neither and keeps the level.
      if (styler.Match(j, "if"))
        folder.Raise();
      else if (styler.Match(j, "end"))
        folder.Lower();
    }
    if (style == JARNEL_VERILOG_OPERATOR) {
      if (ch == '(' || ch == '{')
        folder.Raise();
      else if (ch == ')' || ch == '}')
        folder.Lower();
    }
    // True on the first character of a keyword only, so the comparisons with the lists start at
    // the word's beginning and each keyword counts once.
    if (style == JARNEL_VERILOG_WORD && stylePrev != JARNEL_VERILOG_WORD) {
      // Entries are compared as beginnings of the word, so a new one also catches longer keywords
      // that start with it. "end" is missing from the closers for that reason and is tested
      // separately below.
      static const char *const openers[] = {"case",       "casex",   "casez",     "class",   "function", "generate",
                                            "covergroup", "package", "primitive", "program", "sequence", "specify",
                                            "table",      "task",    "fork",      "begin"};
      static const char *const closers[] = {"endcase",    "endclass",     "endfunction", "endgenerate", "endgroup",
                                            "endpackage", "endprimitive", "endprogram",  "endsequence", "endspecify",
                                            "endtable",   "endtask",      "join",        "join_any",    "join_none"};
      bool opens = false;
      for (const char *word : openers)
        opens = opens || styler.Match(i, word);
      opens = opens || (foldAtModule && styler.Match(i, "module"));
      if (opens) {
        folder.Raise();
      } else {
        // Closers are tried only when no opener matched, so one keyword moves the level by one
        // step at most.
        bool closes = false;
        for (const char *word : closers)
          closes = closes || styler.Match(i, word);
        closes = closes || (foldAtModule && styler.Match(i, "endmodule"));
        // The character after "end" must not continue the word: "end" before a blank or ":" closes
        // a level, while "endmodule" does not count here and depends on foldAtModule.
        closes =
            closes || (styler.Match(i, "end") && !IsAWordChar(static_cast<unsigned char>(styler.SafeGetCharAt(i + 3))));
        if (closes)
          folder.Lower();
      }
    }
    if (atEOL)
      folder.EndLine(foldCompact, false);
    folder.See(static_cast<unsigned char>(ch));
  }
}

// ColouriseVerilogDoc reads the first four lists; the fifth description has no style there.
const char *const verilogWordListDesc[] = {"Primary keywords and identifiers",
                                           "Secondary keywords and identifiers",
                                           "System Tasks",
                                           "User defined tasks and identifiers",
                                           "Unused",
                                           nullptr};

} // namespace

LexerModule lmVerilog(56, ColouriseVerilogDoc, "verilog", FoldVerilogDoc, verilogWordListDesc);
