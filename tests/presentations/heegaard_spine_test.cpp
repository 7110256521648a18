// Spines of Heegaard diagrams and the loaders of the document parse: known
// homology through the model's homology, source kinds, refusals with their
// status texts, and the star road's refusal that leaves the diagram alone.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "foundation/heap_string.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_poll.h"
#include "model/homology.h"
#include "model/homology_normal_form.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "presentations/heegaard/ext_heegaard_diagram.h"
#include "presentations/heegaard/heegaard_diagram.h"
#include "invariants/turaev_viro_calculator.h"
#include "model/spine_consistency.h"
#include "shell/document_spine.h"
#include "shell/options.h"
#include "support/census_table_support.h"
#include "support/last_status.h"
#include "support/model_heap.h"
#include "support/spine_checker.h"

namespace {

// A document's spine and its Turaev-Viro invariants.
class TSpineValues {
 public:
  explicit TSpineValues(const std::string& text) {
    TDocumentSpine::TScope scope(document_);
    document_.ParseDocumentText(text.c_str(), TOptionValues{});
    if (document_.Spine().IsEmpty()) return;
    document_.EnsureThickened();
    calculator_.Setup(document_.Spine());
  }
  TDocumentSpine& Document() { return document_; }
  TSpine& Spine() { return document_.Spine(); }
  // The balls removed: cells more than vertices.
  int Balls() const { return calculator_.CellCount() - calculator_.VertexCount(); }
  TCyclotomicNumber Full(int r) {
    EXPECT_EQ(calculator_.ComputeOrder(r, kTuraevViroFull, -1, nullptr), kTuraevViroDone);
    return *calculator_.FullResult(r);
  }

 private:
  TDocumentSpine document_;
  TTuraevViroCalculator calculator_;
};

std::vector<std::int32_t> SpineHomology(TSpine& spine) {
  spine.ComputeHomology();
  return spine.HomologyList() != nullptr ? spine.HomologyList()->Elements()
                                         : std::vector<std::int32_t>{};
}

TEST(HeegaardSpine, SphereAndLensSpaces) {
  TScopedModelHeap heap;
  {
    TSpine spine;
    ASSERT_EQ(LoadHeegaardDiagram(spine, "heegaard 0 1 1 0 0 0"), 1);
    EXPECT_EQ(spine.SourceKind(), kSourceHeegaardDiagram);
    EXPECT_EQ(SpineHomology(spine), std::vector<std::int32_t>{1});
  }
  for (int p = 2; p <= 11; ++p) {
    for (int q = 1; q < p; ++q) {
      if (std::gcd(p, q) != 1) continue;
      const std::string text = "heegaard 0 " + std::to_string(p) + " 1 0 " + std::to_string(q) + " 0";
      TSpine spine;
      ASSERT_EQ(LoadHeegaardDiagram(spine, text.c_str()), 1) << text;
      EXPECT_EQ(SpineHomology(spine), std::vector<std::int32_t>{p}) << text;
    }
  }
}

TEST(HeegaardSpine, SpecialSpinesWithTheHomologyOfTheRelationMatrix) {
  TScopedModelHeap heap;
  int checked = 0;
  for (int a = 0; a <= 2; ++a)
    for (int b1 = 0; b1 <= 2; ++b1)
      for (int b2 = 0; b2 <= 1; ++b2)
        for (int c1 = 0; c1 <= 2; ++c1)
          for (int d = 0; d <= 2; ++d) {
            const int n1 = a + b1 + b2 + d;
            const int n2 = a + c1 + d;
            for (int s1 = 0; s1 < std::max(n1, 1); ++s1)
              for (int s2 = 0; s2 < std::max(n2, 1); ++s2) {
                THeegaardDiagram x;
                if (!x.SetFromSix(a, b1, b2, c1, 0, d, s1, s2) || x.IsValid() == 0) continue;
                if (x.CurveCount() != 2) continue;
                TSpine spine;
                if (x.BuildSpine(spine) == 5) continue;
                // The extra disc is gone and the cells that met there united.
                ASSERT_EQ(spine.IsSpecial(1), 1);
                THomologyList list;
                x.RelationMatrix(&list);
                ASSERT_EQ(HomologyGroupsEqual(list.Elements(), SpineHomology(spine)), 1)
                    << a << " " << b1 << " " << b2 << " " << c1 << " " << d << " " << s1 << " " << s2;
                ++checked;
              }
          }
  EXPECT_GT(checked, 300);
}

TEST(HeegaardSpine, RelationMatrixOfLensSpaceAndOfNoCurves) {
  TScopedModelHeap heap;
  THeegaardDiagram lens;
  ASSERT_TRUE(lens.SetFromFour(0, 5, 1, 0, 2, 0));
  THomologyList* list = lens.RelationMatrix(nullptr);
  EXPECT_EQ(list->Elements(), std::vector<std::int32_t>{5});
  // A diagram without curves leaves the given list empty.
  THeegaardDiagram empty;
  ASSERT_TRUE(empty.SetFromFour(0, 0, 0, 0, 0, 0));
  empty.RelationMatrix(list);
  EXPECT_EQ(list->Count(), 0);
  delete list;
}

TEST(HeegaardSpine, LoaderRefusals) {
  TScopedModelHeap heap;
  {
    TSpine spine;
    EXPECT_EQ(LoadHeegaardDiagram(spine, "heegaard 0 0 0 0 0 0"), 0);
    EXPECT_TRUE(spine.IsEmpty());
    EXPECT_NE(LastStatus().find("has no arcs"), std::string::npos);
  }
  {
    TSpine spine;
    EXPECT_EQ(LoadHeegaardDiagram(spine, "heegaard 0 1 1 70000 0 0"), 0);
    EXPECT_TRUE(spine.IsEmpty());
    EXPECT_EQ(LastStatus(),
              "Heegaard diagram, line 1: the number \"70000\" is out of range (arc counts are 0 to 65535)");
  }
  {
    TSpine spine;
    EXPECT_EQ(LoadHeegaardDiagram(spine, "no diagram here"), 0);
    EXPECT_TRUE(spine.IsEmpty());
  }
}

TEST(HeegaardSpine, StarRefusalClearsTheDiagramsNumbers) {
  TScopedModelHeap heap;
  // Even shifts, a and d odd, but the arcs trace five curves, not one: no
  // star form. The refusal builds nothing and leaves the empty plain diagram.
  THeegaardDiagram x;
  ASSERT_TRUE(x.SetFromSix(1, 2, 0, 2, 0, 1, 2, 0));
  x.SetKind(4);
  TSpine spine;
  EXPECT_EQ(x.BuildSpine(spine), 0);
  EXPECT_TRUE(spine.IsEmpty());
  const std::vector<long long> numbers = {x.A(), x.B1(), x.B2(), x.C1(), x.C2(), x.D(), x.Shift1(), x.Shift2()};
  EXPECT_EQ(numbers, std::vector<long long>(8, 0));
  EXPECT_EQ(x.Kind(), 1);
  // The loader counts the text as read but names why nothing was built.
  TSpine other;
  EXPECT_EQ(LoadHeegaardDiagram(other, "heegaard * 1 2 2 1 2 0"), 1);
  EXPECT_TRUE(other.IsEmpty());
  EXPECT_NE(LastStatus().find("star form"), std::string::npos);
}

TEST(ExtHeegaardSpine, LoadsAndReportsTheBuildCode) {
  TScopedModelHeap heap;
  {
    TSpine spine;
    EXPECT_EQ(LoadExtHeegaardDiagram(spine, "extheegaard 3 1 1 0 0 2"), 1);
    EXPECT_EQ(spine.SourceKind(), kSourceExtHeegaardDiagram);
    EXPECT_EQ(spine.Objects().CountOfKind(kCellKind), 2 * 5 + 4);
    EXPECT_EQ(spine.IsSpecial(1), 1);
  }
  // The builder never stops early: a diagram that is not regular (code 2),
  // whose arcs close into another number of curves (3) or whose dual has a
  // loop (4) still leaves a complete set of cells, which passes the model's
  // consistency check. Only code 1 is a success of the loader (the short
  // information names what the others lack). Negative arc counts build as
  // none; all zero leaves the three empty discs and two empty pants cells.
  struct TBuilt {
    const char* text;
    int code;
    int cells;
  };
  const TBuilt built[] = {
      {"extheegaard 3 3 3 2 1 2", 2, 21},  {"extheegaard 1 1 1 1 1 1", 2, 8},
      {"extheegaard 3 1 1 0 0 6", 2, 14},  {"extheegaard 0 0 0 0 0 0", 2, 5},
      {"extheegaard -3 -3 -3 -2 -2 -2", 2, 5}, {"extheegaard 5 3 3 2 2 2", 4, 26},
      {"extheegaard 3 3 3 4 4 2", 4, 22},
  };
  for (const TBuilt& b : built) {
    SCOPED_TRACE(b.text);
    TExtHeegaardDiagram diagram;
    const char* end = nullptr;
    ASSERT_EQ(diagram.Parse(b.text, end), 1);
    EXPECT_EQ(diagram.BuildSpine(nullptr, nullptr), b.code);
    TSpine spine;
    EXPECT_EQ(LoadExtHeegaardDiagram(spine, b.text), 0);
    EXPECT_EQ(spine.SourceKind(), kSourceExtHeegaardDiagram);
    EXPECT_EQ(spine.Objects().CountOfKind(kCellKind), b.cells);
    EXPECT_EQ(ValidateSpine(spine), 1);
  }
  // What the reader refuses leaves the spine empty: a number it cannot
  // read, and more arcs than the spine is built for (negative counts
  // add none).
  const char* const refused[] = {"extheegaard 3 3 -0 2 1 2", "extheegaard 65535 1 -65535 0 0 0"};
  for (const char* text : refused) {
    TSpine spine;
    EXPECT_EQ(LoadExtHeegaardDiagram(spine, text), 0) << text;
    EXPECT_TRUE(spine.IsEmpty()) << text;
  }
  EXPECT_EQ(LastStatus(),
            "Extended Heegaard diagram, line 1: the diagram \"extheegaard ...\" has 65536 arcs, more than the 65535 "
            "its spine is built for (two vertices per arc, about 17 KB of memory per arc)");
  // Without a spine the build only gives the dual.
  TExtHeegaardDiagram x;
  x.Set(3, 1, 1, 0, 0, 2);
  TExtHeegaardDiagram dual;
  EXPECT_EQ(x.BuildSpine(nullptr, &dual), 1);
  EXPECT_EQ(dual.A(2), 3);
}

// The spines of diagrams with a loop on their dual are those of manifolds:
// "extheegaard 5 3 3 2 2 2" gives L(3,1) and "extheegaard 3 3 3 4 4 2"
// gives S^3, each with four balls removed (four boundary spheres). Each
// manifold is rebuilt from its name alone, as the census triangulation of
// that name, and the Turaev-Viro invariants agree once the factor of every
// further ball is taken in: a spine with k balls removed gives the
// manifold's value times f^(k-1), f the value of the twice punctured S^3.
TEST(ExtHeegaardSpine, ADualLoopDiagramIsTheSpineOfItsManifold) {
  struct TCase {
    const char* text;
    const char* censusName;
    std::vector<std::int32_t> homology;
  };
  const TCase cases[] = {
      {"extheegaard 5 3 3 2 2 2", "L(3,1)", {3}},
      {"extheegaard 3 3 3 4 4 2", "S3", {1}},
  };
  const std::vector<TClosedCensusEntry> census = ReadClosedCensusSample();
  auto signatureOf = [&census](const std::string& name) {
    for (const TClosedCensusEntry& e : census)
      if (e.name == name) return e.signature;
    return std::string();
  };
  TSpineValues twicePunctured(signatureOf("S3"));
  ASSERT_EQ(twicePunctured.Balls(), 2);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    TSpineValues diagram(c.text);
    TDocumentSpine::TScope scope(diagram.Document());
    TSpine& spine = diagram.Spine();
    TSpineChecker checker(spine);
    EXPECT_TRUE(checker.Check(spine));
    EXPECT_TRUE(HomologyGroupsEqual(checker.Homology(), c.homology));
    ASSERT_EQ(spine.BoundaryCount(), 4);
    for (int i = 0; i < 4; ++i) {
      int euler = 0;
      EXPECT_EQ(spine.BoundarySurfaceAt(i)->SurfaceClass(&euler), 1) << i;
      EXPECT_EQ(euler, 2) << i;
    }
    const std::string signature = signatureOf(c.censusName);
    ASSERT_FALSE(signature.empty()) << c.censusName;
    TSpineValues named(signature);
    EXPECT_EQ(diagram.Balls(), 4);
    for (int r = 3; r <= 6; ++r) {
      TCyclotomicNumber expected = named.Full(r);
      for (int k = named.Balls(); k < diagram.Balls(); ++k) expected.Multiply(twicePunctured.Full(r));
      EXPECT_EQ(diagram.Full(r).ToText(), expected.ToText()) << "r=" << r;
    }
  }
}

}  // namespace

#include "foundation/output.h"
#include "presentations/heegaard/heegaard_source_report.h"

namespace {

TEST(HeegaardSourceReport, ByTheSpinesSourceKind) {
  TOutput plain;
  EXPECT_EQ(PrintHeegaardSourceReport(plain, kSourceHeegaardDiagram, "heegaard 0 1 1 0 0 0"), 1);
  EXPECT_EQ(std::string(plain.Text()).rfind("Source diagram: 0 1 1 0 0 0\r\n", 0), 0u);
  TOutput extended;
  EXPECT_EQ(PrintHeegaardSourceReport(extended, kSourceExtHeegaardDiagram,
                                      "extheegaard 3 3 3 2 1 2"),
            1);
  EXPECT_EQ(std::string(extended.Text()),
            "Source diagram: 3 3 3 2 1 2\r\n\r\nEven violation\r\n\r\n");
  TOutput other;
  EXPECT_EQ(PrintHeegaardSourceReport(other, kSourceBoundaryCurves, "1 2 3"), 0);
  EXPECT_STREQ(other.Text(), "");
}

TEST(HeegaardSpine, ABuildStopsWhenAskedTo) {
  TScopedModelHeap heap;
  SuppressStatus();
  TSpine spine;
  RequestStop();
  EXPECT_THROW(LoadHeegaardDiagram(spine, "heegaard 0 2001 1000 0 2 1"), TComputationStopped);
  StopFlags().stop.store(0);
  UnsuppressStatus();
}

}  // namespace
