#include "shell/line_view.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

#include "platform/reverse_text.h"
#include "shell/line_view_accessible.h"

namespace varnello::shell {

namespace {

constexpr int kTabWidth = 8;

// The second half of a character beyond the first plane (a surrogate pair) takes no column.
int Advance(int column, QChar c) {
    if (c.isLowSurrogate())
        return column;
    return c == u'\t' ? (column / kTabWidth + 1) * kTabWidth : column + 1;
}

// Drops the '\r' of every "\r\n" in place.
void DropCarriageReturns(std::string& text) {
    size_t out = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')
            continue;
        text[out++] = text[i];
    }
    text.resize(out);
}

}  // namespace

LineView::LineView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
    FontChanged();
    InstallLineViewAccessibility();
}

void LineView::SetWrap(bool wrap) {
    wrap_ = wrap;
    setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    layoutValid_ = false;
    if (isVisible())
        UpdateScrollBars();
}

void LineView::ShowFromTheStart() {
    anchor_ = cursor_ = 0;
    matches_.clear();
    currentMatch_ = -1;
    layoutValid_ = false;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    if (isVisible()) {
        UpdateScrollBars();
        viewport()->update();
        NotifyText();
    }
    emit textReplaced();
}

void LineView::SetText(std::string text) {
    pending_ = std::move(text);
    hasPending_ = true;
    text_.clear();
    runs_.clear();
    ShowFromTheStart();
}

void LineView::SetStyledText(QString text, std::vector<ColorRun> runs) {
    pending_.clear();
    hasPending_ = false;
    text_ = std::move(text);
    runs_ = std::move(runs);
    reverse_.clear();
    ShowFromTheStart();
}

QString LineView::Text() const {
    Decode();
    return text_;
}

QString LineView::SelectedText() const {
    Decode();
    const int from = std::min(anchor_, cursor_);
    return text_.mid(from, std::max(anchor_, cursor_) - from);
}

void LineView::SelectAll() {
    Decode();
    anchor_ = 0;
    cursor_ = static_cast<int>(text_.size());
    viewport()->update();
    NotifyCursor();
}

void LineView::CopySelection() const {
    const QString selected = SelectedText();
    if (!selected.isEmpty())
        QGuiApplication::clipboard()->setText(selected);
}

int LineView::CursorPosition() const {
    return cursor_;
}

void LineView::Select(int anchor, int cursor) {
    Decode();
    const int size = static_cast<int>(text_.size());
    anchor_ = std::clamp(anchor, 0, size);
    MoveCursor(std::clamp(cursor, 0, size), true);
}

QRect LineView::CharacterRect(int offset) const {
    Layout();
    if (rows_.empty() || offset < 0 || offset > text_.size())
        return {};
    const int row = RowOf(offset);
    const int x =
        kMargin - horizontalScrollBar()->value() + ColumnOf(rows_[row], offset) * charWidth_;
    const int y = kMargin + (row - verticalScrollBar()->value()) * lineHeight_;
    return {x, y, charWidth_, lineHeight_};
}

void LineView::NotifyCursor() {
    if (!QAccessible::isActive())
        return;
    QAccessibleTextSelectionEvent selection(this, SelectionStart(), SelectionEnd());
    selection.setCursorPosition(cursor_);
    QAccessible::updateAccessibility(&selection);
    QAccessibleTextCursorEvent caret(this, cursor_);
    QAccessible::updateAccessibility(&caret);
}

void LineView::NotifyText() {
    // Only a view in sight: a hidden view's text is decoded when it is first shown.
    if (!QAccessible::isActive() || !isVisible())
        return;
    QAccessibleTextUpdateEvent update(this, 0, QString(), Text());
    QAccessible::updateAccessibility(&update);
}

int LineView::RowCount() const {
    Layout();
    return static_cast<int>(rows_.size());
}

void LineView::Decode() const {
    if (!hasPending_)
        return;
    DropCarriageReturns(pending_);
    reverse_.clear();
    if (pending_.find_first_of({platform::kReverseOn, platform::kReverseOff}) ==
        std::string::npos) {
        text_ = QString::fromUtf8(pending_.data(), static_cast<qsizetype>(pending_.size()));
    } else {
        // Reverse-video marks become spans of the text without them.
        text_.clear();
        size_t from = 0;
        int reverseStart = -1;
        while (from <= pending_.size()) {
            size_t mark =
                pending_.find_first_of({platform::kReverseOn, platform::kReverseOff}, from);
            if (mark == std::string::npos)
                mark = pending_.size();
            text_ += QString::fromUtf8(pending_.data() + from, static_cast<qsizetype>(mark - from));
            const int at = static_cast<int>(text_.size());
            const bool on = mark < pending_.size() && pending_[mark] == platform::kReverseOn;
            if (reverseStart >= 0 && !on && at > reverseStart)
                reverse_.push_back({reverseStart, at - reverseStart});
            if (on && reverseStart < 0)
                reverseStart = at;
            else if (!on)
                reverseStart = -1;
            from = mark + 1;
        }
    }
    std::string().swap(pending_);
    hasPending_ = false;
    layoutValid_ = false;
}

int LineView::ColumnsInView() const {
    return std::max(1, (viewport()->width() - 2 * kMargin) / charWidth_);
}

void LineView::Layout() const {
    Decode();
    const int columns = wrap_ ? ColumnsInView() : INT_MAX;
    if (layoutValid_ && columns == layoutColumns_)
        return;
    layoutColumns_ = columns;
    layoutValid_ = true;
    rows_.clear();
    widestRow_ = 0;
    const QChar* chars = text_.constData();
    const int size = static_cast<int>(text_.size());
    // Tabs and characters beyond the first plane make a line's width differ from its length.
    const bool hasTabs =
        text_.contains(u'\t') ||
        std::any_of(text_.begin(), text_.end(), [](QChar c) { return c.isLowSurrogate(); });
    int lineStart = 0;
    while (lineStart <= size) {
        int lineEnd = static_cast<int>(text_.indexOf(u'\n', lineStart));
        if (lineEnd < 0)
            lineEnd = size;
        if (!hasTabs && lineEnd - lineStart <= columns) {
            rows_.push_back({lineStart, lineEnd - lineStart});
            widestRow_ = std::max(widestRow_, lineEnd - lineStart);
        } else {
            // Rows break after the last blank that fits, or in the middle of a long word.
            int rowStart = lineStart;
            int column = 0;
            int lastBlank = -1;
            for (int i = lineStart; i < lineEnd; ++i) {
                const int next = Advance(column, chars[i]);
                if (next > columns && i > rowStart) {
                    const int breakAt = lastBlank >= rowStart ? lastBlank + 1 : i;
                    rows_.push_back({rowStart, breakAt - rowStart});
                    rowStart = breakAt;
                    lastBlank = -1;
                    column = 0;
                    for (int j = rowStart; j <= i; ++j) {
                        column = Advance(column, chars[j]);
                    }
                } else {
                    column = next;
                }
                if (chars[i] == u' ' || chars[i] == u'\t')
                    lastBlank = i;
                widestRow_ = std::max(widestRow_, column);
            }
            rows_.push_back({rowStart, lineEnd - rowStart});
        }
        lineStart = lineEnd + 1;
    }
}

void LineView::UpdateScrollBars() {
    Layout();
    const int visibleRows = std::max(1, (viewport()->height() - kMargin) / lineHeight_);
    verticalScrollBar()->setPageStep(visibleRows);
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(rows_.size()) - visibleRows));
    const int width = wrap_ ? 0 : widestRow_ * charWidth_ + 2 * kMargin;
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(charWidth_);
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
}

void LineView::FontChanged() {
    const QFontMetrics metrics(font());
    // A cell is as wide as the widest printable ASCII character: in a proportional font the
    // columns still line up, each character drawn in a cell of its own.
    int widest = 1;
    int narrowest = INT_MAX;
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        const int advance = metrics.horizontalAdvance(QChar(c));
        widest = std::max(widest, advance);
        narrowest = std::min(narrowest, advance);
    }
    charWidth_ = widest;
    evenAscii_ = narrowest == widest;
    lineHeight_ = std::max(1, metrics.lineSpacing());
    ascent_ = metrics.ascent();
    layoutValid_ = false;
}

int LineView::ColumnOf(const Row& row, int offset) const {
    int column = 0;
    const QChar* chars = text_.constData();
    for (int i = row.start; i < offset; ++i) {
        column = Advance(column, chars[i]);
    }
    return column;
}

int LineView::OffsetAtColumn(const Row& row, int column) const {
    int at = 0;
    const QChar* chars = text_.constData();
    for (int i = row.start; i < row.start + row.length; ++i) {
        const int next = Advance(at, chars[i]);
        if (column < (at + next + 1) / 2)
            return i;
        at = next;
    }
    return row.start + row.length;
}

int LineView::RowOf(int offset) const {
    const auto after =
        std::upper_bound(rows_.begin(), rows_.end(), offset,
                         [](int value, const Row& row) { return value < row.start; });
    return std::max(0, static_cast<int>(after - rows_.begin()) - 1);
}

int LineView::OffsetAt(QPoint point) const {
    Layout();
    if (rows_.empty())
        return 0;
    const int first = verticalScrollBar()->value();
    const int row = std::clamp(first + (point.y() - kMargin) / lineHeight_, 0,
                               static_cast<int>(rows_.size()) - 1);
    const int x = point.x() - kMargin + horizontalScrollBar()->value();
    const int column = x < 0 ? 0 : (x + charWidth_ / 2) / charWidth_;
    return OffsetAtColumn(rows_[row], column);
}

QColor LineView::ColorAt(int offset, int* runEnd) const {
    const auto after =
        std::upper_bound(runs_.begin(), runs_.end(), offset,
                         [](int value, const ColorRun& run) { return value < run.start; });
    if (after != runs_.begin()) {
        const ColorRun& run = *(after - 1);
        if (offset < run.start + run.length) {
            *runEnd = run.start + run.length;
            return run.color;
        }
    }
    *runEnd = after == runs_.end() ? INT_MAX : after->start;
    return palette().color(QPalette::Text);
}

int LineView::MatchAt(int offset, int* end) const {
    // The first match that ends after `offset`.
    const auto found = std::upper_bound(
        matches_.begin(), matches_.end(), offset,
        [](int value, const Span& span) { return value < span.start + span.length; });
    if (found == matches_.end()) {
        *end = INT_MAX;
        return -1;
    }
    if (found->start > offset) {
        *end = found->start;
        return -1;
    }
    *end = found->start + found->length;
    return static_cast<int>(found - matches_.begin());
}

void LineView::PaintMatches(QPainter& painter, const Row& row, int y) const {
    const int left = kMargin - horizontalScrollBar()->value();
    const int end = row.start + row.length;
    int pos = row.start;
    while (pos < end) {
        int next = INT_MAX;
        const int match = MatchAt(pos, &next);
        next = std::min(next, end);
        if (match >= 0) {
            const int from = ColumnOf(row, pos);
            const int to = ColumnOf(row, next);
            painter.fillRect(left + from * charWidth_, y, (to - from) * charWidth_, lineHeight_,
                             MatchBackground(match == currentMatch_));
        }
        pos = next;
    }
}

bool LineView::ReverseAt(int offset, int* end) const {
    const auto found = std::upper_bound(
        reverse_.begin(), reverse_.end(), offset,
        [](int value, const Span& span) { return value < span.start + span.length; });
    if (found == reverse_.end()) {
        *end = INT_MAX;
        return false;
    }
    if (found->start > offset) {
        *end = found->start;
        return false;
    }
    *end = found->start + found->length;
    return true;
}

void LineView::DrawPiece(QPainter& painter, QPoint at, const QString& piece) const {
    // Text beyond ASCII may hold a glyph wider than a cell (a fixed-pitch font's double-width
    // symbols), and a proportional font has characters of every width; then each character is
    // drawn in its own cell, a wide one narrowed to fit.
    const bool ascii =
        std::all_of(piece.begin(), piece.end(), [](QChar c) { return c.unicode() < 0x80; });
    const QFontMetrics metrics(font());
    const int cells = ColumnOfPiece(piece);
    if (evenAscii_ && (ascii || metrics.horizontalAdvance(piece) == cells * charWidth_)) {
        painter.drawText(at, piece);
        return;
    }
    for (qsizetype i = 0; i < piece.size();) {
        const qsizetype n = piece[i].isHighSurrogate() && i + 1 < piece.size() ? 2 : 1;
        const QString character = piece.mid(i, n);
        const int advance = metrics.horizontalAdvance(character);
        if (advance <= charWidth_) {
            painter.drawText(at, character);
        } else {
            painter.save();
            painter.translate(at);
            painter.scale(static_cast<double>(charWidth_) / advance, 1.0);
            painter.drawText(QPoint(0, 0), character);
            painter.restore();
        }
        at.rx() += charWidth_;
        i += n;
    }
}

int LineView::ColumnOfPiece(const QString& piece) {
    int column = 0;
    for (const QChar c : piece) {
        column = Advance(column, c);
    }
    return column;
}

void LineView::PaintRow(QPainter& painter, const Row& row, int y) const {
    const int left = kMargin - horizontalScrollBar()->value();
    const int selFrom = std::min(anchor_, cursor_);
    const int selTo = std::max(anchor_, cursor_);
    const int end = row.start + row.length;
    if (!matches_.empty())
        PaintMatches(painter, row, y);
    if (selFrom < selTo && selFrom <= end && selTo > row.start) {
        const int from = ColumnOf(row, std::max(selFrom, row.start));
        // A selection that goes on past the end of the row shows one more cell.
        const int to = selTo > end ? ColumnOf(row, end) + 1 : ColumnOf(row, selTo);
        painter.fillRect(left + from * charWidth_, y, (to - from) * charWidth_, lineHeight_,
                         palette().color(QPalette::Highlight));
    }
    const QChar* chars = text_.constData();
    int pos = row.start;
    while (pos < end) {
        int runEnd = INT_MAX;
        QColor color = ColorAt(pos, &runEnd);
        const bool selected = pos >= selFrom && pos < selTo;
        int next = std::min(end, runEnd);
        int matchEnd = INT_MAX;
        const bool found = !matches_.empty() && MatchAt(pos, &matchEnd) >= 0;
        next = std::min(next, matchEnd);
        int reverseEnd = INT_MAX;
        const bool reverse = !reverse_.empty() && ReverseAt(pos, &reverseEnd);
        next = std::min(next, reverseEnd);
        if (selected) {
            next = std::min(next, selTo);
            color = palette().color(QPalette::HighlightedText);
        } else {
            if (selFrom > pos)
                next = std::min(next, selFrom);
            if (found) {
                color = MatchForeground();
            } else if (reverse) {
                // Reverse video: the text's colour behind, the background's colour in front.
                const int from = ColumnOf(row, pos);
                painter.fillRect(left + from * charWidth_, y,
                                 (ColumnOf(row, next) - from) * charWidth_, lineHeight_, color);
                color = palette().color(QPalette::Base);
            }
        }
        // Tabs are gaps; the pieces between them are drawn at their own columns.
        int piece = pos;
        for (int i = pos; i <= next; ++i) {
            if (i == next || chars[i] == u'\t') {
                if (i > piece) {
                    painter.setPen(color);
                    DrawPiece(painter,
                              QPoint(left + ColumnOf(row, piece) * charWidth_, y + ascent_),
                              QString(chars + piece, i - piece));
                }
                piece = i + 1;
            }
        }
        pos = next;
    }
}

void LineView::paintEvent(QPaintEvent*) {
    Layout();
    QPainter painter(viewport());
    painter.setFont(font());
    const int first = verticalScrollBar()->value();
    const int height = viewport()->height();
    const int count = static_cast<int>(rows_.size());
    for (int i = first, y = kMargin; i < count && y < height; ++i, y += lineHeight_) {
        PaintRow(painter, rows_[i], y);
    }
    if (hasFocus() && count > 0) {
        const int row = RowOf(cursor_);
        if (row >= first) {
            const int x = kMargin - horizontalScrollBar()->value() +
                          ColumnOf(rows_[row], cursor_) * charWidth_;
            const int y = kMargin + (row - first) * lineHeight_;
            painter.fillRect(x, y, 1, lineHeight_, palette().color(QPalette::Text));
        }
    }
}

void LineView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (!isVisible())
        return;
    // Wrapped text keeps its first visible character in sight.
    const int firstOffset =
        rows_.empty() || !layoutValid_
            ? 0
            : rows_[std::min<size_t>(verticalScrollBar()->value(), rows_.size() - 1)].start;
    UpdateScrollBars();
    if (wrap_)
        verticalScrollBar()->setValue(RowOf(firstOffset));
}

void LineView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    UpdateScrollBars();
}

void LineView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        FontChanged();
        if (isVisible())
            UpdateScrollBars();
    }
}

void LineView::scrollContentsBy(int, int) {
    viewport()->update();
}

void LineView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    MoveCursor(OffsetAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
    selecting_ = true;
}

void LineView::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_)
        return;
    MoveCursor(OffsetAt(event->position().toPoint()), true);
}

void LineView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    selecting_ = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && anchor_ != cursor_)
        clipboard->setText(SelectedText(), QClipboard::Selection);
}

void LineView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int at = OffsetAt(event->position().toPoint());
    int from = at;
    int to = at;
    while (from > 0 && !text_[from - 1].isSpace()) {
        --from;
    }
    while (to < text_.size() && !text_[to].isSpace()) {
        ++to;
    }
    anchor_ = from;
    MoveCursor(to, true);
}

void LineView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        return;
    }
    Layout();
    if (rows_.empty()) {
        event->ignore();
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int row = RowOf(cursor_);
    const int column = ColumnOf(rows_[row], cursor_);
    const int page = verticalScrollBar()->pageStep();
    const int last = static_cast<int>(rows_.size()) - 1;
    const auto toRow = [&](int r) { return OffsetAtColumn(rows_[std::clamp(r, 0, last)], column); };
    switch (event->key()) {
        case Qt::Key_Left:
            MoveCursor(std::max(0, cursor_ - 1), extend);
            break;
        case Qt::Key_Right:
            MoveCursor(std::min(static_cast<int>(text_.size()), cursor_ + 1), extend);
            break;
        case Qt::Key_Up:
            MoveCursor(toRow(row - 1), extend);
            break;
        case Qt::Key_Down:
            MoveCursor(toRow(row + 1), extend);
            break;
        case Qt::Key_PageUp:
            MoveCursor(toRow(row - page), extend);
            break;
        case Qt::Key_PageDown:
            MoveCursor(toRow(row + page), extend);
            break;
        case Qt::Key_Home:
            MoveCursor(control ? 0 : rows_[row].start, extend);
            break;
        case Qt::Key_End:
            MoveCursor(
                control ? static_cast<int>(text_.size()) : rows_[row].start + rows_[row].length,
                extend);
            break;
        default:
            // Enter and the rest belong to the window.
            event->ignore();
    }
}

void LineView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("&Copy"), this, &LineView::CopySelection);
    copy->setEnabled(anchor_ != cursor_);
    menu.addAction(tr("Select &All"), this, &LineView::SelectAll);
    menu.exec(event->globalPos());
}

void LineView::MoveCursor(int offset, bool extend) {
    cursor_ = offset;
    if (!extend)
        anchor_ = offset;
    EnsureCursorVisible();
    viewport()->update();
    NotifyCursor();
}

void LineView::EnsureCursorVisible() {
    ScrollTo(cursor_);
}

QColor LineView::MatchBackground(bool current) {
    return current ? QColor(255, 150, 50) : QColor(255, 230, 80);
}

void LineView::SetMatches(std::vector<Span> matches, int current) {
    matches_ = std::move(matches);
    SetCurrentMatch(current);
}

void LineView::SetCurrentMatch(int current) {
    currentMatch_ = current >= 0 && current < static_cast<int>(matches_.size()) ? current : -1;
    if (currentMatch_ >= 0) {
        const Span& match = matches_[currentMatch_];
        Layout();
        // A match out of sight comes to the middle of the view, as far as the text allows.
        QScrollBar* vertical = verticalScrollBar();
        const int row = RowOf(match.start);
        if (row < vertical->value() || row >= vertical->value() + vertical->pageStep())
            vertical->setValue(row - vertical->pageStep() / 2);
        ScrollTo(match.start + match.length);
        ScrollTo(match.start);
    }
    viewport()->update();
}

void LineView::ScrollTo(int offset) {
    Layout();
    if (rows_.empty())
        return;
    offset = std::clamp(offset, 0, static_cast<int>(text_.size()));
    const int row = RowOf(offset);
    QScrollBar* vertical = verticalScrollBar();
    if (row < vertical->value())
        vertical->setValue(row);
    else if (row >= vertical->value() + vertical->pageStep())
        vertical->setValue(row - vertical->pageStep() + 1);
    if (!wrap_) {
        const int x = ColumnOf(rows_[row], offset) * charWidth_;
        QScrollBar* horizontal = horizontalScrollBar();
        const int visible = viewport()->width() - 2 * kMargin;
        if (x < horizontal->value())
            horizontal->setValue(x);
        else if (x > horizontal->value() + visible)
            horizontal->setValue(x - visible + charWidth_);
    }
}

}  // namespace varnello::shell
