/*
 * Links the signature code to the rest of the program. It recognises a signature text, decodes the
 * first word of a prepared text into details, turns decoding errors into status messages, and
 * computes a complex's signature. Input text always passes through PreparedText and FirstWord
 * before it is decoded. ComputeOfComplex works the other way: complex to details to tetrahedra to
 * canonical signature, and in mode 2 it also writes the canonically labelled triangulation as
 * text.
 */
#include "presentations/triangulations/iso_signature.h"

#include "foundation/heap_string.h"
#include "foundation/output.h"
#include "foundation/status_reporter.h"
#include "foundation/string_table.h"
#include "foundation/text_format.h"
#include "model/complex.h"
#include "model/details_description.h"
#include "presentations/triangulations/iso_sig_alphabet.h"
#include "presentations/triangulations/prepared_text.h"
#include "presentations/triangulations/tetrahedra.h"
#include "presentations/triangulations/triangulation_description.h"
#include "presentations/triangulations/triangulation_details.h"

namespace {

// String-table ids, one for each failing TIsoSigError case handled below.
constexpr int kMessageNotASignature = 9710;
constexpr int kMessageInvalidCharacter = 9711;
constexpr int kMessageInvalidAction = 9712;
constexpr int kMessageBoundaryFace = 9713;
constexpr int kMessageTooManyNew = 9714;
constexpr int kMessageDestination = 9715;
constexpr int kSignatureMessagePermutation = 9716;
constexpr int kSignatureMessageFaceGlued = 9717;
constexpr int kSignatureMessageNoFreeFace = 9718;
constexpr int kMessageWrongLength = 9719;

template <typename... Args>
std::string SignatureMessage(int id, const Args&... args) {
  std::optional<std::string_view> text = StringTableText(id);
  // A missing table entry gives an empty message rather than a failure.
  return text ? FormatText(*text, args...) : std::string();
}

}  // namespace

std::string IsoSignatureErrorMessage(std::string_view word, TIsoSigError error, std::size_t position) {
  // The copy gives IsoSignatureTetrahedronCount the NUL-terminated text it needs.
  const std::string quoted(word);
  // The offset is zero-based but the message counts from 1. A position past the end of the word is
  // shown with a space as its character.
  const unsigned at = static_cast<unsigned>(position) + 1;
  const char c = position < word.size() ? word[position] : ' ';
  // This is -1 when the word's size cannot be read; only the two range messages show it.
  const long n = IsoSignatureTetrahedronCount(quoted.c_str());
  switch (error) {
    case TIsoSigError::kNone:
      return {};
    case TIsoSigError::kNotASignature:
      return SignatureMessage(kMessageNotASignature, quoted);
    case TIsoSigError::kInvalidCharacter:
      return SignatureMessage(kMessageInvalidCharacter, quoted, at, c);
    case TIsoSigError::kInvalidAction:
      return SignatureMessage(kMessageInvalidAction, quoted, at, c);
    case TIsoSigError::kBoundaryFace:
      return SignatureMessage(kMessageBoundaryFace, quoted, at, c);
    case TIsoSigError::kTooManyNewTetrahedra:
      return SignatureMessage(kMessageTooManyNew, quoted, at, c, n);
    case TIsoSigError::kDestinationOutOfRange:
      return SignatureMessage(kMessageDestination, quoted, at, c, n);
    case TIsoSigError::kPermutationOutOfRange:
      return SignatureMessage(kSignatureMessagePermutation, quoted, at, c);
    case TIsoSigError::kFaceAlreadyGlued:
      return SignatureMessage(kSignatureMessageFaceGlued, quoted, at, c);
    case TIsoSigError::kNoFreeFace:
      return SignatureMessage(kSignatureMessageNoFreeFace, quoted, at);
    case TIsoSigError::kWrongLength:
      return SignatureMessage(kMessageWrongLength, quoted, static_cast<unsigned>(word.size()));
  }
  // Reached only for a value outside the named enumerators.
  return {};
}

bool IsIsoSignatureText(std::string_view text) {
  const std::string prepared = PreparedText(text);
  // A signature is one word, and what follows it (a census table's name of
  // the manifold, which may hold "=" and brackets) is not read. A word
  // holding a brace or "=", or followed by "=" or "{", is the name of a
  // cell and its entry ("bottom = { a b }"): a printed spine whose first
  // cell name happens to have a signature's length stays a spine.
  const std::string_view word = FirstWord(prepared);
  if (word.find_first_of("{}=") != std::string_view::npos) return false;
  // The word is a view into prepared, so this is the offset just past it; spaces are then skipped
  // to see what follows.
  std::size_t next = static_cast<std::size_t>(word.data() - prepared.data()) + word.size();
  while (next < prepared.size() && prepared[next] == ' ') ++next;
  if (next < prepared.size() && (prepared[next] == '=' || prepared[next] == '{')) return false;
  return IsIsoSignatureWord(word);
}

int IsoSignatureToDetails(std::string_view text, TDetailsDescription& details) {
  const std::string prepared = PreparedText(text);
  const std::string_view word = FirstWord(prepared);
  TTetrahedronList tetrahedra;
  std::size_t position = 0;
  // On failure, position holds the offset of the offending character, which the message reports.
  const TIsoSigError error = DecodeIsoSignature(word, tetrahedra, position);
  if (error != TIsoSigError::kNone) {
    ReportStatus(TString(IsoSignatureErrorMessage(word, error, position)), -1);
    return 0;
  }
  return DetailsFromTetrahedra(tetrahedra, details) ? 1 : 0;
}

void TIsoSignature::Clear() {
  text_.clear();
  canonicalText_.clear();
}

const std::string& TIsoSignature::ComputeOfComplex(const TComplex& complex, int mode) {
  // Clearing first means any failure below returns the empty text, not the previous signature.
  Clear();
  TDetailsDescription details;
  TTetrahedronList tetrahedra;
  // Details fail for a complex that is not connected or has a vertex or edge of the wrong valency;
  // either failure ends here with empty text.
  if (!details.FromSpine(complex) || !TetrahedraFromDetails(details, tetrahedra)) return text_;
  TTetrahedronList canonical;
  // The canonically labelled list is asked for only in mode 2; otherwise no list is passed.
  text_ = CanonicalIsoSignature(tetrahedra, mode == 2 ? &canonical : nullptr);
  // An empty signature means canonisation failed, so the canonical text stays empty as well.
  if (mode == 2 && !text_.empty()) {
    TTriangulationDescription description;
    description.SetTetrahedra(canonical);
    TOutput output;
    description.Write(output);
    // The output is copied by its explicit length.
    canonicalText_.assign(output.Text(), output.TextLength());
  }
  return text_;
}
