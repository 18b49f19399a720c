#pragma once

// The printer page as a drawing surface: the system's default printer when there is one, otherwise a PDF
// file. The document starts with the surface and is sent (or written) by EndDocument.

#include <QPrinter>
#include <memory>
#include <string>

#include "platform/qt/ImageSurface.h"

namespace platform {

class PrinterSurface : public PaintDeviceSurface {
  public:
    // orientation: 1 portrait, 2 landscape. `pdfPath` is where the page goes when there is no printer.
    PrinterSurface(int orientation, const std::string& pdfPath);
    ~PrinterSurface() override;

    // Whether the page goes to a PDF file rather than a printer.
    bool ToPdf() const { return toPdf_; }
    const std::string& PdfPath() const { return pdfPath_; }
    // Ends the document: the drawn page becomes one print job or the PDF file. Further drawing is ignored.
    void EndDocument();
    // The printer page has no back colour of its own: clearing draws nothing.
    void Clear() override {}

    // Where a PDF document of a dataset's plot goes: the user's documents folder (the XDG documents folder,
    // else $HOME), named after the dataset and the plot; characters that cannot be in a file name become "_".
    static std::string PdfPathFor(const std::string& datasetTitle, const std::string& plotName);
    // Whether the system has a default printer.
    static bool HasPrinter();

  private:
    std::unique_ptr<QPrinter> printer_;
    bool toPdf_ = false;
    bool ended_ = false;
    std::string pdfPath_;
};

}  // namespace platform
