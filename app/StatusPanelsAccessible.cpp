// What a screen reader learns of a status bar: the bar and each of its panels, by the
// panel's name and the text it shows now. The panels are painted, not widgets, so each is
// told through an interface of its own; a changed text is announced as a change of the
// panel's name and value.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <map>

#include "app/StatusPanels.h"

namespace travik {

namespace {

// Holds only the bar and a panel index, never a copy of the text: name, value and rectangle are
// asked of the bar at each call, so they follow what it shows now. Qt may keep this object after
// the bar is destroyed, so each method that reads the bar tests isValid() first.
class PanelAccessible : public QAccessibleInterface {
public:
    PanelAccessible(StatusPanels* bar, int index) : bar_(bar), index_(index) {}

    bool isValid() const override { return bar_ && index_ < bar_->Count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        // A panel named "X" that shows "125" is read as "X: 125"; with nothing shown the name
        // stands alone, without a trailing colon.
        const QString name = bar_->PanelName(index_), shown = bar_->AccessibleText(index_);
        switch (t) {
            case QAccessible::Name:
                return shown.isEmpty() ? name : name + ": " + shown;
            case QAccessible::Value:
                return shown;
            case QAccessible::Description:
                return name;
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        // PanelRect is in the bar's own coordinates, while accessibility tools expect screen
        // coordinates; only the corner needs mapping.
        const QRect r = bar_->PanelRect(index_);
        return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !isValid() || !bar_->isVisible();
        return s;
    }

private:
    // Becomes null by itself when the bar is destroyed, which is what isValid() relies on.
    QPointer<StatusPanels> bar_;
    int index_;
};

// Makes a panel's interface when it is first asked for and keeps its id, not the pointer. Once
// registered, the interface belongs to Qt's cache, so it is released through its id.
class BarAccessible : public QAccessibleWidget {
public:
    explicit BarAccessible(StatusPanels* bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}
    ~BarAccessible() override {
        for (const auto& [index, id] : children_) QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return Bar()->Count(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= Bar()->Count()) return nullptr;
        // One interface for each index, made once: asking for child 2 twice must give the same
        // pointer, because indexOfChild compares pointers. The map is mutable since child() is
        // const.
        auto it = children_.find(index);
        if (it == children_.end()) {
            auto* panel = new PanelAccessible(Bar(), index);
            it = children_.emplace(index, QAccessible::registerAccessibleInterface(panel)).first;
        }
        return QAccessible::accessibleInterface(it->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [index, id] : children_)
            if (QAccessible::accessibleInterface(id) == child) return index;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const int i = Bar()->PanelAt(Bar()->mapFromGlobal(QPoint(x, y)));
        return i >= 0 ? child(i) : nullptr;
    }

private:
    StatusPanels* Bar() const { return static_cast<StatusPanels*>(widget()); }
    mutable std::map<int, QAccessible::Id> children_;
};

// The class name is ignored: StatusPanels has no Q_OBJECT, so Qt reports it under its base class,
// and only the cast tells it apart. Null leaves the object to other factories.
QAccessibleInterface* PanelsFactory(const QString&, QObject* object) {
    if (auto* bar = dynamic_cast<StatusPanels*>(object)) return new BarAccessible(bar);
    return nullptr;
}

}  // namespace

void InstallStatusPanelsAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(PanelsFactory);
        return true;
    }();
    (void)installed;
}

// Call this after the bar has the new text, since the value is read here. The name contains the
// text as well, so both changes are sent.
void AnnouncePanelText(StatusPanels* bar, int index) {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent named(bar, QAccessible::NameChanged);
    named.setChild(index);
    QAccessible::updateAccessibility(&named);
    QAccessibleValueChangeEvent value(bar, bar->AccessibleText(index));
    value.setChild(index);
    QAccessible::updateAccessibility(&value);
}

}  // namespace travik
