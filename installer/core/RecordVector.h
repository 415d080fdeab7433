// Growable array of fixed-size records on which every list is built.
#pragma once

#include <cstring>
#include <new>
#include <type_traits>

#include "Types.h"

namespace jamorin {

// Integer exceptions raised by Reserve.
inline constexpr int kVectorCapacityNegative = 0x100EC1;
inline constexpr int kVectorSizeOverflow = 0x100EC2;
inline constexpr int kVectorOutOfMemory = 0x100EC3;

class RecordVector {
public:
  explicit RecordVector(UInt32 itemSize) : itemSize_(itemSize) {}
  RecordVector(const RecordVector &) = delete;
  RecordVector &operator=(const RecordVector &) = delete;
  virtual ~RecordVector();
  virtual void RemoveRange(Int32 index, Int32 num);

  void Reserve(Int32 newCapacity);
  // Raw form used to test the limits: newCapacity as an unsigned count.
  void ReserveRaw(UInt32 newCapacity);
  void GrowForOne();
  void MoveItems(Int32 to, Int32 from);
  void RemoveLast() { RemoveRange(count_ - 1, 1); }
  void TruncateFrom(Int32 index) { RemoveRange(index, count_ - index); }
  void Clear() { TruncateFrom(0); }
  void ClearAndFree();

  Int32 Capacity() const { return capacity_; }
  Int32 Count() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }

protected:
  void *ItemAt(Int32 i) const { return static_cast<Byte *>(items_) + static_cast<size_t>(i) * itemSize_; }
  void DestroyBase();

  Int32 capacity_ = 0;
  Int32 count_ = 0;
  void *items_ = nullptr;
  UInt32 itemSize_;
};

// Vector of plain records (bytes, integers, 64-bit values, pointers).
template <class T> class CRecordVector : public RecordVector {
  static_assert(std::is_trivially_copyable_v<T>);

public:
  CRecordVector() : RecordVector(sizeof(T)) {}
  Int32 Add(const T &v) {
    GrowForOne();
    static_cast<T *>(items_)[count_] = v;
    return count_++;
  }
  void Insert(Int32 index, const T &v) {
    GrowForOne();
    MoveItems(index + 1, index);
    count_++;
    static_cast<T *>(items_)[index] = v;
  }
  T &operator[](Int32 i) { return static_cast<T *>(items_)[i]; }
  const T &operator[](Int32 i) const { return static_cast<const T *>(items_)[i]; }
  T &Back() { return (*this)[count_ - 1]; }
};

// Vector of owned objects: removed elements are destroyed.
template <class T> class CObjectVector : public RecordVector {
public:
  CObjectVector() : RecordVector(sizeof(T *)) {}
  ~CObjectVector() override {
    ClearObjects();
    DestroyBase();
  }
  void RemoveRange(Int32 index, Int32 num) override {
    if (index < 0)
      return;
    if (num > count_ - index)
      num = count_ - index;
    for (Int32 i = 0; i < num; i++)
      delete Ptr(index + i);
    RecordVector::RemoveRange(index, num);
  }
  // Takes ownership of obj.
  Int32 AddOwned(T *obj) {
    GrowForOne();
    static_cast<T **>(items_)[count_] = obj;
    return count_++;
  }
  T &Add(const T &v) { return *Ptr(AddOwned(new T(v))); }
  T &AddNew() { return *Ptr(AddOwned(new T())); }
  T &operator[](Int32 i) { return *Ptr(i); }
  const T &operator[](Int32 i) const { return *Ptr(i); }

private:
  T *Ptr(Int32 i) const { return static_cast<T **>(items_)[i]; }
  void ClearObjects() {
    for (Int32 i = 0; i < count_; i++)
      delete Ptr(i);
    count_ = 0;
  }
};

} // namespace jamorin
