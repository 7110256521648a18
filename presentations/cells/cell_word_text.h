// TCellWordText: the words of a cell presentation as read from its text.
//
// A word list (model/cell_word_list.h) together with what the reader learnt
// from the text: the numbers it gave to the edge tokens, so that a spine built
// from the words can name its edges as the text did, and whether the text
// used names at all.
//
// The edge tokens are ordinary memory: the list must be destroyed, not
// dropped with its heap.
#pragma once

#include <memory>

#include "model/cell_word_list.h"
#include "presentations/cells/cell_text_reader.h"

class TTextReader;

// Reads a cell presentation into a reader (comments are blanked first): with
// SuppressObjectNames set cell names are dropped and every edge token must be
// a number; with QuietMode set cell names are dropped. Returns the number of
// cells read; 0 on any failure, with the reason reported as a status text (a
// name where names are suppressed fails silently).
int ReadCellPresentationText(TCellTextReader& reader, const char* text);

class TCellWordText : public TCellWordList {
 public:
  TCellWordText() = default;
  TCellWordText(const TCellWordText& other);
  TCellWordText& operator=(const TCellWordText& other);
  ~TCellWordText();

  // Empties both lists and forgets the edge tokens; the names-used flag stays.
  void Clear();

  // Reads a cell presentation (ReadCellPresentationText) into the lists.
  // Returns the number of cells read; 0 on any failure, with both lists
  // emptied.
  int Parse(const char* text);
  // Clears the list and parses the whole text of a text reader, loading its
  // bound file through the reader's buffer first when no text is loaded yet
  // (TTextReader::AttachLoadedText). The result is Parse's; 0 when nothing
  // could be loaded.
  int ReadFromText(TTextReader& reader);
  // TCellWordList::FromSpine; the words carry no edge tokens, and the names
  // are used when some cell is named.
  int FromSpine(const TComplex& complex);

  // 1 when the text read last used a named edge or a named cell.
  int NamesUsed() const { return namesUsed_; }
  // The edge tokens of the text read last (empty when names were suppressed).
  const TEdgeNameTable* EdgeNames() const { return edgeNames_.get(); }

 private:
  int namesUsed_ = 0;
  std::unique_ptr<TEdgeNameTable> edgeNames_;
};
