"""Reading text off the screen without knowing its face: an image's ink strength as rows of
values from 0 (background) to 1, its connected blots, the full stops on its baseline, and how
well a drawing of one text matches some place of another. Shared by the end-to-end tests of
both back ends."""


def strength(width, height, rgb):
    """Ink strength of every pixel, rows of columns: the greatest channel difference from the
    commonest colour (the background), over 255. `rgb(x, y)` gives a pixel."""
    counts = {}
    for y in range(height):
        for x in range(width):
            p = rgb(x, y)
            counts[p] = counts.get(p, 0) + 1
    bg = max(counts, key=counts.get)
    return [[max(abs(a - b) for a, b in zip(rgb(x, y), bg)) / 255.0 for x in range(width)]
            for y in range(height)]


def normalised(ink):
    """`ink` scaled so that its strongest pixel is 1: black text on white and blue text on
    grey then compare as the same drawing."""
    top = max((v for row in ink for v in row), default=0) or 1.0
    return [[v / top for v in row] for row in ink]


def blots(ink):
    """The connected blots of visible ink, each as (left, top, right, bottom)."""
    height, width = len(ink), len(ink[0])
    todo_all = {(x, y) for y in range(height) for x in range(width) if ink[y][x] > 0.25}
    found = []
    while todo_all:
        seed = todo_all.pop()
        blot, todo = [seed], [seed]
        while todo:
            x, y = todo.pop()
            for n in ((x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                if n in todo_all:
                    todo_all.discard(n)
                    blot.append(n)
                    todo.append(n)
        xs, ys = [p[0] for p in blot], [p[1] for p in blot]
        found.append((min(xs), min(ys), max(xs), max(ys)))
    return found


def full_stops(ink):
    """The full stops, left to right: small blots on the text's baseline; and the baseline."""
    found = blots(ink)
    if not found:
        return [], None
    # Digits, not the text cursor (one column wide, reaching below the baseline).
    baseline = max(b[3] for b in found if b[3] - b[1] >= 4 and b[2] > b[0])
    stops = sorted(b for b in found if b[3] - b[1] <= 2 and b[2] - b[0] <= 2
                   and abs(b[3] - baseline) <= 1)
    return stops, baseline


def best_match(template, ink, baseline):
    """The least mean difference of `template` (rows ending at the baseline) over every place
    along the baseline of `ink`."""
    rows = len(template)
    top = baseline - rows + 1
    if top < 0:
        return 1.0
    width = len(template[0])
    best = 1.0
    for left in range(len(ink[0]) - width + 1):
        total = sum(abs(template[r][c] - ink[top + r][left + c])
                    for r in range(rows) for c in range(width))
        best = min(best, total / (rows * width))
    return best


def last_number(ink):
    """The drawing of the last number and its full stop in `ink` (from just past the full stop
    before it, or from the text's start), from the digits' top down to the baseline."""
    stops, baseline = full_stops(ink)
    if not stops:
        return None
    left = stops[-2][2] + 1 if len(stops) > 1 else min(b[0] for b in blots(ink))
    right = stops[-1][2]
    return [row[left:right + 1] for row in ink[max(0, baseline - 9):baseline + 1]]
