// The meridian and longitude the link reader draws on an open component's
// torus are the curves its framings fill. Carried by the moves onto the
// record of the exterior (as the exterior probe of the table's generators
// carries them), slope p/q becomes the filling of the record that
// recognition finds for the same diagram with `framing p/q`, not the one of
// the mirror slope -p/q. A meridian drawn the other way round once gave
// every knot and link line of the table the mirror slopes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/spine.h"
#include "recognition/atom_move_search.h"
#include "recognition/atom_table.h"
#include "recognition/atom_torus_map.h"
#include "recognition/recognition_input.h"
#include "shell/document_commands.h"
#include "shell/document_spine.h"
#include "shell/move_commands.h"
#include "shell/options.h"
#include "support/shared_test_constants.h"

namespace {

// The record of a knot's exterior and the matrix (a b c d) from the knot's
// meridian and longitude, as drawn by the reader, to its coordinates.
std::pair<std::string, TIntQuad> MeridianTestRecordOfExterior(const std::string& code) {
  const TOptionValues options;
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  TCommandRun run(document, "link dowkercode " + code + " end\n", options);
  std::string homology;
  if (RecognitionInput(run, homology) == nullptr) return {};
  PrepareMoves(options);
  std::string moved;
  MakeDefaultMoves(run, moved);
  TSpine& spine = run.Document().Spine();
  for (int c = 0; spine.ComponentAt(c) != nullptr; ++c) {
    std::vector<std::vector<TTorusImage>> maps;
    const TTableRecord* record = FindAtomRecordAndTorusImagesByMoves(*spine.ComponentAt(c), 1, maps);
    if (record != nullptr && !maps.empty() && maps[0].size() == 1 && maps[0][0].hasMatrix)
      return {LoadAtomTable().FormatAtomName(record->GetKey()), maps[0][0].toRecord};
  }
  return {};
}

TEST(LinkMeridianOrientation, CarriedCurvesGiveTheFillingOfTheFramedDiagram) {
  // 5_2 and 6_2 of the knot table: chiral knots whose records have no
  // self-map but the identity, so each slope has one name.
  for (const std::string code : {"4 8 10 2 6", "4 8 10 12 2 6"}) {
    SCOPED_TRACE(code);
    const auto [record, b] = MeridianTestRecordOfExterior(code);
    ASSERT_FALSE(record.empty());
    for (const auto& [p, q] : std::vector<std::pair<int, int>>{{5, 1}, {-5, 1}, {-3, 1}}) {
      long long x = b.a * p + b.b * q, y = b.c * p + b.d * q;
      if (y < 0 || (y == 0 && x < 0)) x = -x, y = -y;
      const std::string text =
          "link dowkercode " + code + " framing " + std::to_string(p) + "/" + std::to_string(q) + " end\n";
      const std::string shown = RunCommandOnText(kRecognize, text, TOptionValues{}).shown;
      EXPECT_NE(shown.find("Dehn filling " + record + "(" + std::to_string(x) + "," + std::to_string(y) + ")"),
                std::string::npos)
          << text << shown;
    }
  }
}

}  // namespace
