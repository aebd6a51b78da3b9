// What the main window keeps of itself between runs, in an INI file of the data folder.
#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

namespace varnello::shell {

struct WindowSettings {
    QPoint position;  // the frame's top left corner
    QSize size;       // without the frame
    bool maximized = false;
    bool paneOpen = false;
    QString collection;    // the folder shown in the pane, if any
    QList<int> paneSizes;  // the collection pane | the dialog
    QList<int> listSizes;  // the list's column | the views' column
    QList<int> columns;    // the file list's column widths; 0 is a closed column
};

// The settings in `file`, or nothing when it does not exist or holds no window size.
std::optional<WindowSettings> LoadWindowSettings(const QString& file);
void SaveWindowSettings(const QString& file, const WindowSettings& settings);

}  // namespace varnello::shell
