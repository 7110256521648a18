#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "foundation/private_heap.h"
#include "model/complex.h"
#include "presentations/triangulations/dehydrated_description.h"
#include "presentations/triangulations/dehydration_code.h"
#include "model/details_description.h"
#include "presentations/triangulations/iso_signature.h"
#include "presentations/triangulations/iso_signature_canoniser.h"
#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/tetrahedra.h"
#include "presentations/triangulations/triangulation_details.h"
#include "support/random_triangulation.h"
#include "support/scrambled_triangulation.h"

// The signature of a spine costs 24n walks of its dual triangulation, each
// visiting the 2n gluings: quadratic in the number of vertices, which stays
// in the milliseconds for the spines of census size (up to 25 vertices).

namespace {

struct TSpineFixture {
  explicit TSpineFixture(int n) {
    PushHeapContext(context);
    PrivateHeapCreate(1);
    tetrahedra = RandomTriangulation(n, 7u * static_cast<unsigned>(n) + 1u);
    spine = new TComplex;
    TDetailsDescription details;
    TTetrahedronList copy = tetrahedra;
    DetailsFromTetrahedra(copy, details);
    details.BuildComplex(*spine, 1);
  }
  ~TSpineFixture() {
    delete spine;
    PopHeapContext(context);
  }
  THeapContext context;
  TTetrahedronList tetrahedra;
  TComplex* spine = nullptr;
};

}  // namespace

static void BM_IsoSignatureOfSpine(benchmark::State& state) {
  TSpineFixture fixture(static_cast<int>(state.range(0)));
  TIsoSignature signature;
  for (auto _ : state) {
    benchmark::DoNotOptimize(signature.ComputeOfComplex(*fixture.spine, 1).size());
  }
  if (signature.Text().empty()) state.SkipWithError("no signature");
}
BENCHMARK(BM_IsoSignatureOfSpine)->Arg(1)->Arg(5)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);

static void BM_CanonicalIsoSignatureOfTriangulation(benchmark::State& state) {
  TTetrahedronList tetrahedra = RandomTriangulation(static_cast<int>(state.range(0)), 3);
  for (auto _ : state) benchmark::DoNotOptimize(CanonicalIsoSignature(tetrahedra).size());
}
BENCHMARK(BM_CanonicalIsoSignatureOfTriangulation)->Arg(5)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);

namespace {

// Triangulations of census manifolds grown by random 2-3 and 3-2 moves to
// n tetrahedra (manifold triangulations, unlike random gluings: most
// tetrahedra have four distinct neighbours), decoded and so numbered as a
// move search would meet them.
std::vector<TTetrahedronList> GrownCensusTriangulations(int n) {
  const char* census[] = {"cPcbbbiht", "fvPQcdecedekrsnrs", "iLAwLQcbcbdfhgghhxjxwaark", "hLLzQkcdceegggqsjawvjr"};
  std::vector<TTetrahedronList> grown;
  for (unsigned seed = 1; seed <= 8; ++seed) {
    for (const char* signature : census) {
      const std::string word = ScrambledSignature(signature, n, 31u * seed + static_cast<unsigned>(n));
      TTetrahedronList tetrahedra;
      std::size_t position = 0;
      if (!word.empty() && DecodeIsoSignature(word, tetrahedra, position) == TIsoSigError::kNone) {
        grown.push_back(tetrahedra);
      }
    }
  }
  return grown;
}

}  // namespace

// Signatures per second (items_per_second) over sizes x2, x4, x8: the
// walks that are given up early keep it near linear per start, so the
// whole grows a little faster than linearly.
static void BM_CanonicalIsoSignatureOfGrownCensus(benchmark::State& state) {
  const std::vector<TTetrahedronList> triangulations = GrownCensusTriangulations(static_cast<int>(state.range(0)));
  if (triangulations.empty()) {
    state.SkipWithError("no triangulations");
    return;
  }
  for (auto _ : state) {
    for (const TTetrahedronList& tetrahedra : triangulations) {
      benchmark::DoNotOptimize(CanonicalIsoSignature(tetrahedra).size());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(triangulations.size()));
}
BENCHMARK(BM_CanonicalIsoSignatureOfGrownCensus)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

// The same with one canoniser kept from one triangulation to the next, as
// the move search keeps it.
static void BM_CanoniserReusedOnGrownCensus(benchmark::State& state) {
  const std::vector<TTetrahedronList> triangulations = GrownCensusTriangulations(static_cast<int>(state.range(0)));
  TIsoSignatureCanoniser canoniser;
  std::string signature;
  for (auto _ : state) {
    for (const TTetrahedronList& tetrahedra : triangulations) {
      canoniser.Load(tetrahedra);
      canoniser.Compute(signature);
      benchmark::DoNotOptimize(signature.size());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(triangulations.size()));
}
BENCHMARK(BM_CanoniserReusedOnGrownCensus)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

static void BM_DehydrationOfSpine(benchmark::State& state) {
  TSpineFixture fixture(static_cast<int>(state.range(0)));
  TDehydratedDescription description;
  for (auto _ : state) benchmark::DoNotOptimize(description.FromComplex(*fixture.spine).size());
  if (description.Text().empty()) state.SkipWithError("no description");
}
BENCHMARK(BM_DehydrationOfSpine)->Arg(5)->Arg(25)->Unit(benchmark::kMicrosecond);

static void BM_DecodeIsoSignature(benchmark::State& state) {
  const std::string signature = CanonicalIsoSignature(RandomTriangulation(25, 5));
  TTetrahedronList tetrahedra;
  std::size_t position = 0;
  for (auto _ : state) benchmark::DoNotOptimize(DecodeIsoSignature(signature, tetrahedra, position));
}
BENCHMARK(BM_DecodeIsoSignature)->Unit(benchmark::kMicrosecond);
