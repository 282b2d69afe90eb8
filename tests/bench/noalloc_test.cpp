// No heap allocation during a transform, a weighting, the power spectrum or
// a drawing of the surface: every operator new of the process is counted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>

#include "menu/run.h"
#include "screen/vpc/host.h"

namespace {

int allocations = 0;
bool counting = false;

}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// Not inlined: an optimiser that sees free() beside a new-expression takes
// the pair for a mismatch.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace bw {
namespace {

// The allocations made while `work` runs.
template <class Work>
int allocationsDuring(Work work) {
  allocations = 0;
  counting = true;
  work();
  counting = false;
  return allocations;
}

// Answers every key wait with "x" (leave the display) and allocates
// nothing; notes whether a picture was on the screen at the wait.
class LeavingHost : public vpc::Host {
 public:
  explicit LeavingHost(const vpc::Machine& pc) : pc_(pc) {}
  vpc::KeyPress waitKey() override {
    sawPicture = pc_.graphics();
    return {'x', 0};
  }
  std::string readLine() override { return {}; }
  void errorOutput(std::string_view) override {}
  void pause(int) override {}
  void runCommand(const std::string&) override {}
  bool sawPicture = false;

 private:
  const vpc::Machine& pc_;
};

class NoAllocation : public ::testing::Test, public bw::Run {
 protected:
  void SetUp() override {
    pc.attach(&host_);
    for (int j = 1; j <= kDim; ++j)
      for (int i = 1; i <= kDim; ++i)
        WKRE(i, j) = std::sin(0.3f * static_cast<float>(i)) * std::cos(0.2f * static_cast<float>(j)) +
                     0.01f * static_cast<float>(i * j);
    int mdrow, mdcol, mdf, ntrow, ntcol, nbig;
    SETUPFFT(mdrow, mdcol, mdf, ntrow, ntcol, nbig, kDim, kDim, *this);
    ORGRID = {WKRE, WKIM};
  }
  void TearDown() override { pc.attach(nullptr); }

  // The inverse transform, its progress shown on the console.
  void inverse() {
    ProgressLine progress(*this);
    FFT2D(1, kDim, kDim, kDim, kDim, kDim, kDim, progress);
  }

  LeavingHost host_{pc};
};

TEST_F(NoAllocation, TransformsWeightingsAndPowerSpectrum) {
  struct Case {
    const char* name;
    void (*run)(bw::Run&);
  };
  const Case cases[] = {
      {"FFT2D forward",
       [](bw::Run& r) {
         ProgressLine progress(r);
         r.FFT2D(-1, kDim, kDim, kDim, kDim, kDim, kDim, progress);
       }},
      {"FFT2D inverse",
       [](bw::Run& r) {
         ProgressLine progress(r);
         r.FFT2D(1, kDim, kDim, kDim, kDim, kDim, kDim, progress);
       }},
      {"LOPAS2D", [](bw::Run& r) { r.LOPAS2D(kDim, kDim, kDim, kDim, 4, 0.125f, 0.125f, 1.0f); }},
      {"HIPAS2D", [](bw::Run& r) { r.HIPAS2D(kDim, kDim, kDim, kDim, 4, 0.125f, 0.125f, 1.0f); }},
      {"CONT2D", [](bw::Run& r) { r.CONT2D(kDim, kDim, kDim, kDim, 2.0f, 1.0f); }},
      {"VDRV2D", [](bw::Run& r) { r.VDRV2D(kDim, kDim, kDim, kDim, 3, 1.0f); }},
      {"AZFLT1", [](bw::Run& r) { r.AZFLT1(33, 33, 32, 32, 66, 66, -0.907f, -0.785f, 0.0f, 0.0f); }},
      {"AZFLT2", [](bw::Run& r) { r.AZFLT2(33, 33, 32, 32, 66, 66, 0.0f, 0.0f, 0.785f, 0.907f); }},
      {"POWER2D", [](bw::Run& r) { r.POWER2D(kDim, kDim, kDim, kDim); }},
  };
  for (const Case& c : cases) {
    WKGRID = {ORGRE, ORGIM};
    EXPECT_EQ(allocationsDuring([&] { c.run(*this); }), 0) << c.name;
  }
}

TEST_F(NoAllocation, DrawingTheSurface) {
  inverse();
  for (int iscr : {9, 2}) {
    int lincol = 0;
    host_.sawPicture = false;
    EXPECT_EQ(allocationsDuring([&] { DRAWIT(kDim, kDim, iscr, 425.0f, 232.0f, lincol, 0.8f); }), 0)
        << "adapter " << iscr;
    EXPECT_TRUE(host_.sawPicture) << "adapter " << iscr << ": the surface was drawn";
  }
}

TEST(CountingAllocator, SeesAnAllocation) {
  EXPECT_EQ(allocationsDuring([] {
              int* volatile p = new int(1);
              delete p;
            }),
            1);
}

}  // namespace
}  // namespace bw
