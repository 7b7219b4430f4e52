#include "core/dialog/FileDialogs.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(FileDialogs, FilterExtensionIsTheFirstPatterns) {
    const struct {
        const char* filter;
        const char* extension;
    } cases[] = {
        {"PNG picture (*.png)", "png"},
        {"Data files (*.txt *.csv *.tsv *.dat)", "txt"},
        {"All files (*)", ""},
        {"Odd (name) (*.svg)", "svg"},
        {"No patterns", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FilterExtension(c.filter), c.extension) << c.filter;
}

// A name typed without an extension takes the chosen filter's; one with an extension keeps it
// (a .png name under the SVG filter is still written as PNG, by its name).
TEST(FileDialogs, NameWithoutExtensionTakesTheFilters) {
    const struct {
        const char* path;
        const char* filter;
        const char* result;
    } cases[] = {
        {"/home/me/g4", "SVG picture (*.svg)", "/home/me/g4.svg"},
        {"/home/me/g4", "PNG picture (*.png)", "/home/me/g4.png"},
        {"/home/me/g4.png", "SVG picture (*.svg)", "/home/me/g4.png"},
        {"/home/me.v2/g4", "SVG picture (*.svg)", "/home/me.v2/g4.svg"},
        {"/home/me/.hidden", "Text files (*.txt)", "/home/me/.hidden.txt"},
        {"/home/me/run1.fit", "Text files (*.txt)", "/home/me/run1.fit"},
        {"/home/me/results", "All files (*)", "/home/me/results"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithFilterExtension(c.path, c.filter), c.result) << c.path;
}

// The name each dialog proposes follows from its first filter: saving it unchanged keeps its kind.
TEST(FileDialogs, ProposedNamesMatchTheFirstFilter) {
    for (const FileDialogSpec* spec : {&SaveResultsDialog(), &SaveGraphDialog()}) {
        ASSERT_NE(spec->proposedSuffix, nullptr) << spec->title;
        const std::string name = std::string("run1") + spec->proposedSuffix;
        EXPECT_EQ(name.substr(name.rfind('.') + 1), FilterExtension(spec->filters.front())) << spec->title;
    }
}

}  // namespace
}  // namespace vantrel
