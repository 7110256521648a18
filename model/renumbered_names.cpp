/*
 * Numbers each listed object of a creatable kind 1, 2, ... within its kind in list order, then
 * writes names as the kind's tag-1 prefix plus that number.
 */
#include "model/renumbered_names.h"

#include <charconv>

#include "model/object_kinds.h"
#include "model/objman.h"

TRenumberedNames::TRenumberedNames(const TObjectManager& objects) {
  const int count = objects.Count();
  numbers_.Reserve(static_cast<std::size_t>(count));
  int highest[kObjectKindCount] = {};
  for (int i = 0; i < count; ++i) {
    const TObjectHeader* object = objects.At(i);
    // Null entries and kinds outside the table use up no number.
    if (object == nullptr || !IsCreatableKind(object->kind) || object->kind >= kObjectKindCount) continue;
    // A repeated object is overwritten and keeps its later number: with A, B, A of one kind, B
    // gets 2 and A gets 3.
    numbers_[object] = ++highest[object->kind];
  }
}

void TRenumberedNames::Append(std::string& text, const TObjectHeader* object) const {
  const int* number = numbers_.Find(object);
  if (number == nullptr) {
    text += "EmptyObject";
    return;
  }
  AppendNumbered(text, object->kind, *number);
}

void TRenumberedNames::AppendNumbered(std::string& text, int kind, int number) {
  // A kind without a prefix has an empty display name.
  const char* prefix = KindDisplayPrefix(kind, 1);
  if (prefix == nullptr) return;
  text += prefix;
  char digits[16];
  // to_chars writes no terminator; its returned pointer ends the digits.
  text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}
