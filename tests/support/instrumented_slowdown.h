// How many times slower the builds instrumented by the sanitizers run (CMake
// sets it for them): a test's patience, a wall-clock bound that only tells
// work that ends from work that hangs, grows by it there.
#pragma once

#ifndef SORVELIN_INSTRUMENTED_SLOWDOWN
#define SORVELIN_INSTRUMENTED_SLOWDOWN 1
#endif
