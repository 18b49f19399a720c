/*
 * Sets up a page on the default printer or in a PDF for the drawing calls inherited from
 * PaintDeviceSurface. The constructor picks the target and attaches it with its pixel size and
 * scale. Drawing then runs until EndDocument closes the painter and detaches the device.
 */
#include "platform/qt/PrinterSurface.h"

#include <QDir>
#include <QPageLayout>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace platform {

bool PrinterSurface::HasPrinter() {
    return !QPrinterInfo::defaultPrinter().isNull();
}

std::string PrinterSurface::PdfPathFor(const std::string& datasetTitle, const std::string& plotName) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QDir::homePath();
    }
    std::string name = (datasetTitle.empty() ? std::string("Untitled") : datasetTitle) + " - " + plotName;
    for (char& c : name) {
        // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and taken for control
        // characters.
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|') {
            c = '_';
        }
    }
    if (name.front() == '.') {
        name.front() = '_';
    }
    return QDir(folder).filePath(QString::fromUtf8(name.c_str()) + ".pdf").toStdString();
}

PrinterSurface::PrinterSurface(int orientation, const std::string& pdfPath) : pdfPath_(pdfPath) {
    toPdf_ = !HasPrinter();
    if (toPdf_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(QString::fromStdString(pdfPath));
    } else {
        printer_ = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    }
    printer_->setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Read after the orientation is set, since landscape swaps width and height. At 600 dpi a
    // pixel is 1440 / 600 = 2.4 twips.
    const QRect page = printer_->pageLayout().paintRectPixels(printer_->resolution());
    const int dpi = printer_->resolution() > 0 ? printer_->resolution() : 600;
    Attach(printer_.get(), page.width(), page.height(), 1440.0 / dpi);
}

PrinterSurface::~PrinterSurface() {
    // Needed in this body: printer_ is destroyed before the base class's painter, which could
    // otherwise still be open on it.
    EndDocument();
}

void PrinterSurface::EndDocument() {
    if (ended_) {
        return;
    }
    ended_ = true;
    EndPainting();
    // Nothing more reaches the finished document.
    Attach(nullptr, PixelWidth(), PixelHeight(), InnerWidth() / PixelWidth());
}

}  // namespace platform
