// The model behind autocompletion and user lists: the platform list box,
// where the list started, and the options that govern choosing an item.
#ifndef JARNEL_AUTOCOMPLETE_H
#define JARNEL_AUTOCOMPLETE_H

#include "Window.h"

class AutoComplete {
  bool active = false;
  char stopChars[256] = {};
  char fillUpChars[256] = {};
  char separator = ' ';
  char typesep = '?';

public:
  enum {
    maxItemLen = 1000
  };

  bool ignoreCase = false;
  bool chooseSingle = false;
  ListBox *lb;
  int posStart = 0;
  int startLen = 0;
  bool cancelAtStartPos = true;
  bool autoHide = true;
  bool dropRestOfWord = false;
  int caseSensitiveBehaviour = 0;

  AutoComplete();
  AutoComplete(const AutoComplete &) = delete;
  AutoComplete &operator=(const AutoComplete &) = delete;
  ~AutoComplete();

  bool Active() const { return active; }
  void Start(Window &parent, int ctrlID, int position, Point location, int startLen_, int lineHeight, bool unicodeMode,
             int technology);
  void SetStopChars(const char *stopChars_);
  bool IsStopChar(char ch) const;
  void SetFillUpChars(const char *fillUpChars_);
  bool IsFillUpChar(char ch) const;
  void SetSeparator(char separator_) { separator = separator_; }
  char GetSeparator() const { return separator; }
  void SetTypesep(char typesep_) { typesep = typesep_; }
  char GetTypesep() const { return typesep; }
  void SetList(const char *list);
  void Show(bool show);
  void Cancel();
  void Move(int delta);
  // Selects the item that begins with word; the items must be sorted in
  // the order of the comparison in use.
  void Select(const char *word);
};

#endif
