/*
 * Test helpers for naming a cusped triangulation through the move search. A signature word is
 * decoded and canonicalised so that two words for one triangulation compare equal. The naming
 * check then matches the found record against the census list and runs Recognize on the signature
 * text to inspect the printed answer.
 */
#include "support/move_search_naming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/tetrahedra.h"
#include "recognition/atom_move_search.h"
#include "recognition/atom_table.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/cusped_census.h"
#include "support/shared_test_constants.h"

std::string CanonicalSignatureOfWord(const std::string& signature) {
  TTetrahedronList tetrahedra;
  std::size_t position = 0;
  // Decoding starts at position 0, and any decode error gives the empty string instead of a
  // signature.
  if (DecodeIsoSignature(signature, tetrahedra, position) != TIsoSigError::kNone) return {};
  return CanonicalIsoSignature(tetrahedra);
}

void ExpectNamedThroughMoveSearch(const std::string& signature, int cusps, const std::string& census,
                                  const std::string& name) {
  SCOPED_TRACE(signature);
  // The census is read on the first call only and kept for every later call.
  static const std::vector<TCuspedCensusEntry> entries = ReadCuspedCensus();
  const TTableRecord* record = FindAtomRecordByMovesFromSignature(signature, cusps);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->CensusName(), census);
  // The name stands for the census triangulation: the record's own is it.
  const auto entry = std::find_if(entries.begin(), entries.end(),
                                  [&](const TCuspedCensusEntry& m) { return m.name == census; });
  ASSERT_NE(entry, entries.end());
  // Canonical signatures are compared because the record and the census entry may hold different
  // words for the same triangulation.
  EXPECT_EQ(CanonicalSignatureOfWord(record->Signature()), CanonicalSignatureOfWord(entry->signature));
  const TCommandResult r = RunCommandOnText(kRecognize, signature + "\n", TOptionValues{});
  ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
  EXPECT_NE(r.shown.find(name), std::string::npos) << r.shown;
  EXPECT_EQ(r.shown.find("unrecognized"), std::string::npos) << r.shown;
}
