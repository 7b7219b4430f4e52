// The line-by-line reader against the readers it replaced (PresentReaders.h): every fixture,
// example and seed file that the old reader loaded loads the same points with the same
// messages, unless the new reader refuses it naming the line (a misaligned, ragged or
// non-finite line the old reader let through).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/io/DataFileReader.h"
#include "core/io/PasteParser.h"
#include "core/io/PresentReaders.h"
#include "support/TestUtil.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::Texts;

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<fs::path> FilesIn(const std::vector<std::string>& folders) {
    std::vector<fs::path> files;
    for (const std::string& folder : folders) {
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(VANTREL_SOURCE_DIR) / folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The values as the old paste parser kept them: rounded to single precision.
std::vector<double> AsSingle(const std::vector<double>& values) {
    std::vector<double> rounded;
    for (const double v : values) rounded.push_back(static_cast<double>(static_cast<float>(v)));
    return rounded;
}

// True when the old reader loaded the input (and so the new one was held to it). Pasted values are
// now read at double precision: rounded to single precision they must be the old ones.
bool ExpectReadsAsBefore(const LoadOutcome& before, const LoadOutcome& now, const std::string& name,
                         bool single = false) {
    if (before.status != LoadStatus::Loaded) return false;
    if (now.status == LoadStatus::Loaded) {
        EXPECT_EQ(before.x, single ? AsSingle(now.x) : now.x) << name;
        EXPECT_EQ(before.y, single ? AsSingle(now.y) : now.y) << name;
        EXPECT_EQ(Texts(before.messages), Texts(now.messages)) << name;
    } else {
        const std::string refusal = now.messages.empty() ? std::string() : now.messages.back().text;
        EXPECT_EQ(0u, refusal.rfind("Line ", 0)) << name << ": " << refusal;
    }
    return true;
}

TEST(ReaderCompatibility, FilesThatLoadedLoadTheSame) {
    int held = 0;
    for (const fs::path& file : FilesIn({"examples", "tests/core/io/data", "tests/cli/data",
                                         "fuzz/corpus/reader", "fuzz/corpus/paste"})) {
        const std::string content = ReadWhole(file);
        held += ExpectReadsAsBefore(present::ReadDataText(content), ReadDataText(content), file.string());
    }
    EXPECT_GT(held, 0);
}

TEST(ReaderCompatibility, PastesThatLoadedLoadTheSame) {
    int held = 0;
    for (const fs::path& file : FilesIn({"examples", "tests/core/io/data", "tests/cli/data"})) {
        const std::string content = ReadWhole(file);
        held += ExpectReadsAsBefore(present::ParsePaste(ClipboardStatus::TextOk, content),
                                    ParsePaste(ClipboardStatus::TextOk, content), file.string(), true);
    }
    // The paste seeds start with a byte that picks the clipboard's outcome.
    for (const fs::path& file : FilesIn({"fuzz/corpus/paste"})) {
        const std::string content = ReadWhole(file);
        if (content.empty()) continue;
        const ClipboardStatus status =
            static_cast<ClipboardStatus>(static_cast<unsigned char>(content[0]) % 4);
        const std::string_view text = std::string_view(content).substr(1);
        held += ExpectReadsAsBefore(present::ParsePaste(status, text), ParsePaste(status, text),
                                    file.string(), true);
    }
    EXPECT_GT(held, 0);
}

// The old reader's own helpers, as the reference above relies on them.
TEST(CountNumbers, CountsTokensOrRefuses) {
    const struct {
        std::string text;
        int count;
    } cases[] = {
        {"", 0},          {"  \t\r\n", 0},   {"1", 1},        {"1 2", 2},  {" 1  2 ", 2},
        {"1\v2\f3", 3},   {"+-.eE", 1},      {"1-2 3", 2},    {"1 a", -1}, {"1,2", -1},
        {"\xC3\xA9", -1}, {"1 2\n3 4\n", 4}, {"end 1 2", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.count, present::CountNumbers(c.text)) << '"' << c.text << '"';
}

TEST(TakeNumber, ConvertsFrontTokenAndDropsIt) {
    const struct {
        std::string text;
        bool ok;
        double value;
        std::string rest;
    } cases[] = {
        {"  1.5 rest", true, 1.5, " rest"},
        {"1-2 3", true, 1.0, " 3"},   // only the start converts, the whole token goes
        {"1\v2 3", true, 1.0, " 3"},  // a vertical tab does not end the token
        {"7", true, 7.0, ""},
        {"0x1p3\n", true, 8.0, "\n"},
        {"0.1 x", true, static_cast<double>(0.1f), " x"},
        {"16777217 x", true, 16777216.0, " x"},  // single precision
        {"e5 1", false, 0.0, "e5 1"},
        {"- 1", false, 0.0, "- 1"},
        {".", false, 0.0, "."},
        {"", false, 0.0, ""},
        {"   ", false, 0.0, ""},
    };
    for (const auto& c : cases) {
        std::string_view text = c.text;
        double value = 0.0;
        EXPECT_EQ(c.ok, present::TakeNumber(text, value)) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(c.value, value) << '"' << c.text << '"';
        }
        EXPECT_EQ(c.rest, text) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace vantrel
