// Spines of Heegaard diagrams, genus-2 and extended, and the loaders that the
// document parse calls.
//
// The cells come from the constructions on a complex (heegaard_complex.cpp,
// ext_heegaard_complex.cpp); a spine is a complex with its source kind,
// numbered afresh once built. After the extended build's extra disc is
// removed, the cell reductions unite the cells that met only there.
//
// The star form has a road of its own, glued from details
// (heegaard_star_spine.cpp).
#include <algorithm>
#include <string>

#include "foundation/comment_rules.h"
#include "foundation/status_reporter.h"
#include "model/spine.h"
#include "moves/cell_reductions.h"
#include "presentations/heegaard/ext_heegaard_complex.h"
#include "presentations/heegaard/ext_heegaard_diagram.h"
#include "presentations/heegaard/heegaard_complex.h"
#include "presentations/heegaard/heegaard_diagram.h"
#include "presentations/heegaard/heegaard_text_support.h"

int THeegaardDiagram::BuildSpine(TSpine& spine) {
  if (kind_ == 4) return BuildStarSpine(spine);
  spine.Objects().SetCreationTag(1);
  const int result = BuildHeegaardComplex(*this, spine);
  if (result == 5 || result == 0) return result;
  RunCellReductions(spine);
  spine.Objects().Renumber();
  spine.SetSourceKind(kSourceHeegaardDiagram);
  return result;
}

namespace {

// A diagram is the whole text: a word after its last number (a seventh
// number, a second diagram) is a mistake that must not pass unseen.
// Comments may follow. True, with the error shown, when a word follows.
bool RefuseTrailingWords(const char* text, const char* end, int messageId) {
  if (end == nullptr) return false;
  const char* cursor = end;
  SkipBlanksAndComments(text, cursor);
  if (*cursor == '\0') return false;
  THeegaardReadError error;
  SetTextReadError(&error, messageId, text, cursor - text);
  ReportHeegaardReadError(error);
  return true;
}

}  // namespace

namespace {

// Reads the diagram's numbers and refuses words after them; reports the
// error and answers false when either fails.
bool ParseHeegaardNumbers(const char* text, THeegaardDiagram& diagram) {
  THeegaardReadError error;
  const char* end = nullptr;
  if (diagram.ParseText(text, end, &error) == 0) {
    ReportHeegaardReadError(error);
    return false;
  }
  return !RefuseTrailingWords(text, end, kHeegaardTrailingWords);
}

// Reports the message as an error of the text's first word.
void RefuseHeegaardText(const char* text, int message) {
  THeegaardReadError error;
  SetTextReadError(&error, message, text, FirstTokenOffset(text));
  ReportHeegaardReadError(error);
}

}  // namespace

int LoadHeegaardDiagram(TSpine& spine, const char* text) {
  if (IsHeegaardText(text) == 0) return 0;
  THeegaardDiagram diagram;
  if (!ParseHeegaardNumbers(text, diagram)) return 0;
  // A plain diagram's arcs must close into the two curves of the genus-2
  // handlebody; other numbers describe no such diagram, and the builder
  // would still make some complex of them, which would be answered as if it
  // were the diagram's manifold.
  if (diagram.Kind() == 1 && diagram.ArcSum() != 0 && diagram.CurveCount() != 2) {
    RefuseHeegaardText(text, kHeegaardNotTwoCurves);
    return 0;
  }
  // A refused star form clears the diagram: its kind is taken first.
  const bool star = diagram.Kind() == 4;
  const int result = diagram.BuildSpine(spine);
  if (result == 5 || (result == 0 && star)) {
    RefuseHeegaardText(text, result == 5 ? kHeegaardNoArcs : kHeegaardStarRefused);
  }
  return result == 5 ? 0 : 1;
}

int LoadHeegaardDiagramOfKind(TSpine& spine, const char* text, int kind) {
  if (kind != 0 && kind != 2 && kind != 3) return LoadHeegaardDiagram(spine, text);
  THeegaardDiagram diagram;
  if (!ParseHeegaardNumbers(text, diagram)) return 0;
  diagram.SetKind(kind);
  if (diagram.ArcSum() == 0) {
    RefuseHeegaardText(text, kHeegaardNoArcs);
    return 0;
  }
  // The same guard as the plain reader's, for one curve: numbers that are no
  // diagram of the kind would still give some complex, answered as if it
  // were the diagram's manifold.
  if (diagram.IsValidOfKind() == 0) {
    RefuseHeegaardText(text, kHeegaardNotOfKind);
    return 0;
  }
  return diagram.BuildSpine(spine) == 5 ? 0 : 1;
}

int TExtHeegaardDiagram::BuildSpine(TSpine* spine, TExtHeegaardDiagram* dual) const {
  if (spine == nullptr) return ExtHeegaardBuildCode(*this, dual);
  spine->Objects().SetCreationTag(1);
  const int code = BuildExtHeegaardComplex(*this, *spine, dual);
  spine->SetSourceKind(kSourceExtHeegaardDiagram);
  return code;
}

int LoadExtHeegaardDiagram(TSpine& spine, const char* text) {
  if (IsExtHeegaardText(text) == 0) return 0;
  TExtHeegaardDiagram diagram;
  THeegaardReadError error;
  const char* end = nullptr;
  if (diagram.Parse(text, end, &error) == 0) {
    ReportHeegaardReadError(error);
    return 0;
  }
  if (RefuseTrailingWords(text, end, kExtHeegaardTrailingWords)) return 0;
  // The spine has two vertices per arc, and the model holds about 17 KB per
  // arc with its thickening: a text of a few bytes must not ask for
  // gigabytes. The bound keeps a diagram below about 1.1 GB. A negative arc
  // count builds as none.
  long long arcs = 0;
  for (int k = 0; k < 3; ++k) arcs += std::max(diagram.A(k), 0);
  if (arcs > TExtHeegaardDiagram::kMaxNumber) {
    SetTextReadError(&error, kExtHeegaardTooManyArcs, text, FirstTokenOffset(text));
    TString message;
    message.FormatResource(kExtHeegaardTooManyArcs, error.line, error.token.c_str(), static_cast<int>(arcs));
    ReportStatus(message, -1);
    return 0;
  }
  // The builder never stops early: a diagram that is not regular, whose arcs
  // do not close into three curves or whose dual diagram has a loop still
  // leaves its complete set of cells, and the commands answer on that spine.
  // Only a built regular diagram of three curves with its dual is a success
  // here; the short information names what the others lack.
  return diagram.BuildSpine(&spine, nullptr) == kExtBuildDone ? 1 : 0;
}
