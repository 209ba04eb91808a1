// The chart's output: image files by extension and their compression ranges, the clipboard, printing
// into a PDF along the first X axis with the chart's state restored, the save picker, the toolbar's
// commands, and the print preview with its settings dialog. Modal dialogs go through a test runner.
#include "ChartFixture.h"
#include "chart/io/Printer.h"
#include "chart/parts/PlotToolBar.h"
#include "chart/view/PlotForms.h"
#include "chart/view/XYPlot.h"
#include "framework/FloatFormat.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace chart;
using namespace charttest;

namespace
{

// Dialogs shown modally go to Run instead of a loop, for the scope's lifetime.
struct ModalScope {
    // The runner is cleared on destruction because the lambdas handed in capture the test's locals
    // by reference and must not stay installed once those locals are gone.
    explicit ModalScope(std::function<int(QDialog&)> Run) { SetChartModalRunner(std::move(Run)); }
    ~ModalScope() { SetChartModalRunner(nullptr); }
};

// Printing installed, into File, for the scope's lifetime.
struct PrintScope {
    // Printing is installed first and then pointed at File, so every print job inside the scope
    // writes a PDF there instead of reaching a device.
    explicit PrintScope(const QString& File)
    {
        InstallPlotPrinting();
        SetPrintToFile(File);
    }
    ~PrintScope()
    {
        // The destructor clears the file and sets the printer to null, which is what lets a later
        // test see the chart with no print support until it opens its own scope.
        SetPrintToFile(QString());
        SetPlotPrinter(nullptr);
    }
};

QByteArray FileBytes(const QString& name)
{
    QFile f(name);
    // A file that cannot be opened reads as an empty array, so a comparison against a missing file
    // still works and PdfPages of it gives 0.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The page objects of a PDF file.
int PdfPages(const QByteArray& pdf)
{
    // Latin-1 maps each byte to one character, so binary streams in the PDF do not break the
    // conversion; the [^s] keeps the "/Type /Pages" tree node from counting, so "/Type/Page>>"
    // counts once and "/Type /Pages" not at all.
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// A chart of 400 x 300 with a curve, its X axis at Min -100, Span 120, and a second toolbar that is
// hidden while the first shows.
class Output : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The application object must exist before the chart widget is built.
        EnsureApp();
        chart = std::make_unique<TcXYPlot>();
        chart->SetBounds(0, 0, 400, 300);
        chart->SetPrintShowDialog(false);
        // 21 points, X from -100 to 20 in steps of 6 and Y from 0 to 60, so the curve exactly
        // covers the axis range set below.
        for (int i = 0; i <= 20; ++i)
            chart->GetChannel(0)->AddXY(-100 + i * 6, i * 3);
        // Tracking is switched off before the range is set; the tests later expect Min -100 and
        // Span 120 to hold after every print, copy and failure.
        x()->SetTrackingEnabled(false);
        x()->SetMinSpan(-100, 120);
        // The second toolbar starts hidden, so the pattern {true, false} tells "each toolbar got
        // its own visibility back" apart from "all toolbars were shown again".
        chart->GetToolBar(chart->AddToolBar())->SetVisible(false);
        ASSERT_EQ(chart->ToolBarCount(), 2);
        ASSERT_TRUE(chart->GetToolBar(0)->Visible());
    }
    TcPlotAxis* x() { return chart->GetXAxis(0); }
    // One entry per toolbar in index order, the form every visibility expectation below compares
    // against.
    std::vector<bool> ToolBarsVisible()
    {
        std::vector<bool> v;
        for (int i = 0; i < chart->ToolBarCount(); ++i)
            v.push_back(chart->GetToolBar(i)->Visible());
        return v;
    }
    // The chart's picture with every toolbar hidden.
    QImage WithoutToolBars()
    {
        // The guard is alive until the function returns, so PaintToImage runs while it is in
        // force.
        const TcToolBarsHidden hidden(*chart);
        return chart->PaintToImage();
    }
    void ClickToolBar(TcPlotToolBarButtonType Type)
    {
        // The layout is recalculated first so that each button's DrawRect is current before a
        // point inside it is picked.
        chart->ReCalcLayout();
        TcPlotToolBar* bar = chart->GetToolBar(0);
        for (int i = 0; i < bar->ButtonCount(); ++i) {
            TcPlotToolBarButton* b = bar->Button(i);
            // Spacers are skipped even when their type matches; the first real button of the type,
            // in toolbar order, is the one clicked.
            if (b->ButtonType() != Type || b->Style() == iptbbsSpacer)
                continue;
            // Five pixels in from the button's top-left corner, which lands inside any button at
            // least that large.
            const QPointF at(b->DrawRect().Left + 5, b->DrawRect().Top + 5);
            QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(chart.get(), &press);
            // The release reports no buttons still held, since the left button has just come up;
            // both events are delivered synchronously, so the command has run when this returns.
            QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(chart.get(), &release);
            return;
        }
        // A non-fatal failure: the test goes on and its later expectations show what the missing
        // click left undone.
        ADD_FAILURE() << "no button of type " << int(Type);
    }
    std::unique_ptr<TcXYPlot> chart;
    // A fresh temporary folder per test, removed with the fixture, so the checks that a folder is
    // empty or a file is absent start clean.
    QTemporaryDir dir;
};

} // namespace

TEST_F(Output, ImageFilesTakeTheirFormatFromTheExtensionInAnyCase)
{
    struct Case {
        const char* file;
        const char* format; // what the file must read as; null: a PDF
    };
    // Upper, lower and mixed-case endings are paired with the format the written bytes must decode
    // as.
    for (const Case& c : {Case{"a.bmp", "BMP"}, Case{"B.BMP", "BMP"}, Case{"c.Jpg", "JPEG"},
                          Case{"d.PNG", "PNG"}, Case{"e.pdf", nullptr}, Case{"f.PDF", nullptr}}) {
        SCOPED_TRACE(c.file);
        const QString name = dir.filePath(QString::fromLatin1(c.file));
        QString error;
        ASSERT_TRUE(chart->SaveImage(name, &error)) << error.toStdString();
        const QByteArray bytes = FileBytes(name);
        // A PDF is checked by its header and by holding exactly one page object.
        if (!c.format) {
            EXPECT_TRUE(bytes.startsWith("%PDF"));
            EXPECT_EQ(PdfPages(bytes), 1);
            continue;
        }
        QImage image;
        // The format is given explicitly, so a file written in another encoding fails to load
        // instead of being sniffed.
        ASSERT_TRUE(image.loadFromData(bytes, c.format));
        // The saved picture has the chart's bounds from SetUp, 400 x 300.
        EXPECT_EQ(image.size(), QSize(400, 300));
    }
    // The bitmap is the chart's own picture, not the screen's.
    QImage bmp;
    ASSERT_TRUE(bmp.load(dir.filePath("a.bmp"), "BMP"));
    // The loaded bitmap is converted first because QImage equality also compares pixel formats.
    EXPECT_EQ(bmp.convertToFormat(QImage::Format_RGB32), chart->PaintToImage());

    // Unknown endings are refused with a text naming the file, and nothing is written.
    for (const char* file : {"g.emf", "h.txt", "Untitled", "i.bmp.bak"}) {
        SCOPED_TRACE(file);
        const QString name = dir.filePath(QString::fromLatin1(file));
        QString error;
        EXPECT_FALSE(chart->SaveImage(name, &error));
        EXPECT_TRUE(error.contains(name) && error.contains("file type is not known")) << error.toStdString();
        // A refused name must not leave even an empty file behind.
        EXPECT_FALSE(QFile::exists(name));
    }
}

TEST_F(Output, CompressionOutsideItsRangeIsRefusedAndAFailedWriteKeepsTheOldFile)
{
    struct Case {
        const char* name;
        std::function<bool(QString*)> save;
        const char* error; // null: accepted
    };
    const QString jpg = dir.filePath("x.jpg"), png = dir.filePath("x.png");
    TcPlotComponent& c = *chart;
    // Each range is probed just outside both ends and just inside them: JPEG takes 1 to 100 and
    // PNG 0 to 9, both for files and for byte arrays.
    for (const Case& k : {
             Case{"JPEG 0", [&](QString* e) { return c.SaveImageToJPEG(jpg, 0, false, e); },
                  "Compression must be in the range of 1-100"},
             Case{"JPEG 101", [&](QString* e) { return c.SaveImageToJPEG(jpg, 101, true, e); },
                  "Compression must be in the range of 1-100"},
             Case{"JPEG bytes 0", [&](QString* e) { return c.GetBytesJPEG(0, false, e).has_value(); },
                  "Compression must be in the range of 1-100"},
             Case{"PNG -1", [&](QString* e) { return c.SaveImageToPNG(png, -1, e); },
                  "Compression must be in the range of 0-9"},
             Case{"PNG bytes 10", [&](QString* e) { return c.GetBytesPNG(10, e).has_value(); },
                  "Compression must be in the range of 0-9"},
             Case{"JPEG 1", [&](QString* e) { return c.SaveImageToJPEG(jpg, 1, false, e); }, nullptr},
             Case{"JPEG 100", [&](QString* e) { return c.SaveImageToJPEG(jpg, 100, true, e); }, nullptr},
             Case{"PNG 0", [&](QString* e) { return c.SaveImageToPNG(png, 0, e); }, nullptr},
             Case{"PNG 9", [&](QString* e) { return c.SaveImageToPNG(png, 9, e); }, nullptr},
         }) {
        SCOPED_TRACE(k.name);
        QString error;
        // On success the error must stay an empty QString; on refusal it must be exactly the range
        // text.
        EXPECT_EQ(k.save(&error), k.error == nullptr);
        EXPECT_EQ(error, k.error ? QString::fromLatin1(k.error) : QString());
    }
    // The PNG level reaches the encoder: level 0 stores, level 9 compresses.
    const auto stored = chart->GetBytesPNG(0), packed = chart->GetBytesPNG(9);
    ASSERT_TRUE(stored && packed);
    // Level 0 stores the pixels, so its output must be over twice the size of level 9's.
    EXPECT_GT(stored->size(), 2 * packed->size());
    QImage a, b;
    ASSERT_TRUE(a.loadFromData(*stored, "PNG") && b.loadFromData(*packed, "PNG"));
    // PNG is lossless, so both levels must decode to the same picture.
    EXPECT_EQ(a, b);

    // A write into a missing folder is refused with the path; a failing paint keeps the old file.
    QString error;
    // The temporary folder has no "missing" subfolder, so the write fails and the message starts
    // with the path.
    EXPECT_FALSE(chart->SaveImageToPNG(dir.filePath("missing/x.png"), 9, &error));
    EXPECT_TRUE(error.startsWith("Error Saving PNG - " + dir.filePath("missing/x.png")))
        << error.toStdString();
    // The bytes of the last accepted JPEG write from the loop above (quality 100), to show they
    // survive the failing save.
    const QByteArray before = FileBytes(jpg);
    // A paint hook that throws makes the save fail; the exception's text becomes the error.
    chart->OnAfterPaint = [](TcPlotComponent*) { throw EChartError(QStringLiteral("no paint")); };
    EXPECT_FALSE(chart->SaveImageToJPEG(jpg, 50, false, &error));
    EXPECT_EQ(error, "no paint");
    EXPECT_EQ(FileBytes(jpg), before);
}

TEST_F(Output, CopyHidesEveryToolBarAndGivesEachItsOwnVisibilityBack)
{
    struct Case {
        const char* name;
        TcPlotExportFormat format;
        const char* mime;
        bool image;
    };
    for (const Case& c :
         {Case{"metafile", ipefMetaFile, "application/pdf", true}, Case{"bitmap", ipefBitmap, nullptr, true},
          Case{"JPEG", ipefJPEG, "image/jpeg", false}}) {
        SCOPED_TRACE(c.name);
        // Clearing first means every check below reads data this copy put there.
        QApplication::clipboard()->clear();
        chart->SetCopyToClipBoardFormat(c.format);
        // A selected legend must come out unselected after the copy.
        chart->GetLegend(0)->SetUserSelected(true);
        EXPECT_TRUE(chart->CopyToClipBoard());
        EXPECT_EQ(ToolBarsVisible(), (std::vector<bool>{true, false}));
        EXPECT_FALSE(chart->GetLegend(0)->UserSelected());
        const QMimeData* data = QApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        // The bitmap case has no MIME type to check; only its image data is compared.
        if (c.mime) {
            EXPECT_FALSE(data->data(QString::fromLatin1(c.mime)).isEmpty());
        }
        // JPEG data is decoded to prove it holds the whole 400 x 300 picture, while its clipboard
        // entry carries no image.
        if (c.format == ipefJPEG) {
            QImage jpeg;
            ASSERT_TRUE(jpeg.loadFromData(data->data("image/jpeg"), "JPEG"));
            EXPECT_EQ(jpeg.size(), QSize(400, 300));
        }
        EXPECT_EQ(data->hasImage(), c.image);
        if (c.image) {
            // The copied image must match the chart painted with every toolbar hidden, after
            // conversion to the same pixel format.
            EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32),
                      WithoutToolBars());
        }
    }
    // A picture that cannot be drawn: refused with the reason, the clipboard and toolbars kept.
    chart->OnAfterPaint = [](TcPlotComponent*) { throw EChartError(QStringLiteral("no paint")); };
    QString error;
    EXPECT_FALSE(chart->CopyToClipBoard(&error));
    EXPECT_EQ(error, "no paint");
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat("image/jpeg"));
    EXPECT_EQ(ToolBarsVisible(), (std::vector<bool>{true, false}));
    // The hook is removed so the copy after it can paint.
    chart->OnAfterPaint = nullptr;

    // Without any toolbar the copy works all the same.
    chart->RemoveAllToolBars();
    chart->SetCopyToClipBoardFormat(ipefBitmap);
    EXPECT_TRUE(chart->CopyToClipBoard());
    EXPECT_EQ(qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData())
                  .convertToFormat(QImage::Format_RGB32),
              chart->PaintToImage());
}

TEST_F(Output, PrintingAWholeRangePrintsOnePageAndRestoresTheChart)
{
    const QString pdf = dir.filePath("print.pdf");
    const PrintScope printing(pdf);
    std::vector<std::pair<int, bool>> pages;
    std::vector<std::vector<bool>> toolBarsWhilePrinting;
    // Records each page's number and last flag together with the toolbars' visibility while that
    // page is drawn.
    chart->OnBeforePrintPage = [&](int page, bool last) {
        pages.push_back({page, last});
        toolBarsWhilePrinting.push_back(ToolBarsVisible());
    };
    // Before a first print there is no paper to fit.
    chart->PrintSizeToFillPage();
    chart->PrintAdjustXSpanToMinutesPerMillimeter(10);
    EXPECT_EQ(chart->Height(), 300);
    EXPECT_EQ(x()->Span(), 120);

    QString error;
    ASSERT_TRUE(chart->PrintChart(&error)) << error.toStdString();
    EXPECT_EQ(PdfPages(FileBytes(pdf)), 1);
    EXPECT_EQ(pages, (std::vector<std::pair<int, bool>>{{1, true}}));
    // During the one page both toolbars are hidden, the second one already being hidden.
    EXPECT_EQ(toolBarsWhilePrinting, (std::vector<std::vector<bool>>{{false, false}}));
    EXPECT_EQ(x()->Min(), -100);
    EXPECT_EQ(x()->Span(), 120);
    EXPECT_EQ(ToolBarsVisible(), (std::vector<bool>{true, false}));
    const TcPrintPaper paper = chart->PrintPaper();
    EXPECT_GT(paper.WidthInches, paper.HeightInches) << "landscape";
    // The paper's pixel width is its inches at 1200 pixels per inch.
    EXPECT_EQ(paper.WidthPixels, std::lround(paper.WidthInches * 1200)) << "printer pixels";
    chart->PrintSizeToFillPage();
    // After a print the height is fitted to the paper's proportions at width 400; for 11 x 8.5
    // inch paper that is int(400 * 8.5 / 11) = int(309.09) = 309.
    EXPECT_EQ(chart->Height(), int(400 * paper.HeightInches / paper.WidthInches));
    // The original bounds are put back so the next print starts from the fixture's size.
    chart->SetBounds(0, 0, 400, 300);

    // A handler that narrows the span before printing gets a page per span; the axis comes back.
    QFile::remove(pdf);
    pages.clear();
    std::vector<double> mins;
    // A span of 40 splits the range of 120 into 120 / 40 = 3 pages, each moving Min on by 40:
    // -100, -60, -20.
    chart->OnBeforePrint = [&](QObject*) { x()->SetSpan(40); };
    chart->OnBeforePrintPage = [&](int page, bool last) {
        pages.push_back({page, last});
        mins.push_back(x()->Min());
    };
    ASSERT_TRUE(chart->PrintChart(&error)) << error.toStdString();
    EXPECT_EQ(PdfPages(FileBytes(pdf)), 3);
    // Pages are numbered from 1, and only the third is flagged as last.
    EXPECT_EQ(pages, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {3, true}}));
    EXPECT_EQ(mins, (std::vector<double>{-100, -60, -20}));
    // After the job the axis is back to Min -100 and Span 120 despite the handler's narrowing.
    EXPECT_EQ(x()->Min(), -100);
    EXPECT_EQ(x()->Span(), 120);

    // Without toolbars printing works as well.
    chart->OnBeforePrint = nullptr;
    chart->RemoveAllToolBars();
    QFile::remove(pdf);
    ASSERT_TRUE(chart->PrintChart(&error)) << error.toStdString();
    EXPECT_EQ(PdfPages(FileBytes(pdf)), 1);
}

TEST_F(Output, PrintFailuresAndACancelledDialogLeaveTheChartAsItWas)
{
    const QString pdf = dir.filePath("print.pdf");
    int dialogs = 0;
    // Each dialog is counted and rejected, which stands for a user cancelling.
    const ModalScope modal([&](QDialog& d) {
        ++dialogs;
        EXPECT_NE(d.metaObject()->className(), nullptr);
        return int(QDialog::Rejected);
    });
    QString error;
    {
        // No print support installed: refused, and the toolbar's Print is off.
        EXPECT_FALSE(chart->PrintChart(&error));
        EXPECT_TRUE(error.startsWith("Error Printing : ")) << error.toStdString();
        // The toolbar's Print command follows whether printing is installed.
        EXPECT_FALSE(chart->ToolBarCommandAvailable(iptbbtPrint));
    }
    const PrintScope printing(pdf);
    EXPECT_TRUE(chart->ToolBarCommandAvailable(iptbbtPrint));
    // The print dialog cancelled: nothing printed, no error.
    chart->SetPrintShowDialog(true);
    // A cancelled dialog counts as success with nothing written, and exactly one dialog was shown.
    EXPECT_TRUE(chart->PrintChart(&error));
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(QFile::exists(pdf));
    chart->SetPrintShowDialog(false);
    // Margins wider than the paper.
    chart->SetPrintMarginLeft(20);
    chart->SetPrintMarginRight(20);
    EXPECT_FALSE(chart->PrintChart(&error));
    EXPECT_EQ(error, "Error Printing : the print margins leave no room on the paper");
    EXPECT_FALSE(QFile::exists(pdf));
    // Margins go back to 1 so the next cases fail only for their own reason.
    chart->SetPrintMarginLeft(1);
    chart->SetPrintMarginRight(1);
    // A page that cannot be drawn: the job ends, the chart's state comes back.
    chart->OnBeforePrintPage = [&](int, bool) {
        x()->SetMin(-50);
        throw EChartError(QStringLiteral("no paper"));
    };
    EXPECT_FALSE(chart->PrintChart(&error));
    EXPECT_EQ(error, "Error Printing : no paper");
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(x()->Min(), -100);
    EXPECT_EQ(x()->Span(), 120);
    EXPECT_EQ(ToolBarsVisible(), (std::vector<bool>{true, false}));
    // A PDF that cannot be written.
    chart->OnBeforePrintPage = nullptr;
    // Redirects the scope's output into a folder that does not exist; the scope's destructor still
    // clears it later.
    SetPrintToFile(dir.filePath("missing/print.pdf"));
    EXPECT_FALSE(chart->PrintChart(&error));
    EXPECT_TRUE(error.startsWith("Error Printing : ") && error.contains("missing/print.pdf"))
        << error.toStdString();
}

TEST_F(Output, SavePickerOffersTheFileTypesAndSavesTheChosenFile)
{
    std::string chosen;
    QStringList filters;
    QString selectedFilter, suffix;
    // The runner records what the picker offered, then cancels while no file is chosen or selects
    // the chosen file and accepts.
    const ModalScope modal([&](QDialog& d) {
        auto* picker = qobject_cast<QFileDialog*>(&d);
        if (!picker)
            return int(QDialog::Rejected);
        filters = picker->nameFilters();
        selectedFilter = picker->selectedNameFilter();
        suffix = picker->defaultSuffix();
        if (chosen.empty())
            return int(QDialog::Rejected);
        picker->selectFile(QString::fromStdString(chosen));
        return int(QDialog::Accepted);
    });
    chart->SetDefaultSaveImageFormat(ipifJPEG);
    chart->SetDefaultSaveImageDirectory(dir.path());
    QString error;
    // The first call is cancelled, which counts as success and writes nothing.
    EXPECT_TRUE(chart->Save(&error)) << "a cancel is no failure";
    EXPECT_EQ(filters, (QStringList{"Bitmap (*.bmp)", "PDF (*.pdf)", "JPEG File (*.jpg)", "PNG (*.png)"}));
    // The preselected filter and the default suffix follow the default save format, JPEG here.
    EXPECT_EQ(selectedFilter, "JPEG File (*.jpg)");
    EXPECT_EQ(suffix, "jpg");
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // The upper-case ".PNG" ending is taken as PNG, as with SaveImage.
    chosen = dir.filePath("chart.PNG").toStdString();
    ASSERT_TRUE(chart->Save(&error)) << error.toStdString();
    QImage saved;
    EXPECT_TRUE(saved.load(dir.filePath("chart.PNG"), "PNG"));

    // A name without an extension takes the chosen type's.
    chart->SetDefaultSaveImageFormat(ipifPNG);
    chosen = dir.filePath("plain").toStdString();
    ASSERT_TRUE(chart->Save(&error)) << error.toStdString();
    EXPECT_EQ(suffix, "png");
    EXPECT_TRUE(saved.load(dir.filePath("plain.png"), "PNG"));

    chosen = dir.filePath("chart.emf").toStdString();
    // An unknown ending through the picker is refused with the file named in the error.
    EXPECT_FALSE(chart->Save(&error));
    EXPECT_TRUE(error.contains("chart.emf")) << error.toStdString();
}

TEST_F(Output, ToolBarCommandsReachTheChartAndShowTheirFailures)
{
    std::vector<QString> shown;
    QString saveAs;
    // Each modal dialog is logged: the preview form as "preview", any other by class name, a
    // message box also with its text; the file picker accepts saveAs and everything else is
    // rejected.
    const ModalScope modal([&](QDialog& d) {
        shown.push_back(dynamic_cast<TcPlotPreviewForm*>(&d)
                            ? QStringLiteral("preview")
                            : QString::fromLatin1(d.metaObject()->className()));
        if (auto* box = qobject_cast<QMessageBox*>(&d))
            shown.back() += ": " + box->text();
        if (auto* picker = qobject_cast<QFileDialog*>(&d)) {
            picker->selectFile(saveAs);
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
    TcPlotToolBar* bar = chart->GetToolBar(0);
    bar->SetShowPreviewButton(true);
    // The chart is widened so that every button gets room.
    chart->SetBounds(0, 0, 640, 300); // room for every button
    chart->ReCalcLayout();
    for (int i = 0; i < bar->ButtonCount(); ++i) {
        const TcPlotToolBarButton* b = bar->Button(i);
        if (b->Style() == iptbbsSpacer)
            continue;
        SCOPED_TRACE(b->Hint().toStdString());
        // Edit and Print are expected disabled and every other button enabled; Print is off
        // because no printing is installed yet.
        const bool off = b->ButtonType() == iptbbtEdit || b->ButtonType() == iptbbtPrint;
        EXPECT_EQ(b->Enabled(), !off);
    }
    QApplication::clipboard()->clear();
    ClickToolBar(iptbbtCopy);
    // The copy button uses the chart's copy format, which puts PDF data on the clipboard.
    EXPECT_NE(QApplication::clipboard()->mimeData()->data("application/pdf").size(), 0);

    // ".jpeg" is not among the picker's endings, so this save fails and the toolbar shows the
    // failure in a message box after the picker.
    saveAs = dir.filePath("chart.jpeg");
    ClickToolBar(iptbbtSave);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "QFileDialog");
    EXPECT_TRUE(shown[1].startsWith("QMessageBox: Cannot save")) << shown[1].toStdString();

    ClickToolBar(iptbbtPreview);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2], "preview");

    const QString pdf = dir.filePath("print.pdf");
    // Printing is installed only now, so the click that follows produces a one-page PDF.
    const PrintScope printing(pdf);
    ClickToolBar(iptbbtPrint);
    EXPECT_EQ(PdfPages(FileBytes(pdf)), 1);
}

TEST(PreviewSheet, PageAndPictureFitTheBox)
{
    struct Case {
        const char* name;
        int paper;
        bool landscape;
        int w, h;
        double margins[4];
        QSize picture;
        QRect page, pictureRect;
    };
    // Each case gives paper index, orientation, the box size, four margins, the picture size and
    // the expected page and picture rectangles.
    for (const Case& c : {
             // Letter across, limited by the height: 468 high, 468 / 8.5 x 11 = 605.6 wide.
             Case{"letter landscape",
                  0,
                  true,
                  828,
                  488,
                  {1, 1, 1, 1},
                  {400, 300},
                  QRect(106, 5, 606, 468),
                  QRect(106 + 55, 5 + 55, 477, 358)},
             // No margins: the picture reaches the page's edges in the direction that limits it.
             Case{"no margins, wide picture",
                  0,
                  true,
                  828,
                  488,
                  {0, 0, 0, 0},
                  {800, 300},
                  QRect(106, 5, 606, 468),
                  QRect(106, 5, 606, 227)},
             Case{"no margins, tall picture",
                  3,
                  false,
                  828,
                  488,
                  {0, 0, 0, 0},
                  {300, 800},
                  QRect(244, 5, 330, 468),
                  QRect(244, 5, 176, 468)},
             // Margins wider than the paper leave the page blank.
             Case{"margins too wide",
                  0,
                  false,
                  828,
                  488,
                  {5, 1, 5, 1},
                  {400, 300},
                  QRect(228, 5, 362, 468),
                  QRect()},
             Case{"an empty picture",
                  0,
                  false,
                  828,
                  488,
                  {1, 1, 1, 1},
                  {0, 0},
                  QRect(228, 5, 362, 468),
                  QRect()},
         }) {
        SCOPED_TRACE(c.name);
        const TcPreviewSheet s =
            PreviewSheetLayout(PreviewPaperSize(c.paper), c.landscape, c.w, c.h, c.margins, c.picture);
        EXPECT_EQ(s.Page, c.page);
        EXPECT_EQ(s.Picture, c.pictureRect);
    }
    struct Paper {
        int index;
        std::uint16_t code;
    };
    for (const Paper& p :
         {Paper{0, 1}, Paper{1, 5}, Paper{2, 8}, Paper{3, 9}, Paper{4, 11}, Paper{5, 1}, Paper{-1, 1}}) {
        SCOPED_TRACE(p.index);
        EXPECT_EQ(PreviewPaperSize(p.index).Width, GetPaperSizeInInches(p.code).Width);
        EXPECT_EQ(PreviewPaperSize(p.index).Height, GetPaperSizeInInches(p.code).Height);
    }
}

TEST_F(Output, PreviewShowsTheChartWithoutToolBarsAndItsSettingsGoToTheChart)
{
    // The document name feeds the preview's window title.
    chart->SetPrintDocumentName(QStringLiteral("Curve"));
    auto* translations = chart->Master().TranslationManager();
    for (auto [from, to] : {std::pair{"Close", "Schließen"}, {"Margin", "Rand"}}) {
        // Each translation replaces an original text; the preview's Close button and the settings'
        // margin group show the replacements.
        auto* t = translations->Item(chart->Master().AddTranslation());
        t->SetOriginalString(QString::fromUtf8(from));
        t->SetReplacementString(QString::fromUtf8(to));
    }
    std::function<int(TcPlotPreviewSettingsForm&)> settings;
    QObject* beforePrintSender = nullptr;
    // Records who triggers the before-print event; the preview form itself is expected.
    chart->OnBeforePrint = [&](QObject* sender) { beforePrintSender = sender; };
    bool ran = false;
    std::vector<QString> messages;
    const ModalScope modal([&](QDialog& d) {
        if (auto* s = dynamic_cast<TcPlotPreviewSettingsForm*>(&d))
            return settings ? settings(*s) : int(QDialog::Rejected);
        if (auto* box = qobject_cast<QMessageBox*>(&d)) {
            messages.push_back(box->text());
            return int(QDialog::Accepted);
        }
        auto* form = dynamic_cast<TcPlotPreviewForm*>(&d);
        if (!form)
            return int(QDialog::Rejected);
        ran = true;
        EXPECT_EQ(form->windowTitle(), "Curve (Preview)");
        EXPECT_EQ(form->size(), QSize(836, 563));
        EXPECT_EQ(form->minimumSize(), QSize(500, 300));
        EXPECT_EQ(form->CloseButton->text(), "Schließen");
        // The sheet area gets the 828 x 488 box of the "letter landscape" layout case, so the
        // pixel checks below use that case's rectangles.
        form->Preview->resize(828, 488);
        const QImage sheet = form->PaintSheet();
        EXPECT_EQ(beforePrintSender, form);
        // Painting the sheet leaves each toolbar with its own visibility.
        EXPECT_EQ(ToolBarsVisible(), (std::vector<bool>{true, false}));
        // Letter across: the page at (106, 5) 606 x 468, white inside its outline, with the chart
        // drawn from one inch (55 pixels) in.
        EXPECT_EQ(sheet.pixelColor(110, 9), QColor(Qt::white));
        // Three pixels right of the page's right edge lies the page's shadow.
        EXPECT_EQ(sheet.pixelColor(106 + 606 + 3, 100), QColor(Qt::black)) << "the shadow";
        // One pixel inside (161, 60), where the chart starts an inch in, must not be blank page.
        EXPECT_NE(sheet.pixelColor(161 + 1, 60 + 1), QColor(Qt::white)) << "the chart's corner";

        // Settings: A4, portrait, other margins and name, OK: the chart takes all but the paper.
        settings = [](TcPlotPreviewSettingsForm& s) {
            EXPECT_EQ(s.PrintMarginLeftEdit->text(), "1");
            EXPECT_EQ(s.findChildren<QGroupBox*>().value(0)->title(), "Rand");
            // The chart prints landscape before the settings change.
            EXPECT_TRUE(s.LandscapeButton->isChecked());
            s.PrintMarginLeftEdit->setText("0.5");
            s.PrintMarginBottomEdit->setText("2");
            s.PortraitButton->setChecked(true);
            s.PrintDocumentNameEdit->setText("Sheet");
            // Index 3 is the paper the tall-picture layout case used.
            s.PrintPaperSizeComboBox->setCurrentIndex(3);
            s.OKButton->click();
            return s.result();
        };
        form->SettingsButton->click();
        EXPECT_EQ(form->windowTitle(), "Sheet (Preview)");
        // The form keeps the chosen paper while the chart takes only the margins, orientation and
        // name.
        EXPECT_EQ(form->PrintSize, 3);
        EXPECT_EQ(chart->PrintMarginLeft(), 0.5);
        EXPECT_EQ(chart->PrintMarginBottom(), 2);
        EXPECT_EQ(chart->PrintOrientation(), poPortrait);
        EXPECT_EQ(chart->PrintDocumentName(), "Sheet");

        // Under a decimal comma the margins show and take the comma.
        fw::SetUserDecimalSeparator(',');
        settings = [](TcPlotPreviewSettingsForm& s) {
            EXPECT_EQ(s.PrintMarginLeftEdit->text(), "0,5");
            s.PrintMarginLeftEdit->setText("1,5");
            s.OKButton->click();
            return s.result();
        };
        form->SettingsButton->click();
        fw::SetUserDecimalSeparator(0);
        EXPECT_EQ(chart->PrintMarginLeft(), 1.5);

        // A margin that is not a number: OK is refused with the field marked as every refused
        // number is, its hint giving the reason; Cancel changes nothing.
        settings = [&](TcPlotPreviewSettingsForm& s) {
            // The field's plain background is kept to show that refusal changes it.
            const QColor plain = s.PrintMarginTopEdit->palette().color(QPalette::Base);
            s.PrintMarginTopEdit->setText("wide");
            s.OKButton->click();
            // A refused OK leaves the dialog open without accepting.
            EXPECT_NE(s.result(), int(QDialog::Accepted));
            EXPECT_TRUE(s.MarginMarkedRefused(s.PrintMarginTopEdit));
            EXPECT_NE(s.PrintMarginTopEdit->palette().color(QPalette::Base), plain);
            EXPECT_TRUE(s.PrintMarginTopEdit->toolTip().contains("wide"));
            // The name typed before Cancel must not reach the chart.
            s.PrintDocumentNameEdit->setText("Other");
            s.CancelButton->click();
            return s.result();
        };
        form->SettingsButton->click();
        // A refused margin shows no message box; the field's marking and hint carry the reason.
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(form->windowTitle(), "Sheet (Preview)");
        EXPECT_EQ(chart->PrintMarginTop(), 1);
        EXPECT_EQ(chart->PrintDocumentName(), "Sheet");
        // Accepting closes the preview once every check has run.
        return int(QDialog::Accepted);
    });
    chart->PreviewChart();
    // Proves the preview form really reached the runner.
    EXPECT_TRUE(ran);
}

TEST_F(Output, TheSnapshotPictureShowsWhatThePaintShows)
{
    // A title gives the snapshot text to replay besides the curve.
    chart->SetTitleVisible(true);
    chart->SetTitleText(QStringLiteral("Response"));
    for (int i = 0; i < chart->ToolBarCount(); ++i)
        chart->GetToolBar(i)->SetVisible(false);
    const QImage painted = chart->PaintToImage();
    // The replay starts on white and is painted with the snapshot picture over it.
    QImage replayed(painted.size(), QImage::Format_RGB32);
    replayed.fill(Qt::white);
    QPainter painter(&replayed);
    painter.drawPicture(0, 0, chart->GetSnapShotPicture());
    painter.end();
    int differ = 0;
    // Pixels are compared one by one and counted, so a failure reports how many differ rather than
    // just that the images differ.
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            differ += painted.pixel(x, y) != replayed.pixel(x, y);
    EXPECT_EQ(differ, 0);
}

TEST_F(Output, PreviewPrintsThroughTheChart)
{
    const QString pdf = dir.filePath("print.pdf");
    const PrintScope printing(pdf);
    const ModalScope modal([&](QDialog& d) {
        if (auto* form = dynamic_cast<TcPlotPreviewForm*>(&d)) {
            // Print is enabled in the preview because printing was installed before it opened.
            EXPECT_TRUE(form->PrintButton->isEnabled());
            form->PrintButton->click();
        }
        return int(QDialog::Accepted);
    });
    chart->PreviewChart();
    // Printing from the preview goes through the chart's own job: one page into the scope's PDF,
    // with the toolbars as they were.
    EXPECT_EQ(PdfPages(FileBytes(pdf)), 1);
    EXPECT_EQ(ToolBarsVisible(), (std::vector<bool>{true, false}));
}
