// The chart's output: the clipboard, image files, the kept snapshot picture, pages onto a printer
// and the preview; the toolbar's chart commands.
#include "chart/objects/MasterManager.h"
#include "chart/parts/PlotToolBar.h"
#include "chart/view/PlotComponent.h"
#include "chart/view/PlotForms.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPicture>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace chart
{

namespace
{
// The installed printer is a function-local static, created on first use and shared by every chart
// through SetPlotPrinter, PrintingAvailable and PrintChart; an empty function means there is no
// print support.
TcPlotPrinter& InstalledPrinter()
{
    static TcPlotPrinter printer;
    return printer;
}

// Ends the update on every exit.
class TcUpdateScope
{
  public:
    // Declared as a local, BeginUpdate runs here and EndUpdate runs in the destructor. Early
    // returns and throws in CopyToClipBoard and PrintPages therefore still close the update.
    explicit TcUpdateScope(TcComponent& c) : FC(c) { FC.BeginUpdate(); }
    ~TcUpdateScope() { FC.EndUpdate(); }
    TcUpdateScope(const TcUpdateScope&) = delete;
    TcUpdateScope& operator=(const TcUpdateScope&) = delete;

  private:
    TcComponent& FC;
};

// The save picker's file types, in the order of TcPlotImageFormatStyle.
const char* const kSaveFilters[] = {"Bitmap (*.bmp)", "PDF (*.pdf)", "JPEG File (*.jpg)", "PNG (*.png)"};
} // namespace

void SetPlotPrinter(TcPlotPrinter Printer)
{
    // The replacement applies to every chart at once, because all of them read the same static.
    InstalledPrinter() = std::move(Printer);
}

bool TcPlotComponent::PrintingAvailable()
{
    // The installed printer counts as available only when its function is non-empty.
    // ToolBarCommandAvailable uses this answer to decide whether Print is offered.
    return bool(InstalledPrinter());
}

bool TcPlotComponent::CopyToClipBoard(QString* Error)
{
    // The update scope outlives the inner block below, so the toolbars are shown again before
    // EndUpdate runs and before the clipboard data is built.
    const TcUpdateScope update(*this);
    std::optional<QByteArray> pdf, jpeg;
    QImage image;
    {
        const TcToolBarsHidden hidden(*this);
        // Everything is deselected before painting, so the exported data is painted from the chart
        // with no selection.
        FMaster->DeSelectAll();
        QString error;
        // An unlisted format fills none of image, pdf or jpeg, and the clipboard then gets a
        // QMimeData with nothing set.
        switch (FCopyToClipBoardFormat) {
        case ipefMetaFile:
            // The vector picture, with the bitmap for programs that take no PDF.
            pdf = GetBytesPDF(&error);
            image = PaintToImage();
            break;
        case ipefBitmap:
            image = PaintToImage();
            break;
        case ipefJPEG:
            jpeg = GetBytesJPEG(100, false, &error);
            break;
        }
        // If the PDF or JPEG export reports an error, the method returns before the clipboard is
        // touched, so the clipboard keeps its previous contents.
        if (!error.isEmpty()) {
            if (Error)
                *Error = error;
            return false;
        }
    }
    auto* data = new QMimeData;
    if (!image.isNull())
        data->setImageData(image);
    if (pdf)
        data->setData(QStringLiteral("application/pdf"), *pdf);
    if (jpeg)
        data->setData(QStringLiteral("image/jpeg"), *jpeg);
    // The clipboard takes ownership of the QMimeData, so nothing here deletes it.
    QApplication::clipboard()->setMimeData(data);
    return true;
}

bool TcPlotComponent::SaveImage(const QString& FileName, QString* Error)
{
    FMaster->DeSelectAll();
    // The dispatch goes by the lowercased suffix. "Chart.PNG" goes to PNG, but "chart.jpeg"
    // matches nothing because only "jpg" is checked, and it falls through to the error.
    const QString suffix = QFileInfo(FileName).suffix().toLower();
    if (suffix == QLatin1String("bmp"))
        return SaveImageToBitmap(FileName, Error);
    if (suffix == QLatin1String("pdf"))
        return SaveImageToPDF(FileName, Error);
    if (suffix == QLatin1String("jpg"))
        return SaveImageToJPEG(FileName, 100, true, Error);
    if (suffix == QLatin1String("png"))
        return SaveImageToPNG(FileName, 9, Error);
    if (Error)
        *Error =
            QStringLiteral("Cannot save \"%1\": the file type is not known (use .bmp, .pdf, .jpg or .png)")
                .arg(FileName);
    return false;
}

bool TcPlotComponent::Save(QString* Error)
{
    QFileDialog picker(this, QString(), FDefaultSaveImageDirectory);
    picker.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const char* f : kSaveFilters)
        filters << QString::fromLatin1(f);
    picker.setNameFilters(filters);
    // A name typed without an extension takes the chosen file type's.
    const auto takeSuffix = [&picker](const QString& filter) {
        // Worked example: for "PNG (*.png)", section("*.", 1) gives "png)" and chopped(1) drops
        // the ")", which leaves "png".
        picker.setDefaultSuffix(filter.section(QStringLiteral("*."), 1).chopped(1));
    };
    QObject::connect(&picker, &QFileDialog::filterSelected, &picker, takeSuffix);
    // filters.value falls back to the first filter (Bitmap) when FDefaultSaveImageFormat is
    // outside 0 to 3.
    picker.selectNameFilter(filters.value(int(FDefaultSaveImageFormat), filters.front()));
    // This sets the suffix for the filter chosen at start, which the filterSelected connection
    // alone would not cover.
    takeSuffix(picker.selectedNameFilter());
    picker.selectFile(QStringLiteral("Untitled"));
    // A cancelled dialog returns true, so ToolBarCommand shows no message for it.
    if (RunChartModal(picker) != QDialog::Accepted || picker.selectedFiles().isEmpty())
        return true;
    return SaveImage(picker.selectedFiles().front(), Error);
}

const QPicture& TcPlotComponent::GetSnapShotPicture()
{
    // The picture is allocated once and cleared on each call. The returned reference stays valid,
    // but its contents are replaced by the next call.
    if (!FSnapShotPicture)
        FSnapShotPicture = std::make_unique<QPicture>();
    *FSnapShotPicture = QPicture();
    QPainter painter(FSnapShotPicture.get());
    painter.setClipRect(0, 0, Width(), Height());
    GuardChartCall("snapshot", [&] { PaintTo(painter); });
    painter.end();
    return *FSnapShotPicture;
}

bool TcPlotComponent::PrintChart(QString* Error)
{
    return CatchChartError(
        [&] {
            // Every exception is rewrapped with the "Error Printing : " prefix, including the
            // missing-printer one thrown just below, before it leaves through CatchChartError.
            try {
                if (!InstalledPrinter())
                    throw EChartError(QStringLiteral("this program has no print support"));
                InstalledPrinter()(*this);
            } catch (...) {
                throw EChartError(QStringLiteral("Error Printing : ") +
                                  ChartErrorMessage(std::current_exception()));
            }
        },
        Error);
}

void TcPlotComponent::PrintPages(QPagedPaintDevice& Device)
{
    // Worked example: an 8.5 x 11 inch paper at 600 dpi is 5100 x 6600 pixels. With 1-inch margins
    // and an 800 x 600 chart, s = min(3900/800, 5400/600) = min(4.875, 9) = 4.875, so the chart
    // prints 3900 x 2925 pixels.
    const int dpiX = Device.logicalDpiX(), dpiY = Device.logicalDpiY();
    const QPageLayout layout = Device.pageLayout();
    const QRectF paper = layout.fullRect(QPageLayout::Inch);
    FPrintPaper = {paper.width(), paper.height(), int(std::lround(paper.width() * dpiX)),
                   int(std::lround(paper.height() * dpiY))};
    // Painter coordinates start at the printable area's top-left, so this offset is subtracted to
    // measure the margins from the paper edge.
    const QPoint offset = layout.paintRectPixels(dpiX).topLeft();
    // Clamping the size to at least 1 keeps the scale and the later painter.scale from dividing by
    // zero.
    const double W = std::max(1, Width()), H = std::max(1, Height());
    const double s =
        std::min((FPrintPaper.WidthPixels - (PrintMarginLeft() + PrintMarginRight()) * dpiX) / W,
                 (FPrintPaper.HeightPixels - (PrintMarginTop() + PrintMarginBottom()) * dpiY) / H);
    // Writing the test as !(s > 0) also rejects a NaN scale, not only zero or negative room.
    if (!(s > 0))
        throw EChartError(QStringLiteral("the print margins leave no room on the paper"));
    const double left = dpiX * PrintMarginLeft() - offset.x(), top = dpiY * PrintMarginTop() - offset.y();
    // QRect's two-corner form is inclusive, hence the -1 on the far corner.
    const QRect page(QPoint(int(std::lround(left)), int(std::lround(top))),
                     QPoint(int(std::lround(left + W * s)) - 1, int(std::lround(top + H * s)) - 1));

    // Only the first X axis is paged; a chart without X axes prints a single page.
    TcPlotAxis* axis = XAxisCount() > 0 ? GetXAxis(0) : nullptr;
    const TcUpdateScope update(*this);
    // Start and stop are taken before OnBeforePrint runs, and Min is reset to the start
    // afterwards. A handler's change of Span therefore sets the page width. Example: Min 0, Span
    // 100, and a handler sets Span 40; pages print at 0, 40 and 80, and the third is last because
    // 80 + 40 >= 100.
    FPrintXStart = axis ? axis->Min() : 0;
    FPrintXStop = axis ? axis->Min() + axis->Span() : 0;
    QPainter painter;
    if (!painter.begin(&Device))
        throw EChartError(QStringLiteral("the print job cannot start"));
    // The axis's Min and Span and the toolbars come back on every exit.
    struct Restore {
        TcPlotAxis* Axis;
        double Min, Span;
        QPainter& Painter;
        ~Restore()
        {
            if (Painter.isActive())
                Painter.end();
            if (Axis) {
                Axis->SetMin(Min);
                Axis->SetSpan(Span);
            }
        }
    } restore{axis, axis ? axis->Min() : 0, axis ? axis->Span() : 0, painter};
    const TcToolBarsHidden hidden(*this);
    FMaster->DeSelectAll();
    if (OnBeforePrint)
        OnBeforePrint(this);
    if (axis)
        axis->SetMin(FPrintXStart);
    for (int pageNumber = 1;; ++pageNumber) {
        // Whether a page is the last is decided before the page is painted, so OnBeforePrintPage
        // can be told.
        const bool last = !axis || axis->Min() + axis->Span() >= FPrintXStop;
        if (OnBeforePrintPage)
            OnBeforePrintPage(pageNumber, last);
        ReCalcLayout();
        painter.save();
        painter.setClipRect(page);
        painter.translate(page.topLeft());
        painter.scale(page.width() / W, page.height() / H);
        PaintTo(painter);
        painter.restore();
        // Printing also stops when the span is not positive or the next end is not finite;
        // otherwise advancing Min would never reach the stop.
        if (last || !(axis->Span() > 0) || !std::isfinite(axis->Min() + axis->Span()))
            break;
        if (!Device.newPage())
            throw EChartError(QStringLiteral("the printer refused a new page"));
        axis->SetMin(axis->Min() + axis->Span());
    }
    // The painter is ended here so its result can be checked; Restore then finds it inactive.
    if (!painter.end())
        throw EChartError(QStringLiteral("the print job did not finish"));
    if (OnAfterPrint)
        OnAfterPrint(this);
}

void TcPlotComponent::PreviewChart()
{
    TcPlotPreviewForm form(this);
    form.UpdateCaption();
    form.DoTranslation();
    RunChartModal(form);
}

void TcPlotComponent::PrintSizeToFillPage()
{
    // The paper used is the one recorded by the last PrintPages. A non-positive width makes this a
    // no-op, which also avoids dividing by zero. Example: width 800 on 8.5 x 11 paper gives a
    // height of int(1035.29) = 1035.
    if (FPrintPaper.WidthInches <= 0)
        return;
    SetHeight(int(Width() * FPrintPaper.HeightInches / FPrintPaper.WidthInches));
    ReCalcLayout();
}

void TcPlotComponent::PrintAdjustXSpanToMinutesPerMillimeter(double MinutesPerMillimeter)
{
    ReCalcLayout();
    TcPlotAxis* axis = XAxisCount() > 0 ? GetXAxis(0) : nullptr;
    if (!axis || FPrintPaper.HeightInches <= 0 || Height() <= 0)
        return;
    // The span is the axis length in pixels, converted to printed inches of the paper height
    // inside the margins, then to millimetres (x 25.4), then to minutes, then divided by 1440
    // minutes per day. Example: L = 600, Height 600, 9 printable inches, 1 min/mm gives 228.6
    // minutes, or 0.15875.
    const double L = std::abs(axis->MaxPixels() - axis->MinPixels());
    axis->SetSpan(L * (FPrintPaper.HeightInches - PrintMarginTop() - PrintMarginBottom()) / Height() * 25.4 *
                  MinutesPerMillimeter / 1440);
}

bool TcPlotComponent::ToolBarCommandAvailable(int Type) const
{
    // Copy, Save and Preview are always offered; Edit depends on an installed editor, and unknown
    // types are refused.
    switch (Type) {
    case iptbbtEdit:
        return PlotEditorInstalled();
    case iptbbtCopy:
    case iptbbtSave:
    case iptbbtPreview:
        return true;
    case iptbbtPrint:
        return PrintingAvailable();
    default:
        return false;
    }
}

void TcPlotComponent::ToolBarCommand(int Type)
{
    QString error;
    // Edit, Preview and unknown types leave done true. Only a failed Copy, Save or Print shows the
    // error text.
    bool done = true;
    switch (Type) {
    case iptbbtEdit:
        FMaster->EditProperties();
        break;
    case iptbbtCopy:
        done = CopyToClipBoard(&error);
        break;
    case iptbbtSave:
        done = Save(&error);
        break;
    case iptbbtPrint:
        done = PrintChart(&error);
        break;
    case iptbbtPreview:
        PreviewChart();
        break;
    default:
        break;
    }
    if (!done)
        ShowChartMessage(this, error);
}

} // namespace chart
