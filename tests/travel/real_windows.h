// The program's windows as the cashier meets them, for the travel windows' tests: the console
// is a window whose parent, the login window, is hidden, and refuses to close until leaving was
// confirmed; the travel windows open over it. Messages show in the real message windows and are
// answered as the cashier answers them, by clicking their own button. The steps run inside the
// application's own event loop, as in the program (a window closed there may end the loop, which
// a test outside it would never see).
#pragma once

#include <functional>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/ui/message_window.h"

namespace tago::test {

class ConsoleStandIn : public QDialog {
  public:
    explicit ConsoleStandIn(QWidget* login) : QDialog(login) {
        area = new QWidget(this);
        area->resize(1300, 700);
        resize(1366, 768);
    }
    QWidget* area;

  protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

class RealWindows {
  protected:
    static void InApplication(const std::function<void()>& steps) {
        QTimer::singleShot(0, qApp, [&steps] {
            steps();
            QCoreApplication::exit(0);
        });
        QApplication::exec();
    }
    // Runs the step on the next window of that kind once it shows (given up after two seconds).
    template <typename Window>
    static void OnNextWindow(std::function<void(Window*)> step, int tries = 100) {
        QTimer::singleShot(20, qApp, [step, tries] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<Window*>(w); window && window->isVisible())
                    return step(window);
            if (tries > 0) OnNextWindow<Window>(step, tries - 1);
        });
    }
    // The cashier answers the next message with its own button: OK, or "&Ya" / "&Tidak".
    static void AnswerNextMessage(bool yes = true) {
        OnNextWindow<MessageWindow>([yes](MessageWindow* m) {
            QPushButton* button = m->OkButton()->isVisible() ? m->OkButton()
                                  : yes                      ? m->YesButton()
                                                             : m->NoButton();
            QTest::mouseClick(button, Qt::LeftButton);
        });
    }

    WidgetOperatorUi windows;
    QWidget login;
    ConsoleStandIn console{&login};
};

}  // namespace tago::test
