#include "recognition/atom_homology.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/limit_clock.h"
#include "foundation/stop_poll.h"
#include "model/molecule_vertex.h"
#include "model/sparse_smith_form.h"
#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/tetrahedra.h"
#include "recognition/atom_homology_index.h"
#include "recognition/atom_table.h"
#include "recognition/manifold_description.h"
#include "recognition/molecule_tools.h"
#include "recognition/piece_code.h"

namespace {

// The records' homologies per number of tori, built once, with the places
// of the records that have each; and the cover invariants of records, as
// they are asked for.
struct TTorusHomologyHash {
  std::size_t operator()(const std::pair<int, std::string>& key) const {
    return std::hash<std::string>{}(key.second) ^ static_cast<std::size_t>(key.first);
  }
};

struct TTableHomologies {
  std::once_flag once;
  // Only looked up, never walked in order: hashed, since its many thousand
  // string keys made the ordered map a noticeable part of the first search.
  std::unordered_map<std::pair<int, std::string>, std::vector<int>, TTorusHomologyHash> known;
  // Tori counts with a record whose homology could not be read.
  std::set<int> unread;
  std::mutex coversLock;
  std::map<int, std::string> covers;
};

TTableHomologies& Homologies() {
  static TTableHomologies homologies;
  return homologies;
}

// The abelianised fundamental group of the complex dual to a closed
// connected triangulation: the face pairs off a spanning tree of the
// tetrahedra's adjacency are the generators, the cycles of faces around the
// triangulation's edges the relations.
struct TFacePresentation {
  std::uint32_t generators = 0;
  // Per side of a face (4 t + f): its generator (-1 on the tree) and the sign
  // in which a path out through that side runs along it.
  std::vector<std::int64_t> generator;
  std::vector<int> sign;
  std::vector<TSparseRow> rows;
};

// TetrahedronEdgeIndex as a table, for the walks around edges.
constexpr std::int8_t kWalkEdgeOfCorners[4][4] = {{-1, 0, 1, 2}, {0, -1, 3, 4}, {1, 3, -1, 5}, {2, 4, 5, -1}};

// The presentation, or false when the triangulation is not connected (the
// tree does not reach every tetrahedron). Every face must be glued. Runs
// once per record of the atom table when the table's homologies are first
// asked for, so it keeps to flat arrays and one allocation per row.
bool FacePresentation(const TTetrahedronList& tetrahedra, TFacePresentation& presentation) {
  const int n = tetrahedra.Count();
  const std::size_t sides = static_cast<std::size_t>(4 * n);
  // A spanning tree of the adjacency of tetrahedra, breadth first: its face
  // pairs are contracted, so they take no generator.
  std::vector<char> inTree(sides, 0);
  std::vector<char> reached(static_cast<std::size_t>(n), 0);
  std::vector<int> waiting;
  waiting.reserve(static_cast<std::size_t>(n));
  waiting.push_back(0);
  reached[0] = 1;
  for (std::size_t head = 0; head < waiting.size(); ++head) {
    const int t = waiting[head];
    const TTetrahedron& tet = tetrahedra.At(t);
    for (int f = 0; f < 4; ++f) {
      const int next = tet.neighbour[f];
      if (reached[static_cast<std::size_t>(next)] != 0) continue;
      reached[static_cast<std::size_t>(next)] = 1;
      waiting.push_back(next);
      inTree[static_cast<std::size_t>(4 * t + f)] = 1;
      inTree[static_cast<std::size_t>(4 * next + tet.gluing[f][static_cast<std::size_t>(f)])] = 1;
    }
  }
  if (waiting.size() != static_cast<std::size_t>(n)) return false;
  // One generator per other glued pair of faces, leading from the side met
  // first (in the order of tetrahedra and faces) to its partner.
  std::vector<std::int64_t>& generator = presentation.generator;
  std::vector<int>& sign = presentation.sign;
  generator.assign(sides, -1);
  sign.assign(sides, 0);
  for (int t = 0; t < n; ++t) {
    const TTetrahedron& tet = tetrahedra.At(t);
    for (int f = 0; f < 4; ++f) {
      const std::size_t side = static_cast<std::size_t>(4 * t + f);
      if (generator[side] >= 0 || inTree[side] != 0) continue;
      const std::size_t other = static_cast<std::size_t>(4 * tet.neighbour[f] + tet.gluing[f][static_cast<std::size_t>(f)]);
      generator[side] = generator[other] = presentation.generators++;
      sign[side] = 1;
      sign[other] = -1;
    }
  }
  // The cycle of faces around each edge of the triangulation: from the edge
  // (a, b) of tetrahedron t out through face c, in through the partner's face
  // and out through its other face holding the edge, until the first
  // tetrahedron edge comes round again.
  TStopPoll poll(256);
  std::vector<char> walked(static_cast<std::size_t>(6 * n), 0);
  presentation.rows.reserve(static_cast<std::size_t>(n) + 1);
  TSparseRow row;
  for (int t0 = 0; t0 < n; ++t0) {
    for (int e0 = 0; e0 < 6; ++e0) {
      if (walked[static_cast<std::size_t>(6 * t0 + e0)] != 0) continue;
      int t = t0;
      int a = kTetrahedronEdgeCorners[e0][0];
      int b = kTetrahedronEdgeCorners[e0][1];
      // Out first through the face opposite the least corner off the edge.
      int out = 0;
      while (out == a || out == b) ++out;
      row.clear();
      for (int steps = 0; steps <= 6 * n; ++steps) {
        poll.Step();
        walked[static_cast<std::size_t>(6 * t + kWalkEdgeOfCorners[a][b])] = 1;
        const std::size_t side = static_cast<std::size_t>(4 * t + out);
        if (inTree[side] == 0) row.push_back({static_cast<std::uint32_t>(generator[side]), sign[side]});
        const TTetrahedron& tet = tetrahedra.At(t);
        const TVertexMap& map = tet.gluing[out];
        const int in = map[static_cast<std::size_t>(out)];
        t = tet.neighbour[out];
        a = map[static_cast<std::size_t>(a)];
        b = map[static_cast<std::size_t>(b)];
        out = 6 - a - b - in;
        if (walked[static_cast<std::size_t>(6 * t + kWalkEdgeOfCorners[a][b])] != 0) break;
      }
      SortSparseRow(row);
      if (!row.empty()) presentation.rows.push_back(row);
    }
  }
  return true;
}

std::string HomologyTextOfPresentation(const TFacePresentation& presentation) {
  const TSmithForm form = SparseSmithForm(presentation.rows, presentation.generators);
  std::string text = std::to_string(presentation.generators - form.rank) + ":";
  for (std::size_t i = 0; i < form.torsion.size(); ++i) text += (i == 0 ? "" : ",") + form.torsion[i].get_str();
  return text;
}

// A basis of the homomorphisms from the group onto Z_p (p prime): the
// kernel of the relation matrix over the field of p elements, one vector of
// generator values each.
std::vector<std::vector<int>> HomomorphismsModPrime(const TFacePresentation& presentation, int p) {
  const std::size_t columns = presentation.generators;
  std::vector<std::vector<int>> matrix;
  for (const TSparseRow& row : presentation.rows) {
    std::vector<int> dense(columns, 0);
    for (const TSparseEntry& entry : row)
      dense[entry.column] = static_cast<int>(((entry.value % p) + p) % p);
    matrix.push_back(std::move(dense));
  }
  // Reduced row echelon form; the columns without a pivot are free.
  std::vector<int> pivotOfColumn(columns, -1);
  std::size_t rank = 0;
  TStopPoll poll(64);
  for (std::size_t c = 0; c < columns && rank < matrix.size(); ++c) {
    poll.Step();
    std::size_t r = rank;
    while (r < matrix.size() && matrix[r][c] == 0) ++r;
    if (r == matrix.size()) continue;
    std::swap(matrix[r], matrix[rank]);
    int inverse = 1;
    while (matrix[rank][c] * inverse % p != 1) ++inverse;
    for (int& x : matrix[rank]) x = x * inverse % p;
    for (std::size_t other = 0; other < matrix.size(); ++other) {
      if (other == rank || matrix[other][c] == 0) continue;
      const int factor = matrix[other][c];
      for (std::size_t k = 0; k < columns; ++k) matrix[other][k] = ((matrix[other][k] - factor * matrix[rank][k]) % p + p) % p;
    }
    pivotOfColumn[c] = static_cast<int>(rank++);
  }
  std::vector<std::vector<int>> basis;
  for (std::size_t free = 0; free < columns; ++free) {
    if (pivotOfColumn[free] >= 0) continue;
    std::vector<int> vector(columns, 0);
    vector[free] = 1;
    for (std::size_t c = 0; c < columns; ++c)
      if (pivotOfColumn[c] >= 0) vector[c] = (p - matrix[static_cast<std::size_t>(pivotOfColumn[c])][free]) % p;
    basis.push_back(std::move(vector));
  }
  return basis;
}

// The p-fold cyclic cover of the triangulation given by a homomorphism onto
// Z_p: p copies of every tetrahedron, a face glued to the copy of its
// neighbour that the homomorphism's value on the face pair shifts to.
TTetrahedronList CyclicCover(const TTetrahedronList& tetrahedra, const TFacePresentation& presentation,
                             const std::vector<int>& values, int p) {
  const int n = tetrahedra.Count();
  TTetrahedronList cover;
  cover.Reset(p * n);
  for (int k = 0; k < p; ++k) {
    for (int t = 0; t < n; ++t) {
      const TTetrahedron& tet = tetrahedra.At(t);
      TTetrahedron& lift = cover.At(k * n + t);
      for (int f = 0; f < 4; ++f) {
        const std::size_t side = static_cast<std::size_t>(4 * t + f);
        const std::int64_t g = presentation.generator[side];
        const int shift = g < 0 ? 0 : (presentation.sign[side] * values[static_cast<std::size_t>(g)] % p + p) % p;
        lift.neighbour[f] = ((k + shift) % p) * n + tet.neighbour[f];
        lift.gluing[f] = tet.gluing[f];
      }
    }
  }
  return cover;
}

// Covers are taken only while there are few of them.
constexpr int kMostCoverBasis = 3;

}  // namespace

std::string TriangulationHomologyText(const TTetrahedronList& tetrahedra) {
  TFacePresentation presentation;
  if (tetrahedra.Count() < 1 || !tetrahedra.IsClosed() || !FacePresentation(tetrahedra, presentation)) return {};
  return HomologyTextOfPresentation(presentation);
}

std::string CyclicCoverHomologyText(const TTetrahedronList& tetrahedra) {
  const int n = tetrahedra.Count();
  TFacePresentation presentation;
  if (n < 1 || n > kMostCoveredTetrahedra || !tetrahedra.IsClosed() || !FacePresentation(tetrahedra, presentation))
    return {};
  std::string text;
  for (const int p : {2, 3}) {
    const std::vector<std::vector<int>> basis = HomomorphismsModPrime(presentation, p);
    const int d = static_cast<int>(basis.size());
    text += std::to_string(p) + "^" + std::to_string(d) + "[";
    if (d <= kMostCoverBasis) {
      // One homomorphism per cover: the combinations whose first non-zero
      // coefficient is 1 (a multiple by a unit gives the same cover).
      std::vector<std::string> covers;
      std::vector<int> coefficients(static_cast<std::size_t>(d), 0);
      int combinations = 1;
      for (int i = 0; i < d; ++i) combinations *= p;
      for (int code = 1; code < combinations; ++code) {
        int rest = code;
        int firstNonZero = -1;
        for (int i = 0; i < d; ++i) {
          coefficients[static_cast<std::size_t>(i)] = rest % p;
          rest /= p;
          if (firstNonZero < 0 && coefficients[static_cast<std::size_t>(i)] != 0) firstNonZero = coefficients[static_cast<std::size_t>(i)];
        }
        if (firstNonZero != 1) continue;
        std::vector<int> values(presentation.generators, 0);
        for (int i = 0; i < d; ++i)
          for (std::size_t g = 0; g < values.size(); ++g)
            values[g] = (values[g] + coefficients[static_cast<std::size_t>(i)] * basis[static_cast<std::size_t>(i)][g]) % p;
        covers.push_back(TriangulationHomologyText(CyclicCover(tetrahedra, presentation, values, p)));
      }
      std::sort(covers.begin(), covers.end());
      for (std::size_t i = 0; i < covers.size(); ++i) text += (i == 0 ? "" : " ") + covers[i];
    }
    text += "]";
  }
  return text;
}

namespace {

TTableHomologies& ReadTableHomologies() {
  TTableHomologies& homologies = Homologies();
  std::call_once(homologies.once, [&homologies] {
    // Once a process: no part of the work of the search that first needs it.
    TLimitWorkPause notCounted;
    const TAtomTable& table = LoadAtomTable();
    // The shipped index spares computing every record's homology; one that
    // does not fit the table is not used.
    std::vector<std::string> texts = AtomTableHomologies(table, EmbeddedAtomHomologyIndex());
    homologies.known.reserve(texts.size());
    for (int i = 0; i < table.Count(); ++i) {
      std::string& text = texts[static_cast<std::size_t>(i)];
      const int tori = table.Record(i)->GetTorusCount();
      if (text.empty()) {
        homologies.unread.insert(tori);
      } else {
        homologies.known[{tori, std::move(text)}].push_back(i);
      }
    }
  });
  return homologies;
}

// A record's cover invariants, computed once.
std::string RecordCoverText(TTableHomologies& homologies, int place) {
  {
    std::lock_guard<std::mutex> lock(homologies.coversLock);
    if (auto it = homologies.covers.find(place); it != homologies.covers.end()) return it->second;
  }
  TTetrahedronList tetrahedra;
  std::size_t position = 0;
  std::string text;
  if (DecodeIsoSignature(LoadAtomTable().Record(place)->Signature(), tetrahedra, position) == TIsoSigError::kNone)
    text = CyclicCoverHomologyText(tetrahedra);
  std::lock_guard<std::mutex> lock(homologies.coversLock);
  homologies.covers.emplace(place, text);
  return text;
}

// The most records of one homology whose covers are compared (their cover
// texts cost about 0.2 ms each, once per process); a homology shared by more
// (Z and Z + Z_2, the commonest) is left to the search.
constexpr std::size_t kMostComparedRecords = 400;

}  // namespace

bool AtomTableHasHomology(int torusCount, const std::string& homology) {
  const TTableHomologies& homologies = ReadTableHomologies();
  return homologies.unread.count(torusCount) != 0 || homologies.known.count({torusCount, homology}) != 0;
}

TAtomTableMatch MatchAtomTable(int torusCount, const TTetrahedronList& tetrahedra) {
  const std::string homology = TriangulationHomologyText(tetrahedra);
  if (!AtomTableHasHomology(torusCount, homology)) return TAtomTableMatch::kNone;
  TTableHomologies& homologies = ReadTableHomologies();
  if (homologies.unread.count(torusCount) != 0) return TAtomTableMatch::kUnknown;
  const std::vector<int>& places = homologies.known.at({torusCount, homology});
  if (places.size() > kMostComparedRecords) return TAtomTableMatch::kUnknown;
  const std::string covers = CyclicCoverHomologyText(tetrahedra);
  if (covers.empty()) return TAtomTableMatch::kUnknown;
  TAtomTableMatch match = TAtomTableMatch::kNone;
  for (const int place : places) {
    ThrowIfStopRequested();
    const std::string own = RecordCoverText(homologies, place);
    if (own == covers) return TAtomTableMatch::kCandidate;
    if (own.empty()) match = TAtomTableMatch::kUnknown;
  }
  return match;
}

bool AtomTableMayHoldManifold(int torusCount, const TTetrahedronList& tetrahedra) {
  return MatchAtomTable(torusCount, tetrahedra) != TAtomTableMatch::kNone;
}

bool UnnamedPartIsBeyondAtomTable(const TManifoldDescription& presentation, const TTetrahedronList& whole) {
  if (whole.Count() == 0 || presentation.GetNextSummand() != nullptr) return false;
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
  return !AtomTableMayHoldManifold(tori, whole);
}
