# Rows of the comparison: times R's lowess on the points written by bench_smoothing and sets the
# time beside ours, read from a CSV in Google Benchmark's format (bench_smoothing's output, plus
# the whole vantrel-fit process that compare_r.sh times itself).
# Usage: Rscript compare_r.R POINTS CSV H ROUNDS LABEL NAME TARGET [LABEL NAME TARGET]...
#   NAME: the row of CSV to compare; TARGET: the largest share of R's wall-clock time that meets
#   the goal.
args <- commandArgs(trailingOnly = TRUE)
points <- read.table(args[1], colClasses = c("numeric", "numeric"))
ours <- read.csv(args[2], stringsAsFactors = FALSE)
h <- as.integer(args[3])
rounds <- as.integer(args[4])
x <- points[[1]]
y <- points[[2]]
n <- length(x)

# iter = r makes r robustness rounds after the first fit, as our "rounds" do.
# Medians over 5 runs of the wall-clock and CPU time per call in ms; fast calls are repeated
# to last ~0.2 s.
call <- function() lowess(x, y, f = (2 * h + 1) / n, iter = rounds, delta = 0)
once <- system.time(call())[["elapsed"]]
repeats <- max(1, ceiling(0.2 / max(once, 1e-4)))
runs <- replicate(5, system.time(for (i in seq_len(repeats)) call())[c("elapsed", "user.self")] / repeats)
r_wall <- median(runs[1, ]) * 1000
r_cpu <- median(runs[2, ]) * 1000

for (at in seq(5, length(args) - 2, by = 3)) {
  label <- args[at]
  name <- args[at + 1]
  target <- as.numeric(args[at + 2])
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
  cat(sprintf("%-30s %10.1f %10.1f %7.3f %8s  %-8s %10.1f %10.1f %7.3f\n", label, r_wall, our_wall, ratio,
              sprintf("<= %g", target), met, r_cpu, our_cpu, our_cpu / r_cpu))
}
