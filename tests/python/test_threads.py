"""The extension works without the interpreter's lock: two Python threads
filter at once, and Python code runs while they are inside the library.

Python code can only run while no thread holds the lock, so the main thread
counts, in a loop that takes the lock for each count, while two threads
filter. Each thread's progress callback notes the count at each stage of
the work. Were the lock held through the library's work, the count could
only move while a callback ran (a few counts at most); with it free, the
main thread counts all through the stages, and the two threads' work
overlaps. No clock is read: the check asks only that the longest stage
outlast twenty turns of a tight loop (it lasts hundreds or thousands here;
without the lock released the count moves by one or two).
"""
import threading
import time

import numpy as np

import brackwen
from conftest import make_field


def test_two_threads_filter_in_parallel_while_python_runs():
    grid = make_field(rows=2000, cols=2000).values
    want = brackwen.filter(grid, spacing=(100, 100), lowpass=2000)
    count = [0]
    marks = {"a": [], "b": []}
    results = {}
    start = threading.Barrier(2)

    def work(name):
        def progress(fraction, stage):
            marks[name].append(count[0])
        start.wait()
        results[name] = brackwen.filter(grid, spacing=(100, 100), lowpass=2000, progress=progress)

    threads = [threading.Thread(target=work, args=(name,)) for name in marks]
    for t in threads:
        t.start()
    while any(t.is_alive() for t in threads):
        count[0] += 1
        time.sleep(0)  # gives up the lock, as any blocking call does
    for t in threads:
        t.join()

    for name, seen in marks.items():
        longest = max(b - a for a, b in zip(seen, seen[1:]))
        assert longest >= 20, f"thread {name}: the main thread stood still between its stages ({marks})"
    spans = [(seen[0], seen[-1]) for seen in marks.values()]
    assert max(b for b, _ in spans) < min(e for _, e in spans), f"the two did not work at once: {marks}"
    for name in marks:
        np.testing.assert_array_equal(results[name], want)
