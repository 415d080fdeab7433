// Basic integer types and result codes shared by the whole installer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace jamorin {

using Byte = std::uint8_t;
using Int16 = std::int16_t;
using UInt16 = std::uint16_t;
using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;

// 32-bit result codes of every archive-side operation.
using HRESULT = std::int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);

// Turns a system error number into its HRESULT form (0x8007xxxx).
constexpr HRESULT HResultFromSystemError(UInt32 e) {
  return static_cast<HRESULT>((e & 0xFFFFu) | 0x80070000u);
}

// Windows-style file time: 100 ns units since 1601-01-01.
struct FILETIME {
  UInt32 dwLowDateTime;
  UInt32 dwHighDateTime;
};

} // namespace jamorin
