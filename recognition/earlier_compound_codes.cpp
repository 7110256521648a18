// Compound codes of tables saved by earlier versions of the program.
//
// A table file stores each description's piece code word for word, and two
// descriptions are the same manifold when their codes compare equal. The
// program once wrote compound codes (graph manifolds, types 5, 6 and 9 to
// 17) in a layout of its own: each atom's code with its twist, then each
// gluing as the numbers of its ends, its type and its four entries. Such a
// code never equals one of the present layout (BuildMoleculeCode mode 1),
// so a manifold recognised again would not be found in a loaded table.
// The molecule stored with the code is the one that gave it, in normal form
// and number order; the present canonical search, run on it, gives the code
// any other presentation of the manifold gets. The earlier layout is told
// by its length: it is n + 1 + 10e words shorter than the present one for a
// molecule of n atoms and e edges.
//
// What stands beside the compared words is kept: the complexity, geometry,
// ball count, reducibility and summand counts of the header, and the blocks
// behind the compared part (invariants, homology, texts, volume), moved by
// the change of length. A molecule whose search is refused (past the search
// limit, or a value past the 32-bit range) keeps its earlier code: it is
// then found again only by a table that holds it the same way.
//
// Codes of the present layout were also saved before the code of a table
// atom wrote the census words of its key (words 17 to 19 of the atom's code:
// -a, b, c of the knot or link its record presents), with zeros there. The
// census words sort the atoms, so the least code changes with them: such a
// code is made again the same way. Its atom names its record (words 20 and
// 21), whose key gives the words it should hold.
//
// Of the presentations of an entry whose codes were made again, the one
// that orders first heads the entry, as it would have had the codes been
// made so from the start.
//
// Spine records saved while their complexity word held the vertex count of
// the input take that of the spine they keep (spine_record_complexity.h).
#include <algorithm>
#include <memory>

#include "model/molecule_vertex.h"
#include "recognition/atom_table.h"
#include "recognition/compound_code.h"
#include "recognition/description_building.h"
#include "recognition/molecule_code.h"
#include "recognition/result_table.h"
#include "recognition/spine_record_complexity.h"

bool HasCompoundLayout(const TManifoldDescription& d) {
  const TObjectTable* m = d.GetMolecule();
  if (m == nullptr || m->CountOfKind(kMoleculeEdgeKind) == 0) return false;
  const int type = d.GetTypeCode();
  if (IsCompoundTypeCode(type) || type == 15 || type == 17) return true;
  if (type != kMultiFilledAtomCode && type != kFreeMultiFilledAtomCode) return false;
  return m->CountAtomsOfType(kExceptionalAtom) > 1 || m->CountAtomsOfType(kSeifertAtom) > 0 ||
         m->CountAtomsOfType(kVirtualAtom) > 1;
}

namespace {

// Word j (12 to 26) of the code of atom v in a compound code of n atoms: the
// atoms' codes stand as a table of 15 rows from word 18.
int AtomWord(int n, int j, int v) { return 18 + (j - kCodeType) * n + v; }

constexpr int kTableAtomMark = 0x7FFFFFFE;  // word 25 of a table atom's code

// The atoms of a compound code that are table atoms (word 16 is 1 and word
// 25 the mark); none when the table of rows does not fit the compared part.
std::vector<int> TableAtomColumns(const TPieceCode& code) {
  std::vector<int> columns;
  const int n = code.Word(16);
  if (n <= 0 || n > code.CompareLength() || AtomWord(n, 27, 0) > code.CompareLength()) return columns;
  for (int v = 0; v < n; ++v)
    if (code.Word(AtomWord(n, 16, v)) == 1 && code.Word(AtomWord(n, 25, v)) == kTableAtomMark) columns.push_back(v);
  return columns;
}

}  // namespace

void ClearTableAtomCensusWords(TPieceCode& code) {
  const int n = code.Word(16);
  for (int v : TableAtomColumns(code))
    for (int j = 17; j <= 19; ++j) code.SetWord(AtomWord(n, j, v), 0);
  UpdateChecksum(code);
}

bool LacksTableAtomCensusWords(const TPieceCode& code) {
  const int n = code.Word(16);
  for (int v : TableAtomColumns(code)) {
    if (code.Word(AtomWord(n, 17, v)) != 0 || code.Word(AtomWord(n, 18, v)) != 0 || code.Word(AtomWord(n, 19, v)) != 0)
      continue;
    const TTableRecord* record =
        LoadAtomTable().FindTableRecord({code.Word(AtomWord(n, 20, v)), code.Word(AtomWord(n, 21, v)), 0, 0, 0});
    if (record == nullptr) continue;
    const TWordQuintuple key = record->GetKey();
    if (key.keyA != 0 || key.keyB != 0 || key.keyC != 0) return true;
  }
  return false;
}

namespace {

// The description's code made again when it has the earlier layout, or
// lacks the census words of its table atoms; true when it was.
bool Remake(TManifoldDescription& d, const TOptionValues& options) {
  if (!HasCompoundLayout(d)) return false;
  const TPieceCode old = d.GetPieceCode();
  const int length = old.CompareLength();
  if (length == MoleculeCodeSize(*d.GetMolecule()) && !LacksTableAtomCensusWords(old)) return false;
  auto copy = std::make_unique<TObjectTable>();
  d.GetMolecule()->CopyTo(*copy, nullptr, 2);
  TManifoldDescription scratch;
  scratch.SetMolecule(copy.release());
  if (BuildCompoundCode(scratch, old.Type(), CompoundCodeOptionsOf(options, d.GetMolecule()->SourceKind())) != 1)
    return false;
  TPieceCode code = scratch.GetPieceCode();
  const int fresh = code.Size();
  for (int w : {kCodeComplexity, kCodeGeometry, kCodeBallCount, kCodeReducibleCache, kCodeS2xS1Count,
                kCodeSolidTorusCount})
    code.SetWord(w, old.Word(w));
  // The blocks behind the compared part, at offsets moved by the change of
  // length (words 4 and 6 count words, 5 and 7 bytes).
  std::vector<std::int32_t> blocks(old.Words().begin() + length, old.Words().end());
  code.InsertWords(fresh, blocks);
  const int shift = fresh - length;
  for (int w : {kCodeInvariantOffset, kCodeHomologyOffset})
    if (old.Word(w) > 0) code.SetWord(w, old.Word(w) + shift);
  for (int w : {kCodeTextOffset, kCodeVolumeOffset})
    if (old.Word(w) > 0) code.SetWord(w, old.Word(w) + 4 * shift);
  code.SetWord(kCodeCompareLength, fresh);
  UpdateChecksum(code);
  d.SetPieceCode(code);
  auto molecule = std::make_unique<TObjectTable>();
  scratch.GetMolecule()->CopyTo(*molecule, nullptr, 2);
  d.SetMolecule(molecule.release());
  return true;
}

}  // namespace

int TManifoldTable::RemakeEarlierCompoundCodes() {
  int remade = 0;
  for (TEntry& entry : entries_) {
    bool entryChanged = false;
    for (const std::unique_ptr<TManifoldDescription>& head : entry.presentations) {
      for (TManifoldDescription* p = head.get(); p != nullptr; p = p->GetNextPresentation()) {
        bool summandChanged = false;
        for (TManifoldDescription* s = p; s != nullptr; s = s->GetNextSummand()) {
          TPieceCode code = s->GetPieceCode();
          if (TakeComplexityOfStoredSpine(code)) {
            s->SetPieceCode(code);
            ++remade;
            summandChanged = true;
          }
          if (Remake(*s, options_)) {
            ++remade;
            summandChanged = true;
          }
        }
        if (summandChanged && p->GetNextSummand() != nullptr) p->SortSummands();
        entryChanged = entryChanged || summandChanged;
      }
    }
    // The presentations stand as AddPresentation places them: reducible
    // ones first, then in the order of their codes (the head of a table of
    // one command is chosen otherwise and stays).
    if (entryChanged && kind_ != kTableSingleCommand) {
      std::stable_sort(entry.presentations.begin(), entry.presentations.end(),
                       [](const std::unique_ptr<TManifoldDescription>& a, const std::unique_ptr<TManifoldDescription>& b) {
                         const bool ra = a->IsReducible() != 0;
                         const bool rb = b->IsReducible() != 0;
                         if (ra != rb) return ra;
                         return TManifoldDescription::CompareMoleculeNodes(*a, *b) == kCodeLess;
                       });
    }
  }
  if (remade == 0 || kind_ == kTableArrivalOrder) return remade;
  // The entries stand in the order of their heads' codes.
  std::vector<const TManifoldDescription*> before;
  for (const TEntry& e : entries_) before.push_back(e.presentations.front().get());
  std::stable_sort(entries_.begin(), entries_.end(), [](const TEntry& a, const TEntry& b) {
    return TManifoldDescription::CompareMoleculeNodes(*a.presentations.front(), *b.presentations.front()) == kCodeLess;
  });
  bool moved = false;
  for (std::size_t i = 0; i < entries_.size(); ++i) moved = moved || before[i] != entries_[i].presentations.front().get();
  if (moved) DropDuplicateLists();
  return remade;
}
