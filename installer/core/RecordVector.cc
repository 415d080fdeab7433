#include "RecordVector.h"

#include <cstdlib>

namespace jamorin {

RecordVector::~RecordVector() {
  DestroyBase();
}

void RecordVector::DestroyBase() {
  // The base destructor only frees: derived vectors destroyed their
  // objects already.
  std::free(items_);
  items_ = nullptr;
  capacity_ = count_ = 0;
}

void RecordVector::Reserve(Int32 newCapacity) {
  ReserveRaw(static_cast<UInt32>(newCapacity));
}

void RecordVector::ReserveRaw(UInt32 newCapacity) {
  if (static_cast<Int32>(newCapacity) == capacity_)
    return;
  if (newCapacity >= 0x80000000u)
    throw kVectorCapacityNegative;
  UInt64 bytes = static_cast<UInt64>(newCapacity) * itemSize_;
  if (bytes > 0xFFFFFFFFu)
    throw kVectorSizeOverflow;
  void *p = nullptr;
  if (bytes != 0) {
    p = std::malloc(static_cast<size_t>(bytes));
    if (!p)
      throw kVectorOutOfMemory;
  }
  Int32 keep = count_ < static_cast<Int32>(newCapacity) ? count_ : static_cast<Int32>(newCapacity);
  if (keep > 0)
    std::memcpy(p, items_, static_cast<size_t>(keep) * itemSize_);
  std::free(items_);
  items_ = p;
  capacity_ = static_cast<Int32>(newCapacity);
}

void RecordVector::GrowForOne() {
  if (count_ != capacity_)
    return;
  Int32 delta = 1;
  if (capacity_ >= 64)
    delta = capacity_ / 4;
  else if (capacity_ >= 8)
    delta = 8;
  Reserve(capacity_ + delta);
}

void RecordVector::MoveItems(Int32 to, Int32 from) {
  std::memmove(ItemAt(to), ItemAt(from), static_cast<size_t>(count_ - from) * itemSize_);
}

void RecordVector::RemoveRange(Int32 index, Int32 num) {
  // RemoveLast on an empty vector asks for index -1: nothing to remove.
  if (index < 0)
    return;
  if (num > count_ - index)
    num = count_ - index;
  if (num > 0) {
    MoveItems(index, index + num);
    count_ -= num;
  }
}

void RecordVector::ClearAndFree() {
  Clear();
  std::free(items_);
  items_ = nullptr;
  capacity_ = count_ = 0;
}

} // namespace jamorin
