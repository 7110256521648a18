// Small helpers the experiment drivers share: reading a count argument, and
// the text forms of details and homology groups that their reports use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TDetailsDescription;
class TDocumentSpine;
class TComplex;
class TSpine;
class THomologyList;

// The decimal whole number of the text when it lies in [low, high]; nullopt
// for anything else (signs, blanks, other characters, out of range).
std::optional<int> ParseExperimentCount(std::string_view text, int low, int high);
// A positive whole number that may pass 2^31 (a limit of gluings, lifts or
// tables); nullopt for anything else.
std::optional<std::uint64_t> ParseExperimentLimit(std::string_view text);

// The description as a details text ("Details" and every detail, each gluing
// written once) with "\n" line ends; it reads back as the same gluing.
std::string DetailsDescriptionText(const TDetailsDescription& description);

// The group as "H_1=..." ("H_1=0" for the trivial group, "H_1=Z_4+Z_4").
std::string HomologyText(const THomologyList& list);
std::string HomologyText(const std::vector<std::int32_t>& summands);

// The text with CR LF turned into LF (the report printers write CR LF).
std::string WithLineFeeds(std::string_view text);
// The text with every line end CR LF (a lone LF gains its CR): the files a
// driver writes keep the system's line ends, as its table and report files do.
std::string WithCrLfLineEnds(std::string_view text);

// Status texts of the readers and builders suppressed for a scope (they mean
// nothing in a search over thousands of spines), on every way out.
class TStatusSuppressionScope {
 public:
  TStatusSuppressionScope();
  ~TStatusSuppressionScope();
  TStatusSuppressionScope(const TStatusSuppressionScope&) = delete;
  TStatusSuppressionScope& operator=(const TStatusSuppressionScope&) = delete;
};

// Why a parse of a document text gave no spine: the reader's last status
// text, or a plain statement when it left none.
std::string ParseFailureText(const TDocumentSpine& document);

// Parses the text of a run into the document (whose scope the caller holds).
// Empty when it gives one connected spine; otherwise why the text is refused.
std::string ReadConnectedSpine(const std::string& text, TDocumentSpine& document);

// The cells of the complex as a cell presentation ("name = { a, -b }", one
// cell per line, "\n" line ends), which reads back as the same spine.
std::string CellPresentationText(const TComplex& complex);

// The cell list of the spine as the report printer writes it ("n: a -b",
// numbered, in style 2; " a -b" in style 3; one cell a line), with "\n"
// line ends. The edges are written by the names they carry.
std::string CellListText(const TSpine& spine, int style);

// Reads the details of a text into the (empty) description: a details text
// as it stands (with mode 2 faces may stay free), or any other presentation
// of a spine through the details of its spine. False with *error saying why
// (the reader's own message, with its line) when the text gives none.
bool ReadDetailsInput(const std::string& text, TDetailsDescription& description, int mode,
                      std::string* error);

// A detail's face as the details text names it: "name_face", faces from 1.
std::string DetailFaceName(const TDetailsDescription& description, int detail, int face);
