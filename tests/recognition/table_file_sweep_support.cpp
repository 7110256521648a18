/*
 * Builds the table files that the recognition tests load, and damages them. Series texts run under
 * chosen options give each table's saved bytes, kept in function-local statics so each series runs
 * at most once per process. SweepTableFile flips one byte at a time and ForgeTableWords replaces
 * one word at a time. Where the file carries its trailing eight-byte FNV-1a hash, the hash is
 * rewritten, so only the reader's own checks decide. Every table that still loads must pass
 * ImpossibleValues, which judges it from outside the reader, and must save and load again.
 * ExpectForgeriesRefused and ForgeTableWords also check that a refused load leaves the table
 * loaded before it unchanged.
 */
#include "table_file_sweep_support.h"

#include <gtest/gtest.h>

#include <algorithm>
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
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "recognition/atom_table.h"
#include "recognition/filling_homology.h"
#include "recognition/manifold_description.h"
#include "recognition/piece_code.h"
#include "recognition/result_table.h"
#include "recognition/molecule_tools.h"
#include "recognition/table_atom_codes.h"
#include "recognition/table_checksum.h"
#include "series/series_runner.h"
#include "shell/surface_set_printer.h"
#include "support/fresh_profile_options.h"

namespace fs = std::filesystem;

namespace {

// Six lines, one item each; the layout test reads six items done from the closing block of the
// table this series makes.
constexpr char kDuplicatesSeries[] =
    "cMcabbjqw\neLAkbcbddhhjhk\ncMcabbgqs\nfvPQcdecedekrsnrs\nhvLPQkcedgffggnnkumeiw\ncPcbbbdxm\n";
// Run with duplicate control and surface search both on.
constexpr char kAtomsAndSurfacesSeries[] = "cPcbbbdxm\nbkaajn\niLLAMMcacddfgghhjkaitpwas\n";
// Two items in the runner's heegaard form; the sweeps label the table made from them as one with a
// store.
constexpr char kHeegaardSeries[] = "heegaard 0 1 1 0 0 0\nheegaard 2 2 1 1 0 0\n";
// Closed census manifolds: Seifert manifolds with other presentations (a
// torus bundle among them) and the Sol torus bundle T x I / (7 2) (3 1).
constexpr char kBundleSeries[] =
    "eLAkbccddemkij\nhvLPQkcedgffggnnkumeiw\nkLLLAPPkcdgfehijijjhsxaqpixknn\neLMkbcdddhhhqx\n";
// Cusped census manifolds: table atoms and their open tori.
constexpr char kCuspedSeries[] = "cPcbbbiht\ndLQacccjnjs\ndLQbcccdxwb\ndLQbccchhfo\neLMkbcdddhhhdu\neLAkbccddhhnxr\n";
// Closed census graph manifolds, Seifert manifolds among them (one over
// RP^2 with the fibres (3,2), (3,2)), and a lens space.
constexpr char kGraphManifoldsSeries[] =
    "iLLAMMcacddfgghhjkaitpwas\niLLAPMcaceefgghhnkuxiakxk\njLLAzMQbcedeghiiitsasnjxqos\n"
    "kLALALAkbccfefihijjlpkusudegdr\nkLLLAPPkcdgfehijijjhsxaqpixknn\nhvLPQkcedgffggnnkumeiw\n"
    "iLAvMQcbccegfghhlpksmjrfr\ncPcbbbqxh\nbkaajn\n";
// Lens spaces, a Seifert manifold and table atoms kept as spine records.
constexpr char kSpineRecordsSeries[] = "cMcabbjxr\ncMcabbjqw\ncMcabbjqs\ncPcbbbqxh\nbkaajn\ncPcbbbdxm\n";

// Starts from the defaults and sets duplicate control to mode 2 up to order 5. Both the duplicates
// table and the atoms-and-surfaces table use these options.
TOptionValues DuplicateControlOptions() {
  TOptionValues options = DefaultOptions();
  options.EnumerationOfManifoldsDuplicateControl = 2;
  options.EnumerationOfManifoldsDuplicateControlMaxOrder = 5;
  return options;
}

// Only surface search differs from the defaults.
TOptionValues SurfaceSearchOptions() {
  TOptionValues options = DefaultOptions();
  options.EnumerationOfManifoldsSearchForSurfaces = 1;
  return options;
}

// The run must report 1, but EXPECT lets the test go on. The saved bytes include the closing block
// and its hash.
std::string SeriesTableBytes(const char* text, const TOptionValues& options) {
  TOutput output;
  TSeriesRunner runner(options, output);
  EXPECT_EQ(runner.Run(text), 1);
  return runner.Table()->SaveBinaryBytes();
}

// ---- What a table can hold, checked from outside the reader ----

std::string SweepGroupText(const std::vector<std::int32_t>& list) {
  // Joins the summands with '+': {2, 0} gives "2+0", and an empty list gives "".
  std::string text;
  for (std::int32_t x : list) text += (text.empty() ? "" : "+") + std::to_string(x);
  return text;
}

// The determinant is taken in long long so that products of two 32-bit words cannot overflow.
// {2,1,1,1} has det 1 and passes; {2,0,0,2} has det 4 and fails.
bool Invertible(const std::int32_t m[4]) {
  const long long det = static_cast<long long>(m[0]) * m[3] - static_cast<long long>(m[1]) * m[2];
  return det == 1 || det == -1;
}

// All four entries zero; accepted in place of an invertible matrix only where the callers allow an
// open torus.
bool Zero(const std::int32_t m[4]) { return m[0] == 0 && m[1] == 0 && m[2] == 0 && m[3] == 0; }

// What a table atom's name says: a record of the table, as many tori as the
// record, slopes of coprime components, matrices that glue tori.
std::string AtomNameFault(const TPieceCode& code) {
  // An empty string means no fault. Codes that GetAtomCodeKey does not read as a table atom are
  // not judged.
  TWordQuintuple key;
  if (GetAtomCodeKey(code, key) == 0) return {};
  const TTableRecord* record = LoadAtomTable().FindTableRecord(key);
  if (record == nullptr) return "an atom of no record";
  int p = 0, q = 0;
  std::int32_t m[4];
  // A single filling: p and q must be coprime on a record of one torus, so (2,4) with gcd 2 is
  // named as a fault.
  if (GetFilledAtom(code, key, p, q) != 0)
    return std::gcd(static_cast<long long>(p), static_cast<long long>(q)) == 1 && record->GetTorusCount() == 1
               ? std::string()
               : "a filling (" + std::to_string(p) + "," + std::to_string(q) + ")";
  // A single cusp matrix, either zero or of determinant ±1, on a one-torus record.
  if (GetAtomKey(code, key, m) != 0)
    return (Zero(m) || Invertible(m)) && record->GetTorusCount() == 1 ? std::string() : "a cusp matrix";
  int tori = 0;
  std::int32_t matrices[5][4];
  // Several tori are judged only for codes of the multi-atom length; any other code passes.
  if (GetFilledAtoms(code, tori, key, matrices) == 0 || code.CompareLength() != kMultiAtomCodeWords) return {};
  // The code must give exactly as many tori as the record has.
  if (tori != record->GetTorusCount())
    return std::to_string(tori) + " tori of an atom of " + std::to_string(record->GetTorusCount());
  for (int i = 0; i < tori; ++i) {
    const std::int32_t* t = matrices[i];
    // As printed: free with its matrix, or filled along (t[1], t[3]).
    if (t[0] != 0 || t[2] != 0) {
      // A torus with t[0] or t[2] set counts as free, so its whole matrix must be invertible.
      if (!Invertible(t)) return "a free torus's matrix";
    } else if ((t[1] != 0 || t[3] != 0) && std::gcd(static_cast<long long>(t[1]), static_cast<long long>(t[3])) != 1) {
      // Otherwise a nonzero slope (t[1], t[3]) must be coprime; (0,0) passes.
      return "a filling (" + std::to_string(t[1]) + "," + std::to_string(t[3]) + ")";
    }
  }
  return {};
}

// The gluings of a molecule: invertible, or zero at an open torus.
std::string MoleculeGluingFault(const TObjectTable& m) {
  // Returns the first bad gluing found. A zero matrix is accepted only on a virtual edge.
  for (const THandle& e : MoleculeEdges(m)) {
    const TIntQuad g = TMoleculeEdge::GluingQuad(e);
    const std::int32_t matrix[4] = {g.a, g.b, g.c, g.d};
    if (Invertible(matrix) || (Zero(matrix) && TMoleculeEdge::EdgeType(e) == kVirtualMoleculeEdge)) continue;
    return "a gluing (" + std::to_string(g.a) + " " + std::to_string(g.b) + ") (" + std::to_string(g.c) + " " +
           std::to_string(g.d) + ")";
  }
  return {};
}

}  // namespace

// Collects one line per fault, "entry k: what", with k one-based. Table-wide faults pass -1 and so
// print as "entry 0". An empty result means nothing impossible was found.
std::string ImpossibleValues(TManifoldTable& table) {
  std::string found;
  auto note = [&found](int entry, const std::string& what) {
    found += "entry " + std::to_string(entry + 1) + ": " + what + "\n";
  };
  // Source names must be distinct, since a repeat fails the set insert.
  std::set<std::string> names;
  for (int i = 0; table.GetSourceName(i) != nullptr; ++i) {
    if (!names.insert(*table.GetSourceName(i)).second) note(-1, "a source name twice");
  }
  const int n = table.CountEntries();
  // The work counters: at most the full sum and its trivial part of each
  // presentation at each order.
  long long presentations = 0;
  // Counts every presentation of every entry, following each chain through GetNextPresentation.
  for (int i = 0; i < n; ++i)
    for (int p = 0; p < table.CountEntryPresentations(i); ++p)
      for (TManifoldDescription* c = table.GetEntry(i, p); c != nullptr; c = c->GetNextPresentation()) ++presentations;
  const TDuplicateStatistics& work = table.Statistics();
  // For each order r, the three counters are summed in long long and must not pass four times the
  // presentation count; with 5 presentations the bound is 20.
  for (std::size_t r = 0; r < work.computed.size(); ++r)
    if (static_cast<long long>(work.computed[r]) + work.overflow[r] + work.outOfTime[r] > 4 * presentations)
      note(-1, "state sums " + std::to_string(work.computed[r]) + ", " + std::to_string(work.overflow[r]) + " and " +
                   std::to_string(work.outOfTime[r]));
  for (int i = 0; i < n; ++i) {
    const std::vector<std::int32_t>* homology = table.GetEntryHomology(i);
    if (homology != nullptr) {
      // A lone 1 stands for the trivial group. Any other list must hold no negative summand and no
      // 1, so {2,1} is noted.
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
      // The printed sets must show no '?' and no "empty".
      if (text.find('?') != std::string::npos || text.find("empty") != std::string::npos) note(i, "surfaces " + text);
      for (int k = 0; k < surfaces->Count(); ++k)
        for (int e = 0; e < surfaces->At(k)->Count(); ++e) {
          const TPackedRecordEntry& entry = surfaces->At(k)->Entry(e);
          // Keyed entries must have key1 of 0 or 1 and key2 of at most 2.
          if (entry.IsKeyed() && (entry.key1 < 0 || entry.key1 > 1 || entry.key2 > 2))
            note(i, "a surface (" + std::to_string(entry.key1) + ", " + std::to_string(entry.key2) + ")");
        }
    }
    // A non-orientable closed surface needs H_1(M; Z_2) != 0, and RP^2 in a
    // closed manifold of finite H_1 a summand Z_2; names of lens spaces and
    // graph manifolds are those of closed manifolds.
    if (const TPackedRecordListSet* surfaces = table.GetEntrySurfaces(i); surfaces != nullptr && homology != nullptr) {
      // mod2: some summand is even, Z (0) included. once: some summand is 2 mod 4. finite: no Z
      // summand. For {6}, all three hold; for {4}, once is false.
      bool mod2 = false, once = false, finite = true;
      for (std::int32_t x : *homology) {
        mod2 = mod2 || x % 2 == 0;
        once = once || x % 4 == 2;
        finite = finite && x != 0;
      }
      // Only a lens or compound entry without a further summand counts as closed here.
      const int type = table.GetEntry(i)->GetTypeCode();
      const bool closed =
          (type == kLensCode || type == kCompoundCode) && table.GetEntry(i)->GetNextSummand() == nullptr;
      for (int k = 0; k < surfaces->Count(); ++k)
        for (int e = 0; e < surfaces->At(k)->Count(); ++e) {
          const TPackedRecordEntry& surface = surfaces->At(k)->Entry(e);
          // Only keyed entries with key1 0 are judged here.
          if (!surface.IsKeyed() || surface.key1 != 0) continue;
          // With {4} on a closed lens entry, a key2 of 1 is noted, because once is false.
          if (!mod2 || (surface.key2 == 1 && closed && finite && !once))
            note(i, "a non-orientable surface of characteristic " + std::to_string(surface.key2) + " for H_1=" +
                        SweepGroupText(*homology));
        }
    }
    // A list counts a surface; a surface of a spine of V vertices meets
    // each of its 2V edges at most once.
    if (const TPackedRecordListSet* surfaces = table.GetEntrySurfaces(i); surfaces != nullptr) {
      // V is the largest complexity among the entry's presentations.
      int vertices = 0;
      for (int p = 0; p < table.CountEntryPresentations(i); ++p)
        for (TManifoldDescription* c = table.GetEntry(i, p); c != nullptr; c = c->GetNextPresentation())
          vertices = std::max(vertices, c->GetComplexity());
      for (int k = 0; k < surfaces->Count(); ++k) {
        // Each list's first fields must sum to more than zero.
        if (surfaces->At(k)->SumFirstFields() == 0) note(i, "a list of no surface");
        for (int e = 0; e < surfaces->At(k)->Count(); ++e) {
          const TPackedRecordEntry& entry = surfaces->At(k)->Entry(e);
          // With V = 3, a key2 below -6 is noted.
          if (entry.IsKeyed() && entry.key2 < -2 * vertices)
            note(i, "a surface of characteristic " + std::to_string(entry.key2) + " in " + std::to_string(vertices) +
                        " vertices");
        }
      }
    }
    // The epsilon text: a value of Z[eps] and the words of its forms.
    for (char c : *table.GetEntryInvariantText(i))
      if (std::string_view("0123456789eps+-(){} ,\r\nnonthickablud").find(c) == std::string_view::npos)
        note(i, "an epsilon text with '" + std::string(1, c) + "'");
    // A duplicate must name another entry inside the table, never the entry itself.
    const std::vector<int>& duplicates = *table.GetEntryDuplicates(i);
    for (int d : duplicates)
      if (d < 0 || d >= n || d == i) note(i, "a duplicate " + std::to_string(d));
    // Relation codes are accepted only in 0..3.
    for (int r : *table.GetEntryRelations(i))
      if (r < 0 || r > 3) note(i, "a relation " + std::to_string(r));
    for (int p = 0; p < table.CountEntryPresentations(i); ++p) {
      for (TManifoldDescription* c = table.GetEntry(i, p); c != nullptr; c = c->GetNextPresentation()) {
        // A name promises its group.
        std::vector<std::int32_t> named;
        // Judged only where the entry has a nonempty homology and NamedHomology reads a group from
        // the name.
        if (homology != nullptr && !homology->empty() && NamedHomology(*c, named) != 0 &&
            HomologyGroupsEqual(named, *homology) == 0)
          note(i, "a name with H_1=" + SweepGroupText(named) + " for H_1=" + SweepGroupText(*homology));
        // Every summand of every presentation is judged on its own.
        for (const TManifoldDescription* s = c; s != nullptr; s = s->GetNextSummand()) {
          const TPieceCode& code = s->GetPieceCode();
          // Piece types are accepted only in 0..20.
          if (code.Type() < 0 || code.Type() > 20) note(i, "type " + std::to_string(code.Type()));
          if (std::string fault = AtomNameFault(code); !fault.empty()) note(i, fault);
          // Open pieces have no geometry, spine records none but a
          // reducible one's or a volume's.
          const int geometry = code.Word(kCodeGeometry);
          // Types 11..17 must have geometry 0. Spine records may have only 0, 1 or 9.
          if ((code.Type() >= 11 && code.Type() <= 17 && geometry != 0) ||
              (code.Type() == kSpineRecordCode && geometry != 0 && geometry != 1 && geometry != 9))
            note(i, "type " + std::to_string(code.Type()) + " of geometry " + std::to_string(geometry));
          std::vector<std::int32_t> word;
          std::int32_t monodromy[4];
          // A bundle's monodromy must have determinant ±1.
          if (s->GetBundleMatrices(word, monodromy) != 0 && !Invertible(monodromy)) note(i, "a monodromy");
          if (s->GetMolecule() != nullptr) {
            if (std::string fault = MoleculeGluingFault(*s->GetMolecule()); !fault.empty()) note(i, fault);
            for (const THandle& v : MoleculeVertices(*s->GetMolecule())) {
              const int type = TMoleculeVertex::AtomType(v);
              // Only four atom types may stand at a molecule vertex.
              if (type != kSolidTorusAtom && type != kExceptionalAtom && type != kVirtualAtom && type != kSeifertAtom)
                note(i, "an atom of type " + std::to_string(type));
            }
            for (const THandle& v : MoleculeVertices(*s->GetMolecule()))
              for (int k = 0; k < TMoleculeVertex::PairCount(v); ++k) {
                int a = 0, b = 0;
                TMoleculeVertex::PairAt(v, k, a, b);
                // The pair (0,0) is skipped; any other fibre pair must be coprime.
                if ((a != 0 || b != 0) && std::gcd(static_cast<long long>(a), static_cast<long long>(b)) != 1)
                  note(i, "a fibre (" + std::to_string(a) + "," + std::to_string(b) + ")");
              }
          }
          // Complexity is accepted in -1..65535.
          if (s->GetComplexity() < -1 || s->GetComplexity() > 65535)
            note(i, "complexity " + std::to_string(s->GetComplexity()));
          // Geometry words are accepted only in 0..9.
          if (code.Word(kCodeGeometry) < 0 || code.Word(kCodeGeometry) > 9) note(i, "a geometry");
          int lp = 0, lq = 0;
          // The lens parameters must be non-negative and coprime, and q must already be the form
          // that NormalLensParameter returns.
          if (s->GetLensParameters(lp, lq) != 0 &&
              (lp < 0 || lq < 0 || std::gcd(lp, lq) != 1 || NormalLensParameter(lp, lq) != lq))
            note(i, "L(" + std::to_string(lp) + "," + std::to_string(lq) + ")");
          if (const char* signature = GetPieceCodeSecondText(code); signature != nullptr) {
            int value = 0;
            // Every character of the second text must be one that ReadIsoSigChar reads; each one
            // it refuses is noted.
            for (const char* ch = signature; *ch != '\0'; ++ch)
              if (ReadIsoSigChar(*ch, value) == 0) note(i, "a signature " + std::string(signature));
          }
          // Sources are read until GetSource returns 0. The name must exist in the table, the
          // position must be at least -1, and sub must be -1.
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

// One target table is reused for every load. A stride of 13 changes bytes 0, 13, 26 and so on; a
// stride of 1 changes every byte. Returns how many changed files loaded.
int SweepTableFile(const std::string& bytes, bool hashed, const char* what, std::size_t stride) {
  TManifoldTable target;
  const unsigned char masks[] = {0x01, 0x80, 0xFF, 0x10, 0x7F};
  int loaded = 0;
  // On a hashed file the last eight bytes are the hash; they are rewritten for each change and
  // never flipped themselves.
  const std::size_t end = hashed ? bytes.size() - 8 : bytes.size();
  for (std::size_t at = 0; at < end; at += stride) {
    std::string damaged = bytes;
    // The mask is chosen by position: byte 13 gives 13 % 5 = 3, so it is XORed with 0x10.
    damaged[at] = static_cast<char>(static_cast<unsigned char>(damaged[at]) ^ masks[at % 5]);
    if (hashed) {
      // The hash covers every byte before it and is stored low byte first.
      const std::uint64_t hash = Fnv1a64(std::string_view(damaged).substr(0, end));
      for (std::size_t k = 0; k < 8; ++k) damaged[end + k] = static_cast<char>((hash >> (8 * k)) & 0xFF);
    }
    if (target.LoadBinaryBytes(damaged, "changed.bin") == 0) {
      // A refusal must always come with a reason.
      EXPECT_FALSE(target.LoadError().empty());
      continue;
    }
    ++loaded;
    // A loaded table must hold no impossible value, and its saved bytes must load again.
    const std::string impossible = ImpossibleValues(target);
    EXPECT_EQ(impossible, "") << what << ": byte " << at;
    const std::string saved = target.SaveBinaryBytes();
    TManifoldTable again;
    EXPECT_EQ(again.LoadBinaryBytes(saved, "saved.bin"), 1) << what << ": byte " << at << ": " << again.LoadError();
  }
  return loaded;
}

// Writes the word low byte first, so 0x01000000 becomes 00 00 00 01, then rewrites the hash if
// asked.
std::string ForgeWord(std::string bytes, std::size_t at, std::uint32_t value, bool hashed) {
  for (std::size_t k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
  if (hashed) {
    const std::size_t end = bytes.size() - 8;
    const std::uint64_t hash = Fnv1a64(std::string_view(bytes).substr(0, end));
    for (std::size_t k = 0; k < 8; ++k) bytes[end + k] = static_cast<char>((hash >> (8 * k)) & 0xFF);
  }
  return bytes;
}

// Keeps only the part before the closing block, as SplitTableFile divides the file; that part has
// no hash.
std::string WithoutClosingBlock(const std::string& bytes) { return std::string(SplitTableFile(bytes).table); }

// Little-endian bytes of a signed word: -1 gives FF FF FF FF.
std::string WordBytes(std::int32_t value) {
  std::string bytes(4, '\0');
  for (std::size_t k = 0; k < 4; ++k)
    bytes[k] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * k)) & 0xFF);
  return bytes;
}

// Finds the code's words, from kCodeType up to its compare length, as one run of bytes. The run
// must occur exactly once. For word kCodeType+2 the result is the run's start plus 8.
std::size_t CodeWordOffset(const std::string& bytes, const TPieceCode& code, int word) {
  std::string words;
  for (int k = kCodeType; k < code.CompareLength(); ++k) words += WordBytes(code.Word(k));
  const std::size_t at = bytes.find(words);
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ(bytes.find(words, at + 1), std::string::npos);
  return at + 4 * static_cast<std::size_t>(word - kCodeType);
}

// The genuine table is loaded first, so each refusal can be shown to leave it byte for byte as it
// was. The error must be the fixed prefix followed by exactly the forgery's message.
void ExpectForgeriesRefused(const std::string& genuine, const std::vector<TForgedTable>& forgeries) {
  for (const TForgedTable& f : forgeries) {
    SCOPED_TRACE(f.what);
    TManifoldTable target;
    ASSERT_EQ(target.LoadBinaryBytes(genuine, "genuine.bin"), 1) << target.LoadError();
    const std::string before = target.SaveBinaryBytes();
    EXPECT_EQ(target.LoadBinaryBytes(f.bytes, "f.bin"), 0);
    EXPECT_EQ(target.LoadError(), "Unable to load table from 'f.bin'! " + f.message);
    EXPECT_EQ(target.SaveBinaryBytes(), before);
  }
}

int ForgeTableWords(const std::string& file, const char* what, std::size_t first, std::size_t stride,
                    const std::vector<TForgedWord>& values, bool closingBlock) {
  // Without the closing block the file carries no hash, so ForgeWord leaves the end alone.
  const std::string bytes = closingBlock ? file : WithoutClosingBlock(file);
  TManifoldTable target;
  EXPECT_EQ(target.LoadBinaryBytes(bytes, "genuine.bin"), 1) << what << ": " << target.LoadError();
  const std::string before = target.SaveBinaryBytes();
  const int entries = target.CountEntries();
  int loaded = 0;
  const std::size_t end = closingBlock ? bytes.size() - 8 : bytes.size();
  // Words start at first, first+stride and so on, up to the hash or the file's end.
  for (std::size_t at = first; at + 4 <= end; at += stride) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k) word |= std::uint32_t{static_cast<unsigned char>(bytes[at + k])} << (8 * k);
    for (const TForgedWord& forge : values) {
      const std::uint32_t value = forge(word);
      // A forged value equal to the present word would test nothing, so it is skipped.
      if (value == word) continue;
      const std::string forged = ForgeWord(bytes, at, value, closingBlock);
      if (target.LoadBinaryBytes(forged, "forged.bin") == 0) {
        // Refused with the reason, the table loaded before kept whole.
        EXPECT_EQ(target.LoadError().rfind("Unable to load table from 'forged.bin'! ", 0), 0u)
            << what << ": word " << at << " := " << value << ": " << target.LoadError();
        // The prefix is 40 characters, so a length above 45 asks for a reason of at least six
        // characters.
        EXPECT_GT(target.LoadError().size(), 45u);
        // The entry count of the genuine table must survive the refusal.
        EXPECT_EQ(target.CountEntries(), entries) << what << ": word " << at;
        continue;
      }
      ++loaded;
      // A table the program could have written: no value it cannot hold,
      // and saved it reads back and saves again as the same bytes.
      EXPECT_EQ(ImpossibleValues(target), "") << what << ": word " << at << " := " << value;
      const std::string saved = target.SaveBinaryBytes();
      TManifoldTable again;
      EXPECT_EQ(again.LoadBinaryBytes(saved, "saved.bin"), 1) << what << ": word " << at << ": " << again.LoadError();
      EXPECT_EQ(again.SaveBinaryBytes(), saved) << what << ": word " << at << " := " << value;
      // Back to the genuine table for the next forgery.
      EXPECT_EQ(target.LoadBinaryBytes(bytes, "genuine.bin"), 1);
    }
  }
  // After all forgeries, the target must save exactly as the genuine table did.
  EXPECT_EQ(target.SaveBinaryBytes(), before) << what;
  return loaded;
}

const std::vector<TForgedWord>& ForgedWordValues() {
  // Ten forgers. The arithmetic ones wrap as unsigned, so w - 1 on 0 gives 0xFFFFFFFF, which reads
  // as -1 in a signed word.
  static const std::vector<TForgedWord> values = {
      [](std::uint32_t w) { return w + 1; },  // one more or less: a piece code's own sum allows
      [](std::uint32_t w) { return w - 1; },  // for its reducibility word
      [](std::uint32_t) { return 0u; },
      [](std::uint32_t) { return 1u; },
      [](std::uint32_t) { return 0xFFFFFFFFu; },
      [](std::uint32_t) { return 3u; },
      [](std::uint32_t) { return 0xFEu; },
      [](std::uint32_t w) { return w ^ 0x100u; },
      [](std::uint32_t) { return 0x7FFFFFFFu; },
      [](std::uint32_t) { return 0x01000000u; },
  };
  return values;
}

const std::string& DuplicatesTableBytes() {
  // A function-local static, built on first use and then shared by every test in the process.
  static const std::string bytes = SeriesTableBytes(kDuplicatesSeries, DuplicateControlOptions());
  return bytes;
}

const std::string& SurfacesTableBytes() {
  // Surface search over three items, without duplicate control.
  static const std::string bytes = SeriesTableBytes("cPcbbbqxh\ncPcbbbahh\nbkaajn\n", SurfaceSearchOptions());
  return bytes;
}

const std::string& AtomsAndSurfacesTableBytes() {
  static const std::string bytes = [] {
    TOptionValues options = DuplicateControlOptions();
    options.EnumerationOfManifoldsSearchForSurfaces = 1;
    return SeriesTableBytes(kAtomsAndSurfacesSeries, options);
  }();
  return bytes;
}

const std::string& BundleTableBytes() {
  static const std::string bytes = SeriesTableBytes(kBundleSeries, SurfaceSearchOptions());
  return bytes;
}

const std::string& CuspedTableBytes() {
  static const std::string bytes = SeriesTableBytes(kCuspedSeries, SurfaceSearchOptions());
  return bytes;
}

const std::string& SpineRecordsTableBytes() {
  // Defaults with recognition mode 4; the series holds lens spaces, a Seifert manifold and table
  // atoms.
  static const std::string bytes = [] {
    TOptionValues options = DefaultOptions();
    options.EnumerationOfManifoldsRecognitionMode = 4;
    return SeriesTableBytes(kSpineRecordsSeries, options);
  }();
  return bytes;
}

const std::string& GraphManifoldsTableBytes() {
  static const std::string bytes = SeriesTableBytes(kGraphManifoldsSeries, DefaultOptions());
  return bytes;
}

const std::string& HeegaardTableBytes() {
  static const std::string bytes = SeriesTableBytes(kHeegaardSeries, DefaultOptions());
  return bytes;
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string TableFixtureBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Both fixture paths are built from the SORVELIN_TEST_DATA_DIR definition.
fs::path TableFixtureFolder() { return fs::path(SORVELIN_TEST_DATA_DIR) / "tables"; }

fs::path OlderLayoutTableFile() {
  return fs::path(SORVELIN_TEST_DATA_DIR) / ".." / "fuzz" / "corpus" / "table" / "sorted_table";
}
