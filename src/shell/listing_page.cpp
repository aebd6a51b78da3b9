/*
 * Turns a page written in a small subset of HTML into plain text with colour runs, or gives
 * nothing at all when it meets a tag or entity it does not know. After the fixed page head is
 * removed, Run walks the body once and hands each tag, entity, blank or word to its own method.
 * Text and line breaks end up in one growing string, and two flags shared by these methods
 * collapse white space across tag borders.
 */
#include "shell/listing_page.h"

#include <QColor>

#include "render/basic_tables.h"

namespace varnello::shell {

namespace {

// Line ends in the source count as plain blanks; only tags break lines in the result.
bool IsHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

class ListingParser {
  public:
    explicit ListingParser(std::string_view body) : body_(body) {}

    std::optional<StyledText> Run();

  private:
    bool Tag(std::string_view tag);
    bool Entity(size_t& pos);
    void Append(QStringView text);
    void AppendSpace();
    void NewLine();

    std::string_view body_;
    StyledText out_;
    // The colours of the open font tags, innermost last; the last one applies to new text.
    std::vector<QColor> colors_;
    bool lineStart_ = true;      // nothing shown on the line yet: blanks are dropped
    bool pendingSpace_ = false;  // collapsed white space, shown before the next text
};

std::optional<StyledText> ListingParser::Run() {
    out_.text.reserve(static_cast<qsizetype>(body_.size() / 2));
    size_t pos = 0;
    while (pos < body_.size()) {
        const char c = body_[pos];
        if (c == '<') {
            const size_t close = body_.find('>', pos);
            // The tag is passed without its brackets: for "<br>" at 0, close is 3 and the piece is
            // "br". An unclosed or unknown tag ends the whole parse.
            if (close == std::string_view::npos || !Tag(body_.substr(pos + 1, close - pos - 1)))
                return std::nullopt;
            pos = close + 1;
        } else if (c == '&') {
            if (!Entity(pos))
                return std::nullopt;
        } else if (IsHtmlSpace(c)) {
            AppendSpace();
            ++pos;
        } else {
            size_t end = pos;
            while (end < body_.size() && body_[end] != '<' && body_[end] != '&' &&
                   !IsHtmlSpace(body_[end])) {
                ++end;
            }
            // The word stops only at ASCII bytes, which never occur inside a multi-byte UTF-8
            // character, so no character is cut in two.
            Append(QString::fromUtf8(body_.data() + pos, static_cast<qsizetype>(end - pos)));
            pos = end;
        }
    }
    // The result is moved out of the member, so a parser is good for one run.
    return std::move(out_);
}

bool ListingParser::Tag(std::string_view tag) {
    if (tag == "br") {
        NewLine();
    } else if (tag == "p") {
        // A paragraph starts on a line of its own.
        if (!lineStart_)
            NewLine();
    } else if (tag.starts_with("font color=\"") && tag.ends_with('"')) {
        // The prefix is 12 characters and the closing quote one more: in font color="red", 16
        // long, 3 characters remain from position 12.
        const std::string_view name = tag.substr(12, tag.size() - 13);
        const QColor color = QColor::fromString(QLatin1StringView(name.data(), name.size()));
        if (!color.isValid())
            return false;
        colors_.push_back(color);
    } else if (tag == "/font") {
        if (!colors_.empty())
            colors_.pop_back();
    } else if (tag == "/p" || tag == "c" || tag == "/c" || tag == "/body" || tag == "/html") {
        // No look of their own.
    } else {
        return false;
    }
    return true;
}

bool ListingParser::Entity(size_t& pos) {
    const size_t end = body_.find(';', pos);
    // Limits the name to 7 characters, so a bare ampersand with a distant semicolon is refused.
    if (end == std::string_view::npos || end - pos > 8)
        return false;
    const std::string_view name = body_.substr(pos + 1, end - pos - 1);
    pos = end + 1;
    if (name == "lt") {
        Append(u"<");
    } else if (name == "gt") {
        Append(u">");
    } else if (name == "amp") {
        Append(u"&");
    } else if (name == "quot") {
        Append(u"\"");
    } else if (name == "nbsp") {
        Append(u" ");  // a blank that does not collapse
    } else {
        return false;
    }
    return true;
}

void ListingParser::Append(QStringView text) {
    // The flag is cleared before the nested call, which would otherwise recurse without end. The
    // blank takes the colour in force now, not the one where it was read.
    if (pendingSpace_ && !lineStart_) {
        pendingSpace_ = false;
        Append(u" ");
    }
    pendingSpace_ = false;
    lineStart_ = false;
    const int start = static_cast<int>(out_.text.size());
    out_.text.append(text);
    if (colors_.empty())
        return;
    // Neighbouring text of one colour makes one run.
    auto& runs = out_.runs;
    // Red "ab cd" starts as a run of 2 at 0; the blank at 2 extends it to 3, and "cd" to 5. A line
    // break belongs to no run, so colour after it starts a new one.
    if (!runs.empty() && runs.back().start + runs.back().length == start &&
        runs.back().color == colors_.back()) {
        runs.back().length += static_cast<int>(text.size());
    } else {
        runs.push_back({start, static_cast<int>(text.size()), colors_.back()});
    }
}

void ListingParser::AppendSpace() {
    if (!lineStart_)
        pendingSpace_ = true;
}

void ListingParser::NewLine() {
    // A blank before a line break stays, as the browser keeps it.
    if (pendingSpace_ && !lineStart_) {
        // Were the flag still set, Append would add a blank of its own before this one.
        pendingSpace_ = false;
        Append(u" ");
    }
    out_.text.append(u'\n');
    lineStart_ = true;
    pendingSpace_ = false;
}

}  // namespace

std::optional<StyledText> ParseListingPage(std::string_view page) {
    // The head must match exactly, as the parser knows only what follows it.
    const std::string_view head = render::BasicPageHead;
    if (!page.starts_with(head))
        return std::nullopt;
    return ListingParser(page.substr(head.size())).Run();
}

}  // namespace varnello::shell
