// Separating curves of the diagrams of a table, and surface statistics of
// table entries (see the header).
//
// A third curve added to a genus-2 diagram so that it separates the surface
// into the two halves the diagram's curves live in is a separating curve of
// the manifold's Heegaard splitting; its diagram, minimised, is an invariant
// of the splitting that the driver collects over a whole table. The set of
// distinct results is a sorted growable array (no fixed bound), and each
// output file is rewritten or appended as a whole step, so a stopped run
// leaves consistent files.
//
// The surface prediction for Seifert manifolds: a closed non-orientable or
// orientable surface of odd Euler characteristic exists in a Seifert manifold
// according to the parities of its exceptional fibres; the rules below are
// the arithmetic of that criterion as a research experiment uses it, compared
// with what the surface search stored.
#include "series/separating_curves.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "foundation/output.h"
#include "foundation/packed_record_list.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "recognition/heegaard_store.h"
#include "model/molecule_vertex.h"
#include "model/object_header.h"
#include "model/object_table.h"
#include "recognition/manifold_description.h"
#include "recognition/piece_code.h"
#include "recognition/result_printer.h"
#include "recognition/result_table.h"
#include "series/heegaard_experiments.h"
#include "series/heegaard_level_search.h"

namespace {

namespace fs = std::filesystem;

void Put16(std::vector<unsigned char>& out, unsigned v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

bool WriteWhole(const fs::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

bool Append(const fs::path& path, const std::vector<unsigned char>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::app);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace

std::vector<unsigned char> DiagramFileRecord(const THeegaardDiagram& d) {
  std::vector<unsigned char> out;
  for (std::uint16_t v : DiagramRecordOf(d)) Put16(out, v);
  const auto kind = static_cast<std::uint32_t>(d.Kind());
  Put16(out, kind & 0xFFFF);
  Put16(out, kind >> 16);
  out.resize(32, 0);
  return out;
}

void MinimizeHeegaardDiagram(THeegaardDiagram& diagram) {
  diagram.FreeCurveArray();
  diagram.Normalize();
  for (;;) {
    if (diagram.ArcSum() > THeegaardDiagramStore::kMaxArcSum) return;
    THeegaardDiagramStore store;
    store.InitDiagramStore();
    THeegaardLevelSettings settings;
    settings.maxLevel = kMinimizeLevels;
    if (SearchHeegaardLevels(store, diagram, kLevelsSmaller, nullptr, settings) != kLevelsLessFound) return;
    const THeegaardDiagram* smaller = store.GetDiagramItem(store.GetDiagramCount() - 1);
    if (smaller == nullptr) return;
    const int kind = diagram.Kind();
    diagram.CopyFrom(*smaller);
    diagram.SetParent(nullptr).SetTag(-1).SetTag2(0);
    diagram.SetKind(kind);
  }
}

TSeparatingCurvesSummary SeparatingCurvesDriver(const TManifoldTable& table, const std::string& folder,
                                                int maxComplexity) {
  TSeparatingCurvesSummary summary;
  const fs::path dir(folder);
  // The files of an earlier run in the folder stay: this run's names get
  // "-2", "-3", ... before the extension, one number for all seven files.
  const std::vector<std::string> names = {"SeparatingCurvesReport.txt", "SourceDiagrams.bin",
                                          "SeparatingCurves.bin", "MinimizedSeparatingCurves.bin",
                                          "ResultArray.bin", "MinimizedSeparatingCurvesArray.txt",
                                          "SeparatingCurves.log"};
  std::string suffix;
  auto named = [&dir, &suffix](const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dir / (name.substr(0, dot) + suffix + name.substr(dot));
  };
  for (int number = 2; std::any_of(names.begin(), names.end(), [&](const std::string& n) {
         // A name that cannot be looked at is left to the write below,
         // which names it and why.
         std::error_code code;
         return fs::exists(named(n), code);
       });
       ++number)
    suffix = "-" + std::to_string(number);
  summary.fileSuffix = suffix;
  const fs::path reportPath = named(names[0]);
  const fs::path sources = named(names[1]);
  const fs::path splits = named(names[2]);
  const fs::path minimized = named(names[3]);
  const fs::path resultArray = named(names[4]);
  const fs::path resultText = named(names[5]);
  const fs::path logPath = named(names[6]);
  for (const fs::path& p : {reportPath, sources, splits, minimized}) {
    if (!WriteWhole(p, std::string())) {
      summary.error = p.string();
      return summary;
    }
  }
  std::string report;
  unsigned running = 0;
  auto fail = [&summary](const fs::path& p) {
    summary.error = p.string();
    return summary;
  };
  for (int m = 0; m < table.CountEntries() && !summary.stopped; ++m) {
    ++summary.manifolds;
    const TManifoldDescription* head = table.GetEntry(m);
    report += "Manifold " + std::to_string(m + 1) + "\r\n";
    if (head != nullptr) {
      TOutput printed;
      PrintAssemblyResult(printed, *head, 2, std::string(), false, std::string());
      report += printed.Text();
    }
    report += "\r\n";
    unsigned within = 0;
    for (int p = 0; p < table.CountEntryPresentations(m) && !summary.stopped; ++p) {
      const TManifoldDescription* d = table.GetEntry(m, p);
      if (d == nullptr) continue;
      int nameIndex = 0, at = 0, sub = 0;
      for (int k = 0; d->GetSource(k, nameIndex, at, sub) != 0 && !summary.stopped; ++k) {
        const std::string* name = table.GetSourceName(nameIndex);
        if (name == nullptr) continue;
        ++within;
        ++running;
        const std::string text = "Heegaard " + *name;
        ShowStatusText((std::to_string(m + 1) + " " + std::to_string(within) + " " + std::to_string(running) + " " +
                        text)
                           .c_str());
        THeegaardDiagram source;
        const char* end = nullptr;
        if (source.ParseText(text.c_str(), end) == 0) {
          ++summary.unreadable;
          report += std::to_string(running) + " (" + std::to_string(within) + ")\r\n" + text + " unreadable\r\n\r\n";
          continue;
        }
        ++summary.names;
        report += std::to_string(running) + " (" + std::to_string(within) + ")\r\n" + HeegaardParametersText(source) + "\r\n";
        if (!Append(sources, DiagramFileRecord(source))) return fail(sources);
        THeegaardDiagram split;
        TOutput scratch;
        int found = 0;
        try {
          found = FindDiagramBySplitting(scratch, split, source, maxComplexity);
        } catch (const TComputationStopped&) {
          summary.stopped = true;
          report += "stopped\r\n";
          break;
        }
        if (found == 0) {
          // Still one record per name in each file, so that the k-th record
          // of all three belongs to the k-th name: 32 zero bytes, a diagram
          // without arcs, which no split is (its a0 and a5 are odd).
          ++summary.failures;
          const std::vector<unsigned char> none(32, 0);
          if (!Append(splits, none)) return fail(splits);
          if (!Append(minimized, none)) return fail(minimized);
          report += std::string(scratch.Text()) + "\r\n";
          if (!WriteWhole(reportPath, report)) return fail(reportPath);
          if (HeegaardStopRequested()) summary.stopped = true;
          continue;
        }
        if (!Append(splits, DiagramFileRecord(split))) return fail(splits);
        report += HeegaardParametersText(split) + "\r\n";
        try {
          MinimizeHeegaardDiagram(split);
        } catch (const TComputationStopped&) {
          summary.stopped = true;
        }
        if (!Append(minimized, DiagramFileRecord(split))) return fail(minimized);
        report += HeegaardParametersText(split);
        auto less = [](const THeegaardDiagram& x, const THeegaardDiagram& y) {
          return DiagramRecordOf(x) < DiagramRecordOf(y);
        };
        auto it = std::lower_bound(summary.results.begin(), summary.results.end(), split, less);
        if (it == summary.results.end() || DiagramRecordOf(*it) != DiagramRecordOf(split)) {
          summary.results.insert(it, split);
          std::string bytes;
          std::string lines;
          for (const THeegaardDiagram& r : summary.results) {
            const std::vector<unsigned char> record = DiagramFileRecord(r);
            bytes.append(record.begin(), record.begin() + 16);
            lines += HeegaardParametersText(r) + "\r\n";
          }
          if (!WriteWhole(resultArray, bytes)) return fail(resultArray);
          if (!WriteWhole(resultText, lines)) return fail(resultText);
          report += " New! " + std::to_string(summary.results.size());
        }
        report += "\r\n\r\n";
        if (!WriteWhole(reportPath, report)) return fail(reportPath);
        if (HeegaardStopRequested()) summary.stopped = true;
      }
    }
    if (m % 25 == 0) {
      const std::string log =
          std::to_string(m + 1) + "\r\n" + std::to_string(summary.results.size()) + "\r\n";
      if (!WriteWhole(logPath, log)) return fail(logPath);
    }
  }
  if (!WriteWhole(reportPath, report)) return fail(reportPath);
  return summary;
}

int CountEntrySurfaces(const TPackedRecordListSet* set, unsigned& all, unsigned& orientable, unsigned& odd) {
  all = orientable = odd = 0;
  if (set == nullptr) return 0;
  for (int i = 0; i < set->Count(); ++i) {
    const TPackedRecordList* member = set->At(i);
    if (member == nullptr) continue;
    const TPackedRecordList& list = *member;
    for (int k = 0; k < list.Count(); ++k) {
      const TPackedRecordEntry& e = list.Entry(k);
      all += e.multiplicity;
      if (!e.IsKeyed()) continue;
      if (e.key1 == 1) orientable += e.multiplicity;
      if (e.key2 % 2 != 0) odd += e.multiplicity;
    }
  }
  return set->Count();
}

int PurgeTableEntries(TManifoldTable& table) {
  int removed = 0;
  // Backwards, so that a removal does not move the entries still to visit.
  for (int i = table.CountEntries() - 1; i >= 0; --i) {
    unsigned all = 0, orientable = 0, odd = 0;
    CountEntrySurfaces(table.GetEntrySurfaces(i), all, orientable, odd);
    if (odd == 0) {
      table.RemoveEntry(i);
      ++removed;
    }
  }
  return removed;
}

int PredictSeifertSurfaceClass(int& count, int n, const long long* alpha, const long long* beta) {
  if (n < 2 || alpha == nullptr || beta == nullptr) return 0;
  const int pairs = n - 1;
  int cls = 0;
  std::vector<long long> evens;
  for (int k = 0; k < pairs; ++k)
    if (alpha[k] % 2 == 0) evens.push_back(alpha[k]);
  for (std::size_t x = 0; x < evens.size() && cls == 0; ++x)
    for (std::size_t y = x + 1; y < evens.size(); ++y)
      if (std::llabs((evens[x] + evens[y]) % 4) == 2) cls = 3;
  const int e = static_cast<int>(evens.size());
  if (e > 1) count = e - 1 < 31 ? (1 << (e - 1)) - 1 : 0x7FFFFFFF;
  if (cls == 0 && e > 0) {
    if (e == 1) {
      cls = 1;
      count = 0;
    } else {
      cls = 2;
    }
  }
  if (cls != 0) return cls;
  // Every alpha odd: the last fibre is folded into the first.
  std::vector<long long> b(beta, beta + pairs);
  long long folded = 0;
  if (__builtin_mul_overflow(alpha[0], beta[n - 1], &folded) || __builtin_add_overflow(b[0], folded, &b[0])) return 0;
  int oddBetas = 0;
  for (long long v : b) oddBetas += v % 2 != 0 ? 1 : 0;
  if (oddBetas % 2 != 0) {
    count = 0;
    return 1;
  }
  long long s = 0;
  long long sign = 1;
  for (int k = 0; k < pairs; ++k) {
    long long term = b[static_cast<std::size_t>(k)];
    if (term % 2 != 0) {
      if (__builtin_add_overflow(term, sign * alpha[k], &term)) return 0;
      sign = -sign;
    }
    if (__builtin_add_overflow(s, term, &s)) return 0;
  }
  if (std::llabs(s % 4) == 2) {
    count = 1;
    return 3;
  }
  if (s % 4 == 0) {
    count = 1;
    return 2;
  }
  return 0;
}

TSeifertSurfaceCheck CheckSeifertSurfaceCounts(const TManifoldTable& table) {
  TSeifertSurfaceCheck check;
  for (int i = 0; i < table.CountEntries(); ++i) {
    const TManifoldDescription* d = table.GetEntry(i);
    if (d == nullptr || d->GetTypeCode() != kSeifertCode) continue;
    TObjectTable* molecule = d->GetMolecule();
    if (molecule == nullptr) continue;
    TObjectHeader* vertex = molecule->NthOfKind(kMoleculeVertexKind, 0);
    if (vertex == nullptr || TMoleculeVertex::Classify(vertex) != 1) continue;
    std::vector<long long> alpha;
    std::vector<long long> beta;
    bool allOdd = true;
    for (int k = 0; k < TMoleculeVertex::PairCount(vertex); ++k) {
      int a = 0, b = 0;
      if (TMoleculeVertex::PairAt(vertex, k, a, b) == 0) continue;
      alpha.push_back(a);
      beta.push_back(b);
      allOdd = allOdd && a % 2 != 0;
    }
    if (!allOdd || alpha.empty()) continue;
    ++check.entries;
    int count = 0;
    const int predicted = PredictSeifertSurfaceClass(count, static_cast<int>(alpha.size()), alpha.data(), beta.data());
    unsigned all = 0, orientable = 0, odd = 0;
    CountEntrySurfaces(table.GetEntrySurfaces(i), all, orientable, odd);
    const int stored = all == 0 ? 1 : (odd != 0 ? 3 : 2);
    if (predicted == stored) ++check.agreements;
  }
  return check;
}
