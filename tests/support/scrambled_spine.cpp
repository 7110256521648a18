/*
 * Grows the dual triangulation of a signature's spine by random 2-3 moves, then rebuilds a spine
 * from the grown gluing through a details description.
 */
#include "support/scrambled_spine.h"

#include <random>

#include "model/details_description.h"
#include "model/spine.h"
#include "moves/tet_gluing.h"
#include "presentations/triangulations/iso_signature.h"

bool LoadScrambledSpine(TSpine& spine, const char* signature, int extra, unsigned seed) {
  TSpine census;
  if (LoadIsoSignature(census, signature) != 1) return false;
  TDetailsDescription description;
  TTetGluing gluing;
  if (description.FromSpine(census) == 0 || !gluing.FromDetails(description)) return false;
  // Each accepted 2-3 move adds exactly one tetrahedron, so 5 tetrahedra with extra 3 give a
  // target of 8.
  const int target = gluing.Count() + extra;
  std::mt19937 random(seed);
  // A one-tetrahedron triangulation glued to itself everywhere refuses every
  // 2-3 move; give up after many refusals.
  for (int refused = 0; gluing.Count() < target && refused < 1000;) {
    const int t = std::uniform_int_distribution<int>(0, gluing.Count() - 1)(random);
    const int f = std::uniform_int_distribution<int>(0, 3)(random);
    if (!gluing.TwoThree(t, f)) ++refused;
  }
  if (gluing.Count() != target) return false;
  TDetailsDescription grown;
  gluing.ToDetails(grown);
  return grown.BuildSpine(spine, 1) != 0;
}
