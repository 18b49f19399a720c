/*
 * Keeps a numbered run of menu entries, with an existing action as element 1 and others created on
 * demand. An index must be loaded before its caption, visibility, enabled state or tag is set, and
 * clicks reach one shared callback carrying the index.
 */
#include "workbench/RecentFilesActions.h"

#include "platform/Error.h"
#include "platform/qt/QtUserInterface.h"

RecentFilesActions::RecentFilesActions(QMenu* menu, QAction* first, QAction* before, Clicked clicked)
    : menu_(menu), before_(before), clicked_(std::move(clicked)) {
    elements_[1] = first;
    // The handler captures this, so this object must live as long as the menu and action can
    // deliver clicks.
    QObject::connect(first, &QAction::triggered, menu_, [this] { clicked_(1); });
}

QAction* RecentFilesActions::Element(int index) const {
    const auto found = elements_.find(index);
    return found == elements_.end() ? nullptr : found->second;
}

QAction* RecentFilesActions::Checked(int index) const {
    QAction* element = Element(index);
    if (element == nullptr) {
        // An element that was never loaded.
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange, "mnuFMRU");
    }
    return element;
}

void RecentFilesActions::LoadElement(int index) {
    if (Element(index) != nullptr) {
        return;
    }
    // Menu order follows index order whatever the loading order: with 1 and 3 loaded, 2 goes in
    // before 3, while 4 finds no higher index and goes before before_.
    const auto next = elements_.upper_bound(index);
    QAction* before = next != elements_.end() ? next->second : before_;
    auto* element = new QAction(menu_);
    element->setObjectName(QString("mnuFMRU(%1)").arg(index));
    // Stays hidden until SetVisible, leaving time to set the caption first.
    element->setVisible(false);
    menu_->insertAction(before, element);
    QObject::connect(element, &QAction::triggered, menu_, [this, index] { clicked_(index); });
    elements_[index] = element;
}

void RecentFilesActions::SetCaption(int index, const std::string& caption) {
    QAction* element = Checked(index);
    // The "-" caption makes a separator line; the menu would draw it as the separator's text as well.
    const bool separator = caption == "-";
    element->setSeparator(separator);
    element->setText(separator ? QString() : platform::DisplayText(caption));
}

void RecentFilesActions::SetVisible(int index, bool visible) {
    Checked(index)->setVisible(visible);
}

void RecentFilesActions::SetEnabled(int index, bool enabled) {
    Checked(index)->setEnabled(enabled);
}

void RecentFilesActions::SetTag(int index, const std::string& tag) {
    Checked(index)->setData(QString::fromStdString(tag));
}
