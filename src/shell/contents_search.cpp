#include "shell/contents_search.h"

#include <QButtonGroup>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

#include "viewer/resource_ids.h"

namespace varnello::shell {

namespace {

enum ContentHitColumn { HitImage, HitRow, HitView, HitLine, HitText };

// Longer lines (a PETSCII file without line breaks) are found by the searched text instead.
constexpr int kLongestFindText = 80;

QToolButton* SwitchButton(const QString& caption, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setCheckable(true);
    // Narrow: the pair shares the row with the search box.
    button->setStyleSheet("QToolButton { padding: 1px 2px; }");
    return button;
}

}  // namespace

SearchKindSwitch::SearchKindSwitch(QWidget* parent)
    : QWidget(parent),
      names_(SwitchButton(tr("&Names"), tr("Search file names"), this)),
      contents_(SwitchButton(tr("C&ontents"), tr("Search file contents"), this)) {
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(names_);
    group->addButton(contents_);
    names_->setChecked(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(names_);
    layout->addWidget(contents_);
}

bool SearchKindSwitch::contents() const {
    return contents_->isChecked();
}

void SetUpContentHitList(QTreeWidget* list) {
    list->setColumnCount(5);
    list->setHeaderLabels({"Image", "Row", "View", "Line", "Text"});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setTextElideMode(Qt::ElideRight);
    // The line's text takes the spare width; row, view and line number stay as wide as they need.
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    for (const int column : {HitRow, HitView, HitLine}) {
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    header->setSectionResizeMode(HitText, QHeaderView::Stretch);
}

void FillContentHitList(QTreeWidget* list, const std::vector<viewer::ContentSearchHit>& hits,
                        const std::function<QString(const std::string&)>& imageText) {
    list->clear();
    QList<QTreeWidgetItem*> items;
    for (const viewer::ContentSearchHit& found : hits) {
        const viewer::ContentHit& hit = found.hit;
        auto* item = new QTreeWidgetItem(
            {imageText(found.image), QString::number(hit.row),
             QString::fromStdString(std::string(viewer::ContentViewName(hit.view))),
             QString::number(hit.line), QString::fromStdString(hit.text)});
        item->setToolTip(HitImage, QFile::decodeName(QByteArray::fromStdString(found.image)) +
                                       "\n" + QString::fromStdString(found.name));
        item->setToolTip(HitText, item->text(HitText));
        item->setTextAlignment(HitRow, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(HitLine, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    list->addTopLevelItems(items);
    // The image's path (whole in its tip) gets up to a quarter of the list: the text needs the
    // room.
    list->resizeColumnToContents(HitImage);
    const int quarter = list->viewport()->width() / 4;
    list->setColumnWidth(HitImage, std::min(list->columnWidth(HitImage), std::max(quarter, 48)));
    if (!items.isEmpty())
        list->setCurrentItem(items.front());
}

int ViewButtonOf(viewer::ContentView view) {
    switch (view) {
        case viewer::ContentView::Basic:
            return viewer::IDC_VIEW_BASIC;
        case viewer::ContentView::Petscii:
            return viewer::IDC_VIEW_PETSCII;
        case viewer::ContentView::ScrCode:
            return viewer::IDC_VIEW_SCRCODE;
    }
    return viewer::IDC_VIEW_BASIC;
}

QString FindTextOf(const QString& line, const QString& searched) {
    const QString trimmed = line.trimmed();
    return trimmed.isEmpty() || trimmed.size() > kLongestFindText ? searched : trimmed;
}

}  // namespace varnello::shell
