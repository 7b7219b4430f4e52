#include "core/io/ResultsText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "core/io/OrderedPipeline.h"

namespace vantrel {

namespace {

constexpr int kFixedDecimals = 6;            // "%lf"
constexpr int kPreciseDigits = 17;           // "%.17g"
constexpr int kShortDigits = 6;              // "%.6g"
constexpr int kCoefficientDigits = 10;       // "%.10g"
constexpr std::size_t kMaxValueChars = 400;  // 1e308 in fixed notation is 309 digits + 7

// ---- "%lf" by integer arithmetic -------------------------------------------------------------

__extension__ typedef unsigned __int128 Wide;

constexpr std::uint32_t kDecimalScale = 1000000;  // 10^kFixedDecimals
constexpr int kMantissaBits = 52;
constexpr int kExponentBias = 1075;     // a double is mantissa * 2^(biased exponent - 1075)
constexpr int kLargestWholeShift = 10;  // mantissa << 10 stays below 2^63
// A value below 2^(53 - 90) = 2^-37 rounds to zero at six decimals; any shift up to here keeps
// fraction * 10^6 within 128 bits.
constexpr int kLargestFractionShift = 90;

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// "%lf" of a finite value whose integer part fits 63 bits; nullptr for a larger value. A double
// is m * 2^e exactly, so its integer part, its six decimals and what is left after them are
// exact integers here, and a tie rounds to even, as printf and std::to_chars do.
char* WriteFixedExact(char* at, double value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> kMantissaBits) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << kMantissaBits) - 1);
    int exponent = 1 - kExponentBias;  // subnormal
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << kMantissaBits;
        exponent = biased - kExponentBias;
    }
    std::uint64_t whole = 0;
    std::uint32_t decimals = 0;
    if (exponent >= 0) {
        if (exponent > kLargestWholeShift) return nullptr;
        whole = mantissa << exponent;
    } else if (exponent >= -kLargestFractionShift) {
        const int shift = -exponent;
        const std::uint64_t fraction = shift < 64 ? mantissa & ((std::uint64_t{1} << shift) - 1) : mantissa;
        whole = shift < 64 ? mantissa >> shift : 0;
        const Wide scaled = static_cast<Wide>(fraction) * kDecimalScale;
        decimals = static_cast<std::uint32_t>(scaled >> shift);
        const Wide rest = scaled - (static_cast<Wide>(decimals) << shift);
        const Wide half = static_cast<Wide>(1) << (shift - 1);
        if (rest > half || (rest == half && (decimals & 1) != 0)) ++decimals;
        if (decimals == kDecimalScale) {
            decimals = 0;
            ++whole;
        }
    }
    if (negative) *at++ = '-';
    at = std::to_chars(at, at + 20, whole).ptr;
    *at++ = '.';
    // The six decimals as three pairs of digits, each pair independent of the others.
    const std::uint32_t pairs[3] = {decimals / 10000, decimals / 100 % 100, decimals % 100};
    for (std::uint32_t pair : pairs) {
        *at++ = kDigitPairs[2 * pair];
        *at++ = kDigitPairs[2 * pair + 1];
    }
    return at;
}

// One value at `at`, which has room for kMaxValueChars; returns its end.
char* WriteValue(char* at, double value, NumberStyle style) {
    if (std::isnan(value)) return std::copy_n("nan", 3, at);
    if (std::isinf(value)) return value < 0 ? std::copy_n("-inf", 4, at) : std::copy_n("inf", 3, at);
    if (style == NumberStyle::Fixed) {
        if (char* end = WriteFixedExact(at, value)) return end;
        // std::to_chars never consults the locale, and with a precision it rounds exactly as
        // printf does, so the text is the same as "%lf" in the C locale.
        return std::to_chars(at, at + kMaxValueChars, value, std::chars_format::fixed, kFixedDecimals).ptr;
    }
    const int digits = style == NumberStyle::Precise       ? kPreciseDigits
                       : style == NumberStyle::Coefficient ? kCoefficientDigits
                                                           : kShortDigits;
    return std::to_chars(at, at + kMaxValueChars, value, std::chars_format::general, digits).ptr;
}

char* WriteLineEnd(char* at, LineEnd lineEnd) {
    if (lineEnd == LineEnd::CrLf) *at++ = '\r';
    *at++ = '\n';
    return at;
}

// ---- The results text in pieces ---------------------------------------------------------------

// ~180 KB of text: some 1 ms of work, and the few pieces in flight stay in the cache and cost
// few fresh pages.
constexpr int kLinesPerPiece = 4096;
constexpr int kPiecesAheadPerThread = 2;
constexpr unsigned kMostHelpers = 7;
constexpr std::size_t kLineRoom = 3 * kMaxValueChars + 4;  // the longest line there can be

// Lines 0 .. n-1, each at most lineRoom characters.
struct Lines {
    int n;
    std::size_t lineRoom;
    const WriteLine& writeLine;
    int Pieces() const { return (n + kLinesPerPiece - 1) / kLinesPerPiece; }
};

// A growing buffer that is never cleared to zeros first, reused from piece to piece.
class PieceBuffer {
  public:
    std::string_view Text() const { return {m_data.get(), m_size}; }

    void Format(const Lines& lines, int piece) {
        const int first = piece * kLinesPerPiece;
        const int last = std::min(first + kLinesPerPiece, lines.n);
        m_size = 0;
        for (int i = first; i < last; ++i) {
            if (m_capacity - m_size < lines.lineRoom) Grow(lines.lineRoom);
            m_size = static_cast<std::size_t>(lines.writeLine(m_data.get() + m_size, i) - m_data.get());
        }
    }

  private:
    void Grow(std::size_t lineRoom) {
        const std::size_t capacity = std::max<std::size_t>(2 * m_capacity, 64 * lineRoom);
        std::unique_ptr<char[]> data(new char[capacity]);
        std::copy_n(m_data.get(), m_size, data.get());
        m_data = std::move(data);
        m_capacity = capacity;
    }

    std::unique_ptr<char[]> m_data;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
};

// The pieces of the lines' text, formatted on every thread.
struct PieceMaker {
    struct Item {
        PieceBuffer buffer;
        int piece = 0;
    };
    struct Worker {};

    const Lines& lines;

    Worker NewWorker() const { return {}; }
    bool Claim(Item& item, int piece) const {
        item.piece = piece;
        return piece + 1 < lines.Pieces();
    }
    void Make(Item& item, Worker&) const { item.buffer.Format(lines, item.piece); }
};

}  // namespace

void AppendValue(std::string& out, double value, NumberStyle style) {
    char buffer[kMaxValueChars];
    out.append(buffer, WriteValue(buffer, value, style));
}

std::string FormatValue(double value, NumberStyle style) {
    std::string text;
    AppendValue(text, value, style);
    return text;
}

bool LinePieces(int n, std::size_t lineRoom, const WriteLine& writeLine, const TakePiece& take) {
    const Lines lines{std::max(n, 0), lineRoom, writeLine};
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned helpers =
        std::min({cores - 1, kMostHelpers, static_cast<unsigned>(std::max(lines.Pieces() - 1, 0))});
    if (helpers == 0) {
        PieceBuffer buffer;
        for (int piece = 0; piece < lines.Pieces(); ++piece) {
            buffer.Format(lines, piece);
            if (!take(buffer.Text())) return false;
        }
        return true;
    }
    PieceMaker maker{lines};
    OrderedPipeline<PieceMaker> pipeline(maker, helpers, kPiecesAheadPerThread, HelpersStart::Now);
    return pipeline.Run([&](PieceMaker::Item& item) { return take(item.buffer.Text()); });
}

bool ResultsTextPieces(int n, const double* x, const double* y, const double* fitted, LineEnd lineEnd,
                       NumberStyle style, const TakePiece& take) {
    const WriteLine line = [&](char* at, int i) {
        at = WriteValue(at, x[i], style);
        *at++ = '\t';
        at = WriteValue(at, y[i], style);
        if (fitted != nullptr) {
            *at++ = '\t';
            at = WriteValue(at, fitted[i], style);
        }
        return WriteLineEnd(at, lineEnd);
    };
    return LinePieces(n, kLineRoom, line, take);
}

std::string ResultsText(int n, const double* x, const double* y, const double* fitted, LineEnd lineEnd,
                        NumberStyle style) {
    std::string text;
    const std::size_t pieces =
        (static_cast<std::size_t>(std::max(n, 0)) + kLinesPerPiece - 1) / kLinesPerPiece;
    ResultsTextPieces(n, x, y, fitted, lineEnd, style, [&](std::string_view piece) {
        // The first piece tells roughly how long the whole text will be.
        if (text.empty()) text.reserve(piece.size() + piece.size() * (pieces - 1) * 9 / 8);
        text += piece;
        return true;
    });
    return text;
}

std::string ValueLines(int count, const double* values, LineEnd lineEnd, NumberStyle style) {
    std::string text;
    char buffer[kMaxValueChars + 2];
    for (int i = 0; i < count; ++i)
        text.append(buffer, WriteLineEnd(WriteValue(buffer, values[i], style), lineEnd));
    return text;
}

}  // namespace vantrel
