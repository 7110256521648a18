// Constants that several test files use alike. The batched test builds
// compile a folder's files in one unit, so one definition serves them all.
#pragma once

// The menu id of Recognize.
inline constexpr int kRecognize = 46;

// The menu ids of the three recognition modes: till the first presentation,
// till the main one, and every presentation.
inline constexpr int kTillFirst = 48;
inline constexpr int kTillMain = 49;
inline constexpr int kTryAll = 50;

// The spine of the twice-punctured 3-sphere, as three cells.
inline constexpr char kTwicePuncturedSphere[] = "1\n2\n1 2 -1 -2\n";
