#include "recognition/atom_homology.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "foundation/stop_poll.h"
#include "model/molecule_vertex.h"
#include "model/sparse_smith_form.h"
#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/tetrahedra.h"
#include "recognition/atom_table.h"
#include "recognition/manifold_description.h"
#include "recognition/molecule_tools.h"
#include "recognition/piece_code.h"

namespace {

// The records' homologies per number of tori, built once.
struct TTableHomologies {
  std::once_flag once;
  std::set<std::pair<int, std::string>> known;
  // Tori counts with a record whose homology could not be read.
  std::set<int> unread;
};

TTableHomologies& Homologies() {
  static TTableHomologies homologies;
  return homologies;
}

}  // namespace

std::string TriangulationHomologyText(const TTetrahedronList& tetrahedra) {
  const int n = tetrahedra.Count();
  if (n < 1 || !tetrahedra.IsClosed() || !tetrahedra.IsConnected()) return {};
  // A spanning tree of the adjacency of tetrahedra: its face pairs are
  // contracted, so they take no generator.
  std::vector<bool> inTree(static_cast<std::size_t>(4 * n), false);
  std::vector<bool> reached(static_cast<std::size_t>(n), false);
  std::deque<int> waiting{0};
  reached[0] = true;
  while (!waiting.empty()) {
    const int t = waiting.front();
    waiting.pop_front();
    for (int f = 0; f < 4; ++f) {
      const TTetrahedron& tet = tetrahedra.At(t);
      const int next = tet.neighbour[f];
      if (reached[static_cast<std::size_t>(next)]) continue;
      reached[static_cast<std::size_t>(next)] = true;
      waiting.push_back(next);
      inTree[static_cast<std::size_t>(4 * t + f)] = true;
      inTree[static_cast<std::size_t>(4 * next + tet.gluing[f][static_cast<std::size_t>(f)])] = true;
    }
  }
  // One generator per other glued pair of faces, leading from the side met
  // first (in the order of tetrahedra and faces) to its partner.
  std::vector<std::int64_t> generator(static_cast<std::size_t>(4 * n), -1);
  std::vector<int> sign(static_cast<std::size_t>(4 * n), 0);
  std::uint32_t generators = 0;
  for (int t = 0; t < n; ++t) {
    for (int f = 0; f < 4; ++f) {
      const std::size_t side = static_cast<std::size_t>(4 * t + f);
      if (generator[side] >= 0 || inTree[side]) continue;
      const TTetrahedron& tet = tetrahedra.At(t);
      const std::size_t other = static_cast<std::size_t>(4 * tet.neighbour[f] + tet.gluing[f][static_cast<std::size_t>(f)]);
      generator[side] = generator[other] = generators++;
      sign[side] = 1;
      sign[other] = -1;
    }
  }
  std::vector<TSparseRow> rows;
  // The cycle of faces around each edge of the triangulation: from the edge
  // (a, b) of tetrahedron t out through face c, in through the partner's face
  // and out through its other face holding the edge, until the first
  // tetrahedron edge comes round again.
  TStopPoll poll(256);
  std::vector<bool> walked(static_cast<std::size_t>(6 * n), false);
  for (int t0 = 0; t0 < n; ++t0) {
    for (int e0 = 0; e0 < 6; ++e0) {
      if (walked[static_cast<std::size_t>(6 * t0 + e0)]) continue;
      int t = t0;
      int a = kTetrahedronEdgeCorners[e0][0];
      int b = kTetrahedronEdgeCorners[e0][1];
      // Out first through the face opposite the least corner off the edge.
      int out = 0;
      while (out == a || out == b) ++out;
      TSparseRow row;
      for (int steps = 0; steps <= 6 * n; ++steps) {
        poll.Step();
        walked[static_cast<std::size_t>(6 * t + TetrahedronEdgeIndex(a, b))] = true;
        const std::size_t side = static_cast<std::size_t>(4 * t + out);
        if (!inTree[side]) row.push_back({static_cast<std::uint32_t>(generator[side]), sign[side]});
        const TTetrahedron& tet = tetrahedra.At(t);
        const TVertexMap& map = tet.gluing[out];
        const int in = map[static_cast<std::size_t>(out)];
        t = tet.neighbour[out];
        a = map[static_cast<std::size_t>(a)];
        b = map[static_cast<std::size_t>(b)];
        out = 6 - a - b - in;
        if (walked[static_cast<std::size_t>(6 * t + TetrahedronEdgeIndex(a, b))]) break;
      }
      SortSparseRow(row);
      if (!row.empty()) rows.push_back(std::move(row));
    }
  }
  const TSmithForm form = SparseSmithForm(rows, generators);
  std::string text = std::to_string(generators - form.rank) + ":";
  for (std::size_t i = 0; i < form.torsion.size(); ++i) text += (i == 0 ? "" : ",") + form.torsion[i].get_str();
  return text;
}

bool AtomTableHasHomology(int torusCount, const std::string& homology) {
  TTableHomologies& homologies = Homologies();
  std::call_once(homologies.once, [&homologies] {
    const TAtomTable& table = LoadAtomTable();
    for (int i = 0; i < table.Count(); ++i) {
      const TTableRecord* record = table.Record(i);
      TTetrahedronList tetrahedra;
      std::size_t position = 0;
      std::string text;
      if (!record->Signature().empty() &&
          DecodeIsoSignature(record->Signature(), tetrahedra, position) == TIsoSigError::kNone)
        text = TriangulationHomologyText(tetrahedra);
      if (text.empty()) {
        homologies.unread.insert(record->GetTorusCount());
      } else {
        homologies.known.emplace(record->GetTorusCount(), std::move(text));
      }
    }
  });
  return homologies.unread.count(torusCount) != 0 || homologies.known.count({torusCount, homology}) != 0;
}

std::string HomologyTextOfInvariantFactors(const std::vector<std::int32_t>& elements) {
  if (elements.empty()) return std::string();
  if (elements.size() == 1 && elements[0] == 1) return "0:";
  std::string torsion;
  int rank = 0;
  std::int32_t previous = 1;
  for (std::int32_t e : elements) {
    if (e == 0) {
      ++rank;
      continue;
    }
    // A factor after a free summand, or one that its predecessor does not
    // divide: not the normal form of one group.
    if (rank > 0 || e < 2 || e % previous != 0) return std::string();
    torsion += (torsion.empty() ? "" : ",") + std::to_string(e);
    previous = e;
  }
  return std::to_string(rank) + ":" + torsion;
}

bool UnnamedPartIsBeyondAtomTable(const TManifoldDescription& presentation, const std::string& homology) {
  if (homology.empty() || presentation.GetNextSummand() != nullptr) return false;
  if (presentation.GetTypeCode() != kSpineRecordCode) return false;
  const TObjectTable* molecule = presentation.GetMolecule();
  if (molecule == nullptr) return false;
  int exceptional = 0;
  int tori = 0;
  for (const THandle& vertex : MoleculeVertices(*molecule)) {
    const int type = TMoleculeVertex::AtomType(vertex);
    if (type == kExceptionalAtom) {
      ++exceptional;
    } else if (type == kVirtualAtom && TVertex::Valency(vertex) == 1) {
      ++tori;
    } else {
      return false;
    }
  }
  if (exceptional != 1 || tori == 0 || static_cast<int>(MoleculeEdges(*molecule).size()) != tori) return false;
  return !AtomTableHasHomology(tori, homology);
}
