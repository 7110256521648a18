#include "table_file_sweep_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <numeric>
#include <set>
#include <string_view>
#include <vector>

#include "foundation/output.h"
#include "foundation/packed_record_list.h"
#include "model/homology_normal_form.h"
#include "presentations/triangulations/iso_sig_alphabet.h"
#include "recognition/filling_homology.h"
#include "recognition/manifold_description.h"
#include "recognition/piece_code.h"
#include "recognition/result_table.h"
#include "recognition/table_checksum.h"
#include "series/series_runner.h"
#include "shell/surface_set_printer.h"
#include "support/fresh_profile_options.h"

namespace fs = std::filesystem;

namespace {

constexpr char kDuplicatesSeries[] =
    "cMcabbjqw\neLAkbcbddhhjhk\ncMcabbgqs\nfvPQcdecedekrsnrs\nhvLPQkcedgffggnnkumeiw\ncPcbbbdxm\n";
constexpr char kHeegaardSeries[] = "heegaard 0 1 1 0 0 0\nheegaard 2 2 1 1 0 0\n";

TOptionValues DuplicateControlOptions() {
  TOptionValues options = DefaultOptions();
  options.EnumerationOfManifoldsDuplicateControl = 2;
  options.EnumerationOfManifoldsDuplicateControlMaxOrder = 5;
  return options;
}

std::string SeriesTableBytes(const char* text, const TOptionValues& options) {
  TOutput output;
  TSeriesRunner runner(options, output);
  EXPECT_EQ(runner.Run(text), 1);
  return runner.Table()->SaveBinaryBytes();
}

// ---- What a table can hold, checked from outside the reader ----

std::string SweepGroupText(const std::vector<std::int32_t>& list) {
  std::string text;
  for (std::int32_t x : list) text += (text.empty() ? "" : "+") + std::to_string(x);
  return text;
}

}  // namespace

std::string ImpossibleValues(TManifoldTable& table) {
  std::string found;
  auto note = [&found](int entry, const std::string& what) {
    found += "entry " + std::to_string(entry + 1) + ": " + what + "\n";
  };
  std::set<std::string> names;
  for (int i = 0; table.GetSourceName(i) != nullptr; ++i) {
    if (!names.insert(*table.GetSourceName(i)).second) note(-1, "a source name twice");
  }
  const int n = table.CountEntries();
  for (int i = 0; i < n; ++i) {
    const std::vector<std::int32_t>* homology = table.GetEntryHomology(i);
    if (homology != nullptr) {
      const bool trivial = homology->size() == 1 && (*homology)[0] == 1;
      for (std::int32_t x : *homology)
        if (!trivial && (x < 0 || x == 1)) note(i, "H_1=" + SweepGroupText(*homology));
    }
    // Surfaces a search found: closed surfaces, each component one of the
    // list.
    if (const TPackedRecordListSet* surfaces = table.GetEntrySurfaces(i); surfaces != nullptr) {
      TOutput shown;
      PrintSurfaceSets(shown, *surfaces);
      const std::string text = shown.Text() != nullptr ? shown.Text() : "";
      if (text.find('?') != std::string::npos || text.find("empty") != std::string::npos) note(i, "surfaces " + text);
      for (int k = 0; k < surfaces->Count(); ++k)
        for (int e = 0; e < surfaces->At(k)->Count(); ++e) {
          const TPackedRecordEntry& entry = surfaces->At(k)->Entry(e);
          if (entry.IsKeyed() && (entry.key1 < 0 || entry.key1 > 1 || entry.key2 > 2))
            note(i, "a surface (" + std::to_string(entry.key1) + ", " + std::to_string(entry.key2) + ")");
        }
    }
    const std::vector<int>& duplicates = *table.GetEntryDuplicates(i);
    for (int d : duplicates)
      if (d < 0 || d >= n || d == i) note(i, "a duplicate " + std::to_string(d));
    for (int r : *table.GetEntryRelations(i))
      if (r < 0 || r > 3) note(i, "a relation " + std::to_string(r));
    for (int p = 0; p < table.CountEntryPresentations(i); ++p) {
      for (TManifoldDescription* c = table.GetEntry(i, p); c != nullptr; c = c->GetNextPresentation()) {
        // A name promises its group.
        std::vector<std::int32_t> named;
        if (homology != nullptr && !homology->empty() && NamedHomology(*c, named) != 0 &&
            HomologyGroupsEqual(named, *homology) == 0)
          note(i, "a name with H_1=" + SweepGroupText(named) + " for H_1=" + SweepGroupText(*homology));
        for (const TManifoldDescription* s = c; s != nullptr; s = s->GetNextSummand()) {
          const TPieceCode& code = s->GetPieceCode();
          if (code.Type() < 0 || code.Type() > 20) note(i, "type " + std::to_string(code.Type()));
          if (s->GetComplexity() < -1 || s->GetComplexity() > 65535)
            note(i, "complexity " + std::to_string(s->GetComplexity()));
          if (code.Word(kCodeGeometry) < 0 || code.Word(kCodeGeometry) > 9) note(i, "a geometry");
          int lp = 0, lq = 0;
          if (s->GetLensParameters(lp, lq) != 0 &&
              (lp < 0 || lq < 0 || std::gcd(lp, lq) != 1 || NormalLensParameter(lp, lq) != lq))
            note(i, "L(" + std::to_string(lp) + "," + std::to_string(lq) + ")");
          if (const char* signature = GetPieceCodeSecondText(code); signature != nullptr) {
            int value = 0;
            for (const char* ch = signature; *ch != '\0'; ++ch)
              if (ReadIsoSigChar(*ch, value) == 0) note(i, "a signature " + std::string(signature));
          }
          for (int k = 0;; ++k) {
            int name = 0, position = 0, sub = 0;
            if (s->GetSource(k, name, position, sub) == 0) break;
            if (table.GetSourceName(name) == nullptr || position < -1 || sub != -1)
              note(i, "a source " + std::to_string(name) + " " + std::to_string(position) + "[" + std::to_string(sub) +
                          "]");
          }
        }
      }
    }
  }
  return found;
}

int SweepTableFile(const std::string& bytes, bool hashed, const char* what, std::size_t stride) {
  TManifoldTable target;
  const unsigned char masks[] = {0x01, 0x80, 0xFF, 0x10, 0x7F};
  int loaded = 0;
  const std::size_t end = hashed ? bytes.size() - 8 : bytes.size();
  for (std::size_t at = 0; at < end; at += stride) {
    std::string damaged = bytes;
    damaged[at] = static_cast<char>(static_cast<unsigned char>(damaged[at]) ^ masks[at % 5]);
    if (hashed) {
      const std::uint64_t hash = Fnv1a64(std::string_view(damaged).substr(0, end));
      for (std::size_t k = 0; k < 8; ++k) damaged[end + k] = static_cast<char>((hash >> (8 * k)) & 0xFF);
    }
    if (target.LoadBinaryBytes(damaged, "changed.bin") == 0) {
      EXPECT_FALSE(target.LoadError().empty());
      continue;
    }
    ++loaded;
    const std::string impossible = ImpossibleValues(target);
    EXPECT_EQ(impossible, "") << what << ": byte " << at;
    const std::string saved = target.SaveBinaryBytes();
    TManifoldTable again;
    EXPECT_EQ(again.LoadBinaryBytes(saved, "saved.bin"), 1) << what << ": byte " << at << ": " << again.LoadError();
  }
  return loaded;
}


const std::string& DuplicatesTableBytes() {
  static const std::string bytes = SeriesTableBytes(kDuplicatesSeries, DuplicateControlOptions());
  return bytes;
}

const std::string& SurfacesTableBytes() {
  static const std::string bytes = [] {
    TOptionValues options = DefaultOptions();
    options.EnumerationOfManifoldsSearchForSurfaces = 1;
    return SeriesTableBytes("cPcbbbqxh\ncPcbbbahh\nbkaajn\n", options);
  }();
  return bytes;
}

const std::string& HeegaardTableBytes() {
  static const std::string bytes = SeriesTableBytes(kHeegaardSeries, DefaultOptions());
  return bytes;
}

std::string TableFixtureBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path TableFixtureFolder() { return fs::path(SORVELIN_TEST_DATA_DIR) / "tables"; }

fs::path OlderLayoutTableFile() {
  return fs::path(SORVELIN_TEST_DATA_DIR) / ".." / "fuzz" / "corpus" / "table" / "sorted_table";
}
