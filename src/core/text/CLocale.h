// Runs number conversions in the C locale on this thread, whatever the process locale is, so
// that a decimal-comma locale never changes how files and pasted text are read.
#pragma once

#include <locale.h>
#include <clocale>

namespace vantrel {

class CLocaleScope {
  public:
    CLocaleScope() : m_previous(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

  private:
    static locale_t CLocale() {
        // Made once and kept for the life of the program.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        return c != static_cast<locale_t>(0) ? c : LC_GLOBAL_LOCALE;
    }
    locale_t m_previous;
};

}  // namespace vantrel
