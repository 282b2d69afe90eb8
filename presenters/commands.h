// Commands typed at the pause prompt, run by the user's shell ($SHELL -c,
// or /bin/sh -c) for the interactive presenters.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace bw::present {

// Runs the command on the real terminal and waits for it. Ctrl-C and Ctrl-Backslash
// reach the command, not this program. Returns "" or why it could not start.
std::string runOnTerminal(const std::string& line);

// Runs the command with its standard input empty and its output and error
// output captured: each piece is handed to `output` as it comes. `poll` is
// called between pieces; when it returns false the command is stopped.
// Returns "" or why it could not start.
std::string runCaptured(const std::string& line, const std::function<void(std::string_view)>& output,
                        const std::function<bool()>& poll);

}  // namespace bw::present
