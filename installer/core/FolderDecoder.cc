/*
 * Decodes one archive folder by turning its record into a graph of coders and running them in
 * parallel, one slot per coder, joined by in-memory bridges. A codec table filled during static
 * initialization maps method ids to creators. DecodeFolder wraps the packed streams, builds the
 * mixer or reuses the last one when the graph has the same shape, and then sets properties and
 * sizes before calling Code. Stream indices are global, running through the coders in order, and
 * FindInputSlot and FindOutputSlot convert them to a coder and a local stream.
 */
#include "FolderDecoder.h"

#include "Bcj2Decoder.h"
#include "BcjFilter.h"
#include "CopyCoder.h"
#include "DeflateDecoder.h"
#include "Lzma2Decoder.h"
#include "LzmaDecoder.h"
#include "PpmdDecoder.h"

namespace jamorin {

using NArchive::N7z::CFolderRecord;

// ---- codec table

namespace {

// Holds bare pointers, so a registered entry must live as long as the program uses the table; the
// entries below are static constants.
struct CodecTable {
  const CCodecEntry *entries[kCodecTableLimit] = {};
  UInt32 count = 0;
};

CodecTable &Table() {
  // A function-local static is built on first use, so registration from a static initializer works
  // whatever order the source files are initialized in.
  static CodecTable table;
  return table;
}

template <class Obj, class Face> void *Make() {
  // The object is converted to its interface before it becomes void*, because CreateCoderForMethod
  // casts the void* back to that same interface. With several base classes the addresses can
  // differ, so returning the Obj pointer itself would break that cast. The reference added here is
  // the one Attach takes over.
  Face *f = new Obj();
  f->AddRef();
  return f;
}

// The interface given to Make must agree with the last two fields: a filter flag needs
// IBlockFilter, an input count of 1 needs ICoder, and other counts need IMultiCoder. Of these
// entries only Copy has an encoder creator.
const CCodecEntry kBcj{Make<CBcjFilter, IBlockFilter>, nullptr, 0x03030103, u"BCJ", 1, true};
const CCodecEntry kBcj2{Make<CBcj2Decoder, IMultiCoder>, nullptr, 0x0303011B, u"BCJ2", 4, false};
const CCodecEntry kCopy{Make<CPlainCopyCoder, ICoder>, Make<CPlainCopyCoder, ICoder>, 0x00, u"Copy", 1, false};
const CCodecEntry kDeflate{Make<CDeflateDecoder, ICoder>, nullptr, 0x040108, u"Deflate", 1, false};
const CCodecEntry kLzma{Make<CLzmaDecoder, ICoder>, nullptr, 0x030101, u"LZMA", 1, false};
const CCodecEntry kLzma2{Make<CLzma2Decoder, ICoder>, nullptr, 0x21, u"LZMA2", 1, false};
const CCodecEntry kPpmd{Make<CPpmdDecoder, ICoder>, nullptr, 0x030401, u"PPMD", 1, false};

const bool kCodecsRegistered = [] {
  for (const CCodecEntry *e : {&kBcj, &kBcj2, &kCopy, &kDeflate, &kLzma, &kLzma2, &kPpmd})
    RegisterCodecInfo(e);
  return true;
}();

} // namespace

// A full table ignores the entry and returns the unchanged count. Duplicate ids are accepted;
// lookup takes the first that has a creator for the wanted direction.
UInt32 RegisterCodecInfo(const CCodecEntry *entry) {
  CodecTable &t = Table();
  if (t.count < kCodecTableLimit)
    t.entries[t.count++] = entry;
  return t.count;
}

UInt32 CodecCount() {
  (void)kCodecsRegistered;
  return Table().count;
}

const CCodecEntry *CodecAt(UInt32 index) {
  return index < CodecCount() ? Table().entries[index] : nullptr;
}

// Returns S_OK even when no codec matches, and coder and multiCoder then keep what they held.
// Callers therefore have to test the pointers, as DecodeFolder does when it returns E_NOTIMPL.
HRESULT CreateCoderForMethod(UInt64 methodId, ComPtr<IBlockFilter> *filter, ComPtr<ICoder> &coder,
                             ComPtr<IMultiCoder> &multiCoder, bool encode, bool wrapFilter) {
  ComPtr<IBlockFilter> madeFilter;
  for (UInt32 i = 0; i < CodecCount(); i++) {
    const CCodecEntry *e = Table().entries[i];
    if (e->methodId != methodId)
      continue;
    CodecCreator create = encode ? e->createEncoder : e->createDecoder;
    // An entry that lacks this direction does not end the search; a later one with the same id may
    // still serve.
    if (!create)
      continue;
    void *obj = create();
    if (e->isFilter)
      madeFilter.Attach(static_cast<IBlockFilter *>(obj));
    else if (e->inputCount == 1)
      coder.Attach(static_cast<ICoder *>(obj));
    else
      multiCoder.Attach(static_cast<IMultiCoder *>(obj));
    break;
  }
  if (madeFilter && wrapFilter) {
    // The adapter gives a block filter the ICoder interface, so that a filter such as BCJ can take
    // a single-input slot in the mixer.
    ICoder *adapter = new CFilterAdapter(madeFilter.get());
    coder = adapter;
  }
  if (filter)
    *filter = madeFilter;
  return S_OK;
}

HRESULT CreateCoderForMethod(UInt64 methodId, ComPtr<ICoder> &coder, ComPtr<IMultiCoder> &multiCoder, bool encode) {
  return CreateCoderForMethod(methodId, nullptr, coder, multiCoder, encode, true);
}

// ---- coder graph

void CCoderGraph::FindInputSlot(UInt32 index, UInt32 &coder, UInt32 &stream) const {
  // Subtracts the input counts of the coders passed over. With a 4-input coder followed by a
  // 1-input coder, index 4 fails 4 < 4, becomes 0 and yields coder 1, stream 0. An index beyond
  // the last input ends in the throw.
  for (UInt32 c = 0; c < coders.size(); c++) {
    if (index < coders[c].inputCount) {
      coder = c;
      stream = index;
      return;
    }
    index -= coders[c].inputCount;
  }
  throw 1;
}

void CCoderGraph::FindOutputSlot(UInt32 index, UInt32 &coder, UInt32 &stream) const {
  for (UInt32 c = 0; c < coders.size(); c++) {
    if (index < coders[c].outputCount) {
      coder = c;
      stream = index;
      return;
    }
    index -= coders[c].outputCount;
  }
  throw 1;
}

// Coder properties are not compared, because DecodeFolder hands them to the coders again for each
// folder.
bool CCoderGraph::SameShape(const CCoderGraph &o) const {
  return coders == o.coders && links == o.links && methodIds == o.methodIds &&
         externalInputs.size() == o.externalInputs.size() && externalOutputs.size() == o.externalOutputs.size();
}

CCoderGraph CCoderGraph::FromFolder(const CFolderRecord &folder) {
  CCoderGraph g;
  // Counts outputs across coders without restarting, which gives the global index that links use.
  // An output that no link consumes leaves the graph.
  UInt32 out = 0;
  for (Int32 c = 0; c < folder.coders.Count(); c++) {
    const auto &rec = folder.coders[c];
    g.coders.push_back({rec.inputCount, rec.outputCount});
    g.methodIds.push_back(rec.methodId);
    for (UInt32 k = 0; k < rec.outputCount; k++, out++)
      if (folder.FindLinkForOutput(out) < 0)
        g.externalOutputs.push_back(out);
  }
  for (Int32 i = 0; i < folder.links.Count(); i++)
    g.links.push_back(folder.links[i]);
  for (Int32 i = 0; i < folder.packedInputs.Count(); i++)
    g.externalInputs.push_back(folder.packedInputs[i]);
  return g;
}

// ---- mixer

void CMixerSlot::Run(IRatioProgress *progress) {
  inputArgs.assign(inputs.size(), nullptr);
  outputArgs.assign(outputs.size(), nullptr);
  for (size_t i = 0; i < inputs.size(); i++)
    inputArgs[i] = inputs[i].get();
  for (size_t i = 0; i < outputs.size(); i++)
    outputArgs[i] = outputs[i].get();
  // A non-null entry only marks the size as known; it is pointed afresh at the slot's own value
  // before the coder sees it.
  for (size_t i = 0; i < inputSizeRefs.size(); i++)
    if (inputSizeRefs[i])
      inputSizeRefs[i] = &inputSizes[i];
  for (size_t i = 0; i < outputSizeRefs.size(); i++)
    if (outputSizeRefs[i])
      outputSizeRefs[i] = &outputSizes[i];
  try {
    // AddSimpleCoder sets coder and AddMultiCoder sets multiCoder, so a slot has one of the two.
    if (coder)
      result = coder->Code(inputArgs.empty() ? nullptr : inputArgs[0], outputArgs.empty() ? nullptr : outputArgs[0],
                           inputSizeRefs.empty() ? nullptr : inputSizeRefs[0],
                           outputSizeRefs.empty() ? nullptr : outputSizeRefs[0], progress);
    else
      result = multiCoder->Code(inputArgs.data(), inputSizeRefs.data(), inputCount, outputArgs.data(),
                                outputSizeRefs.data(), outputCount, progress);
  } catch (...) {
    // A decoder that throws has met data it cannot take.
    result = S_FALSE;
  }
  // Also reached after an exception. The streams are let go as soon as this coder ends, while
  // other slots may still be running.
  for (auto &r : inputs)
    r.Release();
  for (auto &r : outputs)
    r.Release();
}

CThreadedMixer::~CThreadedMixer() {
  // Workers end before the bridges they may still hold go away.
  slots.clear();
  bridges.clear();
}

HRESULT CThreadedMixer::QueryInterface(const IID &iid, void **out) {
  if (iid == IUnknown::kIid) {
    *out = static_cast<IMultiCoder *>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

HRESULT CThreadedMixer::SetGraph(const CCoderGraph &g) {
  graph = g;
  bridges.clear();
  // bridges[i] belongs to links[i], and BindStreams depends on that pairing. Call this before
  // adding coders, as they read their stream counts from the graph.
  for (size_t i = 0; i < graph.links.size(); i++) {
    auto b = std::make_unique<CStreamBridge>();
    UInt32 r = b->PrepareEvents();
    if (r != 0)
      return HResultFromSystemError(r);
    bridges.push_back(std::move(b));
  }
  return S_OK;
}

void CThreadedMixer::ResetLinks() {
  for (auto &b : bridges)
    b->Rearm();
}

// Copies the values, so the caller's sizes need not outlive the call. A null array or null entry
// means the size is unknown and leaves the reference null.
void CThreadedMixer::SetSlotSizes(UInt32 index, const UInt64 *const *inSizes, const UInt64 *const *outSizes) {
  CMixerSlot &s = *slots[index];
  s.inputSizes.assign(s.inputCount, 0);
  s.inputSizeRefs.assign(s.inputCount, nullptr);
  s.outputSizes.assign(s.outputCount, 0);
  s.outputSizeRefs.assign(s.outputCount, nullptr);
  for (UInt32 i = 0; i < s.inputCount; i++)
    if (inSizes && inSizes[i]) {
      s.inputSizes[i] = *inSizes[i];
      s.inputSizeRefs[i] = &s.inputSizes[i];
    }
  for (UInt32 i = 0; i < s.outputCount; i++)
    if (outSizes && outSizes[i]) {
      s.outputSizes[i] = *outSizes[i];
      s.outputSizeRefs[i] = &s.outputSizes[i];
    }
}

void CThreadedMixer::AddSimpleCoder(ICoder *c) {
  auto s = std::make_unique<CMixerSlot>();
  // The number of slots so far is the index of the coder being added, so coders must be added in
  // graph order, after SetGraph.
  const CCoderCounts &counts = graph.coders[slots.size()];
  s->inputCount = counts.inputCount;
  s->outputCount = counts.outputCount;
  s->coder = c;
  slots.push_back(std::move(s));
}

void CThreadedMixer::AddMultiCoder(IMultiCoder *c) {
  auto s = std::make_unique<CMixerSlot>();
  const CCoderCounts &counts = graph.coders[slots.size()];
  s->inputCount = counts.inputCount;
  s->outputCount = counts.outputCount;
  s->multiCoder = c;
  slots.push_back(std::move(s));
}

void CThreadedMixer::BindStreams(IByteSource *const *sources, IByteSink *const *sinks) {
  for (auto &s : slots) {
    s->inputs.assign(s->inputCount, ComPtr<IByteSource>());
    s->outputs.assign(s->outputCount, ComPtr<IByteSink>());
  }
  for (size_t i = 0; i < graph.links.size(); i++) {
    UInt32 inCoder, inStream, outCoder, outStream;
    graph.FindInputSlot(graph.links[i].inIndex, inCoder, inStream);
    graph.FindOutputSlot(graph.links[i].outIndex, outCoder, outStream);
    IByteSource *src = nullptr;
    IByteSink *snk = nullptr;
    bridges[i]->MakeEnds(&src, &snk);
    // Attach takes over the reference that comes with each bridge end, whereas the external
    // streams below are assigned, as the caller keeps its own reference.
    slots[inCoder]->inputs[inStream].Attach(src);
    slots[outCoder]->outputs[outStream].Attach(snk);
    ComPtr<IBufferSizes> consumer, producer;
    IUnknown *consumerObj = slots[inCoder]->Object();
    IUnknown *producerObj = slots[outCoder]->Object();
    // The 512 KiB block size is set only if both coders on the link support it; with one alone,
    // neither is changed.
    if (consumerObj->QueryInterface(IBufferSizes::kIid, reinterpret_cast<void **>(consumer.Receive())) == S_OK &&
        producerObj->QueryInterface(IBufferSizes::kIid, reinterpret_cast<void **>(producer.Receive())) == S_OK) {
      consumer->SetInputBlockSize(inStream, 0x80000);
      producer->SetOutputBlockSize(outStream, 0x80000);
    }
  }
  for (size_t i = 0; i < graph.externalInputs.size(); i++) {
    UInt32 c, k;
    graph.FindInputSlot(graph.externalInputs[i], c, k);
    slots[c]->inputs[k] = sources[i];
  }
  for (size_t i = 0; i < graph.externalOutputs.size(); i++) {
    UInt32 c, k;
    graph.FindOutputSlot(graph.externalOutputs[i], c, k);
    slots[c]->outputs[k] = sinks[i];
  }
}

// The size arguments are ignored; sizes come from SetSlotSizes. SetMainSlot must have named a
// valid slot, since that one runs on the calling thread.
HRESULT CThreadedMixer::Code(IByteSource *const *sources, const UInt64 *const * /*sourceSizes*/, UInt32 sourceCount,
                             IByteSink *const *sinks, const UInt64 *const * /*sinkSizes*/, UInt32 sinkCount,
                             IRatioProgress *progress) {
  if (sourceCount != graph.externalInputs.size() || sinkCount != graph.externalOutputs.size())
    return E_INVALIDARG;
  BindStreams(sources, sinks);
  for (size_t i = 0; i < slots.size(); i++) {
    if (static_cast<Int32>(i) == mainSlot)
      continue;
    // Launching is kept apart from Go so that no coder has begun its work if a later launch fails;
    // the bound streams are then simply dropped.
    UInt32 r = slots[i]->Launch();
    if (r != 0) {
      for (auto &s : slots) {
        for (auto &x : s->inputs)
          x.Release();
        for (auto &x : s->outputs)
          x.Release();
      }
      return HResultFromSystemError(r);
    }
  }
  for (size_t i = 0; i < slots.size(); i++)
    if (static_cast<Int32>(i) != mainSlot)
      slots[i]->Go();
  slots[mainSlot]->Run(progress);
  // The results below are written by the workers, so they may be read only after this wait.
  for (size_t i = 0; i < slots.size(); i++)
    if (static_cast<Int32>(i) != mainSlot)
      slots[i]->WaitDone();

  // The most telling result wins over slot order: abort, out of memory, any other specific error,
  // bad data (S_FALSE), and last a plain E_FAIL. If slot 0 has E_FAIL and slot 1 has S_FALSE, the
  // folder reports S_FALSE.
  for (auto &s : slots)
    if (s->result == E_ABORT)
      return E_ABORT;
  for (auto &s : slots)
    if (s->result == E_OUTOFMEMORY)
      return E_OUTOFMEMORY;
  for (auto &s : slots)
    if (s->result != S_OK && s->result != S_FALSE && s->result != E_FAIL)
      return s->result;
  for (auto &s : slots)
    if (s->result == S_FALSE)
      return S_FALSE;
  for (auto &s : slots)
    if (s->result != S_OK)
      return s->result;
  return S_OK;
}

// ---- folder decoder

HRESULT CFolderDecoder::DecodeFolder(ISeekableSource *archiveStream, UInt64 startPosition, const UInt64 *packSizes,
                                     const CFolderRecord &folder, IByteSink *sink, IRatioProgress *progress) {
  if (!folder.CheckGraph())
    return E_NOTIMPL;

  // The readers point to this local object, so it is declared before packReaders and is destroyed
  // after it. They share one archive stream but start at their own offsets: with start 32 and pack
  // sizes 100 and 20, at 32 and 132.
  CSharedSource shared;
  shared.source = archiveStream;
  std::vector<ComPtr<IByteSource>> packReaders;
  UInt64 pos = startPosition;
  for (Int32 j = 0; j < folder.packedInputs.Count(); j++) {
    CSharedSourceReader *reader = new CSharedSourceReader();
    ComPtr<IByteSource> readerRef(reader);
    reader->shared = &shared;
    reader->pos = pos;
    CLimitedSource *limited = new CLimitedSource();
    ComPtr<IByteSource> limitedRef(limited);
    limited->Init(reader, packSizes[j]);
    packReaders.push_back(limitedRef);
    pos += packSizes[j];
  }

  CCoderGraph graph = CCoderGraph::FromFolder(folder);
  if (!graphRemembered || !rememberedGraph.SameShape(graph)) {
    // Cleared first and set again only once the mixer is complete, so an early return below makes
    // the next folder rebuild it.
    graphRemembered = false;
    coderObjects.clear();
    mixer.Release();
    mixer = new CThreadedMixer();
    HRESULT hr = mixer->SetGraph(graph);
    if (hr != S_OK)
      return hr;
    for (Int32 c = 0; c < folder.coders.Count(); c++) {
      const auto &rec = folder.coders[c];
      ComPtr<ICoder> coder;
      ComPtr<IMultiCoder> multi;
      hr = CreateCoderForMethod(rec.methodId, coder, multi, false);
      if (hr != S_OK)
        return hr;
      if (rec.inputCount == 1 && rec.outputCount == 1) {
        if (!coder)
          return E_NOTIMPL;
        mixer->AddSimpleCoder(coder.get());
        // Stays in step with the mixer slots: entry c is the object for coder c, which the
        // properties loop below looks up, also when the graph is reused.
        coderObjects.emplace_back(static_cast<IUnknown *>(coder.get()));
      } else {
        if (!multi)
          return E_NOTIMPL;
        mixer->AddMultiCoder(multi.get());
        coderObjects.emplace_back(static_cast<IUnknown *>(multi.get()));
      }
    }
    rememberedGraph = graph;
    graphRemembered = true;
  }
  mixer->ResetLinks();

  UInt32 outBase = 0, inBase = 0;
  for (Int32 c = 0; c < folder.coders.Count(); c++) {
    const auto &rec = folder.coders[c];
    IUnknown *obj = coderObjects[c].get();
    ComPtr<ISetDecoderProps> props;
    // Runs for reused coders too, since folders of the same shape may carry different properties.
    if (obj->QueryInterface(ISetDecoderProps::kIid, reinterpret_cast<void **>(props.Receive())) == S_OK) {
      HRESULT hr = props->SetDecoderProps(rec.properties.data(), static_cast<UInt32>(rec.properties.size()));
      if (hr != S_OK)
        return hr;
    }
    std::vector<const UInt64 *> outSizes, inSizes;
    for (UInt32 k = 0; k < rec.outputCount; k++)
      outSizes.push_back(&folder.unpackSizes[outBase + k]);
    for (UInt32 k = 0; k < rec.inputCount; k++) {
      UInt32 in = inBase + k;
      Int32 link = folder.FindLinkForInput(in);
      // A linked input is as long as the output feeding it; an unlinked one is a packed stream. If
      // coder 0 reads output 1 and coder 1 reads the packed data, their input sizes are
      // unpackSizes[1] and packSizes[0].
      if (link >= 0) {
        inSizes.push_back(&folder.unpackSizes[folder.links[link].outIndex]);
        continue;
      }
      Int32 packed = folder.FindPackedInput(in);
      if (packed < 0)
        return E_FAIL;
      inSizes.push_back(&packSizes[packed]);
    }
    mixer->SetSlotSizes(static_cast<UInt32>(c), inSizes.data(), outSizes.data());
    outBase += rec.outputCount;
    inBase += rec.inputCount;
  }
  UInt32 mainCoder, mainStream;
  // The coder that produces the folder's final output becomes the main slot, so sink is written
  // from the calling thread.
  graph.FindOutputSlot(graph.externalOutputs[0], mainCoder, mainStream);
  mixer->SetMainSlot(static_cast<Int32>(mainCoder));

  std::vector<IByteSource *> inputs;
  for (auto &r : packReaders)
    inputs.push_back(r.get());
  std::vector<IByteSink *> outputs(graph.externalOutputs.size(), nullptr);
  if (!outputs.empty())
    outputs[0] = sink;
  return mixer->Code(inputs.data(), nullptr, static_cast<UInt32>(inputs.size()), outputs.data(), nullptr,
                     static_cast<UInt32>(outputs.size()), progress);
}

} // namespace jamorin
