#include "PpmdDecoder.h"

#include <cstring>

#include "Memory.h"

namespace jamorin {

namespace {
constexpr unsigned kMaxOrder = 64;
constexpr unsigned kNumIndexes = 38;
constexpr unsigned kUnitSize = 12;
constexpr unsigned kMaxFreq = 124;
constexpr unsigned kIntBits = 7;
constexpr unsigned kPeriodBits = 7;
constexpr UInt32 kBinScale = 1u << (kIntBits + kPeriodBits);
constexpr UInt32 kMinMem = 2048;
constexpr UInt32 kMaxMem = 0xFFFFFFFFu - 12 * 3;

const UInt16 kInitBinEsc[8] = {0x3CDD, 0x1F3F, 0x59BF, 0x48F3, 0x64A1, 0x5ABC, 0x6632, 0x6051};
const Byte kExpEscape[16] = {25, 14, 9, 7, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 2};

inline unsigned GetMean(unsigned prob) {
  return (prob + (1u << (kPeriodBits - 2))) >> kPeriodBits;
}
} // namespace

struct CPpmdState::State {
  Byte symbol;
  Byte freq;
  UInt16 successorLow;
  UInt16 successorHigh;
  UInt32 Successor() const { return successorLow | (static_cast<UInt32>(successorHigh) << 16); }
  void SetSuccessor(UInt32 v) {
    successorLow = static_cast<UInt16>(v);
    successorHigh = static_cast<UInt16>(v >> 16);
  }
};

struct CPpmdState::Context {
  UInt16 numStats;
  UInt16 summFreq;
  UInt32 stats;
  UInt32 suffix;
};

namespace {
// A free block while the free lists are glued together.
struct Node {
  UInt16 stamp;
  UInt16 nu;
  UInt32 next;
  UInt32 prev;
};
static_assert(sizeof(Node) == kUnitSize);
} // namespace

static_assert(sizeof(CPpmdState::Context) == kUnitSize);
static_assert(sizeof(CPpmdState::State) == 6);

// ---- reader and range decoder

Byte CByteInReader::NextByteSlow() {
  if (readResult == S_OK && source) {
    consumedBefore += static_cast<UInt64>(readPtr - startPtr);
    readPtr = endPtr = startPtr;
    UInt32 got = 0;
    readResult = source->Read(startPtr, blockSize, &got);
    endPtr = startPtr + got;
    if (got != 0)
      return *readPtr++;
  }
  overrun = true;
  return 0;
}

bool CPpmdRangeDecoder::Start() {
  rcCode = 0;
  rcRange = 0xFFFFFFFFu;
  if (reader->NextByte() != 0)
    return false;
  for (int i = 0; i < 4; i++)
    rcCode = (rcCode << 8) | reader->NextByte();
  return rcCode != 0xFFFFFFFFu;
}

// ---- model

CPpmdState::CPpmdState() {
  unsigned k = 0;
  for (unsigned i = 0; i < kNumIndexes; i++) {
    unsigned step = i >= 12 ? 4 : (i >> 2) + 1;
    do {
      units2Indx_[k++] = static_cast<Byte>(i);
    } while (--step);
    indx2Units_[i] = static_cast<Byte>(k);
  }
  ns2BSIndx_[0] = 0 << 1;
  ns2BSIndx_[1] = 1 << 1;
  std::memset(ns2BSIndx_ + 2, 2 << 1, 9);
  std::memset(ns2BSIndx_ + 11, 3 << 1, 256 - 11);
  unsigned i;
  for (i = 0; i < 3; i++)
    ns2Indx_[i] = static_cast<Byte>(i);
  for (unsigned m = i, step = 1; i < 256; i++) {
    ns2Indx_[i] = static_cast<Byte>(m);
    if (--step == 0)
      step = (++m) - 2;
  }
  std::memset(hb2Flag_, 0, 0x40);
  std::memset(hb2Flag_ + 0x40, 8, 0x100 - 0x40);
  std::memset(freeList_, 0, sizeof(freeList_));
  dummySee_ = {0, 0, 0};
}

bool CPpmdState::Allocate(UInt32 size) {
  if (!base_ || size_ != size) {
    Free();
    alignOffset_ = 4 - (size & 3);
    // One more unit past the end serves as the list head while free blocks
    // are glued.
    base_ = static_cast<Byte *>(AllocateBigBuffer(static_cast<size_t>(alignOffset_) + size + kUnitSize));
    if (!base_)
      return false;
    size_ = size;
  }
  return true;
}

void CPpmdState::Free() {
  FreeBigBuffer(base_);
  base_ = nullptr;
  size_ = 0;
}

CPpmdState::State *CPpmdState::Stats(const Context *c) const {
  return reinterpret_cast<State *>(base_ + c->stats);
}
CPpmdState::State *CPpmdState::OneState(Context *c) {
  return reinterpret_cast<State *>(&c->summFreq);
}
CPpmdState::Context *CPpmdState::Suffix(const Context *c) const {
  return Ctx(c->suffix);
}

void CPpmdState::InsertNode(void *node, unsigned indx) {
  *static_cast<UInt32 *>(node) = freeList_[indx];
  freeList_[indx] = Ref(node);
}

void *CPpmdState::RemoveNode(unsigned indx) {
  UInt32 *node = reinterpret_cast<UInt32 *>(Ptr(freeList_[indx]));
  freeList_[indx] = *node;
  return node;
}

void CPpmdState::SplitBlock(void *ptr, unsigned oldIndx, unsigned newIndx) {
  unsigned nu = static_cast<unsigned>(indx2Units_[oldIndx]) - indx2Units_[newIndx];
  Byte *p = static_cast<Byte *>(ptr) + indx2Units_[newIndx] * kUnitSize;
  unsigned i = units2Indx_[nu - 1];
  if (indx2Units_[i] != nu) {
    unsigned k = indx2Units_[--i];
    InsertNode(p + k * kUnitSize, nu - k - 1);
  }
  InsertNode(p, i);
}

void CPpmdState::GlueFreeBlocks() {
  const UInt32 head = alignOffset_ + size_;
  UInt32 n = head;
  glueCount_ = 255;

  // Doubly-linked list of all free blocks.
  for (unsigned i = 0; i < kNumIndexes; i++) {
    UInt16 nu = indx2Units_[i];
    UInt32 next = freeList_[i];
    freeList_[i] = 0;
    while (next != 0) {
      Node *node = reinterpret_cast<Node *>(Ptr(next));
      node->next = n;
      reinterpret_cast<Node *>(Ptr(n))->prev = next;
      n = next;
      next = *reinterpret_cast<const UInt32 *>(node);
      node->stamp = 0;
      node->nu = nu;
    }
  }
  Node *headNode = reinterpret_cast<Node *>(Ptr(head));
  headNode->stamp = 1;
  headNode->next = n;
  reinterpret_cast<Node *>(Ptr(n))->prev = head;
  if (loUnit_ != hiUnit_)
    reinterpret_cast<Node *>(loUnit_)->stamp = 1;

  // Glue adjacent free blocks.
  while (n != head) {
    Node *node = reinterpret_cast<Node *>(Ptr(n));
    UInt32 nu = node->nu;
    for (;;) {
      Node *node2 = reinterpret_cast<Node *>(Ptr(n) + nu * kUnitSize);
      nu += node2->nu;
      if (node2->stamp != 0 || nu >= 0x10000)
        break;
      reinterpret_cast<Node *>(Ptr(node2->prev))->next = node2->next;
      reinterpret_cast<Node *>(Ptr(node2->next))->prev = node2->prev;
      node->nu = static_cast<UInt16>(nu);
    }
    n = node->next;
  }

  // Refill the free lists.
  for (n = headNode->next; n != head;) {
    Node *node = reinterpret_cast<Node *>(Ptr(n));
    UInt32 next = node->next;
    unsigned nu;
    for (nu = node->nu; nu > 128; nu -= 128, n += 128 * kUnitSize)
      InsertNode(Ptr(n), kNumIndexes - 1);
    unsigned i = units2Indx_[nu - 1];
    if (indx2Units_[i] != nu) {
      unsigned k = indx2Units_[--i];
      InsertNode(Ptr(n) + k * kUnitSize, nu - k - 1);
    }
    InsertNode(Ptr(n), i);
    n = next;
  }
}

void *CPpmdState::AllocUnitsRare(unsigned indx) {
  if (glueCount_ == 0) {
    GlueFreeBlocks();
    if (freeList_[indx] != 0)
      return RemoveNode(indx);
  }
  unsigned i = indx;
  do {
    if (++i == kNumIndexes) {
      UInt32 numBytes = indx2Units_[indx] * kUnitSize;
      glueCount_--;
      if (static_cast<UInt32>(unitsStart_ - text_) > numBytes) {
        unitsStart_ -= numBytes;
        return unitsStart_;
      }
      return nullptr;
    }
  } while (freeList_[i] == 0);
  void *retVal = RemoveNode(i);
  SplitBlock(retVal, i, indx);
  return retVal;
}

void *CPpmdState::AllocUnits(unsigned indx) {
  if (freeList_[indx] != 0)
    return RemoveNode(indx);
  UInt32 numBytes = indx2Units_[indx] * kUnitSize;
  if (numBytes <= static_cast<UInt32>(hiUnit_ - loUnit_)) {
    void *retVal = loUnit_;
    loUnit_ += numBytes;
    return retVal;
  }
  return AllocUnitsRare(indx);
}

void *CPpmdState::ShrinkUnits(void *oldPtr, unsigned oldNU, unsigned newNU) {
  unsigned i0 = units2Indx_[oldNU - 1];
  unsigned i1 = units2Indx_[newNU - 1];
  if (i0 == i1)
    return oldPtr;
  if (freeList_[i1] != 0) {
    void *ptr = RemoveNode(i1);
    std::memmove(ptr, oldPtr, newNU * kUnitSize);
    InsertNode(oldPtr, i0);
    return ptr;
  }
  SplitBlock(oldPtr, i0, i1);
  return oldPtr;
}

void CPpmdState::RestartModel() {
  std::memset(freeList_, 0, sizeof(freeList_));
  text_ = base_ + alignOffset_;
  hiUnit_ = text_ + size_;
  loUnit_ = unitsStart_ = hiUnit_ - size_ / 8 / kUnitSize * 7 * kUnitSize;
  glueCount_ = 0;

  orderFall_ = maxOrder_;
  runLength_ = initRL_ = -static_cast<Int32>(maxOrder_ < 12 ? maxOrder_ : 12) - 1;
  prevSuccess_ = 0;

  hiUnit_ -= kUnitSize;
  minContext_ = maxContext_ = reinterpret_cast<Context *>(hiUnit_);
  minContext_->suffix = 0;
  minContext_->numStats = 256;
  minContext_->summFreq = 256 + 1;
  foundState_ = reinterpret_cast<State *>(loUnit_);
  loUnit_ += (256 / 2) * kUnitSize;
  minContext_->stats = Ref(foundState_);
  for (unsigned i = 0; i < 256; i++) {
    State *s = &foundState_[i];
    s->symbol = static_cast<Byte>(i);
    s->freq = 1;
    s->SetSuccessor(0);
  }
  for (unsigned i = 0; i < 128; i++)
    for (unsigned k = 0; k < 8; k++) {
      UInt16 val = static_cast<UInt16>(kBinScale - kInitBinEsc[k] / (i + 2));
      for (unsigned m = 0; m < 64; m += 8)
        binSumm_[i][k + m] = val;
    }
  for (unsigned i = 0; i < 25; i++)
    for (unsigned k = 0; k < 16; k++) {
      See *s = &see_[i][k];
      s->shift = kPeriodBits - 4;
      s->summ = static_cast<UInt16>((5 * i + 10) << s->shift);
      s->count = 4;
    }
}

void CPpmdState::Init(unsigned maxOrder) {
  maxOrder_ = maxOrder;
  RestartModel();
  dummySee_.shift = kPeriodBits;
  dummySee_.summ = 0;
  dummySee_.count = 64;
}

CPpmdState::Context *CPpmdState::CreateSuccessors(bool skip) {
  Context *c = minContext_;
  UInt32 upBranch = foundState_->Successor();
  State *ps[kMaxOrder];
  unsigned numPs = 0;
  if (!skip)
    ps[numPs++] = foundState_;

  while (c->suffix) {
    State *s;
    c = Suffix(c);
    if (c->numStats != 1) {
      for (s = Stats(c); s->symbol != foundState_->symbol; s++) {
      }
    } else {
      s = OneState(c);
    }
    UInt32 successor = s->Successor();
    if (successor != upBranch) {
      c = Ctx(successor);
      if (numPs == 0)
        return c;
      break;
    }
    ps[numPs++] = s;
  }

  State upState;
  upState.symbol = *Ptr(upBranch);
  upState.SetSuccessor(upBranch + 1);
  if (c->numStats == 1) {
    upState.freq = OneState(c)->freq;
  } else {
    State *s;
    for (s = Stats(c); s->symbol != upState.symbol; s++) {
    }
    UInt32 cf = s->freq - 1u;
    UInt32 s0 = c->summFreq - c->numStats - cf;
    upState.freq = static_cast<Byte>(1 + ((2 * cf <= s0) ? (5 * cf > s0) : ((2 * cf + 3 * s0 - 1) / (2 * s0))));
  }

  do {
    Context *c1;
    if (hiUnit_ != loUnit_) {
      hiUnit_ -= kUnitSize;
      c1 = reinterpret_cast<Context *>(hiUnit_);
    } else if (freeList_[0] != 0) {
      c1 = static_cast<Context *>(RemoveNode(0));
    } else {
      c1 = static_cast<Context *>(AllocUnitsRare(0));
      if (!c1)
        return nullptr;
    }
    c1->numStats = 1;
    *OneState(c1) = upState;
    c1->suffix = Ref(c);
    ps[--numPs]->SetSuccessor(Ref(c1));
    c = c1;
  } while (numPs != 0);
  return c;
}

void CPpmdState::UpdateModel() {
  UInt32 fSuccessor = foundState_->Successor();

  if (foundState_->freq < kMaxFreq / 4 && minContext_->suffix != 0) {
    Context *c = Suffix(minContext_);
    if (c->numStats == 1) {
      State *s = OneState(c);
      if (s->freq < 32)
        s->freq++;
    } else {
      State *s = Stats(c);
      if (s->symbol != foundState_->symbol) {
        do {
          s++;
        } while (s->symbol != foundState_->symbol);
        if (s[0].freq >= s[-1].freq) {
          State tmp = s[0];
          s[0] = s[-1];
          s[-1] = tmp;
          s--;
        }
      }
      if (s->freq < kMaxFreq - 9) {
        s->freq += 2;
        c->summFreq += 2;
      }
    }
  }

  if (orderFall_ == 0) {
    minContext_ = maxContext_ = CreateSuccessors(true);
    if (!minContext_) {
      RestartModel();
      return;
    }
    foundState_->SetSuccessor(Ref(minContext_));
    return;
  }

  *text_++ = foundState_->symbol;
  UInt32 successor = Ref(text_);
  if (text_ >= unitsStart_) {
    RestartModel();
    return;
  }

  if (fSuccessor) {
    if (fSuccessor <= successor) {
      Context *cs = CreateSuccessors(false);
      if (!cs) {
        RestartModel();
        return;
      }
      fSuccessor = Ref(cs);
    }
    if (--orderFall_ == 0) {
      successor = fSuccessor;
      text_ -= (maxContext_ != minContext_);
    }
  } else {
    foundState_->SetSuccessor(successor);
    fSuccessor = Ref(minContext_);
  }

  const unsigned ns = minContext_->numStats;
  const UInt32 s0 = minContext_->summFreq - ns - (foundState_->freq - 1u);

  for (Context *c = maxContext_; c != minContext_; c = Suffix(c)) {
    unsigned ns1 = c->numStats;
    if (ns1 != 1) {
      if ((ns1 & 1) == 0) {
        // The states array grows by one unit.
        unsigned oldNU = ns1 >> 1;
        unsigned i = units2Indx_[oldNU - 1];
        if (i != units2Indx_[oldNU]) {
          void *ptr = AllocUnits(i + 1);
          if (!ptr) {
            RestartModel();
            return;
          }
          void *oldPtr = Stats(c);
          std::memmove(ptr, oldPtr, oldNU * kUnitSize);
          InsertNode(oldPtr, i);
          c->stats = Ref(ptr);
        }
      }
      c->summFreq =
          static_cast<UInt16>(c->summFreq + (2 * ns1 < ns) + 2 * ((4 * ns1 <= ns) & (c->summFreq <= 8 * ns1)));
    } else {
      State *s = static_cast<State *>(AllocUnits(0));
      if (!s) {
        RestartModel();
        return;
      }
      *s = *OneState(c);
      c->stats = Ref(s);
      if (s->freq < kMaxFreq / 4 - 1)
        s->freq <<= 1;
      else
        s->freq = kMaxFreq - 4;
      c->summFreq = static_cast<UInt16>(s->freq + initEsc_ + (ns > 3));
    }
    UInt32 cf = 2 * static_cast<UInt32>(foundState_->freq) * (c->summFreq + 6u);
    UInt32 sf = s0 + c->summFreq;
    if (cf < 6 * sf) {
      cf = 1 + (cf > sf) + (cf >= 4 * sf);
      c->summFreq = static_cast<UInt16>(c->summFreq + 3);
    } else {
      cf = 4 + (cf >= 9 * sf) + (cf >= 12 * sf) + (cf >= 15 * sf);
      c->summFreq = static_cast<UInt16>(c->summFreq + cf);
    }
    State *s = Stats(c) + ns1;
    s->SetSuccessor(successor);
    s->symbol = foundState_->symbol;
    s->freq = static_cast<Byte>(cf);
    c->numStats = static_cast<UInt16>(ns1 + 1);
  }
  maxContext_ = minContext_ = Ctx(fSuccessor);
}

void CPpmdState::Rescale() {
  State *stats = Stats(minContext_);
  State *s = foundState_;
  {
    State tmp = *s;
    for (; s != stats; s--)
      s[0] = s[-1];
    *s = tmp;
  }
  unsigned escFreq = minContext_->summFreq - s->freq;
  s->freq += 4;
  unsigned adder = orderFall_ != 0;
  s->freq = static_cast<Byte>((s->freq + adder) >> 1);
  unsigned sumFreq = s->freq;

  unsigned i = minContext_->numStats - 1u;
  do {
    escFreq -= (++s)->freq;
    s->freq = static_cast<Byte>((s->freq + adder) >> 1);
    sumFreq += s->freq;
    if (s[0].freq > s[-1].freq) {
      State *s1 = s;
      State tmp = *s1;
      do {
        s1[0] = s1[-1];
      } while (--s1 != stats && tmp.freq > s1[-1].freq);
      *s1 = tmp;
    }
  } while (--i);

  if (s->freq == 0) {
    unsigned numStats = minContext_->numStats;
    do {
      i++;
    } while ((--s)->freq == 0);
    escFreq += i;
    minContext_->numStats = static_cast<UInt16>(minContext_->numStats - i);
    if (minContext_->numStats == 1) {
      State tmp = *stats;
      do {
        tmp.freq = static_cast<Byte>(tmp.freq - (tmp.freq >> 1));
        escFreq >>= 1;
      } while (escFreq > 1);
      InsertNode(stats, units2Indx_[((numStats + 1) >> 1) - 1]);
      *(foundState_ = OneState(minContext_)) = tmp;
      return;
    }
    unsigned n0 = (numStats + 1) >> 1;
    unsigned n1 = (minContext_->numStats + 1u) >> 1;
    if (n0 != n1)
      minContext_->stats = Ref(ShrinkUnits(stats, n0, n1));
  }
  minContext_->summFreq = static_cast<UInt16>(sumFreq + escFreq - (escFreq >> 1));
  foundState_ = Stats(minContext_);
}

void CPpmdState::NextContext() {
  Context *c = Ctx(foundState_->Successor());
  if (orderFall_ == 0 && reinterpret_cast<Byte *>(c) > text_)
    minContext_ = maxContext_ = c;
  else
    UpdateModel();
}

void CPpmdState::Update1() {
  State *s = foundState_;
  s->freq += 4;
  minContext_->summFreq += 4;
  if (s[0].freq > s[-1].freq) {
    State tmp = s[0];
    s[0] = s[-1];
    s[-1] = tmp;
    foundState_ = --s;
    if (s->freq > kMaxFreq)
      Rescale();
  }
  NextContext();
}

void CPpmdState::Update1_0() {
  prevSuccess_ = (2u * foundState_->freq > minContext_->summFreq);
  runLength_ += static_cast<Int32>(prevSuccess_);
  minContext_->summFreq += 4;
  if ((foundState_->freq += 4) > kMaxFreq)
    Rescale();
  NextContext();
}

void CPpmdState::UpdateBin() {
  foundState_->freq = static_cast<Byte>(foundState_->freq + (foundState_->freq < 128 ? 1 : 0));
  prevSuccess_ = 1;
  runLength_++;
  NextContext();
}

void CPpmdState::Update2() {
  State *s = foundState_;
  s->freq += 4;
  minContext_->summFreq += 4;
  if (s->freq > kMaxFreq)
    Rescale();
  runLength_ = initRL_;
  UpdateModel();
}

CPpmdState::See *CPpmdState::MakeEscFreq(unsigned numMasked, UInt32 *escFreq) {
  See *see;
  unsigned nonMasked = minContext_->numStats - numMasked;
  if (minContext_->numStats != 256) {
    see = see_[ns2Indx_[nonMasked - 1]] +
          (nonMasked < static_cast<unsigned>(Suffix(minContext_)->numStats) - minContext_->numStats) +
          2 * (minContext_->summFreq < 11 * minContext_->numStats) + 4 * (numMasked > nonMasked) + hiBitsFlag_;
    unsigned r = see->summ >> see->shift;
    see->summ = static_cast<UInt16>(see->summ - r);
    *escFreq = r + (r == 0);
  } else {
    see = &dummySee_;
    *escFreq = 1;
  }
  return see;
}

UInt16 *CPpmdState::BinSumm() {
  State *one = OneState(minContext_);
  hiBitsFlag_ = hb2Flag_[foundState_->symbol];
  return &binSumm_[one->freq - 1][prevSuccess_ + ns2BSIndx_[Suffix(minContext_)->numStats - 1] + hiBitsFlag_ +
                                  2 * hb2Flag_[one->symbol] + ((runLength_ >> 26) & 0x20)];
}

int CPpmdState::DecodeSymbol(CPpmdRangeDecoder &rc) {
  Byte charMask[256];
  if (minContext_->numStats != 1) {
    State *s = Stats(minContext_);
    UInt32 count = rc.Threshold(minContext_->summFreq);
    UInt32 hiCnt = s->freq;
    if (count < hiCnt) {
      rc.Consume(0, s->freq);
      foundState_ = s;
      Byte symbol = s->symbol;
      Update1_0();
      return symbol;
    }
    prevSuccess_ = 0;
    unsigned i = minContext_->numStats - 1u;
    do {
      if ((hiCnt += (++s)->freq) > count) {
        rc.Consume(hiCnt - s->freq, s->freq);
        foundState_ = s;
        Byte symbol = s->symbol;
        Update1();
        return symbol;
      }
    } while (--i);
    if (count >= minContext_->summFreq)
      return -2;
    hiBitsFlag_ = hb2Flag_[foundState_->symbol];
    rc.Consume(hiCnt, minContext_->summFreq - hiCnt);
    std::memset(charMask, 0xFF, sizeof(charMask));
    charMask[s->symbol] = 0;
    i = minContext_->numStats - 1u;
    do {
      charMask[(--s)->symbol] = 0;
    } while (--i);
  } else {
    UInt16 *prob = BinSumm();
    if (rc.Bit(*prob) == 0) {
      *prob = static_cast<UInt16>(*prob + (1u << kIntBits) - GetMean(*prob));
      foundState_ = OneState(minContext_);
      Byte symbol = foundState_->symbol;
      UpdateBin();
      return symbol;
    }
    *prob = static_cast<UInt16>(*prob - GetMean(*prob));
    initEsc_ = kExpEscape[*prob >> 10];
    std::memset(charMask, 0xFF, sizeof(charMask));
    charMask[OneState(minContext_)->symbol] = 0;
    prevSuccess_ = 0;
  }
  for (;;) {
    State *ps[256];
    unsigned numMasked = minContext_->numStats;
    do {
      orderFall_++;
      if (!minContext_->suffix)
        return -1;
      minContext_ = Suffix(minContext_);
    } while (minContext_->numStats == numMasked);

    UInt32 hiCnt = 0;
    State *s = Stats(minContext_);
    unsigned i = 0;
    unsigned num = minContext_->numStats - numMasked;
    do {
      if (charMask[s->symbol]) {
        hiCnt += s->freq;
        ps[i++] = s;
      }
      s++;
    } while (i != num);

    UInt32 freqSum;
    See *see = MakeEscFreq(numMasked, &freqSum);
    freqSum += hiCnt;
    UInt32 count = rc.Threshold(freqSum);
    if (count < hiCnt) {
      State **pps = ps;
      for (hiCnt = 0; (hiCnt += (*pps)->freq) <= count; pps++) {
      }
      s = *pps;
      rc.Consume(hiCnt - s->freq, s->freq);
      if (see->shift < kPeriodBits && --see->count == 0) {
        see->summ = static_cast<UInt16>(see->summ << 1);
        see->count = static_cast<Byte>(3 << see->shift++);
      }
      foundState_ = s;
      Byte symbol = s->symbol;
      Update2();
      return symbol;
    }
    if (count >= freqSum)
      return -2;
    rc.Consume(hiCnt, freqSum - hiCnt);
    see->summ = static_cast<UInt16>(see->summ + freqSum);
    do {
      charMask[ps[--i]->symbol] = 0;
    } while (i != 0);
  }
}

// ---- coder object

CPpmdDecoder::~CPpmdDecoder() {
  FreeBigBuffer(outputBlock);
  FreeBigBuffer(reader.startPtr);
}

HRESULT CPpmdDecoder::QueryInterface(const IID &iid, void **out) {
  if (iid == IUnknown::kIid) {
    *out = static_cast<ICoder *>(this);
    AddRef();
    return S_OK;
  }
  if (AnswerInterface<ISetDecoderProps>(this, iid, out))
    return S_OK;
  return E_NOINTERFACE;
}

HRESULT CPpmdDecoder::SetDecoderProps(const Byte *data, UInt32 size) {
  if (size < 5)
    return E_INVALIDARG;
  Byte order = data[0];
  UInt32 memSize = static_cast<UInt32>(data[1]) | (static_cast<UInt32>(data[2]) << 8) |
                   (static_cast<UInt32>(data[3]) << 16) | (static_cast<UInt32>(data[4]) << 24);
  // A refused order must not replace the one the arena was set up for:
  // the model's context walk holds at most kMaxOrder entries.
  if (order < 2 || order > kMaxOrder)
    return E_NOTIMPL;
  if (memSize < kMinMem || memSize > kMaxMem)
    return E_NOTIMPL;
  maxOrder = order;
  if (!reader.startPtr) {
    reader.startPtr = static_cast<Byte *>(AllocateBigBuffer(CByteInReader::kBlockSize));
    if (!reader.startPtr)
      return E_OUTOFMEMORY;
    reader.readPtr = reader.endPtr = reader.startPtr;
  }
  if (!stats.Allocate(memSize))
    return E_OUTOFMEMORY;
  return S_OK;
}

void CPpmdDecoder::SetOutSize(const UInt64 *outSize) {
  hasOutLimit = outSize != nullptr;
  outLimit = outSize ? *outSize : 0;
  produced = 0;
  phase = 0;
}

HRESULT CPpmdDecoder::DecodeBlock(Byte *dest, UInt32 size, UInt32 *stored) {
  *stored = 0;
  if (phase == 2)
    return S_OK;
  if (phase == 3)
    return S_FALSE;
  if (phase == 0) {
    reader.Reset();
    rc.reader = &reader;
    if (!rc.Start()) {
      phase = 3;
      return S_FALSE;
    }
    phase = 1;
    stats.Init(maxOrder);
  }
  if (hasOutLimit) {
    UInt64 rem = outLimit - produced;
    if (rem < size)
      size = static_cast<UInt32>(rem);
  }
  UInt32 i = 0;
  int sym = 0;
  for (; i < size; i++) {
    sym = stats.DecodeSymbol(rc);
    if (reader.overrun || sym < 0)
      break;
    dest[i] = static_cast<Byte>(sym);
  }
  produced += i;
  *stored = i;
  if (reader.overrun) {
    phase = 3;
    return reader.readResult;
  }
  if (sym < 0)
    phase = sym < -1 ? 3 : 2;
  return S_OK;
}

HRESULT CPpmdDecoder::Code(IByteSource *inStream, IByteSink *outStream, const UInt64 *, const UInt64 *outSize,
                           IRatioProgress *progress) {
  if (!reader.startPtr || !stats.Size())
    return E_INVALIDARG;
  if (!outputBlock) {
    outputBlock = static_cast<Byte *>(AllocateBigBuffer(kOutBlockSize));
    if (!outputBlock)
      return E_OUTOFMEMORY;
  }
  reader.source = inStream;
  SetOutSize(outSize);
  HRESULT result = S_OK;
  for (;;) {
    UInt32 got = 0;
    HRESULT hr = DecodeBlock(outputBlock, kOutBlockSize, &got);
    HRESULT wr = WriteAll(outStream, outputBlock, got);
    if (wr != S_OK) {
      result = wr;
      break;
    }
    if (hr != S_OK) {
      result = hr;
      break;
    }
    if (phase == 2)
      break;
    if (progress) {
      UInt64 in = reader.Consumed();
      hr = progress->ReportRatio(&in, &produced);
      if (hr != S_OK) {
        result = hr;
        break;
      }
    }
    if (hasOutLimit && produced >= outLimit)
      break;
  }
  reader.source = nullptr;
  return result;
}

} // namespace jamorin
