// Which thick object holds an edge or a cell: the link an object keeps back
// to the slots that hold it (thick_slot.h).
#pragma once

#include <cstdint>

struct TObjectHeader;

// The number of slots of thick objects (a thick edge's edge and sides, a
// thick cell's cell and copies) that hold the object, and, while exactly one
// does, the thick object of that slot when it is known (null otherwise).
struct TThickLink {
  TObjectHeader* holder = nullptr;
  std::int32_t count = 0;
};
