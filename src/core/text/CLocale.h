// The C locale, so that a decimal-comma locale never changes how files, pasted text and typed
// numbers are read or how numbers are written.
#pragma once

#include <locale.h>

namespace vantrel {

// The C locale as a locale object, for the _l functions; made once and kept for the life of
// the program.
inline locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c != static_cast<locale_t>(0) ? c : LC_GLOBAL_LOCALE;
}

// Runs number conversions in the C locale on this thread while it lives, whatever the process
// locale is.
class CLocaleScope {
  public:
    CLocaleScope() : m_previous(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

  private:
    locale_t m_previous;
};

// Sets the process's numeric locale back to C. Qt sets the C library's locale from the
// environment when the application object is made; under a decimal-comma locale "%lf" would
// then read "1.5" as 1 and write "1,500000". Call right after it.
void UseCNumericLocale();

}  // namespace vantrel
