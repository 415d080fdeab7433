// A growable array with one movable gap, so that runs of insertions and
// deletions at one place cost only one move of the gap.
#ifndef JARNEL_SPLITVECTOR_H
#define JARNEL_SPLITVECTOR_H

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>

#include "Platform.h"

#ifdef __linux__
#include <sys/mman.h>

#include <cerrno>
#include <unistd.h>
#endif

template <typename T> class SplitVector {
  static_assert(std::is_trivially_copyable_v<T>, "elements are moved as bytes");

protected:
  T *body = nullptr;
  int lengthAllocated = 0;
  int lengthBody = 0;
  int lengthBeforeGap = 0;
  int lengthGap = 0;
  int growStep = 8;
  bool mapped = false;
  // Mapped storage sits at the start of a larger reservation of address
  // space (no memory until used) so that it grows in place.
  size_t reservedBytes = 0;

  // Moves the gap so that it starts at position.
  void GapTo(int position) {
    if (position != lengthBeforeGap) {
      if (position < lengthBeforeGap) {
        std::memmove(body + position + lengthGap, body + position, sizeof(T) * (lengthBeforeGap - position));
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
      const long long wanted = static_cast<long long>(lengthAllocated) + insertionLength + growStep;
      ReAllocate(wanted < INT_MAX ? static_cast<int>(wanted) : INT_MAX);
    }
    return true;
  }

#ifdef __linux__
  // Storage of at least this many bytes is mapped memory.
  static constexpr size_t mapThreshold = size_t(1) << 20;

  static size_t PageSize() {
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return page;
  }

  // Moves the whole pages at src to dst (a mapping of our own) without
  // copying them.  The kernel moves only pages of one mapping at a time, so
  // a range that earlier moves split is taken in parts; whatever cannot be
  // moved is copied.
  static void MovePages(char *src, char *dst, size_t len) {
    if (len == 0)
      return;
    if (mremap(src, len, len, MREMAP_MAYMOVE | MREMAP_FIXED, dst) != MAP_FAILED)
      return;
    const size_t page = PageSize();
    if (errno != EFAULT || len <= page) {
      std::memcpy(dst, src, len);
      return;
    }
    const size_t half = std::max(page, len / 2 / page * page);
    MovePages(src, dst, half);
    MovePages(src + half, dst + half, len - half);
  }

  // Moves what follows the gap, the bytes from tailStart to oldBytes, on by
  // delta (whole pages) within a mapping already grown to oldBytes + delta:
  // its whole pages are remapped, last first, in pieces no longer than
  // delta so that no piece lands on itself, and fresh pages take the place
  // each piece leaves (the next piece's destination, or the gap); only the
  // part of a page before the first whole one is copied.
  static void ShiftTail(char *base, size_t tailStart, size_t oldBytes, size_t delta) {
    const size_t page = PageSize();
    const size_t tailFirst = std::min(oldBytes, (tailStart + page - 1) / page * page);
    for (size_t end = oldBytes; end > tailFirst;) {
      const size_t start = end - tailFirst > delta ? end - delta : tailFirst;
      MovePages(base + start, base + start + delta, end - start);
      if (mmap(base + start, end - start, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
          MAP_FAILED)
        throw std::bad_alloc();
      end = start;
    }
    std::memcpy(base + tailStart + delta, base + tailStart, tailFirst - tailStart);
  }

  // Grows mapped storage.  Within its reservation the mapping grows in place
  // and only what follows the gap moves, so that growing at the end of the
  // text costs nothing but the new pages.  Past it, a new reservation of
  // twice the size takes the pages before the gap at the same offsets and
  // the pages after it at the new end; only the two pages the gap's ends
  // fall in are copied.
  void GrowMapped(size_t newBytes) {
    const size_t page = PageSize();
    newBytes = (newBytes + page - 1) / page * page;
    const size_t oldBytes = sizeof(T) * static_cast<size_t>(lengthAllocated);
    const size_t beforeBytes = sizeof(T) * static_cast<size_t>(lengthBeforeGap);
    const size_t tailStart = sizeof(T) * static_cast<size_t>(lengthBeforeGap + lengthGap);
    const size_t tailBytes = sizeof(T) * static_cast<size_t>(lengthBody - lengthBeforeGap);
    char *old = reinterpret_cast<char *>(body);
    if (mapped && newBytes <= reservedBytes) {
      if (mprotect(old + oldBytes, newBytes - oldBytes, PROT_READ | PROT_WRITE) != 0)
        throw std::bad_alloc();
      ShiftTail(old, tailStart, oldBytes, newBytes - oldBytes);
    } else {
      size_t reserve = 2 * newBytes;
      void *m = mmap(nullptr, reserve, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
      if (m == MAP_FAILED) {
        // No room for the reservation: just what is asked.
        reserve = newBytes;
        m = mmap(nullptr, reserve, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
      }
      if (m == MAP_FAILED)
        throw std::bad_alloc();
      if (mprotect(m, newBytes, PROT_READ | PROT_WRITE) != 0) {
        munmap(m, reserve);
        throw std::bad_alloc();
      }
      char *base = static_cast<char *>(m);
      if (old != nullptr && !mapped) {
        // Storage from the allocator, smaller than the threshold: copied.
        std::memcpy(base, old, beforeBytes);
        std::memcpy(base + newBytes - tailBytes, old + tailStart, tailBytes);
        std::free(body);
      } else if (old != nullptr) {
        // Mapped storage is whole pages, so the tail moves by whole pages.
        const size_t delta = newBytes - oldBytes;
        const size_t headPages = beforeBytes / page * page;
        const size_t tailFirst = std::min(oldBytes, (tailStart + page - 1) / page * page);
        std::memcpy(base + headPages, old + headPages, beforeBytes - headPages);
        std::memcpy(base + tailStart + delta, old + tailStart, tailFirst - tailStart);
        MovePages(old, base, headPages);
        MovePages(old + tailFirst, base + tailFirst + delta, oldBytes - tailFirst);
        munmap(old, reservedBytes);
      }
      mapped = true;
      reservedBytes = reserve;
      body = reinterpret_cast<T *>(base);
    }
    const int newLength = static_cast<int>(std::min<size_t>(newBytes / sizeof(T), INT_MAX));
    lengthGap += newLength - lengthAllocated;
    lengthAllocated = newLength;
  }
#endif

  void Release() {
#ifdef __linux__
    if (mapped) {
      munmap(body, reservedBytes);
      mapped = false;
      reservedBytes = 0;
      return;
    }
#endif
    std::free(body);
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
  ~SplitVector() {
    Release();
  }

  int GetGrowSize() const {
    return growStep;
  }
  void SetGrowSize(int growSize) {
    growStep = growSize;
  }
  int Allocated() const {
    return lengthAllocated;
  }
  int GapLength() const {
    return lengthGap;
  }

  // Grows the storage to newLength slots; never shrinks it.  The gap stays
  // where it is and takes the new slots; what follows the gap moves to the
  // new end.  Large storage is mapped memory whose pages are moved by
  // remapping them rather than by copying, so that growing costs about the
  // same at any size; smaller storage is resized by the allocator.
  void ReAllocate(int newLength) {
    if (newLength <= lengthAllocated)
      return;
    const size_t newBytes = sizeof(T) * static_cast<size_t>(newLength);
#ifdef __linux__
    if (mapped || newBytes >= mapThreshold) {
      GrowMapped(newBytes);
      return;
    }
#endif
    const int lengthAfterGap = lengthBody - lengthBeforeGap;
    T *newBody = static_cast<T *>(std::realloc(body, newBytes));
    if (newBody == nullptr)
      throw std::bad_alloc();
    if (lengthAfterGap > 0)
      std::memmove(newBody + newLength - lengthAfterGap, newBody + lengthBeforeGap + lengthGap,
                   sizeof(T) * lengthAfterGap);
    body = newBody;
    lengthGap += newLength - lengthAllocated;
    lengthAllocated = newLength;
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

  int Length() const {
    return lengthBody;
  }

  // A pointer to the element at position (inside the vector) and, in runEnd,
  // the position where the contiguous storage holding it ends: the gap, or
  // the end of the vector.  Lets a scan read the text without copying it or
  // moving the gap.
  const T *RunAt(int position, int &runEnd) const {
    if (position < lengthBeforeGap) {
      runEnd = lengthBeforeGap;
      return body + position;
    }
    runEnd = lengthBody;
    return body + lengthGap + position;
  }

  // Whether p points into this vector's storage (which an insertion may
  // move or free).
  bool Holds(const T *p) const {
    return body && std::less_equal<const T *>()(body, p) && std::less<const T *>()(p, body + lengthAllocated);
  }

  void Insert(int position, T value) {
    PLATFORM_ASSERT((position >= 0) && (position <= lengthBody));
    if ((position < 0) || (position > lengthBody))
      return;
    // The gap goes to the caret first, so that growing moves only what
    // follows it.
    GapTo(position);
    if (!RoomFor(1))
      return;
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
      GapTo(position);
      if (!RoomFor(insertLength))
        return;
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
      GapTo(positionToInsert);
      if (!RoomFor(insertLength))
        return;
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
      Release();
      Init();
    } else if (deleteLength > 0) {
      GapTo(position);
      lengthBody -= deleteLength;
      lengthGap += deleteLength;
    }
  }

  void DeleteAll() {
    DeleteRange(0, lengthBody);
  }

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
    GapTo(lengthBody);
    if (!RoomFor(1) && lengthGap < 1)
      ReAllocate(INT_MAX);
    body[lengthBody] = T();
    return body;
  }
};

#endif
