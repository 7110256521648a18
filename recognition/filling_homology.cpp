#include "recognition/filling_homology.h"

#include <climits>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "foundation/output.h"
#include "foundation/status_reporter.h"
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
#include "recognition/molecule_homology.h"
#include "recognition/piece_code.h"
#include "recognition/table_atom_codes.h"

namespace {

// H_1 of the spine with one relation per slope: slopeOf(s) is the slope
// (x, y) drawn on boundary surface s, (0, 0) for none.
template <typename TSlopeOf>
int SpineHomologyWithSlopes(TSpine& own, TSlopeOf slopeOf, std::vector<std::int32_t>& list) {
  list.clear();
  if (own.Next() != nullptr || !own.IsThickened()) return 0;
  {
    TObjectList generators;
    HomologyGenerators(own, generators, nullptr);
    std::vector<TSparseRow> rows;
    if (generators.Count() > 0 && !HomologyRelationRows(own, generators, rows)) return 0;
    const auto columns = static_cast<std::uint32_t>(generators.Count());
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
    // The meridian x c1 + y c2 of every filled torus on the spine; a torus
    // without a basis has none. One relation per torus.
    bool drawn = false;
    for (int s = 0; s < own.BoundaryCount(); ++s) {
      const auto [x, y] = slopeOf(s);
      TSparseRow meridian;
      const TObjectManager& surface = own.BoundarySurfaceAt(s)->Objects();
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
      SortSparseRow(meridian);
      if (!meridian.empty()) rows.push_back(std::move(meridian));
    }
    if (!drawn) return 0;
    return GroupHomologyList(rows, columns, list);
  }
}

}  // namespace

int SpineFillingHomology(TSpine& own, int x, int y, std::vector<std::int32_t>& list) {
  return SpineHomologyWithSlopes(own, [&](int) { return std::pair<int, int>{x, y}; }, list);
}

namespace {

// The fillings computed so far. A record and its slopes give the same group
// each time, and a search asks for the same few at leaf after leaf (every
// presentation of a filling is checked against the input's group), each
// time building and thickening the record's spine. The key is the record's
// own text, which decides its spine, with the slopes: a record of another
// table (a table read from a text) never meets an answer not its own.
struct TFillingHomologyMemo {
  std::mutex lock;
  std::unordered_map<std::string, std::pair<int, std::vector<std::int32_t>>> answers;
};

TFillingHomologyMemo& FillingHomologyMemo() {
  static TFillingHomologyMemo memo;
  return memo;
}

// Past this many the memo starts afresh, so that a long run keeps it small.
constexpr std::size_t kMostRememberedFillings = 4096;

std::string FillingMemoKey(const TTableRecord& record, const std::vector<std::pair<int, int>>& slopes) {
  // The kind of entry and its tori too: a description may share its
  // record's text.
  std::string key = std::to_string(record.GetNextType()) + " " + std::to_string(record.GetTorusCount()) + " ";
  key += record.Text();
  for (const auto& [x, y] : slopes) key += "|" + std::to_string(x) + "," + std::to_string(y);
  return key;
}

int ComputeFillingHomologyOfTori(const TTableRecord& record, const std::vector<std::pair<int, int>>& slopes,
                                 std::vector<std::int32_t>& list) {
  list.clear();
  if (!record.IsUsable() || record.GetNextType() != kNextNone ||
      record.GetTorusCount() != static_cast<int>(slopes.size()))
    return 0;
  TWorkHeapScope heap;
  TSpine own;
  if (record.BuildSpine(own) != 1) return 0;
  own.SplitIntoComponents();
  if (own.Next() != nullptr || own.Thicken(1) != 1) return 0;
  SetBoundaryCoordinates(own);
  // Record torus i is the i-th torus among the boundary surfaces.
  std::vector<std::pair<int, int>> bySurface(static_cast<std::size_t>(own.BoundaryCount()), {0, 0});
  std::size_t torus = 0;
  for (int s = 0; s < own.BoundaryCount(); ++s) {
    if (own.BoundarySurfaceClass(own.BoundarySurfaceAt(s)) != 2) continue;
    if (torus == slopes.size()) return 0;
    bySurface[static_cast<std::size_t>(s)] = slopes[torus++];
  }
  if (torus != slopes.size()) return 0;
  return SpineHomologyWithSlopes(own, [&](int s) { return bySurface[static_cast<std::size_t>(s)]; }, list);
}

}  // namespace

int FillingHomologyOfTori(const TTableRecord& record, const std::vector<std::pair<int, int>>& slopes,
                          std::vector<std::int32_t>& list) {
  list.clear();
  TFillingHomologyMemo& memo = FillingHomologyMemo();
  const std::string key = FillingMemoKey(record, slopes);
  {
    std::lock_guard<std::mutex> guard(memo.lock);
    if (auto it = memo.answers.find(key); it != memo.answers.end()) {
      list = it->second.second;
      return it->second.first;
    }
  }
  // A stop ends the computation with an exception: nothing is kept then.
  const int result = ComputeFillingHomologyOfTori(record, slopes, list);
  std::lock_guard<std::mutex> guard(memo.lock);
  if (memo.answers.size() >= kMostRememberedFillings) memo.answers.clear();
  memo.answers.emplace(key, std::make_pair(result, list));
  return result;
}

int FillingHomology(const TTableRecord& record, int x, int y, std::vector<std::int32_t>& list) {
  return FillingHomologyOfTori(record, {{x, y}}, list);
}

namespace {

// The monodromy of a torus bundle's code: the matrix follows the monodromy
// word and its terminating zero.
bool BundleMatrix(const TPieceCode& code, std::int32_t m[4]) {
  int at = kCodeHeaderWords;
  while (at < code.Size() && code.Word(at) != 0) ++at;
  ++at;
  if (at + 4 > code.Size()) return false;
  for (int i = 0; i < 4; ++i) m[i] = code.Word(at + i);
  return true;
}

}  // namespace

int SummandNamedHomology(const TManifoldDescription& d, std::vector<std::int32_t>& list) {
  list.clear();
  const TPieceCode& code = d.GetPieceCode();
  const int type = code.Type();
  TWordQuintuple key;
  int p = 0;
  int q = 0;
  if (type == kTrivialCode) return 1;
  if (d.GetLensParameters(p, q) != 0) {
    if (p < 0) return 0;
    if (p != 1) list.push_back(p);
    return 1;
  }
  if (GetFilledAtom(code, key, p, q) != 0) {
    const TTableRecord* record = LoadAtomTable().FindTableRecord(key);
    return record != nullptr && FillingHomology(*record, p, q, list) != 0 ? 1 : 0;
  }
  if (type == kBundleCode) {
    std::int32_t m[4];
    return BundleMatrix(code, m) && TorusBundleHomology(m, list) != 0 ? 1 : 0;
  }
  if ((type == kSeifertCode || IsCompoundTypeCode(type)) && d.GetMolecule() != nullptr)
    return MoleculeHomology(*d.GetMolecule(), list);
  return 0;
}

int NamedHomology(const TManifoldDescription& d, std::vector<std::int32_t>& list) {
  list.clear();
  std::vector<std::int32_t> part;
  for (const TManifoldDescription* s = &d; s != nullptr; s = s->GetNextSummand()) {
    if (SummandNamedHomology(*s, part) == 0) {
      list.clear();
      return 0;
    }
    for (std::int32_t x : part)
      if (x != 1) list.push_back(x);
    const TPieceCode& code = s->GetPieceCode();
    const int extra = code.Word(kCodeS2xS1Count) + code.Word(kCodeSolidTorusCount);
    if (code.Word(kCodeS2xS1Count) < 0 || code.Word(kCodeSolidTorusCount) < 0) {
      list.clear();
      return 0;
    }
    list.insert(list.end(), static_cast<std::size_t>(extra), 0);
  }
  if (list.empty()) list.push_back(1);
  return 1;
}

bool NameContradictsHomology(const TManifoldDescription& d, const std::vector<std::int32_t>& homology) {
  std::vector<std::int32_t> named;
  if (homology.empty() || NamedHomology(d, named) == 0) return false;
  if (HomologyGroupsEqual(named, homology) != 0) return false;
  // A fault of the engine, not of the input: said where the status texts
  // and the trace output go, never in the report.
  TOutput name;
  for (const TManifoldDescription* s = &d; s != nullptr; s = s->GetNextSummand()) {
    if (s != &d) name.AppendText(" # ");
    if (s->PrintPieceName(name) == 0) name.AppendText("?");
  }
  const std::string text = "Name dropped, its H_1 is not the manifold's: " + std::string(name.Text());
  ShowStatusText(text.c_str());
  return true;
}
