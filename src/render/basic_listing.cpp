#include "render/basic_listing.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>
#include <utility>

#include "render/basic_dialects.h"
#include "render/basic_tables.h"
#include "render/listing_page.h"

namespace varnello::render {

bool IsBasicLoadAddress(long address) {
    return std::find(std::begin(kBasicLoadAddresses), std::end(kBasicLoadAddresses), address) !=
           std::end(kBasicLoadAddresses);
}

namespace {

// A keyword loses its blanks when the next byte is a blank, a quote, "(" or ":".
bool TrimsKeyword(uint8_t next) {
    return next == ' ' || next == '"' || next == '(' || next == ':';
}

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void AppendNumber(std::string& out, long value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

using platform::TextColour;

class Lister {
  public:
    Lister(std::span<const uint8_t> program, bool epyxMode) : m_p(program), m_epyx(epyxMode) {}

    BasicListing Run();

  private:
    // Bytes past the end of the program (look-ahead, a link or line number at the very end)
    // read as 0.
    uint8_t At(long index) const {
        return index >= 0 && static_cast<size_t>(index) < m_p.size() ? m_p[index] : 0;
    }
    long Word(long index) const { return At(index) + 256L * At(index + 1); }

    bool FindBase();
    // Handles the byte at `index`; returns true when it also took the next byte.
    bool Classify(long index);
    void AppendCharacter(uint8_t c, bool runnable);
    // Plain text joins the plain run before it; every coloured keyword is a run of its own.
    void AppendPlain(std::string_view text);
    void AppendPlain(char c) { AppendPlain(std::string_view(&c, 1)); }
    void AppendColoured(TextColour colour, std::string_view keyword);
    platform::TextLine& Line() { return m_lines.back(); }
    bool ShorterThanAListing() const;
    BasicListing Failure();

    std::span<const uint8_t> m_p;
    bool m_epyx;
    long m_base = 0;
    std::vector<platform::TextLine> m_lines;
    std::string m_status;
    bool m_dialectSeen = false;
    uint8_t m_lastPlain = 0;
    std::string m_pendingRun;
    bool m_quote = false;
    int m_runCount = 1;
};

// The base address follows from the first line: its link points just past its terminator.
// The terminator is looked for within the program bytes only; without one there is no base.
bool Lister::FindBase() {
    for (size_t k = 4; k < m_p.size(); ++k) {
        if (m_p[k] == 0) {
            m_base = Word(0) - static_cast<long>(k) - 1;
            return true;
        }
    }
    return false;
}

BasicListing Lister::Failure() {
    return BasicListing{{}, "Ok", true};
}

// Fewer than 11 bytes of lines on the page: no line, or one as short as "10 a".
bool Lister::ShorterThanAListing() const {
    if (m_lines.size() > 1)
        return false;
    std::string html;
    if (!m_lines.empty())
        AppendLineHtml(html, m_lines.front());
    return m_lines.empty() || html.size() + std::string_view("<br>\r\n").size() < 11;
}

BasicListing Lister::Run() {
    const long n = static_cast<long>(m_p.size());
    if (!FindBase()) {
        return Failure();
    }
    long guard = 0;
    if (Word(0) != 0) {
        long address = m_base;
        for (;;) {
            const long offset = address - m_base;
            const long link = Word(offset);
            if (link == 0) {
                break;
            }
            if (link < address || link > m_base + n - 1) {
                if (IsBasicLoadAddress(m_base)) {
                    break;
                }
                return BasicListing{{}, std::move(m_status), true};
            }
            guard += 2;
            m_lines.emplace_back();
            std::string number;
            AppendNumber(number, Word(offset + 2));
            number.push_back(' ');
            AppendPlain(number);

            // The link, not the terminator, bounds the line.
            const long count = link - address - 4;
            m_quote = false;
            m_runCount = 1;
            for (long pos = 0; pos < count; ++pos) {
                if (Classify(offset + 4 + pos)) {
                    ++pos;
                }
                ++guard;
            }
            address = link;
            if (guard > n) {
                break;
            }
        }
    }

    if (guard > n || ShorterThanAListing()) {
        return Failure();
    }
    if (!m_dialectSeen) {
        m_status = "BASIC program";
    }
    platform::StyledListing listing{platform::ListingKind::Basic, {}};
    listing.sections.push_back({{}, std::move(m_lines)});
    return BasicListing{std::move(listing), std::move(m_status), false};
}

void Lister::AppendPlain(std::string_view text) {
    platform::AppendPlain(Line(), text);
}

void Lister::AppendColoured(TextColour colour, std::string_view keyword) {
    Line().push_back({std::string(keyword), colour});
}

bool Lister::Classify(long index) {
    const uint8_t c = At(index);
    const uint8_t c1 = At(index + 1);
    const uint8_t c2 = At(index + 2);

    if (c == 0x22) {
        m_quote = !m_quote;
    }
    // Repeated cursor moves, blanks and graphics inside a string are counted, not spelled out.
    const bool runnable =
        m_quote && c1 == c && (c == 0x11 || c == 0x14 || c == 0x1D || c == 0x20 || c >= 0x60);

    if (c == CtrlLeftArrowByte) {
        AppendPlain('{');
        AppendColoured(TextColour::Red, CtrlLeftArrowName);
        AppendPlain('}');
        m_status = SuperExpanderVicTitle;
        m_dialectSeen = true;
        return false;
    }

    if (!m_quote) {
        if (const auto vic = MatchVicSingleByte(c, m_base)) {
            AppendColoured(TextColour::Red,
                           TrimsKeyword(c1) ? Trimmed(vic->keyword) : vic->keyword);
            m_status = vic->title;
            m_dialectSeen = true;
            return false;
        }

        std::string_view pair;
        if (const auto dialect = MatchDialectPair(c, c1, m_base)) {
            m_status = dialect->title;
            pair = dialect->keyword;
            m_dialectSeen = m_dialectSeen || !pair.empty();
        } else {
            pair = Basic7PairKeyword(c, c1, m_epyx);
        }
        if (!pair.empty()) {
            AppendColoured(TextColour::Red, TrimsKeyword(c2) ? Trimmed(pair) : pair);
            return true;
        }

        if (c >= 0x80 && c <= 0xFD) {
            if ((c == 0x89 || c == 0x8D) && m_lastPlain != 0x20 && m_lastPlain != 0x3A) {
                AppendPlain(' ');
            }
            const std::string_view raw = SingleByteKeyword(c, m_epyx);
            const std::string_view keyword = TrimsKeyword(c1) ? Trimmed(raw) : raw;
            if (c >= 0xCC) {
                AppendColoured(TextColour::Red, keyword);
            } else if (IsBlueKeyword(keyword)) {
                AppendColoured(TextColour::Blue, keyword);
            } else {
                AppendPlain(keyword);
            }
            m_lastPlain = c;
            return false;
        }
    }

    AppendCharacter(c, runnable);
    return false;
}

void Lister::AppendCharacter(uint8_t c, bool runnable) {
    const std::string_view name = PetsciiNames[c];
    if (runnable) {
        ++m_runCount;
        m_pendingRun.assign("{");
        AppendNumber(m_pendingRun, m_runCount);
        m_pendingRun.push_back(' ');
        m_pendingRun.append(name);
        m_pendingRun.push_back('}');
    } else if (m_runCount > 1) {
        // The byte in hand ends the run and is already counted in it.
        AppendPlain(m_pendingRun);
        m_runCount = 1;
    } else if (name == "space") {
        AppendPlain(' ');
    } else if (name.size() > 1 && !IsOneCharacter(name)) {
        AppendPlain('{');
        AppendPlain(name);
        AppendPlain('}');
    } else {
        AppendPlain(name);
    }
    m_lastPlain = c;
}

}  // namespace

BasicListing ListBasicProgram(std::span<const uint8_t> program, bool epyxMode) {
    return Lister(program, epyxMode).Run();
}

}  // namespace varnello::render
