// The arithmetic curve tracer of an extended Heegaard diagram.
//
// Cut curve k carries S(k) = A(k+1) + A(k+2) points, numbered 0 .. S(k)-1 in
// the direction of its disc's boundary (point i is where the disc's edge i
// begins). The cells of the builder put the arcs of the first pair of pants
// on these points as follows (indices of families and cut curves mod 3):
//   - arc i of family j begins at point i + 1 of cut curve j + 1 and ends at
//     point S(j+2) - i of cut curve j + 2 (point S(k) being point 0);
// so on cut curve k the points 1 .. A(k-1) are the beginnings of family k - 1
// and the points A(k-1) + 1 .. S(k) the ends of family k + 1, one arc end at
// every point. The second pair of pants meets cut curve k through its disc's
// edges turned by the twist: its point t is the first pair's point t - B(k).
// So every point meets exactly one arc of each pair of pants, and a curve
// crosses the cut curve there from one pair of pants into the other.
//
// The walk is the builder's: start with the first unused arc along its first
// end to its second, cross into the other pair of pants at that point, run
// along the arc there from the end it meets, and so on until the arc met is
// the first one again. The word of the curve records, for each arc, its
// family + 1, negated in the second pair of pants; the direction of the run
// along an arc does not enter the word.
//
// All three arc counts must be positive: with an empty family the builder's
// hexagons lose sides and join points of different cut curves into single
// vertices, which the tables do not model (see the header).
#include "presentations/heegaard/ext_heegaard_curve_tables.h"

#include "foundation/stop_poll.h"

namespace {

int Mod3(int k) { return ((k % 3) + 3) % 3; }

// The arithmetic of one diagram: counts, cut-curve sizes, reduced twists and
// the row of each arc.
class TExtArcLayout {
 public:
  explicit TExtArcLayout(const TExtHeegaardDiagram& diagram) {
    for (int j = 0; j < 3; ++j) a_[j] = diagram.A(j);
    for (int k = 0; k < 3; ++k) {
      s_[k] = static_cast<long long>(a_[Mod3(k + 1)]) + a_[Mod3(k + 2)];
      const long long twist = diagram.B(k) % s_[k];
      b_[k] = twist < 0 ? twist + s_[k] : twist;
    }
    first_[0] = 0;
    for (int j = 1; j < 3; ++j) first_[j] = first_[j - 1] + 2LL * a_[j - 1];
  }

  long long RowCount() const { return first_[2] + 2LL * a_[2]; }
  long long Row(int side, int family, long long index) const {
    return first_[family] + 2 * index + side;
  }
  long long S(int k) const { return s_[k]; }
  long long B(int k) const { return b_[k]; }

  // The point on cut curve k of a position of the given pair of pants.
  long long Point(int k, int side, long long position) const {
    long long x = (position - (side == 0 ? 0 : b_[k])) % s_[k];
    return x < 0 ? x + s_[k] : x;
  }

  // The arc of a pair of pants at point x of cut curve k: its row, and which
  // of its ends lies there.
  void ArcAt(int k, int side, long long x, long long& row, int& end) const {
    long long t = (x + (side == 0 ? 0 : b_[k])) % s_[k];
    if (t == 0) t = s_[k];
    const int starting = Mod3(k - 1);
    if (t <= a_[starting]) {
      row = Row(side, starting, t - 1);
      end = 1;
    } else {
      row = Row(side, Mod3(k + 1), s_[k] - t);
      end = 2;
    }
  }

 private:
  int a_[3] = {0, 0, 0};
  long long s_[3] = {0, 0, 0};
  long long b_[3] = {0, 0, 0};
  long long first_[3] = {0, 0, 0};
};

void FillArcTables(const TExtArcLayout& layout, const TExtHeegaardDiagram& diagram,
                   TExtHeegaardCurveTables& tables, TStopPoll& poll) {
  const auto rows = static_cast<std::uint32_t>(layout.RowCount());
  tables.arcs.Resize(rows, kExtArcColumns);
  tables.meets.Resize(rows, kExtMeetColumns);
  for (int family = 0; family < 3; ++family) {
    const int startCurve = Mod3(family + 1);
    const int endCurve = Mod3(family + 2);
    for (long long i = 0; i < diagram.A(family); ++i) {
      for (int side = 0; side < 2; ++side) {
        poll.Step();
        const auto row = static_cast<std::uint32_t>(layout.Row(side, family, i));
        const long long start = layout.Point(startCurve, side, i + 1);
        const long long end = layout.Point(endCurve, side, layout.S(endCurve) - i);
        std::int32_t* arc = tables.arcs.Row(row);
        arc[kExtArcFamily] = family;
        arc[kExtArcSide] = side;
        arc[kExtArcStartCurve] = startCurve;
        arc[kExtArcStartPoint] = static_cast<std::int32_t>(start);
        arc[kExtArcEndCurve] = endCurve;
        arc[kExtArcEndPoint] = static_cast<std::int32_t>(end);
        arc[kExtArcUsed] = 0;
        // The other pair of pants' arc at each end.
        std::int32_t* meet = tables.meets.Row(row);
        long long other = 0;
        int otherEnd = 0;
        layout.ArcAt(startCurve, 1 - side, start, other, otherEnd);
        meet[kExtMeetStartArc] = static_cast<std::int32_t>(other);
        meet[kExtMeetStartEnd] = otherEnd;
        layout.ArcAt(endCurve, 1 - side, end, other, otherEnd);
        meet[kExtMeetEndArc] = static_cast<std::int32_t>(other);
        meet[kExtMeetEndEnd] = otherEnd;
        meet[kExtMeetCurve] = -1;
      }
    }
  }
}

}  // namespace

int TraceExtHeegaardCurveTables(const TExtHeegaardDiagram& diagram,
                                TExtHeegaardCurveTables& tables) {
  tables = TExtHeegaardCurveTables();
  for (int j = 0; j < 3; ++j)
    if (diagram.A(j) < 1 || diagram.A(j) > TExtHeegaardDiagram::kMaxNumber) return 0;

  TStopPoll poll;
  const TExtArcLayout layout(diagram);
  FillArcTables(layout, diagram, tables, poll);

  const std::uint32_t rows = tables.arcs.Rows();
  std::uint32_t first = 0;
  std::uint32_t used = 0;
  while (used < rows && tables.curves < 3) {
    while (tables.arcs.Row(first)[kExtArcUsed] != 0) ++first;
    const int curve = tables.curves;
    std::vector<int> word;
    std::array<std::int64_t, 6> crossing{};
    std::uint32_t row = first;
    int enter = 1;  // the end at which the walk comes onto the arc
    while (true) {
      poll.Step();
      std::int32_t* arc = tables.arcs.Row(row);
      std::int32_t* meet = tables.meets.Row(row);
      arc[kExtArcUsed] = 1;
      meet[kExtMeetCurve] = curve;
      ++used;
      const int family = arc[kExtArcFamily];
      word.push_back(arc[kExtArcSide] == 0 ? family + 1 : -(family + 1));
      for (const int column : {kExtArcStartCurve, kExtArcEndCurve}) {
        const int k = arc[column];
        crossing[static_cast<std::size_t>(k)] += 1;
        crossing[static_cast<std::size_t>(k) + 3] += layout.B(k);
      }
      const bool leaveAtEnd = enter == 1;
      const auto next = static_cast<std::uint32_t>(meet[leaveAtEnd ? kExtMeetEndArc : kExtMeetStartArc]);
      if (tables.arcs.Row(next)[kExtArcUsed] != 0) break;
      enter = meet[leaveAtEnd ? kExtMeetEndEnd : kExtMeetStartEnd];
      row = next;
    }
    for (std::int64_t& value : crossing) value /= 2;
    tables.words.push_back(std::move(word));
    tables.crossings.push_back(crossing);
    ++tables.curves;
  }
  tables.complete = used == rows;
  return tables.curves;
}
