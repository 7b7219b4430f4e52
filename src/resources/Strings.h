// Every text the program shows to the user, spelled exactly as the user sees it.
#pragma once

namespace strings {

// ---- Program and main window -------------------------------------------------------------
inline constexpr const char* kAppTitle = "Vantrel";
// The ampersand marks the next letter as the item's keyboard mnemonic and is not shown; a literal
// ampersand would need "&&".
inline constexpr const char* kAboutMenuItem = "&About Vantrel...";
inline constexpr const char* kAboutCaption = "About Vantrel";
// Shown in the About box; the batch program keeps its own version text in kFitVersion, so a new
// version needs both changed.
inline constexpr const char* kVersionLine = "v 2.0.0";
// Passed with kAppTitle to setOrganizationName and setApplicationName at start-up; Qt builds its
// default settings location from these two names, so changing either moves where saved settings
// are looked for.
inline constexpr const char* kOrganisation = "Local AppWizard-Generated Applications";

// ---- Data exchange (validation) ----------------------------------------------------------
inline constexpr const char* kEnterInteger = "Please enter an integer.";
// The lower bound fills the first %d and the upper bound the second, e.g. 1 and 6 give "between 1
// and 6".
inline constexpr const char* kEnterIntegerRange = "Please enter an integer between %d and %d.";
inline constexpr const char* kEnterNumber = "Please enter a number.";
// Both bounds arrive as already formatted text, hence %s rather than a numeric conversion.
inline constexpr const char* kEnterNumberRange = "Please enter a number between %s and %s.";

// ---- Fit command ---------------------------------------------------------------------------
inline constexpr const char* kNoPointsLoaded =
    "No points are loaded: load a file or paste points first.";
// Three %d in order: the points needed, the half-window, then the points loaded.
inline constexpr const char* kSmoothingNeedsPoints =
    "Smoothing needs at least %d points for half-window %d, but only %d are loaded.";
// The failed count comes first, then the total, e.g. 2 and 40 give "2 of 40 fitted values could
// not be computed."
inline constexpr const char* kValuesNotComputed = "%d of %d fitted values could not be computed.";
inline constexpr const char* kPolynomialSingular =
    "The least-squares system is singular: too few distinct X values for this degree.";
inline constexpr const char* kSmoothingSingular =
    "The local fits there are singular: raise the half-window or lower the degree.";

// ---- Data file and paste -----------------------------------------------------------------
inline constexpr const char* kCouldntOpenFile = "Couldn't open file";
inline constexpr const char* kCouldntWriteFile = "Couldn't write file";
inline constexpr const char* kNeedTwoDimensions = "ERROR: need 2 dimensions of data (X and Y values).";
// The 9999 is literal text; kFitUsage states the same limit, so the two change together.
inline constexpr const char* kTooManyPoints =
    "At the moment this program cannot handle more that 9999 data points";
inline constexpr const char* kReadError =
    "Error reading feature file, too few numbers, or non-number in file";
inline constexpr const char* kSortHint =
    "You should probably sort data in ascending order of X before loading.";
inline constexpr const char* kCouldntAttachClipboard = "Couldn't attach clipboard";
inline constexpr const char* kGetDataFailed = "COleDataObject::GetData failed in Paste operation";
inline constexpr const char* kUnrecognisedFormat = "Unrecognised format in Paste operation";
inline constexpr const char* kNonNumericBody =
    "Got non-numeric value in body of Paste string; abandoning";
inline constexpr const char* kLessThanFour = "ERROR: Less than 4 data items read from file.";
// The first %d is the count of items on the first data line, the second the total items read.
inline constexpr const char* kMissingItems =
    "Missing items. There are %d items in first data line, but %d total items; abandoning";
// Two adjacent literals that the compiler joins into one string; the trailing space of the first
// is the only separator between them.
inline constexpr const char* kShouldNotHappen =
    "THIS SHOULD NOT HAPPEN; Error reading feature file, too few numbers, or non-number in file. "
    "Contact Author";

// ---- File dialogs ------------------------------------------------------------------------
inline constexpr const char* kOpenFilter = "Text (*.txt)|*.txt|All types|*.*||";
// The same layout as kOpenFilter, with its own lower-case wording.
inline constexpr const char* kSaveFilter = "text (.txt)|*.txt|all files|*.*||";
// Given without a leading dot.
inline constexpr const char* kSaveDefaultExtension = "txt";

// ---- Batch program vantrel-fit -------------------------------------------------------------
inline constexpr const char* kFitVersion = "vantrel-fit 2.0.0";
// In these messages each %s is the option exactly as the user typed it.
inline constexpr const char* kFitUnknownOption = "vantrel-fit: unknown option '%s'";
inline constexpr const char* kFitMissingValue = "vantrel-fit: option '%s' needs a value";
inline constexpr const char* kFitNoValueTaken = "vantrel-fit: option '%s' takes no value";
inline constexpr const char* kFitBadMode = "vantrel-fit: --mode must be smooth or polynomial, not '%s'";
inline constexpr const char* kFitCoefficientsNeedPolynomial =
    "vantrel-fit: --coefficients needs --mode polynomial";
// The first %s is the extra file name, the second the one already given before it.
inline constexpr const char* kFitOneInput = "vantrel-fit: only one input file, but '%s' follows '%s'";
inline constexpr const char* kFitTryHelp = "Try 'vantrel-fit --help' for more information.";
// Ends at the options heading; the option descriptions are the separate kFitHelp strings, and
// kFitHelpTail opens with its own blank line.
inline constexpr const char* kFitUsage =
    "Usage: vantrel-fit [options] [FILE]\n"
    "Fit a polynomial or a robust local smoothing to X/Y points, without a window.\n"
    "\n"
    "FILE is a text file of X Y points (header lines first, then one pair per line, at most 9999\n"
    "points). With no FILE, or when FILE is -, the points are read from standard input.\n"
    "\n"
    "Options (--opt value and --opt=value are the same):\n";
// The %lf and %.17g inside are text for the reader, so this string must be printed as it stands
// and never passed as a printf format, where they would consume arguments. Statuses 1 and 3 differ
// in whether anything was fitted.
inline constexpr const char* kFitHelpTail =
    "\n"
    "Output: one line per point, X, Y and the fitted value separated by tabs (\"%lf\", or\n"
    "\"%.17g\" with --precise); values that cannot be computed print as nan, inf or -inf.\n"
    "Messages go to standard error, one per line, in the order the window would show them.\n"
    "\n"
    "Exit status:\n"
    "  0  fitted\n"
    "  1  input, parameter or output refused (nothing on standard output)\n"
    "  2  usage error (unknown option, missing value, --coefficients in smooth mode)\n"
    "  3  fitted, but some values could not be computed\n";
inline constexpr const char* kFitHelpMode = "smooth (default) or polynomial";
inline constexpr const char* kFitHelpDegree = "degree of the polynomial or of the local fits, 0 to 6 (default 1)";
// For example H = 3 gives a window of 7 points, and H = 5000 gives 10001.
inline constexpr const char* kFitHelpHalfWindow =
    "smoothing window of 2H+1 points, H from 1 to 5000 (default 3; checked in every mode)";
// The sign of R picks the method and its size the number of rounds; the default 10 means ten
// bisquare rounds.
inline constexpr const char* kFitHelpRobust =
    "0 plain least squares, R > 0 bisquare rounds, R < 0 iterated robust fit (default 10)";
inline constexpr const char* kFitHelpPaste =
    "read the input as clipboard text (pairs of numbers, single precision)";
// Like kFitHelpTail, it holds literal conversions, so it must not be used as a format.
inline constexpr const char* kFitHelpPrecise = "print values with \"%.17g\" instead of \"%lf\"";
inline constexpr const char* kFitHelpCoefficients =
    "print the degree+1 coefficients, constant term first (polynomial mode only)";
inline constexpr const char* kFitHelpOutput =
    "save the text to FILE with CR LF line ends, as the Save button does; nothing on standard output";
inline constexpr const char* kFitHelpHelp = "show this text and exit";
inline constexpr const char* kFitHelpVersion = "show the version and exit";

}  // namespace strings
