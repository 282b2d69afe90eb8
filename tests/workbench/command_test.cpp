// The verbs run as the user runs them, through the program: exit statuses,
// messages, refusals, and never a partial output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "brackwen/io.h"
#include "core/dsaa.h"
#include "tests/support/session.h"
#include "tests/workbench/fields.h"
#include "tests/workbench/support.h"

namespace bw::wbtest {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so the inputs are written afresh every time: one
// good grid, one with no value at all and one that cannot be parsed.
class Command : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 41 columns cover x from 0 to 20 and the 30 rows cover y from 0 to 14.5, which puts the
    // mass at the east edge, just past the last row. The gains expected of downward continuation
    // depend on the 0.5 spacing, so changing it changes those numbers.
    Grid g = sample(withGradient(sphere(20, 15, 4, 400), 0.2, 0.1).field, 30, 41, 0.5, 0.5);
    brackwen::writeDsaa(g, dir.file("in.grd"));
    // NaN marks a blank node. The loop overwrites the good values, so in.grd has to be written
    // before it.
    for (float& v : g.z) v = NAN;
    brackwen::writeDsaa(g, dir.file("blank.grd"));
    testing::writeFile(dir.file("bad.grd"), "DSAA\n2 2\n0 1\n0 1\n0 1\n1 2\n3 x4\n");
  }

  // Runs `brackwen ARGS` in the test's folder.
  int run(const std::string& args) { return runProgram(dir.path(), args, output); }

  testing::TempDir dir;
  // Holds the text of the latest run only: the checks for an empty output come after runs that
  // printed a warning.
  std::string output;
};

// Status 2 stands for a command line that is refused as given, status 1 for a well-formed one that
// fails on its files or data, such as a missing input, a blank grid or a result too large to
// store.
TEST_F(Command, RefusalsAndFailures) {
  struct Row {
    std::string args;
    int status;
    // A fragment looked for anywhere in the output, so the program may print more around it.
    std::string message;
  };
  // Some rows turn on magnitude: 1e999 is beyond the largest double, about 1.8e308, and continuing
  // down by 400 multiplies a wavelength of 1 by exp(2 pi 400), far beyond the 3.4e38 a 4-byte real
  // can hold.
  const Row rows[] = {
      {"filter", 2, "give an input and an output grid file"},
      {"filter in.grd out.grd", 2, "give at least one operation"},
      {"filter in.grd out.grd extra.grd --lowpass 4", 2, "unexpected argument 'extra.grd'"},
      {"filter in.grd out.grd --lowpass abc", 2, "--lowpass: 'abc' is not a number"},
      {"filter in.grd out.grd --lowpass 4km", 2, "--lowpass: '4km' is not a number"},
      {"filter in.grd out.grd --lowpass -3", 2, "--lowpass: the wavelength must be above 0"},
      {"filter in.grd out.grd --highpass 0", 2, "--highpass: the wavelength must be above 0"},
      {"filter in.grd out.grd --lowpass nan", 2, "--lowpass: 'nan' is out of range"},
      {"filter in.grd out.grd --continue 1e999", 2, "--continue: '1e999' is out of range"},
      {"filter in.grd out.grd --bandpass 4,16", 2, "the second (shorter) wavelength must be below the first"},
      {"filter in.grd out.grd --bandreject 16", 2, "is not two numbers separated by a comma"},
      {"filter in.grd out.grd --derivative 4", 2, "the order is 1, 2 or 3, not 4"},
      {"filter in.grd out.grd --derivative 1.5", 2, "'1.5' is not a whole number"},
      {"filter in.grd out.grd --azimuth 90,0", 2, "the first angle must be less than the second"},
      {"filter in.grd out.grd --azimuth 0,361", 2, "azimuths lie between -360 and 360 degrees"},
      {"filter in.grd out.grd --lowpass 4 --units km", 2, "--units takes map or grid, not 'km'"},
      {"filter in.grd out.grd --lowpass 4 --edges zero", 2, "--edges takes mirror or none, not 'zero'"},
      {"filter in.grd out.grd --lowpass 4 --threads 0", 2, "--threads: give 1 to 1024 threads, not 0"},
      {"spectrum in.grd --threads two", 2, "--threads: 'two' is not a number"},
      {"filter in.grd out.grd --lowpass 4 --format nope", 2, "--format: 'nope' is not a format"},
      {"filter in.grd out.qqq --lowpass 4", 2, "cannot tell the output format from 'out.qqq'"},
      {"filter in.grd out.grd --continue", 2, "--continue needs a value"},
      {"filter in.grd out.grd --tilt --lowpass 4", 2, "--lowpass: the tilt ends the chain; nothing can follow it"},
      {"filter in.grd out.grd --damping 0.01 --lowpass 4", 2, "--damping goes with a negative --continue"},
      {"filter in.grd out.grd --damping 0.01 --continue 1", 2, "--damping goes with a negative --continue"},
      {"filter in.grd out.grd --continue -1 --damping -1", 2, "--damping: A must not be negative"},
      {"filter in.grd out.grd --magnetization 30,10 --lowpass 4", 2, "--magnetization goes with --rtp"},
      {"filter in.grd out.grd --rtp 91,0", 2, "--rtp: the inclination lies between -90 and 90 degrees"},
      {"filter in.grd out.grd --gaussian-highpass 0", 2, "--gaussian-highpass: the wavelength must be above 0"},
      {"filter in.grd out.grd --frobnicate 2", 2, "unknown option '--frobnicate'"},
      {"filter none.grd out.grd --lowpass 4", 1, "none.grd: no such file"},
      {"filter bad.grd out.grd --lowpass 4", 1, "bad.grd: line 7: row 2, column 2: 'x4' is not a number"},
      {"filter blank.grd out.grd --lowpass 4", 1, "blank.grd: every node of the grid is blank"},
      {"filter in.grd out.grd --continue -400", 1, "the result does not fit 4-byte reals"},
      {"filter in.grd nofolder/out.grd --lowpass 4", 1, "nofolder/out.grd: The file cannot be created: No such file"},
      {"spectrum", 2, "give an input grid file"},
      {"spectrum in.grd --depth 0.3,0.1", 2, "--depth: the band K1,K2 needs 0 <= K1 < K2"},
      {"spectrum in.grd --depth 0.01,0.011", 1, "--depth: fewer than 3 wavenumbers"},
      {"view in.grd", 2, "give the picture to write with --png FILE"},
      {"view in.grd --png out.png --elevation 95", 2, "--elevation: give 0 to 89.9 degrees"},
      {"view in.grd --png out.png --size 100", 2, "--size: '100' is not WIDTHxHEIGHT"},
      {"view blank.grd --png out.png", 1, "every node of the grid is blank"},
      {"view in.grd --png out.png --shade 315,45", 2, "--shade draws on the map: add --map"},
      {"view in.grd --map", 2, "give the map to write with --png FILE or --svg FILE"},
      {"view in.grd --map --png out.png --azimuth 30", 2, "--azimuth turns the surface, not the map"},
      {"view in.grd --map --png out.png --palette jet", 2, "--palette takes viridis or diverging, not 'jet'"},
      {"view in.grd --map --png out.png --shade 315,0", 2, "--shade: give an azimuth of 0 to 360 and an altitude"},
      {"view in.grd --map --png out.png --panels in.grd,", 2, "--panels: 'in.grd,' has an empty file name"},
      {"view in.grd --map --png out.png --panels none.grd", 1, "none.grd: no such file"},
      {"view blank.grd --map --png out.png", 1, "every node of the grid is blank"},
  };
  // This text is no grid, so a run that truncates or replaces its output before finding the error
  // changes it and is caught.
  testing::writeFile(dir.file("out.grd"), "kept\n");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.args);
    // EXPECT rather than ASSERT lets the remaining rows run after a failure; the trace tells which
    // arguments failed.
    EXPECT_EQ(run(r.args), r.status);
    EXPECT_NE(output.find(r.message), std::string::npos) << output;
    // Nothing written, nothing replaced, nothing left behind.
    EXPECT_EQ(testing::readFile(dir.file("out.grd")), "kept\n");
    EXPECT_FALSE(fs::exists(dir.file("out.png")));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
    // The four are in.grd, blank.grd, bad.grd and out.grd. A leftover temporary file or a stray
    // out.qqq would make five, and would then fail the following rows too, as they share the
    // folder. Adding an input to SetUp means raising this number.
    EXPECT_EQ(entries, 4);
  }
}

TEST_F(Command, EachVerbWritesItsOutputs) {
  // ASSERT stops the test when a run fails, because the checks after it read the file that run
  // should have written.
  ASSERT_EQ(run("filter in.grd out.tif --lowpass 4 --continue 1 --quiet"), 0) << output;
  const Grid out = brackwen::readGrid(dir.file("out.tif"));
  EXPECT_EQ(out.rows, 30);
  EXPECT_EQ(out.cols, 41);
  EXPECT_EQ(out.dx, 0.5);
  // The format is given by name here, so the content has to follow --format and not the extension;
  // the file must open with its four-letter tag.
  ASSERT_EQ(run("filter in.grd out.bin --derivative 1 --format dsbb --threads 3"), 0) << output;
  EXPECT_EQ(testing::readFile(dir.file("out.bin")).substr(0, 4), "DSBB");

  // A plain downward continuation tells its gain at the shortest wavelength
  // (two intervals of 0.5: exp(2 pi) = 535 for 1 down); a damped one does not.
  ASSERT_EQ(run("filter in.grd out.grd --continue -1 --quiet"), 0) << output;
  EXPECT_NE(output.find("continuing down multiplies the shortest wavelength of the grid (1) by 535; noise will swamp "
                        "the result: --damping A (try 0.001) keeps it bounded"),
            std::string::npos)
      << output;
  ASSERT_EQ(run("filter in.grd out.grd --continue -0.5 --damping 0.001 --quiet"), 0) << output;
  // The warning above was printed despite --quiet, so the silence here comes from the damping and
  // not from the flag.
  EXPECT_EQ(output, "");
  ASSERT_EQ(run("filter in.grd out.grd --continue -0.1 --quiet"), 0) << output;
  // The gain is exp(2 pi 0.1 / 1) = exp(0.628) = 1.87. The newline right after the number checks
  // that the advice about noise is left out for so small a gain.
  EXPECT_NE(output.find("by 1.87\n"), std::string::npos) << output;
  // The tilt comes last because nothing may follow it in the chain. An inclination of 60 is above
  // the 20 degree limit, so no note is expected, unlike the 8 degrees of the next run.
  ASSERT_EQ(run("filter in.grd out.grd --rtp 60,20 --magnetization 30,5 --derivative-x --tilt --quiet"), 0) << output;
  EXPECT_EQ(output, "");
  ASSERT_EQ(run("filter in.grd out.grd --rtp 8,20 --quiet"), 0) << output;
  EXPECT_NE(output.find("--rtp: below 20 degrees of inclination the amplitude is held at 20 degrees"),
            std::string::npos)
      << output;

  // No --quiet here, since the depth estimate is read from the printed output.
  ASSERT_EQ(run("spectrum in.grd --csv s.csv --png s.png --depth 0.05,0.4 --threads 2"), 0) << output;
  // The 33 characters are the length of the expected text, so whatever follows in the header is
  // not compared.
  EXPECT_EQ(testing::readFile(dir.file("s.csv")).substr(0, 33), "wavenumber,power,ln_power,element");
  // Byte 0 of the PNG signature is the non-text value 0x89; the letters start at byte 1.
  EXPECT_EQ(testing::readFile(dir.file("s.png")).substr(1, 3), "PNG");
  EXPECT_NE(output.find("depth "), std::string::npos);

  ASSERT_EQ(run("view in.grd --png v.png --azimuth 120 --elevation 30 --size 800x500"), 0) << output;
  const std::string png = testing::readFile(dir.file("v.png"));
  // The height occupies bytes 20 to 23, so a shorter file must stop the test before it is indexed.
  ASSERT_GT(png.size(), 24u);
  // The width and height in the header, big-endian.
  auto word = [&](std::size_t at) {
    // Plain char may be signed, so each byte goes through unsigned char before it is widened. The
    // height 500 is 0x01F4: 1 * 256 + 244. Without the cast, 0xF4 could become -12 and fill the
    // upper bits.
    return (unsigned(static_cast<unsigned char>(png[at])) << 24) |
           (unsigned(static_cast<unsigned char>(png[at + 1])) << 16) |
           (unsigned(static_cast<unsigned char>(png[at + 2])) << 8) | unsigned(static_cast<unsigned char>(png[at + 3]));
  };
  EXPECT_EQ(word(16), 800u);
  EXPECT_EQ(word(20), 500u);

  for (const char* verb : {"filter", "spectrum", "view"}) {
    EXPECT_EQ(run(std::string(verb) + " --help"), 0);
    EXPECT_NE(output.find(std::string("Usage: brackwen ") + verb), std::string::npos);
  }
}

// GDAL is loaded for the files that need it only: the loader's own record
// of the libraries it opened names none of GDAL's (nor HDF5's) for a DSAA job.
TEST_F(Command, LoadsGdalOnlyForItsFormats) {
  // Runs the program with the dynamic loader's tracing on and returns the whole trace as text. It
  // builds its own shell command so that the two LD_ variables apply to the program alone.
  auto loaded = [&](const std::string& args) {
    const std::string log = dir.file("ld");
    const std::string command =
        "cd '" + dir.path() + "' && LD_DEBUG=files LD_DEBUG_OUTPUT='" + log + "' " + programPath() + " " + args;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::string all;
    // The loader appends a dot and the process id to the name it is given, so the record is found
    // by its prefix.
    for (const auto& entry : fs::directory_iterator(dir.path()))
      if (entry.path().filename().string().rfind("ld.", 0) == 0) {
        all += testing::readFile(entry.path().string());
        // Without this, the second call would also return the first run's record.
        fs::remove(entry.path());
      }
    return all;
  };
  const std::string dsaa = loaded("filter in.grd out.grd --lowpass 4 --quiet");
  // This guards the two checks after it: an empty or missing record would contain no libgdal
  // either, and they would pass for nothing.
  EXPECT_NE(dsaa.find("libfftw3"), std::string::npos) << "the record holds the libraries opened";
  EXPECT_EQ(dsaa.find("libgdal"), std::string::npos);
  EXPECT_EQ(dsaa.find("libhdf5"), std::string::npos);
  // The opposite case shows that the library does appear under this name when a TIFF is written.
  EXPECT_NE(loaded("filter in.grd out.tif --lowpass 4 --quiet").find("libgdal"), std::string::npos);
}

}  // namespace
}  // namespace bw::wbtest
