// The crossing-change experiment of the link table series: which links are
// new among the diagrams obtained from one by changing crossings.
//
// For a link of n crossings the experiment walks the crossing changes given
// by a radix-2 counter with one digit per crossing (the first digit held at
// 0, as changing every crossing mirrors the diagram): for the first 125
// links only the diagram as written, afterwards all 2^(n-1) changes. For each
// changed diagram it computes the Kauffman bracket and the two-variable
// brackets of a torus diagram (Z with all non-trivial loops alike, H with
// their classes) and writes to its file:
//   - the three-component links whose Z has a non-trivial loop in every term,
//     with at most one such loop, with H;
//   - the diagrams without a Reidemeister II bigon and not visibly split
//     that match none of the first 125 links compared (equal brackets, equal
//     Z, similar H, each up to mirror image): "new" links.
// The cost is exponential in the crossing number: the link table series runs
// it on every link unless its text says SignExperiment=0, and it polls the
// stop flag per diagram.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "invariants/bracket_polynomial.h"
#include "invariants/laurent_polynomial.h"

class TDigitCounter;
class TLink;

// The link text with every crossing k whose digit (k - 1) is 1 changed: its
// sign in the list after "signs" negated, and both its entries after
// "code" negated. Words are separated by single blanks in the result; the
// text is expected to be a link block with its signs written out.
std::string RewriteLinkSigns(const std::string& text, const TDigitCounter& counter);

// Whether two crossings of opposite signs follow each other at both
// passages of the first (the bigon of a Reidemeister II move).
bool HasReidemeisterTwoBigon(const TLink& link);
// Whether a proper non-empty set of components passes over (or under) the
// others at every crossing between the two sets (a visibly split diagram).
// False for fewer than two components or more than 20.
bool IsVisiblySplit(const TLink& link);

class TLinkSignExperiment {
 public:
  // The file the findings are appended to (created when missing).
  explicit TLinkSignExperiment(std::string fileName) : fileName_(std::move(fileName)) {}

  // Runs the experiment on one link text. Throws TComputationStopped when
  // the stop flag (or the process-wide one) is raised; what the call found
  // until then is still written.
  void RunLinkSignExperiment(const std::string& linkText, const std::string& name, const std::atomic<int>* stop);

  unsigned Calls() const { return calls_; }
  unsigned ThreeComponentFinds() const { return threeComponentFinds_; }
  unsigned NewLinks() const { return newLinks_; }
  // Whether the last written findings reached the file.
  bool FileWritten() const { return fileWritten_; }

 private:
  struct TStored {
    std::string name;
    TLaurentPolynomial bracket, bracketMirror;
    TBracketPolynomial z, zMirror, h, hMirror;
  };
  // The comparison with the stored links; true when the link is new.
  bool IsNew(const std::string& name, const TLaurentPolynomial& bracket, const TBracketPolynomial& z,
             const TBracketPolynomial& h);

  std::string fileName_;
  unsigned calls_ = 0;
  unsigned compareCalls_ = 0;
  unsigned threeComponentFinds_ = 0;
  unsigned newLinks_ = 0;
  bool fileWritten_ = true;
  std::vector<TStored> stored_;
};
