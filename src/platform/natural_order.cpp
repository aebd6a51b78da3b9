#include "platform/natural_order.h"

namespace varnello::platform {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

unsigned char Folded(char c, LetterCase letters) {
    const auto byte = static_cast<unsigned char>(c);
    if (letters == LetterCase::Folded && byte >= 'A' && byte <= 'Z')
        return static_cast<unsigned char>(byte - 'A' + 'a');
    return byte;
}

// The run of digits at the start of `text`, without its leading zeros; `text` moves past it.
std::string_view TakeNumber(std::string_view& text) {
    size_t end = 0;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    std::string_view number = text.substr(0, end);
    text.remove_prefix(end);
    while (number.size() > 1 && number.front() == '0')
        number.remove_prefix(1);
    return number;
}

// <0, 0 or >0 as `a` comes before, with or after `b`, numbers compared by value.
int CompareNatural(std::string_view a, std::string_view b, LetterCase letters) {
    while (!a.empty() && !b.empty()) {
        if (IsDigit(a.front()) && IsDigit(b.front())) {
            const std::string_view x = TakeNumber(a);
            const std::string_view y = TakeNumber(b);
            // Without leading zeros, the longer number is the larger; of equal lengths, the
            // digits decide.
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            if (const int digits = x.compare(y); digits != 0)
                return digits;
            continue;
        }
        // A digit against anything else compares by its byte, as a number's first digit does.
        const unsigned char x = Folded(a.front(), letters);
        const unsigned char y = Folded(b.front(), letters);
        if (x != y)
            return x < y ? -1 : 1;
        a.remove_prefix(1);
        b.remove_prefix(1);
    }
    return a.empty() ? (b.empty() ? 0 : -1) : 1;
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b, LetterCase letters) {
    if (const int order = CompareNatural(a, b, letters); order != 0)
        return order < 0;
    return a < b;
}

}  // namespace varnello::platform
