// Every Dehn filling that a search for all presentations prints has the
// first homology of the manifold it names (computed from its atom's spine
// and its slope). The search once listed slopes of another manifold.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "model/homology_normal_form.h"
#include "recognition/filling_homology.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/atom_record.h"

namespace {

constexpr int kNamedHomologyTries = 50;

// The homology list of a printed group ("H_1=Z_5+Z").
std::vector<std::int32_t> PrintedGroup(const std::string& text) {
  std::vector<std::int32_t> list;
  const std::regex summand(R"(Z(_(\d+))?)");
  for (std::sregex_iterator it(text.begin(), text.end(), summand), end; it != end; ++it)
    list.push_back((*it)[2].matched ? std::stoi((*it)[2]) : 0);
  if (list.empty()) list.push_back(1);
  return list;
}

}  // namespace

// Fillings of the first atom with H_1 = Z_5 and Z_55: the second once got
// presentations Q2_1(-2,5) (order 5) and Q2_1(8,5) (order 105).
TEST(NamedHomology, EveryPrintedFillingHasTheManifoldsHomology) {
  const char* inputs[] = {"sLLLzvLwQMQPQbedhjnikkmnqpoqrprraafaaakwwbjabfuhfak",
                          "lLLzLAPQccdcghgkjikjkqsjsfvdqqcob"};
  for (const char* input : inputs) {
    const TCommandResult r = RunCommandOnText(kNamedHomologyTries, std::string(input) + "\n", TOptionValues{});
    ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
    std::smatch h;
    ASSERT_TRUE(std::regex_search(r.shown, h, std::regex(R"(H_1=[Z_0-9+]+)"))) << r.shown;
    const std::vector<std::int32_t> manifold = PrintedGroup(h.str());
    const std::string& shown = r.shown;
    int fillings = 0;
    const std::regex pattern(R"(Dehn filling (Q\d+_\d+)\((-?\d+),(-?\d+)\))");
    for (std::sregex_iterator it(shown.begin(), shown.end(), pattern), end; it != end; ++it) {
      const TTableRecord* record = &RequiredAtomRecord((*it)[1]);
      std::vector<std::int32_t> group;
      if (FillingHomology(*record, std::stoi((*it)[2]), std::stoi((*it)[3]), group) == 0) continue;
      ++fillings;
      EXPECT_EQ(HomologyGroupsEqual(group, manifold), 1) << input << ": " << (*it)[0] << "\n" << shown;
    }
    EXPECT_GE(fillings, 1) << shown;
  }
}

