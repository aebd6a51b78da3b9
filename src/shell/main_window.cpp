// Building the main window: controls, layout, menus, fonts, and the user's events.
#include "shell/main_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <cmath>

#include "platform/glyph_font.h"
#include "shell/block_map_window.h"
#include "shell/check_report_window.h"
#include "shell/collection_pane.h"
#include "shell/contents_search.h"
#include "shell/explorer.h"
#include "shell/file_list.h"
#include "shell/find_bar.h"
#include "shell/first_paint.h"
#include "shell/fonts.h"
#include "shell/line_view.h"
#include "shell/picture_view.h"
#include "shell/reverse_text_delegate.h"
#include "shell/window_size.h"
#include "shell/wrapping_row.h"

namespace varnello::shell {

using namespace viewer;

namespace {

struct Column {
    const char* header;
    Qt::Alignment alignment;
    int width;  // pixels
};

// GEOS and Offset start closed; the user can drag them open or open them from the header's menu.
constexpr Column kColumns[kColumnCount] = {
    {"Size", Qt::AlignLeft, 40},     {"File Name", Qt::AlignLeft, 145},
    {"Type", Qt::AlignLeft, 50},     {"Start", Qt::AlignRight, 120},
    {"Track", Qt::AlignHCenter, 50}, {"Sector", Qt::AlignLeft, 55},
    {"GEOS", Qt::AlignLeft, 0},      {"Offset", Qt::AlignLeft, 0},
};

// "0000: 00 00 00 00 00 00 00 00 | ........ | ........": offset, bytes, PETSCII, screen codes.
constexpr int kHexLineChars = 51;

struct ViewButton {
    int id;
    const char* caption;
};

constexpr ViewButton kViewButtons[] = {
    {IDC_VIEW_BASIC, "BASIC"},     {IDC_VIEW_ASSEMBLY, "Assembly"}, {IDC_VIEW_HEX, "HEX/ASCII"},
    {IDC_VIEW_PETSCII, "PETSCII"}, {IDC_VIEW_SCRCODE, "ScrCode"},   {IDC_VIEW_PICTURE, "Picture"},
};

// Dialog units of the window's font: a quarter of the average character width across, an
// eighth of the character height down.
struct DialogUnits {
    double x;
    double y;
    int X(int units) const { return static_cast<int>(std::lround(units * x)); }
    int Y(int units) const { return static_cast<int>(std::lround(units * y)); }
};

DialogUnits UnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    return {metrics.averageCharWidth() / 4.0, metrics.height() / 8.0};
}

QLabel* SunkenLabel(const QString& text, Qt::Alignment alignment, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

}  // namespace

MainWindow::MainWindow(DialogOptions options, QWidget* parent)
    : QMainWindow(parent), contactEmail(VARNELLO_CONTACT_EMAIL) {
    setWindowTitle("Varnello");
    // Drawing the icon loads the SVG renderer, which the first frame can do without.
    AfterFirstPaint(*this, [this] { setWindowIcon(QIcon(":/varnello.svg")); });
    setAcceptDrops(true);
    BuildControls();
    BuildLayout();
    BuildMenus();
    ApplyFonts();
    ConnectEvents();
    if (!options.glyphs) {
        // PETSCII screens are drawn with the Unifont cells, the font opened at the first one.
        options.glyphs = [font = std::make_shared<platform::GlyphFont>()](char32_t code) {
            return font->Rows(code);
        };
    }
    dialog_ = std::make_unique<CMyVarnelloDlg>(*this, files_, processes_, std::move(options));
}

MainWindow::~MainWindow() {
    // The pane is hidden while the window is taken apart: nothing of the window may answer it.
    pane_->removeEventFilter(this);
}

void MainWindow::Start() {
    // The window opens at its template size, or wider to show a whole line of the hex view, or
    // at two thirds of a large screen, within the screen; it can be made as small as its layout.
    const DialogUnits du = UnitsOf(font());
    const LineView* hex = textView(IDC_HEX_TEXT);
    // A character more than the line holds leaves room for the view's margins.
    const int hexLine =
        QFontMetrics(hex->font()).horizontalAdvance(QString(kHexLineChars + 1, u'0')) +
        2 * hex->frameWidth() + hex->verticalScrollBar()->sizeHint().width();
    const QMargins margins = dialogArea_->layout()->contentsMargins();
    const int beside = list_->minimumWidth() + margins.left() + margins.right() + du.X(12);
    // The view buttons on one line, as wide as the template's or a hex line, whichever is more.
    const int views = std::max(hexLine, viewButtonRow_->sizeHint().width());
    const QSize wanted(std::max(du.X(613), beside + views),
                       du.Y(443) + menuBar()->sizeHint().height());
    const QSize opening = OpeningSize(wanted, minimumSizeHint(), AvailableArea(), FrameMargins());
    resize(opening);
    // The divider starts at the list's least width, where the list's edge always was.
    listSplitter_->setSizes({list_->minimumWidth(), opening.width()});
    dialog_->OnInitDialog();
    if (keepsSettings)
        RestoreSettings();
}

QRect MainWindow::AvailableArea() const {
    return availableArea ? *availableArea : screen()->availableGeometry();
}

QMargins MainWindow::FrameMargins() const {
    // The window manager's title bar and borders, once the window is framed; a guess before.
    const QRect frame = frameGeometry();
    const QRect inside = geometry();
    if (frame != inside)
        return {inside.left() - frame.left(), inside.top() - frame.top(),
                frame.right() - inside.right(), frame.bottom() - inside.bottom()};
    const int line = QFontMetrics(font()).height();
    return {line / 4, 2 * line, line / 4, line / 4};
}

void MainWindow::BuildControls() {
    auto* splitter = new QSplitter(this);
    paneSplitter_ = splitter;
    setCentralWidget(splitter);
    pane_ = new CollectionPane(splitter);
    auto* central = new QWidget(splitter);
    dialogArea_ = central;
    splitter->addWidget(pane_);
    splitter->addWidget(central);
    splitter->setStretchFactor(1, 1);
    splitter->setCollapsible(1, false);

    diskName_ = SunkenLabel("Disk Name", Qt::AlignLeft, central);
    diskId_ = SunkenLabel("--", Qt::AlignHCenter, central);
    dosType_ = SunkenLabel("--", Qt::AlignHCenter, central);
    blocksFree_ = SunkenLabel("0", Qt::AlignRight, central);
    status_ = new QLabel("Ok", central);
    status_->setTextFormat(Qt::PlainText);
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    startAddress_ = new QLineEdit(central);
    search_ = new QLineEdit(central);
    searchKind_ = new SearchKindSwitch(central);
    startAddress_->setEnabled(false);
    search_->setEnabled(false);

    revert_ = new QPushButton("Revert", central);
    revert_->setAutoDefault(false);

    viewButtons_ = new QButtonGroup(this);
    for (const ViewButton& button : kViewButtons) {
        auto* radio = new QRadioButton(button.caption, central);
        viewButtons_->addButton(radio, button.id);
        controls_[button.id] = radio;
    }

    list_ = new FileList(kColumnCount, central);
    list_->setItemDelegateForColumn(kColumnFileName, new ReverseTextDelegate(list_));
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setShowGrid(true);
    list_->setSortingEnabled(false);
    list_->setWordWrap(false);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->verticalHeader()->hide();
    QHeaderView* header = list_->horizontalHeader();
    header->setMinimumSectionSize(0);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    // The dialog sorts the rows itself; the header only shows by which column.
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    for (int c = 0; c < kColumnCount; ++c) {
        auto* item = new QTableWidgetItem(kColumns[c].header);
        item->setTextAlignment(kColumns[c].alignment | Qt::AlignVCenter);
        list_->setHorizontalHeaderItem(c, item);
        header->resizeSection(c, kColumns[c].width);
    }
    // The selected row stays marked while another control has the focus.
    QPalette palette = list_->palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    }
    list_->setPalette(palette);

    viewArea_ = new QWidget(central);
    explorer_ = new CExplorer1(viewArea_);
    controls_[IDC_BROWSER] = explorer_;
    for (const int id : {IDC_SCRCODE_TEXT, IDC_HEX_TEXT, IDC_PETSCII_TEXT, IDC_ASSEMBLY_TEXT}) {
        auto* view = new LineView(viewArea_);
        view->SetWrap(id == IDC_SCRCODE_TEXT || id == IDC_PETSCII_TEXT);
        view->hide();
        textViews_[id] = view;
        controls_[id] = view;
    }
    picture_ = new PictureView(viewArea_);
    picture_->hide();
    controls_[IDC_PICTURE] = picture_;
    findBar_ = new FindBar([this] { return ShownView(); }, viewArea_);
    for (QWidget* view : {static_cast<QWidget*>(explorer_->browser()),
                          static_cast<QWidget*>(explorer_->listingView())}) {
        findBar_->Watch(view);
    }
    for (const auto& [id, view] : textViews_) {
        findBar_->Watch(view);
    }

    controls_[IDC_FILE_LIST] = list_;
    controls_[IDC_STATUS] = status_;
    controls_[IDC_DISK_NAME] = diskName_;
    controls_[IDC_DOS_TYPE] = dosType_;
    controls_[IDC_DISK_ID] = diskId_;
    controls_[IDC_BLOCKS_FREE] = blocksFree_;
    controls_[IDC_START_ADDRESS] = startAddress_;
    controls_[IDC_REVERT] = revert_;
    controls_[IDC_SEARCH] = search_;
    for (const auto& [id, widget] : controls_) {
        widget->setObjectName(QString::number(id));
    }
    NameForAssistiveTools();
}

void MainWindow::BuildLayout() {
    const DialogUnits du = UnitsOf(font());
    QWidget* central = dialogArea_;

    // A caption stands apart from its box by the style's spacing between a label and a field.
    int captionGap =
        style()->layoutSpacing(QSizePolicy::Label, QSizePolicy::LineEdit, Qt::Horizontal);
    if (captionGap < 0)
        captionGap = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    const auto addCaption = [central, captionGap](QHBoxLayout* row, const char* text) {
        row->addWidget(new QLabel(text, central));
        row->addSpacing(captionGap);
    };

    // The list's column keeps its width; the viewing column takes every extra pixel.
    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    addCaption(header, "Name");
    header->addWidget(diskName_, 1);
    header->addSpacing(captionGap);
    addCaption(header, "ID/Type");
    header->addWidget(diskId_);
    header->addSpacing(du.X(6));
    header->addWidget(dosType_);
    header->addSpacing(captionGap);
    addCaption(header, "Blocks");
    header->addWidget(blocksFree_);
    diskName_->setMinimumWidth(du.X(60));
    diskName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    diskId_->setFixedWidth(du.X(16));
    dosType_->setFixedWidth(du.X(16));
    blocksFree_->setFixedWidth(du.X(32));

    // The buttons wrap onto a second line in a narrow window, the start box at the right.
    auto* buttons =
        new WrappingRow(std::max(0, style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing)));
    for (const ViewButton& button : kViewButtons) {
        buttons->addWidget(controls_[button.id]);
    }
    buttons->addWidget(startAddress_);
    startAddress_->setFixedWidth(du.X(40));

    auto* views = new QGridLayout(viewArea_);
    views->setContentsMargins(0, 0, 0, 0);
    views->addWidget(explorer_, 0, 0);
    for (const auto& [id, view] : textViews_) {
        views->addWidget(view, 0, 0);
    }
    views->addWidget(picture_, 0, 0);
    views->addWidget(findBar_, 1, 0);

    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(new QLabel("Status:", central));
    statusRow->addSpacing(du.X(4));
    statusRow->addWidget(status_, 1);
    statusRow->addWidget(revert_);
    revert_->setFixedWidth(du.X(50));

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(0);
    addCaption(searchRow, "Search:");
    searchRow->addWidget(search_, 1);
    searchRow->addWidget(searchKind_);
    // Room for a word or two however little the row has: the gap gives way first.
    search_->setMinimumWidth(du.X(48));
    // The gap right of the box gives way first in a narrow window.
    searchRow->addSpacerItem(new QSpacerItem(du.X(76), 0, QSizePolicy::Maximum));

    // Wide enough for the visible columns whatever the font's dialog units come to.
    int columnsWidth = 2 * list_->frameWidth() + list_->verticalScrollBar()->sizeHint().width();
    for (const Column& column : kColumns) {
        columnsWidth += column.width;
    }
    list_->setMinimumWidth(std::max(du.X(277), columnsWidth));
    LayOutColumns(header, buttons, statusRow, searchRow);

    // Tab follows the controls from the view buttons down to the search box.
    QList<QWidget*> order;
    for (const ViewButton& button : kViewButtons) {
        order << controls_[button.id];
    }
    order << startAddress_ << list_ << explorer_;
    for (const int id : {IDC_SCRCODE_TEXT, IDC_HEX_TEXT, IDC_PETSCII_TEXT, IDC_ASSEMBLY_TEXT}) {
        order << textViews_[id];
    }
    order << picture_;
    order << revert_ << search_ << searchKind_->namesButton() << searchKind_->contentsButton();
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }
}

void MainWindow::LayOutColumns(QBoxLayout* header, WrappingRow* buttons, QBoxLayout* statusRow,
                               QBoxLayout* searchRow) {
    // The list with the disk's header above and the status below it, the views with their
    // buttons above and the search box below them, a divider between the two.
    const DialogUnits du = UnitsOf(font());
    const auto column = [](QLayout* above, QWidget* middle, QLayout* below) {
        auto* side = new QWidget;
        auto* layout = new QVBoxLayout(side);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addLayout(above);
        layout->addWidget(middle, 1);
        layout->addLayout(below);
        return side;
    };
    QWidget* listSide = column(header, list_, statusRow);
    QWidget* viewSide = column(buttons, viewArea_, searchRow);
    viewSide->setMinimumWidth(du.X(120));
    // The rows beside each other keep level while the buttons take one line.
    const int top = std::max(header->sizeHint().height(), buttons->sizeHint().height());
    const int bottom = std::max(statusRow->sizeHint().height(), searchRow->sizeHint().height());
    header->addStrut(top);
    buttons->SetLineHeight(top);
    viewButtonRow_ = buttons;
    statusRow->addStrut(bottom);
    searchRow->addStrut(bottom);

    listSplitter_ = new QSplitter(dialogArea_);
    listSplitter_->addWidget(listSide);
    listSplitter_->addWidget(viewSide);
    listSplitter_->setHandleWidth(du.X(12));
    listSplitter_->setChildrenCollapsible(false);
    listSplitter_->setStretchFactor(1, 1);
    auto* outer = new QVBoxLayout(dialogArea_);
    outer->setContentsMargins(du.X(7), du.Y(7), du.X(7), du.Y(7));
    outer->addWidget(listSplitter_);
}

void MainWindow::BuildMenus() {
    // One access key an item, none twice in a menu; the shortcuts are the usual ones.
    const auto add = [this](QMenu* menu, int id, const char* text, auto handler,
                            const QKeySequence& keys = {}) {
        QAction* action = menu->addAction(text);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, [this, handler] { ((*dialog_).*handler)(); });
        actions_[id] = action;
        return action;
    };
    QMenu* file = menuBar()->addMenu("&File");
    add(file, ID_FILE_NEW, "&New", &CMyVarnelloDlg::OnFileNew);
    add(file, ID_FILE_OPEN, "&Open", &CMyVarnelloDlg::OnFileOpen, Qt::CTRL | Qt::Key_O);
    QAction* openFolder = file->addAction("Open &Folder…");
    openFolder->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
    actions_[ID_FILE_OPEN_FOLDER] = openFolder;
    connect(openFolder, &QAction::triggered, this, [this] {
        QFileDialog dialog(this, "Open Folder",
                           pane_->HasCollection() ? pane_->folder() : QDir::homePath());
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (modalHook)
            dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (RunModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            OpenFolder(dialog.selectedFiles().front());
    });
    recentMenu_ = file->addMenu("&Recent Images");
    recentMenu_->setEnabled(false);
    add(file, ID_FILE_CLOSE, "&Close", &CMyVarnelloDlg::OnFileClose, Qt::CTRL | Qt::Key_W);
    add(file, ID_FILE_SAVE_FILE_AS, "&Save File As...", &CMyVarnelloDlg::OnSaveFileAs,
        Qt::CTRL | Qt::Key_S);
    add(file, ID_FILE_SAVE_VIEW_AS, "Save &View As...", &CMyVarnelloDlg::OnSaveViewAs,
        Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    add(file, ID_FILE_EXIT, "E&xit", &CMyVarnelloDlg::OnFileExit, Qt::CTRL | Qt::Key_Q);
    QMenu* view = menuBar()->addMenu("&View");
    add(view, ID_VIEW_COMMODORE_CHARS, "&Commodore Characters", &CMyVarnelloDlg::OnCommodoreChars)
        ->setCheckable(true);
    QMenu* characterSet = view->addMenu("Character &Set");
    auto* sets = new QActionGroup(characterSet);
    for (const bool lowerUpper : {false, true}) {
        QAction* action = characterSet->addAction(lowerUpper ? "&Lower and Upper Case"
                                                             : "&Upper Case and Graphics");
        action->setCheckable(true);
        action->setActionGroup(sets);
        connect(action, &QAction::triggered, this,
                [this, lowerUpper] { dialog_->OnCharacterSet(lowerUpper); });
        actions_[lowerUpper ? ID_VIEW_CHARSET_LOWER : ID_VIEW_CHARSET_GRAPHICS] = action;
    }
    view->addSeparator();
    actions_[ID_VIEW_BLOCK_MAP] = view->addAction("&Block Map", this, &MainWindow::ShowBlockMap);
    BuildImageMenu();
    QMenu* tokens = menuBar()->addMenu("BASIC &Tokens");
    add(tokens, ID_EPYX_BASIC, "&Epyx BASIC", &CMyVarnelloDlg::OnEpyxBasic)->setCheckable(true);
    QMenu* help = menuBar()->addMenu("&Help");
    add(help, ID_HELP_INSTRUCTIONS, "&Instructions", &CMyVarnelloDlg::OnHelpInstructions,
        QKeySequence(Qt::Key_F1));
    // The one About item: a window manager's window menu takes no items from the program, and
    // a second About beside this one would share its access key.
    add(help, ID_HELP_ABOUT, "&About", &CMyVarnelloDlg::OnHelpAbout);
}

void MainWindow::ApplyFonts() {
    const QFont listFont = RequestedFont("Segoe UI", 10.5, QFontDatabase::GeneralFont);
    list_->setFont(listFont);
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list_->verticalHeader()->setDefaultSectionSize(QFontMetrics(listFont).height() + 4);
    const QFont text = TextFont();
    for (const auto& [id, view] : textViews_) {
        view->setFont(text);
    }
    explorer_->listingView()->setFont(text);
}

void MainWindow::UseCommodoreFont(bool on) {
    if (on == commodoreFont_)
        return;
    commodoreFont_ = on;
    const QFont text = on ? CommodoreFont() : TextFont();
    for (const int id : {IDC_HEX_TEXT, IDC_PETSCII_TEXT, IDC_SCRCODE_TEXT}) {
        textViews_.at(id)->setFont(text);
    }
    diskName_->setFont(on ? CommodoreFont() : QFont());
    // The list's names take the font as the dialog fills the list again.
}

void MainWindow::ConnectEvents() {
    // Any change of the selected row shows it, whatever made it: a click of any button, a key,
    // or a call. The dialog shows a row once however many signals report it.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!ListSignalsBlocked())
            dialog_->OnFileListItemChanged();
        RefreshBlockMapSoon();
    });
    connect(list_, &QTableWidget::cellClicked, this, [this] {
        if (!ListSignalsBlocked())
            dialog_->OnFileListClick();
    });
    connect(static_cast<FileList*>(list_), &FileList::rowDragged, this,
            [this](int row) { DragRowOut(row); });
    connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { dialog_->OnFileListHeaderClick(column); });
    connect(list_, &QWidget::customContextMenuRequested, this, &MainWindow::ShowFileListMenu);
    connect(viewButtons_, &QButtonGroup::idClicked, this,
            [this](int id) { dialog_->OnViewButton(id); });
    connect(revert_, &QPushButton::clicked, this, [this] { dialog_->OnRevert(); });
    // Queued: opening a sub-directory refills the list the double-click came from.
    connect(
        list_, &QTableWidget::cellDoubleClicked, this,
        [this] {
            if (!ListSignalsBlocked())
                dialog_->OnFileListDoubleClick();
        },
        Qt::QueuedConnection);

    // Enter anywhere in the window is the dialog's Enter key (its hidden default button), except
    // in the search box, the collection pane and the find field. Escape stops a search and
    // closes the find bar.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, [this] {
            if (focusWidget() == search_)
                Search();
            else if (pane_->isAncestorOf(focusWidget()))
                pane_->ChooseCurrent();
            else
                dialog_->OnEnterKey();
        });
    }
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
        pane_->CancelSearch();
        findBar_->Close();
    });
    const std::pair<QKeySequence, void (FindBar::*)()> findKeys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_F), &FindBar::Open},
        {QKeySequence(Qt::Key_F3), &FindBar::Next},
        {QKeySequence(Qt::SHIFT | Qt::Key_F3), &FindBar::Previous}};
    for (const auto& [keys, slot] : findKeys) {
        connect(new QShortcut(keys, this), &QShortcut::activated, findBar_, slot);
    }
    connect(pane_, &CollectionPane::imageChosen, this, [this](const QString& path) {
        const std::string file = QFile::encodeName(path).toStdString();
        if (file != dialog_->imagePath())
            OpenDroppedFiles({file});
    });
    connect(pane_, &CollectionPane::hitChosen, this, [this](const QString& path, int row) {
        const std::string file = QFile::encodeName(path).toStdString();
        if (file != dialog_->imagePath())
            OpenDroppedFiles({file});
        // The hit names its entry in directory order; the list may show the rows sorted.
        const DirRows& rows = dialog_->listRows();
        for (size_t i = 0; i < rows.size() && file == dialog_->imagePath(); ++i) {
            if (rows[i].entry == row)
                list_->setCurrentCell(static_cast<int>(i), 0);
        }
    });
    connect(pane_, &CollectionPane::contentHitChosen, this,
            [this](const QString& path, ContentView view, const QString& find) {
                if (QFile::encodeName(path).toStdString() != dialog_->imagePath())
                    return;
                viewButtons_->button(ViewButtonOf(view))->click();
                findBar_->field()->setText(find);
                findBar_->Open();
            });
    pane_->installEventFilter(this);
}

QWidget* MainWindow::ShownView() const {
    for (const auto& [id, view] : textViews_) {
        if (view->isVisible())
            return view;
    }
    return explorer_->isVisible() ? explorer_->currentWidget() : nullptr;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pane_ && event->type() == QEvent::HideToParent)
        GiveBackPaneWidth();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::RevealPane() {
    // The pane opens beside the controls. The window grows by the pane's width as far as the
    // screen has room, and stays on the screen; the views give up the rest of the pane's width.
    if (!pane_->isHidden())
        return;
    const QRect area = AvailableArea();
    const QMargins frame = FrameMargins();
    const int room = area.width() - frame.left() - frame.right();
    // The first time, the pane takes what the screen has beside the window, up to three tenths
    // of it: long image names need the room more than the views do.
    const int beside = room - width() - paneSplitter_->handleWidth();
    const int paneWidth =
        paneWidth_ > 0 ? paneWidth_
                       : std::max(pane_->sizeHint().width(), std::min(room * 3 / 10, beside));
    pane_->show();
    if (isMaximized() || isFullScreen())
        return;
    const int wanted = width() + paneWidth + paneSplitter_->handleWidth();
    const int grown = std::max(width(), std::min(wanted, room));
    grownBy_ = grown - width();
    resize(grown, height());
    paneSplitter_->setSizes({paneWidth, grown - paneWidth - paneSplitter_->handleWidth()});
    const QRect framed(frameGeometry().topLeft(), size().grownBy(frame));
    move(MovedInside(framed, area).topLeft());
}

void MainWindow::GiveBackPaneWidth() {
    // Closing the pane takes back what opening it added to the window; the pane opens again at
    // the width it had.
    paneWidth_ = pane_->width();
    if (grownBy_ > 0 && !isMaximized() && !isFullScreen())
        resize(width() - grownBy_, height());
    grownBy_ = 0;
}

void MainWindow::OpenFolder(const QString& folder) {
    RevealPane();
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    dialog_->RememberRecent(QFile::encodeName(absolute).toStdString());
    pane_->OpenFolder(absolute);
    search_->setEnabled(true);
    pane_->tree()->setFocus();
}

void MainWindow::Search() {
    const QString text = QString::fromStdString(SearchTermOf(search_->text().toStdString()));
    if (text.isEmpty())
        return;
    if (searchKind_->contents()) {
        const QString path =
            pane_->HasCollection()
                ? pane_->folder()
                : QFile::decodeName(QByteArray::fromStdString(dialog_->imagePath()));
        if (path.isEmpty())
            return;
        RevealPane();
        pane_->SearchContents(text, path);
    } else if (pane_->HasCollection()) {
        pane_->SearchCollection(text);
    } else if (!dialog_->imagePath().empty()) {
        std::vector<SearchHit> hits;
        AppendHits(dialog_->imagePath(), dialog_->listing(), SearchPattern(text.toStdString()),
                   hits);
        RevealPane();
        pane_->ShowHits(text, std::move(hits));
    }
}

void MainWindow::ShowBlockMap() {
    const bool opening = !blockMap_ || blockMap_->isHidden();
    if (!blockMap_) {
        blockMap_ = new BlockMapWindow(*dialog_, this);
        PassReportedBlocks(std::nullopt);
    }
    blockMap_->Refresh();
    if (opening)
        blockMap_->PlaceBeside(frameGeometry(), AvailableArea(), FrameMargins());
    blockMap_->show();
    blockMap_->raise();
    blockMap_->activateWindow();
}

void MainWindow::RefreshBlockMapSoon() {
    // The check's report follows the image shown, and the map its findings.
    const auto shown = [](const QWidget* tool) { return tool && tool->isVisible(); };
    if ((!shown(blockMap_) && !shown(checkReport_)) || blockMapDue_)
        return;
    blockMapDue_ = true;
    QTimer::singleShot(0, this, [this, shown] {
        blockMapDue_ = false;
        if (shown(checkReport_) && dialog_->imagePath().empty())
            checkReport_->hide();  // nothing left to check
        else if (shown(checkReport_) && checkReport_->Refresh())
            PassReportedBlocks(std::nullopt);
        if (shown(blockMap_))
            blockMap_->Refresh();
    });
}

void MainWindow::OpenDroppedFiles(const std::vector<std::string>& paths) {
    const QString first =
        paths.empty() ? QString() : QFile::decodeName(QByteArray::fromStdString(paths.front()));
    // A folder named like an image is refused as the image it is not.
    if (!first.isEmpty() && QFileInfo(first).isDir() && !IsImageName(paths.front()))
        OpenFolder(first);
    else
        dialog_->OnDropFiles(paths);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!endResult_) {
        insideCloseEvent_ = true;
        dialog_->OnClose();
        insideCloseEvent_ = false;
    }
    if (endResult_) {
        if (keepsSettings)
            SaveSettings();
        dragFolder_.reset();
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::DragRowOut(int row) {
    const std::optional<CMyVarnelloDlg::FileOut> file = dialog_->OnFileListDrag(row);
    if (!file)
        return;
    if (!dragFolder_)
        dragFolder_ = std::make_unique<QTemporaryDir>();
    // A folder per drag: each file keeps its name, however many of that name are dragged.
    const QString folder = dragFolder_->filePath(QString::number(++drags_));
    const QString path = folder + "/" + QString::fromStdString(file->name);
    std::string error = "The temporary folder could not be made.";
    if (!dragFolder_->isValid() || !QDir().mkdir(folder) ||
        !files_.SaveFile(QFile::encodeName(path).toStdString(), file->bytes, error)) {
        MessageBox("Unable to write " + path.toStdString() + ".\n\n" + error,
                   platform::MessageBoxKind::OkError);
        return;
    }
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    if (dragHook) {
        dragHook(*data);
        delete data;
        return;
    }
    auto* drag = new QDrag(list_);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // A row dragged out of the list is no image to open.
    if (event->mimeData()->hasUrls() && event->source() == nullptr)
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    if (paths.empty())
        return;
    event->acceptProposedAction();
    // The drop completes first: opening may ask the user questions.
    QTimer::singleShot(0, this, [this, paths] { OpenDroppedFiles(paths); });
}

}  // namespace varnello::shell
