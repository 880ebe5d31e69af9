// The updater window: shows the progress of the software update and starts it.
#pragma once

#include <memory>

#include <QDialog>

#include "core/update/updater.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tago {

class Tf_update : public QDialog, public UpdateView {
    Q_OBJECT
  public:
    explicit Tf_update(UpdaterServices services, QWidget* parent = nullptr);

    void ShowProgressText(const std::string& text) override;
    void ShowTargetFile(const std::string& path) override;
    void ShowTransfer(const TransferFigures& figures) override;
    void SetButtonsEnabled(bool enabled) override;

    // The "&Update Now .." button; the outcome of its last press.
    void buUpdateClick();
    UpdateOutcome LastOutcome() const { return lastOutcome_; }

    QPushButton* buUpdate = nullptr;
    QPushButton* buClose = nullptr;
    QLineEdit* txtFile = nullptr;
    QGroupBox* grpProgress = nullptr;
    QLabel* txtFileSize = nullptr;
    QLabel* txtByteReceived = nullptr;
    QLabel* txtAverageSpeed = nullptr;
    QLabel* txtTimeLeft = nullptr;
    QLabel* txtTimeElapsed = nullptr;
    QProgressBar* gauge = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    SoftwareUpdater updater_;
    UpdateOutcome lastOutcome_ = UpdateOutcome::NoUpdate;
};

// Shows the updater modally; returns when it is closed (a completed update never returns).
void OpenUpdater(UpdaterServices services, QWidget* parent = nullptr);

}  // namespace tago
