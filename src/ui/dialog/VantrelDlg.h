// The main window: the data source, fit parameters and display settings on the left, the graph
// filling the rest. Its handlers read the controls, ask the engine, and apply the outcome; what the
// window decides beyond that (its title, the files and folders it proposes) is plain logic in
// core/dialog.
#pragma once

#include <optional>
#include <string>

#include "core/dialog/DataOrigin.h"
#include "core/dialog/FileDialogs.h"
#include "core/dialog/WindowSettings.h"
#include "core/fitting/FitState.h"
#include "core/io/PointReader.h"
#include "core/plot/ColourTable.h"
#include "ui/platform/Dialog.h"

class CSelectableXYGraph;
class CClrButton;
class CColumnPane;
class CGraphReadout;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QResizeEvent;
class QShowEvent;

class CVantrelDlg : public CDialogEx {
  public:
    explicit CVantrelDlg(QWidget* parent = nullptr);
    ~CVantrelDlg() override;

    // What was kept from the last run, before the window is made (Create, DoModal): the fit and
    // display settings, the colours, the last folder, and the window's place where it still fits
    // the screen.
    void ApplySettings(const vantrel::WindowSettings& settings);
    // The settings as they stand, to be kept for the next run.
    vantrel::WindowSettings Settings() const;

    // Reads the data file at path (Load and dropped files); true when points were loaded.
    BOOL LoadDataFile(const std::string& path);
    void ResetFit();

    CSelectableXYGraph* Graph() const { return m_pGraph; }
    // The left column: every control of the template but OK, Cancel and Help, which stay at the
    // window's foot.
    CColumnPane* Column() const { return m_pColumn; }

    // The graph's series, in this order: the points, the fit, then the band's lower and upper edge.
    static constexpr int kDataSeries = 0;
    static constexpr int kFitSeries = 1;
    static constexpr int kFirstBandSeries = 2;
    const vantrel::FitState& State() const { return m_fitState; }
    const vantrel::DataOrigin& Origin() const { return m_origin; }

    // Fit parameters and results.
    int m_nDegree = 1;
    int m_nHalfWindow = 3;
    int m_nMode = 0;  // 0 Smooth, 1 Polynomial
    int m_nRobustIter = 10;
    int m_nItems = 0;
    std::string m_strResults;
    std::string m_strStatistics;

    // Display settings.
    BOOL m_bAutoX = TRUE;
    BOOL m_bAutoY = TRUE;
    BOOL m_bShowGrid = TRUE;
    BOOL m_bDataLine = FALSE;
    int m_nDataSymbolSize = 3;
    int m_nFitSymbolSize = 3;
    int m_nDataSymbolType = 1;
    int m_nFitSymbolType = 0;
    BOOL m_bFitLine = TRUE;
    BOOL m_bBand = FALSE;            // the fit's 95% band as two dotted lines
    COLORREF m_crData = 0x00FF0000;  // blue
    COLORREF m_crFit = 0x000000FF;   // red
    // The colour chooser's custom colour, kept from one chooser to the next.
    COLORREF m_crCustom = vantrel::kInitialCustomColour;

    CClrButton* m_btnDataColour = nullptr;
    CClrButton* m_btnFitColour = nullptr;
    CSelectableXYGraph* m_pGraph = nullptr;
    CGraphReadout* m_pReadout = nullptr;  // the strip under the graph
    BOOL m_bInitialised = FALSE;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(int id, int notifyCode) override;
    // OK, Cancel, Ctrl+Q and the close box end the program, once pasted points that were never
    // saved may go.
    void OnOK() override;
    void OnCancel() override;
    QWidget* CreateControl(const DialogItem& item, QWidget* parent) override;

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void OnLoad();
    void OnPaste();
    void OnFit();
    void OnSave();
    void OnCopyText();
    void OnCopyGraph();
    void OnSaveGraph();
    // The AutoScl boxes follow the graph after a zoom, pan or reset with the pointer.
    void OnGraphAutoScaleChanged();
    void OnModeClicked(int mode);
    // Half-window takes part in smoothing only, the results box in polynomial fits only.
    void EnableForMode();
    // A box left, or Enter pressed in it: the box's value applied; Enter in a fit box then fits.
    BOOL OnEditNotify(int id, bool enter);
    // True when the exchange took the boxes.
    bool OnParameterKillFocus(int& member);
    int* ParameterMember(int id);
    int* SymbolMember(int id);
    void OnDisplayCheck(int id);
    void OnSymbolKillFocus(int id, int& member);
    void OnColour(bool fit);
    // Adds the band's two series after the fit's, or removes them.
    void ShowBand(bool show);
    // The column down to OK, Cancel and Help at the window's foot, the graph and its readout beside it.
    void LayoutWindow();
    void SetMinimumWindowSize();
    // Before the window is first shown: its natural size, no larger than the screen's available
    // area allows (less a frame such as window managers draw), centred on it.
    void PlaceOnScreen();
    // Once the window manager has framed it: moved or shrunk so that the frame lies on the screen.
    void KeepOnScreen();
    void RepaintGraph();
    // Applies a load or paste (file: the data file's path; nothing for a paste): series, arrays,
    // "Items: ", the title, then its messages in order.
    BOOL ApplyLoad(vantrel::LoadOutcome& outcome, const std::optional<std::string>& file);
    void ShowMessages(const std::vector<vantrel::UserMessage>& messages);
    // A file dialog: the path chosen, with the chosen filter's extension where its name has none.
    std::optional<std::string> AskFileName(const vantrel::FileDialogSpec& spec, bool save);
    bool MayEnd();

    vantrel::FitState m_fitState;
    vantrel::DataOrigin m_origin;
    CColumnPane* m_pColumn = nullptr;
    int m_nFootHeight = 0;  // from the top of OK, Cancel and Help to the window's bottom edge
    bool m_bPlaced = false;
    // The window's client area and state at the end of the last run.
    std::optional<vantrel::Rect> m_rememberedWindow;
    bool m_bStartMaximised = false;
    // The X and Y columns last chosen for a table of more than two columns, offered first the next time.
    vantrel::ColumnChoice m_lastColumns;
    vantrel::ReadRules LoadRules();
};
