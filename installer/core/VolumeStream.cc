/*
 * Presents the installer file and its numbered continuation files as one seekable byte range.
 * Opening the first file empties the volume list; further volumes are appended until a name fails
 * to open, and after either step the start offsets and total are recomputed and the position
 * returns to 0. Read finds the volume that holds the position and takes bytes from that one alone,
 * so a caller who wants more must call again.
 */
#include "VolumeStream.h"

#include <cstdio>

namespace jamorin {

// The last extension is dropped before the number is looked for: "/x/name.001.exe" leaves
// "/x/name.001", which gives base "/x/name" and first number 1 + 1 = 2, the installer itself being
// volume 1.
bool VolumeBaseName(const WideString &path, Int32 style, WideString &base, UInt32 &firstNumber) {
  Int32 dot = path.ReverseFind(u'.');
  if (dot <= 0)
    return false;
  WideString rest = path.Left(dot);
  Int32 dot2 = rest.ReverseFind(u'.');
  auto followedByZeros = [&](Int32 d) {
    return d + 2 < rest.Len() + 1 && d + 2 <= rest.Len() && rest[d + 1] == u'0' && rest[d + 2] == u'0';
  };
  auto numberAfter = [&](Int32 d) {
    UInt32 n = 0;
    for (Int32 i = d + 1; i < rest.Len() && rest[i] >= u'0' && rest[i] <= u'9'; i++)
      n = n * 10 + (rest[i] - u'0');
    return n;
  };
  if (style == 0) {
    if (dot2 <= 0 || !followedByZeros(dot2))
      return false;
  } else {
    // Without a dot and exactly three characters at the end, the whole rest is the base:
    // "/x/a.b.exe" gives "/x/a.b" and number 1.
    if (dot2 < 0 || dot2 != rest.Len() - 4 || !followedByZeros(dot2)) {
      base = rest;
      firstNumber = 1;
      return true;
    }
  }
  firstNumber = numberAfter(dot2) + 1;
  base = rest.Left(dot2);
  return true;
}

HRESULT CVolumeStream::QueryInterface(const IID &iid, void **out) {
  if (iid == IUnknown::kIid || iid == IByteSource::kIid || iid == ISeekableSource::kIid) {
    *out = static_cast<ISeekableSource *>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

bool CVolumeStream::OpenVolume(const WideString &path) {
  volumes.emplace_back();
  Volume &v = volumes.back();
  v.source = new CFileSource();
  if (v.source->file.Open(WideToUtf8(path)) && v.source->file.GetLength(v.size))
    return true;
  volumes.pop_back();
  return false;
}

HRESULT CVolumeStream::ComputeOffsets() {
  UInt64 sum = 0;
  for (Volume &v : volumes) {
    v.start = sum;
    // A move by 0 only asks where the source stands, so that the remembered sourcePosition is true
    // before Read relies on it.
    HRESULT hr = v.source->Seek(0, STREAM_SEEK_CUR, &v.sourcePosition);
    if (hr != S_OK)
      return hr;
    sum += v.size;
  }
  position = 0;
  currentVolume = 0;
  totalSize = sum;
  return S_OK;
}

bool CVolumeStream::OpenFirstVolume(const WideString &path) {
  volumes.clear();
  if (!OpenVolume(path))
    return false;
  return ComputeOffsets() == S_OK;
}

bool CVolumeStream::OpenFurtherVolumes(const WideString &modulePath, Int32 style) {
  if (volumes.empty())
    return false;
  WideString base;
  UInt32 n = 0;
  if (!VolumeBaseName(modulePath, style, base, n))
    return false;
  for (;; n++) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%03u", n);
    WideString name = base;
    name += Utf8ToWide(suffix);
    if (!OpenVolume(name))
      break;
  }
  ComputeOffsets();
  return true;
}

HRESULT CVolumeStream::Seek(Int64 offset, UInt32 origin, UInt64 *resultPos) {
  UInt64 basePos;
  switch (origin) {
  case STREAM_SEEK_SET:
    basePos = 0;
    break;
  case STREAM_SEEK_CUR:
    basePos = position;
    break;
  case STREAM_SEEK_END:
    basePos = totalSize;
    break;
  default:
    return STG_E_INVALIDFUNCTION;
  }
  // Unsigned addition wraps, so negative offsets work: 150 plus -10 gives 140. The end is checked
  // in Read, not here.
  position = basePos + static_cast<UInt64>(offset);
  if (resultPos)
    *resultPos = position;
  return S_OK;
}

HRESULT CVolumeStream::Read(void *data, UInt32 size, UInt32 *count) {
  if (count)
    *count = 0;
  if (size == 0)
    return S_OK;
  if (position == totalSize)
    return S_OK;
  if (position > totalSize)
    return E_FAIL;
  // Halving search from the remembered volume.
  UInt32 lo = 0, hi = static_cast<UInt32>(volumes.size());
  UInt32 mid = currentVolume < hi ? currentVolume : 0;
  // The search ends because position is below totalSize here and the volumes adjoin. Empty volumes
  // are stepped over, since position >= start + 0 moves lo on.
  for (;;) {
    const Volume &v = volumes[mid];
    if (position < v.start)
      hi = mid;
    else if (position >= v.start + v.size)
      lo = mid + 1;
    else
      break;
    mid = (lo + hi) / 2;
  }
  currentVolume = mid;
  Volume &v = volumes[mid];
  UInt64 inVolume = position - v.start;
  if (inVolume != v.sourcePosition) {
    HRESULT hr = v.source->Seek(static_cast<Int64>(inVolume), STREAM_SEEK_SET, &v.sourcePosition);
    if (hr != S_OK)
      return hr;
  }
  UInt64 left = v.size - inVolume;
  if (size > left)
    size = static_cast<UInt32>(left);
  UInt32 got = 0;
  HRESULT hr = v.source->Read(data, size, &got);
  position += got;
  v.sourcePosition += got;
  if (count)
    *count = got;
  return hr;
}

} // namespace jamorin
