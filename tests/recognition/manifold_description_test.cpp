/*
 * Checks TManifoldDescription by building descriptions through its setters (lens, trivial, bundle,
 * Seifert, spine-record and hand-made codes, boundary counts, molecules) and reading back names,
 * normal forms, reducibility, comparisons, copies and raw words. Descriptions link into two
 * chains, summands through SetNextSummand and alternative presentations through
 * SetNextPresentation. Several tests pin down which values are read along the presentation chain
 * (name, mark, entry text, volume, code list) and which stay on one element. Every test that gives
 * a description a molecule opens a TScopedModelHeap before the table and its atoms are made.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/checked_int64.h"
#include "foundation/output.h"
#include "model/edge.h"
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "model/object_table.h"
#include "recognition/fibres.h"
#include "recognition/manifold_description.h"
#include "shell/molecule_printer.h"
#include "support/model_heap.h"

namespace {

// Prints the piece name into a fresh TOutput and returns it. A null Text(), when nothing was
// printed, becomes the empty string, so the result can always be compared as a std::string.
std::string Name(const TManifoldDescription& d) {
  TOutput output;
  d.PrintPieceName(output);
  return output.Text() != nullptr ? output.Text() : "";
}

}  // namespace

// A default description has type code 0, no name, no links and no complexity. It still counts
// itself as one summand but as no typed presentation, which appears only once an element of the
// chain gets a code, as the lens code on the chain further down shows.
TEST(ManifoldDescription, ANewDescription) {
  TManifoldDescription d;
  EXPECT_EQ(d.GetTypeCode(), 0);
  EXPECT_EQ(d.GetComplexity(), 0);
  EXPECT_EQ(d.GetName(), nullptr);
  EXPECT_EQ(d.GetNextSummand(), nullptr);
  EXPECT_EQ(d.GetNextPresentation(), nullptr);
  EXPECT_EQ(d.CountSummands(), 1);
  EXPECT_EQ(d.CountTypedPresentations(), 0);
}

TEST(ManifoldDescription, LensNormalForm) {
  struct TCase {
    std::int64_t p, q;
    int stored;
  };
  // Every stored value here is the smallest of q, p - q, q^-1 and p - q^-1 modulo p. For L(7,5)
  // these are 5, 2, 3 (since 5*3 = 15 = 1 mod 7) and 4, so 2 is kept.
  const TCase cases[] = {
      {7, 5, 2}, {5, 4, 1}, {5, 2, 2}, {7, 3, 2}, {2, 1, 1}, {11, 3, 3}, {11, 4, 3},
      // q taken mod p first.
      {7, 12, 2}, {5, 9, 1}, {-7, -5, 2},
      // L(13, 5): 5^-1 = 8 mod 13, p - 8 = 5; L(13, 2) and L(13, 7) are one.
      {13, 5, 5}, {13, 7, 2},
  };
  for (const TCase& c : cases) {
    TManifoldDescription d;
    d.SetLensCode(c.p, c.q);
    int p = 0;
    int q = 0;
    // GetLensParameters answers 1 for a lens code and gives p back without its sign, as the {-7,
    // -5} case checks against |c.p|.
    ASSERT_EQ(d.GetLensParameters(p, q), 1);
    EXPECT_EQ(p, c.p < 0 ? -c.p : c.p) << c.p << "," << c.q;
    EXPECT_EQ(q, c.stored) << c.p << "," << c.q;
  }
  TManifoldDescription big;
  // p = INT_MAX + 2 cannot come back through the int outputs of GetLensParameters, and SetLensCode
  // throws Out_of_Range for it instead of storing it.
  EXPECT_THROW(big.SetLensCode(std::int64_t{INT_MAX} + 2, 1), Out_of_Range);
}

TEST(ManifoldDescription, SimpleAndLensNames) {
  struct TCase {
    int balls, s2xs1, solidTori;
    const char* name;
    int layout;
  };
  // The ball count does not alter the name: two balls still print S^3. Two S^2xS^1 handles, or a
  // handle beside a solid torus, have no simple name and print nothing. The returned layout value
  // is checked as it stands, and it is 4 both for S^3 and for the unnamed cases.
  const TCase cases[] = {
      {0, 0, 0, "S^3", 4}, {2, 0, 0, "S^3", 4}, {0, 1, 0, "S^2xS^1", 2},
      {0, 0, 1, "Solid torus", 3}, {0, 2, 0, "", 4}, {0, 1, 1, "", 4},
  };
  for (const TCase& c : cases) {
    TManifoldDescription d;
    d.SetTrivialCode();
    d.SetBoundaryCounts(c.balls, c.s2xs1, c.solidTori);
    TOutput output;
    EXPECT_EQ(d.PrintSimpleName(output), c.layout);
    EXPECT_STREQ(output.Text() != nullptr ? output.Text() : "", c.name);
  }
  TManifoldDescription lens;
  // Names print the normal form of the stored code, so L(7,5) is shown as L(7,2), and p = 2 is
  // printed as RP^3.
  lens.SetLensCode(7, 5);
  EXPECT_EQ(Name(lens), "L(7,2)");
  lens.SetLensCode(5, 4);
  EXPECT_EQ(Name(lens), "L(5,1)");
  lens.SetLensCode(2, 1);
  EXPECT_EQ(Name(lens), "RP^3");

  TManifoldDescription bundle;
  const std::int32_t matrix[4] = {2, 1, 1, 1};
  // A bundle built from the matrix alone prints its two rows. The variant built with the word {1,
  // -2} prints the same matrix, then a tab and the word in braces.
  bundle.SetPieceCode(BuildBundleMatrixCode(matrix));
  EXPECT_EQ(Name(bundle), "Stallings manifold with fiber a torus: ( 2 1 ) ( 1 1 )");
  bundle.SetPieceCode(BuildBundleCode({1, -2}, matrix));
  EXPECT_EQ(Name(bundle), "Stallings manifold with fiber a torus: ( 2 1 ) ( 1 1 )\t{1 -2 }");
}

TEST(ManifoldDescription, SeifertName) {
  // The fibres (2,1), (3,1), (5,-4) go through NormalizeFibres. Since -4/5 = 1/5 - 1, the last
  // becomes (5,1) and its whole part is written as the extra fibre (1,-1).
  TScopedModelHeap heap;
  TManifoldDescription d;
  auto* molecule = new TObjectTable;
  d.SetMolecule(molecule);
  THandle v(molecule->NewAtom(kSeifertAtom));
  TMoleculeVertex::ResetByType(v, kBaseSphere);
  AddFibre(v, 2, 1);
  AddFibre(v, 3, 1);
  AddFibre(v, 5, -4);
  NormalizeFibres(v, 1);
  d.SetPieceCode(BuildPieceCode(v, 1));
  EXPECT_EQ(Name(d), "Seifert manifold (S^2,(2,1),(3,1),(5,1),(1,-1) )");
  EXPECT_EQ(d.IsReducible(), 0);
  EXPECT_EQ(d.IsRecognized(), 1);

  // With e = 0 the last fibre is not written.
  TManifoldDescription e;
  auto* other = new TObjectTable;
  e.SetMolecule(other);
  THandle w(other->NewAtom(kSeifertAtom));
  TMoleculeVertex::ResetByType(w, kBaseSphere);
  AddFibre(w, 3, 1);
  AddFibre(w, 2, 1);
  // Here 6/5 = 1/5 + 1, so after normalising, this +1 and the given (1,-1) cancel. The fibres,
  // given unsorted, are named by their first entry, 2 before 3.
  AddFibre(w, 5, 6);
  AddFibre(w, 1, -1);
  NormalizeFibres(w, 1);
  e.SetPieceCode(BuildPieceCode(w, 1));
  EXPECT_EQ(Name(e), "Seifert manifold (S^2,(2,1),(3,1),(5,1) )");
}

TEST(ManifoldDescription, ReducibilityOfSumsAndSpecialPieces) {
  TScopedModelHeap heap;
  TManifoldDescription lens;
  lens.SetLensCode(5, 2);
  // A lone lens space with no boundary counts is irreducible.
  EXPECT_EQ(lens.IsReducible(), 0);

  // L(5,2) # L(3,1).
  TManifoldDescription sum;
  sum.SetLensCode(5, 2);
  auto second = std::make_unique<TManifoldDescription>();
  second->SetLensCode(3, 1);
  sum.SetNextSummand(std::move(second));
  int summands = 0;
  int s2xs1 = 0;
  int zeroPair = 0;
  // This overload also counts the summands, 2 for this sum; the S^2xS^1 and zero-pair outputs are
  // not checked here.
  EXPECT_EQ(sum.IsReducible(summands, s2xs1, zeroPair), 1);
  EXPECT_EQ(summands, 2);

  TManifoldDescription withHandle;
  withHandle.SetLensCode(5, 2);
  // One S^2xS^1 in the boundary counts makes even a lone lens space reducible.
  withHandle.SetBoundaryCounts(0, 1, 0);
  EXPECT_EQ(withHandle.IsReducible(), 1);

  // L(0, 1) is S^2xS^1.
  TManifoldDescription zero;
  zero.SetLensCode(0, 1);
  EXPECT_EQ(zero.IsReducible(), 1);

  // A solid torus alone is irreducible; beside a lens space it is not.
  TManifoldDescription torus;
  torus.SetTrivialCode();
  torus.SetBoundaryCounts(0, 0, 1);
  EXPECT_EQ(torus.IsReducible(), 0);
  TManifoldDescription lensAndTorus;
  lensAndTorus.SetLensCode(5, 2);
  lensAndTorus.SetBoundaryCounts(0, 0, 1);
  EXPECT_EQ(lensAndTorus.IsReducible(), 1);

  // A Seifert piece over S^2 without exceptional fibres.
  TManifoldDescription plain;
  auto* molecule = new TObjectTable;
  plain.SetMolecule(molecule);
  THandle v(molecule->NewAtom(kSeifertAtom));
  TMoleculeVertex::ResetByType(v, kBaseSphere);
  NormalizeFibres(v, 1);
  plain.SetPieceCode(BuildPieceCode(v, 1));
  // A Seifert piece over S^2 with no exceptional fibre is reported reducible, unlike the
  // three-fibre piece of the Seifert name test.
  EXPECT_EQ(plain.IsReducible(), 1);
}

TEST(ManifoldDescription, NamesAlongThePresentationChain) {
  TManifoldDescription head;
  head.SetNextPresentation(std::make_unique<TManifoldDescription>());
  TManifoldDescription* middle = head.GetNextPresentation();
  middle->SetNextPresentation(std::make_unique<TManifoldDescription>());
  TManifoldDescription* last = middle->GetNextPresentation();
  // A name set on one element is read by later elements that have none: last takes the head's
  // name. Once middle has its own, last reads the nearer one while head keeps its own.
  head.SetName("first");
  EXPECT_STREQ(last->GetName(), "first");
  middle->SetName("second");
  EXPECT_STREQ(head.GetName(), "first");
  EXPECT_STREQ(middle->GetName(), "second");
  EXPECT_STREQ(last->GetName(), "second");

  last->SetEntryText("entry");
  // With false the head finds no entry text although last has one; with true the walk along the
  // chain reaches it.
  EXPECT_EQ(head.GetEntryText(false), nullptr);
  EXPECT_STREQ(head.GetEntryText(true), "entry");
  head.SetEntryText("head entry");  // clears the first along the chain
  EXPECT_EQ(last->GetEntryText(false), nullptr);
  EXPECT_STREQ(head.GetEntryText(false), "head entry");

  middle->SetMark(1);
  // The mark is read along the chain, so the head reports the mark set on middle. A presentation
  // counts as typed only once it has a code, which the lens code on last provides.
  EXPECT_EQ(head.GetMark(), 1);
  EXPECT_EQ(head.CountTypedPresentations(), 0);
  last->SetLensCode(5, 2);
  EXPECT_EQ(head.CountTypedPresentations(), 1);
}

TEST(ManifoldDescription, SourcesAndMoveLines) {
  TManifoldDescription d;
  d.AddSource(1, 10, 0);
  d.AddSource(1, 10, 3);  // same name and position: nothing added
  d.AddSource(1, 11, 0);
  d.AddSource(2, 10, 0);
  EXPECT_EQ(d.CountSources(), 3);
  int name = 0;
  int position = 0;
  int sub = 0;
  // The first source keeps sub 0, because the later call with sub 3 on the same name and position
  // did not overwrite it. Index 3 is past the three sources and returns 0.
  ASSERT_EQ(d.GetSource(0, name, position, sub), 1);
  EXPECT_EQ(sub, 0);
  EXPECT_EQ(d.GetSource(3, name, position, sub), 0);

  d.AddMoveLine("T-move 1");
  char buffer[5];
  // GetMoveLine copies at most size - 1 characters plus a terminator, so the 5-byte buffer holds
  // "T-mo". Index 1 is past the one line and returns 0.
  ASSERT_EQ(d.GetMoveLine(0, buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "T-mo");
  EXPECT_EQ(d.GetMoveLine(1, buffer, sizeof buffer), 0);
}

TEST(ManifoldDescription, CopyKeepsLongMoveLinesAndTheSummands) {
  TScopedModelHeap heap;
  TManifoldDescription d;
  d.SetLensCode(7, 2);
  d.SetName("L(7,2)");
  // A 3000-character move line is read back through MoveLine as a whole string, so the copy is
  // checked not to cut it.
  const std::string longLine(3000, 'x');
  d.AddMoveLine(longLine);
  d.AddSource(1, 4, 2);
  d.SetSpineText("spine");
  auto summand = std::make_unique<TManifoldDescription>();
  summand->SetLensCode(3, 1);
  d.SetNextSummand(std::move(summand));
  d.SetNextPresentation(std::make_unique<TManifoldDescription>());
  d.GetNextPresentation()->SetEntryText("from the chain");
  d.SetMolecule(new TObjectTable);
  d.GetMolecule()->NewAtom(kSeifertAtom);

  TManifoldDescription copy;
  // CopyTo copies the code, name, move lines, sources and summands, and gives the copy its own
  // molecule table with the same Seifert atom. It leaves the copy's presentation link null, yet
  // the copy still reads the entry text that only the original's next presentation held.
  d.CopyTo(copy);
  ASSERT_NE(copy.MoveLine(0), nullptr);
  EXPECT_EQ(*copy.MoveLine(0), longLine);
  EXPECT_STREQ(copy.GetName(), "L(7,2)");
  EXPECT_EQ(ComparePieceCodes(copy.GetPieceCode(), d.GetPieceCode()), kCodeEqual);
  EXPECT_EQ(copy.CountSummands(), 2);
  EXPECT_EQ(copy.CountSources(), 1);
  EXPECT_STREQ(copy.GetEntryText(false), "from the chain");
  EXPECT_EQ(copy.GetNextPresentation(), nullptr);
  ASSERT_NE(copy.GetMolecule(), nullptr);
  EXPECT_NE(copy.GetMolecule(), d.GetMolecule());
  EXPECT_EQ(copy.GetMolecule()->CountAtomsOfType(kSeifertAtom), 1);
}

// The exceptional atom of a spine record reads the description's code: its
// texts survive the invariants moving them, and the molecule printer shows
// the signature.
TEST(ManifoldDescription, TheSpineRecordAtomReadsTheCode) {
  TScopedModelHeap heap;
  TManifoldDescription d;
  d.SetMolecule(new TObjectTable);
  THandle atom(d.GetMolecule()->NewAtom(kExceptionalAtom));
  d.GetMolecule()->NewAtom(kVirtualAtom);
  // Mark word 1 is set so that the reset done by SetPieceCode can be seen below.
  TMoleculeVertex::SetMarkWord(atom, 1);

  TSpineRecordCounts counts;
  counts.complexity = 6;
  counts.signatureComparable = true;
  // A spine-record code with complexity 6, the homology list {5} and a text block holding a name
  // and a signature string.
  TPieceCode code = BuildSpineRecordCode(counts);
  AppendHomology(code, {5});
  AppendTextBlock(code, "the spine", "gLLPQbefefdfhr");
  d.SetPieceCode(code);
  // Setting the code resets the atom's mark word to 0 and lets the atom read the code's text.
  EXPECT_EQ(TMoleculeVertex::MarkWord(atom), 0);
  EXPECT_STREQ(TMoleculeVertex::PieceCodeText(atom), "the spine");

  // AppendInvariants adds words to the code. The atom's Piece pointer must still equal the code's
  // current words, so a reallocation by the append must not leave the atom on old storage.
  d.AppendInvariants({3, 1, 4});
  EXPECT_EQ(TMoleculeVertex::Piece(atom), d.GetPieceCode().Words().data());
  EXPECT_STREQ(TMoleculeVertex::PieceCodeText(atom), "the spine");
  EXPECT_STREQ(TMoleculeVertex::PieceText(atom), "gLLPQbefefdfhr");
  std::vector<std::int32_t> homology;
  // PieceApply reads the homology part of the code, here {5}, and returns 1.
  ASSERT_EQ(TMoleculeVertex::PieceApply(atom, homology), 1);
  EXPECT_EQ(homology, (std::vector<std::int32_t>{5}));

  TOutput output;
  PrintMoleculeVertex(output, atom);
  const std::string text = output.Text();
  EXPECT_NE(text.find("Isomorphism signature:\r\n\tgLLPQbefefdfhr"), std::string::npos) << text;

  // A copy's atom reads the copy's code.
  TManifoldDescription copy;
  d.CopyTo(copy);
  TObjectHeader* copied = copy.GetMolecule()->NthExceptionalAtom(0);
  // The copied atom points at the copy's own words, not the original's.
  EXPECT_EQ(TMoleculeVertex::Piece(copied), copy.GetPieceCode().Words().data());

  // Other pieces are not read as spine records.
  TPieceCode lens = BuildLensCode(5, 2);
  // A lens code is not a spine record: the atom gives no code text and PieceApply returns 0.
  TMoleculeVertex::SetPiece(atom, lens.Words().data());
  EXPECT_EQ(TMoleculeVertex::PieceCodeText(atom), nullptr);
  EXPECT_EQ(TMoleculeVertex::PieceApply(atom, homology), 0);
  // The atom is cleared before the local lens code goes out of scope, so it keeps no pointer into
  // those words.
  TMoleculeVertex::SetPiece(atom, nullptr);
}

TEST(ManifoldDescription, References) {
  TManifoldDescription d;
  TManifoldDescription first;
  TManifoldDescription second;
  d.AddReference(&first, 1, false);
  d.AddReference(&second, 2, false);  // refused: the list is not empty
  EXPECT_EQ(d.CountReferences(0), 1);
  d.AddReference(&first, 5, false);  // replaces the value
  EXPECT_EQ(d.GetReferenceValue(0), 5);
  // With true the reference is appended even to a non-empty list.
  d.AddReference(&second, 2, true);
  // CountReferences(0) counts every reference. A non-zero argument counts those with that value:
  // with values 5 and 2 present, 0 gives 2 and 2 gives 1.
  EXPECT_EQ(d.CountReferences(0), 2);
  EXPECT_EQ(d.CountReferences(2), 1);
  // GetReference(i, v) is the i-th reference with value v. Only one has value 2, so index 1 is
  // null, and an index past the list gives value 0.
  EXPECT_EQ(d.GetReference(0, 2), &second);
  EXPECT_EQ(d.GetReference(1, 2), nullptr);
  EXPECT_EQ(d.GetReferenceValue(7), 0);
  // Removing index 0 drops the first reference and moves the second to the front.
  d.RemoveReference(0);
  EXPECT_EQ(d.GetReference(0, 0), &second);

  d.SetText5("first");
  // A second SetText5 leaves the first text in place.
  d.SetText5("second");
  EXPECT_STREQ(d.GetText5(), "first");
}

TEST(ManifoldDescription, SummandsSortAndCompare) {
  TScopedModelHeap heap;
  // L(7,2) # L(3,1) with a ball on the second summand, sorted to L(3,1) # L(7,2).
  TManifoldDescription sum;
  sum.SetLensCode(7, 2);
  auto second = std::make_unique<TManifoldDescription>();
  second->SetLensCode(3, 1);
  second->SetBoundaryCounts(1, 0, 0);
  sum.SetNextSummand(std::move(second));
  // Sorting orders the summands by lens p, 3 before 7, and each summand's boundary counts go with
  // it, so the ball now sits on the head. It also caches reducibility along the summands, and both
  // elements answer 1 afterwards.
  sum.SortSummands();
  int p = 0;
  int q = 0;
  sum.GetLensParameters(p, q);
  EXPECT_EQ(p, 3);
  sum.GetNextSummand()->GetLensParameters(p, q);
  EXPECT_EQ(p, 7);
  int balls = 0;
  int s2xs1 = 0;
  int solidTori = 0;
  sum.GetBoundaryCounts(balls, s2xs1, solidTori);
  EXPECT_EQ(balls, 1);
  sum.GetNextSummand()->GetBoundaryCounts(balls, s2xs1, solidTori);
  EXPECT_EQ(balls, 0);
  EXPECT_EQ(sum.IsReducible(), 1);
  EXPECT_EQ(sum.GetNextSummand()->IsReducible(), 1);

  TManifoldDescription lens;
  lens.SetLensCode(7, 2);
  // A lone L(7,2) compares less than the two-summand sum, and the result reverses when the
  // arguments are swapped.
  EXPECT_EQ(TManifoldDescription::CompareMoleculeNodes(lens, sum), kCodeLess);
  EXPECT_EQ(TManifoldDescription::CompareMoleculeNodes(sum, lens), kCodeGreater);
  TManifoldDescription other;
  other.SetLensCode(3, 1);
  auto otherSecond = std::make_unique<TManifoldDescription>();
  otherSecond->SetLensCode(7, 2);
  other.SetNextSummand(std::move(otherSecond));
  // other is built already in sorted order with the ball on the head, so only the reducibility
  // cache separates it from the sorted sum until that cache is set.
  other.SetBoundaryCounts(1, 0, 0);
  // The reducibility cache is part of the compared words; a built
  // description always has it set, as sorting does.
  other.SetReducibilityAlongSummands(1);
  EXPECT_EQ(TManifoldDescription::CompareMoleculeNodes(sum, other), kCodeEqual);
}

TEST(ManifoldDescription, FindEqualPresentationWalksWhileItStandsBefore) {
  // Chain: L(5,1), L(7,2); other: L(7,2). L(5,1) is less and equally
  // irreducible, so the walk goes on and finds the second. (Built
  // descriptions have their reducibility cached, which the codes compare.)
  TManifoldDescription head;
  head.SetLensCode(5, 1);
  // Each IsReducible call here is made for the cache it fills, not for its answer.
  head.IsReducible();
  head.SetNextPresentation(std::make_unique<TManifoldDescription>());
  head.GetNextPresentation()->SetLensCode(7, 2);
  head.GetNextPresentation()->IsReducible();
  TManifoldDescription other;
  other.SetLensCode(7, 2);
  other.IsReducible();
  TManifoldDescription* found = nullptr;
  int count = 0;
  // count is 1 when the match is the second presentation.
  EXPECT_EQ(head.FindEqualPresentation(other, found, &count), 1);
  EXPECT_EQ(found, head.GetNextPresentation());
  EXPECT_EQ(count, 1);

  // A head greater than other stops the walk at once.
  TManifoldDescription small;
  small.SetLensCode(3, 1);
  small.IsReducible();
  found = nullptr;
  count = 0;
  // L(5,1) at the head is greater than L(3,1), so there is no match and count stays 0.
  EXPECT_EQ(head.FindEqualPresentation(small, found, &count), 0);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(count, 0);
}

TEST(ManifoldDescription, IsClosed) {
  TScopedModelHeap heap;
  TManifoldDescription lens;
  lens.SetLensCode(5, 2);
  int balls = 0;
  int solidTori = 0;
  // A lens space with no boundary counts and no molecule is closed; the out-parameters carry the
  // ball and solid torus counts, checked on the next case.
  EXPECT_EQ(lens.IsClosed(balls, solidTori), 1);
  TManifoldDescription torus;
  torus.SetTrivialCode();
  torus.SetBoundaryCounts(2, 0, 1);
  // Boundary counts make the trivial piece not closed, and the counts 2 and 1 come back.
  EXPECT_EQ(torus.IsClosed(balls, solidTori), 0);
  EXPECT_EQ(balls, 2);
  EXPECT_EQ(solidTori, 1);
  TManifoldDescription open;
  open.SetLensCode(5, 2);
  open.SetMolecule(new TObjectTable);
  open.GetMolecule()->NewAtom(kVirtualAtom);
  // A molecule holding a virtual atom makes even a lens space not closed.
  EXPECT_EQ(open.IsClosed(balls, solidTori), 0);
}

TEST(ManifoldDescription, VolumesAndComplexityAlongTheChains) {
  TManifoldDescription head;
  head.SetNextPresentation(std::make_unique<TManifoldDescription>());
  TManifoldDescription* next = head.GetNextPresentation();
  // HasVolume reads along the chain: 0 with none, 1 once a later presentation has a volume, 2
  // after MarkVolumeFailed. GetVolume gives -1 whenever no volume is there.
  EXPECT_EQ(head.HasVolume(), 0);
  EXPECT_EQ(head.GetVolume(), -1);
  next->AddVolume(2.029883);
  EXPECT_EQ(head.HasVolume(), 1);
  EXPECT_DOUBLE_EQ(head.GetVolume(), 2.029883);
  // The geometry value reported once a volume is present is checked as it stands.
  EXPECT_EQ(head.GetGeometry(), 9);
  head.MarkVolumeFailed();
  EXPECT_EQ(head.HasVolume(), 2);
  EXPECT_EQ(head.GetVolume(), -1);

  TManifoldDescription sum;
  sum.SetLensCode(5, 2);
  sum.SetNextSummand(std::make_unique<TManifoldDescription>());
  // Starting from -1, LowerComplexity(6) sets 6, so -1 is not taken as a lower value. Then 8
  // leaves 6, and 3 lowers both the head and its summand.
  sum.SetComplexity(-1);
  sum.LowerComplexity(6);
  EXPECT_EQ(sum.GetComplexity(), 6);
  EXPECT_EQ(sum.GetNextSummand()->GetComplexity(), 6);
  sum.LowerComplexity(8);
  EXPECT_EQ(sum.GetComplexity(), 6);
  sum.LowerComplexity(3);
  EXPECT_EQ(sum.GetNextSummand()->GetComplexity(), 3);
}

TEST(ManifoldDescription, CodeListsHoldEachCodeOnceAndMerge) {
  // Builds a list with one keyed entry that varies only with euler, so lists built from the same
  // euler are equal codes.
  auto list = [](std::int16_t euler) {
    TPackedRecordList l;
    l.AddKeyed(true, 1, euler, false);
    return l;
  };
  TManifoldDescription head;
  EXPECT_EQ(head.GetCodeList(), nullptr);
  // An empty list makes the set but adds nothing; an equal list adds nothing.
  head.AddCode(TPackedRecordList());
  ASSERT_NE(head.GetCodeList(), nullptr);
  EXPECT_EQ(head.GetCodeList()->Count(), 0);
  head.AddCode(list(0));
  head.AddCode(list(0));
  // After list(0) twice and list(-2), the set holds two codes.
  head.AddCode(list(-2));
  EXPECT_EQ(head.GetCodeList()->Count(), 2);

  // A later presentation without a set reads the first one along its chain
  // from itself on: the head's set is not its.
  head.SetNextPresentation(std::make_unique<TManifoldDescription>());
  TManifoldDescription& second = *head.GetNextPresentation();
  EXPECT_EQ(second.GetCodeList(), nullptr);
  second.AddCode(list(-4));
  second.AddCode(list(0));
  // Merging moves second's set into head and leaves second without one. Its list(0) is already in
  // head's set, so only list(-4) is new and the count becomes 3.
  head.MergeCodeList(second);
  EXPECT_EQ(second.GetCodeList(), nullptr);
  EXPECT_EQ(head.GetCodeList()->Count(), 3);

  // Taken over whole by a description without a set; copied by CopyTo.
  TManifoldDescription empty;
  // A description without a set takes head's set whole, and head is left without one.
  empty.MergeCodeList(head);
  EXPECT_EQ(head.GetCodeList(), nullptr);
  ASSERT_NE(empty.GetCodeList(), nullptr);
  TManifoldDescription copy;
  empty.CopyTo(copy);
  ASSERT_NE(copy.GetCodeList(), nullptr);
  // CopyTo gives the copy a set with the same image.
  EXPECT_EQ(copy.GetCodeList()->Image(), empty.GetCodeList()->Image());
  copy.SetCodeList(nullptr);
  EXPECT_EQ(copy.GetCodeList(), nullptr);
  // SetCodeList(nullptr) drops the set; handing it another description's set makes it read those
  // three codes.
  copy.SetCodeList(empty.GetCodeList());
  EXPECT_EQ(copy.GetCodeList()->Count(), 3);
}

// The readers of a code's parts answer for their own type only: a torus
// bundle's word and matrix, a spine record's or an unrecognised piece's
// complexity; an exceptional atom is seen in the molecule.
TEST(ManifoldDescription, BundleMatricesSpineComplexityAndBoundaryAtoms) {
  TScopedModelHeap heap;
  const std::int32_t sol[4] = {2, 1, 1, 1};
  TManifoldDescription bundle;
  bundle.SetPieceCode(BuildBundleCode({3, -2, 5}, sol));
  std::vector<std::int32_t> word;
  std::int32_t m[4] = {0, 0, 0, 0};
  // For a bundle code, GetBundleMatrices returns 1 with the word and the four matrix entries in
  // order.
  ASSERT_EQ(bundle.GetBundleMatrices(word, m), 1);
  EXPECT_EQ(word, (std::vector<std::int32_t>{3, -2, 5}));
  EXPECT_EQ(std::vector<std::int32_t>(m, m + 4), std::vector<std::int32_t>(sol, sol + 4));
  TManifoldDescription matrixForm;
  matrixForm.SetPieceCode(BuildBundleMatrixCode(sol));
  // The matrix-only form yields an empty word.
  ASSERT_EQ(matrixForm.GetBundleMatrices(word, m), 1);
  EXPECT_TRUE(word.empty());
  EXPECT_EQ(m[0], 2);
  // Only spine-record and unrecognised codes have a spine complexity; the bundle and lens give -1.
  EXPECT_EQ(bundle.GetSpineComplexity(), -1);

  TManifoldDescription lens;
  lens.SetLensCode(5, 2);
  word = {7};
  // A lens code returns 0 and leaves the word untouched, as the sentinel {7} shows.
  EXPECT_EQ(lens.GetBundleMatrices(word, m), 0);
  EXPECT_EQ(word, std::vector<std::int32_t>{7});
  EXPECT_EQ(lens.GetSpineComplexity(), -1);
  EXPECT_EQ(lens.HasBoundaryAtom(), 0);

  TManifoldDescription record;
  TSpineRecordCounts counts;
  counts.complexity = 6;
  record.SetPieceCode(BuildSpineRecordCode(counts));
  EXPECT_EQ(record.GetSpineComplexity(), 6);
  TManifoldDescription unrecognised;
  unrecognised.SetPieceCode(BuildUnrecognizedCode(2, 9));
  // The unrecognised code's complexity is its second argument.
  EXPECT_EQ(unrecognised.GetSpineComplexity(), 9);

  record.SetMolecule(new TObjectTable);
  record.GetMolecule()->NewAtom(kVirtualAtom);
  // A virtual atom is not a boundary atom; adding an exceptional one makes HasBoundaryAtom answer
  // 1.
  EXPECT_EQ(record.HasBoundaryAtom(), 0);
  record.GetMolecule()->NewAtom(kExceptionalAtom);
  EXPECT_EQ(record.HasBoundaryAtom(), 1);
}

// A presentation chain is reducible when any presentation says so: the
// first non-zero answer along it.
TEST(ManifoldDescription, ReducibleAnyPresentationWalksTheChain) {
  TScopedModelHeap heap;
  TManifoldDescription head;
  head.SetLensCode(5, 2);
  EXPECT_EQ(head.IsReducibleAnyPresentation(), 0);
  auto second = std::make_unique<TManifoldDescription>();
  second->SetLensCode(7, 2);
  auto third = std::make_unique<TManifoldDescription>();
  // L(0,1) is reducible, so the chain's third presentation decides.
  third->SetLensCode(0, 1);
  second->SetNextPresentation(std::move(third));
  head.SetNextPresentation(std::move(second));
  // IsReducible answers for the head alone, which is irreducible.
  EXPECT_EQ(head.IsReducible(), 0);
  EXPECT_EQ(head.IsReducibleAnyPresentation(), 1);
}

// The element n steps along the presentation chain; null past its end.
TEST(ManifoldDescription, PresentationsByTheirPlaceInTheChain) {
  TScopedModelHeap heap;
  TManifoldDescription head;
  head.SetNextPresentation(std::make_unique<TManifoldDescription>());
  TManifoldDescription* second = head.GetNextPresentation();
  second->SetNextPresentation(std::make_unique<TManifoldDescription>());
  TManifoldDescription* third = second->GetNextPresentation();
  // GetPresentation(n) walks n steps from the element it is called on. A negative n or one past
  // the end gives null, and the const overload finds the same element.
  EXPECT_EQ(head.GetPresentation(0), &head);
  EXPECT_EQ(head.GetPresentation(1), second);
  EXPECT_EQ(head.GetPresentation(2), third);
  EXPECT_EQ(head.GetPresentation(3), nullptr);
  EXPECT_EQ(head.GetPresentation(-1), nullptr);
  EXPECT_EQ(second->GetPresentation(1), third);
  const TManifoldDescription& constant = head;
  EXPECT_EQ(constant.GetPresentation(2), third);
}

// One word of the record by its field number: the plain words as they stand
// on this element only, the parts as present (1) or absent (0); only plain
// words are written.
TEST(ManifoldDescription, WordsOfTheRecord) {
  TScopedModelHeap heap;
  TManifoldDescription d;
  d.SetNextPresentation(std::make_unique<TManifoldDescription>());
  for (int field = 0; field < kDescriptionFields; ++field) {
    // A new description reads 1 for its code part, and the next-presentation field reads 1 once a
    // presentation is linked; every other field starts at 0.
    const int expected = field == kDescriptionCode || field == kDescriptionNextPresentation ? 1 : 0;
    EXPECT_EQ(d.GetWord(field), expected) << field;
  }
  // Plain fields accept any value, negatives included, and return 1.
  EXPECT_EQ(d.SetWord(kDescriptionReserved, 77), 1);
  EXPECT_EQ(d.SetWord(kDescriptionWord3, -5), 1);
  EXPECT_EQ(d.SetWord(kDescriptionMark, 1), 1);
  EXPECT_EQ(d.SetWord(kDescriptionFlag9, 2), 1);
  EXPECT_EQ(d.GetWord(kDescriptionReserved), 77);
  EXPECT_EQ(d.GetWord(kDescriptionWord3), -5);
  EXPECT_EQ(d.GetWord3(), -5);
  EXPECT_EQ(d.GetWord(kDescriptionFlag9), 2);
  EXPECT_EQ(d.GetWord(kDescriptionMark), 1);
  // Raw: the mark is this element's only, not the chain's.
  EXPECT_EQ(d.GetNextPresentation()->GetWord(kDescriptionMark), 0);
  // Field 0 is copied with the description.
  TManifoldDescription copy;
  d.CopyTo(copy);
  EXPECT_EQ(copy.GetWord(kDescriptionReserved), 77);

  // Parts are read as present or not, and never written.
  d.SetName("M");
  d.SetEntryText("text");
  d.AddMoveLine("move");
  d.AddSource(0, 1, 0);
  d.SetMolecule(new TObjectTable);
  for (const int field : std::initializer_list<int>{kDescriptionName, kDescriptionEntryText, kDescriptionMoveLines,
                                                    kDescriptionSourceNames, kDescriptionSourcePositions,
                                                    kDescriptionMolecule}) {
    EXPECT_EQ(d.GetWord(field), 1) << field;
    // Writing a part field is refused with 0 and the field still reads 1; the name set before is
    // unchanged.
    EXPECT_EQ(d.SetWord(field, 0), 0) << field;
    EXPECT_EQ(d.GetWord(field), 1) << field;
  }
  EXPECT_STREQ(d.GetName(), "M");
  // Field numbers outside 0 to kDescriptionFields - 1 are refused on write and read as 0.
  for (int field : {-1, static_cast<int>(kDescriptionFields), 1000}) {
    EXPECT_EQ(d.SetWord(field, 3), 0) << field;
    EXPECT_EQ(d.GetWord(field), 0) << field;
  }
}

// The rough class: 0 for S^3 and its relatives, 1 for lens spaces, 2 for the
// Seifert manifolds over S^2 with four fibres and over RP^2 with three, two
// Seifert atoms over the disk with three fibres each glued with M12 = +-1,
// and fillings of the census link (3, 6, 1); -1 for everything else.
TEST(ManifoldDescription, RoughClass) {
  TScopedModelHeap heap;
  TManifoldDescription trivial;
  trivial.SetTrivialCode();
  EXPECT_EQ(trivial.GetRoughClass(), 0);
  TManifoldDescription lens;
  lens.SetLensCode(7, 2);
  EXPECT_EQ(lens.GetRoughClass(), 1);
  // A description with no code at all falls in class -1.
  EXPECT_EQ(TManifoldDescription().GetRoughClass(), -1);

  struct TSeifertCase {
    int base;
    int fibres;
    int roughClass;
  };
  // Over S^2 only four fibres give class 2, over RP^2 only three, and the disk with four gives -1.
  for (const TSeifertCase& c : {TSeifertCase{kBaseSphere, 4, 2}, TSeifertCase{kBaseSphere, 3, -1},
                                TSeifertCase{kBaseProjectivePlane, 3, 2}, TSeifertCase{kBaseProjectivePlane, 2, -1},
                                TSeifertCase{kBaseDisk, 4, -1}}) {
    SCOPED_TRACE(std::to_string(c.base) + ", " + std::to_string(c.fibres));
    TManifoldDescription d;
    auto* molecule = new TObjectTable;
    d.SetMolecule(molecule);
    THandle v(molecule->NewAtom(kSeifertAtom));
    TMoleculeVertex::ResetByType(v, c.base);
    // Fibres (2,1), (3,1), ..., each of a different order, added directly as pairs without
    // normalising.
    for (int i = 0; i < c.fibres; ++i) TMoleculeVertex::AddPair(v, 2 + i, 1);
    d.SetPieceCode(BuildPieceCode(v, 1));
    ASSERT_EQ(d.GetTypeCode(), kSeifertCode);
    EXPECT_EQ(d.GetRoughClass(), c.roughClass);
  }

  struct TCompoundCase {
    const char* name;
    int m12;
    int fibres;       // of the second atom
    int secondBase;
    bool secondEdge;
    int roughClass;
  };
  for (const TCompoundCase& c : {TCompoundCase{"M12 = 1", 1, 3, kBaseDisk, false, 2},
                                 TCompoundCase{"M12 = -1", -1, 3, kBaseDisk, false, 2},
                                 TCompoundCase{"M12 = 2", 2, 3, kBaseDisk, false, -1},
                                 TCompoundCase{"two fibres", 1, 2, kBaseDisk, false, -1},
                                 TCompoundCase{"over the Mobius band", 1, 3, kBaseMobiusBand, false, -1},
                                 TCompoundCase{"two edges", 1, 3, kBaseDisk, true, -1}}) {
    SCOPED_TRACE(c.name);
    TManifoldDescription d;
    auto* molecule = new TObjectTable;
    d.SetMolecule(molecule);
    THandle u(molecule->NewAtom(kSeifertAtom));
    TMoleculeVertex::ResetByType(u, kBaseDisk);
    // The first atom is always over the disk with three fibres (2,1); only the second atom, the
    // gluing value and the edge count vary.
    for (int i = 0; i < 3; ++i) TMoleculeVertex::AddPair(u, 2, 1);
    THandle w(molecule->NewAtom(kSeifertAtom));
    TMoleculeVertex::ResetByType(w, c.secondBase);
    for (int i = 0; i < c.fibres; ++i) TMoleculeVertex::AddPair(w, 3, 1);
    THandle e(molecule->NewMoleculeEdge(kTrueMoleculeEdge));
    // The case's M12 goes in the second gluing value, and the other three stay 0, 1, 0.
    TMoleculeEdge::SetGluingValues(e, 0, c.m12, 1, 0);
    TEdge::SetEndVertex(e, u, 1);
    TEdge::SetEndVertex(e, w, 2);
    THandle f;
    // A second edge between the same two atoms takes the molecule out of class 2.
    if (c.secondEdge) {
      f = THandle(molecule->NewMoleculeEdge(kTrueMoleculeEdge));
      TMoleculeEdge::SetGluingValues(f, 0, 1, 1, 0);
      TEdge::SetEndVertex(f, u, 1);
      TEdge::SetEndVertex(f, w, 2);
    }
    // The type code is set directly with no piece code built, so the cases differ only in their
    // molecules.
    d.SetTypeCode(kCompoundCode);
    EXPECT_EQ(d.GetRoughClass(), c.roughClass);
  }

  // A filling of a table atom with several tori: its key's census words.
  struct TFillingCase {
    std::int32_t a, b, c;
    int type;
    int roughClass;
  };
  for (const TFillingCase& c : {TFillingCase{3, 6, 1, kMultiFilledAtomCode, 2},
                                TFillingCase{3, 6, 2, kMultiFilledAtomCode, -1},
                                TFillingCase{2, 5, 1, kMultiFilledAtomCode, -1},
                                TFillingCase{3, 6, 1, kFreeMultiFilledAtomCode, -1}}) {
    SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b) + " " + std::to_string(c.c) + " type " +
                 std::to_string(c.type));
    TPieceCode code;
    // A hand-built code with the type and three census words. Only (3, 6, 1) under
    // kMultiFilledAtomCode gives class 2; the free type with the same words gives -1.
    code.Resize(57);
    code.SetWord(kCodeType, c.type);
    code.SetWord(16, -c.a);  // the first census word is stored negated
    code.SetWord(17, c.b);
    code.SetWord(18, c.c);
    code.Finish();
    TManifoldDescription d;
    d.SetPieceCode(code);
    EXPECT_EQ(d.GetRoughClass(), c.roughClass);
  }
}
