// Object-level operations: reference counts, numbers, names, and the release
// and destroy frames. See object_header.h.
#include "model/object_header.h"

#include <cstring>
#include <string>

#include "foundation/private_heap.h"
#include "model/object_kinds.h"

namespace {

constexpr std::uint8_t kDying = kObjectDying;
constexpr std::uint8_t kDestroyPending = kObjectDestroyPending;

// Kinds outside 1 to 15 all count in slot 0, so a tally is never indexed past kObjectKindCount;
// kind 16 or -3 both land in slot 0.
int KindSlot(int kind) { return kind > 0 && kind < kObjectKindCount ? kind : 0; }

}  // namespace

// Reached from ObjectDropRef when the count is at most 1. A count of 1 falls to 0, and a count
// already 0 stays 0; both go on to destroy.
TObjectHeader* ObjectDropLastRef(TObjectHeader* object) {
  if (object == nullptr) return nullptr;
  if (object->refCount > 0) --object->refCount;
  if (object->refCount > 0) return object;
  // A non-zero lock means the object's own release frame is on the stack. Destroying now would
  // free a block that frame still uses, so the pending bit is set and FinishObjectRelease destroys
  // it once the lock falls back to 0.
  if (object->lock != 0) {
    // Its own release is running; the release frame finishes the destroy.
    if ((object->dying & kDying) == 0) object->dying |= kDestroyPending;
    return nullptr;
  }
  ObjectDestroyByKind(object);
  return nullptr;
}

void ObjectSetNumber(TObjectHeader* object, int n) {
  if (object != nullptr) object->number = n;
}

void ObjectSetNumberSlot(TObjectHeader* object, int slot, int n) {
  if (object == nullptr) return;
  // Any non-zero slot, not only 1, writes the secondary number.
  if (slot != 0)
    object->secondaryNumber = n;
  else
    object->number = n;
}

int ObjectSetCreationTag(TObjectHeader* object, int tag) {
  if (object == nullptr) return 0;
  object->creationTag = tag;
  return tag;
}

TObjectHeader* NewNameObject(const char* text, int force) {
  if (text == nullptr || *text == '\0') return nullptr;
  // Only force equal to 1 overrides the switch; force 2 still gets null.
  if (SuppressObjectNames.load(std::memory_order_relaxed) != 0 && force != 1) return nullptr;
  std::size_t length = std::strlen(text);
  // The text and its terminator share the header's block, right after it, which is where
  // TNameObject::Text reads.
  void* block = PrivateHeapAlloc(sizeof(TNameObject) + length + 1, kHeapGenerateExceptions);
  auto* name = new (block) TNameObject();
  ObjectHeaderInit(name, kNameObjectKind);
  std::memcpy(name->Text(), text, length + 1);
  return name;
}

char* NameObjectText(const TObjectHeader* nameObject, char* buffer, std::size_t n) {
  if (nameObject == nullptr || buffer == nullptr || n == 0) return nullptr;
  const char* text = static_cast<const TNameObject*>(nameObject)->Text();
  std::size_t length = std::strlen(text);
  // Example: text "abcdef" with n = 4 copies "abc" and a terminator.
  if (length > n - 1) length = n - 1;
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
  return buffer;
}

const char* ObjectNameText(const TObjectHeader* object) {
  if (object == nullptr || object->name == nullptr) return nullptr;
  return static_cast<const TNameObject*>(object->name)->Text();
}

void ObjectSetNameObject(TObjectHeader* object, TObjectHeader* nameObject) {
  if (object == nullptr) return;
  // Take the new reference first: the new name may be the old one.
  ObjectAddRef(nameObject);
  TObjectHeader* old = object->name;
  object->name = nameObject;
  ObjectDropRef(old);
}

void ObjectSetNameText(TObjectHeader* object, const char* prefix, const char* text) {
  if (object == nullptr) return;
  if (prefix == nullptr || *prefix == '\0') {
    ObjectSetNameObject(object, NewNameObject(text, 0));
    return;
  }
  // Example: prefix "v#" and text "12" give the name "v#12"; a null text gives the prefix alone.
  std::string combined;
  if (prefix != nullptr) combined += prefix;
  if (text != nullptr) combined += text;
  ObjectSetNameObject(object, NewNameObject(combined.c_str(), 0));
}

void ObjectLock(TObjectHeader* object) {
  if (object != nullptr) ++object->lock;
}

bool ObjectIsLocked(const TObjectHeader* object) { return object != nullptr && object->lock == 1; }

void ObjectHeaderRelease(TObjectHeader* object) {
  if (object == nullptr || object->lock == 1) return;
  // The lock is raised while the name's reference is dropped. Any release or destroy that reaches
  // this object meanwhile then returns without acting.
  ++object->lock;
  TObjectHeader* name = object->name;
  object->name = nullptr;
  ObjectDropRef(name);
  --object->lock;
}

void FinishObjectRelease(TObjectHeader* object) {
  // Without a name the header release would change nothing.
  if (object->name != nullptr) ObjectHeaderRelease(object);
  // Only the outermost release frame finishes the destroy, because nested frames still hold the
  // lock above 0. The pending bit is cleared first, and the object survives if a reference was
  // taken while its release ran.
  if ((object->dying & kDestroyPending) != 0 && object->lock == 0) {
    object->dying &= static_cast<std::uint8_t>(~kDestroyPending);
    if (object->refCount == 0) ObjectDestroyByKind(object);
  }
}

void ObjectReleaseByKind(TObjectHeader* object) {
  if (object == nullptr || object->lock == 1) return;
  ReleaseKindData(object);
}

void ObjectDestroyByKind(TObjectHeader* object) {
  if (object == nullptr || object->lock == 1) return;
  // The dying bit is set before the kind's routine runs. A drop that comes back to this object
  // from its neighbours during teardown then returns at once, and the block is freed only once.
  if ((object->dying & kDying) != 0) return;
  // Plain assignment clears the pending and teardown bits as well.
  object->dying = kDying;
  int kind = object->kind;
  // A name holds nothing: its kind's destroy would only release an empty
  // header. Names die by the thousand as thick edges are renamed.
  if (kind != kNameObjectKind || object->name != nullptr) DestroyKindData(object);
  CountObject(kTallyDestroyed, KindSlot(kind));
  PrivateHeapFree(object);
}

// No null, lock or dying check is made, and the kind routine is skipped, so the caller must pass a
// live object whose data is already empty.
void ObjectDestroyReleased(TObjectHeader* object) {
  object->dying = kDying;
  CountObject(kTallyDestroyed, KindSlot(object->kind));
  PrivateHeapFree(object);
}

void* AllocateModelBlock(std::size_t bytes) { return PrivateHeapAlloc(bytes, kHeapGenerateExceptions); }

void FreeModelBlock(void* block) { PrivateHeapFree(block); }

int FindPointer(const void* const* pointers, int count, const void* pointer) {
  if (pointers == nullptr) return -1;
  for (int i = 0; i < count; ++i)
    if (pointers[i] == pointer) return i;
  return -1;
}

// Kind 0 passes -1, which asks the tally for the totals; any other out-of-range kind reads slot 0.
long ObjectsCreated(int kind) { return TalliedObjects(kTallyCreated, kind != 0 ? KindSlot(kind) : -1); }

long ObjectsDestroyed(int kind) { return TalliedObjects(kTallyDestroyed, kind != 0 ? KindSlot(kind) : -1); }
