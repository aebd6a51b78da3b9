// The Assembly view: a linear 6502 disassembly, one line per instruction, with a comment on
// operands that name a well-known ROM routine or system address.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace varnello::render {

// What one rendering produces: the view's text and the values the dialog keeps for the
// start-address box (1013) and its range check. The caller must:
//  - set `text` as the content of edit 1024;
//  - store `loadAddress` in m_nLoadAddress, `firstAddress` in m_nFirstAddress and
//    `lastAddress` in m_nLastAddress;
//  - set the text of edit 1013 to `startAddressText` when it holds a value, and leave the
//    box as the user typed it when it is empty (the entered address was used).
// An entered address serves one selection only: the next one starts at the first byte again.
struct DisassemblyResult {
    std::string text;
    int loadAddress = 0;   // `start`
    int firstAddress = 0;  // `start`: the address of the first data byte
    // The address of the last data byte. For no data it is `start` - 1, below `firstAddress`,
    // so that no address lies in the range.
    int lastAddress = -1;
    std::optional<std::string> startAddressText;  // `start` in signed decimal, or none
};

// `data` holds the file's data bytes only (never its load address); empty when there are none.
// `start` is the address of the first data byte. `enteredAddress` is the address the user
// accepted for this rendering, 0 for none; when it lies within the data the listing begins
// there, otherwise at the first byte.
//
// Every line reads "aaaa: " (address, not wrapped at 16 bits), the instruction's bytes in a
// ten-character column, the mnemonic, the operand, and optionally a tab or two and
// "; description", then "\r\n". An instruction cut off by the end of the data is printed
// with its full length; its missing operand bytes read as 00. A branch target below 0 is
// wrapped to 16 bits, as the processor's program counter would be.
DisassemblyResult DisassemblyText(std::span<const uint8_t> data, int start, int enteredAddress);

// The result of DisassemblyText for `count` data bytes without its text: what the start-address
// box and its range check need before the view is rendered.
DisassemblyResult DisassemblyAddresses(int count, int start, int enteredAddress);

}  // namespace varnello::render
