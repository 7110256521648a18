// The 4-valent graph enumeration one graph per call.
#include "series/graph_enumeration_session.h"

#include <new>
#include <stdexcept>
#include <string>

#include "series/four_valent_graph_signs.h"

namespace {

// Caps the preset prefix at 28 values; the size is checked before any value is, so an over-long
// list is refused even when every value would be a valid vertex.
constexpr std::size_t kMaxPresetValues = 28;

}  // namespace

// Every piece of session state goes back to empty, including the preset and the count. The open
// half-edges return to 0 because an earlier h may exceed 4n for the new n.
void TGraphEnumerationSession::SetGraphComplexity(int vertices) {
  if (vertices < 1 || vertices > kMaxFourValentGraphVertices) {
    throw std::invalid_argument("the number of vertices " + std::to_string(vertices) + " is not in 1.." +
                                std::to_string(kMaxFourValentGraphVertices));
  }
  vertices_ = vertices;
  openHalfEdges_ = 0;
  preset_.reset();
  presetPrefix_.clear();
  running_.reset();
  enumerator_.reset();
  count_ = 0;
}

void TGraphEnumerationSession::SetGraphOpenHalfEdges(int openHalfEdges) {
  // Bounds use the current vertices_, so this should follow SetGraphComplexity: for n = 3 the
  // accepted values are 0, 2, ..., 12, and before any complexity is set only 0 passes. The preset
  // and the count are kept.
  if (openHalfEdges < 0 || openHalfEdges > 4 * vertices_ || openHalfEdges % 2 != 0) {
    throw std::invalid_argument("the number of open half-edges " + std::to_string(openHalfEdges) +
                                " is not even in 0.." + std::to_string(4 * vertices_));
  }
  openHalfEdges_ = openHalfEdges;
  running_.reset();
  enumerator_.reset();
}

void TGraphEnumerationSession::PresetGraphEnumeration(int loops, int multipleEdges, const std::vector<int>& values) {
  if (values.size() > kMaxPresetValues) {
    throw std::invalid_argument("at most " + std::to_string(kMaxPresetValues) + " preset values, not " +
                                std::to_string(values.size()));
  }
  std::vector<int> prefix;
  // All values are checked and shifted from 1-based to 0-based into a local vector first, so a
  // throw leaves the session's preset unchanged.
  for (int value : values) {
    if (value < 1 || value > vertices_) {
      throw std::invalid_argument("the preset value " + std::to_string(value) + " is no vertex number in 1.." +
                                  std::to_string(vertices_));
    }
    prefix.push_back(value - 1);
  }
  // Only the loop and repeated-edge fields of the preset are read later, by Advance.
  preset_ = TRequest{false, loops, 0, multipleEdges, 0};
  presetPrefix_ = std::move(prefix);
  running_.reset();
  enumerator_.reset();
}

const TFourValentGraph* TGraphEnumerationSession::Advance(const TRequest& asked) {
  if (vertices_ == 0) throw std::logic_error("the graph complexity is not set");
  TRequest request = asked;
  // A preset overrides whatever loops and repeated edges the caller passed.
  if (preset_) {
    request.loops = preset_->loops;
    request.repeatedEdges = preset_->repeatedEdges;
  }
  if (request.partial) {
    // The open half-edges follow from the degree sum: for n = 3, 1 loop and 4 edges give 12 - 2*(1
    // + 4) = 2.
    request.openHalfEdges = 4 * vertices_ - 2 * (request.loops + request.edges);
    if (request.loops < 0 || request.edges < 0 || request.openHalfEdges < 0) {
      throw std::invalid_argument(std::to_string(request.loops) + " loops and " + std::to_string(request.edges) +
                                  " edges do not fit " + std::to_string(vertices_) + " vertices of degree 4");
    }
  }
  // The whole request is compared, open half-edges included, so changing any argument restarts the
  // search from its first graph; count_ is not reset.
  if (!running_ || !(*running_ == request)) {
    TFourValentGraphShape shape{request.openHalfEdges, request.repeatedEdges, preset_ ? presetPrefix_ : std::vector<int>{}};
    enumerator_.emplace(vertices_, request.loops, std::move(shape));
    running_ = request;
  }
  // A graph whose hand-out was stopped (in its sign rows) is handed out
  // again rather than passed over.
  if (!enumerator_->HasCurrent() || delivered_) {
    // When the search is exhausted, both optionals are cleared so the next call starts a fresh
    // enumeration with the same request.
    if (!enumerator_->Next()) {
      running_.reset();
      enumerator_.reset();
      return nullptr;
    }
    delivered_ = false;
  }
  return &enumerator_->Current();
}

bool TGraphEnumerationSession::NextEnumeratedGraph(int loops, int multipleEdges, TIntMatrix& codeMatrix,
                                                   TIntMatrix* signMatrix, std::uint64_t& count) {
  const TFourValentGraph* graph = Advance({false, loops, 0, multipleEdges, openHalfEdges_});
  if (!graph) return false;
  std::vector<TGraphCodeTriple> triples = GraphCodeTriples(*graph);
  // One row (first, second, multiplicity) per code triple; a failed resize surfaces as
  // std::bad_alloc.
  if (!codeMatrix.Resize(static_cast<std::uint32_t>(triples.size()), 3)) throw std::bad_alloc();
  for (std::size_t t = 0; t < triples.size(); ++t) {
    std::uint32_t row = static_cast<std::uint32_t>(t);
    codeMatrix.Row(row)[0] = triples[t].first;
    codeMatrix.Row(row)[1] = triples[t].second;
    codeMatrix.Row(row)[2] = triples[t].multiplicity;
  }
  if (signMatrix && openHalfEdges_ == 0) {
    // signPoll_ lives in the session, so its step count carries over between graphs and many small
    // tables still reach a poll.
    TFourValentSignTable table = FourValentSignTable(*graph, enumerator_->CurrentAutomorphisms(), &signPoll_);
    const std::uint32_t n = static_cast<std::uint32_t>(graph->vertices);
    // There is one extra row for the all-ones row 0, then the table in reverse: table rows R0, R1,
    // R2 land in matrix rows 1, 2, 3 as R2, R1, R0.
    if (!signMatrix->Resize(static_cast<std::uint32_t>(table.rows.size()) + 1, n)) throw std::bad_alloc();
    for (std::uint32_t v = 0; v < n; ++v) signMatrix->Row(0)[v] = 1;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      const std::vector<int>& row = table.rows[table.rows.size() - 1 - r];
      for (std::uint32_t v = 0; v < n; ++v) signMatrix->Row(static_cast<std::uint32_t>(r) + 1)[v] = row[v];
    }
  }
  // This is set only after every output is filled, so a throw above leaves the graph to be handed
  // out again by the next call.
  delivered_ = true;
  // count_ keeps growing across restarted enumerations until SetGraphComplexity.
  count = ++count_;
  return true;
}

bool TGraphEnumerationSession::NextPartialGraph(int loops, int edges, std::vector<int>& partners,
                                                std::uint64_t& count) {
  // Partial requests ignore the repeated-edge limit (-1) and the session's open half-edges;
  // Advance derives h from loops and edges.
  const TFourValentGraph* graph = Advance({true, loops, edges, -1, 0});
  if (!graph) return false;
  partners = LargerPartnerList(*graph);
  delivered_ = true;
  count = ++count_;
  return true;
}
