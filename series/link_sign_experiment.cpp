// The crossing-change experiment (link_sign_experiment.h).
#include "series/link_sign_experiment.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "foundation/checked_int64.h"
#include "foundation/digit_counter.h"
#include "foundation/message_box.h"
#include "foundation/output.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_poll.h"
#include "invariants/kauffman_bracket.h"
#include "presentations/links/link.h"
#include "series/link_diagram_experiments.h"

namespace {

// Links stored for comparison, and calls that examine only the written diagram.
constexpr unsigned kStoredLinks = 125;
constexpr int kMostSplitComponents = 20;

// Accepts an optional leading sign followed by at least one digit, so "-12" passes but "-", "+"
// and "3a" do not; the words come from stream extraction and are never empty, so word[0] exists.
bool IsInteger(const std::string& word) {
  std::size_t k = word[0] == '-' || word[0] == '+' ? 1 : 0;
  if (k >= word.size()) return false;
  for (; k < word.size(); ++k)
    if (std::isdigit(static_cast<unsigned char>(word[k])) == 0) return false;
  return true;
}

// Flips the sign in the text itself, with no conversion: "-5" gives "5", "+5" gives "-5" and "5"
// gives "-5", so numbers of any length keep their digits.
std::string Negated(const std::string& word) {
  if (word[0] == '-') return word.substr(1);
  if (word[0] == '+') return "-" + word.substr(1);
  return "-" + word;
}

// Each term c·A^e becomes c·A^(-e): 2A^3 - A^-1 becomes 2A^-3 - A. Zero coefficients between
// Lowest and Highest are skipped.
TLaurentPolynomial Mirror(const TLaurentPolynomial& p) {
  TLaurentPolynomial m;
  for (int e = p.Lowest(); e <= p.Highest(); ++e)
    if (const std::int64_t c = p.Coefficient(e); c != 0) m.AddTerm({c, -e});
  return m;
}

// Copies the class length, homology mode and both variable letters so that the mirror can be
// compared with unmirrored brackets; only the exponent from GetExponent is negated, and the class
// rows stay as they are.
TBracketPolynomial Mirror(const TBracketPolynomial& p) {
  TBracketPolynomial m(p.ClassLength());
  m.SetHomologyMode(p.HomologyMode());
  m.SetVariableLetter(0, p.VariableLetter(0));
  m.SetVariableLetter(1, p.VariableLetter(1));
  for (int i = 0; i < p.TermCount(); ++i) {
    TBracketMonomial t = p.TermAt(i);
    t.SetExponent(-t.GetExponent());
    m.AddMonomial(t);
  }
  return m;
}

// The passages (component, crossing position) of every crossing.
struct TPassage {
  int component = 0;
  int position = 0;
  int number = 0;  // the signed entry
};

// Indexed by crossing number, so slot 0 stays empty and crossing x is at slot x; an entry whose
// absolute number is past CrossingCount is dropped. IsVisiblySplit reads a positive entry as the
// over passage.
std::vector<std::vector<TPassage>> PassagesByCrossing(const TLink& link) {
  std::vector<std::vector<TPassage>> passages(static_cast<std::size_t>(link.CrossingCount()) + 1);
  for (int i = 0; i < link.ComponentCount(); ++i) {
    const int length = link.CodeLength(i, 1);
    for (int k = 0; k < length; ++k) {
      const TLinkCodeEntry* e = link.CodeEntry(i, k, 1);
      const auto x = static_cast<std::size_t>(std::abs(e->number));
      if (x < passages.size()) passages[x].push_back({i, k, e->number});
    }
  }
  return passages;
}

}  // namespace

std::string RewriteLinkSigns(const std::string& text, const TDigitCounter& counter) {
  std::istringstream words(text);
  std::string word;
  std::string result;
  // State decides how an integer word is read: kSigns counts it as the next crossing's sign, kCode
  // reads its absolute value as a crossing number, and kOther copies it unchanged.
  enum { kOther, kSigns, kCode } state = kOther;
  int sign = 0;
  while (words >> word) {
    std::string lower = word;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "signs") {
      state = kSigns;
      sign = 0;
    } else if (lower == "code") {
      state = kCode;
    } else if (!IsInteger(word)) {
      // framing, end and every other keyword close the list; side points
      // of a surface code ("l1") stay inside it.
      if (!(state == kCode && std::isalpha(static_cast<unsigned char>(lower[0])) != 0 && lower.size() > 1 &&
            std::isdigit(static_cast<unsigned char>(lower[1])) != 0))
        state = kOther;
    } else if (state == kSigns) {
      // The i-th integer after "signs" belongs to crossing i, so digit i-1 decides it: with digits
      // 0,1,0 only the second sign is negated.
      ++sign;
      if (counter.Digit(sign - 1) == 1) word = Negated(word);
    } else if (state == kCode) {
      // Both entries of a crossing share its absolute value, so both flip together: when digit 2
      // is 1, the entries "3" and "-3" of crossing 3 become "-3" and "3".
      const long k = std::labs(std::strtol(word.c_str(), nullptr, 10));
      if (k >= 1 && k <= counter.Length() && counter.Digit(static_cast<int>(k - 1)) == 1) word = Negated(word);
    }
    // Words are rejoined with single blanks, so the line breaks of the input are not kept.
    if (!result.empty()) result += ' ';
    result += word;
  }
  return result;
}

bool HasReidemeisterTwoBigon(const TLink& link) {
  const auto passages = PassagesByCrossing(link);
  // Only crossings with exactly two passages are examined; for each, the crossings just before and
  // just after each passage are gathered, wrapping around the component through the + length
  // modulo.
  for (int x = 1; x <= link.CrossingCount(); ++x) {
    const auto& through = passages[static_cast<std::size_t>(x)];
    if (through.size() != 2) continue;
    // The crossings next to x (before and after) at each of its passages.
    std::vector<int> candidates[2];
    for (int s = 0; s < 2; ++s) {
      const int length = link.CodeLength(through[s].component, 1);
      for (int d : {-1, 1}) {
        const TLinkCodeEntry* e = link.CodeEntry(through[s].component, (through[s].position + d + length) % length, 1);
        if (e != nullptr) candidates[s].push_back(std::abs(e->number));
      }
    }
    for (int y : candidates[0]) {
      if (y == x || link.CrossingSign(y) == link.CrossingSign(x)) continue;
      // A crossing of opposite sign that is adjacent to x at both of x's passages closes a
      // two-sided region between them.
      if (y == candidates[1][0] || y == candidates[1][1]) return true;
    }
  }
  return false;
}

bool IsVisiblySplit(const TLink& link) {
  const int count = link.ComponentCount();
  // The mask loop below tries 2^(count-1) sets, so the limit of 20 components keeps it at 2^19
  // masks at most.
  if (count < 2 || count > kMostSplitComponents) return false;
  const auto passages = PassagesByCrossing(link);
  // The (over, under) components of every crossing between two components.
  std::vector<std::pair<int, int>> between;
  for (const std::vector<TPassage>& through : passages) {
    // Crossings of a component with itself cannot separate one set of components from another, so
    // only mixed crossings are kept.
    if (through.size() != 2 || through[0].component == through[1].component) continue;
    const bool firstOver = through[0].number > 0;
    between.emplace_back(firstOver ? through[0].component : through[1].component,
                         firstOver ? through[1].component : through[0].component);
  }
  // Component 0 in the set: the set and its complement give the same answer.
  const std::uint32_t sets = std::uint32_t{1} << count;
  // Only odd masks are tried, so component 0 is always in the set, and mask + 1 < sets leaves out
  // the full set. With 3 components the sets tried are {0}, {0,1} and {0,2}.
  for (std::uint32_t mask = 1; mask + 1 < sets; mask += 2) {
    int overs = 0;
    int unders = 0;
    // Membership as a table: the same test written with shifts inside this
    // loop gave wrong answers in an optimised gcc 12 build.
    std::vector<char> inSet(static_cast<std::size_t>(count));
    for (int c = 0; c < count; ++c) inSet[static_cast<std::size_t>(c)] = static_cast<char>((mask >> c) & 1U);
    for (const auto& [over, under] : between) {
      const bool overIn = inSet[static_cast<std::size_t>(over)] != 0;
      const bool underIn = inSet[static_cast<std::size_t>(under)] != 0;
      if (overIn == underIn) continue;
      if (overIn) {
        ++overs;
      } else {
        ++unders;
      }
    }
    // A set with no crossings to its complement also leaves both counts at 0 and counts as split.
    if (overs == 0 || unders == 0) return true;
  }
  return false;
}

bool TLinkSignExperiment::IsNew(const std::string& name, const TLaurentPolynomial& bracket,
                                const TBracketPolynomial& z, const TBracketPolynomial& h) {
  // compareCalls_ counts calls of IsNew, not links. Since the caller calls it only for diagrams
  // that pass both cheaper tests, compareCalls_ can lag behind calls_, and the stored links are
  // the first 125 diagrams that passed those tests.
  ++compareCalls_;
  if (compareCalls_ <= kStoredLinks) {
    stored_.push_back({name, bracket, Mirror(bracket), z, Mirror(z), h, Mirror(h)});
    return false;
  }
  for (const TStored& s : stored_) {
    // Each invariant may match the stored link or its mirror independently of the others. A stored
    // link rules the diagram out only when the bracket, Z and H all match.
    if (!bracket.Equals(s.bracket) && !bracket.Equals(s.bracketMirror)) continue;
    if (!z.Equals(s.z) && !z.Equals(s.zMirror)) continue;
    if (BracketsSimilar(h, s.h, true) || BracketsSimilar(h, s.hMirror, true)) return false;
  }
  return true;
}

void TLinkSignExperiment::RunLinkSignExperiment(const std::string& linkText, const std::string& name, const std::atomic<int>* stop) {
  ++calls_;
  TOutput found;
  // The destructor appends found on every exit, including the early returns and a thrown
  // TComputationStopped. Because it is declared before note, it is destroyed after note, so the
  // passed-over line is already in found when the file is written.
  struct TFileAppend {
    TLinkSignExperiment& self;
    TOutput& found;
    ~TFileAppend() {
      std::ofstream file(self.fileName_, std::ios::binary | std::ios::app);
      file << found.Text();
      // Closed here, so that a write the disk refuses is seen.
      file.close();
      self.fileWritten_ = !file.fail();
    }
  } append{*this, found};

  TLink original;
  // A text that does not parse returns here, and the destructor then appends an empty found.
  if (original.Parse(linkText.c_str(), kLinkParseOrdinary) != 1) return;
  // The signs written out, so that every crossing can be changed.
  TOutput written;
  PrintLink(written, original);
  const std::string base = written.Text();
  const int n = original.CrossingCount();
  std::optional<TDigitCounter> counter = TDigitCounter::Create(2, n);
  if (!counter) return;
  // A crossing change may leave a component passing only over (or only
  // under) the others, which is no link code: such a change is passed over,
  // quietly (a link of n crossings has 2^(n-1) of them), and the file says
  // once per link how many were, and why the first was.
  unsigned passedOver = 0;
  std::string firstReason;
  struct TPassedOverNote {
    const unsigned& count;
    const std::string& reason;
    const std::string& name;
    TOutput& found;
    ~TPassedOverNote() {
      if (count == 0) return;
      found.AppendText(("%" + name + ": " + std::to_string(count) +
                        (count == 1 ? " crossing change gives" : " crossing changes give") +
                        " no link diagram and " + (count == 1 ? "was" : "were") + " passed over (" + reason + ")")
                           .c_str());
      found.NewLines(1);
    }
  } note{passedOver, firstReason, name, found};
  // While calls_ is at most kStoredLinks, the condition fails after the first pass, so only the
  // diagram with no crossings changed is examined.
  do {
    if (stop != nullptr && stop->load() != 0) throw TComputationStopped();
    ThrowIfStopRequested();
    const std::string changed = RewriteLinkSigns(base, *counter);
    TLink link;
    int parsed = 0;
    {
      // Message boxes and the status line are silenced only around Parse, so that invalid changed
      // diagrams, which can be many, stay quiet; they are counted below instead.
      TMessageBoxSilence silence;
      struct TStatusSilence {
        TStatusSilence() { SuppressStatus(); }
        ~TStatusSilence() { UnsuppressStatus(); }
      } quiet;
      parsed = link.Parse(changed.c_str(), kLinkParseOrdinary);
    }
    if (parsed != 1) {
      if (passedOver++ == 0) {
        // Only the first failure's text is kept. Its line breaks become blanks so that the note
        // stays on one line of the file.
        firstReason = link.ErrorText().CStr();
        for (char& c : firstReason)
          if (c == '\r' || c == '\n') c = ' ';
      }
      continue;
    }
    TLaurentPolynomial bracket;
    TBracketPolynomial z;
    TBracketPolynomial h;
    z.SetHomologyMode(1);
    h.SetHomologyMode(0);
    try {
      ComputeKauffmanBracket(bracket, link, stop);
      ComputeBracketPolynomial(z, link, stop);
      ComputeBracketPolynomial(h, link, stop);
    } catch (const Out_of_Range&) {
      continue;  // a coefficient beyond 64 bits: this diagram is passed over
    }
    // An empty Z does not count. Each term needs at least one exponent row, and row 0 may be at
    // most 1.
    bool loopInEveryTerm = z.TermCount() > 0;
    for (int i = 0; i < z.TermCount() && loopInEveryTerm; ++i) {
      const TBracketMonomial& t = z.TermAt(i);
      loopInEveryTerm = t.ExponentRows() >= 1 && t.GetExponents(0) <= 1;
    }
    if (loopInEveryTerm && link.ComponentCount() == 3) {
      ++threeComponentFinds_;
      found.AppendText(("%" + std::to_string(threeComponentFinds_) + " " + name).c_str());
      found.NewLines(1);
      PrintLink(found, link);
      found.CommentMarker(0);
      h.Print(found);
      found.NewLines(2);
    }
    // The && order matters: IsNew runs only for diagrams without a bigon that are not visibly
    // split, so only such diagrams are stored or counted as new.
    if (!HasReidemeisterTwoBigon(link) && !IsVisiblySplit(link) && IsNew(name, bracket, z, h)) {
      ++newLinks_;
      found.NewLines(1);
      found.AppendText(("%" + std::to_string(newLinks_)).c_str());
      found.NewLines(1);
      found.AppendText(("%" + name).c_str());
      found.NewLines(1);
      PrintLink(found, link);
    }
  } while (calls_ > kStoredLinks && counter->Next(n - 1) && counter->Digit(0) == 0);
}
