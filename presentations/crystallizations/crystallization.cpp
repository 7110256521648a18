/*
 * Stores a crystallization as a code graph whose code text is built lazily, and a graph code as
 * its order plus its canonical text. Comparisons go through the texts. The validity and adjacency
 * queries parse the stored text again on every call.
 */
#include "presentations/crystallizations/crystallization.h"

#include <string>
#include <utility>

#include "presentations/crystallizations/canonical_graph_code.h"
#include "presentations/crystallizations/colour_cycles.h"
#include "presentations/crystallizations/crystallization_code.h"

void TCrystallization::Free() {
  graph_.reset();
  text_.Clear();
}

void TCrystallization::Assign(const TCrystallization& other) {
  std::unique_ptr<TIntMatrix> graph;
  if (other.graph_) graph = std::make_unique<TIntMatrix>(*other.graph_);
  // Both copies are made before either member changes, so a copy that throws leaves this object as
  // it was.
  TString text(other.text_);
  graph_ = std::move(graph);
  text_ = std::move(text);
}

void TCrystallization::SetGraph(TIntMatrix graph) {
  graph_ = std::make_unique<TIntMatrix>(std::move(graph));
  text_.Clear();
}

const char* TCrystallization::Text() {
  // The text is built only when none is stored, so a text given to SetText is kept even when it
  // differs from the graph.
  if (text_.Empty() && graph_ && graph_->Rows() > 0) {
    text_.Assign(CrystallizationCodeText(*graph_).c_str());
  }
  return text_.CStr();
}

void TCrystallization::SetText(const char* text) { text_.Assign(text); }

int TCrystallization::SameCode(TCrystallization& other) {
  const std::string mine = Text();
  const std::string theirs = other.Text();
  // Two empty texts do not count as the same code.
  return !mine.empty() && mine == theirs ? 1 : 0;
}

void TGraphCode::Free() {
  order_ = 0;
  text_.Clear();
}

int TGraphCode::ReadNext(const char* text, int* leastCycles) {
  TIntMatrix graph;
  if (!ReadGraphCodeLine(text, &graph)) return 0;
  // The order is the column count of the code as read.
  const int order = static_cast<int>(graph.Columns());
  const int connected = CrystallizationReducePass(graph, leastCycles);
  // When the graph is not connected it is left as read, so the stored text is then the code as
  // read rather than a canonical one.
  text_.Assign(CrystallizationCodeText(graph).c_str());
  order_ = order;
  return connected;
}

void TGraphCode::Assign(const TGraphCode& other) {
  order_ = other.order_;
  text_.Assign(other.text_.CStr());
}

int TGraphCode::IsValid() const {
  TIntMatrix graph;
  // Order 0 marks that nothing was read.
  if (order_ == 0 || ReadGraphCodeLine(text_.CStr(), &graph) == 0) return 0;
  return ColourCyclesMeetTwice(graph) == 0 ? 1 : 0;
}

TIntMatrix TGraphCode::Adjacency() const {
  TIntMatrix graph;
  // The text is parsed twice, once inside IsValid and once here, and an empty matrix comes back
  // when either parse fails.
  if (IsValid() == 0 || ReadGraphCodeLine(text_.CStr(), &graph) == 0) return TIntMatrix();
  return CodeAdjacency(graph);
}

int TCrystallization::CheckColourCycles() const {
  return graph_ == nullptr ? 0 : ColourCyclesMeetTwice(*graph_);
}

bool TGraphCode::Equals(const TGraphCode& other) const {
  return order_ == other.order_ && text_.View() == other.text_.View();
}
