// SPDX-License-Identifier: MIT
#include "runtime/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <vector>

#include "runtime/qt/form_view.h"

namespace {

// The client areas that draw a game, and the game each one draws.
QHash<const QObject*, const HostWindow*>& Forms() {
    // One registry shared by every ScreenReader: each inserts its form here and removes it when
    // destroyed, and MakeFormAccessible only builds an interface for a widget it finds in it.
    static QHash<const QObject*, const HostWindow*> forms;
    return forms;
}

class FormAccessible;

// One drawn control. It has no widget of its own: it reads its control through the client area's
// interface, which owns it.
class DrawnAccessible : public QAccessibleInterface {
public:
    // Keeps only the control's address as its identity; every query reads the control afresh
    // through the form, so names, boxes and visibility are never stale.
    DrawnAccessible(FormAccessible& form, const void* control) : form_(form), control_(control) {}

    const void* control() const { return control_; }

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    // Walks the whole reading order on each call and returns a default AccessibleControl when the
    // control is no longer listed.
    AccessibleControl read() const;

    FormAccessible& form_;
    const void* control_;
};

class FormAccessible : public QAccessibleWidget {
public:
    // The drawn children are fixed here, one per control in reading order. Each is registered with
    // Qt, which then owns it and hands out its Id.
    FormAccessible(QWidget* form, const HostWindow& window)
        : QAccessibleWidget(form, QAccessible::Client), window_(window) {
        for (const AccessibleControl& control : ReadingOrder(window)) {
            auto* drawn = new DrawnAccessible(*this, control.control);
            drawn_.push_back(drawn);
            ids_.push_back(QAccessible::registerAccessibleInterface(drawn));
        }
    }
    // Deleting by Id lets Qt drop each registered interface along with the form's.
    ~FormAccessible() override {
        for (const QAccessible::Id id : ids_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    const HostWindow& game() const { return window_; }
    QAccessibleInterface* drawnFor(const void* control) const {
        for (DrawnAccessible* drawn : drawn_) {
            if (drawn->control() == control) {
                return drawn;
            }
        }
        return nullptr;
    }

    // Drawn controls come first, then the widget's real children, so every real child's index is
    // shifted by the number of drawn ones: with 3 drawn, the widget's child 0 is child 3 here.
    int childCount() const override {
        return static_cast<int>(drawn_.size()) + QAccessibleWidget::childCount();
    }
    QAccessibleInterface* child(int index) const override {
        const int drawn = static_cast<int>(drawn_.size());
        if (index < 0) {
            return nullptr;
        }
        return index < drawn ? drawn_[static_cast<std::size_t>(index)]
                             : QAccessibleWidget::child(index - drawn);
    }
    // The reverse of child(): with 3 drawn controls, a real child the widget counts as 1 comes
    // back as 4; one neither list knows is -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < drawn_.size(); ++i) {
            if (drawn_[i] == child) {
                return static_cast<int>(i);
            }
        }
        const int widget = QAccessibleWidget::indexOfChild(child);
        return widget < 0 ? -1 : widget + static_cast<int>(drawn_.size());
    }
    // Real widgets win over drawn controls at a point. Among drawn ones, a later one in reading
    // order replaces an earlier one, and hidden ones are passed over.
    QAccessibleInterface* childAt(int x, int y) const override {
        if (QAccessibleInterface* widget = QAccessibleWidget::childAt(x, y)) {
            return widget;
        }
        // The topmost drawn control under the point: the last one read that covers it.
        QAccessibleInterface* topmost = nullptr;
        for (QAccessibleInterface* control : drawn_) {
            if (control->rect().contains(x, y) && !control->state().invisible) {
                topmost = control;
            }
        }
        return topmost;
    }

private:
    const HostWindow& window_;
    std::vector<DrawnAccessible*> drawn_;
    std::vector<QAccessible::Id> ids_;
};

QWindow* DrawnAccessible::window() const {
    return form_.window();
}

QAccessibleInterface* DrawnAccessible::parent() const {
    return &form_;
}

AccessibleControl DrawnAccessible::read() const {
    for (const AccessibleControl& control : ReadingOrder(form_.game())) {
        if (control.control == control_) {
            return control;
        }
    }
    return {};
}

QString DrawnAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Name ? QString::fromStdString(read().name) : QString();
}

// The control's box is in the form's own coordinates, truncated to whole pixels, while Qt wants
// screen coordinates, hence the final translation by the form's origin on screen.
QRect DrawnAccessible::rect() const {
    const AccessibleControl control = read();
    const QWidget* form = static_cast<const QWidget*>(form_.object());
    const QRect box(static_cast<int>(control.left), static_cast<int>(control.top),
                    static_cast<int>(control.width), static_cast<int>(control.height));
    // Where the form is drawn scaled, so is every control's box.
    const auto* view = qobject_cast<const FormView*>(form);
    return (view != nullptr ? view->toView(box) : box).translated(form->mapToGlobal(QPoint(0, 0)));
}

// A message the game wants heard (a label named by its caption alone) is an alert where Qt has
// no announcement to send: a screen reader speaks an alert when it shows.
bool IsMessage(const AccessibleControl& control) {
    // Only text-role controls can be messages; the cast relies on a Text role always standing for
    // a Label.
    if (control.role != AccessibleControl::Role::Text) {
        return false;
    }
    const auto* label = static_cast<const Label*>(control.control);
    return label->Announced && label->AccessibleName == nullptr;
}

// Before Qt 6.8 a message is reported as an alert, so that showing it makes a reader speak it.
QAccessible::Role DrawnAccessible::role() const {
    const AccessibleControl control = read();
    if (control.role == AccessibleControl::Role::Graphic) {
        return QAccessible::Graphic;
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (IsMessage(control)) {
        return QAccessible::AlertMessage;
    }
#endif
    return QAccessible::StaticText;
}

// Every drawn control is read-only; hidden ones are marked invisible rather than dropped from the
// children.
QAccessible::State DrawnAccessible::state() const {
    QAccessible::State state;
    state.readOnly = true;
    state.invisible = !read().visible;
    return state;
}

// Any object other than a registered form gets nullptr, which leaves it to Qt's other factories.
QAccessibleInterface* MakeFormAccessible(const QString&, QObject* object) {
    const auto form = Forms().constFind(object);
    if (form == Forms().cend()) {
        return nullptr;
    }
    return new FormAccessible(static_cast<QWidget*>(object), *form.value());
}

}  // namespace

// The factory is installed once per process, whatever the number of readers. Making the form the
// parent ties this object's lifetime to the form's.
ScreenReader::ScreenReader(const HostWindow& window, QWidget* form)
    : QObject(form), window_(window), form_(form) {
    static const bool installed = [] {
        QAccessible::installFactory(MakeFormAccessible);
        return true;
    }();
    (void)installed;
    Forms().insert(form, &window);
    clock_.start();
    held_.setSingleShot(true);
    connect(&held_, &QTimer::timeout, this, &ScreenReader::announceChanges);
}

// Unregisters the form so the factory no longer builds an interface for it.
ScreenReader::~ScreenReader() {
    Forms().remove(form_);
}

// The look comes first and runs every time, so the announcer's state keeps up with the game.
void ScreenReader::announceChanges() {
    // Looked at even while nobody listens, so that a screen reader started mid-game hears only
    // what changes from then on.
    const std::vector<AccessibleControl> changed = announcer_.look(window_, clock_.elapsed());
    // The held-back value re-arms the single-shot timer for the remaining time: due at 1200 ms
    // with 1000 elapsed waits 200 ms, and one already overdue at 1300 fires at once.
    if (const std::optional<Announcer::Millis> until = announcer_.heldUntil()) {
        held_.start(static_cast<int>(std::max<Announcer::Millis>(0, *until - clock_.elapsed())));
    }
    // With no assistive client active, no events are built.
    if (!QAccessible::isActive()) {
        return;
    }
    // The factory answers this query for a registered form. The cast stops us if some other
    // interface came back.
    auto* form = dynamic_cast<FormAccessible*>(QAccessible::queryAccessibleInterface(form_));
    if (form == nullptr) {
        return;
    }
    for (const AccessibleControl& control : changed) {
        QAccessibleInterface* drawn = form->drawnFor(control.control);
        // A control created after the interface was built has no drawn child and is skipped.
        if (drawn == nullptr) {
            continue;
        }
        // A control that is not a message is only reported renamed, and the reader fetches its new
        // name.
        if (!IsMessage(control)) {
            QAccessibleEvent nameChanged(drawn, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&nameChanged);
            continue;
        }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        // On Qt 6.8 and later a message is spoken directly, interrupting whatever the reader is
        // saying.
        QAccessibleAnnouncementEvent announcement(drawn, QString::fromStdString(control.name));
        announcement.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
        QAccessible::updateAccessibility(&announcement);
#else
        // The alert shows: the bridge tells a client its showing state, which a reader speaks.
        QAccessibleEvent shown(drawn, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
#endif
    }
}
