// Display names of atoms and molecule edges. See molecule_names.h.
#include "model/molecule_names.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

#include "foundation/string_table.h"

namespace {

// Atom type t has its type name at 4015 + 2t and its name format one after.
constexpr int kAtomTextBase = 4015;
// Edge type t has its type name at 4029 + 2t and its name format one after.
constexpr int kEdgeTextBase = 4029;

bool IsAtomType(int type) { return type >= 1 && type <= 7; }
bool IsEdgeType(int type) { return type == 1 || type == 2; }

// Every atom and molecule edge made gets its name here, so the one shape the
// name texts have, a text with a single "%u", is filled in directly into the
// buffer (its length returned); any other text (a translated table may
// differ) gives 0 and goes through the formatter.
constexpr std::size_t kNameBufferSize = 128;

std::size_t FillName(int id, int number, char (&filled)[kNameBufferSize]) {
  const std::optional<std::string_view> text = StringTableText(id);
  const std::size_t at = text ? text->find('%') : std::string_view::npos;
  if (number < 0 || at == std::string_view::npos || at + 1 >= text->size() || (*text)[at + 1] != 'u' ||
      text->find('%', at + 2) != std::string_view::npos || text->size() + 16 >= kNameBufferSize)
    return 0;
  std::memcpy(filled, text->data(), at);
  char* end = std::to_chars(filled + at, filled + at + 16, number).ptr;
  const std::string_view rest = text->substr(at + 2);
  std::memcpy(end, rest.data(), rest.size());
  end += rest.size();
  *end = '\0';
  return static_cast<std::size_t>(end - filled);
}

TString FormatName(int id, int number) {
  TString name;
  char filled[kNameBufferSize];
  if (const std::size_t length = FillName(id, number, filled); length > 0) {
    name.AssignBuffer(filled, length);
    return name;
  }
  name.FormatResourceUnsigned(id, number);
  return name;
}

TObjectHeader* NewFormattedNameObject(int id, int number) {
  if (SuppressObjectNames.load() != 0) return nullptr;
  char filled[kNameBufferSize];
  if (FillName(id, number, filled) > 0) return NewNameObject(filled);
  return NewNameObject(FormatName(id, number).CStr());
}

const char* TextOrEmpty(int id) {
  std::optional<std::string_view> text = StringTableText(id);
  // The table keeps its texts NUL-terminated in static storage.
  return text ? text->data() : "";
}

}  // namespace

TString AtomName(int type, int number) {
  if (!IsAtomType(type)) return TString();
  return FormatName(kAtomTextBase + 2 * type + 1, number);
}

TString MoleculeEdgeName(int type, int number) {
  if (!IsEdgeType(type)) return TString();
  return FormatName(kEdgeTextBase + 2 * type + 1, number);
}

TObjectHeader* NewAtomNameObject(int type, int number) {
  return IsAtomType(type) ? NewFormattedNameObject(kAtomTextBase + 2 * type + 1, number) : nullptr;
}

TObjectHeader* NewMoleculeEdgeNameObject(int type, int number) {
  return IsEdgeType(type) ? NewFormattedNameObject(kEdgeTextBase + 2 * type + 1, number) : nullptr;
}

const char* AtomTypeName(int type) {
  return IsAtomType(type) ? TextOrEmpty(kAtomTextBase + 2 * type) : "";
}

const char* MoleculeEdgeTypeName(int type) {
  return IsEdgeType(type) ? TextOrEmpty(kEdgeTextBase + 2 * type) : "";
}
