#include "viewer/list_sort.h"

#include <algorithm>

namespace varnello::viewer {

namespace {

char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string SortKey(const DirRow& row, int column, int second) {
    return row.text[column] + row.text[second];
}

}  // namespace

int CompareKeys(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(Fold(a[i]));
        const auto y = static_cast<unsigned char>(Fold(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void SortRowsByColumn(DirRows& rows, int n, int column) {
    n = std::clamp(n, 0, static_cast<int>(rows.size()));
    if (column < 0 || column >= kColumnCount)
        return;
    const int second = column == kColumnTrack ? kColumnSector : kColumnFileName;
    for (int gap = n / 2; gap > 0; gap /= 2) {
        for (int i = gap; i < n; ++i) {
            DirRow copy = std::move(rows[i]);
            const std::string key = SortKey(copy, column, second);
            int j = i;
            while (j >= gap && CompareKeys(SortKey(rows[j - gap], column, second), key) > 0) {
                rows[j] = std::move(rows[j - gap]);
                j -= gap;
            }
            rows[j] = std::move(copy);
        }
    }
}

}  // namespace varnello::viewer
