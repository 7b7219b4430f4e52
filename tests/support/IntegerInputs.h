// Texts a person may type where an integer from 0 to 6 is asked for (a degree), and what each
// must give wherever it is typed: the value, or the message that refuses it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vantrel::test {

inline constexpr int kIntegerInputLow = 0;
inline constexpr int kIntegerInputHigh = 6;

struct IntegerInput {
    std::string text;
    int value;            // when message is empty
    std::string message;  // the refusal, or empty
};

inline void PrintTo(const IntegerInput& input, std::ostream* os) {
    *os << '"';
    for (char c : input.text) {
        if (c >= ' ' && c <= '~')
            *os << c;
        else
            *os << "\\x" << std::hex << (static_cast<unsigned>(c) & 0xFF) << std::dec;
    }
    *os << '"';
}

inline const std::vector<IntegerInput>& IntegerInputs() {
    static const std::string kInteger = "Please enter an integer.";
    static const std::string kRange = "Please enter an integer between 0 and 6.";
    static const std::vector<IntegerInput> inputs = {
        {"3", 3, ""},
        {"0", 0, ""},
        {"+4", 4, ""},
        {"-0", 0, ""},
        {" 2 ", 2, ""},
        {"\t5\t", 5, ""},
        {"006", 6, ""},
        {"7", 0, kRange},
        {"-1", 0, kRange},
        {"2147483647", 0, kRange},
        {"+-5", 0, kInteger},
        {"-+5", 0, kInteger},
        {"--5", 0, kInteger},
        {"5\r", 0, kInteger},
        {"\v7", 0, kInteger},
        {"5\n", 0, kInteger},
        {"\f3", 0, kInteger},
        {"\xC2\xA0"
         "3",
         0, kInteger},  // a no-break space
        {"", 0, kInteger},
        {" ", 0, kInteger},
        {"+", 0, kInteger},
        {"- 1", 0, kInteger},
        {"1.5", 0, kInteger},
        {"1e0", 0, kInteger},
        {"0x3", 0, kInteger},
        {"3 4", 0, kInteger},
        {"x", 0, kInteger},
        {"2147483648", 0, kInteger},
        {"99999999999999999999", 0, kInteger},
    };
    return inputs;
}

}  // namespace vantrel::test
