// The record of the internal atom table with a given name ("Q2_1"), for
// tests that cannot go on without it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "recognition/atom_table.h"
#include "support/named_atoms.h"

inline const TTableRecord& RequiredAtomRecord(const std::string& name) {
  const TTableRecord* record = AtomRecordNamed(name);
  if (record != nullptr) return *record;
  ADD_FAILURE() << "no atom record is named " << name;
  return *LoadAtomTable().Record(0);
}
