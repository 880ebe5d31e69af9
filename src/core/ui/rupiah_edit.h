// TmmRupiahEdit: a one-line edit for a rupiah amount that keeps itself grouped as it is typed.
#pragma once

#include <QLineEdit>

#include "core/text.h"

namespace tago {

class TmmRupiahEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit TmmRupiahEdit(QWidget* parent = nullptr);

    // The amount: reading re-reads the text.
    Money Numerik() const;
    void SetNumerik(Money value);
    bool Rupiah() const { return rupiah_; }
    void SetRupiah(bool on);
    // The stored amount in words.
    std::string Terbilang() const { return AmountInWords(amount_); }
    Qt::Alignment AlignmentValue() const { return alignment(); }

  private:
    void Reformat(const QString& text);
    void ShowAmount();

    Money amount_ = 0;
    bool rupiah_ = true;
};

}  // namespace tago
