#include "recognition/seifert_atom_codes.h"

#include <utility>

#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "recognition/binary_table_file.h"
#include "recognition/description_building.h"
#include "recognition/molecule_tools.h"

const TPieceCode& TSeifertAtomCodes::Of(const TObjectTable& molecule) {
  // The copy with the values the code forgets set as BuildSeifertAtomCode
  // sets them: a fibre (a, b) of a Seifert atom becomes (2, 1) when a > 1
  // and (1, 0) when a = 1, every gluing the identity. Setting them again is
  // no change, so the copy's code is the molecule's.
  TObjectTable copy;
  molecule.CopyTo(copy, nullptr, 2);
  copy.SetChainHead(nullptr);
  copy.SetNext(nullptr);
  for (const THandle& v : MoleculeVertices(copy)) {
    if (TMoleculeVertex::AtomType(v) != kSeifertAtom) continue;
    const int n = TMoleculeVertex::PairCount(v);
    for (int i = 0; i < n; ++i) {
      const int a = TMoleculeVertex::PairComponent(v, i, 0);
      if (a > 1) TMoleculeVertex::SetPairAt(v, i, 2, 1);
      if (a == 1) TMoleculeVertex::SetPairAt(v, i, 1, 0);
    }
  }
  for (const THandle& e : MoleculeEdges(copy)) TMoleculeEdge::SetGluingValues(e, 0, 1, 1, 0);
  std::string key = MoleculeFileImage(copy);
  auto it = codes_.find(key);
  if (it != codes_.end()) return it->second;
  TPieceCode code = BuildSeifertAtomCode(copy);
  return codes_.emplace(std::move(key), std::move(code)).first->second;
}
