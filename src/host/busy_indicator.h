// The "processing" indicator the channel shows around an exchange. The window lives in
// host/ui; the channel only knows this seam.
#pragma once

namespace tago {

class BusyIndicator {
  public:
    virtual ~BusyIndicator() = default;
    virtual void ShowBusy() = 0;
    virtual void HideBusy() = 0;
    // The time limit of the wait that follows (the read time-out of the exchange), so that the
    // operator sees how long it may still take; called before ShowBusy.
    virtual void SetTimeLimit(int ms) { (void)ms; }
};

}  // namespace tago
