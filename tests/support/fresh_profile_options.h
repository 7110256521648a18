#pragma once

#include "shell/options.h"

// The option values of a fresh install's profile, which is what tests run
// with unless they are about a setting.
inline TOptionValues DefaultOptions() {
  TOptionValues options;
  TOptions::Preset(1, options).Apply(options);
  return options;
}
