// A graph whose window hooks only record what the window would have been asked to do.
#pragma once

#include "core/plot/SelectableXYGraphCore.h"

#include <string>
#include <vector>

namespace vantrel::test {

struct RecordingGraph : SelectableXYGraphCore {
    std::vector<std::string> calls;
    void RefreshLimitBoxes() override {
        const LimitTexts t = LimitBoxTexts();
        calls.push_back("refresh " + t[3] + " " + t[2] + " " + t[0] + " " +
                        t[1]);  // X max, X min, Y max, Y min
    }
    void InvalidateGraph() override { calls.push_back("invalidate"); }
    void SetLimitBoxesReadOnly(bool xAxis, bool readOnly) override {
        calls.push_back(std::string(xAxis ? "X" : "Y") + (readOnly ? " read-only" : " editable"));
    }
};

}  // namespace vantrel::test
