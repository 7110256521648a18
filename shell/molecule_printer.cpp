// The report of a labeled molecule. See molecule_printer.h.
#include "shell/molecule_printer.h"

#include <string>
#include <unordered_set>

#include "model/molecule_chain.h"
#include "model/molecule_edge.h"
#include "model/molecule_names.h"
#include "model/molecule_vertex.h"
#include "model/object_table.h"
#include "model/spine.h"
#include "recognition/atom_table.h"
#include "shell/object_printers.h"
#include "shell/string_text.h"

namespace {

// AppendCount relies on each singular id having its plural at the next id (4041/4042, 4043/4044).
enum : int {
  kTextHeading = 4040,
  kTextOneSolidTorus = 4041,
  kTextSolidTori = 4042,
  kTextOneSphereProduct = 4043,
  kTextSphereProducts = 4044,
  kTextEmpty = 4045,
  kTextConnected = 4046,
  kTextNotConnected = 4047,
  kTextComponent = 4048,
  kTextVertices = 4049,
  kTextEdges = 4050,
  kTextEdgeMissing = 4051,
  kTextVertexMissing = 4052,
  kTextEdgesAndLoops = 4053,
  kTextNoFibres = 4054,
  kTextSignature = 4055,
};

// The atom types a component's vertex line counts, in its order.
constexpr int kCountedTypes[] = {kSolidTorusAtom, kMobiusAtom,  kTripleAtom,
                                 kExceptionalAtom, kVirtualAtom, kSeifertAtom};

// The label may point into the local buffer, so it is written out before the function returns.
// Anything that is not a molecule vertex is labelled as an edge, and a null label writes nothing.
void AppendLabel(TOutput& output, const TObjectHeader* object) {
  char buffer[256];
  const char* label = TMoleculeVertex::Of(object) != nullptr
                          ? TMoleculeVertex::Label(object, buffer, sizeof buffer)
                          : TMoleculeEdge::Label(object, buffer, sizeof buffer);
  output.AppendText(label != nullptr ? label : "");
}

// A zero count writes nothing, not even a line end. A count of 1 uses the singular text; 3 uses
// FormatStringText(id + 1, 3).
void AppendCount(TOutput& output, int id, int count) {
  if (count == 0) return;
  output.AppendText((count == 1 ? StringText(id) : FormatStringText(id + 1, count)).c_str());
  output.NewLines(1);
}

// The record a table atom's key names; null for any other vertex.
const TTableRecord* TableRecordOf(const TObjectHeader* vertex) {
  TAtomTriple key;
  if (TMoleculeVertex::AtomType(vertex) != kExceptionalAtom || TMoleculeVertex::Triple(vertex, key) == 0)
    return nullptr;
  // Only the first two values of the triple form the lookup key; the rest are zero.
  // Non-exceptional atoms and triples that cannot be read give null before any lookup.
  return LoadAtomTable().FindTableRecord({key.first, key.second, 0, 0, 0});
}

// The name of a table atom ("Q2_2", "Q4^2_2"); empty for any other vertex.
std::string TableAtomName(const TObjectHeader* vertex) {
  const TTableRecord* record = TableRecordOf(vertex);
  return record != nullptr ? LoadAtomTable().FormatAtomName(record->GetKey()) : std::string();
}

// One end of an edge as the edge printer writes it.
void PrintEdgeEnd(TOutput& output, const TObjectHeader* edge, int end) {
  // PrintMoleculeEdge asks for ends 1 and 2; an end with no vertex is written as "None".
  THandle vertex = TEdge::End(edge, end);
  if (!vertex.IsValid()) {
    output.AppendText("None");
    return;
  }
  AppendLabel(output, vertex);
  output.AppendText(" ");
  switch (TMoleculeVertex::AtomType(vertex)) {
    case kSolidTorusAtom:
      output.AppendText(FormatText("(%d,%d)", TMoleculeVertex::PairValue(vertex, 0),
                                   TMoleculeVertex::PairValue(vertex, 1))
                            .c_str());
      break;
    case kExceptionalAtom: {
      output.AppendText(TableAtomName(vertex).c_str());
      // A boundary torus of the piece is one of its cusps.
      int slot = TMoleculeEdge::EndSlot(edge, end);
      // Slots count from 0 but are shown from 1: slot 0 writes " Cusp 1". A negative slot adds no
      // cusp.
      if (slot >= 0) output.AppendText(FormatText(" Cusp %d", slot + 1).c_str());
      break;
    }
    default:
      break;
  }
}

// Zero means the quad equals a default-constructed TIntQuad in all four values.
bool HasZeroGluing(const TObjectHeader* edge) { return TMoleculeEdge::GluingQuad(edge) == TIntQuad{}; }

// In the compact style an exceptional atom is shown only when every gluing at
// it is still zero.
bool AllGluingsZero(const TObjectHeader* vertex) {
  // A vertex of valency 0 counts as all zero.
  for (int i = 0; i < TVertex::Valency(vertex); ++i)
    if (!HasZeroGluing(TVertex::EdgeAt(vertex, i))) return false;
  return true;
}

// counts is this component's row, indexed by atom type. Style 3 is the compact style: no vertex
// line and no "Edges" heading.
void PrintComponent(TOutput& output, const TObjectList& vertices, const TObjectList& edges,
                    const std::int32_t* counts, int style) {
  if (style != 3) {
    output.AppendText(StringText(kTextVertices).c_str());
    // Each type with a positive count adds its name, its count and a comma, in the order of
    // kCountedTypes, so the line ends in a comma.
    for (int type : kCountedTypes) {
      if (counts[type] <= 0) continue;
      output.AppendText(FormatText(" %s %ld,", AtomTypeName(type), counts[type]).c_str());
    }
    output.NewLines(1);
  }
  if (edges.Count() > 0) {
    if (style != 3) {
      output.AppendText(StringText(kTextEdges).c_str());
      output.NewLines(1);
    }
    for (int i = 0; i < edges.Count(); ++i) {
      TObjectHeader* edge = edges.At(i);
      // The compact style leaves out virtual edges whose gluing is still zero.
      if (style == 3 && TMoleculeEdge::EdgeType(edge) == kVirtualMoleculeEdge && HasZeroGluing(edge))
        continue;
      output.Tabs(1);
      PrintMoleculeEdge(output, edge);
      output.NewLines(1);
    }
  }
  if (counts[kExceptionalAtom] > 0) {
    for (int i = 0; i < vertices.Count(); ++i) {
      TObjectHeader* vertex = vertices.At(i);
      if (TMoleculeVertex::AtomType(vertex) != kExceptionalAtom) continue;
      if (style == 3 && !AllGluingsZero(vertex)) continue;
      // A table record is looked up only in the compact style; other styles always print the full
      // vertex.
      const TTableRecord* record = style == 3 ? TableRecordOf(vertex) : nullptr;
      if (record != nullptr) {
        // A known atom is told by its name and, further, by the isomorphism
        // signature of its spine.
        output.AppendText(LoadAtomTable().FormatAtomName(record->GetKey()).c_str());
        const std::string& signature = record->AtomSignature();
        if (!signature.empty()) output.AppendText(FormatText(" ('%s')", signature).c_str());
      } else {
        PrintMoleculeVertex(output, vertex);
      }
      output.NewLines(1);
    }
  }
  // Seifert atoms are listed in every style, each with its label and invariants.
  if (counts[kSeifertAtom] > 0) {
    for (int i = 0; i < vertices.Count(); ++i) {
      TObjectHeader* vertex = vertices.At(i);
      if (TMoleculeVertex::AtomType(vertex) != kSeifertAtom) continue;
      AppendLabel(output, vertex);
      output.AppendText(" ");
      PrintSeifertInvariants(output, vertex);
      output.NewLines(1);
    }
  }
}

}  // namespace

// Output has the form label { end1, end2 } followed by a tab and the gluing quad as two pairs.
void PrintMoleculeEdge(TOutput& output, const TObjectHeader* edge) {
  if (TMoleculeEdge::Of(edge) == nullptr) {
    output.AppendText(StringText(kTextEdgeMissing).c_str());
    return;
  }
  AppendLabel(output, edge);
  output.AppendText(" { ");
  PrintEdgeEnd(output, edge, 1);
  output.AppendText(", ");
  PrintEdgeEnd(output, edge, 2);
  output.AppendText(" }");
  TIntQuad g = TMoleculeEdge::GluingQuad(edge);
  output.AppendText(FormatText("\t(%d %d) (%d %d)", g.a, g.b, g.c, g.d).c_str());
}

void PrintMoleculeVertex(TOutput& output, const TObjectHeader* vertex) {
  if (TMoleculeVertex::Of(vertex) == nullptr) {
    output.AppendText(StringText(kTextVertexMissing).c_str());
    return;
  }
  AppendLabel(output, vertex);
  output.AppendText(" ");
  // These atom types print only their Seifert invariants. Any other type prints its count of
  // distinct edges and loops, and a spine signature when it has one.
  switch (TMoleculeVertex::AtomType(vertex)) {
    case kSolidTorusAtom:
    case kMobiusAtom:
    case kTripleAtom:
    case kSeifertAtom:
      PrintSeifertInvariants(output, vertex);
      return;
    default:
      break;
  }
  std::unordered_set<const TObjectHeader*> edges;
  unsigned loops = 0;
  for (int i = 0; i < TVertex::Valency(vertex); ++i) {
    THandle edge = TVertex::EdgeAt(vertex, i);
    // insert reports true only on first sight, so a loop met at two positions around the vertex is
    // counted once.
    if (edges.insert(edge.Object()).second && TEdge::IsLoop(edge)) ++loops;
  }
  output.AppendText(
      FormatStringText(kTextEdgesAndLoops, static_cast<unsigned>(edges.size()), loops).c_str());
  // A piece that recognition kept as a spine record carries the signature of
  // its spine.
  if (TMoleculeVertex::PieceCodeText(vertex) != nullptr) {
    const char* signature = TMoleculeVertex::PieceText(vertex);
    if (signature != nullptr && *signature != '\0') {
      output.AppendText(StringText(kTextSignature).c_str());
      output.AppendText(signature);
    } else {
      // The piece has code text but an empty or missing signature.
      output.AppendText("\tNone");
    }
  }
}

// Writes the surface name, then one ",(p,q)" per fibre, then " )". Pairs (2,1),(1,0) write only
// ",(2,1)". A single pair (1,0) writes neither fibre nor the no-fibres text.
void PrintSeifertInvariants(TOutput& output, const TObjectHeader* vertex) {
  if (TMoleculeVertex::Of(vertex) == nullptr) {
    output.AppendText(StringText(kTextVertexMissing).c_str());
    return;
  }
  output.AppendText("(");
  PrintSurfaceName(output, TMoleculeVertex::FlagB(vertex), TMoleculeVertex::FlagA(vertex),
                   TMoleculeVertex::FlagC(vertex));
  int count = TMoleculeVertex::PairCount(vertex);
  if (count == 0) output.AppendText(StringText(kTextNoFibres).c_str());
  for (int i = 0; i < count; ++i) {
    int p = 0;
    int q = 0;
    TMoleculeVertex::PairAt(vertex, i, p, q);
    // A last fibre (1, 0) is a regular fibre: it changes nothing.
    if (p == 1 && q == 0 && i == count - 1) continue;
    output.AppendText(FormatText(",(%d,%d)", p, q).c_str());
  }
  output.AppendText(" )");
}

void PrintLabeledMolecule(TOutput& output, TSpine& spine, int style) {
  PrintMoleculeTable(output, spine.MoleculeTable(), style);
}

// Style 1 writes a heading and always the connectedness line. Style 2 writes that line only when
// there is not exactly one component. Style 3 omits the counts, the headings and the vertex lines.
// A null table gives zero counts and no components.
void PrintMoleculeTable(TOutput& output, TObjectTable* table, int style) {
  if (style == 1) {
    output.Tabs(1);
    output.AppendText(StringText(kTextHeading).c_str());
    output.NewLines(1);
  }
  if (style != 3) {
    AppendCount(output, kTextOneSolidTorus, table != nullptr ? table->CounterB(2) : 0);
    AppendCount(output, kTextOneSphereProduct, table != nullptr ? table->CounterC(2) : 0);
    output.NewLines(1);
  }
  TObjectTableList tables;
  TObjectListList vertexLists;
  TObjectListList edgeLists;
  int components = 0;
  // Without a table the component lists stay empty and there are no components.
  if (table != nullptr) components = BuildMoleculeChain(*table, tables, vertexLists, edgeLists);
  TIntMatrix counts;
  // Fills counts with one row per component, the row PrintComponent reads as counts.
  NumberMoleculeComponents(edgeLists, vertexLists, counts);
  if (style == 1 || (style == 2 && components != 1)) {
    if (components == 0)
      output.AppendText(StringText(kTextEmpty).c_str());
    else if (components == 1)
      output.AppendText(StringText(kTextConnected).c_str());
    else
      output.AppendText(FormatStringText(kTextNotConnected, components).c_str());
    output.NewLines(1);
  }
  for (int c = 0; c < components; ++c) {
    if (components > 1) {
      // In the compact style "Component n" stays on the line, followed by a blank, and the
      // component's output comes after it.
      if (style != 3) output.Tabs(1);
      output.AppendText(FormatStringText(kTextComponent, c + 1).c_str());
      if (style != 3)
        output.NewLines(2);
      else
        output.AppendText(" ");
    }
    PrintComponent(output, vertexLists[static_cast<std::size_t>(c)],
                   edgeLists[static_cast<std::size_t>(c)], counts.Row(static_cast<std::uint32_t>(c)),
                   style);
    if (components > 1) output.NewLines(1);
  }
  // The lists are emptied before FreeObjectTableList releases the tables that BuildMoleculeChain
  // built.
  vertexLists.clear();
  edgeLists.clear();
  FreeObjectTableList(tables);
}
