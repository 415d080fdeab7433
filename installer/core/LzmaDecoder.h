// LZMA decoder: the core state machine that decodes into a circular window
// which doubles as the dictionary, and the coder object over it.
#pragma once

#include "Streams.h"

namespace jamorin {

// Core result codes.
enum LzmaResult : int {
  kLzmaOk = 0,
  kLzmaDataError = 1,
  kLzmaOutOfMemory = 2,
  kLzmaUnsupported = 4,
  kLzmaBadParameter = 5
};

// Core status after a call.
enum LzmaStatus : int {
  kLzmaStatusNone = 0,
  kLzmaStatusEndMark = 1,
  kLzmaStatusLimitReached = 2,
  kLzmaStatusNeedsInput = 3,
  kLzmaStatusMaybeFinished = 4
};

constexpr UInt32 kLzmaHoldMax = 20;
inline constexpr UInt32 kLzmaEndMarkLen = 274;
inline constexpr UInt32 kLzmaBaseProbs = 1846;

struct CLzmaState {
  UInt32 lc = 0, lp = 0, pb = 0, dictSize = 0;
  UInt16 *probTable = nullptr;
  UInt32 probCount = 0;
  Byte *window = nullptr;
  UInt32 windowSize = 0;
  const Byte *inPtr = nullptr;
  UInt32 rcRange = 0, rcCode = 0;
  UInt32 windowPos = 0;
  UInt32 totalPos = 0;
  UInt32 historyLimit = 0;
  UInt32 lzState = 0;
  UInt32 repDist[4] = {1, 1, 1, 1};
  UInt32 pendingLen = 0;
  bool needRcInit = true;
  bool needProbReset = true;
  UInt32 holdCount = 0;
  Byte holdBytes[kLzmaHoldMax] = {};

  // Decodes the 5 property bytes.
  int DecodeProps(const Byte *data, UInt32 size);
  // Properties, probabilities and window.
  int Allocate(const Byte *data, UInt32 size);
  // Probabilities only (for a caller that sizes the window itself).
  int AllocateProbs(UInt32 count);
  int AllocateWindow(UInt32 size);
  void InitStream();
  int DecodeToWindow(UInt32 windowLimit, const Byte *src, size_t *srcCount, int mustEnd, int *status);
  void Free();
  void ResetProbsAndState();
  // Copies bytes of stored data into the window (used by LZMA2).
  void PutStored(const Byte *src, UInt32 size);

private:
  void CopyPending(UInt32 windowLimit);
  int DecodeReal(UInt32 windowLimit, const Byte *bufLimit);
  int TrialDecode(const Byte *buf, size_t size) const;
};

class CLzmaDecoder final : public ICoder, public ISetDecoderProps, public IBufferSizes, private RefCountedObject {
public:
  ~CLzmaDecoder() override;
  HRESULT QueryInterface(const IID &iid, void **out) override;
  JAMORIN_REFCOUNTING
  HRESULT Code(IByteSource *inStream, IByteSink *outStream, const UInt64 *inSize, const UInt64 *outSize,
               IRatioProgress *progress) override;
  HRESULT SetDecoderProps(const Byte *data, UInt32 size) override;
  HRESULT SetInputBlockSize(UInt32 streamNo, UInt32 size) override;
  HRESULT SetOutputBlockSize(UInt32 streamNo, UInt32 size) override;

  Byte *inputBlock = nullptr;
  size_t inputPos = 0, inputEnd = 0;
  CLzmaState state;
  bool propsReady = false, hasOutLimit = false;
  UInt64 outLimit = 0, inDone = 0, outDone = 0;
  UInt32 inputBlockSize = 0;
  UInt32 inputBlockWanted = 0x100000;
  UInt32 outStepSize = 0x400000;
  UInt32 flushedPos = 0;

private:
  void SetOutSize(const UInt64 *outSize);
};

HRESULT LzmaResultToHResult(int res);

} // namespace jamorin
