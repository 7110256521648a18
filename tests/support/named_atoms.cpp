/*
 * Looks up table records by printed atom name or by census name, and reads atom names back out of
 * report text. Both maps are built once, from every record of the loaded table, and all three
 * lookups share them.
 */
#include "support/named_atoms.h"

#include <regex>
#include <unordered_map>

#include "recognition/atom_table.h"

namespace {

struct TNames {
  std::unordered_map<std::string, const TTableRecord*> byName;
  std::unordered_map<std::string, const TTableRecord*> byCensus;
};

const TNames& Names() {
  static const TNames names = [] {
    TNames made;
    const TAtomTable& table = LoadAtomTable();
    for (int i = 0; i < table.Count(); ++i) {
      const TTableRecord* record = table.Record(i);
      // emplace keeps the first record when two records format to the same name.
      made.byName.emplace(table.FormatAtomName(record->GetKey()), record);
      if (!record->CensusName().empty()) made.byCensus.emplace(record->CensusName(), record);
    }
    return made;
  }();
  return names;
}

}  // namespace

const TTableRecord* AtomRecordNamed(const std::string& name) {
  const auto it = Names().byName.find(name);
  return it == Names().byName.end() ? nullptr : it->second;
}

std::vector<std::string> NamedAtomCensusNames(const std::string& text) {
  // Group 1 matches names such as Q8_371 or Q4^2_3. Group 2 is the quoted signature, which cannot
  // itself contain a quote.
  static const std::regex named(R"((Q\d+(?:\^\d+)?_\d+) \('([^']*)'\))");
  std::vector<std::string> census;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), named); it != std::sregex_iterator(); ++it) {
    const TTableRecord* record = AtomRecordNamed((*it)[1]);
    census.push_back(record != nullptr && record->AtomSignature() == (*it)[2] ? record->CensusName() : "?");
  }
  return census;
}

std::string PrintedAtomOfCensus(const std::string& census) {
  const auto it = Names().byCensus.find(census);
  if (it == Names().byCensus.end()) return "";
  const TTableRecord* record = it->second;
  return LoadAtomTable().FormatAtomName(record->GetKey()) + " ('" + record->AtomSignature() + "')";
}
