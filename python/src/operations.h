// The operations of brackwen.filter by their keyword names: the command
// line's option names with underscores ("lowpass", "derivative_x"), with
// "continuation" for --continue. Each keyword's values are checked as the
// command line checks them; "damping" and "magnetization" change the
// downward continuation and the reduction to the pole as their options do,
// and a magnitude (horizontal_gradient, analytic_signal, tilt) ends the
// chain.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "brackwen/operations.h"

namespace brackwen::python {

// A keyword and its numbers: none for a flag, one, or a pair.
using Keyword = std::pair<std::string, std::vector<double>>;

// The operations of the keywords, in their order. Throws Error
// (InvalidArgument) naming the keyword and the reason.
std::vector<Operation> operationsOf(const std::vector<Keyword>& keywords);

// The keyword names, in the order of the command line's options.
std::vector<std::string> operationNames();

}  // namespace brackwen::python
