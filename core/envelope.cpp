// The factorisation row by row (Jennings): entry (i, j) of L needs only
// the parts of rows i and j that both envelopes cover, so every step is a
// dot product of two contiguous runs.
#include "core/envelope.h"

#include <algorithm>

#include "core/envelopesums.h"

namespace brackwen {

namespace {

using envelope::factoriseIn;
using envelope::Narrow;
using envelope::solveIn;
using envelope::Wide;

// The same compiled for AVX2, where the processor has it (asked at each
// call, a load and a test).
#if defined(__x86_64__) && defined(__GNUC__)
#define BRACKWEN_WIDE 1
bool wide() { return __builtin_cpu_supports("avx2") != 0; }
__attribute__((target("avx2"), flatten)) bool factoriseWide(const std::vector<int>& first,
                                                            const std::vector<std::size_t>& start,
                                                            std::vector<double>& values, std::vector<double>& inverse,
                                                            double least) {
  return factoriseIn<Wide>(first, start, values, inverse, least);
}
__attribute__((target("avx2"), flatten)) void solveWide(const std::vector<int>& first,
                                                        const std::vector<std::size_t>& start,
                                                        const std::vector<double>& values, std::vector<double>& b) {
  solveIn<Wide>(first, start, values, b);
}
#endif

}  // namespace

void Envelope::reset(const std::vector<int>& first) {
  first_ = first;
  start_.assign(first.size() + 1, 0);
  // The rows of each block start together, at the first column of any.
  for (std::size_t i0 = 0; i0 < first_.size(); i0 += kRows) {
    const auto end = first_.begin() + static_cast<long>(std::min(first_.size(), i0 + kRows));
    std::fill(first_.begin() + static_cast<long>(i0), end,
              *std::min_element(first_.begin() + static_cast<long>(i0), end));
  }
  for (std::size_t i = 0; i < first_.size(); ++i)
    start_[i + 1] = start_[i] + (i - static_cast<std::size_t>(first_[i]) + 1);
  values_.assign(start_.back(), 0.0);
}

bool Envelope::factorise(double least) {
#ifdef BRACKWEN_WIDE
  if (wide()) return factoriseWide(first_, start_, values_, inverse_, least);
#endif
  return factoriseIn<Narrow>(first_, start_, values_, inverse_, least);
}

void Envelope::solve(std::vector<double>& b) const {
#ifdef BRACKWEN_WIDE
  if (wide()) return solveWide(first_, start_, values_, b);
#endif
  solveIn<Narrow>(first_, start_, values_, b);
}

}  // namespace brackwen
