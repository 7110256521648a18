// The menu numbers of the two surface searches, as the tests run them.
#pragma once

inline constexpr int kSearchCommand = 33;        // Search For Surfaces In Spine
inline constexpr int kNormalSearchCommand = 35;  // Search For Normal Surfaces
