/*
 * Hosts a chart in a Qt widget. FMaster owns every chart object by kind, and its change, insert
 * and remove callbacks route back into this component. Painting runs through iPaint:
 * PrepareForPaint computes ticks and the side-by-side layout, then the background is drawn, then
 * the layered objects clipped to data view 0, then the border and the outer objects, and last the
 * hint. Mouse input is resolved by HitObject and goes either to the hit object or, through the
 * object manager, to every focused object. A timer drives the hint's delayed show and hide. The
 * property table and three 24x24 image lists make up the rest of the component's state.
 */
#include "chart/view/PlotComponent.h"
#include "chart/component/CheckBox.h"
#include "chart/parts/PlotToolBar.h"
#include "chart/view/PopupMenu.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <algorithm>
#include <map>

namespace chart
{

using namespace fw;

namespace
{

// Null and non-axis objects give false. Axes that pass are kept out of the side layout and painted
// among the data view layers instead.
bool IsCartesianAxis(const TcPlotObject* o)
{
    auto* a = dynamic_cast<const TcPlotAxis*>(o);
    return a && a->CartesianStyle() != ipcsNone;
}

// The paint order key: Layer, then the kind letter; the sorted list puts a newer entry before equal
// keys. The layer is offset so that negative layers sort before positive ones.
QString LayerKey(int layer, char letter)
{
    // Fixed-width zero padding makes string order equal numeric order. Any int plus 3000000000 is
    // positive and fits in 11 digits: layer -5 gives "02999999995", layer 3 gives "03000000003",
    // and the smallest int gives "00852516352". The letter then orders kinds within one layer: A
    // filled limits, B the data view, C other limits, D Y axes, E X axes, F channels, G
    // annotations.
    return QString::number(static_cast<long long>(layer) + 3000000000LL)
               .rightJustified(11, QLatin1Char('0')) +
           QLatin1Char(letter);
}

// Restores the clip on every exit of one layer's drawing.
struct ClipScope {
    // Held by reference, so the canvas must outlive the scope.
    TCanvas& canvas;
    ClipScope(TCanvas& c, const TRect& r) : canvas(c) { canvas.SetClipRect(r); }
    // ResetClip drops all clipping rather than restoring an earlier clip, so no clip set before
    // the scope survives it.
    ~ClipScope() { canvas.ResetClip(); }
};

} // namespace

// The defaults set here (500x200, black, lowered border, automatic frame rate, users may edit
// objects) match the defaults declared in ClassTable.
TcPlotComponent::TcPlotComponent(QWidget* parent) : TcCustomComponent(parent)
{
    SetBounds(Left(), Top(), 500, 200);
    SetBackGroundColor(clBlack);
    SetBorderStyle(ibsLowered);
    SetUpdateFrameRate(60);
    SetAutoFrameRate(true);
    // FMaster must exist before its callbacks are set. The destructor clears these callbacks again
    // before releasing it.
    FMaster = std::make_unique<TcPlotMasterManager>(this);
    FMaster->OnChange = [this](TcPersistent* s) { DoObjectChange(s); };
    FMaster->OnRemove = [this](TcPersistent* s) { DoObjectRemove(s); };
    FMaster->OnInsert = [this](TcPersistent* s) { DoObjectAdd(s); };
    FMaster->OnInvalidateNow = [this](TcPersistent*) { RepaintNow(); };
    // The popup menu is filled by ShowPopupMenu each time it opens.
    FPopupMenu.OnPopup = [this](TcPopupMenu& m) { ShowPopupMenu(this, m); };
    // Each of the three image lists (indices 0 to 2) starts at 24x24. The first image added
    // resizes a list to that image's size.
    for (auto& list : FImageList)
        list = std::make_unique<TCustomImageList>(24, 24);
    FMaster->SetUserCanEditObjects(true);
    FAnnotationDefaultFont.SetColor(clWhite);
    // The component's single internal timer is used only for the hint. Both the pause before
    // showing and the pause before hiding end in HintTimerExpired.
    OnInternalTimer = [this](TcVCLComponent*) { HintTimerExpired(); };
    // Click focus is needed for key presses to reach iKeyDown. iMouseDown also calls SetFocus
    // itself.
    setFocusPolicy(Qt::ClickFocus);
}

const TPropertyTable& TcPlotComponent::PropertyTable() const
{
    return ClassTable();
}

// Built once, on the first call, as a function-local static. It chains to TcComponent's table as
// its parent. Each entry binds a property name to a getter, a setter and a default; enum entries
// also list their value names in enum order.
const TPropertyTable& TcPlotComponent::ClassTable() // NOLINT(readability-function-size): a table
{
    using P = TcPlotComponent;
    static const TPropertyTable table = [] {
        TPropertyTable t(&TcComponent::ClassTable());
        // These three value names are shared by the four annotation reference entries further
        // down.
        const QStringList individual = {"ipriDataView", "ipriChannel", "ipriAuto"};
        // The inherited AutoFrameRate default is replaced by "1" because the constructor turns the
        // automatic frame rate on.
        t.Redeclare("AutoFrameRate", QStringLiteral("1"));
        AddPlacementEntries(t, 500, 200);
        AddTabStopEntry(t, false);
        t.Ordinal("BackGroundColor", "TColor", &P::BackGroundColor, &P::SetBackGroundColor, clBlack);
        t.Enum("BorderStyle", "TcBevelStyle", &P::BorderStyle, &P::SetBorderStyle, ibsLowered,
               {"ibsNone", "ibsRaised", "ibsLowered"});
        t.Ordinal("DataViewZHorz", "Integer", &P::DataViewZHorz, &P::SetDataViewZHorz, 1);
        t.Ordinal("DataViewZVert", "Integer", &P::DataViewZVert, &P::SetDataViewZVert, 1);
        t.Boolean("XYAxesReverse", &P::XYAxesReverse, &P::SetXYAxesReverse, false);
        t.Boolean("UserCanEditObjects", &P::UserCanEditObjects, &P::SetUserCanEditObjects, true);
        t.Boolean("UserCanAddRemoveChannels", &P::UserCanAddRemoveChannels, &P::SetUserCanAddRemoveChannels,
                  false);
        // The four outer margins are stored as FOuterMargin[0..3] for left, top, right and bottom,
        // and Layout adds them to each side's gap.
        t.Ordinal("OuterMarginLeft", "Integer", &P::OuterMarginLeft, &P::SetOuterMarginLeft, 5)
            .Range(-1000, 1000);
        t.Ordinal("OuterMarginTop", "Integer", &P::OuterMarginTop, &P::SetOuterMarginTop, 5)
            .Range(-1000, 1000);
        t.Ordinal("OuterMarginRight", "Integer", &P::OuterMarginRight, &P::SetOuterMarginRight, 5)
            .Range(-1000, 1000);
        t.Ordinal("OuterMarginBottom", "Integer", &P::OuterMarginBottom, &P::SetOuterMarginBottom, 5)
            .Range(-1000, 1000);
        t.Enum("PrintOrientation", "TPrinterOrientation", &P::PrintOrientation, &P::SetPrintOrientation,
               poLandscape, {"poPortrait", "poLandscape"});
        t.Float("PrintMarginLeft", &P::PrintMarginLeft, &P::SetPrintMarginLeft, 1).Range(-1000, 1000);
        t.Float("PrintMarginTop", &P::PrintMarginTop, &P::SetPrintMarginTop, 1).Range(-1000, 1000);
        t.Float("PrintMarginRight", &P::PrintMarginRight, &P::SetPrintMarginRight, 1).Range(-1000, 1000);
        t.Float("PrintMarginBottom", &P::PrintMarginBottom, &P::SetPrintMarginBottom, 1).Range(-1000, 1000);
        t.Boolean("PrintShowDialog", &P::PrintShowDialog, &P::SetPrintShowDialog, true);
        t.String("PrintDocumentName", &P::PrintDocumentName, &P::SetPrintDocumentName,
                 QStringLiteral("Untitled"));
        t.String("PrinterName", &P::PrinterName, &P::SetPrinterName, QString());
        t.Ordinal("HintsPause", "Integer", &P::HintsPause, &P::SetHintsPause, 500);
        t.Ordinal("HintsHidePause", "Integer", &P::HintsHidePause, &P::SetHintsHidePause, 2500);
        t.Boolean("HintsShow", &P::HintsShow, &P::SetHintsShow, true);
        t.Object("HintsFont", "TFont", &P::HintsFont);
        t.Enum("EditorFormStyle", "TcPlotFormStyle", &P::EditorFormStyle, &P::SetEditorFormStyle, ipfsModal,
               {"ipfsModal", "ipfsStayOnTop"});
        t.Enum("CopyToClipBoardFormat", "TcPlotExportFormat", &P::CopyToClipBoardFormat,
               &P::SetCopyToClipBoardFormat, ipefMetaFile, {"ipefMetaFile", "ipefBitmap", "ipefJPEG"});
        t.Boolean("TitleVisible", &P::TitleVisible, &P::SetTitleVisible, false);
        t.String("TitleText", &P::TitleText, &P::SetTitleText, QString());
        t.Object("TitleFont", "TFont", &P::TitleFont);
        t.Float("TitleMargin", &P::TitleMargin, &P::SetTitleMargin, 0).Range(-1000, 1000);
        t.String("LogFileName", &P::LogFileName, &P::SetLogFileName, QString());
        t.Ordinal("LogBufferSize", "Integer", &P::LogBufferSize, &P::SetLogBufferSize, 0);
        // A null setter leaves LoggingActive readable but not writable through the table.
        t.Boolean("LoggingActive", &P::LoggingActive, nullptr, false);
        t.Object("AnnotationDefaultFont", "TFont", &P::AnnotationDefaultFont);
        t.Enum("AnnotationDefaultBrushStlye", "TBrushStyle", &P::AnnotationDefaultBrushStlye,
               &P::SetAnnotationDefaultBrushStlye, bsSolid, BrushStyleNames());
        t.Ordinal("AnnotationDefaultBrushColor", "TColor", &P::AnnotationDefaultBrushColor,
                  &P::SetAnnotationDefaultBrushColor, clWhite);
        t.Enum("AnnotationDefaultPenStlye", "TPenStyle", &P::AnnotationDefaultPenStlye,
               &P::SetAnnotationDefaultPenStlye, psSolid, PenStyleNames());
        t.Ordinal("AnnotationDefaultPenColor", "TColor", &P::AnnotationDefaultPenColor,
                  &P::SetAnnotationDefaultPenColor, clWhite);
        t.Ordinal("AnnotationDefaultPenWidth", "Integer", &P::AnnotationDefaultPenWidth,
                  &P::SetAnnotationDefaultPenWidth, 1)
            .Range(0, 100);
        t.Enum("AnnotationDefaultReference", "TcPlotReferenceType", &P::AnnotationDefaultReference,
               &P::SetAnnotationDefaultReference, iprtDataView,
               {"iprtDataView", "iprtChannel", "iprtXChannelYDataView", "iprtXDataViewYChannel"});
        // The template index 0 to 3 selects one slot of FAnnotationDefaultRef. AddAnnotation
        // copies that slot into the same index of each new annotation.
        t.Enum("AnnotationDefaultReferencePositionX", "TcPlotReferenceIndividual",
               &P::AnnotationDefaultReferenceOf<0>, &P::SetAnnotationDefaultReferenceOf<0>, ipriAuto,
               individual);
        t.Enum("AnnotationDefaultReferencePositionY", "TcPlotReferenceIndividual",
               &P::AnnotationDefaultReferenceOf<1>, &P::SetAnnotationDefaultReferenceOf<1>, ipriAuto,
               individual);
        t.Enum("AnnotationDefaultReferenceSizeX", "TcPlotReferenceIndividual",
               &P::AnnotationDefaultReferenceOf<2>, &P::SetAnnotationDefaultReferenceOf<2>, ipriAuto,
               individual);
        t.Enum("AnnotationDefaultReferenceSizeY", "TcPlotReferenceIndividual",
               &P::AnnotationDefaultReferenceOf<3>, &P::SetAnnotationDefaultReferenceOf<3>, ipriAuto,
               individual);
        t.Boolean("ClipAnnotationsToAxes", &P::ClipAnnotationsToAxes, &P::SetClipAnnotationsToAxes, true);
        t.Boolean("BackGroundGradientEnabled", &P::BackGroundGradientEnabled,
                  &P::SetBackGroundGradientEnabled, false);
        t.Enum("BackGroundGradientDirection", "TcFillDirection", &P::BackGroundGradientDirection,
               &P::SetBackGroundGradientDirection, ifdTopBottom,
               {"ifdTopBottom", "ifdBottomTop", "ifdLeftRight", "ifdRightLeft", "ifdTopLeftBottomRight",
                "ifdBottomRightTopLeft", "ifdBottomLeftTopRight", "ifdTopRightBottomLeft", "ifdRectangleOut",
                "ifdRectangleIn", "ifdCircleOut", "ifdCircleIn"});
        t.Ordinal("BackGroundGradientStartColor", "TColor", &P::BackGroundGradientStartColor,
                  &P::SetBackGroundGradientStartColor, 0xFF0000);
        t.Ordinal("BackGroundGradientStopColor", "TColor", &P::BackGroundGradientStopColor,
                  &P::SetBackGroundGradientStopColor, 0);
        t.Enum("DataFileColumnSeparator", "TcPlotDataFileColumnSeparator", &P::DataFileColumnSeparator,
               &P::SetDataFileColumnSeparator, ipdfcsTab, {"ipdfcsTab", "ipdfcsComma"});
        t.Enum("DataFileFormat", "TcPlotDataFileFormat", &P::DataFileFormat, &P::SetDataFileFormat, ipdffText,
               {"ipdffText", "ipdffCompactInterval"});
        t.String("DefaultSaveImageDirectory", &P::DefaultSaveImageDirectory, &P::SetDefaultSaveImageDirectory,
                 QString());
        t.Enum("DefaultSaveImageFormat", "TcPlotImageFormatStyle", &P::DefaultSaveImageFormat,
               &P::SetDefaultSaveImageFormat, ipifBitmap,
               {"ipifBitmap", "ipifEnhancedMetaFile", "ipifJPEG", "ipifPNG"});
        t.String("DefaultPropertyDirectory", &P::DefaultPropertyDirectory, &P::SetDefaultPropertyDirectory,
                 QString());
        t.String("DefaultDataDirectory", &P::DefaultDataDirectory, &P::SetDefaultDataDirectory, QString());
        t.String("DefaultAnnotationDirectory", &P::DefaultAnnotationDirectory,
                 &P::SetDefaultAnnotationDirectory, QString());
        t.Boolean("DifferentialPropertySave", &P::DifferentialPropertySave, &P::SetDifferentialPropertySave,
                  false);
        return t;
    }();
    return table;
}

// Unlike the margin and gradient direction setters, this one invalidates even when the value is
// unchanged.
void TcPlotComponent::SetClipAnnotationsToAxes(bool v)
{
    FClipAnnotationsToAxes = v;
    InvalidateChange();
}

// With no label 0 the title font falls back to the component's own font, so a caller always gets a
// font object.
TFont& TcPlotComponent::TitleFont()
{
    return TitleLabel() ? TitleLabel()->Font() : Font();
}

namespace
{
const QString ImageListIndexError = QStringLiteral("ImageList Index must be 0-2");
// Writes the message only when the caller passed an Error pointer, and always returns false so
// callers can write return Refuse(...).
bool Refuse(QString* Error, const QString& text)
{
    if (Error)
        *Error = text;
    return false;
}
} // namespace

// Indices outside 0 to 2 are refused through Refuse and change nothing.
bool TcPlotComponent::ImageListClear(int Index, QString* Error)
{
    if (Index < 0 || Index > 2)
        return Refuse(Error, ImageListIndexError);
    FImageList[Index]->Clear();
    InvalidateChange();
    return true;
}

// The first image sets the list's size. A later image smaller in both dimensions is centred on a
// canvas of the list's size; for a 24x24 list a 16x16 image is drawn at offset (4,4). An image
// whose width and height both differ from the list's, without being smaller in both, is refused.
bool TcPlotComponent::ImageListAdd(int Index, const QImage& Bitmap, QString* Error)
{
    if (Index < 0 || Index > 2)
        return Refuse(Error, ImageListIndexError);
    if (Bitmap.isNull())
        return Refuse(Error, QStringLiteral("Image is empty"));
    TCustomImageList& list = *FImageList[Index];
    QImage image = Bitmap.convertToFormat(QImage::Format_ARGB32);
    // The bottom-left pixel is the colour key. It is read before centring, so the centring fill
    // uses the same key and the loop below also makes that padding transparent.
    const QRgb transparent = image.pixel(0, image.height() - 1);
    if (list.Count() == 0) {
        list.SetSize(image.width(), image.height());
    } else if (image.width() < list.Width() && image.height() < list.Height()) {
        QImage centred(list.Width(), list.Height(), QImage::Format_ARGB32);
        centred.fill(transparent);
        QPainter p(&centred);
        p.drawImage((list.Width() - image.width()) / 2, (list.Height() - image.height()) / 2, image);
        p.end();
        image = centred;
    } else if (image.width() != list.Width() && image.height() != list.Height()) {
        return Refuse(
            Error, QStringLiteral("Image Width and Height must be the same as other images, or both smaller, "
                                  "or both larger"));
    }
    // Every pixel exactly equal to the key becomes fully transparent black. Any other pixel keeps
    // its colour and alpha.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == transparent)
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
    list.Add(image);
    InvalidateChange();
    return true;
}

bool TcPlotComponent::ImageListLoadFromResourceName(int Index, const QString& ResName, QString* Error)
{
    if (Index < 0 || Index > 2)
        return Refuse(Error, ImageListIndexError);
    // The name is looked up in the Qt resource system under the ":/" prefix. An empty name, or a
    // resource that does not load as an image, is refused.
    const QImage picture(QStringLiteral(":/") + ResName);
    if (ResName.isEmpty() || picture.isNull())
        return Refuse(Error, QStringLiteral("Resource %1 not found").arg(ResName));
    return ImageListAdd(Index, picture, Error);
}

bool TcPlotComponent::ImageListLoadFromResourceID(int Index, int ResID, QString* Error)
{
    // The number is used as a decimal resource name, so 101 loads ":/101".
    return ImageListLoadFromResourceName(Index, QString::number(ResID), Error);
}

TcPlotComponent::~TcPlotComponent()
{
    // Cached pointers are cleared first so that nothing still points at objects the teardown below
    // frees.
    FMouseDownObject = nullptr;
    FAxesCollisionList.clear();
    if (FMaster->ObjectManager())
        FMaster->ObjectManager()->ShutDownSetup();
    // Detaching the callbacks before FMaster.reset keeps removals during the reset from calling
    // DoObjectRemove and the other handlers on this component while it is being destroyed.
    FMaster->OnChange = nullptr;
    FMaster->OnRemove = nullptr;
    FMaster->OnInsert = nullptr;
    FMaster->OnInvalidateNow = nullptr;
    FMaster.reset();
}

// Object kinds.

#define CHART_KIND_IMPL(Kind, Plural, ManagerCall)                                                           \
    int TcPlotComponent::Add##Kind()                                                                         \
    {                                                                                                        \
        return FMaster->Add##Kind();                                                                         \
    }                                                                                                        \
    void TcPlotComponent::Delete##Kind(int Index)                                                            \
    {                                                                                                        \
        FreeObject(FMaster->ManagerCall()->Item(Index));                                                     \
        RepaintNow();                                                                                        \
    }                                                                                                        \
    void TcPlotComponent::RemoveAll##Plural()                                                                \
    {                                                                                                        \
        FMaster->ManagerCall()->Clear();                                                                     \
        RepaintNow();                                                                                        \
    }
// Each expansion defines Add, Delete and RemoveAll for one kind. Add returns the manager's new
// index. Delete frees the object at Index through FreeObject and repaints at once. RemoveAll
// clears that kind's manager and repaints.
CHART_KIND_IMPL(ToolBar, ToolBars, ToolBarManager)
CHART_KIND_IMPL(Legend, Legends, LegendManager)
CHART_KIND_IMPL(Table, Tables, TableManager)
CHART_KIND_IMPL(XAxis, XAxes, XAxisManager)
CHART_KIND_IMPL(YAxis, YAxes, YAxisManager)
CHART_KIND_IMPL(DataView, DataViews, DataViewManager)
CHART_KIND_IMPL(DataCursor, DataCursors, DataCursorManager)
CHART_KIND_IMPL(Limit, Limits, LimitManager)
CHART_KIND_IMPL(Channel, Channels, ChannelManager)
#undef CHART_KIND_IMPL

int TcPlotComponent::AddAnnotation()
{
    // The new annotation takes the component's current default brush, pen, reference settings and
    // font. Changing the defaults later does not touch annotations that already exist.
    const int index = FMaster->AddAnnotation();
    TcPlotAnnotation* a = GetAnnotation(index);
    a->SetBrushStyle(FAnnotationDefaultBrushStyle);
    a->SetBrushColor(FAnnotationDefaultBrushColor);
    a->SetPenStyle(FAnnotationDefaultPenStyle);
    a->SetPenColor(FAnnotationDefaultPenColor);
    a->SetPenWidth(FAnnotationDefaultPenWidth);
    a->SetReference(FAnnotationDefaultReference);
    a->SetReferenceOf<0>(FAnnotationDefaultRef[0]);
    a->SetReferenceOf<1>(FAnnotationDefaultRef[1]);
    a->SetReferenceOf<2>(FAnnotationDefaultRef[2]);
    a->SetReferenceOf<3>(FAnnotationDefaultRef[3]);
    a->Font().Assign(FAnnotationDefaultFont);
    return index;
}
void TcPlotComponent::DeleteAnnotation(int Index)
{
    FreeObject(FMaster->AnnotationManager()->Item(Index));
    RepaintNow();
}
void TcPlotComponent::RemoveAllAnnotations()
{
    FMaster->AnnotationManager()->Clear();
    RepaintNow();
}

// Adds an original-to-replacement string pair and returns its index. Unlike the delete methods,
// this does not repaint.
int TcPlotComponent::AddTranslation(const QString& OriginalString, const QString& ReplacementString)
{
    TcPlotTranslationManager& list = *FMaster->TranslationManager();
    const int index = list.Add();
    list.Item(index)->SetOriginalString(OriginalString);
    list.Item(index)->SetReplacementString(ReplacementString);
    return index;
}

void TcPlotComponent::DeleteTranslation(int Index)
{
    // Translations are removed by index through the manager's Delete, not through FreeObject as
    // chart objects are.
    FMaster->TranslationManager()->Delete(Index);
    RepaintNow();
}

void TcPlotComponent::RemoveAllTranslations()
{
    FMaster->TranslationManager()->Clear();
    RepaintNow();
}

int TcPlotComponent::AddLabel()
{
    return FMaster->AddLabel();
}

void TcPlotComponent::DeleteLabel(int Index)
{
    // Label 0 is the title label that TitleLabel and the Title properties use, so deleting it
    // throws. Other labels are freed without a repaint.
    if (Index == 0)
        throw EChartError(QStringLiteral("Label Index 0 can not be Deleted (Resevered for Title)"));
    FreeObject(FMaster->LabelManager()->Item(Index));
}

void TcPlotComponent::RemoveAllLabels()
{
    // Frees label 1 repeatedly until only the title is left. The loop ends only because each
    // FreeObject takes the label out of the manager and lowers Count.
    while (FMaster->LabelManager()->Count() > 1)
        FreeObject(FMaster->LabelManager()->Item(1));
}

TcPlotChannelCustom* TcPlotComponent::GetChannelByName(const QString& Name) const
{
    // The result is cast to TcPlotChannelCustom without a check, so the channel manager is relied
    // on to hold only that type.
    return static_cast<TcPlotChannelCustom*>(FMaster->ChannelManager()->GetObjectByName(Name));
}

void TcPlotComponent::DisableLayoutManager()
{
    FMaster->LayoutManager()->SetEnabled(false);
}
void TcPlotComponent::EnableLayoutManager()
{
    FMaster->LayoutManager()->SetEnabled(true);
}

void TcPlotComponent::RefreshLayoutManager()
{
    // Switches the layout manager off and on, so that whatever the manager does on being enabled
    // runs again.
    DisableLayoutManager();
    EnableLayoutManager();
}

void TcPlotComponent::SetAllTracking(bool Value)
{
    // Applies the same tracking flag to every X axis and then to every Y axis.
    for (int i = 0; i < XAxisCount(); ++i)
        GetXAxis(i)->SetTrackingEnabled(Value);
    for (int i = 0; i < YAxisCount(); ++i)
        GetYAxis(i)->SetTrackingEnabled(Value);
}

TCustomImageList* TcPlotComponent::ImageList(int Index)
{
    // Unlike the ImageList... methods, an index out of range gives null here instead of an error
    // message.
    return Index >= 0 && Index <= 2 ? FImageList[Index].get() : nullptr;
}

// Settings.

int TcPlotComponent::DataViewZHorz() const
{
    // The horizontal and vertical data view entries of the layout manager carry these z-orders,
    // which place the data view among the side bands.
    return FMaster->LayoutManager()->DataViewHorz()->ZOrder();
}
void TcPlotComponent::SetDataViewZHorz(int v)
{
    FMaster->LayoutManager()->DataViewHorz()->SetZOrder(v);
}
int TcPlotComponent::DataViewZVert() const
{
    return FMaster->LayoutManager()->DataViewVert()->ZOrder();
}
void TcPlotComponent::SetDataViewZVert(int v)
{
    FMaster->LayoutManager()->DataViewVert()->SetZOrder(v);
}

void TcPlotComponent::SetMargin(int side, int v)
{
    // An unchanged value returns early, so no invalidation happens.
    if (FOuterMargin[side] == v)
        return;
    FOuterMargin[side] = v;
    InvalidateChange();
}

TcPlotLabel* TcPlotComponent::TitleLabel() const
{
    // Label 0 is the title. With no labels the title getters return empty values and the setters
    // do nothing.
    return FMaster->LabelManager()->Count() > 0 ? FMaster->LabelManager()->GetItem(0) : nullptr;
}

bool TcPlotComponent::TitleVisible() const
{
    return TitleLabel() && TitleLabel()->Visible();
}
void TcPlotComponent::SetTitleVisible(bool v)
{
    if (TcPlotLabel* l = TitleLabel())
        l->SetVisible(v);
}
QString TcPlotComponent::TitleText() const
{
    return TitleLabel() ? TitleLabel()->Caption() : QString();
}
void TcPlotComponent::SetTitleText(const QString& v)
{
    if (TcPlotLabel* l = TitleLabel())
        l->SetCaption(v);
}
double TcPlotComponent::TitleMargin() const
{
    // The title margin is stored as the bottom margin of label 0.
    return TitleLabel() ? TitleLabel()->MarginBottom() : 0;
}
void TcPlotComponent::SetTitleMargin(double v)
{
    if (TcPlotLabel* l = TitleLabel())
        l->SetMarginBottom(v);
}

void TcPlotComponent::SetBackGroundGradientEnabled(bool v)
{
    FGradientEnabled = v;
    InvalidateChange();
}
void TcPlotComponent::SetBackGroundGradientDirection(TcFillDirection v)
{
    // Only the direction setter skips unchanged values; the other gradient setters always
    // invalidate.
    if (v == FGradientDirection)
        return;
    FGradientDirection = v;
    InvalidateChange();
}
void TcPlotComponent::SetBackGroundGradientStartColor(TColor v)
{
    FGradientStartColor = v;
    InvalidateChange();
}
void TcPlotComponent::SetBackGroundGradientStopColor(TColor v)
{
    FGradientStopColor = v;
    InvalidateChange();
}

// Loading bracket.

void TcPlotComponent::BeginLoading()
{
    // Opens the load bracket that Loaded closes: loading flag on, layout manager off, updates
    // held. FLoadUpdateDepth records that BeginUpdate ran here.
    BeginLoad();
    DisableLayoutManager();
    BeginUpdate();
    ++FLoadUpdateDepth;
}

void TcPlotComponent::Loaded()
{
    // Toolbar 0 and the title share a band only by accident: the toolbar moves one band out.
    if (ToolBarCount() > 0 && LabelCount() > 0) {
        // Example: toolbar 0 and label 0 both horizontal with z-order 0; the toolbar moves to
        // z-order 1, so each gets its own band.
        TcPlotToolBar* bar = GetToolBar(0);
        TcPlotLabel* label = GetLabel(0);
        if (bar->Horizontal() == label->Horizontal() && bar->ZOrder() == label->ZOrder())
            bar->SetZOrder(bar->ZOrder() + 1);
    }
    TcCustomComponent::Loaded();
    // The layout manager is enabled after the inherited Loaded has run.
    EnableLayoutManager();
    // A single EndUpdate runs, and the depth is reset to 0, only when BeginLoading started the
    // update. A load that did not come through BeginLoading ends no update.
    if (FLoadUpdateDepth > 0) {
        FLoadUpdateDepth = 0;
        EndUpdate();
    }
}

// Notifications and events.

bool TcPlotComponent::KindFiresEvents(const TcPlotObject* o) const
{
    // Toolbars and labels raise no add or remove events.
    return !dynamic_cast<const TcPlotToolBar*>(o) && !dynamic_cast<const TcPlotLabel*>(o);
}

void TcPlotComponent::DoObjectAdd(TcPersistent* Sender)
{
    auto* o = dynamic_cast<TcPlotObject*>(Sender);
    // Additions during loading raise no events. The index passed to handlers is the object's index
    // within its own kind, from KindIndex; a negative index raises nothing.
    if (!o || !KindFiresEvents(o) || IsLoading())
        return;
    const int index = FMaster->KindIndex(o);
    if (index < 0)
        return;
    if (OnAddObject)
        OnAddObject(o, index);
    // A channel raises the generic event first and then the channel-specific one with the same
    // index.
    if (OnAddChannel && dynamic_cast<TcPlotChannelCustom*>(o))
        OnAddChannel(index);
}

void TcPlotComponent::DoObjectRemove(TcPersistent* Sender)
{
    auto* o = dynamic_cast<TcPlotObject*>(Sender);
    if (!o)
        return;
    // The cached pointers are cleared for every removed object, including while loading and for
    // toolbars and labels, so later mouse and hint code never uses a freed object.
    if (FMouseDownObject == o)
        FMouseDownObject = nullptr;
    if (FLastMouseOverObject == o)
        FLastMouseOverObject = nullptr;
    if (FLastMouseClickObject == o)
        FLastMouseClickObject = nullptr;
    if (FLastHintObject == o)
        FLastHintObject = nullptr;
    if (!KindFiresEvents(o) || IsLoading())
        return;
    const int index = FMaster->KindIndex(o);
    if (index < 0)
        return;
    if (OnRemoveObject)
        OnRemoveObject(o, index);
    if (OnRemoveChannel && dynamic_cast<TcPlotChannelCustom*>(o))
        OnRemoveChannel(index);
}

void TcPlotComponent::DoPlotEvent(TcPlotEvent& Event)
{
    // Plot events are dropped while loading and when no handler is set.
    if (IsLoading() || !OnPlotEvent)
        return;
    OnPlotEvent(Event);
}

bool TcPlotComponent::AxesCollisionTestAdd(const TRect& r)
{
    // Uses strict comparisons, so rectangles that only touch do not overlap. A rectangle with
    // Right 10 and another with Left 10 both pass this test.
    for (const TRect& taken : FAxesCollisionList)
        if (r.Left < taken.Right && taken.Left < r.Right && r.Top < taken.Bottom && taken.Top < r.Bottom)
            return false;
    // The first rectangle is always accepted. Every later one must also lie fully inside data view
    // 0's draw rectangle. The list is cleared at the start of each iPaint.
    if (!FAxesCollisionList.empty() && DataViewCount() > 0) {
        const TRect d = GetDataView(0)->DrawRect();
        if (r.Left < d.Left || r.Top < d.Top || r.Right > d.Right || r.Bottom > d.Bottom)
            return false;
    }
    FAxesCollisionList.push_back(r);
    return true;
}

// Layout.

void TcPlotComponent::CalcAllTicks(TCanvas& Canvas)
{
    // X axes first, then Y axes. Layout reads the results through each axis's required size.
    for (int i = 0; i < XAxisCount(); ++i)
        GetXAxis(i)->CalcTicks(Canvas);
    for (int i = 0; i < YAxisCount(); ++i)
        GetYAxis(i)->CalcTicks(Canvas);
}

namespace
{

using LayoutList = std::vector<TcPlotLayoutObject*>;

// What one side of the plot needs: the end margins its objects ask of the neighbouring sides and the
// thickness of each z-order band.
struct SideInfo {
    // startMargin and stopMargin are the largest end margins of the side's objects that are not
    // stacked at that end. thickness is the sum of all band thicknesses.
    int startMargin = 0, stopMargin = 0, thickness = 0;
    std::map<int, int> band;
    // A z-order with no band gives thickness 0.
    int Band(int z) const
    {
        const auto it = band.find(z);
        return it != band.end() ? it->second : 0;
    }
};

void CollectVisible(LayoutList& out, const TcSortedKeyList<TcPlotLayoutObject*>& side)
{
    // Keeps the manager's sorted order, which the stacking below relies on. Hidden objects take no
    // space.
    out.clear();
    for (int i = 0; i < side.Count(); ++i)
        if (side.Item(i)->Visible())
            out.push_back(side.Item(i));
}

// Marks which objects stack with their neighbour (same z-order, or forced) and measures the side.
SideInfo AnalyseSide(LayoutList& list, TCanvas& Canvas)
{
    SideInfo s;
    // Stacked flags are rebuilt from scratch on every layout.
    for (auto* o : list) {
        o->SetStartStacked(false);
        o->SetStopStacked(false);
    }
    TcPlotLayoutObject* previous = nullptr;
    int previousZ = -1;
    for (auto* o : list) {
        // Cartesian axes sit inside the plot, so they get no flags, margin or band.
        if (IsCartesianAxis(o))
            continue;
        // A forced object is stacked at both ends and becomes the previous object, but previousZ
        // is not updated, so the next object compares with the z-order from before the forced
        // object.
        if (o->ForceStacking()) {
            o->SetStartStacked(true);
            o->SetStopStacked(true);
            previous = o;
        } else if (o->ZOrder() == previousZ) {
            o->SetStartStacked(true);
            if (previous)
                previous->SetStopStacked(true);
            previous = o;
        } else {
            previous = o;
            previousZ = o->ZOrder();
        }
    }
    for (auto* o : list) {
        if (IsCartesianAxis(o))
            continue;
        const int margin = o->GetRequiredEndMargin(Canvas);
        if (!o->StartStacked())
            s.startMargin = std::max(s.startMargin, margin);
        if (!o->StopStacked())
            s.stopMargin = std::max(s.stopMargin, margin);
        // A band is as thick as its thickest member. A toolbar of 36 and a label of 20 on z-order
        // 0 make a band of 36; an axis of 30 on z-order 1 brings the side to 66.
        int& band = s.band[o->ZOrder()];
        band = std::max(band, o->GetRequiredSize(Canvas));
    }
    for (const auto& [z, t] : s.band)
        s.thickness += t;
    return s;
}

// Sets the object's extent from a to c across (left-right) or along (top-bottom).
void Place(TcPlotLayoutObject* o, int a, int c, bool across)
{
    // Only one pair of coordinates changes; the other pair keeps what earlier placing set.
    TRect r = o->DrawRect();
    if (across) {
        r.Left = a;
        r.Right = c;
    } else {
        r.Top = a;
        r.Bottom = c;
    }
    o->SetDrawRect(r);
}

// Stacks the objects band by band away from the plot's edge, towards smaller coordinates when
// direction is -1.
template <class It>
void StackBands(It first, It last, const SideInfo& side, int edge, int direction, bool across)
{
    // pos moves by the previous band's thickness only when the z-order changes, so objects of one
    // z-order share a band. Example: edge 100, direction -1, bands 36 for z 0 and 20 for z 1 place
    // z 0 at [64,100] and z 1 at [44,64].
    int pos = edge, thickness = 0, z = 0;
    bool firstBand = true;
    for (It it = first; it != last; ++it) {
        TcPlotLayoutObject* o = *it;
        if (firstBand || o->ZOrder() != z) {
            pos += direction * thickness;
            thickness = side.Band(o->ZOrder());
            z = o->ZOrder();
            firstBand = false;
        }
        if (direction < 0)
            Place(o, pos - thickness, pos, across);
        else
            Place(o, pos, pos + thickness, across);
    }
}

// The top side: as StackBands upwards, the first object that is not an axis moved up by Q, and a
// tool bar at the top border.
void StackTop(const LayoutList& list, const SideInfo& side, int edge, int Q, int border, TCanvas& Canvas)
{
    // Q is subtracted once, before the first object that is not an axis, so axes stay against the
    // plot and the rest move up by Q.
    int pos = edge, thickness = 0, z = 0;
    bool first = true, movedQ = false;
    for (auto* o : list) {
        if (!movedQ && !dynamic_cast<TcPlotAxis*>(o)) {
            pos -= Q;
            movedQ = true;
        }
        if (first || o->ZOrder() != z) {
            pos -= thickness;
            thickness = side.Band(o->ZOrder());
            z = o->ZOrder();
            first = false;
        }
        Place(o, pos - thickness, pos, false);
        // A toolbar's band placement is replaced by its required size measured down from the
        // border. With border 2 and small buttons it spans 2 to 30.
        if (dynamic_cast<TcPlotToolBar*>(o))
            Place(o, border, o->GetRequiredSize(Canvas) + border, false);
    }
}

} // namespace

// Sets each object's extent along its side. Side stacking has already set the extent across.
void TcPlotComponent::PlaceAlongDataView(const TRect& d, int b)
{
    TcPlotLayoutManager* lm = FMaster->LayoutManager();
    // Rounding goes through RoundHalfEven.
    auto round = [](double v) { return int(RoundHalfEven(v)); };
    for (int i = 0; i < lm->Count(); ++i) {
        TcPlotLayoutObject* o = lm->GetItem(i);
        // Data views are skipped here; Layout sets their rectangle itself.
        if (dynamic_cast<TcPlotDataView*>(o) || dynamic_cast<TcPlotDataViewLayout*>(o))
            continue;
        const double start = o->StartPercent() / 100, stop = o->StopPercent() / 100;
        const bool isToolBar = dynamic_cast<TcPlotToolBar*>(o) != nullptr;
        const bool isLabel = dynamic_cast<TcPlotLabel*>(o) != nullptr;
        const bool isBand =
            dynamic_cast<TcPlotLegend*>(o) || dynamic_cast<TcPlotTable*>(o) || dynamic_cast<TcPlotAxis*>(o);
        if (o->IsHorz()) {
            if (isToolBar) {
                // A horizontal toolbar spans the component's width inside the border. With Width
                // 500, b 2 and 0 to 100 percent, W is 496 and the toolbar runs from 2 to 497.
                const int W = Width() - 2 * b;
                Place(o, round(start * W) + b, round(stop * W) + b - 1, true);
            } else if (isLabel) {
                // Labels use the outer margins instead of the data view. Horizontal objects of
                // kinds other than toolbar, label, legend, table or axis are not placed along
                // here.
                const int W = Width() - b - FOuterMargin[0] - FOuterMargin[2];
                Place(o, round(start * W) + b + FOuterMargin[0], round(stop * W) + b + FOuterMargin[0], true);
            } else if (isBand) {
                const int W = d.Width();
                Place(o, round(W * start) + d.Left, round(W * stop) + d.Left, true);
            }
        } else if (isBand || isLabel) {
            // Vertical extents are measured up from the data view's bottom. With H 200, d.Bottom
            // 300 and 0 to 50 percent, the object runs from 200 to 300. Vertical toolbars are not
            // placed here.
            const int H = d.Height();
            Place(o, d.Bottom - round(H * stop), d.Bottom - round(H * start), false);
        }
    }
}

// Four passes, in this order. Masters must be placed before children and aligned axes read their
// reference axes' rectangles.
void TcPlotComponent::LayOutAxes(TCanvas& Canvas, const TRect& d)
{
    auto allAxes = [&](const std::function<void(TcPlotAxis*, bool)>& f) {
        for (int i = 0; i < XAxisCount(); ++i)
            f(GetXAxis(i), true);
        for (int i = 0; i < YAxisCount(); ++i)
            f(GetYAxis(i), false);
    };
    allAxes([&](TcPlotAxis* a, bool) {
        // A master becomes a zero-thickness line through the data view's centre. With d
        // {10,20,110,220} a horizontal master gets {10,120,110,120}.
        if (a->CartesianStyle() == ipcsMaster) {
            if (a->IsHorz())
                a->SetDrawRect({d.Left, (d.Top + d.Bottom) / 2, d.Right, (d.Top + d.Bottom) / 2});
            else
                a->SetDrawRect({(d.Left + d.Right) / 2, d.Top, (d.Left + d.Right) / 2, d.Bottom});
        }
    });
    allAxes([&](TcPlotAxis* a, bool) {
        if (a->CartesianStyle() != ipcsChild)
            return;
        TcPlotAxis* ref = a->GetCartesianRefAxis();
        // A child without a reference axis collapses to an empty rectangle.
        if (!ref) {
            a->SetDrawRect({0, 0, 0, 0});
            return;
        }
        // A child sits at the pixel where its reference value falls on the reference axis.
        const int p = ref->PositionToPixels(a->CartesianChildRefValue());
        if (a->IsHorz())
            a->SetDrawRect({d.Left, p, d.Right, p});
        else
            a->SetDrawRect({p, d.Top, p, d.Bottom});
    });
    allAxes([&](TcPlotAxis* a, bool) {
        TcPlotAxis* ref = a->GetAlignRefAxis();
        if (!ref)
            return;
        TRect r = a->DrawRect();
        const TRect rr = ref->DrawRect();
        if (a->IsHorz()) {
            r.Left = rr.Left;
            r.Right = rr.Right;
        } else {
            r.Top = rr.Top;
            r.Bottom = rr.Bottom;
        }
        a->SetDrawRect(r);
        // An aligned axis takes its reference axis's extent and stacked flags, then recomputes its
        // scale rectangle from them.
        a->SetStartStacked(ref->StartStacked());
        a->SetStopStacked(ref->StopStacked());
        a->CalcScaleRect(Canvas);
    });

    // The plotting rectangle shrinks to the axes' scales.
    int pTop = Height(), pBottom = 0, pLeft = Width(), pRight = 0;
    const bool reversed = FMaster->XYAxesReverse();
    // Each axis's scale rectangle widens the plot rectangle. X axes give the horizontal extent and
    // Y axes the vertical one, swapped when XYAxesReverse is set.
    allAxes([&](TcPlotAxis* a, bool isX) {
        a->CalcScaleRect(Canvas);
        const TRect s = a->ScaleRect();
        if (isX != reversed) {
            pLeft = std::min(pLeft, s.Left);
            pRight = std::max(pRight, s.Right);
        } else {
            pTop = std::min(pTop, s.Top);
            pBottom = std::max(pBottom, s.Bottom);
        }
    });
    FPlotRect = {pLeft, pTop, pRight, pBottom};
}

// Runs through PrepareForPaint; iPaint calls it twice per paint.
void TcPlotComponent::Layout(TCanvas& Canvas)
{
    TcPlotLayoutManager* lm = FMaster->LayoutManager();
    CollectVisible(FVisibleListLeft, lm->LeftList());
    CollectVisible(FVisibleListRight, lm->RightList());
    CollectVisible(FVisibleListTop, lm->TopList());
    CollectVisible(FVisibleListBottom, lm->BottomList());
    // The border takes 2 pixels on each side unless the style is ibsNone.
    const int b = BorderStyle() != ibsNone ? 2 : 0;

    const SideInfo left = AnalyseSide(FVisibleListLeft, Canvas),
                   right = AnalyseSide(FVisibleListRight, Canvas);
    const SideInfo top = AnalyseSide(FVisibleListTop, Canvas),
                   bottom = AnalyseSide(FVisibleListBottom, Canvas);
    // Each gap is the largest of the side's own thickness and the end margins the two neighbouring
    // sides ask of it.
    const int L = std::max({left.thickness, 0, top.startMargin, bottom.startMargin});
    const int R = std::max({right.thickness, 0, top.stopMargin, bottom.stopMargin});
    // Q holds the left and right sides' stop margins.
    int Q = std::max({0, left.stopMargin, right.stopMargin});
    const int T = std::max(top.thickness, Q);
    const int B = std::max({bottom.thickness, 0, left.startMargin, right.startMargin});
    int topGap;
    // Q is kept as an extra offset only when the top holds exactly one visible object and that
    // object is a toolbar. Otherwise it only raised T and is zeroed, so StackTop adds nothing.
    if (FVisibleListTop.size() == 1 && dynamic_cast<TcPlotToolBar*>(FVisibleListTop.front())) {
        topGap = T + b + FOuterMargin[1] + Q;
    } else {
        topGap = T + b + FOuterMargin[1];
        Q = 0;
    }
    const int bottomGap = B + b + FOuterMargin[3];
    const int leftGap = L + b + FOuterMargin[0];
    const int rightGap = R + b + FOuterMargin[2];
    // Right and bottom are inclusive. With Width 500 and rightGap 37, plot.Right is 462.
    TRect plot{leftGap, topGap, Width() - rightGap - 1, Height() - bottomGap - 1};

    // Left and bottom iterate backwards, so the last list entries sit next to the plot. Right and
    // top start from the first entry.
    StackBands(FVisibleListLeft.rbegin(), FVisibleListLeft.rend(), left, plot.Left, -1, true);
    StackBands(FVisibleListRight.begin(), FVisibleListRight.end(), right, plot.Right, 1, true);
    StackTop(FVisibleListTop, top, plot.Top, Q, b, Canvas);
    StackBands(FVisibleListBottom.rbegin(), FVisibleListBottom.rend(), bottom, plot.Bottom, 1, false);
    TcPlotDataView* dv = DataViewCount() > 0 ? GetDataView(0) : nullptr;
    if (dv)
        dv->SetDrawRect(plot);
    // Without a data view the computed rectangle itself is used for the along-side placement and
    // the axes.
    const TRect d = dv ? dv->DrawRect() : plot;
    PlaceAlongDataView(d, b);
    LayOutAxes(Canvas, d);
    // After the axes are laid out, the data view shrinks to the union of their scale rectangles.
    if (dv)
        dv->SetDrawRect(FPlotRect);
}

void TcPlotComponent::ReCalcLayout()
{
    // Paints into a throwaway image of at least 1x1 with the component's font, so layout is
    // computed with real text metrics. This is a full iPaint, so OnAfterPaint also fires.
    QImage image(std::max(1, Width()), std::max(1, Height()), QImage::Format_RGB32);
    QPainter painter(&image);
    TCanvas canvas(painter);
    canvas.Font.Assign(Font());
    iPaint(canvas);
}

// Paint.

void TcPlotComponent::PrepareForPaint(TCanvas& Canvas, TcPlotDataView* dv)
{
    // Needs legend 0; iPaint returns early when there is no legend.
    TcPlotLegend* legend = GetLegend(0);
    legend->FCursorAllChannels = false;
    for (int i = 0; i < DataCursorCount(); ++i) {
        TcPlotDataCursor* c = GetDataCursor(i);
        c->RecalcValues();
        // The legend is flagged when any visible cursor is set to the "<All>" channel and shows
        // all channels in the legend.
        if (c->Visible() && c->ChannelName() == QStringLiteral("<All>") && c->ChannelShowAllInLegend())
            legend->FCursorAllChannels = true;
    }
    // Ticks are computed before layout and again after it. The second Layout starts from the draw
    // rectangles the first one set.
    CalcAllTicks(Canvas);
    Layout(Canvas);
    Layout(Canvas);
    CalcAllTicks(Canvas);
    for (int i = 0; i < ChannelCount(); ++i)
        GetChannelCustom(i)->PrepareDraw();
    for (int i = 0; i < XAxisCount(); ++i)
        GetXAxis(i)->PrepareDraw();
    for (int i = 0; i < YAxisCount(); ++i)
        GetYAxis(i)->PrepareDraw();
    // Annotations and cursors are bound to the data view in use for this paint; annotations also
    // get the current axis orientation.
    for (int i = 0; i < AnnotationCount(); ++i) {
        GetAnnotation(i)->SetDataView(dv);
        GetAnnotation(i)->SetXYAxesReverse(FMaster->XYAxesReverse());
    }
    for (int i = 0; i < DataCursorCount(); ++i)
        GetDataCursor(i)->SetDataView(dv);
}

void TcPlotComponent::DrawLayers(TCanvas& Canvas, TcPlotDataView* dv, TColor layerColor)
{
    // Sorted by LayerKey: lower layers draw first and the letter orders kinds within one layer.
    // The data view itself is one of the entries.
    TcSortedKeyList<TcPlotObject*> layers;
    for (int i = 0; i < LimitCount(); ++i)
        layers.Add(LayerKey(GetLimit(i)->Layer(), GetLimit(i)->DrawsFilledArea() ? 'A' : 'C'), GetLimit(i));
    layers.Add(LayerKey(dv->Layer(), 'B'), dv);
    for (int i = 0; i < YAxisCount(); ++i)
        if (IsCartesianAxis(GetYAxis(i)))
            layers.Add(LayerKey(GetYAxis(i)->Layer(), 'D'), GetYAxis(i));
    for (int i = 0; i < XAxisCount(); ++i)
        if (IsCartesianAxis(GetXAxis(i)))
            layers.Add(LayerKey(GetXAxis(i)->Layer(), 'E'), GetXAxis(i));
    for (int i = 0; i < ChannelCount(); ++i)
        if (GetChannelCustom(i)->CanDraw())
            layers.Add(LayerKey(GetChannelCustom(i)->Layer(), 'F'), GetChannelCustom(i));
    for (int i = 0; i < AnnotationCount(); ++i)
        layers.Add(LayerKey(GetAnnotation(i)->Layer(), 'G'), GetAnnotation(i));
    const TRect d = dv->DrawRect();
    for (int i = 0; i < layers.Count(); ++i) {
        // The clip covers the data view's inclusive rectangle, hence the +1 on right and bottom. A
        // scope per item resets the clip after each draw, even when a Draw throws.
        ClipScope clip(Canvas, {d.Left, d.Top, d.Right + 1, d.Bottom + 1});
        // FLayerOrder keeps the order the layers were drawn in for this paint; iPaint clears it
        // first.
        FLayerOrder.push_back(layers.Item(i));
        layers.Item(i)->Draw(Canvas, layerColor);
    }
}

void TcPlotComponent::DrawOuterObjects(TCanvas& Canvas, TColor layerColor)
{
    // Drawn after the border, on top of everything but the hint. Data cursors get the layer
    // colour; all other objects get the component's background colour.
    for (int i = 0; i < XAxisCount(); ++i)
        if (!IsCartesianAxis(GetXAxis(i)))
            GetXAxis(i)->Draw(Canvas, BackGroundColor());
    for (int i = 0; i < YAxisCount(); ++i)
        if (!IsCartesianAxis(GetYAxis(i)))
            GetYAxis(i)->Draw(Canvas, BackGroundColor());
    for (int i = 0; i < LabelCount(); ++i)
        GetLabel(i)->Draw(Canvas, BackGroundColor());
    for (int i = 0; i < ToolBarCount(); ++i)
        GetToolBar(i)->Draw(Canvas, BackGroundColor());
    for (int i = 0; i < DataCursorCount(); ++i)
        GetDataCursor(i)->Draw(Canvas, layerColor);
    for (int i = 0; i < LegendCount(); ++i)
        GetLegend(i)->Draw(Canvas, BackGroundColor());
    for (int i = 0; i < TableCount(); ++i)
        GetTable(i)->Draw(Canvas, BackGroundColor());
}

void TcPlotComponent::iPaint(TCanvas& Canvas)
{
    // Nothing is drawn unless at least one toolbar, one legend and one data view exist.
    if (ToolBarCount() == 0 || LegendCount() == 0 || DataViewCount() == 0)
        return;
    // Sets FPaintingActive for the duration of the paint and clears it on any exit, including an
    // exception.
    struct Active {
        bool& flag;
        explicit Active(bool& f) : flag(f) { flag = true; }
        ~Active() { flag = false; }
    } active(FPaintingActive);
    TcPlotDataView* dv = GetDataView(0);
    // Layered objects draw against the data view's own colour, or the component colour when the
    // data view's background is transparent.
    const TColor layerColor = dv->BackgroundTransparent() ? BackGroundColor() : dv->BackgroundColor();
    FAxesCollisionList.clear();
    FLayerOrder.clear();
    PrepareForPaint(Canvas, dv);

    // The gradient fills the whole widget under a clip of the full area; the plain fill goes
    // through DrawBackGround instead.
    if (FGradientEnabled) {
        Canvas.ResetClip();
        Canvas.SetClipRect({0, 0, Width(), Height()});
        FillGradient(Canvas, {0, 0, Width(), Height()}, FGradientDirection, FGradientStartColor,
                     FGradientStopColor);
        Canvas.ResetClip();
    } else {
        DrawBackGround(Canvas, BackGroundColor());
    }
    dv->DrawBackground(Canvas);
    DrawLayers(Canvas, dv, layerColor);
    dv->DrawZoomBox(Canvas);

    Canvas.Brush.Color = BackGroundColor();
    Canvas.Brush.Style = bsSolid;
    DrawBorder(Canvas);
    DrawOuterObjects(Canvas, layerColor);
    // FHintShowing records whether this paint drew the hint, so HideHint repaints only when a hint
    // is on screen.
    FHintShowing = FHint.Visible;
    if (FHint.Visible) {
        Canvas.Font.Assign(FHintsFont);
        Canvas.Brush.Style = bsSolid;
        Canvas.Brush.Color = clInfoBk;
        Canvas.Font.SetColor(clInfoText);
        Canvas.Pen.Style = psClear;
        TRect r{FHint.Left, FHint.Top, FHint.Left + FHint.Width, FHint.Top + FHint.Height};
        Canvas.FillRect(r);
        DrawTextInRect(Canvas, FHint.Text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, true,
                       clInfoBk);
    }
    // Cleared before OnAfterPaint so the handler sees painting as finished.
    FPaintingActive = false;
    if (OnAfterPaint)
        OnAfterPaint(this);
}

// Input.

TcPlotObject* TcPlotComponent::HitObject(int X, int Y)
{
    // Three passes: selected objects that are not data views or legends, then unselected ones,
    // then data views and legends. Objects lying over the data view therefore win over it.
    TcPlotObjectManager* all = FMaster->ObjectManager();
    if (!all)
        return nullptr;
    auto hits = [&](TcPlotObject* o) { return o->Enabled() && o->Visible() && o->HitTest(X, Y); };
    auto isView = [](TcPlotObject* o) {
        return dynamic_cast<TcPlotDataView*>(o) || dynamic_cast<TcPlotLegend*>(o);
    };
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < all->Count(); ++i) {
            TcPlotObject* o = all->Item(i);
            if (dynamic_cast<TcPlotDataViewLayout*>(o))
                continue;
            const bool wanted = pass == 0   ? o->UserSelected() && !isView(o)
                                : pass == 1 ? !o->UserSelected() && !isView(o)
                                            : isView(o);
            if (wanted && hits(o))
                return o->GetMouseOverObject(X, Y);
        }
    return nullptr;
}

void TcPlotComponent::SetToolBarSelectMode(bool Value)
{
    // Goes through the select button's click handler, and only when the state differs, so the
    // button and the mode stay in step.
    if (ToolBarCount() > 0 && GetToolBar(0)->SelectActive() != Value)
        GetToolBar(0)->DoButtonClickSelect();
}

namespace
{
// Any code not listed, including 0, gives the arrow cursor.
Qt::CursorShape CursorShape(int Cursor)
{
    switch (Cursor) {
    case -3:
        return Qt::CrossCursor;
    case -4:
        return Qt::IBeamCursor;
    case -6:
        return Qt::SizeBDiagCursor;
    case -7:
        return Qt::SizeVerCursor;
    case -8:
        return Qt::SizeFDiagCursor;
    case -9:
        return Qt::SizeHorCursor;
    case -12:
        return Qt::DragMoveCursor;
    case -21:
        return Qt::PointingHandCursor;
    case -22:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Objects that take the mouse themselves rather than through the selected objects.
bool TakesMouseItself(TcPlotObject* o)
{
    // Buttons, annotations and objects that cannot take focus get mouse events directly instead of
    // through the focus list.
    return dynamic_cast<TcPlotButton*>(o) || dynamic_cast<TcPlotAnnotation*>(o) || !o->CanFocus();
}
} // namespace

void TcPlotComponent::SetMouseCursor(int Cursor)
{
    FMouseCursor = Cursor;
    setCursor(CursorShape(Cursor));
}

void TcPlotComponent::iMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (FMaster->ObjectManager())
        FMaster->ObjectManager()->SetShiftState(Shift);
    FMouseDown = true;
    SetFocus();
    HideHint();
    // A right click clears the selection before the hit test.
    if (Button == mbRight)
        FMaster->DeSelectAll();
    FMouseDownObject = HitObject(X, Y);
    FLastMouseClickObject = nullptr;
    TcPlotObject* o = FMouseDownObject;
    // Clicking empty space clears the selection.
    if (!o) {
        FMaster->DeSelectAll();
        return;
    }
    const bool isAxis = dynamic_cast<TcPlotAxis*>(o) != nullptr;
    // Shift adds the hit object to the selection. On an axis it also sets FSelectingActive, which
    // makes iMouseMove ignore moves until the button is released.
    if (Shift & ssShift) {
        FSelectingActive = isAxis;
        o->SetUserSelected(true);
    } else if (Shift & ssCtrl) {
        if (isAxis) {
            o->SetUserSelected(!o->UserSelected());
            FSelectingActive = true;
        } else {
            o->SetUserSelected(true);
            FSelectingActive = false;
        }
    } else if (!dynamic_cast<TcPlotToolBar*>(o) && o->CanFocus()) {
        o->SetUserSelected(true);
    }
    const QPoint screen = mapToGlobal(QPoint(X, Y));
    // Right clicks, self-handling objects and limits get the press directly. Anything else goes to
    // every focused object, so all selected objects move together.
    if (Button == mbRight || TakesMouseItself(o) || dynamic_cast<TcPlotLimit*>(o))
        o->iMouseDown(Button, Shift, X, Y, screen.x(), screen.y(), &FPopupMenu);
    else if (FMaster->ObjectManager())
        FMaster->ObjectManager()->MouseDownFocusObjects(Button, Shift, X, Y, screen.x(), screen.y(),
                                                        &FPopupMenu);
}

void TcPlotComponent::iMouseMove(TShiftState Shift, int X, int Y)
{
    // Moves are ignored while a shift or ctrl selection on an axis is in progress.
    if (FSelectingActive)
        return;
    TcPlotObjectManager* all = FMaster->ObjectManager();
    if (all)
        all->SetShiftState(Shift);
    const QPoint screen = mapToGlobal(QPoint(X, Y));
    // While dragging, moves go only to the pressed object or the focused objects; hover tracking
    // and hints pause and the cursor is reset.
    if ((Shift & (ssLeft | ssRight)) && FMouseDownObject) {
        TcPlotObject* o = FMouseDownObject;
        TcHintData hint;
        if (TakesMouseItself(o) || dynamic_cast<TcPlotToolBar*>(o))
            o->iMouseMove(hint, Shift, X, Y, screen.x(), screen.y(), FDblClickActive);
        else if (all)
            all->MouseMoveFocusObjects(hint, Shift, X, Y, screen.x(), screen.y(), FDblClickActive);
        SetMouseCursor(0);
        return;
    }
    // A release the chart never saw (the button went up elsewhere) ends the press.
    if (FMouseDownObject) {
        FMouseDownObject->iMouseUp(mbLeft, Shift, X, Y, screen.x(), screen.y(), false, &FPopupMenu);
        if (all)
            all->MouseUpFocusObjects(mbLeft, Shift, X, Y, screen.x(), screen.y(), false, &FPopupMenu);
        FMouseDownObject = nullptr;
        FMouseDown = false;
    }
    // When the object under the mouse changes, the previous one is told the mouse left before the
    // new one gets the move.
    TcPlotObject* over = HitObject(X, Y);
    if (FLastMouseOverObject && FLastMouseOverObject != over)
        FLastMouseOverObject->DoMouseNotOver();
    if (!over) {
        SetMouseCursor(0);
    } else {
        // The hovered object picks the cursor and fills the hint data; HintRules then runs only
        // when hints are enabled.
        SetMouseCursor(over->GetMouseCursor({X, Y}));
        TcHintData hint;
        over->iMouseMove(hint, Shift, X, Y, screen.x(), screen.y(), FDblClickActive);
        if (FHintsShow)
            HintRules(over, hint, Shift, X, Y);
    }
    FLastMouseOverObject = over;
}

void TcPlotComponent::HintRules(TcPlotObject* Over, const TcHintData& Data, TShiftState Shift, int X, int Y)
{
    // The new hint text replaces the old one, but whether the hint shows is still up to the timer.
    const bool visible = FHint.Visible;
    FHint = Data;
    FHint.Visible = visible;
    const bool running = GetTimerRunning();
    auto isButton = [](TcPlotObject* o) { return dynamic_cast<TcPlotToolBarButton*>(o) != nullptr; };
    // Any button held down hides the hint.
    if (Shift & (ssLeft | ssRight | ssMiddle)) {
        HideHint();
    } else if (FHint.Text.isEmpty()) {
        HideHint();
        FLastHintObject = nullptr;
        FLastHintShowRect = {};
    } else if (FLastHintObject && FLastHintObject != Over && !isButton(FLastHintObject)) {
        HideHint();
        FLastHintObject = nullptr;
    } else if (running && !FHint.Visible) {
        TimerStop();
        TimerStart(0, FHintsPause);
    } else if (running) {
        // While a hint is shown, buttons and channels restart the hide delay. Any other object
        // hides it.
        if (isButton(FLastHintObject) || dynamic_cast<TcPlotChannelCustom*>(FLastHintObject)) {
            TimerStop();
            TimerStart(0, FHintsHidePause);
        } else {
            HideHint();
        }
    } else if (!FLastHintShowRect.Contains({X, Y}) && Over != FLastHintObject) {
        FLastHintX = X;
        FLastHintY = Y;
        FLastHintObject = Over;
        TimerStart(0, FHintsPause);
    }
    if (FHint.Visible)
        RepaintNow();
}

void TcPlotComponent::HintTimerExpired()
{
    // Each expiry flips the hint. Showing it records a 6x6 rectangle around the recorded point and
    // starts the hide delay, HintsHidePause, 2500 ms by default.
    TimerStop();
    if (FHint.Visible) {
        FHint.Visible = false;
    } else {
        FHint.Visible = true;
        FLastHintShowRect = {FLastHintX - 3, FLastHintY - 3, FLastHintX + 3, FLastHintY + 3};
        TimerStart(0, FHintsHidePause);
    }
    RepaintNow();
}

void TcPlotComponent::HideHint()
{
    // Stops any pending show or hide and repaints only when the last paint drew the hint.
    TimerStop();
    FHint.Visible = false;
    if (FHintShowing)
        RepaintNow();
}

void TcPlotComponent::MouseLeave()
{
    // The work runs inside Guard under the label "mouse leave". It hides the hint and tells the
    // last hovered object the mouse has gone before the inherited handler runs.
    Guard("mouse leave", [&] {
        HideHint();
        if (FLastMouseOverObject)
            FLastMouseOverObject->DoMouseNotOver();
        FLastMouseOverObject = nullptr;
        TcCustomComponent::MouseLeave();
    });
}

void TcPlotComponent::iMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FMouseDown = false;
    FSelectingActive = false;
    if (FMaster->ObjectManager())
        FMaster->ObjectManager()->SetShiftState(Shift);
    HideHint();
    // The chart's press state ends first, so that a failing handler leaves no press behind.
    TcPlotObject* down = FMouseDownObject;
    const bool dblClick = FDblClickActive;
    // FLastMouseClickObject keeps the released object after the press state is cleared.
    FLastMouseClickObject = down;
    FMouseDownObject = nullptr;
    FDblClickActive = false;
    const QPoint screen = mapToGlobal(QPoint(X, Y));
    // The pressed object gets the release first, then the focused objects through the manager.
    // Both get the double-click flag as it stood before it was cleared.
    if (down)
        down->iMouseUp(Button, Shift, X, Y, screen.x(), screen.y(), dblClick, &FPopupMenu);
    if (FMaster->ObjectManager())
        FMaster->ObjectManager()->MouseUpFocusObjects(Button, Shift, X, Y, screen.x(), screen.y(), dblClick,
                                                      &FPopupMenu);
}

bool TcPlotComponent::iMouseWheel(int WheelDelta, TShiftState Shift, TPoint MousePos)
{
    // Wheel moves go to the focused objects, and the event is always reported as handled.
    if (FMaster->ObjectManager())
        FMaster->ObjectManager()->MouseWheelFocusObjects(WheelDelta, Shift, MousePos);
    return true;
}

void TcPlotComponent::iWantSpecialKey(Word& Key, bool& Want)
{
    // Key codes 37 to 40 are marked as wanted; any other key leaves Want unchanged.
    if (Key >= 37 && Key <= 40)
        Want = true;
}

void TcPlotComponent::iKeyDown(Word& Key, TShiftState Shift)
{
    // Key presses go to the focused objects together with the popup menu.
    if (FMaster->ObjectManager())
        FMaster->ObjectManager()->KeyDownFocusObjects(Key, Shift, &FPopupMenu);
}

} // namespace chart
