// The chart object kinds that the managers create: toolbar, legend, table, data view, data cursor,
// label, limit and annotation, each in its own file.
#pragma once

#include "chart/objects/PlotObject.h"
#include "chart/parts/PlotAnnotation.h"
#include "chart/parts/PlotDataCursor.h"
#include "chart/parts/PlotDataView.h"
#include "chart/parts/PlotLabel.h"
#include "chart/parts/PlotLegend.h"
#include "chart/parts/PlotLimit.h"
#include "chart/parts/PlotTable.h"
#include "chart/parts/PlotToolBar.h"
