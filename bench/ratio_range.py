"""How far a ratio of two medians would move if the benchmark were run again: the rounds that
gave it are drawn again with replacement (each round keeps both programs' values together,
since interleaved rounds share the machine's state at that moment), and the ratio of medians
is taken of each draw. A limit inside the printed range is within this machine's noise."""

import random
import statistics

DRAWS = 2000


def _pooled(rounds, picks):
    values = []
    for i in picks:
        values.extend(rounds[i])
    return values


def ratio_range(first, second, draws=DRAWS, seed=1):
    """The middle 95 % of median(first) / median(second) over `draws` redraws of the rounds.
    first[i] and second[i] are round i's values (a list, or one number)."""
    if len(first) != len(second) or len(first) < 2:
        raise ValueError("need two or more rounds, the same number of each")
    first = [r if isinstance(r, (list, tuple)) else [r] for r in first]
    second = [r if isinstance(r, (list, tuple)) else [r] for r in second]
    rng = random.Random(seed)  # the same rounds always print the same range
    n = len(first)
    ratios = []
    for _ in range(draws):
        picks = [rng.randrange(n) for _ in range(n)]
        ratios.append(statistics.median(_pooled(first, picks))
                      / statistics.median(_pooled(second, picks)))
    ratios.sort()
    return ratios[int(0.025 * draws)], ratios[int(0.975 * draws) - 1]


def describe(first, second):
    """The range as the benchmarks print it."""
    low, high = ratio_range(first, second)
    return "rounds drawn again: 95 %% of ratios %.3f-%.3f" % (low, high)
