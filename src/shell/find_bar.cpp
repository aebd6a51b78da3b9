#include "shell/find_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "platform/text_find.h"

namespace varnello::shell {

namespace {

bool IsEnter(const QEvent* event) {
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QToolButton* ToolButton(const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

}  // namespace

FindBar::FindBar(std::function<QWidget*()> shownView, QWidget* parent)
    : QWidget(parent),
      shownView_(std::move(shownView)),
      field_(new QLineEdit(this)),
      caseSensitive_(new QCheckBox(tr("&Case sensitive"), this)),
      count_(new QLabel(this)) {
    field_->setPlaceholderText(tr("Find in view"));
    field_->setAccessibleName(tr("Find in view"));
    field_->installEventFilter(this);
    count_->setTextFormat(Qt::PlainText);
    // Room for "9999 of 99999" so that the bar does not jump as the count changes.
    count_->setMinimumWidth(count_->fontMetrics().horizontalAdvance("99999 of 999999"));
    QToolButton* previous = ToolButton(tr("Previous match (Shift+F3)"), this);
    previous->setArrowType(Qt::UpArrow);
    QToolButton* next = ToolButton(tr("Next match (F3)"), this);
    next->setArrowType(Qt::DownArrow);
    QToolButton* close = ToolButton(tr("Close the find bar (Escape)"), this);
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 0);
    row->addWidget(field_, 1);
    row->addWidget(previous);
    row->addWidget(next);
    row->addWidget(caseSensitive_);
    row->addWidget(count_);
    row->addWidget(close);

    connect(field_, &QLineEdit::textChanged, this, &FindBar::Search);
    connect(caseSensitive_, &QCheckBox::toggled, this, &FindBar::Search);
    connect(previous, &QToolButton::clicked, this, &FindBar::Previous);
    connect(next, &QToolButton::clicked, this, &FindBar::Next);
    connect(close, &QToolButton::clicked, this, &FindBar::Close);
    hide();
}

void FindBar::Watch(QWidget* view) {
    view->installEventFilter(this);
    // New text: the old matches and the place among them are gone.
    const auto replaced = [this, view] {
        if (view == target_) {
            matches_.clear();
            current_ = -1;
        }
        SearchLater();
    };
    if (auto* lines = qobject_cast<LineView*>(view))
        connect(lines, &LineView::textReplaced, this, replaced);
    else if (auto* browser = qobject_cast<QTextBrowser*>(view))
        connect(browser, &QTextBrowser::textChanged, this, replaced);
}

void FindBar::Open() {
    // Enabled when the bar first opens: loading the button's icon would slow the start.
    field_->setClearButtonEnabled(true);
    show();
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
    Search();
}

void FindBar::Next() {
    Step(1);
}

void FindBar::Previous() {
    Step(-1);
}

void FindBar::Step(int by) {
    if (isHidden()) {
        Open();
        return;
    }
    const int n = MatchCount();
    if (n == 0)
        return;
    current_ = ((current_ + by) % n + n) % n;
    ShowCurrent();
    ShowCount();
}

void FindBar::Close() {
    if (isHidden())
        return;
    const bool fromInside = isAncestorOf(QApplication::focusWidget());
    ClearMarks();
    hide();
    if (target_ && fromInside) {
        // The view takes over where the search ended, as a browser does.
        if (current_ >= 0) {
            const LineView::Span match = matches_[current_];
            if (auto* lines = qobject_cast<LineView*>(target_.data())) {
                lines->Select(match.start, match.start + match.length);
            } else if (auto* browser = qobject_cast<QTextBrowser*>(target_.data())) {
                QTextCursor cursor(browser->document());
                cursor.setPosition(match.start);
                cursor.setPosition(match.start + match.length, QTextCursor::KeepAnchor);
                browser->setTextCursor(cursor);
            }
        }
        target_->setFocus(Qt::OtherFocusReason);
    }
    matches_.clear();
    current_ = -1;
    target_ = nullptr;
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_) {
        // Enter in the field finds; elsewhere in the window it restarts the disassembly.
        if (event->type() == QEvent::ShortcutOverride && IsEnter(event)) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && IsEnter(event)) {
            if (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier)
                Previous();
            else
                Next();
            return true;
        }
    } else if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        SearchLater();
    }
    return QWidget::eventFilter(watched, event);
}

void FindBar::SearchLater() {
    if (searchPending_ || isHidden())
        return;
    searchPending_ = true;
    QTimer::singleShot(0, this, [this] {
        searchPending_ = false;
        if (!isHidden())
            Search();
    });
}

void FindBar::Search() {
    QWidget* view = shownView_();
    if (view != target_) {
        ClearMarks();
        target_ = view;
        matches_.clear();
        current_ = -1;
    }
    auto* lines = qobject_cast<LineView*>(view);
    auto* browser = qobject_cast<QTextBrowser*>(view);
    // Typing on keeps the place: the search starts at the current match, else at the top of
    // the view.
    int from = 0;
    if (current_ >= 0)
        from = matches_[current_].start;
    else if (lines)
        from = lines->OffsetAtPoint(QPoint(0, 0));
    else if (browser)
        from = browser->cursorForPosition(QPoint(0, 0)).position();
    matches_.clear();
    current_ = -1;

    const QString needle = field_->text();
    if (lines && !needle.isEmpty()) {
        const QByteArray text = lines->Text().toUtf8();
        const QByteArray utf8Needle = needle.toUtf8();
        const std::string_view bytes(text.constData(), static_cast<size_t>(text.size()));
        std::vector<platform::TextMatch> found =
            platform::FindAll(bytes, std::string_view(utf8Needle.constData(), utf8Needle.size()),
                              caseSensitive_->isChecked());
        platform::ToUtf16Offsets(bytes, found);
        matches_.reserve(found.size());
        for (const platform::TextMatch& match : found) {
            matches_.push_back({static_cast<int>(match.offset), static_cast<int>(match.length)});
        }
    } else if (browser) {
        matches_ = FindInBrowser(browser, needle);
    }
    if (!matches_.empty()) {
        const auto at = std::lower_bound(
            matches_.begin(), matches_.end(), from,
            [](const LineView::Span& match, int offset) { return match.start < offset; });
        current_ = at == matches_.end() ? 0 : static_cast<int>(at - matches_.begin());
    }
    if (lines)
        lines->SetMatches(matches_, current_);
    else
        ShowCurrent();
    ShowCount();
}

std::vector<LineView::Span> FindBar::FindInBrowser(QTextBrowser* browser,
                                                   const QString& needle) const {
    std::vector<LineView::Span> found;
    if (needle.isEmpty())
        return found;
    const QTextDocument::FindFlags flags = caseSensitive_->isChecked()
                                               ? QTextDocument::FindCaseSensitively
                                               : QTextDocument::FindFlags();
    // Each search goes on after the last match.
    for (QTextCursor at = browser->document()->find(needle, 0, flags); !at.isNull();
         at = browser->document()->find(needle, at, flags)) {
        found.push_back({at.selectionStart(), at.selectionEnd() - at.selectionStart()});
    }
    return found;
}

void FindBar::ShowCurrent() {
    if (auto* lines = qobject_cast<LineView*>(target_.data())) {
        lines->SetCurrentMatch(current_);
        return;
    }
    auto* browser = qobject_cast<QTextBrowser*>(target_.data());
    if (!browser)
        return;
    QList<QTextEdit::ExtraSelection> marks;
    for (int i = 0; i < MatchCount(); ++i) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(browser->document());
        mark.cursor.setPosition(matches_[i].start);
        mark.cursor.setPosition(matches_[i].start + matches_[i].length, QTextCursor::KeepAnchor);
        mark.format.setBackground(LineView::MatchBackground(i == current_));
        mark.format.setForeground(LineView::MatchForeground());
        marks << mark;
    }
    browser->setExtraSelections(marks);
    if (current_ >= 0) {
        QTextCursor cursor(browser->document());
        cursor.setPosition(matches_[current_].start);
        browser->setTextCursor(cursor);
        browser->ensureCursorVisible();
    }
}

void FindBar::ClearMarks() {
    if (auto* lines = qobject_cast<LineView*>(target_.data()))
        lines->SetMatches({}, -1);
    else if (auto* browser = qobject_cast<QTextBrowser*>(target_.data()))
        browser->setExtraSelections({});
}

void FindBar::ShowCount() {
    if (field_->text().isEmpty())
        count_->clear();
    else if (matches_.empty())
        count_->setText(tr("No matches"));
    else
        count_->setText(tr("%1 of %2").arg(current_ + 1).arg(MatchCount()));
}

}  // namespace varnello::shell
