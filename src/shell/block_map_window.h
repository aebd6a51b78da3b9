// View > Block Map: a tool window beside the main window with the picture of the disk open, one
// cell per block, scaled to fit; hovering a cell tells its track, sector, owner and state.
#pragma once

#include <QImage>
#include <QWidget>
#include <optional>
#include <vector>

#include "viewer/block_map.h"

class QLabel;

namespace varnello::shell {

class BlockMapView : public QWidget {
    Q_OBJECT

  public:
    explicit BlockMapView(QWidget* parent = nullptr);
    void SetMap(viewer::BlockMap map);
    const viewer::BlockMap& map() const { return map_; }
    // The tooltip for a point of the widget: the block under it, or empty.
    QString ToolTipAt(QPoint point) const;
    QSize sizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // Where the picture is drawn: as large as fits, whole pixels per picture pixel when it can.
    QRect PictureRect() const;

    viewer::BlockMap map_;
    QImage picture_;
};

class BlockMapWindow : public QWidget {
    Q_OBJECT

  public:
    BlockMapWindow(const viewer::CMyVarnelloDlg& dialog, QWidget* parent);
    // Sizes the window to its picture within `area` and puts it beside the main window, framed
    // by `mainFrame`, wholly inside `area`; `frame` is the window manager's frame around it.
    void PlaceBeside(const QRect& mainFrame, const QRect& area, const QMargins& frame);
    // Reads the dialog's image and selected row again.
    void Refresh();
    // The blocks a disk check named, outlined from the next Refresh on; `chosen` the one whose
    // line the user chose.
    void SetReportedBlocks(std::vector<viewer::TrackSectorAt> blocks,
                           std::optional<viewer::TrackSectorAt> chosen);
    BlockMapView* view() const { return view_; }
    QString summary() const;

  private:
    const viewer::CMyVarnelloDlg& dialog_;
    BlockMapView* view_ = nullptr;
    QLabel* summary_ = nullptr;
    std::vector<viewer::TrackSectorAt> reported_;
    std::optional<viewer::TrackSectorAt> chosen_;
};

}  // namespace varnello::shell
