// The manual page against --help: every option the program takes is described there, and the
// bound on the points is the program's own.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "cli/FitOptions.h"
#include "core/io/PointReader.h"

namespace vantrel::cli {
namespace {

// A name as roff writes it: every '-' as "\-".
std::string Roff(const std::string& text) {
    std::string roff;
    for (const char c : text) roff += c == '-' ? std::string("\\-") : std::string(1, c);
    return roff;
}

// Whether the page has a heading line (".B", ".BR", ".BI") naming the option (as a whole word:
// "--plot" is not found in "--plot-only").
bool HasHeading(const std::string& page, const std::string& name) {
    const std::string roff = Roff(name);
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(".B", 0) != 0) continue;
        for (std::size_t at = line.find(roff); at != std::string::npos; at = line.find(roff, at + 1)) {
            const std::size_t end = at + roff.size();
            const bool wordEnds =
                end == line.size() || line[end] == ' ' || line[end] == '"' || line[end] == '=';
            if (wordEnds && at > 0 && (line[at - 1] == ' ' || line[at - 1] == '"')) return true;
        }
    }
    return false;
}

TEST(ManualPage, DescribesEveryOptionOfHelp) {
    std::ifstream file(VANTREL_FIT_MANUAL_PAGE);
    ASSERT_TRUE(file) << VANTREL_FIT_MANUAL_PAGE;
    std::stringstream content;
    content << file.rdbuf();
    const std::string page = content.str();
    for (const OptionSpec& option : OptionTable()) {
        const std::string help = HelpText();
        ASSERT_NE(std::string::npos, help.find(option.name)) << option.name;
        EXPECT_TRUE(HasHeading(page, option.name)) << option.name << " is not described";
        if (option.shortName != nullptr) {
            EXPECT_TRUE(HasHeading(page, option.shortName)) << option.shortName;
        }
    }
    EXPECT_NE(std::string::npos, page.find("at most " + std::to_string(kMaxBatchPoints) + " points"));
}

}  // namespace
}  // namespace vantrel::cli
