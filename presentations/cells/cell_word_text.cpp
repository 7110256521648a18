/*
 * Turns the text of a cell presentation into the cells of a word list. ReadCellPresentationText
 * blanks comments and runs a TCellTextReader, and Parse then copies each cell's passage numbers
 * and optional name out of that reader. Parse also keeps the edge tokens and the names-used flag
 * that the reader reports beside the list. ReadFromText and FromSpine are the other ways in, and
 * each starts from Clear, which drops the edge tokens but leaves namesUsed_ for the caller to set.
 */
#include "presentations/cells/cell_word_text.h"

#include <span>
#include <string>
#include <string_view>

#include "foundation/comment_rules.h"
#include "foundation/heap_string.h"
#include "foundation/status_reporter.h"
#include "foundation/text_reader.h"
#include "model/object_header.h"
#include "model/spine.h"

namespace {

constexpr int kPlainMode = 2;

void ReportReadFailure(const TCellTextFailure& failure) {
  // A zero message id means the reader recorded no reason, so nothing is reported.
  if (failure.messageId == 0) return;
  TString message;
  // The edge-name message takes only the offending text; every other message is also given the
  // number.
  if (failure.messageId == kEdgeNameExpectedMessage) {
    message.FormatResource(failure.messageId, failure.text);
  } else {
    message.FormatResource(failure.messageId, failure.text, failure.number);
  }
  ReportStatus(message, -1);
}

}  // namespace

TCellWordText::TCellWordText(const TCellWordText& other)
    : TCellWordList(other),
      namesUsed_(other.namesUsed_),
      edgeNames_(other.edgeNames_ ? std::make_unique<TEdgeNameTable>(*other.edgeNames_) : nullptr) {}

TCellWordText& TCellWordText::operator=(const TCellWordText& other) {
  // Self-assignment returns at once; otherwise the edge table is rebuilt as a new object rather
  // than shared with the other list.
  if (&other == this) return *this;
  TCellWordList::Assign(other);
  edgeNames_ = other.edgeNames_ ? std::make_unique<TEdgeNameTable>(*other.edgeNames_) : nullptr;
  namesUsed_ = other.namesUsed_;
  return *this;
}

TCellWordText::~TCellWordText() = default;

void TCellWordText::Clear() {
  TCellWordList::Clear();
  edgeNames_.reset();
}

int ReadCellPresentationText(TCellTextReader& reader, const char* text) {
  // A null text is read as an empty one.
  const std::string_view original(text == nullptr ? "" : text);
  // Comments are blanked in a copy; a text without a comment marker (the
  // rule of every large text the program writes) is read as it stands,
  // since a copy of a large text costs as much memory as the text.
  std::string blanked;
  std::string_view readable = original;
  if (original.find('%') != std::string_view::npos) {
    blanked.assign(original);
    BlankOutComments(blanked.data());
    readable = blanked;
  }
  // Both flags are read at call time; the third argument is true only while QuietMode is 0.
  const int count = reader.Read(readable, SuppressObjectNames.load() != 0, QuietMode.load() == 0);
  if (count == 0) ReportReadFailure(reader.Failure());
  return count;
}

int TCellWordText::Parse(const char* text) {
  Clear();
  bool suppressNames = SuppressObjectNames.load() != 0;
  // Reset before reading, so a failed read leaves the flag at 0.
  namesUsed_ = 0;

  TCellTextReader reader;
  if (ReadCellPresentationText(reader, text) == 0) return 0;
  // With names suppressed, edgeNames_ stays null after Clear, and EdgeNames then reports no table.
  if (!suppressNames) edgeNames_ = std::make_unique<TEdgeNameTable>(reader.Edges());
  namesUsed_ = reader.NamesUsed();

  for (int i = 0; i < reader.CellCount(); ++i) {
    const std::span<const int> passages = reader.Passages(i);
    TObjectList list;
    list.SetWeak(kPlainMode);
    list.Reserve(static_cast<int>(passages.size()));
    for (int number : passages) list.AppendValue(number);
    const std::string_view name = reader.CellName(i);
    // An empty cell name is stored as a null name object, not as an empty name.
    Append(list, name.empty() ? nullptr : NewNameObject(std::string(name).c_str()));
  }
  // The result is the list's count after the appends, not the reader's count.
  return CellCount();
}

int TCellWordText::ReadFromText(TTextReader& reader) {
  Clear();
  const char* text = reader.AttachLoadedText();
  // An empty or unloadable text returns 0 with the list already cleared and never reaches Parse.
  if (text == nullptr || *text == '\0') return 0;
  return Parse(text);
}

int TCellWordText::FromSpine(const TComplex& complex) {
  Clear();
  namesUsed_ = 0;
  const int count = TCellWordList::FromSpine(complex);
  // The loop stops at the first named cell; with cells 0 and 1 unnamed and cell 2 named, three
  // cells are checked and the flag becomes 1.
  for (int i = 0; i < count && namesUsed_ == 0; ++i)
    if (CellName(i) != nullptr) namesUsed_ = 1;
  return count;
}
