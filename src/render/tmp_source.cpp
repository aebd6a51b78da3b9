// A saved source is a dump of the editor's memory:
//   0x00-0x01  load address
//   0x04-0x05  label count, the unused label 0 included
//   0x12-0x13  number of lines less one
//   0x100-     the tokenised lines, the last line first, one spare byte, then "TURBO"
//   then       one byte per line in source order: bits 0-5 the line's length, bit 7 a processor
//              instruction, bit 6 a label before that instruction, 0 an empty line
//   then       96 bytes of editor tables, then the label names in index order, each ending
//              with the top bit set on its last character.
// Decoding never trusts a count or a length: every one is checked against the file size.
#include "render/tmp_source.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "render/hex_format.h"
#include "render/opcode_table.h"
#include "render/tmp_tables.h"

namespace varnello::render {
namespace {

constexpr size_t kLabelCountOffset = 0x04;
constexpr size_t kLastLineIndexOffset = 0x12;
constexpr size_t kLinesOffset = 0x100;
constexpr std::string_view kMarker = "TURBO";
constexpr size_t kEditorTablesSize = 96;

constexpr uint8_t kLineInstruction = 0x80;
constexpr uint8_t kLineLabel = 0x40;
constexpr uint8_t kLineLengthMask = 0x3F;

constexpr size_t kMnemonicColumn = 9;

// Tokens inside a line. An expression is a run of elements and operators; bit 3 of an element
// marks the last one, so the expressions of a list need no separators.
constexpr uint8_t kLastElement = 0x08;
constexpr uint8_t kNumberFirst = 0x20;  // 0x20-0x2F: a number, its kind in bits 0-2
constexpr uint8_t kLabelFirst = 0x30;   // 0x30-0x3F: a label, index bits 8-10 in bits 0-2
constexpr uint8_t kCloseParenthesis = 0x53;
constexpr uint8_t kCommentFirst = 0x80;  // 0x80-0xFF: a comment, its column in bits 0-6
constexpr uint8_t kTextPseudoOp = 0x02;
constexpr uint8_t kNullPseudoOp = 0x1D;

enum NumberKind : uint8_t {
    kHexByte = 0,
    kHexWord = 1,
    kDecimalByte = 2,
    kDecimalWord = 3,
    kBinaryByte = 4,
    kProgramCounter = 5,  // "*", no value bytes
    kCharacter = 6,
};

const TmpToken* FindToken(std::span<const TmpToken> table, uint8_t code) {
    for (const TmpToken& token : table) {
        if (token.code == code)
            return &token;
    }
    return nullptr;
}

uint16_t ReadWord(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void AppendPetscii(uint8_t c, std::string& out) {
    if (c >= 0x41 && c <= 0x5A) {
        out += static_cast<char>(c + 0x20);  // unshifted letters show as lower case
    } else if (c >= 0xC1 && c <= 0xDA) {
        out += static_cast<char>(c - 0x80);
    } else if ((c >= 0x20 && c <= 0x40) || c == 0x5B || c == 0x5D) {
        out += static_cast<char>(c);
    } else if (const TmpToken* name = FindToken(PetsciiControlNames, c)) {
        out += '{';
        out += name->text;
        out += '}';
    } else {
        char hex[2];
        PutHexByte(hex, c);
        out += "{$";
        out.append(hex, 2);
        out += '}';
    }
}

void PadTo(std::string& line, size_t column) {
    if (line.size() < column)
        line.append(column - line.size(), ' ');
}

// The label names in lower case; an empty name where the bytes hold no usable one.
std::vector<std::string> ReadLabelNames(std::span<const uint8_t> file, size_t offset,
                                        size_t count) {
    std::vector<std::string> names;
    std::string name;
    bool usable = true;
    for (size_t pos = offset; pos < file.size() && names.size() < count; ++pos) {
        const auto c = static_cast<char>(file[pos] & 0x7F);
        usable = usable && c > ' ' && c < 0x7F;
        name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
        if (file[pos] & 0x80) {
            names.push_back(usable ? name : std::string());
            name.clear();
            usable = true;
        }
    }
    return names;
}

class LineDecoder {
  public:
    LineDecoder(std::span<const uint8_t> bytes, const std::vector<std::string>& labels,
                std::string& out)
        : bytes_(bytes), labels_(labels), out_(out) {}

    bool Decode(uint8_t flags) {
        if (((flags & kLineLabel) || !(flags & kLineInstruction)) && AtLabel()) {
            if (!Label())
                return false;
        } else if (flags & kLineLabel) {
            return false;
        }
        if (AtEnd())
            return true;
        if (!(flags & kLineInstruction) && AtComment())
            return Comment();
        PadTo(out_, kMnemonicColumn);
        if (!out_.empty() && out_.back() != ' ')
            out_ += ' ';  // a label as long as the indent or longer
        const bool body = (flags & kLineInstruction) ? Instruction() : PseudoOp();
        if (!body)
            return false;
        if (AtComment())
            return Comment();
        return AtEnd();
    }

  private:
    bool AtEnd() const { return pos_ >= bytes_.size(); }
    bool AtComment() const { return !AtEnd() && bytes_[pos_] >= kCommentFirst; }
    bool AtLabel() const {
        return !AtEnd() && bytes_[pos_] >= kLabelFirst && bytes_[pos_] < kLabelFirst + 8;
    }

    bool Next(uint8_t& value) {
        if (AtEnd())
            return false;
        value = bytes_[pos_++];
        return true;
    }

    bool Label() {
        uint8_t token, low;
        if (!Next(token) || !Next(low))
            return false;
        const size_t index = static_cast<size_t>(token & 0x07) << 8 | low;
        if (index >= labels_.size() || labels_[index].empty())
            return false;
        out_ += labels_[index];
        return true;
    }

    // A comment starts at its saved column, right after the text when that reaches beyond it.
    bool Comment() {
        PadTo(out_, bytes_[pos_++] & 0x7F);
        out_ += ';';
        for (; pos_ < bytes_.size(); ++pos_)
            AppendPetscii(bytes_[pos_], out_);
        return true;
    }

    bool Instruction() {
        uint8_t opcode;
        if (!Next(opcode))
            return false;
        std::string_view mnemonic = OpcodeTable[opcode].mnemonic;
        AddressMode mode = OpcodeTable[opcode].mode;
        if (mnemonic == "???") {
            const auto* extra = std::find_if(std::begin(TmpExtraOpcodes), std::end(TmpExtraOpcodes),
                                             [&](const auto& e) { return e.code == opcode; });
            if (extra == std::end(TmpExtraOpcodes))
                return false;
            mnemonic = extra->mnemonic;
            mode = extra->mode;
        }
        out_ += mnemonic;
        if (mode == AddressMode::None) {
            // asl, lsr, rol and ror on the accumulator
            if ((opcode & 0x9F) == 0x0A)
                out_ += " a";
            return true;
        }
        out_ += ' ';
        if (mode == AddressMode::Immediate)
            out_ += '#';
        if (mode == AddressMode::IndirectX || mode == AddressMode::IndirectY ||
            mode == AddressMode::Indirect)
            out_ += '(';
        if (!Expression())
            return false;
        switch (mode) {
            case AddressMode::ZeroPageX:
            case AddressMode::AbsoluteX:
                out_ += ",x";
                break;
            case AddressMode::ZeroPageY:
            case AddressMode::AbsoluteY:
                out_ += ",y";
                break;
            case AddressMode::IndirectX:
                out_ += ",x)";
                break;
            case AddressMode::IndirectY:
                out_ += "),y";
                break;
            case AddressMode::Indirect:
                out_ += ')';
                break;
            default:
                break;
        }
        return true;
    }

    bool PseudoOp() {
        uint8_t token;
        if (!Next(token))
            return false;
        const TmpToken* pseudoOp = FindToken(TmpPseudoOps, token);
        if (pseudoOp == nullptr)
            return false;
        out_ += pseudoOp->text;
        if (token == kTextPseudoOp || token == kNullPseudoOp)
            return QuotedText();
        for (bool first = true; !AtEnd() && !AtComment(); first = false) {
            out_ += first ? ' ' : ',';
            if (!Expression())
                return false;
        }
        return true;
    }

    bool QuotedText() {
        uint8_t length;
        if (!Next(length) || bytes_.size() - pos_ < length)
            return false;
        out_ += " \"";
        for (const uint8_t c : bytes_.subspan(pos_, length))
            AppendPetscii(c, out_);
        out_ += '"';
        pos_ += length;
        return true;
    }

    bool Expression() {
        for (;;) {
            if (AtEnd())
                return false;
            const uint8_t token = bytes_[pos_];
            if (token >= kNumberFirst && token < kLabelFirst) {
                ++pos_;
                if (!Number(token & 0x07))
                    return false;
            } else if (token >= kLabelFirst && token < kLabelFirst + 0x10) {
                if (!Label())
                    return false;
            } else if ((token & ~kLastElement) == kCloseParenthesis) {
                ++pos_;
                out_ += ')';
            } else if (const TmpToken* op = FindToken(TmpOperators, token)) {
                ++pos_;
                out_ += op->text;
                continue;
            } else {
                return false;
            }
            if (token & kLastElement)
                return true;
        }
    }

    bool Number(uint8_t kind) {
        if (kind == kProgramCounter) {
            out_ += '*';
            return true;
        }
        uint8_t low, high = 0;
        if (!Next(low))
            return false;
        if ((kind == kHexWord || kind == kDecimalWord) && !Next(high))
            return false;
        char digits[8];
        switch (kind) {
            case kHexByte:
                out_ += '$';
                out_.append(digits, PutHexByte(digits, low));
                return true;
            case kHexWord:
                out_ += '$';
                out_.append(digits, PutHexByte(PutHexByte(digits, high), low));
                return true;
            case kDecimalByte:
            case kDecimalWord:
                out_ += std::to_string(high << 8 | low);
                return true;
            case kBinaryByte:
                out_ += '%';
                for (int bit = 7; bit >= 0; --bit)
                    out_ += (low >> bit & 1) ? '1' : '0';
                return true;
            case kCharacter:
                out_ += '"';
                AppendPetscii(low, out_);
                out_ += '"';
                return true;
            default:
                return false;
        }
    }

    std::span<const uint8_t> bytes_;
    const std::vector<std::string>& labels_;
    std::string& out_;
    size_t pos_ = 0;
};

// Where "TURBO" follows the packed lines: the first place where the lengths of the line
// table after it add up to the bytes between the lines' start and it. The sums of the lengths
// are taken once, so that a file full of markers costs no more than one pass.
std::optional<size_t> FindMarker(std::span<const uint8_t> file, size_t lineCount) {
    std::vector<size_t> lengthsBefore(file.size() + 1, 0);
    for (size_t i = 0; i < file.size(); ++i)
        lengthsBefore[i + 1] = lengthsBefore[i] + (file[i] & kLineLengthMask);
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    for (size_t marker = text.find(kMarker, kLinesOffset + 1); marker != std::string_view::npos;
         marker = text.find(kMarker, marker + 1)) {
        const size_t table = marker + kMarker.size();
        if (file.size() - table < lineCount)
            return std::nullopt;
        const size_t packed = lengthsBefore[table + lineCount] - lengthsBefore[table];
        if (packed == marker - kLinesOffset - 1)
            return marker;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> DecodeTurboMacroProSource(std::span<const uint8_t> file) {
    if (file.size() < kLinesOffset)
        return std::nullopt;
    const size_t labelCount = ReadWord(file, kLabelCountOffset);
    const size_t lineCount = size_t{ReadWord(file, kLastLineIndexOffset)} + 1;
    const std::optional<size_t> marker = FindMarker(file, lineCount);
    if (!marker)
        return std::nullopt;
    const size_t table = *marker + kMarker.size();
    const std::vector<std::string> labels =
        ReadLabelNames(file, table + lineCount + kEditorTablesSize, labelCount);

    std::string text;
    std::string line;
    size_t lineEnd = *marker - 1;  // the lines end one spare byte before the marker
    for (const uint8_t flags : file.subspan(table, lineCount)) {
        const size_t length = flags & kLineLengthMask;
        line.clear();
        if (length > 0) {
            // FindMarker checked that the lengths add up to the bytes from kLinesOffset.
            lineEnd -= length;
            LineDecoder decoder(file.subspan(lineEnd, length), labels, line);
            if (!decoder.Decode(flags))
                return std::nullopt;
        } else if (flags != 0) {
            return std::nullopt;
        }
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace varnello::render
