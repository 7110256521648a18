// Texts that begin with a notation's keyword but are no text of it.
//
// Every text that no notation's recogniser accepts is read as a cell
// presentation, and nearly any text is one: "link code 1 -2 end" without its
// "end", or "facets [[1,2,3,4]" too short for the facets recogniser, become
// complexes of one cell. A text that opens with a keyword meant another
// notation, so the cell reader refuses it and says which rule it broke. A
// text of one word shaped as a triangulation code is read as cells; what is
// said of its complex (no special spine) names why the word is no code.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// When the text (comments and blanks skipped, any letter case) begins with
// the keyword of a notation that has a keyword, the refusal naming the keyword
// and the rule of its recogniser; else nothing. Call it only for texts that
// no recogniser accepted.
std::optional<std::string> MisreadNotationKeyword(const char* text);

// When the whole text (comments and blanks skipped) is one word of letters
// and digits, the shape of an isomorphism signature or a dehydrated
// description that is cut short or too long: a note naming the word and
// what keeps it from being either code. Such a text is read as cells, and
// one word gives no special spine; the note goes with what is said of that.
// Empty for any other text.
std::string TriangulationCodeWordNote(const char* text);

// The question put to a text that the cell reader took because no other
// notation's recogniser did: whether it was meant in another notation. The
// aside (may be empty) says more of how the cells were read.
std::string CellPresentationQuestion(std::string_view aside);

// Whether the text (comments and blanks skipped) begins with a word of
// letters directly followed by ":", as a keyword does ("Details:"): no cell
// presentation begins so, as no edge name holds a ":".
bool BeginsWithKeywordAndColon(const char* text);
