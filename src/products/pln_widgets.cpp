/*
 * Builds two widget rows shared by the electricity screens: a picture-and-title row and a
 * customer-number row with its PROSES button. Each function parents its widgets to the given
 * parent and returns an unparented QHBoxLayout, which the caller must add to a layout.
 */
#include "products/pln_widgets.h"

#include <QHBoxLayout>
#include <QLabel>

#include "context/app_context.h"
#include "paykit/product_widgets.h"

namespace tago {

PlnTitleRow MakePlnTitleRow(const QString& title, QWidget* parent) {
    PlnTitleRow r;
    r.title = new QLabel(title, parent);
    r.title->setObjectName("lblHeader");
    r.title->setStyleSheet("font-weight: bold; font-size: 14pt;");
    r.picture = new QLabel("LISTRIK PLN", parent);
    r.picture->setObjectName("imgProduk");
    r.picture->setAlignment(Qt::AlignCenter);
    r.picture->setMinimumSize(110, 48);
    r.picture->setStyleSheet(
        "background: #0b6fb5; color: #ffd200; font-weight: bold; border-radius: 6px;");
    r.row = new QHBoxLayout;
    r.row->addWidget(r.picture);
    // The title takes stretch 1, so the picture keeps its minimum size and the title fills the
    // rest of the row.
    r.row->addWidget(r.title, 1);
    return r;
}

IdpelRow MakeIdpelRow(const AppContext& ctx, QWidget* parent) {
    IdpelRow r;
    auto* caption = new QLabel("ID PELANGGAN", parent);
    r.number = new DigitsEdit(parent);
    r.number->setObjectName("txtIdpel");
    r.number->setMaxLength(12);
    // Paste is blocked only when the configured CaId is "QRN".
    r.number->SetPasteBlocked(ctx.config.CaId == "QRN");
    // The buddy lets the caption's shortcut focus the number field.
    caption->setBuddy(r.number);
    r.number->setAccessibleName("ID PELANGGAN");
    r.proses = MakeButton("btnInqPostpaid", "&PROSES", parent);
    r.row = new QHBoxLayout;
    r.row->addWidget(caption);
    r.row->addWidget(r.number);
    r.row->addWidget(r.proses);
    r.row->addStretch(1);
    return r;
}

}  // namespace tago
