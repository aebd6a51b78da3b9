// A window that keeps in memory what each control shows. Message boxes are recorded and
// answered by a fixed rule. Serves the command-line tool and the tests.
#pragma once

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
    void ShowPage(std::string html) override { page_ = std::move(html); }
    void ListDeleteAllItems() override { rows_.clear(); }
    void ListInsertItem(int index, const std::string& text) override;
    void ListSetItemText(int index, int column, const std::string& text) override;
    std::string ListItemText(int index, int column) const override;
    int ListItemCount() const override { return static_cast<int>(rows_.size()); }
    int ListSelectionMark() const override { return selectionMark_; }
    void ListSetSelectionMark(int index) override { selectionMark_ = index; }

    // The text of a control without a copy.
    const std::string& Text(int id) const;
    const std::string& title() const { return title_; }
    const std::string& page() const { return page_; }
    const std::vector<Message>& messages() const { return messages_; }
    bool IsVisible(int id) const { return visible_.count(id) > 0; }
    bool IsEnabled(int id) const { return enabled_.count(id) > 0; }
    bool IsChecked(int id) const { return checked_.count(id) > 0; }

  private:
    Answerer answerer_;
    std::string title_;
    std::string page_;
    std::map<int, std::string> texts_;
    std::set<int> visible_;
    std::set<int> enabled_;
    std::set<int> checked_;
    std::vector<std::vector<std::string>> rows_;
    int selectionMark_ = -1;
    std::vector<Message> messages_;
};

}  // namespace varnello::platform
