// The Seifert-atom codes of many molecules, each shape computed once.
//
// The Seifert-atom code (BuildSeifertAtomCode) forgets the fibres' values and
// the gluings and brings what is left to its canonical form; that search
// costs milliseconds on a molecule of several Seifert atoms, whose atoms all
// look alike once their fibres are forgotten. The compounds of one table
// mostly share a few shapes (a family of surgeries on one link differs only
// in fibres and gluings), so the codes are kept by the molecule with its
// values forgotten: a table of n compounds of k shapes costs k searches.
#pragma once

#include <string>
#include <unordered_map>

#include "model/object_table.h"
#include "recognition/piece_code.h"

class TSeifertAtomCodes {
 public:
  // BuildSeifertAtomCode (molecule), computed once for every molecule that
  // reads the same with its values forgotten. The reference stays valid
  // while this object lives.
  const TPieceCode& Of(const TObjectTable& molecule);

  // The number of codes computed (the shapes met).
  std::size_t Computed() const { return codes_.size(); }

 private:
  // Keyed by the table file's image of the molecule with its values
  // forgotten: molecules of one image read back as one molecule.
  std::unordered_map<std::string, TPieceCode> codes_;
};
