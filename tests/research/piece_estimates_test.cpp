// Complexity estimates of graph-manifold pieces: the rules on pieces made by
// hand, and the estimates of graph manifolds recognised by a series.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "model/edge.h"
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "model/object_table.h"
#include "research/experiment.h"
#include "recognition/manifold_description.h"
#include "research/piece_estimates.h"
#include "shell/command_table.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/model_heap.h"

namespace {

// A Seifert piece over the given base with the given fibres.
TObjectHeader* Piece(TObjectTable& molecule, int base, std::initializer_list<std::pair<int, int>> pairs) {
  TObjectHeader* vertex = molecule.NewAtom(kSeifertAtom);
  TMoleculeVertex::ResetByType(vertex, base);
  for (const auto& [a, b] : pairs) TMoleculeVertex::AddPair(vertex, a, b);
  return vertex;
}

TEST(PieceEstimates, PieceRulesByTable) {
  TScopedModelHeap heap;
  TObjectTable molecule;
  // Over the disc (A = 1, C = 1): n - 6 - 3 + 5, plus the costs of all pairs
  // but the last: (2,1) costs 2 steps, (3,1) three.
  EXPECT_EQ(PieceEstimate(Piece(molecule, kBaseDisk, {{2, 1}})), 1 - 6 - 3 + 5);
  EXPECT_EQ(PieceEstimate(Piece(molecule, kBaseDisk, {{2, 1}, {3, 1}, {5, 2}})), 3 - 6 - 3 + 5 + 2 + 3);

  struct Case {
    int base;
    std::initializer_list<std::pair<int, int>> pairs;
    std::int64_t special;
  } cases[] = {
      {kBaseSphere, {{2, 1}, {3, 1}, {5, 1}, {1, -1}}, 5},      // a = 3, b = 5 > 4: b
      {kBaseSphere, {{2, 1}, {4, 1}, {5, 1}, {1, -1}}, 7},      // b + a - 2
      {kBaseSphere, {{2, 1}, {3, 1}, {11, 2}, {1, -1}}, 8},     // 11/2 > 4: cost (5 + 2) + 1
      {kBaseDisk, {{2, 1}, {3, 1}, {5, 2}}, (2 + 1) + (3 + 1) + 0 + 2},  // the general sum
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpecialPieceEstimate(Piece(molecule, c.base, c.pairs)), c.special) << c.special;
  }
}

TEST(PieceEstimates, BestGluingMatrixKeepsTheCheapestTwist) {
  // A single twist: the cost of the matrix itself, less 2, at least 0.
  TIntQuad exchange{0, 1, 1, 0};
  EXPECT_EQ(BestGluingMatrix(exchange, 0, 0, 0, 0, 0, 0), 0);
  TIntQuad matrix{3, 2, 1, 1};  // columns 5 and 2: 2 + 2 steps
  EXPECT_EQ(BestGluingMatrix(matrix, 0, 0, 0, 0, 0, 0), 2);
  // Row twists j = 0..5 of (1 0 ; 5 1): j = 4 first reaches the least cost
  // (columns 1 and 2, so 2 steps, less 2).
  TIntQuad twisted{1, 0, 5, 1};
  EXPECT_EQ(BestGluingMatrix(twisted, 0, 0, 0, 0, 0, 5), 0);
  EXPECT_EQ(twisted, (TIntQuad{1, 0, 1, 1}));
}

// A true molecule edge from u to w with the gluing (m11 m12; m21 m22).
void Glue(TObjectTable& molecule, TObjectHeader* u, TObjectHeader* w, TIntQuad gluing) {
  TObjectHeader* e = molecule.NewMoleculeEdge(kTrueMoleculeEdge);
  TMoleculeEdge::SetGluingValues(e, gluing.a, gluing.b, gluing.c, gluing.d);
  TEdge::SetEndVertex(e, u, 1);
  TEdge::SetEndVertex(e, w, 2);
}

TEST(PieceEstimates, OnePieceGluedToItselfKeepsTheCheapestTwist) {
  TScopedModelHeap heap;
  // A piece over the annulus with one fibre (3, 1) and no twist pair (so the
  // gluing is taken as it is): 1 - 6*0 - 3*2 + 5 = 0, no pair costs.
  // The gluing (-4 -3; -3 -2) costs steps(7, 5) = 5, less 3 (no sign
  // change): 2. Twisting by d = -1 gives (-1 -3; 0 1): steps(4, 1) = 4, less
  // 2, also 2; d = -2 gives (2 -3; -3 4): steps(5, 7) = 5, less 2: 3, which
  // ends the run. d = 1 gives (-7 -3; -12 -5): steps(10, 17) = 7, less 3: 4.
  // The least cost met is 2, so the estimate is 0 + 2 + 6 = 8. Carrying
  // the cost that ended each run instead would give 3, then 4, and 10.
  auto molecule = std::make_unique<TObjectTable>();
  TObjectHeader* piece = Piece(*molecule, kBaseAnnulus, {{3, 1}});
  Glue(*molecule, piece, piece, {-4, -3, -3, -2});
  TManifoldDescription description;
  description.SetMolecule(molecule.release());
  description.SetTypeCode(5);
  EXPECT_EQ(MoleculeComplexityEstimate(description), 8);
}

// A chain A - M - B: the ends over the disc with fibres (2,1) and the twist
// pair (1,0) have no twist to choose and cost 2 - 6 - 3 + 5 + 2 = 0 each;
// the middle over the annulus with (2,1), (3,1), (1,0) costs 3 - 6 + 5 + 2 +
// 3 = 7 and takes the twists -2 and -1 (its range), which add 2 or 1 times
// the first row to the second of the first gluing only. The first gluing
// (3 2; -2 -1) becomes (3 2; 4 3), steps(5, 7) = 5 less 3: 2, or
// (3 2; 1 1), steps(5, 2) = 4 less 3: 1.
TEST(PieceEstimates, ThreePieceChainsByTable) {
  TScopedModelHeap heap;
  struct Case {
    const char* what;
    TIntQuad second;
    bool loop;
    std::int64_t estimate;
  };
  const Case cases[] = {
      // (3 2; 1 1) costs 1 too: two unit costs count 0.
      {"a pair of unit costs", {3, 2, 1, 1}, false, 7 + 0},
      // The exchange costs steps(1, 1) = 1 less 3, so 0: 1 + 0.
      {"the exchange after", {0, 1, 1, 0}, false, 7 + 1},
      // A column that changes sign: (-3 2; 1 -1) costs steps(5, 2) = 4 less 2.
      {"a sign change", {-3, 2, 1, -1}, false, 7 + 1 + 2},
      {"a loop is no chain", {0, 1, 1, 0}, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto molecule = std::make_unique<TObjectTable>();
    TObjectHeader* a = Piece(*molecule, kBaseDisk, {{2, 1}, {1, 0}});
    TObjectHeader* middle = Piece(*molecule, kBaseAnnulus, {{2, 1}, {3, 1}, {1, 0}});
    TObjectHeader* b = Piece(*molecule, kBaseDisk, {{2, 1}, {1, 0}});
    Glue(*molecule, a, middle, {3, 2, -2, -1});
    if (c.loop) {
      Glue(*molecule, b, b, c.second);
    } else {
      Glue(*molecule, middle, b, c.second);
    }
    TManifoldDescription description;
    description.SetMolecule(molecule.release());
    description.SetTypeCode(5);
    EXPECT_EQ(MoleculeComplexityEstimate(description), c.estimate);
  }
}

TEST(PieceEstimates, TwoAndThreePieceFormulaByTable) {
  TScopedModelHeap heap;
  using TPairs = std::initializer_list<std::pair<int, int>>;
  // Two pieces over the disc. s: (2,1) (3,1) twist -1, folded into
  // (2, -1): |-1| < 2, |1| < 3 and opposite signs, so 2 + 3 - 2 = 3.
  // r: (2,1) (5,2) twist 0: 2*2 + 5*1 = 9. E = 2*5 + 3*2 + 3 + 9 = 28.
  // (Reading the twist -1 as 0 would give 2 + 3 = 5 for s, and 30.)
  const TPairs s = {{2, 1}, {3, 1}, {1, -1}};
  const TPairs r = {{2, 1}, {5, 2}, {1, 0}};
  // Three pieces b - m - a: b (2,1) (3,1); a (3,1) (4,1) twist -1, folded
  // into (3, -2): 3*1 + 4*2 - 2*2 = 7; m over the annulus with mu = 2.
  // Q = (2 - 1)(3*2 + 3*4) = 18; crossed (2*4 + 3*3)*2 + 18 = 52 against
  // straight (3*4 + 2*3)*2 + 18 = 54; E = 52 + 7 = 59.
  const TPairs b = {{2, 1}, {3, 1}, {1, 0}};
  const TPairs a = {{3, 1}, {4, 1}, {1, -1}};
  const TIntQuad exchange{0, 1, 1, 0};
  const TIntQuad negated{0, -1, -1, 0};  // as the recognizer writes it
  struct Case {
    const char* what;
    int type;
    int complexity;
    std::function<void(TObjectTable&)> build;
    TMoleculeFormulaCounts expected;
    TMoleculeFormulaValue formula = {};  // {0, 0}: neither shape
  } cases[] = {
      {"two pieces agree", 5, 28,
       [&](TObjectTable& m) { Glue(m, Piece(m, kBaseDisk, s), Piece(m, kBaseDisk, r), exchange); },
       {1, 0, 0, 0}, {2, 28}},
      {"two pieces, the negated exchange", 5, 28,
       [&](TObjectTable& m) { Glue(m, Piece(m, kBaseDisk, s), Piece(m, kBaseDisk, r), negated); },
       {1, 0, 0, 0}, {2, 28}},
      {"two pieces disagree", 5, 27,
       [&](TObjectTable& m) { Glue(m, Piece(m, kBaseDisk, s), Piece(m, kBaseDisk, r), exchange); },
       {0, 1, 0, 0}, {2, 28}},
      // Two graph manifolds triangulated by 8 tetrahedra, so of complexity
      // at most 8 (the series stores 8), as the recognizer writes them. The
      // first: (2,1) (2,1) twist -3, folded into (2, -5): 2*1 + 2*5 = 12;
      // (2,1) (3,1) twist -2, folded into (2, -3): 2*1 + 3*3 = 11;
      // E = 2*3 + 2*2 + 12 + 11 = 33. The second: twice s above (3 each),
      // E = 2*3 + 3*2 + 3 + 3 = 18. Fibre orders alone give 10 and 12.
      {"a census manifold, (2,2) and (2,3) pieces", 5, 8,
       [&](TObjectTable& m) {
         Glue(m, Piece(m, kBaseDisk, {{2, 1}, {2, 1}, {1, -3}}), Piece(m, kBaseDisk, {{2, 1}, {3, 1}, {1, -2}}),
              negated);
       },
       {0, 1, 0, 0}, {2, 33}},
      {"a census manifold, two (2,3) pieces", 5, 8,
       [&](TObjectTable& m) { Glue(m, Piece(m, kBaseDisk, s), Piece(m, kBaseDisk, s), negated); },
       {0, 1, 0, 0}, {2, 18}},
      // The same manifold as a genus-2 Heegaard series stores it: the arc
      // sum of its simplest diagram, heegaard 2 5 5 2 3 3, is 18.
      {"the same manifold at its diagram complexity", 5, 18,
       [&](TObjectTable& m) { Glue(m, Piece(m, kBaseDisk, s), Piece(m, kBaseDisk, s), negated); },
       {1, 0, 0, 0}, {2, 18}},
      {"another type code", 3, 28,
       [&](TObjectTable& m) { Glue(m, Piece(m, kBaseDisk, s), Piece(m, kBaseDisk, r), exchange); },
       {0, 0, 0, 0}},
      {"fibre glued to fibre", 5, 28,
       [&](TObjectTable& m) { Glue(m, Piece(m, kBaseDisk, s), Piece(m, kBaseDisk, r), {1, 0, 0, 1}); },
       {0, 0, 0, 0}},
      {"a sign on one column only", 5, 28,
       [&](TObjectTable& m) { Glue(m, Piece(m, kBaseDisk, s), Piece(m, kBaseDisk, r), {0, 1, -1, 0}); },
       {0, 0, 0, 0}},
      {"two fibres only", 5, 28,
       [&](TObjectTable& m) { Glue(m, Piece(m, kBaseDisk, {{2, 1}, {1, 0}}), Piece(m, kBaseDisk, r), exchange); },
       {0, 0, 0, 0}},
      {"three pieces agree", 5, 59,
       [&](TObjectTable& m) {
         TObjectHeader* end = Piece(m, kBaseDisk, b);
         TObjectHeader* middle = Piece(m, kBaseAnnulus, {{2, 1}, {1, 0}});
         Glue(m, end, middle, negated);
         Glue(m, middle, Piece(m, kBaseDisk, a), exchange);
       },
       {0, 0, 1, 0}, {3, 59}},
      {"three pieces disagree", 5, 60,
       [&](TObjectTable& m) {
         TObjectHeader* end = Piece(m, kBaseDisk, b);
         TObjectHeader* middle = Piece(m, kBaseAnnulus, {{2, 1}, {1, 0}});
         Glue(m, end, middle, exchange);
         Glue(m, middle, Piece(m, kBaseDisk, a), exchange);
       },
       {0, 0, 0, 1}, {3, 59}},
      {"a twisted middle", 5, 59,
       [&](TObjectTable& m) {
         TObjectHeader* end = Piece(m, kBaseDisk, b);
         TObjectHeader* middle = Piece(m, kBaseAnnulus, {{2, 1}, {1, -1}});
         Glue(m, end, middle, exchange);
         Glue(m, middle, Piece(m, kBaseDisk, a), exchange);
       },
       {0, 0, 0, 0}},
      {"two middles", 5, 59,
       [&](TObjectTable& m) {
         TObjectHeader* first = Piece(m, kBaseAnnulus, {{2, 1}, {1, 0}});
         TObjectHeader* middle = Piece(m, kBaseAnnulus, {{2, 1}, {1, 0}});
         Glue(m, first, middle, exchange);
         Glue(m, middle, Piece(m, kBaseDisk, a), exchange);
       },
       {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto molecule = std::make_unique<TObjectTable>();
    c.build(*molecule);
    TManifoldDescription description;
    description.SetMolecule(molecule.release());
    description.SetTypeCode(c.type);
    description.SetComplexity(c.complexity);
    TMoleculeFormulaCounts counts;
    TMoleculeFormulaValue formula{-1, -1};
    EXPECT_EQ(AnalyseTwoVertexMolecule(description, counts, &formula), c.type);
    EXPECT_EQ(formula.pieces, c.formula.pieces);
    EXPECT_EQ(formula.value, c.formula.value);
    EXPECT_EQ(counts.twoPieceAgree, c.expected.twoPieceAgree);
    EXPECT_EQ(counts.twoPieceDisagree, c.expected.twoPieceDisagree);
    EXPECT_EQ(counts.threePieceAgree, c.expected.threePieceAgree);
    EXPECT_EQ(counts.threePieceDisagree, c.expected.threePieceDisagree);
  }
}

TEST(PieceEstimates, GraphManifoldsOfASeriesAreEstimatedAtTheirComplexity) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_pieces_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string table = (folder / "graph.bin").string();
  // Two graph manifolds of complexity 8 (two Seifert pieces over the disc,
  // glued along a torus) and a lens space, which has no molecule to estimate.
  TOptionValues options;
  TOptions::Preset(1, options).Apply(options);
  RunCommandOnText(kSeriesRunCommand,
                   "BinaryTableSave=" + table +
                       "\niLLAMMcacddfgghhjkaitpwas\niLLAPMcaceefgghhnkuxiakxk\nbkaajn\n",
                   options);
  ASSERT_TRUE(std::filesystem::exists(table));

  TExperimentRun run(folder, {table}, "");
  ASSERT_EQ(RunExperiment(*FindExperiment("piece-estimates"), run).status, TExperimentStatus::kDone);
  EXPECT_NE(run.ReportText().find("estimate 8\n"), std::string::npos) << run.ReportText();
  EXPECT_NE(run.ReportText().find("2 of 3 entries estimated\n"), std::string::npos) << run.ReportText();

  TExperimentRun formula(folder, {table}, "");
  ASSERT_EQ(RunExperiment(*FindExperiment("molecule-complexity"), formula).status, TExperimentStatus::kDone);
  // Both graph manifolds are two pieces over the disc with two fibres each,
  // glued by the exchange as the recognizer writes it, (0 1; 1 0): both
  // are counted. The formula gives 25 and 18 (twists 1, 0 and -1, -1
  // folded in) where the table rightly stores 8, so neither agrees; each
  // shows both numbers.
  EXPECT_EQ(formula.ReportText(),
            "2\t-\ttwo pieces\tcomplexity 8\tformula 25\n"
            "3\t-\ttwo pieces\tcomplexity 8\tformula 18\n"
            "Two pieces: 0 agree, 2 disagree\n"
            "Three pieces: 0 agree, 0 disagree\n");

  TExperimentRun missing(folder, {(folder / "none.bin").string()}, "");
  EXPECT_EQ(RunExperiment(*FindExperiment("piece-estimates"), missing).status, TExperimentStatus::kRefused);
  TExperimentRun bare(folder, {}, "");
  EXPECT_EQ(RunExperiment(*FindExperiment("molecule-complexity"), bare).status, TExperimentStatus::kUsage);
  std::filesystem::remove_all(folder);
}

}  // namespace
