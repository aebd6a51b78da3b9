#include "platform/styled_listing.h"

namespace varnello::platform {

namespace {

constexpr std::string_view kNoBreakSpace = "\u00A0";

bool IsHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The line a browser shows for a line of text.
TextLine Shown(const TextLine& line) {
    TextLine shown;
    bool lineStart = true;
    bool afterBlank = false;
    for (const TextRun& run : line) {
        std::string text;
        text.reserve(run.text.size());
        const std::string_view in = run.text;
        for (size_t i = 0; i < in.size(); ++i) {
            if (IsHtmlSpace(in[i])) {
                if (!lineStart && !afterBlank)
                    text.push_back(' ');
                afterBlank = true;
                continue;
            }
            lineStart = false;
            afterBlank = false;
            if (in.substr(i, kNoBreakSpace.size()) == kNoBreakSpace) {
                text.push_back(' ');  // shown as a blank, never collapsed
                i += kNoBreakSpace.size() - 1;
            } else {
                text.push_back(in[i]);
            }
        }
        if (text.empty())
            continue;
        if (!shown.empty() && shown.back().colour == run.colour) {
            shown.back().text += text;
        } else {
            shown.push_back({std::move(text), run.colour});
        }
    }
    return shown;
}

}  // namespace

std::string_view ColourName(TextColour colour) {
    switch (colour) {
        case TextColour::Red:
            return "red";
        case TextColour::Green:
            return "green";
        case TextColour::Blue:
            return "blue";
        case TextColour::Plain:
            break;
    }
    return {};
}

std::vector<TextLine> ShownLines(const StyledListing& listing) {
    std::vector<TextLine> out;
    for (const ListingSection& section : listing.sections) {
        if (listing.kind == ListingKind::VisionBasic) {
            // The rule above the table, the table's start, one line per cell, the table's end
            // and the rule above the lines.
            out.resize(out.size() + 2);
            for (const ListingField& field : section.fields) {
                out.push_back(Shown({TextRun{field.label, TextColour::Plain}}));
                // The table's last cell shows no line when it shows nothing.
                TextLine text = Shown(field.text);
                if (!text.empty() || &field != &section.fields.back())
                    out.push_back(std::move(text));
            }
            out.resize(out.size() + 2);
        }
        for (const TextLine& line : section.lines) {
            out.push_back(Shown(line));
        }
    }
    // Every line of a BASIC listing ends with a line break, the last one too.
    if (listing.kind == ListingKind::Basic)
        out.emplace_back();
    return out;
}

void AppendPlain(TextLine& line, std::string_view text) {
    if (text.empty())
        return;
    if (line.empty() || line.back().colour != TextColour::Plain) {
        line.push_back({std::string(text), TextColour::Plain});
    } else {
        line.back().text.append(text);
    }
}

}  // namespace varnello::platform
