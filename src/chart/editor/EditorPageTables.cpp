/*
 * Builds the chart editor's field tables, one per editor page, each a flat list of fields in
 * display order. Every Make*Page function drives a PageBuilder: its calls append fields stamped
 * with the current sub-page, group and strip-only flag, and it derives a caption and control name
 * for any field that omits them. Modifier calls such as Converter, WithUpDown and Files then
 * adjust the field just added, so call order matters. Shared helpers add recurring blocks: the log
 * group, load/save pickers and label formats. The public accessors build each table once, on first
 * use, and return a const reference to it.
 */
#include "chart/editor/EditorPageTables.h"

namespace chart
{

namespace
{

using K = TcEditorFieldKind;
using N = TcEditorNameList;
using V = TcEditorConverter;

// Maps a field kind to the control-name suffix Add appends when no control name is given. The
// three combo kinds share "ComboBox", so a Text or Names field named "Style" on prefix "Limit"
// becomes "LimitStyleComboBox", just like a plain combo.
QString SuffixOf(K kind)
{
    switch (kind) {
    case K::Edit:
        return QStringLiteral("Edit");
    case K::Check:
        return QStringLiteral("CheckBox");
    case K::Combo:
    case K::TextCombo:
    case K::NameCombo:
        return QStringLiteral("ComboBox");
    case K::Radio:
        return QStringLiteral("RadioGroup");
    case K::Color:
        return QStringLiteral("ColorPicker");
    case K::Font:
        return QStringLiteral("FontPicker");
    case K::Button:
        return QStringLiteral("Button");
    case K::OpenFile:
        return QStringLiteral("OpenPicker");
    case K::SaveFile:
        return QStringLiteral("SavePicker");
    }
    // Any kind not matched above falls through to an empty suffix, so its derived control name
    // would be just prefix plus property.
    return {};
}

// "RingBufferSize" -> "Ring Buffer Size".
QString Words(const QString& name)
{
    QString out;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (i > 0 && c.isUpper() && (name[i - 1].isLower() || (i + 1 < name.size() && name[i + 1].isLower())))
            out += QLatin1Char(' ');
        out += c;
    }
    return out;
}

// Builds a page table in display order: sub-page and group apply to the fields that follow.
class PageBuilder
{
  public:
    // The prefix is stored in the table and starts every derived control name. The sub-page and
    // group start empty and strip-only starts off, so fields added before any Sub call have an
    // empty sub-page.
    explicit PageBuilder(const char* prefix) { FTable.Prefix = QString::fromLatin1(prefix); }
    // Starting a sub-page clears the group and switches strip-only off, which is why each
    // strip-only sub-page in AddChannelBars calls StripOnly again. Calling Sub with the name
    // already current, as AddFormat does for "Labels|(Default)", keeps adding to that sub-page but
    // still drops the group and the flag.
    PageBuilder& Sub(const QString& name)
    {
        FSub = name;
        FGroup.clear();
        FStripOnly = false;
        return *this;
    }
    // Only the group changes; the sub-page and strip-only flag carry on. The group lasts until the
    // next Group or Sub call.
    PageBuilder& Group(const QString& name)
    {
        FGroup = name;
        return *this;
    }
    // caption: empty derives it from the property; control: empty derives prefix + property + suffix.
    PageBuilder& Add(K kind, const char* property, const char* caption = "", const char* control = "",
                     QStringList items = {})
    {
        // Each call appends one field stamped with the builder's current sub-page, group and
        // strip-only flag. The sequence of Sub, Group, StripOnly and field calls is therefore
        // exactly the order and nesting the table records.
        TcEditorField f;
        f.SubPage = FSub;
        f.Group = FGroup;
        f.Property = QString::fromLatin1(property);
        f.Kind = kind;
        // For example, on a builder made with "Channel", Edit("RingBufferSize") gets control
        // "ChannelRingBufferSizeEdit" and caption "Ring Buffer Size". The test reads the first
        // character of each string, so the pointers must not be null. Every argument is copied
        // into a QString here, so callers may pass short-lived QByteArrays.
        f.Control = *control ? QString::fromLatin1(control) : FTable.Prefix + f.Property + SuffixOf(kind);
        f.Caption = *caption ? QString::fromLatin1(caption) : Words(f.Property);
        f.Items = std::move(items);
        f.StripOnly = FStripOnly;
        FTable.Fields.push_back(std::move(f));
        return *this;
    }
    PageBuilder& Edit(const char* property, const char* caption = "", const char* control = "")
    {
        return Add(K::Edit, property, caption, control);
    }
    PageBuilder& Check(const char* property, const char* caption = "", const char* control = "")
    {
        return Add(K::Check, property, caption, control);
    }
    PageBuilder& Combo(const char* property, QStringList items, const char* caption = "",
                       const char* control = "")
    {
        return Add(K::Combo, property, caption, control, std::move(items));
    }
    PageBuilder& Radio(const char* property, QStringList items, const char* caption = "",
                       const char* control = "")
    {
        return Add(K::Radio, property, caption, control, std::move(items));
    }
    PageBuilder& Color(const char* property, const char* caption = "", const char* control = "")
    {
        return Add(K::Color, property, caption, control);
    }
    // Unlike the other shorthands, the caption defaults to "Font" rather than to the split
    // property name. So Font("MarkersFont") on the channel page is captioned "Font", and its
    // control is "ChannelMarkersFontFontPicker".
    PageBuilder& Font(const char* property, const char* caption = "Font", const char* control = "")
    {
        return Add(K::Font, property, caption, control);
    }
    PageBuilder& Names(const char* property, N list, const char* caption = "", const char* control = "")
    {
        // Add has no parameter for the name list, so the list is set afterwards on the field Add
        // has just appended.
        Add(K::NameCombo, property, caption, control);
        FTable.Fields.back().Names = list;
        return *this;
    }
    // Same as Combo but of kind TextCombo; the items given, such as the date-time patterns in
    // AddFormat, are stored in the field's Items like any combo's.
    PageBuilder& Text(const char* property, QStringList items, const char* caption = "",
                      const char* control = "")
    {
        return Add(K::TextCombo, property, caption, control, std::move(items));
    }
    // Modifiers of the last field.
    PageBuilder& Converter(V page)
    {
        // Every modifier writes to Fields.back(). It must therefore follow the field call it
        // belongs to, and at least one field must already exist; a fresh builder has no last
        // field.
        FTable.Fields.back().Converter = page;
        return *this;
    }
    PageBuilder& WithUpDown()
    {
        // Only the Control page uses this, on its frame-rate edit and its four outer-margin edits.
        FTable.Fields.back().UpDown = true;
        return *this;
    }
    // An open picker "..." beside the last field (an edit) puts the chosen file into it.
    PageBuilder& WithFilePicker(const char* filter, const char* ext)
    {
        // Files runs first with mustExist left false. The FilePicker flag then marks the edit
        // itself, rather than adding a separate picker field.
        Files(filter, ext);
        FTable.Fields.back().FilePicker = true;
        return *this;
    }
    // Attaches a dialog filter and default extension to the last field. AddLoadSave passes its
    // mustExist flag only to the Load picker, so the Save picker keeps the default false.
    PageBuilder& Files(const char* filter, const char* ext, bool mustExist = false)
    {
        TcEditorField& f = FTable.Fields.back();
        f.Filter = QString::fromLatin1(filter);
        f.DefaultExt = QString::fromLatin1(ext);
        f.FileMustExist = mustExist;
        return *this;
    }
    // The fields from here to the end of the sub-page (or to Common) belong to strip charts only.
    PageBuilder& StripOnly()
    {
        // The flag persists through Group calls and is cleared only by Common or the next Sub.
        FStripOnly = true;
        return *this;
    }
    PageBuilder& Common()
    {
        // Clears the flag without leaving the sub-page, so later fields on the same sub-page are
        // shared again.
        FStripOnly = false;
        return *this;
    }
    // A command without a property: its name is the control's.
    PageBuilder& Command(K kind, const char* control, const char* caption)
    {
        // The property is empty, so the control name has to be given; with an empty control the
        // derived name would be just the prefix plus the kind's suffix. An empty caption would
        // also stay empty, because Words of an empty property returns nothing.
        return Add(kind, "", caption, control);
    }
    // Moves the table out and leaves the builder's copy moved-from, so Done should be the
    // builder's last call.
    TcEditorPageTable Done() { return std::move(FTable); }

  private:
    // The table being built: the prefix given to the constructor and the fields in call order.
    TcEditorPageTable FTable;
    // Current sub-page name, set by Sub and copied into each following field.
    QString FSub;
    // Current group name, replaced by Group and cleared by Sub.
    QString FGroup;
    // Current strip-only state, copied into each field by Add.
    bool FStripOnly = false;
};

// Space is the only separator and empty runs are skipped, so an item that contains a space cannot
// be written this way. For example, "Scale Percent" gives the two items "Scale" and "Percent".
QStringList Split(const char* names)
{
    return QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Seven pen styles. The channel trace combo takes mid(0, 5), the first five (Solid through
// DashDotDot), leaving out Clear and InsideFrame.
const QStringList kPenStyles{QStringLiteral("Solid"),      QStringLiteral("Dash"),
                             QStringLiteral("Dot"),        QStringLiteral("DashDot"),
                             QStringLiteral("DashDotDot"), QStringLiteral("Clear"),
                             QStringLiteral("InsideFrame")};
// Same seven pen styles, with the last written as two words; the Limit page's line style and the
// Control page's default pen style use this list.
const QStringList kPenStylesSpaced{QStringLiteral("Solid"),       QStringLiteral("Dash"),
                                   QStringLiteral("Dot"),         QStringLiteral("DashDot"),
                                   QStringLiteral("DashDotDot"),  QStringLiteral("Clear"),
                                   QStringLiteral("Inside Frame")};
// Eight brush styles, shared by the marker, bar, fill, limit and annotation-default brush combos.
const QStringList kBrushStyles{QStringLiteral("Solid"),      QStringLiteral("Clear"),
                               QStringLiteral("Horizontal"), QStringLiteral("Vertical"),
                               QStringLiteral("FDiagonal"),  QStringLiteral("BDiagonal"),
                               QStringLiteral("Cross"),      QStringLiteral("DiagCross")};
// Three grid-line styles, shared by the DataView page's major, minor and custom grid-line combos.
const QStringList kGridStyles{QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot")};

// Dialog filters written as pipe-separated pairs of description and pattern, each ending in an
// all-files entry. They are stored into fields as given and are not parsed here.
const char kConfigFilter[] = "Config (*.cfg)|*.cfg|All Files (*.*)|*.*";
const char kDataFilter[] = "Data (*.dat)|*.dat|All Files (*.*)|*.*";
const char kLogFilter[] = "Log (*.log)|*.log|All Files (*.*)|*.*";

// The "Log" group of a "File I/O" page: the file (with its picker), the buffer and the two commands.
void AddLogGroup(PageBuilder& b, const char* prefix)
{
    // The four control names are spelled out from the prefix and converted to Latin-1 so they can
    // pass as const char*. The QByteArrays live to the end of the function, which outlasts the
    // chained calls that copy them. For prefix "Channel" the file edit is
    // "ChannelLogFileNameEdit".
    const QString pre = QString::fromLatin1(prefix);
    const QByteArray name = (pre + QStringLiteral("LogFileNameEdit")).toLatin1();
    const QByteArray buffer = (pre + QStringLiteral("LogBufferSizeEdit")).toLatin1();
    const QByteArray on = (pre + QStringLiteral("LogActivateButton")).toLatin1();
    const QByteArray off = (pre + QStringLiteral("LogDeactivateButton")).toLatin1();
    // Group "Log" stays current for all four fields. The picker is a flag on the file-name edit,
    // and the two buttons are property-less commands that follow it in display order.
    b.Group(QStringLiteral("Log"))
        .Edit("LogFileName", "File Name", name)
        .WithFilePicker(kLogFilter, "log")
        .Edit("LogBufferSize", "Buffer Size", buffer)
        .Command(K::Button, on, "Activate")
        .Command(K::Button, off, "Deactivate");
}

// A "Load" and a "Save" picker in a group; the control names are prefix + what + Open/SavePicker.
void AddLoadSave(PageBuilder& b, const char* prefix, const char* what, const char* group,
                 const char* openFilter, const char* saveFilter, const char* ext, bool mustExist)
{
    // With prefix "Control" and what "Annotation", the stem is "ControlAnnotation", giving
    // "ControlAnnotationOpenPicker" and "ControlAnnotationSavePicker". The group name is passed
    // separately, so it can differ from what, as "Annotations" does.
    const QString stem = QString::fromLatin1(prefix) + QString::fromLatin1(what);
    const QByteArray open = (stem + QStringLiteral("OpenPicker")).toLatin1();
    const QByteArray save = (stem + QStringLiteral("SavePicker")).toLatin1();
    // Load takes the open filter and mustExist. Save takes the save filter with mustExist left
    // false. Both get the same default extension.
    b.Group(QString::fromLatin1(group))
        .Command(K::OpenFile, open, "Load")
        .Files(openFilter, ext, mustExist)
        .Command(K::SaveFile, save, "Save")
        .Files(saveFilter, ext);
}

// The channel page's sub-pages of lines and points: general, trace, marker.
void AddChannelLines(PageBuilder& b)
{
    // General: every field here is common except the last. StripOnly comes just before
    // FastDrawEnabled, and the following Sub ends it. Fields without a caption, like
    // RingBufferSize, get theirs from Words. Those without a control name get "Channel" + property
    // + suffix, for example "ChannelColorColorPicker".
    b.Sub(QStringLiteral("General"))
        .Edit("Name")
        .Edit("TitleText", "Title", "ChannelTitleEdit")
        .Color("Color")
        .Names("XAxisName", N::XAxes, "X-Axis Name")
        .Names("YAxisName", N::YAxes, "Y-Axis Name")
        .Edit("RingBufferSize")
        .Edit("Layer")
        .Combo("DataStyle",
               {QStringLiteral("Standard"), QStringLiteral("Compact"), QStringLiteral("Compact Interval"),
                QStringLiteral("Full Feature")},
               "Data Style")
        .Combo("UserCanMoveDataPointsStyle",
               {QStringLiteral("X and Y"), QStringLiteral("X Only"), QStringLiteral("Y Only")}, "Move Style")
        .Check("XAxisTrackingEnabled", "X-Axis Tracking Enabled", "ChannelXAxisTrackingEnabled")
        .Check("YAxisTrackingEnabled", "Y-Axis Tracking Enabled", "ChannelYAxisTrackingEnabled")
        .Check("Visible")
        .Check("VisibleInLegend", "Visible in Legend")
        .Check("PopupEnabled", "Popup Enabled")
        .Check("UserCanMoveDataPoints", "User Can Move Data Points")
        .Check("ClipToAxes", "Clip To Axes")
        .StripOnly()
        .Check("FastDrawEnabled", "Fast Draw", "ChannelFastDrawCheckBox");
    // Trace: visible, line style and width are common; only InterpolationStyle is strip-only. The
    // line-style combo offers the first five pen styles.
    b.Sub(QStringLiteral("Trace"))
        .Check("TraceVisible", "Visible")
        .Combo("TraceLineStyle", kPenStyles.mid(0, 5), "Line Style")
        .Edit("TraceLineWidth", "Line Width")
        .StripOnly()
        .Combo("InterpolationStyle",
               {QStringLiteral("Straight Line"), QStringLiteral("Cubic Spline"), QStringLiteral("Polynomial"),
                QStringLiteral("Rational"), QStringLiteral("Differential"),
                QStringLiteral("Differential Terminated")},
               "Interpolation");
    // Marker: nothing calls StripOnly, so every field here is common. The Pen and Brush groups
    // hold until the Sub call in AddChannelBars clears them.
    b.Sub(QStringLiteral("Marker"))
        .Check("MarkersVisible", "Visible", "ChannelMarkersVisible")
        .Check("MarkersAllowIndividual", "Allow Individual", "ChannelMarkersAllowIndividual")
        .Combo("MarkersStyle",
               {QStringLiteral("Circle"), QStringLiteral("Square"), QStringLiteral("Diamond"),
                QStringLiteral("Cross"), QStringLiteral("Plus"), QStringLiteral("Triangle Up"),
                QStringLiteral("Triangle Down"), QStringLiteral("Triangle Left"),
                QStringLiteral("Triangle Right"), QStringLiteral("Vertical Line"),
                QStringLiteral("Horizontal Line"), QStringLiteral("Character")},
               "Style")
        .Edit("MarkersSize", "Size")
        .Edit("MarkersTurnOffLimit", "Turn Off Limit")
        .Font("MarkersFont")
        .Group(QStringLiteral("Pen"))
        .Combo("MarkersPenStyle", kPenStyles, "Style")
        .Color("MarkersPenColor", "Color")
        .Edit("MarkersPenWidth", "Width")
        .Check("MarkersPenUseChannelColor", "Use Channel Color")
        .Group(QStringLiteral("Brush"))
        .Combo("MarkersBrushStyle", kBrushStyles, "Style")
        .Color("MarkersBrushColor", "Color")
        .Check("MarkersBrushUseChannelColor", "Use Channel Color");
}

// The channel page's sub-pages of bars and areas: bar, high/low, fill, digital.
void AddChannelBars(PageBuilder& b)
{
    // Each sub-page in this function calls StripOnly first, since each Sub clears the flag. As a
    // result, all of the channel's bar, high/low, fill and digital fields are strip-only.
    b.Sub(QStringLiteral("Bar"))
        .StripOnly()
        .Check("BarEnabled", "Enabled")
        .Edit("BarWidth", "Width")
        .Converter(V::Interval)
        .Edit("BarReference", "Reference")
        .Group(QStringLiteral("Pen"))
        .Combo("BarPenStyle", kPenStyles, "Style")
        .Color("BarPenColor", "Color")
        .Edit("BarPenWidth", "Width")
        .Check("BarPenUseChannelColor", "Use Channel Color")
        .Group(QStringLiteral("Brush"))
        .Combo("BarBrushStyle", kBrushStyles, "Style")
        .Color("BarBrushColor", "Color")
        .Check("BarBrushUseChannelColor", "Use Channel Color");
    b.Sub(QStringLiteral("High/Low"))
        .StripOnly()
        .Check("HighLowEnabled", "Enabled")
        .Combo("HighLowStyle", {QStringLiteral("Open/Close"), QStringLiteral("Candlestick")}, "Style");
    // The part before "|" names the outer "High/Low" page, as with AddFormat's "Labels|" pages.
    // The builder stores the whole string unchanged.
    b.Sub(QStringLiteral("High/Low|Open/Close"))
        .StripOnly()
        .Group(QStringLiteral("Bar"))
        .Color("HighLowBarColor", "Color")
        .Edit("HighLowBarWidth", "Width")
        .Converter(V::Interval);
    // Adds an Open group and then a Close group, each with four fields. Both inherit the
    // strip-only flag set after the Sub above, because Group does not reset it. For "Open" the
    // properties are HighLowOpenShow, HighLowOpenColor, HighLowOpenWidth and HighLowOpenHeight,
    // with derived controls such as "ChannelHighLowOpenShowCheckBox".
    for (const char* end : {"Open", "Close"}) {
        const QString e = QString::fromLatin1(end);
        const QByteArray show = ("HighLow" + e + "Show").toLatin1(),
                         color = ("HighLow" + e + "Color").toLatin1();
        const QByteArray width = ("HighLow" + e + "Width").toLatin1(),
                         height = ("HighLow" + e + "Height").toLatin1();
        // Each Converter call follows the edit it belongs to, so width and height get the Interval
        // converter while Show and Color get none.
        b.Group(e)
            .Check(show, "Show")
            .Color(color, "Color")
            .Edit(width, "Width")
            .Converter(V::Interval)
            .Edit(height, "Height")
            .Converter(V::Interval);
    }
    // The candlestick inner page holds only three colors, again strip-only.
    b.Sub(QStringLiteral("High/Low|Candlestick"))
        .StripOnly()
        .Color("HighLowShadowColor", "Shadow Color")
        .Color("HighLowBullishColor", "Bullish Color")
        .Color("HighLowBearishColor", "Bearish Color");
    b.Sub(QStringLiteral("Fill"))
        .StripOnly()
        .Check("FillEnabled", "Enabled")
        .Edit("FillReference", "Reference")
        .Check("FillUseChannelColor", "Use Channel Color")
        .Combo("FillStyle", kBrushStyles, "Style")
        .Color("FillColor", "Color");
    // Split gives the reference style the two items "Scale" and "Percent".
    b.Sub(QStringLiteral("Digital"))
        .StripOnly()
        .Check("DigitalEnabled", "Enabled")
        .Edit("DigitalReferenceHigh", "Reference High")
        .Edit("DigitalReferenceLow", "Reference Low")
        .Combo("DigitalReferenceStyle", Split("Scale Percent"), "Reference Style");
}

// The axis page's sub-pages of motion and scale: tracking, cursor, scroll, scale, cartesian.
void AddAxisMotion(PageBuilder& b)
{
    // Nothing here calls StripOnly, so all these axis sub-pages are common. MakeAxisPage appends
    // them after the label-format sub-pages. Controls derive from the axis prefix, for example
    // "XAxisTrackingEnabledCheckBox".
    b.Sub(QStringLiteral("Tracking"))
        .Check("TrackingEnabled", "Enabled")
        .Combo("TrackingStyle",
               {QStringLiteral("Scale Min & Max"), QStringLiteral("Scale Max"), QStringLiteral("Scale Min"),
                QStringLiteral("Scroll Smooth"), QStringLiteral("Scroll Page"),
                QStringLiteral("Expand Collapse"), QStringLiteral("Expand Collapse Fast"),
                QStringLiteral("Expand Min & Max")},
               "Style")
        .Combo("TrackingIncrementStyle", Split("Minimum Major Minor"), "Increment Style")
        .Combo("TrackingAlignFirstStyle", Split("Min Max Auto None"), "Align First Style")
        .Edit("TrackingScrollCompressMax", "Scroll Compress Max")
        .Edit("TrackingSpanMinimum", "Span Minimum")
        .Edit("TrackingMaxMargin", "Max Margin")
        .Edit("TrackingMinMargin", "Min Margin");
    b.Sub(QStringLiteral("Cursor")).Edit("CursorScaler", "Scaler");
    b.Sub(QStringLiteral("Scroll"))
        .Check("ScrollMinMaxEnabled", "Min/Max Enabled")
        .Edit("ScrollMin", "Min")
        .Edit("ScrollMax", "Max");
    // Align Ref Axis takes its choices from the SameAxes name list, while the Cartesian child
    // reference below uses OtherAxes.
    b.Sub(QStringLiteral("Scale"))
        .Check("ScaleLinesShow", "Lines Show")
        .Color("ScaleLinesColor", "Lines Color")
        .Edit("MajorLength", "Major Length")
        .Edit("MinorLength", "Minor Length")
        .Edit("MinorCount", "Minor Count")
        .Edit("InnerMargin", "Inner Margin")
        .Edit("OuterMargin", "Outer Margin")
        .Edit("StartPercent", "Start Percent")
        .Edit("StopPercent", "Stop Percent")
        .Edit("StackingEndsMargin", "Stacking Ends Margin")
        .Check("ForceStacking", "Force Stacking")
        .Names("AlignRefAxisName", N::SameAxes, "Align Ref Axis");
    // The Converter call follows CartesianChildRefValue, so only that edit gets Interval; Layer
    // after it has no converter.
    b.Sub(QStringLiteral("Cartesian"))
        .Combo("CartesianStyle", Split("None Master Child"), "Style")
        .Names("CartesianChildRefAxisName", N::OtherAxes, "Child Ref Axis")
        .Edit("CartesianChildRefValue", "Child Ref Value")
        .Converter(V::Interval)
        .Edit("Layer");
}

// The control page's title, background, print and hints sub-pages.
void AddControlLook(PageBuilder& b)
{
    // Every field on these Control-page sub-pages names its control explicitly, without the
    // "Control" prefix. Derived names are never used here; for example, TitleText maps to
    // "TitleTextEdit", not "ControlTitleTextEdit".
    b.Sub(QStringLiteral("Title"))
        .Check("TitleVisible", "Visible", "TitleVisibleCheckBox")
        .Edit("TitleText", "Text", "TitleTextEdit")
        .Edit("TitleMargin", "Margin", "TitleMarginEdit")
        .Font("TitleFont", "Font", "TitleFontPicker");
    // The background color is ungrouped. The next four fields sit in the Gradient group, which
    // ends at the next Sub.
    b.Sub(QStringLiteral("Background"))
        .Color("BackGroundColor", "Color", "BackGroundColorPicker")
        .Group(QStringLiteral("Gradient"))
        .Check("BackGroundGradientEnabled", "Enabled", "BackGroundGradientEnabledCheckBox")
        .Color("BackGroundGradientStartColor", "Start Color", "BackGroundGradientStartColorPicker")
        .Color("BackGroundGradientStopColor", "Stop Color", "BackGroundGradientStopColorPicker")
        .Combo("BackGroundGradientDirection",
               {QStringLiteral("Top/Bottom"), QStringLiteral("Bottom/Top"), QStringLiteral("Left/Right"),
                QStringLiteral("Right/Left"), QStringLiteral("Top Left/Bottom Right"),
                QStringLiteral("Bottom Right/Top Left"), QStringLiteral("Bottom Left/Top Right"),
                QStringLiteral("Top Right/Bottom Left"), QStringLiteral("Rectangle Out"),
                QStringLiteral("Rectangle In"), QStringLiteral("Circle Out"), QStringLiteral("Circle In")},
               "Direction", "BackGroundGradientDirectionComboBox");
    // Orientation is a radio group of the two Split items. The four margin edits form the Margins
    // group, which lasts until Hints.
    b.Sub(QStringLiteral("Print"))
        .Check("PrintShowDialog", "Show Dialog", "PrintShowDialogCheckBox")
        .Radio("PrintOrientation", Split("Portrait Landscape"), "Orientation", "PrintOrientationRadioGroup")
        .Edit("PrintDocumentName", "Document Name", "PrintDocumentNameEdit")
        .Group(QStringLiteral("Margins"))
        .Edit("PrintMarginLeft", "Left", "PrintMarginLeftEdit")
        .Edit("PrintMarginTop", "Top", "PrintMarginTopEdit")
        .Edit("PrintMarginRight", "Right", "PrintMarginRightEdit")
        .Edit("PrintMarginBottom", "Bottom", "PrintMarginBottomEdit");
    b.Sub(QStringLiteral("Hints"))
        .Check("HintsShow", "Show", "HintsShowCheckBox")
        .Edit("HintsPause", "Pause", "HintsPauseEdit")
        .Edit("HintsHidePause", "Hide Pause", "HintsHidePauseEdit")
        .Font("HintsFont", "Font", "HintsFontPicker");
}

// Sub-pages appear in the order they are added: general, trace, marker, then bar, high/low and its
// two inner pages, fill, digital, and finally File I/O. The "File I/O" Sub clears the group and
// strip-only flag left by Digital, so the log and load/save fields are common.
TcEditorPageTable MakeChannelPage()
{
    PageBuilder b("Channel");
    AddChannelLines(b);
    AddChannelBars(b);
    b.Sub(QStringLiteral("File I/O"));
    AddLogGroup(b, "Channel");
    // Channel property loads pass false for mustExist, while the Control page passes true.
    AddLoadSave(b, "Channel", "Properties", "Properties", kConfigFilter, kConfigFilter, "cfg", false);
    AddLoadSave(b, "Channel", "Data", "Data", kDataFilter, kDataFilter, "dat", false);
    return b.Done();
}

// Choices for a label format's Format Style combo, shared by the default, cursor and legend
// formats.
const QStringList kFormatStyles{QStringLiteral("Value"),       QStringLiteral("Exponent"),
                                QStringLiteral("Prefix"),      QStringLiteral("Date/Time"),
                                QStringLiteral("Price 32nds"), QStringLiteral("Thousands")};
// Offered as the items of a TextCombo and stored exactly as written.
const QStringList kDateTimeFormats{QStringLiteral("hh:nn:ss"),
                                   QStringLiteral("hh:nn:ss.zzz"),
                                   QStringLiteral("m/d hh:nn:ss"),
                                   QStringLiteral("d mmm h:nn:ss am/pm"),
                                   QStringLiteral("m/d/yy h:nn:ss am/pm"),
                                   QStringLiteral("m/d/yyyy h:nn:ss am/pm")};
const QStringList kPrecisionStyles{QStringLiteral("Significant Digits"),
                                   QStringLiteral("Fixed Decimal Points")};

// One label format (default, cursor or legend) on its inner page of "Labels".
void AddFormat(PageBuilder& b, const QString& prefix, const char* kind, const char* propertyPrefix,
               bool isDefault)
{
    // Each call starts the sub-page "Labels|<kind>". For the default format this repeats the
    // sub-page MakeAxisPage just opened, so the fields continue on it, though the group is
    // cleared.
    const QString sub = QStringLiteral("Labels|") + QString::fromLatin1(kind);
    b.Sub(sub);
    const QString p = QString::fromLatin1(propertyPrefix);
    // The control stem is prefix + "Label" for the default format and prefix + propertyPrefix for
    // the others. With prefix "XAxis", the default's FormatStyle maps property "LabelsFormatStyle"
    // to control "XAxisLabelFormatStyleComboBox". Cursor maps "CursorFormatStyle" to
    // "XAxisCursorFormatStyleComboBox".
    const QString c = prefix + (isDefault ? QStringLiteral("Label") : p);
    // Both lambdas return fresh QByteArrays. Results passed straight into a call, as on the
    // UseDefaultFormat line, live until the end of that full expression, which is long enough
    // because Add copies them.
    auto name = [&](const char* tail) { return (c + QString::fromLatin1(tail)).toLatin1(); };
    auto prop = [&](const char* tail) { return (p + QString::fromLatin1(tail)).toLatin1(); };
    // Only the cursor and legend formats get a Use Default Format check; the default format gets
    // none.
    if (!isDefault)
        b.Check(prop("UseDefaultFormat"), "Use Default Format", name("UseDefaultFormatCheckBox"));
    const QByteArray fs = prop("FormatStyle"), fsc = name("FormatStyleComboBox");
    b.Combo(fs, kFormatStyles, "Format Style", fsc);
    // The default format's date-time property has no "Labels" prefix: it is plain
    // "DateTimeFormat", while the cursor format's is "CursorDateTimeFormat".
    const QByteArray dt = isDefault ? QByteArray("DateTimeFormat") : prop("DateTimeFormat");
    // The default format's box is named after its property, without "Label".
    const QByteArray dtc = isDefault ? (prefix + QStringLiteral("DateTimeFormatComboBox")).toLatin1()
                                     : name("DateTimeFormatComboBox");
    b.Text(dt, kDateTimeFormats, "Date/Time Format", dtc);
    const QByteArray ps = prop("PrecisionStyle"), psc = name("PrecisionStyleComboBox");
    b.Combo(ps, kPrecisionStyles, "Precision Style", psc);
    const QByteArray pr = prop("Precision"), prc = name("PrecisionEdit");
    b.Edit(pr, "Precision", prc);
    const QByteArray ml = prop("MinLength"), mlc = name("MinLengthEdit");
    b.Edit(ml, "Min Length", mlc);
    const QByteArray ma = prop("MinLengthAutoAdjust"), mac = name("MinLengthAutoAdjustCheckBox");
    b.Check(ma, "Min Length Auto Adjust", mac);
}

// Shared by both axis tables. The prefix serves as the builder's control prefix and as the stem of
// the explicit names below, so "XAxis" and "YAxis" give tables that differ in prefix and control
// names only.
TcEditorPageTable MakeAxisPage(const char* prefix)
{
    const QString pre = QString::fromLatin1(prefix);
    PageBuilder b(prefix);
    // Min gets the DateTime converter, while Span, DesiredStart and DesiredIncrement get Interval;
    // each Converter call sits right after its edit.
    b.Sub(QStringLiteral("General"))
        .Edit("Name")
        .Edit("Min")
        .Converter(V::DateTime)
        .Edit("Span")
        .Converter(V::Interval)
        .Edit("DesiredStart", "Desired Start")
        .Converter(V::Interval)
        .Edit("DesiredIncrement", "Desired Increment")
        .Converter(V::Interval)
        .Radio("ScaleType", {QStringLiteral("Linear"), QStringLiteral("Log10")}, "Scale Type")
        .Check("Visible")
        .Check("Enabled")
        .Check("PopupEnabled", "Popup Enabled")
        .Check("ReverseScale", "Reverse Scale")
        .Check("RestoreValuesOnResume", "Restore Values On Resume")
        .Check("MasterUIInput", "Master UI Input")
        .Check("GridLinesVisible", "Grid Lines Visible");
    // Named explicitly because derivation would give prefix + "TitleEdit", such as
    // "XAxisTitleEdit", not "XAxisTitleTextEdit".
    const QByteArray titleEdit = (pre + QStringLiteral("TitleTextEdit")).toLatin1();
    b.Sub(QStringLiteral("Title"))
        .Edit("Title", "Text", titleEdit)
        .Edit("TitleMargin", "Margin")
        .Check("TitleShow", "Show")
        .Check("TitleRotated", "Rotated")
        .Font("TitleFont");
    // Built by hand with the singular "Label", since derivation from a property like
    // "LabelsVisible" would give "XAxisLabelsVisibleCheckBox".
    const QByteArray lv = (pre + QStringLiteral("LabelVisibleCheckBox")).toLatin1();
    const QByteArray lm = (pre + QStringLiteral("LabelMarginEdit")).toLatin1();
    const QByteArray ls = (pre + QStringLiteral("LabelSeparationEdit")).toLatin1();
    const QByteArray lr = (pre + QStringLiteral("LabelRotationComboBox")).toLatin1();
    const QByteArray lf = (pre + QStringLiteral("LabelFontPicker")).toLatin1();
    // The default labels page is filled in three steps: visible and margin here, then the format
    // fields from AddFormat (which reopens this same sub-page), then separation, rotation and
    // font. That is its display order.
    b.Sub(QStringLiteral("Labels|(Default)"))
        .Check("LabelsVisible", "Visible", lv)
        .Edit("LabelsMargin", "Margin", lm);
    AddFormat(b, pre, "(Default)", "Labels", true);
    // Split gives the rotation combo the items "0", "90", "180" and "270".
    b.Edit("LabelSeparation", "Separation", ls)
        .Combo("LabelsRotation", Split("0 90 180 270"), "Rotation", lr)
        .Font("LabelsFont", "Font", lf);
    // The cursor and legend formats each open their own inner page of "Labels"; the motion and
    // scale sub-pages follow them.
    AddFormat(b, pre, "Cursor", "Cursor", false);
    AddFormat(b, pre, "Legend", "Legend", false);
    AddAxisMotion(b);
    return b.Done();
}

// Mixes explicit control names with derived ones. For example, ColumnSpacing derives
// "LegendColumnSpacingEdit", while MarginLeft is given "LegendLeftMarginEdit", which derivation
// would not produce.
TcEditorPageTable MakeLegendPage()
{
    PageBuilder b("Legend");
    b.Sub(QStringLiteral("General"))
        .Check("Visible", "Visible", "LegendVisibleCheckbox")
        .Check("Enabled", "Enabled", "LegendEnabledCheckbox")
        .Check("PopupEnabled", "Popup Enabled", "LegendPopupEnabledCheckbox")
        .Edit("ColumnSpacing", "Column Spacing")
        .Font("Font")
        .Group(QStringLiteral("Margin"))
        .Edit("MarginLeft", "Left", "LegendLeftMarginEdit")
        .Edit("MarginTop", "Top", "LegendTopMarginEdit")
        .Edit("MarginRight", "Right", "LegendRightMarginEdit")
        .Edit("MarginBottom", "Bottom", "LegendBottomMarginEdit")
        .Group(QStringLiteral("Selected Item"))
        .Font("SelectedItemFont", "Font", "LegendSelectedItemFontPicker")
        .Color("SelectedItemBackGroundColor", "Background Color", "LegendSelectedItemColorPicker")
        .Group(QStringLiteral("Background"))
        .Check("BackGroundTransparent", "Transparent")
        .Color("BackGroundColor", "Color", "LegendBackgroundColorPicker")
        .Group(QStringLiteral("Channel Name"))
        .Edit("ChannelNameMaxWidth", "Max Width")
        .Combo("ChannelNameColorStyle",
               {QStringLiteral("Font"), QStringLiteral("ChannelColor"), QStringLiteral("XAxisFontColor "),
                QStringLiteral("YAxisFontColor")},
               "Color Style")
        .Group(QStringLiteral("Line Column"))
        .Edit("LineColumnWidth", "Width")
        .Edit("LineColumnHeight", "Height");
    b.Sub(QStringLiteral("Columns"))
        .Group(QStringLiteral("Show"))
        .Check("ShowColumnLine", "Line", "LegendShowLineCheckbox")
        .Check("ShowColumnMarker", "Marker", "LegendShowMarkerCheckbox")
        .Check("ShowColumnXAxisTitle", "X-Axis Title", "LegendShowXAxisTitleCheckbox")
        .Check("ShowColumnYAxisTitle", "Y-Axis Title", "LegendShowYAxisTitleCheckbox")
        .Check("ShowColumnXValue", "X-Value", "LegendShowXValueCheckbox")
        .Check("ShowColumnYValue", "Y-Value", "LegendShowYValueCheckbox")
        .Check("ShowColumnYMax", "Y-Max", "LegendShowYMaxCheckbox")
        .Check("ShowColumnYMin", "Y-Min", "LegendShowYMinCheckbox")
        .Check("ShowColumnYMean", "Y-Mean", "LegendShowYMeanCheckbox")
        .Group(QStringLiteral("Titles"))
        .Check("ColumnTitlesVisible", "Visible", "LegendColumnTitlesVisibleCheckbox")
        .Font("ColumnTitlesFont");
    // The Wrap sub-page nests groups with "|": "Col|Auto Count" and "Col|Spacing" follow "Col",
    // and the same holds for "Row". Each Group call replaces the whole group string, so the
    // nesting exists only in the names.
    b.Sub(QStringLiteral("Wrap"))
        .Group(QStringLiteral("Col"))
        .Edit("WrapColDesiredCount", "Desired Count")
        .Group(QStringLiteral("Col|Auto Count"))
        .Check("WrapColAutoCountEnabled", "Enabled")
        .Edit("WrapColAutoCountMax", "Max")
        .Group(QStringLiteral("Col|Spacing"))
        .Check("WrapColSpacingAuto", "Auto")
        .Edit("WrapColSpacingMin", "Min")
        .Group(QStringLiteral("Row"))
        .Edit("WrapRowDesiredCount", "Desired Count")
        .Group(QStringLiteral("Row|Auto Count"))
        .Check("WrapRowAutoCountEnabled", "Enabled")
        .Edit("WrapRowAutoCountMax", "Max")
        .Group(QStringLiteral("Row|Spacing"))
        .Check("WrapRowSpacingAuto", "Auto")
        .Edit("WrapRowSpacingMin", "Min");
    return b.Done();
}

TcEditorPageTable MakeToolBarPage()
{
    PageBuilder b("ToolBar");
    // A single sub-page with an empty name, so every toolbar field records an empty SubPage; the
    // Show Button group runs to the end.
    b.Sub(QString())
        .Check("Visible")
        .Check("Enabled")
        .Check("PopupEnabled", "Popup Enabled")
        .Check("FlatButtons", "Flat Buttons")
        .Check("SmallButtons", "Small Buttons")
        .Check("FlatBorder", "Flat Border")
        .Edit("ZoomInOutFactor", "Zoom In/Out Factor")
        .Group(QStringLiteral("Show Button"))
        .Check("ShowEditButton", "Edit", "ToolBarShowEditButtonCheckBox")
        .Check("ShowCopyButton", "Copy", "ToolBarShowCopyButtonCheckBox")
        .Check("ShowSaveButton", "Save", "ToolBarShowSaveButtonCheckBox")
        .Check("ShowPrintButton", "Print", "ToolBarShowPrintButtonCheckBox")
        .Check("ShowResumeButton", "Resume", "ToolBarShowResumeButtonCheckBox")
        .Check("ShowPauseButton", "Pause", "ToolBarShowPauseButtonCheckBox")
        .Check("ShowAxesModeButtons", "Axes Mode", "ToolBarShowAxesModeButtonsCheckBox")
        .Check("ShowZoomInOutButtons", "Zoom In/Out", "ToolBarShowZoomInOutButtonsCheckBox")
        .Check("ShowZoomBoxButton", "Zoom Box", "ToolBarShowZoomBoxButtonCheckBox")
        .Check("ShowCursorButton", "Cursor", "ToolBarShowCursorButtonCheckBox")
        .Check("ShowSelectButton", "Select", "ToolBarShowSelectButtonCheckBox")
        .Check("ShowPreviewButton", "Preview", "ToolBarShowPreviewButtonCheckBox");
    return b.Done();
}

TcEditorPageTable MakeDataViewPage()
{
    PageBuilder b("DataView");
    // One item list used by both the mouse-style and wheel-style combos.
    const QStringList axesStyles{QStringLiteral("X-Axis"), QStringLiteral("Y-Axis"), QStringLiteral("Both"),
                                 QStringLiteral("None")};
    // The grid's axis-name combos draw from the GridXAxes and GridYAxes lists, not the XAxes and
    // YAxes lists the channel and limit pages use.
    b.Sub(QStringLiteral("General"))
        .Check("Enabled")
        .Check("PopupEnabled", "Popup Enabled")
        .Group(QStringLiteral("Background"))
        .Check("BackgroundTransparent", "Transparent", "DataViewBackGroundTransparentCheckBox")
        .Color("BackgroundColor", "Color")
        .Group(QStringLiteral("Grid"))
        .Check("GridShow", "Show", "DataViewGridShow")
        .Names("GridXAxisName", N::GridXAxes, "X-Axis Name")
        .Names("GridYAxisName", N::GridYAxes, "Y-Axis Name")
        .Group(QStringLiteral("Axes Control"))
        .Check("AxesControlEnabled", "Enabled")
        .Check("AxesControlAllowInSelectMode", "Allow In Select Mode")
        .Combo("AxesControlMouseStyle", axesStyles, "Mouse Style")
        .Combo("AxesControlWheelStyle", axesStyles, "Wheel Style");
    b.Sub(QStringLiteral("Grid Lines"))
        .Color("GridLineColor", "Color")
        .Combo("GridLineMajorStyle", kGridStyles, "Major Style")
        .Combo("GridLineMinorStyle", kGridStyles, "Minor Style")
        .Edit("Layer")
        .Group(QStringLiteral("Show"))
        .Check("GridLineShowLeft", "Left", "DataViewGridLineShowLeft")
        .Check("GridLineShowRight", "Right", "DataViewGridLineShowRight")
        .Check("GridLineShowTop", "Top", "DataViewGridLineShowTop")
        .Check("GridLineShowBottom", "Bottom", "DataViewGridLineShowBottom");
    // Adds four inner pages of "Grid Lines". For "XMajor", the caption is "X" + "-" + "Major" +
    // "s" = "X-Majors", giving sub-page "Grid Lines|X-Majors" and property "GridLineShowXMajors"
    // with control "DataViewGridLineShowXMajorsCheckBox". Color is "GridLineXMajorColor" with
    // control "DataViewGridLineXMajorColorColorPicker".
    for (const char* kind : {"XMajor", "XMinor", "YMajor", "YMinor"}) {
        const QString k = QString::fromLatin1(kind);
        const QString caption = k.left(1) + QStringLiteral("-") + k.mid(1) + QStringLiteral("s");
        b.Sub(QStringLiteral("Grid Lines|") + caption);
        const QByteArray show = ("GridLineShow" + k + "s").toLatin1();
        const QByteArray showc = ("DataViewGridLineShow" + k + "sCheckBox").toLatin1();
        const QByteArray custom = ("GridLine" + k + "Custom").toLatin1();
        const QByteArray color = ("GridLine" + k + "Color").toLatin1();
        const QByteArray colorc = ("DataViewGridLine" + k + "ColorColorPicker").toLatin1();
        const QByteArray width = ("GridLine" + k + "Width").toLatin1();
        const QByteArray style = ("GridLine" + k + "Style").toLatin1();
        // Show and Custom come before the Group call, so they sit ungrouped after Sub cleared the
        // group. Custom's control is derived: "DataViewGridLineXMajorCustomCheckBox" on the first
        // pass.
        b.Check(show, "Show", showc).Check(custom, "Custom");
        // Color, width and style share the Custom Properties group, which the next pass's Sub
        // clears. Width and style use derived control names.
        b.Group(QStringLiteral("Custom Properties"))
            .Color(color, "Color", colorc)
            .Edit(width, "Width")
            .Combo(style, kGridStyles, "Style");
    }
    return b.Done();
}

// The Style combo gets its caption from Words, which leaves it "Style". The Channel sub-page's
// name combo is filled from the Channels list.
TcEditorPageTable MakeDataCursorPage()
{
    PageBuilder b("DataCursor");
    b.Sub(QStringLiteral("General"))
        .Edit("Name")
        .Combo("Style",
               {QStringLiteral("Value XY"), QStringLiteral("Value X"), QStringLiteral("Value Y"),
                QStringLiteral("Delta X"), QStringLiteral("Delta Y"), QStringLiteral("Inverse Delta X")})
        .Color("Color")
        .Edit("Pointer1Position", "Pointer 1 Position")
        .Edit("Pointer2Position", "Pointer 2 Position")
        .Edit("PointerPenWidth", "Pointer Pen Width")
        .Font("Font")
        .Check("UseChannelColor", "Use Channel Color")
        .Check("PopupEnabled", "Popup Enabled")
        .Check("SnapToDataPoint", "Snap To Data Point");
    b.Sub(QStringLiteral("Channel"))
        .Names("ChannelName", N::Channels, "Channel Name")
        .Check("ChannelAllowAll", "Allow All")
        .Check("ChannelShowAllInLegend", "Show All In Legend");
    b.Sub(QStringLiteral("Hint"))
        .Check("HintShow", "Show")
        .Check("HintHideOnRelease", "Hide On Release")
        .Radio("HintOrientationSide", {QStringLiteral("Bottom-Right"), QStringLiteral("Top-Left")},
               "Orientation Side", "DataCursorOrientationSideRadioGroup")
        .Edit("HintPosition", "Position");
    return b.Done();
}

// A single General sub-page. Its axis-name combos use the same XAxes and YAxes lists as the
// channel page, and the line style uses the spaced pen-style list.
TcEditorPageTable MakeLimitPage()
{
    PageBuilder b("Limit");
    b.Sub(QStringLiteral("General"))
        .Edit("Name")
        .Names("XAxisName", N::XAxes, "X-Axis Name")
        .Names("YAxisName", N::YAxes, "Y-Axis Name")
        .Combo("Style",
               {QStringLiteral("Line X"), QStringLiteral("Line Y"), QStringLiteral("Band X"),
                QStringLiteral("Band Y"), QStringLiteral("Poly Band X"), QStringLiteral("Poly Band Y")})
        .Edit("Line1Position", "Line 1 Position")
        .Edit("Line2Position", "Line 2 Position")
        .Color("Color")
        .Combo("LineStyle", kPenStylesSpaced, "Line Style")
        .Edit("LineWidth", "Line Width")
        .Combo("FillStyle", kBrushStyles, "Fill Style", "LimitFillStyleCombobox")
        .Edit("Layer")
        .Check("Visible")
        .Check("UserCanMove", "User Can Move")
        .Check("PopupEnabled", "Popup Enabled", "LimitPopUpEnabledCheckBox")
        .Check("ClipToAxes", "Clip To Axes");
    return b.Done();
}

// Caption is an Edit field whose control is given as "LabelCaptionMemo". Alignment takes its items
// from Split and its caption from Words.
TcEditorPageTable MakeLabelPage()
{
    PageBuilder b("Label");
    b.Sub(QStringLiteral("General"))
        .Edit("Name")
        .Edit("Caption", "Caption", "LabelCaptionMemo")
        .Combo("Alignment", Split("Center Left Right"))
        .Edit("ImageListIndex", "Image List Index")
        .Edit("ImageIndex", "Image Index")
        .Font("Font")
        .Check("Visible")
        .Group(QStringLiteral("Margin"))
        .Edit("MarginLeft", "Left")
        .Edit("MarginTop", "Top")
        .Edit("MarginRight", "Right")
        .Edit("MarginBottom", "Bottom");
    return b.Done();
}

// Three sub-pages: General, with margin, data and column-title groups; Grid, with background and
// lines groups; and a Layout sub-page with the two percent edits.
TcEditorPageTable MakeTablePage()
{
    PageBuilder b("Table");
    b.Sub(QStringLiteral("General"))
        .Edit("Name")
        .Edit("ColumnSpacing", "Column Spacing")
        .Edit("RowSpacing", "Row Spacing")
        .Edit("RowsMax", "Rows Max")
        .Check("Visible", "Visible", "TableVisibleCheckbox")
        .Check("Enabled", "Enabled", "TableEnabledCheckbox")
        .Check("PopupEnabled", "Popup Enabled", "TablePopupEnabledCheckbox")
        .Group(QStringLiteral("Margin"))
        .Edit("MarginLeft", "Left", "TableLeftMarginEdit")
        .Edit("MarginTop", "Top", "TableTopMarginEdit")
        .Edit("MarginRight", "Right", "TableRightMarginEdit")
        .Edit("MarginBottom", "Bottom", "TableBottomMarginEdit")
        .Group(QStringLiteral("Data"))
        .Font("DataFont")
        .Group(QStringLiteral("Column Titles"))
        .Check("ColumnTitlesVisible", "Visible")
        .Font("ColumnTitlesFont");
    b.Sub(QStringLiteral("Grid"))
        .Group(QStringLiteral("Background"))
        .Check("GridBackGroundTransparent", "Transparent")
        .Color("GridBackGroundColor", "Color", "TableGridBackgroundColorPicker")
        .Group(QStringLiteral("Lines"))
        .Check("GridLinesShow", "Show")
        .Color("GridLinesColor", "Color");
    b.Sub(QStringLiteral("Layout")).Edit("StartPercent", "Start Percent").Edit("StopPercent", "Stop Percent");
    return b.Done();
}

TcEditorPageTable MakeControlPage()
{
    PageBuilder b("Control");
    // One item list shared by the four annotation reference position and size combos.
    const QStringList dataOrChannel{QStringLiteral("DataView"), QStringLiteral("Channel"),
                                    QStringLiteral("Auto")};
    // UpdateFrameRate and each outer-margin edit get WithUpDown right after them; every other
    // field keeps the default.
    b.Sub(QStringLiteral("General"))
        .Check("AutoFrameRate", "Auto Frame Rate", "AutoFrameRateCheckBox")
        .Edit("UpdateFrameRate", "Update Frame Rate", "UpdateFrameRateEdit")
        .WithUpDown()
        .Check("ClipAnnotationsToAxes", "Clip Annotations To Axes", "ClipAnnotationsToAxesCheckBox")
        .Radio("BorderStyle", Split("None Raised Lowered"), "Border Style", "BorderStyleRadioGroup")
        .Combo("CopyToClipBoardFormat",
               {QStringLiteral("PDF"), QStringLiteral("Bitmap"), QStringLiteral("JPEG")},
               "Copy To ClipBoard Format", "CopyToClipBoardFormatComboBox")
        .Combo("DataFileColumnSeparator", Split("Tab Comma"), "File Column Separator",
               "FileColumnSeparatorComboBox")
        .Group(QStringLiteral("Outer Margin"))
        .Edit("OuterMarginLeft", "Left", "OuterMarginLeftEdit")
        .WithUpDown()
        .Edit("OuterMarginTop", "Top", "OuterMarginTopEdit")
        .WithUpDown()
        .Edit("OuterMarginRight", "Right", "OuterMarginRightEdit")
        .WithUpDown()
        .Edit("OuterMarginBottom", "Bottom", "OuterMarginBottomEdit")
        .WithUpDown();
    AddControlLook(b);
    // The Control page's File I/O matches the channel's, plus an Annotation load/save group. Its
    // Properties Load requires an existing file, and its Data Load filter also lists log files.
    b.Sub(QStringLiteral("File I/O"));
    AddLogGroup(b, "Control");
    AddLoadSave(b, "Control", "Properties", "Properties", kConfigFilter, kConfigFilter, "cfg", true);
    AddLoadSave(b, "Control", "Data", "Data", "Data (*.dat)|*.dat|Log (*.log)|*.log|All Files (*.*)|*.*",
                kDataFilter, "dat", false);
    AddLoadSave(b, "Control", "Annotation", "Annotations", "Annotations (*.ano)|*.ano|All Files (*.*)|*.*",
                "Annotations (*.ano)|*.ano|All Files (*.*)|*.*", "dat", false);
    // Annotation Defaults is the last sub-page. Its brush, pen and reference groups name every
    // control explicitly, and the four position and size combos reuse dataOrChannel.
    b.Sub(QStringLiteral("Annotation Defaults"))
        .Font("AnnotationDefaultFont", "Font", "AnnotationDefaultFontPicker")
        .Group(QStringLiteral("Brush"))
        .Color("AnnotationDefaultBrushColor", "Color", "AnnotationDefaultBrushColorPicker")
        .Combo("AnnotationDefaultBrushStlye", kBrushStyles, "Style", "AnnotationDefaultBrushStyleComboBox")
        .Group(QStringLiteral("Pen"))
        .Color("AnnotationDefaultPenColor", "Color", "AnnotationDefaultPenColorPicker")
        .Combo("AnnotationDefaultPenStlye", kPenStylesSpaced, "Style", "AnnotationDefaultPenStyleComboBox")
        .Edit("AnnotationDefaultPenWidth", "Width", "AnnotationDefaultPenWidthEdit")
        .Group(QStringLiteral("Reference"))
        .Combo("AnnotationDefaultReference",
               {QStringLiteral("DataView"), QStringLiteral("Channel"), QStringLiteral("X-Channel Y-DataView"),
                QStringLiteral("Y-Channel X-DataView ")},
               "Reference", "AnnotationDefaultReferenceComboBox")
        .Combo("AnnotationDefaultReferencePositionX", dataOrChannel, "Position X",
               "AnnotationDefaultReferencePositionXComboBox")
        .Combo("AnnotationDefaultReferencePositionY", dataOrChannel, "Position Y",
               "AnnotationDefaultReferencePositionYComboBox")
        .Combo("AnnotationDefaultReferenceSizeX", dataOrChannel, "Size X",
               "AnnotationDefaultReferenceSizeXComboBox")
        .Combo("AnnotationDefaultReferenceSizeY", dataOrChannel, "Size Y",
               "AnnotationDefaultReferenceSizeYComboBox");
    return b.Done();
}

} // namespace

// Each accessor builds its table on the first call into a function-local static. C++ initialises
// such a static once, even when first calls run concurrently. Later calls return a reference to
// the same table, which lives until the program exits.
const TcEditorPageTable& ChannelPageTable()
{
    static const TcEditorPageTable t = MakeChannelPage();
    return t;
}
const TcEditorPageTable& XAxisPageTable()
{
    // The X and Y axis tables are separate statics, built by the same MakeAxisPage with different
    // prefixes.
    static const TcEditorPageTable t = MakeAxisPage("XAxis");
    return t;
}
const TcEditorPageTable& YAxisPageTable()
{
    static const TcEditorPageTable t = MakeAxisPage("YAxis");
    return t;
}
const TcEditorPageTable& LegendPageTable()
{
    static const TcEditorPageTable t = MakeLegendPage();
    return t;
}
const TcEditorPageTable& ToolBarPageTable()
{
    static const TcEditorPageTable t = MakeToolBarPage();
    return t;
}
const TcEditorPageTable& DataViewPageTable()
{
    static const TcEditorPageTable t = MakeDataViewPage();
    return t;
}
const TcEditorPageTable& DataCursorPageTable()
{
    static const TcEditorPageTable t = MakeDataCursorPage();
    return t;
}
const TcEditorPageTable& LimitPageTable()
{
    static const TcEditorPageTable t = MakeLimitPage();
    return t;
}
const TcEditorPageTable& LabelPageTable()
{
    static const TcEditorPageTable t = MakeLabelPage();
    return t;
}
const TcEditorPageTable& TablePageTable()
{
    static const TcEditorPageTable t = MakeTablePage();
    return t;
}
const TcEditorPageTable& ControlPageTable()
{
    // Built on first use like the others; it is the only table whose edits carry the up-down flag.
    static const TcEditorPageTable t = MakeControlPage();
    return t;
}

} // namespace chart
