# One row of the comparison: times R's lowess on the points written by bench_smoothing and sets
# the time beside that of SmoothLocalReweighted (degree 1) from bench_smoothing's CSV output.
# Usage: Rscript compare_r.R POINTS CSV H ROUNDS TARGET
args <- commandArgs(trailingOnly = TRUE)
points <- read.table(args[1])
ours <- read.csv(args[2], stringsAsFactors = FALSE)
h <- as.integer(args[3])
rounds <- as.integer(args[4])
target <- as.numeric(args[5])
x <- points[[1]]
y <- points[[2]]
n <- length(x)

# Medians over 5 runs of the wall-clock and CPU time per call in ms; fast calls are repeated
# to last ~0.2 s.
call <- function() lowess(x, y, f = (2 * h + 1) / n, iter = rounds, delta = 0)
once <- system.time(call())[["elapsed"]]
repeats <- max(1, ceiling(0.2 / max(once, 1e-4)))
runs <- replicate(5, system.time(for (i in seq_len(repeats)) call())[c("elapsed", "user.self")] / repeats)
r_wall <- median(runs[1, ]) * 1000
r_cpu <- median(runs[2, ]) * 1000

name <- sprintf("BM_SmoothLocalReweighted/h:%d/degree:1/rounds:%d/process_time/real_time_median", h, rounds)
row <- ours[ours$name == name, ]
our_wall <- NA
our_cpu <- NA
if (nrow(row) == 1) {
  scale <- switch(row$time_unit, ns = 1e-6, us = 1e-3, ms = 1, s = 1000)
  our_wall <- row$real_time * scale
  our_cpu <- row$cpu_time * scale
}
ratio <- our_wall / r_wall
met <- if (is.na(ratio)) "missing" else if (ratio <= target) "met" else "NOT MET"
cat(sprintf("%-20s %10.2f %10.2f %7.3f %8s  %-8s %10.2f %10.2f\n", sprintf("h %d, %d rounds", h, rounds),
            r_wall, our_wall, ratio, sprintf("<= %g", target), met, r_cpu, our_cpu))
