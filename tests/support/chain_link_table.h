// A link table for long series runs.
#pragma once

#include <string>

// A table of six-component links, each a chain of six circles with a
// framing on the first (1, 2, ...): one exterior after another, none met
// before.
std::string ChainLinkTable(int links);
