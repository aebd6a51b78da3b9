#include "platform/memory_window.h"

namespace varnello::platform {

namespace {

void SetMember(std::set<int>& set, int id, bool member) {
    if (member) {
        set.insert(id);
    } else {
        set.erase(id);
    }
}

}  // namespace

MemoryWindow::MemoryWindow(Answerer answerer) : answerer_(std::move(answerer)) {}

MessageBoxAnswer MemoryWindow::MessageBox(const std::string& text, MessageBoxKind kind) {
    messages_.push_back({text, kind});
    if (answerer_)
        return answerer_(messages_.back());
    return kind == MessageBoxKind::YesNoWarning ? MessageBoxAnswer::No : MessageBoxAnswer::Ok;
}

std::string MemoryWindow::ControlText(int id) const {
    return Text(id);
}

const std::string& MemoryWindow::Text(int id) const {
    static const std::string kEmpty;
    const auto found = texts_.find(id);
    return found == texts_.end() ? kEmpty : found->second;
}

void MemoryWindow::ShowControl(int id, bool visible) {
    SetMember(visible_, id, visible);
}

void MemoryWindow::EnableControl(int id, bool enabled) {
    SetMember(enabled_, id, enabled);
}

void MemoryWindow::CheckRadioButton(int firstId, int lastId, int checkedId) {
    for (int id = firstId; id <= lastId; ++id) {
        SetMember(checked_, id, id == checkedId);
    }
}

void MemoryWindow::CheckMenuItem(int commandId, bool checked) {
    SetMember(checked_, commandId, checked);
}

void MemoryWindow::Navigate(const std::string& path) {
    navigations_.push_back(path);
    pagePath_ = path;
    page_.clear();
    listing_.reset();
}

void MemoryWindow::ShowPage(std::string html) {
    page_ = std::move(html);
    pagePath_.clear();
    listing_.reset();
}

void MemoryWindow::EnableMenuItem(int commandId, bool enabled) {
    SetMember(disabledMenuItems_, commandId, !enabled);
}

std::optional<std::string> MemoryWindow::OpenFileDialog(const std::string& title,
                                                        const std::string& filter,
                                                        const std::string& folder) {
    openFileDialogs_.emplace_back(title, filter);
    openFileFolders_.push_back(folder);
    if (openFileAnswers.empty())
        return std::nullopt;
    std::optional<std::string> answer = std::move(openFileAnswers.front());
    openFileAnswers.pop_front();
    return answer;
}

std::optional<std::string> MemoryWindow::SaveFileDialog(const std::string& title,
                                                        const std::string& filter,
                                                        const std::string& defaultPath) {
    saveFileDialogs_.push_back({title, filter, defaultPath});
    if (saveFileAnswers.empty())
        return std::nullopt;
    std::optional<std::string> answer = std::move(saveFileAnswers.front());
    saveFileAnswers.pop_front();
    return answer;
}

void MemoryWindow::ListInsertItem(int index, const std::string& text) {
    if (index < 0 || index > ListItemCount())
        index = ListItemCount();
    rows_.insert(rows_.begin() + index, std::vector<std::string>{text});
}

void MemoryWindow::ListSetItemText(int index, int column, const std::string& text) {
    if (index < 0 || index >= ListItemCount() || column < 0)
        return;
    std::vector<std::string>& row = rows_[index];
    if (row.size() <= static_cast<size_t>(column))
        row.resize(column + 1);
    row[column] = text;
}

std::string MemoryWindow::ListItemText(int index, int column) const {
    if (index < 0 || index >= ListItemCount() || column < 0)
        return {};
    const std::vector<std::string>& row = rows_[index];
    return static_cast<size_t>(column) < row.size() ? row[column] : std::string();
}

}  // namespace varnello::platform
