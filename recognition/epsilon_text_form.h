// Whether a text is one that the duplicate control keeps as an entry's
// epsilon invariant (duplicate_control.h, EntryEpsilonText).
//
// The duplicate control compares the texts byte for byte, so a text that no
// computation writes (a misspelt "eps", a sign doubled, a weight in another
// form) would tell two entries apart, or join them, for no reason. The forms
// are few and fixed:
//   - the empty text: the spine gave no invariant (not special, or several
//     boundary spheres with the extended form);
//   - the value, then two CR LF: "3eps+2\r\n\r\n";
//   - the extended form: "non-thickenable undecided, " and the value, or
//     "non-thickenable k, " and the weighted lines, each a weight (bracketed
//     when it has both parts, joined by "+" unless it is negative) and the
//     discs of its line in braces followed by a blank: "(2eps+1){3 5} -eps{} ".
// A value a + b eps is written as TEpsilonNumber::ToText writes it, so each
// value has one text.
#pragma once

#include <string>
#include <string_view>

// "" when the text has one of the forms above; otherwise what is wrong with
// it and where (a byte offset into the text).
std::string EpsilonTextFault(std::string_view text);
