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
#include <algorithm>
#include <memory>

#include "model/molecule_vertex.h"
#include "recognition/compound_code.h"
#include "recognition/description_building.h"
#include "recognition/molecule_code.h"
#include "recognition/result_table.h"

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

// The description's code made again when it has the earlier layout; true
// when it was.
bool Remake(TManifoldDescription& d, const TOptionValues& options) {
  if (!HasCompoundLayout(d)) return false;
  const TPieceCode old = d.GetPieceCode();
  const int length = old.CompareLength();
  if (length == MoleculeCodeSize(*d.GetMolecule())) return false;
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
    for (const std::unique_ptr<TManifoldDescription>& p : entry.presentations) {
      bool summandChanged = false;
      for (TManifoldDescription* s = p.get(); s != nullptr; s = s->GetNextSummand())
        if (Remake(*s, options_)) {
          ++remade;
          summandChanged = true;
        }
      if (summandChanged && p->GetNextSummand() != nullptr) p->SortSummands();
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
