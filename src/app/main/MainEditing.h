// The texts of the editing handlers, for the window's code: they live with the pages' rules.
#pragma once

#include "pages/PeqRules.h"
#include "pages/StripRules.h"

namespace app
{
using namespace pages;
}
