// Removing an edge from a complex: each end takes the edge's last entry out
// of its edge list and the last entry of each of the edge's cells out of its
// cell list, the other entries staying in their order, and an end left with
// no edge and no attached cell leaves the manager. Checked against the plain
// removal of last occurrences from copies of the lists, on short lists (closed
// up in place), long ones (taken apart from the front) and loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "model/edge.h"
#include "model/object_header.h"
#include "model/objman.h"
#include "model/vertex.h"
#include "support/model_heap.h"

namespace {

std::vector<const TObjectHeader*> EdgeEntries(const TObjectHeader* vertex) {
  std::vector<const TObjectHeader*> entries;
  for (int i = 0; i < TVertex::Valency(vertex); ++i) entries.push_back(TVertex::EdgeAt(vertex, i).Object());
  return entries;
}

std::vector<const TObjectHeader*> CellEntries(const TObjectHeader* vertex) {
  std::vector<const TObjectHeader*> entries;
  for (int i = 0; TVertex::SecondListAt(vertex, i).IsValid(); ++i)
    entries.push_back(TVertex::SecondListAt(vertex, i).Object());
  return entries;
}

void EraseLast(std::vector<const TObjectHeader*>& entries, const TObjectHeader* object) {
  auto last = std::find(entries.rbegin(), entries.rend(), object);
  if (last != entries.rend()) entries.erase(std::next(last).base());
}

// A hub vertex with edge ends in a given order: each letter of the pattern is
// an edge, 'x' the one removed; an edge named twice is a loop at the hub, one
// named once runs to a vertex of its own. Every edge has one or two cells.
struct THub {
  TObjectManager objects;
  THandle hub;
  std::vector<THandle> edges;  // by letter, 'a' on
  std::vector<THandle> cells;

  explicit THub(const std::string& pattern) {
    hub = THandle(objects.CreateObject(kVertexKind));
    for (int k = 0; k < 3; ++k) cells.emplace_back(objects.CreateObject(kCellKind));
    std::vector<int> seen(26, 0);
    edges.resize(26);
    for (char letter : pattern) {
      const int i = letter - 'a';
      if (!edges[i].IsValid()) edges[i] = THandle(objects.CreateObject(kEdgeKind));
      TEdge::SetEndVertex(edges[i], hub, seen[i] == 0 ? 1 : 2);
      ++seen[i];
    }
    for (int i = 0; i < 26; ++i) {
      if (!edges[i].IsValid()) continue;
      if (seen[i] == 1) TEdge::SetEndVertex(edges[i], objects.CreateObject(kVertexKind), 2);
      TEdge::AddCell(edges[i], cells[i % 3]);
      if (i % 2 == 0) TEdge::AddCell(edges[i], cells[(i + 1) % 3]);
    }
  }
  THandle Edge(char letter) const { return edges[letter - 'a']; }
};

TEST(EdgeRemoval, EachEndLosesTheLastEntriesOfTheEdgeAndItsCells) {
  const struct {
    const char* name;
    const char* pattern;
  } cases[] = {
      {"an edge between two others", "axb"},
      {"a loop whose ends stand apart", "axbxc"},
      {"a loop at the front of a long list", "xabcdefghijklmnopqrstuvwx"},
      {"an edge at the front of a long list", "xabcdefghijklmnopqrstuvw"},
      {"an edge at the end of a long list", "abcdefghijklmnopqrstuvwx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TScopedModelHeap heap;
    THub built(c.pattern);
    const THandle removed = built.Edge('x');
    std::vector<const TObjectHeader*> edges = EdgeEntries(built.hub);
    std::vector<const TObjectHeader*> cells = CellEntries(built.hub);
    const int ends = static_cast<int>(std::count(edges.begin(), edges.end(), removed.Object()));
    for (int end = 0; end < ends; ++end) {
      EraseLast(edges, removed.Object());
      for (int k = 0; k < TEdge::Valency(removed); ++k) EraseLast(cells, TEdge::CellAt(removed, k).Object());
    }
    std::vector<int> counts;
    for (const TObjectHeader* edge : edges) counts.push_back(ObjectRefCount(edge));
    const int before = ObjectRefCount(removed);
    RemoveEdgeFromManager(&built.objects, removed);
    EXPECT_EQ(EdgeEntries(built.hub), edges);
    EXPECT_EQ(CellEntries(built.hub), cells);
    // The entries of its two ends held the edge; the others keep theirs.
    EXPECT_EQ(ObjectRefCount(removed), before - 2);
    for (std::size_t i = 0; i < edges.size(); ++i) EXPECT_EQ(ObjectRefCount(edges[i]), counts[i]) << i;
    EXPECT_FALSE(TEdge::End(removed, 1).IsValid());
    EXPECT_FALSE(TEdge::End(removed, 2).IsValid());
    built.objects.Unregister(removed);
  }
}

TEST(EdgeRemoval, AnEndLeftWithNothingLeavesTheManager) {
  TScopedModelHeap heap;
  THub built("ax");
  const THandle removed = built.Edge('x');
  THandle lone = TEdge::End(removed, 2);
  ASSERT_EQ(TVertex::Valency(lone), 1);
  RemoveEdgeFromManager(&built.objects, removed);
  EXPECT_FALSE(built.objects.Contains(lone));
  EXPECT_EQ(TVertex::Valency(lone), 0);
  EXPECT_TRUE(built.objects.Contains(built.hub));
  EXPECT_EQ(EdgeEntries(built.hub), std::vector<const TObjectHeader*>{built.Edge('a').Object()});
  built.objects.Unregister(removed);
}

}  // namespace
