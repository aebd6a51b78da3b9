#!/usr/bin/env python3
"""Turns a small BASIC V2 listing into a tokenised program loaded at $0801."""
import sys

KEYWORDS = [
    "end", "for", "next", "data", "input#", "input", "dim", "read", "let", "goto", "run", "if",
    "restore", "gosub", "return", "rem", "stop", "on", "wait", "load", "save", "verify", "def",
    "poke", "print#", "print", "cont", "list", "clr", "cmd", "sys", "open", "close", "get", "new",
    "tab(", "to", "fn", "spc(", "then", "not", "step", "+", "-", "*", "/", "^", "and", "or", ">",
    "=", "<", "sgn", "int", "abs", "usr", "fre", "pos", "sqr", "rnd", "log", "exp", "cos", "sin",
    "tan", "atn", "peek", "len", "str$", "val", "asc", "chr$", "left$", "right$", "mid$", "go",
]


def petscii(ch):
    c = ord(ch)
    if ord("a") <= c <= ord("z"):
        return c - 32  # unshifted letters
    if ord("A") <= c <= ord("Z"):
        return c + 32  # shifted letters
    return c


def tokenize_line(text):
    out, i, quoted, rem = bytearray(), 0, False, False
    while i < len(text):
        if text[i] == '"':
            quoted = not quoted
        if not quoted and not rem:
            match = max((k for k in KEYWORDS if text.startswith(k, i)), key=len, default=None)
            if match:
                out.append(0x80 + KEYWORDS.index(match))
                rem = match == "rem"
                i += len(match)
                continue
        out.append(petscii(text[i]))
        i += 1
    return out


def main():
    address, program = 0x0801, bytearray()
    for line in open(sys.argv[1]):
        number, _, text = line.strip().partition(" ")
        body = bytearray(int(number).to_bytes(2, "little")) + tokenize_line(text) + b"\0"
        address += 2 + len(body)
        program += address.to_bytes(2, "little") + body
    sys.stdout.buffer.write(b"\x01\x08" + program + b"\0\0")


main()
