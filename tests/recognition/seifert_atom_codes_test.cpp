// The Seifert-atom codes kept by shape: each one is the code that
// BuildSeifertAtomCode gives the molecule itself, and compounds that differ
// only in their fibres and gluings share one search.
#include "recognition/seifert_atom_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/output.h"
#include "recognition/description_building.h"
#include "recognition/manifold_description.h"
#include "recognition/piece_code.h"
#include "recognition/result_table.h"
#include "series/series_runner.h"
#include "support/fresh_profile_options.h"

namespace {

// Graph manifolds of the closed census (two Seifert pieces glued, in
// several ways and with several fibres) and a torus bundle.
const char* const kCompounds =
    "iLLAMMcacddfgghhjkaitpwas\n"
    "iLLAPMcaceefgghhnkuxiakxk\n"
    "jLLAzMQbcedeghiiitsasnjxqos\n"
    "jLLALPQaceefgihhinkuxpwarjk\n"
    "jLALLAQbccefhgihiemkbibjxjr\n"
    "jLALLAQbccefhgihiemkbibjqjj\n"
    "jLAwLMQbccdfhhgiiemkenaknkk\n";

TEST(SeifertAtomCodes, EachCodeIsTheMoleculesOwnAndShapesAreSearchedOnce) {
  TOutput output;
  TSeriesRunner runner(DefaultOptions(), output);
  ASSERT_EQ(runner.Run(kCompounds), 1) << output.Text();
  TManifoldTable& table = *runner.Table();
  TSeifertAtomCodes codes;
  int molecules = 0;
  for (int i = 0; i < table.CountEntries(); ++i) {
    for (int p = 0; p < table.CountEntryPresentations(i); ++p) {
      const TManifoldDescription& d = *table.GetEntry(i, p);
      if (d.GetMolecule() == nullptr) continue;
      ++molecules;
      const TPieceCode direct = BuildSeifertAtomCode(*d.GetMolecule());
      EXPECT_EQ(ComparePieceCodes(codes.Of(*d.GetMolecule()), direct), kCodeEqual) << "entry " << i + 1;
    }
  }
  ASSERT_GE(molecules, 7) << output.Text();
  // Pieces glued in other ways share their shape.
  EXPECT_LT(codes.Computed(), static_cast<std::size_t>(molecules));
}

}  // namespace
