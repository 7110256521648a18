/*
 * Checks FindStrayWord, which returns the first word after a given offset together with its
 * 1-based line, passing over % comments and %% blocks. With passBlock it also passes a
 * triangulation ... end block, but only one that begins a later line and is closed by end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundation/stray_words.h"

TEST(StrayWords, FindsTheFirstWordAfterAPlaceWithItsLine) {
  struct Case {
    const char* text;
    std::size_t from;
    bool passBlock;
    const char* word;  // "" when none is found
    unsigned line;
  };
  const Case cases[] = {
      {"code\nhello world\n", 4, false, "hello", 2},
      {"code % a comment\n%% a block\ncomment %%\n\n", 4, false, "", 0},
      {"code\r\n\r\njunk", 4, false, "junk", 3},
      {"code\rjunk", 4, false, "junk", 2},
      {"code second", 4, false, "second", 1},
      // The signature report's triangulation reads back; a word after it does not.
      {"code\n\t\ttriangulation\n T1(2,3,4) - T2(2,3,4)\n\t\tend\n", 4, true, "", 0},
      {"code\ntriangulation ... end\n", 4, true, "", 0},
      {"code\ntriangulation ... end\nmore\n", 4, true, "more", 3},
      {"code\ntriangulation T1 - T2\n", 4, true, "triangulation", 2},
      {"code\ntriangulation ... end\n", 4, false, "triangulation", 2},
      {"code triangulation ... end\n", 4, true, "triangulation", 1},
  };
  for (const Case& c : cases) {
    const std::optional<TStrayWord> stray = FindStrayWord(c.text, c.from, c.passBlock);
    // An empty expected word means that no stray word may be found.
    if (*c.word == '\0') {
      EXPECT_FALSE(stray.has_value()) << c.text << " -> " << stray->word;
      continue;
    }
    ASSERT_TRUE(stray.has_value()) << c.text;
    EXPECT_EQ(stray->word, c.word) << c.text;
    EXPECT_EQ(stray->line, c.line) << c.text;
  }
  // A word longer than 64 characters comes back cut to 64 with "..." added.
  EXPECT_EQ(FindStrayWord("x " + std::string(100, 'y'), 1)->word, std::string(64, 'y') + "...");
}
