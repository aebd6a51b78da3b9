/*
 * Joins the listing's shown lines into one string and notes each coloured stretch by its start and
 * length there, with the colours worked out once beforehand.
 */
#include "shell/listing_text.h"

#include <QColor>

#include "shell/readable_colour.h"

namespace varnello::shell {

StyledText ListingText(const platform::StyledListing& listing, const QColor& background) {
    const std::vector<platform::TextLine> lines = platform::ShownLines(listing);
    StyledText out;
    // The colours by their names on the page ("green" is #008000, not Qt::green).
    const auto colour = [&background](platform::TextColour c) {
        const std::string_view name = platform::ColourName(c);
        const QColor page =
            QColor::fromString(QLatin1StringView(name.data(), static_cast<qsizetype>(name.size())));
        return background.isValid() ? ReadableOn(page, background) : page;
    };
    // Indexed by the value of TextColour, so the order here must match the enum; the first slot is
    // Plain's, which gets no run.
    const QColor colours[] = {QColor(), colour(platform::TextColour::Red),
                              colour(platform::TextColour::Green),
                              colour(platform::TextColour::Blue)};
    for (size_t i = 0; i < lines.size(); ++i) {
        // Breaks go between lines only: three lines give two breaks, and an empty line still keeps
        // its place.
        if (i > 0)
            out.text.append(u'\n');
        for (const platform::TextRun& run : lines[i]) {
            // Positions count the string's UTF-16 units, not UTF-8 bytes: a three-byte character
            // such as U+2500 moves them by one.
            const int start = static_cast<int>(out.text.size());
            out.text.append(
                QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size())));
            if (run.colour != platform::TextColour::Plain) {
                out.runs.push_back({start, static_cast<int>(out.text.size()) - start,
                                    colours[static_cast<int>(run.colour)]});
            }
        }
    }
    return out;
}

}  // namespace varnello::shell
