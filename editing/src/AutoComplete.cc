#include "AutoComplete.h"

#include <algorithm>
#include <cstring>

#include "CharacterSet.h"

namespace {

void CopySet(char *set, const char *chars) {
  const size_t len = chars ? std::min(std::strlen(chars), static_cast<size_t>(255)) : 0;
  if (len)
    std::memcpy(set, chars, len);
  set[len] = '\0';
}

bool InSet(const char *set, char ch) {
  return ch && std::strchr(set, ch) != nullptr;
}

} // namespace

AutoComplete::AutoComplete() : lb(ListBox::Allocate()) {}

AutoComplete::~AutoComplete() {
  if (lb) {
    lb->Destroy();
    delete lb;
    lb = nullptr;
  }
}

void AutoComplete::Start(Window &parent, int ctrlID, int position, Point location, int startLen_, int lineHeight,
                         bool unicodeMode, int technology) {
  if (active)
    Cancel();
  lb->Create(parent, ctrlID, location, lineHeight, unicodeMode, technology);
  lb->Clear();
  active = true;
  startLen = startLen_;
  posStart = position;
}

void AutoComplete::SetStopChars(const char *stopChars_) {
  CopySet(stopChars, stopChars_);
}

bool AutoComplete::IsStopChar(char ch) const {
  return InSet(stopChars, ch);
}

void AutoComplete::SetFillUpChars(const char *fillUpChars_) {
  CopySet(fillUpChars, fillUpChars_);
}

bool AutoComplete::IsFillUpChar(char ch) const {
  return InSet(fillUpChars, ch);
}

void AutoComplete::SetList(const char *list) {
  lb->SetList(list, separator, typesep);
}

void AutoComplete::Show(bool show) {
  lb->Show(show);
  if (show)
    lb->Select(0);
}

void AutoComplete::Cancel() {
  if (lb->Created()) {
    lb->Clear();
    lb->Destroy();
    active = false;
  }
}

void AutoComplete::Move(int delta) {
  const int count = lb->Length();
  int current = lb->GetSelection();
  current += delta;
  if (current >= count)
    current = count - 1;
  if (current < 0)
    current = 0;
  lb->Select(current);
}

void AutoComplete::Select(const char *word) {
  const size_t lenWord = std::strlen(word);
  int location = -1;
  int start = 0;
  int end = lb->Length() - 1;
  const auto compare = [&](const char *item) {
    return ignoreCase ? CompareNCaseInsensitive(word, item, lenWord) : std::strncmp(word, item, lenWord);
  };
  while (location == -1 && start <= end) {
    int pivot = (start + end) / 2;
    char item[maxItemLen];
    lb->GetValue(pivot, item, maxItemLen);
    const int cond = compare(item);
    if (!cond) {
      // Back to the first item that matches.
      while (pivot > start) {
        lb->GetValue(pivot - 1, item, maxItemLen);
        if (compare(item))
          break;
        pivot--;
      }
      if (ignoreCase && caseSensitiveBehaviour == 0) {
        // Prefer an item whose case matches exactly.
        for (int i = pivot; i < lb->Length(); i++) {
          lb->GetValue(i, item, maxItemLen);
          if (CompareNCaseInsensitive(word, item, lenWord))
            break;
          if (!std::strncmp(word, item, lenWord)) {
            pivot = i;
            break;
          }
        }
      }
      location = pivot;
    } else if (cond < 0) {
      end = pivot - 1;
    } else {
      start = pivot + 1;
    }
  }
  if (location == -1 && autoHide)
    Cancel();
  else
    lb->Select(location);
}
