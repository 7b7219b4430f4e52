// vantrel._vantrel: the fit dispatch and the data-file reader for numpy arrays. The Python layer
// (vantrel/__init__.py) gives these functions their signatures and documentation; here the
// arguments are checked by the same rules as the window's boxes and vantrel-fit's options, the
// fit runs without the GIL, and its result is put together under the names of the JSON report.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/fitting/FitReport.h"
#include "core/fitting/FitRequest.h"
#include "core/io/DataFileReader.h"
#include "core/text/MessageFormat.h"
#include "core/text/Strings.h"
#include "core/text/Version.h"

namespace py = pybind11;

namespace vantrel::python {

namespace {

using Json = nlohmann::ordered_json;
// Points as the core takes them: float64, one after the other. Other dtypes are converted.
using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

// An argument's value as it is shown in a note; long ones are cut short.
constexpr std::size_t kLongestShownValue = 60;

// ---- Messages ----------------------------------------------------------------------------

// Messages are UTF-8, but a path or a header name inside one may hold any bytes.
py::str Text(const std::string& text) {
    PyObject* object = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
    if (object == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(object);
}

std::string Shown(py::handle value) {
    std::string shown;
    try {
        shown = py::repr(value).cast<std::string>();
    } catch (py::error_already_set&) {
        // An integer too long for its text, say.
        shown = std::string("<") + Py_TYPE(value.ptr())->tp_name + ">";
    }
    if (shown.size() > kLongestShownValue) shown = shown.substr(0, kLongestShownValue) + "...";
    return shown;
}

// Raises type(message); a refused argument is named in a note below the message, which keeps
// the message itself the window's and vantrel-fit's text.
[[noreturn]] void Raise(PyObject* type, const std::string& message, const char* argument = nullptr,
                        py::handle value = py::handle(), py::handle cause = py::handle()) {
    py::object error = py::reinterpret_borrow<py::object>(type)(Text(message));
    if (argument != nullptr && py::hasattr(error, "add_note"))
        error.attr("add_note")(Text(FormatMessage(strings::kPyArgumentNote, argument, Shown(value).c_str())));
    if (cause) error.attr("__cause__") = cause;
    PyErr_SetObject(type, error.ptr());
    throw py::error_already_set();
}

// ---- Arguments ---------------------------------------------------------------------------

// An integer argument: its decimal text is checked as a box's or an option's text is, so the
// same values pass and the same messages refuse the others ("1.5" and 2**40 are not integers).
void ReadInteger(py::handle value, const char* argument, const IntRange* range, int& member) {
    std::string text;  // stays empty for anything but an integer
    if (!PyBool_Check(value.ptr()) && PyIndex_Check(value.ptr())) {
        try {
            const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
            if (!index) throw py::error_already_set();
            text = py::str(index).cast<std::string>();
        } catch (py::error_already_set&) {
            text.clear();  // too long to be written out: no integer of a box either
        }
    }
    if (std::optional<std::string> message = CheckIntegerText(text, range, member))
        Raise(PyExc_ValueError, *message, argument, value);
}

[[noreturn]] void RefuseDtype(const py::array& array, const char* argument, py::handle cause) {
    const std::string dtype = py::str(array.dtype()).cast<std::string>();
    Raise(PyExc_ValueError, FormatMessage(strings::kPyNotNumbers, argument, dtype.c_str()), nullptr,
          py::handle(), cause);
}

// pandas' missing value (pd.NA, in the nullable Int64 and Float64 columns) is no number to
// float(): where one stops the conversion, it is refused as a missing value, as NaN is.
void RefuseMissing(const py::array& array, const char* argument) {
    const py::dict modules = py::module_::import("sys").attr("modules");
    if (!modules.contains("pandas")) return;
    const py::object missing = py::getattr(modules["pandas"], "NA", py::none());
    if (missing.is_none()) return;
    std::size_t index = 0;
    for (const py::handle item : array) {
        if (item.is(missing))
            Raise(PyExc_ValueError, FormatMessage(strings::kPyNotFinite, argument, index, "<NA>"));
        ++index;
    }
}

// Any array-like of numbers as one-dimensional float64 points: lists, numpy arrays of any
// integer, float or bool dtype (slices too), pandas Series.
Doubles ReadPoints(py::handle value, const char* argument) {
    const py::array array(py::reinterpret_borrow<py::object>(value));
    if (array.ndim() != 1)
        Raise(PyExc_ValueError,
              FormatMessage(strings::kPyNotOneDimensional, argument, static_cast<int>(array.ndim())));
    const char kind = array.dtype().kind();
    if (kind != 'f' && kind != 'i' && kind != 'u' && kind != 'b' && kind != 'O')
        RefuseDtype(array, argument, {});
    try {
        return Doubles(array);
    } catch (py::error_already_set& error) {
        // Objects that are not numbers (None converts to nan, refused as such later).
        RefuseMissing(array, argument);
        RefuseDtype(array, argument, error.value());
    }
}

// A point that is not finite is refused, as the reader refuses it in a file.
void RefuseNotFinite(const double* values, std::size_t n, const char* argument) {
    const double* bad = std::find_if(values, values + n, [](double v) { return !std::isfinite(v); });
    if (bad == values + n) return;
    const char* what = std::isnan(*bad) ? "nan" : *bad > 0 ? "inf" : "-inf";
    Raise(PyExc_ValueError,
          FormatMessage(strings::kPyNotFinite, argument, static_cast<std::size_t>(bad - values), what));
}

// ---- Results -----------------------------------------------------------------------------

// A vector's values as a numpy array that owns them, without a copy.
py::array_t<double> Adopt(std::vector<double>&& values) {
    auto* owner = new std::vector<double>(std::move(values));
    const py::capsule release(owner, [](void* p) { delete static_cast<std::vector<double>*>(p); });
    return py::array_t<double>(static_cast<py::ssize_t>(owner->size()), owner->data(), release);
}

// A per-point figure of n points; NaN for points it does not reach.
py::array_t<double> PerPoint(std::vector<double>&& values, std::size_t n) {
    values.resize(n, std::nan(""));
    return Adopt(std::move(values));
}

py::object FromJson(const Json& value);

// A report's array: numbers (null where a figure was not computed) become a float64 array with
// NaN for null; arrays of arrays (pairs, say) an array of as many dimensions; texts (the terms'
// names) a list of str.
py::object ArrayFromJson(const Json& values) {
    if (!values.empty() &&
        std::all_of(values.begin(), values.end(), [](const Json& v) { return v.is_string(); })) {
        py::list texts;
        for (const Json& v : values) texts.append(FromJson(v));
        return texts;
    }
    const bool flat =
        std::all_of(values.begin(), values.end(), [](const Json& v) { return v.is_number() || v.is_null(); });
    if (!flat) {
        py::list nested;
        for (const Json& v : values) nested.append(v.is_array() ? ArrayFromJson(v) : FromJson(v));
        return py::module_::import("numpy").attr("array")(nested, "float64");
    }
    py::array_t<double> array(static_cast<py::ssize_t>(values.size()));
    double* out = array.mutable_data();
    for (const Json& v : values) *out++ = v.is_null() ? std::nan("") : v.get<double>();
    return array;
}

// A report's value: numbers as int or float, a figure not computed (null) as None, text as str.
py::object FromJson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return py::none();
        case Json::value_t::boolean:
            return py::bool_(value.get<bool>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return py::int_(value.get<long long>());
        case Json::value_t::number_float:
            return py::float_(value.get<double>());
        case Json::value_t::string:
            return Text(value.get<std::string>());
        case Json::value_t::array:
            return ArrayFromJson(value);
        default: {
            py::dict object;
            for (const auto& [key, item] : value.items()) object[Text(key)] = FromJson(item);
            return object;
        }
    }
}

// ---- Ctrl+C ------------------------------------------------------------------------------

// Python's own SIGINT handler only notes the signal; the interpreter raises KeyboardInterrupt
// once it runs again, which a fit without the GIL would put off to its end. While a fit runs on
// the main thread (the only one Python gives KeyboardInterrupt to), a handler of ours stands in
// front of Python's: it asks the fit to stop and passes the signal on to Python's.
unsigned long g_mainThread = 0;
std::atomic<FitProgress*> g_interruptible{nullptr};
struct sigaction g_pythonHandler = {};
static_assert(std::atomic<FitProgress*>::is_always_lock_free);

// Only async-signal-safe work: an atomic load, the stop request, and Python's handler.
extern "C" void OnInterrupt(int signal, siginfo_t* info, void* context) {
    if (FitProgress* progress = g_interruptible.load()) progress->RequestStop();
    if ((g_pythonHandler.sa_flags & SA_SIGINFO) != 0)
        g_pythonHandler.sa_sigaction(signal, info, context);
    else
        g_pythonHandler.sa_handler(signal);
}

class InterruptibleFit {
  public:
    explicit InterruptibleFit(FitProgress& progress) {
        if (PyThread_get_thread_ident() != g_mainThread) return;
        struct sigaction current = {};
        if (sigaction(SIGINT, nullptr, &current) != 0) return;
        // Where SIGINT is ignored or ends the process, it goes on doing so.
        const bool function = (current.sa_flags & SA_SIGINFO) != 0
                                  ? current.sa_sigaction != nullptr
                                  : current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN;
        if (!function) return;
        g_pythonHandler = current;
        g_interruptible.store(&progress);
        struct sigaction ours = current;
        ours.sa_flags = (current.sa_flags | SA_SIGINFO) & ~SA_RESETHAND;
        ours.sa_sigaction = OnInterrupt;
        m_installed = sigaction(SIGINT, &ours, nullptr) == 0;
        if (!m_installed) g_interruptible.store(nullptr);
    }
    ~InterruptibleFit() {
        if (!m_installed) return;
        sigaction(SIGINT, &g_pythonHandler, nullptr);
        g_interruptible.store(nullptr);
    }
    InterruptibleFit(const InterruptibleFit&) = delete;
    InterruptibleFit& operator=(const InterruptibleFit&) = delete;

  private:
    bool m_installed = false;
};

// A fit stopped by Ctrl+C: Python's handler, run now, raises KeyboardInterrupt (or what a
// handler of the user's raises); one that raises nothing still leaves the fit without a result.
[[noreturn]] void Interrupted() {
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    PyErr_SetNone(PyExc_KeyboardInterrupt);
    throw py::error_already_set();
}

// ---- The functions -----------------------------------------------------------------------

py::dict Fit(py::handle x, py::handle y, bool polynomial, py::handle degree, py::handle halfWindow,
             py::handle robust, py::handle robustWeights, bool statistics) {
    // The parameters first, in the window's order, as vantrel-fit checks its options before
    // it reads the points.
    FitParameters parameters;
    parameters.nMode = polynomial ? kModePolynomial : kModeSmooth;
    ReadInteger(degree, "degree", &kDegreeRange, parameters.nDegree);
    if (!polynomial) ReadInteger(halfWindow, "half_window", &kHalfWindowRange, parameters.nHalfWindow);
    ReadInteger(robust, "robust", nullptr, parameters.nRobustIter);
    if (!polynomial &&
        !(py::isinstance<py::str>(robustWeights) && robustWeights.cast<std::string>() == "window"))
        Raise(PyExc_ValueError, FormatMessage(strings::kPyRobustWeights, Shown(robustWeights).c_str()));

    const Doubles xs = ReadPoints(x, "x");
    const Doubles ys = ReadPoints(y, "y");
    const auto count = static_cast<std::size_t>(xs.size());
    if (static_cast<std::size_t>(ys.size()) != count)
        Raise(PyExc_ValueError,
              FormatMessage(strings::kPyLengthsDiffer, count, static_cast<std::size_t>(ys.size())));
    if (count > static_cast<std::size_t>(kMaxBatchPoints))
        Raise(PyExc_ValueError, FormatMessage(strings::kTooManyPoints, kMaxBatchPoints));
    RefuseNotFinite(xs.data(), count, "x");
    RefuseNotFinite(ys.data(), count, "y");

    py::list messages;
    // The smoother's windows are counted by index: X out of order is worth the reader's hint.
    if (!polynomial && !std::is_sorted(xs.data(), xs.data() + count))
        messages.append(Text(strings::kSortHint));

    const int n = static_cast<int>(count);
    py::array_t<double> fitted(static_cast<py::ssize_t>(count));
    double* const out = fitted.mutable_data();
    FitOutcome outcome;
    FitProgress progress;
    bool noMemory = false;
    {
        const py::gil_scoped_release released;
        const InterruptibleFit interruptible(progress);
        try {
            // A stopped fit hands nothing back, so its values need no scratch of their own.
            outcome =
                RunFit(parameters, n, xs.data(), ys.data(), out, statistics, &progress, StopLeaves::Anything);
        } catch (const std::bad_alloc&) {
            noMemory = true;
        }
    }
    if (noMemory) Raise(PyExc_MemoryError, strings::kNoMemoryForFit);
    if (outcome.cancelled) Interrupted();
    if (outcome.refused) Raise(PyExc_ValueError, outcome.messages.front().text);

    py::dict result;
    const Json summary = FitReportHead(parameters, outcome, statistics);
    for (const auto& [key, value] : summary.items()) result[Text(key)] = FromJson(value);
    result["fitted"] = fitted;
    for (const UserMessage& message : outcome.messages) messages.append(Text(message.text));
    result["messages"] = messages;
    if (statistics) {
        FitStatistics figures = outcome.statistics ? std::move(*outcome.statistics) : FitStatistics();
        result["se"] = PerPoint(std::move(figures.se), count);
        result["lower"] = PerPoint(std::move(figures.lower), count);
        result["upper"] = PerPoint(std::move(figures.upper), count);
    }
    return result;
}

[[noreturn]] void RefuseColumns(py::handle columns) {
    Raise(PyExc_ValueError, FormatMessage(strings::kPyColumnsPair, Shown(columns).c_str()));
}

// The columns argument of read: None, or a pair of column numbers (from 1) or header names.
ColumnChooser ReadColumns(py::handle columns) {
    if (columns.is_none()) return {};
    if (!py::isinstance<py::sequence>(columns) || py::isinstance<py::str>(columns) ||
        py::isinstance<py::bytes>(columns) || py::len(columns) != 2)
        RefuseColumns(columns);
    std::string parts[2];
    for (int i = 0; i < 2; ++i) {
        const py::object part = columns[py::int_(i)];
        if (py::isinstance<py::str>(part))
            parts[i] = part.cast<std::string>();
        else if (!PyBool_Check(part.ptr()) && PyIndex_Check(part.ptr()))
            parts[i] =
                py::str(py::reinterpret_steal<py::object>(PyNumber_Index(part.ptr()))).cast<std::string>();
        else
            RefuseColumns(columns);
    }
    return ColumnsByNumberOrName(parts[0], parts[1], strings::kPyColumnsRefusal);
}

py::tuple Read(const py::bytes& path, py::handle columns) {
    ReadRules rules;
    rules.maxPoints = kMaxBatchPoints;
    rules.chooseColumns = ReadColumns(columns);
    const std::string name = path;
    LoadOutcome loaded;
    bool noMemory = false;
    {
        const py::gil_scoped_release released;
        try {
            loaded = LoadDataFile(name, rules);
        } catch (const std::bad_alloc&) {
            noMemory = true;
        }
    }
    if (noMemory) Raise(PyExc_MemoryError, strings::kNoMemoryForPoints);
    // The refusal is the last message; a hint may stand before it.
    if (loaded.status == LoadStatus::Unchanged) Raise(PyExc_OSError, loaded.messages.back().text);
    if (loaded.status == LoadStatus::Failed) Raise(PyExc_ValueError, loaded.messages.back().text);
    py::list messages;
    for (const UserMessage& message : loaded.messages) messages.append(Text(message.text));
    return py::make_tuple(Adopt(std::move(loaded.x)), Adopt(std::move(loaded.y)), messages);
}

}  // namespace

}  // namespace vantrel::python

PYBIND11_MODULE(_vantrel, module) {
    using namespace vantrel::python;
    module.doc() = "The compiled part of vantrel; use the functions of the package vantrel.";
    module.attr("version") = VANTREL_VERSION;
    g_mainThread = py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();
    module.def("fit", &Fit);
    module.def("read", &Read);
}
