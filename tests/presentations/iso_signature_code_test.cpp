/*
 * Checks the iso signature codec from both directions: published words decode to closed,
 * consistent tables with the expected homology, and canonicalising those tables, even after
 * renumbering, gives the same words back. Decoded and Scrambled feed most tests: one turns a word
 * into a table, the other makes the same triangulation under another numbering. Further tests
 * compare the early-exit canonical search with the full walks, labelling included. They also pin
 * down each refusal's error kind and position, the base-64 character, number and length helpers,
 * the long size prefix from 63 tetrahedra, and vertex map ranks.
 */
#include "presentations/triangulations/iso_signature_code.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/permutation.h"
#include "presentations/triangulations/iso_sig_alphabet.h"
#include "presentations/triangulations/tetrahedra.h"
#include "presentations/triangulations/vertex_map.h"
#include "support/random_triangulation.h"
#include "support/scrambled_triangulation.h"
#include "triangulation_homology_support.h"

namespace {

// Decodes from position 0. A failure is only an expectation, reported with the position reached,
// and whatever table was built is still returned.
TTetrahedronList Decoded(const std::string& word) {
  TTetrahedronList tetrahedra;
  std::size_t position = 0;
  TIsoSigError error = DecodeIsoSignature(word, tetrahedra, position);
  EXPECT_EQ(error, TIsoSigError::kNone) << word << " at " << position;
  return tetrahedra;
}

// A copy with the tetrahedra in another order and each one's vertices
// renamed: the same triangulation under another numbering.
TTetrahedronList Scrambled(const TTetrahedronList& tetrahedra, unsigned seed) {
  const int n = tetrahedra.Count();
  std::vector<int> place(static_cast<std::size_t>(n));
  // With 7 prime, i*7+seed is a bijection mod n whenever 7 does not divide n; for n = 3 and seed 2
  // the places are 2, 0, 1.
  for (int i = 0; i < n; ++i) place[static_cast<std::size_t>(i)] = (i * 7 + static_cast<int>(seed)) % n;
  // place must be a bijection: fall back to a rotation when 7 divides n.
  if (n % 7 == 0) {
    for (int i = 0; i < n; ++i) place[static_cast<std::size_t>(i)] = (i + static_cast<int>(seed)) % n;
  }
  std::vector<TVertexMap> rename(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Vertex renamings are chosen by index mod 24; for seed 3 and tetrahedron 1 this gives (15 +
    // 11) % 24 = 2.
    rename[static_cast<std::size_t>(i)] = VertexMapFromIndex(static_cast<int>((seed * 5 + i * 11) % 24));
  }
  TTetrahedronList result;
  result.Reset(n);
  for (int t = 0; t < n; ++t) {
    const TTetrahedron& old = tetrahedra.At(t);
    TTetrahedron& copy = result.At(place[static_cast<std::size_t>(t)]);
    const TVertexMap& r = rename[static_cast<std::size_t>(t)];
    for (int f = 0; f < 4; ++f) {
      // Every face must be glued, since u indexes place with no check for a negative neighbour.
      int u = old.neighbour[f];
      copy.neighbour[r[static_cast<std::size_t>(f)]] = place[static_cast<std::size_t>(u)];
      // The gluing is conjugated by the renamings: undo this tetrahedron's renaming, apply the old
      // gluing, then rename into the neighbour's new vertex names.
      copy.gluing[r[static_cast<std::size_t>(f)]] = ComposeVertexMaps(
          ComposeVertexMaps(rename[static_cast<std::size_t>(u)], old.gluing[f]), InverseVertexMap(r));
    }
  }
  return result;
}

// The homology text is compared with TriangulationHomology's output; manifold only labels the
// trace.
struct TKnownSignature {
  const char* signature;
  const char* homology;
  const char* manifold;
};

const TKnownSignature kKnown[] = {
    {"bkaagj", "0", "S^3, one tetrahedron"},
    {"cMcabbgqs", "0", "S^3, two tetrahedra"},
    {"cMcabbjaj", "Z", "S^2 x S^1"},
    {"bkaajj", "Z_4", "L(4,1)"},
    {"bkaajn", "Z_5", "L(5,2)"},
    {"cPcbbbiht", "Z", "figure-eight knot complement (m004)"},
    {"cPcbbbdxm", "Z+Z_5", "m003"},
    {"fvPQcdecedekrsnrs", "0", "Poincare homology sphere"},
};

// Round-tripping back to the same word shows each listed word is already canonical, not just
// decodable.
TEST(IsoSignatureCode, PublishedSignaturesDecodeToTheirManifoldsAndComeBack) {
  for (const TKnownSignature& known : kKnown) {
    SCOPED_TRACE(known.manifold);
    ASSERT_TRUE(IsIsoSignatureWord(known.signature));
    TTetrahedronList tetrahedra = Decoded(known.signature);
    EXPECT_TRUE(tetrahedra.IsClosed());
    EXPECT_TRUE(tetrahedra.IsConsistent());
    EXPECT_EQ(TriangulationHomology(tetrahedra), known.homology);
    EXPECT_EQ(CanonicalIsoSignature(tetrahedra), known.signature);
  }
}

TEST(IsoSignatureCode, SignatureDoesNotDependOnNumbering) {
  for (const TKnownSignature& known : kKnown) {
    TTetrahedronList tetrahedra = Decoded(known.signature);
    // Five different numberings per triangulation; each one must canonicalise to the published
    // word.
    for (unsigned seed = 0; seed < 5; ++seed) {
      TTetrahedronList scrambled = Scrambled(tetrahedra, seed);
      ASSERT_TRUE(scrambled.IsConsistent());
      EXPECT_EQ(CanonicalIsoSignature(scrambled), known.signature) << seed;
    }
  }
}

TEST(IsoSignatureCode, CanonicalLabellingDecodesFromTheSignature) {
  TTetrahedronList tetrahedra = Scrambled(Decoded("fvPQcdecedekrsnrs"), 3);
  TTetrahedronList canonical;
  // The optional second argument receives the table relabelled into canonical order, which must
  // match the decoded signature face by face.
  std::string signature = CanonicalIsoSignature(tetrahedra, &canonical);
  TTetrahedronList decoded = Decoded(signature);
  ASSERT_EQ(canonical.Count(), decoded.Count());
  for (int t = 0; t < canonical.Count(); ++t) {
    for (int f = 0; f < 4; ++f) {
      EXPECT_EQ(canonical.At(t).neighbour[f], decoded.At(t).neighbour[f]);
      EXPECT_EQ(canonical.At(t).gluing[f], decoded.At(t).gluing[f]);
    }
  }
}

// The least signature found by giving up walks early must be the one every
// walk written out in full gives, with the same canonical labelling.
void ExpectSameAsFullWalks(const TTetrahedronList& tetrahedra) {
  TTetrahedronList fast;
  TTetrahedronList plain;
  const std::string expected = CanonicalIsoSignatureByFullWalks(tetrahedra, &plain);
  ASSERT_EQ(CanonicalIsoSignature(tetrahedra, &fast), expected);
  // An empty result means there is no signature, for example a triangulation in two pieces, so
  // there is no labelling to compare.
  if (expected.empty()) return;
  ASSERT_EQ(fast.Count(), plain.Count());
  for (int t = 0; t < fast.Count(); ++t) {
    for (int f = 0; f < 4; ++f) {
      EXPECT_EQ(fast.At(t).neighbour[f], plain.At(t).neighbour[f]) << t << " " << f;
      EXPECT_EQ(fast.At(t).gluing[f], plain.At(t).gluing[f]) << t << " " << f;
    }
  }
}

TEST(IsoSignatureCode, CanonicalSignatureAgreesWithTheFullWalks) {
  // Symmetric triangulations, where many walks tie to the end.
  for (const TKnownSignature& known : kKnown) {
    SCOPED_TRACE(known.manifold);
    ExpectSameAsFullWalks(Scrambled(Decoded(known.signature), 2));
  }
  // Random gluings, small to past 62 tetrahedra (the long size prefix).
  for (int n : {1, 2, 3, 4, 5, 7, 10, 16, 30, 70}) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(testing::Message() << n << " tetrahedra, seed " << seed);
      const TTetrahedronList tetrahedra = RandomTriangulation(n, seed);
      ExpectSameAsFullWalks(tetrahedra);
      // With a pair of faces unglued: steps onto a boundary face, or a
      // triangulation in two pieces, which has no signature.
      TTetrahedronList opened = tetrahedra;
      TTetrahedron& t = opened.At(n - 1);
      const int face = static_cast<int>(seed % 4);
      const int other = t.neighbour[face];
      // The partner's matching face is the image of face under this face's gluing; clearing both
      // sides keeps the table consistent.
      opened.At(other).neighbour[t.gluing[face][static_cast<std::size_t>(face)]] = -1;
      t.neighbour[face] = -1;
      ExpectSameAsFullWalks(opened);
    }
  }
  // Census manifolds grown and stirred by 2-3 and 3-2 moves, then renumbered.
  for (const char* signature : {"fvPQcdecedekrsnrs", "cPcbbbdxm", "cMcabbgqs"}) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(testing::Message() << signature << ", seed " << seed);
      // Each seed grows the census triangulation to a different size, 15, 18 or 21 tetrahedra.
      const std::string grown = ScrambledSignature(signature, 12 + 3 * static_cast<int>(seed), seed);
      ASSERT_FALSE(grown.empty());
      ExpectSameAsFullWalks(Scrambled(Decoded(grown), seed));
    }
  }
}

TEST(IsoSignatureCode, UnreadableWordsAreRejectedWithTheirReason) {
  struct TCase {
    const char* word;
    TIsoSigError error;
    std::size_t position;
  };
  // Each position is where the decoder reports the fault, not necessarily where the bad character
  // sits.
  const TCase cases[] = {
      {"bkaa*j", TIsoSigError::kInvalidCharacter, 4},
      {"bkabgj", TIsoSigError::kDestinationOutOfRange, 3},    // destination 1 of n = 1
      {"bkaagy", TIsoSigError::kPermutationOutOfRange, 5},    // index 24
      {"bkaag-", TIsoSigError::kPermutationOutOfRange, 5},    // index 63
      {"bjaagj", TIsoSigError::kTooManyNewTetrahedra, 1},     // 9 = 1 + 4*2: a new one where none is left
      {"bkaagjj", TIsoSigError::kWrongLength, 6},
      {"bpaagj", TIsoSigError::kInvalidAction, 1},            // 15 = 3 + 4*3
      {"baaagj", TIsoSigError::kBoundaryFace, 1},
      {"aaaagj", TIsoSigError::kNotASignature, 0},
      {"bkaagc", TIsoSigError::kFaceAlreadyGlued, 3},         // face 2 onto face 1, glued already
      {"bkaagg", TIsoSigError::kFaceAlreadyGlued, 3},         // face 2 onto itself
  };
  for (const TCase& c : cases) {
    TTetrahedronList tetrahedra;
    // Starting from 99 shows the decoder writes position on every refusal.
    std::size_t position = 99;
    EXPECT_EQ(DecodeIsoSignature(c.word, tetrahedra, position), c.error) << c.word;
    EXPECT_EQ(position, c.position) << c.word;
  }
}

TEST(IsoSignatureCode, TooManyNewTetrahedraAreRejected) {
  // Two tetrahedra with actions 1, 1, 2, 2: a second new tetrahedron where
  // only one exists.
  std::string word = "c";
  // Three actions packed low first in base 4: 1 + 4*1 + 16*2 = 37. The second action asks for a
  // new tetrahedron after both have been placed.
  WriteIsoSigChar(word, 1 + 4 * 1 + 16 * 2);
  WriteIsoSigChar(word, 2);
  // Filler for destinations and maps; the refusal comes at position 1, before any of them is read.
  word += "aaaaaa";
  TTetrahedronList tetrahedra;
  std::size_t position = 0;
  EXPECT_EQ(DecodeIsoSignature(word, tetrahedra, position), TIsoSigError::kTooManyNewTetrahedra);
  EXPECT_EQ(position, 1u);
}

TEST(IsoSigAlphabet, CharactersAndNumbersRoundTrip) {
  for (int v = 0; v < 64; ++v) {
    int back = -1;
    // All 64 values must survive writing and reading back.
    ASSERT_TRUE(ReadIsoSigChar(IsoSigChar(v), back));
    EXPECT_EQ(back, v);
  }
  EXPECT_EQ(IsoSigChar(0), 'a');
  EXPECT_EQ(IsoSigChar(26), 'A');
  EXPECT_EQ(IsoSigChar(52), '0');
  EXPECT_EQ(IsoSigChar(62), '+');
  EXPECT_EQ(IsoSigChar(63), '-');
  int value = 7;
  EXPECT_FALSE(ReadIsoSigChar('*', value));
  // A failed read leaves the output untouched.
  EXPECT_EQ(value, 7);

  std::string text;
  // 197 = 64*3 + 5 is written low digit first: 'f' is 5 and 'd' is 3.
  WriteIsoSigNumber(text, 64 * 3 + 5, 2);
  EXPECT_EQ(text, "fd");
  std::uint64_t number = 0;
  EXPECT_TRUE(ReadIsoSigNumber(number, "fd", 2));
  EXPECT_EQ(number, 64u * 3 + 5);
  EXPECT_FALSE(ReadIsoSigNumber(number, "f", 2));
  EXPECT_FALSE(ReadIsoSigNumber(number, "f*", 2));

  // Zero needs no digits, 63 is the largest one-digit number, and 64 needs two.
  EXPECT_EQ(Base64DigitCount(0), 0);
  EXPECT_EQ(Base64DigitCount(63), 1);
  EXPECT_EQ(Base64DigitCount(64), 2);
}

TEST(IsoSigAlphabet, SizesAndLengths) {
  EXPECT_EQ(IsoSignatureLength(1), 6u);
  EXPECT_EQ(IsoSignatureLength(2), 9u);
  // For 62 tetrahedra, 124 actions pack three to a character into 42 characters, followed by 63
  // destinations and 63 maps, all after the one size character.
  EXPECT_EQ(IsoSignatureLength(62), 1u + 42 + 63 + 63);
  // From 63 tetrahedra the size takes three characters: the marker, the digit count and one digit.
  EXPECT_EQ(IsoSignatureLength(63), 3u + 42 + 64 + 64);
  // At 64 the size takes two digits, so the size prefix is 4 characters and each of the 65
  // destinations takes 2.
  EXPECT_EQ(IsoSignatureLength(64), 4u + 43 + 2 * 65 + 65);
  EXPECT_EQ(IsoSignatureTetrahedronCount("bkaagj"), 1);
  // '-' marks the long size, 'b' says one digit follows, and '-' itself is 63.
  EXPECT_EQ(IsoSignatureTetrahedronCount("-b-"), 63);
  // Two digits, low first: 0 + 64*1 = 64. "-caa" spells 0, which is refused.
  EXPECT_EQ(IsoSignatureTetrahedronCount("-cab"), 64);
  EXPECT_EQ(IsoSignatureTetrahedronCount("a"), -1);
  EXPECT_EQ(IsoSignatureTetrahedronCount("-caa"), -1);
  EXPECT_EQ(IsoSignatureTetrahedronCount("*"), -1);
  EXPECT_FALSE(IsIsoSignatureWord("bkaag"));
  EXPECT_FALSE(IsIsoSignatureWord("bkaagjj"));
  EXPECT_TRUE(IsIsoSignatureWord("bkaagj"));
}

TEST(IsoSigAlphabet, SixtyThreeTetrahedraWriteTheLongSize) {
  // A chain of 63 tetrahedra, each glued to the next along faces 2 and 3,
  // closed up by folding the two end faces.
  TTetrahedronList chain;
  chain.Reset(63);
  // Face 3 of each tetrahedron goes onto face 2 of the next, with vertices 2 and 3 swapped.
  for (int t = 0; t + 1 < 63; ++t) ASSERT_TRUE(chain.Glue(t, 3, t + 1, {0, 1, 3, 2}));
  // Face 0 of every tetrahedron is folded onto its own face 1.
  for (int t = 0; t < 63; ++t) ASSERT_TRUE(chain.Glue(t, 0, t, {1, 0, 2, 3}));
  // Joining the first tetrahedron's face 2 to the last one's face 3 closes the chain.
  ASSERT_TRUE(chain.Glue(0, 2, 62, {0, 1, 3, 2}));
  ASSERT_TRUE(chain.IsClosed());
  std::string signature = CanonicalIsoSignature(chain);
  ASSERT_EQ(signature.size(), IsoSignatureLength(63));
  // 63 is past the one-character limit of 62, so the word must open with the long size prefix.
  EXPECT_EQ(signature.substr(0, 3), "-b-");
  EXPECT_TRUE(IsIsoSignatureWord(signature));
  TTetrahedronList back = Decoded(signature);
  EXPECT_EQ(CanonicalIsoSignature(back), signature);
}

TEST(VertexMap, LexicographicIndex) {
  EXPECT_EQ(VertexMapIndex({0, 1, 2, 3}), 0);
  EXPECT_EQ(VertexMapIndex({0, 1, 3, 2}), 1);
  // Lexicographic rank: a leading 1 adds 6, then 2 is second of {0,2,3} and adds 2, then 3 is
  // second of {0,3} and adds 1, for a total of 9.
  EXPECT_EQ(VertexMapIndex({1, 2, 3, 0}), 9);
  EXPECT_EQ(VertexMapIndex({3, 2, 1, 0}), 23);
  // A map that repeats a vertex is not a permutation and has no rank.
  EXPECT_EQ(VertexMapIndex({0, 0, 1, 2}), -1);
  for (int i = 0; i < kVertexMapCount; ++i) EXPECT_EQ(VertexMapIndex(VertexMapFromIndex(i)), i);
  TPermutation p;
  // The return value 1 means success; index 24 is out of range, returns 0 and leaves p at rank 13.
  EXPECT_EQ(SetPermutationFromIndex(p, 13), 1);
  EXPECT_EQ(p.Count(), 4u);
  EXPECT_EQ(p.RankOf(), 13);
  EXPECT_EQ(SetPermutationFromIndex(p, 24), 0);
  EXPECT_EQ(p.RankOf(), 13);
}

}  // namespace

namespace {

// Every one-character change of a published code either is refused or reads
// as a consistent closed triangulation; nothing else can come out.
TEST(IsoSignatureCode, AnyChangedCharacterGivesARefusalOrAClosedTriangulation) {
  // Each position of each word takes every byte from 1 to 127, with 0x80 tried in place of 0.
  for (const char* known : {"bkaagj", "cPcbbbdxm", "fvPQcdecedekrsnrs"}) {
    const std::string original = known;
    for (std::size_t i = 0; i < original.size(); ++i) {
      for (int c = 0; c < 128; ++c) {
        std::string word = original;
        word[i] = static_cast<char>(c == 0 ? '\x80' : c);
        TTetrahedronList tetrahedra;
        std::size_t position = 0;
        if (DecodeIsoSignature(word, tetrahedra, position) == TIsoSigError::kNone) {
          // Any word the decoder accepts must give a table that is both closed and consistent.
          EXPECT_TRUE(tetrahedra.IsClosed() && tetrahedra.IsConsistent()) << word;
        } else {
          // On refusal, the reported position must lie within the word or at its end.
          EXPECT_LE(position, word.size()) << word;
        }
      }
    }
  }
}

}  // namespace
