// The complexity word of a spine record. See spine_record_complexity.h.
#include "recognition/spine_record_complexity.h"

#include <cstdint>

#include "presentations/triangulations/iso_sig_alphabet.h"

long StoredSpineVertexCount(const TPieceCode& code) {
  if (code.Type() != kSpineRecordCode) return -1;
  const char* signature = GetPieceCodeSecondText(code);
  if (signature == nullptr || *signature == '\0') return -1;
  return IsoSignatureTetrahedronCount(signature);
}

bool TakeComplexityOfStoredSpine(TPieceCode& code) {
  const long vertices = StoredSpineVertexCount(code);
  if (vertices < 1 || vertices > INT32_MAX || code.CompareLength() <= kSpineRecordComplexityWord) return false;
  const std::int32_t old = code.Word(kSpineRecordComplexityWord);
  if (old == vertices) return false;
  code.SetWord(kSpineRecordComplexityWord, static_cast<std::int32_t>(vertices));
  // The checksum follows the one word (word 11 may have been cached after
  // the sum was made, and stays out of this change).
  const std::uint32_t sum = static_cast<std::uint32_t>(code.Word(kCodeChecksum)) +
                            static_cast<std::uint32_t>(vertices) - static_cast<std::uint32_t>(old);
  code.SetWord(kCodeChecksum, static_cast<std::int32_t>(sum));
  return true;
}
