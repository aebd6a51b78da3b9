#include "viewer/geos_info_page.h"

#include <array>
#include <cstdint>
#include <vector>

#include "platform/png.h"
#include "platform/text.h"
#include "render/picture.h"

namespace varnello::viewer {

namespace {

// The icon is drawn three times its size, each pixel a square of 3x3, so that it stays sharp.
constexpr int kIconScale = 3;

std::string Base64(std::string_view bytes) {
    constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t left = bytes.size() - at;
        uint32_t group = static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 16;
        if (left > 1)
            group |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
        if (left > 2)
            group |= static_cast<uint8_t>(bytes[at + 2]);
        out += kDigits[group >> 18 & 63];
        out += kDigits[group >> 12 & 63];
        out += left > 1 ? kDigits[group >> 6 & 63] : '=';
        out += left > 2 ? kDigits[group & 63] : '=';
    }
    return out;
}

render::IndexedPicture Scaled(const render::IndexedPicture& picture, int scale) {
    render::IndexedPicture out;
    out.width = picture.width * scale;
    out.height = picture.height * scale;
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            out.pixels[static_cast<size_t>(y) * static_cast<size_t>(out.width) +
                       static_cast<size_t>(x)] =
                picture.pixels[static_cast<size_t>(y / scale) * static_cast<size_t>(picture.width) +
                               static_cast<size_t>(x / scale)];
        }
    }
    return out;
}

std::string IconImage(const render::IndexedPicture& icon) {
    if (icon.width == 0)
        return "";
    const render::IndexedPicture scaled = Scaled(icon, kIconScale);
    const std::string png =
        platform::EncodePng(scaled.width, scaled.height, render::PictureRgb(scaled));
    if (png.empty())
        return "";
    return "<p><img src=\"data:image/png;base64," + Base64(png) + "\" width=\"" +
           std::to_string(scaled.width) + "\" height=\"" + std::to_string(scaled.height) +
           "\" alt=\"icon\"></p>\n";
}

void AppendRow(std::string& page, const char* label, const std::string& value) {
    page += "<tr><td><b>";
    page += label;
    page += "</b></td><td>";
    page += EscapeHtml(value);
    page += "</td></tr>\n";
}

}  // namespace

std::string EscapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t done = 0;
    for (size_t end; (end = text.find('\n', done)) != std::string::npos; done = end + 1) {
        platform::AppendHtmlEscaped(out, std::string_view(text).substr(done, end - done));
        out += "<br>";
    }
    platform::AppendHtmlEscaped(out, std::string_view(text).substr(done));
    return out;
}

std::string GeosInfoPage(const render::GeosInfo& info, const std::string& name,
                         const std::string& typeName) {
    std::string page =
        "<html><head><meta charset=\"utf-8\"></head><body style=\"font-family: sans-serif\">\n"
        "<h3>" +
        EscapeHtml(name) + "</h3>\n";
    page += IconImage(info.icon);
    page += "<table cellspacing=\"0\" cellpadding=\"3\">\n";
    AppendRow(page, "Class", info.className);
    AppendRow(page, "Author", info.author);
    AppendRow(page, "Description", info.description);
    AppendRow(page, "GEOS type", typeName);
    AppendRow(page, "Structure", info.vlir ? "VLIR" : "Sequential");
    if (info.date)
        AppendRow(page, "Date", render::GeosDateText(*info.date));
    if (!info.parent.empty())
        AppendRow(page, "Parent application", info.parent);
    page += "</table>\n</body></html>\n";
    return page;
}

}  // namespace varnello::viewer
