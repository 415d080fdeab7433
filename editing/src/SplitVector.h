// A growable array with one movable gap, so that runs of insertions and
// deletions at one place cost only one move of the gap.
#ifndef JARNEL_SPLITVECTOR_H
#define JARNEL_SPLITVECTOR_H

#include <climits>
#include <cstring>
#include <functional>
#include <type_traits>

#include "Platform.h"

template <typename T>
class SplitVector {
  static_assert(std::is_trivially_copyable_v<T>, "elements are moved as bytes");

protected:
  T *body = nullptr;
  int lengthAllocated = 0;
  int lengthBody = 0;
  int lengthBeforeGap = 0;
  int lengthGap = 0;
  int growStep = 8;

  // Moves the gap so that it starts at position.
  void GapTo(int position) {
    if (position != lengthBeforeGap) {
      if (position < lengthBeforeGap) {
        std::memmove(body + position + lengthGap, body + position,
                     sizeof(T) * (lengthBeforeGap - position));
      } else {
        std::memmove(body + lengthBeforeGap, body + lengthBeforeGap + lengthGap,
                     sizeof(T) * (position - lengthBeforeGap));
      }
      lengthBeforeGap = position;
    }
  }

  // Makes sure the gap can take insertionLength elements and still keep one
  // free slot; false, with nothing changed, when the length would pass
  // MaxLength.
  bool RoomFor(int insertionLength) {
    if (insertionLength < 0 || insertionLength > MaxLength - lengthBody)
      return false;
    if (lengthGap <= insertionLength) {
      while (growStep < lengthAllocated / 6)
        growStep *= 2;
      const long long wanted =
          static_cast<long long>(lengthAllocated) + insertionLength + growStep;
      ReAllocate(wanted < INT_MAX ? static_cast<int>(wanted) : INT_MAX);
    }
    return true;
  }

  void Init() {
    body = nullptr;
    growStep = 8;
    lengthAllocated = 0;
    lengthBody = 0;
    lengthBeforeGap = 0;
    lengthGap = 0;
  }

public:
  // The most elements a vector holds: positions are ints, and one slot
  // stays free for the terminator of BufferPointer.
  static constexpr int MaxLength = INT_MAX - 1;

  SplitVector() = default;
  SplitVector(const SplitVector &) = delete;
  SplitVector &operator=(const SplitVector &) = delete;
  ~SplitVector() { delete[] body; }

  int GetGrowSize() const { return growStep; }
  void SetGrowSize(int growSize) { growStep = growSize; }
  int Allocated() const { return lengthAllocated; }
  int GapLength() const { return lengthGap; }

  // Grows the storage to newLength slots; never shrinks it.
  void ReAllocate(int newLength) {
    if (newLength > lengthAllocated) {
      GapTo(lengthBody);
      T *newBody = new T[newLength];
      if (body != nullptr) {
        if (lengthBody)
          std::memcpy(newBody, body, sizeof(T) * lengthBody);
        delete[] body;
      }
      body = newBody;
      lengthGap += newLength - lengthAllocated;
      lengthAllocated = newLength;
    }
  }

  // The element at position, or a zero value outside the vector.
  T ValueAt(int position) const {
    if (position < lengthBeforeGap) {
      if (position < 0)
        return T();
      return body[position];
    }
    if (position >= lengthBody)
      return T();
    return body[lengthGap + position];
  }

  void SetValueAt(int position, T value) {
    if (position < lengthBeforeGap) {
      PLATFORM_ASSERT(position >= 0);
      if (position < 0)
        return;
      body[position] = value;
    } else {
      PLATFORM_ASSERT(position < lengthBody);
      if (position >= lengthBody)
        return;
      body[lengthGap + position] = value;
    }
  }

  T &operator[](int position) const {
    PLATFORM_ASSERT(position >= 0 && position < lengthBody);
    if (position < lengthBeforeGap)
      return body[position];
    return body[lengthGap + position];
  }

  int Length() const { return lengthBody; }

  // Whether p points into this vector's storage (which an insertion may
  // move or free).
  bool Holds(const T *p) const {
    return body && std::less_equal<const T *>()(body, p) &&
           std::less<const T *>()(p, body + lengthAllocated);
  }

  void Insert(int position, T value) {
    PLATFORM_ASSERT((position >= 0) && (position <= lengthBody));
    if ((position < 0) || (position > lengthBody))
      return;
    if (!RoomFor(1))
      return;
    GapTo(position);
    body[lengthBeforeGap] = value;
    lengthBody++;
    lengthBeforeGap++;
    lengthGap--;
  }

  // Inserts insertLength copies of value before position.
  void InsertValue(int position, int insertLength, T value) {
    PLATFORM_ASSERT((position >= 0) && (position <= lengthBody));
    if (insertLength > 0) {
      if ((position < 0) || (position > lengthBody))
        return;
      if (!RoomFor(insertLength))
        return;
      GapTo(position);
      for (int i = 0; i < insertLength; i++)
        body[lengthBeforeGap + i] = value;
      lengthBody += insertLength;
      lengthBeforeGap += insertLength;
      lengthGap -= insertLength;
    }
  }

  // Copies insertLength elements of s before positionToInsert.
  void InsertArray(int positionToInsert, const T *s, int insertLength) {
    PLATFORM_ASSERT((positionToInsert >= 0) && (positionToInsert <= lengthBody));
    if (insertLength > 0) {
      if ((positionToInsert < 0) || (positionToInsert > lengthBody))
        return;
      if (!RoomFor(insertLength))
        return;
      GapTo(positionToInsert);
      std::memcpy(body + lengthBeforeGap, s, sizeof(T) * insertLength);
      lengthBody += insertLength;
      lengthBeforeGap += insertLength;
      lengthGap -= insertLength;
    }
  }

  // Appends zero elements until the vector holds at least wantedLength.
  void EnsureLength(int wantedLength) {
    if (Length() < wantedLength)
      InsertValue(Length(), wantedLength - Length(), T());
  }

  void Delete(int position) {
    PLATFORM_ASSERT((position >= 0) && (position < lengthBody));
    if ((position < 0) || (position >= lengthBody))
      return;
    DeleteRange(position, 1);
  }

  void DeleteRange(int position, int deleteLength) {
    PLATFORM_ASSERT((position >= 0) && (position + deleteLength <= lengthBody));
    if ((position < 0) || ((position + deleteLength) > lengthBody))
      return;
    if ((position == 0) && (deleteLength == lengthBody)) {
      // Deleting everything releases the storage.
      delete[] body;
      Init();
    } else if (deleteLength > 0) {
      GapTo(position);
      lengthBody -= deleteLength;
      lengthGap += deleteLength;
    }
  }

  void DeleteAll() { DeleteRange(0, lengthBody); }

  // Copies retrieveLength elements from position into buffer, across the gap.
  void GetRange(T *buffer, int position, int retrieveLength) const {
    int range1Length = 0;
    if (position < lengthBeforeGap) {
      const int part1AfterPosition = lengthBeforeGap - position;
      range1Length = retrieveLength < part1AfterPosition ? retrieveLength : part1AfterPosition;
    }
    if (range1Length > 0)
      std::memcpy(buffer, body + position, sizeof(T) * range1Length);
    buffer += range1Length;
    position += range1Length + lengthGap;
    const int range2Length = retrieveLength - range1Length;
    if (range2Length > 0)
      std::memcpy(buffer, body + position, sizeof(T) * range2Length);
  }

  // Makes the content contiguous, terminated by a zero element, and returns
  // it.  Valid until the next change of the vector.
  T *BufferPointer() {
    if (!RoomFor(1) && lengthGap < 1)
      ReAllocate(INT_MAX);
    GapTo(lengthBody);
    body[lengthBody] = T();
    return body;
  }
};

#endif
