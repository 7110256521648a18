// Which entries of a manifold table cover its first entries.
//
// A table of spines is read in two parts: its first fourteen entries are the
// images (the bases of the coverings sought), and an entry after them is a
// candidate preimage when its first two 2-cells have boundary length 12 and
// exactly two of its 2-cells fail to thicken: a polyhedron that is a
// manifold spine away from two of its cells. (A double cover branched over
// two hexagons at their centres is not such a polyhedron: it thickens
// whole.) Each candidate is tested against each image by the exhaustive
// covering test of special spines.
//
// The list reads, per image i (from 1), a heading "Image i" and one line
// " k" for every candidate, k = its entry number minus 13, that covers it.
// With N entries there are min(14, N - 1) images.
//
// Cost: the covering test is exponential in the number of 2-cells; the stop
// flag is polled inside it and between entries.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TManifoldTable;
class TSpine;

inline constexpr int kCoveringImageCount = 14;

// The candidate test above. Thickens the spine.
bool IsCoveringImageCandidate(TSpine& spine);

struct TCoveringImagesList {
  std::string text;       // the list as it is written to Covering.txt
  int images = 0;         // headings written
  int candidates = 0;     // entries past the images that passed the test
  int coverings = 0;      // lines " k" written
  std::string refusal;    // why the list could not be made; empty when it was
};

// The list for the entry texts (entry i's text, or nullopt when it has
// none: such an entry is no image and no candidate). `candidate` replaces
// IsCoveringImageCandidate when given. `progress` is called with the text
// so far after every heading and covering, so that a caller that is
// stopped can keep what was found.
// Throws TComputationStopped on a stop. A text that gives no connected
// special spine refuses the list, naming the entry.
TCoveringImagesList ListCoveringImages(const std::vector<std::optional<std::string>>& entries,
                                       const std::function<bool(TSpine&)>& candidate = {},
                                       const std::function<void(const std::string&)>& progress = {});

// The entry texts of a table, in entry order (along each entry's chain of
// presentations, the first that has one). Polls the stop flag.
std::vector<std::optional<std::string>> TableEntryTexts(const TManifoldTable& table);
