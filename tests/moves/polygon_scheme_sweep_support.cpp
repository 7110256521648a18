// The sweep of polygon moves by their own performers. See
// polygon_scheme_sweep_support.h.
#include "moves/polygon_scheme_sweep_support.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/heap_string.h"
#include "model/complex.h"
#include "model/spine.h"
#include "moves/move_families.h"
#include "moves/move_types.h"
#include "moves/polygon_performers.h"
#include "moves/step_loop.h"
#include "shell/document_spine.h"
#include "shell/options.h"
#include "support/model_heap.h"
#include "support/spine_checker.h"
#include "support/thick_spine_support.h"

namespace {

// Performs every candidate of the subtype on a copy of the spine, while
// made is below enough.
void SweepSpine(TSpine& spine, int subtype, const char* textStart, int enough, int& made) {
  int cursor[8] = {0, -1, -1, -1, -1, -1, -1, -1};
  // The autocrossing triangle and the quadrangles are offered in the full
  // enumeration only.
  while (made < enough && FindPolygonOrTMove(subtype >= 5 ? 0 : 1, spine, kMovePolygon, cursor) == kMovePolygon) {
    if (cursor[0] != subtype) continue;
    SCOPED_TRACE(::testing::Message() << "edges " << cursor[2] << "," << cursor[3] << "," << cursor[4] << ","
                                      << cursor[5]);
    TSpine copy;
    spine.CopyTo(copy);
    TSpineChecker checker(copy);
    TString text;
    int limit = -1;
    int counter = -1;
    ASSERT_EQ(PerformPolygonScheme(copy, subtype, cursor + 1, &limit, &counter, &text), 1);
    EXPECT_TRUE(checker.Check(copy)) << text.CStr();
    EXPECT_EQ(std::string(text.CStr()).rfind(textStart, 0), 0u) << text.CStr();
    ++made;
  }
}

}  // namespace

int SweepPolygonSchemes(int subtype, const char* textStart, int enough, int maxTetrahedra, unsigned seeds) {
  InitMoveOrderTable();
  const int saved = CurrentSpineOrientable.exchange(1);
  int made = 0;
  // Knot exteriors (torus boundaries, with curves to carry), then closed
  // spines from random gluings.
  for (const char* link : {"link code 1 -2 3 -1 2 -3 end", "link code 1 -2 3 -4 2 -1 4 -3 end"}) {
    SCOPED_TRACE(link);
    TDocumentSpine document;
    EXPECT_EQ(document.ParseDocumentText(link, TOptionValues{}), 1);
    TDocumentSpine::TScope scope(document);
    document.EnsureThickened();
    int here = 0;
    SweepSpine(document.Spine(), subtype, textStart, enough / 2, here);
    made += here;
  }
  for (int n = 2; n <= maxTetrahedra && made < enough; ++n)
    for (unsigned seed = 1; seed <= seeds && made < enough; ++seed) {
      SCOPED_TRACE(::testing::Message() << n << " tetrahedra, seed " << seed);
      TScopedModelHeap heap;
      TSpine spine;
      if (LoadRandomThickenedSpine(spine, n, seed)) SweepSpine(spine, subtype, textStart, enough, made);
    }
  CurrentSpineOrientable.store(saved);
  return made;
}
