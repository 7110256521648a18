#include "recognition/filling_homology.h"

#include <climits>
#include <unordered_map>

#include "model/complex.h"
#include "model/edge.h"
#include "model/homology.h"
#include "model/homology_normal_form.h"
#include "model/object_header.h"
#include "model/sparse_smith_form.h"
#include "model/spine.h"
#include "model/thickedge.h"
#include "model/work_heap_scope.h"
#include "moves/torus_coordinates.h"
#include "recognition/atom_table.h"
#include "recognition/manifold_description.h"
#include "recognition/table_atom_codes.h"

int SpineFillingHomology(TSpine& own, int x, int y, std::vector<std::int32_t>& list) {
  list.clear();
  if (own.Next() != nullptr || !own.IsThickened()) return 0;
  TSmithForm form;
  std::uint32_t columns = 0;
  {
    TObjectList generators;
    HomologyGenerators(own, generators, nullptr);
    std::vector<TSparseRow> rows;
    if (generators.Count() > 0 && !HomologyRelationRows(own, generators, rows)) return 0;
    columns = static_cast<std::uint32_t>(generators.Count());
    std::unordered_map<const TObjectHeader*, std::uint32_t> column;
    for (int j = 0; j < generators.Count(); ++j) column.emplace(generators.At(j), static_cast<std::uint32_t>(j));
    // The spine edge of every side.
    std::unordered_map<const TObjectHeader*, const TObjectHeader*> edgeOfSide;
    const TObjectManager& objects = own.Objects();
    for (int i = 0; i < objects.Count(); ++i) {
      const TObjectHeader* thick = objects.At(i);
      if (thick == nullptr || thick->kind != kThickEdgeKind) continue;
      for (int k = 0; k < 3; ++k) {
        const THandle side = TThickEdge::Side(thick, k);
        if (side.IsValid()) edgeOfSide.emplace(side.Object(), TThickEdge::Edge(thick).Object());
      }
    }
    // The meridian x c1 + y c2 on the spine; a torus without a basis has none.
    TSparseRow meridian;
    bool drawn = false;
    for (int s = 0; s < own.BoundaryCount(); ++s) {
      const TObjectManager& surface = own.BoundaryAt(s)->Objects();
      for (int i = 0; i < surface.Count(); ++i) {
        const TObjectHeader* side = surface.At(i);
        if (side == nullptr || side->kind != kEdgeKind) continue;
        const std::int64_t along =
            std::int64_t{x} * TEdge::Label(side, 0) + std::int64_t{y} * TEdge::Label(side, 1);
        drawn = drawn || TEdge::Label(side, 0) != 0 || TEdge::Label(side, 1) != 0;
        const auto edge = edgeOfSide.find(side);
        if (along == 0 || edge == edgeOfSide.end()) continue;
        const auto j = column.find(edge->second);
        if (j != column.end()) meridian.push_back({j->second, along});
      }
    }
    if (!drawn) return 0;
    SortSparseRow(meridian);
    if (!meridian.empty()) rows.push_back(std::move(meridian));
    form = SparseSmithForm(rows, columns);
  }
  for (const mpz_class& d : form.torsion) {
    if (!d.fits_sint_p() || d > INT32_MAX) {
      list.clear();
      return 0;
    }
    list.push_back(static_cast<std::int32_t>(d.get_si()));
  }
  list.insert(list.end(), columns - form.rank, 0);
  if (list.empty()) list.push_back(1);
  return 1;
}

int FillingHomology(const TTableRecord& record, int x, int y, std::vector<std::int32_t>& list) {
  list.clear();
  if (!record.IsUsable() || record.GetNextType() != kNextNone || record.GetTorusCount() != 1) return 0;
  TWorkHeapScope heap;
  TSpine own;
  if (record.BuildSpine(own) != 1) return 0;
  own.SplitIntoComponents();
  if (own.Next() != nullptr || own.Thicken(1) != 1) return 0;
  SetBoundaryCoordinates(own);
  return SpineFillingHomology(own, x, y, list);
}

int NamedHomology(const TManifoldDescription& d, std::vector<std::int32_t>& list) {
  list.clear();
  if (d.CountSummands() != 1) return 0;
  TWordQuintuple key;
  int p = 0;
  int q = 0;
  if (d.GetLensParameters(p, q) != 0) {
    if (p < 0) return 0;
    if (p != 1) list.push_back(p);
  } else if (GetFilledAtom(d.GetPieceCode(), key, p, q) != 0) {
    const TTableRecord* record = LoadAtomTable().FindTableRecord(key);
    if (record == nullptr || FillingHomology(*record, p, q, list) == 0) return 0;
    if (list.size() == 1 && list.front() == 1) list.clear();
  } else {
    return 0;
  }
  const TPieceCode& code = d.GetPieceCode();
  const int extra = code.Word(kCodeS2xS1Count) + code.Word(kCodeSolidTorusCount);
  if (extra < 0) return 0;
  list.insert(list.end(), static_cast<std::size_t>(extra), 0);
  if (list.empty()) list.push_back(1);
  return 1;
}

bool NameContradictsHomology(const TManifoldDescription& d, const std::vector<std::int32_t>& homology) {
  std::vector<std::int32_t> named;
  if (homology.empty() || NamedHomology(d, named) == 0) return false;
  return HomologyGroupsEqual(named, homology) == 0;
}
