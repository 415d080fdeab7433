/*
 * Records which value each indicator has along the text, as runs held in a linked list ordered by
 * indicator number. Fills go to the current indicator, whose entry is made when first needed and
 * removed once it is empty. Insertions and deletions of text have to be passed on to this list, so
 * that the runs keep matching the document's length. The pointer to the current entry is a cache
 * and is cleared when entries are deleted.
 */
#include "Decoration.h"

DecorationList::~DecorationList() {
  Decoration *deco = first;
  while (deco) {
    Decoration *decoNext = deco->next;
    delete deco;
    deco = decoNext;
  }
  first = nullptr;
  fillDecoration = nullptr;
}

Decoration *DecorationList::DecorationFromIndicator(int indicator) {
  for (Decoration *deco = first; deco; deco = deco->next) {
    if (deco->indicator == indicator)
      return deco;
  }
  return nullptr;
}

Decoration *DecorationList::Create(int indicator, int length) {
  fillIndicator = indicator;
  Decoration *decoNew = new Decoration(indicator);
  decoNew->runs.InsertSpace(0, length);

  // Keep the list ordered by indicator number.
  Decoration **pdeco = &first;
  // Holding the address of a link lets the head and the middle of the list be handled alike. With
  // 2 and 8 present, 5 stops at the link to 8 and goes in before it.
  while (*pdeco && (*pdeco)->indicator < indicator)
    pdeco = &((*pdeco)->next);
  decoNew->next = *pdeco;
  *pdeco = decoNew;
  return decoNew;
}

void DecorationList::Delete(int indicator) {
  Decoration **pdeco = &first;
  while (*pdeco) {
    if ((*pdeco)->indicator == indicator) {
      Decoration *decoToDelete = *pdeco;
      *pdeco = decoToDelete->next;
      if (fillDecoration == decoToDelete)
        fillDecoration = nullptr;
      delete decoToDelete;
      fillDecoration = nullptr;
      return;
    }
    pdeco = &((*pdeco)->next);
  }
}

void DecorationList::SetCurrentIndicator(int indicator) {
  fillIndicator = indicator;
  fillDecoration = DecorationFromIndicator(indicator);
  fillValue = 1;
}

void DecorationList::SetCurrentValue(int value) {
  // Value 0 means that the indicator is not set, so 1 takes its place.
  fillValue = value ? value : 1;
}

bool DecorationList::FillRange(int &position, int value, int &fillLength) {
  if (!fillDecoration) {
    fillDecoration = DecorationFromIndicator(fillIndicator);
    if (!fillDecoration)
      fillDecoration = Create(fillIndicator, documentLength);
  }
  const bool changed = fillDecoration->runs.FillRange(position, value, fillLength);
  // Filling with 0 can leave the entry without any set value. It is then dropped, and the next
  // fill creates it again.
  if (fillDecoration->Empty())
    Delete(fillIndicator);
  return changed;
}

void DecorationList::InsertSpace(int position, int insertLength) {
  // Taken before the length grows, or an insertion at the old end could not be recognised.
  const bool atEnd = position == documentLength;
  documentLength += insertLength;
  for (Decoration *deco = first; deco; deco = deco->next) {
    deco->runs.InsertSpace(position, insertLength);
    if (atEnd) {
      // No indicator grows past the old end of the text.
      int fillPosition = position;
      int fillLength = insertLength;
      deco->runs.FillRange(fillPosition, 0, fillLength);
    }
  }
}

void DecorationList::DeleteRange(int position, int deleteLength) {
  documentLength -= deleteLength;
  for (Decoration *deco = first; deco; deco = deco->next)
    deco->runs.DeleteRange(position, deleteLength);
  DeleteAnyEmpty();
}

void DecorationList::DeleteAnyEmpty() {
  Decoration *deco = first;
  while (deco) {
    if ((documentLength == 0) || deco->Empty()) {
      Delete(deco->indicator);
      // Delete has freed deco, so its next link is gone and the walk starts again at the head.
      deco = first;
    } else {
      deco = deco->next;
    }
  }
}

int DecorationList::AllOnFor(int position) const {
  int mask = 0;
  for (const Decoration *deco = first; deco; deco = deco->next) {
    // Indicators 3 and 5 set at this position give 8 + 32 = 40. Those from 32 up have no bit in
    // the mask.
    if (deco->runs.ValueAt(position) && deco->indicator < 32)
      mask |= 1 << deco->indicator;
  }
  return mask;
}

int DecorationList::ValueAt(int indicator, int position) {
  const Decoration *deco = DecorationFromIndicator(indicator);
  return deco ? deco->runs.ValueAt(position) : 0;
}

int DecorationList::Start(int indicator, int position) {
  const Decoration *deco = DecorationFromIndicator(indicator);
  return deco ? deco->runs.StartRun(position) : 0;
}

int DecorationList::End(int indicator, int position) {
  const Decoration *deco = DecorationFromIndicator(indicator);
  return deco ? deco->runs.EndRun(position) : 0;
}
