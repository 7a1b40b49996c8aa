// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QMainWindow>
#include <memory>

#include "runtime/host_window.h"
#include "runtime/qt/key_mapping.h"
#include "runtime/qt/qt_runtime.h"

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class FormView;
class ScreenReader;
class WhenWindowDestroyed;

// A game on the desktop: the window with its real menu bar, the frame and the text box, over
// the painted client area. It owns the game, made by `makeGame`, and its runtime.
class GameWindow : public QMainWindow {
    Q_OBJECT

public:
    // `observer`, if any, hears every event the game takes from its first (a recorder).
    explicit GameWindow(const MakeHostWindow& makeGame, RuntimeObserver* observer = nullptr);
    ~GameWindow() override;

    HostWindow& game() { return *game_; }
    QtRuntime& runtime() { return runtime_; }
    FormView* formView() const { return view_; }
    QLineEdit* cheatBox();
    QAction* action(const MenuItem& item) const { return actions_.value(&item); }

    // Brings the menus, the cheat box and the picture up to date with the controls.
    void syncFromModel();

    // Sizes the window for the form at `scale` (1 is the form's own size), or as near as the
    // screen's free area holds, leaving full screen. The window may be resized freely too: the
    // form always fills it as far as its proportions allow.
    void setWindowScale(qreal scale);
    // F11, Ctrl+Plus, Ctrl+Minus and Ctrl+0.
    void sizeBy(WindowKey key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    qreal largestScale() const;
    void buildMenus();
    void addMenuItems(QMenu* menu, const MenuItem& parent);

    QtRuntime runtime_;
    std::unique_ptr<HostWindow> game_;
    FormView* view_ = nullptr;
    QGroupBox* frame_ = nullptr;
    QLineEdit* cheatBox_ = nullptr;
    ScreenReader* screenReader_ = nullptr;
    QHash<const MenuItem*, QAction*> actions_;
    std::unique_ptr<WhenWindowDestroyed> destroyed_;
};
