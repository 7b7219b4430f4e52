// Every text the program shows to the user, spelled exactly as the user sees it.
#pragma once

#include "core/text/Version.h"

namespace strings {

// ---- Program and main window -------------------------------------------------------------
inline constexpr const char* kAppTitle = "Vantrel";
// In Qt the & marks the next letter as the item's keyboard mnemonic, so A is underlined. A literal
// ampersand would need "&&".
inline constexpr const char* kAboutMenuItem = "&About Vantrel...";
inline constexpr const char* kAboutCaption = "About Vantrel";
// VANTREL_VERSION must expand to a string literal. Adjacent literals are joined at compile time,
// so this is one constant: "v " followed by the version.
inline constexpr const char* kVersionLine = "v " VANTREL_VERSION;
inline constexpr const char* kOrganisation = "Local AppWizard-Generated Applications";

// ---- Data exchange (validation) ----------------------------------------------------------
inline constexpr const char* kEnterInteger = "Please enter an integer.";
// FormatMessage fills this with two ints, lowest then highest: 0 and 6 give "Please enter an
// integer between 0 and 6."
inline constexpr const char* kEnterIntegerRange = "Please enter an integer between %d and %d.";
inline constexpr const char* kEnterNumber = "Please enter a number.";
// The bounds arrive as text (%s), not as doubles, so they show exactly as already written, for
// example by FormatNumber in the C locale.
inline constexpr const char* kEnterNumberRange = "Please enter a number between %s and %s.";

// ---- Fit command ---------------------------------------------------------------------------
inline constexpr const char* kNoPointsLoaded = "No points are loaded: load a file or paste points first.";
// Three ints in order: points needed, the half-window, points loaded. This form is for a loaded
// count other than 1; the next one differs only in "is".
inline constexpr const char* kSmoothingNeedsPoints =
    "Smoothing needs at least %d points for half-window %d, but only %d are loaded.";
inline constexpr const char* kSmoothingNeedsPointsOne =
    "Smoothing needs at least %d points for half-window %d, but only %d is loaded.";
// Two ints, the failed values and then all values: 2 and 50 give "2 of 50 fitted values could not
// be computed."
inline constexpr const char* kValuesNotComputed = "%d of %d fitted values could not be computed.";
inline constexpr const char* kPolynomialSingular =
    "The least-squares system is singular: too few distinct X values for this degree.";
// Two adjacent literals make one text. 1.8e308 is the largest finite double, rounded. The text
// holds no conversion, so it takes no arguments.
inline constexpr const char* kFitOverflow =
    "The values are too large: the fit overflows the range of double precision numbers (about 1.8e308). "
    "Scale the data down first.";
// Two ints, the degree tried and then the highest degree to suggest: 5 and 4 give "...for degree
// 5: try degree 4 or lower."
inline constexpr const char* kPolynomialIllConditioned =
    "The least-squares system is too badly conditioned for degree %d: try degree %d or lower.";
inline constexpr const char* kPointsNotFinite = "Some points hold values that are not finite (nan or inf).";
inline constexpr const char* kSmoothingTooFewDistinctX =
    "The local fits are singular: too few distinct X values for this degree.";
// Four ints: weighted points, points in the window, the degree, and the points that degree needs.
// With half-window 1 the window has 3 points and only 1 is weighted. Degree 1 needs 2, giving
// "weight on only 1 of its 3 points ... and degree 1 needs 2."
inline constexpr const char* kSmoothingTooFewWeighted =
    "Each local fit has weight on only %d of its %d points (the window's two outermost points get "
    "weight 0), and degree %d needs %d.";
// Each of the four hints below starts with a space, so it can be appended after a refusal
// sentence. This one takes a half-window that would do, then a degree that would. The DegreeZero
// forms say "Degree 0" outright, instead of "Degree 0 or less".
inline constexpr const char* kSmoothingWhatHelps = " Use Half-window %d or more, or Degree %d or less.";
// This form and kSmoothingDegreeZero give the degree hint alone, with no half-window.
inline constexpr const char* kSmoothingLowerDegree = " Use Degree %d or less.";
inline constexpr const char* kSmoothingWhatHelpsDegreeZero = " Use Half-window %d or more, or Degree 0.";
inline constexpr const char* kSmoothingDegreeZero = " Use Degree 0.";
inline constexpr const char* kSmoothingSingular =
    "The local fits there are singular: raise the half-window or lower the degree.";

// The progress window of a long fit.
inline constexpr const char* kFitProgressCaption = "Fitting";
inline constexpr const char* kProgressCancel = "Cancel";

// ---- Statistics of a fit (the Statistics box, vantrel-fit --stats) -----------------------
inline constexpr const char* kStatsCount = "n: ";
// Each statistics label ends in its own separator, so the figure is written straight after it.
inline constexpr const char* kStatsResidualSd = "residual SD: ";
inline constexpr const char* kStatsRSquared = "R\u00b2: ";
// This label and kStatsAdjustedEnd put the adjusted value in brackets after R²: "R²: 0.91 (adj.
// 0.9)".
inline constexpr const char* kStatsAdjusted = " (adj. ";
inline constexpr const char* kStatsAdjustedEnd = ")";
inline constexpr const char* kStatsResidualDf = "residual df: ";
// In place of a figure that could not be computed: in the summary, and in the coefficient table.
inline constexpr const char* kStatsFigureNotComputed = "not computed";
inline constexpr const char* kTableNotComputed = "NA";
inline constexpr const char* kStatsF = "F: ";
// An int and a string: the first degrees of freedom, then the second passed as text rather than as
// an int. The p-value follows the trailing space.
inline constexpr const char* kStatsFDegrees = " on %d and %s degrees of freedom, p-value: ";
// Ends in a colon, so the reason, such as kStatsMissingValues, follows it.
inline constexpr const char* kStatsNotComputed = "Statistics not computed:";
// Why, in place of the figures.
inline constexpr const char* kStatsMissingValues =
    "%d of %d fitted values are missing, and every figure depends on them.";
// The coefficient table: its header (as vantrel-fit prints it) and the names of the terms.
inline constexpr const char* kCoefficientTableHeader =
    "term estimate std_error t_value p_value ci_lower ci_upper";
inline constexpr const char* kTermNames[] = {"1", "x", "x\u00b2", "x\u00b3", "x\u2074", "x\u2075", "x\u2076"};
// Label for the smoothing counterpart of the coefficients' standard errors, as kTipStatistics
// describes.
inline constexpr const char* kStatsEquivalentParameters = "equivalent parameters: ";

// ---- Data file and paste -----------------------------------------------------------------
inline constexpr const char* kCouldntOpenFile = "Couldn't open file";
inline constexpr const char* kCouldntWriteFile = "Couldn't write file";
inline constexpr const char* kCouldntReadFile = "Couldn't read file";
// Holds the same text as kFitStandardInputName; changing one leaves the other as it was.
inline constexpr const char* kStandardInputName = "standard input";
// The reason after "Couldn't open file" and the pipe's name.
inline constexpr const char* kNothingReadsPipe = "nothing is reading from this pipe";
inline constexpr const char* kNeedTwoDimensions = "ERROR: need 2 dimensions of data (X and Y values).";
// One int, the largest number of points accepted.
inline constexpr const char* kTooManyPoints =
    "At the moment this program cannot handle more that %d data points";
// The second line of a reader's refusal: what was found, and where.
inline constexpr const char* kFoundNoText = "There is no text in %s.";
// A whole sentence with no source name, unlike kFoundNoText.
inline constexpr const char* kFoundNoPastedText = "The clipboard holds no text.";
// The %s takes a noun phrase for the source: with kPastedTextName it reads "No line of the pasted
// text holds two numbers."
inline constexpr const char* kFoundNoDataLine = "No line of %s holds two numbers.";
// The count 1 is part of the text, so only the line number is filled in.
inline constexpr const char* kFoundOneColumn = "Line %d holds 1 number; at least 2 are needed.";
inline constexpr const char* kPasteHoldsOnePoint = "The pasted text holds 1 point; at least 2 are needed.";
inline constexpr const char* kFileAndLine = "%s, line %d";
// Lower case, so it can fill a %s in the middle of a sentence.
inline constexpr const char* kPastedTextName = "the pasted text";
inline constexpr const char* kReadError =
    "Error reading feature file, too few numbers, or non-number in file";
// Followed by the file name and the system's reason: "Couldn't open file\n/home/me/data.txt: Permission
// denied".
inline constexpr const char* kFileAndReason = "%s\n%s: %s";
inline constexpr const char* kNotARegularFile = "Not a regular file";
inline constexpr const char* kLineHoldsNumbers = "Line %d holds %d numbers; every line needs %d.";
inline constexpr const char* kLineHoldsOneNumber = "Line %d holds 1 number; every line needs %d.";
// Two ints, the line number and then the column number.
inline constexpr const char* kLineColumnNotNumber = "Line %d: column %d is not a number.";
inline constexpr const char* kLineNotFinite = "Line %d holds a value that is not a finite number.";
// Two ints, the line number and then the longest length allowed.
inline constexpr const char* kLineTooLong = "Line %d is longer than %d characters.";
// There are three out-of-memory texts, one each for reading the points, fitting and writing the
// results.
inline constexpr const char* kNoMemoryForPoints = "There is not enough memory to read these points.";
inline constexpr const char* kNoMemoryForFit = "There is not enough memory to fit these points.";
inline constexpr const char* kNoMemoryForResults = "There is not enough memory to write the results.";
// The column chooser: its title, its two rows, and its entries where the header names no column.
inline constexpr const char* kColumnNumber = "column %d";
inline constexpr const char* kColumnsCaption = "Columns";
// One int, the column count: 4 gives "The data has 4 columns. Which two hold the points?"
inline constexpr const char* kColumnsPrompt = "The data has %d columns. Which two hold the points?";
// In Qt, &X: and &Y: make X and Y the mnemonics, so Alt+X and Alt+Y reach the two rows.
inline constexpr const char* kColumnsX = "&X:";
inline constexpr const char* kColumnsY = "&Y:";
// Columns chosen by number or header name (vantrel-fit --columns, the Python module's read).
inline constexpr const char* kNoColumnNumber = "there is no column %s; the data has %d";
// The header name as typed; the quotes are part of the text. Like kNoColumnNumber, it starts in
// lower case so it can follow a prefix such as kFitColumnsRefusal.
inline constexpr const char* kNoColumnNamed = "no column is named '%s'";
inline constexpr const char* kSortHint =
    "You should probably sort data in ascending order of X before loading.";
inline constexpr const char* kCouldntAttachClipboard = "Couldn't attach clipboard";
inline constexpr const char* kGetDataFailed = "COleDataObject::GetData failed in Paste operation";
inline constexpr const char* kUnrecognisedFormat = "Unrecognised format in Paste operation";
inline constexpr const char* kNonNumericBody = "Got non-numeric value in body of Paste string; abandoning";
inline constexpr const char* kLessThanFour = "ERROR: Less than 4 data items read from file.";
// Two ints: the items in the first data line, then the items in total.
inline constexpr const char* kMissingItems =
    "Missing items. There are %d items in first data line, but %d total items; abandoning";
inline constexpr const char* kShouldNotHappen =
    "THIS SHOULD NOT HAPPEN; Error reading feature file, too few numbers, or non-number in file. "
    "Contact Author";

// ---- File dialogs ------------------------------------------------------------------------
inline constexpr const char* kLoadDialogTitle = "Load data";
inline constexpr const char* kSaveResultsDialogTitle = "Save results";
inline constexpr const char* kSaveGraphDialogTitle = "Save graph";
// Qt filter syntax: a description, then the patterns in brackets separated by spaces. The dialog
// lists only files that match one of the patterns.
inline constexpr const char* kDataFilesFilter = "Data files (*.txt *.csv *.tsv *.dat)";
inline constexpr const char* kTextFilesFilter = "Text files (*.txt)";
inline constexpr const char* kAllFilesFilter = "All files (*)";
inline constexpr const char* kPngFilter = "PNG picture (*.png)";
inline constexpr const char* kSvgFilter = "SVG picture (*.svg)";
inline constexpr const char* kPdfFilter = "PDF document (*.pdf)";
// The names proposed: the data file's name without its extension, then these.
inline constexpr const char* kResultsFileSuffix = ".fit.txt";
// Follows the data file's base name, so data.txt gives data.png.
inline constexpr const char* kGraphFileSuffix = ".png";
// The same three extensions appear in kTipSaveGraph and kPlotBadExtension. The file name's ending
// chooses the picture's format.
inline constexpr const char* kPictureBadExtension =
    "The picture's file name must end in .png, .svg or .pdf; nothing was saved.";

// ---- Main window: the points' origin and ending the program --------------------------------
// "Pasted points - Vantrel" in the title; "pasted.fit.txt" proposed for their results.
inline constexpr const char* kPastedPointsTitle = "Pasted points";
inline constexpr const char* kPastedPointsName = "pasted";
inline constexpr const char* kQuitLosesPastedPoints =
    "The pasted points have not been saved and exist nowhere else. Quit and lose them?";

// ---- Batch program vantrel-fit -------------------------------------------------------------
inline constexpr const char* kFitVersion = "vantrel-fit " VANTREL_VERSION;
// The %s is the option as typed, so "--foo" gives "vantrel-fit: unknown option '--foo'". Unknown
// options and missing values are among the usage errors that kFitHelpTail lists under exit status
// 2.
inline constexpr const char* kFitUnknownOption = "vantrel-fit: unknown option '%s'";
inline constexpr const char* kFitMissingValue = "vantrel-fit: option '%s' needs a value";
inline constexpr const char* kFitNoValueTaken = "vantrel-fit: option '%s' takes no value";
// The %s is the --mode value as typed.
inline constexpr const char* kFitBadMode = "vantrel-fit: --mode must be smooth or polynomial, not '%s'";
inline constexpr const char* kFitCoefficientsNeedPolynomial =
    "vantrel-fit: --coefficients needs --mode polynomial";
// The %s is the --format value as typed.
inline constexpr const char* kFitBadFormat = "vantrel-fit: --format must be text or json, not '%s'";
// The three output kinds exclude one another, and this is one of the usage errors listed under
// status 2.
inline constexpr const char* kFitOneOutputKind =
    "vantrel-fit: choose one of --coefficients, --stats and --format json";
inline constexpr const char* kFitStandardInputTwice = "vantrel-fit: standard input (-) can be read only once";
inline constexpr const char* kFitOutputOneInput =
    "vantrel-fit: -o takes the results of one input; use --output-dir DIR for several";
inline constexpr const char* kFitPlotOneInput = "vantrel-fit: --plot takes one input";
inline constexpr const char* kFitOutputOrOutputDir =
    "vantrel-fit: -o and --output-dir cannot be used together";
// Three strings: the two inputs, then the output path they share. Under kFitHelpOutputDir's rule,
// a.txt and a.csv would both be saved as DIR/a.fit.txt.
inline constexpr const char* kFitSameOutputName = "vantrel-fit: '%s' and '%s' would both be saved as %s";
// The %s is the output path that matches an input.
inline constexpr const char* kFitOutputIsInput = "vantrel-fit: %s is also an input: it would be written over";
inline constexpr const char* kFitEmptyOutputDir = "vantrel-fit: --output-dir needs a folder name";
// The %s is the whole --columns value as typed.
inline constexpr const char* kFitBadColumns =
    "vantrel-fit: --columns must be X,Y (column numbers from 1, or header names), not '%s'";
// A column chooser's refusal (kNoColumnNumber, kNoColumnNamed) after the option's name.
inline constexpr const char* kFitColumnsRefusal = "vantrel-fit: --columns: %s";
// Before each input's results when there are several, as head and tail do; a refused input's
// messages start with its name.
inline constexpr const char* kFitFileBlock = "==> %s <==\n";
inline constexpr const char* kFitFileMessage = "%s: %s";
inline constexpr const char* kFitStandardInputName = "standard input";
inline constexpr const char* kFitStandardOutputName = "standard output";
// On a terminal, while a fit that has run for a second goes on (the share of its work done).
inline constexpr const char* kFitProgressLine = "Fitting\u2026 %d%%";
// The same where the fit counts reweighting rounds that may stop early.
inline constexpr const char* kFitProgressRounds = "Fitting\u2026 round %s of %s";
inline constexpr const char* kFitTryHelp = "Try 'vantrel-fit --help' for more information.";
// Plain text with no conversions. It stops at the heading "Options ...:", so the option lines come
// after it.
inline constexpr const char* kFitUsage =
    "Usage: vantrel-fit [options] [FILE...]\n"
    "Fit a polynomial or a robust local smoothing to X/Y points, without a window.\n"
    "\n"
    "FILE is a text file of points (header lines first, then one point per line, the numbers\n"
    "separated by white space, commas, semicolons or tabs; at most 100000000 points). With no FILE,\n"
    "or when FILE is -, the points are read from standard input. Several files are fitted in\n"
    "parallel; the results of each follow a line \"==> FILE <==\", and the exit status is the\n"
    "most serious of theirs (130, then 2, then 1, then 3, then 0).\n"
    "\n"
    "Options (--opt value and --opt=value are the same):\n";
// Holds % signs meant literally ("%lf", "%.17g", "95%", "42%"), so it must be written as plain
// text. Given to FormatMessage as a format, they would be read as conversions.
inline constexpr const char* kFitHelpTail =
    "\n"
    "Output: one line per point, X, Y and the fitted value separated by tabs (\"%lf\", or\n"
    "\"%.17g\" with --precise); values that cannot be computed print as nan, inf or -inf.\n"
    "--stats prints the fit's statistics instead: in polynomial mode first a table with a row per\n"
    "coefficient (term estimate std_error t_value p_value ci_lower ci_upper: two-sided p from\n"
    "Student's t, 95% interval), then n, residual SD, R\u00b2 and its adjusted value, residual df,\n"
    "and the F test against the constant model (or the equivalent parameters of a smoothing);\n"
    "figures that could not be computed are named so (NA in the table). --format json one JSON\n"
    "object with the statistics and every point with its standard error and 95% band.\n"
    "Messages go to standard error, one per line, in the order the window would show them.\n"
    "\n"
    "Exit status:\n"
    "  0  fitted\n"
    "  1  input, parameter or output refused (nothing on standard output)\n"
    "  2  usage error (unknown option, missing value, --coefficients in smooth mode, more than\n"
    "     one of --coefficients, --stats and --format json)\n"
    "  3  fitted, but some values could not be computed\n"
    "  130  interrupted by Ctrl+C (SIGINT): the fit stops, nothing is written\n"
    "\n"
    "On a terminal, a fit that takes longer than a second shows its progress on standard error\n"
    "(\"Fitting\u2026 42%\", or \"Fitting\u2026 round 3,412 of 1,000,000\" for robust rounds, which\n"
    "may end early), cleared when it ends.\n";
inline constexpr const char* kFitHelpMode = "smooth (default) or polynomial";
// The range 0 to 6 matches the seven entries of kTermNames.
inline constexpr const char* kFitHelpDegree =
    "degree of the polynomial or of the local fits, 0 to 6 (default 1)";
// The window holds 2H+1 points, so the default H of 3 gives 7. The range 1 to 5000 is the one
// kTipHalfWindow gives.
inline constexpr const char* kFitHelpHalfWindow =
    "smoothing window of 2H+1 points, H from 1 to 5000 (default 3; checked in every mode)";
// The same three cases as kTipRobustIter and the help window's Robust iter paragraph; keep them in
// step.
inline constexpr const char* kFitHelpRobust =
    "0 plain least squares, R > 0 bisquare rounds, R < 0 iterated robust fit (default 10)";
inline constexpr const char* kFitHelpPaste =
    "read the input as clipboard text (blank lines skipped, at least two points)";
// Like kFitHelpTail, its % signs are literal and not conversions.
inline constexpr const char* kFitHelpPrecise = "print values with \"%.17g\" instead of \"%lf\"";
inline constexpr const char* kFitHelpCoefficients =
    "print the degree+1 coefficients, constant term first (polynomial mode only)";
inline constexpr const char* kFitHelpOutput =
    "save the text to FILE with CR LF line ends, as the Save button does; nothing on standard output";
inline constexpr const char* kFitHelpStats = "print the statistics of the fit instead of the points";
inline constexpr const char* kFitHelpFormat =
    "text (default): the points as above; json: the fit, its statistics and the points as JSON";
// The default is 1,2. When the first column has no name, the default moves one column right, to
// 2,3.
inline constexpr const char* kFitHelpColumns =
    "the columns read as X and Y, numbers from 1 or header names (default 1,2, or 2,3 when the first "
    "column has no name: row names)";
// With kResultsFileSuffix's ending, data.txt gives DIR/data.fit.txt.
inline constexpr const char* kFitHelpOutputDir =
    "save each input's text to DIR/NAME.fit.txt (NAME: the file name without its extension)";
inline constexpr const char* kFitHelpHelp = "show this text and exit";
inline constexpr const char* kFitHelpVersion = "show the version and exit";

// ---- vantrel-fit pictures (--plot and its options) ------------------------------------------
inline constexpr const char* kPlotHelpPlot =
    "after the fit, write the graph as the window shows it (data and fit) to a PNG, SVG or PDF file, by "
    "its extension";
// The width and height ranges here are the same as in kPlotBadSize; a change to one needs the
// other.
inline constexpr const char* kPlotHelpSize =
    "outer size of the graph window in pixels, border included (default 600x400; 160x120 to 8192x8192)";
inline constexpr const char* kPlotHelpLimits = "fixed axis limits instead of automatic scaling";
inline constexpr const char* kPlotHelpNoGrid = "no dotted grid in the picture";
// Four comma-separated fields, the colour as six hex digits RRGGBB. Under that layout, 0000FF has
// only blue at full and FF0000 (kPlotHelpFitStyle's default) only red.
inline constexpr const char* kPlotHelpDataStyle =
    "symbol type 0-9, symbol size 0-9, line 0/1 and colour of the data (default 1,3,0,0000FF)";
inline constexpr const char* kPlotHelpFitStyle = "the same for the fitted curve (default 0,3,1,FF0000)";
inline constexpr const char* kPlotHelpBand =
    "with --plot: draw the fit's 95% confidence band as two dotted lines in the fit's colour";
inline constexpr const char* kPlotHelpPlotOnly =
    "with --plot: write the picture of the data alone, without fitting; nothing on standard output";
// The left-out points are the ones the notes kNoteOnePointNotShown and kNotePointsNotShown count.
inline constexpr const char* kPlotHelpLog =
    "with --plot: logarithmic X axis, Y axis or both; points at or below 0 on such an axis are left out "
    "of the picture (and counted under it), the fit is unchanged";
inline constexpr const char* kPlotHelpNoAntialias =
    "with --plot: draw lines and symbols in exact pixels (crisp) instead of smoothly (antialiased); "
    "PNG only, vector pictures are always smooth";
inline constexpr const char* kPlotHelpLegend =
    "with --plot: a legend in the corner the points cover least, naming the data (the file name) and the fit";
inline constexpr const char* kPlotHelpResiduals =
    "with --plot: a panel under the graph with the residuals (Y - fit) against X and a zero line";
// --residuals and --band, in kPlotBandNeedsFit, share one rule: both need --plot and a fit.
inline constexpr const char* kPlotResidualsNeedFit =
    "vantrel-fit: --residuals needs --plot, and a fit (not --plot-only)";
inline constexpr const char* kPlotLegendNeedsPlot = "vantrel-fit: --legend needs --plot";
// The %s is the --log value as typed.
inline constexpr const char* kPlotBadLog = "vantrel-fit: --log must be x, y or xy, not '%s'";
// A logarithmic axis cannot reach 0 or below, so its limits must be positive.
inline constexpr const char* kPlotLogLimits = "vantrel-fit: --limits on a logarithmic axis must be above 0";
inline constexpr const char* kPlotNoFile = "vantrel-fit: --plot needs a file name";
inline constexpr const char* kPlotBadExtension =
    "vantrel-fit: --plot file name must end in .png, .svg or .pdf, not '%s'";
// The %s is the value as typed: "100x100" is refused because it lies below the 160x120 minimum.
inline constexpr const char* kPlotBadSize =
    "vantrel-fit: --size must be WxH, from 160x120 to 8192x8192, not '%s'";
// Two adjacent literals. Each pair of limits must strictly rise: "0,10,-1,1" passes, "0,0,-1,1"
// does not.
inline constexpr const char* kPlotBadLimits =
    "vantrel-fit: --limits must be four numbers XMIN,XMAX,YMIN,YMAX with XMIN < XMAX and YMIN < YMAX, not "
    "'%s'";
// Two strings: the option's name, then its value as typed.
inline constexpr const char* kPlotBadStyle =
    "vantrel-fit: %s must be TYPE,SIZE,LINE,RRGGBB (type and size 0 to 9, line 0 or 1), not '%s'";
inline constexpr const char* kPlotOnlyNeedsPlot = "vantrel-fit: --plot-only needs --plot";
inline constexpr const char* kPlotBandNeedsFit =
    "vantrel-fit: --band needs --plot, and a fit (not --plot-only)";
inline constexpr const char* kPlotUnavailable = "vantrel-fit: pictures are not available in this build";
// The %s is the picture's file name.
inline constexpr const char* kPlotCouldntWrite = "vantrel-fit: couldn't write the picture '%s'";

// ---- Python module (vantrel) ------------------------------------------------------------
// Its refusals of arrays and arguments; every other refusal is the window's and vantrel-fit's.
inline constexpr const char* kPyNotOneDimensional = "%s must be one-dimensional, but it has %d dimensions.";
// Two strings: the argument's name, then the kind of value found.
inline constexpr const char* kPyNotNumbers = "%s must hold numbers (integers or floating point), not %s.";
// FormatMessage hands its arguments to snprintf unchanged, so both must be std::size_t values to
// match %zu.
inline constexpr const char* kPyLengthsDiffer =
    "x holds %zu values and y %zu: every point needs an X and a Y.";
// The array's name, the index as std::size_t, and the value as text: "x[3] is nan: ...".
inline constexpr const char* kPyNotFinite = "%s[%zu] is %s: every point needs finite X and Y values.";
inline constexpr const char* kPyRobustWeights = "robust_weights must be \"window\", not %s.";
inline constexpr const char* kPyColumnsPair =
    "columns must be a pair (X, Y) of column numbers from 1 or header names, not %s.";
// The %s is a filled kNoColumnNumber or kNoColumnNamed, as with kFitColumnsRefusal.
inline constexpr const char* kPyColumnsRefusal = "columns: %s";
// Added to a refusal of an argument, below its message: which argument it was.
inline constexpr const char* kPyArgumentNote = "(the argument %s=%s)";

// ---- Application shell: start-up, About box, help window ----------------------------------
inline constexpr const char* kProgramName = "Vantrel";
// VANTREL_VERSION is joined at compile time after "vantrel ", as in kVersionLine.
inline constexpr const char* kVersionText = "vantrel " VANTREL_VERSION;
// The About box's maker block, four lines.
inline constexpr const char* kAboutMaker[4] = {
    "Made by the Vantrel developers",
    "Robust curve fitting for X/Y points",
    "Built with Qt 6 for the Linux desktop",
    "Free to use, copy and change",
};
inline constexpr const char* kAboutAutomation = "No automation server here; for scripts use vantrel-fit.";
inline constexpr const char* kHelpCaption = "Vantrel Help";
inline constexpr const char* kNoAutomationServer =
    "vantrel: this platform has no automation server; for scripted fits use the batch program "
    "vantrel-fit.";
inline constexpr const char* kNoDisplay =
    "vantrel: cannot open a window because no display is available (set DISPLAY, or use vantrel-fit "
    "for fits without a window).";
// Plain text with no conversions; $XDG_CONFIG_HOME and ~ are literal characters and are not
// expanded.
inline constexpr const char* kUsage =
    "Usage: vantrel [FILE]\n"
    "Fit a polynomial or a robust local smoothing to X/Y points and plot it.\n"
    "\n"
    "  FILE                a two-column text file of X Y points, loaded at start\n"
    "  --default-settings  start with the default settings, not those kept from the last run\n"
    "  --help              show this text and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "The window keeps its settings in $XDG_CONFIG_HOME/vantrel/vantrel.conf\n"
    "(~/.config/vantrel/vantrel.conf when XDG_CONFIG_HOME is not set).\n"
    "The switches /Automation, /Embedding, /Register, /RegServer, /Unregister and /UnregServer\n"
    "(also with -, in any case) are accepted, but this platform has no automation server: the\n"
    "batch program vantrel-fit is its equivalent (see vantrel-fit --help).\n"
    "Set VANTREL_LOG_MESSAGES to copy every message box's text to standard error.\n";
// The help window, as rich text.
inline constexpr const char* kHelpText =
    "<h3>Vantrel</h3>"
    "<p>Vantrel fits a curve to X/Y points: bring the points in, choose the kind of fit, press "
    "<b>Fit</b>.</p>"
    "<h4>Points</h4>"
    "<p><b>Load</b> (or drop a file on the window) reads a plain text file: optional header lines "
    "first, then one point per line, the numbers separated by spaces, tabs, commas or semicolons "
    "(with semicolons or tabs, \"3,25\" reads as 3.25). Every line holds as many numbers as the "
    "first; with more than two, you choose the X and Y columns. Blank lines at the end are "
    "ignored; at most 1000000 points. X should rise from point to point.</p>"
    "<p><b>Paste</b> reads the same formats from the clipboard, a range copied from a spreadsheet "
    "included; blank lines are skipped and at least two points are needed. Pasted numbers keep "
    "every digit, as a file's do.</p>"
    "<h4>The four kinds of fit</h4>"
    "<ul>"
    "<li><b>Polynomial</b>, <b>Robust iter</b> 0 or more: least squares of the given "
    "<b>Degree</b> (0 to 6), then that many bisquare reweighting rounds.</li>"
    "<li><b>Polynomial</b>, <b>Robust iter</b> below 0: an iterated robust polynomial fit.</li>"
    "<li><b>Smooth</b>, <b>Robust iter</b> 0 or more: for every point a local polynomial of the "
    "given degree over 2h+1 neighbours (h = <b>Half-window</b>, 1 to 5000), then that many "
    "bisquare rounds.</li>"
    "<li><b>Smooth</b>, <b>Robust iter</b> below 0: an adaptive robust smoothing.</li>"
    "</ul>"
    "<p><b>Robust iter</b> says how outliers are damped: 0 is plain least squares, a positive "
    "number is that many rounds of bisquare reweighting (points far from the curve count less "
    "each round), a negative number chooses the iterated robust method with a biweight scale "
    "(its size does not matter).</p>"
    "<h4>Results</h4>"
    "<p><b>Save</b> and <b>Copy text</b> write one line per point: X, Y and, while a fit is "
    "shown, the fitted value, separated by tabs. <b>Copy graph</b> copies the graph as a "
    "picture. In polynomial mode the coefficients are listed, constant term first.</p>"
    "<h4>Keys</h4>"
    "<p><b>Enter</b> in a box takes its value; in <b>Degree</b>, <b>Half-window</b> and "
    "<b>Robust iter</b> it then fits. Anywhere else Enter is <b>Fit</b>. <b>Esc</b> closes a "
    "message and stops a running fit; it never ends the program. <b>Ctrl+Q</b>, <b>OK</b>, "
    "<b>Cancel</b> or the window's close box end it, asking first when pasted points have not "
    "been saved. <b>Tab</b> moves through the boxes, including the four axis limits on the "
    "graph. F1 shows this help; right-click the window for <b>About Vantrel</b>.</p>";

// ---- Main window: tooltips -------------------------------------------------------------------
inline constexpr const char* kTipOK = "Close Vantrel (the boxes are checked first)";
// Ctrl+Q here is the same shortcut kHelpText gives; keep the two in step.
inline constexpr const char* kTipCancel = "Close Vantrel (Ctrl+Q)";
inline constexpr const char* kTipHelp = "Show help";
// Ctrl+O and dropping a file are the two ways to load that kHelpText also names.
inline constexpr const char* kTipLoad =
    "Load points from a text file (Ctrl+O); you can also drop a file on the window";
inline constexpr const char* kTipItems = "Number of points loaded";
inline constexpr const char* kTipPaste = "Load points from two columns of text on the clipboard (Ctrl+V)";
inline constexpr const char* kTipAutoX =
    "Scale the X axis to the data; untick to type the X limits on the graph";
inline constexpr const char* kTipAutoY =
    "Scale the Y axis to the data; untick to type the Y limits on the graph";
// 0 to 6 is the range of kFitHelpDegree and of kTermNames.
inline constexpr const char* kTipDegree =
    "Degree: of the polynomial, or of the local fits when smoothing (0 to 6)";
inline constexpr const char* kTipSmooth = "Smooth: a local fit around every point";
inline constexpr const char* kTipPolynomial = "Polynomial: one polynomial through all points";
// 1 to 5000 is the range in kFitHelpHalfWindow.
inline constexpr const char* kTipHalfWindow = "Half-window: points on each side of the target (1 to 5000)";
inline constexpr const char* kTipResults = "Polynomial coefficients, constant term first";
inline constexpr const char* kTipStatistics =
    "How good the fit is: points counted, residual SD, R\u00b2 (adjusted), residual df, and the standard "
    "error of each coefficient or the equivalent number of parameters";
inline constexpr const char* kTipBand = "Show the 95% confidence band of the fit as two dotted lines";
inline constexpr const char* kTipFit = "Fit the curve to the points (Enter)";
// 0 to 9 is the range that kPlotHelpDataStyle gives for type and size.
inline constexpr const char* kTipSymbolType = "Symbol type (0 to 9)";
inline constexpr const char* kTipSymbolSize = "Symbol half-size in pixels (0 to 9)";
inline constexpr const char* kTipGrid = "Show a dotted grid";
inline constexpr const char* kTipDataLine = "Join the data points with a line";
inline constexpr const char* kTipFitLine = "Join the fitted values with a line";
inline constexpr const char* kTipDataColour = "Colour of the data points";
inline constexpr const char* kTipFitColour = "Colour of the fitted curve";
inline constexpr const char* kTipCopyGraph = "Copy the graph to the clipboard as a picture";
// The same three formats as kPictureBadExtension.
inline constexpr const char* kTipSaveGraph = "Save the graph as a PNG or SVG picture or a PDF document";
inline constexpr const char* kTipCopyText = "Copy the points (and fitted values) to the clipboard as text";
// The same three cases as kFitHelpRobust.
inline constexpr const char* kTipRobustIter =
    "Robust iter: 0 plain least squares, n bisquare rounds, negative: iterated robust fit";
inline constexpr const char* kTipSave = "Save the points (and fitted values) to a text file (Ctrl+S)";

// ---- Graph: the note under it and the legend ------------------------------------------------
inline constexpr const char* kNoteOnePointNotShown = "1 point at or below 0 is not shown";
// One int, for any count but 1; kNoteOnePointNotShown holds the singular.
inline constexpr const char* kNotePointsNotShown = "%d points at or below 0 are not shown";
inline constexpr const char* kLegendPasted = "Pasted points";
inline constexpr const char* kLegendPolynomial = "Polynomial, degree %d";
// Degree, then half-window: "Smooth, degree 1, h 3".
inline constexpr const char* kLegendSmooth = "Smooth, degree %d, h %d";
// This text and the two below begin with a comma, so each can be appended to one of the two texts
// above: "Smooth, degree 1, h 3, 10 rounds".
inline constexpr const char* kLegendRobust = ", robust %d";
// The singular, for exactly 1 round; kLegendRounds takes any other count.
inline constexpr const char* kLegendOneRound = ", 1 round";
inline constexpr const char* kLegendRounds = ", %d rounds";

// ---- Graph readout strip -----------------------------------------------------------------------
inline constexpr const char* kReadoutPointer = "X %s, Y %s";
// The point number, then two numbers as text. kReadoutFit, which starts with a comma, can follow
// it: "Point 4: X 1.5, Y 2, fit 2.1, residual -0.1", where the residual is Y minus fit.
inline constexpr const char* kReadoutPoint = "Point %d: X %s, Y %s";
inline constexpr const char* kReadoutFit = ", fit %s, residual %s";
// Two adjacent literals naming the graph's mouse and key actions.
inline constexpr const char* kTipReadout =
    "The pointer's position over the plot and the last point clicked; wheel zooms, drag pans, "
    "Shift+drag zooms into a rectangle, double-click or Home scales automatically";

// ---- Graph limit boxes and colour chooser: tooltips ----------------------------------------
inline constexpr const char* kTipYMax = "Top of the Y axis (typed here while Y is not scaled automatically)";
// The four limit tips match kTipAutoX and kTipAutoY: a limit is typed only while its axis's box is
// unticked.
inline constexpr const char* kTipYMin =
    "Bottom of the Y axis (typed here while Y is not scaled automatically)";
inline constexpr const char* kTipXMin =
    "Left end of the X axis (typed here while X is not scaled automatically)";
inline constexpr const char* kTipXMax =
    "Right end of the X axis (typed here while X is not scaled automatically)";
inline constexpr const char* kTipSwatch = "Choose this colour";
inline constexpr const char* kTipCustomSwatch = "Choose the custom colour";
inline constexpr const char* kTipNewColour = "Make a new custom colour";

}  // namespace strings
