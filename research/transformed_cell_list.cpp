// The cell list of the eight-detail subdivision of a spine given as text.
#include "research/transformed_cell_list.h"

#include "model/object_header.h"
#include "model/spine.h"
#include "research/eight_detail_subdivision.h"
#include "foundation/output.h"
#include "research/experiment_support.h"
#include "shell/object_printers.h"
#include "shell/document_spine.h"

std::optional<std::string> TransformedCellListText(const std::string& text, std::string* error) {
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  if (std::string refused = ReadConnectedSpine(text, document); !refused.empty()) {
    if (error != nullptr) *error = std::move(refused);
    return std::nullopt;
  }
  TSpine& source = document.Spine();
  TSpine target;
  // A spine without vertices is refused before any building; a zero return from the subdivision is
  // refused too, with the same message.
  if (source.Objects().CountOfKind(kVertexKind) == 0 || BuildEightDetailSubdivision(target, source) == 0) {
    if (error != nullptr) *error = "the spine is not special (no vertices, or details that do not close up)";
    return std::nullopt;
  }
  TOutput output;
  PrintCellList(output, &target, 2);
  // A null text from the output becomes an empty string, so no string is ever built from a null
  // pointer.
  return std::string(output.Text() != nullptr ? output.Text() : "");
}
