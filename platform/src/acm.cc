// The compression manager's MP3 conversion stream over libmpg123.
#include <kez_platform/msacm.h>

#include <mpg123.h>

#include <cstring>
#include <new>

// State behind one stream handle: acmStreamOpen allocates it, acmStreamClose frees it together
// with the decoder it owns. Rate and channel count are the source format's, fixed at open; drain
// and acmStreamSize rely on them.
struct acm_stream {
  mpg123_handle *decoder = nullptr;
  long rate = 0;
  int channels = 0;
};

namespace {

// Serves both opening and resetting: mpg123_open_feed first closes the current track, dropping its
// buffered input, while the output format set on the handle stays in force.
bool open_feed(acm_stream *stream) {
  if (mpg123_open_feed(stream->decoder) != MPG123_OK)
    return false;
  return true;
}

/* Reads decoded PCM into the destination until it is full or the decoder
   wants more input. */
MMRESULT
drain(acm_stream *stream, LPACMSTREAMHEADER header) {
  DWORD used = 0;
  for (;;) {
    size_t done = 0;
    int res = mpg123_read(stream->decoder, header->pbDst + used, header->cbDstLength - used, &done);
    used += DWORD(done);
    // The decoder announces its format before the first samples and again on a change. The
    // caller's buffer is laid out for the format given at open, so a differing one ends the
    // conversion.
    if (res == MPG123_NEW_FORMAT) {
      long rate;
      int channels, encoding;
      mpg123_getformat(stream->decoder, &rate, &channels, &encoding);
      if (rate != stream->rate || channels != stream->channels || encoding != MPG123_ENC_SIGNED_16)
        return ACMERR_NOTPOSSIBLE;
      continue;
    }
    if (res == MPG123_OK && used < header->cbDstLength)
      continue;
    // MPG123_OK gets here only with a full destination; PCM that did not fit stays in the decoder
    // for the next acmStreamConvert call.
    if (res == MPG123_OK || res == MPG123_NEED_MORE || res == MPG123_DONE)
      break;
    header->cbDstLengthUsed = used;
    return ACMERR_NOTPOSSIBLE;
  }
  header->cbDstLengthUsed = used;
  return MMSYSERR_NOERROR;
}

bool valid_pcm_for(const WAVEFORMATEX *src, const WAVEFORMATEX *dst) {
  // No resampling or channel mixing is offered. nBlockAlign must be 2 for mono and 4 for stereo,
  // and the non-zero rate matters later because acmStreamSize divides by it.
  return src->nSamplesPerSec > 0 && dst->wFormatTag == WAVE_FORMAT_PCM && dst->wBitsPerSample == 16 &&
         dst->nChannels == src->nChannels && dst->nSamplesPerSec == src->nSamplesPerSec &&
         dst->nBlockAlign == dst->nChannels * 2;
}

} // namespace

extern "C" {

MMRESULT
acmStreamOpen(LPHACMSTREAM phas, HACMDRIVER, LPWAVEFORMATEX pwfxSrc, LPWAVEFORMATEX pwfxDst, LPWAVEFILTER, DWORD_PTR,
              DWORD_PTR, DWORD fdwOpen) {
  if (phas == nullptr || pwfxSrc == nullptr || pwfxDst == nullptr)
    return MMSYSERR_INVALPARAM;
  *phas = nullptr;
  if (fdwOpen != 0)
    return MMSYSERR_INVALFLAG;
  if (pwfxSrc->wFormatTag != WAVE_FORMAT_MPEGLAYER3 || (pwfxSrc->nChannels != 1 && pwfxSrc->nChannels != 2) ||
      !valid_pcm_for(pwfxSrc, pwfxDst))
    return ACMERR_NOTPOSSIBLE;

  acm_stream *stream = new (std::nothrow) acm_stream;
  if (stream == nullptr)
    return MMSYSERR_NOMEM;
  stream->rate = long(pwfxSrc->nSamplesPerSec);
  stream->channels = pwfxSrc->nChannels;
  int err = MPG123_OK;
  stream->decoder = mpg123_new(nullptr, &err);
  if (stream->decoder == nullptr) {
    delete stream;
    return MMSYSERR_NOMEM;
  }
  /* A codec decodes every frame it is given: no trimming of encoder delay
     and padding. */
  mpg123_param(stream->decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  mpg123_param(stream->decoder, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
  // Clearing all formats and then allowing one keeps mpg123 from choosing another rate, channel
  // count or encoding. This has to come before any data is decoded.
  if (mpg123_format_none(stream->decoder) != MPG123_OK ||
      mpg123_format(stream->decoder, stream->rate, stream->channels == 1 ? MPG123_MONO : MPG123_STEREO,
                    MPG123_ENC_SIGNED_16) != MPG123_OK ||
      !open_feed(stream)) {
    mpg123_delete(stream->decoder);
    delete stream;
    return ACMERR_NOTPOSSIBLE;
  }
  *phas = stream;
  return MMSYSERR_NOERROR;
}

MMRESULT
acmStreamClose(HACMSTREAM has, DWORD) {
  if (has == nullptr)
    return MMSYSERR_INVALHANDLE;
  mpg123_delete(has->decoder);
  delete has;
  return MMSYSERR_NOERROR;
}

MMRESULT
acmStreamSize(HACMSTREAM has, DWORD cbInput, LPDWORD pdwOutputBytes, DWORD fdwSize) {
  if (has == nullptr)
    return MMSYSERR_INVALHANDLE;
  if (pdwOutputBytes == nullptr)
    return MMSYSERR_INVALPARAM;
  if (fdwSize != ACM_STREAMSIZEF_SOURCE)
    return MMSYSERR_INVALFLAG;
  /* The smallest frame: 32 kbit/s for MPEG-1 rates (1152 samples), 8 kbit/s
     for the lower rates (576 samples). */
  bool mpeg1 = has->rate >= 32000;
  // At 44100 Hz stereo, min_frame is 4608000 / 44100 = 104 bytes, so 1000 input bytes count as 9 +
  // 1 frames, or 10 * 1152 * 2 * 2 = 46080 output bytes. Rounding the frame size down and adding a
  // frame both err towards a larger buffer.
  unsigned long min_frame = mpeg1 ? 144ul * 32000 / has->rate : 72ul * 8000 / has->rate;
  unsigned long samples = mpeg1 ? 1152 : 576;
  unsigned long long frames = cbInput / min_frame + 1;
  unsigned long long bytes = frames * samples * has->channels * 2;
  if (bytes > 0xFFFFFFFFull)
    return ACMERR_NOTPOSSIBLE;
  *pdwOutputBytes = DWORD(bytes);
  return MMSYSERR_NOERROR;
}

MMRESULT
acmStreamReset(HACMSTREAM has, DWORD) {
  if (has == nullptr)
    return MMSYSERR_INVALHANDLE;
  return open_feed(has) ? MMSYSERR_NOERROR : MMSYSERR_ERROR;
}

MMRESULT
acmStreamPrepareHeader(HACMSTREAM has, LPACMSTREAMHEADER pash, DWORD) {
  if (has == nullptr)
    return MMSYSERR_INVALHANDLE;
  if (pash == nullptr || pash->cbStruct < sizeof(ACMSTREAMHEADER) || pash->pbSrc == nullptr || pash->pbDst == nullptr)
    return MMSYSERR_INVALPARAM;
  // Preparing again succeeds but keeps the sizes recorded first, even if the lengths have changed;
  // unprepare the header first to record new ones.
  if (pash->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED)
    return MMSYSERR_NOERROR;
  /* The prepared block sizes bound every later conversion. */
  pash->dwReservedDriver[0] = pash->cbSrcLength;
  pash->dwReservedDriver[1] = pash->cbDstLength;
  pash->fdwStatus |= ACMSTREAMHEADER_STATUSF_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT
acmStreamUnprepareHeader(HACMSTREAM has, LPACMSTREAMHEADER pash, DWORD) {
  if (has == nullptr)
    return MMSYSERR_INVALHANDLE;
  if (pash == nullptr)
    return MMSYSERR_INVALPARAM;
  if (!(pash->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED))
    return ACMERR_UNPREPARED;
  pash->fdwStatus &= ~ACMSTREAMHEADER_STATUSF_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT
acmStreamConvert(HACMSTREAM has, LPACMSTREAMHEADER pash, DWORD fdwConvert) {
  if (has == nullptr)
    return MMSYSERR_INVALHANDLE;
  if (pash == nullptr)
    return MMSYSERR_INVALPARAM;
  if (!(pash->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED))
    return ACMERR_UNPREPARED;
  if (fdwConvert & ~(ACM_STREAMCONVERTF_BLOCKALIGN | ACM_STREAMCONVERTF_START | ACM_STREAMCONVERTF_END))
    return MMSYSERR_INVALFLAG;
  // A prepared header may be reused with shorter blocks, not longer: prepared for 4096 source
  // bytes, it accepts 1000 and refuses 5000.
  if (pash->cbSrcLength > pash->dwReservedDriver[0] || pash->cbDstLength > pash->dwReservedDriver[1])
    return MMSYSERR_INVALPARAM;
  pash->fdwStatus &= ~ACMSTREAMHEADER_STATUSF_DONE;
  pash->cbSrcLengthUsed = 0;
  pash->cbDstLengthUsed = 0;
  // mpg123_feed copies the input into the decoder's own buffer, so the whole source counts as used
  // even when the output does not fit. An empty source skips the feed, letting a call collect
  // leftover PCM.
  if (pash->cbSrcLength > 0 && mpg123_feed(has->decoder, pash->pbSrc, pash->cbSrcLength) != MPG123_OK)
    return ACMERR_NOTPOSSIBLE;
  pash->cbSrcLengthUsed = pash->cbSrcLength;
  MMRESULT res = drain(has, pash);
  pash->fdwStatus |= ACMSTREAMHEADER_STATUSF_DONE;
  return res;
}

} // extern "C"
