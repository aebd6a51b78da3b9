// Checks every documented opcode against da65, the cc65 disassembler, as an independent oracle.
//
// Both listings are reduced to (mnemonic, operand form, operand value) before comparing:
//  - da65 names operand addresses with labels ("L1234 := $1234", then "lda L1234"); each
//    label is replaced by the value it was defined with;
//  - da65 writes the accumulator operand "a" ("asl a") where we print the mnemonic alone;
//    both count as no operand;
//  - da65 may force an address size with "a:" or "z:"; the prefix is dropped;
//  - hex digits compare case-insensitively; an operand of one or two digits is a zero-page
//    form, of three or four digits an absolute one, so "$34" and "$0034" stay distinct;
//  - our branch targets ("bne $3f82") and da65's ("bne L3F82") both reduce to an address.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "render/disassembler.h"
#include "render/opcode_table.h"

namespace varnello::render {
namespace {

constexpr int kStart = 0x4000;

struct Instruction {
    std::string mnemonic;
    std::string form;  // the operand with its value replaced by "zp" or "abs"
    long value = -1;   // -1 when there is no operand

    bool operator==(const Instruction&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Instruction& i) {
    os << i.mnemonic << ' ' << i.form;
    if (i.value >= 0) {
        os << " value=$" << std::hex << i.value << std::dec;
    }
    return os;
}

std::string Trim(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Reduces "lda #$34", "sta ($34),y", "jmp ($1234)", "asl a" and the like.
Instruction Reduce(const std::string& mnemonic, std::string operand) {
    Instruction result{Lower(mnemonic), "", -1};
    operand = Lower(Trim(operand));
    if (operand.rfind("a:", 0) == 0 || operand.rfind("z:", 0) == 0) {
        operand.erase(0, 2);
    }
    if (operand.empty() || operand == "a") {
        return result;
    }
    static const std::regex number(R"(\$([0-9a-f]+))");
    std::smatch match;
    if (!std::regex_search(operand, match, number)) {
        result.form = "unparsed: " + operand;
        return result;
    }
    result.value = std::stol(match[1].str(), nullptr, 16);
    const std::string size = match[1].length() <= 2 ? "zp" : "abs";
    result.form = match.prefix().str() + size + match.suffix().str();
    return result;
}

std::vector<Instruction> ReduceOurs(const std::string& text) {
    std::vector<Instruction> result;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // "aaaa: " and the ten-character byte column, then "mne operand" and maybe a comment.
        const std::string rest = line.substr(16, line.find_first_of("\t\r") - 16);
        result.push_back(Reduce(rest.substr(0, 3), rest.substr(3)));
    }
    return result;
}

std::vector<Instruction> ReduceDa65(const std::string& text) {
    static const std::regex labelDefinition(R"(^([A-Za-z_]\w*)\s*:?=\s*(\S+)$)");
    static const std::regex identifier(R"([A-Za-z_]\w*)");
    std::map<std::string, std::string> labels;
    std::vector<std::string> statements;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = Trim(line.substr(0, line.find(';')));
        std::smatch match;
        if (line.empty() || line.rfind(".setcpu", 0) == 0) {
            continue;
        }
        if (std::regex_match(line, match, labelDefinition)) {
            labels[match[1].str()] = match[2].str();
            continue;
        }
        const size_t colon = line.find(':');
        if (colon != std::string::npos && line.find_first_of(" \t") > colon) {
            line = Trim(line.substr(colon + 1));  // "L2019:  brk"
        }
        statements.push_back(line);
    }

    std::vector<Instruction> result;
    for (const std::string& statement : statements) {
        const size_t space = statement.find_first_of(" \t");
        const std::string mnemonic = statement.substr(0, space);
        std::string operand = space == std::string::npos ? "" : Trim(statement.substr(space));
        std::string replaced;
        auto last = operand.cbegin();
        for (std::sregex_iterator it(operand.begin(), operand.end(), identifier), end; it != end;
             ++it) {
            replaced.append(last, (*it)[0].first);
            const auto label = labels.find(it->str());
            replaced += label != labels.end() ? label->second : it->str();
            last = (*it)[0].second;
        }
        replaced.append(last, operand.cend());
        result.push_back(Reduce(mnemonic, replaced));
    }
    return result;
}

std::string RunDa65(const std::vector<uint8_t>& bytes) {
    char path[] = "/tmp/varnello_da65_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        return {};
    }
    const bool written =
        write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
    std::string output;
    if (written) {
        const std::string command = std::string(VARNELLO_DA65) + " --cpu 6502 --start-addr " +
                                    std::to_string(kStart) + " '" + path + "' 2>&1";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
                output.append(buffer, n);
            }
            pclose(pipe);
        }
    }
    unlink(path);
    return output;
}

TEST(OpcodeDa65Test, DocumentedOpcodesMatchDa65) {
    if (std::string_view(VARNELLO_DA65).empty()) {
        GTEST_SKIP() << "da65 (Debian package cc65) was not found when the build was configured; "
                        "opcode check skipped";
    }
    // Every documented instruction once, branches first: with the offset 80 their targets lie
    // before the file. Other operands are 34 and 1234, outside the file as well, so that da65
    // decodes every byte as the instruction we mean.
    std::vector<uint8_t> branches;
    std::vector<uint8_t> others;
    int documented = 0;
    for (int opcode = 0; opcode < 256; ++opcode) {
        const OpcodeEntry& entry = OpcodeTable[opcode];
        if (std::string_view(entry.mnemonic) == "???") {
            continue;
        }
        ++documented;
        if ((opcode & 0x1F) == 0x10) {
            branches.insert(branches.end(), {static_cast<uint8_t>(opcode), 0x80});
            continue;
        }
        const uint8_t operand[] = {0x34, 0x12};
        others.push_back(static_cast<uint8_t>(opcode));
        others.insert(others.end(), operand, operand + entry.length - 1);
    }
    ASSERT_EQ(documented, 151);
    std::vector<uint8_t> bytes = branches;
    bytes.insert(bytes.end(), others.begin(), others.end());

    const std::string da65Text = RunDa65(bytes);
    const std::vector<Instruction> theirs = ReduceDa65(da65Text);
    const std::vector<Instruction> ours = ReduceOurs(DisassemblyText(bytes, kStart, 0).text);
    ASSERT_EQ(ours.size(), 151u);
    ASSERT_EQ(theirs.size(), ours.size()) << da65Text;
    for (size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(ours[i], theirs[i]) << "instruction " << i;
    }
}

}  // namespace
}  // namespace varnello::render
