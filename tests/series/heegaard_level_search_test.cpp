// The search by levels through Heegaard diagrams: destinations among the
// children, smaller diagrams, the minimality test, and what a search leaves
// in the store for the next one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentations/heegaard/heegaard_diagram.h"
#include "recognition/heegaard_store.h"
#include "series/heegaard_level_search.h"

namespace {

THeegaardDiagram Read(const std::string& text) {
  THeegaardDiagram d;
  const char* end = nullptr;
  EXPECT_EQ(d.ParseText(text.c_str(), end), 1) << text;
  d.Normalize();
  return d;
}

// The children of a diagram that the search generates (all meridian moves
// and the dual), normalised.
std::vector<THeegaardDiagram> Children(const THeegaardDiagram& source) {
  THeegaardDiagram work(source);
  work.SetTag(0);
  THeegaardDiagram out[5];
  THeegaardSearchModeScope mode;
  const int n = work.MeridianMovesAreNew(out, 1, 1);
  std::vector<THeegaardDiagram> children;
  for (int k = 0; k < n; ++k) {
    out[k].SetParent(nullptr);
    out[k].FreeCurveArray();
    children.push_back(out[k]);
  }
  return children;
}

// A diagram made more complex by one meridian move: a child of a minimal
// diagram with a larger arc sum. Empty (kind 0) when none is found.
THeegaardDiagram OneMoveHarder(const std::vector<std::string>& minimal) {
  for (const std::string& text : minimal) {
    const THeegaardDiagram source = Read(text);
    for (const THeegaardDiagram& child : Children(source))
      if (child.ArcSum() > source.ArcSum()) return child;
  }
  return THeegaardDiagram();
}

const std::vector<std::string> kMinimal = {"heegaard 0 5 1 0 2 0", "heegaard 1 2 1 0 1 0", "heegaard 0 7 1 0 3 0",
                                           "heegaard 2 1 1 1 1 2"};

TEST(HeegaardLevelSearch, DestinationAmongTheSourcesChildren) {
  for (const std::string& text : kMinimal) {
    const THeegaardDiagram source = Read(text);
    const std::vector<THeegaardDiagram> children = Children(source);
    if (children.empty()) continue;
    for (const THeegaardDiagram& child : children) {
      THeegaardDiagram destination(child);
      destination.SetTag(-1).SetTag2(0).SetParent(nullptr);
      THeegaardDiagramStore store;
      store.InitDiagramStore();
      ASSERT_EQ(SearchHeegaardLevels(store, source, kLevelsDestination, &destination), kLevelsDestFound) << text;
      EXPECT_EQ(destination.GetTag(), 1);
      EXPECT_EQ(destination.GetTag2(), child.GetTag2());
      ASSERT_NE(destination.Parent(), nullptr);
      // The parent is the stored source, still alive after the search.
      EXPECT_EQ(destination.Parent()->IsEqual(source), 1);
      EXPECT_EQ(destination.Parent()->GetTag(), 0);
      EXPECT_EQ(HeegaardAncestorAtLevel(destination, 0), destination.Parent());
    }
  }
}

TEST(HeegaardLevelSearch, SmallerDiagramFromOneMoveHarder) {
  const THeegaardDiagram harder = OneMoveHarder(kMinimal);
  ASSERT_NE(harder.Kind(), 0);
  for (int type : {kLevelsSmaller, kLevelsMinimality}) {
    THeegaardDiagramStore store;
    store.InitDiagramStore();
    const int outcome = SearchHeegaardLevels(store, harder, type, nullptr);
    if (type == kLevelsSmaller) {
      ASSERT_EQ(outcome, kLevelsLessFound);
      // The diagram found is the last item, with a chain back to the source.
      const THeegaardDiagram* found = store.GetDiagramItem(store.GetDiagramCount() - 1);
      ASSERT_NE(found, nullptr);
      EXPECT_LT(found->ArcSum(), harder.ArcSum());
      EXPECT_EQ(HeegaardAncestorAtLevel(*found, 0)->IsEqual(harder), 1);
    } else {
      // The minimality test fails one way or another, and leaves no items.
      EXPECT_NE(outcome, kLevelsNewMinimal);
      EXPECT_EQ(store.GetDiagramCount(), 0);
    }
  }
}

TEST(HeegaardLevelSearch, RepeatedSearchesDoNotSeeEachOthersItems) {
  const THeegaardDiagram harder = OneMoveHarder(kMinimal);
  ASSERT_NE(harder.Kind(), 0);
  THeegaardDiagramStore store;
  store.InitDiagramStore();
  ASSERT_EQ(SearchHeegaardLevels(store, harder, kLevelsSmaller, nullptr), kLevelsLessFound);
  ASSERT_GT(store.GetDiagramCount(), 0);
  // A second search in the same store from another source starts from its
  // own source, not from the items the first one left.
  const THeegaardDiagram other = Read("heegaard 0 7 1 0 3 0");
  const std::vector<THeegaardDiagram> children = Children(other);
  ASSERT_FALSE(children.empty());
  THeegaardDiagram destination(children.front());
  destination.SetParent(nullptr);
  const int outcome = SearchHeegaardLevels(store, other, kLevelsDestination, &destination);
  if (outcome == kLevelsDestFound) {
    EXPECT_EQ(HeegaardAncestorAtLevel(destination, 0)->IsEqual(other), 1);
  }
  EXPECT_EQ(store.GetDiagramItem(0)->IsEqual(other), 1);
  // The same source again: its buckets remember it.
  EXPECT_EQ(SearchHeegaardLevels(store, other, kLevelsSmaller, nullptr), kLevelsAlreadyStored);
}

TEST(HeegaardLevelSearch, StarSourceIsNewAndMinimalAtOnce) {
  THeegaardDiagram star;
  const char* end = nullptr;
  ASSERT_EQ(star.ParseText("heegaard * 1 2 0 1 0 0", end), 1);
  ASSERT_EQ(star.Kind(), 4);
  THeegaardDiagramStore store;
  store.InitDiagramStore();
  EXPECT_EQ(SearchHeegaardLevels(store, star, kLevelsMinimality, nullptr), kLevelsNewMinimal);
  EXPECT_EQ(store.CountStoredDiagrams(), 1);
  EXPECT_EQ(store.GetDiagramCount(), 0);
  // Met again, the star diagram is in the store.
  EXPECT_EQ(SearchHeegaardLevels(store, star, kLevelsMinimality, nullptr), kLevelsAlreadyStored);
}

TEST(HeegaardLevelSearch, SourceBeyondTheStoresArcSumIsNotSearched) {
  THeegaardDiagram big;
  ASSERT_TRUE(big.SetFromSix(200, 100, 0, 100, 0, 20, 0, 0));
  big.SetKind(1);
  THeegaardDiagramStore store;
  store.InitDiagramStore();
  EXPECT_EQ(SearchHeegaardLevels(store, big, kLevelsSmaller, nullptr), kLevelsNotSearched);
  EXPECT_EQ(store.CountStoredDiagrams(), 0);
}

}  // namespace
