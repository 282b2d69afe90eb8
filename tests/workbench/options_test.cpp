// The options a verb's --help lists (made from its option table) are the
// ones the bash completion offers and the manual page describes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support/session.h"
#include "tests/workbench/support.h"

namespace bw::wbtest {
namespace {

std::string readSource(const std::string& relative) {
  std::ifstream in(std::string(BRACKWEN_SOURCE_DIR) + "/" + relative);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> optionsIn(const std::string& text, const std::regex& pattern) {
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
    found.insert((*it)[1]);
  return found;
}

TEST(Options, HelpCompletionAndManualAgree) {
  const std::string completion = readSource("packaging/brackwen.bash");
  std::string manual = readSource("packaging/brackwen.1.in");
  manual = std::regex_replace(manual, std::regex(R"(\\-)"), "-");
  testing::TempDir dir;
  for (const std::string verb : {"filter", "spectrum", "view", "menugrid", "info", "separate"}) {
    SCOPED_TRACE(verb);
    std::string help;
    ASSERT_EQ(runProgram(dir.path(), verb + " --help", help), 0);
    const std::set<std::string> listed = optionsIn(help, std::regex(R"(\n  (--[a-z-]+))"));
    ASSERT_FALSE(listed.empty());

    // The completion's word list of the verb: "VERB) options='...'".
    std::smatch words;
    ASSERT_TRUE(std::regex_search(completion, words, std::regex("\\b" + verb + R"(\) options='([^']*)')")));
    std::set<std::string> offered = optionsIn(words[1].str(), std::regex(R"((--[a-z-]+))"));
    offered.erase("--help");
    EXPECT_EQ(offered, listed);

    for (const std::string& option : listed) EXPECT_NE(manual.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace bw::wbtest
