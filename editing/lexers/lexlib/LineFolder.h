// The per-line bookkeeping of folders that count a level up and down as they
// scan characters and give each line the level it starts at.
#ifndef JARNEL_LINEFOLDER_H
#define JARNEL_LINEFOLDER_H

#include "LexAccessor.h"
#include "gtkjarnelenums.h"

// The flags of a line that starts at level START and leaves at level END
// with VISIBLE characters: white when it shows nothing (in compact folding),
// header when it opens a fold.
inline int FoldLineFlags(int start, int end, int visible, bool compact) {
  int flags = 0;
  if (visible == 0 && compact)
    flags |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
  if (end > start && visible > 0)
    flags |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
  return flags;
}

class LineFolder {
public:
  // Starts at the line of startPos, whose stored level the module's fold
  // entry point keeps sound by starting a line before the edited one.
  LineFolder(LexAccessor &styler_, unsigned int startPos) : styler(styler_) {
    line = styler.LineFromPosition(static_cast<int>(startPos));
    levelPrev = styler.LevelAt(line) & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
    if (levelPrev < GTK_JARNEL_FOLD_LEVEL_BASE)
      levelPrev = GTK_JARNEL_FOLD_LEVEL_BASE;
    levelCurrent = levelPrev;
  }

  void Raise() {
    if (levelCurrent < GTK_JARNEL_FOLD_LEVEL_NUMBERMASK - 1)
      levelCurrent++;
  }
  // An unmatched closer never takes the level below the base.
  void Lower() {
    if (levelCurrent > GTK_JARNEL_FOLD_LEVEL_BASE)
      levelCurrent--;
  }
  void See(int ch) {
    if (!(ch == ' ' || (ch >= 0x09 && ch <= 0x0d)))
      visibleChars++;
  }
  // Writes the line's level: white without visible characters when compact,
  // a header when the level rises over it.
  void EndLine(bool compact) {
    const int lev = levelPrev | FoldLineFlags(levelPrev, levelCurrent, visibleChars, compact);
    if (lev != styler.LevelAt(line))
      styler.SetLevel(line, lev);
    line++;
    levelPrev = levelCurrent;
    visibleChars = 0;
  }
  // The line after the range starts at the level reached; its flags stay.
  void Finish() {
    const int flagsNext = styler.LevelAt(line) & ~GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
    styler.SetLevel(line, levelPrev | flagsNext);
  }

  LexAccessor &styler;
  int line;
  int levelPrev;
  int levelCurrent;
  int visibleChars = 0;
};

// The same for folders whose level words keep the level the next line
// starts at in their high 16 bits, and restart from the line before.
class SplitLineFolder {
public:
  SplitLineFolder(LexAccessor &styler_, unsigned int startPos) : styler(styler_) {
    line = styler.LineFromPosition(static_cast<int>(startPos));
    levelCurrent = line > 0 ? styler.LevelAt(line - 1) >> 16 : GTK_JARNEL_FOLD_LEVEL_BASE;
    if (levelCurrent < GTK_JARNEL_FOLD_LEVEL_BASE || levelCurrent >= GTK_JARNEL_FOLD_LEVEL_NUMBERMASK)
      levelCurrent = GTK_JARNEL_FOLD_LEVEL_BASE;
    levelMinCurrent = levelCurrent;
    levelNext = levelCurrent;
  }

  void Raise() {
    if (levelNext < GTK_JARNEL_FOLD_LEVEL_NUMBERMASK - 1)
      levelNext++;
  }
  // An unmatched closer never takes the level below the base.
  void Lower() {
    if (levelNext > GTK_JARNEL_FOLD_LEVEL_BASE)
      levelNext--;
  }
  // An opening brace: a line that closes one block and opens another (as
  // "} else {" does) can head a fold of its own.
  void OpenBrace() {
    if (levelMinCurrent > levelNext)
      levelMinCurrent = levelNext;
    Raise();
  }
  void See(int ch) {
    if (!(ch == ' ' || (ch >= 0x09 && ch <= 0x0d)))
      visibleChars++;
  }
  // Writes the line's level word: its own level (the lowest it reached with
  // atElse) and the next line's; white without visible characters when
  // compact; a header when the level rises over it.
  void EndLine(bool compact, bool atElse) {
    const int levelUse = atElse ? levelMinCurrent : levelCurrent;
    int lev = levelUse | levelNext << 16;
    if (visibleChars == 0 && compact)
      lev |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
    if (levelUse < levelNext)
      lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
    if (lev != styler.LevelAt(line))
      styler.SetLevel(line, lev);
    line++;
    levelCurrent = levelNext;
    levelMinCurrent = levelCurrent;
    visibleChars = 0;
  }

  LexAccessor &styler;
  int line;
  int levelCurrent;
  int levelMinCurrent;
  int levelNext;
  int visibleChars = 0;
};

// A run of two or more comment lines folds: at the end of a comment line,
// the first line of the run opens a level and the last one closes it.
template <typename Folder, typename IsCommentLine> void FoldCommentRun(Folder &folder, IsCommentLine isCommentLine) {
  if (!isCommentLine(folder.line))
    return;
  const bool before = isCommentLine(folder.line - 1);
  const bool after = isCommentLine(folder.line + 1);
  if (!before && after)
    folder.Raise();
  else if (before && !after)
    folder.Lower();
}

// A line end as folders see it: a line feed, or a carriage return not
// followed by one.
inline bool AtFoldLineEnd(int ch, int chNext) {
  return (ch == '\r' && chNext != '\n') || ch == '\n';
}

// The style of the character before pos, default at the document start.
inline int StyleBefore(Accessor &styler, unsigned int pos) {
  return pos > 0 ? styler.StyleAt(static_cast<int>(pos) - 1) : 0;
}

#endif
