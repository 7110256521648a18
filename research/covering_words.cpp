/*
 * Cuts text into named words: each "MV" starts a name that ends at the next '$', and the word is
 * the next run of lowercase letters. Any failure stops the scan, keeping the words found so far.
 */
#include "research/covering_words.h"

#include <algorithm>

std::vector<TNamedWord> SplitNamedWords(const std::string& text, std::string* error) {
  std::vector<TNamedWord> words;
  auto lineOf = [&text](std::size_t at) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
  };
  auto isLetter = [](char c) { return c >= 'a' && c <= 'z'; };
  std::size_t at = text.find("MV");
  while (at != std::string::npos) {
    const std::size_t dollar = text.find('$', at);
    if (dollar == std::string::npos) {
      // With no line end after the name, find gives npos and substr takes the rest of the text.
      if (error) *error = "line " + std::to_string(lineOf(at)) + ": the name '" + text.substr(at, text.find('\n', at) - at) + "' has no '$' after it";
      return words;
    }
    std::size_t begin = dollar + 1;
    while (begin < text.size() && !isLetter(text[begin])) ++begin;
    std::size_t end = begin;
    while (end < text.size() && isLetter(text[end])) ++end;
    if (begin == end) {
      if (error) *error = "line " + std::to_string(lineOf(dollar)) + ": no word after the '$' of '" + text.substr(at, dollar - at) + "'";
      return words;
    }
    std::string name = text.substr(at, dollar - at);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r' || name.back() == '\n')) {
      name.pop_back();
    }
    words.push_back({name, text.substr(begin, end - begin), lineOf(at)});
    // The search resumes after the word, so a name can follow on the same line.
    at = text.find("MV", end);
  }
  return words;
}
