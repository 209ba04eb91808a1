// TcPlotComponent's files: the chart property file, the annotation file, the data files, the
// data arrays and logging.
#include "chart/core/ChartFiles.h"
#include "chart/objects/Translation.h"
#include "chart/view/PlotComponent.h"

#include <QBuffer>
#include <QDataStream>
#include <QDateTime>
#include <QImageReader>
#include <cstring>
#include <memory>

namespace chart
{

namespace
{
// Opens an update with the layout manager off; both end on every way out.
class LoadBracket
{
  public:
    // The layout manager is turned off before the update opens and back on before it closes, so
    // the destructor's EndUpdate runs with the layout manager already enabled.
    explicit LoadBracket(TcPlotComponent& Chart) : FChart(Chart)
    {
        FChart.DisableLayoutManager();
        FChart.BeginUpdate();
    }
    // Runs whenever the bracket leaves scope, including when a load throws, so a refused file
    // never leaves the layout manager off or an update open.
    ~LoadBracket()
    {
        FChart.EnableLayoutManager();
        FChart.EndUpdate();
    }
    // Copying is deleted because a copy's destructor would end the update a second time.
    LoadBracket(const LoadBracket&) = delete;
    LoadBracket& operator=(const LoadBracket&) = delete;

  private:
    TcPlotComponent& FChart;
};

// Opens an update that ends on every way out.
class UpdateBracket
{
  public:
    // Same as LoadBracket except that the layout manager stays as it is, so only the repaint
    // waits.
    explicit UpdateBracket(TcPlotComponent& Chart) : FChart(Chart) { FChart.BeginUpdate(); }
    ~UpdateBracket() { FChart.EndUpdate(); }
    UpdateBracket(const UpdateBracket&) = delete;
    UpdateBracket& operator=(const UpdateBracket&) = delete;

  private:
    TcPlotComponent& FChart;
};

void Fire(const TcPlotComponent::TcFileEvent& Event, TcPlotComponent* Sender)
{
    // Calling an unset std::function would throw, so an event with no handler is skipped.
    if (Event)
        Event(Sender);
}

// A file operation that fires Event when it succeeds.
bool FileOperation(const QString& Prefix, const std::function<void()>& Hook, QString* Error,
                   const TcPlotComponent::TcFileEvent& Event, TcPlotComponent* Sender)
{
    // CatchFileError returns false when Hook fails, and Event is then not fired; it fires only
    // after the whole Hook has run.
    if (!CatchFileError(Prefix, Hook, Error))
        return false;
    Fire(Event, Sender);
    return true;
}

TcPlotObjectManagerCustom* KindManager(TcPlotMasterManager& m, int Kind)
{
    // Maps a file kind to its manager. Any kind not listed here, including pckLimit, gets the
    // limit manager.
    switch (Kind) {
    case pckChannel:
        return m.ChannelManager();
    case pckXAxis:
        return m.XAxisManager();
    case pckYAxis:
        return m.YAxisManager();
    case pckToolBar:
        return m.ToolBarManager();
    case pckLegend:
        return m.LegendManager();
    case pckTable:
        return m.TableManager();
    case pckLabel:
        return m.LabelManager();
    case pckDataView:
        return m.DataViewManager();
    case pckDataCursor:
        return m.DataCursorManager();
    default:
        return m.LimitManager();
    }
}

// Checks Lines against an object of Manager's kind that is made for the check, tells the chart
// nothing and is never filed: the texts and ranges first, then the lines are applied to it, so that
// a setter's own limit (a ring buffer larger than its list may hold) refuses the file before the
// chart changes.
void CheckSection(TcPlotObjectManagerCustom& Manager, const QString& Prefix, const QStringList& Lines)
{
    // An empty section is skipped without making a scratch object.
    if (Lines.isEmpty())
        return;
    // The scratch object is owned here and is deleted on return or when a check throws.
    const std::unique_ptr<TcPlotObject> scratch = Manager.CreateCheckObject();
    CheckPropertiesFromList(*scratch, Prefix, Lines);
    // LoadPropertiesFromList gets its own copy, so the caller's Lines stay intact for the later
    // ApplySection.
    QStringList lines = Lines;
    LoadPropertiesFromList(*scratch, Prefix, lines);
}

// Lines is taken by value, so the list handed to LoadPropertiesFromList belongs to this function
// and the config's sections stay as they were read.
void ApplySection(TcPersistent& Object, const QString& Prefix, QStringList Lines)
{
    LoadPropertiesFromList(Object, Prefix, Lines);
}

std::vector<TcFileChannel> ChannelPoints(const TcPlotComponent& Chart)
{
    std::vector<TcFileChannel> out;
    // Builds one entry per channel, in channel order. Each entry holds the channel's title and
    // every point's X, Y, empty flag and null flag; the point list is sized first and then filled
    // in place.
    for (int c = 0; c < Chart.ChannelCount(); ++c) {
        const TcPlotChannelCustom* ch = Chart.GetChannelCustom(c);
        TcFileChannel f{ch->TitleText(), {}};
        f.Points.resize(std::size_t(ch->Count()));
        for (int i = 0; i < ch->Count(); ++i) {
            TcFilePoint& p = f.Points[std::size_t(i)];
            ch->GetXYEmptyNull(i, p.X, p.Y, p.Empty, p.Null);
        }
        out.push_back(std::move(f));
    }
    return out;
}

// What the chart's open log locks besides its file's name.
const TcLoggingLock SeparatorLock = {"DataFileColumnSeparator",
                                     "Data File Column Seperator can not be changed while logging active"};
// CheckPlotConfig tests a property file against these two locks together with LogFileNameLock.
const TcLoggingLock FormatLock = {"DataFileFormat",
                                  "Data File Format can not be changed while logging active", true};

// An image list in the chart's stream: "MXIL", the version (1), the cell width and height and the
// count (32-bit, big-endian), then each image as a PNG after its 32-bit length. A list holds at most
// ImageListMaxPixels pixels (64 MB as ARGB), however small its PNGs are.
constexpr char ImageListMagic[4] = {'M', 'X', 'I', 'L'};
constexpr quint32 ImageListMaxSide = 1024, ImageListMaxCount = 1024;
// Worked bound: 16 cells of 1024 x 1024 make 16,777,216 pixels, exactly ImageListMaxPixels, so
// they pass; a seventeenth such image is refused.
constexpr quint64 ImageListMaxPixels = quint64(1) << 24;

QByteArray ImageListData(const fw::TCustomImageList& List)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.writeRawData(ImageListMagic, 4);
    // The header fields follow the magic in the order the reader checks them: version, width,
    // height, count. QDataStream writes them big-endian by default.
    s << quint32(1) << quint32(List.Width()) << quint32(List.Height()) << quint32(List.Count());
    for (int i = 0; i < List.Count(); ++i) {
        QByteArray png;
        QBuffer buffer(&png);
        // Each image is encoded to PNG in memory, and a failed encode raises instead of writing a
        // partial list.
        if (!buffer.open(QIODevice::WriteOnly) || !List.Image(i).save(&buffer, "PNG"))
            throw EChartError(QStringLiteral("Failed to write ImageList data to stream"));
        // The length comes before the bytes, so the reader can compare it with what is left in the
        // stream before it allocates.
        s << quint32(png.size());
        s.writeRawData(png.constData(), int(png.size()));
    }
    return out;
}

[[noreturn]] void RefuseImageList(const QString& Reason)
{
    throw EChartError(QStringLiteral("Failed to read ImageList data from stream: ") + Reason);
}

// The cell size and count of the stream's header, each within its bound, and the whole list within
// ImageListMaxPixels, before any image is decoded.
QSize ReadImageListHeader(QDataStream& s, quint32& Count)
{
    char magic[4] = {};
    // A short read or a wrong magic is refused before any header field is used.
    if (s.readRawData(magic, 4) != 4 || std::memcmp(magic, ImageListMagic, 4) != 0)
        RefuseImageList(QStringLiteral("no image list"));
    quint32 version = 0, width = 0, height = 0;
    s >> version >> width >> height >> Count;
    // A field that is cut short sets the stream status, so this one test covers all four fields.
    if (s.status() != QDataStream::Ok)
        RefuseImageList(QStringLiteral("the header is cut short"));
    if (version != 1)
        RefuseImageList(QStringLiteral("version %1 is not 1").arg(version));
    if (width < 1 || width > ImageListMaxSide || height < 1 || height > ImageListMaxSide)
        RefuseImageList(QStringLiteral("cells of %1 x %2 pixels are outside 1 .. %3")
                            .arg(width)
                            .arg(height)
                            .arg(ImageListMaxSide));
    if (Count > ImageListMaxCount)
        RefuseImageList(QStringLiteral("%1 images are more than %2").arg(Count).arg(ImageListMaxCount));
    // The product is formed in 64 bits. For example, 1024 images of 64 x 256 make 16,777,216
    // pixels and pass, while 1024 images of 128 x 256 make twice that and are refused.
    if (quint64(width) * height * Count > ImageListMaxPixels)
        RefuseImageList(QStringLiteral("%1 images of %2 x %3 pixels are more than a list holds (%4 pixels)")
                            .arg(Count)
                            .arg(width)
                            .arg(height)
                            .arg(ImageListMaxPixels));
    return {int(width), int(height)};
}

// Image Index of the stream: a PNG of the cell size, whose size is read before it is decoded.
QImage ReadImageListImage(QDataStream& s, quint32 Index, QSize Cell)
{
    quint32 length = 0;
    s >> length;
    if (s.status() != QDataStream::Ok)
        RefuseImageList(QStringLiteral("the stream ends before image %1").arg(Index));
    // The length is compared with the bytes left in the device before the buffer is allocated, so
    // a length past the end never reserves memory.
    if (length > quint64(s.device()->bytesAvailable()))
        RefuseImageList(QStringLiteral("image %1 is longer than the stream").arg(Index));
    QByteArray png(qsizetype(length), Qt::Uninitialized);
    if (s.readRawData(png.data(), int(length)) != int(length))
        RefuseImageList(QStringLiteral("image %1 is longer than the stream").arg(Index));
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // QImageReader::size reads only the PNG header, so a wrong size is refused before any pixel is
    // decoded.
    const QSize size = reader.size();
    if (size.isValid() && size != Cell)
        RefuseImageList(QStringLiteral("image %1 is %2 x %3 pixels, not the cells' %4 x %5")
                            .arg(Index)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(Cell.width())
                            .arg(Cell.height()));
    QImage image;
    // Three cases are all refused as not a PNG: an invalid size from an unreadable header, a
    // failed decode, or a decoded size that still differs from the cell.
    if (!size.isValid() || !reader.read(&image) || image.size() != Cell)
        RefuseImageList(QStringLiteral("image %1 is no PNG image").arg(Index));
    // Every image leaves here in the same pixel format, whatever format the PNG decoded to.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Replaces List's images with those of Data, read whole first: a refused one leaves List as it was.
void ReadImageList(const QByteArray& Data, fw::TCustomImageList& List)
{
    QDataStream s(Data);
    quint32 count = 0;
    const QSize cell = ReadImageListHeader(s, count);
    std::vector<QImage> images;
    // All images are decoded into a local vector first, so any refusal throws out of this function
    // before List is touched.
    for (quint32 i = 0; i < count; ++i)
        images.push_back(ReadImageListImage(s, i, cell));
    // Any bytes after the counted images cause the whole list to be refused.
    if (!s.atEnd())
        RefuseImageList(QStringLiteral("data follows the last image"));
    // Only a fully read stream reaches the list: its cell size is set, then the images are added
    // in stream order.
    List.SetSize(cell.width(), cell.height());
    for (const QImage& image : images)
        List.Add(image);
}

bool IsList(const QVariant& v)
{
    // Both list types count as one dimension; any other variant is treated as a scalar.
    return v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList;
}

double ArrayNumber(const QVariant& v)
{
    bool ok = false;
    const double d = IsList(v) ? 0 : v.toDouble(&ok);
    if (!ok)
        throw EChartError(QStringLiteral("Data Array must be 1 or 2 Dimensions"));
    return d;
}
} // namespace

// Property stream.

void TcPlotComponent::DefineProperties(TcFiler& Filer)
{
    // Each image list is a binary property named by its index. The last argument means the
    // property is written only when the list holds images.
    for (int i = 0; i < 3; ++i) {
        fw::TCustomImageList* list = FImageList[i].get();
        Filer.DefineProperty(
            QStringLiteral("ImageList%1").arg(i),
            [this, list](TcReader& r) {
                // ReadImageList throws before it changes the list, so a bad entry leaves the list
                // as it was and skips the invalidate.
                ReadImageList(r.ReadBinary(), *list);
                InvalidateChange();
            },
            [list](TcWriter& w) { w.WriteBinary(ImageListData(*list)); }, list->Count() > 0);
    }
    const std::pair<const char*, TcPlotObjectManagerCustom*> managers[] = {
        {"ToolBarManager", FMaster->ToolBarManager()},   {"LegendManager", FMaster->LegendManager()},
        {"TableManager", FMaster->TableManager()},       {"XAxisManager", FMaster->XAxisManager()},
        {"YAxisManager", FMaster->YAxisManager()},       {"ChannelManager", FMaster->ChannelManager()},
        {"DataViewManager", FMaster->DataViewManager()}, {"DataCursorManager", FMaster->DataCursorManager()},
        {"LimitManager", FMaster->LimitManager()},       {"LabelManager", FMaster->LabelManager()}};
    for (const auto& [name, manager] : managers) {
        TcPlotObjectManagerCustom* m = manager; // a copy the lambdas can capture
        // Each manager's collection is written only when its DoWriteToStream says so.
        Filer.DefineProperty(
            QString::fromLatin1(name), [m](TcReader& r) { m->ReadFromStream(r); },
            [m](TcWriter& w) { m->WriteToStream(w); }, m->DoWriteToStream());
    }
    TcPlotTranslationManager* t = FMaster->TranslationManager();
    Filer.DefineProperty(
        QStringLiteral("TranslationManager"), [t](TcReader& r) { t->ReadFromStream(r); },
        [t](TcWriter& w) { t->WriteToStream(w); }, t->DoWriteToStream());
    // The base class's properties are defined after the chart's own.
    TcCustomComponent::DefineProperties(Filer);
}

void TcPlotComponent::WriteToStream(TcWriter& Writer)
{
    WriteObjectProperties(Writer, *this);
    // The list end closes the properties and matches ReadListEnd in ReadFromStream.
    Writer.WriteListEnd();
}

void TcPlotComponent::ReadFromStream(TcReader& Reader)
{
    // Loaded closes the bracket on both paths. The catch calls it before rethrowing, so a
    // malformed stream does not leave the chart loading.
    BeginLoading();
    try {
        ReadObjectProperties(Reader, *this);
        Reader.ReadListEnd();
    } catch (...) {
        Loaded();
        throw;
    }
    Loaded();
}

// Property file.

bool TcPlotComponent::SavePropertiesToFile(const QString& FileName, QString* Error)
{
    return FileOperation(
        QStringLiteral("Error Saving Properties - "),
        [&] {
            // The file starts with its type line, then one count line per kind in kind order (the
            // kind word, then "Count = n"), then the two Z values.
            QStringList lines = {QStringLiteral("File Type = Plot Config")};
            for (int k = 0; k < pckKindCount; ++k)
                lines << PlotConfigKindWord(k) + QStringLiteral("Count = ") +
                             QString::number(KindManager(*FMaster, k)->Count());
            lines << QStringLiteral("DataViewZHorz = %1").arg(DataViewZHorz())
                  << QStringLiteral("DataViewZVert = %1").arg(DataViewZVert());
            for (int k = 0; k < pckKindCount; ++k) {
                TcPlotObjectManagerCustom* m = KindManager(*FMaster, k);
                // Object i of a kind writes its section under the kind word followed by i; with
                // differential saving the flag decides what each object writes.
                for (int i = 0; i < m->Count(); ++i)
                    SavePropertiesToList(*m->Item(i), PlotConfigKindWord(k) + QString::number(i), lines,
                                         FDifferentialPropertySave);
            }
            // HelpKeyword is left out of the chart's own section unless every property is saved.
            QStringList exclude = PropertyFileExclusions(OptionSaveAllProperties());
            if (!OptionSaveAllProperties())
                exclude << QStringLiteral("HelpKeyword");
            SavePropertiesToList(*this, QString(), lines, FDifferentialPropertySave, &exclude);
            WriteChartFile(FileName, EncodeTextLines(lines));
            // The name is recorded only after the write has returned, so a failed save keeps the
            // last good name.
            FLastPropertiesFileName = FileName;
        },
        Error, OnAfterSaveProperties, this);
}

void TcPlotComponent::CheckPlotConfig(const TcPlotConfig& Config)
{
    // Every section of every kind is run against a scratch object of its kind, then the chart's
    // own lines, then the logging locks. A throw here leaves the chart untouched, because nothing
    // has been applied yet.
    for (int k = 0; k < pckKindCount; ++k) {
        const auto& sections = Config.Sections[std::size_t(k)];
        for (std::size_t i = 0; i < sections.size(); ++i)
            CheckSection(*KindManager(*FMaster, k), PlotConfigKindWord(k) + QString::number(i), sections[i]);
    }
    CheckPropertiesFromList(*this, QString(), Config.Rest);
    // While logging is active, the file may not change the log file name, the separator or the
    // format.
    CheckLoggingLocks(*this, QString(), Config.Rest, {LogFileNameLock, SeparatorLock, FormatLock},
                      FLoggingActive);
}

int TcPlotComponent::AddOfKind(int Kind)
{
    switch (Kind) {
    case pckXAxis:
        return AddXAxis();
    case pckYAxis:
        return AddYAxis();
    case pckLegend:
        return AddLegend();
    case pckTable:
        return AddTable();
    case pckDataView:
        return AddDataView();
    case pckDataCursor:
        return AddDataCursor();
    default:
        return AddLimit();
    }
}

void TcPlotComponent::ApplyPlotConfig(const TcPlotConfig& Config)
{
    // The whole apply runs inside one bracket, so layout and repaint wait until the last section
    // is applied.
    LoadBracket bracket(*this);
    if (Config.DataViewZHorz)
        SetDataViewZHorz(*Config.DataViewZHorz);
    if (Config.DataViewZVert)
        SetDataViewZVert(*Config.DataViewZVert);
    // Every kind except toolbars is emptied before the sections are applied; labels go through
    // RemoveAllLabels rather than through their manager.
    FMaster->LegendManager()->Clear();
    FMaster->TableManager()->Clear();
    RemoveAllLabels();
    FMaster->LimitManager()->Clear();
    FMaster->XAxisManager()->Clear();
    FMaster->YAxisManager()->Clear();
    FMaster->DataViewManager()->Clear();
    FMaster->ChannelManager()->Clear();
    FMaster->AnnotationManager()->Clear();
    FMaster->DataCursorManager()->Clear();
    for (int k = 0; k < pckKindCount; ++k) {
        const auto& sections = Config.Sections[std::size_t(k)];
        TcPlotObjectManagerCustom* m = KindManager(*FMaster, k);
        for (std::size_t i = 0; i < sections.size(); ++i) {
            const QString prefix = PlotConfigKindWord(k) + QString::number(i);
            TcPlotObject* target = nullptr;
            switch (k) {
            case pckToolBar:
                // The toolbars stay: every section goes to toolbar 0.
                target = ToolBarCount() > 0 ? GetToolBar(0) : nullptr;
                break;
            case pckLabel:
                // Section 0 is applied to label 0 and each later section to a newly added label.
                target = i == 0 ? GetLabel(0) : GetLabel(AddLabel());
                break;
            case pckChannel: {
                TcPlotChannelCustom* ch = GetChannelCustom(AddChannel());
                // Each new channel gets this colour first, so a section without a colour line
                // keeps it.
                ch->SetColor(0x0000FF);
                target = ch;
                break;
            }
            default:
                // Other kinds are added through their public Add method, and the new object is
                // fetched by the returned index.
                target = m->Item(AddOfKind(k));
                break;
            }
            // With no toolbar, the toolbar sections are dropped.
            if (target)
                ApplySection(*target, prefix, sections[i]);
        }
    }
    // The chart's own properties are applied last, once every object exists.
    ApplySection(*this, QString(), Config.Rest);
}

bool TcPlotComponent::LoadPropertiesFromFile(const QString& FileName, QString* Error)
{
    // The before-event fires even when the file is then refused; the after-event fires only on
    // success.
    Fire(OnBeforeLoadProperties, this);
    return FileOperation(
        QStringLiteral("Error Loading Properties - "),
        [&] {
            // Reading, decoding and parsing all happen before the check, and the check happens
            // before the apply, so a file refused at any of these steps leaves the chart as it
            // was.
            const TcPlotConfig config = ParsePlotConfig(DecodeTextLines(ReadChartFile(FileName)));
            CheckPlotConfig(config);
            ApplyPlotConfig(config);
            FLastPropertiesFileName = FileName;
        },
        Error, OnAfterLoadProperties, this);
}

// Annotation file.

bool TcPlotComponent::SaveAnnotationsToFile(const QString& FileName, QString* Error)
{
    return CatchFileError(
        QStringLiteral("Error Saving Annotations - "),
        [&] {
            // Annotations are always saved with the last SavePropertiesToList argument set to
            // true, whatever DifferentialPropertySave says.
            QStringList lines = {QStringLiteral("AnnotationCount = %1").arg(AnnotationCount())};
            for (int i = 0; i < AnnotationCount(); ++i)
                SavePropertiesToList(*GetAnnotation(i), QStringLiteral("Annotation") + QString::number(i),
                                     lines, true);
            // Annotation saves fire no file event and record no last file name.
            WriteChartFile(FileName, EncodeTextLines(lines));
        },
        Error);
}

bool TcPlotComponent::LoadAnnotationsFromFile(const QString& FileName, QString* Error)
{
    return CatchFileError(
        QStringLiteral("Error Loading Annotations - "),
        [&] {
            const std::vector<QStringList> sections =
                ParseAnnotationFile(DecodeTextLines(ReadChartFile(FileName)));
            // Every section is checked before the update opens and before the old annotations are
            // cleared.
            for (std::size_t i = 0; i < sections.size(); ++i)
                CheckSection(*FMaster->AnnotationManager(), QStringLiteral("Annotation") + QString::number(i),
                             sections[i]);
            UpdateBracket update(*this);
            FMaster->AnnotationManager()->Clear();
            // Each section gets a new annotation, so section i ends up as annotation i.
            for (std::size_t i = 0; i < sections.size(); ++i)
                ApplySection(*GetAnnotation(AddAnnotation()),
                             QStringLiteral("Annotation") + QString::number(i), sections[i]);
        },
        Error);
}

// Data files.

bool TcPlotComponent::SaveDataToFile(const QString& FileName, QString* Error)
{
    return FileOperation(
        QStringLiteral("Error Saving Data - "),
        [&] {
            const std::vector<TcFileChannel> channels = ChannelPoints(*this);
            // The format decides which writer is used; only the text writer gets the separator.
            WriteChartFile(FileName, FDataFileFormat == ipdffCompactInterval
                                         ? WriteCompactDataFile(channels)
                                         : WriteTextDataFile(channels, DataFileSeparatorOf()));
            FLastDataFileName = FileName;
        },
        Error, OnAfterSaveData, this);
}

bool TcPlotComponent::LoadDataFromFile(const QString& FileName, QString* Error)
{
    // The short form never clears existing points.
    return LoadDataFromFile(FileName, false, Error);
}

bool TcPlotComponent::LoadDataFromFile(const QString& FileName, bool ClearPreviousData, QString* Error)
{
    return FileOperation(
        QStringLiteral("Error Loading Data - "),
        [&] {
            // The file is read and parsed before the update opens and before any clearing, so a
            // refused file leaves every channel's points.
            const auto points = ParseDataFile(ReadChartFile(FileName), ChannelCount());
            UpdateBracket update(*this);
            // ClearAllData also ends any active log, and writes its pending rows first.
            if (ClearPreviousData)
                ClearAllData();
            for (std::size_t c = 0; c < points.size(); ++c) {
                TcPlotChannelCustom* channel = GetChannelCustom(int(c));
                // Room for the new points is reserved before they are appended one by one.
                channel->ReservePoints(qsizetype(points[c].size()));
                for (const TcFilePoint& p : points[c])
                    channel->AddPoint(p.X, p.Y, p.Null, p.Empty);
            }
            FLastDataFileName = FileName;
        },
        Error, OnAfterLoadData, this);
}

// Data arrays.

void TcPlotComponent::AddDataArray(double XValue, const QVariant& Data)
{
    // A scalar Data is refused at once. Every check and conversion runs before the first point is
    // added, so nothing is added on any refusal.
    if (!IsList(Data))
        throw EChartError(QStringLiteral("Data Array must be 1 or 2 Dimensions"));
    const QVariantList outer = Data.toList();
    if (outer.size() > ChannelCount())
        throw EChartError(
            QStringLiteral("Data Array holds more channels than the chart (%1)").arg(ChannelCount()));
    // The first element decides the shape: if it is a list, the array is two-dimensional and every
    // other element must also be a list.
    const bool twoDimensions = !outer.isEmpty() && IsList(outer[0]);
    int rows = 1;
    if (twoDimensions) {
        std::vector<std::vector<double>> values;
        rows = 0;
        for (const QVariant& channel : outer) {
            if (!IsList(channel))
                throw EChartError(QStringLiteral("Data Array must be 1 or 2 Dimensions"));
            std::vector<double>& row = values.emplace_back();
            for (const QVariant& v : channel.toList())
                row.push_back(ArrayNumber(v));
            // rows is the length of the longest channel list; shorter channels are skipped on the
            // rows they lack.
            rows = std::max(rows, int(row.size()));
        }
        // Points are added row by row across the channels. Example: with XValue 0.5, an empty
        // channel 0 and the list {1, 2}, the first point gets X 0 and the second X 0 + 0.5 = 0.5.
        for (int p = 0; p < rows; ++p)
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (std::size_t(p) >= values[i].size())
                    continue;
                TcPlotChannelCustom* ch = GetChannelCustom(int(i));
                const double x = ch->Count() ? ch->XLast() + XValue : 0;
                ch->AddXY(x, values[i][std::size_t(p)]);
            }
    } else {
        std::vector<double> values;
        for (const QVariant& v : outer)
            values.push_back(ArrayNumber(v));
        for (std::size_t e = 0; e < values.size(); ++e) {
            TcPlotChannelCustom* ch = GetChannelCustom(int(e));
            // Only the one-dimensional form checks the null and empty markers. A marker becomes a
            // point at XValue with Y 0 and the matching flag set.
            if (IsNullMarker(values[e]))
                ch->AddPoint(XValue, 0, true, false);
            else if (IsEmptyMarker(values[e]))
                ch->AddPoint(XValue, 0, false, true);
            else
                ch->AddXY(XValue, values[e]);
        }
    }
    // Each added row counts toward the log buffer, so a two-dimensional call with 3 rows adds 3.
    // With FLogBufferSize 0 every call writes at once; with 10, the write comes on the call that
    // takes the count to 10 or more.
    if (FLoggingActive) {
        FLogBufferCount += rows;
        if (FLogBufferCount >= FLogBufferSize)
            LogWriteBuffer();
    }
}

void TcPlotComponent::TransferChannelData(int SourceChannelIndex, int DestinationChannelIndex, int StartIndex,
                                          int StopIndex)
{
    // Both channels are looked up before the index checks. A StartIndex above StopIndex copies
    // nothing.
    TcPlotChannelCustom* source = GetChannelCustom(SourceChannelIndex);
    TcPlotChannelCustom* destination = GetChannelCustom(DestinationChannelIndex);
    if (StartIndex < 0)
        throw EChartError(QStringLiteral("Start Index Must be 0 or Greater"));
    if (StopIndex > source->Count() - 1)
        throw EChartError(QStringLiteral("StopIndex Must Out Of Range"));
    for (int i = StartIndex; i <= StopIndex; ++i) {
        double x, y;
        bool empty, null;
        source->GetXYEmptyNull(i, x, y, empty, null);
        // AddXY returns the new point's index, and that point then takes the source point's null
        // and empty flags.
        const int added = destination->AddXY(x, y);
        destination->SetPointNull(added, null);
        destination->SetPointEmpty(added, empty);
    }
}

void TcPlotComponent::ClearAllData()
{
    // Logging ends before the channels are cleared, because LogWriteBuffer reads the pending rows
    // from the channels' last points.
    if (FLoggingActive)
        LogDeactivate();
    for (int c = 0; c < ChannelCount(); ++c)
        GetChannelCustom(c)->Clear();
    for (int i = 0; i < XAxisCount(); ++i)
        GetXAxis(i)->ResetFirstAlign();
    for (int i = 0; i < YAxisCount(); ++i)
        GetYAxis(i)->ResetFirstAlign();
}

double TcPlotComponent::GetNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Gives whole days from the epoch date in the code plus the fraction of the current day; at
    // noon msecsSinceStartOfDay is 43,200,000, which adds .5.
    return double(QDate(1899, 12, 30).daysTo(now.date())) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

// Logging.

void TcPlotComponent::SetLogFileName(const QString& v)
{
    // The lock is told both whether logging is active and whether the value would change; the two
    // setters below follow the same pattern.
    CheckLoggingLock(LogFileNameLock, FLoggingActive, v != FLogFileName);
    FLogFileName = v;
}

void TcPlotComponent::SetDataFileColumnSeparator(TcPlotDataFileColumnSeparator v)
{
    CheckLoggingLock(SeparatorLock, FLoggingActive, v != FDataFileColumnSeparator);
    FDataFileColumnSeparator = v;
}

void TcPlotComponent::SetDataFileFormat(TcPlotDataFileFormat v)
{
    CheckLoggingLock(FormatLock, FLoggingActive, v != FDataFileFormat);
    FDataFileFormat = v;
}

void TcPlotComponent::LogActivate(bool Append)
{
    // A name made only of spaces counts as undefined.
    if (FLogFileName.trimmed().isEmpty())
        throw EChartError(QStringLiteral("Log File Name not Defined"));
    if (FLoggingActive)
        throw EChartError(QStringLiteral("Logging Already Active"));
    // With Append, no header is written and the file's content is kept. Otherwise the file is
    // written afresh with a header in the chosen format.
    if (Append) {
        AppendChartFile(FLogFileName, QByteArray());
    } else if (FDataFileFormat == ipdffCompactInterval) {
        WriteChartFile(FLogFileName, CompactHeader(ChannelCount()));
    } else {
        // Text header example: channels titled A and B with the tab separator give (X), tab, A(Y),
        // tab, B(Y).
        QString header = QStringLiteral("(X)");
        for (int c = 0; c < ChannelCount(); ++c)
            header += DataFileSeparatorOf() + GetChannelCustom(c)->TitleText() + QStringLiteral("(Y)");
        WriteChartFile(FLogFileName, EncodeTextLines({header}));
    }
    // The flag is set only after the header write has returned, and the pending count restarts at
    // zero.
    FLoggingActive = true;
    FLogBufferCount = 0;
}

void TcPlotComponent::LogDeactivate()
{
    if (!FLoggingActive)
        throw EChartError(QStringLiteral("Logging not Active"));
    // The flag is cleared before the write, so logging stays ended even if the write fails.
    FLoggingActive = false;
    if (FLogBufferCount > 0)
        LogWriteBuffer();
}

void TcPlotComponent::LogWriteBuffer()
{
    // The count is taken and zeroed first, so a failed append does not carry these rows into the
    // next write.
    const int pending = FLogBufferCount;
    FLogBufferCount = 0;
    // With no channels there is nothing to write, and the pending rows are dropped.
    if (ChannelCount() == 0)
        return;
    const QChar sep = DataFileSeparatorOf();
    const TcDataFileNumbers numbers(sep);
    // The pending rows are the last ones of channel 0. Example: with 10 points and 3 pending, the
    // indexes are 7, 8 and 9. If channel 0 holds fewer points than are pending, the loop start
    // skips the negative indexes.
    const int first = GetChannelCustom(0)->Count() - pending;
    QByteArray out;
    QStringList lines;
    for (int r = std::max(0, -first); r < pending; ++r) {
        const int index = first + r;
        if (FDataFileFormat == ipdffCompactInterval) {
            for (int c = 0; c < ChannelCount(); ++c) {
                const TcPlotChannelCustom* ch = GetChannelCustom(c);
                // A channel with no point at this index still gets a field: the value 1e38 in the
                // compact form, or an empty field in text.
                const bool has = index < ch->Count();
                // X values are written only for indexes 0 and 1; later rows carry only Y values.
                if (index < 2)
                    AppendCompactValue(out, has ? ch->GetPointX(index) : 1e38);
                AppendCompactValue(out, has ? ch->GetPointY(index) : 1e38);
            }
            continue;
        }
        // Each text line takes its X from channel 0, then one separator and field per channel:
        // Null, Empty or the Y value.
        QString line = numbers.Text(GetChannelCustom(0)->GetPointX(index));
        for (int c = 0; c < ChannelCount(); ++c) {
            const TcPlotChannelCustom* ch = GetChannelCustom(c);
            line += sep;
            if (index >= ch->Count())
                continue;
            line += ch->GetPointNull(index)    ? QStringLiteral("Null")
                    : ch->GetPointEmpty(index) ? QStringLiteral("Empty")
                                               : numbers.Text(ch->GetPointY(index));
        }
        lines << line;
    }
    // All rows go out in a single append, in the log's format.
    AppendChartFile(FLogFileName, FDataFileFormat == ipdffCompactInterval ? out : EncodeTextLines(lines));
}

} // namespace chart
