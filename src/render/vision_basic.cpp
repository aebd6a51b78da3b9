// Vision BASIC listing. The file holds one or more banks back to back. A bank starts with three
// skipped bytes, four zero-terminated header texts (absent from every bank when the file's first
// eight bytes are zero) and one skipped byte; then come lines of line number (2 bytes,
// little-endian), one skipped byte and content, each ended by a 0 byte. Two more 0 bytes after a
// line's terminator end the bank. Lines carry no links: the walk goes from terminator to
// terminator.
#include "render/vision_basic.h"

#include <string>
#include <utility>

#include "platform/text.h"
#include "render/basic_tables.h"
#include "render/vision_basic_tables.h"

namespace varnello::render {

namespace {

using platform::AppendPlain;
using platform::TextColour;
using platform::TextLine;

constexpr std::string_view kHeaderTitles[4] = {
    "Section Title:", "Author:", "Date/Version:", "Description:"};

// Removes the blanks a keyword carries, for keywords written before "(" or ":".
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view TrimBefore(std::string_view keyword, uint8_t following) {
    return following == '(' || following == ':' ? TrimBlanks(keyword) : keyword;
}

void AppendColoured(TextLine& line, TextColour colour, std::string_view text) {
    line.push_back({std::string(text), colour});
}

// A character by its name: a blank as itself, a control code or graphic in braces, a single
// character unchanged.
void AppendCharacter(TextLine& line, uint8_t c) {
    const std::string_view name = PetsciiNames[c];
    if (name == "space") {
        AppendPlain(line, " ");
    } else if (name.size() > 1 && !IsOneCharacter(name)) {
        AppendPlain(line, "{");
        AppendPlain(line, name);
        AppendPlain(line, "}");
    } else {
        AppendPlain(line, name);
    }
}

class VisionLister {
  public:
    VisionLister(std::span<const uint8_t> program, std::string_view fileName)
        : p_(program), name_(fileName) {
        for (size_t i = 0; i < 8; ++i) {
            noHeaders_ = noHeaders_ && ByteAt(i) == 0;
        }
    }

    platform::StyledListing List() {
        platform::StyledListing listing{platform::ListingKind::VisionBasic, {}};
        int bank = 0;
        for (size_t pos = 0; pos < p_.size();) {
            listing.sections.emplace_back();
            pos = ListBank(listing.sections.back(), pos, bank++);
        }
        return listing;
    }

  private:
    // Bytes past the data read as 0: a bank's first line number can lie there when its header
    // texts run to the end of the file, and a file shorter than eight bytes is tested for its
    // eight leading zeros.
    uint8_t ByteAt(size_t i) const { return i < p_.size() ? p_[i] : 0; }

    // Lists the bank starting at `pos`; returns where the next bank starts.
    size_t ListBank(platform::ListingSection& section, size_t pos, int bank) {
        section.fields.push_back({"Bank:", {{std::to_string(bank), TextColour::Plain}}});
        if (noHeaders_) {
            pos += 8;
        } else {
            pos = ListHeader(section.fields, pos);
        }
        std::vector<TextLine>& lines = section.lines;
        lines.emplace_back();
        AppendPlain(lines.back(), platform::Format("%d ", ByteAt(pos) + 256 * ByteAt(pos + 1)));

        const size_t n = p_.size();
        size_t p = pos + 3;
        while (p < n) {
            // The look-ahead is refreshed only while both bytes lie inside the data; for the last
            // two bytes it keeps the values read for an earlier byte.
            if (p + 2 < n) {
                next_ = p_[p + 1];
                after_ = p_[p + 2];
            }
            const uint8_t c = p_[p];
            // A line's terminator; one nearer the end than a whole next line is a plain byte.
            if (c == 0 && p + 4 < n) {
                quote_ = false;
                if (p_[p + 1] == 0 && p_[p + 2] == 0) {
                    break;  // the end marker of the bank
                }
                lines.emplace_back();
                AppendPlain(lines.back(), platform::Format("%d ", p_[p + 1] + 256 * p_[p + 2]));
                p += 4;
                continue;
            }
            p += ListByte(lines.back(), c);
        }
        return p + 1;
    }

    // Adds the name and the four header texts; returns the position of the first line number.
    size_t ListHeader(std::vector<platform::ListingField>& fields, size_t pos) {
        fields.push_back({"Program\u00A0Name:", {{name_, TextColour::Plain}}});
        fields.push_back({std::string(kHeaderTitles[0]), {}, false});
        int section = 0;
        pos += 3;
        while (pos + 1 < p_.size()) {
            const uint8_t b = p_[pos];
            if (b == 0) {
                fields.back().ended = true;
                if (++section == 4) {
                    break;
                }
                fields.push_back({std::string(kHeaderTitles[section]), {}, false});
            }
            AppendCharacter(fields.back().text, b);  // header texts are written without runs
            ++pos;
        }
        return pos + 2;  // past the byte after the last text's terminator
    }

    // Lists one content byte; returns how many bytes it took.
    size_t ListByte(TextLine& line, uint8_t c) {
        if (c == 0x22) {
            quote_ = !quote_;
        }
        if (!quote_) {
            if (c >= 0x80 && c <= 0xCA) {
                const std::string_view keyword = BasicTokens[c - 0x80];
                if (IsBlueKeyword(keyword)) {
                    AppendColoured(line, TextColour::Blue, keyword);
                } else {
                    AppendPlain(line, keyword);
                }
                return 1;
            }
            if (c >= 0xCB && c <= 0xFB) {
                AppendColoured(line, TextColour::Red, TrimBefore(VisionTokens[c - 0xCB], next_));
                return 1;
            }
            if (c == 0xFC && next_ >= 0x80 && next_ <= 0xBC) {
                if (next_ == 0x9E && after_ == 0x9C) {  // "bmp" and "clr" make one keyword
                    AppendColoured(line, TextColour::Red, "bmpclr");
                    return 3;
                }
                AppendColoured(line, TextColour::Red,
                               TrimBefore(VisionFCTokens[next_ - 0x80], after_));
                return 2;
            }
            if (c == 0xFE && next_ >= 0x80 && next_ <= 0xB7) {
                AppendColoured(line, TextColour::Green, VisionMnemonics[next_ - 0x80]);
                return 2;
            }
            if (c == 0xFF && next_ >= 0x80 && next_ <= 0x8F) {
                AppendColoured(line, TextColour::Green,
                               TrimBefore(VisionFFTokens[next_ - 0x80], after_));
                return 2;
            }
        }
        ListCharacter(line, c);
        return 1;
    }

    // Inside quotes a run of equal cursor, blank or graphic bytes is written once as
    // "{count name}" when its last byte is reached.
    void ListCharacter(TextLine& line, uint8_t c) {
        const bool runnable =
            quote_ && next_ == c && (c == 0x11 || c == 0x14 || c == 0x1D || c == 0x20 || c >= 0x60);
        if (runnable) {
            ++runCount_;
            pendingRun_ =
                platform::Format("{%d %.*s}", runCount_, static_cast<int>(PetsciiNames[c].size()),
                                 PetsciiNames[c].data());
        } else if (runCount_ > 1) {
            AppendPlain(line, pendingRun_);
            runCount_ = 1;
        } else {
            AppendCharacter(line, c);
        }
    }

    std::span<const uint8_t> p_;
    std::string name_;
    bool noHeaders_ = true;
    // Carried from bank to bank; the quote flag is cleared at every line end.
    bool quote_ = false;
    int runCount_ = 1;
    std::string pendingRun_;
    // The two bytes after the one in hand, as last refreshed (0 before the first refresh).
    // Carried from bank to bank like the quote flag and the run count.
    uint8_t next_ = 0;
    uint8_t after_ = 0;
};

}  // namespace

VisionListing ListVisionBasicProgram(std::span<const uint8_t> program, std::string_view fileName) {
    return {VisionLister(program, fileName).List(), "Vision BASIC program"};
}

}  // namespace varnello::render
