#include "ui/dialog/VantrelDlg.h"

#include <QAbstractButton>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <algorithm>
#include <new>

#include "core/dialog/ScreenFit.h"
#include "core/io/DataFileReader.h"
#include "core/io/PasteParser.h"
#include "core/io/SafeSave.h"
#include "core/text/Strings.h"
#include "ui/colour/ChooseColour.h"
#include "ui/colour/ClrButton.h"
#include "ui/dialog/ColumnChooser.h"
#include "ui/dialog/ColumnPane.h"
#include "ui/dialog/LongWork.h"
#include "ui/dialog/VantrelDlgTemplate.h"
#include "ui/graph/GraphReadout.h"
#include "ui/graph/SelectableXYGraph.h"
#include "ui/platform/PlatformServices.h"

namespace {

// The graph keeps this far from the "Source" frame and from the window's edges.
constexpr int kGraphMargin = 10;
constexpr int kReadoutHeight = 18;  // the strip under the graph
// The smallest graph that still shows its four limit boxes whole and apart, with room to plot
// between them, whatever numbers they hold.
constexpr int kGraphMinimumWidth = 300;
constexpr int kGraphMinimumHeight = 200;
// The least of the column the window shows, scrolling the rest.
constexpr int kColumnMinimumHeight = 120;
// A frame as window managers draw it (a title bar above, thin borders), allowed for before the
// window is shown; once it is, the real frame counts.
constexpr vantrel::FrameMargins kFrameAllowance{4, 32, 4, 4};

vantrel::Rect ToRect(const QRect& r) {
    return vantrel::Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}
QRect ToQRect(const vantrel::Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

vantrel::ClipboardStatus PasteStatus(ClipboardRead read) {
    switch (read) {
        case ClipboardRead::CannotAttach:
            return vantrel::ClipboardStatus::CouldntAttach;
        case ClipboardRead::GetDataFailed:
            return vantrel::ClipboardStatus::GetDataFailed;
        case ClipboardRead::Unrecognised:
            return vantrel::ClipboardStatus::UnrecognisedFormat;
        case ClipboardRead::Text:
        case ClipboardRead::NoText:
            break;
    }
    return vantrel::ClipboardStatus::TextOk;
}

}  // namespace

CVantrelDlg::CVantrelDlg(QWidget* parent) : CDialogEx(VantrelDialogTemplate(), parent) {
    setAcceptDrops(true);
    auto shortcut = [this](const QKeySequence& keys, void (CVantrelDlg::*handler)()) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, handler);
    };
    // An edit box keeps Ctrl+V for itself; elsewhere it pastes points.
    shortcut(QKeySequence::Open, &CVantrelDlg::OnLoad);
    shortcut(QKeySequence::Paste, &CVantrelDlg::OnPaste);
    shortcut(QKeySequence::Save, &CVantrelDlg::OnSave);
    // Ctrl+Q on every desktop, also where the desktop names no key for quitting.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), &CVantrelDlg::OnCancel);
}

CVantrelDlg::~CVantrelDlg() {
    // The graph's series borrow the arrays of m_fitState: the graph goes first.
    delete m_pGraph;
    m_pGraph = nullptr;
}

QWidget* CVantrelDlg::CreateControl(const DialogItem& item, QWidget* parent) {
    if (item.id != IDC_DATACOLOUR && item.id != IDC_FITCOLOUR) return nullptr;
    auto* button = new CClrButton(parent);
    (item.id == IDC_DATACOLOUR ? m_btnDataColour : m_btnFitColour) = button;
    return button;
}

void CVantrelDlg::DoDataExchange(CDataExchange* pDX) {
    // The order decides which invalid box is reported first.
    DDX_Text(pDX, IDC_DEGREE, m_nDegree);
    DDV_MinMaxInt(pDX, m_nDegree, vantrel::kDegreeRange.min, vantrel::kDegreeRange.max);
    DDX_Text(pDX, IDC_HALFWINDOW, m_nHalfWindow);
    DDV_MinMaxInt(pDX, m_nHalfWindow, vantrel::kHalfWindowRange.min, vantrel::kHalfWindowRange.max);
    DDX_Check(pDX, IDC_AUTOX, m_bAutoX);
    DDX_Check(pDX, IDC_AUTOY, m_bAutoY);
    DDX_Check(pDX, IDC_GRID, m_bShowGrid);
    DDX_Check(pDX, IDC_DATALINE, m_bDataLine);
    const auto symbol = [pDX](int id, int& member) {
        DDX_Text(pDX, id, member);
        DDV_MinMaxInt(pDX, member, vantrel::kSymbolRange.min, vantrel::kSymbolRange.max);
    };
    symbol(IDC_DATASYMBOLSIZE, m_nDataSymbolSize);
    symbol(IDC_FITSYMBOLSIZE, m_nFitSymbolSize);
    symbol(IDC_DATASYMBOLTYPE, m_nDataSymbolType);
    symbol(IDC_FITSYMBOLTYPE, m_nFitSymbolType);
    DDX_Check(pDX, IDC_FITLINE, m_bFitLine);
    DDX_Text(pDX, IDC_ITEMS, m_nItems);
    DDX_Text(pDX, IDC_RESULTS, m_strResults);
    DDX_Text(pDX, IDC_STATISTICS, m_strStatistics);
    DDX_Check(pDX, IDC_BAND, m_bBand);
    DDX_Radio(pDX, IDC_SMOOTH, m_nMode);
    DDX_Text(pDX, IDC_ROBUSTITER, m_nRobustIter);
}

BOOL CVantrelDlg::OnInitDialog() {
    CDialogEx::OnInitDialog();

    const QPalette palette = this->palette();
    const COLORREF buttonFace = ColourFromQt(palette.color(QPalette::Button));
    m_btnDataColour->SetColours(0, m_crData, buttonFace);
    m_btnFitColour->SetColours(0, m_crFit, buttonFace);
    EnableForMode();

    m_pGraph = new CSelectableXYGraph(this);
    m_pGraph->setObjectName(QStringLiteral("GraphWnd"));
    m_pGraph->show();
    m_pReadout = new CGraphReadout(m_pGraph, this);
    m_pReadout->show();
    connect(m_pGraph, &CGraph::AutoScaleChangedByPointer, this, &CVantrelDlg::OnGraphAutoScaleChanged);

    // The graph is a tab stop of its own, after the left column's last control and before OK.
    QWidget::setTabOrder(GetDlgItem(IDC_SAVEGRAPH), m_pGraph);

    // The column scrolls when the window is shorter than it; OK, Cancel and Help stay at the foot.
    std::vector<QWidget*> column;
    for (std::size_t i = 0; i < Template().items.size(); ++i) {
        const int id = Template().items[i].id;
        if (id != IDOK && id != IDCANCEL && id != ID_HELP) column.push_back(Controls()[i]);
    }
    m_nFootHeight = height() - GetDlgItem(IDOK)->geometry().top();
    m_pColumn = new CColumnPane(this, column, {GetDlgItem(IDC_RESULTS), GetDlgItem(IDC_STATISTICS)});
    m_pColumn->show();
    SetMinimumWindowSize();
    GetDlgItem(IDC_FIT)->setFocus();  // the default button, where Enter goes

    m_bInitialised = TRUE;
    LayoutWindow();

    m_pGraph->m_bGrid = m_bShowGrid != FALSE;
    RepaintGraph();
    m_pGraph->SetAutoScaleX(m_bAutoX != FALSE);
    m_pGraph->SetAutoScaleY(m_bAutoY != FALSE);
    return TRUE;
}

BOOL CVantrelDlg::OnCommand(int id, int notifyCode) {
    if (notifyCode == EN_KILLFOCUS || notifyCode == EN_ENTER) return OnEditNotify(id, notifyCode == EN_ENTER);
    if (notifyCode != BN_CLICKED) return FALSE;
    switch (id) {
        case IDC_LOAD:
            OnLoad();
            return TRUE;
        case IDC_PASTE:
            OnPaste();
            return TRUE;
        case IDC_FIT:
            OnFit();
            return TRUE;
        case IDC_SAVE:
            OnSave();
            return TRUE;
        case IDC_COPYTEXT:
            OnCopyText();
            return TRUE;
        case IDC_COPYGRAPH:
            OnCopyGraph();
            return TRUE;
        case IDC_SAVEGRAPH:
            OnSaveGraph();
            return TRUE;
        case IDC_SMOOTH:
            OnModeClicked(vantrel::kModeSmooth);
            return TRUE;
        case IDC_POLYNOMIAL:
            OnModeClicked(vantrel::kModePolynomial);
            return TRUE;
        case IDC_GRID:
        case IDC_AUTOX:
        case IDC_AUTOY:
        case IDC_DATALINE:
        case IDC_FITLINE:
        case IDC_BAND:
            OnDisplayCheck(id);
            return TRUE;
        case IDC_DATACOLOUR:
            OnColour(false);
            return TRUE;
        case IDC_FITCOLOUR:
            OnColour(true);
            return TRUE;
        default:
            return CDialogEx::OnCommand(id, notifyCode);
    }
}

// ---- Fit -------------------------------------------------------------------------------------

void CVantrelDlg::OnFit() {
    if (!UpdateData(TRUE)) return;
    const vantrel::FitParameters parameters{m_nMode, m_nDegree, m_nHalfWindow, m_nRobustIter};
    // The fit runs on a worker thread, reading only the points; the window holds back the user's
    // input meanwhile, so nothing loads other points under it.
    vantrel::FitProgress progress;
    vantrel::ComputedFit computed;
    bool stopped = false;
    try {
        stopped = RunLongWork(
            this, strings::kFitProgressCaption,
            {[&] { computed = m_fitState.ComputeFit(parameters, &progress); },
             [&progress] { return progress.Fraction(); }, [&progress] { progress.RequestStop(); }});
    } catch (const std::bad_alloc&) {
        // Nothing of the new fit is kept; the shown one stays.
        ShowMessages({{strings::kNoMemoryForFit, true}});
        return;
    }
    // A fit the user stopped leaves everything as it was before Fit, without a word.
    if (stopped || computed.outcome.cancelled) return;
    const vantrel::FitOutcome& outcome = computed.outcome;
    // A refused fit leaves the graph and the results as they are.
    if (outcome.refused) {
        ShowMessages(outcome.messages);
        return;
    }
    // The shown fit's series borrow the arrays the new fit replaces.
    if (m_fitState.FitShown()) ResetFit();
    m_fitState.ShowFit(computed);
    if (outcome.Polynomial()) m_strResults = outcome.resultsText;
    if (outcome.statistics)
        m_strStatistics = vantrel::StatisticsText(*outcome.statistics, vantrel::LineEnd::CrLf);
    UpdateData(FALSE);
    m_pGraph->AddDataSeries(m_fitState.XValues(), m_fitState.FitValues(), m_fitState.Items(), m_crFit,
                            m_nFitSymbolType, m_nFitSymbolSize, m_bFitLine);
    if (m_bBand) ShowBand(true);
    RepaintGraph();
    // Values that could not be computed are reported with the computable part already shown.
    ShowMessages(outcome.messages);
}

void CVantrelDlg::ResetFit() {
    m_fitState.ResetFit();
    if (m_pReadout) m_pReadout->ClearPoint();
    if (m_pGraph->m_series.GetSize() > kFitSeries) m_pGraph->RemoveSeriesFrom(kFitSeries);
    RepaintGraph();
    m_strResults.clear();
    m_strStatistics.clear();
    UpdateData(FALSE);
}

void CVantrelDlg::ShowBand(bool show) {
    auto& series = m_pGraph->m_series;
    if (!show) {
        if (series.GetSize() > kFirstBandSeries) m_pGraph->RemoveSeriesFrom(kFirstBandSeries);
        return;
    }
    if (!m_fitState.FitShown() || series.GetSize() != kFirstBandSeries || !m_fitState.LowerValues()) return;
    m_pGraph->AddBandSeries(m_fitState.XValues(), m_fitState.LowerValues(), m_fitState.UpperValues(),
                            m_fitState.Items(), m_crFit);
}

int* CVantrelDlg::ParameterMember(int id) {
    switch (id) {
        case IDC_DEGREE:
            return &m_nDegree;
        case IDC_HALFWINDOW:
            return &m_nHalfWindow;
        case IDC_ROBUSTITER:
            return &m_nRobustIter;
        default:
            return nullptr;
    }
}

int* CVantrelDlg::SymbolMember(int id) {
    switch (id) {
        case IDC_DATASYMBOLTYPE:
            return &m_nDataSymbolType;
        case IDC_DATASYMBOLSIZE:
            return &m_nDataSymbolSize;
        case IDC_FITSYMBOLTYPE:
            return &m_nFitSymbolType;
        case IDC_FITSYMBOLSIZE:
            return &m_nFitSymbolSize;
        default:
            return nullptr;
    }
}

// Enter applies a box exactly as leaving it does; in a fit box it then fits, in a display box it
// only restyles (no fit of a million points for a symbol size). Enter in any other box does nothing.
BOOL CVantrelDlg::OnEditNotify(int id, bool enter) {
    if (int* member = ParameterMember(id)) {
        if (OnParameterKillFocus(*member) && enter) OnFit();
        return TRUE;
    }
    if (int* member = SymbolMember(id)) {
        OnSymbolKillFocus(id, *member);
        return TRUE;
    }
    return enter ? TRUE : FALSE;
}

bool CVantrelDlg::OnParameterKillFocus(int& member) {
    const int before = member;
    if (!UpdateData(TRUE)) return false;
    if (m_fitState.ParameterLeft(before, member)) ResetFit();
    return true;
}

void CVantrelDlg::OnModeClicked(int mode) {
    m_nMode = mode;
    EnableForMode();
    if (m_fitState.ModeClicked()) ResetFit();
}

void CVantrelDlg::EnableForMode() {
    GetDlgItem(IDC_HALFWINDOW)->setEnabled(m_nMode == vantrel::kModeSmooth);
    GetDlgItem(IDC_RESULTS)->setEnabled(m_nMode != vantrel::kModeSmooth);
}

// ---- Display settings ------------------------------------------------------------------------

void CVantrelDlg::OnDisplayCheck(int id) {
    UpdateData(TRUE);  // a check box acts even when another box is invalid
    auto& series = m_pGraph->m_series;
    switch (id) {
        case IDC_GRID:
            m_pGraph->m_bGrid = m_bShowGrid != FALSE;
            RepaintGraph();
            break;
        case IDC_AUTOX:
            m_pGraph->SetAutoScaleX(m_bAutoX != FALSE);
            break;
        case IDC_AUTOY:
            m_pGraph->SetAutoScaleY(m_bAutoY != FALSE);
            break;
        case IDC_DATALINE:
            if (series.GetSize() > kDataSeries) {
                series[kDataSeries]->m_bLine = m_bDataLine;
                RepaintGraph();
            }
            break;
        case IDC_FITLINE:
            if (m_fitState.FitShown()) {
                series[kFitSeries]->m_bLine = m_bFitLine;
                RepaintGraph();
            }
            break;
        case IDC_BAND:
            ShowBand(m_bBand != FALSE);
            RepaintGraph();
            break;
        default:
            break;
    }
}

void CVantrelDlg::OnSymbolKillFocus(int id, int& member) {
    const int before = member;
    if (!UpdateData(TRUE) || member == before) return;
    const bool fit = id == IDC_FITSYMBOLTYPE || id == IDC_FITSYMBOLSIZE;
    auto& series = m_pGraph->m_series;
    if (fit ? !m_fitState.FitShown() : series.GetSize() <= kDataSeries)
        return;  // the next load or fit uses it
    vantrel::CTaggedGraphDataSeries* s = series[fit ? kFitSeries : kDataSeries];
    if (id == IDC_DATASYMBOLTYPE || id == IDC_FITSYMBOLTYPE)
        s->m_nSymbol = member;
    else
        s->m_nSymbolSize = member;
    RepaintGraph();
}

void CVantrelDlg::OnColour(bool fit) {
    COLORREF& colour = fit ? m_crFit : m_crData;
    CChooseColour chooser(this);
    chooser.m_crCurrent = colour;
    chooser.m_crCustom = m_crCustom;
    const bool chosen = chooser.DoModal() == IDOK;
    m_crCustom = chooser.m_crCustom;
    if (!chosen) return;
    colour = chooser.m_crChosen;
    (fit ? m_btnFitColour : m_btnDataColour)
        ->SetColours(0, colour, ColourFromQt(palette().color(QPalette::Button)));
    auto& series = m_pGraph->m_series;
    if (fit ? m_fitState.FitShown() : series.GetSize() > kDataSeries)
        series[fit ? kFitSeries : kDataSeries]->m_crColour = colour;
    // The band is drawn in the fit's colour.
    if (fit)
        for (int s = kFirstBandSeries; s < series.GetSize(); ++s) series[s]->m_crColour = colour;
    RepaintGraph();
}

// ---- Points in and out -----------------------------------------------------------------------

std::optional<std::string> CVantrelDlg::AskFileName(const vantrel::FileDialogSpec& spec, bool save) {
    FileDialogOptions options;
    options.title = spec.title;
    options.filters.assign(spec.filters.begin(), spec.filters.end());
    options.start =
        m_origin.StartPath(QFile::encodeName(QDir::homePath()).toStdString(), spec.proposedSuffix);
    const std::optional<FileDialogAnswer> answer =
        save ? Platform().GetSaveFileName(this, options) : Platform().GetOpenFileName(this, options);
    if (!answer) return std::nullopt;
    const std::size_t filter = static_cast<std::size_t>(answer->filter);
    const std::string path = save && filter < spec.filters.size()
                                 ? vantrel::WithFilterExtension(answer->path, spec.filters[filter])
                                 : answer->path;
    m_origin.UsedFile(path);
    return path;
}

void CVantrelDlg::OnLoad() {
    if (const std::optional<std::string> path = AskFileName(vantrel::LoadDialog(), false))
        LoadDataFile(*path);
}

// A table of more than two columns asks once per load which two hold X and Y, starting from the last
// choice where the table has those columns.
vantrel::ReadRules CVantrelDlg::LoadRules() {
    vantrel::ReadRules rules;
    rules.chooseColumns = [this](const vantrel::TableShape& shape) {
        vantrel::ColumnAnswer answer;
        if (shape.columns == 2) {
            answer.choice = vantrel::ColumnChoice{};
            return answer;
        }
        std::vector<std::string> names;
        for (int i = 0; i < shape.columns; ++i) names.push_back(vantrel::ColumnLabel(shape, i));
        vantrel::ColumnChoice start = m_lastColumns;
        if (start.x >= shape.columns || start.y >= shape.columns) start = vantrel::ColumnChoice{};
        const auto chosen = ChooseColumns(this, names, {start.x, start.y});
        if (chosen) {
            m_lastColumns = {chosen->first, chosen->second};
            answer.choice = m_lastColumns;
        }
        return answer;
    };
    return rules;
}

BOOL CVantrelDlg::LoadDataFile(const std::string& path) {
    vantrel::LoadOutcome outcome = vantrel::LoadDataFile(path, LoadRules());
    return ApplyLoad(outcome, path);
}

void CVantrelDlg::OnPaste() {
    const ClipboardText clipboard = Platform().GetClipboardText();
    const std::string text = clipboard.status == ClipboardRead::Text ? clipboard.text : std::string();
    vantrel::LoadOutcome outcome = vantrel::ParsePaste(PasteStatus(clipboard.status), text, LoadRules());
    ApplyLoad(outcome, std::nullopt);
}

BOOL CVantrelDlg::ApplyLoad(vantrel::LoadOutcome& outcome, const std::optional<std::string>& file) {
    if (outcome.status != vantrel::LoadStatus::Loaded) {
        // A refused load or paste leaves points, fit, graph, limits and results as they were.
        ShowMessages(outcome.messages);
        return FALSE;
    }
    const std::vector<vantrel::UserMessage> messages = outcome.messages;
    // The series borrow the arrays about to be replaced: remove them first.
    m_pGraph->RemoveAllSeries();
    m_pGraph->m_titles =
        vantrel::TitlesFromColumnNames(outcome.columnNames, outcome.xColumn, outcome.yColumn);
    if (m_pReadout) m_pReadout->ClearPoint();
    m_fitState.ApplyLoad(outcome);
    m_pGraph->AddDataSeries(m_fitState.XValues(), m_fitState.YValues(), m_fitState.Items(), m_crData,
                            m_nDataSymbolType, m_nDataSymbolSize, m_bDataLine);
    m_nItems = m_fitState.Items();
    m_strResults.clear();  // the coefficients and statistics of the old points' fit
    m_strStatistics.clear();
    UpdateData(FALSE);
    if (file) {
        m_origin.LoadedFile(*file);
    } else {
        m_origin.Pasted();
    }
    setWindowTitle(QString::fromStdString(m_origin.Title()));
    RepaintGraph();
    ShowMessages(messages);
    return TRUE;
}

void CVantrelDlg::OnSave() {
    const std::optional<std::string> path = AskFileName(vantrel::SaveResultsDialog(), true);
    if (!path) return;
    const vantrel::SaveOutcome saved =
        vantrel::SaveTextFile(*path, m_fitState.ResultsText(vantrel::LineEnd::CrLf));
    if (saved.ok) {
        m_origin.SavedResults(*path);
    } else {
        AfxMessageBox(saved.message);
    }
}

void CVantrelDlg::OnCopyText() { Platform().SetClipboardText(m_fitState.ResultsText(vantrel::LineEnd::Lf)); }

void CVantrelDlg::OnCopyGraph() { m_pGraph->CopyToClipboard(); }

void CVantrelDlg::OnSaveGraph() {
    if (const std::optional<std::string> path = AskFileName(vantrel::SaveGraphDialog(), true))
        m_pGraph->SaveGraph(*path);
}

void CVantrelDlg::OnGraphAutoScaleChanged() {
    m_bAutoX = m_pGraph->m_bAutoScaleX ? TRUE : FALSE;
    m_bAutoY = m_pGraph->m_bAutoScaleY ? TRUE : FALSE;
    for (const auto& [id, on] : {std::pair{IDC_AUTOX, m_bAutoX}, std::pair{IDC_AUTOY, m_bAutoY}})
        if (auto* box = qobject_cast<QAbstractButton*>(GetDlgItem(id))) box->setChecked(on != FALSE);
}

void CVantrelDlg::ShowMessages(const std::vector<vantrel::UserMessage>& messages) {
    for (const vantrel::UserMessage& message : messages)
        AfxMessageBox(message.text, message.warningIcon ? MessageIcon::Warning : MessageIcon::None);
}

// ---- Settings kept between runs ------------------------------------------------------------------

void CVantrelDlg::ApplySettings(const vantrel::WindowSettings& s) {
    m_nMode = s.fit.IsPolynomial() ? vantrel::kModePolynomial : vantrel::kModeSmooth;
    m_nDegree = s.fit.nDegree;
    m_nHalfWindow = s.fit.nHalfWindow;
    m_nRobustIter = s.fit.nRobustIter;
    m_bShowGrid = s.grid;
    m_bDataLine = s.dataLine;
    m_bFitLine = s.fitLine;
    m_bBand = s.band;
    m_nDataSymbolType = s.dataSymbolType;
    m_nDataSymbolSize = s.dataSymbolSize;
    m_nFitSymbolType = s.fitSymbolType;
    m_nFitSymbolSize = s.fitSymbolSize;
    m_crData = s.dataColour;
    m_crFit = s.fitColour;
    m_crCustom = s.customColour;
    m_origin.SetLastFolder(s.lastFolder);
    m_rememberedWindow = s.window;
    m_bStartMaximised = s.maximised;
}

vantrel::WindowSettings CVantrelDlg::Settings() const {
    vantrel::WindowSettings s;
    s.fit = vantrel::FitParameters{m_nMode, m_nDegree, m_nHalfWindow, m_nRobustIter};
    s.grid = m_bShowGrid != FALSE;
    s.dataLine = m_bDataLine != FALSE;
    s.fitLine = m_bFitLine != FALSE;
    s.band = m_bBand != FALSE;
    s.dataSymbolType = m_nDataSymbolType;
    s.dataSymbolSize = m_nDataSymbolSize;
    s.fitSymbolType = m_nFitSymbolType;
    s.fitSymbolSize = m_nFitSymbolSize;
    s.dataColour = m_crData;
    s.fitColour = m_crFit;
    s.customColour = m_crCustom;
    s.lastFolder = m_origin.LastFolder();
    // A window never shown keeps what it was given.
    s.window = m_rememberedWindow;
    s.maximised = m_bStartMaximised;
    if (m_bPlaced) {
        s.maximised = isMaximized();
        s.window = ToRect(s.maximised ? normalGeometry() : geometry());
    }
    return s;
}

// ---- Ending -----------------------------------------------------------------------------------

bool CVantrelDlg::MayEnd() {
    return !m_origin.UnsavedPaste() || AfxQuestion(strings::kQuitLosesPastedPoints);
}

void CVantrelDlg::OnOK() {
    if (!UpdateData(TRUE) || !MayEnd()) return;
    EndDialog(IDOK);
}

void CVantrelDlg::OnCancel() {
    if (MayEnd()) EndDialog(IDCANCEL);
}

void CVantrelDlg::keyPressEvent(QKeyEvent* event) {
    // Esc closes message boxes and pop-ups and stops a running fit, each in its own window; here,
    // with nothing of that open, it does nothing. It never ends the program.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CDialogEx::keyPressEvent(event);
}

// ---- Window ----------------------------------------------------------------------------------

void CVantrelDlg::LayoutWindow() {
    const int footTop = height() - m_nFootHeight;
    for (const int id : {IDOK, IDCANCEL, ID_HELP}) {
        QWidget* button = GetDlgItem(id);
        button->move(button->x(), footTop);
    }
    m_pColumn->Place(footTop);
    const int left = m_pColumn->geometry().right() + 1 + kGraphMargin;
    const int graphHeight = height() - 2 * kGraphMargin - kReadoutHeight;
    m_pGraph->setGeometry(left, kGraphMargin, width() - kGraphMargin - left, graphHeight);
    if (m_pReadout)
        m_pReadout->setGeometry(left, kGraphMargin + graphHeight, width() - kGraphMargin - left,
                                kReadoutHeight);
    RepaintGraph();
}

void CVantrelDlg::RepaintGraph() { m_pGraph->update(); }

// The smallest graph with its readout strip, beside the column with its scroll bar (the column
// scrolls, however short the window); OK, Cancel and Help under the column.
void CVantrelDlg::SetMinimumWindowSize() {
    const int height = std::max(kGraphMargin + kGraphMinimumHeight + kReadoutHeight + kGraphMargin,
                                m_nFootHeight + kColumnMinimumHeight);
    setMinimumSize(
        m_pColumn->WidthFor(height - m_nFootHeight) + kGraphMargin + kGraphMinimumWidth + kGraphMargin,
        height);
}

void CVantrelDlg::PlaceOnScreen() {
    const QRect area = screen()->availableGeometry();
    // Where it was left, if that still fits the screen; the frame is checked once it is known.
    std::optional<vantrel::Rect> placed;
    if (m_rememberedWindow)
        placed = vantrel::RestoredWindow(*m_rememberedWindow, vantrel::FrameMargins{}, ToRect(area),
                                         minimumWidth(), minimumHeight());
    if (!placed) {
        QRect client(QPoint(0, 0), size());
        client.moveCenter(area.center());
        placed = vantrel::FitWindowInto(ToRect(client), kFrameAllowance, ToRect(area), minimumWidth(),
                                        minimumHeight());
    }
    setGeometry(ToQRect(*placed));
    if (m_bStartMaximised) setWindowState(windowState() | Qt::WindowMaximized);
}

void CVantrelDlg::KeepOnScreen() {
    if (isMaximized() || isFullScreen()) return;
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const QRect area = screen()->availableGeometry();
    if (area.contains(frame)) return;
    const vantrel::FrameMargins margins{client.left() - frame.left(), client.top() - frame.top(),
                                        frame.right() - client.right(), frame.bottom() - client.bottom()};
    setGeometry(ToQRect(
        vantrel::FitWindowInto(ToRect(client), margins, ToRect(area), minimumWidth(), minimumHeight())));
}

void CVantrelDlg::showEvent(QShowEvent* event) {
    // Before the window is mapped, so that it opens where it is to stay.
    if (!m_bPlaced) {
        m_bPlaced = true;
        PlaceOnScreen();
    }
    CDialogEx::showEvent(event);
    ActivateWhenExposed(this);
    WhenFirstExposed(this, "keptOnScreen", [this] {
        // The frame is known once the window manager has handled the mapping.
        QMetaObject::invokeMethod(
            this, [this] { KeepOnScreen(); }, Qt::QueuedConnection);
    });
}

void CVantrelDlg::resizeEvent(QResizeEvent* event) {
    CDialogEx::resizeEvent(event);
    // A window manager keeps the window at its minimum size; without one (a bare X server) the
    // window grows back to it itself, once the resize in progress is over.
    if (isVisible() && (width() < minimumWidth() || height() < minimumHeight())) {
        QMetaObject::invokeMethod(
            this, [this] { resize(size().expandedTo(minimumSize())); }, Qt::QueuedConnection);
        return;
    }
    if (m_bInitialised) LayoutWindow();
}

void CVantrelDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (FirstDroppedPath(event->mimeData())) event->acceptProposedAction();
}

void CVantrelDlg::dropEvent(QDropEvent* event) {
    const auto path = FirstDroppedPath(event->mimeData());
    if (!path) return;
    event->acceptProposedAction();
    LoadDataFile(*path);
}
