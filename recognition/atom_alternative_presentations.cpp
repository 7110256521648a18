// Presentations through the alternatives of table atoms. See
// atom_alternative_presentations.h.
#include "recognition/atom_alternative_presentations.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/checked_int64.h"
#include "foundation/stop_poll.h"
#include "model/molecule_vertex.h"
#include "model/object_table.h"
#include "recognition/atom_molecule.h"
#include "recognition/atom_table.h"
#include "recognition/entry_classification.h"
#include "recognition/manifold_description.h"
#include "recognition/molecule_tools.h"
#include "recognition/piece_code.h"

namespace {

// The positions (among the molecule vertices) of its table atoms.
std::vector<int> TableAtomPositions(const TObjectTable& molecule) {
  std::vector<int> positions;
  const std::vector<THandle> vertices = MoleculeVertices(molecule);
  for (std::size_t i = 0; i < vertices.size(); ++i)
    if (TMoleculeVertex::AtomType(vertices[i]) == kExceptionalAtom && TMoleculeVertex::HasTriple(vertices[i]) != 0)
      positions.push_back(static_cast<int>(i));
  return positions;
}

// The gluings of an atom are in its record's coordinates; an alternative's
// torus data are given relative to the record's spine. The two agree when
// the record has no torus coordinates of its own (or the identity), which
// is what the substitution below relies on.
bool RecordHasPlainCoordinates(const TTableRecord& record) {
  const std::vector<std::int32_t>& b = record.GetBoundary();
  for (std::size_t at = 1; at + 6 <= b.size(); at += 6)
    if (b[at + 2] != 0 || b[at + 3] != 1 || b[at + 4] != 1 || b[at + 5] != 0) return false;
  return true;
}

struct TAlternativeSearch {
  TManifoldDescription& node;
  const TAtomTable& table;
  const TOptionValues& options;
  int added = 0;

  // Replaces the table atoms at positions[0 .. last] of the molecule, last
  // first, by every alternative of their records.
  void Run(const TObjectTable& molecule, int last) {
    const std::vector<int> positions = TableAtomPositions(molecule);
    for (int p = std::min(last, static_cast<int>(positions.size()) - 1); p >= 0; --p) {
      ThrowIfStopRequested();
      const TObjectHeader* atom = MoleculeVertices(molecule)[static_cast<std::size_t>(positions[p])];
      TAtomTriple key;
      if (TMoleculeVertex::Triple(atom, key) == 0 || key.second != 0) continue;
      const TTableRecord* record = table.FindTableRecord({key.first, 0, 0, 0, 0});
      if (record == nullptr || !RecordHasPlainCoordinates(*record)) continue;
      for (const TTableRecord* alternative = record->Child(); alternative != nullptr;
           alternative = alternative->Child()) {
        if (added >= kMaxAtomAlternatives) return;
        auto copy = std::make_unique<TObjectTable>();
        molecule.CopyTo(*copy, nullptr, 2);
        TObjectHeader* vertex = MoleculeVertices(*copy)[static_cast<std::size_t>(positions[p])];
        int words[3] = {0, 0, 0};
        try {
          if (AttachToVertex(table, *alternative, *copy, vertex, words) == 0) continue;
        } catch (const Out_of_Range&) {
          continue;
        }
        auto presented = std::make_unique<TObjectTable>();
        copy->CopyTo(*presented, nullptr, 2);
        if (AddDerivedPresentation(node, presented.release(), options) == nullptr) continue;
        ++added;
        // The same atom again when it is still a table atom at this place
        // (another record may list alternatives of its own), else the ones
        // before it.
        const bool same = static_cast<int>(TableAtomPositions(*copy).size()) == static_cast<int>(positions.size());
        Run(*copy, same ? p : p - 1);
      }
    }
  }
};

}  // namespace

int ClassifyByAtoms(TManifoldDescription& node, const TAtomTable& table, const TOptionValues& options) {
  const int type = node.GetTypeCode();
  const TObjectTable* molecule = node.GetMolecule();
  if (molecule == nullptr || type == kSpineRecordCode || type == kUnrecognizedCode) return 0;
  // The search reads a copy: the node's own molecule stays as it is while
  // presentations are appended behind it.
  TObjectTable original;
  molecule->CopyTo(original, nullptr, 2);
  TAlternativeSearch search{node, table, options};
  search.Run(original, static_cast<int>(TableAtomPositions(original).size()) - 1);
  return search.added;
}
