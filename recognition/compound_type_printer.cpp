// The compound type of a graph manifold. See compound_type_printer.h.
#include "recognition/compound_type_printer.h"

#include <string>
#include <utility>

#include "model/surface_name.h"
#include "recognition/atom_table.h"
#include "shell/string_text.h"

namespace {

constexpr int kAtomsEdgeId = 9792;
constexpr int kVirtualAtomEdgeId = 9793;
constexpr int kVirtualEdgeId = 9794;
constexpr int kTableAtomId = 9795;
constexpr int kNoFibreAtomId = 9796;
constexpr int kOneFibreAtomId = 9797;
constexpr int kFibresAtomId = 9798;

constexpr int kHeaderWords = 18;

int VertexCount(const TPieceCode& code) { return code.Word(16); }
int EdgeCount(const TPieceCode& code) { return code.Word(17); }

// Word t (0..14) of vertex v's tuple: word 12 + t of its piece code.
std::int32_t TupleWord(const TPieceCode& code, int v, int t) {
  return code.Word(kHeaderWords + t * VertexCount(code) + v);
}

// The table key of an atom tuple: a Seifert-code tuple of an exceptional
// atom keeps it in words 8 and 9; a table atom's own code (types 7 and 14)
// in words 7 and 8, one with several tori (8, 16) its index in word 8.
TWordQuintuple TableKey(const TPieceCode& code, int v) {
  const int type = TupleWord(code, v, 0);
  TWordQuintuple key;
  if (type == kFilledAtomCode || type == kTableAtomCode) {
    key.index = TupleWord(code, v, 7);
    key.subIndex = TupleWord(code, v, 8);
  } else if (type == kMultiFilledAtomCode || type == kFreeMultiFilledAtomCode) {
    key.index = TupleWord(code, v, 8);
  } else {
    key.index = TupleWord(code, v, 8) & 0xFFFF;
    key.subIndex = TupleWord(code, v, 9) & 0xFFFF;
  }
  return key;
}

bool IsSeifertTuple(const TPieceCode& code, int v) {
  return TupleWord(code, v, 0) == kSeifertCode && TupleWord(code, v, 4) == 0;
}

}  // namespace

void PrintCompoundAtom(TOutput& output, unsigned j, const TPieceCode& code, int v) {
  if (!IsSeifertTuple(code, v)) {
    const TWordQuintuple key = TableKey(code, v);
    if (key.index <= 0) return;
    std::string name = LoadAtomTable().FormatAtomName(key);
    if (name.empty()) return;
    if (name.size() > 1023) name.resize(1023);
    output.AppendText(FormatStringText(kTableAtomId, j, name).c_str());
    return;
  }
  TOutput base;
  PrintSurfaceName(base, TupleWord(code, v, 12) == 0 ? 1 : 0, -TupleWord(code, v, 13), TupleWord(code, v, 11));
  const std::string surface = base.Text();
  const int pairs = TupleWord(code, v, 14);
  if (pairs <= 1)
    output.AppendText(FormatStringText(kNoFibreAtomId, j, surface).c_str());
  else if (pairs == 2)
    output.AppendText(FormatStringText(kOneFibreAtomId, j, surface).c_str());
  else
    output.AppendText(FormatStringText(kFibresAtomId, j, surface, static_cast<unsigned>(pairs - 1)).c_str());
}

void PrintCompoundType(TOutput& output, const TPieceCode& code) {
  const int vertices = VertexCount(code);
  const int edges = EdgeCount(code);
  const int d = code.Word(kCodeWord13);
  const int at = kHeaderWords + 15 * vertices;
  for (int e = 0; e < edges; ++e) {
    int a = code.Word(at + 2 * e);
    int b = code.Word(at + 2 * e + 1);
    // The code lists the smaller vertex number first, and the virtual
    // vertices come first, so a virtual end is always a.
    if (a > d && b <= d) std::swap(a, b);
    const unsigned n = static_cast<unsigned>(e + 1);
    std::string line;
    if (a > d)
      line = FormatStringText(kAtomsEdgeId, n, static_cast<unsigned>(a - d), static_cast<unsigned>(b - d));
    else if (b > d)
      line = FormatStringText(kVirtualAtomEdgeId, n, static_cast<unsigned>(a), static_cast<unsigned>(b - d));
    else
      line = FormatStringText(kVirtualEdgeId, n, static_cast<unsigned>(a), static_cast<unsigned>(b));
    output.AppendText("\t\t\t");
    output.AppendText(line.c_str());
    output.NewLines(1);
  }
  for (int v = d; v < vertices; ++v) {
    output.AppendText("\t\t\t");
    PrintCompoundAtom(output, static_cast<unsigned>(v - d + 1), code, v);
    output.NewLines(1);
  }
}
