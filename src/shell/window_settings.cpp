#include "shell/window_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTableWidget>
#include <algorithm>

#include "shell/collection_pane.h"
#include "shell/main_window.h"
#include "shell/window_size.h"

namespace varnello::shell {

namespace {

// A column wider than this comes from a damaged file, not from the user.
constexpr int kMaxColumnWidth = 2000;

QList<int> Numbers(const QVariant& value) {
    QList<int> numbers;
    for (const QVariant& number : value.toList()) {
        numbers << number.toInt();
    }
    return numbers;
}

QVariantList Values(const QList<int>& numbers) {
    QVariantList values;
    for (const int number : numbers) {
        values << number;
    }
    return values;
}

}  // namespace

std::optional<WindowSettings> LoadWindowSettings(const QString& file) {
    if (!QFileInfo(file).isFile())
        return std::nullopt;
    const QSettings ini(file, QSettings::IniFormat);
    WindowSettings settings;
    settings.size = ini.value("window/size").toSize();
    if (!settings.size.isValid())
        return std::nullopt;
    settings.position = ini.value("window/position").toPoint();
    settings.maximized = ini.value("window/maximized").toBool();
    settings.paneOpen = ini.value("pane/open").toBool();
    settings.collection = ini.value("pane/collection").toString();
    settings.paneSizes = Numbers(ini.value("pane/sizes"));
    settings.listSizes = Numbers(ini.value("list/sizes"));
    settings.columns = Numbers(ini.value("list/columns"));
    return settings;
}

void SaveWindowSettings(const QString& file, const WindowSettings& settings) {
    QSettings ini(file, QSettings::IniFormat);
    ini.setValue("window/size", settings.size);
    ini.setValue("window/position", settings.position);
    ini.setValue("window/maximized", settings.maximized);
    ini.setValue("pane/open", settings.paneOpen);
    ini.setValue("pane/collection", settings.collection);
    ini.setValue("pane/sizes", Values(settings.paneSizes));
    ini.setValue("list/sizes", Values(settings.listSizes));
    ini.setValue("list/columns", Values(settings.columns));
}

QString MainWindow::SettingsFile() const {
    const std::string& folder = dialog_->dataFolder();
    return folder.empty() ? QString() : QFile::decodeName(folder.c_str()) + "/window-settings.ini";
}

void MainWindow::RestoreSettings() {
    const std::optional<WindowSettings> saved = LoadWindowSettings(SettingsFile());
    if (!saved)
        return;
    if (saved->paneSizes.size() == 2 && saved->paneSizes[0] > 0)
        paneWidth_ = saved->paneSizes[0];
    if (saved->paneOpen && !saved->collection.isEmpty() && QFileInfo(saved->collection).isDir())
        OpenFolder(saved->collection);
    grownBy_ = 0;

    // The place is kept on the screen it was on, or brought back onto one.
    const QMargins frame = FrameMargins();
    QRect area = AvailableArea();
    if (!availableArea) {
        const QRect framed(saved->position, saved->size.grownBy(frame));
        if (const QScreen* screen = QGuiApplication::screenAt(framed.center()))
            area = screen->availableGeometry();
    }
    resize(saved->size.boundedTo(area.size().shrunkBy(frame)).expandedTo(minimumSizeHint()));
    move(MovedInside(QRect(saved->position, size().grownBy(frame)), area).topLeft());
    if (saved->maximized)
        setWindowState(windowState() | Qt::WindowMaximized);

    if (saved->paneSizes.size() == 2 && pane_->isVisible())
        paneSplitter_->setSizes(saved->paneSizes);
    if (saved->listSizes.size() == 2)
        listSplitter_->setSizes(saved->listSizes);
    QHeaderView* header = list_->horizontalHeader();
    for (int column = 0;
         column < std::min(header->count(), static_cast<int>(saved->columns.size())); ++column) {
        header->resizeSection(column, std::clamp(saved->columns[column], 0, kMaxColumnWidth));
    }
}

void MainWindow::SaveSettings() const {
    const QString file = SettingsFile();
    if (file.isEmpty())
        return;
    WindowSettings settings;
    // A maximized window keeps the place and size it goes back to.
    const QPoint frameOffset = geometry().topLeft() - frameGeometry().topLeft();
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    settings.position = normal.topLeft() - frameOffset;
    settings.size = normal.size();
    settings.maximized = isMaximized();
    settings.paneOpen = pane_->isVisible();
    settings.collection = pane_->folder();
    settings.paneSizes = pane_->isVisible() ? paneSplitter_->sizes() : QList<int>{};
    settings.listSizes = listSplitter_->sizes();
    const QHeaderView* header = list_->horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        settings.columns << header->sectionSize(column);
    }
    SaveWindowSettings(file, settings);
}

}  // namespace varnello::shell
