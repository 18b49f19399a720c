#pragma once

// The File menu's recent-file items (mnuFMRU) as the recent-files list drives them: element 1 exists with
// the menu, the others are made on demand between it and "E&xit", in index order.

#include <QAction>
#include <QMenu>
#include <functional>
#include <map>

#include "workbench/CMRUFileList.h"

class RecentFilesActions : public RecentFilesMenu {
  public:
    using Clicked = std::function<void(int index)>;
    RecentFilesActions(QMenu* menu, QAction* first, QAction* before, Clicked clicked);

    void LoadElement(int index) override;
    void SetCaption(int index, const std::string& caption) override;
    void SetVisible(int index, bool visible) override;
    void SetEnabled(int index, bool enabled) override;
    void SetTag(int index, const std::string& tag) override;

    // The element, or nullptr when it was never made.
    QAction* Element(int index) const;

  private:
    QAction* Checked(int index) const;

    QMenu* menu_;
    QAction* before_;
    Clicked clicked_;
    std::map<int, QAction*> elements_;
};
