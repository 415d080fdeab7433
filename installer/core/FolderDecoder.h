// Running one 7z folder: the codec table, the coder graph, the threaded
// mixer that joins the coders and the folder decoder on top of them.
#pragma once

#include <memory>
#include <vector>

#include "ArchiveCatalog.h"
#include "StreamBridge.h"
#include "Streams.h"

namespace jamorin {

// A codec's creator returns the new object through the interface its kind
// implies: IBlockFilter for a filter, ICoder for one input, else
// IMultiCoder; one reference belongs to the caller.
using CodecCreator = void *(*)();

struct CCodecEntry {
  CodecCreator createDecoder;
  CodecCreator createEncoder;
  UInt64 methodId;
  const WChar *name;
  UInt32 inputCount;
  bool isFilter;
};

inline constexpr UInt32 kCodecTableLimit = 64;

UInt32 RegisterCodecInfo(const CCodecEntry *entry);
UInt32 CodecCount();
const CCodecEntry *CodecAt(UInt32 index);

HRESULT CreateCoderForMethod(UInt64 methodId, ComPtr<IBlockFilter> *filter, ComPtr<ICoder> &coder,
                             ComPtr<IMultiCoder> &multiCoder, bool encode, bool wrapFilter);
HRESULT CreateCoderForMethod(UInt64 methodId, ComPtr<ICoder> &coder, ComPtr<IMultiCoder> &multiCoder, bool encode);

struct CCoderCounts {
  UInt32 inputCount;
  UInt32 outputCount;
  bool operator==(const CCoderCounts &o) const = default;
};

struct CCoderGraph {
  std::vector<CCoderCounts> coders;
  std::vector<NArchive::N7z::CBindLink> links;
  std::vector<UInt32> externalInputs;
  std::vector<UInt32> externalOutputs;
  std::vector<UInt64> methodIds;

  // Map a folder-wide stream index to (coder, stream within the coder);
  // an index past the last coder throws the integer 1.
  void FindInputSlot(UInt32 index, UInt32 &coder, UInt32 &stream) const;
  void FindOutputSlot(UInt32 index, UInt32 &coder, UInt32 &stream) const;
  bool SameShape(const CCoderGraph &o) const;
  static CCoderGraph FromFolder(const NArchive::N7z::CFolderRecord &folder);
};

class CMixerSlot final : public CWorkerThread {
public:
  CMixerSlot() = default;
  void RunJob() override { Run(nullptr); }
  void Run(IRatioProgress *progress);

  ComPtr<ICoder> coder;
  ComPtr<IMultiCoder> multiCoder;
  UInt32 inputCount = 0;
  UInt32 outputCount = 0;
  std::vector<UInt64> inputSizes, outputSizes;
  std::vector<const UInt64 *> inputSizeRefs, outputSizeRefs;
  HRESULT result = S_OK;
  std::vector<ComPtr<IByteSource>> inputs;
  std::vector<ComPtr<IByteSink>> outputs;
  std::vector<IByteSource *> inputArgs;
  std::vector<IByteSink *> outputArgs;

  IUnknown *Object() const {
    if (coder)
      return coder.get();
    return multiCoder.get();
  }
};

// Runs a coder graph: the main slot on the caller's thread, every other
// slot on a worker of its own, joined by stream bridges.
class CThreadedMixer final : public IMultiCoder, private RefCountedObject {
public:
  HRESULT QueryInterface(const IID &iid, void **out) override;
  JAMORIN_REFCOUNTING
  HRESULT Code(IByteSource *const *sources, const UInt64 *const *sourceSizes, UInt32 sourceCount,
               IByteSink *const *sinks, const UInt64 *const *sinkSizes, UInt32 sinkCount,
               IRatioProgress *progress) override;

  HRESULT SetGraph(const CCoderGraph &g);
  void ResetLinks();
  void SetSlotSizes(UInt32 index, const UInt64 *const *inSizes, const UInt64 *const *outSizes);
  void AddSimpleCoder(ICoder *c);
  void AddMultiCoder(IMultiCoder *c);
  void SetMainSlot(Int32 index) { mainSlot = index; }

  CCoderGraph graph;
  std::vector<std::unique_ptr<CStreamBridge>> bridges;
  Int32 mainSlot = 0;
  std::vector<std::unique_ptr<CMixerSlot>> slots;

private:
  ~CThreadedMixer() override;
  void BindStreams(IByteSource *const *sources, IByteSink *const *sinks);
};

class CFolderDecoder {
public:
  CFolderDecoder() = default;
  CFolderDecoder(const CFolderDecoder &) = delete;
  CFolderDecoder &operator=(const CFolderDecoder &) = delete;

  HRESULT DecodeFolder(ISeekableSource *archiveStream, UInt64 startPosition, const UInt64 *packSizes,
                       const NArchive::N7z::CFolderRecord &folder, IByteSink *sink, IRatioProgress *progress);

  bool graphRemembered = false;
  CCoderGraph rememberedGraph;
  ComPtr<CThreadedMixer> mixer;
  std::vector<ComPtr<IUnknown>> coderObjects;
};

} // namespace jamorin
