#include "shell/document_readers.h"

#include <cstring>

#include "foundation/comment_rules.h"
#include "foundation/status_reporter.h"
#include "model/object_header.h"
#include "presentations/cells/boundary_curves_presentation.h"
#include "presentations/crystallizations/crystallization_code.h"
#include "presentations/crystallizations/crystallization_code_defect.h"
#include "presentations/crystallizations/crystallization_reader.h"
#include "presentations/triangulations/dehydration_code.h"
#include "presentations/details/details_reader.h"
#include "presentations/heegaard/ext_heegaard_diagram.h"
#include "presentations/triangulations/facets.h"
#include "presentations/heegaard/heegaard_diagram.h"
#include "presentations/triangulations/iso_signature.h"
#include "presentations/links/link.h"
#include "presentations/triangulations/triangulation_description.h"
#include "shell/notation_keyword.h"
#include "shell/spine_text_view.h"
#include "shell/triangulation_readers.h"

namespace {

// ---- Recognisers (a common signature over the notations' own tests) ----

bool LinkText(const char* text) { return IsLinkText(text) != 0; }
bool DetailsText(const char* text) { return IsDetailsText(text) != 0; }
bool FacetsText(const char* text) { return IsFacetsText(text); }
bool TriangulationText(const char* text) { return IsTriangulationText(text); }
bool ExtHeegaardText(const char* text) { return IsExtHeegaardText(text) != 0; }
bool HeegaardText(const char* text) { return IsHeegaardText(text) != 0; }
// A line shaped as a code but none (a word after it, cut short) is the
// crystallization reader's too, which refuses it with what is wrong. Both
// tests look for the words of a code between stars: a text without a star
// (every other notation's, a series' signatures) is passed over at once.
bool CrystallizationText(const char* text) {
  if (text == nullptr || std::strchr(text, '*') == nullptr) return false;
  return IsCrystallizationText(text) != 0 ||
         FindCrystallizationCodeDefect(text).kind != TCodeDefect::TKind::kNone;
}
bool DehydratedText(const char* text) { return IsDehydratedText(text); }
bool IsoSignatureText(const char* text) { return IsIsoSignatureText(text); }

// ---- Readers ----

// A knot or link: the spine of its exterior, framed components filled.
void ReadLink(TDocumentRead& read) {
  TLink link;
  // The block runs from "link" to its "end"; what follows is not read.
  if (link.Parse(read.text, kLinkParseOrdinary) == 0) return;
  link.BuildExteriorSpine(read.spine);
}

// A gluing of named details. Names are kept while reading (the details text
// names what it glues); a text that fails turns naming off again, as a failed
// read leaves nothing to name.
void ReadDetails(TDocumentRead& read) {
  SuppressObjectNames.store(0);
  TDetailsDescription description;
  if (ParseDetails(description, read.text, 1) == 1) {
    description.BuildSpine(read.spine, 1);
  } else {
    SuppressObjectNames.store(1);
  }
}

// Genus-2 Heegaard diagrams, extended and plain.
void ReadExtHeegaard(TDocumentRead& read) { LoadExtHeegaardDiagram(read.spine, read.text); }
void ReadHeegaard(TDocumentRead& read) { LoadHeegaardDiagram(read.spine, read.text); }

// A crystallization code: the spine of its coloured graph, or nothing (with
// the reason reported) when the graph is no closed 3-manifold.
void ReadCrystallization(TDocumentRead& read) { LoadCrystallization(read.spine, read.text); }

// The boundary curves of the 2-cells: the reader of every text that no other
// notation reads, except a text that opens with another notation's keyword.
// Names are read whatever an earlier run
// set. Objects made afterwards (by the moves) get names only when the move
// list is printed or the text named things; a series keeps its own setting.
void ReadCellPresentation(TDocumentRead& read) {
  // A text without anything to read says so, rather than leave the reader's
  // silence to explain the empty spine.
  std::size_t content = 0;
  const std::size_t skipped = SkipBlanksAndCommentsAt(read.text, content);
  if (read.text[content] == '\0') {
    bool commented = false;
    for (std::size_t i = 0; i < skipped && !commented; ++i) commented = !IsBlankCharacter(read.text[i]);
    ShowStatusText(commented ? "The document holds only comments: there is no presentation of a manifold to read"
                             : "The document is empty: there is no presentation of a manifold to read");
    return;
  }
  if (const std::optional<std::string> misread = MisreadNotationKeyword(read.text)) {
    ShowStatusText(misread->c_str());
    return;
  }
  const int savedNaming = SuppressObjectNames.load();
  SuppressObjectNames.store(0);
  TBoundaryCurvesPresentation presentation;
  if (presentation.Parse(read.text) == 0) {
    // A keyword with its colon that no recogniser knew (a misspelt
    // "Details:"), or one word too long for an edge name (a long code cut
    // short): the reader's refusal of it as cells asks whether it was meant so.
    const std::string codeNote = TriangulationCodeWordNote(read.text);
    if (BeginsWithKeywordAndColon(read.text) || !codeNote.empty()) {
      TString message;
      GetLastStatusText(message);
      if (message.Length() > 0) message.AppendString(TString("\r\n"));
      message.AppendString(TString(CellPresentationQuestion(std::string_view())));
      if (!codeNote.empty()) message.AppendString(TString("\r\n" + codeNote));
      ReportStatus(message, -1);
    }
  }
  read.cellsNamed = presentation.Named();
  if (read.viewMode == kViewModeSeries) {
    SuppressObjectNames.store(savedNaming);
  } else {
    SuppressObjectNames.store(read.options.OptionsOutputMoveList == 1 ? 0
                                                                      : (read.cellsNamed ? 0 : 1));
  }
  presentation.BuildSpine(read.spine);
  read.spine.SetSourceKind(kSourceBoundaryCurves);
}

// The order of trial. Each notation's reader joins its row when it is built.
constexpr TDocumentReader kReaders[] = {
    {"link", LinkText, ReadLink},
    {"details", DetailsText, ReadDetails},
    {"facets", FacetsText, ReadFacets},
    {"triangulation", TriangulationText, ReadTriangulation},
    {"extended heegaard", ExtHeegaardText, ReadExtHeegaard},
    {"heegaard", HeegaardText, ReadHeegaard},
    {"crystallization", CrystallizationText, ReadCrystallization},
    {"dehydrated", DehydratedText, ReadDehydratedDescription},
    {"isosig", IsoSignatureText, ReadIsoSignature},
    {"cells", nullptr, ReadCellPresentation},
};

}  // namespace

std::span<const TDocumentReader> DocumentReaders() { return kReaders; }

int LoadSpineFromText(TSpine& spine, const char* text) {
  if (text == nullptr) text = "";
  TSuppressObjectNamesScope keepNaming(SuppressObjectNames.load());
  spine.ReleaseAllObjects();
  const TOptionValues options{};
  for (const TDocumentReader& reader : kReaders) {
    if (reader.read == nullptr || reader.read == ReadIsoSignature) continue;
    if (reader.recognises != nullptr && !reader.recognises(text)) continue;
    TDocumentRead read{text, spine, options, kViewModeOther};
    reader.read(read);
    break;
  }
  return spine.IsEmpty() ? 0 : 1;
}

const TDocumentReader& ReaderForText(const char* text) {
  for (const TDocumentReader& reader : kReaders) {
    if (reader.read == nullptr) continue;
    if (reader.recognises == nullptr || reader.recognises(text)) return reader;
  }
  return kReaders[std::size(kReaders) - 1];
}
