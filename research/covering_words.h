// Named letter words: a list of spines, each written as a word of lowercase
// letters (a dehydrated triangulation, or any one-word spine text) after its
// name, as `census-convert words` reads them.
//
// Every "MV" in the text starts a name, which runs up to the next '$'; the
// word is the first run of letters a..z after that '$'.
#pragma once

#include <string>
#include <vector>

struct TNamedWord {
  std::string name;  // from "MV" up to the '$' (blanks before it dropped), "MV" included
  std::string word;
  int line = 0;      // where the name begins, from 1
};

// The named words of the text, in text order. A name without a '$' after
// it, or without a word after its '$', ends the list there with *error
// naming the line.
std::vector<TNamedWord> SplitNamedWords(const std::string& text, std::string* error);
