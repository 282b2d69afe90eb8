"""The extension works without the interpreter's lock: two Python threads
filter at once, and Python code runs while they are inside the library.

Python code can only run while no thread holds the lock, so the main thread
counts, in a loop that takes the lock for each count, while two threads
filter. Each thread's progress callback notes the count when its transform
starts and when it ends. Were the lock held through the library's work, the
count could only move while a callback ran (a few counts at most); with it
free, the main thread counts all through the transforms, which also
overlap each other. No clock is read: the check asks only that each
transform outlast fifty turns of a tight loop (it lasts thousands here;
without the lock released the count moves by one or two).
"""
import threading
import time

import numpy as np

import brackwen
from conftest import make_field


def test_two_threads_filter_in_parallel_while_python_runs():
    grid = make_field(rows=1500, cols=1500).values
    want = brackwen.filter(grid, spacing=(100, 100), lowpass=2000)
    count = [0]
    marks, results = {}, {}
    start = threading.Barrier(2)

    def work(name):
        def progress(fraction, stage):
            marks[name, stage] = count[0]
        start.wait()
        results[name] = brackwen.filter(grid, spacing=(100, 100), lowpass=2000, progress=progress)

    threads = [threading.Thread(target=work, args=(name,)) for name in ("a", "b")]
    for t in threads:
        t.start()
    while any(t.is_alive() for t in threads):
        count[0] += 1
        time.sleep(0)  # gives up the lock, as any blocking call does
    for t in threads:
        t.join()

    spans = {name: (marks[name, "transforming"], marks[name, "filtering"]) for name in ("a", "b")}
    for name, (begin, end) in spans.items():
        assert end - begin >= 50, f"thread {name}: the main thread stood still during its transform ({spans})"
    assert max(b for b, _ in spans.values()) < min(e for _, e in spans.values()), f"no overlap: {spans}"
    for name in ("a", "b"):
        np.testing.assert_array_equal(results[name], want)
