// The smoothing engine: both smoothers and the robust straight line.
#pragma once

#include "FitRobustLine.h"
#include "SmoothLocalReweighted.h"
#include "SmoothLocalRobust.h"
