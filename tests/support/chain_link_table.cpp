/*
 * Writes a LinkTable text with one line per framing from 1 to links, each line holding six codes,
 * one per ring of the chain.
 */
#include "support/chain_link_table.h"

std::string ChainLinkTable(int links) {
  std::string table = "LinkTable\n";
  for (int framing = 1; framing <= links; ++framing) {
    std::string link = "C" + std::to_string(framing) + " link";
    for (int ring = 0; ring < 6; ++ring) {
      link += " code";
      // Ring r uses 2r+1 and -(2r+2) toward ring r+1 and 2r and -(2r-1) toward ring r-1, so ring 1
      // reads "code 3 -4 2 -1".
      if (ring < 5) link += " " + std::to_string(2 * ring + 1) + " -" + std::to_string(2 * ring + 2);
      if (ring > 0) link += " " + std::to_string(2 * ring) + " -" + std::to_string(2 * ring - 1);
      if (ring == 0) link += " framing " + std::to_string(framing);
    }
    table += link + " end\n";
  }
  return table;
}
