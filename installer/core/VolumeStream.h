// The installer file and the numbered volume files that continue its
// archive, read as one seekable range.
#pragma once

#include <vector>

#include "Strings.h"
#include "Streams.h"

namespace jamorin {

// Base name and first number of the volumes that continue the installer
// file at path; false when volume names do not apply.
bool VolumeBaseName(const WideString &path, Int32 style, WideString &base, UInt32 &firstNumber);

class CVolumeStream final : public ISeekableSource, private RefCountedObject {
public:
  HRESULT QueryInterface(const IID &iid, void **out) override;
  JAMORIN_REFCOUNTING
  HRESULT Read(void *data, UInt32 size, UInt32 *count) override;
  HRESULT Seek(Int64 offset, UInt32 origin, UInt64 *resultPos) override;

  bool OpenFirstVolume(const WideString &path);
  // Appends the numbered volumes that follow modulePath under the given
  // naming style.
  bool OpenFurtherVolumes(const WideString &modulePath, Int32 style);

  struct Volume {
    ComPtr<CFileSource> source;
    UInt64 size = 0;
    UInt64 start = 0;
    UInt64 sourcePosition = 0;
  };

  UInt64 position = 0;
  UInt64 totalSize = 0;
  UInt32 currentVolume = 0;
  std::vector<Volume> volumes;

private:
  bool OpenVolume(const WideString &path);
  HRESULT ComputeOffsets();
};

} // namespace jamorin
