#include "render/basic_listing.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>
#include <utility>

#include "render/basic_dialects.h"
#include "render/basic_tables.h"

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
    void AppendRed(std::string_view keyword);
    BasicListing Failure();

    std::span<const uint8_t> m_p;
    bool m_epyx;
    long m_base = 0;
    std::string m_page;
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
    return BasicListing{std::string(), "Ok", true};
}

BasicListing Lister::Run() {
    const long n = static_cast<long>(m_p.size());
    if (!FindBase()) {
        return Failure();
    }
    m_page.reserve(BasicPageHead.size() + 8 * m_p.size() + 64);
    m_page.append(BasicPageHead);
    m_page.append("<p>");
    const size_t bodyStart = m_page.size();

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
                m_page.append("<c>Unable to display as a BASIC program!</c></p></body></html>");
                return BasicListing{std::move(m_page), std::move(m_status), true};
            }
            guard += 2;
            AppendNumber(m_page, Word(offset + 2));
            m_page.push_back(' ');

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
            m_page.append("<br>\r\n");
            address = link;
            if (guard > n) {
                break;
            }
        }
    }

    if (guard > n || m_page.size() - bodyStart < 11) {
        return Failure();
    }
    m_page.append("</p></body></html>");
    if (!m_dialectSeen) {
        m_status = "BASIC program";
    }
    return BasicListing{std::move(m_page), std::move(m_status), false};
}

void Lister::AppendRed(std::string_view keyword) {
    m_page.append("<font color=\"red\">");
    m_page.append(keyword);
    m_page.append("</font>");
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
        m_page.append(CtrlLeftArrowText);
        m_status = SuperExpanderVicTitle;
        m_dialectSeen = true;
        return false;
    }

    if (!m_quote) {
        if (const auto vic = MatchVicSingleByte(c, m_base)) {
            m_page.append("<font color=\"red\">");
            m_page.append(TrimsKeyword(c1) ? Trimmed(vic->keyword) : vic->keyword);
            m_page.append("</font>");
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
            AppendRed(TrimsKeyword(c2) ? Trimmed(pair) : pair);
            return true;
        }

        if (c >= 0x80 && c <= 0xFD) {
            if ((c == 0x89 || c == 0x8D) && m_lastPlain != 0x20 && m_lastPlain != 0x3A) {
                m_page.push_back(' ');
            }
            const std::string_view raw = SingleByteKeyword(c, m_epyx);
            const std::string_view keyword = TrimsKeyword(c1) ? Trimmed(raw) : raw;
            if (c >= 0xCC) {
                AppendRed(keyword);
            } else if (keyword.size() > 1) {
                m_page.append("<font color=\"blue\">");
                m_page.append(keyword);
                m_page.append("</font>");
            } else {
                m_page.append(keyword);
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
        m_page.append(m_pendingRun);
        m_runCount = 1;
    } else if (name == "space") {
        m_page.push_back(' ');
    } else if (name.size() > 1 && name[0] != '&') {
        m_page.push_back('{');
        m_page.append(name);
        m_page.push_back('}');
    } else {
        m_page.append(name);
    }
    m_lastPlain = c;
}

}  // namespace

BasicListing ListBasicProgram(std::span<const uint8_t> program, bool epyxMode) {
    return Lister(program, epyxMode).Run();
}

}  // namespace varnello::render
