// A read-only text view for megabytes of text on a grid of character cells (a proportional font
// keeps the grid too): it lays out and paints only the lines in sight. Text can be selected with
// the mouse and the keyboard and copied exactly; long lines wrap or scroll sideways; runs of the
// text can carry their own colour.
//
// Setting the text is cheap: the view keeps the bytes it was given and decodes them the first
// time it is shown, so hidden views cost nothing until the user picks them.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QRect>
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

namespace varnello::shell {

class LineView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    struct ColorRun {
        int start;  // offset in the text
        int length;
        QColor color;
    };
    struct Span {
        int start;  // offset in the text
        int length;
    };

    explicit LineView(QWidget* parent = nullptr);

    void SetWrap(bool wrap);
    bool Wrap() const { return wrap_; }

    // UTF-8 text with "\r\n" (or "\n") line ends, shown with plain line breaks. Characters
    // between platform::kReverseOn and kReverseOff are drawn in reverse video; the marks are
    // not part of the text.
    void SetText(std::string text);
    // Text with '\n' line ends and colour runs in ascending order.
    void SetStyledText(QString text, std::vector<ColorRun> runs);

    // The text as shown, lines separated by '\n'.
    QString Text() const;
    QString SelectedText() const;
    void SelectAll();
    void CopySelection() const;
    // The number of screen rows the text takes at the current width.
    int RowCount() const;

    // The caret and the selection as offsets into Text(), for assistive technology.
    int CursorPosition() const;
    int SelectionStart() const { return std::min(anchor_, cursor_); }
    int SelectionEnd() const { return std::max(anchor_, cursor_); }
    // Selects from `anchor` to `cursor` (clamped to the text) and brings the caret into sight.
    void Select(int anchor, int cursor);
    // The box of the character at `offset`, and the offset nearest a point, in the viewport's
    // coordinates.
    QRect CharacterRect(int offset) const;
    int OffsetAtPoint(QPoint point) const { return OffsetAt(point); }
    // Scrolls the character at `offset` into sight.
    void ScrollTo(int offset);

    // Marks found text: `matches` in ascending order, not overlapping; `current` (an index, or
    // -1) in a colour of its own, brought into sight. New text clears the marks.
    void SetMatches(std::vector<Span> matches, int current);
    void SetCurrentMatch(int current);
    const std::vector<Span>& Matches() const { return matches_; }
    // The spans drawn in reverse video.
    const std::vector<Span>& ReverseSpans() const {
        Decode();
        return reverse_;
    }
    int CurrentMatch() const { return currentMatch_; }
    // Found text is dark on yellow, the current match on orange, whatever the theme.
    static QColor MatchBackground(bool current);
    static QColor MatchForeground() { return {0, 0, 0}; }

  signals:
    // New text was set: marks made for the old text are gone.
    void textReplaced();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    struct Row {
        int start;
        int length;
    };

    // Decodes text handed over by SetText; the view is laid out afresh afterwards.
    void Decode() const;
    void Layout() const;
    // New text: no selection, scrolled to the top, laid out again.
    void ShowFromTheStart();
    void UpdateScrollBars();
    void FontChanged();
    int ColumnsInView() const;
    // The screen column of `offset` in `row`, with tabs expanded to stops of eight.
    int ColumnOf(const Row& row, int offset) const;
    int OffsetAtColumn(const Row& row, int column) const;
    int RowOf(int offset) const;
    int OffsetAt(QPoint point) const;
    void MoveCursor(int offset, bool extend);
    void EnsureCursorVisible();
    void PaintRow(QPainter& painter, const Row& row, int y) const;
    // Draws a piece of a row without tabs, starting at `at` (on the baseline), one cell a
    // character.
    void DrawPiece(QPainter& painter, QPoint at, const QString& piece) const;
    static int ColumnOfPiece(const QString& piece);
    QColor ColorAt(int offset, int* runEnd) const;
    // The index of the match holding `offset`, or -1; `*end` is where that answer changes.
    int MatchAt(int offset, int* end) const;
    void PaintMatches(QPainter& painter, const Row& row, int y) const;
    // Whether `offset` is in reverse video; `*end` is where that answer changes.
    bool ReverseAt(int offset, int* end) const;
    // Tells a screen reader that the caret or the selection moved, or that the text changed.
    void NotifyCursor();
    void NotifyText();

    bool wrap_ = false;
    // Text not yet decoded (mutable: decoding is deferred to the first look at the text).
    mutable std::string pending_;
    mutable bool hasPending_ = false;
    mutable QString text_;
    std::vector<ColorRun> runs_;
    mutable std::vector<Span> reverse_;  // in ascending order, from the text's marks
    std::vector<Span> matches_;
    int currentMatch_ = -1;
    mutable std::vector<Row> rows_;
    mutable bool layoutValid_ = false;
    mutable int layoutColumns_ = 0;
    mutable int widestRow_ = 0;  // in columns

    int charWidth_ = 8;
    bool evenAscii_ = true;  // every printable ASCII character is one cell wide
    int lineHeight_ = 16;
    int ascent_ = 12;
    static constexpr int kMargin = 4;

    int anchor_ = 0;
    int cursor_ = 0;
    bool selecting_ = false;
};

}  // namespace varnello::shell
