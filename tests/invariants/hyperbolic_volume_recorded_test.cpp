// The hyperbolic volume engine against values recorded from it: the volume
// to the last bit, the number of attempts, and a fingerprint of the
// triangulation and parameters it ends with. The engine's answers depend on
// the order of every list and on every rounding, so a change that is meant
// to make it cheaper must leave all of these exactly as they were; a failure
// (a manifold without a structure) must stay a failure after the same path.
// The paths were last recorded when the attempts after the first began
// with a random walk among triangulations, the volumes when they came to be
// evaluated in long double.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "invariants/hyperbolic/hyperbolic_volume_engine.h"
#include "invariants/hyperbolic/triangulation_store.h"
#include "support/curves_text.h"
#include "support/scrambled_triangulation.h"

namespace {

// FNV-1a over the store's dart cycles and the bits of its edge parameters.
std::uint64_t RecordedStoreFingerprint(const TTriangulationStore& store) {
  std::uint64_t h = 14695981039346656037ull;
  auto mix = [&h](std::uint64_t word) {
    for (int byte = 0; byte < 8; ++byte) {
      h ^= (word >> (8 * byte)) & 0xff;
      h *= 1099511628211ull;
    }
  };
  for (int d : store.WriteDartCycles()) mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(d)));
  for (int e = 0; e < store.EdgeCount(); ++e) {
    std::uint64_t bits = 0;
    const double x = store.Edge(e).parameter;
    std::memcpy(&bits, &x, sizeof bits);
    mix(bits);
  }
  return h;
}

std::string RecordedVolumeText(bool found, double volume) {
  if (!found) return "fails";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", volume);
  return buffer;
}

TEST(HyperbolicVolumeRecorded, VolumesAndPathsAsRecorded) {
  struct TCase {
    std::string text;  // a signature (scrambled when tetrahedra > 0), or a spine's curves
    int tetrahedra;
    unsigned seed;
    const char* volume;  // %.17g, or "fails"
    int attempts;
    std::uint64_t fingerprint;
  };
  const TCase cases[] = {
      // Census manifolds: Weeks, Meyerhoff, and Dehn fillings of larger size.
      {"jLvAMPQadfgghhiiijaqgjqxims", 0, 0, "0.94270736277692646", 1, 0x459700266c666250ull},
      {"jLvALQQadfgfihhiijaqjvuxxec", 0, 0, "0.98136882889223187", 1, 0x0251f305e09eafa2ull},
      {"pLLLLLAAQzQcdfgkhijkjmlnonotcegqondqarrqhws", 0, 0, "3.9506614692989448", 1, 0x306d15fc6c6131cbull},
      {"qLvALLAwQPMkbefghikjlnlommpopdadlwwqharrxwkhkn", 0, 0, "4.7685287635820846", 1, 0x3133a26b9e7f1515ull},
      // Scrambled triangulations: the retriangulations and descents run.
      {"jLvAMPQadfgghhiiijaqgjqxims", 24, 7, "0.94270736277692646", 1, 0x7e5c3f45cbf6b6ddull},
      {"kLLLALQkcegfegjiijjhqhaxrlmhlf", 18, 3, "1.5294773294299973", 1, 0x52fd224edf1b9f0eull},
      // The spines of Dehn fillings the recognition of census graph manifolds
      // asks about (no structure: every attempt and retriangulation runs).
      {"1 6 13 -15 14 22 -21 -10 -4z1 -3z1 5 13 -17 18 -14 -7 -2z2 8 18 -20 -10 12 -5 -3z2 9 17 -11 -4z3 6 -12 11 -13 -12 -4z5 -6z7 16 23 -22 -18 -9 8 -9z7 15 -17 -8z10 19 -16 15 -11z14 -20 21 -24 -16z19 24 -23 24 -22 -20z19 23 -21z", -1, 0, "fails", 3, 0x3c3254455a13900aull},
      {"1 7 13 22 -16 -11 -10 -4z1 6 -4 2 -3z1 5 11 -8 -2z2 9 10 12 20 -17 -8 -3z3 9 -4z5 -10 -6z5 12 19 21 -23 -14 -7z6 -9 8 16 -15 -7z11 17 23 -18 -12z13 -19 20 23 -24 -15z13 21 -18 20 -14z14 -17 16 24 -21 22 -15z18 -24 -22 -19z", -1, 0, "fails", 3, 0x1e20f08138b9916dull},
      {"1 6 -4 3 6 -9 8 18 -20 -10 -4z1 -3z1 5 11 21 -16 15 18 -14 -7 -2z2 8 17 21 27 28 -24 -12 -5 -3z2 9 -4z5 13 -10 -6z7 16 26 -24 -19 -10 -9z7 15 -8z11 -17 -15 14 -20 -13z11 22 28 -23 -12z12 -19 -13z14 25 28 -26 -21 22 -27 -16z17 22 -25 -18z19 23 -26 27 -25 -20z23 -24z", -1, 0, "fails", 3, 0xde4d2c3c125b41f9ull},
      // A filling whose first structure has a tetrahedron turned inside out
      // (not a structure: the next round finds one), and one whose
      // triangulation the simplification leaves at 28 tetrahedra (the second
      // attempt finds a smaller one).
      {"rLALvLLPLAQQccbbeiiknlonmoqqqppqqjnfbdevovwfmleej", 0, 0, "4.3934229374290803", 1, 0xf572bcb46b92c36full},
      {"CLAwvvvwAvzQwMMQQMQkcbbdknpnmpvrptyyAvAAwxxzBBzzBqhkqsiiiixffkgptagitoliiptqbg", 0, 0, "4.6242476462659825", 2,
       0x2878a8399ab28cb9ull},
      // A connected sum: the simplification takes it apart into two Weeks
      // manifolds, and no attempt follows.
      {"yLLLwvAMLQQLvMAPQccggkimmploplonptuuvwxxwxakaaaxaaqkdhfesfqabjuhxen", 0, 0, "fails", 1, 0x814f7ec18fc33bedull},
      // A lens space: the first attempt shows there is no structure.
      {"cPcbbbaai", 0, 0, "fails", 1, 0xfc1a35225397861cull},
  };
  for (const TCase& c : cases) {
    const std::string signature = c.tetrahedra > 0 ? ScrambledSignature(c.text, c.tetrahedra, c.seed) : c.text;
    ASSERT_FALSE(signature.empty()) << c.text;
    const std::string text = c.tetrahedra < 0 ? c.text : CurvesTextOf(signature.c_str());
    ASSERT_FALSE(text.empty()) << signature;
    THyperbolicVolumeEngine engine;
    double volume = -1;
    const bool found = engine.HyperbolicVolume(text.c_str(), volume);
    const std::uint64_t fingerprint = RecordedStoreFingerprint(engine.Store());
    EXPECT_EQ(RecordedVolumeText(found, volume), c.volume) << signature;
    EXPECT_EQ(engine.AttemptsMade(), c.attempts) << signature;
    EXPECT_EQ(fingerprint, c.fingerprint) << signature << " 0x" << std::hex << fingerprint;
  }
}

}  // namespace
