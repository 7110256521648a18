// Piece codes of table atoms. See table_atom_codes.h.
#include "recognition/table_atom_codes.h"

#include "model/edge.h"
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "model/vertex.h"
#include "recognition/atom_table.h"
#include "shell/string_text.h"

namespace {

// These are string-table ids passed to FormatStringText by PrintTableAtomName; each knot variant
// is picked instead of its plain variant when the record names a knot.
enum : int {
  kTextFilledAtom = 867,
  kTextKnotFilling = 868,
  kTextTorusFilled = 869,
  kTextTorusFreeMatrix = 870,
  kTextTorusFree = 871,
  kTextAtomMatrix = 872,
  kTextKnotMatrix = 873,
  kTextKnotAtom = 874,
};

// These are the word counts of type 7 and type 14 codes; GetAtomCodeKey checks CompareLength
// against them before it reads a key.
constexpr int kFilledAtomWords = 23;
constexpr int kTableAtomWords = 25;
// In multi-torus codes, word 19 holds t and word 20 the index, so the sub-index moves to this last
// word.
constexpr int kMultiSubIndexWord = 56;

// keyA is stored negated and KeyOf negates it back, so keyA 3 is stored as -3 and read back as 3.
void PutKey(TPieceCode& code, const TWordQuintuple& key) {
  code.SetWord(16, -key.keyA);
  code.SetWord(17, key.keyB);
  code.SetWord(18, key.keyC);
}

// The quintuple comes out in the order index, sub-index, a, b, c; the index and sub-index words
// differ by code type.
TWordQuintuple KeyOf(const TPieceCode& code, int indexWord, int subIndexWord) {
  return {code.Word(indexWord), code.Word(subIndexWord), -code.Word(16), code.Word(17), code.Word(18)};
}

// (a b; c d) stored as (b, a, d, c).
void PutMatrix(TPieceCode& code, int at, const std::int32_t m[4]) {
  // PutMatrix and GetMatrix undo each other: (1 2; 3 4) is stored as 2, 1, 4, 3 and read back as
  // 1, 2, 3, 4.
  code.SetWord(at, m[1]);
  code.SetWord(at + 1, m[0]);
  code.SetWord(at + 2, m[3]);
  code.SetWord(at + 3, m[2]);
}

void GetMatrix(const TPieceCode& code, int at, std::int32_t m[4]) {
  m[0] = code.Word(at + 1);
  m[1] = code.Word(at);
  m[2] = code.Word(at + 3);
  m[3] = code.Word(at + 2);
}

// A code of `words` words of the given type naming a table record: its key
// in words 16-18, its index and sub-index in words 19 and 20.
TPieceCode StartRecordCode(const TTableRecord& record, int words, int type) {
  TPieceCode code;
  code.Resize(words);
  code.SetWord(kCodeType, type);
  // Words 16 to 20 come only from the record's key, so codes built from the same record agree on
  // them.
  const TWordQuintuple key = record.GetKey();
  PutKey(code, key);
  code.SetWord(19, key.index);
  code.SetWord(20, key.subIndex);
  return code;
}

// A record addressed by a Type3 description names a knot: its atom is the
// knot's complement and prints as C(K).
bool IsKnotDescription(const TTableRecord* record) {
  return record != nullptr && record->GetNextType() == kNextKnot;
}

}  // namespace

TPieceCode BuildFilledAtomCode(const TTableRecord& record, int p, int q) {
  TPieceCode code = StartRecordCode(record, kFilledAtomWords, kFilledAtomCode);
  code.SetWord(21, p);
  code.SetWord(22, q);
  code.Finish();
  return code;
}

TPieceCode BuildTableAtomCode(const TTableRecord& record, const std::int32_t matrix[4]) {
  TPieceCode code = StartRecordCode(record, kTableAtomWords, kTableAtomCode);
  PutMatrix(code, 21, matrix);
  code.Finish();
  return code;
}

TPieceCode BuildMultiFilledAtomCode(const TObjectHeader* vertex) {
  TAtomTriple triple;
  if (TMoleculeVertex::Triple(vertex, triple) == 0) return TPieceCode();
  const int t = TVertex::Valency(vertex);
  if (t > kMaxAtomTori) return TPieceCode();
  // The record is looked up by the triple's first two numbers with the other key fields zero; the
  // census words written below come from the record found, not from the atom.
  const TTableRecord* record = LoadAtomTable().FindTableRecord({triple.first, triple.second, 0, 0, 0});
  if (record == nullptr) return TPieceCode();
  const TWordQuintuple key = record->GetKey();
  TPieceCode code;
  code.Resize(kMultiAtomCodeWords);
  PutKey(code, key);
  code.SetWord(19, t);
  code.SetWord(20, key.index);
  code.SetWord(kMultiSubIndexWord, key.subIndex);
  int freeTori = 0;
  // Every one of the five slots starts free with no slope, so slots at or past t read as free;
  // slots below t are then overwritten.
  for (int i = 0; i < kMaxAtomTori; ++i) {
    code.SetWord(21 + i, 1);
    code.SetWord(26 + i, kNoAtomSlope);
    code.SetWord(31 + i, kNoAtomSlope);
    if (i >= t) continue;
    const TObjectHeader* edge = TVertex::EdgeAt(vertex, i);
    // The atom's end is taken as end 1 whenever end 2 is not the vertex.
    const int atomEnd = TEdge::End(edge, 2).Object() == vertex ? 2 : 1;
    THandle far = TEdge::End(edge, atomEnd == 2 ? 1 : 2);
    const int farType = TMoleculeVertex::AtomType(far);
    // A virtual far end makes the torus free; its slot keeps the edge's gluing as read, without
    // inverting it for the end.
    if (farType == kVirtualAtom) {
      ++freeTori;
      const TIntQuad g = TMoleculeEdge::GluingQuad(edge);
      const std::int32_t m[4] = {g.a, g.b, g.c, g.d};
      PutMatrix(code, 36 + 4 * i, m);
      continue;
    }
    // Any far end that is not virtual marks the torus filled; if it is not a solid torus either,
    // its slope and matrix words are left unwritten here.
    code.SetWord(21 + i, 0);
    if (farType != kSolidTorusAtom) continue;
    int x = 0;
    int y = 0;
    TMoleculeVertex::PairAt(far, 0, x, y);
    code.SetWord(26 + i, y);
    // Example: the slope (-3, 2) puts 2 in word 26 and 3 in word 31, and the matrix is stored as
    // (-3, 0, 2, 0).
    code.SetWord(31 + i, x < 0 ? -x : x);
    const std::int32_t m[4] = {0, x, 0, y};  // stored as (x, 0, y, 0)
    PutMatrix(code, 36 + 4 * i, m);
  }
  // Word 13 holds the count of free tori, and the code type depends on whether that count is
  // positive.
  code.SetWord(kCodeWord13, freeTori);
  code.SetWord(kCodeType, freeTori > 0 ? kFreeMultiFilledAtomCode : kMultiFilledAtomCode);
  code.Finish();
  return code;
}

TAtomTorusWords AtomTorusWords(const TPieceCode& code, int i) {
  TAtomTorusWords torus;
  torus.free = code.Word(21 + i);
  torus.slopeSecond = code.Word(26 + i);
  torus.slopeFirstMagnitude = code.Word(31 + i);
  GetMatrix(code, 36 + 4 * i, torus.matrix);
  return torus;
}

int GetAtomCodeKey(const TPieceCode& code, TWordQuintuple& key) {
  // A code shorter than its type's words (a table read from a file may hold
  // one) has no key: the words past its compared part are other blocks.
  switch (code.Type()) {
    case kFilledAtomCode:
    case kTableAtomCode:
      // A code of type 7 or 14 that is shorter than its type's length has no key, even though its
      // type word matches.
      if (code.CompareLength() < (code.Type() == kFilledAtomCode ? kFilledAtomWords : kTableAtomWords)) return 0;
      key = KeyOf(code, 19, 20);
      return 1;
    case kMultiFilledAtomCode:
    case kFreeMultiFilledAtomCode:
      if (code.CompareLength() < kMultiAtomCodeWords) return 0;
      // Multi-torus codes keep the index in word 20, not word 19, because word 19 holds t.
      key = KeyOf(code, 20, kMultiSubIndexWord);
      return 1;
    default:
      return 0;
  }
}

int GetFilledAtom(const TPieceCode& code, TWordQuintuple& key, int& p, int& q) {
  if (code.Type() != kFilledAtomCode || GetAtomCodeKey(code, key) == 0) return 0;
  p = code.Word(21);
  q = code.Word(22);
  return 1;
}

int GetFilledAtoms(const TPieceCode& code, int& n, TWordQuintuple& key, std::int32_t matrices[5][4]) {
  if ((code.Type() != kMultiFilledAtomCode && code.Type() != kFreeMultiFilledAtomCode) ||
      GetAtomCodeKey(code, key) == 0)
    return 0;
  // n is t from word 19, but all five matrix slots are copied, including the unused ones.
  n = code.Word(19);
  for (int i = 0; i < kMaxAtomTori; ++i) GetMatrix(code, 36 + 4 * i, matrices[i]);
  return 1;
}

int GetAtomKey(const TPieceCode& code, TWordQuintuple& key, std::int32_t matrix[4]) {
  if (code.Type() != kTableAtomCode || GetAtomCodeKey(code, key) == 0) return 0;
  GetMatrix(code, 21, matrix);
  return 1;
}

int PrintTableAtomName(TOutput& output, const TPieceCode& code, const TAtomTable& table) {
  TWordQuintuple key;
  // A code without a key returns before the table is consulted.
  if (GetAtomCodeKey(code, key) == 0) return 0;
  const TTableRecord* record = table.FindTableRecord(key);
  const std::string name = table.FormatAtomName(key);
  if (record == nullptr || name.empty()) return 0;
  // The knot wording is used only when the sub-index is nonzero and the record's next type is
  // kNextKnot.
  const bool knot = key.subIndex != 0 && IsKnotDescription(record);
  switch (code.Type()) {
    case kFilledAtomCode: {
      int p = 0;
      int q = 0;
      // The result of GetFilledAtom is not checked, because the key has already been read and the
      // type case matches.
      GetFilledAtom(code, key, p, q);
      output.AppendText(FormatStringText(knot ? kTextKnotFilling : kTextFilledAtom, name, p, q).c_str());
      return 1;
    }
    case kTableAtomCode: {
      std::int32_t m[4];
      GetAtomKey(code, key, m);
      // A nonzero matrix prints the name with its coordinates; an all-zero matrix falls through to
      // the bare name and the spine's signature.
      if (m[0] != 0 || m[1] != 0 || m[2] != 0 || m[3] != 0) {
        output.AppendText(
            FormatStringText(knot ? kTextKnotMatrix : kTextAtomMatrix, name, m[0], m[1], m[2], m[3]).c_str());
        return 1;
      }
      output.AppendText(knot ? FormatStringText(kTextKnotAtom, name).c_str() : name.c_str());
      // Without coordinates on its torus the atom is told apart by the
      // isomorphism signature of its spine.
      const std::string& signature = record->AtomSignature();
      if (!signature.empty()) output.AppendText(FormatText(" ('%s')", signature).c_str());
      return 1;
    }
    default: {
      int n = 0;
      std::int32_t m[5][4];
      GetFilledAtoms(code, n, key, m);
      output.AppendText(name.c_str());
      // Tori are printed up to n, capped at five, and numbered from 1.
      for (int i = 0; i < n && i < kMaxAtomTori; ++i) {
        const unsigned torus = static_cast<unsigned>(i + 1);
        // A filled torus is stored as the column (x, y) with zeros beside it.
        if (m[i][0] == 0 && m[i][1] == 0 && m[i][2] == 0 && m[i][3] == 0)
          output.AppendText(FormatStringText(kTextTorusFree, torus).c_str());
        else if (m[i][0] != 0 || m[i][2] != 0)
          output.AppendText(
              FormatStringText(kTextTorusFreeMatrix, torus, m[i][0], m[i][1], m[i][2], m[i][3]).c_str());
        else
          output.AppendText(FormatStringText(kTextTorusFilled, torus, m[i][1], m[i][3]).c_str());
      }
      return 1;
    }
  }
}

// The key is checked first, so a code that is not an atom code never causes the process-wide table
// to be loaded.
int PrintTableAtomName(TOutput& output, const TPieceCode& code) {
  TWordQuintuple key;
  if (GetAtomCodeKey(code, key) == 0) return 0;
  return PrintTableAtomName(output, code, LoadAtomTable());
}
