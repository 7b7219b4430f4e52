// One integer rule: the same text typed in a window's box and given to a vantrel-fit option
// gives the same value or the same refusal.
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QWidget>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/FitProgram.h"
#include "support/IntegerInputs.h"
#include "support/ScriptedPlatform.h"
#include "ui/platform/DataExchange.h"

namespace {

using vantrel::test::IntegerInput;

struct Answer {
    int value = -1;
    std::string message;
};

// The window: a box exchanged as the main window exchanges its degree box.
Answer TypedInTheWindow(const std::string& text) {
    CScriptedPlatform platform;
    QWidget window;
    auto* box = new QLineEdit(&window);
    box->setObjectName("10");
    box->setText(QString::fromStdString(text));
    Answer answer;
    int value = -1;
    const bool ok = UpdateData(&window, true, [&](CDataExchange* pDX) {
        DDX_Text(pDX, 10, value);
        DDV_MinMaxInt(pDX, value, vantrel::test::kIntegerInputLow, vantrel::test::kIntegerInputHigh);
    });
    if (ok) answer.value = value;
    if (!platform.messages.empty()) answer.message = platform.messages.front().text;
    EXPECT_EQ(ok, platform.messages.empty());
    return answer;
}

std::string ReadBack(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    return text;
}

// vantrel-fit: the text as --degree of a polynomial fit that prints its coefficients, one line
// each, so the degree taken is their count less one.
Answer GivenToVantrelFit(const std::string& text) {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::fputs("1 2\n2 3\n3 5\n4 4\n5 8\n6 7\n7 9\n8 12\n", in);
    std::rewind(in);
    const int status = vantrel::cli::RunFitProgram(
        {"--mode", "polynomial", "--robust", "0", "--coefficients", "--degree", text, "-"}, in, out, err);
    Answer answer;
    const std::string printed = ReadBack(out);
    const std::string said = ReadBack(err);
    if (status == 0) {
        answer.value = -1;
        for (char c : printed) answer.value += c == '\n';
    } else {
        answer.message = said.substr(0, said.find('\n'));
    }
    for (std::FILE* f : {in, out, err}) std::fclose(f);
    return answer;
}

class IntegerRule : public ::testing::TestWithParam<IntegerInput> {};

TEST_P(IntegerRule, WindowAndVantrelFitAgree) {
    const IntegerInput& input = GetParam();
    const Answer window = TypedInTheWindow(input.text);
    const Answer fit = GivenToVantrelFit(input.text);
    EXPECT_EQ(window.message, input.message);
    EXPECT_EQ(fit.message, input.message);
    if (input.message.empty()) {
        EXPECT_EQ(window.value, input.value);
        EXPECT_EQ(fit.value, input.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, IntegerRule, ::testing::ValuesIn(vantrel::test::IntegerInputs()));

}  // namespace
