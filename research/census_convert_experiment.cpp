// The experiment `census-convert`: a census of closed triangulations, each
// record after a line of dashes ("-..."), its first line beginning with the
// number N of tetrahedra, then two lines per tetrahedron: the neighbours
// across faces 0..3 (numbered from 0) and four gluing codes (the images of
// vertices 0..3, digits 0..3). Each record becomes a triangulation text
// (SpineText.txt) and a spine, whose cells, signature and number of proper
// simple subpolyhedra go with the record's own lines to ResultText.txt.
#include <array>
#include <cctype>
#include <optional>
#include <sstream>

#include "foundation/stop_poll.h"
#include "model/homology.h"
#include "model/spine.h"
#include "presentations/triangulations/iso_signature.h"
#include "recognition/result_table.h"
#include "research/covering_builder.h"
#include "research/covering_images.h"
#include "foundation/text_lines.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "research/q8_triangulations.h"
#include "research/covering_words.h"
#include "shell/spine_covering.h"
#include "foundation/output.h"
#include "research/simple_subpolyhedra.h"
#include "shell/document_spine.h"
#include "shell/notation_keyword.h"
#include "model/exact_homology.h"

namespace {


bool StartsRecord(const std::string& line) { return !line.empty() && line[0] == '-'; }

std::string LineRef(std::size_t i) { return "line " + std::to_string(i + 1); }

// The four integers of a neighbour line, each 0..n-1.
bool ReadNeighbours(const std::string& line, int n, std::array<int, 4>& out) {
  std::istringstream in(line);
  for (int& v : out) {
    if (!(in >> v) || v < 0 || v >= n) return false;
  }
  return true;
}

// The four gluing codes of a line: each starts at the next digit 0..3 and is
// four characters long, the digits giving the images of vertices 0..3.
bool ReadCodes(const std::string& line, std::array<std::array<int, 4>, 4>& out) {
  std::size_t at = 0;
  for (auto& code : out) {
    at = line.find_first_of("0123", at);
    if (at == std::string::npos || at + 4 > line.size()) return false;
    int seen = 0;
    for (int v = 0; v < 4; ++v) {
      const char c = line[at + static_cast<std::size_t>(v)];
      if (c < '0' || c > '3') return false;
      code[static_cast<std::size_t>(v)] = c - '0';
      seen |= 1 << (c - '0');
    }
    if (seen != 15) return false;
    at += 4;
  }
  return true;
}

std::string CodeText(const std::array<int, 4>& code) {
  std::string text;
  for (int v : code) text += static_cast<char>('0' + v);
  return text;
}

// Every gluing stands twice in a record: face f of tetrahedron t goes to
// face code[f] of tetrahedron nb by the code, and that face must go back to
// face f of t by the inverse code. The first pair that disagrees (or a face
// glued to itself) is described, naming the line of the second half.
std::optional<std::string> GluingFault(const std::vector<std::array<int, 4>>& neighbours,
                                       const std::vector<std::array<std::array<int, 4>, 4>>& codes,
                                       const std::vector<std::size_t>& codeLine) {
  for (std::size_t t = 0; t < neighbours.size(); ++t) {
    for (std::size_t f = 0; f < 4; ++f) {
      const std::array<int, 4>& code = codes[t][f];
      const auto nb = static_cast<std::size_t>(neighbours[t][f]);
      const auto g = static_cast<std::size_t>(code[f]);
      const std::string here = "tetrahedron " + std::to_string(t) + " face " + std::to_string(f) + " (" +
                               LineRef(codeLine[t]) + ", code " + CodeText(code) + ")";
      if (nb == t && g == f) return here + " is glued to itself";
      bool inverse = neighbours[nb][g] == static_cast<int>(t);
      for (std::size_t v = 0; inverse && v < 4; ++v) {
        inverse = codes[nb][g][static_cast<std::size_t>(code[v])] == static_cast<int>(v);
      }
      if (!inverse) {
        return LineRef(codeLine[nb]) + ": tetrahedron " + std::to_string(nb) + " face " + std::to_string(g) +
               " goes to tetrahedron " + std::to_string(neighbours[nb][g]) + " by " + CodeText(codes[nb][g]) +
               ", which is not the way back of " + here;
      }
    }
  }
  return std::nullopt;
}

// The q8 mode: every line is echoed as a comment under its heading in
// SpineText.txt; a coded line ('h...') becomes a triangulation text there,
// its spine is thickened and its torus boundaries counted, and one with four
// tori is written as a table record to Q8^4.txt.
TExperimentResult WriteQ8Triangulations(TExperimentRun& run) {
  std::string spineText;
  std::string records;
  unsigned lineNumber = 0;
  unsigned coded = 0;
  unsigned withFour = 0;
  TStopPoll poll(4);
  auto writeFiles = [&] {
    run.WriteOutputFile("SpineText.txt", WithCrLfLineEnds(spineText));
    if (!records.empty()) run.WriteOutputFile("Q8^4.txt", WithCrLfLineEnds(records));
  };
  try {
    for (std::string_view view : SplitTextLines(run.Input())) {
      poll.Step();
      const std::string line(view);
      ++lineNumber;
      // The line as a comment: the marker "%" directly followed by it.
      spineText += "% Manifold " + std::to_string(lineNumber) + "\n%" + line + "\n";
      if (line.empty() || line[0] != 'h') continue;
      std::string error;
      const std::optional<std::string> triangulation = Q8TriangulationText(line, &error);
      if (!triangulation) return ExperimentRefused(LineRef(lineNumber - 1) + ": " + error);
      ++coded;
      spineText += *triangulation;
      TDocumentSpine document;
      TDocumentSpine::TScope scope(document);
      if (document.ParseDocumentText(triangulation->c_str(), TOptionValues{}) == 0) {
        return ExperimentRefused(LineRef(lineNumber - 1) + ": " + ParseFailureText(document));
      }
      TSpine& spine = document.Spine();
      if (spine.Next() != nullptr) return ExperimentRefused(LineRef(lineNumber - 1) + ": the triangulation is not connected");
      const int tori = spine.Thicken(1) != 0 ? spine.CountBoundaries(2) : 0;
      spineText += "%Tori: " + std::to_string(tori) + "\n\n";
      std::string recordName;
      if (tori == 4) {
        recordName = "Q8^4_" + std::to_string(++withFour);
        records += "%*** " + recordName + "\n" + CellListText(spine, 2) + "%*** End of " + recordName + "\n";
      }
      run.Report("Line " + std::to_string(lineNumber) + ": torus boundaries: " + std::to_string(tori) +
                 (recordName.empty() ? "" : ", " + recordName) + "\n");
    }
  } catch (const TComputationStopped&) {
    writeFiles();
    run.Report("Stopped at line " + std::to_string(lineNumber) + "\n");
    throw;
  }
  if (coded == 0) return ExperimentRefused("no coded triangulation (a line beginning with 'h')");
  writeFiles();
  run.Report(std::to_string(coded) + " triangulations, " + std::to_string(withFour) + " with four tori\n");
  return ExperimentDone();
}

// The words mode: each named word's spine with its homology and cells; with
// `covers`, also which later words cover it and which earlier ones it covers.
TExperimentResult CoveringWords(TExperimentRun& run, bool covers) {
  std::string error;
  const std::vector<TNamedWord> words = SplitNamedWords(run.Input(), &error);
  if (!error.empty()) return ExperimentRefused(error);
  if (words.empty()) return ExperimentRefused("no named word (\"MVname$word\")");
  // Every word is read once up front, so that a bad one is refused before
  // anything is reported; the covering test renumbers its spines, so it
  // reads them again for each pair.
  std::vector<std::string> homology(words.size());
  std::vector<std::string> cells(words.size());
  TStopPoll poll(1);
  auto read = [&](std::size_t k, TDocumentSpine& document) -> std::string {
    if (const std::string refused = ReadConnectedSpine(words[k].word, document); !refused.empty()) {
      return "line " + std::to_string(words[k].line) + ": the word '" + words[k].word + "' of " + words[k].name + ": " + refused;
    }
    if (document.Spine().IsSpecial(1) == 0) {
      // A word that is neither code is read as cells, one cell along one edge.
      const std::string note = TriangulationCodeWordNote(words[k].word.c_str());
      return "line " + std::to_string(words[k].line) + ": the spine of " + words[k].name + " is not special" +
             (note.empty() ? std::string() : "; " + note);
    }
    return {};
  };
  for (std::size_t k = 0; k < words.size(); ++k) {
    poll.Step();
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    if (const std::string refused = read(k, document); !refused.empty()) return ExperimentRefused(refused);
    TSpine& spine = document.Spine();
    homology[k] = ComputeHomologyIfInRange(spine) != 0 ? HomologyText(*spine.HomologyList()) : "H_1=?";
    cells[k] = CellListText(spine, 2);
  }
  auto covering = [&](std::size_t preimage, std::size_t image) {
    poll.Step();
    TDocumentSpine upper;
    TDocumentSpine lower;
    {
      TDocumentSpine::TScope scope(lower);
      if (!read(image, lower).empty()) return false;
    }
    TDocumentSpine::TScope scope(upper);
    if (!read(preimage, upper).empty()) return false;
    TOutput sink;
    const bool found = IsCoveringFor(upper.Spine(), lower.Spine(), sink) == 1;
    ThrowIfStopRequested();  // a stopped test answers 0, which is no answer
    return found;
  };
  for (std::size_t k = 0; k < words.size(); ++k) {
    run.Progress("census-convert words: " + std::to_string(k + 1) + " of " + std::to_string(words.size()));
    // A comment line with the number, the name and H_1; the covering lists
    // follow on the same line ("накрывается": is covered by the later words
    // named, "накрывает": covers the earlier ones), then a line end and the
    // cells.
    std::string text = "%" + std::to_string(k + 1) + ": " + words[k].name + " " + homology[k];
    if (covers) {
      std::string coveredBy, coversList;
      for (std::size_t m = k + 1; m < words.size(); ++m) {
        if (covering(m, k)) coveredBy += " " + words[m].name;
      }
      for (std::size_t m = 0; m < k; ++m) {
        if (covering(k, m)) coversList += " " + words[m].name;
      }
      if (!coveredBy.empty()) text += "\tнакрывается:" + coveredBy + "\n";
      if (!coversList.empty()) text += "\tнакрывает:" + coversList + "\n";
    }
    run.Report(text + "\n" + cells[k] + "\n");
  }
  return ExperimentDone();
}

// The images mode: which entries past the fourteenth of a saved table cover
// which of its first fourteen, listed in Covering.txt (a stopped run writes
// the list as far as it got).
TExperimentResult WriteCoveringImages(TExperimentRun& run, const std::string& tableFile) {
  TManifoldTable table;
  if (!table.LoadBinary(tableFile)) return ExperimentRefused(table.LoadError());
  if (table.CountEntries() < 2) {
    return ExperimentRefused("the table " + tableFile + " has " + std::to_string(table.CountEntries()) +
                             " entries: no image can be covered by another entry");
  }
  run.Progress("census-convert images: " + std::to_string(table.CountEntries()) + " entries");
  std::string sofar;
  TCoveringImagesList list;
  try {
    list = ListCoveringImages(TableEntryTexts(table), {}, [&sofar](const std::string& text) { sofar = text; });
  } catch (const TComputationStopped&) {
    if (!sofar.empty()) run.WriteOutputFile("Covering.txt", WithCrLfLineEnds(sofar));
    run.Report("Stopped; the list so far is in Covering.txt\n");
    throw;
  }
  if (!list.refusal.empty()) return ExperimentRefused(list.refusal);
  run.WriteOutputFile("Covering.txt", WithCrLfLineEnds(list.text));
  run.Report(std::to_string(list.images) + " images, " + std::to_string(list.candidates) + " candidates, " +
             std::to_string(list.coverings) + " coverings (Covering.txt)\n");
  return ExperimentDone();
}

// The census of triangulations given by neighbour and gluing-code lines:
// each manifold's triangulation text and spine go to SpineText.txt, and the
// count of its proper simple subpolyhedra to ResultText.txt.
TExperimentResult ProcessSpineTextFile(TExperimentRun& run) {
  std::vector<std::string> lines;
  for (std::string_view line : SplitTextLines(run.Input())) lines.emplace_back(line);
  std::string spineText;
  std::string result;
  std::size_t i = 0;
  unsigned manifold = 0;
  unsigned withoutSimple = 0;
  TStopPoll poll(64);
  auto copyUntilRecord = [&] {
    while (i < lines.size() && !StartsRecord(lines[i])) {
      poll.Step();
      result += lines[i++] + "\n";
    }
  };
  // The records one after another; a refusal ends the run, and a stop
  // still writes the files with the records converted so far.
  auto convert = [&]() -> std::optional<TExperimentResult> {
    copyUntilRecord();
    while (i < lines.size()) {
      ++i;  // the dashes
      if (i >= lines.size()) break;
      ++manifold;
      run.Progress("census-convert: manifold " + std::to_string(manifold));
      const std::size_t head = i;
      result += "\n\n\n" + std::string(45, '-') + "\n Manifold " + std::to_string(manifold) + "\n" + lines[i] + "\n";
      int n = 0;
      {
        std::istringstream in(lines[i]);
        if (!(in >> n) || n < 1 || n > 100000) {
          return ExperimentRefused(LineRef(head) + ": '" + lines[i] + "' does not begin with a number of tetrahedra");
        }
      }
      ++i;
      std::string triangulation = "triangulation\n";
      std::vector<std::array<int, 4>> neighbourTable(static_cast<std::size_t>(n));
      std::vector<std::array<std::array<int, 4>, 4>> codeTable(static_cast<std::size_t>(n));
      std::vector<std::size_t> codeLine(static_cast<std::size_t>(n));
      for (int t = 0; t < n; ++t) {
        poll.Step();
        if (i + 1 >= lines.size() || StartsRecord(lines[i]) || StartsRecord(lines[i + 1])) {
          return ExperimentRefused("manifold " + std::to_string(manifold) + " (" + LineRef(head) + ") ends before tetrahedron " +
                                   std::to_string(t));
        }
        std::array<int, 4>& neighbours = neighbourTable[static_cast<std::size_t>(t)];
        std::array<std::array<int, 4>, 4>& codes = codeTable[static_cast<std::size_t>(t)];
        if (!ReadNeighbours(lines[i], n, neighbours)) {
          return ExperimentRefused(LineRef(i) + ": '" + lines[i] + "' is not four neighbours from 0 to " + std::to_string(n - 1));
        }
        if (!ReadCodes(lines[i + 1], codes)) {
          return ExperimentRefused(LineRef(i + 1) + ": '" + lines[i + 1] + "' is not four gluing codes (permutations of 0123)");
        }
        codeLine[static_cast<std::size_t>(t)] = i + 1;
        result += lines[i] + "\n" + lines[i + 1] + "\n";
        i += 2;
      }
      if (std::optional<std::string> fault = GluingFault(neighbourTable, codeTable, codeLine)) {
        return ExperimentRefused("manifold " + std::to_string(manifold) + ": " + *fault);
      }
      for (int t = 0; t < n; ++t) {
        const std::array<int, 4>& neighbours = neighbourTable[static_cast<std::size_t>(t)];
        const std::array<std::array<int, 4>, 4>& codes = codeTable[static_cast<std::size_t>(t)];
        for (int f = 0; f < 4; ++f) {
          const auto& code = codes[static_cast<std::size_t>(f)];
          const int nb = neighbours[static_cast<std::size_t>(f)];
          // Each gluing is written twice, once from each side (the two agree,
          // as checked above); the second is a comment.
          const bool second = nb < t || (nb == t && code[static_cast<std::size_t>(f)] < f);
          std::string from, to;
          for (int v = 0; v < 4; ++v) {
            if (v == f) continue;
            from += std::to_string(v + 1);
            to += std::to_string(code[static_cast<std::size_t>(v)] + 1);
          }
          triangulation += std::string(second ? "%" : "") + "t" + std::to_string(t + 1) + "(" + from + ") - t" +
                           std::to_string(nb + 1) + "(" + to + ")\n";
        }
      }
      triangulation += "end\n";
      spineText += "% Manifold " + std::to_string(manifold) + "\n" + triangulation;
      copyUntilRecord();

      TDocumentSpine document;
      TDocumentSpine::TScope scope(document);
      if (document.ParseDocumentText(triangulation.c_str(), TOptionValues{}) == 0) {
        return ExperimentRefused("manifold " + std::to_string(manifold) + " (" + LineRef(head) +
                                 "): " + ParseFailureText(document));
      }
      TSpine& spine = document.Spine();
      TSpineCombinatorics cells;
      if (spine.Next() != nullptr || !ReadSpineCombinatorics(spine, cells)) {
        return ExperimentRefused("manifold " + std::to_string(manifold) + " (" + LineRef(head) + "): the triangulation is not connected");
      }
      TIsoSignature signature;
      const std::string sig = signature.Compute(spine, 1);
      const std::string homology =
          ComputeHomologyIfInRange(spine) != 0 ? HomologyText(*spine.HomologyList()) : "H_1=?";
      const std::uint64_t simple = CountSimpleSubpolyhedra(cells);
      result += "\n" + CellListText(spine, 2) + "\nIsomorphism signature:\n" + sig + "\n\n";
      const std::string count = std::to_string(simple);
      if (simple == 0) {
        result += "No simple polyhedra! " + std::to_string(++withoutSimple) + "\n\n";
      } else {
        result += "Proper simple subpolyhedra: " + count + "\n\n";
      }
      run.Report("Manifold " + std::to_string(manifold) + ": " + std::to_string(n) + " tetrahedra, " +
                 std::to_string(cells.cells.size()) + " cells, " + homology + ", " + sig +
                 ", proper simple subpolyhedra: " + count + "\n");
    }
    // The heading of the next manifold is written before the end of the
    // census is seen, so the file ends with one heading more than records.
    if (manifold > 0) spineText += "% Manifold " + std::to_string(manifold + 1) + "\n";
    return std::nullopt;
  };
  auto writeFiles = [&] {
    run.WriteOutputFile("SpineText.txt", WithCrLfLineEnds(spineText));
    run.WriteOutputFile("ResultText.txt", WithCrLfLineEnds(result));
  };
  try {
    if (std::optional<TExperimentResult> refused = convert()) return *refused;
  } catch (const TComputationStopped&) {
    writeFiles();
    run.Report("Stopped at manifold " + std::to_string(manifold) + "\n");
    throw;
  }
  if (manifold == 0) {
    return ExperimentRefused("no census record: a record follows a line of dashes ('-----') and begins with its number of tetrahedra");
  }
  writeFiles();
  run.Report(std::to_string(manifold) + " manifolds, " + std::to_string(withoutSimple) +
             " without proper simple subpolyhedra\n");
  return ExperimentDone();
}

TExperimentResult RunCensusConvert(TExperimentRun& run) {
  const std::vector<std::string>& arguments = run.Arguments();
  if (arguments.size() == 1 && arguments[0] == "q8") return WriteQ8Triangulations(run);
  if (!arguments.empty() && arguments[0] == "images") {
    if (arguments.size() != 2) return ExperimentUsageError("census-convert images takes one table file");
    return WriteCoveringImages(run, arguments[1]);
  }
  if (!arguments.empty() && arguments[0] == "words" && arguments.size() <= 2) {
    if (arguments.size() == 2 && arguments[1] != "covers") {
      return ExperimentUsageError("census-convert words takes only 'covers' after it");
    }
    return CoveringWords(run, arguments.size() == 2);
  }
  if (!arguments.empty()) {
    return ExperimentUsageError(
        "census-convert takes no argument, q8 for letter-coded triangulations, words [covers] for named "
        "words (the text comes on standard input), or images TABLE for the coverings of a table's first entries");
  }
  return ProcessSpineTextFile(run);
}

}  // namespace

TExperimentDriver CensusConvertExperiment() {
  return {"census-convert", "[q8 | words [covers] | images TABLE]",
          "a census of triangulations (neighbour and gluing-code lines) to triangulation texts, spines and simple-subpolyhedron counts",
          true, RunCensusConvert};
}
