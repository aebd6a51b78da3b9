#include "render/listing_page.h"

#include <string_view>

#include "platform/text.h"
#include "render/basic_tables.h"

namespace varnello::render {

namespace {

using platform::ListingKind;
using platform::StyledListing;
using platform::TextLine;

struct Entity {
    std::string_view character;
    std::string_view html;
};

constexpr Entity kEntities[] = {
    {"<", "&lt;"},         {">", "&gt;"},        {"&", "&amp;"},       {"\u00A0", "&nbsp;"},
    {"\u00A3", "&pound;"}, {"\u2191", "&uarr;"}, {"\u2190", "&larr;"}, {"\u03C0", "&#960;"},
};

// The first bytes of the characters written as entities.
bool MayBeEntity(char c) {
    return c == '<' || c == '>' || c == '&' || c == '\xC2' || c == '\xE2' || c == '\xCF';
}

void AppendText(std::string& page, std::string_view text) {
    size_t done = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!MayBeEntity(text[i]))
            continue;
        for (const Entity& entity : kEntities) {
            if (text.substr(i, entity.character.size()) == entity.character) {
                page.append(text.substr(done, i - done));
                page.append(entity.html);
                i += entity.character.size() - 1;
                done = i + 1;
                break;
            }
        }
    }
    page.append(text.substr(done));
}

// A file name is written as it is, only <, > and & escaped.
void AppendName(std::string& page, const TextLine& line) {
    for (const platform::TextRun& run : line) {
        platform::AppendHtmlEscaped(page, run.text);
    }
}

std::string BasicPage(const StyledListing& listing) {
    std::string page(BasicPageHead);
    page += "<p>";
    for (const platform::ListingSection& section : listing.sections) {
        for (const TextLine& line : section.lines) {
            AppendLineHtml(page, line);
            page += "<br>\r\n";
        }
    }
    page += "</p></body></html>";
    return page;
}

// One section per bank: a table of the bank number, the file name and the four header texts,
// then the lines. Rows after the first three align their label to the top.
std::string VisionBasicPage(const StyledListing& listing) {
    std::string page(BasicPageHead);
    for (const platform::ListingSection& section : listing.sections) {
        page += "<hr><div style=\"font-family:sans-serif;font-size:11pt\">\n<table>\n";
        for (size_t i = 0; i < section.fields.size(); ++i) {
            const platform::ListingField& field = section.fields[i];
            page += i < 3 ? "<tr><td>" : "<tr><td valign=\"top\">";
            AppendText(page, field.label);
            page += "</td><td>";
            if (i == 1) {
                AppendName(page, field.text);
            } else {
                AppendLineHtml(page, field.text);
            }
            if (field.ended)
                page += "</td></tr>\n";
        }
        page += "</table></div>\n<hr>\n<p>";
        for (size_t i = 0; i < section.lines.size(); ++i) {
            if (i > 0)
                page += "<br>\n";
            AppendLineHtml(page, section.lines[i]);
        }
        page += "</p>";
    }
    page += "\n</body></html>";
    return page;
}

}  // namespace

void AppendLineHtml(std::string& page, const TextLine& line) {
    for (const platform::TextRun& run : line) {
        if (run.colour == platform::TextColour::Plain) {
            AppendText(page, run.text);
            continue;
        }
        page += "<font color=\"";
        page += platform::ColourName(run.colour);
        page += "\">";
        AppendText(page, run.text);
        page += "</font>";
    }
}

std::string ListingPage(const StyledListing& listing) {
    return listing.kind == ListingKind::VisionBasic ? VisionBasicPage(listing) : BasicPage(listing);
}

}  // namespace varnello::render
