// TcPlotChannelCustom's files: property file, data file and log.
#include "chart/channels/PlotChannelCustom.h"
#include "chart/core/ChartFiles.h"
#include "chart/objects/MasterManager.h"

#include <memory>

namespace chart
{

bool TcPlotChannelCustom::SavePropertiesToFile(const QString& FileName, QString* Error)
{
    // The file starts with a type line, then every property under the "Channel" prefix except its
    // name, so a loaded file never renames the channel. Only differences are saved when the owner
    // asks for differential saves.
    return CatchFileError(
        QStringLiteral("Error Saving Properties - "),
        [&] {
            QStringList lines = {QStringLiteral("File Type = Plot Channel Config")};
            const QStringList exclude = {QStringLiteral("Channel.Name")};
            SavePropertiesToList(*this, QStringLiteral("Channel"), lines,
                                 FOwner && FOwner->DifferentialPropertySaveOf(), &exclude);
            WriteChartFile(FileName, EncodeTextLines(lines));
        },
        Error);
}

bool TcPlotChannelCustom::LoadPropertiesFromFile(const QString& FileName, QString* Error)
{
    return CatchFileError(
        QStringLiteral("Error Loading Properties - "),
        [&] {
            QStringList lines = DecodeTextLines(ReadChartFile(FileName));
            QString type;
            // The type line is removed from the list before it is checked, so only property lines
            // reach the loaders.
            if (!FindAndRemoveKey(QStringLiteral("File Type"), type, lines) ||
                type.compare(QLatin1String("Plot Channel Config"), Qt::CaseInsensitive) != 0)
                throw EChartError(QStringLiteral("Incompatible Plot Channel Configuration File Type"));
            CheckPropertiesFromList(*this, QStringLiteral("Channel"), lines);
            // A property locked while logging is active makes the check fail before anything is
            // loaded.
            CheckLoggingLocks(*this, QStringLiteral("Channel"), lines, {LogFileNameLock}, FLoggingActive);
            // A setter's own limit refuses the file on a channel made for the check, never filed.
            if (FOwner && FOwner->Master().ChannelObjects()) {
                const std::unique_ptr<TcPlotObject> scratch =
                    FOwner->Master().ChannelObjects()->CreateCheckObject();
                // The trial load runs on a copy, so the full list remains for the real load below.
                // Any failure leaves this channel untouched.
                QStringList check = lines;
                LoadPropertiesFromList(*scratch, QStringLiteral("Channel"), check);
            }
            LoadPropertiesFromList(*this, QStringLiteral("Channel"), lines);
        },
        Error);
}

bool TcPlotChannelCustom::SaveDataToFile(const QString& FileName, QString* Error)
{
    return CatchChartError(
        [&] {
            // Each point carries its X, Y and its empty and null flags into the file.
            std::vector<TcFilePoint> points(static_cast<std::size_t>(Count()));
            for (int i = 0; i < Count(); ++i) {
                TcFilePoint& p = points[std::size_t(i)];
                GetXYEmptyNull(i, p.X, p.Y, p.Empty, p.Null);
            }
            // The separator comes from the owner, or is a tab for a channel without one.
            const QChar sep = FOwner ? FOwner->DataFileSeparatorOf() : QLatin1Char('\t');
            WriteChartFile(FileName, WriteChannelDataFile(points, sep));
        },
        Error);
}

bool TcPlotChannelCustom::LoadDataFromFile(const QString& FileName, bool ClearPreviousData, QString* Error)
{
    return CatchChartError(
        [&] {
            // Logging stops before the data is replaced, which also flushes any points still
            // buffered for the log.
            if (FLoggingActive)
                LogDeactivate();
            const std::vector<TcFilePoint> points = ParseChannelDataFile(ReadChartFile(FileName));
            if (ClearPreviousData)
                Clear();
            ReservePoints(qsizetype(points.size()));
            for (const TcFilePoint& p : points)
                AddPoint(p.X, p.Y, p.Null, false);
        },
        Error);
}

void TcPlotChannelCustom::SetLogFileName(const QString& v)
{
    // Changing the name is refused only while logging is active and only when the value actually
    // differs.
    CheckLoggingLock(LogFileNameLock, FLoggingActive, v != FLogFileName);
    FLogFileName = v;
}

void TcPlotChannelCustom::LogActivate(bool Append)
{
    if (FLogFileName.trimmed().isEmpty())
        throw EChartError(QStringLiteral("Log File Name not Defined"));
    if (FLoggingActive)
        throw EChartError(QStringLiteral("Logging Already Active"));
    // Writing or appending nothing creates the file or empties it, so a file that cannot be opened
    // fails here rather than at the first flush.
    if (Append)
        AppendChartFile(FLogFileName, QByteArray());
    else
        WriteChartFile(FLogFileName, QByteArray());
    FLoggingActive = true;
    FLogBufferCount = 0;
}

void TcPlotChannelCustom::LogDeactivate()
{
    if (!FLoggingActive)
        throw EChartError(QStringLiteral("Logging not Active"));
    FLoggingActive = false;
    // Points still buffered are written before logging ends.
    if (FLogBufferCount > 0)
        LogWriteBuffer();
}

void TcPlotChannelCustom::LogWriteBuffer()
{
    const QChar sep = FOwner ? FOwner->DataFileSeparatorOf() : QLatin1Char('\t');
    const TcDataFileNumbers numbers(sep);
    QStringList lines;
    // The buffered points are the last FLogBufferCount ones, and the start is kept at 0 or more.
    // Each line is X, separator, Y, cut to MaxPropertyLineLength.
    for (int i = std::max(0, Count() - FLogBufferCount); i < Count(); ++i)
        lines << (numbers.Text(GetPointX(i)) + sep + numbers.Text(GetPointY(i))).left(MaxPropertyLineLength);
    FLogBufferCount = 0;
    AppendChartFile(FLogFileName, EncodeTextLines(lines));
}

} // namespace chart
