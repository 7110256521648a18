#include "recognition/seifert_atom_codes.h"

#include <utility>

#include "recognition/binary_table_file.h"
#include "recognition/description_building.h"

const TPieceCode& TSeifertAtomCodes::Of(const TObjectTable& molecule) {
  // The copy with the values the code forgets set as BuildSeifertAtomCode
  // sets them; setting them again is no change, so the copy's code is the
  // molecule's.
  TObjectTable copy;
  CopyWithFibresForgotten(molecule, copy);
  std::string key = MoleculeFileImage(copy);
  auto it = codes_.find(key);
  if (it != codes_.end()) return it->second;
  TPieceCode code = BuildSeifertAtomCode(copy);
  return codes_.emplace(std::move(key), std::move(code)).first->second;
}
