// The one source of "now": every message and log line takes its instant from a Clock.
#pragma once

#include <QDateTime>

namespace tago {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual QDateTime Now() const = 0;
};

class SystemClock : public Clock {
  public:
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
};

}  // namespace tago
