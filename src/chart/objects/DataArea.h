// The data view and the data cursor as the floors below the parts see them: a channel draws and
// places its hints inside a data area and computes a cursor's values through its probe. The
// parts' data view and data cursor implement them. UI thread only.
#pragma once

#include "framework/Types.h"

#include <QString>

#include <cstdint>

namespace chart
{

enum TcPlotDataCursorStyle : std::uint8_t {
    ipcsValueXY,
    ipcsValueX,
    ipcsValueY,
    ipcsDeltaX,
    ipcsDeltaY,
    ipcsInverseDeltaX
};

class TcPlotDataArea
{
  public:
    virtual fw::TRect AreaRect() const = 0;
    virtual int PositionPercentToPixelsX(double Percent) const = 0;
    virtual int PositionPercentToPixelsY(double Percent) const = 0;

  protected:
    ~TcPlotDataArea() = default;
};

class TcPlotCursorProbe
{
  public:
    virtual TcPlotDataCursorStyle Style() const = 0;
    virtual double Pointer1Position() const = 0;
    virtual double Pointer2Position() const = 0;
    // The cursor's data view, or null.
    virtual TcPlotDataArea* Area() const = 0;
    virtual void SetValues(double X, double Y, int Status) = 0;
    virtual void SetCursorDisplayText(const QString& v) = 0;

  protected:
    ~TcPlotCursorProbe() = default;
};

} // namespace chart
