/*
 * The modal updater dialog, which also serves as the UpdateView of the SoftwareUpdater it owns.
 * The updater calls back into ShowProgressText, ShowTargetFile, ShowTransfer and SetButtonsEnabled
 * while UpdateNow runs inside the Update button's click handler. The dialog only renders what it
 * is given and decides nothing about the update itself. Close accepts the dialog; an aborted
 * update rejects it; other outcomes leave it open, with the outcome kept in LastOutcome.
 */
#include "core/update/ui/update_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/text.h"

namespace tago {

Tf_update::Tf_update(UpdaterServices services, QWidget* parent)
    : QDialog(parent), updater_(std::move(services), this) {
    setObjectName("Tf_update");
    setWindowTitle(" :: V-EZU ::");
    setModal(true);

    auto* title = new QLabel("UPDATER ", this);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 6);
    title->setFont(big);
    auto* subtitle = new QLabel("System Manager ...", this);

    txtFile = new QLineEdit(this);
    txtFile->setObjectName("txtFile");
    txtFile->setReadOnly(true);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel("Download To : ", this));
    fileRow->addWidget(txtFile, 1);

    grpProgress = new QGroupBox("Progress : ", this);
    auto value = [this](const char* name, const char* text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        return label;
    };
    txtFileSize = value("txtFileSize", "0 KB");
    txtByteReceived = value("txtByteReceived", "0 KB");
    txtAverageSpeed = value("txtAverageSpeed", "0 KB/s");
    txtTimeLeft = value("txtTimeLeft", "00:00:00");
    txtTimeElapsed = value("txtTimeElapsed", "00:00:00");
    gauge = new QProgressBar(this);
    // The range is in tenths of a percent, so ShowTransfer can move the bar in finer steps than
    // whole percents.
    gauge->setRange(0, 1000);
    gauge->setValue(0);
    gauge->setTextVisible(false);
    auto* figures = new QFormLayout(grpProgress);
    figures->addRow("File Size", txtFileSize);
    figures->addRow("Byte Received", txtByteReceived);
    figures->addRow("Average Speed", txtAverageSpeed);
    figures->addRow("Time Left ", txtTimeLeft);
    figures->addRow("Time Elapsed", txtTimeElapsed);
    figures->addRow(gauge);

    buUpdate = new QPushButton("&Update Now ..", this);
    buUpdate->setObjectName("buUpdate");
    buClose = new QPushButton("&Close", this);
    buClose->setObjectName("buClose");
    connect(buUpdate, &QPushButton::clicked, this, [this] { buUpdateClick(); });
    connect(buClose, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(buUpdate);
    buttons->addWidget(buClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addLayout(fileRow);
    layout->addWidget(grpProgress);
    layout->addLayout(buttons);
    setMinimumWidth(460);
}

void Tf_update::showEvent(QShowEvent* event) {
    // The title is replaced on each show, so it differs from the one set in the constructor once
    // the dialog is visible.
    setWindowTitle(" :: V-EZU :: ManualUpdater upd.x.1");
    QDialog::showEvent(event);
}

void Tf_update::ShowProgressText(const std::string& text) {
    // The group box title doubles as the live status line.
    grpProgress->setTitle(ToQString("Progress ->" + text));
}

void Tf_update::ShowTargetFile(const std::string& path) {
    // Paths are kept in local 8-bit encoding, so they are decoded that way here, unlike the UTF-8
    // status texts.
    txtFile->setText(QString::fromLocal8Bit(path.c_str()));
}

void Tf_update::ShowTransfer(const TransferFigures& figures) {
    // Example: position 512000 of maximum 2048000 gives 250, a quarter of the bar; an unknown or
    // zero maximum shows an empty bar instead of dividing by zero.
    gauge->setValue(
        figures.maximum > 0 ? static_cast<int>(figures.position * 1000 / figures.maximum) : 0);
    txtFileSize->setText(ToQString(figures.fileSize));
    txtByteReceived->setText(ToQString(figures.byteReceived));
    txtAverageSpeed->setText(ToQString(figures.averageSpeed));
    txtTimeLeft->setText(ToQString(figures.timeLeft));
    txtTimeElapsed->setText(ToQString(figures.timeElapsed));
}

void Tf_update::SetButtonsEnabled(bool enabled) {
    // The updater disables both buttons during a transfer, so Close cannot end the dialog while
    // UpdateNow is still running.
    buUpdate->setEnabled(enabled);
    buClose->setEnabled(enabled);
}

void Tf_update::buUpdateClick() {
    lastOutcome_ = updater_.UpdateNow();
    // Only Aborted closes the window; NoUpdate, Failed, Ignored, Refused and Kept leave it open
    // for another try or for Close.
    if (lastOutcome_ == UpdateOutcome::Aborted) reject();
}

void OpenUpdater(UpdaterServices services, QWidget* parent) {
    // The dialog lives on this stack frame, and exec blocks until it is accepted or rejected.
    Tf_update window(std::move(services), parent);
    window.exec();
}

}  // namespace tago
