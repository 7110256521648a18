#include "presentations/triangulations/iso_signature_canoniser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "presentations/triangulations/iso_sig_alphabet.h"
#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/tetrahedra.h"
#include "presentations/triangulations/vertex_map.h"
#include "support/census_rows.h"
#include "support/random_triangulation.h"
#include "support/scrambled_triangulation.h"

namespace {

// The signature as its definition reads: every start and labelling walked
// to the end and written out in full, the least text kept. Slow and plain,
// written apart from the library's walks.
std::string PlainLeastSignature(const TTetrahedronList& tetrahedra) {
  const int n = tetrahedra.Count();
  std::string least;
  for (int start = 0; start < n; ++start) {
    for (int index = 0; index < kVertexMapCount; ++index) {
      std::vector<int> number(static_cast<std::size_t>(n), -1);
      std::vector<TVertexMap> label(static_cast<std::size_t>(n));
      std::vector<int> order = {start};
      number[static_cast<std::size_t>(start)] = 0;
      label[static_cast<std::size_t>(start)] = VertexMapFromIndex(index);
      std::vector<int> kinds, destinations, maps;
      for (std::size_t k = 0; k < order.size(); ++k) {
        const TTetrahedron& here = tetrahedra.At(order[k]);
        const TVertexMap unlabel = InverseVertexMap(label[static_cast<std::size_t>(order[k])]);
        for (int l = 0; l < 4; ++l) {
          const int face = unlabel[static_cast<std::size_t>(l)];
          const int other = here.neighbour[face];
          if (other < 0) {
            kinds.push_back(0);
            continue;
          }
          const std::size_t o = static_cast<std::size_t>(other);
          if (number[o] < 0) {
            number[o] = static_cast<int>(order.size());
            order.push_back(other);
            label[o] = ComposeVertexMaps(label[static_cast<std::size_t>(order[k])], InverseVertexMap(here.gluing[face]));
            kinds.push_back(1);
            continue;
          }
          const TVertexMap q = ComposeVertexMaps(ComposeVertexMaps(label[o], here.gluing[face]), unlabel);
          if (number[o] < static_cast<int>(k) || (number[o] == static_cast<int>(k) && q[static_cast<std::size_t>(l)] < l)) {
            continue;
          }
          kinds.push_back(2);
          destinations.push_back(number[o]);
          maps.push_back(VertexMapIndex(q));
        }
      }
      if (static_cast<int>(order.size()) != n) return {};
      std::string text;
      const int digits = n <= 62 ? 1 : Base64DigitCount(static_cast<std::uint64_t>(n));
      if (n <= 62) {
        WriteIsoSigChar(text, n);
      } else {
        WriteIsoSigChar(text, 63);
        WriteIsoSigChar(text, digits);
        WriteIsoSigNumber(text, static_cast<std::uint64_t>(n), digits);
      }
      for (std::size_t i = 0; i < kinds.size(); i += 3) {
        int packed = 0;
        for (std::size_t j = 0; j < 3 && i + j < kinds.size(); ++j) packed += kinds[i + j] << (2 * j);
        WriteIsoSigChar(text, packed);
      }
      for (int d : destinations) WriteIsoSigNumber(text, static_cast<std::uint64_t>(d), digits);
      for (int m : maps) WriteIsoSigChar(text, m);
      if (least.empty() || text < least) least = text;
    }
  }
  return least;
}

// The same triangulation with its tetrahedra in a random order and each
// one's vertices renamed at random.
TTetrahedronList RandomlyRenumbered(const TTetrahedronList& tetrahedra, std::mt19937& random) {
  const int n = tetrahedra.Count();
  std::vector<int> place(static_cast<std::size_t>(n));
  std::iota(place.begin(), place.end(), 0);
  std::shuffle(place.begin(), place.end(), random);
  std::vector<TVertexMap> rename(static_cast<std::size_t>(n));
  for (TVertexMap& r : rename) r = VertexMapFromIndex(static_cast<int>(random() % kVertexMapCount));
  TTetrahedronList result;
  result.Reset(n);
  for (int t = 0; t < n; ++t) {
    const TTetrahedron& old = tetrahedra.At(t);
    const TVertexMap& r = rename[static_cast<std::size_t>(t)];
    TTetrahedron& copy = result.At(place[static_cast<std::size_t>(t)]);
    for (int f = 0; f < 4; ++f) {
      const int u = old.neighbour[f];
      const std::size_t face = r[static_cast<std::size_t>(f)];
      if (u < 0) {
        copy.neighbour[face] = -1;
        continue;
      }
      copy.neighbour[face] = place[static_cast<std::size_t>(u)];
      copy.gluing[face] =
          ComposeVertexMaps(ComposeVertexMaps(rename[static_cast<std::size_t>(u)], old.gluing[f]), InverseVertexMap(r));
    }
  }
  return result;
}

// A random vertex map taking face `from` to face `to`.
TVertexMap RandomMapTaking(int from, int to, std::mt19937& random) {
  std::vector<TVertexMap> maps;
  for (int index = 0; index < kVertexMapCount; ++index) {
    const TVertexMap map = VertexMapFromIndex(index);
    if (map[static_cast<std::size_t>(from)] == to) maps.push_back(map);
  }
  return maps[random() % maps.size()];
}

// Whether no tetrahedron has two faces glued to one other tetrahedron.
bool NeighboursAreDistinct(const TTetrahedronList& tetrahedra) {
  for (int t = 0; t < tetrahedra.Count(); ++t) {
    const TTetrahedron& here = tetrahedra.At(t);
    for (int f = 0; f < 4; ++f) {
      for (int g = 0; g < f; ++g) {
        if (here.neighbour[f] != t && here.neighbour[f] == here.neighbour[g]) return false;
      }
    }
  }
  return true;
}

// A closed connected triangulation in which about half the tetrahedra have
// two faces glued together (as at the core of a layered solid torus), the
// rest paired at random: starts next to such a tetrahedron meet it early.
// With distinct, no tetrahedron is glued twice to one other (drawn again
// until so), which leaves the folded ones the least first steps.
TTetrahedronList FoldedTriangulation(int n, bool distinct, std::mt19937& random) {
  for (;;) {
    TTetrahedronList tetrahedra;
    tetrahedra.Reset(n);
    for (int t = 0; t < n; ++t) {
      if (random() % 2 == 0) tetrahedra.Glue(t, 2, t, RandomMapTaking(2, 3, random));
    }
    for (int t = 1; t < n; ++t) tetrahedra.Glue(t - 1, 0, t, RandomMapTaking(0, 1, random));
    PairFreeFacesAtRandom(tetrahedra, random);
    if (!distinct || NeighboursAreDistinct(tetrahedra)) return tetrahedra;
  }
}

TTetrahedronList DecodedWord(const std::string& word) {
  TTetrahedronList tetrahedra;
  std::size_t position = 0;
  EXPECT_EQ(DecodeIsoSignature(word, tetrahedra, position), TIsoSigError::kNone) << word;
  return tetrahedra;
}

// The canoniser filled face by face, as the move search fills it.
std::string SignatureFaceByFace(TIsoSignatureCanoniser& canoniser, const TTetrahedronList& tetrahedra) {
  canoniser.Reset(tetrahedra.Count());
  for (int t = 0; t < tetrahedra.Count(); ++t) {
    for (int f = 0; f < 4; ++f) canoniser.SetFace(t, f, tetrahedra.At(t).neighbour[f], tetrahedra.At(t).gluing[f]);
  }
  std::string signature = "left over";
  canoniser.Compute(signature);
  return signature;
}

// Every census triangulation, renumbered at random, gives back its
// published signature, both from a fresh computation and from one
// canoniser reused across all sizes; and the canoniser's start and
// labelling walk to that signature.
TEST(IsoSignatureCanoniser, RenumberedCensusTriangulationsGiveTheirPublishedSignatures) {
  struct TCensusFile {
    const char* file;
    std::size_t column;
    std::size_t rows;
  };
  const TCensusFile files[] = {{"cusped-census-8.tsv", 3, 17661}, {"closed-census-sample.tsv", 2, 280}};
  std::mt19937 random(20261213);
  TIsoSignatureCanoniser canoniser;
  for (const TCensusFile& file : files) {
    const std::vector<std::vector<std::string>> rows = ReadCensusRows(file.file);
    ASSERT_EQ(rows.size(), file.rows) << file.file;
    for (const std::vector<std::string>& row : rows) {
      const std::string& published = row[file.column];
      const TTetrahedronList renumbered = RandomlyRenumbered(DecodedWord(published), random);
      ASSERT_EQ(CanonicalIsoSignature(renumbered), published) << row[file.column - 1];
      canoniser.Load(renumbered);
      std::string signature;
      ASSERT_TRUE(canoniser.Compute(signature));
      ASSERT_EQ(signature, published);
      ASSERT_EQ(IsoSignatureOfLabelling(renumbered, canoniser.BestStart(), VertexMapFromIndex(canoniser.BestLabelling())),
                published);
    }
  }
}

// Triangulations grown from census ones by random 2-3 and 3-2 moves (to
// sizes past 62, where the size takes more characters), random gluings,
// random gluings with many tetrahedra folded onto themselves, and random
// gluings with faces left open or in two pieces: the canonical signature is
// the plain one.
TEST(IsoSignatureCanoniser, AgreesWithThePlainDefinition) {
  std::mt19937 random(7);
  TIsoSignatureCanoniser reused;
  std::vector<TTetrahedronList> cases;
  for (const char* word : {"cPcbbbiht", "fvPQcdecedekrsnrs", "iLAwLQcbcbdfhgghhxjxwaark", "jLvAMPQadfgghhiiijaqgjqxims"}) {
    for (int grow : {0, 3, 9, 30, 60}) {
      const TTetrahedronList decoded = DecodedWord(word);
      const std::string grown =
          grow == 0 ? std::string(word) : ScrambledSignature(word, decoded.Count() + grow, 11u * static_cast<unsigned>(grow) + 1u);
      ASSERT_FALSE(grown.empty()) << word << " + " << grow;
      cases.push_back(RandomlyRenumbered(DecodedWord(grown), random));
    }
  }
  for (int n : {1, 2, 3, 5, 8, 13, 21}) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      const TTetrahedronList glued = RandomTriangulation(n, seed);
      cases.push_back(glued);
      // One pair of faces opened: boundary steps, or two pieces.
      TTetrahedronList opened = glued;
      const int face = static_cast<int>(seed % 4);
      const int other = opened.At(n - 1).neighbour[face];
      opened.At(other).neighbour[opened.At(n - 1).gluing[face][static_cast<std::size_t>(face)]] = -1;
      opened.At(n - 1).neighbour[face] = -1;
      cases.push_back(opened);
    }
  }
  for (int n : {2, 3, 4, 6, 9, 12}) {
    for (int round = 0; round < 12; ++round) cases.push_back(FoldedTriangulation(n, false, random));
  }
  for (int n : {6, 8, 10}) {
    for (int round = 0; round < 12; ++round) cases.push_back(FoldedTriangulation(n, true, random));
  }
  for (const TTetrahedronList& tetrahedra : cases) {
    ASSERT_TRUE(tetrahedra.IsConsistent());
    SCOPED_TRACE(testing::Message() << tetrahedra.Count() << " tetrahedra");
    const std::string plain = PlainLeastSignature(tetrahedra);
    EXPECT_EQ(CanonicalIsoSignature(tetrahedra), plain);
    EXPECT_EQ(SignatureFaceByFace(reused, tetrahedra), plain);
  }
}

// No tetrahedra, a table whose gluings do not close up (left to the full
// walks, as CanonicalIsoSignature leaves it), and a reset between.
TEST(IsoSignatureCanoniser, EmptyAndInconsistentTables) {
  TIsoSignatureCanoniser canoniser;
  std::string signature = "old";
  canoniser.Reset(0);
  EXPECT_FALSE(canoniser.Compute(signature));
  EXPECT_EQ(signature, "");

  TTetrahedronList tetrahedra = DecodedWord("cPcbbbiht");
  tetrahedra.At(0).gluing[0] = {1, 0, 3, 2};  // no longer the inverse of its partner's
  canoniser.Load(tetrahedra);
  EXPECT_FALSE(canoniser.IsConsistent());
  canoniser.Compute(signature);
  EXPECT_EQ(signature, CanonicalIsoSignatureByFullWalks(tetrahedra));
  EXPECT_EQ(CanonicalIsoSignature(tetrahedra), signature);
  tetrahedra.At(0).gluing[0] = {0, 0, 1, 2};  // not a permutation
  canoniser.Load(tetrahedra);
  EXPECT_FALSE(canoniser.IsConsistent());

  EXPECT_EQ(SignatureFaceByFace(canoniser, DecodedWord("cPcbbbiht")), "cPcbbbiht");
}

}  // namespace
