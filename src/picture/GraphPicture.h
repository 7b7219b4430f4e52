// The picture of the whole graph window, as "Copy graph" puts it on the clipboard and
// vantrel-fit --plot writes it: w x h pixels for a window of that outer size, a one-pixel
// black border, the client area ((w - 2) x (h - 2), white) painted at (1, 1) exactly as the
// window paints it, and the four limit boxes (white, borderless, right-aligned text).
//
// How a window uses it: CopyToClipboard calls RenderGraphPicture(*this, width() + 2,
// height() + 2, &texts) with the boxes' current texts and puts the image on the clipboard.
// Needs a QGuiApplication (any platform; the offscreen one will do) for the text.
#pragma once

#include "core/io/SafeSave.h"
#include "core/plot/LimitExchange.h"

#include <QImage>

#include <optional>
#include <string>

namespace vantrel {

class GraphCore;

// Pixel height of the boxes' font: 8 points at 96 pixels per inch.
inline constexpr int kLimitBoxFontPixels = 11;

// boxTexts null: the boxes show the current limits ("%.15g"). Returns Format_RGB32.
// Calls graph.Paint, so the graph's m_rectPlot and scales are those of the picture afterwards,
// as after a window paint of the same client size.
QImage RenderGraphPicture(GraphCore& graph, int w, int h, const LimitTexts* boxTexts = nullptr);

// For programs without windows (vantrel-fit): makes the QGuiApplication the text needs, on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise, once; the C library's locale is left
// as it was. Does nothing when an application object exists already.
void EnsurePictureApplication();

// The picture as the bytes of an 8-bit RGB PNG, encoded in memory; nothing when it cannot be.
std::optional<std::string> EncodeGraphPng(const QImage& picture);

// Encodes the picture as PNG and saves it through the safe save (as the results text is saved),
// with its messages.
SaveOutcome WriteGraphPng(const QImage& picture, const std::string& path);

}  // namespace vantrel
