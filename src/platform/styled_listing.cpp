#include "platform/styled_listing.h"

namespace varnello::platform {

namespace {

constexpr std::string_view kNoBreakSpace = "\u00A0";

bool IsHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// Builds one shown line from the runs of a line of text.
class LineBuilder {
  public:
    explicit LineBuilder(std::vector<TextLine>& out) : out_(out) {}

    void Add(const TextLine& line) {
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
        out_.push_back(std::move(shown));
    }

    void AddEmpty() { out_.emplace_back(); }

  private:
    std::vector<TextLine>& out_;
};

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
    LineBuilder builder(out);
    for (const ListingSection& section : listing.sections) {
        if (listing.kind == ListingKind::VisionBasic) {
            // The rule above the table, the table's start, one line per cell, the table's end
            // and the rule above the lines.
            builder.AddEmpty();
            builder.AddEmpty();
            for (const ListingField& field : section.fields) {
                builder.Add({TextRun{field.label, TextColour::Plain}});
                builder.Add(field.text);
            }
            builder.AddEmpty();
            builder.AddEmpty();
        }
        for (const TextLine& line : section.lines) {
            builder.Add(line);
        }
    }
    // Every line of a BASIC listing ends with a line break, the last one too.
    if (listing.kind == ListingKind::Basic)
        builder.AddEmpty();
    return out;
}

}  // namespace varnello::platform
