// Pieces the electricity screens share: the title row with the electricity picture, and the
// customer-number row ("ID PELANGGAN", the number, "&PROSES").
#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace tago {

class AppContext;
class DigitsEdit;

struct PlnTitleRow {
    QLabel* picture;  // imgProduk
    QLabel* title;    // lblHeader
    QHBoxLayout* row;
};
PlnTitleRow MakePlnTitleRow(const QString& title, QWidget* parent);

struct IdpelRow {
    DigitsEdit* number;   // txtIdpel: twelve digits at most, no paste for the regional partner
    QPushButton* proses;  // btnInqPostpaid
    QHBoxLayout* row;
};
IdpelRow MakeIdpelRow(const AppContext& ctx, QWidget* parent);

}  // namespace tago
