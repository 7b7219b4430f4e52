// Every text the program shows to the user, spelled exactly as the user sees it.
#pragma once

namespace strings {

// ---- Program and main window -------------------------------------------------------------
inline constexpr const char* kAppTitle = "Vantrel";
inline constexpr const char* kAboutMenuItem = "&About Vantrel...";
inline constexpr const char* kAboutCaption = "About Vantrel";
inline constexpr const char* kVersionLine = "v 2.0.0";
inline constexpr const char* kOrganisation = "Local AppWizard-Generated Applications";

// ---- Data exchange (validation) ----------------------------------------------------------
inline constexpr const char* kEnterInteger = "Please enter an integer.";
inline constexpr const char* kEnterIntegerRange = "Please enter an integer between %d and %d.";
inline constexpr const char* kEnterNumber = "Please enter a number.";
inline constexpr const char* kEnterNumberRange = "Please enter a number between %s and %s.";

// ---- Fit command ---------------------------------------------------------------------------
inline constexpr const char* kNoPointsLoaded =
    "No points are loaded: load a file or paste points first.";
inline constexpr const char* kSmoothingNeedsPoints =
    "Smoothing needs at least %d points for half-window %d, but only %d are loaded.";
inline constexpr const char* kValuesNotComputed = "%d of %d fitted values could not be computed.";
inline constexpr const char* kPolynomialSingular =
    "The least-squares system is singular: too few distinct X values for this degree.";
inline constexpr const char* kSmoothingSingular =
    "The local fits there are singular: raise the half-window or lower the degree.";

// ---- Data file and paste -----------------------------------------------------------------
inline constexpr const char* kCouldntOpenFile = "Couldn't open file";
inline constexpr const char* kCouldntWriteFile = "Couldn't write file";
inline constexpr const char* kNeedTwoDimensions = "ERROR: need 2 dimensions of data (X and Y values).";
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
inline constexpr const char* kMissingItems =
    "Missing items. There are %d items in first data line, but %d total items; abandoning";
inline constexpr const char* kShouldNotHappen =
    "THIS SHOULD NOT HAPPEN; Error reading feature file, too few numbers, or non-number in file. "
    "Contact Author";

// ---- File dialogs ------------------------------------------------------------------------
inline constexpr const char* kOpenFilter = "Text (*.txt)|*.txt|All types|*.*||";
inline constexpr const char* kSaveFilter = "text (.txt)|*.txt|all files|*.*||";
inline constexpr const char* kSaveDefaultExtension = "txt";

}  // namespace strings
