// Describing a leaf for the table only reads the spine: the recognition
// driver copies a leaf for its nested pass after the look-up, so a leaf
// changed by its description would send that pass down other moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/output.h"
#include "model/spine.h"
#include "moves/move_types.h"
#include "moves/step_loop.h"
#include "recognition/manifold_description.h"
#include "recognition/result_table.h"
#include "shell/document_spine.h"
#include "shell/molecule_printer.h"
#include "shell/object_printers.h"
#include "shell/options.h"

namespace {

// The cells of every spine of the chain, its boundary surfaces' cells and
// the molecule tables, as printed.
std::string DescribedLeafSnapshot(TSpine& spine) {
  TOutput out;
  for (TSpine* part = &spine; part != nullptr; part = part->Next()) {
    PrintCellList(out, part, 0);
    for (int i = 0; i < part->BoundaryCount(); ++i) {
      const TComplex* surface = part->BoundarySurfaceAt(i);
      out.AppendText(("surface " + std::to_string(i) + " class " +
                      std::to_string(part->BoundarySurfaceClass(surface)) + " labels " +
                      (surface->AllEdgeLabelsZero() ? "zero" : "set") + "\n")
                         .c_str());
    }
    if (part->MoleculeTable() != nullptr) PrintMoleculeTable(out, part->MoleculeTable(), 2);
  }
  return out.Text() != nullptr ? out.Text() : "";
}

std::vector<std::vector<std::int32_t>> DescribedLeafCodes(const TManifoldDescription& d) {
  std::vector<std::vector<std::int32_t>> codes;
  for (const TManifoldDescription* s = &d; s != nullptr; s = s->GetNextSummand())
    codes.push_back(s->GetPieceCode().Words());
  return codes;
}

}  // namespace

TEST(DescribeSpine, LeavesTheSpineAsItWasAndDescribesItAlikeAgain) {
  InitMoveOrderTable();
  // Census manifolds whose first leaves are a lens space, a Seifert
  // manifold, Seifert atoms glued along a torus, and Dehn fillings of table
  // atoms (named through the torus map between the piece and its record).
  const char* const signatures[] = {
      "eLAkbccdddmgdj",
      "dLQbcccdugn",
      "jLAwLMQbccdfhihiiemkenarjvb",
      "kLwLPLQkacgehhiijjjngjbxhipmgw",
      "lLLLLLQQccdghjkihijkkhshweiswwpln",
  };
  for (const char* signature : signatures) {
    SCOPED_TRACE(signature);
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    ASSERT_EQ(document.ParseDocumentText(signature, TOptionValues{}), 1);
    document.EnsureThickened();
    TSpine& spine = document.Spine();
    for (int i = 0; spine.ComponentAt(i) != nullptr; ++i) RunStepsUntilStable(*spine.ComponentAt(i), nullptr);
    ASSERT_NE(spine.MoleculeTable(), nullptr);
    const std::string before = DescribedLeafSnapshot(spine);
    const auto first = DescribeSpine(spine, TOptionValues());
    EXPECT_EQ(DescribedLeafSnapshot(spine), before);
    const auto second = DescribeSpine(spine, TOptionValues());
    EXPECT_EQ(DescribedLeafCodes(*second), DescribedLeafCodes(*first));
    TOutput name;
    first->PrintPieceName(name);
    EXPECT_NE(first->GetTypeCode(), kSpineRecordCode) << (name.Text() != nullptr ? name.Text() : "");
  }
}
