// Page printing: the monospaced receipt face, ink receipts, and lines drawn on a printer page.
#pragma once

#include <string>
#include <vector>

#include <QFont>

#include "print/raw_printer.h"

class QPrinter;

namespace tago {

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};
FontStyle FontStyleOf(const QFont& font);

// The receipt faces in order of preference.
const std::vector<std::string>& MonospaceFaces();
// The first installed face of the list; the platform's fixed-pitch face when none is.
QString MonospaceFamily();
QFont MonospaceFont(int size, FontStyle style = {});

// Prints receipt lines on a 210 x 278 mm page with 10 mm margins (the printer's page layout is
// set here) in MonospaceFont(fontSize): "<b>" ... "</b>" bold, "[" "]" shown as "(" ")".
// tight: no gap between lines. Every line prints: a page that is full continues on the next,
// and lines too wide for the page shrink the font.
PrintError PrintReceiptPage(QPrinter& printer, const std::vector<std::string>& lines, int fontSize,
                            bool tight);

// An ink receipt on the default printer without a dialog (document "STRUK"), or into a PDF file
// when pdfPath is given.
PrintError PrintInkReceipt(const std::vector<std::string>& lines, int fontSize, bool tight,
                           const std::string& pdfPath = {});

// Draws the lines from (x, 10) downwards in device units, a new page when one is full. Lines
// holding line breaks print as several lines.
PrintError PrintLinesOnCanvas(QPrinter& printer, const std::vector<std::string>& lines, int x,
                              int fontSize);

}  // namespace tago
