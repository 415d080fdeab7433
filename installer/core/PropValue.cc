#include "PropValue.h"

#include <cstdlib>
#include <cstring>

namespace jamorin {

BSTR SysAllocString(const WChar *text) {
  if (!text)
    return nullptr;
  size_t n = TextLength(text);
  // 4-byte length prefix (in bytes), then the units and a terminator.
  void *block = std::malloc(4 + (n + 1) * sizeof(WChar));
  if (!block)
    return nullptr;
  UInt32 bytes = static_cast<UInt32>(n * sizeof(WChar));
  std::memcpy(block, &bytes, 4);
  WChar *s = reinterpret_cast<WChar *>(static_cast<Byte *>(block) + 4);
  std::memcpy(s, text, (n + 1) * sizeof(WChar));
  return s;
}

void SysFreeString(BSTR s) {
  if (s)
    std::free(reinterpret_cast<Byte *>(s) - 4);
}

UInt32 SysStringLen(BSTR s) {
  if (!s)
    return 0;
  UInt32 bytes;
  std::memcpy(&bytes, reinterpret_cast<Byte *>(s) - 4, 4);
  return bytes / sizeof(WChar);
}

HRESULT VariantClear(PROPVARIANT *v) {
  if (v->vt == VT_BSTR)
    SysFreeString(v->bstrVal);
  v->vt = VT_EMPTY;
  v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
  v->uhVal = 0;
  return S_OK;
}

namespace {
bool IsSimpleTag(UInt16 t) {
  return (t >= 2 && t <= 7) || t == 10 || t == 11 || (t >= 16 && t <= 19) || (t >= 21 && t <= 23) || t == 64;
}
} // namespace

HRESULT CPropValue::Clear() {
  if (IsSimpleTag(vt)) {
    vt = VT_EMPTY;
    wReserved1 = 0;
    return S_OK;
  }
  return VariantClear(this);
}

HRESULT CPropValue::ClearOrMarkError() {
  HRESULT hr = Clear();
  if (hr != S_OK) {
    vt = VT_ERROR;
    scode = hr;
  }
  return hr;
}

HRESULT CPropValue::Detach(PROPVARIANT *dest) {
  CPropValue *d = static_cast<CPropValue *>(dest);
  HRESULT hr = d->Clear();
  if (hr != S_OK)
    return hr;
  std::memcpy(static_cast<void *>(dest), static_cast<PROPVARIANT *>(this), sizeof(PROPVARIANT));
  vt = VT_EMPTY;
  return S_OK;
}

void CPropValue::SetText(const WChar *text) {
  ClearOrMarkError();
  vt = VT_BSTR;
  wReserved1 = 0;
  bstrVal = SysAllocString(text);
  if (!bstrVal && text) {
    vt = VT_EMPTY;
    throw PropValueOutOfMemory{};
  }
}

void CPropValue::SetBool(bool b) {
  if (vt != VT_BOOL) {
    ClearOrMarkError();
    vt = VT_BOOL;
  }
  boolVal = b ? -1 : 0;
}

void CPropValue::SetUInt32(UInt32 v) {
  if (vt != VT_UI4) {
    ClearOrMarkError();
    vt = VT_UI4;
  }
  ulVal = v;
}

void CPropValue::SetUInt64(UInt64 v) {
  if (vt != VT_UI8) {
    ClearOrMarkError();
    vt = VT_UI8;
  }
  uhVal = v;
}

void CPropValue::SetFileTime(const FILETIME &t) {
  if (vt != VT_FILETIME) {
    ClearOrMarkError();
    vt = VT_FILETIME;
  }
  filetime = t;
}

} // namespace jamorin
