#include "model/objman.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "foundation/limit_clock.h"
#include "foundation/status_reporter.h"
#include "model/complex.h"
#include "model/spine.h"
#include "model/thickedge.h"
#include "support/model_heap.h"
#include "support/thick_spine_support.h"

namespace {

std::vector<int> NumbersOfKind(TObjectManager& objects, int kind) {
  std::vector<int> numbers;
  for (TObjectHeader* o = objects.First(kind); o != nullptr; o = objects.Next(o))
    numbers.push_back(o->number);
  return numbers;
}

}  // namespace

TEST(ObjectManager, TheFactoryRefusesKindsItDoesNotMake) {
  TScopedModelHeap heap;
  TObjectManager objects;
  for (int kind : {-1, 0, 1, 2, 10, 16}) {
    EXPECT_EQ(objects.CreateObject(kind), nullptr) << kind;
  }
  EXPECT_EQ(objects.Count(), 0);
  for (int kind = 0; kind < kObjectKindCount; ++kind) EXPECT_EQ(objects.HighestNumber(kind), 0);
}

TEST(ObjectManager, NumbersPerKindAndCountsOnlyListedObjects) {
  TScopedModelHeap heap;
  TObjectManager objects;
  objects.SetCreationTag(6);
  TObjectHeader* v1 = objects.CreateObject(kVertexKind);
  TObjectHeader* e1 = objects.CreateObject(kEdgeKind);
  TObjectHeader* v2 = objects.CreateObject(kVertexKind);
  THandle component(objects.CreateObject(kComponentKind));
  EXPECT_EQ(v1->number, 1);
  EXPECT_EQ(v2->number, 2);
  EXPECT_EQ(e1->number, 1);
  EXPECT_EQ(v1->creationTag, 6);
  EXPECT_EQ(component.Number(), 1);
  EXPECT_EQ(ObjectRefCount(component), 1);  // the manager does not hold it
  EXPECT_EQ(objects.Count(), 3);
  EXPECT_EQ(objects.CountOfKind(kVertexKind), 2);
  EXPECT_EQ(objects.CountOfKind(kComponentKind), 0);
  EXPECT_FALSE(objects.Contains(component));
}

TEST(ObjectManager, ManagersOfAChainShareTheHeadsNumbers) {
  TScopedModelHeap heap;
  TComplex head;
  TObjectManager further;
  further.SetOwner(&head);
  std::vector<int> numbers;
  for (int i = 0; i < 3; ++i) {
    numbers.push_back(head.Objects().CreateObject(kCellKind)->number);
    numbers.push_back(further.CreateObject(kCellKind)->number);
  }
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(ObjectManager, RenumberingGivesEachKindOneToN) {
  TScopedModelHeap heap;
  TObjectManager objects;
  objects.SetCreationTag(9);
  std::vector<THandle> vertices, edges;
  for (int i = 0; i < 3; ++i) {
    vertices.emplace_back(objects.CreateObject(kVertexKind));
    edges.emplace_back(objects.CreateObject(kEdgeKind));
  }
  objects.Unregister(vertices[0]);
  edges[1].SetName(nullptr, "a");
  edges[2].SetNumberSlot(1, 77);
  objects.Renumber();
  EXPECT_EQ(objects.CreationTag(), 1);
  EXPECT_STREQ(vertices[1].DisplayName(), "v1");
  EXPECT_STREQ(vertices[2].DisplayName(), "v2");
  EXPECT_STREQ(edges[0].DisplayName(), "1");
  EXPECT_STREQ(edges[1].DisplayName(), "2");  // the name is gone
  EXPECT_EQ(edges[2].Number(1), 77);          // secondary numbers stay
  EXPECT_EQ(objects.NextSerial(kVertexKind), 3);
}

TEST(ObjectManager, RenumberingGivesEachThickEdgeItsEdgesNumber) {
  // cPcbbbdxm (two tetrahedra) has a dual spine with four edges and four
  // thick edges. With two edges exchanged in the list, numbering in list
  // order alone would give their thick edges each other's numbers.
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadThickenedSpine(spine, "cPcbbbdxm"));
  TObjectManager& objects = spine.Objects();
  ASSERT_EQ(objects.CountOfKind(kEdgeKind), 4);
  ASSERT_EQ(objects.CountOfKind(kThickEdgeKind), 4);
  objects.SwapObjects(objects.NthOfKind(kEdgeKind, 0), objects.NthOfKind(kEdgeKind, 2));
  objects.Renumber();
  EXPECT_EQ(NumbersOfKind(objects, kEdgeKind), (std::vector<int>{1, 2, 3, 4}));
  for (TObjectHeader* thick = objects.First(kThickEdgeKind); thick != nullptr; thick = objects.Next(thick)) {
    const TObjectHeader* edge = TThickEdge::Of(thick)->edge.Object();
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(thick->number, edge->number);
  }
  EXPECT_EQ(objects.HighestNumber(kThickEdgeKind), 4);
}

TEST(ObjectManager, FirstFreeNumberAndLookups) {
  TScopedModelHeap heap;
  TObjectManager objects;
  std::vector<THandle> edges;
  for (int i = 0; i < 4; ++i) edges.emplace_back(objects.CreateObject(kEdgeKind));
  objects.Unregister(edges[2]);  // numbers 1, 2, 4 are left
  EXPECT_EQ(objects.FirstFreeNumber(kEdgeKind), 3);
  EXPECT_EQ(objects.FirstFreeNumber(kCellKind), 1);
  EXPECT_EQ(objects.FindByNumber(kEdgeKind, 4), edges[3].Object());
  EXPECT_EQ(objects.FindByNumber(kVertexKind, 4), nullptr);
  edges[1].SetName(nullptr, "b 2");
  EXPECT_EQ(objects.FindByName(kEdgeKind, " b   2"), edges[1].Object());
  EXPECT_EQ(objects.FindByName(kEdgeKind, "#4"), edges[3].Object());  // by display name
  std::string prefix(31, 'p');
  edges[0].SetName(prefix.c_str(), "-first");
  edges[3].SetName(prefix.c_str(), "-second");
  EXPECT_EQ(objects.FindByName(kEdgeKind, (prefix + "-second").c_str()), edges[3].Object());
  EXPECT_EQ(objects.NthOfKind(kEdgeKind, 2), edges[3].Object());
  EXPECT_EQ(objects.NthOfKind(kEdgeKind, 3), nullptr);
  // The ordinal among the kind is NthOfKind's inverse, counting other kinds
  // between them out; an unregistered object or another kind has none.
  THandle cell(objects.CreateObject(kCellKind));
  THandle fifth(objects.CreateObject(kEdgeKind));
  for (int n = 0; n < 4; ++n) EXPECT_EQ(objects.OrdinalOfKind(kEdgeKind, objects.NthOfKind(kEdgeKind, n)), n);
  EXPECT_EQ(objects.OrdinalOfKind(kEdgeKind, fifth.Object()), 3);
  EXPECT_EQ(objects.OrdinalOfKind(kCellKind, cell.Object()), 0);
  EXPECT_EQ(objects.OrdinalOfKind(kEdgeKind, edges[2].Object()), -1);
  EXPECT_EQ(objects.OrdinalOfKind(kCellKind, edges[0].Object()), -1);
  EXPECT_EQ(objects.OrdinalOfKind(kEdgeKind, nullptr), -1);
}

// Loops that unregister objects while they iterate: every object of the kind
// must be visited exactly once, whatever the loop removes.
TEST(ObjectManager, IterationStaysCorrectWhileObjectsAreRemoved) {
  struct Case {
    const char* name;
    bool (*removeThis)(int number);
  };
  const Case cases[] = {
      {"every object", [](int) { return true; }},
      {"every other object", [](int n) { return n % 2 == 1; }},
      {"the first object", [](int n) { return n == 1; }},
      {"the last object", [](int n) { return n == 8; }},
  };
  for (const Case& c : cases) {
    TScopedModelHeap heap;
    TObjectManager objects;
    for (int i = 0; i < 8; ++i) {
      objects.CreateObject(kVertexKind);
      if (i % 2 == 1) objects.CreateObject(kEdgeKind);  // another kind between pairs
    }
    std::vector<int> visited;
    for (TObjectHeader* v = objects.First(kVertexKind); v != nullptr; v = objects.Next(v)) {
      visited.push_back(v->number);
      // The manager holds the only reference: removal destroys the object.
      if (c.removeThis(v->number)) objects.Unregister(v);
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << c.name;
  }
}

// NthOfKind leaves the kind's cursor where First and n steps would, and the
// cursors of two kinds walked at once both keep their places while objects
// of either kind are taken out between them.
TEST(ObjectManager, CursorsOfSeveralKindsKeepTheirPlaces) {
  TScopedModelHeap heap;
  TObjectManager objects;
  std::vector<THandle> edges;
  std::vector<THandle> cells;
  for (int i = 0; i < 5; ++i) {
    edges.emplace_back(objects.CreateObject(kEdgeKind));
    cells.emplace_back(objects.CreateObject(kCellKind));
  }
  EXPECT_EQ(objects.NthOfKind(kEdgeKind, 1), edges[1].Object());
  EXPECT_EQ(objects.Advance(kEdgeKind), edges[2].Object());
  EXPECT_EQ(objects.NthOfKind(kEdgeKind, 7), nullptr);
  EXPECT_EQ(objects.Advance(kEdgeKind), edges[0].Object());  // past the end: reset

  std::vector<int> seenEdges;
  std::vector<int> seenCells;
  TObjectHeader* edge = objects.First(kEdgeKind);
  TObjectHeader* cell = objects.First(kCellKind);
  while (edge != nullptr || cell != nullptr) {
    if (edge != nullptr) {
      seenEdges.push_back(edge->number);
      if (edge->number % 2 == 0) objects.Unregister(edge);
      edge = objects.Next(edge);
    }
    if (cell != nullptr) {
      seenCells.push_back(cell->number);
      if (cell->number != 3) objects.Unregister(cell);
      cell = objects.Next(cell);
    }
  }
  EXPECT_EQ(seenEdges, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(seenCells, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(objects.CountOfKind(kEdgeKind), 3);
  EXPECT_EQ(objects.CountOfKind(kCellKind), 1);
}

TEST(ObjectManager, IterationSurvivesReplacingTheCurrentObject) {
  TScopedModelHeap heap;
  TObjectManager objects;
  for (int i = 0; i < 4; ++i) objects.CreateObject(kCellKind);
  std::vector<int> visited;
  for (THandle c(objects.First(kCellKind)); c.IsValid(); c.AssignObject(objects.NextOfHandle(c))) {
    visited.push_back(c.Number());
    if (c.Number() <= 4) {
      objects.Unregister(c);
      objects.CreateObject(kCellKind);  // appended; visited later
    }
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(objects.CountOfKind(kCellKind), 4);
}

TEST(ObjectManager, NextOfAForeignObjectIsAnInternalError) {
  TScopedModelHeap heap;
  TObjectManager objects;
  TObjectManager other;
  THandle stranger(other.CreateObject(kVertexKind));
  objects.CreateObject(kVertexKind);
  unsigned long errors = InternalErrorCount();
  EXPECT_EQ(objects.Next(stranger), nullptr);
  EXPECT_EQ(InternalErrorCount(), errors + 1);
  EXPECT_EQ(ManagerOfObject(nullptr), nullptr);
  EXPECT_EQ(InternalErrorCount(), errors + 2);
}

TEST(ObjectManager, TheRegistryFindsTheHolderWithinItsContext) {
  TScopedModelHeap heap;
  TObjectManager objects;
  THandle v(objects.CreateObject(kVertexKind));
  EXPECT_EQ(ManagerOfObject(v), &objects);
  THandle w(CreateObjectLike(kEdgeKind, v));
  EXPECT_TRUE(objects.Contains(w));
  {
    TScopedModelHeap inner;  // another context: another registry
    EXPECT_EQ(ManagerOfObject(v), nullptr);
    TObjectManager local;
    EXPECT_EQ(ManagerAt(0), &local);
    EXPECT_EQ(ManagerAt(1), nullptr);
  }
  EXPECT_EQ(ManagerOfObject(v), &objects);
}

TEST(ObjectManager, SortingMovesOnlyTheKindsPositions) {
  TScopedModelHeap heap;
  TObjectManager objects;
  std::vector<THandle> cells;
  THandle edge;
  for (int i = 0; i < 4; ++i) {
    cells.emplace_back(objects.CreateObject(kCellKind));
    if (i == 1) edge.AssignObject(objects.CreateObject(kEdgeKind));
  }
  for (int i = 0; i < 4; ++i) cells[static_cast<std::size_t>(i)].SetNumber(40 - 10 * i);
  objects.SortKindByNumber(kCellKind);
  EXPECT_EQ(NumbersOfKind(objects, kCellKind), (std::vector<int>{10, 20, 30, 40}));
  EXPECT_EQ(objects.IndexOf(edge), 2);
}

// Shuffled distinct numbers among objects of another kind, and equal
// numbers: the kind ends up in ascending order on its own positions, and
// the iteration cursor still names the object it named before.
TEST(ObjectManager, SortingLargeShuffledKinds) {
  struct TCase {
    int count;
    unsigned seed;
    int repeats;  // each number used this many times
  };
  for (const TCase& c : {TCase{1, 1, 1}, TCase{2, 2, 1}, TCase{300, 3, 1}, TCase{301, 4, 1}, TCase{60, 5, 3}}) {
    TScopedModelHeap heap;
    TObjectManager objects;
    std::vector<THandle> cells;
    std::vector<THandle> edges;
    std::vector<int> numbers;
    for (int i = 0; i < c.count; ++i) numbers.push_back(i / c.repeats + 1);
    std::mt19937 random(c.seed);
    std::shuffle(numbers.begin(), numbers.end(), random);
    for (int i = 0; i < c.count; ++i) {
      cells.emplace_back(objects.CreateObject(kCellKind));
      cells.back().SetNumber(numbers[static_cast<std::size_t>(i)]);
      if (i % 3 == 0) edges.emplace_back(objects.CreateObject(kEdgeKind));
    }
    std::vector<int> edgePositions;
    for (const THandle& edge : edges) edgePositions.push_back(objects.IndexOf(edge));
    TObjectHeader* cursor = objects.First(kEdgeKind);
    objects.SortKindByNumber(kCellKind);
    std::vector<int> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(NumbersOfKind(objects, kCellKind), sorted) << c.count;
    for (std::size_t e = 0; e < edges.size(); ++e) EXPECT_EQ(objects.IndexOf(edges[e]), edgePositions[e]);
    EXPECT_EQ(objects.CountOfKind(kCellKind), c.count);
    EXPECT_EQ(objects.Next(cursor), edges.size() > 1 ? edges[1].Object() : nullptr);
  }
}

TEST(ObjectManager, MoveAllToAndCopyObjectsTo) {
  TScopedModelHeap heap;
  TObjectManager source;
  TObjectManager target;
  source.SetCreationTag(1);
  THandle v(source.CreateObject(kVertexKind));
  THandle e(source.CreateObject(kEdgeKind));
  e.SetName(nullptr, "x");

  TObjectManager copy;
  source.CopyObjectsTo(copy);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.At(1)->kind, kEdgeKind);
  EXPECT_STREQ(ObjectDisplayName(copy.At(1)), "x");
  EXPECT_EQ(copy.HighestNumber(kVertexKind), 1);
  EXPECT_EQ(copy.CountOfKind(kEdgeKind), 1);

  TObjectList mapped;
  TObjectList from;
  from.Append(e);
  from.Append(v);
  source.MapObjects(mapped, from, copy);
  EXPECT_EQ(mapped.At(0), copy.At(1));
  EXPECT_EQ(mapped.At(1), copy.At(0));

  source.MoveAllTo(target);
  EXPECT_EQ(source.Count(), 0);
  EXPECT_EQ(target.Count(), 2);
  EXPECT_EQ(target.CountOfKind(kVertexKind), 1);
  EXPECT_EQ(ObjectRefCount(v), 3);  // the target, the list from and v
}

// Membership is kept beside the list: every way an object enters or leaves a
// manager must update it, or Contains would answer for a list it no longer
// describes.
TEST(ObjectManager, MembershipFollowsEveryChangeOfTheList) {
  TScopedModelHeap heap;
  TObjectManager source;
  THandle v(source.CreateObject(kVertexKind));
  THandle e(source.CreateObject(kEdgeKind));
  THandle outsider;
  {
    TObjectManager other;
    outsider.AssignObject(other.CreateObject(kEdgeKind));
  }
  EXPECT_TRUE(source.Contains(v));
  EXPECT_FALSE(source.Contains(outsider));
  EXPECT_FALSE(source.Contains(nullptr));
  EXPECT_EQ(source.IndexOf(outsider), -1);

  // An object listed twice stays a member until its last occurrence goes.
  source.Register(v);
  EXPECT_EQ(source.IndexOf(v), 2);
  EXPECT_EQ(source.Unregister(v), 1);
  EXPECT_TRUE(source.Contains(v));
  EXPECT_EQ(source.IndexOf(v), 0);
  EXPECT_EQ(source.UnregisterAt(0), 1);
  EXPECT_FALSE(source.Contains(v));
  EXPECT_EQ(source.Unregister(v), 0);
  EXPECT_EQ(source.Count(), 1);

  source.Register(v);
  TObjectManager copy;
  source.CopyObjectsTo(copy);
  EXPECT_TRUE(copy.Contains(copy.At(0)));
  EXPECT_TRUE(copy.Contains(copy.At(1)));
  EXPECT_FALSE(copy.Contains(e));

  TObjectManager target;
  source.MoveAllTo(target);
  EXPECT_FALSE(source.Contains(e));
  EXPECT_TRUE(target.Contains(e));
  EXPECT_TRUE(target.Contains(v));
  target.SwapAt(0, 1);
  EXPECT_EQ(target.IndexOf(e), 1);
  target.Reset();
  EXPECT_FALSE(target.Contains(e));
  EXPECT_EQ(ManagerOfObject(e), nullptr);
}

namespace {

// Each list position as kind and number ("-" for a null entry).
std::vector<std::string> Listing(const TObjectManager& objects) {
  std::vector<std::string> listing;
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* o = objects.At(i);
    listing.push_back(o == nullptr ? "-" : std::to_string(o->kind) + ":" + std::to_string(o->number));
  }
  return listing;
}

std::string Describe(const TObjectHeader* o) {
  return o == nullptr ? "end" : std::to_string(o->kind) + ":" + std::to_string(o->number);
}

}  // namespace

// Deferred removal must end exactly where removing at once does: the same
// list, counts and membership, and a walk that was under way goes on from
// the same place, whatever removals (of the walk's current object and of
// others), additions and swaps came in between.
TEST(ObjectManager, DeferredRemovalEndsWhereImmediateRemovalDoes) {
  const int kinds[] = {kVertexKind, kEdgeKind, kCellKind};
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    TScopedModelHeap heap;
    TObjectManager plain;
    TObjectManager deferred;
    std::mt19937 rng(seed);
    auto createInBoth = [&] {
      const int kind = kinds[rng() % 3];
      plain.CreateObject(kind);
      deferred.CreateObject(kind);
    };
    // The object of the deferred manager that stands for one of the plain's.
    auto twin = [&](const TObjectHeader* o) { return deferred.FindByNumber(o->kind, o->number); };
    for (int i = 0; i < 40; ++i) createInBoth();
    deferred.BeginDeferredRemoval();
    deferred.BeginDeferredRemoval();  // nested: only the outer end closes the gaps
    TObjectHeader* a = plain.First(kVertexKind);
    TObjectHeader* b = deferred.First(kVertexKind);
    for (int step = 0; step < 12 && a != nullptr; ++step) {
      ASSERT_EQ(Describe(a), Describe(b));
      switch (rng() % 4) {
        case 0:  // the walk's own object
          plain.Unregister(a);
          deferred.Unregister(b);
          break;
        case 1: {  // any other object, before or after the walk
          TObjectHeader* o = plain.At(static_cast<int>(rng() % static_cast<unsigned>(plain.Count())));
          if (o == a) break;
          deferred.Unregister(twin(o));
          plain.Unregister(o);
          break;
        }
        case 2:
          createInBoth();
          break;
        default: {
          TObjectHeader* x = plain.At(static_cast<int>(rng() % static_cast<unsigned>(plain.Count())));
          TObjectHeader* y = plain.At(static_cast<int>(rng() % static_cast<unsigned>(plain.Count())));
          deferred.SwapObjects(twin(x), twin(y));
          plain.SwapObjects(x, y);
          break;
        }
      }
      for (const int kind : kinds) ASSERT_EQ(plain.CountOfKind(kind), deferred.CountOfKind(kind));
      a = plain.Next(a);
      b = deferred.Next(b);
    }
    ASSERT_EQ(Describe(a), Describe(b));
    deferred.EndDeferredRemoval();
    EXPECT_GE(deferred.Count(), plain.Count());  // still deferred
    deferred.EndDeferredRemoval();
    EXPECT_EQ(Listing(deferred), Listing(plain));
    for (int i = 0; i < plain.Count(); ++i) EXPECT_EQ(deferred.IndexOf(deferred.At(i)), i);
    // The walk goes on from the same place.
    while (a != nullptr) {
      a = plain.Next(a);
      b = deferred.Next(b);
      ASSERT_EQ(Describe(a), Describe(b));
    }
  }
}

// The position of an object is found from where it was last put: whatever
// the removals (before and after it), swaps, sorts and second registrations,
// IndexOf must name its last occurrence exactly as a walk of the list does.
TEST(ObjectManager, IndexOfAgreesWithAWalkOfTheList) {
  const int kinds[] = {kVertexKind, kEdgeKind, kCellKind};
  for (unsigned seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(seed);
    TScopedModelHeap heap;
    TObjectManager objects;
    std::mt19937 rng(seed);
    std::vector<THandle> made;  // keeps removed objects alive, to be asked for too
    auto any = [&]() -> TObjectHeader* { return objects.At(static_cast<int>(rng() % static_cast<unsigned>(objects.Count()))); };
    for (int i = 0; i < 30; ++i) made.emplace_back(objects.CreateObject(kinds[rng() % 3]));
    for (int step = 0; step < 300; ++step) {
      const unsigned what = rng() % 7;
      if (objects.Count() == 0 || what == 0) {
        made.emplace_back(objects.CreateObject(kinds[rng() % 3]));
      } else if (what == 1) {
        objects.Register(any());  // a second occurrence
      } else if (what == 2) {
        objects.UnregisterAt(static_cast<int>(rng() % static_cast<unsigned>(objects.Count())));
      } else if (what == 3) {
        objects.SwapObjects(any(), any());
      } else if (what == 4 && step % 50 == 0) {
        objects.SortKindByNumber(kinds[rng() % 3]);
      } else {
        objects.Unregister(any());
      }
      for (const THandle& o : made) {
        ASSERT_EQ(objects.IndexOf(o), objects.Objects().IndexOf(o)) << "step " << step;
        ASSERT_EQ(objects.Contains(o), objects.Objects().Contains(o)) << "step " << step;
      }
    }
  }
}

// The images of a list go straight into the target's slots where both lists
// allow it; lists in two stretches, with free slots before the first element,
// plain targets and targets that already hold elements take other paths.
// Every path must give what appending the images one by one gives.
TEST(ObjectCorrespondence, AppendImagesMatchesAppendingOneByOne) {
  TScopedModelHeap heap;
  TObjectManager source;
  for (int i = 0; i < 200; ++i) source.CreateObject(kVertexKind);
  TObjectManager target;
  source.CopyObjectsTo(target);
  TObjectCorrespondence map(source, target);
  THandle foreign(TObjectManager().CreateObject(kVertexKind));
  ASSERT_NE(map(source.At(7)), nullptr);

  // Source lists: a short one with a null entry and an object of no manager
  // (both map to null), a long one, one with free slots in front, one in two
  // stretches.
  auto makeSource = [&](int layout) {
    TObjectList list;
    if (layout == 0) {
      for (TObjectHeader* o : {source.At(3), static_cast<TObjectHeader*>(nullptr), foreign.Object(), source.At(3)})
        list.Append(o);
      return list;
    }
    for (int i = 0; i < 200; ++i) list.Append(source.At((i * 37) % 200));
    if (layout == 2) list.RemoveAt(0);
    if (layout == 3) list.RemoveAndContinue(100);
    return list;
  };
  // Targets: no body, empty, holding two elements, in two stretches, plain.
  auto makeTarget = [&](int layout) {
    if (layout == 0) return TObjectList::WithoutBody();
    TObjectList list;
    if (layout == 2) {
      list.Append(target.At(0));
      list.Append(target.At(1));
    }
    if (layout == 3) {
      for (int i = 0; i < 150; ++i) list.Append(target.At(i));
      list.RemoveAndContinue(75);
    }
    if (layout == 4) list.SetWeak(2);
    return list;
  };
  for (int from = 0; from < 4; ++from) {
    const TObjectList sourceList = makeSource(from);
    if (from == 3) {
      ASSERT_NE(sourceList.Body()->split, 0u);
    }
    for (int to = 0; to < 5; ++to) {
      SCOPED_TRACE("source layout " + std::to_string(from) + ", target layout " + std::to_string(to));
      TObjectList fast = makeTarget(to);
      TObjectList plain = makeTarget(to);
      if (to == 3) {
        ASSERT_NE(fast.Body()->split, 0u);
      }
      std::vector<int> before;
      for (int i = 0; i < target.Count(); ++i) before.push_back(ObjectRefCount(target.At(i)));
      map.AppendImages(fast, sourceList);
      std::vector<int> gained;
      for (int i = 0; i < target.Count(); ++i) gained.push_back(ObjectRefCount(target.At(i)) - before[static_cast<std::size_t>(i)]);
      for (int i = 0; i < sourceList.Count(); ++i) plain.Append(map(sourceList.At(i)));
      ASSERT_EQ(fast.Count(), plain.Count());
      for (int i = 0; i < fast.Count(); ++i) ASSERT_EQ(fast.ValueAt(i), plain.ValueAt(i)) << i;
      // A counted target holds one more reference per image, a plain one none.
      for (int i = 0; i < target.Count(); ++i) {
        int images = 0;
        for (int k = 0; k < sourceList.Count(); ++k) images += map(sourceList.At(k)) == target.At(i) ? 1 : 0;
        EXPECT_EQ(gained[static_cast<std::size_t>(i)], to == 4 ? 0 : images) << i;
      }
    }
  }
}

// Taking objects out of a long list one by one walks from where each was put
// down to where it now stands and closes the list up behind it: no
// allocation, yet on a large spine (the splits of a cut on a Heegaard
// diagram of tens of thousands of arcs) minutes of work. The limit clock
// must count it, or a search's limit does not hold there.
TEST(ObjectManager, RemovalsFromALongListCountOnTheLimitClock) {
  constexpr int kObjects = 6000;
  struct TCase {
    const char* order;
    bool keepFirst;  // the first object stays: each removal then closes up the list behind it
  };
  for (const TCase& c : {TCase{"from the front", false}, TCase{"behind a kept first object", true}}) {
    SCOPED_TRACE(c.order);
    TScopedModelHeap heap;
    TObjectManager objects;
    std::vector<TObjectHeader*> made;
    for (int i = 0; i < kObjects; ++i) made.push_back(objects.CreateObject(kVertexKind));
    const auto before = LimitClockNow();
    for (std::size_t i = c.keepFirst ? 1 : 0; i < made.size(); ++i) ASSERT_EQ(objects.Unregister(made[i]), 1);
    const std::uint64_t units =
        std::chrono::duration_cast<std::chrono::duration<std::uint64_t, std::ratio<1, kLimitWorkPerSecond>>>(
            LimitClockNow() - before)
            .count();
    // Object i is found at the front after a walk from where it was put (or
    // from the end of the shorter list) past the removals before it: about
    // kObjects^2 / 4 slots passed in all (and kObjects^2 / 2 moved when the
    // first object stays). At least half of the slots passed must count.
    const std::uint64_t slotsPassed = std::uint64_t{kObjects} * kObjects / 4;
    EXPECT_GE(units, slotsPassed * kLimitWorkPerSixteenSlots / 16 / 2);
  }
}
