#include "support/scrambled_triangulation.h"

#include <random>
#include <unordered_set>

#include "foundation/private_heap.h"
#include "model/details_description.h"
#include "moves/tet_gluing.h"
#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/tetrahedra.h"
#include "presentations/triangulations/triangulation_details.h"

namespace {

// The moves work on face gluings; the signatures are read and written
// through the details of a description, in a heap of its own.
class TMovedTriangulation {
 public:
  explicit TMovedTriangulation(unsigned seed) : random_(seed) {
    PushHeapContext(context_);
    PrivateHeapCreate(1);
  }
  ~TMovedTriangulation() { PopHeapContext(context_); }
  TMovedTriangulation(const TMovedTriangulation&) = delete;
  TMovedTriangulation& operator=(const TMovedTriangulation&) = delete;

  bool Load(const std::string& signature) {
    TTetrahedronList tetrahedra;
    std::size_t position = 0;
    if (DecodeIsoSignature(signature, tetrahedra, position) != TIsoSigError::kNone) return false;
    TDetailsDescription details;
    return DetailsFromTetrahedra(tetrahedra, details) && gluing_.FromDetails(details);
  }

  std::string Signature() const {
    TDetailsDescription details;
    gluing_.ToDetails(details);
    TTetrahedronList tetrahedra;
    if (!TetrahedraFromDetails(details, tetrahedra)) return {};
    return CanonicalIsoSignature(tetrahedra);
  }

  int Count() const { return gluing_.Count(); }

  // The draws are made one statement at a time: the order in which a call's
  // arguments are evaluated differs between compilers, and a scrambled
  // triangulation must be the same whichever built the tests. The face is
  // drawn first, as the first compiler that recorded values did.
  bool RandomTwoThree() {
    const int face = static_cast<int>(random_() % 4u);
    const int tetrahedron = static_cast<int>(random_() % static_cast<unsigned>(Count()));
    return gluing_.TwoThree(tetrahedron, face);
  }
  bool RandomThreeTwo() {
    const int a = static_cast<int>(random_() % 4u);
    const int b = (a + 1 + static_cast<int>(random_() % 3u)) % 4;
    return gluing_.ThreeTwo(static_cast<int>(random_() % static_cast<unsigned>(Count())), a, b);
  }

 private:
  THeapContext context_;
  TTetGluing gluing_;
  std::mt19937 random_;
};

}  // namespace

namespace {

// Grows the triangulation by 2-3 moves to the size, then stirs it by as many
// rounds of a 3-2 move followed by 2-3 moves back to the size.
void GrowAndStir(TMovedTriangulation& t, int tetrahedra) {
  for (int attempt = 0; t.Count() < tetrahedra && attempt < 10000; ++attempt) t.RandomTwoThree();
  for (int round = 0; round < 4 * tetrahedra; ++round) {
    bool down = false;
    for (int attempt = 0; !down && attempt < 100; ++attempt) down = t.RandomThreeTwo();
    for (int attempt = 0; t.Count() < tetrahedra && attempt < 100; ++attempt) t.RandomTwoThree();
  }
}

}  // namespace

std::string ScrambledSignature(const std::string& signature, int tetrahedra, unsigned seed) {
  TMovedTriangulation t(seed);
  if (!t.Load(signature)) return {};
  GrowAndStir(t, tetrahedra);
  if (t.Count() != tetrahedra) return {};
  return t.Signature();
}

std::vector<std::string> WalkedSignatures(const std::string& signature, int lowest, int highest, long steps,
                                          unsigned seed, int kept) {
  TMovedTriangulation t(seed);
  if (!t.Load(signature)) return {};
  std::vector<std::string> met;
  std::unordered_set<std::string> seen;
  std::mt19937 coin(seed + 1u);
  for (long step = 0; step < steps; ++step) {
    bool up = coin() % 2u == 0u;
    if (t.Count() >= highest) up = false;
    if (t.Count() <= lowest) up = true;
    bool moved = false;
    for (int attempt = 0; attempt < 50 && !moved; ++attempt) moved = up ? t.RandomTwoThree() : t.RandomThreeTwo();
    if (!moved || t.Count() > kept) continue;
    std::string s = t.Signature();
    if (!s.empty() && seen.insert(s).second) met.push_back(std::move(s));
  }
  return met;
}
