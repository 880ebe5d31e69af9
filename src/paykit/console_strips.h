// Strips of the console that give their room to a screen while it shows.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include <QPointer>
#include <QWidget>

namespace tago {

// Strips of the console (siblings of a screen, found by name) hidden while the screen shows
// and shown again as they were.
class ConsoleStrips {
  public:
    void Hide(QWidget& screen, std::initializer_list<const char*> names);
    void Restore();

  private:
    std::vector<std::pair<QPointer<QWidget>, bool>> hidden_;  // strip, shown before
};

}  // namespace tago
