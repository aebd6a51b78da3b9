// A window that keeps in memory what each control shows. Message boxes and dialogs are
// recorded; message boxes are answered by a rule, the open-file dialog from a queue of paths.
// Serves the command-line tool and the tests.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/window.h"

namespace varnello::platform {

class MemoryWindow : public Window {
  public:
    struct Message {
        std::string text;
        MessageBoxKind kind;
    };

    // Called for every message box; returns the answer to a Yes/No question.
    using Answerer = std::function<MessageBoxAnswer(const Message&)>;
    explicit MemoryWindow(Answerer answerer = {});

    MessageBoxAnswer MessageBox(const std::string& text, MessageBoxKind kind) override;
    void SetWindowTitle(const std::string& title) override { title_ = title; }
    void SetControlText(int id, std::string text) override { texts_[id] = std::move(text); }
    std::string ControlText(int id) const override;
    void ShowControl(int id, bool visible) override;
    void EnableControl(int id, bool enabled) override;
    void CheckRadioButton(int firstId, int lastId, int checkedId) override;
    void CheckMenuItem(int commandId, bool checked) override;
    void EnableMenuItem(int commandId, bool enabled) override;
    void Navigate(const std::string& path) override;
    void ShowPage(std::string html) override;
    void ShowListing(StyledListing listing) override { listing_ = std::move(listing); }
    void ShowPicture(RgbPicture picture) override { picture_ = std::move(picture); }
    void ListDeleteAllItems() override {
        rows_.clear();
        sortColumn_ = -1;
    }
    void ListInsertItem(int index, const std::string& text) override;
    void ListSetItemText(int index, int column, const std::string& text) override;
    std::string ListItemText(int index, int column) const override;
    int ListItemCount() const override { return static_cast<int>(rows_.size()); }
    int ListSelectionMark() const override { return selectionMark_; }
    void ListSetSelectionMark(int index) override { selectionMark_ = index; }
    void ListShowSortColumn(int column) override { sortColumn_ = column; }
    std::optional<std::string> OpenFileDialog(const std::string& title, const std::string& filter,
                                              const std::string& folder) override;
    std::optional<std::string> SaveFileDialog(const std::string& title, const std::string& filter,
                                              const std::string& defaultPath) override;
    void ShowAboutDialog() override { ++aboutDialogs_; }
    void ShowRenameDialog() override { ++renameDialogs_; }
    void SetRecentImages(const std::vector<std::string>& paths) override { recent_ = paths; }
    void OpenCollection(const std::string& folder) override { collections_.push_back(folder); }
    void EndDialog(int result) override { endResult_ = result; }

    // The answers of the next open-file dialogs, in order; nothing is a cancel.
    std::deque<std::optional<std::string>> openFileAnswers;
    // The same for save-file dialogs.
    std::deque<std::optional<std::string>> saveFileAnswers;
    struct SaveFileDialogShown {
        std::string title;
        std::string filter;
        std::string defaultPath;
    };
    const std::vector<SaveFileDialogShown>& saveFileDialogs() const { return saveFileDialogs_; }

    // The text of a control without a copy.
    const std::string& Text(int id) const;
    const std::string& title() const { return title_; }
    // The page shown from memory; empty when the browser shows a file.
    const std::string& page() const { return page_; }
    // The file the browser shows; empty when it shows a page from memory.
    const std::string& pagePath() const { return pagePath_; }
    // The listing shown in place of the page; nothing after a page of another kind.
    const std::optional<StyledListing>& listing() const { return listing_; }
    const RgbPicture& picture() const { return picture_; }
    const std::vector<Message>& messages() const { return messages_; }
    // Paths the browser was told to load, in order.
    const std::vector<std::string>& navigations() const { return navigations_; }
    // Title and filter of each open-file dialog shown.
    const std::vector<std::pair<std::string, std::string>>& openFileDialogs() const {
        return openFileDialogs_;
    }
    // The folder each open-file dialog started in.
    const std::vector<std::string>& openFileFolders() const { return openFileFolders_; }
    int aboutDialogs() const { return aboutDialogs_; }
    int renameDialogs() const { return renameDialogs_; }
    const std::vector<std::string>& recentImages() const { return recent_; }
    const std::vector<std::string>& collections() const { return collections_; }
    // The result the dialog ended with, or nothing while it runs.
    std::optional<int> endResult() const { return endResult_; }
    bool IsVisible(int id) const { return visible_.count(id) > 0; }
    bool IsEnabled(int id) const { return enabled_.count(id) > 0; }
    bool IsChecked(int id) const { return checked_.count(id) > 0; }
    bool IsMenuItemEnabled(int id) const { return disabledMenuItems_.count(id) == 0; }
    // The column the list says its rows are sorted by; -1 for none.
    int sortColumn() const { return sortColumn_; }

  private:
    Answerer answerer_;
    std::string title_;
    std::string page_;
    std::string pagePath_;
    std::optional<StyledListing> listing_;
    RgbPicture picture_;
    std::map<int, std::string> texts_;
    std::set<int> visible_;
    std::set<int> enabled_;
    std::set<int> checked_;
    std::set<int> disabledMenuItems_;
    std::vector<std::string> recent_;
    std::vector<std::string> collections_;
    std::vector<std::string> navigations_;
    std::vector<std::pair<std::string, std::string>> openFileDialogs_;
    std::vector<std::string> openFileFolders_;
    std::vector<SaveFileDialogShown> saveFileDialogs_;
    int aboutDialogs_ = 0;
    int renameDialogs_ = 0;
    std::optional<int> endResult_;
    std::vector<std::vector<std::string>> rows_;
    int selectionMark_ = -1;
    int sortColumn_ = -1;
    std::vector<Message> messages_;
};

}  // namespace varnello::platform
