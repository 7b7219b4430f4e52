# Times R's lowess on the points written by bench_smoothing and sets the times beside those
# of SmoothLocalReweighted (degree 1) from bench_smoothing's CSV output.
# Usage: Rscript compare_r.R POINTS CSV
args <- commandArgs(trailingOnly = TRUE)
points <- read.table(args[1])
x <- points[[1]]
y <- points[[2]]
n <- length(x)
ours <- read.csv(args[2], stringsAsFactors = FALSE)

# Half-window, rounds, and the largest share of R's time that meets the target.
cases <- data.frame(h = c(3, 50, 4999), rounds = c(10, 3, 10), target = c(1, 1, 0.5))

# Medians over 5 runs of the wall-clock and CPU time per call in ms; fast calls are repeated
# to last ~0.2 s.
lowess_ms <- function(h, rounds) {
  call <- function() lowess(x, y, f = (2 * h + 1) / n, iter = rounds, delta = 0)
  once <- system.time(call())[["elapsed"]]
  repeats <- max(1, ceiling(0.2 / max(once, 1e-4)))
  runs <- replicate(5, system.time(for (i in seq_len(repeats)) call())[c("elapsed", "user.self")] / repeats)
  c(wall = median(runs[1, ]) * 1000, cpu = median(runs[2, ]) * 1000)
}

ours_ms <- function(h, rounds) {
  name <- sprintf("BM_SmoothLocalReweighted/h:%d/degree:1/rounds:%d/process_time/real_time_median", h, rounds)
  row <- ours[ours$name == name, ]
  if (nrow(row) != 1) return(c(wall = NA, cpu = NA))
  scale <- switch(row$time_unit, ns = 1e-6, us = 1e-3, ms = 1, s = 1000)
  c(wall = row$real_time * scale, cpu = row$cpu_time * scale)
}

cat(sprintf("SmoothLocalReweighted (degree 1) against R %s lowess, %d points, median of 5 runs\n",
            paste(R.version$major, R.version$minor, sep = "."), n))
cat("Wall clock decides; CPU time (ours: both threads) shows what a busy machine hides.\n")
cat(sprintf("%-20s %10s %10s %7s %8s  %-8s %10s %10s\n", "case", "R (ms)", "ours (ms)", "ratio", "target",
            "result", "R cpu", "ours cpu"))
for (i in seq_len(nrow(cases))) {
  h <- cases$h[i]
  rounds <- cases$rounds[i]
  r <- lowess_ms(h, rounds)
  o <- ours_ms(h, rounds)
  ratio <- o[["wall"]] / r[["wall"]]
  met <- if (is.na(ratio)) "missing" else if (ratio <= cases$target[i]) "met" else "NOT MET"
  cat(sprintf("%-20s %10.2f %10.2f %7.3f %8s  %-8s %10.2f %10.2f\n", sprintf("h %d, %d rounds", h, rounds),
              r[["wall"]], o[["wall"]], ratio, sprintf("<= %g", cases$target[i]), met, r[["cpu"]], o[["cpu"]]))
}
