// The homology index beside the table of atoms: the shipped index is the
// one the shipped table gives, and an index that no longer fits its table
// (a record's signature changed, a line missing or added) is not used.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "recognition/atom_homology_index.h"
#include "recognition/atom_table.h"

namespace {

// The first records of the shipped table, as a table text of their own.
std::string FirstRecordsText(int records) {
  const std::string_view text = AtomTableText();
  std::size_t end = 0;
  for (int i = 0; i < records; ++i) end = text.find("%*** End of ", end) + 1;
  return std::string(text.substr(0, text.find('\n', end) + 1));
}

TEST(AtomHomologyIndex, ShippedIndexIsTheShippedTablesOwn) {
  const TAtomTable& table = LoadAtomTable();
  ASSERT_GT(table.Count(), 17000);
  std::vector<std::string> read;
  EXPECT_TRUE(ReadAtomHomologyIndex(table, EmbeddedAtomHomologyIndex(), read))
      << "resources/atoms/homologies.txt does not fit the table: regenerate it with "
         "sorvelin_atom_table_generator --homology-index resources/atoms/atoms.txt resources/atoms/homologies.txt";
  EXPECT_TRUE(read == ComputeAtomTableHomologies(table));
  EXPECT_TRUE(AtomHomologyIndexText(table) == EmbeddedAtomHomologyIndex());
}

TEST(AtomHomologyIndex, IndexOfAnotherTableIsNotUsed) {
  const std::string text = FirstRecordsText(3);
  std::string error;
  const TAtomTable table = TAtomTable::FromText(text, error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(table.Count(), 3);
  const std::string index = AtomHomologyIndexText(table);
  std::vector<std::string> read;
  ASSERT_TRUE(ReadAtomHomologyIndex(table, index, read));
  EXPECT_EQ(read, (std::vector<std::string>{"1:5", "1:", "1:5"}));  // m003, m004, m006

  // The second record (m004, Z) given the first one's signature (m003,
  // Z + Z_5): the old index would answer Z for it.
  std::string changedText = text;
  const std::size_t at = changedText.find("cPcbbbiht");
  ASSERT_NE(at, std::string::npos);
  changedText.replace(at, 9, "cPcbbbdxm");
  const TAtomTable changed = TAtomTable::FromText(changedText, error);
  ASSERT_EQ(error, "");
  EXPECT_FALSE(ReadAtomHomologyIndex(changed, index, read));
  EXPECT_TRUE(read.empty());
  EXPECT_EQ(AtomTableHomologies(changed, index), (std::vector<std::string>{"1:5", "1:5", "1:5"}));

  // Indexes of the right head whose lines do not fit it; LF line ends read.
  std::string lf = index;
  for (std::size_t r = lf.find('\r'); r != std::string::npos; r = lf.find('\r')) lf.erase(r, 1);
  const std::string head = index.substr(0, index.find('\n') + 1);
  const struct {
    std::string text;
    bool fits;
  } cases[] = {
      {lf, true},
      {index.substr(0, index.size() - 2), true},  // no line end after the last
      {head + "1:5\r\n1:\r\n", false},            // a line missing
      {index + "1:\r\n", false},                  // a line too many
      {head + "1:5\r\nZ\r\n1:5\r\n", false},       // not a homology text
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadAtomHomologyIndex(table, c.text, read), c.fits);
    EXPECT_EQ(AtomTableHomologies(table, c.text), (std::vector<std::string>{"1:5", "1:", "1:5"}));
  }
}

}  // namespace
