// Progress of long work, told to a callback the caller supplies: `fraction`
// of the whole job (0..1) is done and the job is now at `stage` ("reading",
// "transforming", ...). An empty callback, the default, hears nothing.
#pragma once
#include <functional>

namespace brackwen {

using ProgressCallback = std::function<void(double fraction, const char* stage)>;

// Tells the callback, if there is one.
inline void report(const ProgressCallback& progress, double fraction, const char* stage) {
  if (progress) progress(fraction, stage);
}

}  // namespace brackwen
