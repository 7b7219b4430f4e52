// Runs the polynomial-mode entry routines on jobs read from standard input and prints the
// coefficients and fitted values exactly (hexadecimal), for reference_check.py.
// Each job: "degree rounds n" then n lines "x y"; rounds < 0 selects FitPolynomialRobust.
#include <cstdio>
#include <vector>

#include "core/numeric/RobustPolyFit.h"

int main() {
    int degree = 0, rounds = 0, n = 0;
    while (std::scanf("%d %d %d", &degree, &rounds, &n) == 3) {
        std::vector<double> x(n), y(n), fitted(n), coefficients(degree + 1);
        for (int i = 0; i < n; ++i)
            if (std::scanf("%lf %lf", &x[i], &y[i]) != 2) return 1;
        if (rounds >= 0)
            vantrel::FitPolynomialReweighted(n, x.data(), y.data(), fitted.data(), coefficients.data(),
                                             degree, rounds);
        else
            vantrel::FitPolynomialRobust(n, x.data(), y.data(), fitted.data(), coefficients.data(), degree);
        for (double v : coefficients) std::printf("%a ", v);
        for (double v : fitted) std::printf("%a ", v);
        std::printf("\n");
    }
    return 0;
}
