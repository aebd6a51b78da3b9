// Drawing the block map as pixels, the same for the window and for varnello-cli.
#include <algorithm>

#include "viewer/block_map.h"

namespace varnello::viewer {

namespace {

// Colours are kept as bytes in the order in which Canvas::Set writes them to the picture.
struct Rgb {
    uint8_t r, g, b;
};

constexpr int kMargin = 4;
constexpr int kPitch = kCellSize + 1;  // a pixel between cells
constexpr int kBarWidth = 3;           // marks the directory track
constexpr int kBarGap = 2;
constexpr int kSideGap = 12;

constexpr Rgb kBackground = {0xFF, 0xFF, 0xFF};
constexpr Rgb kMissing = {0xEC, 0xEC, 0xEC};
constexpr Rgb kUnmapped = {0xB4, 0xB4, 0xB4};
constexpr Rgb kFree = {0xCD, 0xEB, 0xC5};
constexpr Rgb kUsed = {0x80, 0x8A, 0x96};  // used, but no file of the directory's
constexpr Rgb kFileBlock = {0x4C, 0x7B, 0xD0};
constexpr Rgb kSystem = {0xE3, 0xA2, 0x3B};        // header, block maps, directory
constexpr Rgb kFreeButOwned = {0xD6, 0x4F, 0xA0};  // a file's block the map calls free
constexpr Rgb kChainFirst = {0xFF, 0xE1, 0x4D};
constexpr Rgb kChainLast = {0xE0, 0x36, 0x1F};
constexpr Rgb kBadMark = {0x00, 0x00, 0x00};
constexpr Rgb kReported = {0x00, 0xE0, 0xFF};  // outlines the blocks a disk check names
constexpr int kReportedLine = 2;

struct Geometry {
    int rows = 0;        // tracks a side
    int maxSectors = 0;  // cells in the longest row
    // The last cell has no gap after it, hence the - 1. A longest row of 21 cells takes 3 + 2 + 21
    // * kPitch - 1 pixels.
    int sideWidth() const { return kBarWidth + kBarGap + maxSectors * kPitch - 1; }
};

Geometry GeometryOf(const BlockMap& map) {
    Geometry g;
    // Rounds up, so that an odd track still gets a row: 70 tracks on 2 sides give 35 rows, 71 give
    // 36. map.sides must not be 0, even for a map without cells, because DrawBlockMap calls this
    // before it looks at the cells.
    g.rows = (map.tracks() + map.sides - 1) / map.sides;
    for (const int sectors : map.sectors)
        g.maxSectors = std::max(g.maxSectors, sectors);
    return g;
}

// The side and row of a track.
int SideOf(const Geometry& g, int track) {
    // Tracks count from 1 and fill one side before the next. With 35 rows, track 35 is side 0, row
    // 34, and track 36 is side 1, row 0.
    return (track - 1) / g.rows;
}
int RowOf(const Geometry& g, int track) {
    return (track - 1) % g.rows;
}
int SideX(const Geometry& g, int side) {
    return kMargin + side * (g.sideWidth() + kSideGap);
}

// Step 0 gives a and step steps - 1 gives b. One step or fewer gives a, which also avoids dividing
// by zero. The bytes are widened to int, so falling channels work: from 225 to 54 in 3 steps, step
// 1 is 225 + (-171) / 2 = 140.
Rgb Blend(Rgb a, Rgb b, int step, int steps) {
    const auto mix = [step, steps](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(steps <= 1 ? x : x + (y - x) * step / (steps - 1));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

Rgb ColourOf(const BlockMap& map, const BlockCell& cell) {
    // The selected file's chain hides every other state of the cell. The index has to stay below
    // selectedBlocks for the ramp to end at kChainLast.
    if (cell.chainIndex >= 0)
        return Blend(kChainFirst, kChainLast, cell.chainIndex, map.selectedBlocks);
    switch (cell.use) {
        case CellUse::Missing:
            return kMissing;
        case CellUse::Unmapped:
            return cell.owner == kNoOwner         ? kUnmapped
                   : cell.owner < kFirstFileOwner ? kSystem
                                                  : kFileBlock;
        case CellUse::Free:
            // Any owner at all, a system one included, gives the colour of the contradiction.
            return cell.owner == kNoOwner ? kFree : kFreeButOwned;
        case CellUse::Used:
            break;
    }
    return cell.owner == kNoOwner ? kUsed : cell.owner < kFirstFileOwner ? kSystem : kFileBlock;
}

// Writes into a picture it does not own, whose size and rgb buffer must be set before the first
// call. Pixels are three bytes each, row after row, without padding.
class Canvas {
  public:
    explicit Canvas(Picture& picture) : p_(picture) {}
    void Fill(int x, int y, int w, int h, Rgb c) {
        // Clipped to the picture on all four sides, so a rectangle may stick out or lie wholly
        // outside it.
        for (int yy = std::max(y, 0); yy < std::min(y + h, p_.height); ++yy) {
            for (int xx = std::max(x, 0); xx < std::min(x + w, p_.width); ++xx)
                Set(xx, yy, c);
        }
    }
    // A frame `line` pixels wide inside the square of `size` pixels at (x, y).
    void Frame(int x, int y, int size, int line, Rgb c) {
        Fill(x, y, size, line, c);
        Fill(x, y + size - line, size, line, c);
        Fill(x, y, line, size, c);
        Fill(x + size - line, y, line, size, c);
    }
    void Set(int x, int y, Rgb c) {
        // Not clipped, unlike Fill: the caller keeps x and y inside the picture. In a picture 100
        // pixels wide, (2, 1) starts at byte (1 * 100 + 2) * 3 = 306.
        const size_t at =
            (static_cast<size_t>(y) * static_cast<size_t>(p_.width) + static_cast<size_t>(x)) * 3;
        p_.rgb[at] = c.r;
        p_.rgb[at + 1] = c.g;
        p_.rgb[at + 2] = c.b;
    }

  private:
    Picture& p_;
};

}  // namespace

// Paints from back to front: background, directory bar, cell, cross, outlines. BlockAt reverses
// this layout, so a change to the positions here has to be made there too.
Picture DrawBlockMap(const BlockMap& map) {
    Picture picture;
    const Geometry g = GeometryOf(map);
    if (map.cells.empty()) {
        picture.width = picture.height = 2 * kMargin + kCellSize;
    } else {
        // SideX of the side after the last one, less the gap that would precede it, is the right
        // edge of the last side.
        picture.width = SideX(g, map.sides) - kSideGap + kMargin;
        picture.height = 2 * kMargin + g.rows * kPitch - 1;
    }
    picture.rgb.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) *
                       3);
    Canvas canvas(picture);
    canvas.Fill(0, 0, picture.width, picture.height, kBackground);
    for (int track = 1; track <= map.tracks(); ++track) {
        const int side = SideOf(g, track);
        const int y = kMargin + RowOf(g, track) * kPitch;
        if (track == map.directoryTrack)
            canvas.Fill(SideX(g, side), y, kBarWidth, kCellSize, kSystem);
        for (int sector = 0; sector < map.sectors[static_cast<size_t>(track - 1)]; ++sector) {
            // Relies on the map holding a cell for every sector below its track's count.
            const BlockCell& cell = *map.Cell(track, sector);
            const int x = SideX(g, side) + kBarWidth + kBarGap + sector * kPitch;
            canvas.Fill(x, y, kCellSize, kCellSize, ColourOf(map, cell));
            if (!cell.problem.empty()) {
                // Two diagonals, one from each upper corner. The cell lies wholly inside the
                // picture, as the unclipped Set needs.
                for (int i = 0; i < kCellSize; ++i) {
                    canvas.Set(x + i, y + i, kBadMark);
                    canvas.Set(x + kCellSize - 1 - i, y + i, kBadMark);
                }
            }
            if (cell.reported || cell.chosen)
                canvas.Frame(x, y, kCellSize, kReportedLine, kReported);
            // A chosen block gets one more ring, drawn in the gap around the cell, so its outline
            // is 3 pixels thick instead of 2. Neighbours drawn later do not paint over that gap
            // unless they are chosen themselves.
            if (cell.chosen)
                canvas.Frame(x - 1, y - 1, kCellSize + 2, 1, kReported);
        }
    }
    return picture;
}

// Takes its colours from the constants the drawing uses, so the two cannot drift apart. kMissing
// and the shades between the chain's ends have no entry.
std::vector<LegendEntry> BlockMapLegend() {
    const auto entry = [](Rgb c, const char* text) { return LegendEntry{c.r, c.g, c.b, text}; };
    return {entry(kFree, "free"),
            entry(kFileBlock, "a file's"),
            entry(kUsed, "used, no file's"),
            entry(kSystem, "header, block map, directory"),
            entry(kFreeButOwned, "a file's, but free in the map"),
            entry(kChainFirst, "selected file: first block"),
            entry(kChainLast, "selected file: last block"),
            entry(kUnmapped, "in no block map"),
            entry(kBadMark, "crossed: bad block"),
            entry(kReported, "outlined: named by Check Disk")};
}

std::optional<TrackSectorAt> BlockAt(const BlockMap& map, int x, int y) {
    // Tested before the divisions below, which round towards zero and would put a point just
    // inside the margin into row or side 0.
    if (map.cells.empty() || y < kMargin || x < kMargin)
        return std::nullopt;
    const Geometry g = GeometryOf(map);
    const int row = (y - kMargin) / kPitch;
    // The gap to the right of a side counts as part of that side. Its points are turned away
    // below, as a gap between cells or as a sector beyond the longest row.
    const int side = (x - kMargin) / (g.sideWidth() + kSideGap);
    const int inSide = x - SideX(g, side) - kBarWidth - kBarGap;
    if (row >= g.rows || side >= map.sides || (y - kMargin) % kPitch >= kCellSize || inSide < 0 ||
        inSide % kPitch >= kCellSize)
        return std::nullopt;
    // The reverse of SideOf and RowOf: with 35 rows, side 1, row 0 is track 36.
    const int track = side * g.rows + row + 1;
    const int sector = inSide / kPitch;
    // Catches the blank space after a shorter track, and the empty last row of a side when the
    // tracks do not divide evenly.
    if (map.Cell(track, sector) == nullptr)
        return std::nullopt;
    return TrackSectorAt{track, sector};
}

}  // namespace varnello::viewer
