// The picture of the whole graph window, as "Copy graph" puts it on the clipboard, "Save graph"
// and vantrel-fit --plot write it: w x h pixels for a window of that outer size, a one-pixel
// black border, the client area ((w - 2) x (h - 2), white) painted at (1, 1) exactly as the
// window paints it (the canvas, then the axis numbers and titles), and the four limit boxes
// (white, borderless, right-aligned text).
//
// How a window uses it: its paint draws RenderGraphClient at (1, 1); CopyToClipboard and Save
// graph call RenderGraphPicture / SaveGraphPicture with the boxes' current texts.
// Needs a QGuiApplication (any platform; the offscreen one will do) for the text.
#pragma once

#include "core/io/SafeSave.h"
#include "core/plot/GraphLayout.h"
#include "core/plot/LimitExchange.h"

#include <QByteArray>
#include <QFont>
#include <QImage>

#include <optional>
#include <string>

namespace vantrel {

class GraphCore;

// Pixel height of the graph's font: 8 points at 96 pixels per inch.
inline constexpr int kLimitBoxFontPixels = 11;

// The font of the axis numbers, titles and limit boxes, and its size as the layout needs it.
QFont GraphFont();
TextMetrics GraphTextMetrics();

// The client area (cx x cy) as the window shows it, without the limit boxes (which are child
// windows there). Sets graph.m_textMetrics and paints the graph (m_rectPlot, scales, geometry
// are those of this size afterwards).
QImage RenderGraphClient(GraphCore& graph, int cx, int cy);

// boxTexts null: the boxes show the current limits ("%.15g"). Returns Format_RGB32.
QImage RenderGraphPicture(GraphCore& graph, int w, int h, const LimitTexts* boxTexts = nullptr);

// The same picture as SVG: lines, symbols and text as vector elements, viewBox 0 0 w h.
QByteArray RenderGraphSvg(GraphCore& graph, int w, int h, const LimitTexts* boxTexts = nullptr);

// The same picture as a one-page PDF of w x h pixels at 96 per inch: the SVG's layout, lines and
// symbols as vectors, the text as text.
QByteArray RenderGraphPdf(GraphCore& graph, int w, int h, const LimitTexts* boxTexts = nullptr);

// For programs without windows (vantrel-fit): makes the QGuiApplication the text needs, on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise, once; the C library's locale is left
// as it was. Does nothing when an application object exists already.
void EnsurePictureApplication();

// The picture as the bytes of an 8-bit RGB PNG, encoded in memory; nothing when it cannot be.
std::optional<std::string> EncodeGraphPng(const QImage& picture);

// Encodes the picture as PNG and saves it through the safe save (as the results text is saved),
// with its messages.
SaveOutcome WriteGraphPng(const QImage& picture, const std::string& path);

// The picture as PNG, SVG or PDF bytes by the path's extension (see PictureFormatOf); nothing for an
// unknown extension or a picture that cannot be encoded.
std::optional<std::string> EncodeGraphPicture(GraphCore& graph, int w, int h, const std::string& path,
                                              const LimitTexts* boxTexts = nullptr);

// Saves the picture as PNG, SVG or PDF by the path's extension, through the safe save. An unknown
// extension is refused with kPictureBadExtension.
SaveOutcome SaveGraphPicture(GraphCore& graph, int w, int h, const std::string& path,
                             const LimitTexts* boxTexts = nullptr);

}  // namespace vantrel
