/*
 * Provides a print-preview dialog for a chart component and a settings dialog that edits its
 * margins, orientation, document name and paper size. Every modal dialog here runs through
 * RunChartModal, which uses a replaceable runner and otherwise falls back to exec(). The preview
 * form copies the chart's print settings when it is built. On each paint of its Preview widget it
 * hides the chart's toolbars, calls the chart's before-print and after-print hooks, and draws the
 * chart's snapshot picture into the page rectangle computed by PreviewSheetLayout. Accepted
 * settings are written back to the form and to the chart, and the preview is then repainted.
 */
#include "chart/view/PlotForms.h"

#include "chart/core/PropertyText.h"
#include "chart/parts/PlotToolBar.h"
#include "chart/view/PlotComponent.h"
#include "framework/FloatFormat.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace chart
{

namespace
{
// A function-local static, created on first use and empty until SetChartModalRunner assigns it.
std::function<int(QDialog&)>& ModalRunner()
{
    static std::function<int(QDialog&)> runner;
    return runner;
}
} // namespace

int RunChartModal(QDialog& Dialog)
{
    // An empty runner means a plain blocking exec(); a runner set by the caller replaces it, and
    // its return value is used as the dialog result.
    return ModalRunner() ? ModalRunner()(Dialog) : Dialog.exec();
}

void SetChartModalRunner(std::function<int(QDialog&)> Runner)
{
    // Passing an empty function restores the default exec() behaviour.
    ModalRunner() = std::move(Runner);
}

void ShowChartMessage(QWidget* Parent, const QString& Text)
{
    // The box only has an Ok button, so the result of running it is not needed.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Chart"), Text, QMessageBox::Ok, Parent);
    RunChartModal(box);
}

// Scope guard: records each toolbar's visibility in index order and then hides it, so the chart is
// drawn without toolbars while this object lives.
TcToolBarsHidden::TcToolBarsHidden(TcPlotComponent& Chart) : FChart(Chart)
{
    for (int i = 0; i < Chart.ToolBarCount(); ++i) {
        FVisible.push_back(Chart.GetToolBar(i)->Visible());
        Chart.GetToolBar(i)->SetVisible(false);
    }
}

TcToolBarsHidden::~TcToolBarsHidden()
{
    // Bounded by both the current toolbar count and the saved list, so a toolbar added after
    // construction keeps its state and a missing one is skipped.
    for (int i = 0; i < FChart.ToolBarCount() && i < int(FVisible.size()); ++i)
        FChart.GetToolBar(i)->SetVisible(FVisible[std::size_t(i)]);
}

TcPaperSize PreviewPaperSize(int PrintSize)
{
    // The index matches the item order of PrintPaperSizeComboBox; any index outside 0..4 falls
    // back to the first code.
    static constexpr std::uint16_t kCodes[] = {1, 5, 8, 9, 11};
    return GetPaperSizeInInches(PrintSize >= 0 && PrintSize < 5 ? kCodes[PrintSize] : 1);
}

TcPreviewSheet PreviewSheetLayout(TcPaperSize Paper, bool Landscape, int W, int H, const double Margins[4],
                                  QSize PictureSize)
{
    TcPreviewSheet sheet;
    // Landscape is handled only by swapping the paper's width and height.
    if (Landscape)
        std::swap(Paper.Width, Paper.Height);
    // Ten pixels are reserved on each side, so W and H must exceed 20; otherwise the returned
    // sheet keeps its default rectangles.
    if (Paper.Width <= 0 || Paper.Height <= 0 || W <= 20 || H <= 20)
        return sheet;
    const double aw = W - 20, ah = H - 20;
    int pageW, pageH;
    // The page is fitted to whichever side limits it. Example: W=420, H=320, paper 8.5x11 gives
    // aw=400 and ah=300; 300/11=27.3 is not above 400/8.5=47.1, so pageH=300 and
    // pageW=round(300/11*8.5)=232.
    if (ah / Paper.Height > aw / Paper.Width) {
        pageW = W - 20;
        pageH = int(RoundHalfEven(aw / Paper.Width * Paper.Height));
    } else {
        pageH = H - 20;
        pageW = int(RoundHalfEven(ah / Paper.Height * Paper.Width));
    }
    // Pixels per inch, rounded to a whole number, so the margins scale by whole pixels (232/8.5
    // gives 27).
    const int p = int(RoundHalfEven(pageW / Paper.Width));
    // The page is centred and shifted 5 px up and left, which leaves room for the shadow that
    // PaintSheet draws 7 px down and right. The width works out to 2*(pageW/2), so an odd pageW
    // loses one pixel.
    const int left = W / 2 - pageW / 2 - 5, top = H / 2 - pageH / 2 - 5;
    sheet.Page = QRect(left, top, W / 2 + pageW / 2 - 5 - left, H / 2 + pageH / 2 - 5 - top);
    // Margins are in inches, ordered left, top, right, bottom.
    const int printW = pageW - int(RoundHalfEven((Margins[0] + Margins[2]) * p));
    const int printH = pageH - int(RoundHalfEven((Margins[1] + Margins[3]) * p));
    // Margins wider than the paper or an empty picture leave the page blank.
    if (printW <= 0 || printH <= 0 || PictureSize.width() <= 0 || PictureSize.height() <= 0)
        return sheet;
    // Scales the picture to fit the printable area while keeping its aspect ratio. Example:
    // printable 200x250 and picture 400x300 give rw=0.5 and rh=0.83, so the picture becomes
    // 200x150.
    const double rw = double(printW) / PictureSize.width(), rh = double(printH) / PictureSize.height();
    int w, h;
    if (rw < rh) {
        w = printW;
        h = int(RoundHalfEven(PictureSize.height() * rw));
    } else {
        h = printH;
        w = int(RoundHalfEven(PictureSize.width() * rh));
    }
    // The picture is anchored at the top-left margin corner, not centred in the printable area.
    sheet.Picture = QRect(sheet.Page.left() + int(RoundHalfEven(p * Margins[0])),
                          sheet.Page.top() + int(RoundHalfEven(p * Margins[1])), w, h);
    return sheet;
}

// The preview form.

TcPlotPreviewForm::TcPlotPreviewForm(TcPlotComponent* Chart, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      iComponent(Chart)
{
    resize(836, 563);
    setMinimumSize(500, 300);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFixedHeight(41);
    PrintButton = new QToolButton(panel);
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    PrintButton->setGeometry(8, 6, 28, 28);
    PrintButton->setIcon(QIcon(QPixmap::fromImage(ToolBarPicture(QStringLiteral("PRINTER")))));
    PrintButton->setIconSize(QSize(22, 22));
    PrintButton->setToolTip(QStringLiteral("Print"));
    // The print button stays disabled when the component reports that printing is unavailable.
    PrintButton->setEnabled(TcPlotComponent::PrintingAvailable());
    SettingsButton = new QPushButton(QStringLiteral("Settings"), panel);
    SettingsButton->setObjectName(QStringLiteral("SettingsButton"));
    SettingsButton->setGeometry(44, 6, 75, 28);
    CloseButton = new QPushButton(QStringLiteral("Close"), panel);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setGeometry(127, 6, 75, 28);
    Preview = new QWidget(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    // The paint handler fills the whole widget with one image, so Qt need not clear the background
    // first.
    Preview->setAttribute(Qt::WA_OpaquePaintEvent);
    // Painting is done in eventFilter instead of in a Preview subclass.
    Preview->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addWidget(Preview, 1);
    connect(PrintButton, &QToolButton::clicked, this, [this] { PrintButtonClick(); });
    connect(SettingsButton, &QPushButton::clicked, this, [this] { SettingsButtonClick(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    // With no chart, the settings keep the defaults they were declared with.
    if (Chart) {
        PrintMarginLeft = Chart->PrintMarginLeft();
        PrintMarginTop = Chart->PrintMarginTop();
        PrintMarginRight = Chart->PrintMarginRight();
        PrintMarginBottom = Chart->PrintMarginBottom();
        PrintOrientation = Chart->PrintOrientation();
        PrintDocumentName = Chart->PrintDocumentName();
    }
    UpdateCaption();
}

void TcPlotPreviewForm::UpdateCaption()
{
    setWindowTitle(PrintDocumentName + QStringLiteral(" (Preview)"));
}

void TcPlotPreviewForm::DoTranslation()
{
    if (iComponent)
        iComponent->Master().TranslateForm(this);
}

QImage TcPlotPreviewForm::PaintSheet()
{
    // Clamped to 1 so that a zero-sized widget still yields a valid image.
    QImage image(std::max(1, Preview->width()), std::max(1, Preview->height()), QImage::Format_RGB32);
    image.fill(fw::ToQColor(fw::clBtnFace));
    if (!iComponent)
        return image;
    TcPlotComponent& chart = *iComponent;
    // Toolbars stay hidden for the rest of this call and are restored when it returns, after
    // OnAfterPrint has run.
    const TcToolBarsHidden hidden(chart);
    if (chart.OnBeforePrint)
        chart.OnBeforePrint(this);
    // The margins are read from the chart, not from the form; SettingsButtonClick writes accepted
    // margins into the chart, so the two agree.
    const double margins[4] = {chart.PrintMarginLeft(), chart.PrintMarginTop(), chart.PrintMarginRight(),
                               chart.PrintMarginBottom()};
    const QSize pictureSize(chart.Width(), chart.Height());
    const TcPreviewSheet sheet =
        PreviewSheetLayout(PreviewPaperSize(PrintSize), PrintOrientation == poLandscape, image.width(),
                           image.height(), margins, pictureSize);
    QPainter painter(&image);
    // The black shadow is filled first and the white page is drawn over it; the outline is
    // adjusted by -1 so it lies inside the page.
    if (!sheet.Page.isEmpty()) {
        painter.fillRect(sheet.Page.translated(7, 7), Qt::black);
        painter.fillRect(sheet.Page, Qt::white);
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(sheet.Page.adjusted(0, 0, -1, -1));
    }
    if (!sheet.Picture.isEmpty()) {
        const QPicture& picture = chart.GetSnapShotPicture();
        painter.save();
        painter.setClipRect(sheet.Picture);
        painter.translate(sheet.Picture.topLeft());
        // Maps chart pixels onto the picture rectangle. The divisors are never zero, because
        // Picture is non-empty only when PictureSize is positive.
        painter.scale(double(sheet.Picture.width()) / pictureSize.width(),
                      double(sheet.Picture.height()) / pictureSize.height());
        painter.drawPicture(0, 0, picture);
        painter.restore();
    }
    painter.end();
    if (chart.OnAfterPrint)
        chart.OnAfterPrint(this);
    return image;
}

bool TcPlotPreviewForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == Preview && Event->type() == QEvent::Paint) {
        QImage sheet;
        GuardChartCall("preview paint", [&] { sheet = PaintSheet(); });
        QPainter painter(Preview);
        painter.drawImage(0, 0, sheet);
        // Returning true stops the widget from handling its own paint event.
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

void TcPlotPreviewForm::PrintButtonClick()
{
    if (!iComponent)
        return;
    QString error;
    // PrintChart reports a failure through error, which is then shown in a warning box; the
    // preview is repainted in either case.
    if (!iComponent->PrintChart(&error))
        ShowChartMessage(this, error);
    Preview->update();
}

namespace
{
// A margin as the fields show it, with the user's decimal mark.
QString MarginText(double Value)
{
    return FloatToText(Value, QLatin1Char(fw::UserDecimalSeparator()));
}
} // namespace

void TcPlotPreviewForm::SettingsButtonClick()
{
    TcPlotPreviewSettingsForm d(this);
    d.PrintMarginLeftEdit->setText(MarginText(PrintMarginLeft));
    d.PrintMarginTopEdit->setText(MarginText(PrintMarginTop));
    d.PrintMarginRightEdit->setText(MarginText(PrintMarginRight));
    d.PrintMarginBottomEdit->setText(MarginText(PrintMarginBottom));
    (PrintOrientation == poLandscape ? d.LandscapeButton : d.PortraitButton)->setChecked(true);
    d.PrintDocumentNameEdit->setText(PrintDocumentName);
    // Clamped so that an out-of-range PrintSize still selects a valid entry.
    d.PrintPaperSizeComboBox->setCurrentIndex(std::clamp(PrintSize, 0, 4));
    if (iComponent)
        iComponent->Master().TranslateForm(&d);
    // A rejected dialog leaves every setting unchanged.
    if (RunChartModal(d) != QDialog::Accepted)
        return;
    // MarginValue writes only on success, so a field that fails to parse keeps the old margin.
    TcPlotPreviewSettingsForm::MarginValue(d.PrintMarginLeftEdit, PrintMarginLeft);
    TcPlotPreviewSettingsForm::MarginValue(d.PrintMarginTopEdit, PrintMarginTop);
    TcPlotPreviewSettingsForm::MarginValue(d.PrintMarginRightEdit, PrintMarginRight);
    TcPlotPreviewSettingsForm::MarginValue(d.PrintMarginBottomEdit, PrintMarginBottom);
    PrintOrientation = d.LandscapeButton->isChecked() ? poLandscape : poPortrait;
    PrintDocumentName = d.PrintDocumentNameEdit->text();
    // Paper size is kept only on this form and is read by PaintSheet.
    PrintSize = d.PrintPaperSizeComboBox->currentIndex();
    if (iComponent) {
        iComponent->SetPrintMarginLeft(PrintMarginLeft);
        iComponent->SetPrintMarginTop(PrintMarginTop);
        iComponent->SetPrintMarginRight(PrintMarginRight);
        iComponent->SetPrintMarginBottom(PrintMarginBottom);
        iComponent->SetPrintOrientation(TcPrinterOrientation(PrintOrientation));
        iComponent->SetPrintDocumentName(PrintDocumentName);
    }
    UpdateCaption();
    Preview->update();
}

// The settings dialog.

TcPlotPreviewSettingsForm::TcPlotPreviewSettingsForm(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Settings"));
    auto* margin = new QGroupBox(QStringLiteral("Margin"), this);
    auto* marginLayout = new QFormLayout(margin);
    // Builds one labelled margin edit inside the Margin group box and returns it.
    const auto edit = [&](const char* name, const char* label) {
        auto* e = new QLineEdit(margin);
        e->setObjectName(QString::fromLatin1(name));
        marginLayout->addRow(new QLabel(QString::fromLatin1(label), margin), e);
        return e;
    };
    PrintMarginLeftEdit = edit("PrintMarginLeftEdit", "Left");
    PrintMarginTopEdit = edit("PrintMarginTopEdit", "Top");
    PrintMarginRightEdit = edit("PrintMarginRightEdit", "Right");
    PrintMarginBottomEdit = edit("PrintMarginBottomEdit", "Bottom");
    for (QLineEdit* e :
         {PrintMarginLeftEdit, PrintMarginTopEdit, PrintMarginRightEdit, PrintMarginBottomEdit})
        FMarginMarks.push_back(std::make_unique<TcRefusalMark>(e));
    auto* orientation = new QGroupBox(QStringLiteral("Orientation"), this);
    orientation->setObjectName(QStringLiteral("PrintOrientationRadioGroup"));
    auto* orientationLayout = new QVBoxLayout(orientation);
    PortraitButton = new QRadioButton(QStringLiteral("Portrait"), orientation);
    LandscapeButton = new QRadioButton(QStringLiteral("Landscape"), orientation);
    orientationLayout->addWidget(PortraitButton);
    orientationLayout->addWidget(LandscapeButton);
    orientationLayout->addStretch(1);
    PrintDocumentNameEdit = new QLineEdit(this);
    PrintDocumentNameEdit->setObjectName(QStringLiteral("PrintDocumentNameEdit"));
    PrintPaperSizeComboBox = new QComboBox(this);
    PrintPaperSizeComboBox->setObjectName(QStringLiteral("PrintPaperSizeComboBox"));
    PrintPaperSizeComboBox->addItems({QStringLiteral("Letter"), QStringLiteral("Legal"), QStringLiteral("A3"),
                                      QStringLiteral("A4"), QStringLiteral("A5")});
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    // Pressing Enter triggers OK, which runs the validating accept().
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, [this] { accept(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });

    auto* top = new QHBoxLayout;
    top->addWidget(margin);
    top->addWidget(orientation);
    auto* fields = new QFormLayout;
    fields->addRow(new QLabel(QStringLiteral("Document Name"), this), PrintDocumentNameEdit);
    fields->addRow(new QLabel(QStringLiteral("Paper Size"), this), PrintPaperSizeComboBox);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

bool TcPlotPreviewSettingsForm::MarginValue(const QLineEdit* Edit, double& Value)
{
    // Text that TextToFloat rejects (it throws EChartError), a non-finite number or a negative
    // number all fail; zero is accepted. Value is written only on success.
    double v = 0;
    try {
        v = TextToFloat(Edit->text());
    } catch (const EChartError&) {
        return false;
    }
    if (!std::isfinite(v) || v < 0)
        return false;
    Value = v;
    return true;
}

void TcPlotPreviewSettingsForm::accept()
{
    // Stops at the first invalid margin, marks it, focuses it and keeps the dialog open; later
    // fields are not checked until the next attempt.
    for (const auto& mark : FMarginMarks) {
        QLineEdit* e = mark->Field();
        double v = 0;
        if (!MarginValue(e, v)) {
            mark->Show(
                QStringLiteral("\"%1\" is not a margin in inches (a number of 0 or more)").arg(e->text()));
            e->setFocus();
            return;
        }
    }
    QDialog::accept();
}

bool TcPlotPreviewSettingsForm::MarginMarkedRefused(const QLineEdit* Edit) const
{
    // A linear search over the marks; an edit that has no mark counts as not refused.
    for (const auto& mark : FMarginMarks)
        if (mark->Field() == Edit)
            return mark->Showing();
    return false;
}

} // namespace chart
