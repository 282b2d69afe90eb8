/*
 * Turns keywords and their numbers from Python into the library's chain of operations, refusing
 * bad input with an InvalidArgument error that starts with the keyword. operationsOf takes the
 * keywords in order: modifiers are set aside, and the others are looked up in kRows, checked for
 * their count of numbers and built by the row's make function. The modifiers are applied once the
 * chain is complete, so their place among the keywords does not matter. The make functions index
 * their values without checking the size, so the count must be checked before they are called.
 */
#include "operations.h"

#include <cmath>
#include <optional>

#include "brackwen/error.h"

namespace brackwen::python {

namespace {

[[noreturn]] void refuse(const std::string& keyword, const std::string& why) {
  throw Error(ErrorCode::InvalidArgument, keyword + ": " + why);
}

double wavelength(const std::string& keyword, double v) {
  // The negated comparison is true for zero, negative numbers and NaN; infinity is left to
  // isfinite.
  if (!(v > 0) || !std::isfinite(v)) refuse(keyword, "the wavelength must be above 0");
  return v;
}

Operation lengthOp(OpKind kind, const std::string& keyword, const std::vector<double>& v) {
  return {kind, wavelength(keyword, v[0]), 0, 0, {}};
}

Operation band(OpKind kind, const std::string& keyword, const std::vector<double>& v) {
  const double longest = wavelength(keyword, v[0]), shortest = wavelength(keyword, v[1]);
  // Equal wavelengths are refused too: (8000, 2000) passes, (2000, 8000) and (8000, 8000) do not.
  if (!(shortest < longest)) refuse(keyword, "the second (shorter) wavelength must be below the first");
  return {kind, longest, shortest, 0, {}};
}

Operation continuation(const std::string& keyword, const std::vector<double>& v) {
  // Either sign is accepted, and so is 0; the sign matters later, when damping looks for a
  // negative continuation.
  if (!std::isfinite(v[0])) refuse(keyword, "the height must be a finite number");
  return {OpKind::Continue, v[0], 0, 0, {}};
}

Operation derivative(const std::string& keyword, const std::vector<double>& v) {
  const double n = v[0];
  // 1.5 differs from its floor and NaN differs even from itself, so both are refused; infinity
  // equals its floor but is above 3. What is left converts to int exactly.
  if (n != std::floor(n) || n < 1 || n > 3) refuse(keyword, "the order is 1, 2 or 3");
  return {OpKind::Derivative, 0, 0, static_cast<int>(n), {}};
}

Operation flag(OpKind kind) { return {kind, 0, 0, 0, {}}; }

Direction direction(const std::string& keyword, const std::vector<double>& v) {
  if (!std::isfinite(v[0]) || !std::isfinite(v[1])) refuse(keyword, "the angles must be finite numbers");
  if (std::fabs(v[0]) > 90) refuse(keyword, "the inclination lies between -90 and 90 degrees");
  return {v[0], v[1]};
}

Operation reduceToPole(const std::string& keyword, const std::vector<double>& v) {
  Operation op = flag(OpKind::ReduceToPole);
  // Both directions start out the same, which is what holds when no magnetization keyword is
  // given.
  op.field = op.magnetization = direction(keyword, v);
  return op;
}

Operation azimuth(const std::string& keyword, const std::vector<double>& v) {
  if (!std::isfinite(v[0]) || !std::isfinite(v[1])) refuse(keyword, "the azimuths must be finite numbers");
  // The slice is made from floats, while the operation also keeps the angles as given. A refusal
  // comes back as a value and is thrown here with the keyword in front.
  SliceOrRefusal s = makeSlice(static_cast<float>(v[0]), static_cast<float>(v[1]));
  if (!s.slice) refuse(keyword, s.refusal);
  return {OpKind::Azimuth, v[0], v[1], 0, *s.slice};
}

// One keyword: its name, how many numbers it takes (0 for a flag) and how
// its operation is made from them.
struct Row {
  const char* name;
  std::size_t numbers;
  const char* form;  // what the values look like, for messages
  Operation (*make)(const std::string& keyword, const std::vector<double>& values);
};

// operationNames lists the rows in this order, so moving one changes what Python sees. find
// returns the first match, so a name may stand here once.
const Row kRows[] = {
    {"lowpass", 1, "WL",
     [](const std::string& k, const std::vector<double>& v) { return lengthOp(OpKind::LowPass, k, v); }},
    {"highpass", 1, "WL",
     [](const std::string& k, const std::vector<double>& v) { return lengthOp(OpKind::HighPass, k, v); }},
    {"bandpass", 2, "(long, short)",
     [](const std::string& k, const std::vector<double>& v) { return band(OpKind::BandPass, k, v); }},
    {"bandreject", 2, "(long, short)",
     [](const std::string& k, const std::vector<double>& v) { return band(OpKind::BandReject, k, v); }},
    {"continuation", 1, "H", continuation},
    {"derivative", 1, "N", derivative},
    {"azimuth", 2, "(from, to)", azimuth},
    {"derivative_x", 0, "True",
     [](const std::string&, const std::vector<double>&) { return flag(OpKind::DerivativeX); }},
    {"derivative_y", 0, "True",
     [](const std::string&, const std::vector<double>&) { return flag(OpKind::DerivativeY); }},
    {"gaussian_lowpass", 1, "WL",
     [](const std::string& k, const std::vector<double>& v) { return lengthOp(OpKind::GaussianLowPass, k, v); }},
    {"gaussian_highpass", 1, "WL",
     [](const std::string& k, const std::vector<double>& v) { return lengthOp(OpKind::GaussianHighPass, k, v); }},
    {"rtp", 2, "(inclination, declination)", reduceToPole},
    {"horizontal_gradient", 0, "True",
     [](const std::string&, const std::vector<double>&) { return flag(OpKind::HorizontalGradient); }},
    {"analytic_signal", 0, "True",
     [](const std::string&, const std::vector<double>&) { return flag(OpKind::AnalyticSignal); }},
    {"tilt", 0, "True", [](const std::string&, const std::vector<double>&) { return flag(OpKind::Tilt); }},
};

// Keywords that change the operations they go with rather than add one:
// false for any other keyword.
bool modify(Modifiers& m, const std::string& name, const std::vector<double>& values) {
  if (name != "damping" && name != "magnetization") return false;
  // The count is checked before any value is indexed. A modifier given twice passes, and the later
  // value replaces the earlier.
  if (values.size() != (name == "damping" ? 1U : 2U))
    refuse(name, name == "damping" ? "takes one number, A" : "takes 2 numbers, (inclination, declination)");
  if (name == "magnetization") {
    m.magnetization = direction(name, values);
  } else {
    if (!(values[0] >= 0) || !std::isfinite(values[0])) refuse(name, "A must not be negative");
    m.damping = values[0];
  }
  return true;
}

// The modifiers given to the operations; one with nothing to go with is refused.
void modifyOrRefuse(const Modifiers& m, std::vector<Operation>& ops) {
  const ModifiersUsed used = brackwen::applyModifiers(m, ops);
  // A modifier that was given but found no operation to act on is an error, not silently ignored.
  if (m.damping && !used.damping) refuse("damping", "goes with a negative continuation");
  if (m.magnetization && !used.magnetization) refuse("magnetization", "goes with rtp");
}

const Row* find(const std::string& name) {
  for (const Row& r : kRows)
    if (name == r.name) return &r;
  return nullptr;
}

std::string plural(std::size_t n) { return n == 1 ? "one number" : std::to_string(n) + " numbers"; }

}  // namespace

std::vector<Operation> operationsOf(const std::vector<Keyword>& keywords) {
  std::vector<Operation> ops;
  ops.reserve(keywords.size());
  Modifiers modifiers;
  for (const auto& [name, values] : keywords) {
    if (modify(modifiers, name, values)) continue;
    const Row* row = find(name);
    if (!row) refuse(name, "not an operation of brackwen.filter");
    // One number for bandpass gives "bandpass: takes 2 numbers, (long, short)".
    if (values.size() != row->numbers)
      refuse(name,
             row->numbers == 0 ? std::string("a flag: give True") : "takes " + plural(row->numbers) + ", " + row->form);
    // Looking at the last operation is enough, since nothing could be added after an earlier
    // magnitude. Modifiers skip this check, so they may still follow one.
    if (!ops.empty() && isMagnitude(ops.back()))
      refuse(name, "the " + describe(ops.back()) + " ends the chain; nothing can follow it");
    ops.push_back(row->make(name, values));
  }
  modifyOrRefuse(modifiers, ops);
  return ops;
}

std::vector<std::string> operationNames() {
  std::vector<std::string> names;
  for (const Row& r : kRows) names.emplace_back(r.name);
  // The modifiers have no row in the table, so they are added by hand; the names must agree with
  // those in modify.
  names.emplace_back("magnetization");
  names.emplace_back("damping");
  return names;
}

}  // namespace brackwen::python
