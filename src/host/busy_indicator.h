// The "processing" indicator the channel shows around an exchange. The window lives in
// host/ui; the channel only knows this seam.
#pragma once

namespace tago {

class BusyIndicator {
  public:
    virtual ~BusyIndicator() = default;
    virtual void ShowBusy() = 0;
    virtual void HideBusy() = 0;
};

}  // namespace tago
