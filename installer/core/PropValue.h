// Property values of archive items: a PROPVARIANT-shaped record and the
// helper that fills it.
#pragma once

#include "Strings.h"
#include "Types.h"

namespace jamorin {

// Length-prefixed UTF-16 text owned by the value that holds it.
using BSTR = WChar *;

enum VarType : UInt16 {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_FILETIME = 64
};

struct PROPVARIANT {
  UInt16 vt;
  UInt16 wReserved1;
  UInt16 wReserved2;
  UInt16 wReserved3;
  union {
    Int16 boolVal;
    Int32 scode;
    UInt32 ulVal;
    UInt64 uhVal;
    Int64 hVal;
    FILETIME filetime;
    BSTR bstrVal;
  };
};
static_assert(sizeof(PROPVARIANT) == 16);

// Stand-ins of the system's text and value calls.
BSTR SysAllocString(const WChar *text);
void SysFreeString(BSTR s);
UInt32 SysStringLen(BSTR s);
HRESULT VariantClear(PROPVARIANT *v);

class CPropValue : public PROPVARIANT {
public:
  CPropValue() {
    vt = VT_EMPTY;
    wReserved1 = wReserved2 = wReserved3 = 0;
    uhVal = 0;
  }
  CPropValue(const CPropValue &) = delete;
  CPropValue &operator=(const CPropValue &) = delete;
  ~CPropValue() { Clear(); }

  HRESULT Clear();
  HRESULT ClearOrMarkError();
  HRESULT Detach(PROPVARIANT *dest);
  void SetText(const WChar *text);
  void SetBool(bool b);
  void SetUInt32(UInt32 v);
  void SetUInt64(UInt64 v);
  void SetFileTime(const FILETIME &t);
};

// Exception text raised when SetText cannot allocate.
struct PropValueOutOfMemory {
  const char *text = "out of memory";
};

} // namespace jamorin
