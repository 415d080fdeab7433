// Reference-counted objects with interface tables identified by 16-byte ids.
#pragma once

#include <cstring>
#include <utility>

#include "Types.h"

namespace jamorin {

struct IID {
  Byte bytes[16];
};

inline bool operator==(const IID &a, const IID &b) {
  return std::memcmp(a.bytes, b.bytes, 16) == 0;
}

// Every interface of the program: the fixed family prefix, then
// 00 00 00 GG 00 NN 00 00.
constexpr IID MakeInterfaceId(Byte group, Byte number) {
  return IID{{0x4A, 0x61, 0x6D, 0x6F, 0x72, 0x69, 0x6E, 0x31, //
              0x00, 0x00, 0x00, group, 0x00, number, 0x00, 0x00}};
}

// The generic interface: {00000000-0000-0000-C000-000000000046}.
struct IUnknown {
  static constexpr IID kIid{{0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  virtual HRESULT QueryInterface(const IID &iid, void **out) = 0;
  virtual UInt32 AddRef() = 0;
  virtual UInt32 Release() = 0;

protected:
  ~IUnknown() = default;
};

// Owning pointer: takes a reference on assignment, releases on
// reassignment and destruction.
template <class T> class ComPtr {
public:
  ComPtr() = default;
  ComPtr(T *p) : p_(p) { // NOLINT(google-explicit-constructor)
    if (p_)
      p_->AddRef();
  }
  ComPtr(const ComPtr &o) : ComPtr(o.p_) {}
  ComPtr(ComPtr &&o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  ~ComPtr() { Release(); }
  ComPtr &operator=(T *p) {
    if (p)
      p->AddRef();
    T *old = p_;
    p_ = p;
    if (old)
      old->Release();
    return *this;
  }
  ComPtr &operator=(const ComPtr &o) { return *this = o.p_; }
  ComPtr &operator=(ComPtr &&o) noexcept {
    if (this != &o) {
      Release();
      p_ = o.p_;
      o.p_ = nullptr;
    }
    return *this;
  }
  void Release() {
    if (p_) {
      T *old = p_;
      p_ = nullptr;
      old->Release();
    }
  }
  // Takes over a reference that the caller already owns.
  void Attach(T *p) {
    Release();
    p_ = p;
  }
  T *Detach() {
    T *p = p_;
    p_ = nullptr;
    return p;
  }
  T *get() const { return p_; }
  T *operator->() const { return p_; }
  T &operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Out-parameter form for QueryInterface-style calls.
  T **Receive() {
    Release();
    return &p_;
  }

  template <class U> HRESULT QueryInterface(ComPtr<U> &out) const {
    return p_->QueryInterface(U::kIid, reinterpret_cast<void **>(out.Receive()));
  }

private:
  T *p_ = nullptr;
};

// Reference count shared by every object of the program; counts are plain.
class RefCountedObject {
protected:
  virtual ~RefCountedObject() = default;
  UInt32 refCount_ = 0;
};

#define JAMORIN_REFCOUNTING                                                                                            \
  UInt32 AddRef() override {                                                                                           \
    return ++refCount_;                                                                                                \
  }                                                                                                                    \
  UInt32 Release() override {                                                                                          \
    if (--refCount_ != 0)                                                                                              \
      return refCount_;                                                                                                \
    delete this;                                                                                                       \
    return 0;                                                                                                          \
  }

// Helper for QueryInterface implementations: answers iid when it names
// interface I (or IUnknown when unknownToo is set).
template <class I, class Obj> bool AnswerInterface(Obj *self, const IID &iid, void **out, bool unknownToo = false) {
  if (iid == I::kIid || (unknownToo && iid == IUnknown::kIid)) {
    *out = static_cast<I *>(self);
    self->AddRef();
    return true;
  }
  return false;
}

} // namespace jamorin
