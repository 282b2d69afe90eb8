// The floor of a filter job: the least any program must do for it. The
// grid read through GDAL, copied into an array of the workbench's transform
// length, transformed forward and back by the same transform on the same
// threads, cut back to the grid and written through GDAL in the same format.
// scripts/bench-workbench.sh times it beside the workbench.
//
//   brackwen_floor INPUT OUTPUT [THREADS]
#include <gdal_priv.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/treatment.h"
#include "core/workspace.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: brackwen_floor INPUT OUTPUT [THREADS]\n");
    return 2;
  }
  GDALAllRegister();
  GDALDatasetUniquePtr in(GDALDataset::Open(argv[1], GDAL_OF_RASTER | GDAL_OF_READONLY));
  if (!in) return 1;
  const int cols = in->GetRasterXSize(), rows = in->GetRasterYSize();
  std::vector<float> z(static_cast<std::size_t>(rows) * cols);
  if (in->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, cols, rows, z.data(), cols, rows, GDT_Float32, 0, 0) != CE_None)
    return 1;
  GDALDriver* driver = in->GetDriver();
  in.reset();

  const int threads = brackwen::threadsFor(argc > 3 ? std::atoi(argv[3]) : 0);
  brackwen::Workspace ws(brackwen::transformLength(rows, true), brackwen::transformLength(cols, true), threads);
  brackwen::parallelRows(ws.rows(), ws.threads(), [&](long from, long to) {
    for (long r = from; r < to; ++r)
      for (long c = 0; c < ws.cols(); ++c)
        ws.row(r)[c] = r < rows && c < cols ? z[static_cast<std::size_t>(r) * cols + c] : 0.0;
  });
  ws.forward();
  ws.inverse();
  const double scale = 1.0 / (static_cast<double>(ws.rows()) * static_cast<double>(ws.cols()));
  brackwen::parallelRows(rows, ws.threads(), [&](long from, long to) {
    for (long r = from; r < to; ++r)
      for (long c = 0; c < cols; ++c)
        z[static_cast<std::size_t>(r) * cols + c] = static_cast<float>(ws.row(r)[c] * scale);
  });

  GDALDriver* mem = GetGDALDriverManager()->GetDriverByName("MEM");
  GDALDatasetUniquePtr src(mem->Create("", cols, rows, 1, GDT_Float32, nullptr));
  if (src->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, cols, rows, z.data(), cols, rows, GDT_Float32, 0, 0) != CE_None)
    return 1;
  GDALDatasetUniquePtr out(driver->CreateCopy(argv[2], src.get(), FALSE, nullptr, nullptr, nullptr));
  return out ? 0 : 1;
}
