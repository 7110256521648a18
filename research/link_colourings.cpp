// Counting the colourings of a link diagram by a crossing table; see the
// header for the relation at a crossing and the two ways of counting.
#include "research/link_colourings.h"

#include <optional>

#include "foundation/digit_counter.h"
#include "foundation/stop_poll.h"
#include "presentations/links/link.h"
#include "presentations/links/link_crossing.h"

TColouringDiagram ColouringDiagramOf(const TLink& link) {
  TColouringDiagram diagram;
  diagram.arcs = link.CodeEntryCount();
  std::vector<TCrossing> records;
  BuildLinkRecords(link, records);
  TStopPoll poll;
  for (int x = 0; x < link.CrossingCount(); ++x) {
    poll.Step();
    const TCrossing& record = records[static_cast<std::size_t>(x)];
    diagram.crossings.push_back({record.Sign(), record.BottomPosition(), record.TopPosition(), record.LeftPosition(),
                                 record.RightPosition()});
  }
  return diagram;
}

namespace {

// Both signs as one relation T(in1, in2) = (out1, out2) on arc positions.
struct TColouringRelation {
  int in1, in2, out1, out2;
};

TColouringRelation RelationOf(const TColouredCrossing& crossing) {
  if (crossing.sign > 0) return {crossing.bottom, crossing.right, crossing.top, crossing.left};
  return {crossing.top, crossing.right, crossing.bottom, crossing.left};
}

class TPropagatingColouringCount {
 public:
  TPropagatingColouringCount(const TColouringDiagram& diagram, const TCrossingTable& table)
      : table_(table), inverse_(table.Inverse()), colour_(static_cast<std::size_t>(diagram.arcs), -1),
        touching_(static_cast<std::size_t>(diagram.arcs)) {
    for (const TColouredCrossing& crossing : diagram.crossings) {
      const TColouringRelation relation = RelationOf(crossing);
      const int index = static_cast<int>(relations_.size());
      relations_.push_back(relation);
      for (int arc : {relation.in1, relation.in2, relation.out1, relation.out2}) {
        auto& list = touching_[static_cast<std::size_t>(arc)];
        if (list.empty() || list.back() != index) list.push_back(index);
      }
    }
  }

  std::uint64_t Count() {
    Run();
    return count_;
  }

 private:
  int& Colour(int arc) { return colour_[static_cast<std::size_t>(arc)]; }

  // Gives the arc its colour, or checks the colour it has.
  bool Set(int arc, int colour) {
    int& current = Colour(arc);
    if (current >= 0) return current == colour;
    current = colour;
    trail_.push_back(arc);
    return true;
  }

  // Follows every consequence of the colours set since trail position `from`.
  bool Propagate(std::size_t from) {
    const int n = table_.n;
    for (std::size_t next = from; next < trail_.size(); ++next) {
      for (int index : touching_[static_cast<std::size_t>(trail_[next])]) {
        const TColouringRelation& r = relations_[static_cast<std::size_t>(index)];
        if (Colour(r.in1) >= 0 && Colour(r.in2) >= 0) {
          const int image = table_.image[static_cast<std::size_t>(n * Colour(r.in1) + Colour(r.in2))];
          if (!Set(r.out1, image / n) || !Set(r.out2, image % n)) return false;
        }
        if (Colour(r.out1) >= 0 && Colour(r.out2) >= 0) {
          const int image = inverse_.image[static_cast<std::size_t>(n * Colour(r.out1) + Colour(r.out2))];
          if (!Set(r.in1, image / n) || !Set(r.in2, image % n)) return false;
        }
      }
    }
    return true;
  }

  void Undo(std::size_t mark) {
    while (trail_.size() > mark) {
      Colour(trail_.back()) = -1;
      trail_.pop_back();
    }
  }

  // The arc to colour next: one that completes a half-known pair of some
  // crossing, so that its colour propagates at once; else the first arc
  // without a colour from `first` on; -1 when every arc has one.
  int NextArc(int first) {
    for (const TColouringRelation& r : relations_) {
      for (const auto& [a, b] : {std::pair{r.in1, r.in2}, std::pair{r.out1, r.out2}}) {
        if ((Colour(a) >= 0) != (Colour(b) >= 0)) return Colour(a) >= 0 ? b : a;
      }
    }
    for (int arc = first; arc < static_cast<int>(colour_.size()); ++arc) {
      if (Colour(arc) < 0) return arc;
    }
    return -1;
  }

  // A depth-first run over the free choices, kept on a stack of its own (a
  // diagram of thousands of crossings may take thousands of choices deep).
  void Run() {
    struct TChoice {
      int arc;
      int colour;
      std::size_t mark;
      int first;  // every arc before it has its colour
    };
    const int start = NextArc(0);
    if (start < 0) {
      ++count_;
      return;
    }
    std::vector<TChoice> stack{{start, -1, trail_.size(), 0}};
    while (!stack.empty()) {
      TChoice& choice = stack.back();
      Undo(choice.mark);
      if (++choice.colour == table_.n) {
        stack.pop_back();
        continue;
      }
      poll_.Step();
      const std::size_t mark = choice.mark;
      Set(choice.arc, choice.colour);
      if (!Propagate(mark)) continue;
      int first = choice.first;
      while (first < static_cast<int>(colour_.size()) && Colour(first) >= 0) ++first;
      const int next = NextArc(first);
      if (next < 0) {
        ++count_;
        continue;
      }
      stack.push_back({next, -1, trail_.size(), first});
    }
  }

  const TCrossingTable& table_;
  TCrossingTable inverse_;
  std::vector<int> colour_;
  std::vector<std::vector<int>> touching_;
  std::vector<TColouringRelation> relations_;
  std::vector<int> trail_;
  std::uint64_t count_ = 0;
  TStopPoll poll_;
};

}  // namespace

std::uint64_t CountLinkColouringsByEnumeration(const TColouringDiagram& diagram, const TCrossingTable& table) {
  // No arcs have one colouring, the empty one, which the odometer (at least
  // one digit) does not enumerate.
  if (diagram.arcs == 0) return 1;
  std::optional<TDigitCounter> counter = TDigitCounter::Create(table.n, diagram.arcs);
  if (!counter) return 0;
  std::vector<TColouringRelation> relations;
  for (const TColouredCrossing& crossing : diagram.crossings) relations.push_back(RelationOf(crossing));
  const int n = table.n;
  TStopPoll poll;
  std::uint64_t count = 0;
  do {
    poll.Step();
    const auto digits = counter->Digits();
    bool holds = true;
    for (const TColouringRelation& r : relations) {
      const int image = table.image[static_cast<std::size_t>(n * digits[static_cast<std::size_t>(r.in1)] +
                                                             digits[static_cast<std::size_t>(r.in2)])];
      if (image != n * digits[static_cast<std::size_t>(r.out1)] + digits[static_cast<std::size_t>(r.out2)]) {
        holds = false;
        break;
      }
    }
    if (holds) ++count;
  } while (counter->Next(diagram.arcs - 1));
  return count;
}

std::uint64_t CountLinkColourings(const TColouringDiagram& diagram, const TCrossingTable& table) {
  TPropagatingColouringCount count(diagram, table);
  return count.Count();
}
