// The messages that tell the user why a file was refused or not written.
#pragma once
#include <string>
#include <string_view>

namespace bw {

// The pause prompt after every refused or failed file.
inline constexpr std::string_view kWaitForEnter = "   Waiting for you to push <ENTER>    ";

// Shows a reason from screen column 14, broken at blanks into lines that fit
// the 80-column screen.
void showReason(std::string_view reason);

// The screen of a failed write: the name and the reason, then the pause prompt.
void reportWriteFailure(const std::string& name, const std::string& reason);

}  // namespace bw
