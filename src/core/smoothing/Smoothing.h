// The smoothing engine: both smoothers and the robust straight line.
#pragma once

#include "core/smoothing/FitRobustLine.h"
#include "core/smoothing/SmoothLocalReweighted.h"
#include "core/smoothing/SmoothLocalRobust.h"
