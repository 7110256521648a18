/*
 * Writes, checks and reads the text index of the atom table records' homologies, and computes
 * those homologies from the signatures when the index cannot be used. IndexHeadLine is shared by
 * the writer, AtomHomologyIndexText, and the reader, ReadAtomHomologyIndex, so a head written for
 * one table compares equal only for a table with the same record count and signature hash.
 * AtomTableHomologies tries the given index first and falls back to ComputeAtomTableHomologies,
 * whose empty texts the writer turns into "-" and the reader turns back into empty strings.
 */
#include "recognition/atom_homology_index.h"

#include <cstdio>

#include "foundation/embedded_resources.h"
#include "foundation/stop_poll.h"
#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/tetrahedra.h"
#include "recognition/atom_homology.h"
#include "recognition/atom_table.h"
#include "recognition/table_checksum.h"

namespace {

constexpr std::string_view kIndexHead = "%Homologies records=";
constexpr std::string_view kIndexHash = " hash=";
constexpr std::string_view kNoHomology = "-";

std::string IndexHeadLine(const TAtomTable& table) {
  // Sixteen hex digits plus the terminator; "%016llx" pads with zeros, so a hash of 0xab is
  // written as "00000000000000ab" and the head always has one width.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(AtomTableSignatureHash(table)));
  return std::string(kIndexHead) + std::to_string(table.Count()) + std::string(kIndexHash) + hash;
}

// The next line of the text from `at` on, without its line end.
std::string_view NextIndexLine(std::string_view text, std::size_t& at) {
  std::size_t end = text.find('\n', at);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(at, end - at);
  // After the last line, which may have no line end, `at` stops at the text's size, so a further
  // call returns an empty line and leaves `at` there.
  at = end < text.size() ? end + 1 : text.size();
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::uint64_t AtomTableSignatureHash(const TAtomTable& table) {
  // Each record as its number of tori (one byte), its signature and a line
  // end, hashed as they come rather than gathered first.
  std::uint64_t hash = kFnv1a64Start;
  for (int i = 0; i < table.Count(); ++i) {
    const TTableRecord* record = table.Record(i);
    // The tori count goes in as a single byte ahead of the signature, and each record ends with
    // "\n", so records of different lengths cannot run together in the hashed stream.
    const char tori = static_cast<char>(static_cast<unsigned char>(record->GetTorusCount()));
    hash = Fnv1a64(std::string_view(&tori, 1), hash);
    hash = Fnv1a64(record->Signature(), hash);
    hash = Fnv1a64("\n", hash);
  }
  return hash;
}

std::vector<std::string> ComputeAtomTableHomologies(const TAtomTable& table) {
  std::vector<std::string> homologies(static_cast<std::size_t>(table.Count()));
  TTetrahedronList tetrahedra;
  TStopPoll poll(64);
  for (int i = 0; i < table.Count(); ++i) {
    poll.Step();
    const TTableRecord* record = table.Record(i);
    std::size_t position = 0;
    // The tetrahedra list is reused from record to record; a record whose signature is empty or
    // fails to decode keeps an empty text.
    if (!record->Signature().empty() &&
        DecodeIsoSignature(record->Signature(), tetrahedra, position) == TIsoSigError::kNone)
      homologies[static_cast<std::size_t>(i)] = TriangulationHomologyText(tetrahedra);
  }
  return homologies;
}

std::string AtomHomologyIndexText(const TAtomTable& table) {
  std::string text = IndexHeadLine(table) + "\r\n";
  for (const std::string& homology : ComputeAtomTableHomologies(table))
    text += (homology.empty() ? std::string(kNoHomology) : homology) + "\r\n";
  return text;
}

bool ReadAtomHomologyIndex(const TAtomTable& table, std::string_view index, std::vector<std::string>& homologies) {
  homologies.clear();
  std::size_t at = 0;
  // An absent or empty index yields an empty first line, which never equals the head, so such an
  // index is always refused here.
  if (NextIndexLine(index, at) != IndexHeadLine(table)) return false;
  homologies.reserve(static_cast<std::size_t>(table.Count()));
  for (int i = 0; i < table.Count(); ++i) {
    // The text ran out before every record had a line, so the index is refused.
    if (at >= index.size()) {
      homologies.clear();
      return false;
    }
    const std::string_view line = NextIndexLine(index, at);
    // A homology text is "<rank>:<factors>"; anything else is no index line.
    if (line != kNoHomology && line.find(':') == std::string_view::npos) {
      homologies.clear();
      return false;
    }
    // "-" is stored as an empty text, the same value ComputeAtomTableHomologies gives for a record
    // with no homology.
    homologies.emplace_back(line == kNoHomology ? std::string_view() : line);
  }
  // Lines beyond the records belong to no record of this table.
  if (!NextIndexLine(index, at).empty() || at < index.size()) {
    homologies.clear();
    return false;
  }
  return true;
}

std::vector<std::string> AtomTableHomologies(const TAtomTable& table, std::string_view index) {
  std::vector<std::string> homologies;
  if (ReadAtomHomologyIndex(table, index, homologies)) return homologies;
  return ComputeAtomTableHomologies(table);
}

std::string_view EmbeddedAtomHomologyIndex() {
  std::optional<std::string_view> text = FindEmbeddedResource("atoms/homologies.txt");
  return text ? *text : std::string_view();
}
