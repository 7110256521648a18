// Folders of their own for the files of tests.
//
// Two runs of the suite may go on at once on one machine (two builds, or a
// second ctest in the same build folder), and a test that wrote into the
// current folder or into a fixed folder under the system's temporary folder
// met the other run's files there: a series refused to run because the other
// run held the lock of its work file, or read the other run's table. Every
// test therefore starts in a fresh folder of its own (working_folder.cpp), and
// a test that wants more folders takes them from FreshTestFolder.
#pragma once

#include <filesystem>
#include <string_view>

// A new, empty folder under the system's temporary folder, named after the
// stem, this process and a serial: no other test, of this run or another,
// uses it. The caller removes it.
std::filesystem::path FreshTestFolder(std::string_view stem);
